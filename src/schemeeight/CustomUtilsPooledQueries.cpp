// CustomUtils: the pooled physics query buffers and the buffered queries that fill them, and
// the character behind a hit collider.
#include <algorithm>

#include "characters/CustomCharacter.h"
#include "types/CustomConstants.h"
#include "foundation/CustomUtils.h"

namespace game {
namespace {

// Doubles the buffer and repeats while the query fills it (the buffer may have been too small).
template <class Buffer, class Query, class Allocating>
int FillBuffered(Buffer& buffer, Query&& nonAlloc, Allocating&& allocating) {
  if (CustomConstants::POOLED_PHYSICS_QUERIES) {
    if (buffer.empty()) buffer.resize(1);
    for (;;) {
      int count = nonAlloc(buffer);
      if (count < static_cast<int>(buffer.size())) return count;
      buffer = Buffer(buffer.size() * 2);
    }
  }
  auto all = allocating();
  if (buffer.size() < all.size()) buffer = Buffer(all.size());
  std::copy(all.begin(), all.end(), buffer.begin());
  return static_cast<int>(all.size());
}

}  // namespace

// ---- Pooled physics query buffers ----

CustomUtils::ColliderBuffer CustomUtils::RentColliders() {
  auto& pool = State().pooledColliders;
  if (pool.empty()) return ColliderBuffer(PooledPhysicsBufferSize);
  ColliderBuffer b = std::move(pool.back());
  pool.pop_back();
  return b;
}

void CustomUtils::ReturnColliders(ColliderBuffer buffer) {
  std::fill(buffer.begin(), buffer.end(), nullptr);
  State().pooledColliders.push_back(std::move(buffer));
}

CustomUtils::RaycastHitBuffer CustomUtils::RentRaycastHits() {
  auto& pool = State().pooledRaycastHits;
  if (pool.empty()) return RaycastHitBuffer(PooledPhysicsBufferSize);
  RaycastHitBuffer b = std::move(pool.back());
  pool.pop_back();
  return b;
}

void CustomUtils::ReturnRaycastHits(RaycastHitBuffer buffer) { State().pooledRaycastHits.push_back(std::move(buffer)); }

int CustomUtils::OverlapBoxBuffered(engine::Vec3 center, engine::Vec3 halfExtents, engine::Quat rotation,
                                    int layerMask, ColliderBuffer& buffer, engine::QueryTriggerInteraction triggers) {
  using engine::Physics;
  return FillBuffered(
      buffer,
      [&](ColliderBuffer& b) { return Physics::OverlapBoxNonAlloc(center, halfExtents, b, rotation, layerMask, triggers); },
      [&] { return Physics::OverlapBox(center, halfExtents, rotation, layerMask, triggers); });
}

int CustomUtils::OverlapSphereBuffered(engine::Vec3 center, float radius, int layerMask, ColliderBuffer& buffer,
                                       engine::QueryTriggerInteraction triggers) {
  using engine::Physics;
  return FillBuffered(
      buffer, [&](ColliderBuffer& b) { return Physics::OverlapSphereNonAlloc(center, radius, b, layerMask, triggers); },
      [&] { return Physics::OverlapSphere(center, radius, layerMask, triggers); });
}

int CustomUtils::SphereCastBuffered(engine::Vec3 origin, float radius, engine::Vec3 direction, float distance,
                                    int layerMask, RaycastHitBuffer& buffer, engine::QueryTriggerInteraction triggers) {
  using engine::Physics;
  return FillBuffered(
      buffer,
      [&](RaycastHitBuffer& b) {
        return Physics::SphereCastNonAlloc(origin, radius, direction, b, distance, layerMask, triggers);
      },
      [&] { return Physics::SphereCastAll(origin, radius, direction, distance, layerMask, triggers); });
}

int CustomUtils::RaycastSorted(engine::Vec3 origin, engine::Vec3 direction, float distance, int layerMask,
                               RaycastHitBuffer& buffer, engine::QueryTriggerInteraction triggers) {
  using engine::Physics;
  int count = FillBuffered(
      buffer, [&](RaycastHitBuffer& b) { return Physics::RaycastNonAlloc(origin, direction, b, distance, layerMask, triggers); },
      [&] { return Physics::RaycastAll(origin, direction, distance, layerMask, triggers); });
  // Stable insertion sort: a hit moves in front of another only when strictly nearer.
  for (int i = 1; i < count; ++i) {
    engine::RaycastHit hit = buffer[i];
    int j = i - 1;
    while (j >= 0 && hit.distance < buffer[j].distance) {
      buffer[j + 1] = buffer[j];
      --j;
    }
    buffer[j + 1] = hit;
  }
  return count;
}

CustomCharacter* CustomUtils::GetTargetCharacter(const CustomCharacter* source, const engine::Collider* collider) {
  if (!IsColliderWithCharacters(collider)) return nullptr;
  CustomCharacter* c = GetCharacter(collider);
  return c && c != source && c->isAlive ? c : nullptr;
}

}  // namespace game

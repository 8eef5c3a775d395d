// CustomUtils: the pooled physics query buffers and the buffered queries that fill them, the
// character behind a hit collider, the spawn footprint test of summoned and resurrected creatures
// and the enemy standing in the hero's sight line.
#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "types/CustomConstants.h"
#include "foundation/CustomUtils.h"

namespace game {
namespace {

// Doubles the buffer and repeats while the query fills it (the buffer may have been too small).
template <class Buffer, class Query, class Allocating>
int FillBuffered(Buffer& buffer, Query&& nonAlloc, Allocating&& allocating) {
  // The fixed-size query cannot report more hits than it has slots, so a full buffer may hide
  // further ones. Only a count below the size is taken as complete: four hits in four slots lead
  // to eight slots and a second run, which returns 4.
  if (CustomConstants::POOLED_PHYSICS_QUERIES) {
    // An empty buffer would loop forever: a count of 0 is not below a size of 0, and doubling 0
    // gives 0.
    if (buffer.empty()) buffer.resize(1);
    for (;;) {
      int count = nonAlloc(buffer);
      if (count < static_cast<int>(buffer.size())) return count;
      // The old contents can go because the query runs again from the start. The caller's own
      // buffer is replaced, so the larger size stays with it.
      buffer = Buffer(buffer.size() * 2);
    }
  }
  // Here the count can equal the buffer's size. Slots past the count keep whatever they held
  // before, so callers must read only up to the returned count.
  auto all = allocating();
  if (buffer.size() < all.size()) buffer = Buffer(all.size());
  std::copy(all.begin(), all.end(), buffer.begin());
  return static_cast<int>(all.size());
}

}  // namespace

// ---- Pooled physics query buffers ----

CustomUtils::ColliderBuffer CustomUtils::RentColliders() {
  // The buffer returned last is moved out of the pool, which leaves the caller as its only holder
  // until it is given back. A buffer that grew during a query comes back at its grown size.
  auto& pool = State().pooledColliders;
  if (pool.empty()) return ColliderBuffer(PooledPhysicsBufferSize);
  ColliderBuffer b = std::move(pool.back());
  pool.pop_back();
  return b;
}

void CustomUtils::ReturnColliders(ColliderBuffer buffer) {
  // Nulling the entries keeps the pool from holding on to colliders of a finished query; the size
  // is unchanged, so the next renter gets the same capacity.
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

// The hits are not cleared here as colliders are, so a rented buffer can still hold hits of an
// earlier query beyond the new count.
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
  // Both callables must take the same arguments, or the result would depend on the pooling switch.
  // The hits stay in the order the query gives them; RaycastSorted is the variant that orders by
  // distance.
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
    // The hit is copied out first because the shifting below overwrites its slot.
    engine::RaycastHit hit = buffer[i];
    int j = i - 1;
    // The index test comes first so that slot -1 is never read. Distances 3, 1, 3 become 1, 3, 3,
    // and the two equal hits keep their order because 3 is not less than 3.
    while (j >= 0 && hit.distance < buffer[j].distance) {
      buffer[j + 1] = buffer[j];
      --j;
    }
    buffer[j + 1] = hit;
  }
  return count;
}

CustomCharacter* CustomUtils::GetTargetCharacter(const CustomCharacter* source, const engine::Collider* collider) {
  // The collider test runs before the character lookup. Friends of the source pass as well, since
  // only the source itself and the dead are refused; a null source excludes nobody.
  if (!IsColliderWithCharacters(collider)) return nullptr;
  CustomCharacter* c = GetCharacter(collider);
  return c && c != source && c->isAlive ? c : nullptr;
}

}  // namespace game

// ---- Spawn footprint ----

namespace game {
namespace {

// An axis-aligned box in world space, with lo not above hi on any axis. A zeroed box is a point at
// the world origin and not an empty box, so it must not be used as the start of a union.
struct WorldBox {
  engine::Vec3 lo, hi;
  void Enclose(const WorldBox& o) {
    lo = {std::min(lo.x, o.lo.x), std::min(lo.y, o.lo.y), std::min(lo.z, o.lo.z)};
    hi = {std::max(hi.x, o.hi.x), std::max(hi.y, o.hi.y), std::max(hi.z, o.hi.z)};
  }
  bool Intersects(const engine::Bounds& b) const {
    const engine::Vec3 bl = b.min(), bh = b.max();
    // The boxes are apart as soon as one axis separates them. Touching faces count as an overlap:
    // hi.x of 1 against bl.x of 1 still intersects.
    return lo.x <= bh.x && hi.x >= bl.x && lo.y <= bh.y && hi.y >= bl.y && lo.z <= bh.z && hi.z >= bl.z;
  }
};

engine::Vec3 Abs(engine::Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// A box of half extents `half` along the shape's axes, turned by q, around `centre`.
WorldBox Oriented(engine::Vec3 centre, engine::Quat q, engine::Vec3 half) {
  // Each turned axis adds its absolute reach, which gives the smallest world box around the turned
  // one. Half extents (2, 1, 1) turned 90 degrees about y give (1, 1, 2).
  const engine::Vec3 e = Abs(q * engine::Vec3::right()) * half.x + Abs(q * engine::Vec3::up()) * half.y +
                         Abs(q * engine::Vec3::forward()) * half.z;
  return {centre - e, centre + e};
}

// The shape's box at the spawn pose; false for a shape that gives none.
bool ShapeBox(const engine::Collider& shape, const engine::Transform& root, engine::Vec3 position,
              engine::Quat rotation, WorldBox& out, bool& fail) {
  const engine::Transform& t = shape.transform();
  // Mirrored shapes have negative scale; without the absolute value their half extents would turn
  // negative and swap lo and hi.
  const engine::Vec3 scale = Abs(t.lossyScale());
  engine::Vec3 localCentre{}, half{};
  // The template root's own rotation is cancelled, leaving the shape's turn relative to the root,
  // and the spawn rotation goes on top. Root and shape both at 90 degrees of yaw with a spawn yaw
  // of 30 give 30.
  const engine::Quat q = rotation * root.rotation().Inverse() * t.rotation();
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&shape)) {
    localCentre = box->center();
    half = {box->size().x / 2 * scale.x, box->size().y / 2 * scale.y, box->size().z / 2 * scale.z};
  } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&shape)) {
    localCentre = capsule->center();
    const int axis = capsule->direction();
    const float s[3] = {scale.x, scale.y, scale.z};
    // The radius follows the larger scale of the two axes across the capsule. For axis 1 these are
    // indices 2 and 0, so radius 0.5 under scale (2, 1, 1) becomes 1.
    const float r = capsule->radius() * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float h[3] = {r, r, r};
    // The height includes the round caps, so it cannot be less than the diameter. A scaled height
    // of 1 with radius 1 gives max(1, 2) / 2 = 1, the box of a sphere.
    h[axis] = std::max(capsule->height() * s[axis], 2.0f * r) / 2.0f;
    half = {h[0], h[1], h[2]};
  } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&shape)) {
    localCentre = sphere->center();
    const float r = sphere->radius() * std::max({scale.x, scale.y, scale.z});
    half = {r, r, r};
  } else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&shape); mesh && mesh->hasMesh()) {
    // Mesh bounds are in the shape's local space, so they need scale and rotation like the other
    // shapes. A mesh collider without a mesh goes to the last branch instead.
    localCentre = mesh->meshBounds().center;
    const engine::Vec3 e = mesh->meshBounds().extents;
    half = {e.x * scale.x, e.y * scale.y, e.z * scale.z};
  } else {
    const engine::Bounds b = shape.bounds();
    // Bounds of practically no size say nothing about the body. Setting fail makes the caller
    // refuse the place instead of testing a footprint that lacks this shape.
    if (b.extents.SqrMagnitude() <= std::numeric_limits<float>::epsilon()) {
      fail = true;
      return false;
    }
    const engine::Vec3 local = root.InverseTransformPoint(b.center);
    out = Oriented(position + rotation * local, engine::Quat::identity(), b.extents);
    return true;
  }
  // The centre goes from shape space to world, then into the root's space, then to the spawn pose.
  // With an unturned, unscaled root at (10, 0, 0), a centre at (10, 1, 0) is (0, 1, 0) locally and
  // lands at (3, 1, 5) for a spawn at (3, 0, 5).
  const engine::Vec3 local = root.InverseTransformPoint(t.TransformPoint(localCentre));
  out = Oriented(position + rotation * local, q, half);
  return true;
}

bool BodyTouches(const CustomCharacter* c, const CustomCharacter* ignored, const WorldBox& footprint) {
  // Characters that are dead, inactive or ignored do not block, and neither does one without an
  // enabled active collider.
  if (!c || c == ignored || !c->isAlive || !c->sceneObject().activeInHierarchy()) return false;
  const CustomController* ctl = c->controller.Get();
  const engine::Collider* body = ctl ? ctl->GetActiveCharacterCollider() : nullptr;
  return body && body->isActiveAndEnabled() && footprint.Intersects(body->bounds());
}

}  // namespace

bool CustomUtils::IsSchemeEightSpawnFootprintClear(const engine::SceneObject* templateRoot, engine::Vec3 position,
                                                   engine::Quat rotation, const CustomCharacter* ignoredCharacter) {
  // False means "do not spawn here", so it also covers the cases that cannot be judged: no
  // template, no character registry, no controller or neither collider.
  if (!templateRoot || !CharacterManager::IsInstanceSet()) return false;
  const CustomCharacter* c = templateRoot->GetComponentInChildren<CustomCharacter>(true);
  const CustomController* ctl = c ? c->controller.Get() : nullptr;
  if (!ctl) return false;
  const engine::Collider* body = ctl->characterCollider.Get();
  const engine::CapsuleCollider* capsule = ctl->schemeEightCharacterCollider.Get();
  if (!body && !capsule) return false;
  const engine::Transform& root = templateRoot->transform();
  bool fail = false, any = false;
  WorldBox footprint{}, part{};
  for (const engine::Collider* shape : {body, static_cast<const engine::Collider*>(capsule)}) {
    if (!shape || !ShapeBox(*shape, root, position, rotation, part, fail)) {
      if (fail) return false;
      continue;
    }
    // The first box has to replace the zeroed footprint. Enclosing it instead would stretch the
    // footprint to the world origin, so a spawn at x = 100 would be blocked by bodies near x = 0.
    if (any) footprint.Enclose(part);
    else footprint = part;
    any = true;
  }
  // A box body without a capsule also covers its square of the larger side, turned as the box is.
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(body); box && !capsule) {
    const engine::Transform& t = box->transform();
    const engine::Vec3 scale = Abs(t.lossyScale());
    const float s = std::max(box->size().x, box->size().z) / 2.0f;
    // The height is raised to the square's side if it is lower. Size (1, 2, 3) gives half extents
    // of 1.5 on each axis before scale, while (1, 4, 3) gives (1.5, 2, 1.5).
    const engine::Vec3 half{s * scale.x, std::max(s, box->size().y / 2.0f) * scale.y, s * scale.z};
    const engine::Quat q = rotation * root.rotation().Inverse() * t.rotation();
    const engine::Vec3 local = root.InverseTransformPoint(t.TransformPoint(box->center()));
    footprint.Enclose(Oriented(position + rotation * local, q, half));
  }
  const CharacterManager& registry = CharacterManager::Instance();
  // Occupancy is read from the registry's characters and not from a physics query, so scenery has
  // no say in the answer.
  if (BodyTouches(CharacterManager::GetPlayerCharacter(), ignoredCharacter, footprint)) return false;
  for (const auto& f : registry.friendlyCharacters)
    if (BodyTouches(f.Get(), ignoredCharacter, footprint)) return false;
  for (const auto& e : registry.enemyCharacters)
    if (BodyTouches(e.Get(), ignoredCharacter, footprint)) return false;
  return true;
}

// ---- The enemy in the way ----

EnemyCharacter* CustomUtils::TryGetSchemeEightBlockingEnemy(const PlayerCharacter* hero, const EnemyCharacter* target) {
  if (!hero || !target || !target->isAlive) return nullptr;
  const engine::Vec3 from = hero->transform().position() + engine::Vec3{0, 1, 0};
  const CustomController* ctl = target->controller.Get();
  const engine::Collider* body = ctl ? ctl->GetActiveCharacterCollider() : nullptr;
  // The line aims at the middle of the target's active body, or 1 above its position when it has
  // none, matching the lift at the hero's end.
  const engine::Vec3 to = body ? body->bounds().center : target->transform().position() + engine::Vec3{0, 1, 0};
  const engine::Vec3 line = to - from;
  const float length = line.Magnitude();
  // Targets more than 40 units away get no answer. A line of almost no length is refused too,
  // because the ray direction is found by dividing by that length.
  if (length > 40.0f || length <= std::numeric_limits<float>::epsilon()) return nullptr;
  // This buffer is shared state, not rented, and keeps its grown size for later calls. Its
  // contents last only until the next call.
  RaycastHitBuffer& hits = State().schemeEightCombatSightHits;
  if (hits.empty()) hits.resize(1);
  int count = 0;
  for (;;) {
    count = engine::Physics::RaycastNonAlloc(from, line / length, hits, length, GetDungeonOrCharacterMask(),
                                             engine::QueryTriggerInteraction::Ignore);
    if (count < static_cast<int>(hits.size())) break;
    hits.resize(hits.size() * 2);
  }
  EnemyCharacter* best = nullptr;
  float nearest = 0.0f;
  for (int i = 0; i < count; ++i) {
    const engine::Collider* c = hits[i].collider.Get();
    // The ray ends inside the target and may start inside the hero, so their own colliders,
    // including those on child objects, must not count as obstacles.
    if (!c || c->transform().IsChildOf(target->transform()) || c->transform().IsChildOf(hero->transform())) continue;
    auto* enemy = c->GetComponentInParent<EnemyCharacter>(true);
    if (!enemy || enemy == target || !enemy->isAlive || enemy->friendly || !enemy->characterEnabled ||
        !enemy->isActiveAndEnabled())
      continue;
    // The hits are not sorted, so the smallest distance is tracked by hand; on a tie the earlier
    // hit stays.
    if (!best || hits[i].distance < nearest) {
      best = enemy;
      nearest = hits[i].distance;
    }
  }
  return best;
}

// ---- Small helpers ----

engine::Quat CustomUtils::GetCharacterRotation(const CustomCharacter* character) {
  // A missing character reads as unturned, so callers can use the result without a check of their
  // own.
  return character ? character->transform().rotation() : engine::Quat::identity();
}

void CustomUtils::SetCharacterRotation(CustomCharacter* character, engine::Quat rotation) {
  if (character) character->transform().SetRotation(rotation);
}

}  // namespace game

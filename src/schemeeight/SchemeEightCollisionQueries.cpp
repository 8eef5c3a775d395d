#include "schemeeight/SchemeEightCollisionQueries.h"

#include "engine/core/SceneObject.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightMovementResolver.h"

namespace game::s8q {

namespace {

template <class T, class Query>
int Growing(std::vector<T>& buffer, Query&& query) {
  if (buffer.empty()) buffer.resize(1);
  for (;;) {
    const int count = query(buffer);
    if (count < static_cast<int>(buffer.size())) return count;
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

int OverlapCapsule(engine::Vec3 centre, float halfSegment, float radius, int layerMask,
                   engine::QueryTriggerInteraction triggers, std::vector<engine::Collider*>& buffer) {
  const engine::Vec3 axis{0.0f, halfSegment, 0.0f};
  return Growing(buffer, [&](std::vector<engine::Collider*>& b) {
    return engine::Physics::OverlapCapsuleNonAlloc(centre + axis, centre - axis, radius, b, layerMask, triggers);
  });
}

int CapsuleCast(engine::Vec3 point1, engine::Vec3 point2, float radius, engine::Vec3 direction, float distance,
                int layerMask, engine::QueryTriggerInteraction triggers, std::vector<engine::RaycastHit>& buffer) {
  return Growing(buffer, [&](std::vector<engine::RaycastHit>& b) {
    return engine::Physics::CapsuleCastNonAlloc(point1, point2, radius, direction, b, distance, layerMask, triggers);
  });
}

bool Excludes(const engine::Collider& collider, const engine::Collider& capsule) {
  const int layer = capsule.sceneObject().layer();
  return layer >= 0 && layer < 32 && (collider.excludeLayers() & (1 << layer)) != 0;
}

CapsuleSpan CapsuleAt(const engine::CapsuleCollider& capsule, engine::Vec3 offset) {
  CapsuleSpan span;
  SchemeEightMovementResolver::GetSchemeEightCapsuleGeometry(capsule, span.centre, span.radius, span.half);
  span.centre += offset;
  return span;
}

}  // namespace game::s8q

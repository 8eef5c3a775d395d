#pragma once
// The capsule queries of free movement into per-hero buffers that grow by doubling: whenever a
// query fills its whole buffer it is repeated with twice the room, so the count returned is always
// below the capacity and nothing is lost. Buffers never shrink.
#include <vector>

#include "engine/physics/Physics.h"

namespace game::s8q {

// Colliders overlapping the upright capsule around `centre` (end centres at +-halfSegment along
// world up).
int OverlapCapsule(engine::Vec3 centre, float halfSegment, float radius, int layerMask,
                   engine::QueryTriggerInteraction triggers, std::vector<engine::Collider*>& buffer);
// Every hit of the capsule between the two end centres cast along the unit direction.
int CapsuleCast(engine::Vec3 point1, engine::Vec3 point2, float radius, engine::Vec3 direction, float distance,
                int layerMask, engine::QueryTriggerInteraction triggers, std::vector<engine::RaycastHit>& buffer);
// The capsule's layer is among the collider's excluded layers.
bool Excludes(const engine::Collider& collider, const engine::Collider& capsule);

// The hero's upright capsule moved by `offset`: its centre, radius and half segment.
struct CapsuleSpan {
  engine::Vec3 centre;
  float radius = 0.0f;
  float half = 0.0f;
};
CapsuleSpan CapsuleAt(const engine::CapsuleCollider& capsule, engine::Vec3 offset);

}  // namespace game::s8q

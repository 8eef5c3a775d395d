#pragma once
// Small geometry and buffer helpers shared by the scheme-eight sight, reach and projectile
// queries and by the free-movement branches of the skill actions' sources.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"

namespace game::schemeeight {

// The smallest positive float: offsets at most this long count as none.
inline constexpr float kFloatEpsilon = std::numeric_limits<float>::denorm_min();

// Below this squared length an offset is too short to give a direction to face or follow.
inline constexpr float kDegenerateSqrLength = 1e-4f;

inline float HorizontalDistance(engine::Vec3 a, engine::Vec3 b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

inline float HorizontalRadius(const engine::Bounds& bounds) {
  return std::sqrt(bounds.extents.x * bounds.extents.x + bounds.extents.z * bounds.extents.z);
}

inline engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

// Normalised, or zero when at most 1e-5 long.
inline engine::Vec3 NormalizedOrZero(engine::Vec3 v) {
  const float length = v.Magnitude();
  return length <= 1e-5f ? engine::Vec3{} : v / length;
}

// The horizontal part of `v` normalised; zero only when it has no length at all.
inline engine::Vec3 FlatUnit(engine::Vec3 v) {
  const engine::Vec3 f = Flat(v);
  const float length = f.Magnitude();
  return length > 0.0f ? f / length : engine::Vec3{};
}

// The horizontal part of `v` normalised, or zero when at most 1e-5 long.
inline engine::Vec3 FlatUnitOrZero(engine::Vec3 v) { return NormalizedOrZero(Flat(v)); }

// The angle between two vectors in degrees; 0 when either is too short to have a direction.
inline float DegreesBetween(engine::Vec3 a, engine::Vec3 b) {
  const float lengths = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
  if (lengths < 1e-15f) return 0.0f;
  const float cosine = std::clamp(engine::Vec3::Dot(a, b) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * 57.29577951308232f;
}

// Aim points 1.5 above a character's feet are its head or eyes.
inline constexpr float kHeadHeight = 1.5f;
// A destructible is looked at 0.8 above its base where its collider is not asked.
inline constexpr float kDestructibleHeight = 0.8f;

// The sideways step from an enemy's centre to its shoulder, to the right of the flat unit
// `direction` (up × direction): 0.8 of the body's larger horizontal half extent, 0.4 without one.
inline engine::Vec3 BodySideOffset(const engine::Collider* body, engine::Vec3 direction) {
  const engine::Bounds bounds = body ? body->bounds() : engine::Bounds{};
  const float halfWidth = body ? std::max(bounds.extents.x, bounds.extents.z) : 0.4f;
  return engine::Vec3::Cross(engine::Vec3::up(), direction) * (0.8f * halfWidth);
}

// Present, enabled and on an active object.
inline bool IsUsable(const engine::Collider* collider) {
  return engine::IsAlive(collider) && collider->enabled() && collider->sceneObject().activeInHierarchy();
}

inline bool IsInside(const engine::Collider* collider, const engine::Transform* owner) {
  return collider && owner && collider->transform().IsChildOf(*owner);
}

// The shape's layer may touch the collider's layer by the layer collision matrix.
inline bool LayersCollide(int layer, const engine::Collider* collider) {
  return !engine::Physics::GetIgnoreLayerCollision(layer, collider->sceneObject().layer());
}

// Runs a buffered query, doubling the buffer and repeating while the query fills it.
template <class Buffer, class Query>
int FillGrowing(Buffer& buffer, Query&& query) {
  if (buffer.empty()) buffer.resize(1);
  for (;;) {
    const int count = query(buffer);
    if (count < static_cast<int>(buffer.size())) return count;
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace game::schemeeight

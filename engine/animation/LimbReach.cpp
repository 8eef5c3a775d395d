#include "engine/animation/LimbReach.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// The shortest turn carrying direction `from` onto direction `to`.
Quat FromTo(Vec3 from, Vec3 to) {
  const Vec3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Quat::identity();
  Vec3 axis = Vec3::Cross(a, b);
  const float angle = Vec3::Angle(a, b);
  if (axis.SqrMagnitude() < 1e-12f) {
    if (Vec3::Dot(a, b) > 0.0f) return Quat::identity();
    // Opposite directions: any axis across them serves.
    axis = Vec3::Cross(std::fabs(a.x) < 0.9f ? Vec3::right() : Vec3::up(), a);
  }
  return Quat::AngleAxis(angle, axis);
}

// A unit vector across `u`, for a limb held straight (it has no bending plane of its own).
Vec3 Across(Vec3 u) {
  Vec3 v = Vec3::Cross(u, Vec3::up());
  if (v.SqrMagnitude() < 1e-8f) v = Vec3::Cross(u, Vec3::right());
  return v.Normalized();
}

}  // namespace

void ReachTwoBone(Transform& upper, Transform& lower, const Transform& end, Vec3 target) {
  const Vec3 a = upper.position(), b = lower.position(), c = end.position();
  const float l1 = (b - a).Magnitude(), l2 = (c - b).Magnitude();
  const Vec3 toTarget = target - a;
  const float reach = toTarget.Magnitude();
  if (l1 < 1e-6f || l2 < 1e-6f || reach < 1e-6f) return;
  const Vec3 u = toTarget * (1.0f / reach);
  const float d = std::clamp(reach, std::fabs(l1 - l2), l1 + l2);
  // The elbow keeps to the side it is bent to: the part of the upper bone across the reach line.
  Vec3 side = (b - a) - u * Vec3::Dot(b - a, u);
  side = side.SqrMagnitude() > 1e-10f ? side.Normalized() : Across(u);
  const float along = (l1 * l1 - l2 * l2 + d * d) / (2.0f * d);
  const float out = std::sqrt(std::max(0.0f, l1 * l1 - along * along));
  const Vec3 elbow = a + u * along + side * out;
  upper.SetRotation((FromTo(b - a, elbow - a) * upper.rotation()).Normalized());
  const Vec3 lowerAt = lower.position(), endAt = end.position();
  const Vec3 hand = a + u * d;
  lower.SetRotation((FromTo(endAt - lowerAt, hand - lowerAt) * lower.rotation()).Normalized());
}

}  // namespace engine

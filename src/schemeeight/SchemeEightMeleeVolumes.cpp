// The melee volume primitives the reach geometry stands on: how far a forward hit
// zone reaches at a pose, an upright capsule body, the search radius of an attacker around a
// target, and whether two volumes overlap now.
#include <algorithm>
#include <cmath>

#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "foundation/CustomUtils.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightMeleeReach.h"

namespace game::s8reach {

using engine::Vec3;
using namespace schemeeight;

namespace {

// A dot product of 0.999 allows a tilt of about 2.6 degrees from vertical.
constexpr float kUprightDot = 0.999f;
constexpr float kPoseAngleTolerance = 0.01f;
constexpr float kFarAhead = 1000.0f;
constexpr float kSearchSlack = 0.001f;

}  // namespace

bool TryGetSchemeEightMeleeForwardReachAtPose(const CustomCharacter* attacker, Vec3 position, engine::Quat rotation,
                                              float& reach) {
  // The reach is cleared first, so a failed call leaves 0 in it and not the caller's old value.
  reach = 0.0f;
  const CustomController* controller = engine::IsAlive(attacker) ? attacker->controller.Get() : nullptr;
  const engine::Collider* zone = controller ? controller->forwardCollider.Get() : nullptr;
  if (!engine::IsAlive(zone)) return false;
  const Vec3 forward = NormalizedOrZero(Flat(rotation * Vec3::forward()));
  const engine::Quat current = attacker->transform().rotation();
  // This turn carries the zone's present world axes and offset to the requested pose without
  // moving the attacker.
  const engine::Quat relative = rotation * current.Inverse();
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(zone)) {
    // The whole zone turns with the attacker: its centre offset and its axes.
    const engine::Transform& t = box->transform();
    const Vec3 offset = relative * (t.TransformPoint(box->center()) - attacker->transform().position());
    const Vec3 scale = CustomUtils::AbsScale(t.lossyScale());
    const Vec3 half{box->size().x * 0.5f * scale.x, box->size().y * 0.5f * scale.y, box->size().z * 0.5f * scale.z};
    // Each half side counts by how far its axis points along the flat forward, and the centre's
    // forward offset is added. With halves of 0.4 across and 0.5 along and a centre 1.0 ahead, the
    // reach is 1.5; if the box is yawed 45 degrees about that centre, it is about 1.64.
    reach = half.x * std::fabs(Vec3::Dot(forward, relative * t.right())) +
            half.y * std::fabs(Vec3::Dot(forward, relative * t.up())) +
            half.z * std::fabs(Vec3::Dot(forward, relative * t.forward())) + Vec3::Dot(forward, offset);
  } else {
    // Other shapes are measured only as they stand.
    if (engine::Quat::Angle(rotation, current) > kPoseAngleTolerance) return false;
    // The zone point closest to a spot very far ahead is in effect the zone's foremost point, so
    // its forward distance from the position is the reach.
    const Vec3 far = zone->bounds().center + forward * kFarAhead;
    reach = Vec3::Dot(forward, zone->ClosestPoint(far) - position);
  }
  // A zone that lies wholly behind the position is clamped to 0 and reported as no reach.
  reach = std::max(0.0f, reach);
  return reach > 0.0f;
}

bool TryGetSchemeEightUprightMeleeCapsule(const engine::Collider* collider, Vec3& center, float& radius) {
  center = {};
  radius = 0.0f;
  const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider);
  if (!engine::IsAlive(capsule) || capsule->direction() != 1) return false;
  // Only a nearly vertical capsule has a round outline from above that a single flat radius can
  // describe, so others are refused.
  if (Vec3::Dot(capsule->transform().up(), Vec3::up()) <= kUprightDot) return false;
  center = capsule->transform().TransformPoint(capsule->center());
  const Vec3 scale = CustomUtils::AbsScale(capsule->transform().lossyScale());
  // The larger horizontal scale is taken so the radius is not too small: 0.5 with scales 1.0 and
  // 1.2 gives 0.6.
  radius = capsule->radius() * std::max(scale.x, scale.z);
  return true;
}

bool TryGetSchemeEightMeleeSearchRadius(const CustomCharacter* attacker, const CustomCharacter* target, float& radius) {
  radius = 0.0f;
  if (!engine::IsAlive(attacker) || !engine::IsAlive(target) || !attacker->controller || !target->controller)
    return false;
  if (!dynamic_cast<const engine::BoxCollider*>(attacker->controller->forwardCollider.Get())) return false;
  const engine::Collider* body = target->controller->GetActiveCharacterCollider();
  if (!IsUsable(body)) return false;
  Vec3 center;
  float bodyRadius = 0.0f;
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(body)) {
    const engine::Transform& t = box->transform();
    center = t.TransformPoint(box->center());
    const Vec3 scale = CustomUtils::AbsScale(t.lossyScale());
    const Vec3 half{box->size().x * 0.5f * scale.x, box->size().y * 0.5f * scale.y, box->size().z * 0.5f * scale.z};
    const Vec3 axes[3] = {t.right(), t.up(), t.forward()};
    const float halves[3] = {half.x, half.y, half.z};
    float xExtent = 0.0f, zExtent = 0.0f;
    // Summing the projected half sides gives the rotated box's extents along world x and z. Their
    // diagonal is a radius that covers its outline from above: 0.3 and 0.4 give 0.5.
    for (int i = 0; i < 3; ++i) {
      xExtent += std::fabs(axes[i].x) * halves[i];
      zExtent += std::fabs(axes[i].z) * halves[i];
    }
    bodyRadius = std::sqrt(xExtent * xExtent + zExtent * zExtent);
  } else if (!TryGetSchemeEightUprightMeleeCapsule(body, center, bodyRadius)) {
    return false;
  }
  float reach = 0.0f;
  // The result is not checked because a failure leaves the reach at 0, and the radius then covers
  // the body alone.
  TryGetSchemeEightMeleeForwardReachAtPose(attacker, attacker->transform().position(), engine::Quat::identity(), reach);
  // The body may sit off the target's position, so that offset is added as well. Reach 1.5, offset
  // 0.1 and body radius 0.5 give 2.101 with the slack.
  radius = reach + HorizontalDistance(center, target->transform().position()) + bodyRadius + kSearchSlack;
  return true;
}

bool SchemeEightAttackVolumesOverlap(const engine::Collider* attackCollider, const engine::Collider* targetCollider) {
  if (!engine::IsAlive(attackCollider) || !IsUsable(targetCollider)) return false;
  Vec3 direction;
  float distance = 0.0f;
  // Both colliders are tested at their present poses, and a depth of zero, a mere touch, does not
  // count as overlap.
  return engine::Physics::ComputePenetration(*attackCollider, attackCollider->transform().position(),
                                             attackCollider->transform().rotation(), *targetCollider,
                                             targetCollider->transform().position(),
                                             targetCollider->transform().rotation(), direction, distance) &&
         distance > 0.0f;
}

}  // namespace game::s8reach

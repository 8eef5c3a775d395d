// The free-moving hero's ranged aim: the memory of the last target's direction, the aim with no
// target (that direction unless a wall now stands close in it while the camera looks clearer,
// else the camera), the ranged facing and the last-moment turn when a shot is released.
#include <cmath>
#include <limits>

#include "characters/PlayerCharacter.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightAimMemory.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightFacing.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightIntentTarget.h"
#include "schemeeight/SchemeEightSight.h"
#include "schemeeight/SchemeEightState.h"
#include "types/CustomConstants.h"
#include "world/AbstractDestructable.h"

namespace game {

namespace {

// Decides which way a ranged attack points and keeps that direction steady when the target is
// lost. Facing a target records its direction together with the camera and stick headings; later
// untargeted aims read that record until time, camera or stick invalidates it. A wall check,
// cached on the shared scheme state, can set the remembered direction aside for the camera's. The
// release step uses the same aims with an unlimited turn and hands a direction back only for an
// untargeted shot.
constexpr float kSnap = std::numeric_limits<float>::max();

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// Signed shortest turn in degrees. From 350 to 10 the remainder is -340, and adding 360 gives 20;
// from 10 to 350 it is 340, which becomes -20.
float SchemeEightAimMemory::DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

// Letting go of the stick does not count as a change, but pushing it when none was held at
// recording does.
bool SchemeEightAimMemory::StickChanged(std::optional<float> currentStickYaw) const {
  if (!currentStickYaw) return false;
  if (!stickYaw) return true;
  return std::fabs(DeltaAngle(*stickYaw, *currentStickYaw)) >
         CustomConstants::SCHEME_EIGHT_NO_TARGET_AIM_MEMORY_STICK_DEGREES;
}

// The yaw is written even when the result is false, so callers must test the result. A failed
// check also clears the record, so returning the camera or stick to its old heading does not bring
// the memory back.
bool SchemeEightAimMemory::TryGet(float now, float currentCameraYaw, std::optional<float> currentStickYaw, float& yaw) {
  yaw = directionYaw;
  if (!recorded) return false;
  if (now - lastTime > CustomConstants::SCHEME_EIGHT_NO_TARGET_AIM_MEMORY_SECONDS ||
      std::fabs(DeltaAngle(cameraYaw, currentCameraYaw)) >
          CustomConstants::SCHEME_EIGHT_NO_TARGET_AIM_MEMORY_CAMERA_DEGREES ||
      StickChanged(currentStickYaw)) {
    recorded = false;
    return false;
  }
  // With the flag off, each successful read restarts the time limit, so steady use keeps the
  // memory alive.
  if (!CustomConstants::SCHEME_EIGHT_AIM_MEMORY_RENEW_ONLY_ON_TARGET) lastTime = now;
  return true;
}

bool SchemeEightFacing::CanUseSchemeEightAimMemory() {
  return CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING && CustomConstants::SCHEME_EIGHT_NO_TARGET_AIM_MEMORY;
}

// Yaw 0 lies along +z and 90 along +x, so (1,0,0) gives 90. TryGetSchemeEightRememberedAim turns
// the yaw back into a vector with the matching rotation about the up axis.
float SchemeEightFacing::GetSchemeEightYawDegrees(engine::Vec3 direction) {
  return std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
}

std::optional<float> SchemeEightFacing::GetSchemeEightAimStickYaw() const {
  const engine::Vec3 held = hero_->freeMovement().GetSchemeEightHeldMovementDirection();
  if (held.SqrMagnitude() <= engine::Mathf::Epsilon) return std::nullopt;
  return GetSchemeEightYawDegrees(held);
}

void SchemeEightFacing::RecordSchemeEightAim(const engine::Transform* target) {
  const PlayerCharacter* hero = hero_->player.Get();
  if (!CanUseSchemeEightAimMemory() || !target || !hero) return;
  const engine::Vec3 offset = Flat(target->position() - hero->transform().position());
  // Standing exactly over the target gives no heading, so the earlier memory is left as it was.
  if (offset.x == 0.0f && offset.z == 0.0f) return;
  hero_->schemeEightState().schemeEightAimMemory.Record(GetSchemeEightYawDegrees(offset),
                                                        GetSchemeEightYawDegrees(GetSchemeEightMeleeCameraDirection()),
                                                        GetSchemeEightAimStickYaw(), engine::Time::time());
}

bool SchemeEightFacing::TryGetSchemeEightRememberedAim(engine::Vec3& direction) {
  direction = {};
  // A hold-after-kill direction comes first.
  if (hero_->cameraTurns().TryGetSchemeEightHoldAfterKillDirection(direction)) return true;
  direction = {};
  if (!CanUseSchemeEightAimMemory() || hero_->IsSchemeEightCameraAimActive()) return false;
  float yaw = 0.0f;
  if (!hero_->schemeEightState().schemeEightAimMemory.TryGet(
          engine::Time::time(), GetSchemeEightYawDegrees(GetSchemeEightMeleeCameraDirection()),
          GetSchemeEightAimStickYaw(), yaw))
    return false;
  direction = engine::Quat::AngleAxis(yaw, engine::Vec3::up()) * engine::Vec3::forward();
  return true;
}

// A zero vector stands for no remembered aim throughout. The result falls back to the camera
// direction when there is no memory or when it is judged blocked.
engine::Vec3 SchemeEightFacing::GetSchemeEightUntargetedRangedAim() {
  engine::Vec3 remembered;
  if (!TryGetSchemeEightRememberedAim(remembered)) remembered = {};
  const engine::Vec3 camera = GetSchemeEightMeleeCameraDirection();
  engine::Vec3 holdAfterKill;
  if (remembered.SqrMagnitude() > 0.0f && CustomConstants::SCHEME_EIGHT_AIM_MEMORY_SKIP_WHEN_BLOCKED &&
      !hero_->cameraTurns().TryGetSchemeEightHoldAfterKillDirection(holdAfterKill) &&
      IsSchemeEightRememberedAimBlocked(remembered, camera))
    remembered = {};
  return remembered.SqrMagnitude() > 0.0f ? remembered : camera;
}

bool SchemeEightFacing::IsSchemeEightRememberedAimBlocked(engine::Vec3 remembered, engine::Vec3 cameraDirection) {
  const PlayerCharacter* hero = hero_->player.Get();
  if (!hero) return false;
  const engine::Vec3 origin =
      hero->transform().position() + engine::Vec3{0.0f, SchemeEightRememberedAimCheckHeight, 0.0f};
  SchemeEightState& s = hero_->schemeEightState();
  const float now = engine::Time::time();
  // The last answer is reused while it is fresh and its inputs have barely moved. For unit
  // directions a squared difference of 0.0012 is just under 2 degrees, and 0.01 for the origin is
  // 0.1 in distance.
  if (s.schemeEightAimBlockedCached &&
      now - s.schemeEightAimBlockedCheckTime < CustomConstants::SCHEME_EIGHT_AIM_BLOCKED_CACHE_SECONDS &&
      (remembered - s.schemeEightAimBlockedRemembered).SqrMagnitude() < 0.0012f &&
      (cameraDirection - s.schemeEightAimBlockedCamera).SqrMagnitude() < 0.0012f &&
      (origin - s.schemeEightAimBlockedOrigin).SqrMagnitude() < 0.01f)
    return s.schemeEightAimBlockedResult;
  const float limit = CustomConstants::SCHEME_EIGHT_AIM_MEMORY_BLOCKED_METRES;
  const float shot = GetSchemeEightClearShotDistance(origin, remembered, limit);
  // A result equal to the limit means no wall was met, so the second cast is skipped. With a limit
  // of 3, distances of 1 remembered and 2.5 by camera count as blocked; 1 and 1 do not, since the
  // camera gains nothing.
  const bool blocked = shot != limit && shot < GetSchemeEightClearShotDistance(origin, cameraDirection, limit);
  s.schemeEightAimBlockedCached = true;
  s.schemeEightAimBlockedCheckTime = now;
  s.schemeEightAimBlockedRemembered = remembered;
  s.schemeEightAimBlockedCamera = cameraDirection;
  s.schemeEightAimBlockedOrigin = origin;
  s.schemeEightAimBlockedResult = blocked;
  return blocked;
}

// Returns the distance to the nearest wall along the horizontal direction, or the unchanged limit
// if none is met. A direction with no horizontal part gives 0.
float SchemeEightFacing::GetSchemeEightClearShotDistance(engine::Vec3 origin, engine::Vec3 direction, float limit) {
  const engine::Vec3 flat = Flat(direction);
  if (flat.SqrMagnitude() <= 0.0f) return 0.0f;
  // The buffer is shared and reused between casts, so only the first n entries belong to this one.
  std::vector<engine::RaycastHit>& hits = hero_->schemeEightState().schemeEightClearShotHits;
  const int n = CustomUtils::SphereCastBuffered(origin, CustomConstants::SCHEME_EIGHT_PROJECTILE_WALL_RADIUS,
                                                flat.Normalized(), limit, CustomUtils::GetDungeonMask(), hits,
                                                engine::QueryTriggerInteraction::Ignore);
  const engine::Transform* own = hero_->player ? &hero_->player->transform() : nullptr;
  float nearest = limit;
  for (int i = 0; i < n; ++i) {
    const engine::Collider* collider = hits[i].collider.Get();
    // The hero's own colliders and destructibles do not count as walls, otherwise the hero's body
    // or a breakable object could make an aim look blocked.
    if (!collider || (own && collider->transform().IsChildOf(*own)) || CustomUtils::GetDestructable(collider)) continue;
    nearest = std::min(nearest, hits[i].distance);
  }
  return nearest;
}

void SchemeEightFacing::FaceSchemeEightRangedAim(const engine::Transform* target, float maxDegreesDelta) {
  // The lock ends the call even when its stored direction is zero, so the hero then keeps its
  // facing and nothing is recorded.
  if (IsSchemeEightLightningArrowActive() && hero_->schemeEightLightningArrowLocksFacing) {
    if (hero_->schemeEightLightningArrowDirection.SqrMagnitude() > 0.0f)
      RotateSchemeEightTowardsTargetOrCamera(nullptr, maxDegreesDelta, hero_->schemeEightLightningArrowDirection);
    return;
  }
  if (CanUseSchemeEightAimMemory()) {
    const PlayerCharacter* hero = hero_->player.Get();
    const engine::Component* current = hero ? hero->targetCharacter.Get() : nullptr;
    // The availability check applies only when the given transform belongs to the hero's current
    // target; another transform is used as given.
    if (CustomConstants::SCHEME_EIGHT_RETARGET_AFTER_KILL && target && current && &current->transform() == target &&
        !s8intent::IsSchemeEightRangedSelectionAvailable(current))
      target = nullptr;
    if (!target) {
      RotateSchemeEightTowardsTargetOrCamera(nullptr, maxDegreesDelta, GetSchemeEightUntargetedRangedAim());
      return;
    }
    // Recorded only for a real target, so an untargeted aim does not feed its own direction back
    // into the memory.
    RecordSchemeEightAim(target);
  }
  RotateSchemeEightTowardsTargetOrCamera(target, maxDegreesDelta);
}

// An empty result covers both a shot with a target and a case where this step does not apply. The
// returned direction is set only for an untargeted shot, after the hero has been turned to it.
std::optional<engine::Vec3> SchemeEightFacing::PrepareSchemeEightRangedRelease(
    const engine::Transform* firingTransform) {
  PlayerCharacter* hero = hero_->player.Get();
  if (!CustomConstants::SCHEME_EIGHT_RETARGET_AFTER_KILL || !CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING ||
      !CustomUtils::IsFreeMovement(hero) || !hero->rangedAttackStarted ||
      (IsSchemeEightLightningArrowActive() && hero_->schemeEightLightningArrowLocksFacing))
    return std::nullopt;
  // An unavailable target is re-picked at once.
  engine::Component* target = hero->targetCharacter.Get();
  if (!s8intent::IsSchemeEightRangedSelectionAvailable(target)) {
    CustomUtils::UpdateSchemeEightIntentTarget(hero, true, true, false, false);
    // Read again because the update above may have changed the hero's target.
    target = hero->targetCharacter.Get();
  }
  if (s8intent::IsSchemeEightRangedSelectionAvailable(target)) {
    engine::Vec3 point = target->transform().position();
    if (auto* d = dynamic_cast<CustomDestructable*>(target)) point = s8sight::GetSchemeEightDestructiblePoint(d);
    const engine::Vec3 offset = Flat(point - hero->transform().position());
    // Snaps only when the target lies behind the firing transform. With forward (0,0,1), an offset
    // of (2,0,-1) gives -1 and turns the hero; (2,0,1) gives 1 and leaves the facing alone.
    if (firingTransform && engine::Vec3::Dot(offset, firingTransform->forward()) < 0.0f)
      FaceSchemeEightRangedAim(&target->transform(), kSnap);
    return std::nullopt;
  }
  if (!CanUseSchemeEightAimMemory()) return std::nullopt;
  const engine::Vec3 aim = GetSchemeEightUntargetedRangedAim();
  RotateSchemeEightTowardsTargetOrCamera(nullptr, kSnap, aim);
  if (aim.SqrMagnitude() <= 0.0f) return std::nullopt;
  return aim;
}

}  // namespace game

/*
 * Turns the player's camera rig about the vertical axis over several frames while keeping the
 * hero's run direction steady under a held stick. A start call works out a signed yaw and hands it
 * to StartTurn, and repeated Tick calls then advance it through an easing curve or a speed-limited
 * smooth motion. Both paths rotate the rig in ApplyStep, which also sums the degrees turned under
 * the movement lock. GetMovementReferenceForward subtracts that sum from the live camera forward.
 * The lock outlives the turn, so it has its own release rules. The remaining functions are
 * geometry searches over candidate yaws and a ranking of enemies worth turning to.
 */
#include "schemeeight/SchemeEightQuickTurn.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "schemeeight/SchemeEightSight.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

// The smallest positive float: a "<=" test against it rejects zero vectors but lets very short
// ones through.
constexpr float kTinyFloat = std::numeric_limits<float>::denorm_min();

// Zero counts as positive, so callers for whom zero means "no direction" test for it first.
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

engine::SceneObject* RigOf(PlayerCharacter* player) { return player ? player->cameraBack.Get() : nullptr; }

bool Alive(const PlayerCharacter* player) { return player && player->isAlive; }

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// ---- Turn control ----

void SchemeEightQuickTurn::StartTurn(float delta, engine::Vec2 stickAxes, float turnDuration, float accelFraction,
                                     bool absorbs) {
  // Every start clears the state of the turn before it, so a caller that wants a target, a nudge
  // or a smooth profile on the new turn has to set it after this call.
  AttackTurnTarget = nullptr;
  turnAbsorbs = absorbs;
  EnsureMovementLock(stickAxes, absorbs);
  remainingYaw = nullptr;
  turning = true;
  elapsed = 0.0f;
  nudge = false;
  automatic = false;
  smooth = false;
  // Tick divides by the duration, so a zero or negative one is raised to a hundredth of a second.
  duration = std::max(turnDuration, 0.01f);
  easeOutAccelFraction = accelFraction;
  velocity = 0.0f;
  releasing = false;
  totalDegrees = delta;
  committedDirection = Sign(delta);
  appliedDegrees = 0.0f;
}

// Prefers a threat outside the central band of the view; without one it recentres behind the run
// direction, or behind the hero's facing when there is no run direction.
bool SchemeEightQuickTurn::TryStart(PlayerCharacter* player, engine::Vec2 stickAxes, engine::Vec3 runDirection) {
  engine::SceneObject* rig = RigOf(player);
  if (!rig || !Alive(player)) return false;
  const engine::Camera* camera = rig->GetComponentInChildren<engine::Camera>(true);
  if (!camera) return false;
  const engine::Vec3 rigForward = rig->transform().forward();
  float goal = 0.0f;
  if (EnemyCharacter* threat = FindThreat(player, camera, true, false, false)) {
    // Turning toward a threat is taken however small the turn.
    goal = ChooseYawDelta(rigForward, threat->transform().position() - player->transform().position());
  } else {
    const engine::Vec3 towards = Flat(runDirection).SqrMagnitude() > 0.0f ? runDirection : player->transform().forward();
    goal = ChooseYawDelta(rigForward, towards);
    // Small recentring turns are refused before StartTurn, so a turn already running carries on
    // untouched.
    if (std::fabs(goal) < MinimumRecenterDegrees) return false;
  }
  StartTurn(goal, stickAxes, Duration, 0.0f, false);
  return true;
}

bool SchemeEightQuickTurn::TryStartToward(PlayerCharacter* player, engine::Vec2 stickAxes, engine::Vec3 direction,
                                          float minimumDegrees) {
  engine::SceneObject* rig = RigOf(player);
  if (!rig || !Alive(player)) return false;
  const float goal = ChooseYawDelta(rig->transform().forward(), direction);
  if (std::fabs(goal) < minimumDegrees) return false;
  StartTurn(goal, stickAxes, Duration, 0.0f, false);
  return true;
}

bool SchemeEightQuickTurn::TryStartYaw(PlayerCharacter* player, engine::Vec2 stickAxes, float delta,
                                       float minimumDegrees, float turnDuration, float easeOutAccelFraction_) {
  if (!RigOf(player) || std::fabs(delta) < minimumDegrees || !Alive(player)) return false;
  StartTurn(delta, stickAxes, turnDuration, easeOutAccelFraction_, false);
  return true;
}

bool SchemeEightQuickTurn::TryStartAutomaticYaw(PlayerCharacter* player, engine::Vec2 stickAxes, float delta,
                                                float minimumDegrees, float turnDuration, bool useNudge,
                                                float easeOutAccelFraction_) {
  if (!TryStartYaw(player, stickAxes, delta, minimumDegrees, turnDuration, easeOutAccelFraction_)) return false;
  // These flags are set after the start because StartTurn clears them.
  nudge = useNudge;
  automatic = true;
  return true;
}

bool SchemeEightQuickTurn::TryStartAutomaticSmooth(PlayerCharacter* player, engine::Vec2 stickAxes, float delta,
                                                   float minimumDegrees, SmoothProfile profile,
                                                   RemainingYaw remaining, bool absorbLock_) {
  if (!RigOf(player) || std::fabs(delta) < minimumDegrees || !Alive(player)) return false;
  // A running smooth turn hands its speed on, and a goal far the other way is reached by going on
  // round rather than braking to reverse.
  const float v = turning && smooth ? velocity : 0.0f;
  // With a rightward speed and a goal of -170 degrees, the goal becomes 190: the same final
  // heading, reached without a reversal.
  if (v != 0.0f && delta != 0.0f && std::fabs(delta) > 160.0f && Sign(delta) != Sign(v)) delta += Sign(v) * 360.0f;
  StartTurn(delta, stickAxes, Duration, 0.0f, absorbLock_);
  remainingYaw = std::move(remaining);
  automatic = true;
  smooth = true;
  smoothProfile = profile;
  velocity = v;
  // A turn that inherits speed skips the acceleration ramp; otherwise its acceleration would drop
  // back to the starting fraction in mid-motion.
  if (v != 0.0f && !std::isnan(v)) elapsed = profile.accelRamp;
  return true;
}

// Lets a smooth turn coast to a stop instead of halting dead. An eased turn keeps no velocity to
// brake from, so it is cancelled at once.
void SchemeEightQuickTurn::SoftRelease(engine::Vec2 stickAxes, float releaseDecel) {
  if (!turning) return;
  if (releaseDecel <= 0.0f || !smooth) {
    Cancel();
    return;
  }
  // A repeated call must not move the stopping point that the first one fixed.
  if (releasing) return;
  releasing = true;
  // A live goal would overwrite the stopping point in the next TickSmooth.
  remainingYaw = nullptr;
  smoothProfile.accel = std::max(smoothProfile.accel, releaseDecel);
  smoothProfile.decel = releaseDecel;
  // Brake to the natural stopping point.
  totalDegrees = appliedDegrees + velocity * std::fabs(velocity) / (2.0f * releaseDecel);
  // The braking still rotates the rig, so a stick pushed by now needs a lock as well.
  EnsureMovementLock(stickAxes, turnAbsorbs);
}

// Stops the turn but keeps the movement lock, so the hero's heading does not jump when the turn is
// cut short. Reset drops both.
void SchemeEightQuickTurn::Cancel() {
  AttackTurnTarget = nullptr;
  remainingYaw = nullptr;
  turning = false;
  velocity = 0.0f;
  releasing = false;
}

void SchemeEightQuickTurn::Reset() {
  Cancel();
  EndLock();
  reanchorPending = false;
}

// Past 160 degrees either way round is nearly as long, so the goal is rewritten to keep the given
// direction: -170 with direction 1 becomes 190. The direction is expected to be -1, 0 or 1, as it
// is compared with a sign.
float SchemeEightQuickTurn::KeepTurnDirection(float delta, float direction) {
  if (delta != 0.0f && direction != 0.0f && std::fabs(delta) > 160.0f && Sign(delta) != direction)
    return delta + direction * 360.0f;
  return delta;
}

// ---- Advancing ----

void SchemeEightQuickTurn::Tick(PlayerCharacter* player, float deltaTime) {
  if (!turning) return;
  if (!RigOf(player) || !Alive(player)) {
    Cancel();
    return;
  }
  elapsed += deltaTime;
  if (smooth) {
    TickSmooth(player, deltaTime);
    return;
  }
  const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
  const float e = nudge ? NudgeEase(t) : Ease(t, easeOutAccelFraction);
  // The step is the eased position minus what has been applied, so uneven frame times do not add
  // up to an error and the last step lands on the full angle.
  ApplyStep(player, e * totalDegrees - appliedDegrees);
  if (t >= 1.0f) turning = false;
}

void SchemeEightQuickTurn::TickSmooth(PlayerCharacter* player, float deltaTime) {
  if (remainingYaw) {
    const float r = remainingYaw();
    // The callback gives the angle still to go, while totalDegrees counts from the start of the
    // turn, hence the sum. NaN means no fresh answer, and the last goal stands.
    if (!std::isnan(r)) totalDegrees = r + appliedDegrees;
  }
  const float a = totalDegrees - appliedDegrees;
  // Both the angle and the speed must be small: passing through the goal at speed is not an
  // arrival, and stopping there would jerk the view.
  if (std::fabs(a) <= SmoothFinishDegrees && std::fabs(velocity) <= 5.0f) {
    AttackTurnTarget = nullptr;
    remainingYaw = nullptr;
    turning = false;
    velocity = 0.0f;
    releasing = false;
    return;
  }
  ApplyStep(player, SmoothMotionStep(velocity, a, elapsed, smoothProfile, deltaTime));
}

// Advances the speed by one frame and returns the degrees to turn. The work is done on the speed
// measured toward the goal, so one set of rules serves both directions.
float SchemeEightQuickTurn::SmoothMotionStep(float& v, float remaining, float elapsed_, SmoothProfile profile,
                                             float deltaTime) {
  if (deltaTime <= 0.0f) return 0.0f;
  // The speed from which the braking still stops within the remaining angle.
  const float vMax = std::min(profile.maxSpeed, std::sqrt(2.0f * std::max(profile.decel, 0.01f) * std::fabs(remaining)));
  const float ramp = profile.accelRamp > 0.0f ? std::clamp(elapsed_ / profile.accelRamp, 0.0f, 1.0f) : 1.0f;
  const float s = remaining >= 0.0f ? 1.0f : -1.0f;
  float d = s * v;
  float speed = 0.0f;
  // Moving away from the goal: brake at twice the stronger rate, without the ramp, until the
  // motion points the right way.
  if (d < 0.0f) {
    d += 2.0f * std::max(profile.accel, profile.decel) * deltaTime;
    speed = std::min(vMax, d);
  } else {
    // The floor of 0.05 lets a turn get moving from rest while the ramp is still near zero.
    const float accel = profile.accel * std::max(ramp, 0.05f);
    if (d < vMax) {
      d += accel * deltaTime;
      speed = std::min(vMax, d);
    } else {
      // Above the cap, as when the goal moves closer, speed is shed gradually but not below the
      // cap.
      d -= 1.5f * std::max(profile.decel, accel) * deltaTime;
      speed = std::max(vMax, d);
    }
  }
  // The last step is cut to land on the goal. With 0.5 degrees left, 60 degrees per second and a
  // 0.02 second frame, the step would be 1.2, so 0.5 is returned and the speed becomes 25.
  if (std::fabs(remaining) < speed * deltaTime) {
    v = s * std::fabs(remaining) / deltaTime;
    return remaining;
  }
  v = s * speed;
  return s * speed * deltaTime;
}

// A front-loaded curve from 0 to 1 that starts and ends at zero speed; at half the time about 77
// percent of the turn is done.
float SchemeEightQuickTurn::NudgeEase(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u * u * u * (21.0f * t * t + 7.0f * t * u + u * u);
}

float SchemeEightQuickTurn::Ease(float t, float f) {
  // A fraction outside the open range 0 to 1 selects the symmetric smoothstep, which also keeps
  // the divisions by f and 1 - f below from meeting zero.
  if (f <= 0.0f || f >= 1.0f) return t * t * (3.0f - 2.0f * t);
  // A constant-acceleration start joined to a cubic ease-out with the same speed at t = f.
  float raw = 0.0f;
  if (t <= f) {
    raw = t * t / (2.0f * f);
  } else {
    const float r = (1.0f - t) / (1.0f - f);
    raw = f / 2.0f + ((1.0f - f) / 3.0f) * (1.0f - r * r * r);
  }
  // Dividing by the value at t = 1 scales the end to 1. For f = 0.25 the raw curve reaches 0.125
  // at the joint and 0.375 at the end, so a third of the turn is done in the first quarter.
  return raw / (f / 2.0f + (1.0f - f) / 3.0f);
}

// Expects a player with a rig, which Tick has checked.
void SchemeEightQuickTurn::ApplyStep(PlayerCharacter* player, float step) {
  if (step == 0.0f || std::isnan(step)) return;
  engine::SceneObject* rig = RigOf(player);
  // Multiplying on the left turns about the world's vertical, so the rig's pitch is kept.
  rig->transform().SetRotation(engine::Quat::AngleAxis(step, engine::Vec3::up()) * rig->transform().rotation());
  appliedDegrees += step;
  // Summed only under a lock: these are the degrees to take back out of the movement reference.
  if (lockActive) lockOffsetDegrees += step;
  if (!CustomConstants::SCHEME_EIGHT_ROTATION_SKIPS_TILE_REFRESH) player->tileRefreshRequired = true;
}

// ---- Pure geometry ----

float SchemeEightQuickTurn::ChooseYawDelta(engine::Vec3 cameraForward, engine::Vec3 desiredDirection) {
  const engine::Vec3 a = Flat(cameraForward);
  const engine::Vec3 b = Flat(desiredDirection);
  // A direction pointing straight up or down has no yaw, so it asks for no turn.
  if (a.SqrMagnitude() <= kTinyFloat || b.SqrMagnitude() <= kTinyFloat) return 0.0f;
  // Positive turns +z toward +x (to the right seen from above).
  const float cross = a.z * b.x - a.x * b.z;
  const float dot = a.x * b.x + a.z * b.z;
  // The result lies between -180 and 180. Facing +z and wanting +x gives a cross of 1 and a dot of
  // 0, hence 90.
  return std::atan2(cross, dot) * engine::Mathf::Rad2Deg;
}

// Takes a viewport point, with 0.5 as the middle of the screen and z as depth. The depth test is
// needed because a point behind the camera can still project to the middle.
bool SchemeEightQuickTurn::IsOutsideCentralBand(engine::Vec3 p, float halfWidth) {
  return std::fabs(p.x - 0.5f) > halfWidth || p.z <= 0.0f;
}

// Unlike the band tests this takes the full width: 0.6 accepts x from 0.2 to 0.8.
bool SchemeEightQuickTurn::IsInsideScreenWidth(engine::Vec3 p, float width) {
  return p.z > 0.0f && p.y >= 0.0f && p.y <= 1.0f && std::fabs(p.x - 0.5f) <= width / 2.0f;
}

bool SchemeEightQuickTurn::IsOutsideBandOrTooClose(float yaw, const ViewportAtYaw& viewportAtYaw, float halfWidth,
                                                   const DepthAtYaw& minDepthAtYaw) {
  const engine::Vec3 p = viewportAtYaw(yaw);
  return p.z <= 0.0f || std::fabs(p.x - 0.5f) > halfWidth || (minDepthAtYaw && p.z <= minDepthAtYaw(yaw));
}

// Returns zero if the point is already acceptable, and the full turn if even that does not make it
// so.
float SchemeEightQuickTurn::FindYawToEnterBand(float fullDelta, const ViewportAtYaw& viewportAtYaw, float halfWidth,
                                               const DepthAtYaw& minDepthAtYaw) {
  if (!IsOutsideBandOrTooClose(0.0f, viewportAtYaw, halfWidth, minDepthAtYaw)) return 0.0f;
  if (IsOutsideBandOrTooClose(fullDelta, viewportAtYaw, halfWidth, minDepthAtYaw)) return fullDelta;
  // The smallest turn that brings the point just inside.
  float lo = 0.0f;
  float hi = fullDelta;
  // Throughout the loop lo is a rejected yaw and hi an accepted one, which is why hi is returned.
  // Twenty halvings narrow 180 degrees to under a thousandth of a degree.
  for (int i = 0; i < 20; ++i) {
    const float mid = (lo + hi) / 2.0f;
    if (IsOutsideBandOrTooClose(mid, viewportAtYaw, halfWidth, minDepthAtYaw)) lo = mid;
    else hi = mid;
  }
  return hi;
}

float SchemeEightQuickTurn::FindYawToCenter(float fullDelta, const ViewportAtYaw& viewportAtYaw, float halfWidth,
                                            float maxExtraDegrees, float stepDegrees) {
  auto centred = [&](float yaw) {
    const engine::Vec3 p = viewportAtYaw(yaw);
    return p.z > 0.0f && std::fabs(p.x - 0.5f) <= halfWidth;
  };
  const float yaw = FindYawToEnterBand(fullDelta, viewportAtYaw, halfWidth, nullptr);
  // This fails only when the full turn itself leaves the point outside the band, so the wider
  // search starts from there.
  if (centred(yaw)) return yaw;
  bool found = false;
  const float searched = FindFirstAcceptedYaw(fullDelta, fullDelta, maxExtraDegrees, stepDegrees, centred, found);
  return found ? searched : fullDelta;
}

float SchemeEightQuickTurn::FindFirstAcceptedYaw(float startYaw, float direction, float maxExtraDegrees,
                                                 float stepDegrees, const YawAccepts& accepts, bool& found) {
  found = true;
  // The minimum step keeps a zero or negative step from looping forever.
  const float step = std::max(stepDegrees, 0.5f);
  const float s = direction >= 0.0f ? 1.0f : -1.0f;
  if (accepts(startYaw)) return startYaw;
  // Tries both sides at growing distance, the preferred one first: from 90 with a step of 5 and a
  // positive direction the order is 90, 95, 85, 100, 80. The small slack keeps rounding from
  // dropping the last step.
  for (float k = step; k <= maxExtraDegrees + 0.001f; k += step) {
    if (accepts(startYaw + s * k)) return startYaw + s * k;
    if (accepts(startYaw - s * k)) return startYaw - s * k;
  }
  found = false;
  return startYaw;
}

// Only the sign of the result matters as a search direction; its size may be 1 or a whole yaw.
float SchemeEightQuickTurn::ChooseVisibleSearchDirection(float bandYaw, float fullDelta, bool nearSideFirst) {
  // First look back toward the current view.
  if (nearSideFirst && std::fabs(bandYaw) > kTinyFloat) return bandYaw >= 0.0f ? -1.0f : 1.0f;
  return bandYaw != 0.0f ? bandYaw : fullDelta;
}

bool SchemeEightQuickTurn::TryGetScreenBounds(const std::vector<engine::Vec3>* points, engine::Vec2& min,
                                              engine::Vec2& max) {
  min = {0.0f, 0.0f};
  max = {0.0f, 0.0f};
  if (!points || points->empty()) return false;
  bool first = true;
  for (const engine::Vec3& p : *points) {
    // One point behind the camera spoils the whole box, since its projected position is
    // meaningless. The bounds may then be half built, so use them only on true.
    if (p.z <= 0.0f) return false;
    if (first) {
      min = max = {p.x, p.y};
      first = false;
      continue;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return true;
}

engine::Vec3 SchemeEightQuickTurn::RotateYaw(engine::Vec3 v, float degrees) {
  return engine::Quat::AngleAxis(degrees, engine::Vec3::up()) * v;
}

// ---- Movement lock and re-anchor ----

bool SchemeEightQuickTurn::IsNeutral(engine::Vec2 a) { return a.x * a.x + a.y * a.y <= kTinyFloat; }

float SchemeEightQuickTurn::StickAngle(engine::Vec2 a) { return std::atan2(a.x, a.y) * engine::Mathf::Rad2Deg; }

// Maps any finite angle to above -180 and up to 180: 190 becomes -170, and -180 becomes 180.
float SchemeEightQuickTurn::WrapDegrees(float a) {
  a -= 360.0f * std::floor(a / 360.0f);
  a = std::clamp(a, 0.0f, 360.0f);
  return a > 180.0f ? a - 360.0f : a;
}

// These settings are read on each reference query, so a change also affects a lock already held.
void SchemeEightQuickTurn::ConfigureLockAbsorb(bool absorb, float flickDegrees, float blendSeconds) {
  absorbLock = absorb;
  lockFlickDegrees = flickDegrees;
  lockBlendSeconds = blendSeconds;
}

void SchemeEightQuickTurn::ConfigureLockRelease(bool clean, float releaseAngle) {
  cleanRelease = clean;
  releaseDegrees = releaseAngle;
}

void SchemeEightQuickTurn::EndLock() {
  lockActive = false;
  lockBlending = false;
}

void SchemeEightQuickTurn::EnsureMovementLock(engine::Vec2 stickAxes, bool absorbs) {
  // A lock already held is kept along with its offset, so back-to-back turns add up against the
  // same original heading. A neutral stick has no heading to hold.
  if (IsNeutral(stickAxes) || lockActive) return;
  lockActive = true;
  lockAbsorbs = absorbs;
  lockOffsetDegrees = 0.0f;
  lockBlending = false;
  lockedStickAngle = lastStickAngle = StickAngle(stickAxes);
}

engine::Vec3 SchemeEightQuickTurn::GetMovementReferenceForward(engine::Vec3 live, engine::Vec2 stick) {
  return GetMovementReferenceForward(live, stick, engine::Time::time());
}

engine::Vec3 SchemeEightQuickTurn::GetMovementReferenceForward(engine::Vec3 live, engine::Vec2 stick, float now) {
  if (lockActive && absorbLock && (!cleanRelease || lockAbsorbs)) return GetAbsorbingReferenceForward(live, stick, now);
  if (lockActive) {
    const float release = cleanRelease || absorbLock ? releaseDegrees : LockReleaseDegrees;
    // While the stick stays near its locked angle, the camera's turn is taken back out: after 40
    // degrees to the right, the reference is the live forward turned 40 to the left.
    if (!ShouldReleaseLock(lockedStickAngle, stick, release)) return RotateYaw(live, -lockOffsetDegrees);
    EndLock();
    if (!cleanRelease) return live;
  }
  // A clean release lets a turn that still runs take the new stick direction at once.
  if (cleanRelease && turning) EnsureMovementLock(stick, turnAbsorbs);
  return live;
}

engine::Vec3 SchemeEightQuickTurn::GetAbsorbingReferenceForward(engine::Vec3 live, engine::Vec2 stick, float now) {
  if (IsNeutral(stick)) {
    EndLock();
    return live;
  }
  const float a = StickAngle(stick);
  const float previous = lastStickAngle;
  // Stored on each call, so the change below is measured since the previous query, not since the
  // lock began.
  lastStickAngle = a;
  const float d = WrapDegrees(a - previous);
  if (!lockBlending && std::fabs(d) > lockFlickDegrees) {
    // A flick of the stick: the offset fades out.
    lockBlending = true;
    lockBlendStartTime = now;
    lockBlendStartOffset = lockOffsetDegrees;
    lockBlendRemoved = 0.0f;
  }
  if (lockBlending) {
    if (lockBlendSeconds <= 0.0f) {
      EndLock();
      return live;
    }
    const float b = std::max((now - lockBlendStartTime) / lockBlendSeconds, 0.0f);
    if (b >= 1.0f) {
      EndLock();
      return live;
    }
    // Removes just the share due since the last call. A starting offset of 40 loses 10 at a
    // quarter of the blend and 10 more at half, while degrees added by a running turn stay in the
    // offset until the blend ends.
    lockOffsetDegrees -= b * lockBlendStartOffset - lockBlendRemoved;
    lockBlendRemoved = b * lockBlendStartOffset;
  } else if (d != 0.0f && lockOffsetDegrees != 0.0f && Sign(d) != Sign(lockOffsetDegrees)) {
    // A thumb turning the stick against the camera's turn eats the offset degree for degree.
    const float eaten = std::min(std::fabs(d), std::fabs(lockOffsetDegrees));
    // With an offset of 30, a thumb moving 10 degrees left leaves 20: the reference moves 10 right
    // as the stick moves 10 left, so the hero's heading holds.
    lockOffsetDegrees -= Sign(lockOffsetDegrees) * eaten;
    if (std::fabs(lockOffsetDegrees) <= 0.01f) {
      EndLock();
      return live;
    }
  }
  return RotateYaw(live, -lockOffsetDegrees);
}

bool SchemeEightQuickTurn::ShouldReleaseLock(float locked, engine::Vec2 axes, float releaseAngle) {
  if (IsNeutral(axes)) return true;
  return std::fabs(WrapDegrees(StickAngle(axes) - locked)) > releaseAngle;
}

// Gives the stick angle that, read against the live camera, means the heading now held through the
// lock. It waits until the turn has ended, because the offset may grow until then.
bool SchemeEightQuickTurn::TryGetReanchorAngle(float minDegrees, engine::Vec2 currentStick, float& angle) const {
  angle = 0.0f;
  if (!reanchorPending || !lockActive || turning) return false;
  if (std::fabs(lockOffsetDegrees) < minDegrees || IsNeutral(currentStick)) return false;
  angle = GetReanchoredStickAngle(StickAngle(currentStick), lockOffsetDegrees);
  return true;
}

float SchemeEightQuickTurn::GetReanchoredStickAngle(float currentStickAngle, float offset) {
  // A stick at 170 with an offset of -30 gives 200, which wraps to -160.
  return WrapDegrees(currentStickAngle - offset);
}

void SchemeEightQuickTurn::ReleaseLockAfterReanchor() {
  EndLock();
  reanchorPending = false;
}

// ---- Threat finder ----

EnemyCharacter* SchemeEightQuickTurn::FindThreat(PlayerCharacter* player, const engine::Camera* camera,
                                                 bool offCentreOnly, bool attackersOnly, bool requireVisible) {
  if (!player || !CharacterManager::IsInstanceSet()) return nullptr;
  const engine::Vec3 heroAt = player->transform().position();
  EnemyCharacter* best = nullptr;
  int bestRank = 99;
  float bestDistance = 0.0f;
  for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
    EnemyCharacter* e = ref.Get();
    if (!e || !e->isAlive || e->deathStarted || e->friendly || !e->characterEnabled ||
        !e->sceneObject().activeInHierarchy())
      continue;
    const float distance = (e->transform().position() - heroAt).Magnitude();
    if (distance > 40.0f) continue;
    // Judged at a point 1.5 units above the enemy's position. Without a camera the test is skipped
    // and the enemy stays a candidate.
    if (offCentreOnly && camera &&
        !IsOutsideCentralBand(camera->WorldToViewportPoint(e->transform().position() + engine::Vec3{0, 1.5f, 0})))
      continue;
    const EnemyAIController* ai = e->Controller();
    const bool attacker = ai && ai->targetCharacter.Get() == player && ai->IsAttackingOrSearchForPlayer();
    // The stricter check takes the camera into account; the other goes by player and enemy alone.
    const bool visible = requireVisible ? s8sight::CanSeeEnemyForSchemeEightAutoTurn(player, e, camera, 40.0f)
                                        : CustomUtils::CanSeeEnemy(player, e, 40.0f);
    int rank = 0;
    if (attacker) {
      if (visible) rank = 0;
      else if (!requireVisible) rank = 1;
      else continue;
    } else {
      if (!visible || attackersOnly) continue;
      rank = 2;
    }
    if (rank < bestRank || (rank == bestRank && distance < bestDistance)) {
      best = e;
      bestRank = rank;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace game

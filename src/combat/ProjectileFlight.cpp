/*
 * Computes the motion of straight-flying projectiles frame by frame: steering towards a target,
 * and dropping to the ground once a range is passed. Homing turns a travel direction by a limited
 * angle and reuses its last aim check between refreshes. The falloff waits until the projectile
 * has gone far enough, plans a fall from its speed and height, then brakes and lowers the velocity
 * at each step. The straight-flight function joins falloff and movement, and ends homing in the
 * step where the fall begins. Callers must configure both records before a flight and clear them
 * before reuse.
 */
#include "combat/ProjectileFlight.h"

#include <algorithm>
#include <cmath>

#include "characters/CustomCharacter.h"
#include "combat/CustomProjectile.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "types/CustomConstants.h"

namespace game {

engine::Vec3 NormalizedOrZero(engine::Vec3 v) {
  const float m = v.Magnitude();
  return m > 0.00001f ? v / m : engine::Vec3{};
}

engine::Vec3 Horizontal(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

float HorizontalDistance(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Uses the half-way form: the cross product as the vector part and 1 + dot as the scalar part,
// normalized, give the rotation without trigonometry. From +x to +z the dot is 0 and the cross is
// (0, -1, 0), giving about (0, -0.707, 0, 0.707), a quarter turn.
engine::Quat FromToRotation(engine::Vec3 from, engine::Vec3 to) {
  const engine::Vec3 a = from.Normalized(), b = to.Normalized();
  const float d = engine::Vec3::Dot(a, b);
  if (d >= 1.0f - 1e-7f) return engine::Quat::identity();
  // For opposite directions the cross product and 1 + d both vanish, leaving nothing to normalize,
  // so a half turn about a perpendicular axis is built instead.
  if (d <= -1.0f + 1e-7f) {
    engine::Vec3 axis = engine::Vec3::Cross({1, 0, 0}, a);
    // The first cross product is close to zero when the direction lies along x; the y axis then
    // supplies the perpendicular.
    if (axis.SqrMagnitude() < 1e-6f) axis = engine::Vec3::Cross({0, 1, 0}, a);
    return engine::Quat::AngleAxis(180.0f, axis.Normalized());
  }
  const engine::Vec3 c = engine::Vec3::Cross(a, b);
  return engine::Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

// ---- Homing ----

void ProjectileHomingState::Configure(engine::Transform* homingTarget, float range, float maxTurnRate,
                                      ProjectileAimPointProvider provider) {
  target = homingTarget;
  reliableRange = range;
  maxTurnRateDegreesPerSecond = maxTurnRate;
  aimPointProvider = std::move(provider);
  // Forces the provider to be asked on the first update. The visible and blocked flags are not
  // reset here, so this is what keeps values from an earlier flight from being used.
  aimPointKnown = false;
  aimPointAge = 0.0f;
}

void ProjectileHomingState::Clear() {
  target = nullptr;
  aimPointProvider = nullptr;
  aimPointKnown = false;
}

engine::Vec3 ProjectileHomingState::UpdateDirection(const CustomCharacter* shooter, bool triggerEnabled,
                                                    bool targetValid, engine::Vec3 currentDirection,
                                                    engine::Vec3 projectilePosition, float deltaTime) {
  engine::Transform* t = target.Get();
  if (!triggerEnabled || !t || !engine::IsAlive(shooter) || !targetValid) {
    // Dropping the target makes this final: later calls stop at the null test until Configure runs
    // again.
    Clear();
    return currentDirection;
  }
  // The range is measured from the shooter to the target; the projectile's own position plays no
  // part.
  const float d = engine::Vec3::Distance(shooter->transform().position(), t->position());
  if (!CustomProjectile::IsHomingTargetInRange(d, reliableRange)) {
    Clear();
    return currentDirection;
  }
  engine::Vec3 aim = t->position();
  if (aimPointProvider) {
    bool blocked;
    aimPointAge += deltaTime;
    // The provider and the wall test run only once per refresh interval, or at once when no result
    // is known yet. In between, the stored point and flags are reused, so a pause in the turn
    // lasts at least until the next refresh.
    if (aimPointAge >= CustomConstants::SCHEME_EIGHT_PROJECTILE_AIM_REFRESH || !aimPointKnown) {
      aimPointKnown = true;
      aimPointAge = 0.0f;
      aimPointVisible = aimPointProvider(projectilePosition, aimPoint);
      blocked = false;
      if (aimPointVisible) {
        // A thin wall between the projectile and the aim point pauses the turn.
        const engine::Vec3 towards = aimPoint - projectilePosition;
        const float length = towards.Magnitude();
        engine::RaycastHit hit;
        // The length test comes first because the cast divides by it; a projectile practically at
        // the aim point counts as unblocked.
        blocked = length > 0.00001f &&
                  engine::Physics::SphereCast(projectilePosition, CustomConstants::SCHEME_EIGHT_PROJECTILE_WALL_RADIUS,
                                              towards / length, hit, length, CustomUtils::GetDungeonMask(),
                                              engine::QueryTriggerInteraction::Ignore);
      }
      aimPointBlocked = blocked;
    } else {
      blocked = aimPointBlocked;
    }
    // Keeps the target and provider, so the turn resumes once a later refresh finds a clear view.
    if (!aimPointVisible || blocked) return currentDirection;
    aim = aimPoint;
  }
  // The turn rate is per second, so the step scales with the frame time; a negative rate counts as
  // no turn.
  return TurnTowardsHomingTarget(currentDirection, aim - projectilePosition,
                                 std::max(maxTurnRateDegreesPerSecond, 0.0f) * deltaTime);
}

engine::Vec3 ProjectileHomingState::TurnTowardsHomingTarget(engine::Vec3 currentDirection,
                                                            engine::Vec3 targetDirection, float maxTurnDegrees) {
  // Measured on the unit direction, so the pitch stays whatever the length of the one given.
  const engine::Vec3 unitCurrent = NormalizedOrZero(currentDirection);
  const engine::Vec3 flatCurrent = Horizontal(unitCurrent);
  const engine::Vec3 flatTarget = Horizontal(targetDirection);
  // A vertical flight or a target straight above or below has no heading to turn, so the direction
  // is only normalized.
  if (flatCurrent.SqrMagnitude() == 0.0f || flatTarget.SqrMagnitude() == 0.0f) return unitCurrent;
  const float flatLength = flatCurrent.Magnitude();
  const engine::Vec3 a = flatCurrent / flatLength;
  const engine::Vec3 b = flatTarget.Normalized();
  // Signed angle from a to b in the ground plane, then at most the allowed step of it.
  const float angle = std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z);
  const float maxStep = std::max(maxTurnDegrees, 0.0f) * engine::Mathf::Deg2Rad;
  engine::Vec3 rotated;
  // Within one step the heading snaps to the target, which prevents swinging past it from frame to
  // frame.
  if (std::fabs(angle) <= maxStep) {
    rotated = b;
  } else {
    const float step = angle > 0.0f ? maxStep : -maxStep;
    const float c = std::cos(step), s = std::sin(step);
    rotated = {a.x * c - a.z * s, 0.0f, a.x * s + a.z * c};
  }
  // The turned heading gets its old horizontal length back beside the untouched y. With direction
  // (0.8, 0.6, 0), a target towards +z and a 30 degree step, the heading becomes (0.866, 0, 0.5)
  // and the result about (0.69, 0.6, 0.4), still of unit length.
  return NormalizedOrZero({flatLength * rotated.x, unitCurrent.y, flatLength * rotated.z});
}

// ---- Range falloff ----

void ProjectileRangeFalloff::Configure(engine::Vec3 launch, float ground, float range, float scale) {
  launchPoint = launch;
  groundY = ground;
  reliableRange = range;
  gravityScale = scale;
  elapsed = fallTime = downAcceleration = horizontalDeceleration = startHorizontalSpeed = endSpeedRatio = 0.0f;
  active = true;
  started = false;
}

void ProjectileRangeFalloff::Clear() {
  active = started = false;
  elapsed = fallTime = downAcceleration = horizontalDeceleration = startHorizontalSpeed = endSpeedRatio = 0.0f;
}

// Changes the velocity only once the fall has begun; before that it just watches the horizontal
// distance from the launch point. If no fall can be planned, for example at almost no horizontal
// speed, the record stays armed and tries again on the next step.
bool ProjectileRangeFalloff::Step(engine::Vec3 position, engine::Vec3& velocity, float deltaTime,
                                  float builtInGravity) {
  if (!active) return false;
  bool begun = false;
  if (!started) {
    if (HorizontalDistance(position, launchPoint) <= reliableRange) return false;
    const float h = Horizontal(velocity).Magnitude();
    if (!TryStartFall(h, position.y - groundY, velocity.y, FallDistance, FallEndSpeedRatio, fallTime,
                      downAcceleration, horizontalDeceleration, gravityScale))
      return false;
    startHorizontalSpeed = h;
    started = true;
    endSpeedRatio = FallEndSpeedRatio;
    elapsed = 0.0f;
    begun = true;
  }
  // Only the part that physics does not already apply is added, and the maximum with 0 keeps a
  // strong built-in gravity from turning this into a push upwards.
  velocity.y -= std::max(downAcceleration - builtInGravity, 0.0f) * deltaTime;
  const float h = Horizontal(velocity).Magnitude();
  if (h > MinimumHorizontalSpeed) {
    // Braking stops at the end ratio of the speed the fall began with. The outer minimum keeps
    // that floor from speeding up a projectile that is already slower: with a floor of 10, a speed
    // of 8 stays 8.
    const float braked = std::min(h, std::max(h - horizontalDeceleration * deltaTime, endSpeedRatio * startHorizontalSpeed));
    velocity.x *= braked / h;
    velocity.z *= braked / h;
  }
  // Expired compares this time with the planned fall time.
  elapsed += deltaTime;
  return begun;
}

// Plans the fall so that the drop to the ground and the horizontal braking end together. With
// speed 20, distance 5 and end ratio 0.6, the time is 10 / 32 = 0.3125 s and the braking 8 /
// 0.3125 = 25.6; the average speed of 16 over that time covers the 5 units.
bool ProjectileRangeFalloff::TryStartFall(float horizontalSpeed, float heightAboveGround, float verticalSpeed,
                                          float fallDistance, float endRatio, float& outFallTime,
                                          float& outDownAcceleration, float& outHorizontalDeceleration,
                                          float scale) {
  outFallTime = outDownAcceleration = outHorizontalDeceleration = 0.0f;
  if (horizontalSpeed <= MinimumHorizontalSpeed) return false;
  // Braking linearly to endRatio of the speed covers fallDistance in this time.
  outFallTime = 2.0f * fallDistance / ((1.0f + endRatio) * horizontalSpeed);
  // Written as a negation so that a NaN time is rejected too, before it is used as a divisor.
  if (!(outFallTime > 0.0f)) return false;
  outHorizontalDeceleration = (1.0f - endRatio) * horizontalSpeed / outFallTime;
  // A projectile at or below ground level still gets a small drop to plan with.
  const float height = std::max(heightAboveGround, MinimumHeight);
  outDownAcceleration = 2.0f * (height + outFallTime * verticalSpeed) / (outFallTime * outFallTime);
  const float g = engine::Physics::gravity().Magnitude() * scale;
  // The pull is capped at twice gravity. The time then has to be solved again from the height and
  // vertical speed, and the braking spread over it. Continuing the numbers above from height 1 in
  // level flight with gravity 9.81, the wanted 20.48 becomes 19.62 and the time about 0.319 s.
  if (outDownAcceleration > 2.0f * g) {
    outDownAcceleration = 2.0f * g;
    outFallTime = (std::sqrt(verticalSpeed * verticalSpeed + height * 2.0f * 2.0f * g) + verticalSpeed) / (2.0f * g);
    outHorizontalDeceleration = (1.0f - endRatio) * horizontalSpeed / outFallTime;
  }
  // The pull is also never weaker than gravity. The planned time is kept in that case, so a low
  // projectile can reach the ground before it runs out.
  outDownAcceleration = std::max(g, outDownAcceleration);
  return true;
}

// ---- Straight flight ----

void MoveStraightFlight(engine::Transform& t, engine::Vec3 forward, float speed, ProjectileRangeFalloff& falloff,
                        ProjectileHomingState& homing, float& fallVerticalSpeed, float& fallSpeedScale, float dt) {
  const engine::Vec3 previous = t.position();
  // Without an armed falloff this is plain movement. Returning at zero speed also protects the
  // division by speed further down.
  if (!falloff.active || speed <= 0.0f) {
    t.SetPosition(previous + forward * speed * dt);
    return;
  }
  // Rebuilds the velocity from the unchanged forward vector and the two fall fields, which carry
  // the fall from frame to frame. This split assumes a level forward of unit length, as
  // SetFlatLaunchDirection produces.
  engine::Vec3 velocity = forward * speed * fallSpeedScale + engine::Vec3::up() * fallVerticalSpeed;
  const engine::Vec3 before = velocity;
  // The position is set by hand here, so no built-in gravity is reported and the falloff applies
  // its whole pull.
  if (falloff.Step(previous, velocity, dt, 0.0f)) homing.Clear();
  if (falloff.started) {
    fallVerticalSpeed = velocity.y;
    // Stored as a factor on the speed: at speed 20, a horizontal 18 after braking gives 0.9, which
    // the next frame turns back into 18.
    fallSpeedScale = Horizontal(velocity).Magnitude() / speed;
    if (before.SqrMagnitude() > 0.0f && velocity.SqrMagnitude() > 0.0f)
      t.SetRotation(FromToRotation(before, velocity) * t.rotation());
  }
  t.SetPosition(previous + velocity * dt);
}

bool SetFlatLaunchDirection(engine::Transform& t, engine::Vec3 direction, engine::Vec3& forward, bool& forwardSet) {
  const engine::Vec3 flat = Horizontal(direction);
  // Checked before anything is written, so a purely vertical direction leaves the earlier launch
  // direction and rotation as they were.
  if (flat.SqrMagnitude() == 0.0f) return false;
  forward = NormalizedOrZero(flat);
  forwardSet = true;
  t.SetRotation(engine::Quat::LookRotation(forward, engine::Vec3::up()));
  return true;
}

}  // namespace game

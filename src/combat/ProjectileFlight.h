#pragma once
// The flight records every projectile family shares: homing onto a target and the drop out of
// the air past a reliable range. Both belong to one projectile and are reused for its whole life.
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "combat/CustomAttack.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "types/CustomConstants.h"

namespace engine {
class Transform;
}

namespace game {

class CustomCharacter;

// From a point: true with a visible point on the target, false when none of it can be seen.
using ProjectileAimPointProvider = std::function<bool(engine::Vec3 from, engine::Vec3& point)>;

class ProjectileHomingState {
 public:
  engine::Ref<engine::Transform> target;
  // Homing holds while the target stays this close to the shooter.
  float reliableRange = 0.0f;
  float maxTurnRateDegreesPerSecond = 0.0f;
  ProjectileAimPointProvider aimPointProvider;
  float aimPointAge = 0.0f;
  bool aimPointKnown = false;
  bool aimPointVisible = false;
  bool aimPointBlocked = false;
  engine::Vec3 aimPoint{};

  void Configure(engine::Transform* homingTarget, float range, float maxTurnRate, ProjectileAimPointProvider provider);
  void Clear();
  engine::Transform* Target() const { return target.Get(); }
  // The new travel direction; homing ends for good when the flight, the shooter or the target
  // ends or the target leaves the shooter's reliable range. A hidden or walled-off aim point
  // only pauses the turn.
  engine::Vec3 UpdateDirection(const CustomCharacter* shooter, bool triggerEnabled, bool targetValid,
                               engine::Vec3 currentDirection, engine::Vec3 projectilePosition, float deltaTime);

  // Turns only the heading, never the pitch, by at most maxTurnDegrees.
  static engine::Vec3 TurnTowardsHomingTarget(engine::Vec3 currentDirection, engine::Vec3 targetDirection,
                                              float maxTurnDegrees);
};

class ProjectileRangeFalloff {
 public:
  static constexpr float MinimumHeight = 0.3f;
  static constexpr float MinimumHorizontalSpeed = 0.001f;
  // The fall covers this many units horizontally after the reliable range.
  static constexpr float FallDistance = CustomConstants::SCHEME_EIGHT_SHOT_FALL_DISTANCE;
  static constexpr float FallEndSpeedRatio = CustomConstants::SCHEME_EIGHT_SHOT_FALL_END_SPEED_RATIO;
  // The flight ends this long after the planned fall time.
  static constexpr float ExpireGrace = CustomConstants::SCHEME_EIGHT_SHOT_FALL_SAFETY_SECONDS;

  bool active = false;
  bool started = false;
  engine::Vec3 launchPoint{};
  float groundY = 0.0f;
  float reliableRange = 0.0f;
  float fallTime = 0.0f;
  float downAcceleration = 0.0f;
  float horizontalDeceleration = 0.0f;
  float startHorizontalSpeed = 0.0f;
  float endSpeedRatio = 0.0f;
  float gravityScale = 1.0f;
  float elapsed = 0.0f;

  bool Active() const { return active; }
  bool Started() const { return started; }
  bool Expired() const { return started && elapsed > fallTime + ExpireGrace; }

  void Configure(engine::Vec3 launch, float ground, float range, float scale);
  void Clear();
  // True when the fall began in this step. builtInGravity: what the physics already applies.
  bool Step(engine::Vec3 position, engine::Vec3& velocity, float deltaTime, float builtInGravity);
  static bool TryStartFall(float horizontalSpeed, float heightAboveGround, float verticalSpeed, float fallDistance,
                           float endSpeedRatio, float& fallTime, float& downAcceleration,
                           float& horizontalDeceleration, float gravityScale);
};

// One frame of a straight flight at `speed` along `forward`: with an armed falloff the fall
// brakes and lowers it (kept in the two fall fields, the homing ends when the fall begins) and
// the object turns with its velocity.
void MoveStraightFlight(engine::Transform& transform, engine::Vec3 forward, float speed,
                        ProjectileRangeFalloff& falloff, ProjectileHomingState& homing, float& fallVerticalSpeed,
                        float& fallSpeedScale, float deltaTime);
// A re-aimed launch keeps only the horizontal part; false (nothing set) when there is none.
bool SetFlatLaunchDirection(engine::Transform& transform, engine::Vec3 direction, engine::Vec3& forward,
                            bool& forwardSet);

// What every straight-flying projectile family keeps of its flight and configures alike.
class ProjectileStraightFlight {
 public:
  float projectileSpeed = 20.0f;
  // Travel direction (unit length when set).
  engine::Vec3 forwardVector{};
  bool forwardVectorSet = false;
  ProjectileHomingState homing;
  ProjectileRangeFalloff rangeFalloff;
  // Added during the fall: vertical speed (up positive) and the factor on the horizontal speed.
  float fallVerticalSpeed = 0.0f;
  float fallSpeedScale = 1.0f;
  // A launch or sweep contact is being applied: level geometry may end the flight.
  bool wallHitAllowed = false;
  // The attack record (a copy made by the creating action).
  std::shared_ptr<CustomAttack> attack;
  bool defensiveStanceBonusResolved = false;

  void ConfigureHomingTarget(engine::Transform* target, float reliableRange, float maxTurnRateDegreesPerSecond,
                             ProjectileAimPointProvider aimPointProvider) {
    homing.Configure(target, reliableRange, maxTurnRateDegreesPerSecond, std::move(aimPointProvider));
  }
  void ConfigureRangeFalloff(engine::Vec3 launchPoint, float groundY, float reliableRange) {
    rangeFalloff.Configure(launchPoint, groundY, reliableRange, 1.0f);
    fallVerticalSpeed = 0.0f;
    fallSpeedScale = 1.0f;
  }
  void ClearRangeFalloff() {
    rangeFalloff.Clear();
    fallVerticalSpeed = 0.0f;
    fallSpeedScale = 1.0f;
  }

 protected:
  ~ProjectileStraightFlight() = default;
  // A fresh flight: no direction yet, no homing, no fall, no wall contact, the bonus unsettled.
  void ResetStraightFlight() {
    forwardVectorSet = false;
    wallHitAllowed = false;
    defensiveStanceBonusResolved = false;
    homing.Clear();
    ClearRangeFalloff();
  }
  // At most once per flight; settling the reserved bonus on the Warden belongs to the Warden's
  // defensive stance.
  void ResolveDefensiveStanceBonus() {
    if (defensiveStanceBonusResolved || !attack || attack->defensiveStanceDamageBonusReservationId == 0) return;
    defensiveStanceBonusResolved = true;
  }
  void MoveStraight(engine::Transform& transform, float deltaTime) {
    MoveStraightFlight(transform, forwardVector, projectileSpeed, rangeFalloff, homing, fallVerticalSpeed,
                       fallSpeedScale, deltaTime);
  }
  void SetFlatLaunch(engine::Transform& transform, engine::Vec3 direction) {
    SetFlatLaunchDirection(transform, direction, forwardVector, forwardVectorSet);
  }
};

// Sets a flag for the handling of a contact and restores it afterwards, also when the handling
// throws.
struct ProjectileFlagScope {
  bool& flag;
  bool saved;
  ProjectileFlagScope(bool& f, bool value) : flag(f), saved(f) { flag = value; }
  ~ProjectileFlagScope() { flag = saved; }
  ProjectileFlagScope(const ProjectileFlagScope&) = delete;
  ProjectileFlagScope& operator=(const ProjectileFlagScope&) = delete;
};

// Holds the exact contact point for the handling of a sweep or collision contact and forgets it
// afterwards, also when the handling throws.
struct ContactPointScope {
  std::optional<engine::Vec3>& point;
  ContactPointScope(std::optional<engine::Vec3>& p, std::optional<engine::Vec3> value) : point(p) { point = value; }
  ~ContactPointScope() { point.reset(); }
  ContactPointScope(const ContactPointScope&) = delete;
  ContactPointScope& operator=(const ContactPointScope&) = delete;
};

// Direction helpers of the flights: the zero vector for lengths up to 0.00001.
engine::Vec3 NormalizedOrZero(engine::Vec3 v);
engine::Vec3 Horizontal(engine::Vec3 v);
float HorizontalDistance(engine::Vec3 a, engine::Vec3 b);
// The rotation turning direction `from` into `to` (both non-zero).
engine::Quat FromToRotation(engine::Vec3 from, engine::Vec3 to);

}  // namespace game

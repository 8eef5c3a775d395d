#pragma once
// The flight records every projectile family shares: homing onto a target and the drop out of
// the air past a reliable range. Both belong to one projectile and are reused for its whole life.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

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
  static constexpr float FallDistance = 14.0f;
  static constexpr float FallEndSpeedRatio = 0.85f;
  // The flight ends this long after the planned fall time.
  static constexpr float ExpireGrace = 0.3f;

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

// Direction helpers of the flights: the zero vector for lengths up to 0.00001.
engine::Vec3 NormalizedOrZero(engine::Vec3 v);
engine::Vec3 Horizontal(engine::Vec3 v);
float HorizontalDistance(engine::Vec3 a, engine::Vec3 b);
// The rotation turning direction `from` into `to` (both non-zero).
engine::Quat FromToRotation(engine::Vec3 from, engine::Vec3 to);

}  // namespace game

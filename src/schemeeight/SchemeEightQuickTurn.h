#pragma once
// The driver that turns the hero's camera rig about world up over several frames: a timed turn
// that eases a fixed angle over a duration, or a smooth turn that drives an angular velocity with
// acceleration and braking limits toward a goal that may move while it runs. While a turn runs
// with the movement stick held, a movement lock keeps the world direction the stick moves the hero
// in. It also holds the pure view geometry the turn starters use and the threat finder of the
// quick turn. One driver per hero controller, advanced once per frame.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace game {

class EnemyCharacter;
class PlayerCharacter;

class SchemeEightQuickTurn {
 public:
  struct SmoothProfile {
    float maxSpeed = 0.0f;
    float accel = 0.0f;
    float decel = 0.0f;
    float accelRamp = 0.0f;
    SmoothProfile() = default;
    SmoothProfile(float maxSpeed_, float accel_, float decel_, float accelRamp_)
        : maxSpeed(maxSpeed_), accel(accel_), decel(decel_), accelRamp(accelRamp_) {}
  };
  // Where a point would appear in the view if the rig were turned by `yaw` now.
  using ViewportAtYaw = std::function<engine::Vec3(float yaw)>;
  using DepthAtYaw = std::function<float(float yaw)>;
  using YawAccepts = std::function<bool(float yaw)>;
  using RemainingYaw = std::function<float()>;

  static constexpr float Duration = 0.25f;
  static constexpr float CentralBandHalfWidth = 0.2f;
  static constexpr float MinimumRecenterDegrees = 10.0f;
  static constexpr float LockReleaseDegrees = 45.0f;
  static constexpr float SmoothFinishDegrees = 0.05f;

  // ---- Turn state ----
  bool IsTurning() const { return turning; }
  bool IsAutomaticTurning() const { return turning && automatic; }
  bool IsSmooth() const { return smooth; }
  bool IsReleasing() const { return releasing; }
  float CommittedDirection() const { return turning ? committedDirection : 0.0f; }
  float Velocity() const { return velocity; }
  float TotalDegrees() const { return totalDegrees; }
  float AppliedDegrees() const { return appliedDegrees; }
  // The enemy an automatic turn heads for; set by the turn starters after a successful start.
  engine::Ref<EnemyCharacter> AttackTurnTarget;

  // ---- Turn control ----
  void StartTurn(float delta, engine::Vec2 stickAxes, float turnDuration, float accelFraction, bool absorbs);
  // The quick turn: toward an off-centre threat, else the run direction (or the hero's facing).
  bool TryStart(PlayerCharacter* player, engine::Vec2 stickAxes, engine::Vec3 runDirection);
  bool TryStartToward(PlayerCharacter* player, engine::Vec2 stickAxes, engine::Vec3 direction, float minimumDegrees);
  bool TryStartYaw(PlayerCharacter* player, engine::Vec2 stickAxes, float delta, float minimumDegrees,
                   float turnDuration, float easeOutAccelFraction);
  bool TryStartAutomaticYaw(PlayerCharacter* player, engine::Vec2 stickAxes, float delta, float minimumDegrees,
                            float turnDuration, bool useNudge, float easeOutAccelFraction);
  bool TryStartAutomaticSmooth(PlayerCharacter* player, engine::Vec2 stickAxes, float delta, float minimumDegrees,
                               SmoothProfile profile, RemainingYaw remainingYaw, bool absorbLock);
  void SoftRelease(engine::Vec2 stickAxes, float releaseDecel);
  // Stops the turn; the movement lock stays.
  void Cancel();
  // Stops the turn and drops the movement lock and the pending re-anchor.
  void Reset();
  static float KeepTurnDirection(float delta, float direction);

  // ---- Advancing ----
  void Tick(PlayerCharacter* player, float deltaTime);
  static float SmoothMotionStep(float& velocity, float remaining, float elapsed, SmoothProfile profile,
                                float deltaTime);
  static float NudgeEase(float t);
  static float Ease(float t, float accelFraction);

  // ---- Pure geometry ----
  static float ChooseYawDelta(engine::Vec3 cameraForward, engine::Vec3 desiredDirection);
  static bool IsOutsideCentralBand(engine::Vec3 viewportPoint) {
    return IsOutsideCentralBand(viewportPoint, CentralBandHalfWidth);
  }
  static bool IsOutsideCentralBand(engine::Vec3 viewportPoint, float halfWidth);
  static bool IsInsideScreenWidth(engine::Vec3 viewportPoint, float width);
  static bool IsOutsideBandOrTooClose(float yaw, const ViewportAtYaw& viewportAtYaw, float halfWidth,
                                      const DepthAtYaw& minDepthAtYaw);
  static float FindYawToEnterBand(float fullDelta, const ViewportAtYaw& viewportAtYaw, float halfWidth,
                                  const DepthAtYaw& minDepthAtYaw);
  static float FindYawToCenter(float fullDelta, const ViewportAtYaw& viewportAtYaw, float halfWidth,
                               float maxExtraDegrees, float stepDegrees);
  static float FindFirstAcceptedYaw(float startYaw, float direction, float maxExtraDegrees, float stepDegrees,
                                    const YawAccepts& accepts, bool& found);
  static float ChooseVisibleSearchDirection(float bandYaw, float fullDelta, bool nearSideFirst);
  static bool TryGetScreenBounds(const std::vector<engine::Vec3>* projectedPoints, engine::Vec2& min,
                                 engine::Vec2& max);
  // `v` turned by `degrees` about world up (positive to the right).
  static engine::Vec3 RotateYaw(engine::Vec3 v, float degrees);

  // ---- Movement lock and re-anchor ----
  bool IsMovementLocked() const { return lockActive; }
  float LockOffsetDegrees() const { return lockOffsetDegrees; }
  bool IsReanchorPending() const { return reanchorPending; }
  void ConfigureLockAbsorb(bool absorb, float flickDegrees, float blendSeconds);
  void ConfigureLockRelease(bool clean, float releaseAngle);
  void EnsureMovementLock(engine::Vec2 stickAxes, bool absorbs);
  engine::Vec3 GetMovementReferenceForward(engine::Vec3 liveCameraForward, engine::Vec2 stickAxes);
  engine::Vec3 GetMovementReferenceForward(engine::Vec3 liveCameraForward, engine::Vec2 stickAxes, float now);
  engine::Vec3 GetAbsorbingReferenceForward(engine::Vec3 liveCameraForward, engine::Vec2 stickAxes, float now);
  static bool ShouldReleaseLock(float lockedStickAngle, engine::Vec2 axes) {
    return ShouldReleaseLock(lockedStickAngle, axes, LockReleaseDegrees);
  }
  static bool ShouldReleaseLock(float lockedStickAngle, engine::Vec2 axes, float releaseAngle);
  void MarkTapTurn() { reanchorPending = lockActive; }
  bool TryGetReanchorAngle(float minDegrees, engine::Vec2 currentStick, float& angle) const;
  static float GetReanchoredStickAngle(float currentStickAngle, float lockOffsetDegrees);
  void ReleaseLockAfterReanchor();
  void ClearReanchor() { reanchorPending = false; }
  // atan2(x, y) in degrees: 0 with the stick pushed up, positive to the right.
  static float StickAngle(engine::Vec2 axes);
  // Wrapped into -180 to 180.
  static float WrapDegrees(float degrees);

  // ---- Threat finder ----
  static EnemyCharacter* FindThreat(PlayerCharacter* player, const engine::Camera* camera, bool offCentreOnly,
                                    bool attackersOnly, bool requireVisible);

 private:
  static bool IsNeutral(engine::Vec2 axes);
  void TickSmooth(PlayerCharacter* player, float deltaTime);
  void ApplyStep(PlayerCharacter* player, float step);
  void EndLock();

  bool turning = false;
  float elapsed = 0.0f;
  float duration = Duration;
  float easeOutAccelFraction = 0.0f;
  bool nudge = false;
  bool automatic = false;
  bool smooth = false;
  float velocity = 0.0f;
  SmoothProfile smoothProfile{};
  RemainingYaw remainingYaw;
  bool releasing = false;
  float totalDegrees = 0.0f;
  float appliedDegrees = 0.0f;
  float committedDirection = 1.0f;

  bool lockActive = false;
  float lockOffsetDegrees = 0.0f;
  float lockedStickAngle = 0.0f;
  float lastStickAngle = 0.0f;
  bool lockBlending = false;
  float lockBlendStartTime = 0.0f;
  float lockBlendStartOffset = 0.0f;
  float lockBlendRemoved = 0.0f;
  bool lockAbsorbs = false;
  bool turnAbsorbs = false;

  bool absorbLock = false;
  float lockFlickDegrees = 90.0f;
  float lockBlendSeconds = 0.3f;
  bool cleanRelease = false;
  float releaseDegrees = 45.0f;
  bool reanchorPending = false;
};

}  // namespace game

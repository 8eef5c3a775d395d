// The common machinery of the automatic camera turns: the gate that decides whether one may start
// now, the start with its speed profiles, the band and centre searches measured by turning the
// target about the rig's pivot, the correction that keeps turning until a wall no longer hides the
// enemy, and the live goal that follows a moving target. Also the frame's camera upkeep order.
#include "schemeeight/SchemeEightCameraTurns.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "schemeeight/SchemeEightSight.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetCandidates.h"
#include "schemeeight/SchemeEightTargetMemory.h"
#include "schemeeight/SchemeEightTouches.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"
#include "ui/frontend/CameraAutoRotateToggle.h"
#include "world/AbstractDestructable.h"

namespace game {

namespace {

using QT = SchemeEightQuickTurn;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

float Now() { return engine::Time::time(); }

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

GameData* Settings() { return GameData::IsInstanceSet() ? &GameData::Instance() : nullptr; }

EnemyCharacter* LivingEnemy(engine::Component* target) {
  auto* e = CustomCharacter::EnemyOf(target);
  return e && SchemeEightTargetMemory::IsSchemeEightEnemyLiving(e) ? e : nullptr;
}

engine::SceneObject* RigOf(const PlayerCharacter* hero) { return hero ? hero->cameraBack.Get() : nullptr; }

}  // namespace

SchemeEightQuickTurn& PlayerSchemeEightCalls::quickTurn() { return schemeEightState().quickTurn; }
const SchemeEightQuickTurn& PlayerSchemeEightCalls::quickTurn() const { return schemeEightState().quickTurn; }

SchemeEightState& SchemeEightCameraTurns::state() const { return hero_->schemeEightState(); }

bool SchemeEightCameraTurns::IsSchemeEightCombatAutoRotateEnabled() const {
  return CameraAutoRotateToggle::IsInCombatAutoRotateEnabled();
}
bool SchemeEightCameraTurns::IsSchemeEightIdleAutoRotateEnabled() const {
  return CameraAutoRotateToggle::IsWhenIdleAutoRotateEnabled();
}

EnemyCharacter* SchemeEightCameraTurns::SchemeEightCurrentEnemyTarget() const {
  const PlayerCharacter* hero = hero_->player.Get();
  return hero ? CustomCharacter::EnemyOf(hero->targetCharacter.Get()) : nullptr;
}

// ---- Frame cycle ----

void SchemeEightCameraTurns::UpdateSchemeEightCameraTurns() {
  SchemeEightState& s = state();
  QT& driver = s.quickTurn;
  // A turn whose automatic-rotation setting is off stops.
  if (driver.IsAutomaticTurning()) {
    const bool idleKind = s.schemeEightStopRecenterActive || s.schemeEightRunFollowActive;
    if (idleKind ? !IsSchemeEightIdleAutoRotateEnabled() : !IsSchemeEightCombatAutoRotateEnabled()) {
      driver.Cancel();
      s.schemeEightStopRecenterActive = false;
      s.schemeEightRunFollowActive = false;
    }
  }
  hero_->freeMovement().UpdateSchemeEightCameraRotation();
  CancelSchemeEightDeadAttackTurn();
  UpdateSchemeEightStopTurn();
  driver.Tick(hero_->player.Get(), engine::Time::deltaTime());
  if (s.schemeEightQuickTurnStickLatch && !driver.IsTurning()) s.schemeEightQuickTurnStickLatch = false;
  hero_->touches().UpdateSchemeEightJoystickReanchor();
  TryStartPendingSchemeEightCombatStopTurn();
  TryStartPendingSchemeEightStopTurn();
  TickSchemeEightActionSequence();
  hero_->touches().UpdateSchemeEightPendingTapTarget();
}

// ---- Settings ----

bool SchemeEightCameraTurns::SchemeEightCenterAutomaticTurns() {
  const GameData* g = Settings();
  return g && g->schemeEightCenterAutomaticTurns;
}

float SchemeEightCameraTurns::SchemeEightFlowMargin() {
  const GameData* g = Settings();
  return g ? std::clamp(g->schemeEightAutoTurnFlowMargin, 0.0f, 0.25f) : 0.15f;
}

bool SchemeEightCameraTurns::SchemeEightStopTurnEnabled() {
  const GameData* g = Settings();
  return !g || g->schemeEightAutoTurnAfterMovement;
}

bool SchemeEightCameraTurns::SchemeEightStopTurnInCombatWithoutTarget() {
  const GameData* g = Settings();
  return CustomConstants::SCHEME_EIGHT_STOP_TURN_IN_COMBAT_WITHOUT_TARGET &&
         (!g || g->schemeEightStopTurnInCombatWithoutTarget);
}

bool SchemeEightCameraTurns::SchemeEightTurnToNewTargetEnabled() {
  const GameData* g = Settings();
  return CustomConstants::SCHEME_EIGHT_TURN_TO_NEW_TARGET_AFTER_LOSS &&
         (!g || g->schemeEightAutoTurnToNewTargetAfterLoss);
}

bool SchemeEightCameraTurns::SchemeEightCombatEntryTurnEnabled() {
  const GameData* g = Settings();
  return !g || g->schemeEightAutoTurnOnCombatEntry;
}

float SchemeEightCameraTurns::GetSchemeEightAutoSettleHalfWidth() { return 0.3f - SchemeEightFlowMargin(); }

float SchemeEightCameraTurns::GetSchemeEightAttackSettleHalfWidth() {
  return CustomConstants::SCHEME_EIGHT_AUTO_TURN_NUDGE || CustomConstants::SCHEME_EIGHT_AUTO_TURN_SMOOTH
             ? GetSchemeEightAutoSettleHalfWidth()
             : 0.3f;
}

float SchemeEightCameraTurns::SchemeEightBandTurnAccelFraction() {
  return CustomConstants::SCHEME_EIGHT_BAND_TURN_EASE_OUT ? CustomConstants::SCHEME_EIGHT_BAND_TURN_ACCEL_FRACTION
                                                          : 0.0f;
}

// ---- Gate and start ----

bool SchemeEightCameraTurns::IsSchemeEightAutoTurnGateOpen(bool flag, bool forAimedAttack, bool cameraAim,
                                                           bool zoneHeld, float secondsSinceManual) {
  const bool aimed = flag && forAimedAttack;
  if (cameraAim) return aimed;
  if (!CustomConstants::SCHEME_EIGHT_AUTO_TURN_YIELD_TO_MANUAL) return true;
  if (zoneHeld) return false;
  return aimed || secondsSinceManual >= CustomConstants::SCHEME_EIGHT_AUTO_TURN_MANUAL_GRACE;
}

bool SchemeEightCameraTurns::CanStartSchemeEightAutoTurn(bool forAimedAttack, bool forOutOfViewShot, bool idleTurn) {
  const SchemeEightState& s = state();
  if (idleTurn ? !IsSchemeEightIdleAutoRotateEnabled() : !IsSchemeEightCombatAutoRotateEnabled()) return false;
  const int frame = engine::Time::frameCount();
  if (s.schemeEightManualCameraFrame == frame || s.schemeEightMovementStartFrame == frame) return false;
  if (CustomConstants::SCHEME_EIGHT_LIGHTNING_HANDS_NO_MID_CAST_TURN && hero_->schemeEightLightningHandsFacing)
    return false;
  if (hero_->facing().IsSchemeEightLightningArrowActive() && hero_->schemeEightLightningArrowSuppressesAutoTurn)
    return false;
  const PlayerCharacter* hero = hero_->player.Get();
  if (!hero_->IsSchemeEightActive() || !hero || !hero->isAlive || !RigOf(hero) || GameManager::IsGamePaused())
    return false;
  if (s.quickTurn.IsTurning() && !s.quickTurn.IsAutomaticTurning()) return false;
  const bool flag = forOutOfViewShot || CustomConstants::SCHEME_EIGHT_CAMERA_AIM_FALLBACK_TURN;
  return IsSchemeEightAutoTurnGateOpen(flag, forOutOfViewShot || forAimedAttack, IsSchemeEightCameraAimActive(),
                                       s.schemeEightCameraZoneHeld, Now() - s.schemeEightLastManualCameraTime);
}

bool SchemeEightCameraTurns::StartSchemeEightAutoTurn(float delta, float minimumDegrees, float fallbackDuration,
                                                      float fallbackAccelFraction, std::function<float()> retarget,
                                                      bool toCenter) {
  if (std::fabs(delta) < minimumDegrees) return false;
  SchemeEightState& s = state();
  PlayerCharacter* hero = hero_->player.Get();
  const PlayerControls* c = hero_->controls.Get();
  const engine::Vec2 stick = c ? c->GetFreeMovementAxes() : engine::Vec2{};
  bool started = false;
  if (CustomConstants::SCHEME_EIGHT_AUTO_TURN_SMOOTH) {
    const QT::SmoothProfile profile =
        toCenter ? QT::SmoothProfile(CustomConstants::SCHEME_EIGHT_ATTACK_TURN_CENTER_MAX_SPEED,
                                     CustomConstants::SCHEME_EIGHT_ATTACK_TURN_CENTER_ACCEL,
                                     CustomConstants::SCHEME_EIGHT_ATTACK_TURN_CENTER_DECEL,
                                     CustomConstants::SCHEME_EIGHT_AUTO_TURN_ACCEL_RAMP)
                 : QT::SmoothProfile(CustomConstants::SCHEME_EIGHT_AUTO_TURN_COMBAT_MAX_SPEED,
                                     CustomConstants::SCHEME_EIGHT_AUTO_TURN_COMBAT_ACCEL,
                                     CustomConstants::SCHEME_EIGHT_AUTO_TURN_COMBAT_DECEL,
                                     CustomConstants::SCHEME_EIGHT_AUTO_TURN_ACCEL_RAMP);
    started = s.quickTurn.TryStartAutomaticSmooth(
        hero, stick, delta, minimumDegrees, profile,
        CustomConstants::SCHEME_EIGHT_AUTO_TURN_LIVE_TARGET ? std::move(retarget) : nullptr, false);
  } else if (CustomConstants::SCHEME_EIGHT_AUTO_TURN_NUDGE) {
    started = s.quickTurn.TryStartAutomaticYaw(hero, stick, delta, minimumDegrees,
                                               CustomConstants::SCHEME_EIGHT_AUTO_TURN_NUDGE_DURATION, true, 0.0f);
  } else {
    started = s.quickTurn.TryStartAutomaticYaw(hero, stick, delta, minimumDegrees, fallbackDuration, false,
                                               fallbackAccelFraction);
  }
  if (!started) return false;
  // The caller marks its own kind next.
  s.schemeEightCombatEntryTurnActive = false;
  s.schemeEightStopRecenterActive = false;
  s.schemeEightStopAfterFinalKill = false;
  s.schemeEightRunFollowActive = false;
  s.schemeEightPendingStopTime = -1.0f;
  return true;
}

// ---- Projections and searches ----

std::function<engine::Vec3(float)> SchemeEightCameraTurns::SchemeEightRigProjection(engine::Camera* camera,
                                                                                    engine::Vec3 point) const {
  const engine::SceneObject* rig = RigOf(hero_->player.Get());
  const engine::Vec3 pivot = rig ? rig->transform().position() : engine::Vec3{};
  return [camera, pivot, point](float yaw) {
    return camera->WorldToViewportPoint(pivot + QT::RotateYaw(point - pivot, -yaw));
  };
}

engine::Vec3 SchemeEightCameraTurns::GetSchemeEightTurnPoint(engine::Component* target) const {
  return GetSchemeEightTurnPoint(target, CustomConstants::SCHEME_EIGHT_TURN_TO_DESTRUCTIBLE_CENTER);
}

engine::Vec3 SchemeEightCameraTurns::GetSchemeEightTurnPoint(engine::Component* target, bool destructibleCenter) const {
  if (!target) return {};
  if (auto* d = dynamic_cast<AbstractDestructable*>(target); destructibleCenter && d)
    return s8sight::GetSchemeEightDestructiblePoint(d);
  return target->transform().position() + engine::Vec3{0.0f, 1.5f, 0.0f};
}

float SchemeEightCameraTurns::GetSchemeEightAutoYawToBand(engine::Camera* camera, engine::Vec3 point, float fullDelta) {
  if (!camera) return 0.0f;
  const engine::Vec3 v = camera->WorldToViewportPoint(point);
  if (v.z > 0.0f && std::fabs(v.x - 0.5f) <= 0.3f) return 0.0f;
  return GetSchemeEightYawToBandPoint(camera, point, fullDelta, GetSchemeEightAttackSettleHalfWidth());
}

float SchemeEightCameraTurns::GetSchemeEightYawToBandPoint(engine::Camera* camera, engine::Vec3 point, float fullDelta,
                                                           float halfWidth) {
  if (!camera || !RigOf(hero_->player.Get())) return fullDelta;
  return QT::FindYawToEnterBand(fullDelta, SchemeEightRigProjection(camera, point), halfWidth, nullptr);
}

float SchemeEightCameraTurns::GetSchemeEightCenterYaw(engine::Camera* camera, engine::Vec3 point, float fullDelta) {
  if (!CustomConstants::SCHEME_EIGHT_CENTER_TURN_BY_VIEW || !camera || !hero_->player || !RigOf(hero_->player.Get()))
    return fullDelta;
  return QT::FindYawToCenter(
      fullDelta, SchemeEightRigProjection(camera, point), CustomConstants::SCHEME_EIGHT_ATTACK_TURN_CENTER_HALF_WIDTH,
      CustomConstants::SCHEME_EIGHT_CENTER_TURN_SEARCH_DEGREES, CustomConstants::SCHEME_EIGHT_CENTER_TURN_SEARCH_STEP);
}

float SchemeEightCameraTurns::GetSchemeEightYawToBand(engine::Camera* camera, engine::Component* target,
                                                      float fullDelta, float bandWidth) {
  PlayerCharacter* hero = hero_->player.Get();
  if (!camera || !target || !RigOf(hero)) return fullDelta;
  const auto projection = SchemeEightRigProjection(camera, GetSchemeEightTurnPoint(target));
  QT::DepthAtYaw minDepth;
  if (CustomConstants::SCHEME_EIGHT_TAP_TURN_BEHIND_PLAYER) {
    // A target between the camera and the hero counts as outside until it no longer stands in front of the hero.
    const auto chest = SchemeEightRigProjection(camera, hero->transform().position() + engine::Vec3{0, 1.5f, 0});
    minDepth = [chest](float yaw) {
      return chest(yaw).z - CustomConstants::SCHEME_EIGHT_TAP_TURN_BEHIND_PLAYER_MARGIN;
    };
  }
  return QT::FindYawToEnterBand(fullDelta, projection, bandWidth / 2.0f, minDepth);
}

float SchemeEightCameraTurns::GetSchemeEightTapTurnBandWidth(float distance) {
  if (!CustomConstants::SCHEME_EIGHT_TAP_TURN_CLOSE_BAND) return 0.6f;
  const float near = CustomConstants::SCHEME_EIGHT_TAP_TURN_CLOSE_DISTANCE;
  const float far = CustomConstants::SCHEME_EIGHT_TAP_TURN_FAR_DISTANCE;
  return CustomConstants::SCHEME_EIGHT_TAP_TURN_CLOSE_BAND_WIDTH +
         0.2f * std::clamp((distance - near) / (far - near), 0.0f, 1.0f);
}

float SchemeEightCameraTurns::AdjustSchemeEightYawForVisibleEnemy(engine::Camera* camera, engine::Component* target,
                                                                  float bandYaw, float fullDelta, bool& found) {
  found = true;
  EnemyCharacter* enemy = LivingEnemy(target);
  const engine::SceneObject* rig = RigOf(hero_->player.Get());
  if (!CustomConstants::SCHEME_EIGHT_TURN_UNTIL_ENEMY_VISIBLE || !enemy || !camera || !rig) return bandYaw;
  const engine::Vec3 pivot = rig->transform().position();
  const engine::Vec3 centre = CustomUtils::GetSchemeEightEnemyCenter(enemy);
  const engine::Vec3 cameraOffset = camera->transform().position() - pivot;
  const auto projection = SchemeEightRigProjection(camera, centre);
  // Seen from where the camera will be after the turn, within the middle of the screen.
  auto accepted = [&](float yaw) {
    return QT::IsInsideScreenWidth(projection(yaw), CustomConstants::SCHEME_EIGHT_ENEMY_VISIBLE_SCREEN_WIDTH) &&
           CustomUtils::IsSchemeEightEnemyCenterVisibleFrom(pivot + QT::RotateYaw(cameraOffset, yaw), enemy);
  };
  const float side = QT::ChooseVisibleSearchDirection(
      bandYaw, fullDelta, CustomConstants::SCHEME_EIGHT_ENEMY_VISIBLE_SEARCH_NEAR_SIDE_FIRST);
  return QT::FindFirstAcceptedYaw(bandYaw, side, CustomConstants::SCHEME_EIGHT_ENEMY_VISIBLE_SEARCH_DEGREES,
                                  CustomConstants::SCHEME_EIGHT_ENEMY_VISIBLE_STEP_DEGREES, accepted, found);
}

// ---- Target tests ----

bool SchemeEightCameraTurns::IsSchemeEightEnemyTurnBlocked(engine::Component* target) const {
  const EnemyCharacter* enemy = LivingEnemy(target);
  const PlayerCharacter* hero = hero_->player.Get();
  if (!CustomConstants::SCHEME_EIGHT_AUTO_TURN_NEEDS_CLEAR_ATTACK_PATH || !enemy || !hero) return false;
  return !s8candidates::HasSchemeEightIntentEnemyPath(hero->transform().position(), enemy);
}

bool SchemeEightCameraTurns::IsSchemeEightAutoTurnTargetHidden(engine::Camera* camera,
                                                               engine::Component* target) const {
  const EnemyCharacter* enemy = LivingEnemy(target);
  if (!CustomConstants::SCHEME_EIGHT_ATTACK_TURN_VISIBLE_ONLY || !enemy ||
      hero_->targetMemory().IsSchemeEightTargetInHiddenGrace(enemy))
    return false;
  return !s8sight::CanSeeEnemyForSchemeEightAutoTurn(hero_->player.Get(), enemy, camera, kUnlimited);
}

bool SchemeEightCameraTurns::IsSchemeEightHiddenTargetAttackable(engine::Component* target) const {
  const EnemyCharacter* enemy = LivingEnemy(target);
  const PlayerCharacter* hero = hero_->player.Get();
  if (!CustomConstants::SCHEME_EIGHT_ATTACK_TURN_TO_HIDDEN_ATTACKABLE || !enemy || !hero) return false;
  engine::Vec3 point;
  return CustomUtils::TryGetSchemeEightVisibleEnemyPoint(hero->transform().position() + engine::Vec3{0, 1.5f, 0}, enemy,
                                                         point);
}

bool SchemeEightCameraTurns::IsSchemeEightEnemyCenterInView(engine::Camera* camera, const EnemyCharacter* enemy) const {
  if (!camera || !enemy) return false;
  const engine::Vec3 centre = CustomUtils::GetSchemeEightEnemyCenter(enemy);
  return QT::IsInsideScreenWidth(camera->WorldToViewportPoint(centre),
                                 CustomConstants::SCHEME_EIGHT_ENEMY_VISIBLE_SCREEN_WIDTH) &&
         CustomUtils::IsSchemeEightEnemyCenterVisibleFrom(camera->transform().position(), enemy);
}

bool SchemeEightCameraTurns::IsSchemeEightEnemyHiddenFromCamera(engine::Camera* camera,
                                                                engine::Component* target) const {
  const EnemyCharacter* enemy = LivingEnemy(target);
  const PlayerCharacter* hero = hero_->player.Get();
  if (!CustomConstants::SCHEME_EIGHT_ATTACK_TURN_WHEN_CAMERA_BLOCKED ||
      !CustomConstants::SCHEME_EIGHT_TURN_UNTIL_ENEMY_VISIBLE || !enemy || !camera || !hero)
    return false;
  // A wall stands between the camera and an enemy the hero faces.
  const engine::Vec3 centre = CustomUtils::GetSchemeEightEnemyCenter(enemy);
  if (!QT::IsInsideScreenWidth(camera->WorldToViewportPoint(centre), 1.0f)) return false;
  if (CustomUtils::IsSchemeEightEnemyCenterVisibleFrom(camera->transform().position(), enemy)) return false;
  engine::Vec3 point;
  return CustomUtils::TryGetSchemeEightVisibleEnemyPoint(hero->transform().position() + engine::Vec3{0, 1.5f, 0}, enemy,
                                                         point);
}

bool SchemeEightCameraTurns::IsSchemeEightDestructibleInViewForTurn(engine::Camera* camera,
                                                                    engine::Component* target) const {
  if (!CustomConstants::SCHEME_EIGHT_TURN_TO_DESTRUCTIBLE_CENTER || !camera ||
      !dynamic_cast<AbstractDestructable*>(target))
    return false;
  return QT::IsInsideScreenWidth(camera->WorldToViewportPoint(GetSchemeEightTurnPoint(target)),
                                 CustomConstants::SCHEME_EIGHT_DESTRUCTIBLE_TURN_IN_VIEW_WIDTH);
}

// ---- Turn toward a target ----

bool SchemeEightCameraTurns::StartSchemeEightAutoTurnToTarget(engine::Camera* camera, engine::Component* target,
                                                              const char* /*source*/) {
  PlayerCharacter* hero = hero_->player.Get();
  engine::SceneObject* rig = RigOf(hero);
  if (!target || !hero || !rig || !camera || IsSchemeEightEnemyTurnBlocked(target)) return false;
  const bool toCenter = SchemeEightCenterAutomaticTurns();
  const engine::Vec3 point = GetSchemeEightTurnPoint(target);
  const engine::Vec3 direction =
      Flat((toCenter ? target->transform().position() : point) - hero->transform().position());
  if (direction.SqrMagnitude() <= 0.0f) return false;
  const engine::Vec3 forward = toCenter ? camera->transform().forward() : rig->transform().forward();
  const float fullDelta = QT::ChooseYawDelta(forward, direction);
  float yaw = toCenter ? GetSchemeEightCenterYaw(camera, point, fullDelta)
                       : GetSchemeEightAutoYawToBand(camera, point, fullDelta);
  if (EnemyCharacter* enemy = LivingEnemy(target)) {
    bool found = true;
    if (yaw != 0.0f) {
      yaw = AdjustSchemeEightYawForVisibleEnemy(camera, enemy, yaw, fullDelta, found);
      if (!found && CustomConstants::SCHEME_EIGHT_TURN_UNTIL_ENEMY_VISIBLE &&
          !s8sight::CanSeeEnemyForSchemeEightAutoTurn(hero, enemy, camera, kUnlimited))
        return false;
    } else if (IsSchemeEightEnemyHiddenFromCamera(camera, enemy)) {
      // In view but behind a wall from the camera: turn the camera past it.
      const float past = AdjustSchemeEightYawForVisibleEnemy(camera, enemy, 0.0f, fullDelta, found);
      yaw = found ? past : 0.0f;
    }
  }
  engine::Ref<engine::Component> kept = target;
  auto live = [this, camera, kept, toCenter]() { return GetSchemeEightLiveYawToTarget(camera, kept.Get(), toCenter); };
  return StartSchemeEightAutoTurn(yaw, toCenter ? 0.05f : 1.0f,
                                  CustomConstants::SCHEME_EIGHT_ATTACK_CAMERA_TURN_DURATION,
                                  SchemeEightBandTurnAccelFraction(), live, toCenter);
}

float SchemeEightCameraTurns::GetSchemeEightLiveYawToTarget(engine::Camera* camera, engine::Component* target,
                                                            bool toCenter) {
  PlayerCharacter* hero = hero_->player.Get();
  engine::SceneObject* rig = RigOf(hero);
  if (!target || !camera || !hero || !rig) return kNaN;
  if (const auto* ch = dynamic_cast<const CustomCharacter*>(target); ch && !ch->isAlive) return kNaN;
  const engine::Vec3 point = GetSchemeEightTurnPoint(target);
  const engine::Vec3 direction =
      Flat((toCenter ? target->transform().position() : point) - hero->transform().position());
  if (direction.SqrMagnitude() <= 0.0f) return kNaN;
  const engine::Vec3 forward = toCenter ? camera->transform().forward() : rig->transform().forward();
  const float fullDelta =
      QT::KeepTurnDirection(QT::ChooseYawDelta(forward, direction), state().quickTurn.CommittedDirection());
  const float band =
      toCenter ? GetSchemeEightCenterYaw(camera, point, fullDelta)
               : GetSchemeEightYawToBandPoint(camera, point, fullDelta, GetSchemeEightAttackSettleHalfWidth());
  bool found = false;
  return AdjustSchemeEightYawForVisibleEnemy(camera, target, band, fullDelta, found);
}

void SchemeEightCameraTurns::ResetSchemeEightStopTracking() {
  SchemeEightState& s = state();
  CancelSchemeEightStopTurn();
  s.schemeEightPendingNewTargetEnemy = nullptr;
  s.schemeEightLostEnemy = nullptr;
  s.schemeEightLastMarkedEnemy = nullptr;
  s.schemeEightTargetLost = false;
  s.schemeEightPendingCombatStopTime = -1.0f;
  CancelSchemeEightCombatEntryTurn();
  s.schemeEightWalkMoved = false;
  s.schemeEightPreviousMovementHeld = false;
  s.schemeEightMoveStartTime = -1.0f;
}

void SchemeEightCameraTurns::SetSchemeEightCameraZoneHeld(bool held) {
  state().schemeEightCameraZoneHeld = held;
  if (held) CancelSchemeEightStopTurn();
}

bool SchemeEightCameraTurns::ShouldSchemeEightAttackLockWhileAiming(bool flag, bool unified, bool cameraAim,
                                                                    engine::Vec3 viewport) {
  if (unified && cameraAim && flag) return viewport.z > 0.0f && std::fabs(viewport.x - 0.5f) <= 0.15f;
  return !(unified && !cameraAim);
}

void SchemeEightCameraTurns::CancelSchemeEightQuickTurn(bool aims) {
  SchemeEightState& s = state();
  s.quickTurn.Cancel();
  CancelSchemeEightStopTurn();
  s.schemeEightPendingNewTargetEnemy = nullptr;
  s.schemeEightPendingCombatStopTime = -1.0f;
  CancelSchemeEightCombatEntryTurn();
  s.schemeEightManualCameraFrame = engine::Time::frameCount();
  s.schemeEightLastManualCameraTime = engine::Time::time();
  if (!aims) return;
  if (CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING) {
    s.schemeEightCameraAimUntil = hero_->freeMovement().IsSchemeEightMovementHeld()
                                      ? -100.0f
                                      : engine::Time::time() + CustomConstants::SCHEME_EIGHT_TARGET_CAMERA_AIM_SECONDS;
  } else if (PlayerControls* c = hero_->controls.Get()) {
    c->ClearSchemeEightFocusLock();
  }
}

void SchemeEightCameraTurns::CancelSchemeEightStopTurn() {
  SchemeEightState& s = state();
  s.schemeEightPendingStopTime = -1.0f;
  s.schemeEightStopAfterFinalKill = false;
  if (s.schemeEightStopRecenterActive && s.quickTurn.IsAutomaticTurning()) s.quickTurn.Cancel();
  s.schemeEightStopRecenterActive = false;
}

void SchemeEightCameraTurns::CancelSchemeEightCombatEntryTurn() {
  SchemeEightState& s = state();
  s.schemeEightPendingCombatEntryEnemy = nullptr;
  if (IsSchemeEightCombatEntryTurning()) s.quickTurn.Cancel();
  s.schemeEightCombatEntryTurnActive = false;
}

void SchemeEightCameraTurns::EndSchemeEightCameraAim() { state().schemeEightCameraAimUntil = -100.0f; }

bool SchemeEightCameraTurns::IsSchemeEightCameraAimActive() {
  SchemeEightState& s = state();
  if (!CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING || engine::Time::time() >= s.schemeEightCameraAimUntil)
    return false;
  if (hero_->freeMovement().IsSchemeEightMovementHeld()) {
    s.schemeEightCameraAimUntil = -100.0f;
    return false;
  }
  return true;
}

bool SchemeEightCameraTurns::IsSchemeEightCameraTurnedByHand() const {
  const SchemeEightState& s = state();
  return s.schemeEightCameraZoneHeld || engine::Time::time() - s.schemeEightLastManualCameraTime <
                                            CustomConstants::SCHEME_EIGHT_MANUAL_CAMERA_TURN_ACTIVE_SECONDS;
}

void SchemeEightCameraTurns::OnSchemeEightPlayerAction() {
  SchemeEightState& s = state();
  s.schemeEightLastActionTime = engine::Time::time();
  CancelSchemeEightStopTurn();
  s.schemeEightPendingCombatStopTime = -1.0f;
  if (CustomConstants::SCHEME_EIGHT_STOP_TURN_ENDS_ON_ATTACK && s.schemeEightRunFollowActive) {
    const PlayerControls* c = hero_->controls.Get();
    s.quickTurn.SoftRelease(c ? c->GetFreeMovementAxes() : engine::Vec2{},
                            CustomConstants::SCHEME_EIGHT_AUTO_TURN_RELEASE_DECEL);
  }
  s.schemeEightRunFollowActive = false;
}

// ---- The controller's forwards ----

SchemeEightCameraTurns& PlayerSchemeEightCalls::cameraTurns() { return schemeEightState().cameraTurns.For(Hero()); }
// The state is reachable from a const controller already; the turns' const members change nothing.
const SchemeEightCameraTurns& PlayerSchemeEightCalls::cameraTurns() const {
  return schemeEightState_.Get().cameraTurns.For(Hero());
}
void PlayerSchemeEightCalls::CancelSchemeEightQuickTurn(bool aims) { cameraTurns().CancelSchemeEightQuickTurn(aims); }
void PlayerSchemeEightCalls::CancelSchemeEightStopTurn() { cameraTurns().CancelSchemeEightStopTurn(); }
void PlayerSchemeEightCalls::CancelSchemeEightCombatEntryTurn() { cameraTurns().CancelSchemeEightCombatEntryTurn(); }
void PlayerSchemeEightCalls::EndSchemeEightCameraAim() { cameraTurns().EndSchemeEightCameraAim(); }
bool PlayerSchemeEightCalls::IsSchemeEightCameraAimActive() { return cameraTurns().IsSchemeEightCameraAimActive(); }
bool PlayerSchemeEightCalls::IsSchemeEightCameraTurnedByHand() const {
  return cameraTurns().IsSchemeEightCameraTurnedByHand();
}
void PlayerSchemeEightCalls::OnSchemeEightPlayerAction() { cameraTurns().OnSchemeEightPlayerAction(); }
bool PlayerSchemeEightCalls::CanStartSchemeEightAutoTurn(bool forAimedAttack, bool forOutOfViewShot, bool idleTurn) {
  return cameraTurns().CanStartSchemeEightAutoTurn(forAimedAttack, forOutOfViewShot, idleTurn);
}
bool PlayerSchemeEightCalls::StartSchemeEightAutoTurnToTarget(engine::Camera* playerCamera, engine::Component* target,
                                                              const char* source) {
  return cameraTurns().StartSchemeEightAutoTurnToTarget(playerCamera, target, source);
}
engine::Vec3 PlayerSchemeEightCalls::GetSchemeEightTurnPoint(engine::Component* target) const {
  return cameraTurns().GetSchemeEightTurnPoint(target);
}
engine::Vec3 PlayerSchemeEightCalls::GetSchemeEightTurnPoint(engine::Component* target, bool destructibleCenter) const {
  return cameraTurns().GetSchemeEightTurnPoint(target, destructibleCenter);
}
void PlayerSchemeEightCalls::OnSchemeEightEnemyDefeated() { cameraTurns().OnSchemeEightEnemyDefeated(); }
bool PlayerSchemeEightCalls::StartSchemeEightAttackTurnTo(engine::Camera* playerCamera, engine::Component* target,
                                                          bool cameraAim, bool unified, bool allowLock) {
  return cameraTurns().StartSchemeEightAttackTurnTo(playerCamera, target, cameraAim, unified, allowLock);
}
void PlayerSchemeEightCalls::OnSchemeEightPowerShotStarted() { cameraTurns().OnSchemeEightPowerShotStarted(); }
bool PlayerSchemeEightCalls::IsSchemeEightPowerShotCharging() const {
  return cameraTurns().IsSchemeEightPowerShotCharging();
}
void PlayerSchemeEightCalls::OnSchemeEightCombatEntered(EnemyCharacter* enemy) {
  cameraTurns().OnSchemeEightCombatEntered(enemy);
}
bool PlayerSchemeEightCalls::IsSchemeEightCombatEntryTurning() const {
  return cameraTurns().IsSchemeEightCombatEntryTurning();
}
void PlayerSchemeEightCalls::OnSchemeEightEnemyAttackStarted(EnemyCharacter* enemy) {
  cameraTurns().OnSchemeEightEnemyAttackStarted(enemy);
}
void PlayerSchemeEightCalls::OnSchemeEightAttackStarted(bool isSkill, engine::Component* skillFacingTarget,
                                                        bool hasSkillFacingTarget) {
  cameraTurns().OnSchemeEightAttackStarted(isSkill, skillFacingTarget, hasSkillFacingTarget);
}

}  // namespace game

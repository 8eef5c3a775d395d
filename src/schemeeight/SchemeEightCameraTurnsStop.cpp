// When the camera turns by itself after the hero moved: the stop recentre (after a run and a stop
// the camera swings back behind the hero's facing), the run follow (the camera drifts after the
// direction of travel) and the in-combat stop turn; and the per-frame movement and combat tracking
// that the other automatic turns rely on.
#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetMemory.h"
#include "session/GameData.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

using QT = SchemeEightQuickTurn;
using C = CustomConstants;
// Stands for "no yaw". Comparisons such as < and > are false for NaN, so a limit check alone would
// let it through and callers have to test with isnan.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float Now() { return engine::Time::time(); }

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

engine::Vec2 StickOf(const PlayerControls* c) { return c ? c->GetFreeMovementAxes() : engine::Vec2{}; }

}  // namespace

// ---- Tests ----

bool SchemeEightCameraTurns::IsSchemeEightStopTurnQuietAfterCombat() const {
  return C::SCHEME_EIGHT_STOP_TURN_QUIET_AFTER_COMBAT &&
         Now() - state().schemeEightCombatEndTime < C::SCHEME_EIGHT_STOP_TURN_QUIET_AFTER_COMBAT_SECONDS;
}

bool SchemeEightCameraTurns::IsSchemeEightReachableHunter(EnemyCharacter* enemy) const {
  const PlayerCharacter* hero = hero_->player.Get();
  if (!enemy || !hero) return false;
  if (hero_->IsSchemeEightRecentAttacker(enemy)) return true;
  // The distance is compared squared, so 64 means a radius of 8. An offset of (6, 0, 5) gives 61
  // and counts without a sight test, while (6, 0, 6) gives 72 and needs a clear line. Recent
  // attackers count at any distance.
  if ((enemy->transform().position() - hero->transform().position()).SqrMagnitude() <= 64.0f) return true;
  return CustomUtils::HasSchemeEightCombatLineOfSight(hero->transform().position() + engine::Vec3{0, 1.0f, 0},
                                                      CustomUtils::GetSchemeEightEnemyCenter(enemy),
                                                      &enemy->transform());
}

bool SchemeEightCameraTurns::HasSchemeEightStopTurnThreat() {
  const PlayerCharacter* hero = hero_->player.Get();
  if (!CharacterManager::IsInstanceSet() || !hero) return false;
  if (!C::SCHEME_EIGHT_TARGET_COMBAT_NEEDS_REACHABLE_HUNTER)
    return CharacterManager::Instance().HasHostileEnemyTargeting(hero);
  return CharacterManager::Instance().HasHostileEnemyTargeting(
      hero, [this](EnemyCharacter* e) { return IsSchemeEightReachableHunter(e); });
}

bool SchemeEightCameraTurns::HasSchemeEightStopTurnThreatCached() {
  SchemeEightState& s = state();
  // The threat scan is repeated once the cached answer reaches its age limit. The final-kill steps
  // call the uncached test, since an old answer could still include the enemy that just fell.
  if (Now() - s.schemeEightStopTurnThreatCheckTime >= C::SCHEME_EIGHT_STOP_TURN_THREAT_CACHE_SECONDS) {
    s.schemeEightStopTurnThreatCached = HasSchemeEightStopTurnThreat();
    s.schemeEightStopTurnThreatCheckTime = Now();
  }
  return s.schemeEightStopTurnThreatCached;
}

bool SchemeEightCameraTurns::IsSchemeEightCombatBlockingStopTurn() {
  if (!CustomUtils::IsSchemeEightInCombat(hero_->player.Get())) return false;
  // In combat a marked enemy blocks the turn, and so does having the in-combat option off. With
  // the option on and nobody marked, it takes an enemy that is hunting the hero.
  if (!SchemeEightStopTurnInCombatWithoutTarget() || hero_->targetMemory().HasSchemeEightMarkedEnemy()) return true;
  return HasSchemeEightStopTurnThreatCached();
}

bool SchemeEightCameraTurns::IsSchemeEightStopTurnBlockedByTarget(bool afterFinalKill) {
  if (!C::SCHEME_EIGHT_STOP_TURN_ENDS_ON_ATTACK) return false;
  PlayerControls* c = hero_->controls.Get();
  if (c && c->HasExplicitSchemeEightTarget()) {
    // After the final kill the explicit target may be the enemy that just died, so it blocks only
    // if it is alive or is no character at all, such as a destructible.
    if (!afterFinalKill) return true;
    const PlayerCharacter* hero = hero_->player.Get();
    engine::Component* target = hero ? hero->targetCharacter.Get() : nullptr;
    const auto* ch = dynamic_cast<const CustomCharacter*>(target);
    if (target && (!ch || (ch->isAlive && !ch->deathStarted))) return true;
  }
  if (!hero_->targetTouches.empty()) return true;
  return hero_->interaction().IsSchemeEightInteractionMovementBlocked();
}

bool SchemeEightCameraTurns::IsSchemeEightStopTurnPostponed(bool afterFinalKill) const {
  if (!C::SCHEME_EIGHT_STOP_TURN_ENDS_ON_ATTACK) return false;
  // Postponing differs from blocking: it passes by itself with time or when the attack ends, so a
  // pending turn may wait for it. The wait after an action is skipped for a final kill, as the
  // killing blow would otherwise hold the turn up.
  if (!afterFinalKill && Now() - state().schemeEightLastActionTime < C::SCHEME_EIGHT_STOP_TURN_QUIET_AFTER_ACTION)
    return true;
  const CustomCharacter* ch = hero_->character.Get();
  return ch && (ch->attackStarted || ch->rangedAttackStarted);
}

bool SchemeEightCameraTurns::IsSchemeEightBusyForStopTurn(bool afterFinalKill) {
  return IsSchemeEightStopTurnPostponed(afterFinalKill) || IsSchemeEightStopTurnBlockedByTarget(afterFinalKill);
}

bool SchemeEightCameraTurns::IsSchemeEightAutoTurnWaitingForManualGrace() const {
  const SchemeEightState& s = state();
  return C::SCHEME_EIGHT_AUTO_TURN_YIELD_TO_MANUAL && !s.schemeEightCameraZoneHeld &&
         Now() - s.schemeEightLastManualCameraTime < C::SCHEME_EIGHT_AUTO_TURN_MANUAL_GRACE;
}

// ---- Per-frame tracking ----

void SchemeEightCameraTurns::UpdateSchemeEightStopTurn() {
  PlayerCharacter* hero = hero_->player.Get();
  PlayerControls* c = hero_->controls.Get();
  if (!hero || !c) return;
  SchemeEightState& s = state();
  const float now = Now();

  const bool inCombat = CustomUtils::IsSchemeEightInCombat(hero);
  if (inCombat && !s.schemeEightWasInCombat) s.schemeEightCombatEndedByKill = false;
  // A combat that ended by a kill already has its end time from that kill. Writing it again here
  // would restart the quiet period at the later moment when the combat status ends.
  if (!inCombat && s.schemeEightWasInCombat && !s.schemeEightCombatEndedByKill) s.schemeEightCombatEndTime = now;
  s.schemeEightWasInCombat = inCombat;
  const bool quiet = IsSchemeEightStopTurnQuietAfterCombat();

  const bool moving = hero_->freeMovement().IsSchemeEightMovementHeld();
  if (moving) {
    if (!s.schemeEightPreviousMovementHeld) {
      // Starting to move ends every automatic turn at once; a player turn goes on.
      s.schemeEightMovementStartFrame = engine::Time::frameCount();
      if (s.quickTurn.IsAutomaticTurning()) s.quickTurn.Reset();
      // Saved before the cancel and put back after it, so a final-kill recentre that has not begun
      // yet survives a move. One already under way is given up.
      const bool keepFinalKill = s.schemeEightStopAfterFinalKill && !s.schemeEightStopRecenterActive;
      CancelSchemeEightStopTurn();
      s.schemeEightStopAfterFinalKill = keepFinalKill;
    }
    if (s.schemeEightMoveStartTime < 0.0f) {
      s.schemeEightMoveStartTime = now;
      s.schemeEightLastTravelPosition = hero->transform().position();
    }
    s.schemeEightPendingStopTime = -1.0f;
    s.schemeEightPendingCombatStopTime = -1.0f;
    if (C::SCHEME_EIGHT_RUN_FOLLOW) {
      const engine::Vec3 at = hero->transform().position();
      const engine::Vec3 moved = Flat(at - s.schemeEightLastTravelPosition);
      s.schemeEightLastTravelPosition = at;
      // The limit is a squared length, so steps of up to 0.01 units leave the travel direction as
      // it is. This also keeps a zero vector from being normalized.
      if (moved.SqrMagnitude() > 1e-4f) {
        const engine::Vec3 unit = moved.Normalized();
        // Each step goes 0.3 of the way to the new direction. From (0, 0, 1) towards (1, 0, 0) the
        // blend is (0.3, 0, 0.7), about (0.39, 0, 0.92) once normalized, so a sharp change of
        // course takes several frames to settle.
        if (s.schemeEightTravelDirection.SqrMagnitude() > 0.0f)
          s.schemeEightTravelDirection =
              (s.schemeEightTravelDirection + (unit - s.schemeEightTravelDirection) * 0.3f).Normalized();
        else
          s.schemeEightTravelDirection = unit;
      }
      UpdateSchemeEightRunFollow();
    }
  } else if (s.schemeEightPreviousMovementHeld) {
    const bool ranLongEnough = s.schemeEightMoveStartTime >= 0.0f &&
                               now - s.schemeEightMoveStartTime >= C::SCHEME_EIGHT_STOP_TURN_MIN_MOVE_SECONDS;
    s.schemeEightMoveStartTime = -1.0f;
    // The recentre does not start while a turn is running, so the follow is cancelled outright
    // when stop turns are enabled. Otherwise it is released with a deceleration.
    if (s.schemeEightRunFollowActive) {
      if (SchemeEightStopTurnEnabled())
        s.quickTurn.Cancel();
      else
        s.quickTurn.SoftRelease({}, C::SCHEME_EIGHT_AUTO_TURN_RELEASE_DECEL);
      s.schemeEightRunFollowActive = false;
    }
    if (C::SCHEME_EIGHT_STOP_TURN_IN_COMBAT_TO_TARGET && ranLongEnough && inCombat)
      s.schemeEightPendingCombatStopTime = now;
    if (s.schemeEightWalkMoved && SchemeEightStopTurnEnabled() && !quiet && !IsSchemeEightCombatBlockingStopTurn())
      s.schemeEightPendingStopTime = now;
    s.schemeEightWalkMoved = false;
  }

  s.schemeEightPreviousMovementHeld = moving;
  // The combat entry is updated first, so that the new-target update sees an entry that waits or
  // has just started, and holds back. Both calls must stay above the early return below, or they
  // would stop running whenever no recentre is pending.
  UpdateSchemeEightCombatEntryTurn(moving);
  UpdateSchemeEightNewTargetTurn(moving);

  // The end of a recentre is noticed here, when the driver no longer reports an automatic turn.
  // The final-kill state that came with it ends at the same time.
  if (!s.quickTurn.IsAutomaticTurning()) {
    if (s.schemeEightStopRecenterActive) s.schemeEightStopAfterFinalKill = false;
    s.schemeEightStopRecenterActive = false;
  }
  if (quiet && !s.schemeEightStopRecenterActive) s.schemeEightPendingStopTime = -1.0f;
  if (s.schemeEightPendingStopTime < 0.0f && !s.schemeEightStopRecenterActive && !s.schemeEightStopAfterFinalKill)
    return;

  if (!SchemeEightStopTurnEnabled() || !IsSchemeEightIdleAutoRotateEnabled() || s.schemeEightCameraZoneHeld ||
      now - s.schemeEightLastManualCameraTime < C::SCHEME_EIGHT_MANUAL_CAMERA_TURN_ACTIVE_SECONDS) {
    CancelSchemeEightStopTurn();
    return;
  }
  // An ordinary recentre is cancelled by a combat or target block. A postponement cancels it when
  // it is already turning or when deferring is off; otherwise the request stays pending.
  if (!s.schemeEightStopAfterFinalKill) {
    if (IsSchemeEightCombatBlockingStopTurn() || IsSchemeEightStopTurnBlockedByTarget(false)) {
      CancelSchemeEightStopTurn();
    } else if (IsSchemeEightStopTurnPostponed(false) &&
               (!C::SCHEME_EIGHT_STOP_TURN_DEFER_WHEN_BLOCKED || s.schemeEightStopRecenterActive)) {
      CancelSchemeEightStopTurn();
    }
    return;
  }
  // The uncached scan runs on every fourth frame, which limits its cost and still stops the turn
  // soon after another enemy starts hunting the hero.
  if (s.schemeEightStopRecenterActive && inCombat && engine::Time::frameCount() % 4 == 0 &&
      HasSchemeEightStopTurnThreat()) {
    CancelSchemeEightStopTurn();
    return;
  }
  // After a final kill the delay is counted from the first update in which the hero stands still
  // and the quiet period is over, not from the kill itself.
  if (!moving && !s.schemeEightStopRecenterActive && s.schemeEightPendingStopTime < 0.0f && !quiet)
    s.schemeEightPendingStopTime = now;
}

// ---- Stop recentre ----

void SchemeEightCameraTurns::TryStartPendingSchemeEightStopTurn() {
  SchemeEightState& s = state();
  if (s.schemeEightPendingStopTime < 0.0f) return;
  const GameData* g = GameData::IsInstanceSet() ? &GameData::Instance() : nullptr;
  const float delay = g ? std::max(g->schemeEightStopTurnDelay, 0.0f) : 0.0f;
  const float since = Now() - s.schemeEightPendingStopTime;
  if (since < delay) return;
  const bool afterKill = s.schemeEightStopAfterFinalKill;
  // A postponed request is kept for later tries, up to the delay plus the defer limit. With a
  // delay of 0.5 and a limit of 2, for example, it would lapse 2.5 seconds after the stop.
  if (C::SCHEME_EIGHT_STOP_TURN_DEFER_WHEN_BLOCKED && !afterKill &&
      (IsSchemeEightStopTurnPostponed(false) || IsSchemeEightAutoTurnWaitingForManualGrace())) {
    if (since >= delay + C::SCHEME_EIGHT_STOP_TURN_MAX_DEFER_SECONDS) s.schemeEightPendingStopTime = -1.0f;
    return;
  }
  if (afterKill && (IsSchemeEightBusyForStopTurn(true) || s.quickTurn.IsTurning())) return;
  // From here on the request is used up, so a refused start is not tried again. The final-kill
  // wait just above has no time limit of its own and leaves the request pending.
  s.schemeEightPendingStopTime = -1.0f;
  s.schemeEightStopAfterFinalKill = false;
  if (!CanStartSchemeEightAutoTurn(false, false, true) || s.quickTurn.IsTurning() ||
      (afterKill && HasSchemeEightStopTurnThreat()))
    return;
  PlayerCharacter* hero = hero_->player.Get();
  engine::Camera* camera = hero_->GetPlayerViewCamera();
  if (!camera || !hero || !hero->cameraBack) return;
  const engine::Vec3 facing = Flat(hero->transform().forward());
  if (facing.SqrMagnitude() <= 0.0f) return;
  const engine::Vec3 d = facing.Normalized();
  float fullDelta = QT::ChooseYawDelta(camera->transform().forward(), d);
  if (!SchemeEightCenterAutomaticTurns()) {
    // The direction the hero faces as seen after turning by y.
    const engine::Vec3 eye = camera->transform().position();
    // Turning the point by -y around the eye gives the same horizontal result as turning the
    // camera by y. The search can thus try many angles without moving the camera.
    auto q = [camera, eye, d](float y) { return camera->WorldToViewportPoint(eye + QT::RotateYaw(d, -y)); };
    float halfWidth = GetSchemeEightAutoSettleHalfWidth();
    const engine::Vec3 at = q(0.0f);
    // A facing point behind the camera or outside 0 to 1 across the view gets the smaller of the
    // two half widths, so the turn brings it closer to the middle.
    if (C::SCHEME_EIGHT_STOP_TURN_NARROW_BAND_WHEN_OFF_SCREEN && (at.z <= 0.0f || std::fabs(at.x - 0.5f) > 0.5f)) {
      const float offScreen = g ? std::max(g->schemeEightStopTurnOffScreenHalfWidth, 0.0f)
                                : C::SCHEME_EIGHT_STOP_TURN_OFF_SCREEN_HALF_WIDTH_DEFAULT;
      halfWidth = std::min(halfWidth, offScreen);
    }
    fullDelta = QT::FindYawToEnterBand(fullDelta, q, halfWidth, nullptr);
  }
  const float m = std::max(g ? g->schemeEightStopTurnMaxSpeed : C::SCHEME_EIGHT_STOP_TURN_SPEED_DEFAULT, 0.01f);
  // At twice the reference speed k is 2, which gives an acceleration of 360, a deceleration of 240
  // and a ramp of 0.125. As speed grows with k and the rates with its square, the angle spent
  // speeding up and slowing down stays the same and just takes less time.
  const float k = m / C::SCHEME_EIGHT_STOP_TURN_REFERENCE_SPEED;
  const QT::SmoothProfile profile(m, 90.0f * k * k, 60.0f * k * k, 0.25f / k);
  const bool started = s.quickTurn.TryStartAutomaticSmooth(hero, {}, fullDelta, 0.05f, profile, nullptr, false);
  s.schemeEightStopRecenterActive = started;
  s.schemeEightStopAfterFinalKill = afterKill && started;
}

void SchemeEightCameraTurns::TryStartPendingSchemeEightCombatStopTurn() {
  SchemeEightState& s = state();
  if (s.schemeEightPendingCombatStopTime < 0.0f) return;
  PlayerCharacter* hero = hero_->player.Get();
  if (!CustomUtils::IsSchemeEightInCombat(hero) || !C::SCHEME_EIGHT_STOP_TURN_IN_COMBAT_TO_TARGET ||
      !CanStartSchemeEightAutoTurn(false, false, false)) {
    s.schemeEightPendingCombatStopTime = -1.0f;
    return;
  }
  if (Now() - s.schemeEightPendingCombatStopTime < C::SCHEME_EIGHT_STOP_TURN_DELAY) return;
  s.schemeEightPendingCombatStopTime = -1.0f;
  engine::Camera* camera = hero_->GetPlayerViewCamera();
  if (!camera) return;
  EnemyCharacter* target = SchemeEightCurrentEnemyTarget();
  // A hidden target that the player chose explicitly ends the attempt, while one chosen
  // automatically is dropped in favour of a threat search.
  if (target && IsSchemeEightAutoTurnTargetHidden(camera, target)) {
    PlayerControls* c = hero_->controls.Get();
    if (c && c->HasExplicitSchemeEightTarget()) return;
    target = nullptr;
  }
  if (!SchemeEightTargetMemory::IsSchemeEightEnemyLiving(target))
    target = QT::FindThreat(hero, camera, false, true, C::SCHEME_EIGHT_ATTACK_TURN_VISIBLE_ONLY);
  StartSchemeEightAutoTurnToTarget(camera, target, "in-combat stop");
}

// ---- Run follow ----

float SchemeEightCameraTurns::GetSchemeEightRunFollowYaw() const {
  const PlayerCharacter* hero = hero_->player.Get();
  const engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  const SchemeEightState& s = state();
  if (!rig || s.schemeEightTravelDirection.SqrMagnitude() <= 0.0f) return kNaN;
  // Keeps to the side the driver has committed to. When the hero runs back towards the camera, the
  // shortest way can flip between nearly 180 degrees left and right, and the turn would reverse
  // with it.
  return QT::KeepTurnDirection(QT::ChooseYawDelta(rig->transform().forward(), s.schemeEightTravelDirection),
                               s.quickTurn.CommittedDirection());
}

void SchemeEightCameraTurns::UpdateSchemeEightRunFollow() {
  PlayerCharacter* hero = hero_->player.Get();
  if (!C::SCHEME_EIGHT_RUN_FOLLOW || !hero_->IsSchemeEightActive() || !hero || !hero->cameraBack) return;
  SchemeEightState& s = state();
  const engine::Vec2 stick = StickOf(hero_->controls.Get());
  const float yaw = GetSchemeEightRunFollowYaw();
  // A manual camera move rules out the follow for the rest of the run, because the start time
  // stays fixed until the hero stops.
  const bool manualSinceRun = s.schemeEightLastManualCameraTime >= s.schemeEightMoveStartTime;
  const bool inCombat = CustomUtils::IsSchemeEightInCombat(hero);
  if (!s.schemeEightRunFollowActive || !s.quickTurn.IsAutomaticTurning()) {
    s.schemeEightRunFollowActive = false;
    if (std::isnan(yaw) || s.quickTurn.IsTurning() || inCombat || manualSinceRun ||
        Now() - s.schemeEightMoveStartTime < C::SCHEME_EIGHT_RUN_FOLLOW_DELAY ||
        std::fabs(yaw) < C::SCHEME_EIGHT_RUN_FOLLOW_MIN_DEGREES ||
        std::fabs(yaw) > C::SCHEME_EIGHT_RUN_FOLLOW_MAX_DEGREES || !CanStartSchemeEightAutoTurn(false, false, true) ||
        IsSchemeEightBusyForStopTurn(false))
      return;
    const QT::SmoothProfile profile(C::SCHEME_EIGHT_RUN_FOLLOW_MAX_SPEED, C::SCHEME_EIGHT_RUN_FOLLOW_ACCEL,
                                    C::SCHEME_EIGHT_RUN_FOLLOW_DECEL, C::SCHEME_EIGHT_AUTO_TURN_ACCEL_RAMP);
    // The driver gets the yaw as a function as well as a number, so the goal can keep up with
    // changes of course during the turn.
    s.schemeEightRunFollowActive = s.quickTurn.TryStartAutomaticSmooth(
        hero, stick, yaw, 1.0f, profile, [this]() { return GetSchemeEightRunFollowYaw(); }, true);
    return;
  }
  if (manualSinceRun || inCombat || std::isnan(yaw) || std::fabs(yaw) > C::SCHEME_EIGHT_RUN_FOLLOW_MAX_DEGREES) {
    s.quickTurn.SoftRelease(stick, C::SCHEME_EIGHT_AUTO_TURN_RELEASE_DECEL);
    s.schemeEightRunFollowActive = false;
    return;
  }
  s.quickTurn.EnsureMovementLock(stick, true);
}

// ---- Kills ----

void SchemeEightCameraTurns::OnSchemeEightEnemyDefeated() {
  PlayerCharacter* hero = hero_->player.Get();
  SchemeEightState& s = state();
  // Must be called while the hero still counts as in combat. If another enemy is still a threat,
  // this was not the final kill and nothing is recorded.
  if (!hero || !hero->isAlive || !CustomUtils::IsSchemeEightInCombat(hero) || !hero_->IsSchemeEightActive() ||
      !SchemeEightStopTurnEnabled() || !IsSchemeEightIdleAutoRotateEnabled() || s.schemeEightCameraZoneHeld ||
      Now() - s.schemeEightLastManualCameraTime < C::SCHEME_EIGHT_MANUAL_CAMERA_TURN_ACTIVE_SECONDS ||
      HasSchemeEightStopTurnThreat())
    return;
  if (C::SCHEME_EIGHT_STOP_TURN_AFTER_FINAL_KILL) s.schemeEightStopAfterFinalKill = true;
  // The quiet period runs from the final kill.
  s.schemeEightCombatEndTime = Now();
  // Makes the frame update keep the end time set here when the combat status ends. The start of
  // the next combat clears it.
  s.schemeEightCombatEndedByKill = true;
}

}  // namespace game

// When the hero attacks: the ranged commitment to a target, the attack turn that brings an
// off-screen target into view, the one extra turn when a committed ranged target leaves the view,
// and the action sequence of the no-turn-after-kill mode (while the attack input stays held, the
// hero keeps facing where the first target stood, even after it died).
#include <cmath>

#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightFacing.h"
#include "schemeeight/SchemeEightIntentTarget.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetCandidates.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"
#include "world/AbstractDestructable.h"

namespace game {

namespace {

using QT = SchemeEightQuickTurn;
using C = CustomConstants;

float Now() { return engine::Time::time(); }

bool LivingCharacter(const engine::Component* target) {
  const auto* ch = dynamic_cast<const CustomCharacter*>(target);
  return ch && ch->isAlive;
}

}  // namespace

engine::Component* SchemeEightCameraTurns::SchemeEightCommittedRangedTarget() const {
  return state().schemeEightCommittedRangedTarget.Get();
}

// This decides how long a shot stays tied to its target, because the sequence tick drops the
// commitment as soon as it turns false. With the whole-attack constant on, an active throw skill
// counts as well as a started ranged attack.
bool SchemeEightCameraTurns::IsSchemeEightCommittableRangedAttack() const {
  const CustomCharacter* ch = hero_->character.Get();
  if (!ch) return false;
  return ch->rangedAttackStarted ||
         (C::SCHEME_EIGHT_RANGED_COMMIT_WHOLE_ATTACK && hero_->facing().IsSchemeEightThrowSkillActive());
}

// The attack start clears the power shot flag and the power shot start sets it, so on its own it
// does not tell whether the shot is still running. The current ranged attack and its skill are
// therefore checked too.
bool SchemeEightCameraTurns::IsSchemeEightPowerShotCharging() const {
  const CustomCharacter* ch = hero_->character.Get();
  return state().schemeEightPowerShot && ch && ch->rangedAttackStarted && ch->usedAttack &&
         ch->usedAttack->skill == Skill::BASIC_ATTACK;
}

// Frees the quick turn from an enemy that has died, so the attack now starting can turn to another
// one. Otherwise StartSchemeEightAttackTurnTo would refuse while the old turn runs. Player turns
// and turns without an attack target are left alone.
void SchemeEightCameraTurns::CancelSchemeEightDeadAttackTurn() {
  if (!C::SCHEME_EIGHT_RETARGET_AFTER_KILL || !C::SCHEME_EIGHT_UNIFIED_TARGETING) return;
  QT& driver = state().quickTurn;
  // Set at all: a destroyed target still holds its identity.
  if (!driver.IsAutomaticTurning() || driver.AttackTurnTarget.SameIdentity(engine::Ref<EnemyCharacter>())) return;
  const EnemyCharacter* e = driver.AttackTurnTarget.Get();
  if (!e || !e->isAlive || e->deathStarted || !e->sceneObject().activeInHierarchy()) driver.Cancel();
}

// ---- Attack start ----

void SchemeEightCameraTurns::OnSchemeEightAttackStarted(bool isSkill, engine::Component* skillFacingTarget,
                                                        bool hasSkillFacingTarget) {
  SchemeEightState& s = state();
  s.schemeEightPowerShot = false;
  CancelSchemeEightDeadAttackTurn();
  OnSchemeEightPlayerAction();
  // True when the held sequence has already lost its first target. This attack then picks no
  // target, makes no commitment and starts no camera turn, so the hero can go on facing the
  // remembered direction.
  const bool hold = BeginSchemeEightActionSequence(isSkill);
  const bool unified = C::SCHEME_EIGHT_UNIFIED_TARGETING;
  bool cameraAimed = false;
  if (unified && IsSchemeEightCameraAimActive()) {
    s.schemeEightCameraAimUntil = Now() + C::SCHEME_EIGHT_TARGET_CAMERA_AIM_SECONDS;
    cameraAimed = true;
  }
  s.schemeEightCommittedRangedTarget = nullptr;
  PlayerCharacter* hero = hero_->player.Get();
  // A ranged attack picks its target afresh. A melee attack keeps the one it has and searches just
  // when there is none.
  if (unified && !hold && hero && (hero->rangedAttackStarted || !hero->targetCharacter.Get()))
    CustomUtils::UpdateSchemeEightIntentTarget(hero, true, true, true, false);
  // Has to follow the target update, since it stores whatever target the hero has at this moment
  // as the first one of the sequence.
  CaptureSchemeEightActionTarget();
  if (unified && !hold && hero && C::SCHEME_EIGHT_RANGED_COMMIT_TARGET && IsSchemeEightCommittableRangedAttack()) {
    const CustomCharacter* ch = hero_->character.Get();
    const bool rapid = ch && ch->usedAttack && ch->usedAttack->skill == Skill::RANGER__RAPID_FIRE;
    engine::Component* target = hero->targetCharacter.Get();
    if ((C::SCHEME_EIGHT_RANGED_COMMIT_WHOLE_ATTACK || !rapid) && target &&
        s8intent::IsSchemeEightRangedSelectionAvailable(target))
      s.schemeEightCommittedRangedTarget = target;
  }
  // Target choice and commitment are finished at this point, and what follows serves the camera
  // turn. Returning earlier would leave ranged attacks without a commitment whenever camera turns
  // are switched off.
  if (hold || !C::SCHEME_EIGHT_ATTACK_CAMERA_TURN || !hero_->IsSchemeEightActive() || !hero || !hero->isAlive ||
      !hero->cameraBack || GameManager::IsGamePaused())
    return;
  engine::Camera* camera = hero_->GetPlayerViewCamera();
  if (!camera) return;
  engine::Component* target =
      hasSkillFacingTarget && SchemeEightCenterAutomaticTurns() ? skillFacingTarget : hero->targetCharacter.Get();
  // With unified targeting or an explicitly chosen target, a hidden target that cannot be attacked
  // ends the attempt. Otherwise it is dropped, and the threat search below may supply another.
  if (target && IsSchemeEightAutoTurnTargetHidden(camera, target) && !IsSchemeEightHiddenTargetAttackable(target)) {
    PlayerControls* c = hero_->controls.Get();
    if (unified || (c && c->HasExplicitSchemeEightTarget())) return;
    target = nullptr;
  }
  // A target that is no character, such as a destructible, passes this test, while a character
  // must be alive. A dead enemy leads to the threat search or to no turn at all.
  if (!target || (dynamic_cast<CustomCharacter*>(target) && !LivingCharacter(target))) {
    if (unified || hasSkillFacingTarget) return;
    target = QT::FindThreat(hero, camera, false, true, C::SCHEME_EIGHT_ATTACK_TURN_VISIBLE_ONLY);
  }
  if (target && !IsSchemeEightEnemyTurnBlocked(target))
    StartSchemeEightAttackTurnTo(camera, target, cameraAimed, unified, true);
}

// True means that a turn was started. The focus lock is set before the checks that can refuse the
// turn, so a false result may still have changed the hero's target and lock.
bool SchemeEightCameraTurns::StartSchemeEightAttackTurnTo(engine::Camera* camera, engine::Component* target,
                                                          bool cameraAim, bool unified, bool allowLock) {
  PlayerCharacter* hero = hero_->player.Get();
  engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  if (!camera || !target || !rig) return false;
  SchemeEightState& s = state();
  // Taken before the lock below can change the hero's target. A target picked by that lock
  // therefore counts as new, and the unseen-only test further down does not stop its turn.
  const bool current = hero->targetCharacter.Get() == target;
  auto* enemy = CustomCharacter::EnemyOf(target);
  if (allowLock && C::SCHEME_EIGHT_KEEP_FOCUSED_TARGET && enemy) {
    const engine::Vec3 v = camera->WorldToViewportPoint(GetSchemeEightTurnPoint(target));
    if (ShouldSchemeEightAttackLockWhileAiming(C::SCHEME_EIGHT_CAMERA_AIM_FALLBACK_TURN, unified, cameraAim, v)) {
      if (!current) CustomUtils::SetCameraCenteredBowTarget(hero, target);
      if (PlayerControls* c = hero_->controls.Get()) c->SetSchemeEightFocusLock(target);
    }
  }
  bool outOfViewShot = false;
  if (C::SCHEME_EIGHT_RANGED_BEHIND_AFTER_MANUAL_TURN && IsSchemeEightCommittableRangedAttack() &&
      !s.schemeEightCameraZoneHeld &&
      Now() - s.schemeEightLastManualCameraTime >= C::SCHEME_EIGHT_MANUAL_CAMERA_TURN_ACTIVE_SECONDS)
    outOfViewShot = !s8candidates::IsSchemeEightComponentInView(hero, target);
  // A running turn is left to finish, whoever started it. The exception is the combat-entry turn,
  // which an attack may replace.
  if (s.quickTurn.IsTurning() && !IsSchemeEightCombatEntryTurning()) return false;
  if (!CanStartSchemeEightAutoTurn(cameraAim, outOfViewShot, false)) return false;
  const engine::Vec3 point = GetSchemeEightTurnPoint(target);
  const bool hidden = IsSchemeEightEnemyHiddenFromCamera(camera, target);
  if (C::SCHEME_EIGHT_ATTACK_CAMERA_TURN_ONLY_UNSEEN && current && !hidden &&
      !QT::IsOutsideCentralBand(camera->WorldToViewportPoint(point)))
    return false;
  if (IsSchemeEightDestructibleInViewForTurn(camera, target)) return false;
  const bool toCenter = SchemeEightCenterAutomaticTurns();
  engine::Vec3 towards = target->transform().position() - hero->transform().position();
  towards.y = 0.0f;
  const float fullDelta =
      QT::ChooseYawDelta(toCenter ? camera->transform().forward() : rig->transform().forward(), towards);
  float yaw = fullDelta;
  float minimum = 10.0f;
  const bool banded = C::SCHEME_EIGHT_ATTACK_CAMERA_TURN_TO_BAND || toCenter;
  if (banded) {
    float d = toCenter ? GetSchemeEightCenterYaw(camera, point, fullDelta)
                       : GetSchemeEightAutoYawToBand(camera, point, fullDelta);
    bool found = true;
    // A band yaw of 0 means that position alone asks for no turn. If the target is hidden, a yaw
    // that shows it is still searched for, starting at 0, and when none is found the yaw stays 0.
    // A nonzero yaw is adjusted and used whether or not the search succeeded.
    if (d != 0.0f) {
      d = AdjustSchemeEightYawForVisibleEnemy(camera, target, d, fullDelta, found);
    } else if (hidden) {
      const float past = AdjustSchemeEightYawForVisibleEnemy(camera, target, 0.0f, fullDelta, found);
      d = found ? past : 0.0f;
    }
    yaw = d;
    minimum = toCenter ? 0.05f : 1.0f;
  }
  std::function<float()> live;
  if (banded) {
    // The callback holds a Ref and resolves it at each call, so a target destroyed during the turn
    // shows up as null and not as a stale pointer.
    engine::Ref<engine::Component> kept = target;
    live = [this, camera, kept, toCenter]() { return GetSchemeEightLiveYawToTarget(camera, kept.Get(), toCenter); };
  }
  const float duration = C::SCHEME_EIGHT_ATTACK_CAMERA_TURN_SLOW ? C::SCHEME_EIGHT_ATTACK_CAMERA_TURN_DURATION : 0.25f;
  if (!StartSchemeEightAutoTurn(yaw, minimum, duration, banded ? SchemeEightBandTurnAccelFraction() : 0.0f, live,
                                toCenter))
    return false;
  // Written after the start succeeded, so a refused turn does not relabel the one in progress. If
  // EnemyOf gave null, the dead-target cancel finds no identity here and leaves the turn alone.
  s.quickTurn.AttackTurnTarget = enemy;
  return true;
}

void SchemeEightCameraTurns::OnSchemeEightPowerShotStarted() {
  PlayerCharacter* hero = hero_->player.Get();
  if (!C::SCHEME_EIGHT_POWER_SHOT_SKIPS_DESTRUCTIBLES || !C::SCHEME_EIGHT_UNIFIED_TARGETING || !hero ||
      !CustomUtils::IsFreeMovement(hero))
    return;
  SchemeEightState& s = state();
  s.schemeEightPowerShot = true;
  engine::Component* target = hero->targetCharacter.Get();
  if (!dynamic_cast<AbstractDestructable*>(target)) return;
  PlayerControls* c = hero_->controls.Get();
  // The barrel can stay the target if the enemy preference is not absolute, if the player chose a
  // target explicitly, or if the hero is in combat. Even then the skill has to allow
  // destructibles, or the target is picked again.
  const bool keepsBarrel = !C::SCHEME_EIGHT_POWER_SHOT_PREFERS_ENEMY_ALWAYS ||
                           (c && c->HasExplicitSchemeEightTarget()) || CustomUtils::IsSchemeEightInCombat(hero);
  if (keepsBarrel && s8intent::IsSchemeEightSkillDestructibleAllowed(hero, target)) return;
  // A charged shot goes to an enemy rather than a barrel.
  const bool wasCommitted = s.schemeEightCommittedRangedTarget.Get() == target;
  // The old commitment is cleared before the new pick and renewed if the barrel had been
  // committed. A shot that was not committed stays that way.
  s.schemeEightCommittedRangedTarget = nullptr;
  CustomUtils::UpdateSchemeEightIntentTarget(hero, true, true, true, false);
  engine::Component* picked = hero->targetCharacter.Get();
  if (wasCommitted && picked && s8intent::IsSchemeEightRangedSelectionAvailable(picked))
    s.schemeEightCommittedRangedTarget = picked;
}

// ---- Ranged leave-view turn ----

void SchemeEightCameraTurns::UpdateSchemeEightRangedLeaveViewTurn() {
  SchemeEightState& s = state();
  PlayerCharacter* hero = hero_->player.Get();
  const bool holds = C::SCHEME_EIGHT_RANGED_TURN_WHEN_COMMITTED_LEAVES_VIEW && C::SCHEME_EIGHT_UNIFIED_TARGETING &&
                     C::SCHEME_EIGHT_ATTACK_CAMERA_TURN && hero && hero->isAlive &&
                     IsSchemeEightCommittableRangedAttack() && hero_->IsSchemeEightActive() && hero->cameraBack &&
                     !GameManager::IsGamePaused() && !hero_->targetMemory().IsSchemeEightIgnoringFoughtEnemy() &&
                     !hero_->schemeEightLightningHandsFacing;
  if (!holds) {
    // Leaving the ranged state forgets which enemy was already turned to, so the next ranged
    // attack may turn to the same one again.
    s.schemeEightRangedLeaveTurnTarget = nullptr;
    return;
  }
  EnemyCharacter* t = SchemeEightCurrentEnemyTarget();
  if (!t || !t->isAlive || s.schemeEightRangedLeaveTurnTarget.Get() == t) return;
  if (t != s.schemeEightCommittedRangedTarget.Get() && t != hero_->SchemeEightFoughtEnemy()) return;
  if (s8candidates::IsSchemeEightComponentInView(hero, t)) return;
  engine::Camera* camera = hero_->GetPlayerViewCamera();
  if (!camera) return;
  if (IsSchemeEightAutoTurnTargetHidden(camera, t) && !IsSchemeEightHiddenTargetAttackable(t)) return;
  if (IsSchemeEightEnemyTurnBlocked(t)) return;
  // One turn per target.
  if (StartSchemeEightAttackTurnTo(camera, t, IsSchemeEightCameraAimActive(), true, true))
    s.schemeEightRangedLeaveTurnTarget = t;
}

// ---- Action sequence ----

void SchemeEightCameraTurns::ResetSchemeEightActionSequence() {
  // The ranged commitment is cleared as well, so a caller that wants one has to set it after the
  // reset, as the attack start does.
  SchemeEightState& s = state();
  s.schemeEightCommittedRangedTarget = nullptr;
  s.schemeEightActionTarget = nullptr;
  s.schemeEightActionSequenceActive = false;
  s.schemeEightActionReleased = false;
  s.schemeEightActionHadTarget = false;
  s.schemeEightHoldAfterKill = false;
  s.schemeEightActionDirection = {};
}

bool SchemeEightCameraTurns::BeginSchemeEightActionSequence(bool isSkill) {
  SchemeEightState& s = state();
  if (C::SCHEME_EIGHT_NO_TURN_AFTER_KILL && C::SCHEME_EIGHT_UNIFIED_TARGETING && hero_->IsSchemeEightActive()) {
    // A further attack in a held sequence keeps the stored target and reports the hold. Example:
    // the first hit starts the sequence and returns false, the target dies and the tick sets the
    // hold, and the second hit, with the button still down, returns true. Camera aiming suspends
    // the hold without ending the sequence.
    if (!isSkill && s.schemeEightActionSequenceActive && !s.schemeEightActionReleased)
      return s.schemeEightHoldAfterKill && !IsSchemeEightCameraAimActive();
    ResetSchemeEightActionSequence();
    s.schemeEightActionSequenceActive = true;
    return false;
  }
  ResetSchemeEightActionSequence();
  return false;
}

bool SchemeEightCameraTurns::IsSchemeEightActionTargetGone(const engine::Component* target) {
  if (!target || !target->isActiveAndEnabled() || !target->sceneObject().activeInHierarchy()) return true;
  const auto* ch = dynamic_cast<const CustomCharacter*>(target);
  return ch && !ch->isAlive;
}

void SchemeEightCameraTurns::CaptureSchemeEightActionTarget() {
  SchemeEightState& s = state();
  // The had-target flag stays set after the reference empties, so a sequence captures its first
  // target once. Testing the reference alone would let a later attack capture a second enemy after
  // the first was destroyed.
  if (!s.schemeEightActionSequenceActive || s.schemeEightHoldAfterKill || s.schemeEightActionTarget ||
      s.schemeEightActionHadTarget)
    return;
  const PlayerCharacter* hero = hero_->player.Get();
  engine::Component* target = hero ? hero->targetCharacter.Get() : nullptr;
  if (IsSchemeEightActionTargetGone(target)) return;
  s.schemeEightActionTarget = target;
  s.schemeEightActionHadTarget = true;
  RememberSchemeEightActionDirection();
}

void SchemeEightCameraTurns::RememberSchemeEightActionDirection() {
  SchemeEightState& s = state();
  const PlayerCharacter* hero = hero_->player.Get();
  const engine::Component* target = s.schemeEightActionTarget.Get();
  if (!hero || !target) return;
  engine::Vec3 d = target->transform().position() - hero->transform().position();
  d.y = 0.0f;
  const float length = d.Magnitude();
  // A target straight above or below has no horizontal direction, so the earlier one is kept and a
  // division by zero is avoided. Otherwise an offset of (3, 2, 4) becomes (3, 0, 4) with length 5
  // and is stored as (0.6, 0, 0.8).
  if (length < 1e-5f) return;
  s.schemeEightActionDirection = d / length;
}

bool SchemeEightCameraTurns::IsSchemeEightAttackButtonHeld() const {
  PlayerControls* c = hero_->controls.Get();
  if (!c) return false;
  return c->attackActionPressed || c->attackUIButtonPressed || c->rangedAttackActionPressed ||
         c->rangedAttackUIButtonPressed || c->IsSchemeEightMeleeAttackInputLatched();
}

void SchemeEightCameraTurns::TickSchemeEightActionSequence() {
  SchemeEightState& s = state();
  // Cleared first, because the leave-view check that follows compares the current target with this
  // commitment.
  if (!IsSchemeEightCommittableRangedAttack()) s.schemeEightCommittedRangedTarget = nullptr;
  UpdateSchemeEightRangedLeaveViewTurn();
  if (!s.schemeEightActionSequenceActive) return;
  const CustomCharacter* ch = hero_->character.Get();
  if (!C::SCHEME_EIGHT_NO_TURN_AFTER_KILL || !hero_->player || !ch) {
    ResetSchemeEightActionSequence();
    return;
  }
  if (!IsSchemeEightAttackButtonHeld()) {
    // Letting go marks the sequence as released for good, so pressing again starts a new one. It
    // is torn down once no attack or offensive skill facing is running; until then the stored
    // direction remains.
    s.schemeEightActionReleased = true;
    if (!ch->attackStarted && !ch->rangedAttackStarted && !hero_->facing().schemeEightOffensiveSkillFacing) {
      ResetSchemeEightActionSequence();
      return;
    }
  }
  if (!s.schemeEightActionHadTarget || s.schemeEightHoldAfterKill) return;
  // The direction follows the target while it is there. Once it is gone the last stored value is
  // left untouched, and that is the direction the hold reports.
  if (!IsSchemeEightActionTargetGone(s.schemeEightActionTarget.Get()))
    RememberSchemeEightActionDirection();
  else
    s.schemeEightHoldAfterKill = true;
}

bool SchemeEightCameraTurns::TryGetSchemeEightHoldAfterKillDirection(engine::Vec3& direction) {
  const SchemeEightState& s = state();
  // The output is written even when the result is false, so callers must go by the return value. A
  // hold without a stored direction also gives false.
  direction = s.schemeEightActionDirection;
  return C::SCHEME_EIGHT_NO_TURN_AFTER_KILL && s.schemeEightHoldAfterKill && !IsSchemeEightCameraAimActive() &&
         direction.SqrMagnitude() > 0.0f;
}

}  // namespace game

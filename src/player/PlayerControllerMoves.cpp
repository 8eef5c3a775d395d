// The hero's grid steps, turns and teleport: the forward step with its walking and running pace
// and its animator blend, the press memories the other steps forget, the repeat tests, the
// quarter turns from the turn queue, the teleport with its camera alignment and effect, and the
// footsteps.
#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "combat/FrostStateScript.h"
#include "dungeon/DataModel.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/VectorUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightFacing.h"
#include "session/GameData.h"
#include "types/CustomConstants.h"
#include "world/TipManager.h"

namespace game {

namespace {

void CompleteTutorialTip(TipId id) {
  // Only a tip that has been shown and is still open is completed, so the call made by every
  // running step on the tutorial floor does nothing after the first success.
  if (!TipManager::IsInstanceSet()) return;
  TipManager::Tip* tip = TipManager::Instance().GetTip(id);
  if (tip && tip->shown && !tip->completed) tip->CompleteTip();
}

engine::Vec3 Horizontal(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// ---- Forward ----

bool PlayerController::MoveForward() {
  CustomCharacter* c = character.Get();
  // The alignment check stands last, so it runs only once the hero is known to exist and to be
  // free to step.
  if (ladderTeleportTransitionActive || !c || c->teleportRequested || !c->idle || c->movementStarted ||
      c->attackStarted || c->rangedAttackStarted || !EnsureLegacyPlayerGridAlignment())
    return false;
  c->movementStarted = true;
  c->SetIdle(false);
  // A step started within the window keeps runAllowed as the last step left it. Past the window
  // the run is withdrawn and this step begins as a walk.
  if (lastForwardEndTapTimer > CustomConstants::PLAYER_RUN_TAP_WINDOW_SECONDS) {
    c->runAllowed = false;
    lastForwardEndTapTimer = 0.0f;
  }
  // The press that started this step is forgotten. Otherwise the rest of its memory could ask for
  // one more step after this one ends.
  if (PlayerControls* ctl = controls.Get()) ctl->moveForwardPressRemember = 0.0f;
  // The duration is the inverse of the speed: at a speed of 2 the step takes 0.5 seconds.
  StartInterruptibleMovement(WalkForwardCourutine(movementDistance, CustomConstants::PLAYER_FORWARD_WALK_PERCENT, 1.0f / forwardMovementSpeed));
  return true;
}

engine::Routine PlayerController::WalkForwardCourutine(float distance, float movementPercent, float duration) {
  CustomCharacter* c = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!c || !grid) {
    CompleteInterruptibleMovement();
    co_return;
  }
  const bool fastRun = GameData::IsInstanceSet() && GameData::Instance().fastRun;
  // With fastRun on, a step of 0.6 seconds is done in 0.2.
  const float animationDuration = fastRun ? duration / 3.0f : duration;
  // MoveForward has already set movementStarted and cleared idle before the way is tested. A
  // blocked step has to undo both, or MoveForward would refuse all later steps.
  if (!CustomController::CanMoveForward()) {
    c->SetIdle();
    skipTurningLeft = skipTurningRight = false;
    c->movementStarted = false;
    c->movingForward = false;
    StartTween(0.0f, 0.5f);
    CompleteInterruptibleMovement();
    co_return;
  }
  c->movementStarted = true;
  c->movingForward = true;
  // Attacks queued before the step are dropped. Those pressed during it wait, because the attack
  // queue does not age while movementStarted is set.
  if (PlayerControls* ctl = controls.Get()) ctl->ClearAttackQueued();
  float blendDuration = 0.1f;
  if (c->runAllowed) {
    if (tutorialFloor) CompleteTutorialTip(TipId::TUTORIAL__LEARN_RUNNING);
    blendDuration = 0.7f;
  }
  StartTween(movementPercent, blendDuration);
  c->SetIdle(false);
  CharacterModel* model = c->model.Get();
  if (model) model->AnimationStart(WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);

  // The target cell is claimed before the loop lets go of the old one, so a hero with a cell ahead
  // is not left without a claimed cell in between.
  c->lastOccupiedCell = c->GetCellPosition();
  if (c->isAlive) {
    c->targetCellPosition = grid->GetForwardCell(c);
    if (c->targetCellPosition) grid->SetCellOccupied(c->targetCellPosition, c);
  }
  auto* hero = CustomCharacter::HeroOf(c);
  if (hero) {
    hero->tileRefreshRequired = true;
    hero->SetNextFacingObjects();
  }
  engine::Vec3 euler = transform().eulerAngles();
  // The yaw is snapped to the nearest multiple of rotationDegree so that the forward vector
  // follows the grid. With 90 degrees, 88.7 / 90 rounds to 1 and the yaw becomes 90.
  euler.y = CustomUtils::Round(euler.y / rotationDegree) * rotationDegree;
  transform().SetEulerAngles(euler);

  // Both ends of the step are rounded, which keeps small position errors from adding up over many
  // steps.
  const engine::Vec3 from = VectorUtils::Round(transform().position());
  engine::Vec3 forward = transform().forward();
  const float length = forward.Magnitude();
  // A forward vector of almost no length becomes zero instead of being divided by nearly nothing;
  // the step then ends where it began.
  forward = length > 0.00001f ? forward * (1.0f / length) : engine::Vec3{};
  const engine::Vec3 to = VectorUtils::Round(from + forward * distance);
  bool removed = false;
  float elapsed = 0.0f;
  while (elapsed < animationDuration) {
    // A hero who dies mid-step gives up both cells here, since none of the code after the loop
    // will run for this step.
    if (!c->isAlive) {
      if (grid && c->lastOccupiedCell) grid->RemoveOccupiedCell(c->lastOccupiedCell, c);
      if (grid && c->targetCellPosition) grid->RemoveOccupiedCell(c->targetCellPosition, c);
      c->targetCellPosition = nullptr;
      co_return;
    }
    const engine::Vec3 position =
        from + (to - from) * std::clamp(elapsed / animationDuration, 0.0f, 1.0f);
    transform().SetPosition(position);
    if (!removed && (position - to).Magnitude() >= distance / 3.0f) {
      if (c->lastOccupiedCell) grid->RemoveOccupiedCell(c->lastOccupiedCell, c);
      removed = true;
    }
    // The capped frame time keeps one slow frame from throwing the hero across the cell. The step
    // then takes longer in real time.
    elapsed += std::min(engine::Time::deltaTime(), MAX_STEP_FRAME_TIME);
    co_await engine::NextFrame{};
  }

  // The loop only sets positions for times short of the full duration, so the exact end position
  // has to be set here.
  transform().SetPosition(to);
  c->lastOccupiedCell = c->GetCellPosition();
  if (CharacterManager::IsInstanceSet()) CharacterManager::Instance().RecalculateAIPathfinding();
  CellPtr newCell = c->targetCellPosition ? c->targetCellPosition : c->GetCellPosition();
  if (newCell) {
    // A skip flag lets RepeatMoveForward run on past a queued turn. Once the new cell allows a
    // move to that side the flag is dropped, so the queued turn ends the run and can be taken
    // there.
    if (skipTurningLeft && grid->CanMoveWithoutOccupyChecks(newCell, OrientationMethods::GetPrevious(c->orientation)))
      skipTurningLeft = false;
    else if (skipTurningRight && grid->CanMoveWithoutOccupyChecks(newCell, OrientationMethods::GetNext(c->orientation)))
      skipTurningRight = false;
  }
  // Forward is still held and the way is free, so the next step starts at running pace without
  // passing through idle.
  if (RepeatMoveForward()) {
    c->runAllowed = true;
    skipTurningLeft = skipTurningRight = false;
    engine::RoutineHandle next =
        StartInterruptibleMovement(WalkForwardCourutine(distance, CustomConstants::PLAYER_FORWARD_RUN_PERCENT,
                                                        1.0f / CustomConstants::PLAYER_FORWARD_RUN_SPEED));
    // This step waits for the chained one and skips the winding down below, which the last step of
    // the run does for all of them.
    co_await next;
    CompleteInterruptibleMovement();
    co_return;
  }
  if (turnOffWalkAtEnd && model) model->AnimationEnd(WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);
  c->SetIdle();
  skipTurningLeft = skipTurningRight = false;
  c->movementStarted = false;
  c->movingForward = false;
  StartTween(0.0f, 0.5f);
  // The tap window that MoveForward tests is counted from the end of this step.
  lastForwardEndTapTimer = 0.0f;
  CompleteInterruptibleMovement();
}

// ---- Backward and sideways ----

bool PlayerController::MoveBackward() {
  // The press memory is dropped only after the base class has accepted the step. A refused step
  // keeps it, so the press can still succeed until it runs out. Both strafes work the same way.
  if (!CustomController::MoveBackward()) return false;
  if (PlayerControls* c = controls.Get()) c->moveBackwardPressRemember = 0.0f;
  return true;
}

bool PlayerController::StrafeLeft() {
  if (!CustomController::StrafeLeft()) return false;
  if (PlayerControls* c = controls.Get()) c->strafeLeftPressRemember = 0.0f;
  return true;
}

bool PlayerController::StrafeRight() {
  if (!CustomController::StrafeRight()) return false;
  if (PlayerControls* c = controls.Get()) c->strafeRightPressRemember = 0.0f;
  return true;
}

// ---- Repeat tests ----

namespace {

bool MayRepeat(const CustomCharacter* c) {
  // A pending request or a started action breaks the chain of steps, so the hero comes to rest and
  // it can begin.
  return c && !c->idleNeeded && !c->teleportRequested && !c->chargeRequested && !c->attackStarted &&
         !c->rangedAttackStarted && !c->blockStarted;
}

}  // namespace

bool PlayerController::RepeatMoveForward() {
  PlayerControls* ctl = controls.Get();
  if (!ctl || !MayRepeat(character.Get())) return false;
  // Unlike the other directions, forward can run on past a queued turn while the matching skip
  // flag is set.
  if (ctl->IsTurnLeftQueued() && !skipTurningLeft) return false;
  if (ctl->IsTurnRightQueued() && !skipTurningRight) return false;
  if (ctl->IsAnyAttackQueuedAndCanPerformSoon()) return false;
  // The key has to be held now; a remembered tap does not prolong the run.
  return ctl->moveForwardActionPressed && CanMoveForward();
}

bool PlayerController::RepeatMoveBackward() {
  PlayerControls* ctl = controls.Get();
  if (!ctl || !MayRepeat(character.Get()) || ctl->IsAnyTurnQueued() || ctl->IsAnyAttackQueuedAndCanPerformSoon())
    return false;
  return ctl->moveBackwardActionPressed && CanMoveBackward();
}

bool PlayerController::RepeatStrafeLeft() {
  PlayerControls* ctl = controls.Get();
  if (!ctl || !MayRepeat(character.Get()) || ctl->IsAnyTurnQueued() || ctl->IsAnyAttackQueuedAndCanPerformSoon())
    return false;
  return ctl->strafeLeftActionPressed && CanStrafeLeft();
}

bool PlayerController::RepeatStrafeRight() {
  PlayerControls* ctl = controls.Get();
  if (!ctl || !MayRepeat(character.Get()) || ctl->IsAnyTurnQueued() || ctl->IsAnyAttackQueuedAndCanPerformSoon())
    return false;
  return ctl->strafeRightActionPressed && CanStrafeRight();
}

// ---- Turns ----

bool PlayerController::TurnLeft() { return StartQueuedTurn(false); }
bool PlayerController::TurnRight() { return StartQueuedTurn(true); }

bool PlayerController::StartQueuedTurn(bool right) {
  CustomCharacter* c = character.Get();
  PlayerControls* ctl = controls.Get();
  // Only the head of the turn queue counts. With a left turn queued first, TurnRight returns false
  // until that entry is used or expires.
  if (ladderTeleportTransitionActive || !c || !ctl || c->teleportRequested || c->movementStarted ||
      !(right ? ctl->IsTurnRightQueued() : ctl->IsTurnLeftQueued()))
    return false;
  // The entry is taken out before the turn starts, or it would start a second turn afterwards.
  if (right) ctl->RemoveFirstTurnRightQueued();
  else ctl->RemoveFirstTurnLeftQueued();
  // A turn also sets movementStarted, which blocks steps and further turns and stops both queues
  // from ageing.
  c->movementStarted = true;
  c->turning = true;
  engine::Event<PlayerController*>& started = right ? OnTurnRightStarted : OnTurnLeftStarted;
  if (!started.Empty()) started.Raise(this);
  platform::Scheduler::RunBound(TurnCourutine(right ? rotationDegree : -rotationDegree, 1.0f / rotationSpeed),
                                sceneObject());
  return true;
}

// ---- Teleport ----

bool PlayerController::Teleport(engine::Transform* targetDestination, const std::string& soundName,
                                const TeleportCallback& onComplete) {
  if (!targetDestination) return false;
  // The facing is worked out now and captured by value, so the callback does not depend on the
  // destination still existing on arrival.
  const engine::Vec3 facing = Horizontal(targetDestination->forward());
  return CustomController::Teleport(targetDestination, soundName, [this, facing, onComplete](bool arrived) {
    PlayerControls* ctl = controls.Get();
    PlayerCharacter* hero = player.Get();
    // A destination that faces straight up or down has no horizontal facing, and the camera rig
    // then stays as it is.
    if (arrived && ctl && ctl->IsSchemeEight() && hero && hero->cameraBack && facing.Magnitude() > 0.0f) {
      engine::Transform& rig = hero->cameraBack->transform();
      const engine::Vec3 rigForward = Horizontal(rig.forward());
      // The angle lies between the two horizontal directions and is applied about the world's up
      // axis, so the rig keeps its pitch. A rig heading of 30 degrees and a destination heading of
      // 90 give a turn of 60.
      const float angle = engine::Vec3::SignedAngle(rigForward, facing, engine::Vec3::up());
      rig.SetRotation(engine::Quat::AngleAxis(angle, engine::Vec3::up()) * rig.rotation());
    }
    // The caller's callback runs last, so it finds the camera already aligned. It is told of a
    // failed teleport too.
    if (onComplete) onComplete(arrived);
  });
}

void PlayerController::SpawnTeleportEffect() {
  if (!CustomConstants::TELEPORTER_BLINK_EFFECT_ENABLED || !CharacterManager::IsInstanceSet()) return;
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  engine::SceneObject* effect = CharacterManager::Instance().teleportEffect.Get();
  if (!hero || !effect) return;
  engine::Vec3 at = hero->transform().position();
  // The effect takes its height from the frost script's object where there is one, and the rest of
  // its position from the hero.
  if (hero->frostScript) at.y = hero->frostScript->transform().position().y;
  engine::SceneObject& copy = engine::Instantiate(*effect);
  copy.transform().SetPosition(at);
  copy.transform().SetRotation(hero->transform().rotation());
  copy.transform().SetParent(&hero->transform(), true);
}

void PlayerController::OnPreTeleportReset() {
  if (CustomConstants::SCHEME_EIGHT_FOUGHT_ENEMY_GRACE_ENDS_ON_TELEPORT) schemeEightFoughtEnemyPathTime = -100.0f;
  schemeEightFarAimTarget = nullptr;
  cameraTurns().ResetSchemeEightStopTracking();
  EndSchemeEightDirectMeleeSkillFacing();
  facing().ClearSchemeEightMeleeFacing();
  if (PlayerControls* ctl = controls.Get()) {
    ctl->ClearPressedButtonsForTeleport();
    // An attack key still held from before the teleport is ignored by CanPerformAttack while this
    // is set.
    ctl->attackPressDisableUntilNoAttack = true;
  }
  if (CustomCharacter* c = character.Get(); c && (c->blockStarted || c->blocking)) {
    if (CharacterModel* model = c->model.Get()) model->AnimationEnd(model->A__BLOCK);
    BlockEnded();
    c->SetBlockStarted(false);
    c->SetBlocking(false);
  }
  perfectBlockTime = 9999.0f;
}

bool PlayerController::InterruptMovementForTeleport() {
  if (!CustomController::InterruptMovementForTeleport()) return false;
  whirlwindGridStepInProgress = false;
  return true;
}

// ---- Footsteps and the animator blend ----

void PlayerController::PlayFootstepRun(const std::string& soundName) {
  // The velocity tested here is the blend value last written by SetVelocity, so the choice of
  // footstep follows the tween.
  if (velocity >= CustomConstants::PLAYER_FOOTSTEP_RUN_BLEND && !soundName.empty()) Play(soundName);
}

void PlayerController::PlayFootstepWalk(const std::string& soundName) {
  if (velocity <= CustomConstants::PLAYER_FOOTSTEP_RUN_BLEND && !soundName.empty()) Play(soundName);
}

void PlayerController::StartTween(float targetFloat, float duration) {
  // Cancelling first leaves a single tween writing velocity. The new one starts from the present
  // value, so a blend broken off at 0.3 goes on from 0.3 without a jump.
  platform::TweenRunner::Cancel(blendTween_);
  platform::FloatTween tween;
  tween.from = velocity;
  tween.to = targetFloat;
  tween.duration = duration;
  tween.easing = Easing;
  tween.unscaledTime = true;
  tween.onUpdate = [this](float value) { SetVelocity(value); };
  tween.onComplete = [this] { OnTweenFinished(); };
  tween.owner = this;
  blendTween_ = platform::TweenRunner::Float(std::move(tween));
}

void PlayerController::SetVelocity(float amount) {
  // The value is kept even when there is no model or animator, since the footsteps and the next
  // tween read it.
  velocity = amount;
  CustomCharacter* c = character.Get();
  CharacterModel* model = c ? c->model.Get() : nullptr;
  if (model && model->animator) model->animator->SetFloat("movementPercent", amount);
}

}  // namespace game

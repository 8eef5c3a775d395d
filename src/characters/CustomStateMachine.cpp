/*
 * Turns animator callbacks into custom state changes for a character. An entry reported by the
 * animator goes through the character's state machine, which runs the exit of the state being
 * left, then the enter of the new one, then raises its event. Exits are where an action hands back
 * to idle, and a one-time skip flag on the state suppresses that when another action follows
 * directly. On each animator update of a living hero, the idle state also runs a watchdog that
 * clears action flags left over from an earlier action.
 */
#include "characters/CustomStateMachine.h"

#include <cstdio>

#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "engine/Engine.h"
#include "online/services/RemoteConfigManager.h"
#include "stats/Energy.h"
#include "stats/PlayerStats.h"
#include "types/CustomConstants.h"

namespace game {
namespace {

// The output is cut at 63 characters, so a huge value is shortened instead of overrunning the
// buffer; 3.01649 gives "3.016".
std::string Fixed3(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Repairs go out as errors when the remote setting asks for it, decided per line.
void LogRepair(const std::string& text) {
  // A repair can happen before the remote config exists, so the built-in default decides then.
  const bool asError = RemoteConfigManager::IsInstanceSet() ? RemoteConfigManager::Instance().GetLogBugFindingAsError()
                                                            : CustomConstants::DEFAULT_LOG_BUG_FINDING_AS_ERROR;
  if (asError) engine::Log::Error(text);
  else engine::Log::Info(text);
}

}  // namespace

// The machine holds its current state as a plain pointer, so a destroyed behaviour has to be
// removed here or the next state change would call the exit of a dead object.
CustomStateBehavior::~CustomStateBehavior() {
  CustomCharacter* c = character.Get();
  if (!c) return;
  if (c->previousState == this) c->previousState = nullptr;
  if (c->state && c->state->currentState == this) c->state->currentState = nullptr;
}

PlayerCharacter* CustomStateBehavior::Hero() const { return CustomCharacter::HeroOf(character.Get()); }

void CustomStateBehavior::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                                       int layerIndex) {
  // The owner is looked up on the first entry and kept for later ones.
  if (!character) character = animator.GetComponentInParent<CustomCharacter>(true);
  CustomCharacter* c = character.Get();
  if (!c || !c->state) return;
  // A machine made by copying a character starts with a null owner. It must be set before the call
  // below, which records the previous state through it.
  c->state->character = c;
  c->state->AnimationStateEntered(this);
  if (PlayerCharacter* hero = Hero(); hero && PlayerIdleDiagnosticHistory::IsEnabled()) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", stateInfo.normalizedTime);
    PlayerIdleDiagnosticHistory::Record(hero, "Animator entered state " + animationStateName +
                                                  " layer=" + std::to_string(layerIndex) + " normalizedTime=" + time);
  }
}

void CustomStateBehavior::OnCustomStateEnter() {
  if (Hero() && IsIdleState()) elapsedTimeInIdle = 0.0f;
}

void CustomStateBehavior::OnCustomStateExit(CustomStateBehavior* /*nextState*/) {
  if (Hero() && IsIdleState()) elapsedTimeInIdle = 0.0f;
}

void CustomStateBehavior::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                                        int layerIndex) {
  PlayerCharacter* hero = Hero();
  if (!hero || !hero->isAlive) return;
  if (PlayerIdleDiagnosticHistory::IsEnabled()) PlayerIdleDiagnosticHistory::RecordTransitionIfChanged(hero);
  // Only the idle state is watched, and a negative elapsed time switches the watchdog off until
  // something sets the timer back to zero.
  if (!IsIdleState() || elapsedTimeInIdle < 0.0f) return;
  RunIdleWatchdog(animator, stateInfo, layerIndex, *hero);
}

// The layer index is checked before it is used to query the animator. A layer in transition counts
// as not playing, because flags may legitimately differ while one animation blends into another.
bool CustomStateBehavior::IsReallyPlaying(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                                          int layerIndex, PlayerCharacter& hero) const {
  if (!hero.state || hero.state->currentState != this) return false;
  if (!animator.enabled() || !animator.sceneObject().activeInHierarchy()) return false;
  if (layerIndex < 0 || layerIndex >= animator.layerCount()) return false;
  if (animator.IsInTransition(layerIndex)) return false;
  return animator.GetCurrentAnimatorStateInfo(layerIndex).fullPathHash == stateInfo.fullPathHash;
}

void CustomStateBehavior::RunIdleWatchdog(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                                          int layerIndex, PlayerCharacter& hero) {
  if (!IsReallyPlaying(animator, stateInfo, layerIndex, hero)) {
    elapsedTimeInIdle = 0.0f;
    return;
  }
  // Movement is allowed during a turn and a teleport request while the teleport is in progress;
  // other action flags contradict the idle animation.
  const bool consistent = hero.idle && !hero.blockStarted && !hero.blocking && !hero.attackStarted &&
                          !hero.rangedAttackStarted && (!hero.movementStarted || hero.turning) &&
                          (!hero.teleportRequested || hero.teleportInProgress);
  if (consistent) {
    elapsedTimeInIdle = 0.0f;
    return;
  }
  // Only an unbroken run of inconsistent updates adds up: one consistent update, or one where the
  // state is not really playing, starts again from zero. At exactly 3.0 seconds nothing happens
  // yet; the first update beyond it repairs.
  elapsedTimeInIdle += engine::Time::deltaTime();
  if (elapsedTimeInIdle <= IDLE_WATCHDOG_SECONDS) return;
  if (hero.Controller()) {
    if (hero.blockStarted || hero.blocking) {
      // Logged before the flags are cleared, so the report is taken while the inconsistency still
      // exists.
      LogRepair("Fixing block started or blocking in idle bug at t=" + Fixed3(engine::Time::time()) +
                " frame=" + std::to_string(engine::Time::frameCount()) + " idleFor=" + Fixed3(elapsedTimeInIdle) +
                "; " + PlayerIdleDiagnosticHistory::GetWatchdogReport(&hero));
      hero.SetBlockStarted(false);
      hero.SetBlocking(false);
    }
    if (hero.attackStarted || hero.rangedAttackStarted) {
      LogRepair("Fixing attack started or ranged in idle bug");
      hero.attackStarted = false;
      hero.rangedAttackStarted = false;
    }
    if (hero.movementStarted && !hero.turning) {
      LogRepair("Fixing movementStarted in idle bug");
      hero.movementStarted = false;
    }
    if (hero.teleportRequested && !hero.teleportInProgress) {
      hero.teleportRequested = false;
      hero.resetCombatAfterTeleport = false;
    }
    // Idle is restored last, once the contradicting action flags are down.
    if (!hero.idle) {
      LogRepair("Fixing idle state in idle bug\n" + PlayerIdleDiagnosticHistory::GetWatchdogReport(&hero));
      hero.SetIdle(true);
    }
  }
  // Restarts the count even when there was no controller and nothing was repaired, so the next
  // attempt comes after another full wait.
  elapsedTimeInIdle = 0.0f;
}

void CustomStateIdleOnExitBehavior::OnCustomStateExit(CustomStateBehavior* nextState) {
  CustomStateBehavior::OnCustomStateExit(nextState);
  // The skip is used up by one exit. It also bypasses the energy step below, so regeneration stays
  // as it is while actions are chained.
  if (skipIdleSetOnExit) {
    skipIdleSetOnExit = false;
    return;
  }
  CustomCharacter* c = character.Get();
  if (!c) return;
  if (PlayerCharacter* hero = Hero()) {
    PlayerStats* stats = hero->Stats();
    Energy* energy = stats ? stats->EnergyStat() : nullptr;
    // The wait is skipped only if regeneration was really off, so an ordinary exit leaves the
    // stats untouched.
    if (energy && !energy->regenerationEnabled) {
      energy->regenerationEnabled = true;
      stats->skipWaitForEnergyRegen = true;
    }
  }
  c->SetIdle(true);
}

void CustomStateBlockEndBehavior::OnCustomStateEnter() {
  CustomStateIdleOnExitBehavior::OnCustomStateEnter();
  if (CustomCharacter* c = character.Get(); c && c->controller) c->controller->BlockStarted();
}

namespace {

// Block and block break hand over to each other without ending the block.
void EndBlockUnlessNext(CustomStateBehavior& self, CustomStateBehavior* nextState, const char* keepsBlocking) {
  // Going from "Block" to "BlockBreak" sets the skip, which the base exit called next consumes:
  // neither BlockEnded nor SetIdle runs. Going from "BlockBreak" to "Idle" runs BlockEnded first
  // and SetIdle(true) after it.
  if (nextState && nextState->animationStateName == keepsBlocking) {
    self.skipIdleSetOnExit = true;
    return;
  }
  // Also discards a skip given to this state on entry, so a block that really ends makes the
  // character idle. A null next state counts as an end too.
  self.skipIdleSetOnExit = false;
  if (CustomCharacter* c = self.character.Get(); c && c->controller) c->controller->BlockEnded();
}

}  // namespace

void CustomStateBlockEndBehavior::OnCustomStateExit(CustomStateBehavior* nextState) {
  // Must come before the base exit, which reads the skip flag decided here.
  EndBlockUnlessNext(*this, nextState, "BlockBreak");
  CustomStateIdleOnExitBehavior::OnCustomStateExit(nextState);
}

void CustomStateBlockBreakEndBehavior::OnCustomStateExit(CustomStateBehavior* nextState) {
  EndBlockUnlessNext(*this, nextState, "Block");
  CustomStateIdleOnExitBehavior::OnCustomStateExit(nextState);
}

void WeaponTrailEndOnExitBehavior::OnCustomStateExit(CustomStateBehavior* nextState) {
  // A skip returns only from the base method, so the trail still ends when the character is not
  // made idle.
  CustomStateIdleOnExitBehavior::OnCustomStateExit(nextState);
  CustomCharacter* c = character.Get();
  if (!c) return;
  engine::Log::Info("WeaponTrailEndOnExitBehavior behavior called for: " + c->name);
  if (CharacterModel* model = c->model.Get()) model->WeaponTrailEnd();
}

void WeaponTrailStartOnEnterBehavior::OnCustomStateEnter() {
  CustomStateBehavior::OnCustomStateEnter();
  CustomCharacter* c = character.Get();
  if (!c) return;
  engine::Log::Info("WhirlwindStartOnEnterBehavior behavior called for: " + c->name);
  if (CharacterModel* model = c->model.Get()) model->WeaponTrailStart();
}

// During the old state's exit currentState still points to it, and only afterwards is it replaced.
// A null newState just leaves the current state, without an enter or an event.
void CustomStateMachine::AnimationStateEntered(CustomStateBehavior* newState) {
  if (character) character->previousState = currentState;
  if (currentState) currentState->OnCustomStateExit(newState);
  currentState = newState;
  if (!newState) return;
  // The mark moves to the new state after the old exit has run. If the same state is entered
  // again, its own exit would otherwise use up the skip meant for the new run.
  if (nextAnimationStateNoIdle) {
    newState->skipIdleSetOnExit = true;
    nextAnimationStateNoIdle = false;
  }
  newState->OnCustomStateEnter();
  OnAnimationStateEntered.Raise(newState);
}

}  // namespace game

// The automatic camera turns that react to enemies: the combat-entry turn (an enemy starts
// fighting the hero), the new-target turn (after the marked enemy was killed or lost, the camera
// turns to the next target) and the ambush turn (an enemy the camera does not show starts an
// attack on the hero).
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetMemory.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

using C = CustomConstants;

float Now() { return engine::Time::time(); }

// Ambush memory: entries are pruned only once the map grows past this.
constexpr std::size_t kAttackMemoryPruneSize = 32;

}  // namespace

// ---- Combat entry ----

bool SchemeEightCameraTurns::IsSchemeEightCombatEntryTargetValid(const EnemyCharacter* enemy) const {
  if (!enemy || !enemy->isAlive || enemy->deathStarted || !enemy->sceneObject().activeInHierarchy() ||
      enemy->friendly || enemy->confused)
    return false;
  PlayerCharacter* hero = hero_->player.Get();
  if (!CustomUtils::IsSchemeEightInCombat(hero)) return false;
  // Being in combat is not enough: the enemy's own controller must have the hero as its target and
  // must not be returning. An enemy that gives up the chase therefore loses its queued or running
  // entry turn.
  const EnemyAIController* ai = enemy->Controller();
  return ai && ai->targetCharacter.Get() == hero && ai->getState() != EnemyAIController::State::RETURNING;
}

bool SchemeEightCameraTurns::ShouldSchemeEightAmbushTurnYield(bool onlyWithoutTarget, const EnemyCharacter* focused,
                                                              const EnemyCharacter* attacker) {
  // The turn yields to another living enemy in focus. A focused enemy that is dead, or that is the
  // attacker itself, does not hold it back.
  return onlyWithoutTarget && focused && focused != attacker && SchemeEightTargetMemory::IsSchemeEightEnemyLiving(focused);
}

bool SchemeEightCameraTurns::ShouldSchemeEightCombatEntryTurnYield(const EnemyCharacter* enemy) const {
  return ShouldSchemeEightAmbushTurnYield(C::SCHEME_EIGHT_COMBAT_ENTRY_TURN_ONLY_WITHOUT_TARGET,
                                          SchemeEightCurrentEnemyTarget(), enemy);
}

bool SchemeEightCameraTurns::IsSchemeEightCombatEntryTurning() const {
  const SchemeEightState& s = state();
  // The flag counts only together with a running automatic turn that has a target, so a flag left
  // over from a finished turn has no effect.
  return s.schemeEightCombatEntryTurnActive && s.quickTurn.IsAutomaticTurning() && s.quickTurn.AttackTurnTarget;
}

void SchemeEightCameraTurns::OnSchemeEightCombatEntered(EnemyCharacter* enemy) {
  SchemeEightState& s = state();
  // Nothing turns here; the enemy is just queued for the frame update. While one is queued, others
  // that enter combat are ignored and do not replace it.
  if (!enemy || ShouldSchemeEightCombatEntryTurnYield(enemy) || s.schemeEightPendingCombatEntryEnemy ||
      !hero_->IsSchemeEightActive() || !SchemeEightCombatEntryTurnEnabled() || hero_->ladderTeleportTransitionActive ||
      GameManager::IsGamePaused())
    return;
  s.schemeEightPendingCombatEntryEnemy = enemy;
}

void SchemeEightCameraTurns::UpdateSchemeEightCombatEntryTurn(bool moving) {
  SchemeEightState& s = state();
  if (IsSchemeEightCombatEntryTurning()) {
    EnemyCharacter* target = s.quickTurn.AttackTurnTarget.Get();
    if (!SchemeEightCombatEntryTurnEnabled() || !IsSchemeEightCombatEntryTargetValid(target) ||
        ShouldSchemeEightCombatEntryTurnYield(target))
      CancelSchemeEightCombatEntryTurn();
  }
  EnemyCharacter* pending = s.schemeEightPendingCombatEntryEnemy.Get();
  if (!pending) return;
  if (!SchemeEightCombatEntryTurnEnabled() || !IsSchemeEightCombatAutoRotateEnabled() ||
      !IsSchemeEightCombatEntryTargetValid(pending)) {
    s.schemeEightPendingCombatEntryEnemy = nullptr;
    return;
  }
  // Movement keeps the entry queued, and it is tried again after the stop if the enemy is still
  // valid then.
  if (moving) return;
  const bool free = !s.quickTurn.IsTurning() || s.schemeEightStopRecenterActive;
  if (free && CanStartSchemeEightAutoTurn(false, false, false)) {
    // Cleared before the remaining checks, so the entry gets one attempt. Yielding to another
    // target or failing to start uses it up.
    s.schemeEightPendingCombatEntryEnemy = nullptr;
    PlayerControls* c = hero_->controls.Get();
    const EnemyCharacter* current = SchemeEightCurrentEnemyTarget();
    if (ShouldSchemeEightCombatEntryTurnYield(pending) ||
        (c && c->HasExplicitSchemeEightTarget() && current != pending && SchemeEightTargetMemory::IsSchemeEightEnemyLiving(current)))
      return;
    if (StartSchemeEightAutoTurnToTarget(hero_->GetPlayerViewCamera(), pending, "combat entry")) {
      // Drops the waiting in-combat stop turn, which could otherwise ask for a turn of its own
      // after this one.
      s.schemeEightPendingCombatStopTime = -1.0f;
      s.schemeEightCombatEntryTurnActive = true;
      s.quickTurn.AttackTurnTarget = pending;
    }
    return;
  }
  if (!C::SCHEME_EIGHT_STOP_TURN_DEFER_WHEN_BLOCKED) s.schemeEightPendingCombatEntryEnemy = nullptr;
}

// ---- New target after loss ----

void SchemeEightCameraTurns::UpdateSchemeEightNewTargetTurn(bool moving) {
  SchemeEightState& s = state();
  EnemyCharacter* current = SchemeEightCurrentEnemyTarget();
  EnemyCharacter* target = SchemeEightTargetMemory::IsSchemeEightEnemyLiving(current) ? current : nullptr;
  // The last marked enemy is kept up to date even here. Otherwise the first update back in combat
  // would compare with an old enemy and could take a change from long before for a new one.
  if (!SchemeEightTurnToNewTargetEnabled() || !CustomUtils::IsSchemeEightInCombat(hero_->player.Get())) {
    s.schemeEightTargetLost = false;
    s.schemeEightLostEnemy = nullptr;
    s.schemeEightPendingNewTargetEnemy = nullptr;
    s.schemeEightLastMarkedEnemy = target;
    return;
  }
  EnemyCharacter* last = s.schemeEightLastMarkedEnemy.Get();
  const bool hadLast = last != nullptr;
  if (target != last) {
    const bool previousGone = hadLast && !SchemeEightTargetMemory::IsSchemeEightEnemyLiving(last);
    const bool nextIsLost = target && target == s.schemeEightLostEnemy.Get();
    // Traced with enemies A and B: if A dies and B is marked next, B is queued. If A loses its
    // mark while alive, it is noted as lost; marking A again clears the note without a turn, while
    // marking B queues B. A direct change from a living A to B also just notes A as lost.
    if ((s.schemeEightTargetLost || previousGone) && target && !nextIsLost) {
      s.schemeEightPendingNewTargetEnemy = target;
      s.schemeEightTargetLost = false;
      s.schemeEightLostEnemy = nullptr;
    } else if (nextIsLost) {
      s.schemeEightTargetLost = false;
      s.schemeEightLostEnemy = nullptr;
    } else if (hadLast) {
      s.schemeEightTargetLost = true;
      s.schemeEightLostEnemy = previousGone ? nullptr : last;
    }
    s.schemeEightLastMarkedEnemy = target;
  }
  EnemyCharacter* pending = s.schemeEightPendingNewTargetEnemy.Get();
  if (!pending) return;
  if (pending != target || !IsSchemeEightCombatAutoRotateEnabled()) {
    s.schemeEightPendingNewTargetEnemy = nullptr;
    return;
  }
  // The target stays queued while the hero moves, the camera aims, or a combat entry is waiting or
  // turning, so the two automatic turns do not compete.
  if (moving || IsSchemeEightCameraAimActive() || s.schemeEightPendingCombatEntryEnemy ||
      IsSchemeEightCombatEntryTurning())
    return;
  if (s.quickTurn.IsAutomaticTurning() && s.quickTurn.AttackTurnTarget.Get() == target) {
    s.schemeEightPendingNewTargetEnemy = nullptr;
    return;
  }
  if ((s.quickTurn.IsTurning() && !s.schemeEightStopRecenterActive) ||
      !CanStartSchemeEightAutoTurn(false, false, false))
    return;
  s.schemeEightPendingNewTargetEnemy = nullptr;
  if (!StartSchemeEightAutoTurnToTarget(hero_->GetPlayerViewCamera(), target, "new target")) return;
  s.quickTurn.AttackTurnTarget = target;
  if (s.schemeEightHoldAfterKill) {
    // The held sequence adopts the new target.
    s.schemeEightHoldAfterKill = false;
    // The target must be stored before the direction is remembered, because that method reads it.
    // With the hold off, the tick follows the new enemy and sets the hold again once it is gone.
    s.schemeEightActionTarget = target;
    s.schemeEightActionHadTarget = true;
    RememberSchemeEightActionDirection();
  }
}

// ---- Ambush ----

void SchemeEightCameraTurns::OnSchemeEightEnemyAttackStarted(EnemyCharacter* enemy) {
  if (!enemy || !hero_->IsSchemeEightActive()) return;
  SchemeEightState& s = state();
  auto& times = s.schemeEightEnemyLastAttackTime;
  const auto it = times.find(enemy->GetInstanceID());
  // Has to be worked out before the entry is overwritten below. An enemy is fresh on its first
  // recorded attack or after a pause longer than the forget time, and so is an ID that now belongs
  // to another enemy. Since the time is renewed at each attack, a steady attacker does not become
  // fresh again.
  const bool fresh = it == times.end() || it->second.first.Get() != enemy ||
                     Now() - it->second.second > C::SCHEME_EIGHT_AMBUSH_TURN_FORGET_SECONDS;
  // Pruning may erase the entry the iterator points to, so the iterator must not be used after
  // this. Entries of living enemies stay, however many there are.
  if (times.size() > kAttackMemoryPruneSize)
    std::erase_if(times, [](const auto& entry) {
      const EnemyCharacter* e = entry.second.first.Get();
      return !e || !e->isAlive;
    });
  times[enemy->GetInstanceID()] = {enemy, Now()};
  hero_->RecordSchemeEightFoughtAttacker(enemy);

  if (!fresh || !C::SCHEME_EIGHT_AMBUSH_TURN || !enemy->isAlive) return;
  if (IsSchemeEightCombatEntryTurning() && IsSchemeEightCombatEntryTargetValid(s.quickTurn.AttackTurnTarget.Get()))
    return;
  if (hero_->freeMovement().IsSchemeEightMovementHeld() || !CanStartSchemeEightAutoTurn(false, false, false)) return;
  PlayerControls* c = hero_->controls.Get();
  const bool explicitTarget = c && c->HasExplicitSchemeEightTarget();
  EnemyCharacter* current = SchemeEightCurrentEnemyTarget();
  if (explicitTarget && current != enemy && SchemeEightTargetMemory::IsSchemeEightEnemyLiving(current)) return;
  // The combat-entry turn goes first.
  const EnemyCharacter* pending = s.schemeEightPendingCombatEntryEnemy.Get();
  // An enemy queued for its combat entry goes first, unless that entry would itself give way: with
  // an explicit living target other than the queued enemy it cannot start, and so it does not hold
  // back the ambush turn.
  if (pending && SchemeEightCombatEntryTurnEnabled() && IsSchemeEightCombatEntryTargetValid(pending) &&
      (!explicitTarget || !SchemeEightTargetMemory::IsSchemeEightEnemyLiving(current) || current == pending))
    return;
  if (ShouldSchemeEightAmbushTurnYield(C::SCHEME_EIGHT_AMBUSH_TURN_ONLY_WITHOUT_TARGET, current, enemy)) return;
  engine::Camera* camera = hero_->GetPlayerViewCamera();
  if (!camera) return;
  if (C::SCHEME_EIGHT_TURN_UNTIL_ENEMY_VISIBLE && IsSchemeEightEnemyCenterInView(camera, enemy)) return;
  StartSchemeEightAutoTurnToTarget(camera, enemy, "ambush");
}

}  // namespace game

// Whom an enemy fights: sides, provocation by hurt, pet taunts, the alert of the hero's
// projectiles, the aggro animation on first contact and the marking of targets in combat.
#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "player/PlayerController.h"
#include "schemeeight/EnemySchemeEightPursuit.h"
#include "stats/StatEventArgs.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

// Neither side friendly to the other, or one of the two confused.
bool MayFight(const CustomCharacter* self, const CustomCharacter* other) {
  // A missing or dead opponent is refused, while self is only tested for null. Past this line,
  // only a pair with both friendly flags set and nobody confused fails, so two monsters with
  // friendly false may fight each other.
  if (!self || !other || !other->isAlive) return false;
  return !(self->friendly && other->friendly) || self->confused || other->confused;
}

}  // namespace

void EnemyAIController::MarkTargetInCombat(CustomCharacter* target, EnemyCharacter* enemy) {
  if (!target) return;
  // Read before the flag is set, because the notice to the hero's controller below depends on the
  // change from out of combat to in combat. A target already fighting is marked again without a
  // second notice.
  const bool wasInCombat = target->IsInCombat();
  target->SetInCombat(true);
  // The hero's controller learns of a fight begun by a hostile, clear-headed monster.
  auto* hero = CustomCharacter::HeroOf(target);
  if (wasInCombat || !hero || !enemy || !enemy->isAlive || enemy->friendly || enemy->confused) return;
  if (PlayerController* controller = hero->Controller()) controller->OnSchemeEightCombatEntered(enemy);
}

void EnemyAIController::OnDamageReceived(Health* /*sender*/, const DamageReceivedEventArgs& args) {
  CustomCharacter* self = character.Get();
  if (!self) return;
  // Ends the wait for every kind of damage, even when no attacker is known. Hit counting and the
  // break-off of a retreat below leave out damage over time, so a lingering effect does not stop a
  // fleeing monster.
  waitEnded = true;
  if (args.AttackType != AttackType::DAMAGE_OVER_TIME) {
    ++hitReceivedCount;
    if (retreatActive) {
      retreatActive = false;
      retreatTarget = nullptr;
      path.clear();
    }
  }
  CustomCharacter* attacker = args.Attacker.Get();
  if (!attacker || !attacker->isAlive || attacker == self) return;
  attacker->SetInCombat(true);
  auto* attackerEnemy = CustomCharacter::EnemyOf(attacker);
  // A friendly monster counts as a pet only while it has a summon owner; other friendly monsters
  // can still become the target below, but they do not provoke.
  const bool heroOrPet = CustomCharacter::HeroOf(attacker) ||
                         (attackerEnemy && attackerEnemy->friendly && attackerEnemy->summonOwner);
  if (heroOrPet) {
    Provoke(attacker);
    if (canOpenDoors) doorOpeningProvoked = true;
  }
  CustomCharacter* chosen = nullptr;
  CustomCharacter* target = targetCharacter.Get();
  // A running taunt overrides the distance rule when somebody else strikes. A hit from the
  // taunting pet itself goes through the ordinary choice below.
  if (IsPetTauntActive() && attacker != petTauntBy.Get()) {
    chosen = petTauntBy.Get();
  } else if (!self->inCombat || !target ||
             (attacker != target && CustomUtils::Distance(self, attacker) < CustomUtils::Distance(self, target))) {
    // Reached when out of combat, without a target, or when the attacker is strictly nearer: with
    // the target at 5, an attacker at 3 takes over and one at 5 does not. If MayFight refuses the
    // attacker, chosen stays null and no attack order follows.
    if (MayFight(self, attacker)) chosen = attacker;
  } else if (target && MayFight(self, target)) {
    chosen = target;
  }
  if (chosen) AttackCharacter(chosen, false);
}

void EnemyAIController::Provoke(CustomCharacter* attacker) {
  CustomCharacter* self = character.Get();
  if (!self || self->friendly || self->confused) return;
  if (!attacker || !attacker->isAlive || !(CustomCharacter::HeroOf(attacker) || attacker->friendly)) return;
  // One slot only: a new attacker replaces the previous one, and each further hit restarts the
  // full time window.
  provokedBy = attacker;
  provokedUntil = Now() + CustomConstants::ENEMY_PROVOKED_HUNT_SECONDS;
}

// Expiry is just this time comparison; provokedBy stays set after the window closes, so test
// provocation here and not by the field.
bool EnemyAIController::IsProvokedBy(const CustomCharacter* other) const {
  return other && other == provokedBy.Get() && other->isAlive && Now() < provokedUntil;
}

void EnemyAIController::TauntByPet(EnemyCharacter* pet) {
  CustomCharacter* self = character.Get();
  if (!self || self->friendly || self->confused || !pet || !pet->isAlive) return;
  Provoke(pet);
  petTauntBy = pet;
  petTauntUntil = Now() + CustomConstants::ENEMY_PET_TAUNT_SECONDS;
  AttackCharacter(pet, false);
}

// Not a pure query: as soon as one condition fails, the taunt is dropped. A pet that strays beyond
// the maximum distance and returns before petTauntUntil therefore has to taunt again.
bool EnemyAIController::IsPetTauntActive() {
  CustomCharacter* self = character.Get();
  CustomCharacter* pet = petTauntBy.Get();
  if (pet && Now() < petTauntUntil && self && !self->confused && pet->isAlive && !pet->deathStarted && pet->friendly &&
      engine::Vec3::Distance(self->transform().position(), pet->transform().position()) <= PET_TAUNT_MAX_DISTANCE)
    return true;
  petTauntBy = nullptr;
  return false;
}

void EnemyAIController::AggroPetMeleeTarget() {
  EnemyCharacter* self = Character();
  if (!IsPet() || onlyRanged) return;
  auto* target = CustomCharacter::EnemyOf(targetCharacter.Get());
  // MayFight is asked from the target's side, since the target is the one to be turned on the pet;
  // it also rejects a null or dead self.
  if (!target || target->friendly || !target->isAlive || target->deathStarted || !MayFight(target, self)) return;
  // The taunt is stored in the target's controller, not in this one.
  if (auto* ai = CustomController::EnemyAIOf(target->controller.Get())) ai->TauntByPet(self);
}

void EnemyAIController::AlertProjectileImpact(PlayerCharacter* hero,
                                              const std::vector<engine::Ref<CustomCharacter>>& friendlies) {
  CustomCharacter* self = character.Get();
  if (!self || !self->isAlive || self->friendly || self->confused || !hero || !hero->isAlive) return;
  // Comes before the taunt check, so the provocation is recorded even when a pet's taunt keeps the
  // current target in place.
  Provoke(hero);
  if (IsPetTauntActive()) return;
  projectileAlertPlayer = hero;
  auto ownPet = [hero](const CustomCharacter* c) {
    const auto* pet = CustomCharacter::EnemyOf(c);
    return pet && pet->isAlive && pet->friendly && pet->summonOwner.Get() == hero;
  };
  CustomCharacter* kept = targetCharacter.Get();
  // Only the hero or one of this hero's living pets can be kept as the target; anyone else gives
  // way to the choice by distance.
  if (kept && kept != hero && !ownPet(kept)) kept = nullptr;
  CustomCharacter* candidate = kept;
  // The 0 for no kept target is never compared, because the hero is then taken unconditionally.
  // Strict comparisons favour the kept target on a tie: kept pet at 4, hero at 6 and another pet
  // at 3 gives the pet at 3.
  float best = kept ? CustomUtils::Distance(self, kept) : 0.0f;
  if (const float d = CustomUtils::Distance(self, hero); !candidate || d < best) candidate = hero, best = d;
  for (const auto& ref : friendlies) {
    CustomCharacter* c = ref.Get();
    if (!ownPet(c)) continue;
    if (const float d = CustomUtils::Distance(self, c); d < best) candidate = c, best = d;
  }
  if (!candidate) return;
  // Already hunting this candidate, so the current path and state are left undisturbed.
  if (candidate == targetCharacter.Get() && (currentState == State::ATTACKING || currentState == State::SEARCHING)) return;
  CellPtr cell = candidate->GetCellPosition();
  // Checked before the target, path and state change, so a candidate without a cell leaves the
  // present hunt whole.
  if (!cell) return;
  targetCharacter = candidate;
  path.clear();
  lastTargetPosition = cell;
  recalculatePath = false;
  self->SetInCombat(true);
  MarkTargetInCombat(candidate, Character());
  // Under free movement the alert gives the hunt a place to start from.
  if (candidate == hero && SchemeEightPursuit().IsSchemeEightHostilePursuer(hero)) RememberSchemeEightPlayer(hero);
  setCurrentState(State::SEARCHING);
  if (EnemyCharacter* enemy = Character(); enemy && !enemy->characterEnabled) enemy->EnableCharacter();
}

bool EnemyAIController::IsFirstAggro(CustomCharacter* target) {
  CustomCharacter* self = character.Get();
  if (!canAggro || !self || !target || self->confused || target->confused || aggroPlayed) return false;
  const bool calm = currentState == State::STANDING || currentState == State::PATROLLING ||
                    (currentState == State::RETURNING && !self->inCombat);
  if (!calm) return false;
  // A monster that cannot patrol reacts without a sight check or a roll. For the others the chance
  // is rolled only once the target is seen.
  return !canPatrol || (self->CanSee(target, true) && Probability::Roll(FIRST_AGGRO_CHANCE));
}

void EnemyAIController::Aggro() {
  CustomCharacter* self = character.Get();
  CharacterModel* model = self ? self->model.Get() : nullptr;
  if (model && !model->A__AGGRO.empty() && model->randomAggroCount > 0 && IsWalkAnimationOn()) {
    engine::Log::Info("STOP WALK AGGRO: '" + model->A__AGGRO + "' length=" + std::to_string(model->A__AGGRO.size()));
    if (self->state && self->state->currentState) self->state->currentState->skipIdleSetOnExit = true;
    EndWalkAnimation();
  }
  // Leaving here keeps aggroPlayed false, so the reaction can still be played on a later call,
  // even if the walk was stopped above.
  if (!self || !model || !self->idle) return;
  aggroPlayed = true;
  model->Animation_AGGRO_RANDOM();
  self->SetInCombat(true);
  if (CustomCharacter* target = targetCharacter.Get()) MarkTargetInCombat(target, Character());
}

// Fills an empty target slot only and never replaces a target; false means that nothing was
// changed.
bool EnemyAIController::SetInitialTarget(CustomCharacter* newTarget) {
  CustomCharacter* self = character.Get();
  if (!self || !Character() || targetCharacter || !newTarget || !self->isAlive || !newTarget->isAlive ||
      !MayFight(self, newTarget))
    return false;
  targetCharacter = newTarget;
  path.clear();
  lastTargetPosition = nullptr;
  recalculatePath = false;
  setCurrentState(State::ATTACKING);
  self->SetInCombat(true);
  MarkTargetInCombat(newTarget, Character());
  return true;
}

void EnemyAIController::ClearTargetedAlliesWhenNotConfused() {
  CustomCharacter* self = character.Get();
  CustomCharacter* target = targetCharacter.Get();
  // Equal friendly flags cover two hostile monsters as well as two friendly ones. While either is
  // still confused the target stays, so this takes effect only after the confusion has ended on
  // both sides.
  if (!self || !target || target->friendly != self->friendly || target->confused || self->confused) return;
  targetCharacter = nullptr;
  path.clear();
  currentState = State::PATROLLING;
}

}  // namespace game

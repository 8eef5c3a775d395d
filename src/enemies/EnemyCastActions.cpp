// The cast family (casts, the self-heal and the raising of corpses) and the charge.
#include <algorithm>
#include <cstdlib>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomStateMachine.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "combat/CustomProjectileSpell.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyAbilityComponents.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyStats.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/CustomUtils.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"
#include "types/Orientation.h"

namespace game {

// ---- Casts ----

void EnemyCastSpellAction::Start() {
  CompleteLookups();
  player = CharacterManager::GetPlayerCharacter();
  // The animation events of every cast kind name the cast.
  className = "EnemyCastSpellAction";
}

bool EnemyCastSpellAction::IsUsableNow() {
  CompleteLookups();
  // A cast whose animation cannot play would never end: it counts as unusable.
  return isActiveAndEnabled() && IsReady() && HasAnimationTrigger();
}

// The two range flags are independent: a cast with both set works at any range, one with neither
// set is never chosen.
bool EnemyCastSpellAction::CanUse(bool enemyInMeleeRange) {
  if (!IsUsableNow() || !IsCasterAlive()) return false;
  return (usableInDistantRange && !enemyInMeleeRange) || (usableInMeleeRange && enemyInMeleeRange);
}

void EnemyCastSpellAction::StartAction() {
  CompleteLookups();
  if (!character || !attack || !HasAnimationTrigger()) return;
  BeginCasterAction(false);
  // Without a projectile template no launch will start the refresh, so it starts with the action.
  // With a template it waits for ShootProjectileWithName, and a cast broken off before the launch
  // does not use up its refresh.
  if (!spellTemplate) StartRefresh();
}

void EnemyCastSpellAction::ShootProjectileWithName(const std::string& name) {
  CompleteLookups();
  // The event names the action it is meant for, and other names are ignored. The caster is checked
  // again because it may have died between the start of the animation and the launch.
  if (name != className || !IsCasterAlive() || !spellTemplate || !attack) return;
  engine::SceneObject* launched = Launch(spellTemplate.Get(), spawnTransform.Get());
  auto* spell = launched ? launched->GetComponent<CustomProjectileSpell>() : nullptr;
  if (!spell) return;
  spell->sourceCharacter = character;
  // The spell gets its own copy of the attack, so it does not share the object held by the
  // ability.
  spell->attack = attack->Clone();
  // Runs before Init so that the projectile speed is already in place when the spell is
  // initialised.
  AfterCreateSpell(*spell);
  spell->Init();
  StartRefresh();
  if (TestsFirstContact()) ApplySchemeEightFirstContact(*launched, spawnTransform.Get());
}

void EnemyCastSpellAction::AfterCreateSpell(CustomProjectileSpell& spell) { spell.projectileSpeed = projectileSpeed; }

// Ends the ranged attack. ResolveSchemeEightRouteKeep holds a kept route for as long as
// rangedAttackStarted is set, so the flag has to be cleared here for the monster to walk on.
void EnemyCastSpellAction::EndShootAction() {
  CustomCharacter* caster = character.Get();
  if (!caster) return;
  if (CharacterModel* model = caster->model.Get()) model->ShowMainWeapon();
  caster->rangedAttackStarted = false;
}

// ---- Self-heal ----

bool EnemyHealSpellAction::HandleAnimationEvent(const std::string& functionName, const std::string& argument) {
  if (functionName == "HealSelf") {
    HealSelf();
    return true;
  }
  return EnemyAbilityBase::HandleAnimationEvent(functionName, argument);
}

bool EnemyHealSpellAction::CanUse(bool enemyInMeleeRange) {
  // The base check comes first because it covers the caster, which is dereferenced right after it.
  if (!EnemyCastSpellAction::CanUse(enemyInMeleeRange)) return false;
  CharacterStats* stats = character->Stats();
  const Health* health = stats ? stats->HealthStat() : nullptr;
  // Health exactly at the threshold already allows the heal. Missing stats or health make the cast
  // unusable.
  return health && health->CurrentHealthPercent() <= maxHealthPercentForActivation;
}

void EnemyHealSpellAction::HealSelf() {
  CustomCharacter* caster = character.Get();
  // The attack's damage percentage serves as the amount healed: a value of 25 is passed to
  // HealPercent as 25.
  if (caster && attack) caster->HealPercent(static_cast<float>(attack->damagePercentage));
}

// ---- Raising corpses ----

bool ResurrectMinionAction::HandleAnimationEvent(const std::string& functionName, const std::string& argument) {
  if (functionName == "ResurrectMinion") {
    ResurrectMinion();
    return true;
  }
  return EnemyAbilityBase::HandleAnimationEvent(functionName, argument);
}

bool ResurrectMinionAction::CanUse(bool /*enemyInMeleeRange*/) {
  // Range and the caster's state do not matter, only a corpse to raise.
  if (!IsUsableNow() || !CharacterManager::IsInstanceSet()) return false;
  if (!player) player = CharacterManager::GetPlayerCharacter();
  // The list is rebuilt at each call and read later by ResurrectMinion, so the corpses raised are
  // those found by the latest check.
  ressurectableCorpses.clear();
  for (EnemyCharacter* corpse :
       CharacterManager::Instance().GetVisibleRessurectableEnemyCorpses(character.Get(), player.Get()))
    ressurectableCorpses.emplace_back(corpse);
  return !ressurectableCorpses.empty();
}

// Tested when the animation event fires and not only when the action is chosen, since someone may
// have stepped onto the corpse's cell in the meantime.
bool ResurrectMinionAction::IsCorpseRaisable(EnemyCharacter& corpse) const {
  if (!corpse.IsRessurectable()) return false;
  DataModel* grid = DataModel::InstanceIfSet();
  const Cell* cell = grid ? grid->GetCellAtPosition(corpse.lastVectorPosition) : nullptr;
  if (DataModel::IsCellOccupied(cell)) return false;
  // Under free movement a stepping enemy's reserved cell is no room either.
  return !CustomUtils::IsFreeMovement(player.Get()) || !EnemyAIController::IsSchemeEightCellReserved(cell);
}

void ResurrectMinionAction::ResurrectMinion() {
  EnemyCharacter* corpse = nullptr;
  // Takes the first corpse in list order that can still be raised. The references may have gone
  // empty since CanUse filled the list, hence the null test.
  for (const auto& ref : ressurectableCorpses)
    if (EnemyCharacter* candidate = ref.Get(); candidate && IsCorpseRaisable(*candidate)) {
      corpse = candidate;
      break;
    }
  // With no corpse left the method ends before StartRefresh, so a failed raising costs no refresh.
  if (!corpse) return;
  // The corpse is withdrawn from both the flag and the registry list before the new character
  // appears, so it cannot be raised a second time.
  corpse->ressurectable = false;
  if (CharacterManager::IsInstanceSet()) {
    auto& corpses = CharacterManager::Instance().corpseCharacters;
    corpses.erase(std::remove_if(corpses.begin(), corpses.end(),
                                 [corpse](const engine::Ref<CustomCharacter>& c) { return c.Get() == corpse; }),
                  corpses.end());
  }
  const engine::Vec3 at = corpse->transform().position();
  // The position is snapped to multiples of two on the ground plane and keeps its height: x = 5.2
  // lies 1.2 from 4 and 0.8 from 6, so it becomes 6.
  const engine::Vec3 spawnAt{CustomUtils::ClosestDivisibleByTwo(at.x), at.y, CustomUtils::ClosestDivisibleByTwo(at.z)};
  Orientation facing = corpse->targetOrientation;
  const bool gridFacing = facing == Orientation::NORTH || facing == Orientation::EAST || facing == Orientation::WEST ||
                          facing == Orientation::SOUTH;
  // A corpse whose facing is not one of the four grid directions takes the opposite of the
  // player's orientation instead.
  if (!gridFacing) facing = OrientationMethods::GetOpposite(player ? player->orientation : Orientation::CENTER);
  const engine::Quat rotation = engine::Quat::Euler(0.0f, OrientationMethods::GetRotationDegree(facing), 0.0f);
  engine::SceneObject& raisedObject =
      engine::Runtime::Current().Instantiate(*corpse->resurrectedCharacterTemplate, spawnAt, rotation);
  auto* raised = raisedObject.GetComponent<CustomCharacter>();
  if (auto* enemy = CustomCharacter::EnemyOf(raised)) {
    // What is raised gives neither loot nor experience.
    if (EnemyStats* stats = enemy->Stats()) {
      stats->dropForbidden = true;
      stats->experience = 0;
    }
  }
  if (raised) raised->SetSpawnPosition();
  if (const engine::SceneObject* smoke = smokeTemplate.Get()) {
    engine::SceneObject& cloud = engine::Runtime::Current().Instantiate(*smoke, spawnAt, engine::Quat::identity());
    if (auto* particles = cloud.GetComponent<engine::ParticleSystem>()) particles->Play();
    CustomUtils::DestroyAndNullObject(&cloud, SMOKE_LIFETIME_SECONDS);
  }
  if (!spawnSound.empty())
    if (CharacterModel* model = character ? character->model.Get() : nullptr) model->PlayNoPosition(spawnSound);
  // Switched off only at the end, after its position, facing and template have been used.
  corpse->sceneObject().SetActive(false);
  StartRefresh();
}

// ---- Charge ----

EnemyCharacter* EnemyChargeAction::Caster() const { return CustomCharacter::EnemyOf(character.Get()); }

bool EnemyChargeAction::HandleAnimationEvent(const std::string& functionName, const std::string& /*argument*/) {
  if (functionName != "StartCharge") return false;
  StartCharge();
  return true;
}

bool EnemyChargeAction::IsPlayerBeyondMinimumDistance() const {
  EnemyCharacter* caster = Caster();
  if (!caster || !CharacterManager::IsInstanceSet()) return false;
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  if (!hero) return false;
  const Cell* own = caster->GetCellPosition();
  const Cell* heroCell = hero->GetCellPosition();
  if (!own || !heroCell) return false;
  // Distance is the larger of the two axis differences, so a diagonal cell counts as one. From
  // (2,3) to (5,4) it is max(3, 1) = 3, which passes a minimum of 2 but not one of 3, as the
  // comparison is strict.
  return std::max(std::abs(own->dataX - heroCell->dataX), std::abs(own->dataY - heroCell->dataY)) >
         MinimumPlayerChargeDistanceInCells;
}

bool EnemyChargeAction::CanUse() {
  CompleteLookups();
  EnemyCharacter* caster = Caster();
  // A caster that is held, disabled or in the middle of a step cannot start a run.
  if (!caster || !IsReady() || caster->rooted || caster->stunned || caster->frozen || caster->confused ||
      caster->movementStarted)
    return false;
  return IsPlayerBeyondMinimumDistance() && caster->CanCharge();
}

void EnemyChargeAction::StartAction() {
  CompleteLookups();
  EnemyCharacter* caster = Caster();
  // The distance is tested again here, as the hero may have come closer since CanUse.
  if (!caster || !IsPlayerBeyondMinimumDistance()) return;
  // Under free movement the run is committed to its target (heading, line and destination)
  // before anything starts.
  if (EnemyAIController* ai = caster->Controller();
      ai && ai->IsFreeMovementEnemyCharge() && !ai->CommitSchemeEightEnemyCharge(ai->targetCharacter.Get())) {
    // Both flags are cleared when no run can be committed, otherwise the enemy would stay marked
    // as attacking with no animation to end it.
    caster->chargeRequested = false;
    caster->attackStarted = false;
    return;
  }
  caster->chargeRequested = true;
  CharacterModel* model = caster->model.Get();
  engine::Animator* animator = model ? model->animator.Get() : nullptr;
  if (animator && animator->runtimeAnimatorController()) {
    // A trigger left set from an earlier charge would fire at once, so both are cleared before the
    // new one is set.
    if (HasAnimationTrigger(caster, model->A__CHARGE_START)) animator->ResetTrigger(model->A__CHARGE_START);
    if (HasAnimationTrigger(caster, model->A__CHARGE_CANCEL)) animator->ResetTrigger(model->A__CHARGE_CANCEL);
  }
  if (model && caster->idle && model->IsAnimationStarted(CustomController::WALK_FORWARD_LOGGING_NAME))
    model->AnimationEnd(CustomController::WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);
  caster->SetIdle(false);
  caster->usedAttack = attack;
  if (attack) caster->lastUsedSkill = attack->skill;
  PlayStartSound(*caster);
  // Without a usable start trigger no animation event would ever call StartCharge, so the run
  // begins directly.
  if (!model || !HasAnimationTrigger(caster, model->A__CHARGE_START)) {
    StartCharge();
    return;
  }
  model->AnimationTrigger(model->A__CHARGE_START);
}

void EnemyChargeAction::StartCharge() {
  EnemyCharacter* caster = Caster();
  EnemyAIController* ai = caster ? caster->Controller() : nullptr;
  if (!ai) return;
  // The target may have moved during the wind-up, so a committed run is checked once more before
  // the enemy leaves its cell.
  const bool outOfRange = ai->IsFreeMovementEnemyCharge() && !ai->IsCommittedSchemeEightEnemyChargeTargetInRange();
  if (IsPlayerBeyondMinimumDistance() && !outOfRange && ai->CanMoveForward()) {
    // The refresh starts only when the run really begins. A charge that ends in Cancel leaves the
    // ability ready.
    StartRefresh();
    // The state being left must not set the enemy idle on its way out: SetIdle clears
    // attackStarted and resets the model's triggers, which would break into the charge.
    if (CustomStateBehavior* current = caster->state->currentState) current->skipIdleSetOnExit = true;
    ai->ChargeForward(true);
    return;
  }
  Cancel();
}

void EnemyChargeAction::Cancel() {
  EnemyCharacter* caster = Caster();
  if (EnemyAIController* ai = caster ? caster->Controller() : nullptr) ai->CancelCharge();
  // Cleared even when there is no controller to cancel the charge, so the enemy is not left marked
  // as attacking.
  if (caster) caster->attackStarted = false;
}

}  // namespace game

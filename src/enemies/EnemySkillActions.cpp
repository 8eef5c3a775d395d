// The skill actions of the heroes' kind that monsters use: a throw as one of their shots, and the
// wait of a monster that does nothing until it is hurt.
#include "characters/CustomCharacter.h"
#include "combat/CustomAction.h"
#include "combat/CustomAttack.h"
#include "combat/CustomShootProjectileActions.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyAbilityComponents.h"
#include "foundation/CustomUtils.h"

namespace game {

// ---- A throw as a shot ----

void EnemySkillAction::CompleteLookups() {
  EnemyShootProjectileAction::CompleteLookups();
  CustomUtils::TakeOwnPart(sceneObject(), action);
  if (auto* shot = dynamic_cast<CustomShootProjectileAction*>(action.Get()))
    CustomUtils::TakeOwnPart(sceneObject(), shot->spawnTransform);
}

bool EnemySkillAction::CanUse() {
  if (!EnemyShootProjectileAction::CanUse()) return false;
  CustomAction* a = action.Get();
  return a && a->ActionPossible();
}

void EnemySkillAction::StartAction() {
  CompleteLookups();
  CustomCharacter* caster = character.Get();
  CustomAction* a = action.Get();
  if (!caster || !attack || !a || !HasAnimationTrigger()) return;
  HoldCasterFacing();
  caster->usedAttack = attack;
  caster->lastUsedSkill = attack->skill;
  caster->rangedAttackStarted = true;
  PlayStartSound(*caster);
  if (!a->StartAction()) caster->rangedAttackStarted = false;
}

void EnemySkillAction::ShootProjectileWithName(const std::string& name) {
  CompleteLookups();
  CustomAction* a = action.Get();
  if (name != className || !IsCasterAlive() || !a) return;
  a->ShootProjectile();
  StartRefresh();
}

// ---- The wait ----

bool EnemyAIController::IsWaiting() {
  CustomAction* wait = waitAction.Get();
  return wait && !waitEnded && wait->isActiveAndEnabled() && wait->ActionPossible();
}

bool EnemyAIController::Wait() {
  if (!IsWaiting()) return false;
  waitAction->StartAction();
  return true;
}

}  // namespace game

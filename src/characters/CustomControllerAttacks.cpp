// The base controller's attack hit and ranged start, shared by the hero's and the enemies'
// controllers.
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "combat/CustomAttack.h"
#include "foundation/CustomUtils.h"

namespace game {

// Strikes whoever the forward collider finds, with no test of facing or reach. The attacker
// itself, the dead and friends count as a miss, and a miss leaves lastAttackHitTarget as it was.
AttackResult CustomController::AttackHitBonusPercent(std::int32_t damagePercentageBonus) {
  CustomCharacter* c = character.Get();
  engine::Collider* zone = forwardCollider.Get();
  if (!c || !zone || !c->usedAttack) return AttackResult::NONE;
  CustomCharacter* target = CustomUtils::GetCharacterInHitzone(zone);
  if (!target || target == c || !target->isAlive || CustomUtils::IsFriendlyPair(c, target)) return AttackResult::NONE;
  lastAttackHitTarget = target;
  return target->ReceiveDamage(c, damagePercentageBonus, 0, c->usedAttack->IsRanged(), c->usedAttack->hitType);
}

bool CustomController::RangedAttack() {
  CustomCharacter* c = character.Get();
  // Everything is tested before anything is written, so a refused call leaves the character
  // unchanged. The attack is cloned next, so basicRangedAttack must exist by then.
  if (!c || !c->idle || !basicRangedAttack) return false;
  c->usedAttack = basicRangedAttack->Clone();
  c->lastUsedSkill = c->usedAttack->skill;
  c->SetIdle(false);
  c->rangedAttackStarted = true;
  if (CharacterModel* model = c->model.Get()) model->AnimationTrigger(model->A__RANGED_ATTACK_START);
  return true;
}

}  // namespace game

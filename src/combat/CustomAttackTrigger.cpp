#include "combat/CustomAttackTrigger.h"

#include "characters/CustomCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "foundation/Probability.h"

namespace game {

void CustomAttackTrigger::Init(CustomCharacter* source, CustomCharacter* target, const CustomAttack* hitAttack,
                               AttackResult hitResult) {
  sourceCharacter = source;
  targetCharacter = target;
  attack = hitAttack ? std::make_shared<const CustomAttack>(*hitAttack) : nullptr;
  result = hitResult;
}

void CustomAttackTrigger::Trigger() {
  if (executeOnlyOnHit && !AttackUtils::Hit(result)) return;
  CustomTrigger::Trigger();
}

bool CustomAttackTrigger::TriggerAction() {
  float now = engine::Time::time();
  if (now - lastTriggeredTime < cooldownInSec) return false;
  if (!Probability::Roll(precentageChance)) return false;
  if (!DoEffect()) return false;
  lastTriggeredTime = now;
  return true;
}

}  // namespace game

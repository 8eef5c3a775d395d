#include "combat/CustomAttackTrigger.h"

#include "characters/CustomCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "foundation/Probability.h"
#include "platform/scheduler/Scheduler.h"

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
  // A run that waits out a delay acts on its own hit, not on a later one that reused the trigger.
  struct Run {
    engine::Ref<CustomCharacter> source, target;
    std::shared_ptr<const CustomAttack> attack;
    AttackResult result;
  };
  Run run{sourceCharacter, targetCharacter, attack, result};
  platform::Scheduler::RunBound(TriggerRoutine([this, run] {
                                  sourceCharacter = run.source;
                                  targetCharacter = run.target;
                                  attack = run.attack;
                                  result = run.result;
                                }),
                                sceneObject());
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

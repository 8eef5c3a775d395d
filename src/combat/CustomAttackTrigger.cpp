/*
 * Runs the extra effects an attack sets off when it touches its target. Init stores the hit,
 * Trigger filters it by result and starts a routine with its own snapshot, and TriggerAction
 * applies cooldown and chance before calling the subclass's DoEffect. The fields are shared
 * between runs, so each run writes its snapshot back into them before acting.
 */
#include "combat/CustomAttackTrigger.h"

#include "characters/CustomCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "engine/core/Log.h"
#include "stats/CharacterStats.h"
#include "ui/screens/GuiManager.h"
#include "foundation/Probability.h"
#include "platform/scheduler/Scheduler.h"

namespace game {

void CustomAttackTrigger::Init(CustomCharacter* source, CustomCharacter* target, const CustomAttack* hitAttack,
                               AttackResult hitResult) {
  sourceCharacter = source;
  targetCharacter = target;
  // Copied because hit handlers may change the attack record in place afterwards.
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
  // The cooldown is tested before the roll, and a failed roll or effect leaves the timestamp
  // alone, so the next hit may try again at once.
  if (now - lastTriggeredTime < cooldownInSec) return false;
  if (!Probability::Roll(precentageChance)) return false;
  if (!DoEffect()) return false;
  lastTriggeredTime = now;
  return true;
}

bool DamageOverTimeAttackTrigger::DoEffect() {
  CustomCharacter* source = sourceCharacter.Get();
  CustomCharacter* target = targetCharacter.Get();
  CharacterStats* stats = source ? source->Stats() : nullptr;
  if (!stats || !target) return false;
  const bool ranged = attack && AttackUtils::IsRanged(attack->attackType);
  const std::int32_t base = ranged ? stats->RangedDamage() : stats->MeleeDamage();
  engine::Log::Info("DamageOverTimeAttackTrigger applied with chance " + std::to_string(precentageChance));
  // The total is cut to a whole number: a modifier of 0.5 on a base of 25 gives 12.5, hence 12.
  // Over a duration of 5 that makes ticks of 2.4.
  const float total = static_cast<float>(static_cast<std::int32_t>(dmgModifier * static_cast<float>(base)));
  engine::SpritePtr icon = GuiManager::IsInstanceSet() ? GuiManager::Instance().GetIcon(dmgType) : nullptr;
  // No combo bonuses, no tick at the moment of the hit and no critical hits.
  std::make_shared<DamageOverTimeEffect>(icon, source, target, total, 0, 0, dmgDuration, false, dmgType, false)
      ->ApplyEffect();
  return true;
}

bool HealSelfAttackTrigger::DoEffect() {
  CustomCharacter* source = sourceCharacter.Get();
  if (!source || !source->isAlive) return false;
  source->HealPercent(healPercent);
  return true;
}

}  // namespace game

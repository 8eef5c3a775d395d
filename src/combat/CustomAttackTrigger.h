#pragma once
// A trigger an attack lists and runs after its hit lands: it fires by chance, with a cooldown,
// and only on hits unless told otherwise.
#include <cstdint>
#include <memory>

#include "types/AttackDamageType.h"
#include "types/AttackResult.h"
#include "world/CustomTrigger.h"

namespace game {

class CustomAttack;
class CustomCharacter;

class CustomAttackTrigger : public CustomTrigger {
 public:
  std::int32_t precentageChance = 100;
  float cooldownInSec = 0.0f;
  engine::Ref<CustomCharacter> sourceCharacter;
  engine::Ref<CustomCharacter> targetCharacter;
  // A copy of the attack that hit (the run may act after the attack record changed).
  std::shared_ptr<const CustomAttack> attack;
  AttackResult result = AttackResult::HIT;
  bool executeOnlyOnHit = true;
  float lastTriggeredTime = 0.0f;

  // Stores the values of the hit for the next run.
  void Init(CustomCharacter* source, CustomCharacter* target, const CustomAttack* hitAttack, AttackResult hitResult);
  // The trigger routine, unless it fires only on hits and the result is not one.
  void Trigger() override;
  // The cooldown, the chance, then the effect; the cooldown restarts only when all succeed.
  bool TriggerAction() override;
  // The kind's effect; true when it took place.
  virtual bool DoEffect() = 0;
};

// Puts a damage-over-time effect of the element on the target: a share of the source's melee
// damage (ranged damage for a ranged attack) spread over the duration.
class DamageOverTimeAttackTrigger : public CustomAttackTrigger {
 public:
  float dmgModifier = 1.0f;
  float dmgDuration = 5.0f;
  AttackDamageType dmgType = AttackDamageType::PHYSICAL;
  bool DoEffect() override;
};

// Heals the source by a percentage of its maximum health; nothing for a missing or dead source.
class HealSelfAttackTrigger : public CustomAttackTrigger {
 public:
  float healPercent = 2.0f;
  bool DoEffect() override;
};

}  // namespace game

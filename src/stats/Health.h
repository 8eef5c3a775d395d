#pragma once
// The vital that holds a character's hit points. Besides its own bookkeeping it carries the
// events through which the game learns about damage, avoided hits and healing, the per-class
// growth with the hero's level, the hero's regeneration step and healing. Every hit of the game
// ends in ReceiveDamage on the target's health vital.
#include <cstdint>
#include <string>

#include "types/AttackDamageType.h"
#include "types/AttackResult.h"
#include "types/AttackType.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "stats/RPGStat.h"
#include "stats/StatEventArgs.h"

namespace engine {
class Transform;
}

namespace game {

class CustomAttack;
class CustomCharacter;
class PlayerCharacter;

// One incoming hit, written with designated initialisers at the call site:
//   health.ReceiveDamage({.sourceCharacter = hero, .targetCharacter = enemy, .amount = 40,
//                         .canCrit = true, .attackType = AttackType::MELEE_ATTACK});
// A field left out gives the plainest hit: no attacker, nothing that may crit, be dodged or be
// blocked, not ranged, a physical melee blow without an attack record.
struct DamageRequest {
  CustomCharacter* sourceCharacter = nullptr;  // the attacker; none for traps and other sourceless damage
  CustomCharacter* targetCharacter = nullptr;  // the character that owns the health vital
  std::int32_t amount = 0;                     // before the target's defences
  bool canCrit = false;
  std::int32_t critBonus = 0;  // percent points added to the attacker's critical chance
  bool canAvoid = false;
  bool canBlock = false;
  // Delivered at range: chooses the weapon for lifesteal, rules out reflection, allows the ranged cap.
  bool isRanged = false;
  AttackDamageType damageType = AttackDamageType::PHYSICAL;
  AttackType attackType = AttackType::MELEE_ATTACK;
  const CustomAttack* attack = nullptr;  // only its name is read
};

class Health : public RPGVital {
 public:
  Health();

  engine::Event<Health*, const DamageReceivedEventArgs&> OnDamageReceived;
  engine::Event<Health*, const AvoidDamageEventArgs&> OnAvoidDamage;
  // Healing carries its record; a regeneration step raises it with none.
  engine::Event<Health*, const HealingReceivedEventArgs*> OnHealingReceived;
  // Flat hit points added by every regeneration step; saved with the hero.
  std::int32_t healthRegeneration = 1;
  engine::Ref<PlayerCharacter> player;

  std::int32_t MaxHealth() const { return LimitValue(StatValue()); }
  std::int32_t CurrentHealth() const { return LimitValue(StatCurrentValue()); }
  bool IsAtFullHealth() const { return StatCurrentValue() >= StatValue(); }
  bool IsAlive() const { return StatCurrentValue() > 0; }
  // 0 to 1; 0 for a full value of 0.
  float CurrentHealthPercent() const;
  std::string ToString() const override;

  // The level part grows by the class's amount per level above the first.
  void ScaleStat(std::int32_t level, CustomCharacter* character) override;
  // One regeneration step of the hero, once a second while alive.
  void RegenerateHealth(CustomCharacter* character);
  // Nothing unless the target is present and alive; the event carries the amount asked for.
  void Heal(CustomCharacter* targetCharacter, std::int32_t amount);

  // Resolves one incoming hit on this vital: block, dodge, weakness and resistance, armour, skill
  // and item effects, critical hits, the enemy power level, caps, the damage itself, the
  // attacker's rewards, the kill, the events and the target's passive reactions.
  // The source transform (may be none) is only read by the facing test of a block.
  AttackResult ReceiveDamage(engine::Transform* sourceTransform, const DamageRequest& request);
  // The same with the attacker's transform as the source of the hit, none without a present attacker.
  AttackResult ReceiveDamage(const DamageRequest& request);
};

}  // namespace game

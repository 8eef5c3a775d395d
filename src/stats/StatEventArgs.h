#pragma once
// The argument records of the stat events. A raiser fills one per raise through its constructor;
// subscribers read it during the raise only.
#include <cstdint>

#include "types/AttackType.h"
#include "engine/core/Object.h"

namespace game {

class CustomCharacter;

// Names an avoided hit. Hit resolution raises Block and Dodge only.
enum class AvoidType : std::int32_t { None = 0, Parry = 1, Dodge = 2, Block = 3 };

struct DamageReceivedEventArgs {
  DamageReceivedEventArgs(CustomCharacter* attacker, std::int32_t damageReceived, float criticalHitModifier,
                          float rolledCriticalHitModifier, bool isAlive, bool weak, bool strong,
                          game::AttackType attackType);

  // Damage taken after every reduction, bonus and cap (the reduced damage of a broken block).
  std::int32_t DamageReceived;
  // Multiplier applied for a critical hit, the hero's critical-damage item included; 1 otherwise.
  float CriticalHitModifier;
  // Multiplier the critical roll produced before items (1.5, 2.0 or 2.5; 1 otherwise).
  float RolledCriticalHitModifier;
  engine::Ref<CustomCharacter> Attacker;
  bool IsAlive;
  game::AttackType AttackType;
  // The target resists the damage type.
  bool Weak;
  // The target is weak to the damage type.
  bool Strong;
};

struct AvoidDamageEventArgs {
  AvoidDamageEventArgs(CustomCharacter* sourceCharacter, CustomCharacter* targetCharacter, game::AvoidType avoidType);

  game::AvoidType AvoidType;
  engine::Ref<CustomCharacter> SourceCharacter;
  engine::Ref<CustomCharacter> TargetCharacter;
};

// Names no field: the attacker is not kept.
struct AttackPerformedEventArgs {
  explicit AttackPerformedEventArgs(CustomCharacter* /*attacker*/) {}
};

struct HealingReceivedEventArgs {
  explicit HealingReceivedEventArgs(std::int32_t healingReceived) : HealingReceived(healingReceived) {}
  std::int32_t HealingReceived;
};

struct AbsorbDepletedEventArgs {
  explicit AbsorbDepletedEventArgs(std::int32_t absorbAmountRemovedSinceLastRegenerate)
      : AbsorbAmountRemovedSinceLastRegenerate(absorbAmountRemovedSinceLastRegenerate) {}
  std::int32_t AbsorbAmountRemovedSinceLastRegenerate;
};

struct EnergyRegainedEventArgs {
  explicit EnergyRegainedEventArgs(std::int32_t energyRegained) : EnergyRegained(energyRegained) {}
  std::int32_t EnergyRegained;
};

struct RPGExpGainEventArgs {
  explicit RPGExpGainEventArgs(std::int32_t expGained) : ExpGained(expGained) {}
  std::int32_t ExpGained;
};

struct RPGLevelChangeEventArgs {
  RPGLevelChangeEventArgs(std::int32_t newLevel, std::int32_t oldLevel) : NewLevel(newLevel), OldLevel(oldLevel) {}
  std::int32_t NewLevel;
  std::int32_t OldLevel;
};

}  // namespace game

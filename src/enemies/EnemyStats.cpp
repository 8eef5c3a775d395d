#include "enemies/EnemyStats.h"

#include <string>

#include "dungeon/LevelManager.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "stats/StatMath.h"

namespace game {

namespace {
std::string DamageTypeName(AttackDamageType type) {
  switch (type) {
    case AttackDamageType::NONE: return "NONE";
    case AttackDamageType::PHYSICAL: return "PHYSICAL";
    case AttackDamageType::BLEED: return "BLEED";
    case AttackDamageType::FIRE: return "FIRE";
    case AttackDamageType::LIGHTNING: return "LIGHTNING";
    case AttackDamageType::WATER: return "WATER";
    case AttackDamageType::ARCANE: return "ARCANE";
    case AttackDamageType::HEAL: return "HEAL";
    case AttackDamageType::POISON: return "POISON";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}
}  // namespace

EnemyCharacter* EnemyStats::Enemy() {
  if (!enemy) enemy = GetComponent<EnemyCharacter>();
  return enemy.Get();
}

void EnemyStats::ConfigureStats() {
  Enemy();
  Health* healthStat = CreateOrGetStat<Health>(RPGStatType::Health);
  healthStat->SetStatBaseValue(health);
  healthStat->SetCurrentValueToMax();
  CreateOrGetStat<Absorb>(RPGStatType::Absorb);
  CreateOrGetStat<Armor>(RPGStatType::Armor)->SetRealBaseValue(armor * 10);
  const std::int32_t spread = TruncToInt(static_cast<float>(damage) * RANGE);
  const std::int32_t low = damage - spread;
  const std::int32_t high = limitDamageRange ? damage : damage + spread;
  CreateOrGetStat<Damage>(RPGStatType::MinMeleeDamage)->SetRealBaseValue(low);
  CreateOrGetStat<Damage>(RPGStatType::MaxMeleeDamage)->SetRealBaseValue(high);
  CreateOrGetStat<Damage>(RPGStatType::MinRangedDamage)->SetRealBaseValue(low);
  CreateOrGetStat<Damage>(RPGStatType::MaxRangedDamage)->SetRealBaseValue(high);
  CreateOrGetStat<CriticalChance>(RPGStatType::CriticalChance)->SetRealBaseValue(0);
  CreateOrGetStat<Dodge>(RPGStatType::Dodge)->SetRealBaseValue(0);
  CreateOrGetStat<class MagicResistance>(RPGStatType::MagicResistance)->SetRealBaseValue(magicResistance);
}

float EnemyStats::MagicResistanceDamageReductionMultiplier(AttackDamageType damageType) {
  const EnemyCharacter* character = enemy.Get();
  if (!character) return 1.0f;
  // A frozen enemy resists fire only, whatever it resists otherwise.
  const bool resisted = character->frozen ? damageType == AttackDamageType::FIRE
                                          : magicResistantAgainst != AttackDamageType::NONE &&
                                                magicResistantAgainst == damageType;
  if (!resisted) return 1.0f;
  const DifficultySetting* setting = LevelManager::GetCurrentDifficulty();
  const float r = setting ? setting->magicRessistModifier : 1.0f;
  class MagicResistance* resistance = MagicResistanceStat();
  const auto value = static_cast<float>(resistance ? resistance->Value() : 0);
  const float result = 1.0f - r * value / 100.0f;
  engine::Log::Info("Damage type " + DamageTypeName(damageType) + " resisted, multiplier: " + std::to_string(result));
  return result;
}

float EnemyStats::MagicWeaknessDamageIncreaseMultiplier(AttackDamageType damageType) {
  const EnemyCharacter* character = Enemy();
  if (damageType == AttackDamageType::NONE || damageType == AttackDamageType::PHYSICAL || !character) return 1.0f;
  // A frozen enemy is weak to lightning only.
  const bool weak = character->frozen ? damageType == AttackDamageType::LIGHTNING
                                      : magicWeaknessAgainst != AttackDamageType::NONE && magicWeaknessAgainst == damageType;
  if (!weak) return 1.0f;
  const float result = 1.0f + static_cast<float>(magicWeakness) / 100.0f;
  engine::Log::Info("Damage type " + DamageTypeName(damageType) + " is more damaging because of weakness, multiplier: " +
                    std::to_string(result));
  return result;
}

}  // namespace game

#pragma once
// The stat collection of a game character: one cached accessor per stat kind the game uses and
// the small derived values combat asks for (damage rolls, armour reduction, resistance
// multipliers, full-health tests). Hero and enemy collections derive from it and create the stats.
#include <cstdint>
#include <string>

#include "types/AttackDamageType.h"
#include "stats/Absorb.h"
#include "stats/CriticalChance.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "stats/RPGStatCollection.h"
#include "stats/StatClasses.h"

namespace game {

class CharacterManager;

class CharacterStats : public RPGStatCollection {
 public:
  CharacterStats() = default;
  // A copy looks its own stats up again.
  CharacterStats(const CharacterStats& other) : RPGStatCollection(other) {}
  CharacterStats& operator=(const CharacterStats&) = delete;

  // ---- Cached accessors: looked up on first use; a missing stat is looked up again next time ----
  Health* HealthStat() { return Cached(healthStat, RPGStatType::Health); }
  Absorb* AbsorbStat() { return Cached(absorbStat, RPGStatType::Absorb); }
  Energy* EnergyStat() { return Cached(energyStat, RPGStatType::Energy); }
  Strength* StrengthStat() { return Cached(strengthStat, RPGStatType::Strength); }
  Dexterity* DexterityStat() { return Cached(dexterityStat, RPGStatType::Dexterity); }
  Vitality* VitalityStat() { return Cached(vitalityStat, RPGStatType::Vitality); }
  Intelligence* IntelligenceStat() { return Cached(intelligenceStat, RPGStatType::Intelligence); }
  Dodge* DodgeStat() { return Cached(dodgeStat, RPGStatType::Dodge); }
  CriticalChance* CriticalChanceStat() { return Cached(criticalChanceStat, RPGStatType::CriticalChance); }
  Damage* MinMeleeDamageStat() { return Cached(minMeleeDamageStat, RPGStatType::MinMeleeDamage); }
  Damage* MaxMeleeDamageStat() { return Cached(maxMeleeDamageStat, RPGStatType::MaxMeleeDamage); }
  Damage* MinRangedDamageStat() { return Cached(minRangedDamageStat, RPGStatType::MinRangedDamage); }
  Damage* MaxRangedDamageStat() { return Cached(maxRangedDamageStat, RPGStatType::MaxRangedDamage); }
  class AttackSpeed* AttackSpeedStat() { return Cached(attackSpeedStat, RPGStatType::AttackSpeed); }
  Armor* ArmorStat() { return Cached(armorStat, RPGStatType::Armor); }
  class MagicResistance* MagicResistanceStat() { return Cached(magicResistanceStat, RPGStatType::MagicResistance); }
  MagicFind* MagicFindStat() { return Cached(magicFindStat, RPGStatType::MagicFind); }
  GoldFind* GoldFindStat() { return Cached(goldFindStat, RPGStatType::GoldFind); }

  // ---- Derived values (a missing stat gives the stated fallback) ----
  // Own base + level part + linker part; 0 when missing.
  std::int32_t BaseStrength();
  std::int32_t BaseDexterity();
  std::int32_t BaseVitality();
  std::int32_t BaseIntelligence();
  std::int32_t BaseCriticalChance();
  std::int32_t BaseDodge();
  std::int32_t BaseMagicResistance();
  // 100 when missing.
  std::int32_t AttackSpeed();
  std::int32_t MaxHealth();
  std::int32_t CurrentHealth();
  bool IsAtFullHealth();
  bool IsAtFullEnergy();
  // A uniform roll from the minimum to the maximum damage, both included (the maximum is raised
  // to the minimum when an item made it lower).
  std::int32_t MeleeDamage();
  std::int32_t RangedDamage();
  // The fraction of physical damage the armour removes, at most 0.75.
  float ArmorReduction();
  // 1 for NONE, PHYSICAL and BLEED; 1 - resistance / 100 for every other type.
  virtual float MagicResistanceDamageReductionMultiplier(AttackDamageType damageType);
  virtual float MagicWeaknessDamageIncreaseMultiplier(AttackDamageType damageType);
  // The chosen enemy power level changed; only an enemy's statistics follow it.
  virtual void OnEnemyPowerLevelChange(CharacterManager* /*sender*/) {}
  float TestCritChanceModifier(std::int32_t bonusCriticalChance);
  bool TestDodge();
  // "Stats:\n", then a tab-indented line per existing stat in ascending kind order.
  std::string ToString();

 private:
  template <class T>
  T* Cached(T*& field, RPGStatType type) {
    if (!field) field = GetStat<T>(type);
    return field;
  }

  Health* healthStat = nullptr;
  Energy* energyStat = nullptr;
  Absorb* absorbStat = nullptr;
  Armor* armorStat = nullptr;
  Damage* minMeleeDamageStat = nullptr;
  Damage* maxMeleeDamageStat = nullptr;
  Damage* minRangedDamageStat = nullptr;
  Damage* maxRangedDamageStat = nullptr;
  CriticalChance* criticalChanceStat = nullptr;
  Dodge* dodgeStat = nullptr;
  class AttackSpeed* attackSpeedStat = nullptr;
  class MagicResistance* magicResistanceStat = nullptr;
  MagicFind* magicFindStat = nullptr;
  GoldFind* goldFindStat = nullptr;
  Strength* strengthStat = nullptr;
  Dexterity* dexterityStat = nullptr;
  Vitality* vitalityStat = nullptr;
  Intelligence* intelligenceStat = nullptr;
};

}  // namespace game

/*
 * Builds the concrete stats and works out the values that depend on more than the stat itself.
 * Each constructor passes name, limit and base to InitStat. The two finds and the attack speed
 * also look the hero up once, at construction, and each read of their Value() starts from
 * StatValue() and adds what the hero's state brings at that moment. The texts go through Value(),
 * so they show these bonuses too. Nothing is cached here, so two reads can differ when the
 * booster, the power level or the equipment changes between them.
 */
#include "stats/StatClasses.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "items/PlayerEquipment.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"

namespace game {

namespace {

std::string NumberForm(const RPGAttribute& stat) { return stat.StatName() + " : " + std::to_string(stat.Value()); }
// Value() is virtual for the find stats, so building their text while offline also writes the time
// stamp.
std::string PercentForm(const RPGAttribute& stat) {
  return stat.StatName() + " : " + CustomUtils::PercentageString(stat.Value(), "%");
}

// The hero, when the character registry already exists (stats made before it have no hero).
PlayerCharacter* HeroIfRegistryExists() {
  return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
}

// While offline the booster clock must restart: every read of the find values stamps the time.
void WriteOfflineStamp() {
  if (!CustomUtils::isOfflineOnly()) return;
  GamePrefs::SaveLong(GamePrefKey::BOOSTER_LAST_DEACTIVATE_OR_OFFLINE_TIME,
                      static_cast<std::int64_t>(engine::Time::unscaledTime()));
}

}  // namespace

Strength::Strength() { InitStat("Strength", -1, 10); }
std::string Strength::ToString() const { return NumberForm(*this); }
Dexterity::Dexterity() { InitStat("Dexterity", -1, 10); }
std::string Dexterity::ToString() const { return NumberForm(*this); }
Vitality::Vitality() { InitStat("Vitality", -1, 10); }
std::string Vitality::ToString() const { return NumberForm(*this); }
Intelligence::Intelligence() { InitStat("Intelligence", -1, 10); }
std::string Intelligence::ToString() const { return NumberForm(*this); }
Armor::Armor() { InitStat("Armor", -1, 0); }
std::string Armor::ToString() const { return NumberForm(*this); }
Damage::Damage() { InitStat("Damage", -1, 0); }
std::string Damage::ToString() const { return NumberForm(*this); }
// The limit is 75 percent; LimitReached() compares for equality and so relies on Value() being
// held at it.
MagicResistance::MagicResistance() { InitStat("Magic Resistance", 75, 0); }
std::string MagicResistance::ToString() const { return PercentForm(*this); }

// A stat built before the registry exists keeps a null player, and Value() then gives the limited
// stat value without the booster.
GoldFind::GoldFind() : player(HeroIfRegistryExists()) {
  InitStat("GoldFind", RPGConst::GOLD_FIND_MAX_VALUE, 0);
}

std::int32_t GoldFind::Value() const {
  std::int32_t bonus = 0;
  if (player) {
    WriteOfflineStamp();
    if (CustomUtils::IsBoosterActive()) bonus = RPGConst::BOOSTER_GOLD_FIND_BONUS;
  }
  // The bonus goes in before the limit, so the booster cannot lift the value past the maximum.
  return LimitValue(bonus + StatValue());
}

std::string GoldFind::ToString() const { return PercentForm(*this); }

MagicFind::MagicFind() : player(HeroIfRegistryExists()) {
  InitStat("MagicFind", RPGConst::MAGIC_FIND_MAX_VALUE, 0);
}

std::int32_t MagicFind::Value() const {
  std::int32_t bonus = 0;
  if (const PlayerCharacter* hero = player.Get()) {
    std::int32_t index = hero->GetAveragePowerLevelIndexForLevel();
    // The lower index counts: with 17 chosen but an average of 0 for the hero's level, the bonus
    // is that of index 0.
    if (hero->enemyPowerLevelIndex < index) index = hero->enemyPowerLevelIndex;
    bonus = RPGConst::GetPowerLevelMagicFindBonusPercentage(index);
    WriteOfflineStamp();
    if (CustomUtils::IsBoosterActive()) bonus += RPGConst::BOOSTER_MAGIC_FIND_BONUS;
  }
  return LimitValue(bonus + StatValue());
}

// Takes the chosen index as it is, without the cap of Value(), and applies stamp and booster even
// without a hero.
std::int32_t MagicFind::ValueWithBonusFromCurrentEnemyPowerLevel() const {
  std::int32_t bonus = 0;
  if (const PlayerCharacter* hero = player.Get())
    bonus = RPGConst::GetPowerLevelMagicFindBonusPercentage(hero->enemyPowerLevelIndex);
  WriteOfflineStamp();
  if (CustomUtils::IsBoosterActive()) bonus += RPGConst::BOOSTER_MAGIC_FIND_BONUS;
  return LimitValue(bonus + StatValue());
}

std::string MagicFind::ToString() const { return PercentForm(*this); }

AttackSpeed::AttackSpeed() : player(HeroIfRegistryExists()) {
  InitStat("Attack speed", -1, 100);
}

std::int32_t AttackSpeed::Value() const {
  const std::int32_t v = LimitValue(StatValue());
  const PlayerCharacter* hero = player.Get();
  const PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  if (equipment && equipment->HasEnchantedItemWithItemEffectEquipped(CustomItemEffect::IMPROVED_ATTACK_SPEED)) {
    const auto percent = static_cast<float>(EnumUtils::GetCustomItemEffectValue(CustomItemEffect::IMPROVED_ATTACK_SPEED, 0));
    // The item effect comes after the limit. With an effect of 10, a value of 105 becomes 115.5
    // and is cut to 115.
    return TruncToInt(static_cast<float>(v) + percent / 100.0f * static_cast<float>(v));
  }
  return v;
}

void AttackSpeed::SetAttackSpeed(std::int32_t amount) {
  SetStatBaseValue(amount);
  // Logs Value(), not the amount: 100 with an item effect of 20 is logged as 120.
  engine::Log::Info("Attack speed set to: " + std::to_string(Value()));
}

void AttackSpeed::Reset() {
  SetStatBaseValue(100);
  engine::Log::Info("Attack speed reset to: " + std::to_string(Value()));
}

}  // namespace game

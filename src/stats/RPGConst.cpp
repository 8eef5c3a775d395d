/*
 * Answers questions about prices, rewards and power-level bonuses from the constants and tables of
 * RPGConst. Power-level getters share one bounds-checked lookup, and the completion rewards share
 * one platform rule. Reset and bag costs first ask PaidFeaturesFree, which can make them 0. The
 * money calculation at the end also draws on the saved record or live hero, the item generator and
 * the last completed floor.
 */
#include "stats/RPGConst.h"

#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "types/CustomConstants.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "items/CustomItem.h"
#include "items/CustomItemGenerator.h"
#include "records/IPlayerData.h"
#include "session/GameData.h"
#include "stats/StatMath.h"

namespace game {

namespace {

// A reward of 5 gems stays 5 on mobile and becomes 10 elsewhere.
std::int32_t DoubledOffMobile(std::int32_t gems) { return CustomPlatformUtils::IsMobile() ? gems : gems * 2; }

// Power-level indexes come from saved records, so a bad one must not read outside a table.
std::int32_t PowerLevelEntry(const RPGConst::PowerLevelTable& table, std::int32_t index, const char* tableName) {
  // A negative index is tested separately, before the cast to an unsigned type below would turn it
  // into a huge one.
  if (index < 0 || index >= static_cast<std::int32_t>(table.size())) {
    engine::Log::Error(std::string("Enemy power level index out of range for ") + tableName + ": " +
                       std::to_string(index));
    // Callers add the entry as a percentage or reduction, so 0 means no effect and the game can go
    // on.
    return 0;
  }
  return table[static_cast<std::size_t>(index)];
}


}  // namespace

std::int32_t RPGConst::GetGemCompleteLevel() { return DoubledOffMobile(GEM_COMPLETE_LEVEL); }
std::int32_t RPGConst::GetGemCompleteBossLevel() { return DoubledOffMobile(GEM_COMPLETE_BOSS_LEVEL); }
std::int32_t RPGConst::GetGemCompleteAct() { return DoubledOffMobile(GEM_COMPLETE_ACT); }
std::int32_t RPGConst::GetGemCompleteLastLevel() { return DoubledOffMobile(GEM_COMPLETE_LAST_LEVEL); }

std::int32_t RPGConst::GetGemItemPrice(const CustomItem* item) {
  if (!item) return 0;
  // The item types with a fixed price are tested before the rarity, so the rarity of a scroll,
  // ankh or elixir has no influence.
  if (dynamic_cast<const CustomDisenchantScroll*>(item)) return GEM_COST_DISENCHANT_SCROLL;
  if (dynamic_cast<const CustomAnkhOfResurrection*>(item)) return GEM_COST_ANKH_OF_RESURRECTION;
  if (dynamic_cast<const CustomPermanentStatElixir*>(item)) return GEM_COST_ELIXIR;
  // The position in this array is the numeric value of the rarity, so the order must follow the
  // enum. It holds addresses, so the price is read at each call.
  static const std::int32_t* const kByRarity[] = {
      &GEM_ITEM_PRICE_RARITY__BASIC,       &GEM_ITEM_PRICE_RARITY__COMMON,    &GEM_ITEM_PRICE_RARITY__UNCOMMON,
      &GEM_ITEM_PRICE_RARITY__RARE,        &GEM_ITEM_PRICE_RARITY__OUTSTANDING, &GEM_ITEM_PRICE_RARITY__EXCEPTIONAL,
      &GEM_ITEM_PRICE_RARITY__MASTER,      &GEM_ITEM_PRICE_RARITY__ELITE,     &GEM_ITEM_PRICE_RARITY__EPIC,
      &GEM_ITEM_PRICE_RARITY__LEGENDARY,   &GEM_ITEM_PRICE_RARITY__HEROIC,    &GEM_ITEM_PRICE_RARITY__DIVINE,
      &GEM_ITEM_PRICE_RARITY__DIVINE_2,    &GEM_ITEM_PRICE_RARITY__DIVINE_3,  &GEM_ITEM_PRICE_RARITY__DIVINE_4,
      &GEM_ITEM_PRICE_RARITY__DIVINE_5};
  const CustomRarity rarity = item->GetRarity();
  // Unique has its own price outside the array and must be handled before the index is used.
  if (rarity == CustomRarity::UNIQUE) return GEM_ITEM_PRICE_RARITY__UNIQUE;
  const auto index = static_cast<std::int32_t>(rarity);
  // The bound 15 matches the sixteen entries above and must grow with them. Other values cost 0.
  return index >= 0 && index <= 15 ? *kByRarity[index] : 0;
}

// This getter and the seven after it differ only in their table. The name is passed as text so
// that the log tells which lookup failed.
std::int32_t RPGConst::GetPowerLevelEnemyDamageBonusPercentage(std::int32_t i) {
  return PowerLevelEntry(POWER_LEVEL_ENEMY_DAMAGE_BONUS, i, "POWER_LEVEL_ENEMY_DAMAGE_BONUS");
}
std::int32_t RPGConst::GetPowerLevelEnemyHealthBonusPercentage(std::int32_t i) {
  return PowerLevelEntry(POWER_LEVEL_ENEMY_HEALTH_BONUS, i, "POWER_LEVEL_ENEMY_HEALTH_BONUS");
}
std::int32_t RPGConst::GetPowerLevelEnemyExperienceBonusPercentage(std::int32_t i) {
  return PowerLevelEntry(POWER_LEVEL_ENEMY_EXPERIENCE_BONUS, i, "POWER_LEVEL_ENEMY_EXPERIENCE_BONUS");
}
std::int32_t RPGConst::GetPowerLevelLeaderboardPointsBonusPercentage(std::int32_t i) {
  return PowerLevelEntry(POWER_LEVEL_LEADERBOARD_POINTS_BONUS, i, "POWER_LEVEL_LEADERBOARD_POINTS_BONUS");
}
std::int32_t RPGConst::GetPowerLevelMagicFindBonusPercentage(std::int32_t i) {
  return PowerLevelEntry(POWER_LEVEL_MAGIC_FIND_BONUS, i, "POWER_LEVEL_MAGIC_FIND_BONUS");
}
std::int32_t RPGConst::GetPowerLevelLifestealScaleBonusPercentage(std::int32_t i) {
  return PowerLevelEntry(POWER_LEVEL_LIFESTEAL_SCALE_BONUS, i, "POWER_LEVEL_LIFESTEAL_SCALE_BONUS");
}
std::int32_t RPGConst::GetPowerLevelAbsorbEnemyDamageReduction(std::int32_t i) {
  return PowerLevelEntry(POWER_LEVEL_ABSORB_ENEMY_DAMAGE_REDUCTION, i, "POWER_LEVEL_ABSORB_ENEMY_DAMAGE_REDUCTION");
}
std::int32_t RPGConst::GetPowerLevelReflectDamageReduction(std::int32_t i) {
  return PowerLevelEntry(POWER_LEVEL_REFLECT_DAMAGE_REDUCTION, i, "POWER_LEVEL_REFLECT_DAMAGE_REDUCTION");
}

bool RPGConst::PaidFeaturesFree() {
#ifdef DUNGEON_DEVELOPER_BUILD
  // Needs both a developer build and enabled cheats. Item prices and completion rewards do not
  // consult it.
  return GameData::IsInstanceSet() && GameData::Instance().cheatsEnabled;
#else
  return false;
#endif
}

std::int32_t RPGConst::GetResetStatGemCost(std::int32_t playerLevel) {
  if (PaidFeaturesFree()) return 0;
  // Charges for all points earned by this level, spent or not. Level 10 has 27 points, so a price
  // of 0.5 per point would give 13.5, truncated to 13. Level 1 pays nothing.
  return TruncToInt(GEM_STAT_POINT_RESET_PRICE * static_cast<float>(playerLevel * 3 - 3));
}

std::int32_t RPGConst::GetResetSkillsGemCost(std::int32_t playerLevel) {
  if (PaidFeaturesFree()) return 0;
  // Counts one skill point per level after the first, so level 10 pays for 9.
  return TruncToInt(GEM_SKILL_POINT_RESET_PRICE * static_cast<float>(playerLevel - 1));
}

std::int32_t RPGConst::GetResetShopGemCost(std::int32_t playerLevel) {
  if (PaidFeaturesFree()) return 0;
  // Either ads or in-app purchases are enough to select the first pair of base price and limit.
  const bool monetized = CustomConstants::ENABLE_ADS || CustomConstants::ENABLE_INAPPS;
  const std::int32_t base = monetized ? GEM_SHOP_SPECIAL_OFFER_RESET : GEM_SHOP_SPECIAL_OFFER_RESET_PC;
  const std::int32_t cap = monetized ? GEM_SHOP_SPECIAL_OFFER_MAX_LIMIT : GEM_SHOP_SPECIAL_OFFER_MAX_LIMIT_PC;
  // Adds one gem per four full levels: level 10 adds 2 and level 43 adds 10. The limit below then
  // caps the sum.
  const std::int32_t cost = base + TruncToInt(static_cast<float>(playerLevel) * 0.25f);
  return cost < cap ? cost : cap;
}

std::int32_t RPGConst::GetUnlockBagCost(std::int32_t bagSlotId) {
  if (PaidFeaturesFree()) return 0;
  switch (bagSlotId) {
    case 1: return GEM_BAG_1_UNLOCK_PRICE;
    case 2: return GEM_BAG_2_UNLOCK_PRICE;
    case 3: return GEM_BAG_3_UNLOCK_PRICE;
    // An unknown slot costs 0, just like a free one, so callers cannot tell the two apart by the
    // price.
    default: return 0;
  }
}

std::int32_t RPGConst::GetStaticMoneyCount(const IPlayerData* playerData) {
  using ROUNDING = CustomUtils::ROUNDING;
  std::int32_t money = START_BONUS_MONEY;
  std::int32_t heroLevel = 0;
  bool hasLevel = false;
  // A saved record counts only from level 3. Below that, or without a record, the live hero's
  // level is used if there is one.
  if (playerData && playerData->GetPlayerLevel() >= 3) {
    heroLevel = playerData->GetPlayerLevel();
    hasLevel = true;
  } else if (CharacterManager::IsInstanceSet() && CharacterManager::GetPlayerCharacter()) {
    heroLevel = CharacterManager::GetPlayerCharacterLevel();
    hasLevel = true;
  }
  // Without a level of at least 3 the amount stays at the starting bonus, and only the last step
  // can still change it.
  if (hasLevel && heroLevel >= 3) {
    const CustomRarity rarity = CustomItemGenerator::GetStaticRarity(heroLevel);
    const auto price = static_cast<float>(
        CustomItemGenerator::GetItemSellPricePerRarity(rarity, CustomItemGenerator::GetItemPricePerRarity(rarity)));
    // Without game data the tutorial floor stands in for the last completed one.
    const DungeonFloor floor = GameData::IsInstanceSet() ? GameData::Instance().lastLevelCompleteFloor
                                                         : DungeonFloor::TUTORIAL;
    if (LevelManager::IsLastFloorForAct(floor)) {
      // The last floor of an act pays half the sell price, or 0.6 of it on a maximum floor,
      // rounded up to a full 1000.
      const float f = LevelManager::IsMaxFloorLevel(floor) ? 0.6f : 0.5f;
      money = CustomUtils::ToNearestMultiple(TruncToInt(price * f + static_cast<float>(START_BONUS_MONEY)), 1000,
                                             ROUNDING::UP);
    } else {
      // Other floors pay 0.4 of the price, rounded up to a full 100. A price of 10000 gives 4000
      // plus the starting bonus before rounding.
      money = CustomUtils::ToNearestMultiple(TruncToInt(price * 0.4f + static_cast<float>(START_BONUS_MONEY)), 100,
                                             ROUNDING::UP);
    }
  }
  if (CustomConstants::ENABLE_ADS || CustomConstants::ENABLE_INAPPS) return money;
  // With neither ads nor in-app purchases the amount grows by 30 percent, the bare starting bonus
  // included. For example, 1200 becomes 1560 and is rounded up to 1600.
  return CustomUtils::ToNearestMultiple(TruncToInt(static_cast<float>(money) * 1.3f), 100, ROUNDING::UP);
}

}  // namespace game

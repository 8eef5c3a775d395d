/*
 * Holds tuning constants as static members of one type, together with static getters built on
 * them. Many constants are read directly, while gem rewards, item prices, power-level percentages
 * and service costs also have getters that add conditions such as the platform, a developer mode
 * or a range check. Code that reads such a constant directly skips those conditions. The eight
 * power-level tables share one index, so the same position across them describes one level. Some
 * formulas of the enemy stat calculator repeat numbers from here as literals, so a change here
 * does not reach them.
 */
#pragma once
// The game's balance numbers: levels and experience, starting attributes and growth, gem prices
// and rewards, reset and bag costs, money, leaderboard scores, defaults of remote settings,
// booster and offers, and the eight tables of the enemy power level the player chooses.
#include <array>
#include <cstdint>

namespace game {

// Forward declarations are enough because both types appear here only as pointers in declarations,
// which spares this header their includes.
class CustomItem;
class IPlayerData;

// The deleted constructor makes this a plain scope for names: no object of it can be created, so a
// new member has to be static to be usable.
struct RPGConst {
  RPGConst() = delete;

  // ---- Levels, points and experience ----
  static constexpr std::int32_t MAX_LEVEL = 99;
  // Kept apart from MAX_LEVEL, 97 against 99, so moving the level cap does not move the end of
  // skill points with it.
  static constexpr std::int32_t LAST_LEVEL_TO_GET_SKILL_POINTS = 97;
  static constexpr std::int32_t STARTING_EXPERIENCE_REQUIRED = 0;
  static constexpr std::int32_t EXPERIENCE_REQUIRED_PER_LEVEL = 200;
  static constexpr std::int32_t SKILL_RANK_4_LEVEL_REQUIRED = 15;
  static constexpr std::int32_t SKILL_RANK_5_LEVEL_REQUIRED = 25;
  static constexpr std::int32_t SKILL_RANK_6_LEVEL_REQUIRED = 50;
  static constexpr std::int32_t SKILL_RANK_7_LEVEL_REQUIRED = 70;
  static constexpr std::int32_t SKILL_POINTS_PER_LEVEL = 1;
  static constexpr std::int32_t STAT_POINTS_PER_LEVEL = 3;
  static constexpr std::int32_t DEFAULT_CONTROL_SCHEME = 2;
  static constexpr std::int32_t DEFAULT_CONTROL_SCHEME_V2 = 8;

  // ---- Starting stats and growth ----
  static constexpr std::int32_t STARTING_STRENGTH = 10;
  static constexpr std::int32_t STARTING_VITALITY = 10;
  static constexpr std::int32_t STARTING_DEXTERITY = 10;
  static constexpr std::int32_t STARTING_INTELLIGENCE = 10;
  // The enemy model in RPGEnemyStatCalculator carries this as a literal: its 8 x level + 62 gives
  // 70 at level 1. A new value here leaves enemy balance on the old one until that formula is
  // edited too.
  static constexpr std::int32_t STARTING_HEALTH = 70;
  // Also a literal 3 in the enemy model, where the 10 vitality of an unequipped level 1 hero is
  // worth 30 health and brings the total to 100.
  static constexpr std::int32_t HEALTH_PER_VIT = 3;
  static constexpr std::int32_t MAGE_HEALTH_PER_LEVEL = 6;
  // The hero of the enemy model gains the same 8 health per level, between the 6 and 10 of the
  // neighbouring constants.
  static constexpr std::int32_t RANGER_HEALTH_PER_LEVEL = 8;
  static constexpr std::int32_t WARDEN_HEALTH_PER_LEVEL = 10;
  static constexpr std::int32_t HEALTH_REQUIRED_FOR_REGENERATION_BONUS = 50;
  static constexpr std::int32_t MAX_ENERGY = 90;
  static constexpr float ENERGY_PER_INTELLIGENCE = 1.0f;
  static constexpr float ENERGY_REGENERATION_REFRESH_TIME = 2.0f;
  static constexpr std::int32_t ENERGY_REGENERATION_TICKS_TO_FULL = 5;
  static constexpr float ABSORB_REGENERATION_RATE = 0.1f;
  static constexpr float ABSORB_REGENERATION_DELAY = 2.0f;
  // Counted in percent: the enemy model divides by 100 to get a chance, so 40 dexterity gives 10
  // percent, or 0.1.
  static constexpr float CRITICAL_CHANGE_PER_DEXTERITY = 0.25f;
  static constexpr float MAGIC_RESISTANCE_PER_INTELLIGENCE = 0.25f;
  // At 0.25 per point of dexterity, 160 points alone are enough to reach this cap.
  static constexpr std::int32_t DODGE_MAX_VALUE = 40;
  static constexpr float DODGE_PER_DEXTERITY = 0.25f;
  static constexpr std::int32_t MAGIC_FIND_MAX_VALUE = 350;
  static constexpr std::int32_t GOLD_FIND_MAX_VALUE = 300;
  // The minimum and maximum rates are equal, so strength shifts the damage range without widening
  // it: 10 strength is worth 5 at both ends. The enemy model uses the same 0.5 as a literal.
  static constexpr float MIN_MELEE_DAMAGE_PER_STRENGTH = 0.5f;
  static constexpr float MAX_MELEE_DAMAGE_PER_STRENGTH = 0.5f;
  static constexpr float MIN_RANGED_DAMAGE_PER_DEXTERITY = 0.5f;
  static constexpr float MAX_RANGED_DAMAGE_PER_DEXTERITY = 0.5f;
  static constexpr float MIN_RANGED_DAMAGE_PER_INTELLIGENCE = 0.5f;
  static constexpr float MAX_RANGED_DAMAGE_PER_INTELLIGENCE = 0.5f;
  static constexpr std::int32_t HITS_FOR_COMBO = 3;
  static constexpr std::int32_t COMBO_DAMAGE_BONUS_PERCENT = 30;
  static constexpr std::int32_t COMBO_CRITICAL_CHANCE_BONUS_PERCENT = 30;

  // ---- Leaderboard scores ----
  static constexpr std::int64_t SCORE_FINISHED_FLOOR = 10;
  static constexpr std::int64_t SCORE_FINISHED_TUTORIAL = 5;
  static constexpr std::int64_t SCORE_FINISHED_ACT = 50;
  static constexpr std::int64_t SCORE_FINISHED_DIFFICULTY__NORMAL = 100;
  static constexpr std::int64_t SCORE_FINISHED_DIFFICULTY__HARD = 110;
  static constexpr std::int64_t SCORE_FINISHED_DIFFICULTY__INSANE = 120;
  static constexpr std::int64_t SCORE_FINISHED_DIFFICULTY__IMPOSSIBLE = 130;
  static constexpr std::int64_t SCORE_FINISHED_DIFFICULTY__NIGHTMARE = 140;
  static constexpr std::int64_t SCORE_FINISHED_DIFFICULTY__HELL = 150;
  static constexpr std::int64_t SCORE_FINISHED_DIFFICULTY__HELL_MULTIPLIER_BONUS = 5;
  // Both forms used in this struct, constexpr and inline const, may be defined in a header that
  // several source files include without causing duplicate symbols.
  static inline const std::int64_t HARDCORE_BONUS_LEADERBOARD_PERCENTAGE_GAIN = 100;

  // ---- Money ----
  static inline const std::int32_t START_BONUS_MONEY = 160;
  static inline const std::int32_t TUTORIAL_URN_MONEY = 10;
  static inline const std::int32_t MAX_BUY_DISCOUNT_STEPS = 7;
  static inline const std::int32_t MONEY_SELL_PRICE_DISENCHANT_SCROLL = 1000;
  static constexpr std::int32_t MONEY_COST_ELIXIR = 5000000;
  static constexpr std::int32_t ELIXIR_SHOP_MIN_LEVEL = 90;

  // ---- Gem prices of items ----
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__BASIC = 5;
  // From here the price climbs by 5 per rarity, from 20 up to 90 for DIVINE_5. BASIC at 5 and
  // UNIQUE at 300 stand outside that ladder, so a price cannot be computed from the rarity's
  // position alone.
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__COMMON = 20;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__UNCOMMON = 25;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__RARE = 30;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__OUTSTANDING = 35;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__EXCEPTIONAL = 40;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__MASTER = 45;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__ELITE = 50;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__EPIC = 55;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__LEGENDARY = 60;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__HEROIC = 65;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__DIVINE = 70;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__DIVINE_2 = 75;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__DIVINE_3 = 80;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__DIVINE_4 = 85;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__DIVINE_5 = 90;
  static inline const std::int32_t GEM_ITEM_PRICE_RARITY__UNIQUE = 300;
  static inline const std::int32_t GEM_COST_DISENCHANT_SCROLL = 50;
  static constexpr std::int32_t GEM_COST_ANKH_OF_RESURRECTION = 2000;
  static constexpr std::int32_t GEM_COST_ELIXIR = 1000;

  // ---- Gem costs of services ----
  static inline const float GEM_STAT_POINT_RESET_PRICE = 1.36f;
  // The two reset prices are fractions of a gem while the reset getters return whole gems, so a
  // conversion lies between them. A small change here can therefore vanish at one level and show
  // at another.
  static inline const float GEM_SKILL_POINT_RESET_PRICE = 5.1f;
  static inline const std::int32_t GEM_SHOP_SPECIAL_OFFER_RESET = 5;
  static inline const std::int32_t GEM_SHOP_SPECIAL_OFFER_RESET_PC = 3;
  static inline const std::int32_t GEM_SHOP_SPECIAL_OFFER_MAX_LIMIT = 10;
  static inline const std::int32_t GEM_SHOP_SPECIAL_OFFER_MAX_LIMIT_PC = 7;
  static inline const std::int32_t GEM_BAG_1_UNLOCK_PRICE = 50;
  static inline const std::int32_t GEM_BAG_2_UNLOCK_PRICE = 150;
  static inline const std::int32_t GEM_BAG_3_UNLOCK_PRICE = 250;
  // Paired by number with the unlock prices above: number 2 goes with 150 gems and level 25. Keep
  // both lists in step when adding a bag.
  static inline const std::int32_t BAG_SLOT_1_REQUIRED_LEVEL = 10;
  static inline const std::int32_t BAG_SLOT_2_REQUIRED_LEVEL = 25;
  static inline const std::int32_t BAG_SLOT_3_REQUIRED_LEVEL = 40;

  // ---- Gem rewards ----
  static inline const std::int32_t GEM_COMPLETE_LEVEL = 5;
  static inline const std::int32_t GEM_COMPLETE_TUTORIAL_REPEAT = 3;
  // A base amount, like its neighbours: the matching getter applies the platform doubling, so
  // these 10 gems become 20 off mobile. Reading the constant directly gives the mobile amount
  // everywhere.
  static inline const std::int32_t GEM_COMPLETE_BOSS_LEVEL = 10;
  static inline const std::int32_t GEM_COMPLETE_ACT = 20;
  static inline const std::int32_t GEM_COMPLETE_LAST_LEVEL = 20;
  static inline const std::int32_t GEM_DAILY_NUMBER_OF_DAYS = 30;

  // ---- Defaults of remote settings ----
  static inline const std::int64_t DEFAULT_GEM_DAILY_WATCH_AD_REPEAT_TIMER = 240000;  // milliseconds
  static inline const std::int32_t DEFAULT_GEM_DAILY_WATCH_AD_COUNT_PRODUCTION = 5;
  static inline const std::int32_t DEFAULT_GEM_DAILY_WATCH_AD_COUNT_OPEN_BETA = 5;
  static inline const std::int32_t DEFAULT_REVIEW_DIALOG_LEVEL = 5;
  static inline const std::int32_t DEFAULT_BOOSTER_DIALOG_LEVEL = 3;
  // Counted in seconds, unlike the ad repeat timer above in milliseconds: 180 here is three
  // minutes, 240000 there is four. Mixing the units would be wrong by a factor of a thousand.
  static inline const std::int32_t DEFAULT_INTERSTITIAL_MIN_TIME_BETWEEN_ADS_SEC = 180;
  static inline const std::int32_t DEFAULT_INTERSTITIAL_MIN_FINISHED_FLOORS_BETWEEN_ADS = 1;
  static inline const std::int32_t DEFAULT_INTERSTITIAL_FORCED_MIN_FLOOR_TO_SHOW_FIRST = 3;
  static inline const std::int64_t DEFAULT_IINTERSTITIAL_FORCED_FIRST_ALLOWED_BUILD_NUMBER = 100365;
  static inline const bool DEFAULT_INTERSTITIAL_ALLOWED_BEFORE_BOSS = false;
  static inline const bool DEFAULT_INTERSTITIAL_FORCED_ALLOWED_BEFORE_BOSS = false;
  static inline const bool DEFAULT_INTERSTITIAL_FORCED = true;

  // ---- Boosters, offers, notifications and network ----
  static inline const std::int32_t BOOSTER_MAGIC_FIND_BONUS = 25;
  static inline const std::int32_t BOOSTER_GOLD_FIND_BONUS = 50;
  static inline const std::int32_t BOOSTER_DEACTIVATION_TIMEOUT = 90;
  static inline const std::int32_t STARTER_PACK_GOLD_COUNT = 50000;
  static inline const std::int32_t STARTER_PACK_GEM_COUNT = 200;
  static inline const std::int32_t STARTER_PACK_OFFER_DAY_COUNT = 3;
  static inline const std::int32_t NEXT_PURCHASE_BONUS_DAY_COUNT = 3;
  static inline const std::int32_t NEXT_PURCHASE_BONUS_GEM_PERCENTAGE = 50;
  // Seven days in milliseconds, 7 x 24 x 60 x 60 x 1000, and the next value is twice that. The
  // 64-bit type matters once such a span is added to a clock time in milliseconds, which does not
  // fit in 32 bits.
  static inline const std::int64_t NOTIFICATION_DIDNT_PLAY_IN_MS = 604800000;
  static inline const std::int64_t NOTIFICATION_DIDNT_PLAY_14_DAYS_IN_MS = 1209600000;
  static inline const std::int32_t REMOTE_CALL_MAX_TIMEOUT = 4900;

  // ---- Enemy power level: index 0 to 17, 2 changes nothing ----
  static inline const std::int32_t POWER_LEVEL_DEFAULT_INDEX = 2;
  using PowerLevelTable = std::array<std::int32_t, 18>;
  // One position across the eight tables is one power level. Index 5 means enemy damage +100,
  // health +30, experience +15, leaderboard points +30, magic find +15, lifesteal scale 6, and
  // absorb and reflect reductions of 12. A new level needs a larger array size and an entry in
  // each table: std::array fills missing trailing entries with 0 without a compile error, while
  // too many entries do not compile.
  static inline const PowerLevelTable POWER_LEVEL_ENEMY_DAMAGE_BONUS = {
      -50, -25, 0, 25, 50, 100, 125, 150, 175, 200, 225, 250, 275, 300, 325, 350, 375, 400};
  // Indexes 1 and 2 both hold 0, so stepping down from the default to 1 lowers enemy damage by 25
  // percent but leaves health alone. Only index 0 reduces health.
  static inline const PowerLevelTable POWER_LEVEL_ENEMY_HEALTH_BONUS = {
      -25, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
  // Some neighbouring levels give the same bonus: 3 and 4 both hold 10, so that step makes enemies
  // harder without adding experience.
  static inline const PowerLevelTable POWER_LEVEL_ENEMY_EXPERIENCE_BONUS = {
      -30, -15, 0, 10, 10, 15, 15, 20, 20, 25, 25, 30, 35, 40, 45, 50, 55, 60};
  // Matches the health table from index 2 upward but not below it, where the entries are -30 and
  // -25, so the two cannot be merged.
  static inline const PowerLevelTable POWER_LEVEL_LEADERBOARD_POINTS_BONUS = {
      -30, -25, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
  static inline const PowerLevelTable POWER_LEVEL_MAGIC_FIND_BONUS = {
      0, 0, 0, 5, 10, 15, 20, 25, 25, 30, 30, 35, 35, 40, 40, 45, 45, 50};
  // Grows by 2 per level above the default, 2 x (index - 2), up to 30 at index 17.
  static inline const PowerLevelTable POWER_LEVEL_LIFESTEAL_SCALE_BONUS = {
      0, 0, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30};
  // Follows 3 x (index - 1) from index 3 to 15, then jumps from 42 to 47 and 50. The last two
  // entries break the formula, so the table cannot be replaced by it.
  static inline const PowerLevelTable POWER_LEVEL_ABSORB_ENEMY_DAMAGE_REDUCTION = {
      0, 0, 0, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 47, 50};
  // Holds the same numbers as the absorb table but is stored separately, so an edit to one does
  // not carry over to the other.
  static inline const PowerLevelTable POWER_LEVEL_REFLECT_DAMAGE_REDUCTION = {
      0, 0, 0, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 47, 50};

  // ---- Gem rewards for finished levels (doubled off mobile, except the tutorial repeat) ----
  static std::int32_t GetGemCompleteLevel();
  static std::int32_t GetGemCompleteBossLevel();
  static std::int32_t GetGemCompleteAct();
  static std::int32_t GetGemCompleteLastLevel();
  static std::int32_t GetGemCompleteTutorialRepeat() { return GEM_COMPLETE_TUTORIAL_REPEAT; }

  // Gem price of an item in the shops; 0 for none and for rarities outside the table.
  static std::int32_t GetGemItemPrice(const CustomItem* item);

  // ---- Power-level look-ups ----
  // The index comes from saved records: one outside 0 to 17 is logged as an error and gives 0
  // instead of a read outside the table.
  static std::int32_t GetPowerLevelEnemyDamageBonusPercentage(std::int32_t selectedPowerLevelIndex);
  // A result of 0 is ambiguous: it is the table entry for the default index and also the answer
  // for an index out of range, which only the log tells apart.
  static std::int32_t GetPowerLevelEnemyHealthBonusPercentage(std::int32_t selectedPowerLevelIndex);
  static std::int32_t GetPowerLevelEnemyExperienceBonusPercentage(std::int32_t selectedPowerLevelIndex);
  static std::int32_t GetPowerLevelLeaderboardPointsBonusPercentage(std::int32_t selectedPowerLevelIndex);
  static std::int32_t GetPowerLevelMagicFindBonusPercentage(std::int32_t selectedPowerLevelIndex);
  static std::int32_t GetPowerLevelLifestealScaleBonusPercentage(std::int32_t selectedPowerLevelIndex);
  static std::int32_t GetPowerLevelAbsorbEnemyDamageReduction(std::int32_t selectedPowerLevelIndex);
  static std::int32_t GetPowerLevelReflectDamageReduction(std::int32_t selectedPowerLevelIndex);

  // ---- Gem costs (0 in the developer modes) ----
  static std::int32_t GetResetStatGemCost(std::int32_t playerLevel);
  // Resets, shop reloads and bag unlocks cost nothing only in a developer build with the cheat
  // menu on: a recording mode or the flag alone in a release build never gives them away.
  static bool PaidFeaturesFree();
  static std::int32_t GetResetSkillsGemCost(std::int32_t playerLevel);
  static std::int32_t GetResetShopGemCost(std::int32_t playerLevel);
  // The level requirement for a bag is a separate constant and no player level is passed in here,
  // so a caller has to check it on its own.
  static std::int32_t GetUnlockBagCost(std::int32_t bagSlotId);

  // Gold of quest rewards, the level-complete bonus and a floor's enemy gold budget.
  static std::int32_t GetStaticMoneyCount(const IPlayerData* playerData);
};

}  // namespace game

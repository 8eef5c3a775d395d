// The balance table: power-level look-ups (with the guard against indexes from corrupt saves),
// gem costs and prices, and the static money amount.
#include <gtest/gtest.h>

#include <functional>

#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"
#include "items/CustomEquipment.h"
#include "records/IPlayerData.h"
#include "session/GameData.h"
#include "stats/RPGConst.h"
#include "stats/tests/StatTestScene.h"

namespace game {
namespace {

using LookUp = std::int32_t (*)(std::int32_t);

// One look-up with its expected percents at index 0, at the default index and at index 17; the
// name labels a failing row.
struct PowerLevelTableRow {
  const char* name;
  LookUp lookUp;
  int atLowest;
  int atDefault;
  int atHighest;
};

// The look-ups share one signature, so a single loop can test them through a function pointer. The
// default index gives 0 in each row, which makes the default power level neutral.
const PowerLevelTableRow kPowerLevelTables[] = {
    {"enemy damage", &RPGConst::GetPowerLevelEnemyDamageBonusPercentage, -50, 0, 400},
    {"enemy health", &RPGConst::GetPowerLevelEnemyHealthBonusPercentage, -25, 0, 150},
    {"experience", &RPGConst::GetPowerLevelEnemyExperienceBonusPercentage, -30, 0, 60},
    {"leaderboard", &RPGConst::GetPowerLevelLeaderboardPointsBonusPercentage, -30, 0, 150},
    {"magic find", &RPGConst::GetPowerLevelMagicFindBonusPercentage, 0, 0, 50},
    {"lifesteal scale", &RPGConst::GetPowerLevelLifestealScaleBonusPercentage, 0, 0, 30},
    {"absorb reduction", &RPGConst::GetPowerLevelAbsorbEnemyDamageReduction, 0, 0, 50},
    {"reflect reduction", &RPGConst::GetPowerLevelReflectDamageReduction, 0, 0, 50},
};

TEST(BalanceConstants, PowerLevelTables) {
  for (const auto& row : kPowerLevelTables) {
    EXPECT_EQ(row.lookUp(0), row.atLowest) << row.name;
    EXPECT_EQ(row.lookUp(RPGConst::POWER_LEVEL_DEFAULT_INDEX), row.atDefault) << row.name;
    EXPECT_EQ(row.lookUp(17), row.atHighest) << row.name;
  }
  // A value from inside a table: index 16 gives 47, just under the 50 at index 17.
  EXPECT_EQ(RPGConst::GetPowerLevelAbsorbEnemyDamageReduction(16), 47);
}

// An index from a corrupt save is an error and reads as 0, never outside the table.
TEST(BalanceConstants, PowerLevelIndexOutsideTheTablesGivesZero) {
  engine::Runtime rt;
  // The indexes lie just outside 0 to 17, far above, and at the smallest int. That one is written
  // as a difference because 2147483648 does not fit an int.
  for (const auto& row : kPowerLevelTables)
    for (int index : {-1, 18, 1000, -2147483647 - 1}) {
      // A new capture for each call, so the count of 1 means one error per look-up and not a
      // running total.
      engine::LogCapture log;
      EXPECT_EQ(row.lookUp(index), 0) << row.name << " " << index;
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << row.name << " " << index;
    }
}

TEST(BalanceConstants, GemCosts) {
  engine::Runtime rt;
  struct Row {
    int level;
    int stat;
    int skills;
    int shop;
  };
  // At level 1 the stat and skill resets cost nothing while the shop reset already costs 5. The
  // shop price is 10 at level 20 and still 10 at level 50.
  const Row rows[] = {{1, 0, 0, 5}, {3, 8, 10, 5}, {4, 12, 15, 6}, {20, 77, 96, 10}, {50, 199, 249, 10}};
  for (const Row& row : rows) {
    EXPECT_EQ(RPGConst::GetResetStatGemCost(row.level), row.stat) << row.level;
    EXPECT_EQ(RPGConst::GetResetSkillsGemCost(row.level), row.skills) << row.level;
    EXPECT_EQ(RPGConst::GetResetShopGemCost(row.level), row.shop) << row.level;
  }
  // Only ids 1 to 3 have a price; the ids on either side of them cost 0.
  const int bags[] = {0, 50, 150, 250, 0};
  for (int id = 0; id <= 4; ++id) EXPECT_EQ(RPGConst::GetUnlockBagCost(id), bags[id]) << id;

  // Without ads and purchases the desktop prices apply.
  ScopedConstantOverride noAds(CustomConstants::ENABLE_ADS, false);
  // Both overrides last until the test ends, so the shop reset at level 1 costs 3 instead of 5 in
  // the later checks too.
  ScopedConstantOverride noInapps(CustomConstants::ENABLE_INAPPS, false);
  EXPECT_EQ(RPGConst::GetResetShopGemCost(1), 3);
  EXPECT_EQ(RPGConst::GetResetShopGemCost(16), 7);

  // Only the cheat menu of a developer build makes resets and unlocks free; the video mode never.
  auto& data = rt.CreateObject("GameData").AddComponent<GameData>();
  const std::int32_t statReset = RPGConst::GetResetStatGemCost(50);
  // Without a price above 0 the comparisons below could not tell a free reset from a paid one.
  ASSERT_GT(statReset, 0);
  data.videoRecordingMode = true;
  EXPECT_EQ(RPGConst::GetResetStatGemCost(50), statReset);
  EXPECT_EQ(RPGConst::GetUnlockBagCost(2), 150);
  // The flag alone does not make anything free: without the developer macro the prices below stay
  // as they were.
  data.cheatsEnabled = true;
#ifdef DUNGEON_DEVELOPER_BUILD
  EXPECT_EQ(RPGConst::GetUnlockBagCost(2), 0);
  EXPECT_EQ(RPGConst::GetResetStatGemCost(50), 0);
  EXPECT_EQ(RPGConst::GetResetShopGemCost(1), 0);
#else
  EXPECT_EQ(RPGConst::GetUnlockBagCost(2), 150);
  EXPECT_EQ(RPGConst::GetResetStatGemCost(50), statReset);
  EXPECT_EQ(RPGConst::GetResetShopGemCost(1), 3);
#endif
}

TEST(BalanceConstants, GemItemPrices) {
  CustomEquipment unique;
  unique.rarity = CustomRarity::UNIQUE;
  CustomEquipment epic;
  epic.rarity = CustomRarity::EPIC;
  CustomEquipment none;
  none.rarity = CustomRarity::NONE;
  CustomDisenchantScroll scroll;
  CustomAnkhOfResurrection ankh;
  CustomPermanentStatElixir elixir;
  // A null item is priced at 0 and not dereferenced, the same result as for an item of rarity
  // NONE.
  EXPECT_EQ(RPGConst::GetGemItemPrice(nullptr), 0);
  EXPECT_EQ(RPGConst::GetGemItemPrice(&unique), 300);
  EXPECT_EQ(RPGConst::GetGemItemPrice(&epic), 55);
  EXPECT_EQ(RPGConst::GetGemItemPrice(&none), 0);
  // The special items are tested first: their UNIQUE rarity does not set their price.
  EXPECT_EQ(RPGConst::GetGemItemPrice(&scroll), 50);
  EXPECT_EQ(RPGConst::GetGemItemPrice(&ankh), 2000);
  EXPECT_EQ(RPGConst::GetGemItemPrice(&elixir), 1000);
  EXPECT_EQ(RPGConst::GetGemCompleteLevel(), 5);
  EXPECT_EQ(RPGConst::GetGemCompleteTutorialRepeat(), 3);
}

// A player record reduced to its level, the only thing these tests vary in it.
struct Record : IPlayerData {
  explicit Record(int level) : level_(level) {}
  std::int32_t GetPlayerLevel() const override { return level_; }
  int level_;
};

TEST(BalanceConstants, StaticMoneyCount) {
  struct Row {
    const char* name;
    int recordLevel;
    DungeonFloor lastCompleted;
    bool monetized;
    int money;
  };
  // The amount is a share of a sell value plus 160, rounded up. The share is 0.4 on an ordinary
  // floor, 0.5 at the end of an act and 0.6 on the last floor. The rounding step grows with the
  // progress: 568 becomes 600, while 378160 becomes 379000. Below level 3 no sell value is added,
  // so 160 stays 160.
  const Row rows[] = {
      {"below level 3", 2, DungeonFloor::MINES_1, true, 160},
      {"below level 3 without ads or purchases", 2, DungeonFloor::MINES_1, false, 300},  // 208 up to 300
      // Level 5 is UNCOMMON: sell value 1020; 1020 x 0.4 + 160 = 568 up to 600.
      {"an ordinary floor", 5, DungeonFloor::MINES_1, true, 600},
      // The end of act 1: 1020 x 0.5 + 160 = 670 up to 1000.
      {"the last floor of an act", 5, DungeonFloor::MOLTEN_CORE_3, true, 1000},
      // Level 10 is RARE: 2400 x 0.4 + 160 = 1120 up to 1200.
      {"a rare level", 10, DungeonFloor::HALLS_1, true, 1200},
      // The last floor of the game: DIVINE_5 at 90, 630000 x 0.6 + 160 up to 379000.
      {"the last floor of the game", 90, DungeonFloor::TEMPLE_3, true, 379000},
  };
  for (const Row& row : rows) {
    // A new runtime for each row keeps the GameData of one row out of the next.
    engine::Runtime rt;
    auto& data = rt.CreateObject("GameData").AddComponent<GameData>();
    data.lastLevelCompleteFloor = row.lastCompleted;
    ScopedConstantOverride ads(CustomConstants::ENABLE_ADS, row.monetized);
    // Ads and purchases are switched together, and both overrides end with the loop body.
    ScopedConstantOverride inapps(CustomConstants::ENABLE_INAPPS, row.monetized);
    const Record record(row.recordLevel);
    EXPECT_EQ(RPGConst::GetStaticMoneyCount(&record), row.money) << row.name;
  }
}

TEST(BalanceConstants, StaticMoneyCountFallsBackToTheLiveHero) {
  test::StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  hero.Stats()->level->SetLevel(5);
  // A level 1 record by itself would give one of the amounts below level 3, 160 or 300. The 600
  // shows that the live hero's level 5 is used, just as when there is no record.
  const Record young(1);
  EXPECT_EQ(RPGConst::GetStaticMoneyCount(&young), 600);
  EXPECT_EQ(RPGConst::GetStaticMoneyCount(nullptr), 600);
}

}  // namespace
}  // namespace game

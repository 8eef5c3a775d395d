// The item save-string checks of the self-check component: their order, their result line, and
// what they report when the item manager or its looks are missing.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "items/tests/ItemSeedScene.h"
#include "selfchecks/GameDataTest.h"

namespace game {
namespace {

using engine::LogLevel;

// Searching backwards from position 0 can only match at the very start, so a line that merely
// mentions the tag further in is left out. The level is not looked at: passes and errors come back
// together, in the order they were logged.
std::vector<std::string> CheckLines(const engine::LogCapture& log) {
  std::vector<std::string> lines;
  for (const engine::LogEntry& entry : log.Entries())
    if (entry.text.rfind("[ITEM_SEED_TEST] ", 0) == 0) lines.push_back(entry.text);
  return lines;
}

TEST(ItemSeedRegression, EveryCasePassesInItsOrder) {
  test::ItemSeedScene scene;
  GameDataTest& checks = scene.rt.CreateObject("GameDataTest").AddComponent<GameDataTest>();
  // The capture begins after the scene and the host exist, so the zero error count further down
  // speaks of the run alone.
  engine::LogCapture log;
  checks.RunItemSeedRegressionTests();
  const std::vector<std::string> expected = {
      "[ITEM_SEED_TEST] PASS Weapon_TwoHandedMelee", "[ITEM_SEED_TEST] PASS Armor_Chest",
      "[ITEM_SEED_TEST] PASS Shield_Offhand",        "[ITEM_SEED_TEST] PASS Accessory_Ring",
      "[ITEM_SEED_TEST] PASS Potion_LongHoT",        "[ITEM_SEED_TEST] PASS Bag_DefaultType",
      "[ITEM_SEED_TEST] PASS Bag_EnchantSuffixUsesAppliedScroll", "[ITEM_SEED_TEST] RESULT: 7/7"};
  EXPECT_EQ(CheckLines(log), expected);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(ItemSeedRegression, WithoutTheItemManagerNothingRuns) {
  engine::Runtime rt;
  GameDataTest& checks = rt.CreateObject("GameDataTest").AddComponent<GameDataTest>();
  engine::LogCapture log;
  checks.RunItemSeedRegressionTests();
  // The same two lines are expected among the errors and among all tagged lines, so the result
  // line is itself an error here and no PASS line comes with it.
  const std::vector<std::string> expected = {"[ITEM_SEED_TEST] FAIL precondition: ItemManager instance is not set.",
                                             "[ITEM_SEED_TEST] RESULT: 0/0 (preconditions failed)"};
  EXPECT_EQ(log.Texts(LogLevel::Error), expected);
  EXPECT_EQ(CheckLines(log), expected);
}

TEST(ItemSeedRegression, EveryMissingLookIsNamedBeforeTheRunStops) {
  test::ItemSeedScene scene;
  // The two emptied looks belong to the first and the last case of the list. Finding both named
  // shows that the precondition pass goes on after its first miss, while 0/0 shows that no case
  // was counted.
  scene.items.twoHandedAxeCollection = IconModelCollection{};
  scene.items.bagCollection = IconModelCollection{};
  GameDataTest& checks = scene.rt.CreateObject("GameDataTest").AddComponent<GameDataTest>();
  engine::LogCapture log;
  checks.RunItemSeedRegressionTests();
  const std::vector<std::string> expected = {
      "[ITEM_SEED_TEST] FAIL precondition: missing icon model for weapon itemType=TWO_HANDED_AXE armorType=NONE "
      "rarity=RARE iconIndex=0",
      "[ITEM_SEED_TEST] FAIL precondition: missing icon model for bag itemType=BAG armorType=NONE rarity=UNCOMMON "
      "iconIndex=0",
      "[ITEM_SEED_TEST] RESULT: 0/0 (preconditions failed)"};
  EXPECT_EQ(CheckLines(log), expected);
}

}  // namespace
}  // namespace game

/*
 * Checks that the loot type list is strictly ascending between fixed ends, and that number lookup
 * agrees with it, giving nullopt for numbers in the gaps.
 */
#include "types/CustomLootType.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The list content reads loot types from is the enumeration in its own order, each kind once.
TEST(LootTypes, TheListHoldsEachKindOnceInTheEnumerationsOrder) {
  // Strict less-than fails on equal neighbours too, so one pass catches both duplicates and
  // disorder.
  for (std::size_t i = 1; i < std::size(kLootTypes); ++i)
    EXPECT_LT(static_cast<int>(kLootTypes[i - 1]), static_cast<int>(kLootTypes[i])) << i;
  EXPECT_EQ(kLootTypes[0], CustomLootType::NONE);
  EXPECT_EQ(kLootTypes[std::size(kLootTypes) - 1], CustomLootType::TEST_EQUIP);
}

TEST(LootTypes, ANumberNamesItsKindAndOnlyAStoredNumberNamesOne) {
  for (CustomLootType type : kLootTypes) EXPECT_EQ(LootTypeOfNumber(static_cast<int>(type)), type);
  const struct {
    int number;
    // nullopt marks a number that names no kind: 14 and 1015 directly follow valid 13 and 1014,
    // while -1 and 10000 fall just outside the ends.
    std::optional<CustomLootType> type;
  } cases[] = {
      {0, CustomLootType::NONE},
      {13, CustomLootType::TUTORIAL_LOOT_04},
      {200, CustomLootType::MINES_1_ELITE_LOOT},
      {1014, CustomLootType::QUEST_BLOOD_TALISMAN},
      {9999, CustomLootType::TEST_EQUIP},
      {-1, std::nullopt},
      {14, std::nullopt},
      {999, std::nullopt},
      {1015, std::nullopt},
      {10000, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(LootTypeOfNumber(c.number), c.type) << c.number;
}

}  // namespace
}  // namespace game

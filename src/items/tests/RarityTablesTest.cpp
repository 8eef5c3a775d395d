// The generator's rarity tables that balance code reads: rarity by level, damage modifiers,
// bonus counts, prices and sell values.
#include <gtest/gtest.h>

#include "items/CustomItemGenerator.h"

namespace game {
namespace {

using Gen = CustomItemGenerator;

// Pins the static lookup functions of CustomItemGenerator to literal values, so a change to a
// balance number has to be made here too. No scene, hero or seed is needed, as the functions are
// called with plain arguments. Rarity by level comes first, then the values of each rarity, then
// the special cases for accessories and for prices outside the table.
TEST(RarityTables, StaticRarityByLevel) {
  struct Row {
    int level;
    CustomRarity rarity;
  };
  // Most rows sit on either side of a step, such as 6 and 7 or 89 and 90. Levels below 1 give
  // COMMON, not BASIC, and level 500 stays at DIVINE_5, so level alone doesn't reach UNIQUE here.
  const Row rows[] = {{-3, CustomRarity::COMMON},       {0, CustomRarity::COMMON},     {1, CustomRarity::COMMON},
                      {2, CustomRarity::UNCOMMON},      {6, CustomRarity::UNCOMMON},   {7, CustomRarity::RARE},
                      {15, CustomRarity::OUTSTANDING},  {16, CustomRarity::EXCEPTIONAL}, {51, CustomRarity::HEROIC},
                      {52, CustomRarity::DIVINE},       {60, CustomRarity::DIVINE_2},  {89, CustomRarity::DIVINE_4},
                      {90, CustomRarity::DIVINE_5},     {500, CustomRarity::DIVINE_5}};
  for (const Row& row : rows) EXPECT_EQ(Gen::GetStaticRarity(row.level), row.rarity) << row.level;
}

TEST(RarityTables, PerRarityValues) {
  struct Row {
    CustomRarity rarity;
    float modifier;
    float twoHanded;
    int bonusCount;
    int price;
    int sellValue;
  };
  // The sell value is a share of the price that shrinks as rarity rises: 1020 of 1200 is 85% for
  // UNCOMMON, 630000 of 3500000 is 18% for DIVINE_5. UNIQUE breaks the trend with 50%. NONE and
  // the out-of-range value 40 get neutral modifiers of 1 and zeros elsewhere.
  const Row rows[] = {
      {CustomRarity::BASIC, 0.8f, 1.0f, 0, 50, 50},
      {CustomRarity::COMMON, 1.0f, 1.05f, 0, 100, 100},
      {CustomRarity::UNCOMMON, 1.15f, 1.06f, 1, 1200, 1020},
      {CustomRarity::RARE, 1.3f, 1.07f, 2, 3000, 2400},
      {CustomRarity::OUTSTANDING, 1.45f, 1.08f, 2, 5200, 3900},
      {CustomRarity::EXCEPTIONAL, 1.6f, 1.09f, 2, 15000, 10500},
      {CustomRarity::MASTER, 1.75f, 1.1f, 2, 35000, 22750},
      {CustomRarity::ELITE, 1.9f, 1.11f, 3, 75000, 37500},
      {CustomRarity::EPIC, 2.05f, 1.12f, 3, 150000, 67500},
      {CustomRarity::LEGENDARY, 2.2f, 1.13f, 3, 250000, 87500},
      {CustomRarity::HEROIC, 2.35f, 1.14f, 4, 450000, 112500},
      {CustomRarity::DIVINE, 2.5f, 1.15f, 4, 700000, 140000},
      {CustomRarity::DIVINE_2, 2.65f, 1.16f, 5, 1000000, 200000},
      {CustomRarity::DIVINE_3, 2.8f, 1.17f, 5, 1300000, 247000},
      {CustomRarity::DIVINE_4, 2.95f, 1.18f, 6, 1600000, 304000},
      {CustomRarity::DIVINE_5, 3.1f, 1.19f, 7, 3500000, 630000},
      {CustomRarity::UNIQUE, 3.25f, 1.2f, 8, 5000000, 2500000},
      {CustomRarity::NONE, 1.0f, 1.0f, 0, 0, 0},
      {static_cast<CustomRarity>(40), 1.0f, 1.0f, 0, 0, 0},
  };
  for (const Row& row : rows) {
    const int r = static_cast<int>(row.rarity);
    // Floats are compared exactly, without a tolerance, so a modifier computed with a rounding
    // difference would fail.
    EXPECT_EQ(Gen::GetRarityModifier(row.rarity), row.modifier) << r;
    EXPECT_EQ(Gen::GetRarityTwoHandedDamageModifier(row.rarity), row.twoHanded) << r;
    // Slot NONE keeps the accessory rule out, which is why COMMON counts 0 here.
    EXPECT_EQ(Gen::GenerateBonusCount(row.rarity, CustomSlotType::NONE), row.bonusCount) << r;
    EXPECT_EQ(Gen::GetItemPricePerRarity(row.rarity), row.price) << r;
    EXPECT_EQ(Gen::GetItemSellPricePerRarity(row.rarity, Gen::GetItemPricePerRarity(row.rarity)), row.sellValue) << r;
  }
}

// The accessory rule lifts COMMON from 0 to 1 and adds nothing elsewhere: a BASIC ring stays at 0
// and an EPIC ring at the table's 3.
TEST(RarityTables, CommonAccessoriesCarryOneBonus) {
  EXPECT_EQ(Gen::GenerateBonusCount(CustomRarity::COMMON, CustomSlotType::AMULET), 1);
  EXPECT_EQ(Gen::GenerateBonusCount(CustomRarity::COMMON, CustomSlotType::RING), 1);
  EXPECT_EQ(Gen::GenerateBonusCount(CustomRarity::COMMON, CustomSlotType::MAIN_WEAPON), 0);
  EXPECT_EQ(Gen::GenerateBonusCount(CustomRarity::BASIC, CustomSlotType::RING), 0);
  EXPECT_EQ(Gen::GenerateBonusCount(CustomRarity::EPIC, CustomSlotType::RING), 3);
}

TEST(RarityTables, SellValueOfAnyPrice) {
  // Half of 1001 is 500.5, and the fraction is dropped.
  EXPECT_EQ(Gen::GetItemSellPricePerRarity(CustomRarity::ELITE, 1001), 500);
  EXPECT_EQ(Gen::GetItemSellPricePerRarity(CustomRarity::NONE, 1000), 0);
  EXPECT_EQ(Gen::GetItemSellPricePerRarity(CustomRarity::COMMON, 777), 777);
}

}  // namespace
}  // namespace game

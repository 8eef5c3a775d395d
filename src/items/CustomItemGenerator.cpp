/*
 * Answers balance questions per rarity from fixed tables: stat and two-handed damage factors,
 * bonus counts, buy prices and sell values, plus the rarity that a hero level earns. LadderIndex
 * turns a rarity into a table row, and each lookup has its own neutral answer when there is no
 * row: 1.0 for factors, 0 for counts and prices. No state is kept here, so results depend on the
 * arguments alone.
 */
#include "items/CustomItemGenerator.h"

#include "stats/StatMath.h"

namespace game {

namespace {

// Index of a rarity on the BASIC..DIVINE_5 ladder, 16 for UNIQUE, -1 for anything else.
int LadderIndex(CustomRarity rarity) {
  // UNIQUE is matched by name, so its enum value need not follow DIVINE_5. Callers must test for
  // -1 before indexing.
  const auto value = static_cast<std::int32_t>(rarity);
  if (value >= 0 && value <= 15) return value;
  if (rarity == CustomRarity::UNIQUE) return 16;
  return -1;
}

// Row order is that of LadderIndex in all these tables, so a new tier means a new entry in each.
// From COMMON on, a step adds 0.15: LEGENDARY, row 9, has 1.0 + 8 x 0.15 = 2.2.
constexpr float kRarityModifier[17] = {0.8f,  1.0f, 1.15f, 1.3f, 1.45f, 1.6f, 1.75f, 1.9f, 2.05f,
                                       2.2f,  2.35f, 2.5f, 2.65f, 2.8f, 2.95f, 3.1f, 3.25f};
constexpr float kTwoHandedModifier[17] = {1.0f,  1.05f, 1.06f, 1.07f, 1.08f, 1.09f, 1.1f, 1.11f, 1.12f,
                                          1.13f, 1.14f, 1.15f, 1.16f, 1.17f, 1.18f, 1.19f, 1.2f};
// The 0 for COMMON covers only slots other than amulet and ring; GenerateBonusCount handles that
// tier itself.
constexpr std::int32_t kBonusCount[17] = {0, 0, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 7, 8};
constexpr float kItemPrice[17] = {
    CustomItemGenerator::ITEM_PRICE_BASIC,       CustomItemGenerator::ITEM_PRICE_COMMON,
    CustomItemGenerator::ITEM_PRICE_UNCOMMON,    CustomItemGenerator::ITEM_PRICE_RARE,
    CustomItemGenerator::ITEM_PRICE_OUTSTANDING, CustomItemGenerator::ITEM_PRICE_EXCEPTIONAL,
    CustomItemGenerator::ITEM_PRICE_MASTER,      CustomItemGenerator::ITEM_PRICE_ELITE,
    CustomItemGenerator::ITEM_PRICE_EPIC,        CustomItemGenerator::ITEM_PRICE_LEGENDARY,
    CustomItemGenerator::ITEM_PRICE_HEROIC,      CustomItemGenerator::ITEM_PRICE_DIVINE,
    CustomItemGenerator::ITEM_PRICE_DIVINE_2,    CustomItemGenerator::ITEM_PRICE_DIVINE_3,
    CustomItemGenerator::ITEM_PRICE_DIVINE_4,    CustomItemGenerator::ITEM_PRICE_DIVINE_5,
    CustomItemGenerator::ITEM_PRICE_UNIQUE};
// The share falls or holds along the ladder, then returns to one half for UNIQUE.
constexpr float kSellFactor[17] = {1.0f, 1.0f,  0.85f, 0.8f, 0.75f, 0.7f,  0.65f, 0.5f, 0.45f,
                                   0.35f, 0.25f, 0.2f, 0.2f, 0.19f, 0.19f, 0.18f, 0.5f};

}  // namespace

CustomRarity CustomItemGenerator::GetStaticRarity(std::int32_t level) {
  // Tested from the top down because a high level passes the lower thresholds too. Level 45 misses
  // HEROIC (46) and gives LEGENDARY (40). BASIC and UNIQUE never come from a level.
  if (level >= PLAYER_LEVEL_DROP_DIVINE_5) return CustomRarity::DIVINE_5;
  if (level >= PLAYER_LEVEL_DROP_DIVINE_4) return CustomRarity::DIVINE_4;
  if (level >= PLAYER_LEVEL_DROP_DIVINE_3) return CustomRarity::DIVINE_3;
  if (level >= PLAYER_LEVEL_DROP_DIVINE_2) return CustomRarity::DIVINE_2;
  if (level >= PLAYER_LEVEL_DROP_DIVINE) return CustomRarity::DIVINE;
  if (level >= PLAYER_LEVEL_DROP_HEROIC) return CustomRarity::HEROIC;
  if (level >= PLAYER_LEVEL_DROP_LEGENDARY) return CustomRarity::LEGENDARY;
  if (level >= PLAYER_LEVEL_DROP_EPIC) return CustomRarity::EPIC;
  if (level >= PLAYER_LEVEL_DROP_ELITE) return CustomRarity::ELITE;
  if (level >= PLAYER_LEVEL_DROP_MASTER) return CustomRarity::MASTER;
  if (level >= PLAYER_LEVEL_DROP_EXCEPTIONAL) return CustomRarity::EXCEPTIONAL;
  if (level >= PLAYER_LEVEL_DROP_OUTSTANDING) return CustomRarity::OUTSTANDING;
  if (level >= PLAYER_LEVEL_DROP_RARE) return CustomRarity::RARE;
  if (level >= PLAYER_LEVEL_DROP_UNCOMMON) return CustomRarity::UNCOMMON;
  return CustomRarity::COMMON;
}

float CustomItemGenerator::GetRarityModifier(CustomRarity rarity) {
  const int i = LadderIndex(rarity);
  // A factor of 1.0 leaves the multiplied value unchanged for an unknown rarity.
  return i < 0 ? 1.0f : kRarityModifier[i];
}

float CustomItemGenerator::GetRarityTwoHandedDamageModifier(CustomRarity rarity) {
  const int i = LadderIndex(rarity);
  return i < 0 ? 1.0f : kTwoHandedModifier[i];
}

std::int32_t CustomItemGenerator::GenerateBonusCount(CustomRarity rarity, CustomSlotType slotType) {
  // Has to come before the table lookup, which knows nothing of slots.
  if (rarity == CustomRarity::COMMON)
    return slotType == CustomSlotType::AMULET || slotType == CustomSlotType::RING ? 1 : 0;
  const int i = LadderIndex(rarity);
  return i < 0 ? 0 : kBonusCount[i];
}

std::int32_t CustomItemGenerator::GetItemPricePerRarity(CustomRarity rarity) {
  const int i = LadderIndex(rarity);
  // The table prices are whole numbers, so truncating loses nothing.
  return i < 0 ? 0 : TruncToInt(kItemPrice[i]);
}

std::int32_t CustomItemGenerator::GetItemSellPricePerRarity(CustomRarity rarity, std::int32_t price) {
  // Returned before the float product, so large prices are not rounded by single precision.
  if (rarity == CustomRarity::BASIC || rarity == CustomRarity::COMMON) return price;
  const int i = LadderIndex(rarity);
  // A RARE price of 3000 gives 3000 x 0.8 = 2400; an EXCEPTIONAL price of 15 gives 10.5, cut to
  // 10.
  return i < 0 ? 0 : TruncToInt(static_cast<float>(price) * kSellFactor[i]);
}

}  // namespace game

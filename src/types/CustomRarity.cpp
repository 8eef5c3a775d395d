/*
 * Gives the text of rarities and shop categories: rarities mostly by table index, categories by a
 * switch.
 */
#include "types/CustomRarity.h"

#include "types/CustomSellingItemType.h"

namespace game {

std::string ToString(CustomRarity rarity) {
  // A name's position is its rarity number, so the order must match the enum: entry 3 is RARE.
  static constexpr const char* kLadder[] = {"BASIC",   "COMMON",    "UNCOMMON", "RARE",     "OUTSTANDING", "EXCEPTIONAL",
                                            "MASTER",  "ELITE",     "EPIC",     "LEGENDARY", "HEROIC",     "DIVINE",
                                            "DIVINE_2", "DIVINE_3", "DIVINE_4", "DIVINE_5"};
  const auto value = static_cast<std::int32_t>(rarity);
  // Keeps the index inside the 16 names; 80 and 99 go on to the tests below, and 16 prints as
  // "16".
  if (value >= 0 && value <= 15) return kLadder[value];
  if (rarity == CustomRarity::UNIQUE) return "UNIQUE";
  if (rarity == CustomRarity::NONE) return "NONE";
  return std::to_string(value);
}

std::string ToString(CustomSellingItemType type) {
  switch (type) {
    case CustomSellingItemType::WEAPON_OR_SHIELD_ITEM: return "WEAPON_OR_SHIELD_ITEM";
    case CustomSellingItemType::ARMOR_ITEM: return "ARMOR_ITEM";
    case CustomSellingItemType::ACCESSORY_OR_POTION_ITEM: return "ACCESSORY_OR_POTION_ITEM";
    case CustomSellingItemType::NONE: return "NONE";
    case CustomSellingItemType::SCROLLS_OTHER: return "SCROLLS_OTHER";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace game

#pragma once
// The kinds of equipment an enchant bonus or item effect may go to.
#include <cstdint>

namespace game {

enum class CustomEnchantRestriction : std::int32_t {
  NONE = 0,
  WEAPON = 1,
  OFFHAND = 2,
  LIGHT_ARMOR = 3,
  MEDIUM_ARMOR = 4,
  HEAVY_ARMOR = 5,
  ACCESSORY = 6,
  POTION = 7,
  TWO_HANDED_WEAPON = 8,
  RANGED_WEAPON = 9,
  BAG = 10,
  AMULET = 11,
  RING = 12,
  HELMET = 13,
  CHEST = 14,
  BOOTS = 15,
  GLOVES = 16,
  BELT = 17,
  SHOULDERS = 18,
};

}  // namespace game

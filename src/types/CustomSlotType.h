#pragma once
// The equipment slot an item fits; the numbers are the slot numbers of the hero's equipment
// (11 has no member).
#include <cstdint>

namespace game {

enum class CustomSlotType : std::int32_t {
  RANGED_WEAPON = 1,
  HELMET = 2,
  AMULET = 3,
  MAIN_WEAPON = 4,
  ARMOR = 5,
  OFFHAND = 6,
  GLOVES = 7,
  BELT = 8,
  BOOTS = 9,
  SHOULDERS = 10,
  RING = 12,
  POTION = 13,
  NONE = 14,
  BAG = 15,
};

}  // namespace game

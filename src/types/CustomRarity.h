#pragma once
// Rarity of an item. The ordered ladder is BASIC to DIVINE_5; UNIQUE and NONE stand outside it.
// Stored in item save strings as the number.
#include <cstdint>
#include <string>

namespace game {

enum class CustomRarity : std::int32_t {
  BASIC = 0,
  COMMON = 1,
  UNCOMMON = 2,
  RARE = 3,
  OUTSTANDING = 4,
  EXCEPTIONAL = 5,
  MASTER = 6,
  ELITE = 7,
  EPIC = 8,
  LEGENDARY = 9,
  HEROIC = 10,
  DIVINE = 11,
  DIVINE_2 = 12,
  DIVINE_3 = 13,
  DIVINE_4 = 14,
  DIVINE_5 = 15,
  UNIQUE = 80,
  NONE = 99,
};

// The member name ("RARE"); an undefined value prints as its number.
std::string ToString(CustomRarity rarity);

}  // namespace game

#pragma once
// Shop categories an item is listed under.
#include <cstdint>
#include <string>

namespace game {

enum class CustomSellingItemType : std::int32_t {
  WEAPON_OR_SHIELD_ITEM = 0,
  ARMOR_ITEM = 1,
  ACCESSORY_OR_POTION_ITEM = 2,
  NONE = 3,
  SCROLLS_OTHER = 4,
};

// The member name; an undefined value prints as its number.
std::string ToString(CustomSellingItemType type);

}  // namespace game

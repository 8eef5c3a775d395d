#pragma once
// Speed class of a weapon, from its attack speed in percent of normal.
#include <cstdint>

namespace game {

enum class CustomWeaponSpeed : std::int32_t {
  NONE = 0,
  VERY_SLOW = 1,
  SLOW = 2,
  NORMAL = 3,
  FAST = 4,
  VERY_FAST = 5,
};

}  // namespace game

#pragma once
// The element or kind of damage an attack deals. Stored in item save strings and attack data, so
// the numbers never change.
#include <cstdint>

namespace game {

enum class AttackDamageType : std::int32_t {
  NONE = 0,
  PHYSICAL = 1,
  BLEED = 2,
  FIRE = 3,
  LIGHTNING = 4,
  WATER = 5,
  ARCANE = 6,
  HEAL = 7,
  POISON = 8,
};

}  // namespace game

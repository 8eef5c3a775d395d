#pragma once
// The blessing a shrine grants.
#include <cstdint>

namespace game {

enum class ShrineBuffType : std::int32_t {
  DAMAGE = 0,
  CRITICAL_CHANCE = 1,
  HEALTH = 2,
  ENERGY = 3,
};

}  // namespace game

#pragma once
// The hit effect a character shows when it is struck.
#include <cstdint>

namespace game {

enum class HitEffectType : std::int32_t {
  NONE = 0,
  SLASH = 1,
  BLUE = 2,
  RED = 3,
  GREEN = 4,
  WHITE = 5,
  YELLOW = 6,
  SCRATCH = 7,
};

}  // namespace game

#pragma once
// Rank of an enemy: a plain enemy, an elite or a boss.
#include <cstdint>

namespace game {

enum class CharacterType : std::int32_t {
  NONE = -1,
  NORMAL = 0,
  ELITE = 1,
  BOSS = 2,
};

}  // namespace game

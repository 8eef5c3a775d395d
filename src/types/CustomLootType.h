#pragma once
// Kinds of loot a source drops. So far the four tutorial kinds the tutorial grant hands out and
// the common enemy loot.
#include <cstdint>

namespace game {

enum class CustomLootType : std::int32_t {
  TUTORIAL_LOOT_01 = 10,
  TUTORIAL_LOOT_02 = 11,
  TUTORIAL_LOOT_03 = 12,
  TUTORIAL_LOOT_04 = 13,
  COMMON_ENEMY_LOOT = 100,
};

}  // namespace game

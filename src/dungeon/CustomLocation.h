#pragma once
// Where the hero is: the city hub, a dungeon floor or a floor's boss room. Stored in saves.
#include <cstdint>

namespace game {

enum class CustomLocation : std::int32_t {
  NONE = 0,
  CITY = 1,
  DUNGEON = 2,
  DUNGEON_BOSS = 3,
};

}  // namespace game

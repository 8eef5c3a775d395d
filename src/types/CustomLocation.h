#pragma once
// Where the hero is: the city hub, a dungeon floor or a floor's boss room. Stored in saves.
#include <cstdint>
#include <string>

namespace game {

enum class CustomLocation : std::int32_t {
  NONE = 0,
  CITY = 1,
  DUNGEON = 2,
  DUNGEON_BOSS = 3,
};

// The member name; a value that is no member prints as its number.
inline std::string ToString(CustomLocation value) {
  switch (value) {
    case CustomLocation::NONE: return "NONE";
    case CustomLocation::CITY: return "CITY";
    case CustomLocation::DUNGEON: return "DUNGEON";
    case CustomLocation::DUNGEON_BOSS: return "DUNGEON_BOSS";
  }
  return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace game

#pragma once
// The hero's class. Stored in saves and save file names as its number.
#include <cstdint>

namespace game {

enum class CharacterClass : std::int32_t {
  NONE = 0,
  RANGER = 1,
  MAGE = 2,
  WARDEN = 3,
};

}  // namespace game

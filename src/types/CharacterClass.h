#pragma once
// The hero's class. Stored in saves and save file names as its number.
#include <string>
#include <cstdint>

namespace game {

enum class CharacterClass : std::int32_t {
  NONE = 0,
  RANGER = 1,
  MAGE = 2,
  WARDEN = 3,
};

// The member name (analytics send it); a value that is no member prints as its number.
inline std::string ToString(CharacterClass value) {
  switch (value) {
    case CharacterClass::NONE: return "NONE";
    case CharacterClass::RANGER: return "RANGER";
    case CharacterClass::MAGE: return "MAGE";
    case CharacterClass::WARDEN: return "WARDEN";
  }
  return std::to_string(static_cast<int>(value));
}

}  // namespace game

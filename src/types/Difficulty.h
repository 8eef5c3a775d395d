#pragma once
// Difficulty of a playthrough; finishing an act raises it for the next one. Stored in saves as
// the number (1 to 15; 0 is no member and means "not set").
#include <cstdint>
#include <string>

#include "types/DifficultyFwd.h"

namespace game {

enum class Difficulty : std::int32_t {
  NORMAL = 1,
  HARD = 2,
  INSANE = 3,
  IMPOSSIBLE = 4,
  NIGHTMARE = 5,
  HELL = 6,
  HELL_2 = 7,
  HELL_3 = 8,
  HELL_4 = 9,
  HELL_5 = 10,
  HELL_6 = 11,
  HELL_7 = 12,
  HELL_8 = 13,
  HELL_9 = 14,
  HELL_10 = 15,
};
static_assert(kDifficultyNormal == Difficulty::NORMAL);

// The member name; a value that is no member prints as its number.
inline std::string ToString(Difficulty value) {
  switch (value) {
    case Difficulty::NORMAL: return "NORMAL";
    case Difficulty::HARD: return "HARD";
    case Difficulty::INSANE: return "INSANE";
    case Difficulty::IMPOSSIBLE: return "IMPOSSIBLE";
    case Difficulty::NIGHTMARE: return "NIGHTMARE";
    case Difficulty::HELL: return "HELL";
    case Difficulty::HELL_2: return "HELL_2";
    case Difficulty::HELL_3: return "HELL_3";
    case Difficulty::HELL_4: return "HELL_4";
    case Difficulty::HELL_5: return "HELL_5";
    case Difficulty::HELL_6: return "HELL_6";
    case Difficulty::HELL_7: return "HELL_7";
    case Difficulty::HELL_8: return "HELL_8";
    case Difficulty::HELL_9: return "HELL_9";
    case Difficulty::HELL_10: return "HELL_10";
  }
  return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace game

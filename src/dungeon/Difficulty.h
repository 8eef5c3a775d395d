#pragma once
// Difficulty of a playthrough; finishing an act raises it for the next one. Stored in saves as
// the number (1 to 15; 0 is no member and means "not set").
#include <cstdint>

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

}  // namespace game

#pragma once
// The floors of the two acts, in playing order. Act 1 is TUTORIAL to MOLTEN_CORE_3, act 2
// ROCKY_HILLS_1 to TEMPLE_3. Stored in saves as the number.
#include <cstdint>

namespace game {

enum class DungeonFloor : std::int32_t {
  NONE = -1,
  TUTORIAL = 0,
  MINES_1 = 1,
  MINES_2 = 2,
  HALLS_1 = 3,
  HALLS_2 = 4,
  HALLS_3 = 5,
  CAVES_1 = 6,
  CAVES_2 = 7,
  CAVES_3 = 8,
  CRYPTS_1 = 9,
  CRYPTS_2 = 10,
  CRYPTS_3 = 11,
  MOLTEN_CORE_1 = 12,
  MOLTEN_CORE_2 = 13,
  MOLTEN_CORE_3 = 14,
  ROCKY_HILLS_1 = 15,
  ROCKY_HILLS_2 = 16,
  ROCKY_HILLS_3 = 17,
  SWAMPS_1 = 18,
  SWAMPS_2 = 19,
  SWAMPS_3 = 20,
  TEMPLE_1 = 21,
  TEMPLE_2 = 22,
  TEMPLE_3 = 23,
  TEST_FLOOR = 99,
};

}  // namespace game

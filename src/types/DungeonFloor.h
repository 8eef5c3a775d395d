/*
 * Numbers the dungeon floors and turns a floor into text. The conversion is inline because its
 * body sits in a header that several source files may include.
 */
#pragma once
// The floors of the two acts, in playing order. Act 1 is TUTORIAL to MOLTEN_CORE_3, act 2
// ROCKY_HILLS_1 to TEMPLE_3. Stored in saves as the number.
#include <cstdint>
#include <string>

namespace game {

// Playing order and numeric order agree from 0 to 23, with act 1 on 0 to 14 and act 2 on 15 to 23.
// A floor inserted in the middle would shift the later numbers and change what existing saves
// mean.
enum class DungeonFloor : std::int32_t {
  // Below the first floor, because 0 is a real one: a zero-initialized value means TUTORIAL, not
  // NONE.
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
  // Stands apart from the playing order; 24 to 98 have no member.
  TEST_FLOOR = 99,
};

// The member name; a value that is no member prints as its number.
inline std::string ToString(DungeonFloor value) {
  // Each enumerator has a label, and there is no default to hide a forgotten one from compiler
  // warnings.
  switch (value) {
    case DungeonFloor::NONE: return "NONE";
    case DungeonFloor::TUTORIAL: return "TUTORIAL";
    case DungeonFloor::MINES_1: return "MINES_1";
    case DungeonFloor::MINES_2: return "MINES_2";
    case DungeonFloor::HALLS_1: return "HALLS_1";
    case DungeonFloor::HALLS_2: return "HALLS_2";
    case DungeonFloor::HALLS_3: return "HALLS_3";
    case DungeonFloor::CAVES_1: return "CAVES_1";
    case DungeonFloor::CAVES_2: return "CAVES_2";
    case DungeonFloor::CAVES_3: return "CAVES_3";
    case DungeonFloor::CRYPTS_1: return "CRYPTS_1";
    case DungeonFloor::CRYPTS_2: return "CRYPTS_2";
    case DungeonFloor::CRYPTS_3: return "CRYPTS_3";
    case DungeonFloor::MOLTEN_CORE_1: return "MOLTEN_CORE_1";
    case DungeonFloor::MOLTEN_CORE_2: return "MOLTEN_CORE_2";
    case DungeonFloor::MOLTEN_CORE_3: return "MOLTEN_CORE_3";
    case DungeonFloor::ROCKY_HILLS_1: return "ROCKY_HILLS_1";
    case DungeonFloor::ROCKY_HILLS_2: return "ROCKY_HILLS_2";
    case DungeonFloor::ROCKY_HILLS_3: return "ROCKY_HILLS_3";
    case DungeonFloor::SWAMPS_1: return "SWAMPS_1";
    case DungeonFloor::SWAMPS_2: return "SWAMPS_2";
    case DungeonFloor::SWAMPS_3: return "SWAMPS_3";
    case DungeonFloor::TEMPLE_1: return "TEMPLE_1";
    case DungeonFloor::TEMPLE_2: return "TEMPLE_2";
    case DungeonFloor::TEMPLE_3: return "TEMPLE_3";
    case DungeonFloor::TEST_FLOOR: return "TEST_FLOOR";
  }
  // A loaded number such as 24 ends here and gives "24".
  return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace game

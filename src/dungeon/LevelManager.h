#pragma once
// The level manager: where the hero is (location, floor, difficulty) and the act bounds of the
// floors. Only the act bounds and the act test are here so far; the level's state and its
// completion join them with the dungeon levels.
#include "dungeon/CustomLevel.h"
#include "dungeon/DungeonFloor.h"
#include "foundation/Singleton.h"

namespace game {

class LevelManager : public Singleton<LevelManager> {
 public:
  // The level component of the location being played; none while no level is loaded.
  engine::Ref<CustomLevel> dungeonLevel;

  static constexpr DungeonFloor ACT_1_FIRST_FLOOR = DungeonFloor::MINES_1;
  static constexpr DungeonFloor ACT_1_LAST_FLOOR = DungeonFloor::MOLTEN_CORE_3;
  static constexpr DungeonFloor ACT_2_FIRST_FLOOR = DungeonFloor::ROCKY_HILLS_1;
  static constexpr DungeonFloor ACT_2_LAST_FLOOR = DungeonFloor::TEMPLE_3;
  static constexpr DungeonFloor ALL_ACTS_LAST_FLOOR = DungeonFloor::TEMPLE_3;

  // The floor lies beyond the last floor of act 1 and is not the test floor.
  static constexpr bool IsAct2(DungeonFloor floor) {
    return static_cast<int>(floor) > static_cast<int>(ACT_1_LAST_FLOOR) && floor != DungeonFloor::TEST_FLOOR;
  }
};

}  // namespace game

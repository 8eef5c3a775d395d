#pragma once
// Makes the tile layout of a random floor: a random walk over a square grid that starts in the
// middle beside the exit, adds rooms (some with a side dungeon) until the steps are used and ends
// with the entry. Also rebuilds a layout from its seed. Every draw comes from the shared
// generator of Probability, so seeding that generator replays a layout.
#include <optional>
#include <stdexcept>
#include <string>

#include "dungeon/GeneratedLevel.h"

namespace game {

// Generation that cannot give a layout: a step count below 2, or no attempt met the count.
class DungeonGenerationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DungeonGenerator {
 public:
  static constexpr bool DEBUG_ENABLED = true;
  static constexpr int HUB_SPAWN_CHANCE = 0;
  static constexpr int HUB_MAX_COUNT = 0;
  static constexpr int HUB_MIN_STEP_DISTANCE_FROM_ENTRANCE = 2;
  static constexpr int SPOKE_SPAWN_CHANCE = 0;
  static constexpr int SPOKE_MAX_COUNT = 0;
  static constexpr int SPOKE_MIN_STEP_DISTANCE_FROM_ENTRANCE = 2;
  static constexpr int EVENT_SPAWN_CHANCE = 0;
  static constexpr int EVENT_MAX_COUNT = 0;
  static constexpr int EVENT_MIN_STEP_DISTANCE_FROM_ENTRANCE = 4;

  // The step counts a walk can meet: at least the exit and the entry, and at most what the
  // 3-digit seed fields and the walk's round limit allow.
  static constexpr int MIN_STEP_COUNT = 2;
  static constexpr int MAX_STEP_COUNT = 999;
  static constexpr int MAX_WALK_ROUNDS = 1000;
  // A walk misses its count about half the time at worst (the last room adds a side dungeon), so
  // this many misses in a row means something is broken, not unlucky.
  static constexpr int MAX_ATTEMPTS = 1000;

  int currentStep = 1;
  CustomTile* currentTile = nullptr;  // where the walk continues; none when it is finished
  CustomDirection lastDirection = CustomDirection::NONE;
  std::optional<GeneratedLevel> level;
  bool threeEntrancesSpawned = false;
  int currentHubCount = 0;
  int currentSpokeCount = 0;
  int currentEventCount = 0;

  // A new random layout. A count below 2 raises DungeonGenerationError; a count above
  // MAX_STEP_COUNT is cut to it with a logged error. Raises DungeonGenerationError when
  // MAX_ATTEMPTS walks all miss the count, instead of trying for ever.
  GeneratedLevel Generate(int stepCount);
  // Rebuilds a layout from its seed; a seed the bounded reader refuses is logged as
  // "Layout seed refused: " + the reason, and gives none.
  std::optional<GeneratedLevel> Generate(const std::string& seed);
  // The seed's layout, or a new one of `stepCount` steps when the seed is refused.
  GeneratedLevel GenerateFromSeedOrSteps(const std::string& seed, int stepCount);

  void Reset();
  void PrintDebug() const;
  void Println(const std::string& text) const;
  void Println() const { Println(std::string()); }

  // ---- Walk steps ----
  void AddInitialRoom(int row, int column);
  void AddRoom();
  CustomTile* AddDeadEndRoom(CustomTile* tile, CustomDirection direction);
  CustomTile* AddSideDungeon(CustomTile* tile, CustomDirection direction);
  CustomTile* AddExit(CustomTile* tile, CustomDirection direction);
  void AddEntrance();

 private:
  // One walk; true when it met the count.
  bool Walk(int stepCount);
  void WalkStep(int stepCount);
  // A dead end of the given type numbered with the current step.
  CustomTile* AddMarkedDeadEnd(CustomTile* tile, CustomDirection direction, TileType type);
};

}  // namespace game

#pragma once
// The level's minimap spawner. So far what the grid build asks of it: forgetting the previous
// level's markers and placing the entry and exit markers at their cells. Templates, per-tile
// marker lists and the start-up budget join it with the minimap.
#include "dungeon/Cell.h"
#include "engine/Engine.h"

namespace game {

class MinimapSpawner : public engine::Component {
 public:
  engine::Ref<engine::Transform> parentSpawner;  // parent of all minimap markers
  Cell* entryCell = nullptr;
  Cell* exitCell = nullptr;
  int resets = 0;  // visible for testing

  void ResetForNewDungeon() {
    entryCell = nullptr;
    exitCell = nullptr;
    ++resets;
  }
  void CreatePersistentEntryMarker(Cell* cell) { entryCell = cell; }
  void CreateExitMarker(Cell* cell) { exitCell = cell; }
};

}  // namespace game

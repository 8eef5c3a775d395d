#pragma once
// The level's minimap spawner: the marker templates, the entry and exit markers, and the
// start-up work budget of 1 ms per frame that minimap and tile-theme start-up batches share.
// Visibility refreshes are counted (the minimap view that reads them joins it with the minimap).
#include <map>
#include <vector>

#include "dungeon/Cell.h"
#include "engine/Engine.h"

namespace game {

class MinimapObjectScript;

class MinimapSpawner : public engine::Component {
 public:
  static constexpr double SHARED_STARTUP_BUDGET_SECONDS = 0.001;
  static constexpr float MARKER_NEAR_DISTANCE = 3.0f;

  engine::Ref<engine::Transform> parentSpawner;  // parent of all minimap markers
  // Marker templates; the authored height of floor, wall and column is the marker height.
  engine::Ref<engine::SceneObject> floor, wall, column, stairsDown, stairsUp, hole, thinWall, doorway, door,
      floorGenerated, wallGenerated;
  Cell* entryCell = nullptr;
  Cell* exitCell = nullptr;
  bool exitMarkerPositionKnown = false;
  engine::Vec3 exitMarkerPosition{};
  bool entryMarkerPositionKnown = false;
  engine::Vec3 entryMarkerPosition{};
  bool startupWorkPaused = false;
  bool backgroundStartupMarkersActive = false;
  int resets = 0;               // visible for testing
  int visibilityRefreshes = 0;  // visible for testing

  void ResetForNewDungeon() {
    entryCell = nullptr;
    exitCell = nullptr;
    exitMarkerPositionKnown = entryMarkerPositionKnown = false;
    ++resets;
  }
  void CreatePersistentEntryMarker(Cell* cell) { entryCell = cell; }
  void CreateExitMarker(Cell* cell) { exitCell = cell; }

  // Seconds left of this frame's shared start-up budget, never below 0.
  double GetSharedStartupBudgetSecondsRemaining();
  void RecordSharedStartupWork(double seconds);
  void SetStartupWorkPaused(bool paused);
  void SetBackgroundStartupMarkersActive(bool active);
  void NotifyTileMinimapStartupComplete(int tileNumber);
  // Registers a marker under its tile.
  void Add(int tileNumber, MinimapObjectScript* marker);
  // Switches the markers of a tile on or off with the tile; asks for a visibility refresh.
  void EnableScripts(int tileNumber, bool enable);
  bool IsExitPosition(engine::Vec3 position) const;
  bool IsPersistentEntryPosition(engine::Vec3 position) const;
  bool IsPersistentEntrySourcePosition(engine::Vec3 position) const;
  void UpdateExitMarkerTransform(engine::Vec3 position, engine::Quat rotation);
  void UpdatePersistentEntryMarkerTransform(engine::Vec3 position, engine::Quat rotation);

 private:
  void StartFrameBudget();
  std::map<int, std::vector<engine::Ref<MinimapObjectScript>>> tileMarkers_;
  int budgetFrame_ = -1;
  double budgetUsed_ = 0.0;
};

}  // namespace game

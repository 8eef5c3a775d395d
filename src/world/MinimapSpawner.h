#pragma once
// The level's minimap spawner: the markers of the level registered per tile, the entry and exit
// markers, and the queue of markers that could become visible (those of the hero's tile and its
// neighbours), tested a few per frame. Its per-frame budget of 1 ms of real time is shared with
// the level builder's background marker creation after play has begun.
#include <cstdint>
#include <map>
#include <vector>

#include "dungeon/Cell.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"

namespace game {

class MinimapObjectScript;
class PlayerCharacter;
class PlayerController;

class MinimapSpawner : public engine::Component {
 public:
  static constexpr int VISIBILITY_CHECK_BUDGET = 16;
  static constexpr int VISIBILITY_SCAN_BUDGET = 64;
  static constexpr float ROTATION_REFRESH_THRESHOLD = 5.0f;
  static constexpr double MINIMAP_SHARED_BUDGET_SECONDS = 0.001;
  static constexpr double SHARED_STARTUP_BUDGET_SECONDS = MINIMAP_SHARED_BUDGET_SECONDS;
  static constexpr float MARKER_NEAR_DISTANCE = 3.0f;
  static constexpr float ENTRY_MARKER_NEAR_DISTANCE = 0.5f;
  static constexpr int RAYCAST_BUFFER_SIZE = 128;

  engine::Ref<engine::Transform> parentSpawner;  // parent of all minimap markers
  // Marker templates; the authored height of floor, wall and column is the marker height.
  engine::Ref<engine::SceneObject> floor, wall, column, stairsDown, stairsUp, hole, thinWall, doorway, door,
      floorGenerated, wallGenerated, outsideWall;

  // ---- Hero binding ----
  engine::Ref<PlayerCharacter> player;
  engine::Ref<PlayerController> playerController;
  bool playerEventHandlerAdded = false;

  // ---- Refresh and change detection ----
  bool visibilityRefreshRequested = true;
  bool visibilityQueueBuildInProgress = false;
  bool visibilityRecheckRequested = false;
  bool hasPlayerState = false;
  int lastCellX = INT32_MIN, lastCellY = INT32_MIN;
  int lastTileNumber = -1;
  float lastPlayerYaw = 0.0f;
  bool revealAllStateInitialized = false;
  bool lastRevealAllState = false;
  bool startupWorkPaused = false;
  bool backgroundStartupMarkersActive = false;

  // ---- Endpoint markers ----
  engine::Ref<MinimapObjectScript> persistentEntryMarker;
  Cell* persistentEntryCell = nullptr;
  engine::Vec3 persistentEntryMarkerPosition{};
  bool hasPersistentEntryMarkerPosition = false;
  engine::Ref<MinimapObjectScript> exitMarker;
  Cell* exitCell = nullptr;
  engine::Vec3 exitMarkerPosition{};
  bool hasExitMarkerPosition = false;

  // ---- Visibility queue ----
  std::vector<engine::Ref<MinimapObjectScript>> visibilityQueue;
  std::vector<int> visibilityTileNumbers;
  int visibilityQueueIndex = 0;
  int visibilityTileIndex = 0;
  int visibilityPassIndex = 0;
  int visibilityScriptIndex = 0;
  std::vector<engine::RaycastHit> raycastBuffer;
  // Visible for testing: sight tests made in all, and in the frame `testsFrame`.
  int sightTests = 0;
  int sightTestsThisFrame = 0;
  int testsFrame = -1;

  MinimapSpawner();

  // ---- Shared per-frame budget (per runtime) ----
  static double GetSharedStartupBudgetSecondsRemaining();
  static void RecordSharedStartupWork(double seconds);

  void Add(int tileNumber, MinimapObjectScript* marker);
  bool IsVisibilityTileCurrentlyRelevant(int tileNumber) const;
  void RequestVisibilityRefresh() { visibilityRefreshRequested = true; }
  // Switches the markers of a tile on or off with the tile; asks for a new queue.
  void EnableScripts(int tileNumber, bool enable);
  void NotifyTileMinimapStartupComplete(int tileNumber);
  void SetBackgroundStartupMarkersActive(bool active);
  void SetStartupWorkPaused(bool paused);
  void ResetForNewDungeon();
  void CreatePersistentEntryMarker(Cell* cell);
  void CreateExitMarker(Cell* cell);
  bool IsPersistentEntryCell(const Cell* cell) const;
  bool IsExitCell(const Cell* cell) const;
  bool IsPersistentEntryPosition(engine::Vec3 position) const;
  bool IsPersistentEntrySourcePosition(engine::Vec3 position) const;
  bool IsExitPosition(engine::Vec3 position) const;
  bool ShouldSuppressExitMarker(const MinimapObjectScript* marker) const;
  void UpdatePersistentEntryMarkerTransform(engine::Vec3 position, engine::Quat rotation);
  void UpdateExitMarkerTransform(engine::Vec3 position, engine::Quat rotation);
  static engine::Quat GetEntryMarkerRotation(engine::Quat source);
  // The level's entry (exit) object nearest to the cell in x and z within 3 units; the later one
  // found wins a tie.
  engine::Transform* FindWorldEntryMarker(const Cell* cell) const;
  engine::Transform* FindWorldExitMarker(const Cell* cell) const;
  void RemoveDuplicateEntryMarkers(const Cell* cell, const MinimapObjectScript* keep);
  void RemoveDuplicateExitMarkers(const Cell* cell, const MinimapObjectScript* keep);
  void OnPlayerTeleportDone() { RequestVisibilityRefresh(); }
  // The markers registered under a tile (visible for testing).
  const std::vector<engine::Ref<MinimapObjectScript>>* TileMarkers(int tileNumber) const;

 protected:
  void Start() override { TryBindPlayer(); }
  void Update() override;
  void OnDestroy() override { UnbindPlayer(); }

 private:
  bool TryBindPlayer();
  void UnbindPlayer();
  void CheckRevealAll();
  void DetectChanges();
  void StartQueueBuild();
  void ContinueQueueBuild();
  void WorkQueue();
  static bool IsRevealAll();
  static bool IsQueueable(const MinimapObjectScript* marker);
  MinimapObjectScript* PlaceEndpoint(Cell* cell, engine::SceneObject* templ, engine::Transform* found,
                                     engine::Vec3& position);
  void ApplyStoredStateToAll();
  std::map<int, std::vector<engine::Ref<MinimapObjectScript>>> minimapScripts;
  engine::EventToken teleportToken = 0;
};

}  // namespace game

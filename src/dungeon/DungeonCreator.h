#pragma once
// The level builder inside each level scene. While its component is created it turns the
// scene's level definition into playable space: a layout (generated from a step count or read
// from a stored layout seed) whose tiles the tile factory places, or one premade level; shrines
// and breakables on their spawn points; the cell grid; minimap cell ownership. It then holds the
// start-up ticket "dungeon-startup-preparation" while the level is prepared tile by tile outward
// from the hero's tile in 28 ms slices of real time (enemy spawns, chest loot, themes, the hero
// tile's minimap markers), starts play, and finishes the other tiles' markers in the background.
// A superseded scene activation cancels the preparation; a watchdog prepares everything at once
// when the sliced preparation has not begun within 5 s.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "session/StartupWorkCoordinator.h"
#include "types/CustomItemType.h"

namespace game {

class AbstractBreakableSpawner;
class ChestInteractable;
class CustomDungeonLevel;
class CustomPremadeLevel;
class DataModel;
class DungeonTileFactory;
class EnemyCharacter;
class RoomEnemyGenerator;
class ShrineSpawner;
class SwitchThemeForTileScript;
class TileInfo;

class DungeonCreator : public engine::Component {
 public:
  static constexpr int CELL_SIZE = 4;
  static constexpr int TILE_MOVED_BY = 0;
  static constexpr const char* STARTUP_TICKET_NAME = "dungeon-startup-preparation";
  static constexpr float WATCHDOG_SECONDS = 5.0f;
  static constexpr double STARTUP_SLICE_SECONDS = 0.028;
  static constexpr int THEME_BATCH_ENTRIES = 64;
  static constexpr int NEAR_MINIMAP_BATCH_VISITS = 64;
  static constexpr int NEAR_MINIMAP_BATCH_MARKERS = 64;
  static constexpr int BACKGROUND_MINIMAP_BATCH_VISITS = 64;
  static constexpr int BACKGROUND_MINIMAP_BATCH_MARKERS = 8;
  static constexpr float BACKGROUND_MINIMAP_BATCH_SECONDS = 0.001f;
  static constexpr float LATE_START_DELAY_SECONDS = 1.0f;
  static constexpr int MAX_LOCKS_PER_LEVEL = 2;
  static constexpr int LOCK_CHANCE = 50;
  static constexpr int BREAKABLE_SPAWN_CHANCE = 80;

  int defaultDungeonSize = 6;
  engine::Ref<engine::SceneObject> dungeonParent;
  engine::Ref<DungeonTileFactory> tileFactory;
  engine::Ref<CustomDungeonLevel> currentDungeonLevel;
  engine::Ref<CustomPremadeLevel> currentPremadeLevel;
  std::string generatedSeed;
  engine::Ref<DataModel> dataModel;
  bool gameplayStarted = false;
  bool startupPreparationPending = false;
  bool startupPreparationStarted = false;
  int startupSceneActivationVersion = -1;
  double watchdogDeadline = 0.0;
  StartupWorkCoordinator::Ticket startupWorkTicket;
  double startupAwakeRealtime = 0.0;
  double startupFrameStart = 0.0;

  static bool IsStartupPreparationPending(engine::Scene scene);
  // From here until the runtime ends, random floors take their layouts from a stream of their own
  // started from `runSeed` and carried from floor to floor, so that what was drawn before a floor
  // (a class's set-up, an earlier floor's play) never moves its layout. Unseeded, layouts draw
  // from the shared generator like the rest of the floor.
  static void SeedLayouts(int runSeed);

  void CreateDungeonLevel(CustomDungeonLevel& level);
  void CreatePremadeLevel(CustomPremadeLevel& premadeLevel);
  void SpawnRandomShrineOrBreakable(const std::vector<ShrineSpawner*>& all, const std::vector<ShrineSpawner*>& earlier,
                                    const std::vector<ShrineSpawner*>& exitAdjacent, const CustomDungeonLevel& level);
  void SpawnBreakableProps(const std::vector<AbstractBreakableSpawner*>& spawners, const CustomDungeonLevel& level);
  void SetupLockedDoorsAndKeys();
  bool SpawnChestKeyToEnemy(int chestTileNumber, const std::vector<EnemyCharacter*>& enemies, CustomItemType keyType);

  void BeginGameplayWhenReady();
  void BeginGameplayAfterStartupPreparation();
  void LateStart();
  // The level's enemy-death triggers (quest steps) go to the enemies they name, once those exist.
  void HandOutEnemyDeathTriggers();
  // The level's step triggers to its step spots (spots given nothing are put away), its equipment
  // triggers to the tip manager, and each boss trap's switch to the boss's death.
  void HandOutStepTriggers();
  void HandOutEquipChangedTriggers();
  void HandOutBossTrapSwitches();
  // Breadth first from the hero's tile (or the first created tile), neighbours ascending, then the
  // unreached tiles by ascending number.
  std::vector<TileInfo*> BuildStartupTileOrder() const;
  int GetStartupPriorityTileNumber() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool IsSelectedSceneActivation() const;
  void CaptureActivation();
  void CompleteTicket();
  void CancelStartupPreparation();
  void PauseMinimapStartupWork(bool paused);
  void SetBackgroundMarkers(bool active);
  bool SliceOver() const;
  // The units of the preparation, each timed into its phase.
  void StepGenerator(RoomEnemyGenerator& generator);
  void PrepareChest(ChestInteractable& chest);
  bool ThemeBatch(SwitchThemeForTileScript& script, int entries, float seconds);
  bool MinimapBatch(SwitchThemeForTileScript& script, int visits, int markers, float seconds, const char* phase);
  // One unit of the sliced preparation each: true when it is finished.
  std::function<bool()> GeneratorUnit(RoomEnemyGenerator* generator);
  std::function<bool()> ChestUnit(ChestInteractable* chest);
  void GatherLeftovers(std::vector<RoomEnemyGenerator*>& generators, std::vector<ChestInteractable*>& chests) const;
  void PrepareEverythingAtOnce();
  engine::Routine PrepareStartupWorkAndBeginGameplay();
  engine::Routine ContinueMinimapStartupMarkers(std::vector<TileInfo*> order, int startIndex);
  engine::Routine StartupWatchdog();
};

}  // namespace game

#pragma once
// The level scene's tile factory: turns layout tiles into placed tile objects from the template
// set that fits each tile's type and entrance type, records them (`createdTiles`) and answers the
// tile lookups by position and number. It also keeps the chunk model of each tile that the
// switching of distant tiles works on.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dungeon/CustomTile.h"
#include "engine/Engine.h"
#include "foundation/RandomNonRepeatingList.h"

namespace game {

class CustomLevel;
class GeneratedLevel;
class TileInfo;

// A decoration turned at random when it starts; the only script besides the theme switches that
// a switchable chunk may hold.
class RandomRotateOnStart : public engine::Component {};

// One tile's switchable chunks; the four lists run in parallel.
struct TileChunkState {
  engine::Ref<TileInfo> tile;
  std::vector<engine::Ref<engine::SceneObject>> chunks;  // essential ones first
  std::vector<bool> disabled;
  std::vector<bool> essential;
  std::vector<bool> collision;
  int disabledCollisionCount = 0;
  int disabledEssentialCount = 0;
  int disabledChunkCount = 0;
  bool requestedActive = true;
  int cursor = 0;
  bool pending = false;
  bool queued = false;
  bool needsCharacterActivation = false;
  int collisionRemovalCheckedFrame = -1;
  bool canRemoveCollision = false;
};

class DungeonTileFactory : public engine::Component {
 public:
  using Templates = std::vector<engine::Ref<engine::SceneObject>>;
  using Bag = std::unique_ptr<RandomNonRepeatingList<int>>;

  float disableDistanceFromEntrance = 6.1f;
  float disableMaxDistance = 22.0f;
  float disableViewAngle = 10.0f;
  bool disableTileEnabled = false;
  bool pickTileInOrder = false;
  bool useEntranceType = false;
  bool batchTileActivation = true;
  engine::Ref<engine::SceneObject> testTile;
  std::vector<TileInfo*> createdTiles;
  Templates tile_entry, tile_exit, tile_side, tile_corner, tile_corridor, tile_crossroad;
  bool started = false;

  DungeonTileFactory() = default;
  // One per level scene, never copied from a template.
  DungeonTileFactory(const DungeonTileFactory&) = delete;


  // Once: splits the combined sets into per-entrance sets when `useEntranceType` is on.
  void Init();
  engine::SceneObject* CreateTile(const CustomLevel& dungeonLevel, const GeneratedLevel& level, const CustomTile& tile,
                                  engine::Vec3 position, engine::Transform* parent);
  engine::SceneObject* CreateRandomTile(const Templates& templates, Bag& bag);
  static void RefillList(int count, Bag& bag);
  // A copy of a tile template whose TileInfo points at the copy's own pivot, entrances and chunk
  // groups (the engine copies references as they are).
  static engine::SceneObject& InstantiateTile(const engine::SceneObject& original, engine::Transform* parent = nullptr);
  engine::SceneObject* CreateTestTile();
  TileInfo* GetTileInfoByPos(engine::Vec3 position) const;
  TileInfo* GetTileInfoByNumber(int tileNumber) const;
  void InitializeFactory();
  TileChunkState* GetTileChunkState(TileInfo* tile);
  static bool IsStructuralTileChunk(const engine::Transform* chunk);
  bool HasBatchedTiles() const { return batchTileActivation && !tileChunkStates.empty(); }
  // Asks for a refresh of the distant tiles once the level start-up is done (counted until the
  // switching of distant tiles joins the factory).
  void RequestTileRefreshAfterStartupPreparation() { ++tileRefreshRequests; }
  int tileRefreshRequests = 0;  // visible for testing
  bool factoryInitialized = false;

  // ---- Chunk switching within a per-frame budget ----
  static constexpr int TILE_CHUNK_TOGGLES_PER_FRAME = 8;
  static constexpr double TILE_CHUNK_BUDGET_MS = 1.0;
  // Milliseconds on a monotonic clock; tests inject their own.
  std::function<double()> tileChunkClockMs;
  std::deque<TileChunkState*> pendingTileChunks;
  // Tiles the hero attacked into, by number, and the game time until which each stays on.
  std::map<int, float> attackTileDeadlines;
  // Enemy claims per tile number; only counts of 1 or more are kept.
  std::map<int, int> enemyTileCounts;
  // The hero's tile, never switched off.
  engine::Ref<TileInfo> heroTile;

  void RequestTileChunks(TileChunkState& state, bool active);
  // At most one switch for the tile; true when it switched something.
  bool StepTileChunks(TileChunkState& state);
  // The budgeted pass over the queue: at most 8 switches and 1 ms.
  void ProcessTileChunks();
  static void SetChunkDisabled(TileChunkState& state, std::size_t index, bool disabled);
  static void SetTileChunkActive(engine::SceneObject* target, bool active);
  // No enabled enemy stands in the tile or walks into it.
  bool CanRemoveTileCollision(TileChunkState& state);
  // Switches on at once, outside the budget, the chunks a character needs on the tile.
  bool EnsureTileCollisionReady(TileInfo* tile, bool restoreAllCollision);
  void ChangeEnemyTileCount(const TileInfo* tile, int change);

  // The per-entrance set of a name such as "tile_corner_NE" (visible for testing).
  const Templates* PerEntranceSet(const std::string& name) const;

 protected:
  void Awake() override { Init(); }
  void OnDestroy() override;

 private:
  struct Set {
    const Templates* templates = nullptr;
    std::string name;
  };
  Set ChooseSet(const CustomTile& tile);
  double ChunkWatchMs() const;
  double tileChunkWatchStart = 0.0;
  bool IsTileProtected(const TileInfo* tile) const;
  void SplitCombinedSets();

  bool initialized = false;
  std::map<std::string, Templates> perEntrance_;
  std::map<std::string, Bag> bags_;
  std::map<const TileInfo*, std::unique_ptr<TileChunkState>> tileChunkStates;
  std::set<const TileInfo*> invalidTileChunkConfigurations;
};

}  // namespace game

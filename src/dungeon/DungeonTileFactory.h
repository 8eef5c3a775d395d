#pragma once
// The level scene's tile factory: turns layout tiles into placed tile objects from the template
// set that fits each tile's type and entrance type, records them (`createdTiles`) and answers the
// tile lookups by position and number. It also switches distant tiles and their characters off
// and on: chunk by chunk within a per-frame budget, from a refresh that decides which tiles the
// hero can see, while the hero's tile, enemy claims and attacked tiles stay on.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dungeon/CustomTile.h"
#include "dungeon/TileSkylineProxies.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "foundation/RandomNonRepeatingList.h"
#include "types/Orientation.h"

namespace game {

class CustomCharacter;
class CustomLevel;
class EnemyCharacter;
class GeneratedLevel;
class PlayerCharacter;
class TileInfo;

// A decoration turned at random about its up axis when it starts, by minAngle to maxAngle degrees;
// the only script besides the theme switches that a switchable chunk may hold. The turn is drawn
// from a stream of the decoration's own, seeded by where it stands, so that turning decorations
// takes nothing from the level's random stream (a seed's floor plays as it did) and a spot always
// turns its decoration alike.
class RandomRotateOnStart : public engine::Component {
 public:
  float minAngle = 0.0f;
  float maxAngle = 360.0f;
  // The turn it drew; 0 until it starts.
  float appliedAngle() const { return appliedAngle_; }

 protected:
  void Start() override;

 private:
  float appliedAngle_ = 0.0f;
};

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
  // Asks for a refresh of the distant tiles once the level start-up is done.
  void RequestTileRefreshAfterStartupPreparation();
  bool factoryInitialized = false;

  // ---- Chunk switching within a per-frame budget ----
  static constexpr int TILE_CHUNK_TOGGLES_PER_FRAME = 8;
  static constexpr double TILE_CHUNK_BUDGET_MS = 1.0;
  // How long a tile the hero attacked into stays on, in seconds of game time.
  static constexpr float ATTACK_TILE_PROTECTION_SECONDS = 2.0f;
  // Milliseconds on a monotonic clock; tests inject their own.
  std::function<double()> tileChunkClockMs;
  std::deque<TileChunkState*> pendingTileChunks;
  // The hero, looked up through the character registry whenever it is missing.
  engine::Ref<PlayerCharacter> player;
  // Tiles the hero attacked into, by number, and the game time until which each stays on.
  std::map<int, float> attackTileDeadlines;
  std::vector<int> expiredAttackTiles;  // scratch
  // Per enemy: the tile it stands on and the tile it moves into (either may be none).
  std::map<const EnemyCharacter*, std::array<engine::Ref<TileInfo>, 2>> enemyTileOwners;
  // Enemy claims per tile number; only counts of 1 or more are kept.
  std::map<int, int> enemyTileCounts;
  // A tile that is never switched off besides the hero's current one (visible for testing).
  engine::Ref<TileInfo> heroTile;
  // Enemies waiting to be switched on, one per frame; the set keeps each queued once.
  struct QueuedEnemy {
    engine::Ref<EnemyCharacter> enemy;
    const EnemyCharacter* key = nullptr;
  };
  std::deque<QueuedEnemy> pendingEnemyActivationQueue;
  std::set<const EnemyCharacter*> pendingEnemyActivations;
  int pendingEnemyActivationStartFrame = -1;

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
  // Enemies ask before switching themselves off.
  bool CanDisableEnemyOnTile(TileInfo* tile);
  bool CanUseBatchedTileCollision(TileInfo* tile);
  bool CanUseBatchedTileForGridMovement(TileInfo* tile);
  bool IsPlayerNearTileEntrance(const TileInfo* currentTile, const TileInfo* tile);
  bool IsNeighbourKeptVisibleByEntrance(const TileInfo* currentTile, const TileInfo* tile) const;

  // ---- Tiles kept on ----
  void SetEnemyProtectedTiles(const EnemyCharacter* enemy, TileInfo* occupied, TileInfo* next);
  void ChangeEnemyTileCount(const TileInfo* tile, int change);
  struct AttackTiles {
    TileInfo* origin = nullptr;
    std::uint32_t mask = 0;  // bit i: neighbour i of the origin is visible
  };
  // The hero's attacks capture the visible neighbours and protect them at once.
  AttackTiles CaptureAttackTiles();
  void ProtectAttackTiles(const AttackTiles& tiles);
  void ExpireAttackTiles();

  // ---- Enemies switched on one per frame ----
  bool ShouldQueueEnemyActivations() const { return factoryInitialized && disableTileEnabled; }
  void QueueEnemyActivation(EnemyCharacter* enemy);
  void ProcessPendingEnemyActivations();

  // ---- Refresh of distant tiles and characters ----
  // What one refresh keeps for its own run. Each refresh walks its own order list; a refresh
  // whose generation is no longer the newest stops at its next step, so a refresh started
  // beside a stalled one never shares its iteration.
  struct TileRefresh {
    std::uint64_t generation = 0;
    bool begun = false;
    bool schemeEightCulling = false;
    engine::Ref<TileInfo> currentTile;
    std::vector<engine::Ref<TileInfo>> order;
    std::size_t next = 0;
    bool cameraYawRead = false;
    float cameraYaw = 0.0f;
  };
  enum class TileRefreshStep { Wait, Done };
  static constexpr int TILE_REFRESH_STALL_FRAMES = 5;
  // Switched-off enemies this close to the hero wake up on the hero's tile and its neighbours.
  static constexpr float WAKE_ENEMY_DISTANCE = 31.0f;
  // How much farther than `disableDistanceFromEntrance` the tile behind an entrance is prepared.
  static constexpr float PREPARE_NEIGHBOUR_EXTRA_DISTANCE = 8.0f;

  engine::Ref<TileInfo> lastVisitedTile;
  std::vector<int> enableTiles;
  std::set<int> classicVisibleTiles;
  bool lastTileRefreshUsedSchemeEightCamera = false;
  bool tileRefreshInProgress = false;
  bool tileRefreshRerunRequested = false;
  int tileRefreshProgressFrame = -100;
  std::uint64_t tileRefreshGeneration = 0;  // of the newest refresh

  // Starts the refresh routine bound to the factory's object; its first step runs at once.
  void StartTileRefresh();
  engine::Routine RefreshDistantTilesAndCharactersRoutine();
  // Marks a new refresh in progress, the newest generation.
  TileRefresh BeginTileRefresh();
  // One step of the refresh: up to the next tile that asks for a frame's wait, or the end.
  TileRefreshStep RefreshDistantTilesAndCharactersInner(TileRefresh& refresh);
  // The end of a refresh: clears the in-progress flag and starts a requested rerun, for the
  // newest refresh only.
  void FinishTileRefresh(const TileRefresh& refresh);
  bool IsTileRefreshPending();
  bool HasSchemeEightCameraCullingChanged() const { return lastTileRefreshUsedSchemeEightCamera; }
  bool ShouldPrepareNeighbour(const TileInfo* currentTile, const TileInfo* tile);
  static std::vector<Orientation> CalculateOrientationsByCameraRotation(float degree);
  // ---- Scheme-eight tile visibility ----
  static constexpr float SCHEME_EIGHT_CAMERA_SIDE_ON_DEGREES = 100.0f;
  static constexpr float SCHEME_EIGHT_CAMERA_SIDE_OFF_DEGREES = 130.0f;
  static constexpr float SCHEME_EIGHT_VIS_CELL_SIZE = 4.0f;
  static constexpr double SCHEME_EIGHT_VIS_BUDGET_MS = 0.5;
  static constexpr int SCHEME_EIGHT_VIS_RAYS_PER_FRAME = 64;
  static constexpr float SCHEME_EIGHT_VIS_CAMERA_BACK = 2.2f;
  static constexpr float SCHEME_EIGHT_VIS_CAMERA_HEIGHT = 2.7f;
  static constexpr float SCHEME_EIGHT_VIS_CAMERA_REACH = 2.5f;
  static constexpr int SCHEME_EIGHT_VIS_DOORWAY_HALF_SAMPLES = 3;
  static constexpr int SCHEME_EIGHT_VIS_SAMPLES = 42;
  static constexpr std::array<float, 3> SchemeEightVisCameraYawOffsets{0.0f, 35.0f, -35.0f};
  static constexpr std::array<float, 2> SchemeEightVisTargetHeights{1.5f, 3.5f};
  // Sampling per tile: per neighbour and 4-unit cell, the result (0 undecided, 1 seen, 2 not
  // seen) and the next sample to cast.
  struct SchemeEightTileVisibility {
    int cellsX = 1, cellsZ = 1;
    std::vector<int> neighbours;
    std::vector<std::vector<std::uint8_t>> results;
    std::vector<std::vector<std::uint8_t>> progress;
  };
  std::set<int> schemeEightVisibleTiles;
  std::set<int> schemeEightNextVisibleTiles;
  bool schemeEightVisibilityInitialized = false;
  bool schemeEightVisibilityPoseCached = false;
  int schemeEightVisibilityRevision = 0;
  int schemeEightCachedVisibilityRevision = -1;
  engine::Ref<TileInfo> schemeEightCachedTile;
  engine::Ref<engine::Camera> schemeEightCachedCamera;
  engine::Vec3 schemeEightCachedPlayerPosition{}, schemeEightCachedCameraPosition{};
  engine::Quat schemeEightCachedCameraRotation = engine::Quat::identity();
  bool schemeEightVisibilityHasPendingChecks = false;
  std::map<int, SchemeEightTileVisibility> schemeEightVisibility;
  double schemeEightVisibilityWatchStart = 0.0;
  int schemeEightVisibilityRayCount = 0;
  std::vector<int> schemeEightReachableCells;
  int schemeEightReachableTile = -1, schemeEightReachableCellX = -1, schemeEightReachableCellZ = -1,
      schemeEightReachableFrame = -1;
  engine::Vec3 schemeEightReachablePosition{};

  // The hero's controls use control scheme 8.
  bool IsSchemeEightCameraCullingEnabled() const;
  engine::Camera* GetSchemeEightCamera() const;
  void UpdateSchemeEightVisibleTiles();
  void CommitSchemeEightVisibleTilesIfChanged();
  bool HasSchemeEightVisibilityChanged() const;
  void CacheSchemeEightVisibilityPose(TileInfo* currentTile, engine::Camera* camera, int revisionAtStart);
  void InvalidateIncompleteSchemeEightVisibility(const TileInfo* changedTile);
  bool IsSchemeEightDoorwayOnCameraSide(const TileInfo* currentTile, const TileInfo* tile, const engine::Camera* camera);
  bool IsNeighbourSeenFromPlayerCell(TileInfo* currentTile, const TileInfo* tile, bool& unresolved);
  SchemeEightTileVisibility& GetOrCreateSchemeEightVisibility(const TileInfo* tile);
  void RebuildSchemeEightReachableCells(const TileInfo* currentTile, const SchemeEightTileVisibility& record, int cellX,
                                        int cellZ);
  std::uint8_t GetSchemeEightVisibility(const TileInfo* tile, const TileInfo* neighbour,
                                        SchemeEightTileVisibility& record, int neighbourIndex, int cell);
  bool HasIncompleteEssentialTileGeometry();
  // Milliseconds of sampling this frame; tests inject their own clock through `tileChunkClockMs`.
  double SchemeEightWatchMs() const;
  // The visible set the attack capture and the refresh read: the scheme-eight one under culling.
  const std::set<int>& CurrentVisibleTiles() const {
    return IsSchemeEightCameraCullingEnabled() ? schemeEightVisibleTiles : classicVisibleTiles;
  }

  // ---- Skyline proxies ----
  std::vector<TileSkylineProxies::TileRecord> skylineRecords;
  std::vector<TileSkylineProxies::TileRecord*> skylineRing;
  engine::Ref<TileInfo> skylineRingTile;
  engine::Ref<engine::SceneObject> skylineContainer;
  static bool IsSkylineAllowed();
  void BuildSkylineProxies();
  void UpdateSkylineProxies();
  static void HideSkylineRecord(TileSkylineProxies::TileRecord& record);

  // The per-entrance set of a name such as "tile_corner_NE" (visible for testing).
  const Templates* PerEntranceSet(const std::string& name) const;

 protected:
  void Awake() override { Init(); }
  // Early in the frame: attack deadlines, tiles made ready for characters, a new refresh.
  void Update() override;
  // Late in the frame: queued chunk switching and one queued enemy.
  void LateUpdate() override;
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
  PlayerCharacter* FindPlayer();
  void RequestRefresh();
  bool IsNeighbour(const TileInfo* currentTile, const TileInfo* tile) const;
  // The hero stands within the distance, on both x and z, of the entrance of `currentTile`
  // facing its neighbour `tile`.
  bool IsPlayerWithinEntrance(const TileInfo* currentTile, const TileInfo* tile, float distance);
  bool PassesGridSightTest(TileRefresh& refresh, const TileInfo* tile);
  TileRefreshStep RefreshTile(TileRefresh& refresh, TileInfo& tile);
  void WakeNearbyEnemies(const TileInfo& tile);
  bool MakeBatchedTilesWhole();
  std::vector<CustomCharacter*> tileCharacters;  // scratch of the refresh
  void SplitCombinedSets();

  bool initialized = false;
  std::map<std::string, Templates> perEntrance_;
  std::map<std::string, Bag> bags_;
  std::map<const TileInfo*, std::unique_ptr<TileChunkState>> tileChunkStates;
  std::vector<TileChunkState*> tileChunkStateOrder;  // in the order the states were made
  std::set<const TileInfo*> invalidTileChunkConfigurations;
};

}  // namespace game

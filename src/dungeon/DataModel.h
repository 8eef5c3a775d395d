#pragma once
// The level's grid map: the cells in columns (dataX, along world x) of rows (dataY, along world
// z), built once per level from the placed geometry. Play then changes only the cells' flags and
// occupants; path search runs over it, and it holds the minimap's model (reveal, hints, main
// path). Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dungeon/CardinalSearch.h"
#include "dungeon/CellPositionIndex.h"
#include "dungeon/Cell.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "foundation/Singleton.h"
#include "types/CellType.h"
#include "types/Orientation.h"

namespace engine {
class BoxColumnCasts;
}  // namespace engine

namespace game {

class CustomCharacter;
class MinimapObjectScript;
class MinimapSpawner;
class SwitchThemeForTileScript;
class TileInfo;

class DataModel : public Singleton<DataModel> {
 public:
  static constexpr float CellSize = 2.0f;
  // The eight neighbours as (column, row) offsets, read pairwise.
  static constexpr int MINIMAP_HINT_COLUMN_OFFSETS[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
  static constexpr int MINIMAP_HINT_ROW_OFFSETS[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
  static constexpr int MINIMAP_HINT_QUEUE_SIZE = 25;
  static constexpr int MINIMAP_FRONTIER_QUEUE_SIZE = 32;
  static constexpr int MINIMAP_AHEAD_HINT_RANGE = 5;
  // Cast hits above this count cannot be buffered.
  static constexpr int MAX_CAST_HITS = 1073741823;

  std::unique_ptr<CardinalSearch> search;
  engine::Vec2 MapStartPosition{};  // world x and z of the map's lower corner
  engine::Vec2 MapEndPosition{};
  float HighestPoint = 30.0f;
  float LowestPoint = -0.1f;
  float MaxFalldownHeight = 1.0f;
  float ClimbLimit = 0.1f;
  // data[dataX][dataY]; an empty slot holds no cell. Its columns are made and resized only by
  // ResizeGrid: path search keeps a view of them while ShapeVersion stays the same.
  std::vector<std::vector<std::unique_ptr<Cell>>> data;
  int rows = 0;     // along z
  int columns = 1;  // along x
  bool DrawMapInEditor = false;
  bool DrawDataModelInEditor = false;
  bool DrawPathfinding = false;
  bool CheckFullTileSize = false;
  bool moveByHalfCell = true;
  std::vector<std::string> DisallowedTags;
  std::vector<std::string> IgnoreTags;
  float actualTileSize = 0.125f;
  float fullTileSize = 1.0f;
  float smallTileSize = 0.125f;
  std::vector<engine::RaycastHit> createMapCastBuffer = std::vector<engine::RaycastHit>(16);
  std::unordered_set<int> teleportLinkCells;  // dataX * 65536 + dataY

  // ---- Grid set-up without geometry (tools, tests, benchmarks) ----
  // Empty slots of the given size; rows and columns follow.
  void ResizeGrid(int columnCount, int rowCount);
  // Changes with every ResizeGrid.
  std::uint64_t ShapeVersion() const { return shapeVersion; }
  // A new cell in a slot, its centre placed as the build would place it.
  Cell& PutCell(int x, int y, bool walkable);
  // The centre of a slot (height 0).
  engine::Vec3 SlotCentre(int x, int y) const {
    const float h = moveByHalfCell ? 1.0f : 0.0f;
    return {static_cast<float>(static_cast<int>(MapStartPosition.x)) + CellSize * static_cast<float>(x) + h, 0.0f,
            static_cast<float>(static_cast<int>(MapStartPosition.y)) + CellSize * static_cast<float>(y) + h};
  }
  // Rebuilds the position table from the cells in the grid.
  void IndexPositions();

  // ---- Build (once per level) ----
  void CreateDataModel();
  void CreateMap();
  void BuildSchemeEightConnections();
  static bool IsMutableSchemeEightObstacle(const engine::Collider* collider);
  void ReserveMinimapCellOwnership(const std::vector<TileInfo*>& tiles);
  // The grid columns c0..c1 and rows r0..r1 a tile's corners enclose (ceil of the start, floor
  // of the end, clamped to the grid); false for no tile or no grid. It may be empty.
  bool GetTileCellRect(const TileInfo* tile, int& c0, int& c1, int& r0, int& r1) const;
  // One batch of the tile's cell markers from the request's cursor (row by row over the tile's
  // rectangle), within its limits of cells visited, markers made and real seconds spent.
  struct MinimapMarkerBatch {
    SwitchThemeForTileScript* script = nullptr;
    engine::Transform* minimapParent = nullptr;
    const TileInfo* tileInfo = nullptr;
    int cursor = 0;
    int maxCellVisits = std::numeric_limits<int>::max();
    int maxMarkers = std::numeric_limits<int>::max();
    float maxSeconds = std::numeric_limits<float>::max();
  };
  // The cursor to go on from, the markers this batch made, and `complete` once every position was
  // visited (also for no script or no tile, with cursor 0).
  struct MinimapMarkerBatchResult {
    int cursor = 0;
    int markersSpawned = 0;
    bool complete = true;
  };
  MinimapMarkerBatchResult SpawnMinimapBasedOnModelBatch(const MinimapMarkerBatch& batch);
  void SpawnMinimapBasedOnModel(SwitchThemeForTileScript* script, engine::Transform* minimapParent,
                                const TileInfo* tileInfo);

  // ---- Debug view (only with the debug switches on) ----
  // With DrawDataModelInEditor on, one flat box per cell at (posX, 0.1, posZ), actualTileSize
  // wide: red (and twice as high) for walls, green for reachable floor, blue for reachable floor
  // that blocks visibility, magenta for floor without a path. Also logs how many it placed.
  void DisplayDataModel() const;
  // A flat marker box of the debug view at (x, 0.1, z), actualTileSize wide and 0.1 high.
  engine::SceneObject& CreateTestCube(float x, float z, engine::Color color) const;
  // The build's cast marker: yellow, at height 0.01, `size` wide and 0.1 high.
  static engine::SceneObject& CreateYellowCube(float x, float z, float size);

  // ---- Queries ----
  bool HasSchemeEightConnections() const { return hasSchemeEightConnections; }
  bool IsTeleportLinkCell(const Cell* cell) const;
  static int TeleportLinkKey(const Cell& cell) { return cell.dataX * 65536 + cell.dataY; }
  Cell* FindFirstCellOfType(CellType cellType) const;
  // Scans the grid, so it works before the position table exists.
  Cell* GetCellAtPositionForInitable(engine::Vec3 position) const;
  std::vector<engine::Vec3> GetNeighborPositions(int column, int row) const;
  static bool CheckNodeWalkable(const Cell* n) { return n && n->walkable; }
  // The grid's cell at the indices, none outside the grid or for an empty slot.
  Cell* CellAt(int x, int y) const {
    if (x < 0 || x >= static_cast<int>(data.size())) return nullptr;
    const auto& column = data[static_cast<std::size_t>(x)];
    if (y < 0 || y >= static_cast<int>(column.size())) return nullptr;
    return column[static_cast<std::size_t>(y)].get();
  }

  // ---- Occupancy and switches ----
  // The grid's own cell with the indices of `c`; none for none or an empty slot.
  Cell* GetCell(const Cell* c) const;
  void SetCellOccupied(Cell* c, ICellOccupied* occupiedEntity);
  bool TrySetCellOccupied(Cell* c, ICellOccupied* occupiedEntity);
  void RemoveOccupiedCell(Cell* c, const ICellOccupied* occupiedEntity);
  static bool IsCellOccupied(const Cell* c) { return !c || c->IsOccupied(); }
  static bool IsCellOccupiedByAnotherEntity(const Cell* c, const ICellOccupied* occupiedEntity) {
    return !c || c->IsOccupiedByAnotherEntity(occupiedEntity);
  }
  static bool IsAvailable(const Cell* c) { return c && c->walkable && !c->IsOccupied(); }
  void SetCellWalkable(Cell* c);
  void RemoveWalkableCell(Cell* c);
  void SetCellBlockVisibility(Cell* c, bool blockVisibility);
  void SetCellMinimapObject(Cell* c, MinimapObjectScript* minimapObject);
  MinimapObjectScript* GetCellMinimapObject(const Cell* c) const;

  // ---- Neighbours ----
  // One step in a compass orientation (NORTH column - 1, SOUTH + 1, EAST row + 1, WEST row - 1,
  // diagonals both); none for no cell, a non-compass value, off the grid or an empty slot.
  Cell* GetNeighbourCell(const Cell* d, Orientation orientation) const;
  Cell* GetForwardCell(CustomCharacter* character) const;
  Cell* GetLeftCell(CustomCharacter* character) const;
  Cell* GetRightCell(CustomCharacter* character) const;
  Cell* GetBackwardCell(CustomCharacter* character) const;
  Cell* GetForwardLeftCell(CustomCharacter* character) const;
  Cell* GetForwardRightCell(CustomCharacter* character) const;
  Cell* GetBackwardLeftCell(CustomCharacter* character) const;
  Cell* GetBackwardRightCell(CustomCharacter* character) const;
  static Orientation GetCellDirection(const Cell* startCell, const Cell* targetCell);

  // ---- Step tests and free cells ----
  bool CanMove(const ICellOccupied* sourceCharacter, const Cell* startingCell, Orientation direction) const;
  bool CanMoveWithoutOccupyChecks(const Cell* startingCell, Orientation direction) const;
  Cell* GetClosestAvailableCell(const Cell* startCell) const;
  Cell* GetClosestAvailableCornerCell(CustomCharacter* character, const Cell* targetCell) const;
  Cell* GetCloserAvailableCell(CustomCharacter* character, const Cell* startCell, Cell* cell1, Cell* cell2) const;

  // ---- Positions ----
  // Each coordinate rounded (halves to even) and looked up in the position table.
  Cell* GetCellAtPosition(engine::Vec3 position) const;
  // As above; when the found cell has the indices of `lastCellPosition`, that cell is returned.
  Cell* GetCellAtPosition(engine::Vec3 position, Cell* lastCellPosition) const;
  bool HasExistingCell(int column, int row) const { return CellAt(column, row) != nullptr; }
  engine::Vec3 ClipMovementToExistingCells(engine::Vec3 start, engine::Vec3 movement) const;

  // ---- Path search front-ends (no grid built: a new empty path) ----
  // The search's own path: valid until the next search of any kind.
  const CardinalSearch::Path& FindPath(Cell* startCell, Cell* endCell, bool blocking, int searchLimit);
  const CardinalSearch::Path& FindPath(Cell* startCell, Cell* endCell, bool blocking, int searchLimit,
                                       bool allowDiagonalMovement);
  const CardinalSearch::Path& FindPath(Cell* startCell, Cell* endCell, bool blocking, int searchLimit,
                                       bool allowDiagonalMovement, const CardinalSearch::TraversePredicate& canTraverse,
                                       const CardinalSearch::CellPredicate& canEnterOccupied);
  const CardinalSearch::Path& FindClosestReachablePath(Cell* startCell, engine::Vec3 targetPosition, int searchLimit,
                                                       const CardinalSearch::TraversePredicate& canTraverse,
                                                       const CardinalSearch::CellPredicate& canEnterOccupied);
  // A copy of the search's path.
  CardinalSearch::Path FindBestReachablePath(const CardinalSearch::BestReachableRequest& request,
                                             CardinalSearch::BestReachableChoice& choice);
  // The same with each part of the request as a parameter.
  CardinalSearch::Path FindBestReachablePath(Cell* startCell, int searchLimit, const CardinalSearch::CellPredicate& isPreferred,
                                             const CardinalSearch::CellPredicate& isSecondary, int preferredExtraCostLimit,
                                             const CardinalSearch::ScoreFunction& fallbackScore,
                                             const CardinalSearch::TraversePredicate& canTraverse, Cell*& selectedCell,
                                             bool& usedSecondary, bool testOccupied,
                                             const CardinalSearch::CellPredicate& canEnterOccupied,
                                             const CardinalSearch::SidePredicate& canPassOccupiedSide);
  CardinalSearch::Path FindBestReachablePath(Cell* startCell, int searchLimit, const CardinalSearch::CellPredicate& isPreferred,
                                             const CardinalSearch::ScoreFunction& fallbackScore,
                                             const CardinalSearch::TraversePredicate& canTraverse, Cell*& selectedCell,
                                             const CardinalSearch::CellPredicate& canEnterOccupied);
  const CardinalSearch::Path& FindPathOrPathToSpawn(Cell* startCell, Cell* endCell, bool blocking, int searchLimit);
  bool ExistsPath(Cell* startCell, Cell* endCell, bool blocking, int searchLimit);

  // ---- Minimap model ----
  struct MinimapLinkHint {
    Cell* sourceCell = nullptr;
    Cell* destinationCell = nullptr;
    std::vector<engine::Renderer*> iconRenderers;
    bool tinted = false;
  };
  std::vector<Cell*> minimapHintQueue = std::vector<Cell*>(MINIMAP_HINT_QUEUE_SIZE);
  std::vector<std::uint8_t> minimapHintQueueDistances = std::vector<std::uint8_t>(MINIMAP_HINT_QUEUE_SIZE);
  std::vector<int> minimapHintVisitedColumns = std::vector<int>(MINIMAP_HINT_QUEUE_SIZE);
  std::vector<int> minimapHintVisitedRows = std::vector<int>(MINIMAP_HINT_QUEUE_SIZE);
  bool minimapDiscoveredBoundsInitialized = false;
  engine::Vec2 minimapDiscoveredStartPosition{};
  engine::Vec2 minimapDiscoveredEndPosition{};
  int minimapMainPathProgress = 2147483647;
  std::vector<bool> minimapProgressConnected;  // empty until the main path is marked
  std::vector<int> minimapProgressQueue;
  std::vector<engine::Ref<MinimapObjectScript>> minimapAheadHints;
  std::vector<engine::Ref<MinimapObjectScript>> minimapAheadHintsBuffer;
  std::vector<int> minimapFrontierQueue = std::vector<int>(MINIMAP_FRONTIER_QUEUE_SIZE);
  std::vector<int> minimapFrontierSteps = std::vector<int>(MINIMAP_FRONTIER_QUEUE_SIZE);
  std::vector<engine::Ref<engine::Transform>> minimapTeleportSources;
  std::vector<engine::Ref<engine::Transform>> minimapTeleportDestinations;
  std::vector<std::vector<engine::Renderer*>> minimapTeleportIcons;
  std::vector<MinimapLinkHint> minimapLinkHints;
  // The colour the link icons carry while tinted (the property block's "_Color").
  static constexpr const char* MINIMAP_LINK_COLOR_PROPERTY = "_Color";

  void MarkMinimapCellRevealed(Cell* cell, bool updateHints);
  void IncludeMinimapDiscoveredCell(const Cell* cell);
  bool TryGetMinimapDiscoveredBounds(engine::Vec2& startPosition, engine::Vec2& endPosition) const;
  void RevealMinimapBoundary(const Cell* revealedFloorCell);
  void UpdateMinimapHintsAroundCell(Cell* revealedCell);
  bool WasMinimapHintCellVisited(int column, int row, int visitedCount) const;
  bool CanPropagateDiagonalHint(int column, int row, int columnOffset, int rowOffset) const;
  void MarkMinimapMainPath(Cell* entryCell, Cell* exitCell);
  using LinkMap = std::unordered_map<int, std::vector<int>>;
  void CollectMinimapTeleportLinks(LinkMap& forwardLinks, LinkMap& backwardLinks);
  static void AddMinimapLink(LinkMap& links, int from, int to);
  std::vector<int> MeasureMinimapPathDistances(const Cell* startCell, const LinkMap& links, std::vector<int>& queue) const;
  void WidenMinimapMainPath(std::vector<bool>& onPath, std::vector<int>& depth, std::vector<int>& queue) const;
  int GetMinimapPathIndex(const Cell* cell) const { return cell->dataY + rows * cell->dataX; }
  bool IsMinimapPathTraversable(const Cell* cell) const;
  int GetMinimapPathNeighbourIndex(int index, int direction) const;
  Cell* GetMinimapLinkCell(const engine::Transform* linkTransform) const;
  static std::vector<engine::Renderer*> GetMinimapLinkIconRenderers(const engine::Component* link);
  void AnchorMinimapProgressAt(engine::Vec3 playerCellPosition);
  void UpdateMinimapMainPathProgress(const Cell* revealedCell);
  void ConnectMinimapProgressFrom(const Cell* startCell);
  bool IsMinimapHintAheadOnMainPath(const Cell* cell);
  void RegisterMinimapAheadHint(MinimapObjectScript* minimapObject);
  bool MinimapHintLeadsIntoUndiscovered(const Cell* startCell);
  void RefreshMinimapAheadHints(const Cell* centre, int range);
  void RefreshMinimapAheadHintsNear(const Cell* centre) { RefreshMinimapAheadHints(centre, MINIMAP_AHEAD_HINT_RANGE); }
  void RefreshMinimapLinkHints();
  // The engine has no per-renderer property block: the tint override is kept here, one entry per
  // tinted renderer, and the minimap view reads it.
  void SetMinimapLinkIconTint(const std::vector<engine::Renderer*>& iconRenderers, bool tint);
  bool IsMinimapLinkIconTinted(const engine::Renderer* renderer) const { return minimapLinkTintedRenderers.contains(renderer); }
  std::unordered_set<const engine::Renderer*> minimapLinkTintedRenderers;

 protected:
  void InitializeSingleton() override {}

 private:
  void ResetMinimapModel();
  // One slot's cell from the casts down onto it (through `casts` when given).
  void ScanSlot(int column, int row, int mask, engine::BoxColumnCasts* casts);
  // Every slot's, from the probes of the whole grid taken at once; false (nothing done) where
  // they cannot be.
  bool ScanSlotsFromProbes(int mask, engine::BoxColumnCasts& casts);
  // Its casts, with their contact points, where the colliders alone do not tell.
  void CastSlot(int column, int row, engine::Vec3 centre, int mask, engine::BoxColumnCasts* casts);
  // ScanSlot's outcome from the colliders a cast would hit, where their tags decide it without
  // the hit points; false (nothing changed) where a comparison of heights is needed.
  bool ScanSlotFromColliders(int column, int row, engine::Vec3 centre, std::span<engine::Collider* const> colliders);
  std::vector<engine::Collider*> createMapProbeBuffer;
  // What a collider's tag makes of a slot (a disallowed tag wins over an ignored one).
  enum class SlotTag : std::uint8_t { Kept, Disallowed, Ignored };
  SlotTag SlotTagOf(const engine::Collider& collider) const;
  // The same, remembered per collider for one grid build: nothing runs between its casts, so
  // no tag changes and no collider goes. Neighbouring slots meet the same few colliders.
  SlotTag RememberedSlotTag(const engine::Collider& collider);
  struct SlotTagMemo {
    const engine::Collider* collider = nullptr;
    SlotTag tag = SlotTag::Kept;
  };
  std::array<SlotTagMemo, 64> slotTagMemo{};
  void PassLevelObjects(std::vector<Cell*>& floodQueue);
  // The build's cell at a position: GetCellAtPositionForInitable without its scan, while
  // `cellsAtSlotCentres` holds.
  Cell* BuiltCellAt(engine::Vec3 position) const;
  bool cellsAtSlotCentres = false;
  // Per slot, column by column: whether it has a cell, a walkable one, one reached from a start.
  enum : std::uint8_t { kSlotCell = 1, kSlotWalkable = 2, kSlotReached = 4 };
  std::vector<std::uint8_t> ReachFlags() const;
  // Marks reached every walkable cell a start point leads to, in the flags alone.
  void FloodFromStartPoints(const std::vector<Cell*>& starts, std::vector<std::uint8_t>& flags) const;
  // Reached cells get hasPathToSpawn; the others become walls beside reached floor or go.
  void RemoveIsolatedCells(const std::vector<std::uint8_t>& flags);
  Cell* MainPathEntryCell() const;
  Cell* GridCellAt(int index) const { return CellAt(index / rows, index % rows); }
  Cell* CharacterCell(CustomCharacter* character) const;
  Cell* Turned(CustomCharacter* character, Orientation first, int turn) const;

  bool hasSchemeEightConnections = false;
  // Whole-number positions to cells; filled by the build, never cleared.
  CellPositionIndex dataPositions;
  CardinalSearch::Path emptyPath;
  std::uint64_t shapeVersion = 0;
};

}  // namespace game

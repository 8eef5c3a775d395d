/*
 * Owns the level's grid of cells and answers questions about it: neighbours, occupancy, world
 * positions, movement limits and paths. A build sizes the grid with ResizeGrid, fills slots with
 * PutCell and then calls IndexPositions, after which positions can be looked up in the table. The
 * occupancy and switch methods accept a cell that is not the grid's own object, find the grid's
 * cell by its indices through GetCell and keep the two in step. The path methods pass their work
 * to `search` and return an empty path while there is none.
 */
#include "dungeon/DataModel.h"

#include <cmath>
#include <limits>

#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "foundation/CustomUtils.h"
#include "world/MinimapObjectScript.h"

namespace game {

namespace {

// Cuts toward zero, so -1.5 becomes -1. The clipping code uses it for the map start and std::floor
// for the cell indices.
int Trunc(float value) { return static_cast<int>(value); }

}  // namespace

// ---- Grid set-up ----

void DataModel::ResizeGrid(int columnCount, int rowCount) {
  // The position index points into the cells about to go: a new grid starts with an empty one.
  dataPositions.Clear();
  // Destroys the old cells, so plain cell pointers held elsewhere dangle from here on. The new
  // slots start null, and a null slot means that no cell exists there.
  data.clear();
  data.resize(static_cast<std::size_t>(std::max(0, columnCount)));
  for (auto& column : data) column.resize(static_cast<std::size_t>(std::max(0, rowCount)));
  columns = columnCount;
  rows = rowCount;
  ++shapeVersion;
}

Cell& DataModel::PutCell(int x, int y, bool walkable) {
  // Indices outside the grid throw std::out_of_range. An existing cell in the slot is destroyed,
  // so a replacement made after IndexPositions would leave the table pointing at the old cell.
  auto& slot = data.at(static_cast<std::size_t>(x)).at(static_cast<std::size_t>(y));
  slot = std::make_unique<Cell>(x, y, SlotCentre(x, y), walkable);
  return *slot;
}

// Run this after the cells are in place: the table keys them by their whole-number positions as
// they are now. If two cells share a position, the one visited later wins. Old entries are not
// removed here but in ResizeGrid.
void DataModel::IndexPositions() {
  for (auto& column : data)
    for (auto& cell : column)
      if (cell) dataPositions.Set(cell.get());
}

// ---- Queries ----

bool DataModel::IsTeleportLinkCell(const Cell* cell) const {
  return cell && teleportLinkCells.contains(TeleportLinkKey(*cell));
}

Cell* DataModel::FindFirstCellOfType(CellType cellType) const {
  // Searches row by row, so a match at column 5 of row 1 comes before one at column 0 of row 2.
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < static_cast<int>(data.size()); ++column)
      if (Cell* cell = CellAt(column, row); cell && cell->cellType == cellType) return cell;
  return nullptr;
}

Cell* DataModel::GetCellAtPositionForInitable(engine::Vec3 position) const {
  // When the cells stand at their slot centres the cell is found without a scan. Otherwise the
  // loop below compares all three rounded coordinates and takes the first match in row order. It
  // does not read the position table, so that route also works before IndexPositions has run.
  if (cellsAtSlotCentres) return BuiltCellAt(position);
  const int x = CustomUtils::RoundToInt(position.x), y = CustomUtils::RoundToInt(position.y),
            z = CustomUtils::RoundToInt(position.z);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < static_cast<int>(data.size()); ++column)
      if (Cell* cell = CellAt(column, row); cell && cell->IsSameCellPosition(x, y, z)) return cell;
  return nullptr;
}

std::vector<engine::Vec3> DataModel::GetNeighborPositions(int column, int row) const {
  std::vector<engine::Vec3> result;
  for (int i = 0; i < 8; ++i) {
    const int c = column + MINIMAP_HINT_COLUMN_OFFSETS[i], r = row + MINIMAP_HINT_ROW_OFFSETS[i];
    if (c < 0 || c >= static_cast<int>(data.size()) || r < 0 || r >= rows) continue;
    // Collects the surrounding slots that lie inside the grid but hold no cell. The result carries
    // grid indices, column in x and row in z, not world coordinates: the empty slot at column 3,
    // row 5 becomes (3, 0, 5).
    if (!CellAt(c, r)) result.push_back({static_cast<float>(c), 0.0f, static_cast<float>(r)});
  }
  return result;
}

// ---- Occupancy and switches ----

Cell* DataModel::GetCell(const Cell* c) const {
  if (!c) return nullptr;
  // Finds the grid's own cell by indices, so a separate Cell object with the same indices leads to
  // it. The methods below depend on this to reach the cell that the rest of the grid sees.
  Cell* own = CellAt(c->dataX, c->dataY);
  return own && own->Equals(c) ? own : nullptr;
}

namespace {

bool IsFreeMovingHero(const ICellOccupied* entity) {
  const auto* hero = CustomCharacter::HeroOf(entity);
  return hero && CustomUtils::IsFreeMovement(hero);
}

}  // namespace

void DataModel::SetCellOccupied(Cell* c, ICellOccupied* occupiedEntity) {
  // Under free movement the hero never registers on cells.
  if (IsFreeMovingHero(occupiedEntity)) return;
  Cell* own = GetCell(c);
  if (!own) return;
  // Both objects are written because `c` may be a separate object with the same indices, and
  // readers of either must see the same occupant. When they are one object the second write merely
  // repeats the first.
  own->SetCellOccupied(occupiedEntity);
  c->SetCellOccupied(occupiedEntity);
}

// Tests first and registers afterwards, so a refusal leaves both cells as they were. An occupant
// that does not block at this moment is no reason to refuse, and its registration is then
// overwritten.
bool DataModel::TrySetCellOccupied(Cell* c, ICellOccupied* occupiedEntity) {
  if (!c || !occupiedEntity) return false;
  if (c->IsOccupiedByAnotherEntity(occupiedEntity)) return false;
  Cell* own = GetCell(c);
  if (!own) return false;
  // A separate object may carry a different registration from the grid's cell, so both have to
  // agree that the cell is free.
  if (own != c && own->IsOccupiedByAnotherEntity(occupiedEntity)) return false;
  for (Cell* cell : {c, own}) {
    ICellOccupied* occupant = cell->GetOccupiedEntity();
    if (occupant && occupant != occupiedEntity && occupant->IsCellOccupied(cell)) return false;
  }
  // SetCellOccupied ignores this hero, so the comparison at the end would fail. The free cell
  // itself is the success here, and nothing is registered.
  if (IsFreeMovingHero(occupiedEntity)) return true;
  SetCellOccupied(c, occupiedEntity);
  return c->GetOccupiedEntity() == occupiedEntity && own->GetOccupiedEntity() == occupiedEntity;
}

// A null `occupiedEntity` clears whoever is registered. With an entity given, `c` and the grid's
// cell are judged separately, so one can be cleared while the other keeps a different occupant.
void DataModel::RemoveOccupiedCell(Cell* c, const ICellOccupied* occupiedEntity) {
  if (!c) return;
  // Clearing never removes someone else's registration.
  auto clear = [&](Cell* cell) {
    if (!occupiedEntity || cell->GetOccupiedEntity() == occupiedEntity) cell->SetCellOccupied(nullptr);
  };
  clear(c);
  if (Cell* own = GetCell(c); own && own != c) clear(own);
}

void DataModel::SetCellWalkable(Cell* c) {
  // A cell without a counterpart in the grid is left unchanged, so a stray object is not opened on
  // its own.
  Cell* own = GetCell(c);
  if (!own) return;
  own->walkable = true;
  c->walkable = true;
}

void DataModel::RemoveWalkableCell(Cell* c) {
  if (!c) return;
  // Unlike opening, closing also takes effect on a cell the grid does not know.
  c->walkable = false;
  if (Cell* own = GetCell(c)) own->walkable = false;
}

void DataModel::SetCellBlockVisibility(Cell* c, bool blockVisibility) {
  Cell* own = GetCell(c);
  if (!own) return;
  own->blockVisibility = blockVisibility;
  c->blockVisibility = blockVisibility;
}

void DataModel::SetCellMinimapObject(Cell* c, MinimapObjectScript* minimapObject) {
  // Stored on the grid's cell alone, which is also where GetCellMinimapObject reads it. A separate
  // object passed as `c` does not receive it.
  if (Cell* own = GetCell(c)) own->minimapObject = engine::Ref<MinimapObjectScript>(minimapObject);
}

MinimapObjectScript* DataModel::GetCellMinimapObject(const Cell* c) const {
  const Cell* own = GetCell(c);
  return own ? own->minimapObject.Get() : nullptr;
}

// ---- Neighbours ----

Cell* DataModel::GetNeighbourCell(const Cell* d, Orientation orientation) const {
  if (!d) return nullptr;
  // North and south move along the column index, east and west along the row index: the northeast
  // neighbour of (4, 7) is (3, 8). GetCellDirection uses the same axes in world units, so the two
  // must change together. Diagonals do not look at the cells beside them.
  int dx = 0, dy = 0;
  switch (orientation) {
    case Orientation::NORTH: dx = -1; break;
    case Orientation::SOUTH: dx = 1; break;
    case Orientation::EAST: dy = 1; break;
    case Orientation::WEST: dy = -1; break;
    case Orientation::NORTHEAST: dx = -1, dy = 1; break;
    case Orientation::NORTHWEST: dx = -1, dy = -1; break;
    case Orientation::SOUTHEAST: dx = 1, dy = 1; break;
    case Orientation::SOUTHWEST: dx = 1, dy = -1; break;
    default: return nullptr;
  }
  return CellAt(d->dataX + dx, d->dataY + dy);
}

Cell* DataModel::CharacterCell(CustomCharacter* character) const {
  return character ? character->GetCellPosition() : nullptr;
}

// The neighbour in the character's facing turned by `first` (an OrientationMethods turn), then,
// when `turn` is set, one more step to the left (-1) or right (+1) of the facing.
Cell* DataModel::Turned(CustomCharacter* character, Orientation first, int turn) const {
  if (!character) return nullptr;
  Cell* cell = GetNeighbourCell(CharacterCell(character), first);
  // The side step is taken relative to the character's facing, not to `first`, so backward-left
  // means left as the character sees it. The route goes through the first cell: if that one is
  // missing the result is null, even where the diagonal cell exists.
  if (turn == 0 || !cell) return cell;
  const Orientation side = turn < 0 ? OrientationMethods::GetPrevious(character->orientation)
                                    : OrientationMethods::GetNext(character->orientation);
  return GetNeighbourCell(cell, side);
}

Cell* DataModel::GetForwardCell(CustomCharacter* c) const { return c ? Turned(c, c->orientation, 0) : nullptr; }
Cell* DataModel::GetLeftCell(CustomCharacter* c) const {
  return c ? Turned(c, OrientationMethods::GetPrevious(c->orientation), 0) : nullptr;
}
Cell* DataModel::GetRightCell(CustomCharacter* c) const {
  return c ? Turned(c, OrientationMethods::GetNext(c->orientation), 0) : nullptr;
}
Cell* DataModel::GetBackwardCell(CustomCharacter* c) const {
  return c ? Turned(c, OrientationMethods::GetOpposite(c->orientation), 0) : nullptr;
}
Cell* DataModel::GetForwardLeftCell(CustomCharacter* c) const { return c ? Turned(c, c->orientation, -1) : nullptr; }
Cell* DataModel::GetForwardRightCell(CustomCharacter* c) const { return c ? Turned(c, c->orientation, 1) : nullptr; }
Cell* DataModel::GetBackwardLeftCell(CustomCharacter* c) const {
  return c ? Turned(c, OrientationMethods::GetOpposite(c->orientation), -1) : nullptr;
}
Cell* DataModel::GetBackwardRightCell(CustomCharacter* c) const {
  return c ? Turned(c, OrientationMethods::GetOpposite(c->orientation), 1) : nullptr;
}

// Compares world positions by sign alone, so the cells need not be adjacent and any offset on both
// axes counts as diagonal. A difference of 2 in x and 10 in z is SOUTHEAST. Null cells and equal
// positions give CENTER.
Orientation DataModel::GetCellDirection(const Cell* startCell, const Cell* targetCell) {
  if (!startCell || !targetCell) return Orientation::CENTER;
  const int dz = targetCell->posZ - startCell->posZ, dx = targetCell->posX - startCell->posX;
  if (dx == 0 && dz == 0) return Orientation::CENTER;
  if (dz == 0) return dx > 0 ? Orientation::SOUTH : Orientation::NORTH;
  if (dx == 0) return dz > 0 ? Orientation::EAST : Orientation::WEST;
  if (dx > 0) return dz > 0 ? Orientation::SOUTHEAST : Orientation::SOUTHWEST;
  return dz > 0 ? Orientation::NORTHEAST : Orientation::NORTHWEST;
}

// ---- Step tests and free cells ----

bool DataModel::CanMove(const ICellOccupied* sourceCharacter, const Cell* startingCell, Orientation direction) const {
  const Cell* next = GetNeighbourCell(startingCell, direction);
  // With a null source only step reservations can make the cell occupied; a registered occupant
  // does not stop the step. Link bits are not consulted, so a caller that needs them must test
  // them itself.
  return next && next->walkable && !next->blocked && !next->IsOccupiedByAnotherEntity(sourceCharacter);
}

bool DataModel::CanMoveWithoutOccupyChecks(const Cell* startingCell, Orientation direction) const {
  const Cell* next = GetNeighbourCell(startingCell, direction);
  return next && next->walkable && !next->blocked;
}

Cell* DataModel::GetClosestAvailableCell(const Cell* startCell) const {
  // Straight neighbours are tried before diagonal ones, and the first free one wins. The result
  // therefore depends on this order and on the walk, and need not be the nearest free cell.
  static constexpr Orientation order[] = {Orientation::NORTH,     Orientation::SOUTH,     Orientation::EAST,
                                          Orientation::WEST,      Orientation::NORTHEAST, Orientation::NORTHWEST,
                                          Orientation::SOUTHEAST, Orientation::SOUTHWEST};
  const Cell* start = startCell;
  // Each move goes north or east, so the walk ends at the grid's edge.
  while (start) {
    for (Orientation o : order)
      if (Cell* candidate = GetNeighbourCell(start, o); candidate && candidate->walkable && !candidate->IsOccupied())
        return candidate;
    // Goes north while a cell exists there, otherwise one step east: from (2, 5) in a full grid to
    // (1, 5), (0, 5), then (0, 6). The start cell is not tested in the first round but can be
    // returned in the second, as the southern neighbour of the next cell.
    const Cell* north = GetNeighbourCell(start, Orientation::NORTH);
    start = north ? north : GetNeighbourCell(start, Orientation::EAST);
  }
  return nullptr;
}

Cell* DataModel::GetClosestAvailableCornerCell(CustomCharacter* character, const Cell* targetCell) const {
  Cell* own = CharacterCell(character);
  if (!character || !targetCell || !own) return nullptr;
  Orientation first, second;
  // Picks two corner cells of the target, chosen by the direction in which it lies. A character at
  // (6, 4) with its target at (4, 4) looks NORTH, so the corners are (5, 5) and (5, 3), on its own
  // side of the target. If both stand at the same position there is no side to choose and the
  // result is null.
  switch (GetCellDirection(own, targetCell)) {
    case Orientation::NORTH:
    case Orientation::NORTHWEST: first = Orientation::SOUTHEAST, second = Orientation::SOUTHWEST; break;
    case Orientation::EAST: first = Orientation::NORTHWEST, second = Orientation::SOUTHWEST; break;
    case Orientation::WEST: first = Orientation::NORTHEAST, second = Orientation::SOUTHEAST; break;
    case Orientation::SOUTH:
    case Orientation::SOUTHWEST: first = Orientation::NORTHEAST, second = Orientation::NORTHWEST; break;
    case Orientation::NORTHEAST: first = Orientation::SOUTHWEST, second = Orientation::SOUTHEAST; break;
    case Orientation::SOUTHEAST: first = Orientation::NORTHWEST, second = Orientation::NORTHEAST; break;
    default: return nullptr;
  }
  return GetCloserAvailableCell(character, own, GetNeighbourCell(targetCell, first), GetNeighbourCell(targetCell, second));
}

Cell* DataModel::GetCloserAvailableCell(CustomCharacter* character, const Cell* startCell, Cell* cell1, Cell* cell2) const {
  if (!startCell) return nullptr;
  const auto* self = dynamic_cast<const ICellOccupied*>(character);
  auto usable = [&](const Cell* c) { return c && c->walkable && !c->IsOccupiedByAnotherEntity(self); };
  const bool one = usable(cell1), two = usable(cell2);
  // The comparison is strict, so at equal distance `cell1` wins. In a straight approach both
  // corners are equally far, which makes the caller's first corner the preferred one.
  if (one && two)
    return engine::Vec3::Distance(cell2->position, startCell->position) <
                   engine::Vec3::Distance(cell1->position, startCell->position)
               ? cell2
               : cell1;
  return one ? cell1 : two ? cell2 : nullptr;
}

// ---- Positions ----

Cell* DataModel::GetCellAtPosition(engine::Vec3 position) const {
  // Needs an exact match of all three rounded coordinates. With a cell centred at x 10, an x of
  // 10.4 finds it but 11.2 rounds to 11 and does not, although it is within the square's
  // neighbourhood. A different height misses as well.
  return dataPositions.Find({CustomUtils::RoundToInt(position.x), CustomUtils::RoundToInt(position.y),
                             CustomUtils::RoundToInt(position.z)});
}

Cell* DataModel::GetCellAtPosition(engine::Vec3 position, Cell* lastCellPosition) const {
  Cell* found = GetCellAtPosition(position);
  if (!found) return nullptr;
  // Hands back the caller's own pointer when the cell has the same indices, so a pointer
  // comparison by the caller shows no change while it stays in one cell.
  return lastCellPosition && found->Equals(lastCellPosition) ? lastCellPosition : found;
}

// Follows the movement from square to square across the 2-unit grid and shortens it before the
// first square without a cell. Progress is measured as a fraction of the movement, from 0 to 1.
// Only x and z decide where it stops, but the whole vector is scaled, y included. A start outside
// the existing cells gives no movement.
engine::Vec3 DataModel::ClipMovementToExistingCells(engine::Vec3 start, engine::Vec3 movement) const {
  if (data.empty() || columns <= 0) return {};
  const float h = moveByHalfCell ? 1.0f : 0.0f;
  // The low edge of column 0. With a map start of 10 the column spans 9 to 11, or 10 to 12 when
  // moved by half a cell. The start's y component serves as world z.
  const float ox = static_cast<float>(Trunc(MapStartPosition.x)) + h - 1.0f;
  const float oz = static_cast<float>(Trunc(MapStartPosition.y)) + h - 1.0f;
  // Rounds down so that a point just before the grid gets index -1. With the edge at 9, x 8.5
  // gives -0.25 and thus -1; cutting toward zero would place it in column 0.
  int c = static_cast<int>(std::floor((start.x - ox) / 2.0f));
  int r = static_cast<int>(std::floor((start.z - oz) / 2.0f));
  if (!HasExistingCell(c, r)) return {};
  // Returns a zero movement before its length is used as a divisor below.
  if (movement.SqrMagnitude() <= std::numeric_limits<float>::denorm_min()) return movement;
  constexpr float inf = std::numeric_limits<float>::infinity();
  const int sx = movement.x > 0 ? 1 : movement.x < 0 ? -1 : 0;
  const int sz = movement.z > 0 ? 1 : movement.z < 0 ? -1 : 0;
  // The fraction of the movement at which the next column edge is reached. From x 10 in the column
  // 9 to 11, a movement of 4 reaches the edge at 0.25; with a step of 0.5 the next is at 0.75, and
  // 1.25 lies beyond the end. An axis without movement gets infinity and is not crossed.
  float tx = sx > 0 ? (ox + 2.0f * static_cast<float>(c + 1) - start.x) / movement.x
             : sx < 0 ? (ox + 2.0f * static_cast<float>(c) - start.x) / movement.x
                      : inf;
  float tz = sz > 0 ? (oz + 2.0f * static_cast<float>(r + 1) - start.z) / movement.z
             : sz < 0 ? (oz + 2.0f * static_cast<float>(r) - start.z) / movement.z
                      : inf;
  const float stepX = sx != 0 ? 2.0f / std::abs(movement.x) : inf;
  const float stepZ = sz != 0 ? 2.0f / std::abs(movement.z) : inf;
  while (true) {
    const float t = std::min(tx, tz);
    // The next edge lies beyond the end of the movement, so nothing stands in its way. A purely
    // vertical movement leaves here at once, as both fractions are infinite.
    if (t > 1.0f) return movement;
    // On a tie both indices advance, because the movement passes exactly through a corner.
    const int nc = tx <= tz ? c + sx : c;
    const int nr = tz <= tx ? r + sz : r;
    // Through a corner only when the diagonal cell and both side cells exist.
    const bool go = tx == tz ? HasExistingCell(nc, nr) && HasExistingCell(nc, r) && HasExistingCell(c, nr)
                             : HasExistingCell(nc, nr);
    // The gap is measured along the movement: with length 4 and the edge at 0.25, the fraction
    // becomes 0.24975. A start closer to the edge than the gap would go negative and is clamped to
    // 0, so the body is not pushed back.
    if (!go) {
      // Stop 0.001 units before the edge.
      const float allowed = std::clamp(t - 0.001f / movement.Magnitude(), 0.0f, 1.0f);
      return movement * allowed;
    }
    // Both comparisons are made before either fraction advances. After a corner, adding stepX
    // first would break the tie and leave the row behind.
    const bool alongX = tx <= tz, alongZ = tz <= tx;
    if (alongX) {
      c = nc;
      tx += stepX;
    }
    if (alongZ) {
      r = nr;
      tz += stepZ;
    }
  }
}

// ---- Path search front-ends ----

const CardinalSearch::Path& DataModel::FindPath(Cell* startCell, Cell* endCell, bool blocking, int searchLimit) {
  return FindPath(startCell, endCell, blocking, searchLimit, false);
}

const CardinalSearch::Path& DataModel::FindPath(Cell* startCell, Cell* endCell, bool blocking, int searchLimit,
                                                bool allowDiagonalMovement) {
  // The method returns a reference, so the no-search result needs an object that outlives the
  // call. `emptyPath` serves for that.
  emptyPath.clear();
  if (!search) return emptyPath;
  return search->FindPath(startCell, endCell, blocking, searchLimit, allowDiagonalMovement);
}

const CardinalSearch::Path& DataModel::FindPath(Cell* startCell, Cell* endCell, bool blocking, int searchLimit,
                                                bool allowDiagonalMovement,
                                                const CardinalSearch::TraversePredicate& canTraverse,
                                                const CardinalSearch::CellPredicate& canEnterOccupied) {
  emptyPath.clear();
  if (!search) return emptyPath;
  return search->FindPath(startCell, endCell, blocking, searchLimit, allowDiagonalMovement, canTraverse, canEnterOccupied);
}

const CardinalSearch::Path& DataModel::FindClosestReachablePath(Cell* startCell, engine::Vec3 targetPosition,
                                                                int searchLimit,
                                                                const CardinalSearch::TraversePredicate& canTraverse,
                                                                const CardinalSearch::CellPredicate& canEnterOccupied) {
  emptyPath.clear();
  if (!search) return emptyPath;
  return search->FindClosestReachablePath(startCell, targetPosition, searchLimit, canTraverse, canEnterOccupied);
}

CardinalSearch::Path DataModel::FindBestReachablePath(const CardinalSearch::BestReachableRequest& request,
                                                      CardinalSearch::BestReachableChoice& choice) {
  if (!search) {
    // Fills in the choice even without a search, so the caller reads the start cell and not
    // whatever the variable held before.
    choice = {request.startCell, false};
    return {};
  }
  return search->FindBestReachablePath(request, choice);
}

CardinalSearch::Path DataModel::FindBestReachablePath(
    Cell* startCell, int searchLimit, const CardinalSearch::CellPredicate& isPreferred,
    const CardinalSearch::CellPredicate& isSecondary, int preferredExtraCostLimit,
    const CardinalSearch::ScoreFunction& fallbackScore, const CardinalSearch::TraversePredicate& canTraverse,
    Cell*& selectedCell, bool& usedSecondary, bool testOccupied, const CardinalSearch::CellPredicate& canEnterOccupied,
    const CardinalSearch::SidePredicate& canPassOccupiedSide) {
  // Packs the loose arguments into a request and unpacks the choice into the two output
  // references, so both forms share one search.
  CardinalSearch::BestReachableChoice choice;
  CardinalSearch::Path found = FindBestReachablePath(
      CardinalSearch::MakeBestReachableRequest(startCell, searchLimit, isPreferred, isSecondary, preferredExtraCostLimit,
                                               fallbackScore, canTraverse, testOccupied, canEnterOccupied,
                                               canPassOccupiedSide),
      choice);
  selectedCell = choice.selectedCell;
  usedSecondary = choice.usedSecondary;
  return found;
}

CardinalSearch::Path DataModel::FindBestReachablePath(Cell* startCell, int searchLimit,
                                                      const CardinalSearch::CellPredicate& isPreferred,
                                                      const CardinalSearch::ScoreFunction& fallbackScore,
                                                      const CardinalSearch::TraversePredicate& canTraverse,
                                                      Cell*& selectedCell,
                                                      const CardinalSearch::CellPredicate& canEnterOccupied) {
  // Required by the longer form but dropped here: with no secondary predicate there is nothing to
  // report. The extra cost limit is set to the largest int for the same reason, and occupancy
  // testing is on.
  bool usedSecondary = false;
  return FindBestReachablePath(startCell, searchLimit, isPreferred, nullptr, std::numeric_limits<int>::max(),
                               fallbackScore, canTraverse, selectedCell, usedSecondary, true, canEnterOccupied, nullptr);
}

const CardinalSearch::Path& DataModel::FindPathOrPathToSpawn(Cell* startCell, Cell* endCell, bool blocking,
                                                             int searchLimit) {
  emptyPath.clear();
  if (!search) return emptyPath;
  return search->FindPathOrPathToSpawn(startCell, endCell, blocking, searchLimit);
}

bool DataModel::ExistsPath(Cell* startCell, Cell* endCell, bool blocking, int searchLimit) {
  // An empty path counts as no path, so the answer is also false while there is no search. The
  // full search is run, which makes this as costly as FindPath.
  return !FindPath(startCell, endCell, blocking, searchLimit).empty();
}

}  // namespace game

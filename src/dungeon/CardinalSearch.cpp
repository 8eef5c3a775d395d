#include "dungeon/CardinalSearch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"

namespace game {

namespace {

// Link bits run clockwise from north: N 1, NE 2, E 4, SE 8, S 16, SW 32, W 64, NW 128.
constexpr std::uint8_t kNorthBit = 1, kNorthEastBit = 2, kEastBit = 4, kSouthEastBit = 8, kSouthBit = 16,
                       kSouthWestBit = 32, kWestBit = 64, kNorthWestBit = 128;

constexpr float kTie = 0.0001f;

float GroundDistanceSquared(const Cell* cell, engine::Vec3 target) {
  const float dx = cell->position.x - target.x, dz = cell->position.z - target.z;
  return dx * dx + dz * dz;
}

// A measure (distance, score) beats the best by more than the tie margin, or ties it at a lower
// cost from the start.
bool Beats(float value, int g, float best, int bestG) {
  return value < best - kTie || (std::abs(value - best) <= kTie && g < bestG);
}

// a + b below c without overflow.
bool SumBelow(int a, int b, int c) { return static_cast<std::int64_t>(a) + b < c; }

template <class P>
const P* IfSet(const P& predicate) {
  return predicate ? &predicate : nullptr;
}

}  // namespace

bool CardinalSearch::Reset(const Cell* start, Cell* end, const Options& searchOptions) {
  const int columns = static_cast<int>(model->data.size());
  int stride = 0;
  for (const auto& column : model->data) stride = std::max(stride, static_cast<int>(column.size()));
  const std::size_t slots = static_cast<std::size_t>(columns) * static_cast<std::size_t>(stride);
  if (stride != rowStride || records.size() < slots) {
    // Fresh records carry tag 0, below every search's base; the stamp itself runs on, so bucket
    // stamps of earlier searches cannot match again.
    records.assign(slots, SlotRecord{});
    path.reserve(slots + 1);
  }
  // Every node holds its own slot, so there are never more nodes than slots.
  if (added.size() < slots + 1) added.resize(slots + 1);
  rowStride = stride;
  columnCount = columns;
  columnTable.resize(static_cast<std::size_t>(columns) + 2);
  columnTable.front() = columnTable.back() = Column{};
  for (int x = 0; x < columns; ++x) {
    const auto& column = model->data[static_cast<std::size_t>(x)];
    columnTable[static_cast<std::size_t>(x) + 1] = Column{column.data(), static_cast<int>(column.size())};
  }
  if (++stamp > kStampLimit) {  // the tags would wrap: old ones could match again
    std::fill(records.begin(), records.end(), SlotRecord{});
    std::fill(buckets.begin(), buckets.end(), Bucket{});
    stamp = 1;
  }
  baseTag = stamp << 2;
  openTag = baseTag | kOpen;
  closedTag = baseTag | kClosed;
  wallTag = baseTag | kWall;
  nodeCount = 0;
  reparented.clear();
  lowestKey = std::numeric_limits<int>::max();
  highestKey = -1;
  path.clear();
  result.Clear();
  searchedNodesCount = 0;
  endCell = end;
  endX = end ? end->dataX : 0;
  endY = end ? end->dataY : 0;
  endSlot = end && InGrid(end) ? SlotOf(end) : -1;
  options = searchOptions;
  const SchemeEightStepReservations* held = SchemeEightStepReservations::Find();
  reservations = held && !held->cells.empty() ? held : nullptr;
  // A cell off the grid (a stray copy) has no slot and no neighbours to search.
  return start && InGrid(start);
}

// The steps below run per node or per neighbour; forced inline they cost no calls, which saves
// about a tenth of a node's time over the compiler's own choice (more in the eight-way search).
[[gnu::always_inline]] inline int CardinalSearch::Estimate(int x, int y) const {
  if (!endCell) return 0;
  const int dx = std::abs(x - endX), dy = std::abs(y - endY);
  if (!options.diagonal) return dx + dy + (dx != 0 && dy != 0 ? OFF_AXIS_PENALTY : 0);
  const int low = std::min(dx, dy), high = std::max(dx, dy);
  return DIAGONAL_COST * low + STRAIGHT_COST * (high - low);
}

[[gnu::always_inline]] inline int CardinalSearch::AddNode(Cell* cell, int slot, int parent, int g) {
  const int order = nodeCount++;
  added[static_cast<std::size_t>(order)] = Added{cell, slot};
  const int x = cell->dataX, y = cell->dataY;
  const int f = g + Estimate(x, y);
  Record(slot) = SlotRecord{openTag, g, g, f, parent, -1, order, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  FileNew(slot, f);
  return slot;
}

[[gnu::always_inline]] inline void CardinalSearch::FileNew(int slot, int key) {
  if (static_cast<std::size_t>(key) >= buckets.size()) buckets.resize(static_cast<std::size_t>(key) * 2 + 64);
  Bucket& bucket = buckets[static_cast<std::size_t>(key)];
  // A new node carries the highest number so far, so it goes last.
  if (bucket.stamp != stamp || bucket.head < 0)
    bucket = Bucket{stamp, slot, slot};
  else
    bucket.tail = Record(bucket.tail).next = slot;
  lowestKey = std::min(lowestKey, key);
  highestKey = std::max(highestKey, key);
}

void CardinalSearch::FileReparented(int slot) {
  const SlotRecord& r = Record(slot);
  reparented.push_back(HeapEntry(r.f, r.order));
  std::push_heap(reparented.begin(), reparented.end(), std::greater<>());
}

[[gnu::always_inline]] inline int CardinalSearch::PeekLowest() {
  // An entry is current while its slot is open under the same F (F only falls on re-parenting).
  auto current = [&](int slot, int key) {
    const SlotRecord& r = Record(slot);
    return r.tag == openTag && r.f == key;
  };
  int fromBuckets = -1;
  for (; lowestKey <= highestKey; ++lowestKey) {
    Bucket& bucket = buckets[static_cast<std::size_t>(lowestKey)];
    if (bucket.stamp != stamp) continue;
    while (bucket.head >= 0 && !current(bucket.head, lowestKey)) bucket.head = Record(bucket.head).next;
    if (bucket.head >= 0) {
      fromBuckets = bucket.head;
      break;
    }
  }
  if (reparented.empty()) {  // the common case: nothing was re-parented
    lowestFromHeap = false;
    return fromBuckets;
  }
  auto heapSlot = [&] { return added[static_cast<std::size_t>(reparented.front() & 0xFFFFFFFFu)].slot; };
  while (!reparented.empty() && !current(heapSlot(), static_cast<int>(reparented.front() >> 32))) {
    std::pop_heap(reparented.begin(), reparented.end(), std::greater<>());
    reparented.pop_back();
  }
  lowestFromHeap = !reparented.empty() &&
                   (fromBuckets < 0 || reparented.front() < HeapEntry(lowestKey, Record(fromBuckets).order));
  return lowestFromHeap ? heapSlot() : fromBuckets;
}

[[gnu::always_inline]] inline void CardinalSearch::Close(int slot) {  // `slot` is the one PeekLowest gave
  SlotRecord& r = Record(slot);
  if (lowestFromHeap) {
    std::pop_heap(reparented.begin(), reparented.end(), std::greater<>());
    reparented.pop_back();
  } else {
    buckets[static_cast<std::size_t>(lowestKey)].head = r.next;
  }
  r.tag = closedTag;
  r.bar = kPassed;
}

[[gnu::always_inline]] inline bool CardinalSearch::Occupied(const Cell* c) const {
  return (reservations && reservations->Holds(c, nullptr, true)) || c->IsOccupantBlocking();
}

[[gnu::always_inline]] inline bool CardinalSearch::IsOpenDiagonalCell(const Cell* cell) const {
  return cell && cell->walkable && !cell->blocked && !(options.testOccupied && Occupied(cell));
}

bool CardinalSearch::CanPassOccupiedDiagonalSide(const Cell* from, const Cell* diagonal, const Cell* sideA, bool openA,
                                                 const Cell* sideB, bool openB) const {
  if (!options.canPassOccupiedSide || !options.testOccupied || openA == openB) return false;
  // Both sides are floor; the closed one is closed only by its occupant.
  auto floor = [](const Cell* c) { return c && c->walkable && !c->blocked; };
  if (!floor(sideA) || !floor(sideB)) return false;
  return (*options.canPassOccupiedSide)(from, diagonal, openA ? sideB : sideA);
}

[[gnu::always_inline]] inline void CardinalSearch::MarkWall(int slot) {
  // Only a slot no node holds: a node's cell passed this test when it was added (the start's
  // is closed before any neighbour is tried).
  SlotRecord& r = Record(slot);
  r.tag = wallTag;
  r.bar = kPassed;
}

[[gnu::always_inline]] inline void CardinalSearch::Offer(int node, Cell* neighbour, int slot, bool open, int g) {
  SlotRecord& r = Record(slot);
  if (open && g >= r.g) return;
  if (options.canTraverse && !(*options.canTraverse)(CellOf(node), neighbour)) return;
  if (!open) {
    AddNode(neighbour, slot, node, g);
    return;
  }
  // Re-parented: a lower G under the same H, so a lower F.
  r.f -= r.g - g;
  r.parent = node;
  r.g = r.bar = g;
  FileReparented(slot);
}

template <bool Diagonal>
[[gnu::always_inline]] inline void CardinalSearch::CheckNeighbourAllSides(int slot) {
  const SlotRecord& current = Record(slot);
  const int x = current.x, y = current.y;
  const Column north = ColumnAt(x - 1), here = ColumnAt(x), south = ColumnAt(x + 1);
  // NORTH, SOUTH, WEST, EAST: the order the straight steps are tried in.
  Cell* const straight[4] = {north.At(y), south.At(y), here.At(y - 1), here.At(y + 1)};
  const int slots[4] = {slot - rowStride, slot + rowStride, slot - 1, slot + 1};
  constexpr std::uint8_t bits[4] = {kNorthBit, kSouthBit, kWestBit, kEastBit};
  bool* const closedFlags[4] = {&result.northExists, &result.southExists, &result.westExists, &result.eastExists};
  const std::uint8_t links = Diagonal ? CellOf(slot)->schemeEightConnections : 0;
  const int stepG = current.g + (Diagonal ? STRAIGHT_COST : 1);
  // Closing happens only when a node is taken, so each neighbour's state can be read as it comes.
  for (int i = 0; i < 4; ++i) {
    Cell* next = straight[i];
    if (!next) {
      *closedFlags[i] = false;
      continue;
    }
    const SlotRecord& state = Record(slots[i]);
    const bool known = state.tag >= baseTag;  // open, closed or a wall
    const bool open = state.tag == openTag;
    *closedFlags[i] = state.tag == closedTag;
    // Closed slots and walls are passed over, and so is a known node this step does not improve,
    // whatever the rules before that test say, unless one of them would ask the caller.
    const int bar = !known || (open && options.canEnterOccupied) ? std::numeric_limits<int>::max() : state.bar;
    if (stepG >= bar) continue;
    if (!next->walkable || next->blocked) {
      MarkWall(slots[i]);
      continue;
    }
    if (Diagonal && !(links & bits[i])) continue;
    // The goal may always be entered, occupied or not (an enemy's target stands on it).
    if (options.testOccupied && slots[i] != endSlot && Occupied(next) &&
        !(options.canEnterOccupied && (*options.canEnterOccupied)(next)))
      continue;
    Offer(slot, next, slots[i], open, stepG);
  }
  if constexpr (Diagonal) {
    // Each straight neighbour is a side of two diagonals: its open test is made once, when first
    // needed.
    SideTests sides{straight, {-1, -1, -1, -1}};
    CheckDiagonal(slot, kNorthWestBit, north.At(y - 1), slots[0] - 1, sides, 0, 2);
    CheckDiagonal(slot, kNorthEastBit, north.At(y + 1), slots[0] + 1, sides, 0, 3);
    CheckDiagonal(slot, kSouthWestBit, south.At(y - 1), slots[1] - 1, sides, 1, 2);
    CheckDiagonal(slot, kSouthEastBit, south.At(y + 1), slots[1] + 1, sides, 1, 3);
  }
}

void CardinalSearch::CheckDiagonal(int node, std::uint8_t bit, Cell* diagonal, int slot, SideTests& sides, int a,
                                   int b) {
  const Cell* current = CellOf(node);
  if (!(current->schemeEightConnections & bit) || !diagonal) return;
  const SlotRecord& state = Record(slot);
  const bool open = state.tag == openTag;
  if (state.tag >= baseTag && !open) return;  // closed, or a wall already seen
  const int g = Record(node).g + DIAGONAL_COST;
  // As for straight steps: a known node this step does not improve is passed over at once
  // unless a rule before that test would ask the caller.
  if (open && !options.canPassOccupiedSide && g >= state.g) return;
  if (!diagonal->walkable || diagonal->blocked) {
    MarkWall(slot);
    return;
  }
  if (options.testOccupied && Occupied(diagonal)) return;
  auto isOpen = [&](int i) {
    if (sides.open[i] < 0) sides.open[i] = IsOpenDiagonalCell(sides.cells[i]) ? 1 : 0;
    return sides.open[i] == 1;
  };
  const bool openA = isOpen(a), openB = isOpen(b);
  if (!(openA && openB) &&
      !CanPassOccupiedDiagonalSide(current, diagonal, sides.cells[a], openA, sides.cells[b], openB))
    return;
  Offer(node, diagonal, slot, open, g);
}

[[gnu::always_inline]] inline void CardinalSearch::Expand(int slot) {
  if (options.diagonal)
    CheckNeighbourAllSides<true>(slot);
  else
    CheckNeighbourAllSides<false>(slot);
}

void CardinalSearch::BuildPath(int node, bool includeStart) {
  path.clear();
  for (int n = node; n >= 0; n = Record(n).parent) {
    if (!includeStart && Record(n).parent < 0) break;
    path.push_back(CellOf(n));
  }
  std::reverse(path.begin(), path.end());
}

const CardinalSearch::Path& CardinalSearch::FindPath(Cell* startCell, Cell* end, bool testOccupied, int searchLimit,
                                                     bool allowDiagonalMovement, const TraversePredicate& canTraverse,
                                                     const CellPredicate& canEnterOccupied) {
  if (!Reset(startCell, end,
             Options{allowDiagonalMovement, testOccupied, IfSet(canTraverse), IfSet(canEnterOccupied), nullptr}))
    return path;
  AddStart(startCell);
  while (true) {
    const int node = PeekLowest();
    if (node < 0) return path;
    Close(node);
    if (node == endSlot) {
      BuildPath(node, false);
      return path;
    }
    Expand(node);
    if (++searchedNodesCount >= searchLimit) {
      path.clear();
      return path;
    }
  }
}

const CardinalSearch::Path& CardinalSearch::FindClosestReachablePath(Cell* startCell, engine::Vec3 targetPosition,
                                                                     int searchLimit, const TraversePredicate& canTraverse,
                                                                     const CellPredicate& canEnterOccupied) {
  if (!Reset(startCell, nullptr, Options{true, true, IfSet(canTraverse), IfSet(canEnterOccupied), nullptr})) return path;
  int best = AddStart(startCell);
  float bestDistance = GroundDistanceSquared(startCell, targetPosition);
  auto consider = [&](int node) {
    const float distance = GroundDistanceSquared(CellOf(node), targetPosition);
    if (Beats(distance, G(node), bestDistance, G(best))) {
      best = node;
      bestDistance = distance;
    }
  };
  while (searchedNodesCount < searchLimit) {
    const int node = PeekLowest();
    if (node < 0) break;
    consider(node);
    Close(node);
    Expand(node);
    ++searchedNodesCount;
  }
  ConsiderOpen(consider);
  BuildPath(best, false);
  return path;
}

const CardinalSearch::Path& CardinalSearch::FindBestReachablePath(Cell* startCell, int searchLimit,
                                                                  const CellPredicate& isPreferred,
                                                                  const CellPredicate& isSecondary,
                                                                  int preferredExtraCostLimit,
                                                                  const ScoreFunction& fallbackScore,
                                                                  const TraversePredicate& canTraverse,
                                                                  Cell*& selectedCell, bool& usedSecondary,
                                                                  bool testOccupied, const CellPredicate& canEnterOccupied,
                                                                  const SidePredicate& canPassOccupiedSide) {
  const bool searchable = Reset(startCell, nullptr,
                                Options{true, testOccupied, IfSet(canTraverse), IfSet(canEnterOccupied),
                                        IfSet(canPassOccupiedSide)});
  selectedCell = startCell;
  usedSecondary = false;
  if (!searchable) return path;
  const int start = AddStart(startCell);
  int preferred = -1, secondary = -1, fallback = start;
  float fallbackBest = fallbackScore ? fallbackScore(startCell) : 0.0f;
  auto g = [&](int node) { return G(node); };
  auto consider = [&](int node) {
    const Cell* cell = CellOf(node);
    if (isPreferred && isPreferred(cell)) {
      if (preferred < 0 || g(node) < g(preferred)) preferred = node;
    } else if (isSecondary && isSecondary(cell)) {
      if (secondary < 0 || g(node) < g(secondary)) secondary = node;
    } else if (preferred < 0 && secondary < 0 && fallbackScore) {
      const float score = fallbackScore(cell);
      if (Beats(score, g(node), fallbackBest, g(fallback))) {
        fallback = node;
        fallbackBest = score;
      }
    }
  };
  while (searchedNodesCount < searchLimit) {
    const int node = PeekLowest();
    if (node < 0) break;
    // Nothing cheaper can follow a known preferred cell, nor a secondary one past its margin.
    if (preferred >= 0 && g(preferred) < g(node)) break;
    if (preferred < 0 && secondary >= 0 && SumBelow(g(secondary), preferredExtraCostLimit, g(node))) break;
    Close(node);
    consider(node);
    Expand(node);
    ++searchedNodesCount;
  }
  ConsiderOpen(consider);
  int chosen = fallback;
  if (preferred >= 0 && secondary >= 0) {
    chosen = SumBelow(g(secondary), preferredExtraCostLimit, g(preferred)) ? secondary : preferred;
  } else if (preferred >= 0) {
    chosen = preferred;
  } else if (secondary >= 0) {
    chosen = secondary;
  }
  usedSecondary = chosen == secondary && secondary >= 0;
  selectedCell = CellOf(chosen);
  BuildPath(chosen, false);
  return path;
}

const CardinalSearch::Path& CardinalSearch::FindBestReachablePath(Cell* startCell, int searchLimit,
                                                                  const CellPredicate& isPreferred,
                                                                  const ScoreFunction& fallbackScore,
                                                                  const TraversePredicate& canTraverse,
                                                                  Cell*& selectedCell,
                                                                  const CellPredicate& canEnterOccupied) {
  bool usedSecondary = false;
  return FindBestReachablePath(startCell, searchLimit, isPreferred, nullptr, std::numeric_limits<int>::max(),
                               fallbackScore, canTraverse, selectedCell, usedSecondary, true, canEnterOccupied, nullptr);
}

const CardinalSearch::Path& CardinalSearch::FindPathOrPathToSpawn(Cell* startCell, Cell* end, bool testOccupied,
                                                                  int searchLimit) {
  if (!Reset(startCell, end, Options{false, testOccupied, nullptr, nullptr, nullptr})) return path;
  AddStart(startCell);
  while (true) {
    const int node = PeekLowest();
    if (node < 0) return path;
    Cell* cell = CellOf(node);
    if (cell->hasPathToSpawn) {
      BuildPath(node, true);
      return path;
    }
    Close(node);
    if (node == endSlot) {
      // Only the very cell object asked for counts as reached; a copy with its indices does not.
      if (cell == end) BuildPath(node, true);
      return path;
    }
    Expand(node);
    if (++searchedNodesCount >= searchLimit) {
      path.clear();
      return path;
    }
  }
}

std::string CardinalSearch::ToString(const Node& node) const {
  const std::string parent =
      node.parent >= 0 ? added[static_cast<std::size_t>(node.parent)].cell->ToString() : "null";
  return "n(" + node.dataField->ToString() + " G=" + std::to_string(node.costFromStart) + " ,H= " +
         std::to_string(node.costToEnd) + "F=" + std::to_string(node.GetF()) + ") parent - " + parent;
}

}  // namespace game

#include "dungeon/CardinalSearch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"

namespace game {

namespace {

struct Offset {
  Orientation orientation;
  int dx, dy;
};
// Straight neighbours in expansion order.
constexpr Offset kStraight[] = {
    {Orientation::NORTH, -1, 0}, {Orientation::SOUTH, 1, 0}, {Orientation::WEST, 0, -1}, {Orientation::EAST, 0, 1}};

Orientation DirectionBetween(const Cell* from, const Cell* to) {
  const int dx = to->dataX - from->dataX, dy = to->dataY - from->dataY;
  if (dx < 0) return dy < 0 ? Orientation::NORTHWEST : dy > 0 ? Orientation::NORTHEAST : Orientation::NORTH;
  if (dx > 0) return dy < 0 ? Orientation::SOUTHWEST : dy > 0 ? Orientation::SOUTHEAST : Orientation::SOUTH;
  return dy < 0 ? Orientation::WEST : dy > 0 ? Orientation::EAST : Orientation::CENTER;
}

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

}  // namespace

void CardinalSearch::Reset(Cell* end, const Options& searchOptions) {
  const int columns = static_cast<int>(model->data.size());
  int stride = 0;
  for (const auto& column : model->data) stride = std::max(stride, static_cast<int>(column.size()));
  const std::size_t slots = static_cast<std::size_t>(columns) * static_cast<std::size_t>(stride);
  if (stride != rowStride || closedStamp.size() < slots) {
    rowStride = stride;
    closedStamp.assign(slots, 0);
    openStamp.assign(slots, 0);
    openNodeIndex.assign(slots, -1);
    stamp = 0;
    nodes.reserve(slots + 1);
    path.reserve(slots + 1);
  }
  if (++stamp == 0) {  // wrapped: old stamps could match again
    std::fill(closedStamp.begin(), closedStamp.end(), 0);
    std::fill(openStamp.begin(), openStamp.end(), 0);
    stamp = 1;
  }
  nodes.clear();
  for (int key : usedBuckets) {
    buckets[static_cast<std::size_t>(key)].nodes.clear();
    buckets[static_cast<std::size_t>(key)].head = 0;
  }
  usedBuckets.clear();
  lowestKey = std::numeric_limits<int>::max();
  path.clear();
  result.Clear();
  searchedNodesCount = 0;
  endCell = end;
  options = searchOptions;
  const SchemeEightStepReservations* reservations = SchemeEightStepReservations::Find();
  reservationsPresent = reservations && !reservations->cells.empty();
}

int CardinalSearch::StepCost(const Cell* from, const Cell* to) const {
  if (!options.diagonal) return 1;
  return from->dataX == to->dataX || from->dataY == to->dataY ? STRAIGHT_COST : DIAGONAL_COST;
}

int CardinalSearch::Estimate(const Cell* cell) const {
  if (!endCell) return 0;
  const int dx = std::abs(cell->dataX - endCell->dataX), dy = std::abs(cell->dataY - endCell->dataY);
  if (!options.diagonal) return dx + dy + (dx != 0 && dy != 0 ? OFF_AXIS_PENALTY : 0);
  const int low = std::min(dx, dy), high = std::max(dx, dy);
  return DIAGONAL_COST * low + STRAIGHT_COST * (high - low);
}

int CardinalSearch::AddNode(Cell* cell, int parent) {
  const int index = static_cast<int>(nodes.size());
  const int flat = Flat(cell);
  nodes.push_back(Node{-1, cell, 0, 0, flat});
  SetParent(index, parent);
  const auto slot = static_cast<std::size_t>(flat);
  openStamp[slot] = stamp;
  openNodeIndex[slot] = index;
  PushOpen(index);
  return index;
}

void CardinalSearch::PushOpen(int node) {
  const int key = std::max(0, OrderKey(nodes[static_cast<std::size_t>(node)]));
  if (static_cast<std::size_t>(key) >= buckets.size()) buckets.resize(static_cast<std::size_t>(key) + 1);
  Bucket& bucket = buckets[static_cast<std::size_t>(key)];
  if (bucket.nodes.empty()) usedBuckets.push_back(key);
  // New nodes carry the highest number so far; only a re-parented one is filed in between.
  if (bucket.nodes.empty() || bucket.nodes.back() < node)
    bucket.nodes.push_back(node);
  else
    bucket.nodes.insert(std::lower_bound(bucket.nodes.begin() + static_cast<std::ptrdiff_t>(bucket.head), bucket.nodes.end(), node), node);
  lowestKey = std::min(lowestKey, key);
}

bool CardinalSearch::IsOpen(int node) const {
  const auto slot = static_cast<std::size_t>(nodes[static_cast<std::size_t>(node)].slot);
  return openStamp[slot] == stamp && openNodeIndex[slot] == node;
}

void CardinalSearch::SetParent(int node, int parent) {
  Node& n = nodes[static_cast<std::size_t>(node)];
  n.parent = parent;
  n.costFromStart = parent < 0 ? 0 : nodes[static_cast<std::size_t>(parent)].costFromStart +
                                         StepCost(nodes[static_cast<std::size_t>(parent)].dataField, n.dataField);
  n.costToEnd = Estimate(n.dataField);
}

int CardinalSearch::PeekLowest() {
  for (; lowestKey < static_cast<int>(buckets.size()); ++lowestKey) {
    Bucket& bucket = buckets[static_cast<std::size_t>(lowestKey)];
    while (bucket.head < bucket.nodes.size()) {
      const int node = bucket.nodes[bucket.head];
      // Skip entries of closed nodes and of nodes since filed under a lower key.
      if (IsOpen(node) && std::max(0, OrderKey(nodes[static_cast<std::size_t>(node)])) == lowestKey) return node;
      ++bucket.head;
    }
  }
  return -1;
}

void CardinalSearch::Close(int node) {
  ++buckets[static_cast<std::size_t>(lowestKey)].head;  // `node` is the one PeekLowest gave
  const auto slot = static_cast<std::size_t>(nodes[static_cast<std::size_t>(node)].slot);
  openStamp[slot] = 0;
  closedStamp[slot] = stamp;
}

int CardinalSearch::OpenNodeOf(const Cell* c) const {
  const auto slot = static_cast<std::size_t>(Flat(c));
  return openStamp[slot] == stamp ? openNodeIndex[slot] : -1;
}

bool CardinalSearch::Occupied(const Cell* c) const {
  return (reservationsPresent && EnemyAIController::IsSchemeEightCellReserved(c)) || c->IsOccupantBlocking();
}

bool CardinalSearch::IsOpenDiagonalCell(const Cell* cell) const {
  return cell && cell->walkable && !cell->blocked && !(options.testOccupied && Occupied(cell));
}

bool CardinalSearch::CanPassOccupiedDiagonalSide(const Cell* from, const Cell* diagonal, const Cell* sideA, bool openA,
                                                 const Cell* sideB, bool openB) const {
  if (!options.canPassOccupiedSide || !*options.canPassOccupiedSide || !options.testOccupied || openA == openB) return false;
  // Both sides are floor; the closed one is closed only by its occupant.
  auto floor = [](const Cell* c) { return c && c->walkable && !c->blocked; };
  if (!floor(sideA) || !floor(sideB)) return false;
  return (*options.canPassOccupiedSide)(from, diagonal, openA ? sideB : sideA);
}

void CardinalSearch::Offer(int node, Cell* neighbour, int g) {
  const int existing = OpenNodeOf(neighbour);
  if (existing >= 0 && g >= nodes[static_cast<std::size_t>(existing)].costFromStart) return;
  if (options.canTraverse && *options.canTraverse &&
      !(*options.canTraverse)(nodes[static_cast<std::size_t>(node)].dataField, neighbour))
    return;
  if (existing >= 0) {
    SetParent(existing, node);
    PushOpen(existing);
  } else {
    AddNode(neighbour, node);
  }
}

void CardinalSearch::CheckNeighbourSide(int node, Cell* neighbour) {
  if (!neighbour || !neighbour->walkable || neighbour->blocked) return;
  const Cell* current = nodes[static_cast<std::size_t>(node)].dataField;
  if (options.diagonal && !current->HasSchemeEightConnection(DirectionBetween(current, neighbour))) return;
  // The goal may always be entered, occupied or not (an enemy's target stands on it).
  if (!IsEnd(neighbour) && options.testOccupied && Occupied(neighbour) &&
      !(options.canEnterOccupied && *options.canEnterOccupied && (*options.canEnterOccupied)(neighbour)))
    return;
  Offer(node, neighbour, nodes[static_cast<std::size_t>(node)].costFromStart + StepCost(current, neighbour));
}

void CardinalSearch::CheckDiagonal(int node, Orientation direction, Orientation sideA, Orientation sideB) {
  const Cell* current = nodes[static_cast<std::size_t>(node)].dataField;
  if (!current->HasSchemeEightConnection(direction)) return;
  Cell* diagonal = model->GetNeighbourCell(current, direction);
  if (!IsOpenDiagonalCell(diagonal) || IsClosed(diagonal)) return;
  const Cell* a = model->GetNeighbourCell(current, sideA);
  const Cell* b = model->GetNeighbourCell(current, sideB);
  const bool openA = IsOpenDiagonalCell(a), openB = IsOpenDiagonalCell(b);
  if (!(openA && openB) && !CanPassOccupiedDiagonalSide(current, diagonal, a, openA, b, openB)) return;
  Offer(node, diagonal, nodes[static_cast<std::size_t>(node)].costFromStart + DIAGONAL_COST);
}

void CardinalSearch::CheckNeighbourAllSides(int node) {
  const Cell* current = nodes[static_cast<std::size_t>(node)].dataField;
  Cell* straight[4];
  bool* closedFlags[4] = {&result.northExists, &result.southExists, &result.westExists, &result.eastExists};
  for (int i = 0; i < 4; ++i) {
    straight[i] = model->CellAt(current->dataX + kStraight[i].dx, current->dataY + kStraight[i].dy);
    *closedFlags[i] = straight[i] && IsClosed(straight[i]);
  }
  for (int i = 0; i < 4; ++i)
    if (!*closedFlags[i]) CheckNeighbourSide(node, straight[i]);
  if (!options.diagonal) return;
  CheckDiagonal(node, Orientation::NORTHWEST, Orientation::NORTH, Orientation::WEST);
  CheckDiagonal(node, Orientation::NORTHEAST, Orientation::NORTH, Orientation::EAST);
  CheckDiagonal(node, Orientation::SOUTHWEST, Orientation::SOUTH, Orientation::WEST);
  CheckDiagonal(node, Orientation::SOUTHEAST, Orientation::SOUTH, Orientation::EAST);
}

void CardinalSearch::BuildPath(int node, bool includeStart) {
  path.clear();
  for (int n = node; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent) {
    if (!includeStart && nodes[static_cast<std::size_t>(n)].parent < 0) break;
    path.push_back(nodes[static_cast<std::size_t>(n)].dataField);
  }
  std::reverse(path.begin(), path.end());
}

const CardinalSearch::Path& CardinalSearch::FindPath(Cell* startCell, Cell* end, bool testOccupied, int searchLimit,
                                                     bool allowDiagonalMovement, const TraversePredicate& canTraverse,
                                                     const CellPredicate& canEnterOccupied) {
  Reset(end, Options{allowDiagonalMovement, false, testOccupied, &canTraverse, &canEnterOccupied, nullptr});
  if (!startCell) return path;
  AddNode(startCell, -1);
  while (true) {
    const int node = PeekLowest();
    if (node < 0) return path;
    Close(node);
    if (IsEnd(nodes[static_cast<std::size_t>(node)].dataField)) {
      BuildPath(node, false);
      return path;
    }
    CheckNeighbourAllSides(node);
    if (++searchedNodesCount >= searchLimit) {
      path.clear();
      return path;
    }
  }
}

const CardinalSearch::Path& CardinalSearch::FindClosestReachablePath(Cell* startCell, engine::Vec3 targetPosition,
                                                                     int searchLimit, const TraversePredicate& canTraverse,
                                                                     const CellPredicate& canEnterOccupied) {
  Reset(nullptr, Options{true, false, true, &canTraverse, &canEnterOccupied, nullptr});
  if (!startCell) return path;
  int best = AddNode(startCell, -1);
  float bestDistance = GroundDistanceSquared(startCell, targetPosition);
  auto consider = [&](int node) {
    const Node& n = nodes[static_cast<std::size_t>(node)];
    const float distance = GroundDistanceSquared(n.dataField, targetPosition);
    if (Beats(distance, n.costFromStart, bestDistance, nodes[static_cast<std::size_t>(best)].costFromStart)) {
      best = node;
      bestDistance = distance;
    }
  };
  while (searchedNodesCount < searchLimit) {
    const int node = PeekLowest();
    if (node < 0) break;
    consider(node);
    Close(node);
    CheckNeighbourAllSides(node);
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
  Reset(nullptr, Options{true, true, testOccupied, &canTraverse, &canEnterOccupied, &canPassOccupiedSide});
  selectedCell = startCell;
  usedSecondary = false;
  if (!startCell) return path;
  const int start = AddNode(startCell, -1);
  int preferred = -1, secondary = -1, fallback = start;
  float fallbackBest = fallbackScore ? fallbackScore(startCell) : 0.0f;
  auto g = [&](int node) { return nodes[static_cast<std::size_t>(node)].costFromStart; };
  auto consider = [&](int node) {
    const Cell* cell = nodes[static_cast<std::size_t>(node)].dataField;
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
    CheckNeighbourAllSides(node);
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
  selectedCell = nodes[static_cast<std::size_t>(chosen)].dataField;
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
  static const TraversePredicate noTraverse;
  static const CellPredicate noEnter;
  Reset(end, Options{false, false, testOccupied, &noTraverse, &noEnter, nullptr});
  if (!startCell) return path;
  AddNode(startCell, -1);
  while (true) {
    const int node = PeekLowest();
    if (node < 0) return path;
    Cell* cell = nodes[static_cast<std::size_t>(node)].dataField;
    if (cell->hasPathToSpawn) {
      BuildPath(node, true);
      return path;
    }
    Close(node);
    if (IsEnd(cell)) {
      // Only the very cell object asked for counts as reached; a copy with its indices does not.
      if (cell == end) BuildPath(node, true);
      return path;
    }
    CheckNeighbourAllSides(node);
    if (++searchedNodesCount >= searchLimit) {
      path.clear();
      return path;
    }
  }
}

std::string CardinalSearch::ToString(const Node& node) const {
  const std::string parent = node.parent >= 0 ? nodes[static_cast<std::size_t>(node.parent)].dataField->ToString() : "null";
  return "n(" + node.dataField->ToString() + " G=" + std::to_string(node.costFromStart) + " ,H= " +
         std::to_string(node.costToEnd) + "F=" + std::to_string(node.GetF()) + ") parent - " + parent;
}

}  // namespace game

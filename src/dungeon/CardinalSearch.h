#pragma once
// A* over the grid map and its flood variants, for enemy and pet movement and for skills that ask
// whether a spot can be reached. Each grid owns one search object; its open list, closed set and
// result path are reused by every search, so after the first search of a grid size a search
// allocates nothing. The returned path is the search's own and is valid until the next search.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/Cell.h"

namespace game {

class DataModel;
struct SchemeEightStepReservations;

class CardinalSearch {
 public:
  static constexpr int NODE_SEARCH_LIMIT = 50;
  // Step costs with diagonals: a diagonal step costs a little less than two straight ones, so
  // paths cut corners where a body fits.
  static constexpr int STRAIGHT_COST = 10;
  static constexpr int DIAGONAL_COST = 14;
  // Without diagonals the estimate adds this when the goal shares neither row nor column, which
  // makes the search run greedily toward it.
  static constexpr int OFF_AXIS_PENALTY = 5;

  using Path = std::vector<Cell*>;  // from the first step to the goal
  using TraversePredicate = std::function<bool(const Cell* from, const Cell* to)>;
  using CellPredicate = std::function<bool(const Cell* cell)>;
  using SidePredicate = std::function<bool(const Cell* from, const Cell* destination, const Cell* blockedSide)>;
  using ScoreFunction = std::function<float(const Cell* cell)>;

  struct Node {
    int parent = -1;  // index in the node pool, -1 for the start
    Cell* dataField = nullptr;
    int costFromStart = 0;  // G
    int costToEnd = 0;      // H
    int slot = 0;           // the cell's place in the per-slot arrays
    int next = -1;  // the next node filed in the same open-list bucket
    int x = 0, y = 0;  // the cell's indices, kept here so expanding reads no cell
    int GetF() const { return costFromStart + costToEnd; }
    int GetG() const { return costFromStart; }
  };
  // Which of the four straight neighbours of the node being expanded are closed.
  struct CheckNeighbourResult {
    bool northExists = false, southExists = false, westExists = false, eastExists = false;
    void Clear() { northExists = southExists = westExists = eastExists = false; }
  };

  explicit CardinalSearch(DataModel& model) : model(&model) {}

  const Path& FindPath(Cell* startCell, Cell* endCell) { return FindPath(startCell, endCell, false); }
  const Path& FindPath(Cell* startCell, Cell* endCell, bool testOccupied) {
    return FindPath(startCell, endCell, testOccupied, NODE_SEARCH_LIMIT);
  }
  const Path& FindPath(Cell* startCell, Cell* endCell, bool testOccupied, int searchLimit) {
    return FindPath(startCell, endCell, testOccupied, searchLimit, false);
  }
  const Path& FindPath(Cell* startCell, Cell* endCell, bool testOccupied, int searchLimit, bool allowDiagonalMovement) {
    return FindPath(startCell, endCell, testOccupied, searchLimit, allowDiagonalMovement, nullptr, nullptr);
  }
  // A* from start to end expanding at most `searchLimit` nodes; the start is not in the path.
  const Path& FindPath(Cell* startCell, Cell* endCell, bool testOccupied, int searchLimit, bool allowDiagonalMovement,
                       const TraversePredicate& canTraverse, const CellPredicate& canEnterOccupied);
  // The path to the reached cell nearest the point in the ground plane (the cheaper on a tie).
  const Path& FindClosestReachablePath(Cell* startCell, engine::Vec3 targetPosition, int searchLimit,
                                       const TraversePredicate& canTraverse, const CellPredicate& canEnterOccupied);
  // The path to the cheapest preferred cell, a secondary cell that is cheaper by more than the
  // extra-cost limit, or else the best-scored reached cell.
  const Path& FindBestReachablePath(Cell* startCell, int searchLimit, const CellPredicate& isPreferred,
                                    const CellPredicate& isSecondary, int preferredExtraCostLimit,
                                    const ScoreFunction& fallbackScore, const TraversePredicate& canTraverse,
                                    Cell*& selectedCell, bool& usedSecondary, bool testOccupied,
                                    const CellPredicate& canEnterOccupied, const SidePredicate& canPassOccupiedSide);
  const Path& FindBestReachablePath(Cell* startCell, int searchLimit, const CellPredicate& isPreferred,
                                    const ScoreFunction& fallbackScore, const TraversePredicate& canTraverse,
                                    Cell*& selectedCell, const CellPredicate& canEnterOccupied);
  // Stops at the end cell or at the first cell reachable from the level's start points; the start
  // is in the path.
  const Path& FindPathOrPathToSpawn(Cell* startCell, Cell* endCell, bool testOccupied, int searchLimit);

  int SearchedNodesCount() const { return searchedNodesCount; }
  const CheckNeighbourResult& Result() const { return result; }
  std::string ToString(const Node& node) const;

 private:
  struct Options {
    bool diagonal = false;
    bool testOccupied = false;
    const TraversePredicate* canTraverse = nullptr;  // null when none or empty
    const CellPredicate* canEnterOccupied = nullptr;
    const SidePredicate* canPassOccupiedSide = nullptr;
  };
  // What a grid slot holds in the search stamped on it; any other stamp means untouched.
  // kWall marks a cell found unwalkable or blocked, which no step of this search can enter.
  static constexpr int kClosed = -2;
  static constexpr int kWall = -3;
  struct SlotState {
    std::uint32_t stamp = 0;
    int node = -1;  // the open node of the slot, kClosed or kWall
    // The open node's G; kPassed for a closed slot or a wall, which no step improves, so one
    // test passes over every neighbour a step cannot improve.
    int g = 0;
  };
  static constexpr int kPassed = std::numeric_limits<int>::min();
  // The open list in two parts that together take nodes by (F, node number); nodes are numbered
  // in the order they were added, so this is exactly the node a scan of the open list in
  // insertion order would take (the first of the lowest F; H is 0 in the floods, so F is G).
  // New nodes go into buckets by F, each a queue in ascending node number. A re-parented node
  // (a lower F, an older number) goes into a small heap instead; its bucket entry is skipped when
  // it comes up, as is a heap entry left behind by a later re-parenting.
  struct Bucket {
    std::uint32_t stamp = 0;
    int head = -1, tail = -1;
  };
  static std::uint64_t HeapEntry(int key, int node) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key)) << 32) | static_cast<std::uint32_t>(node);
  }
  // One column of the grid as the search reads it; none off the grid.
  struct Column {
    const std::unique_ptr<Cell>* cells = nullptr;
    int size = 0;
    Cell* At(int y) const {
      return static_cast<unsigned>(y) < static_cast<unsigned>(size) ? cells[static_cast<std::size_t>(y)].get() : nullptr;
    }
  };

  // Clears the search state; false when `start` lies off the grid (no path).
  bool Reset(const Cell* start, Cell* end, const Options& options);
  // Columns -1 to columnCount (the two outside ones empty).
  const Column& ColumnAt(int x) const { return columnTable[static_cast<std::size_t>(x + 1)]; }
  int SlotOf(const Cell* c) const { return c->dataX * rowStride + c->dataY; }
  bool InGrid(const Cell* c) const {
    return static_cast<unsigned>(c->dataX) < static_cast<unsigned>(columnCount) &&
           static_cast<unsigned>(c->dataY) < static_cast<unsigned>(rowStride);
  }
  bool IsOpen(int node) const {
    const SlotState& s = slotStates[static_cast<std::size_t>(nodes[static_cast<std::size_t>(node)].slot)];
    return s.stamp == stamp && s.node == node;
  }
  int Estimate(int x, int y) const;
  int AddNode(Cell* cell, int slot, int parent, int g);
  int AddStart(Cell* start) { return AddNode(start, SlotOf(start), -1, 0); }
  void FileNew(int node);
  void FileReparented(int node);
  // The open node to take next (lowest key, the earliest added on a tie); -1 when none is open.
  int PeekLowest();
  void Close(int node);
  // Calls `consider` for every node still open, in the order they were added.
  template <class F>
  void ConsiderOpen(F&& consider) const {
    for (int n = 0; n < nodeCount; ++n)
      if (IsOpen(n)) consider(n);
  }
  bool Occupied(const Cell* c) const;
  bool IsOpenDiagonalCell(const Cell* cell) const;
  bool CanPassOccupiedDiagonalSide(const Cell* from, const Cell* diagonal, const Cell* sideA, bool openA,
                                   const Cell* sideB, bool openB) const;
  template <bool Diagonal>
  void CheckNeighbourAllSides(int node);
  // The straight neighbours as sides of the diagonal steps, with their open tests once made.
  struct SideTests {
    Cell* const* cells;
    signed char open[4];  // -1 not yet tested
  };
  void CheckDiagonal(int node, std::uint8_t bit, Cell* diagonal, int slot, SideTests& sides, int a, int b);
  // The open node of a slot; -1 for none, kClosed when closed, kWall for a wall seen.
  int OpenNodeAt(int slot) const;
  // Remembers for this search that the slot's cell is unwalkable or blocked.
  void MarkWall(int slot);
  void Offer(int node, Cell* neighbour, int slot, int existing, int g);
  void Expand(int node);
  // The chain from `node` back to the start into `path`, with or without the start.
  void BuildPath(int node, bool includeStart);

  DataModel* model;
  Cell* endCell = nullptr;
  int endX = 0, endY = 0;
  int endSlot = -1;  // -1 without an end cell or for one off the grid
  std::vector<Node> nodes;  // pool in insertion order, one node at most per slot
  int nodeCount = 0;        // nodes of this search
  std::vector<Column> columnTable;  // this search's view of the grid's columns
  std::vector<SlotState> slotStates;
  std::vector<Bucket> buckets;  // by F, grown to the largest F seen
  int lowestKey = 0, highestKey = -1;
  std::vector<std::uint64_t> reparented;  // min-heap of HeapEntry(F, node)
  bool lowestFromHeap = false;  // where PeekLowest found the node it gave
  std::uint32_t stamp = 0;
  int rowStride = 0, columnCount = 0;
  Path path;
  CheckNeighbourResult result;
  Options options;
  const SchemeEightStepReservations* reservations = nullptr;  // none, or some held when the search began
  int searchedNodesCount = 0;
};

}  // namespace game

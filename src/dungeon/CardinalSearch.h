#pragma once
// A* over the grid map and its flood variants, for enemy and pet movement and for skills that ask
// whether a spot can be reached. Each grid owns one search object; its open list, closed set and
// result path are reused by every search, so after the first search of a grid size a search
// allocates nothing. The returned path is the search's own and is valid until the next search.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dungeon/Cell.h"

namespace game {

class DataModel;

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
    bool orderByG = false;
    bool testOccupied = false;
    const TraversePredicate* canTraverse = nullptr;
    const CellPredicate* canEnterOccupied = nullptr;
    const SidePredicate* canPassOccupiedSide = nullptr;
  };

  void Reset(Cell* end, const Options& options);
  int Flat(const Cell* c) const { return c->dataX * rowStride + c->dataY; }
  int AddNode(Cell* cell, int parent);
  void SetParent(int node, int parent);
  int StepCost(const Cell* from, const Cell* to) const;
  int Estimate(const Cell* cell) const;
  // The open node to take next (lowest F, or lowest G in the flood that orders by cost, the
  // earliest added first on a tie); -1 when none is open. Close takes that node.
  int PeekLowest();
  void Close(int node);
  bool IsOpen(int node) const;
  // Calls `consider` for every node still open, in the order they were added.
  template <class F>
  void ConsiderOpen(F&& consider) const {
    for (int n = 0; n < static_cast<int>(nodes.size()); ++n)
      if (IsOpen(n)) consider(n);
  }
  int OrderKey(const Node& n) const { return options.orderByG ? n.costFromStart : n.GetF(); }
  void PushOpen(int node);
  bool IsClosed(const Cell* c) const { return closedStamp[static_cast<std::size_t>(Flat(c))] == stamp; }
  int OpenNodeOf(const Cell* c) const;
  bool Occupied(const Cell* c) const;
  bool IsOpenDiagonalCell(const Cell* cell) const;
  bool CanPassOccupiedDiagonalSide(const Cell* from, const Cell* diagonal, const Cell* sideA, bool openA,
                                   const Cell* sideB, bool openB) const;
  void CheckNeighbourAllSides(int node);
  void CheckNeighbourSide(int node, Cell* neighbour);
  void CheckDiagonal(int node, Orientation direction, Orientation sideA, Orientation sideB);
  void Offer(int node, Cell* neighbour, int g);
  // The chain from `node` back to the start into `path`, with or without the start.
  void BuildPath(int node, bool includeStart);
  bool IsEnd(const Cell* c) const { return endCell && c->dataX == endCell->dataX && c->dataY == endCell->dataY; }

  DataModel* model;
  Cell* endCell = nullptr;
  // The open list as buckets of nodes by order key. Nodes are numbered in the order they were
  // added, so taking the lowest number of the lowest key is exactly what a scan in insertion order
  // would take. A re-parented node is filed again under its lower key and its old entry skipped
  // when it comes up. Keys are small whole numbers, so this costs no search of a list.
  struct Bucket {
    std::vector<int> nodes;  // ascending node numbers
    std::size_t head = 0;
  };
  std::vector<Bucket> buckets;
  std::vector<int> usedBuckets;  // to empty them at the next search
  int lowestKey = 0;
  std::vector<Node> nodes;  // pool in insertion order, cleared per search
  // Per slot: the search stamp that closed it, and the open node with its stamp.
  std::vector<std::uint32_t> closedStamp;
  std::vector<std::uint32_t> openStamp;
  std::vector<int> openNodeIndex;
  std::uint32_t stamp = 0;
  int rowStride = 0;
  Path path;
  CheckNeighbourResult result;
  Options options;
  bool reservationsPresent = false;
  int searchedNodesCount = 0;
};

}  // namespace game

#pragma once
// A* over the grid map and its flood variants, for enemy and pet movement and for skills that ask
// whether a spot can be reached. Each grid owns one search object; its open list, closed set and
// result path are reused by every search, so after the first search of a grid size a search
// allocates nothing. The returned path is the search's own and is valid until the next search.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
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
  static_assert(STRAIGHT_COST % 2 == 0 && DIAGONAL_COST % 2 == 0, "the open list halves F with diagonals");
  // Without diagonals the estimate adds this when the goal shares neither row nor column, which
  // makes the search run greedily toward it.
  static constexpr int OFF_AXIS_PENALTY = 5;

  using Path = std::vector<Cell*>;  // from the first step to the goal
  using TraversePredicate = std::function<bool(const Cell* from, const Cell* to)>;
  using CellPredicate = std::function<bool(const Cell* cell)>;
  using SidePredicate = std::function<bool(const Cell* from, const Cell* destination, const Cell* blockedSide)>;
  using ScoreFunction = std::function<float(const Cell* cell)>;

  // A node as ToString shows it.
  struct Node {
    int parent = -1;  // the parent's number in the order nodes were added, -1 for the start
    Cell* dataField = nullptr;
    int costFromStart = 0;  // G
    int costToEnd = 0;      // H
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
    return FindPathWith(startCell, endCell, testOccupied, searchLimit, allowDiagonalMovement, nullptr, nullptr);
  }
  // A* from start to end expanding at most `searchLimit` nodes; the start is not in the path.
  const Path& FindPath(Cell* startCell, Cell* endCell, bool testOccupied, int searchLimit, bool allowDiagonalMovement,
                       const TraversePredicate& canTraverse, const CellPredicate& canEnterOccupied);
  // The path to the reached cell nearest the point in the ground plane (the cheaper on a tie).
  const Path& FindClosestReachablePath(Cell* startCell, engine::Vec3 targetPosition, int searchLimit,
                                       const TraversePredicate& canTraverse, const CellPredicate& canEnterOccupied);
  // What FindBestReachablePath looks for and how it may step; a predicate or score left empty is
  // none. The predicates are the caller's and are read during the call only.
  struct BestReachableRequest {
    Cell* startCell = nullptr;
    int searchLimit = NODE_SEARCH_LIMIT;
    const CellPredicate* isPreferred = nullptr;
    const CellPredicate* isSecondary = nullptr;
    // A secondary cell wins over a preferred one when it is cheaper by more than this.
    int preferredExtraCostLimit = std::numeric_limits<int>::max();
    const ScoreFunction* fallbackScore = nullptr;  // the higher-ranked (lower) score wins
    const TraversePredicate* canTraverse = nullptr;
    bool testOccupied = true;
    const CellPredicate* canEnterOccupied = nullptr;
    const SidePredicate* canPassOccupiedSide = nullptr;
  };
  // The cell the path leads to (the start when nothing better was found) and whether it was a
  // secondary one.
  struct BestReachableChoice {
    Cell* selectedCell = nullptr;
    bool usedSecondary = false;
  };
  // The path to the cheapest preferred cell, a secondary cell that is cheaper by more than the
  // extra-cost limit, or else the best-scored reached cell.
  const Path& FindBestReachablePath(const BestReachableRequest& request, BestReachableChoice& choice);
  // The same with each part of the request as a parameter.
  const Path& FindBestReachablePath(Cell* startCell, int searchLimit, const CellPredicate& isPreferred,
                                    const CellPredicate& isSecondary, int preferredExtraCostLimit,
                                    const ScoreFunction& fallbackScore, const TraversePredicate& canTraverse,
                                    Cell*& selectedCell, bool& usedSecondary, bool testOccupied,
                                    const CellPredicate& canEnterOccupied, const SidePredicate& canPassOccupiedSide);
  const Path& FindBestReachablePath(Cell* startCell, int searchLimit, const CellPredicate& isPreferred,
                                    const ScoreFunction& fallbackScore, const TraversePredicate& canTraverse,
                                    Cell*& selectedCell, const CellPredicate& canEnterOccupied);
  // The request of the parameter forms (a predicate or score that is empty counts as none).
  static BestReachableRequest MakeBestReachableRequest(Cell* startCell, int searchLimit, const CellPredicate& isPreferred,
                                                       const CellPredicate& isSecondary, int preferredExtraCostLimit,
                                                       const ScoreFunction& fallbackScore,
                                                       const TraversePredicate& canTraverse, bool testOccupied,
                                                       const CellPredicate& canEnterOccupied,
                                                       const SidePredicate& canPassOccupiedSide);
  // Stops at the end cell or at the first cell reachable from the level's start points; the start
  // is in the path.
  const Path& FindPathOrPathToSpawn(Cell* startCell, Cell* endCell, bool testOccupied, int searchLimit);

  int SearchedNodesCount() const { return searchedNodesCount; }
  // Tests: the next search is the last before the stamps start again (after about a billion).
  void Debug_WrapStampsOnNextSearchForTest() { stamp = kStampLimit; }
  const CheckNeighbourResult& Result() const;
  std::string ToString(const Node& node) const;

 private:
  struct Options {
    bool diagonal = false;
    bool testOccupied = false;
    const TraversePredicate* canTraverse = nullptr;  // null when none or empty
    const CellPredicate* canEnterOccupied = nullptr;
    const SidePredicate* canPassOccupiedSide = nullptr;
  };
  // What the search keeps of one grid slot; a node is known by its slot. Four records share a
  // cache line, half the lines a search reads its neighbours from with the key and the bucket
  // link kept here as well; on a core whose cache is shared that was a good part of its misses.
  // `tag` is the search's stamp times four plus the slot's kind in it; a tag below the search's
  // base (stamp times four) means untouched. A wall is a cell found unwalkable or blocked, which
  // no step of this search can enter.
  static constexpr std::uint32_t kOpen = 1, kClosed = 2, kWall = 3;
  static constexpr std::uint32_t kStampLimit = std::numeric_limits<std::uint32_t>::max() >> 2;
  // A slot off the grid: known to every search, and neither open nor closed.
  static constexpr std::uint32_t kBorder = std::numeric_limits<std::uint32_t>::max();
  // A node's open-list key, F shifted right by the frontier's `keyShift`, is made from its G and
  // indices when needed (Key) rather than kept.
  struct alignas(16) SlotRecord {
    std::uint32_t tag = 0;
    int g = 0;
    int order = 0;  // the node's number in the order nodes were added
    std::int16_t x = 0, y = 0;  // the cell's indices (grids stay far below 32768 a side), so expanding reads no cell
  };
  static_assert(sizeof(SlotRecord) == 16);
  // A node in the order nodes were added.
  struct Added {
    Cell* cell = nullptr;           // the start as given, else the grid's own cell
    const Added* parent = nullptr;  // the node it was reached from; none for the start
    // The parent's parent, fixed once the node is added: only an open node is re-parented, and an
    // open node has no children yet.
    const Added* grandparent = nullptr;
    int slot = 0;
    // With diagonals, the cell's free-movement links, read when the cell was tried: expanding the
    // node then waits on its record and this node, not on the cell too (in the padding).
    std::uint8_t moves = 0;
  };
  static_assert(sizeof(Added) == 32);
  // The open list in two parts that together take nodes by (F, insertion number), which is
  // exactly the node a scan of the open list in insertion order would take (the first of the
  // lowest F; H is 0 in the floods, so F is G). New nodes go into buckets by F, each a queue in
  // insertion order. A re-parented node (a lower F, an older number) goes into a small heap
  // instead; its bucket entry is passed over once the node is closed (its entry under the lower F
  // always comes first), and a heap entry left behind by a later re-parenting is skipped (a heap
  // entry is current while its slot is open under the entry's F). A node
  // sure to be the next taken is held out of both (the frontier's `pending`): along a corridor
  // nearly every new node is, and so is most re-parented one in a straight flood (the off-axis
  // penalty lowers a node's F when a step reaches it along the goal's row or column); it is then
  // taken without filing or scanning.
  struct alignas(16) Bucket {  // 16 bytes: a bucket's place is a shift
    std::uint32_t stamp = 0;
    int head = -1;  // a slot
    int tail = -1;  // the last slot filed
  };
  static std::uint64_t HeapEntry(int key, int order) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key)) << 32) | static_cast<std::uint32_t>(order);
  }
  // Where the grid holds a slot's cell (the cell may be none); none past a column's end.
  using CellHolder = const std::unique_ptr<Cell>*;
  // One column of the grid as the search reads it; none off the grid.
  struct Column {
    const std::unique_ptr<Cell>* cells = nullptr;
    int size = 0;
    Cell* At(int y) const {
      return static_cast<unsigned>(y) < static_cast<unsigned>(size) ? cells[static_cast<std::size_t>(y)].get() : nullptr;
    }
  };

  // Where the open node to take next was found.
  enum class Taken : std::uint8_t { Bucket, Heap, Pending };
  // What one search changes or reads at every node, held in a local of the search function for
  // the search's length: the compiler then keeps it in registers, where as members of this object
  // every store into a record could have changed it for all the compiler knows. `Finish` hands
  // back what outlives the search (the node count that SearchedNodesCount reports).
  struct Frontier {
    SlotRecord* records;  // by slot
    Added* added;         // by insertion number
    // By slot, the next slot filed in the same bucket (-1 for none), set when the slot is filed.
    // Kept in the added nodes, taking a bucket's head waited first for the record's insertion
    // number and then for the node.
    int* bucketNext;
    Bucket* buckets;      // by F
    int bucketCount;
    const Column* columns;  // column x at columns[x]; -1 and the column count are empty
    const CellHolder* holders;  // by slot
    std::uint32_t stamp, baseTag, openTag, closedTag, wallTag;
    int rowStride;
    bool hasEnd;
    int endX, endY;
    int endSlot;  // -1 without an end cell or for one off the grid
    int startSlot;
    bool diagonal;
    int keyShift;
    int nodeCount;
    int lowestKey, highestKey;  // every filed entry still current lies between them
    // A new node below this key is held as the pending one: the lowest key while no node was
    // re-parented, then none (one test where there were two).
    int holdBelow;
    // The lowest open node, not filed: most nodes are taken right after the expansion that added
    // or re-parented them, and such a node skips the buckets and the heap. Before the first
    // re-parenting it is the newest node, after it a re-parented one.
    int pending;  // its slot, -1 for none
    int pendingKey;  // its key
    Taken taken;  // where PeekLowest found the node it gave
    bool heapUsed;  // a node was re-parented in this search
    int searched;   // nodes expanded
    int expanded;   // the last node expanded
  };

  // FindPath with its predicates as pointers, none when null (no function objects to make and drop
  // when there are none).
  const Path& FindPathWith(Cell* startCell, Cell* endCell, bool testOccupied, int searchLimit,
                           bool allowDiagonalMovement, const TraversePredicate* canTraverse,
                           const CellPredicate* canEnterOccupied);
  // Sizes the records for `slots` slots of the viewed grid with `stride` rows, all untouched.
  void ClearRecords(std::size_t slots, int stride);
  // Clears the search state and gives the new search's frontier (returned, not filled in, so
  // that no pointer to the search's local copy ever leaves it).
  Frontier Reset(Cell* end, const Options& options);
  // A cell off the grid (a stray copy) has no slot and no neighbours to search.
  bool Searchable(const Cell* start) const { return start && InGrid(start); }
  void Finish(const Frontier& s) {
    searchedNodesCount = s.searched;
    lastExpanded = s.expanded;
    lastEndSlot = s.endSlot;
    lastClosedTag = s.closedTag;
  }
  int SlotOf(const Cell* c) const { return c->dataX * rowStride + c->dataY; }
  bool InGrid(const Cell* c) const {
    return static_cast<unsigned>(c->dataX) < static_cast<unsigned>(columnCount) &&
           static_cast<unsigned>(c->dataY) < static_cast<unsigned>(viewStride);
  }
  const SlotRecord& Record(int slot) const { return records[recordsFront + static_cast<std::size_t>(slot)]; }
  int G(int slot) const { return Record(slot).g; }
  Cell* CellOf(int slot) const { return added[static_cast<std::size_t>(Record(slot).order)].cell; }
  static Cell* CellOf(const Frontier& s, int slot) { return s.added[s.records[slot].order].cell; }
  static const Added* NodeOf(const Frontier& s, int slot) { return s.added + s.records[slot].order; }
  // The move rule a caller knows at compile time, or the search's own.
  // StraightToEnd: straight toward an end cell, known to be there.
  enum class Moves { AsSearch, Straight, StraightToEnd, EightWay };
  template <Moves M>
  static int Estimate(const Frontier& s, int x, int y);
  // An open node's key under its present G.
  static int Key(const Frontier& s, const SlotRecord& r);
  template <Moves M>
  int AddNode(Frontier& s, Cell* cell, int slot, SlotRecord& r, const Added* parent, const Added* grandparent, int g,
              int x, int y);
  int AddStart(Frontier& s, Cell* start) {
    s.startSlot = SlotOf(start);
    SlotRecord& r = s.records[s.startSlot];
    // A stray start past a shorter column's end is searched from all the same; its record is made
    // a border one again by the next Reset.
    if (r.tag == kBorder) [[unlikely]]
      borderStart = s.startSlot;
    return AddNode<Moves::AsSearch>(s, start, s.startSlot, r, nullptr, nullptr, 0, start->dataX, start->dataY);
  }
  // Files a new node in its bucket, or with `MayHold` holds it back as the pending node when it
  // is sure to be taken next.
  template <bool MayHold>
  void FileNew(Frontier& s, int slot, int key);
  // Files the pending node after all, which then is none: a new one in its bucket, a re-parented
  // one in the heap.
  void FilePending(Frontier& s);
  // Makes room for bucket `key`; the buckets' new place and count.
  struct BucketSpan {
    Bucket* data;
    int count;
  };
  BucketSpan GrowBuckets(int key);
  // Files a re-parented node in the heap.
  void FileReparented(int key, int order);
  // Re-parents an open node a step from `from` improves (a lower G under the same H, so a lower
  // F) and marks the search as having used the heap. A node sure to be the next taken is held as
  // the pending one; otherwise it is filed in the heap. From the first re-parenting on, a held
  // node is always a re-parented one, and one no longer sure to be next goes into the heap.
  // Defined beside the steps, which it is forced into.
  void Improve(Frontier& s, SlotRecord& r, const Added* from, int g);
  // Whether a re-parented node under `key` comes before every filed entry that may be current.
  bool SureNext(const Frontier& s, int key, int order) const;
  // The open node to take next (lowest key, the earliest added on a tie); -1 when none is open.
  int PeekLowest(Frontier& s);
  void Close(Frontier& s, int slot);
  // Close without the tag: the node leaves the open list.
  void Unfile(Frontier& s, int slot);
  // PeekLowest and Close in one, for the searches that close every node they take.
  int TakeLowest(Frontier& s);
  // Calls `consider` for every node still open, in the order they were added.
  template <class F>
  static void ConsiderOpen(const Frontier& s, F&& consider) {
    for (int n = 0; n < s.nodeCount; ++n) {
      const int slot = s.added[n].slot;
      if (s.records[slot].tag == s.openTag) consider(slot);
    }
  }
  bool Occupied(const Cell* c) const;
  bool IsOpenDiagonalCell(const Cell* cell) const;
  bool CanPassOccupiedDiagonalSide(const Cell* from, const Cell* diagonal, const Cell* sideA, bool openA,
                                   const Cell* sideB, bool openB) const;
  template <bool Diagonal>
  void CheckNeighbourAllSides(Frontier& s, int slot);
  // The straight steps when no caller predicate and no step reservation can refuse one, the
  // common search; the same decisions as CheckNeighbourAllSides in fewer steps. `ToEnd` when the
  // search has an end cell.
  template <bool TestOccupied, bool ToEnd>
  void CheckStraightNeighboursPlain(Frontier& s, int slot);
  // One such step from `node` (its record and holder, and its added node `from`, whose parent is
  // `grandparent`) into the slot `offset` from it, costing `g`.
  template <bool TestOccupied, bool ToEnd>
  void StepPlain(Frontier& s, int node, const Added* from, const Added* grandparent, SlotRecord* nodeRecord,
                 const CellHolder* nodeHolder, int g, std::ptrdiff_t offset);
  // The eight-way steps when no caller predicate and no step reservation can refuse one; the same
  // decisions as CheckNeighbourAllSides<true>. A cell no step can enter (an occupied one other
  // than the goal) is remembered as a wall, and a side cell's open test is read from its slot's
  // state where the search already knows it.
  template <bool TestOccupied>
  void CheckEightWayPlain(Frontier& s, int slot);
  // One straight step of it into `column` at row y (the slot `offset` from the node's) costing
  // `g`, `linked` when the node's link to that side is set.
  template <bool TestOccupied>
  void StepEightPlain(Frontier& s, int node, const Added* from, SlotRecord* nodeRecord, int g, bool linked,
                      const Column& column, int offset, int x, int y);
  // Whether the slot's cell (none off the grid) is open as a side of a diagonal step.
  template <bool TestOccupied>
  bool SideOpenPlain(Frontier& s, const Column& column, int slot, int y);
  // The straight neighbours as sides of the diagonal steps, with their open tests once made.
  struct SideTests {
    Cell* const* cells;
    signed char open[4];  // -1 not yet tested
  };
  void CheckDiagonal(Frontier& s, int node, std::uint8_t bit, Cell* diagonal, int slot, SideTests& sides, int a, int b);
  // Remembers for this search that the slot's cell is unwalkable or blocked.
  static void MarkWall(Frontier& s, int slot);
  // `open`: the slot holds an open node; x and y are the neighbour's indices.
  void Offer(Frontier& s, int node, Cell* neighbour, int slot, bool open, int g, int x, int y);
  void Expand(Frontier& s, int slot);
  // The chain from `node` back to the start into `path`, with or without the start.
  void BuildPath(int node, bool includeStart);

  // Storage that starts on a page. A search stores into its records, nodes and buckets and reads
  // its own frame at every node; a load whose address matches an earlier store's in the low 12
  // bits waits for that store as if they overlapped. From the general heap and a stack placed
  // anywhere, that happened at the frame's hot places in about a third of the processes and
  // doubled the search's time. Page-aligned arrays and a frame at a fixed place in a page (see
  // FindPathWith) make the relation the same in every process.
  template <class T>
  struct PageAligned {
    using value_type = T;
    static constexpr std::align_val_t kPage{4096};
    PageAligned() = default;
    template <class U>
    PageAligned(const PageAligned<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kPage)); }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, kPage); }
    template <class U>
    bool operator==(const PageAligned<U>&) const noexcept {
      return true;
    }
  };
  // The search proper, in a frame that FindPathWith places.
  [[gnu::noinline]] const Path& SearchPathWith(Cell* startCell, Cell* endCell, bool testOccupied, int searchLimit,
                                               bool allowDiagonalMovement, const TraversePredicate* canTraverse,
                                               const CellPredicate* canEnterOccupied);

  DataModel* model;
  std::vector<SlotRecord, PageAligned<SlotRecord>> records;  // by slot, from recordsFront on
  std::size_t recordsFront = 0;
  int borderStart = -1;  // the last search's start slot when its record was a border one
  std::vector<Added, PageAligned<Added>> added;  // nodes of the last search in insertion order, one at most per slot
  std::vector<int, PageAligned<int>> bucketNext;  // by slot (see Frontier)
  std::vector<Column> columnTable;  // the last search's view of the grid's columns, from column -1
  // The same view by slot: a straight step reads its cell in one load from the node's holder.
  std::vector<CellHolder, PageAligned<CellHolder>> holders;
  // The grid's shape the view was made for, and the longest column then.
  std::uint64_t viewShape = std::numeric_limits<std::uint64_t>::max();
  const std::vector<std::unique_ptr<Cell>>* viewColumns = nullptr;
  int viewStride = 0;  // the longest column
  std::vector<Bucket, PageAligned<Bucket>> buckets;  // by F, grown to the largest F seen
  std::vector<std::uint64_t> reparented;  // min-heap of HeapEntry(F, insertion number)
  std::uint32_t stamp = 0;
  int rowStride = 0, columnCount = 0;
  Path path;
  std::vector<Cell*> chain;  // BuildPath's buffer, as long as the slots
  // Result()'s answer, made from the records when asked: few callers ask, and a short search
  // would spend a good part of its time on it.
  mutable CheckNeighbourResult result;
  // The last search's last expanded node (-1 for none, and while a search runs), end slot and
  // tag of its closed slots.
  int lastExpanded = -1, lastEndSlot = -1;
  std::uint32_t lastClosedTag = 0;
  Options options;
  bool plain = false;  // no caller predicate and no step reservation held
  const SchemeEightStepReservations* reservations = nullptr;  // none, or some held when the search began
  int searchedNodesCount = 0;
};

}  // namespace game

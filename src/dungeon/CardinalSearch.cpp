#include "dungeon/CardinalSearch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"

// The search's steps are forced inline so that each loop is one function whose frontier stays in
// registers. Under the address sanitizer that only multiplies the checked code: the fuzz build
// spent over six minutes on this file alone, against seconds when the compiler chooses.
#if defined(__SANITIZE_ADDRESS__)
#define SEARCH_INLINE
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SEARCH_INLINE
#endif
#endif
#ifndef SEARCH_INLINE
#define SEARCH_INLINE __attribute__((always_inline))
// Only the optimised builds place the search's frame (FindPathWith): the sanitizer's own frame
// layout would move it anyway.
#define SEARCH_PLACED_FRAME 1
#endif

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
// A request's predicate: none when it points at none or at an empty one.
template <class P>
const P* IfSet(const P* predicate) {
  return predicate && *predicate ? predicate : nullptr;
}

}  // namespace

CardinalSearch::Frontier CardinalSearch::Reset(Cell* end, const Options& searchOptions) {
  if (borderStart >= 0) {  // the last search started past its column's end
    records[recordsFront + static_cast<std::size_t>(borderStart)].tag = kBorder;
    borderStart = -1;
  }
  // The columns' view and the longest column in one pass, made again only when the grid was
  // reshaped: on a small grid the pass is a good part of a short search.
  const auto& grid = model->data;
  const int columns = static_cast<int>(grid.size());
  bool reshaped = false;
  if (model->ShapeVersion() != viewShape || grid.data() != viewColumns || columns != columnCount) {
    columnTable.resize(static_cast<std::size_t>(columns) + 2);
    columnTable.front() = columnTable.back() = Column{};
    int longest = 0;
    for (int x = 0; x < columns; ++x) {
      const auto& column = grid[static_cast<std::size_t>(x)];
      const int size = static_cast<int>(column.size());
      columnTable[static_cast<std::size_t>(x) + 1] = Column{column.data(), size};
      longest = std::max(longest, size);
    }
    viewShape = model->ShapeVersion();
    viewColumns = grid.data();
    viewStride = longest;
    reshaped = true;
  }
  // A spare row below the longest column, so that every slot's straight neighbours off its column
  // are records too (see ClearRecords).
  const int stride = viewStride + 1;
  const std::size_t slots = static_cast<std::size_t>(columns) * static_cast<std::size_t>(stride);
  columnCount = columns;
  if (reshaped || stride != rowStride) {
    // Fresh records carry tag 0, below every search's base; the stamp itself runs on, so bucket
    // stamps of earlier searches cannot match again.
    ClearRecords(slots, stride);
    holders.assign(slots, nullptr);
    bucketNext.assign(slots, -1);
    for (std::size_t slot = 0; slot < slots; ++slot) {
      const Column& column = columnTable[slot / static_cast<std::size_t>(stride) + 1];
      const int y = static_cast<int>(slot % static_cast<std::size_t>(stride));
      if (y < column.size) holders[slot] = column.cells + y;
    }
    path.reserve(slots + 1);
    chain.resize(slots + 1);  // a chain holds each slot once at most
  }
  // Every node holds its own slot, so there are never more nodes than slots.
  if (added.size() < slots + 1) added.resize(slots + 1);
  rowStride = stride;
  if (++stamp > kStampLimit) {  // the tags would wrap: old ones could match again
    ClearRecords(slots, stride);  // the slots' indices stay
    std::fill(buckets.begin(), buckets.end(), Bucket{});
    stamp = 1;
  }
  // Every field set here, and none has a default, so the frontier is written once rather than
  // cleared first.
  Frontier s;
  s.records = records.data() + recordsFront;
  s.added = added.data();
  s.bucketNext = bucketNext.data();
  s.buckets = buckets.data();
  s.bucketCount = static_cast<int>(buckets.size());
  s.columns = columnTable.data() + 1;
  s.holders = holders.data();
  s.stamp = stamp;
  s.baseTag = stamp << 2;
  s.openTag = s.baseTag | kOpen;
  s.closedTag = s.baseTag | kClosed;
  s.wallTag = s.baseTag | kWall;
  s.rowStride = stride;
  s.hasEnd = end != nullptr;
  s.endX = end ? end->dataX : 0;
  s.endY = end ? end->dataY : 0;
  s.endSlot = end && InGrid(end) ? SlotOf(end) : -1;
  s.startSlot = -1;
  s.diagonal = searchOptions.diagonal;
  // With diagonals every step cost and estimate is even, so halving F keeps its order and halves
  // the empty keys the open list walks past.
  s.keyShift = s.diagonal ? 1 : 0;
  s.nodeCount = 0;
  s.lowestKey = s.holdBelow = std::numeric_limits<int>::max();
  s.highestKey = -1;
  s.pending = -1;
  s.pendingKey = 0;
  s.taken = Taken::Bucket;
  s.heapUsed = false;
  s.searched = 0;
  s.expanded = -1;
  reparented.clear();
  path.clear();
  lastExpanded = -1;  // until Finish, nothing to read for Result()
  searchedNodesCount = 0;
  options = searchOptions;
  const SchemeEightStepReservations* held = SchemeEightStepReservations::Find();
  reservations = held && !held->cells.empty() ? held : nullptr;
  plain = !reservations && !options.canTraverse && !options.canEnterOccupied && !options.canPassOccupiedSide;
  return s;
}

void CardinalSearch::ClearRecords(std::size_t slots, int stride) {
  // Fresh records carry tag 0, below every search's base, and their slot's indices, which no
  // search changes. Around them lie border records, a tag above every search's: a column before
  // the first and after the last, the spare row and the rows past a shorter column's end. A
  // step off the grid meets one and stops as at a wall, so the plain steps test no bounds. A
  // diagonal from slot 0 reaches one slot before the column in front, hence a border a slot
  // longer than a column there. Slot 0 stays at the start of a page (see PageAligned).
  constexpr std::size_t kPerPage = 4096 / sizeof(SlotRecord);
  recordsFront = (static_cast<std::size_t>(stride) + 1 + kPerPage - 1) / kPerPage * kPerPage;
  records.assign(recordsFront + slots + static_cast<std::size_t>(stride), SlotRecord{kBorder});
  SlotRecord* const grid = records.data() + recordsFront;
  for (std::size_t slot = 0; slot < slots; ++slot) {
    const int x = static_cast<int>(slot / static_cast<std::size_t>(stride));
    const int y = static_cast<int>(slot % static_cast<std::size_t>(stride));
    grid[slot].tag = y < columnTable[static_cast<std::size_t>(x) + 1].size ? 0 : kBorder;
    grid[slot].x = static_cast<std::int16_t>(x);
    grid[slot].y = static_cast<std::int16_t>(y);
  }
}

// The steps below run per node or per neighbour; forced inline they cost no calls, which saves
// about a tenth of a node's time over the compiler's own choice (more in the eight-way search).
template <CardinalSearch::Moves M>
SEARCH_INLINE inline int CardinalSearch::Estimate(const Frontier& s, int x, int y) {
  if (M != Moves::StraightToEnd && !s.hasEnd) [[unlikely]]
    return 0;
  const int dx = std::abs(x - s.endX), dy = std::abs(y - s.endY);
  const int low = std::min(dx, dy);
  const bool diagonal = M == Moves::AsSearch ? s.diagonal : M == Moves::EightWay;
  // Off both axes when the nearer one is a step or more away: a minimum and a move on its value
  // take fewer instructions than two tests joined.
  if (!diagonal) return dx + dy + (low != 0 ? OFF_AXIS_PENALTY : 0);
  const int high = std::max(dx, dy);
  // DIAGONAL_COST * low + STRAIGHT_COST * (high - low), in one multiply fewer
  return STRAIGHT_COST * high + (DIAGONAL_COST - STRAIGHT_COST) * low;
}

SEARCH_INLINE inline int CardinalSearch::Key(const Frontier& s, const SlotRecord& r) {
  return (r.g + Estimate<Moves::AsSearch>(s, r.x, r.y)) >> s.keyShift;
}

CardinalSearch::BucketSpan CardinalSearch::GrowBuckets(int key) {
  buckets.resize(static_cast<std::size_t>(key) * 2 + 64);
  return {buckets.data(), static_cast<int>(buckets.size())};
}

template <bool MayHold>
SEARCH_INLINE inline void CardinalSearch::FileNew(Frontier& s, int slot, int key) {
  // A new node carries the highest number so far, so it comes after every filed node of its key:
  // below every current entry, or at the lowest key with none filed there, it is the lowest open
  // node, and PeekLowest takes it without the buckets unless a re-parenting intervenes. Until it
  // is taken nothing else is filed, so that stays true. Once a node was re-parented PeekLowest
  // must weigh the heap's entries too, so no new node is held back from then on (a re-parented
  // one may be, see Improve).
  const bool mayHold = MayHold && !s.heapUsed;
  if (MayHold && key < s.holdBelow) {
    s.pending = slot;
    s.pendingKey = key;
    return;
  }
  if (key >= s.bucketCount) {
    const BucketSpan grown = GrowBuckets(key);
    s.buckets = grown.data;
    s.bucketCount = grown.count;
  }
  Bucket& bucket = s.buckets[key];
  const bool empty = bucket.stamp != s.stamp || bucket.head < 0;
  if (mayHold && key == s.lowestKey && empty) {
    s.pending = slot;
    s.pendingKey = key;
    return;
  }
  // The links are kept by slot, so an append stores through the tail at once (kept in the added
  // nodes, it waited for the tail's record: in the flood of a sealed room the appends were about
  // a tenth of the search).
  if (!empty) s.bucketNext[bucket.tail] = slot;
  s.bucketNext[slot] = -1;
  bucket = Bucket{s.stamp, empty ? slot : bucket.head, slot};
  // Most new nodes file at or near the key being taken, so both bounds seldom move.
  if (key < s.lowestKey) [[unlikely]] {
    s.lowestKey = key;
    if (!s.heapUsed) s.holdBelow = key;
  }
  if (key > s.highestKey) [[unlikely]]
    s.highestKey = key;
}

SEARCH_INLINE inline void CardinalSearch::FilePending(Frontier& s) {
  // Only before the first re-parenting is a new node held (see FileNew).
  if (s.heapUsed)
    FileReparented(s.pendingKey, s.records[s.pending].order);
  else
    FileNew<false>(s, s.pending, s.pendingKey);
  s.pending = -1;
}

template <CardinalSearch::Moves M>
SEARCH_INLINE inline int CardinalSearch::AddNode(Frontier& s, Cell* cell, int slot, SlotRecord& r,
                                                 const Added* parent, const Added* grandparent, int g, int x, int y) {
  const int order = s.nodeCount++;
  const bool diagonal = M == Moves::AsSearch ? s.diagonal : M == Moves::EightWay;
  s.added[order] = Added{cell, parent, grandparent, slot, diagonal ? cell->schemeEightConnections : std::uint8_t{0}};
  const int keyShift = M == Moves::AsSearch ? s.keyShift : M == Moves::EightWay ? 1 : 0;
  const int f = (g + Estimate<M>(s, x, y)) >> keyShift;
  // The slot's indices stay in its record from ClearRecords on.
  r.tag = s.openTag;
  r.g = g;
  r.order = order;
  if (s.pending >= 0) [[unlikely]] {
    // A held re-parented node comes before this newer one unless this one's key is lower; it
    // stays held, and this one is filed (none is held after a re-parenting).
    if (s.heapUsed && f >= s.pendingKey) {
      FileNew<false>(s, slot, f);
      return slot;
    }
    // A new node held back goes into the buckets before any newer one, so each bucket stays in
    // the order nodes were added.
    FilePending(s);
  }
  FileNew<true>(s, slot, f);
  return slot;
}

void CardinalSearch::FileReparented(int key, int order) {
  reparented.push_back(HeapEntry(key, order));
  std::push_heap(reparented.begin(), reparented.end(), std::greater<>());
}

SEARCH_INLINE inline bool CardinalSearch::SureNext(const Frontier& s, int key, int order) const {
  // The heap's front and the lowest key filed are bounds below every current entry (a stale one
  // may lie lower, which only keeps a node from being held). In a bucket the head has the lowest
  // number, current or not.
  if (!reparented.empty() && HeapEntry(key, order) >= reparented.front()) return false;
  if (key != s.lowestKey) return key < s.lowestKey;
  const Bucket& bucket = s.buckets[key];
  return bucket.stamp != s.stamp || bucket.head < 0 || order < s.records[bucket.head].order;
}

SEARCH_INLINE inline void CardinalSearch::Improve(Frontier& s, SlotRecord& r, const Added* from, int g) {
  r.g = g;
  Added& node = s.added[r.order];
  node.parent = from;
  node.grandparent = from->parent;
  const int key = Key(s, r);
  if (s.pending >= 0) [[unlikely]] {
    // A new node held back is filed first, before any newer node as AddNode would; a held
    // re-parented one stays held while it still comes first.
    if (s.heapUsed && HeapEntry(key, r.order) > HeapEntry(s.pendingKey, s.records[s.pending].order)) {
      FileReparented(key, r.order);
      return;
    }
    FilePending(s);
  }
  s.heapUsed = true;
  s.holdBelow = std::numeric_limits<int>::min();
  // In a straight flood most re-parented nodes are taken next: the step that re-parents one
  // reaches it along the goal's row or column, under a lower key than the rest.
  if (SureNext(s, key, r.order)) {
    s.pending = node.slot;
    s.pendingKey = key;
    return;
  }
  FileReparented(key, r.order);
}

SEARCH_INLINE inline int CardinalSearch::PeekLowest(Frontier& s) {
  if (s.pending >= 0) {  // the lowest open node (see FileNew and Improve)
    s.taken = Taken::Pending;
    return s.pending;
  }
  if (!s.heapUsed) [[likely]] {
    // Nothing was re-parented, and F only falls on re-parenting: an open slot's entry is current,
    // and the first of the lowest key filed is the node.
    for (int key = s.lowestKey; key <= s.highestKey; ++key) {
      Bucket& bucket = s.buckets[key];
      if (bucket.stamp != s.stamp) continue;
      int head = bucket.head;
      while (head >= 0 && s.records[head].tag != s.openTag) head = s.bucketNext[head];
      bucket.head = head;
      if (head >= 0) {
        s.lowestKey = s.holdBelow = key;
        s.taken = Taken::Bucket;
        return head;
      }
    }
    // Nothing current is filed: any key is below the lowest.
    s.lowestKey = s.holdBelow = std::numeric_limits<int>::max();
    s.highestKey = -1;
    return -1;
  }
  // A heap entry is current while its slot is open under the same F.
  auto current = [&](int slot, int key) {
    const SlotRecord& r = s.records[slot];
    return r.tag == s.openTag && Key(s, r) == key;
  };
  auto heapSlot = [&] { return s.added[reparented.front() & 0xFFFFFFFFu].slot; };
  while (!reparented.empty() && !current(heapSlot(), static_cast<int>(reparented.front() >> 32))) {
    std::pop_heap(reparented.begin(), reparented.end(), std::greater<>());
    reparented.pop_back();
  }
  // A current heap front below the lowest key filed comes before every bucket entry: the buckets
  // are not walked (in an eight-way flood most nodes are re-parented, and most come so).
  if (!reparented.empty() && static_cast<int>(reparented.front() >> 32) < s.lowestKey) {
    s.taken = Taken::Heap;
    return heapSlot();
  }
  int fromBuckets = -1;
  for (; s.lowestKey <= s.highestKey; ++s.lowestKey) {
    Bucket& bucket = s.buckets[s.lowestKey];
    if (bucket.stamp != s.stamp) continue;
    // An open slot's bucket entry is taken for current, with no key made again: a re-parented
    // node's entry here is stale, but that node is held or has an entry in the heap under a
    // lower key, which PeekLowest weighs first and which the heap's front is at or below. So it
    // is never taken from here, and closes before its stale entry is reached.
    while (bucket.head >= 0 && s.records[bucket.head].tag != s.openTag) bucket.head = s.bucketNext[bucket.head];
    if (bucket.head >= 0) {
      fromBuckets = bucket.head;
      break;
    }
  }
  if (fromBuckets < 0) {  // nothing current is filed: any key is below the lowest
    s.lowestKey = std::numeric_limits<int>::max();
    s.highestKey = -1;
  }
  const bool fromHeap =
      !reparented.empty() && (fromBuckets < 0 || reparented.front() < HeapEntry(s.lowestKey, s.records[fromBuckets].order));
  s.taken = fromHeap ? Taken::Heap : Taken::Bucket;
  return fromHeap ? heapSlot() : fromBuckets;
}

SEARCH_INLINE inline void CardinalSearch::Unfile(Frontier& s, int slot) {  // `slot` is the one PeekLowest gave
  if (s.taken == Taken::Pending) {
    s.pending = -1;
  } else if (s.taken == Taken::Heap) {
    std::pop_heap(reparented.begin(), reparented.end(), std::greater<>());
    reparented.pop_back();
  } else {
    s.buckets[s.lowestKey].head = s.bucketNext[slot];
  }
}

SEARCH_INLINE inline void CardinalSearch::Close(Frontier& s, int slot) {
  Unfile(s, slot);
  s.records[slot].tag = s.closedTag;
}

SEARCH_INLINE inline int CardinalSearch::TakeLowest(Frontier& s) {
  int slot = s.pending;
  if (slot >= 0) [[likely]] {  // most nodes: the one held at the last expansion
    s.pending = -1;
  } else if (!s.heapUsed) {
    // Nothing was re-parented, so every filed entry is an open node (a node closes only when it
    // is taken, and then leaves its bucket): the first of the lowest key filed is taken as it
    // stands, without its record's tag (in a maze most nodes come this way).
    for (int key = s.lowestKey;; ++key) {
      if (key > s.highestKey) {  // nothing is filed: any key is below the lowest
        s.lowestKey = s.holdBelow = std::numeric_limits<int>::max();
        s.highestKey = -1;
        return -1;
      }
      Bucket& bucket = s.buckets[key];
      if (bucket.stamp != s.stamp || bucket.head < 0) continue;
      slot = bucket.head;
      bucket.head = s.bucketNext[slot];
      s.lowestKey = s.holdBelow = key;
      break;
    }
  } else {
    slot = PeekLowest(s);
    if (slot < 0) return -1;
    Unfile(s, slot);
  }
  // Closed after both ways meet, where the caller's expansion goes on from the same record.
  s.records[slot].tag = s.closedTag;
  return slot;
}

SEARCH_INLINE inline bool CardinalSearch::Occupied(const Cell* c) const {
  return (reservations && reservations->Holds(c, nullptr, true)) || c->IsOccupantBlocking();
}

SEARCH_INLINE inline bool CardinalSearch::IsOpenDiagonalCell(const Cell* cell) const {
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

SEARCH_INLINE inline void CardinalSearch::MarkWall(Frontier& s, int slot) {
  // Only a slot no node holds: a node's cell passed this test when it was added (the start's
  // is closed before any neighbour is tried).
  s.records[slot].tag = s.wallTag;
}

SEARCH_INLINE inline void CardinalSearch::Offer(Frontier& s, int node, Cell* neighbour, int slot, bool open,
                                                         int g, int x, int y) {
  SlotRecord& r = s.records[slot];
  if (open && g >= r.g) return;
  if (options.canTraverse && !(*options.canTraverse)(CellOf(s, node), neighbour)) return;
  if (!open) {
    const Added* from = NodeOf(s, node);
    AddNode<Moves::AsSearch>(s, neighbour, slot, r, from, from->parent, g, x, y);
    return;
  }
  Improve(s, r, NodeOf(s, node), g);
}

template <bool Diagonal>
SEARCH_INLINE inline void CardinalSearch::CheckNeighbourAllSides(Frontier& s, int slot) {
  const SlotRecord& current = s.records[slot];
  const int x = current.x, y = current.y;
  const Column north = s.columns[x - 1], here = s.columns[x], south = s.columns[x + 1];
  // NORTH, SOUTH, WEST, EAST: the order the straight steps are tried in.
  Cell* const straight[4] = {north.At(y), south.At(y), here.At(y - 1), here.At(y + 1)};
  const int slots[4] = {slot - s.rowStride, slot + s.rowStride, slot - 1, slot + 1};
  constexpr std::uint8_t bits[4] = {kNorthBit, kSouthBit, kWestBit, kEastBit};
  constexpr int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
  const std::uint8_t links = Diagonal ? CellOf(s, slot)->schemeEightConnections : 0;
  const int stepG = current.g + (Diagonal ? STRAIGHT_COST : 1);
  // Closing happens only when a node is taken, so each neighbour's state can be read as it comes.
  for (int i = 0; i < 4; ++i) {
    Cell* next = straight[i];
    if (!next) continue;
    const SlotRecord& state = s.records[slots[i]];
    const bool known = state.tag >= s.baseTag;  // open, closed or a wall
    const bool open = state.tag == s.openTag;
    // Closed slots and walls are passed over, and so is a known node this step does not improve,
    // whatever the rules before that test say, unless one of them would ask the caller.
    if (known && !(open && options.canEnterOccupied) && (!open || stepG >= state.g)) continue;
    if (!next->walkable || next->blocked) {
      MarkWall(s, slots[i]);
      continue;
    }
    if (Diagonal && !(links & bits[i])) continue;
    // The goal may always be entered, occupied or not (an enemy's target stands on it).
    if (options.testOccupied && slots[i] != s.endSlot && Occupied(next) &&
        !(options.canEnterOccupied && (*options.canEnterOccupied)(next)))
      continue;
    Offer(s, slot, next, slots[i], open, stepG, x + dx[i], y + dy[i]);
  }
  if constexpr (Diagonal) {
    // Each straight neighbour is a side of two diagonals: its open test is made once, when first
    // needed.
    SideTests sides{straight, {-1, -1, -1, -1}};
    CheckDiagonal(s, slot, kNorthWestBit, north.At(y - 1), slots[0] - 1, sides, 0, 2);
    CheckDiagonal(s, slot, kNorthEastBit, north.At(y + 1), slots[0] + 1, sides, 0, 3);
    CheckDiagonal(s, slot, kSouthWestBit, south.At(y - 1), slots[1] - 1, sides, 1, 2);
    CheckDiagonal(s, slot, kSouthEastBit, south.At(y + 1), slots[1] + 1, sides, 1, 3);
  }
}

template <bool TestOccupied, bool ToEnd>
SEARCH_INLINE inline void CardinalSearch::StepPlain(Frontier& s, int node, const Added* from, const Added* grandparent,
                                                   SlotRecord* nodeRecord, const CellHolder* nodeHolder, int g,
                                                   std::ptrdiff_t offset) {
  // Addressed from the node's own record and holder, a constant or the row stride away; off the
  // grid the record is a border one, known and not open.
  SlotRecord& r = nodeRecord[offset];
  const int nextSlot = node + static_cast<int>(offset);
  const std::uint32_t tag = r.tag;
  if (tag >= s.baseTag) {
    // Closed slots, walls and borders bar every step; an open node only one that lowers its G.
    // (A slot without a cell is never known, so the cell is read only when the step goes on.)
    if (tag != s.openTag || g >= r.g) return;
    Cell* next = nodeHolder[offset]->get();
    if (TestOccupied && next->HasRegisteredOccupant() && nextSlot != s.endSlot && next->IsOccupantBlocking()) return;
    Improve(s, r, from, g);
    return;
  }
  Cell* next = nodeHolder[offset]->get();
  if (!next) return;
  if (!next->walkable || next->blocked) {
    r.tag = s.wallTag;  // as MarkWall, through the record at hand
    return;
  }
  // The goal may always be entered, occupied or not (an enemy's target stands on it).
  if (TestOccupied && next->HasRegisteredOccupant() && nextSlot != s.endSlot && next->IsOccupantBlocking()) return;
  AddNode<ToEnd ? Moves::StraightToEnd : Moves::Straight>(s, next, nextSlot, r, from, grandparent, g, r.x, r.y);
}

template <bool TestOccupied, bool ToEnd>
SEARCH_INLINE inline void CardinalSearch::CheckStraightNeighboursPlain(Frontier& s, int slot) {
  SlotRecord* const current = s.records + slot;
  const CellHolder* const holder = s.holders + slot;
  const int g = current->g + 1;
  const Added* const from = s.added + current->order;
  const Added* const grandparent = from->parent;
  const std::ptrdiff_t stride = s.rowStride;
  // NORTH, SOUTH, WEST, EAST, as CheckNeighbourAllSides tries them.
  // Which of them are closed is read from the records when asked (Result()).
  StepPlain<TestOccupied, ToEnd>(s, slot, from, grandparent, current, holder, g, -stride);
  StepPlain<TestOccupied, ToEnd>(s, slot, from, grandparent, current, holder, g, stride);
  StepPlain<TestOccupied, ToEnd>(s, slot, from, grandparent, current, holder, g, -1);
  StepPlain<TestOccupied, ToEnd>(s, slot, from, grandparent, current, holder, g, 1);
}

template <bool TestOccupied>
SEARCH_INLINE inline void CardinalSearch::StepEightPlain(Frontier& s, int node, const Added* from,
                                                                  SlotRecord* nodeRecord, int g, bool linked,
                                                                  const Column& column, int offset, int x, int y) {
  // No step leaves along a missing link, whatever the cell beyond: testing it first keeps the
  // search from reading the cells of walls, which free-moving floors never link to.
  if (!linked) return;
  // Addressed from the node's own record, a constant or the row stride away; off the grid the
  // record is a border one, known and not open, so no bounds are tested (see ClearRecords).
  SlotRecord& r = nodeRecord[offset];
  const int nextSlot = node + offset;
  const std::uint32_t tag = r.tag;
  if (tag >= s.baseTag) {
    // Closed slots and walls bar every step; an open node only one that lowers its G. (A slot
    // without a cell is never known, so the cell is read only when the step goes on.)
    if (tag != s.openTag || g >= r.g) return;
    // An open node this step improves. Its cell passed the floor and occupancy tests when it was
    // added (the goal needs no occupancy test).
    Improve(s, r, NodeOf(s, node), g);
    return;
  }
  Cell* next = column.cells[y].get();
  if (!next) return;
  if (!next->walkable || next->blocked) {
    MarkWall(s, nextSlot);
    return;
  }
  // The goal may always be entered, occupied or not; another occupied cell no step enters. (Most
  // cells have no occupant, which one load of the cell tells.)
  if (TestOccupied && next->HasRegisteredOccupant() && nextSlot != s.endSlot && next->IsOccupantBlocking()) {
    MarkWall(s, nextSlot);
    return;
  }
  AddNode<Moves::EightWay>(s, next, nextSlot, r, from, from->parent, g, x, y);
}

template <bool TestOccupied>
SEARCH_INLINE inline bool CardinalSearch::SideOpenPlain(Frontier& s, const Column& column, int slot, int y) {
  const std::uint32_t tag = s.records[slot].tag;
  const bool known = tag >= s.baseTag;
  if (known) {
    // A wall's tag is this search's highest, a border's above every search's: off the grid a
    // side is closed, with no bounds to test.
    if (tag >= s.wallTag) return false;
    // A node's cell passed the floor and occupancy tests when it was added; the start and the
    // goal skipped them. The start may lie past its column's end.
    if (slot != s.startSlot && slot != s.endSlot) return true;
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(column.size)) return false;
  }
  // An untouched record lies on the grid: every other one is a border one.
  const Cell* cell = column.cells[y].get();
  if (!cell) return false;
  if (!cell->walkable || cell->blocked) {
    if (!known) MarkWall(s, slot);
    return false;
  }
  if (TestOccupied && cell->IsOccupantBlocking()) {
    if (!known && slot != s.endSlot) MarkWall(s, slot);
    return false;
  }
  return true;
}

template <bool TestOccupied>
SEARCH_INLINE inline void CardinalSearch::CheckEightWayPlain(Frontier& s, int slot) {
  SlotRecord* const current = s.records + slot;
  const int x = current->x, y = current->y, g = current->g;
  const Added* const from = s.added + current->order;
  const std::uint8_t links = from->moves;
  const Column& north = s.columns[x - 1];
  const Column& here = s.columns[x];
  const Column& south = s.columns[x + 1];
  const int stride = s.rowStride;
  // NORTH, SOUTH, WEST, EAST, as CheckNeighbourAllSides tries them.
  const int straightG = g + STRAIGHT_COST;
  // Which of them are closed is read from the records when asked (Result()).
  StepEightPlain<TestOccupied>(s, slot, from, current, straightG, links & kNorthBit, north, -stride, x - 1, y);
  StepEightPlain<TestOccupied>(s, slot, from, current, straightG, links & kSouthBit, south, stride, x + 1, y);
  StepEightPlain<TestOccupied>(s, slot, from, current, straightG, links & kWestBit, here, -1, x, y - 1);
  StepEightPlain<TestOccupied>(s, slot, from, current, straightG, links & kEastBit, here, 1, x, y + 1);
  if (!(links & (kNorthWestBit | kNorthEastBit | kSouthWestBit | kSouthEastBit))) return;
  // The straight neighbours as sides: NORTH, SOUTH, WEST, EAST, each tested once when first needed.
  const Column* const sideColumns[4] = {&north, &south, &here, &here};
  const int sideSlots[4] = {slot - stride, slot + stride, slot - 1, slot + 1};
  const int sideRows[4] = {y, y, y - 1, y + 1};
  signed char sideOpen[4] = {-1, -1, -1, -1};
  auto side = [&](int i) SEARCH_INLINE {
    if (sideOpen[i] < 0) sideOpen[i] = SideOpenPlain<TestOccupied>(s, *sideColumns[i], sideSlots[i], sideRows[i]) ? 1 : 0;
    return sideOpen[i] == 1;
  };
  const int diagonalG = g + DIAGONAL_COST;
  // The same tests as CheckDiagonal's, in its order.
  auto diagonal = [&](std::uint8_t bit, const Column& column, int diagonalSlot, int dx, int dy, int a,
                      int b) SEARCH_INLINE {
    if (!(links & bit)) return;
    const int row = y + dy;
    // Off the grid the record is a border one, known and not open, so no bounds are tested (see
    // ClearRecords), and the cell is read only once the record says the slot is on the grid.
    SlotRecord& r = s.records[diagonalSlot];
    if (r.tag >= s.baseTag) {
      // Closed slots, walls and borders bar every step, an open node one that does not improve it.
      if (r.tag != s.openTag || diagonalG >= r.g) return;
      // An open node's cell is floor and was tested for an occupant, unless it is the goal.
      if (TestOccupied && diagonalSlot == s.endSlot && column.cells[row]->IsOccupantBlocking()) return;
      const bool openA = side(a), openB = side(b);
      if (!(openA && openB)) return;
      Improve(s, r, from, diagonalG);
      return;
    }
    Cell* cell = column.cells[row].get();
    if (!cell) return;
    if (!cell->walkable || cell->blocked) {
      MarkWall(s, diagonalSlot);
      return;
    }
    if (TestOccupied && cell->IsOccupantBlocking()) {
      // Occupied: no step enters it (the goal only by a straight one).
      if (diagonalSlot != s.endSlot) MarkWall(s, diagonalSlot);
      return;
    }
    const bool openA = side(a), openB = side(b);
    if (!(openA && openB)) return;
    AddNode<Moves::EightWay>(s, cell, diagonalSlot, r, from, from->parent, diagonalG, x + dx, row);
  };
  diagonal(kNorthWestBit, north, slot - stride - 1, -1, -1, 0, 2);
  diagonal(kNorthEastBit, north, slot - stride + 1, -1, 1, 0, 3);
  diagonal(kSouthWestBit, south, slot + stride - 1, 1, -1, 1, 2);
  diagonal(kSouthEastBit, south, slot + stride + 1, 1, 1, 1, 3);
}

SEARCH_INLINE inline void CardinalSearch::CheckDiagonal(Frontier& s, int node, std::uint8_t bit,
                                                                 Cell* diagonal, int slot, SideTests& sides, int a,
                                                                 int b) {
  const Cell* current = CellOf(s, node);
  if (!(current->schemeEightConnections & bit) || !diagonal) return;
  const SlotRecord& state = s.records[slot];
  const bool open = state.tag == s.openTag;
  if (state.tag >= s.baseTag && !open) return;  // closed, or a wall already seen
  const int g = s.records[node].g + DIAGONAL_COST;
  // As for straight steps: a known node this step does not improve is passed over at once
  // unless a rule before that test would ask the caller.
  if (open && !options.canPassOccupiedSide && g >= state.g) return;
  if (!diagonal->walkable || diagonal->blocked) {
    MarkWall(s, slot);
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
  Offer(s, node, diagonal, slot, open, g, diagonal->dataX, diagonal->dataY);
}

SEARCH_INLINE inline void CardinalSearch::Expand(Frontier& s, int slot) {
  if (s.diagonal && !plain)
    CheckNeighbourAllSides<true>(s, slot);
  else if (s.diagonal && options.testOccupied)
    CheckEightWayPlain<true>(s, slot);
  else if (s.diagonal)
    CheckEightWayPlain<false>(s, slot);
  else if (!plain)
    CheckNeighbourAllSides<false>(s, slot);
  else if (options.testOccupied)
    CheckStraightNeighboursPlain<true, false>(s, slot);
  else
    CheckStraightNeighboursPlain<false, false>(s, slot);
}

const CardinalSearch::CheckNeighbourResult& CardinalSearch::Result() const {
  // Read from the records when asked rather than kept up at every node: no node is closed after
  // the last one expanded except the goal, which ends the search, so what is closed now is what
  // was closed when that node was expanded, the goal aside.
  result.Clear();
  const int node = lastExpanded;
  if (node < 0) return result;  // nothing expanded: all clear
  const SlotRecord& r = Record(node);
  const int x = r.x, y = r.y;
  const Column* const columns = columnTable.data() + 1;
  auto closed = [&](const Column& column, int slot, int row) {
    return static_cast<unsigned>(row) < static_cast<unsigned>(column.size) && slot != lastEndSlot &&
           Record(slot).tag == lastClosedTag;
  };
  result.northExists = closed(columns[x - 1], node - rowStride, y);
  result.southExists = closed(columns[x + 1], node + rowStride, y);
  result.westExists = closed(columns[x], node - 1, y - 1);
  result.eastExists = closed(columns[x], node + 1, y + 1);
  return result;
}

void CardinalSearch::BuildPath(int node, bool includeStart) {
  // One walk down the chain writes it from the back of a buffer kept between searches, and one
  // copy hands it over in order: in a short search the copy-out is a good part of the whole.
  Cell** const end = chain.data() + chain.size();
  Cell** out = end;
  // The walk is one load after another, so its speed is the loads' latency: it follows pointers
  // rather than numbers to scale and add, and takes two steps a load (the parent is read beside
  // the walk, which goes on by grandparents). The start is the first node added and the only one
  // without a parent.
  const Added* const stop = includeStart ? nullptr : added.data();
  for (const Added* n = added.data() + Record(node).order; n != stop; n = n->grandparent) {
    const Added* parent = n->parent;
    *--out = n->cell;
    if (parent == stop) break;
    *--out = parent->cell;
  }
  path.assign(out, end);
}

const CardinalSearch::Path& CardinalSearch::FindPath(Cell* startCell, Cell* end, bool testOccupied, int searchLimit,
                                                     bool allowDiagonalMovement, const TraversePredicate& canTraverse,
                                                     const CellPredicate& canEnterOccupied) {
  return FindPathWith(startCell, end, testOccupied, searchLimit, allowDiagonalMovement, IfSet(canTraverse),
                      IfSet(canEnterOccupied));
}

const CardinalSearch::Path& CardinalSearch::FindPathWith(Cell* startCell, Cell* end, bool testOccupied, int searchLimit,
                                                         bool allowDiagonalMovement, const TraversePredicate* canTraverse,
                                                         const CellPredicate* canEnterOccupied) {
  // The search's frame at a fixed place in a page: this frame starts on one, and the search's
  // lies below the space taken here. Half a page keeps it clear of the places in the search's
  // page-aligned arrays that are stored into most (measured over the whole page on the mazes of
  // the path search benchmark: two narrow bands, a quarter and three quarters down, doubled the
  // time). With the stack's place left to chance a third of the processes ran at half speed.
#ifdef SEARCH_PLACED_FRAME
  constexpr std::size_t kFramePlace = 2048;  // bytes below the page's start
  alignas(4096) char page[1];
  asm volatile("" ::"r"(page));
  char* placed = static_cast<char*>(__builtin_alloca(kFramePlace));
  asm volatile("" ::"r"(placed));
#endif
  return SearchPathWith(startCell, end, testOccupied, searchLimit, allowDiagonalMovement, canTraverse, canEnterOccupied);
}

const CardinalSearch::Path& CardinalSearch::SearchPathWith(Cell* startCell, Cell* end, bool testOccupied, int searchLimit,
                                                         bool allowDiagonalMovement, const TraversePredicate* canTraverse,
                                                         const CellPredicate* canEnterOccupied) {
  Frontier s = Reset(end, Options{allowDiagonalMovement, testOccupied, canTraverse, canEnterOccupied, nullptr});
  if (!Searchable(startCell)) return path;
  AddStart(s, startCell);
  // The reached end's slot, or -1. One loop per kind of step, so the plain steps are chosen once.
  // Both plain straight loops and the plain eight-way loop with occupancy tested run inside this
  // function, where the frontier's fields stay in registers and this frame; in a loop function of
  // their own they were read and written through a pointer at every node, about a tenth slower on
  // a short eight-way search. The other loops stay out of line, to keep this function's size down.
  // The expansions left are counted down (one instruction a node where a count and its limit
  // took three); at least one is made whatever the limit.
  const int allowed = std::max(searchLimit, 1);
  auto run = [&](auto expand) SEARCH_INLINE {
    int left = allowed;
    const int found = [&]() SEARCH_INLINE {
      while (true) {
        const int node = TakeLowest(s);
        if (node < 0) return -1;
        if (node == s.endSlot) return node;
        s.expanded = node;
        expand(node);
        if (--left == 0) return -1;
      }
    }();
    s.searched = allowed - left;
    return found;
  };
  auto runOutlined = [&](auto expand) { return run(expand); };
  int reached;
  if (!plain || (!s.diagonal && !s.hasEnd))
    reached = runOutlined([&](int node) { Expand(s, node); });
  else if (s.diagonal && options.testOccupied)
    reached = run([&](int node) SEARCH_INLINE { CheckEightWayPlain<true>(s, node); });
  else if (s.diagonal)
    reached = runOutlined([&](int node) SEARCH_INLINE { CheckEightWayPlain<false>(s, node); });
  else if (options.testOccupied)
    reached = run([&](int node) SEARCH_INLINE { CheckStraightNeighboursPlain<true, true>(s, node); });
  else
    reached = run([&](int node) SEARCH_INLINE { CheckStraightNeighboursPlain<false, true>(s, node); });
  Finish(s);
  if (reached >= 0)
    BuildPath(reached, false);
  else
    path.clear();
  return path;
}

const CardinalSearch::Path& CardinalSearch::FindClosestReachablePath(Cell* startCell, engine::Vec3 targetPosition,
                                                                     int searchLimit, const TraversePredicate& canTraverse,
                                                                     const CellPredicate& canEnterOccupied) {
  Frontier s = Reset(nullptr, Options{true, true, IfSet(canTraverse), IfSet(canEnterOccupied), nullptr});
  if (!Searchable(startCell)) return path;
  int best = AddStart(s, startCell);
  float bestDistance = GroundDistanceSquared(startCell, targetPosition);
  auto consider = [&](int node) {
    const float distance = GroundDistanceSquared(CellOf(s, node), targetPosition);
    if (Beats(distance, s.records[node].g, bestDistance, s.records[best].g)) {
      best = node;
      bestDistance = distance;
    }
  };
  while (s.searched < searchLimit) {
    const int node = PeekLowest(s);
    if (node < 0) break;
    consider(node);
    Close(s, node);
    s.expanded = node;
    Expand(s, node);
    ++s.searched;
  }
  ConsiderOpen(s, consider);
  Finish(s);
  BuildPath(best, false);
  return path;
}

const CardinalSearch::Path& CardinalSearch::FindBestReachablePath(const BestReachableRequest& request,
                                                                  BestReachableChoice& choice) {
  Frontier s = Reset(nullptr, Options{true, request.testOccupied, IfSet(request.canTraverse),
                                      IfSet(request.canEnterOccupied), IfSet(request.canPassOccupiedSide)});
  Cell* const startCell = request.startCell;
  const CellPredicate* isPreferred = IfSet(request.isPreferred);
  const CellPredicate* isSecondary = IfSet(request.isSecondary);
  const ScoreFunction* fallbackScore = IfSet(request.fallbackScore);
  const int preferredExtraCostLimit = request.preferredExtraCostLimit;
  const bool searchable = Searchable(startCell);
  choice.selectedCell = startCell;
  choice.usedSecondary = false;
  if (!searchable) return path;
  const int start = AddStart(s, startCell);
  int preferred = -1, secondary = -1, fallback = start;
  float fallbackBest = fallbackScore ? (*fallbackScore)(startCell) : 0.0f;
  auto g = [&](int node) { return s.records[node].g; };
  auto consider = [&](int node) {
    const Cell* cell = CellOf(s, node);
    if (isPreferred && (*isPreferred)(cell)) {
      if (preferred < 0 || g(node) < g(preferred)) preferred = node;
    } else if (isSecondary && (*isSecondary)(cell)) {
      if (secondary < 0 || g(node) < g(secondary)) secondary = node;
    } else if (preferred < 0 && secondary < 0 && fallbackScore) {
      const float score = (*fallbackScore)(cell);
      if (Beats(score, g(node), fallbackBest, g(fallback))) {
        fallback = node;
        fallbackBest = score;
      }
    }
  };
  while (s.searched < request.searchLimit) {
    const int node = PeekLowest(s);
    if (node < 0) break;
    // Nothing cheaper can follow a known preferred cell, nor a secondary one past its margin.
    if (preferred >= 0 && g(preferred) < g(node)) break;
    if (preferred < 0 && secondary >= 0 && SumBelow(g(secondary), preferredExtraCostLimit, g(node))) break;
    Close(s, node);
    consider(node);
    s.expanded = node;
    Expand(s, node);
    ++s.searched;
  }
  ConsiderOpen(s, consider);
  Finish(s);
  int chosen = fallback;
  if (preferred >= 0 && secondary >= 0) {
    chosen = SumBelow(g(secondary), preferredExtraCostLimit, g(preferred)) ? secondary : preferred;
  } else if (preferred >= 0) {
    chosen = preferred;
  } else if (secondary >= 0) {
    chosen = secondary;
  }
  choice.usedSecondary = chosen == secondary && secondary >= 0;
  choice.selectedCell = CellOf(chosen);
  BuildPath(chosen, false);
  return path;
}

CardinalSearch::BestReachableRequest CardinalSearch::MakeBestReachableRequest(
    Cell* startCell, int searchLimit, const CellPredicate& isPreferred, const CellPredicate& isSecondary,
    int preferredExtraCostLimit, const ScoreFunction& fallbackScore, const TraversePredicate& canTraverse,
    bool testOccupied, const CellPredicate& canEnterOccupied, const SidePredicate& canPassOccupiedSide) {
  return BestReachableRequest{startCell,       searchLimit,          &isPreferred,         &isSecondary,
                              preferredExtraCostLimit, &fallbackScore, &canTraverse, testOccupied,
                              &canEnterOccupied, &canPassOccupiedSide};
}

const CardinalSearch::Path& CardinalSearch::FindBestReachablePath(
    Cell* startCell, int searchLimit, const CellPredicate& isPreferred, const CellPredicate& isSecondary,
    int preferredExtraCostLimit, const ScoreFunction& fallbackScore, const TraversePredicate& canTraverse,
    Cell*& selectedCell, bool& usedSecondary, bool testOccupied, const CellPredicate& canEnterOccupied,
    const SidePredicate& canPassOccupiedSide) {
  BestReachableChoice choice;
  const Path& found = FindBestReachablePath(
      MakeBestReachableRequest(startCell, searchLimit, isPreferred, isSecondary, preferredExtraCostLimit, fallbackScore,
                               canTraverse, testOccupied, canEnterOccupied, canPassOccupiedSide),
      choice);
  selectedCell = choice.selectedCell;
  usedSecondary = choice.usedSecondary;
  return found;
}

const CardinalSearch::Path& CardinalSearch::FindBestReachablePath(Cell* startCell, int searchLimit,
                                                                  const CellPredicate& isPreferred,
                                                                  const ScoreFunction& fallbackScore,
                                                                  const TraversePredicate& canTraverse,
                                                                  Cell*& selectedCell,
                                                                  const CellPredicate& canEnterOccupied) {
  BestReachableRequest request;
  request.startCell = startCell;
  request.searchLimit = searchLimit;
  request.isPreferred = &isPreferred;
  request.fallbackScore = &fallbackScore;
  request.canTraverse = &canTraverse;
  request.canEnterOccupied = &canEnterOccupied;
  BestReachableChoice choice;
  const Path& found = FindBestReachablePath(request, choice);
  selectedCell = choice.selectedCell;
  return found;
}

const CardinalSearch::Path& CardinalSearch::FindPathOrPathToSpawn(Cell* startCell, Cell* end, bool testOccupied,
                                                                  int searchLimit) {
  Frontier s = Reset(end, Options{false, testOccupied, nullptr, nullptr, nullptr});
  if (!Searchable(startCell)) return path;
  AddStart(s, startCell);
  while (true) {
    const int node = PeekLowest(s);
    if (node < 0) break;
    Cell* cell = CellOf(s, node);
    if (cell->hasPathToSpawn) {
      Finish(s);
      BuildPath(node, true);
      return path;
    }
    Close(s, node);
    if (node == s.endSlot) {
      Finish(s);
      // Only the very cell object asked for counts as reached; a copy with its indices does not.
      if (cell == end) BuildPath(node, true);
      return path;
    }
    s.expanded = node;
    Expand(s, node);
    if (++s.searched >= searchLimit) {
      Finish(s);
      path.clear();
      return path;
    }
  }
  Finish(s);
  return path;
}

std::string CardinalSearch::ToString(const Node& node) const {
  const std::string parent =
      node.parent >= 0 ? added[static_cast<std::size_t>(node.parent)].cell->ToString() : "null";
  return "n(" + node.dataField->ToString() + " G=" + std::to_string(node.costFromStart) + " ,H= " +
         std::to_string(node.costToEnd) + "F=" + std::to_string(node.GetF()) + ") parent - " + parent;
}

}  // namespace game

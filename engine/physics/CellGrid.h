#pragma once
// Broad phase for the small queries a level is made of (grid casts straight down, overlaps
// around a body, short sweeps): boxes indexed by the square cells of the ground plane (x, z)
// that they cover. Height is not indexed, so a column cast from high above costs what a point
// query costs. Queries that cover many cells are left to the tree.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Geometry.h"

namespace engine::geom {

class CellGrid {
 public:
  // A level block is 4 units wide; cells of that size keep a block in few cells and a cast in one.
  static constexpr double kCellSize = 4.0;
  // A box covering more cells than this is kept in one list that every query visits.
  static constexpr int kMaxCellsPerEntry = 256;
  // A level's cell holds a few boxes: room for them at once, not by doubling from one.
  static constexpr std::uint32_t kInitialCellRoom = 8;

  // Indexes `user` (a small non-negative number) under the cells `box` covers, or moves it there.
  void Set(int user, const Aabb& box);
  // Set for each (user, box) in turn, with room for their cells made once (a level's colliders
  // at its first query) rather than by growing the table again and again.
  void SetMany(const std::vector<std::pair<int, Aabb>>& items);
  void Remove(int user);
  int Count() const { return count_; }

  // Calls visit(user) once for every user whose cells meet `box` (a superset of the boxes that
  // overlap it in x and z), in no particular order. False, with nothing visited, when `box`
  // covers more than maxCells cells or is not finite.
  // Whether Query answers for `box` rather than returning false.
  static bool Answers(const Aabb& box, int maxCells) {
    Range r;
    return RangeOf(box, r) && r.Cells() <= maxCells;
  }
  template <class F>
  bool Query(const Aabb& box, int maxCells, F&& visit) {
    Range r;
    if (!RangeOf(box, r) || r.Cells() > maxCells) return false;
    const std::uint32_t stamp = NextStamp();
    for (int user : large_) visit(user);
    for (std::int64_t x = r.x0; x <= r.x1; ++x)
      for (std::int64_t z = r.z0; z <= r.z1; ++z) {
        const int cell = Find(Key(x, z));
        if (cell < 0) continue;
        const List& list = cells_[static_cast<std::size_t>(cell)];
        for (const int* it = pool_.data() + list.begin, *end = it + list.size; it != end; ++it) {
          const int user = *it;
          std::uint32_t& seen = users_[static_cast<std::size_t>(user)].stamp;
          if (seen == stamp) continue;
          seen = stamp;
          visit(user);
        }
      }
    return true;
  }

 private:
  struct Range {
    std::int64_t x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    std::int64_t Cells() const { return (x1 - x0 + 1) * (z1 - z0 + 1); }
    bool operator==(const Range&) const = default;
  };
  struct User {
    Range range;
    bool indexed = false;
    bool large = false;
    std::uint32_t stamp = 0;
  };
  // A cell's users are pool_[begin, begin + size), in the order they came (a removal moves the
  // last into the hole): lists carved from one block, not one allocation each. A full list moves
  // to the pool's end with twice the room; the room it leaves stays unused, so the pool holds at
  // most twice what the lists ever needed.
  struct List {
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
    std::uint32_t room = 0;
  };

  static bool RangeOf(const Aabb& box, Range& out);
  static std::uint64_t Key(std::int64_t x, std::int64_t z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
  }
  static std::size_t Hash(std::uint64_t key) { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32); }
  // The cell list of a key, or -1.
  int Find(std::uint64_t key) const {
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.cell < 0) return -1;
      if (s.key == key) return s.cell;
    }
  }
  int FindOrAdd(std::uint64_t key) {
    // Kept at most half full so probes stay short; while a new cell fits, one probe finds or adds.
    if ((cells_.size() + 1) * 2 > slots_.size()) return GrowAndAdd(key);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(key) & mask;
    for (; slots_[i].cell >= 0; i = (i + 1) & mask)
      if (slots_[i].key == key) return slots_[i].cell;
    slots_[i] = {key, static_cast<int>(cells_.size())};
    cells_.emplace_back();
    return slots_[i].cell;
  }
  int GrowAndAdd(std::uint64_t key);
  // Room in the table for `cells` cells in all.
  void Grow(std::size_t cells);
  void Push(List& list, int user) {
    if (list.size == list.room) MoveToRoomier(list);
    pool_[list.begin + list.size++] = user;
  }
  void MoveToRoomier(List& list);
  void Unlink(int user);
  std::uint32_t NextStamp();

  // Open addressing from cell key to its list; cells are never removed (a level's cells stay).
  struct Slot {
    std::uint64_t key = 0;
    int cell = -1;
  };
  std::vector<Slot> slots_;
  std::vector<List> cells_;
  std::vector<int> pool_;
  std::uint32_t poolUsed_ = 0;  // pool_[0, poolUsed_) is carved; the rest is room for more lists
  std::vector<int> large_;
  std::vector<User> users_;
  std::uint32_t stamp_ = 0;
  int count_ = 0;
};

}  // namespace engine::geom

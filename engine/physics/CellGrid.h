#pragma once
// Broad phase for the small queries a level is made of (grid casts straight down, overlaps
// around a body, short sweeps): boxes indexed by the square cells of the ground plane (x, z)
// that they cover. Height is not indexed, so a column cast from high above costs what a point
// query costs. Queries that cover many cells are left to the tree.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/Geometry.h"

namespace engine::geom {

class CellGrid {
 public:
  // A level block is 4 units wide; cells of that size keep a block in few cells and a cast in one.
  static constexpr double kCellSize = 4.0;
  // A box covering more cells than this is kept in one list that every query visits.
  static constexpr int kMaxCellsPerEntry = 256;
  static constexpr std::size_t kInitialCellRoom = 8;

  // Indexes `user` (a small non-negative number) under the cells `box` covers, or moves it there.
  void Set(int user, const Aabb& box);
  void Remove(int user);
  int Count() const { return count_; }

  // Calls visit(user) once for every user whose cells meet `box` (a superset of the boxes that
  // overlap it in x and z), in no particular order. False, with nothing visited, when `box`
  // covers more than maxCells cells or is not finite.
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
        for (int user : cells_[static_cast<std::size_t>(cell)]) {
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
  int FindOrAdd(std::uint64_t key);
  void Grow();
  void Unlink(int user);
  std::uint32_t NextStamp();

  // Open addressing from cell key to its list; cells are never removed (a level's cells stay).
  struct Slot {
    std::uint64_t key = 0;
    int cell = -1;
  };
  std::vector<Slot> slots_;
  std::vector<std::vector<int>> cells_;
  std::vector<int> large_;
  std::vector<User> users_;
  std::uint32_t stamp_ = 0;
  int count_ = 0;
};

}  // namespace engine::geom

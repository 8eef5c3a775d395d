#pragma once
// Whole-number positions to the grid's cells: an open-addressed table of the cells themselves
// (a cell's key is its own whole-number position), filled once per build with every kept cell
// and then only searched. A node-based map spent more on its nodes than the grid's own cells
// cost; one pointer per slot keeps the table small enough to stay in the heap's reused memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dungeon/Cell.h"

namespace game {

class CellPositionIndex {
 public:
  struct Key {
    int x, y, z;
    bool operator==(const Key&) const = default;
  };

  // Empties the table and keeps its room.
  void Clear() {
    for (Cell*& s : slots_) s = nullptr;
    size_ = 0;
  }
  // Room for `count` cells without growing.
  void Reserve(std::size_t count) {
    if (Full(count)) Rehash(count);
  }
  // Adds the cell under its position, or puts it in place of the cell there.
  void Set(Cell* cell) {
    if (Full(size_ + 1)) Rehash(size_ + 1);
    Cell*& s = slots_[SlotOf(KeyOf(*cell))];
    if (!s) ++size_;
    s = cell;
  }
  // The cell at the key, or null.
  Cell* Find(Key key) const { return slots_.empty() ? nullptr : slots_[SlotOf(key)]; }
  std::size_t Size() const { return size_; }

 private:
  static Key KeyOf(const Cell& cell) { return {cell.posX, cell.posY, cell.posZ}; }
  static std::size_t Hash(Key k) {
    const std::uint64_t mixed = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.x)) * 73856093u) ^
                                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.y)) * 19349663u) ^
                                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.z)) * 83492791u);
    return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ull) >> 32);
  }
  // At most three quarters full, so that probes stay short.
  bool Full(std::size_t count) const { return count * 4 > slots_.size() * 3; }
  // The key's slot, or the empty slot where it would go. The table is never full.
  std::size_t SlotOf(Key key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      const Cell* s = slots_[i];
      if (!s || KeyOf(*s) == key) return i;
    }
  }
  void Rehash(std::size_t count) {
    std::size_t capacity = 64;
    while (count * 4 > capacity * 3) capacity *= 2;
    std::vector<Cell*> old(capacity, nullptr);
    old.swap(slots_);
    for (Cell* cell : old)
      if (cell) slots_[SlotOf(KeyOf(*cell))] = cell;
  }

  std::vector<Cell*> slots_;
  std::size_t size_ = 0;
};

}  // namespace game

#pragma once
// Whole-number positions to the grid's cells: an open-addressed table, filled once per build
// with every kept cell and then only searched (a node-based map spent more on its nodes than the
// grid's own cells cost).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

class Cell;

class CellPositionIndex {
 public:
  struct Key {
    int x, y, z;
    bool operator==(const Key&) const = default;
  };

  // Empties the table and keeps its room.
  void Clear() {
    for (Slot& s : slots_) s.cell = nullptr;
    size_ = 0;
  }
  // Room for `count` keys without growing.
  void Reserve(std::size_t count) {
    if (count * 2 > slots_.size()) Rehash(count * 2);
  }
  // Adds the key, or points it at `cell` when it is already there. `cell` is never null.
  void Set(Key key, Cell* cell) {
    if ((size_ + 1) * 2 > slots_.size()) Rehash((size_ + 1) * 2);
    Slot& s = SlotOf(key);
    if (!s.cell) {
      s.key = key;
      ++size_;
    }
    s.cell = cell;
  }
  // The cell at the key, or null.
  Cell* Find(Key key) const {
    if (slots_.empty()) return nullptr;
    return const_cast<CellPositionIndex*>(this)->SlotOf(key).cell;
  }
  std::size_t Size() const { return size_; }

 private:
  struct Slot {
    Key key{};
    Cell* cell = nullptr;
  };
  static std::size_t Hash(Key k) {
    const std::uint64_t mixed = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.x)) * 73856093u) ^
                                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.y)) * 19349663u) ^
                                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.z)) * 83492791u);
    return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ull) >> 32);
  }
  // The key's slot, or the empty slot where it would go. The table is never full.
  Slot& SlotOf(Key key) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (!s.cell || s.key == key) return s;
    }
  }
  void Rehash(std::size_t atLeast) {
    std::size_t capacity = 64;
    while (capacity < atLeast) capacity *= 2;
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.cell) SlotOf(s.key) = s;
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace game

#pragma once
// Hands out the items of a list in random order (or in list order) without repeating one until
// all have been handed out, then starts a new round. The list itself holds the full set; items
// added to it take part from the next round on.
#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "engine/services/Random.h"
#include "foundation/SharedRandomGenerator.h"

namespace game {

template <class T>
class RandomNonRepeatingList : public std::vector<T> {
 public:
  RandomNonRepeatingList() = default;
  explicit RandomNonRepeatingList(const std::vector<T>& items) : std::vector<T>(items), remainingItems(items) {}
  template <std::size_t N>
  explicit RandomNonRepeatingList(const std::array<T, N>& items)
      : std::vector<T>(items.begin(), items.end()), remainingItems(items.begin(), items.end()) {}
  template <std::size_t N>
  explicit RandomNonRepeatingList(const T (&items)[N])
      : std::vector<T>(items, items + N), remainingItems(items, items + N) {}

  // One generator per element type, seeded from the engine's random source on first use (again
  // after each runtime ends).
  static engine::RandomGenerator& rnd() {
    static SharedRandomGenerator generator;
    return generator.Get();
  }

  T RandomItem() {
    StartRoundIfDone();
    const int index = rnd().Next(0, static_cast<int>(remainingItems.size()));
    T item = remainingItems[static_cast<std::size_t>(index)];
    remainingItems.erase(std::find(remainingItems.begin(), remainingItems.end(), item));
    return item;
  }

  T FirstItem() {
    StartRoundIfDone();
    T item = remainingItems.front();
    remainingItems.erase(remainingItems.begin());
    return item;
  }

  void Reset() { remainingItems.assign(this->begin(), this->end()); }

  std::vector<T> remainingItems;

 private:
  void StartRoundIfDone() {
    if (remainingItems.empty()) Reset();
    // An empty list has nothing to hand out: a caller error, raised instead of reading past the end.
    if (remainingItems.empty()) throw std::logic_error("RandomNonRepeatingList: no items to hand out");
  }
};

}  // namespace game

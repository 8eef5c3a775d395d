#pragma once
// A binary min-heap: the item at index i is not greater than its children at 2i+1 and 2i+2.
// Equal items leave the queue in no guaranteed order.
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

template <class T>
class PriorityQueue {
 public:
  void Enqueue(T item) {
    data.push_back(std::move(item));
    std::size_t c = data.size() - 1;
    while (c > 0) {
      const std::size_t p = (c - 1) / 2;
      if (Compare(data[c], data[p]) >= 0) break;
      std::swap(data[c], data[p]);
      c = p;
    }
  }

  T Dequeue() {
    RequireItems();
    T front = std::move(data.front());
    if (data.size() > 1) data.front() = std::move(data.back());
    data.pop_back();
    const std::size_t last = data.empty() ? 0 : data.size() - 1;
    std::size_t p = 0;
    while (!data.empty()) {
      std::size_t c = 2 * p + 1;
      if (c > last) break;
      if (c + 1 <= last && Compare(data[c + 1], data[c]) < 0) c = c + 1;
      if (Compare(data[p], data[c]) <= 0) break;
      std::swap(data[p], data[c]);
      p = c;
    }
    return front;
  }

  const T& Peek() const {
    RequireItems();
    return data.front();
  }
  int Count() const { return static_cast<int>(data.size()); }
  bool Contains(const T& item) const { return std::find(data.begin(), data.end(), item) != data.end(); }
  void Clear() { data.clear(); }

  std::vector<T> data;

 private:
  static int Compare(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }
  void RequireItems() const {
    if (data.empty()) throw std::out_of_range("PriorityQueue is empty");
  }
};

}  // namespace game

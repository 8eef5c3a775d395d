#pragma once

// The objects of one kind that exist, in every runtime of the process: each adds itself when made
// and removes itself when destroyed, so a look-up can skip walking the loaded scenes.
#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {

template <typename T>
class LiveList {
 public:
  void Add(const T* object) {
    const std::lock_guard<std::mutex> lock(mutex_);
    all_.push_back(object);
  }
  void Remove(const T* object) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::erase(all_, object);
  }
  // Runs look(list) under the lock, so that no listed object can end meanwhile.
  template <typename Look>
  auto With(Look&& look) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return look(static_cast<const std::vector<const T*>&>(all_));
  }

 private:
  std::mutex mutex_;
  std::vector<const T*> all_;
};

}  // namespace engine

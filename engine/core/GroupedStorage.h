#pragma once
// Storage that keeps objects of one kind together. The engine walks all components every frame
// pass and all waiting routine frames every tick, in creation order; from the general heap those
// objects lie far apart, among scene objects, names, lists and routine states, so each visit
// waits for memory. Here each kind has its own blocks, one list per size in steps of 16 bytes (up
// to kLargest; larger objects come from the general heap): slots are carved in creation order,
// and a released slot is the next one handed out on the thread that released it (each thread
// keeps its own lists, so no allocation takes a lock).
//
// Under AddressSanitizer or ThreadSanitizer everything comes from the general heap, so the tools
// still see each object's own allocation, its use after release and its races.
#include <cstddef>

#include "engine/core/SanitizedHeap.h"

namespace engine {

inline constexpr bool kGroupedStorage = !kSanitizedHeap;

class GroupedStorage {
 public:
  static constexpr std::size_t kLargest = 1024;
  static constexpr std::size_t kStep = 16;  // also the alignment of every slot

  // One storage per kind, for the whole process (only memory is kept, never what an object
  // held, so runtimes share nothing through it). Never destroyed: objects may still be released
  // while the process exits.
  static GroupedStorage& Components();
  static GroupedStorage& RoutineFrames();
  static GroupedStorage& SceneObjects();
  static GroupedStorage& LifeTokens();
  // A game's own kind makes its storage the same way: once, with new, and never deletes it.
  GroupedStorage();
  GroupedStorage(const GroupedStorage&) = delete;
  GroupedStorage& operator=(const GroupedStorage&) = delete;

  // Any thread. `Release` takes the size that was allocated.
  void* Allocate(std::size_t size);
  void Release(void* memory, std::size_t size) noexcept;

 private:
  struct State;
  State* state_;
};

}  // namespace engine

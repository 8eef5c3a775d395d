#include "engine/core/GroupedStorage.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
// Blocks start on a cache line, so slots of a multiple of 64 bytes never straddle two.
constexpr std::align_val_t kBlockAlignment{64};
constexpr std::size_t kSizes = GroupedStorage::kLargest / GroupedStorage::kStep;
// The first storages made are served from lists of each thread's own; any later one shares
// locked lists.
constexpr int kThreadServed = 8;

// A released slot names the few slots given back before it (as many as fit, up to four), so that
// taking one can fetch the slot that many takes ahead: released slots lie wherever their objects
// did, often long out of the cache, and a take waits for its slot's link otherwise.
constexpr std::size_t kMostLinks = 4;
struct FreeSlot {
  FreeSlot* links[kMostLinks];  // links[0] the next one down; only the first LinksOf(size) are kept
};
std::size_t LinksOf(std::size_t slotBytes) { return std::min(kMostLinks, slotBytes / sizeof(FreeSlot*)); }

// Per size: the slots given back, then the rest of the newest block.
struct SizeList {
  FreeSlot* released = nullptr;
  char* next = nullptr;
  char* end = nullptr;
};

// A lock costs two atomic operations, more than the rest of an allocation: a floor's thousands
// of components and cells skip it. Blocks are never returned, so a slot may be released on any
// thread (it then joins that thread's list); what a thread holds when it ends stays unused.
thread_local SizeList threadLists[kThreadServed][kSizes];
std::atomic<int> storagesMade{0};

std::size_t SizeIndex(std::size_t size) { return (size + GroupedStorage::kStep - 1) / GroupedStorage::kStep - 1; }

bool Grouped(std::size_t size) { return kGroupedStorage && size > 0 && size <= GroupedStorage::kLargest; }

void* Take(SizeList& list, std::size_t slotBytes) {
  if (FreeSlot* slot = list.released) {
    list.released = slot->links[0];
    // The slot the deepest link names is fetched while the caller builds in this one and the
    // takes in between run.
    __builtin_prefetch(slot->links[LinksOf(slotBytes) - 1]);
    return slot;
  }
  if (static_cast<std::size_t>(list.end - list.next) < slotBytes) {
    // A block's tail too short for a slot stays unused.
    list.next = static_cast<char*>(::operator new(kBlockBytes, kBlockAlignment));
    list.end = list.next + kBlockBytes;
  }
  void* memory = list.next;
  list.next += slotBytes;
  return memory;
}

void Give(SizeList& list, void* memory, std::size_t slotBytes) {
  // The links of the slot below, one step deeper each (it was given back just before: in the cache).
  FreeSlot* below = list.released;
  FreeSlot* slot = static_cast<FreeSlot*>(memory);
  const std::size_t links = LinksOf(slotBytes);
  slot->links[0] = below;
  for (std::size_t i = 1; i < links; ++i) slot->links[i] = below ? below->links[i - 1] : nullptr;
  list.released = slot;
}

}  // namespace

struct GroupedStorage::State {
  int row = -1;  // its row of every thread's lists, or -1 for the locked lists
  std::mutex mutex;
  SizeList sizes[kSizes];
};

GroupedStorage::GroupedStorage() : state_(new State) {
  const int made = storagesMade.fetch_add(1, std::memory_order_relaxed);
  state_->row = made < kThreadServed ? made : -1;
}

namespace {

// Each of the engine's kinds: made on first use, never destroyed.
template <int Kind>
GroupedStorage& KindStorage() {
  static GroupedStorage* storage = new GroupedStorage;
  return *storage;
}

}  // namespace

GroupedStorage& GroupedStorage::Components() { return KindStorage<0>(); }
GroupedStorage& GroupedStorage::RoutineFrames() { return KindStorage<1>(); }
GroupedStorage& GroupedStorage::SceneObjects() { return KindStorage<2>(); }
GroupedStorage& GroupedStorage::LifeTokens() { return KindStorage<3>(); }

void* GroupedStorage::Allocate(std::size_t size) {
  if (!Grouped(size)) return ::operator new(size);
  const std::size_t index = SizeIndex(size);
  const std::size_t slotBytes = (index + 1) * kStep;
  if (state_->row >= 0) return Take(threadLists[state_->row][index], slotBytes);
  std::lock_guard lock(state_->mutex);
  return Take(state_->sizes[index], slotBytes);
}

void GroupedStorage::Release(void* memory, std::size_t size) noexcept {
  if (!memory) return;
  if (!Grouped(size)) {
    ::operator delete(memory);
    return;
  }
  if (state_->row >= 0) {
    Give(threadLists[state_->row][SizeIndex(size)], memory, (SizeIndex(size) + 1) * kStep);
    return;
  }
  std::lock_guard lock(state_->mutex);
  Give(state_->sizes[SizeIndex(size)], memory, (SizeIndex(size) + 1) * kStep);
}

}  // namespace engine

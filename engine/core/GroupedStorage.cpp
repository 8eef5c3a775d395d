#include "engine/core/GroupedStorage.h"

#include <mutex>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
// Blocks start on a cache line, so slots of a multiple of 64 bytes never straddle two.
constexpr std::align_val_t kBlockAlignment{64};
constexpr std::size_t kSizes = GroupedStorage::kLargest / GroupedStorage::kStep;

struct FreeSlot {
  FreeSlot* next;
};

// Per size: the slots given back, then the rest of the newest block.
struct SizeList {
  FreeSlot* released = nullptr;
  char* next = nullptr;
  char* end = nullptr;
};

std::size_t SizeIndex(std::size_t size) { return (size + GroupedStorage::kStep - 1) / GroupedStorage::kStep - 1; }

bool Grouped(std::size_t size) { return kGroupedStorage && size > 0 && size <= GroupedStorage::kLargest; }

}  // namespace

struct GroupedStorage::State {
  std::mutex mutex;
  SizeList sizes[kSizes];
};

GroupedStorage::GroupedStorage() : state_(new State) {}

GroupedStorage& GroupedStorage::Components() {
  static GroupedStorage* storage = new GroupedStorage;
  return *storage;
}

GroupedStorage& GroupedStorage::RoutineFrames() {
  static GroupedStorage* storage = new GroupedStorage;
  return *storage;
}

void* GroupedStorage::Allocate(std::size_t size) {
  if (!Grouped(size)) return ::operator new(size);
  const std::size_t index = SizeIndex(size);
  const std::size_t slotBytes = (index + 1) * kStep;
  std::lock_guard lock(state_->mutex);
  SizeList& list = state_->sizes[index];
  if (FreeSlot* slot = list.released) {
    list.released = slot->next;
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

void GroupedStorage::Release(void* memory, std::size_t size) noexcept {
  if (!memory) return;
  if (!Grouped(size)) {
    ::operator delete(memory);
    return;
  }
  std::lock_guard lock(state_->mutex);
  SizeList& list = state_->sizes[SizeIndex(size)];
  list.released = new (memory) FreeSlot{list.released};
}

}  // namespace engine

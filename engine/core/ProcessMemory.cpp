#include "engine/core/ProcessMemory.h"

#include <malloc.h>

#include "engine/core/SanitizedHeap.h"

namespace engine {

bool KeepFreedMemory() {
  static const bool kept = [] {
    if constexpr (kSanitizedHeap) return false;  // ThreadSanitizer's allocator accepts and ignores them
    // A fixed mapping threshold also stops the heap from moving it (and the trim threshold with
    // it) as blocks come and go: blocks below it always come from the heap.
    constexpr int kMappedFrom = 32 << 20;
    // The heap's free top is returned to the system only beyond this.
    constexpr int kReturnedBeyond = 256 << 20;
    const bool mapped = mallopt(M_MMAP_THRESHOLD, kMappedFrom) == 1;
    const bool trimmed = mallopt(M_TRIM_THRESHOLD, kReturnedBeyond) == 1;
    return mapped && trimmed;
  }();
  return kept;
}

}  // namespace engine

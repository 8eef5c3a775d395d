// Memory a runtime's level frees is kept for the next level: taking it again faults in no pages.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
#include <vector>

#include "engine/core/ProcessMemory.h"
#include "engine/core/Runtime.h"

namespace coretest {
namespace {

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// A level's worth of memory, every page written, as a level's build writes what it takes.
void FillLevelMemory() {
  constexpr std::size_t kBytes = 16u << 20;  // 4,096 pages
  std::vector<char> block(kBytes, 1);
  asm volatile("" : : "g"(block.data()) : "memory");
}

TEST(ProcessMemory, MemoryFreedByOneRuntimeServesTheNextWithoutPageFaults) {
  {
    engine::Runtime rt;
    if (!engine::KeepFreedMemory()) GTEST_SKIP() << "this allocator keeps its own policy";
    FillLevelMemory();
  }
  const long before = MinorFaults();
  {
    engine::Runtime rt;
    FillLevelMemory();
  }
  // Given back to the system, the block would fault in all of its 4,096 pages again.
  EXPECT_LT(MinorFaults() - before, 256);
}

}  // namespace
}  // namespace coretest

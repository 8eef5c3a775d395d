// The file layer's test modes end with the runtime they were set in, so no fault rule, count or
// power-cut image is left for the next runtime.
#include <gtest/gtest.h>

#include "FailureKind.h"
#include "ScratchFolder.h"
#include "engine/core/Runtime.h"
#include "engine/services/Files.h"
#include "engine/services/PowerCut.h"

namespace engine {
namespace {

using testing::ScratchFolder;

TEST(FileTestModes, FaultsAndAPowerCutBegunInARuntimeEndWithIt) {
  ScratchFolder dir;
  {
    Runtime rt;
    FileFaults::Inject(FileOp::WriteText, "Hero.save", FileFailure::Io, -1);
    EXPECT_EQ(testing::FailureKind<FileError>([&] { Files::WriteAllText(dir / "Hero.save", "x"); }), FileFailure::Io);
    EXPECT_EQ(FileFaults::TriggeredCount(), 1);
    PowerCut::Begin(dir.path());
    EXPECT_TRUE(PowerCut::Active());
  }
  EXPECT_FALSE(PowerCut::Active());
  EXPECT_EQ(FileFaults::TriggeredCount(), 0);
  Files::WriteAllText(dir / "Hero.save", "x");
  EXPECT_EQ(Files::ReadAllText(dir / "Hero.save"), "x");
}

// A mode begun between runtimes is the machine's: a restart (the next runtime) runs on it, and the
// image is put back after the runtime whose power was cut has ended.
TEST(FileTestModes, APowerCutBegunBetweenRuntimesSpansThem) {
  ScratchFolder dir;
  PowerCut::Begin(dir.path());
  { Runtime rt; }
  EXPECT_TRUE(PowerCut::Active());
  {
    Runtime rt;
    Files::WriteAllText(dir / "never-synced", "lost");
  }
  PowerCut::RestoreDurableImage();
  EXPECT_FALSE(PowerCut::Active());
  EXPECT_FALSE(Files::Exists(dir / "never-synced"));
}

}  // namespace
}  // namespace engine

// The data folder's lock: one holder at a time, in this process or another, and a holder's end
// (a release, or a process killed with the lock) lets the next one in, whatever file it left.
#include "engine/services/FolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/tests/FolderLockedElsewhere.h"
#include "engine/services/tests/ScratchFolder.h"

namespace {

using engine::FolderLock;
using engine::FolderLockState;

TEST(FolderLock, OneHolderAtATimeInTheProcessAndTheFileLeftBehindKeepsNobodyOut) {
  engine::testing::ScratchFolder folder;
  {
    FolderLock first(folder.path());
    ASSERT_EQ(first.state(), FolderLockState::Held) << first.problem();
    EXPECT_EQ(first.path(), folder / FolderLock::kFileName);
    FolderLock second(folder.path());
    EXPECT_EQ(second.state(), FolderLockState::InUse);
    EXPECT_FALSE(second.held());
    first.Release();
    EXPECT_FALSE(first.held());
    FolderLock third(folder.path());
    EXPECT_EQ(third.state(), FolderLockState::Held);
    // A moved lock is still the one hold.
    FolderLock moved(std::move(third));
    EXPECT_TRUE(moved.held());
    EXPECT_EQ(FolderLock(folder.path()).state(), FolderLockState::InUse);
  }
  // The lock file stays, empty, and holds nobody.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / FolderLock::kFileName));
  EXPECT_EQ(std::filesystem::file_size(folder / FolderLock::kFileName), 0u);
  EXPECT_EQ(FolderLock(folder.path()).state(), FolderLockState::Held);
}

// What cannot hold a lock file is told, never taken for a holder: a missing folder, and a link in
// the lock file's place, which is not followed out of the folder.
TEST(FolderLock, AFolderThatCannotHoldTheLockIsUnavailableAndALinkIsNotFollowed) {
  engine::testing::ScratchFolder folder;
  FolderLock missing(folder / "absent");
  EXPECT_EQ(missing.state(), FolderLockState::Unavailable);
  EXPECT_FALSE(missing.problem().empty());
  std::filesystem::create_directory(folder / "data");
  std::filesystem::create_symlink(folder / "outside", folder / "data/" + FolderLock::kFileName);
  FolderLock linked(folder / "data");
  EXPECT_EQ(linked.state(), FolderLockState::Unavailable);
  EXPECT_FALSE(std::filesystem::exists(folder / "outside"));
}

// A holder in another process keeps this one out until it ends; killed, it leaves the folder free.
TEST(FolderLock, AHolderInAnotherProcessKeepsTheFolderUntilItIsKilled) {
  engine::testing::ScratchFolder folder;
  engine::testing::FolderLockedElsewhere other(folder.path());
  ASSERT_TRUE(other.held());
  EXPECT_EQ(FolderLock(folder.path()).state(), FolderLockState::InUse);
  EXPECT_TRUE(other.Kill());
  EXPECT_EQ(FolderLock(folder.path()).state(), FolderLockState::Held);
}

}  // namespace

// The data folder's lock: one holder at a time, in this process or another, and a holder's end
// (a release, or a process killed with the lock) lets the next one in, whatever file it left.
#include "engine/services/FolderLock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
// The hand-offs go through pipes: the child tells when it holds the lock, and waits to be killed.
TEST(FolderLock, AHolderInAnotherProcessKeepsTheFolderUntilItIsKilled) {
  engine::testing::ScratchFolder folder;
  int ready[2];
  int hold[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::close(hold[1]);
    FolderLock lock(folder.path());
    const char held = lock.held() ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    char never;
    (void)!::read(hold[0], &never, 1);  // ends only when the parent's end closes: the kill comes first
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(hold[0]);
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_EQ(FolderLock(folder.path()).state(), FolderLockState::InUse);
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  ::close(ready[0]);
  ::close(hold[1]);
  EXPECT_EQ(FolderLock(folder.path()).state(), FolderLockState::Held);
}

}  // namespace

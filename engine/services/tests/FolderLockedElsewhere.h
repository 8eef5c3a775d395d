#pragma once
// A folder's lock held by another process, for tests: a forked child takes engine::FolderLock,
// tells through a pipe whether it holds it, and waits until it is killed (SIGKILL, as a game
// killed in the middle of a run). The hand-offs are the pipes: no sleeps.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/services/FolderLock.h"

namespace engine::testing {

class FolderLockedElsewhere {
 public:
  explicit FolderLockedElsewhere(const std::string& folder) {
    int ready[2];
    int hold[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(hold) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(hold[1]);
      FolderLock lock(folder);
      const char held = lock.held() ? 'y' : 'n';
      (void)!::write(ready[1], &held, 1);
      char never;
      (void)!::read(hold[0], &never, 1);  // ends only when the parent's end closes: the kill comes first
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    hold_ = hold[1];
    char held = 0;
    held_ = child_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
  }
  ~FolderLockedElsewhere() { Kill(); }
  FolderLockedElsewhere(const FolderLockedElsewhere&) = delete;
  FolderLockedElsewhere& operator=(const FolderLockedElsewhere&) = delete;

  // The child holds the folder's lock.
  bool held() const { return held_; }
  // Kills the child with its lock and waits for its end; true when the signal ended it.
  bool Kill() {
    bool killed = false;
    if (child_ > 0) {
      int status = 0;
      killed = ::kill(child_, SIGKILL) == 0 && ::waitpid(child_, &status, 0) == child_ && WIFSIGNALED(status);
      child_ = -1;
    }
    if (hold_ >= 0) ::close(hold_);
    hold_ = -1;
    held_ = false;
    return killed;
  }

 private:
  pid_t child_ = -1;
  int hold_ = -1;
  bool held_ = false;
};

}  // namespace engine::testing

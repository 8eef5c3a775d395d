#pragma once
// One process's hold on a folder: an exclusive advisory lock (flock) on a lock file in the folder,
// held through an open descriptor for as long as the FolderLock lives. The system drops the lock
// when the descriptor closes, also when the process is killed, so a lock file left behind never
// keeps a later process out: only a live holder does. The lock file stays empty and is never
// removed (removing it would let a third process lock a new file beside a live holder).
//
// The lock is per open file: a second FolderLock on the same folder in the same process is
// refused too. A descriptor inherited by a forked child shares the hold.
#include <string>

namespace engine {

enum class FolderLockState {
  Held,         // this object holds the folder
  InUse,        // another holder has it (this process or another)
  Unavailable,  // the lock file could not be opened or locked (a read-only folder, say): see problem()
};

class FolderLock {
 public:
  static constexpr const char* kFileName = "folder.lock";

  // Tries once, without waiting, to take the folder (which must exist). The lock file is made
  // when missing; a read-only folder that holds one already is locked through a read-only
  // descriptor. A symbolic link in its place is never followed.
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  FolderLockState state() const { return state_; }
  bool held() const { return state_ == FolderLockState::Held; }
  // The lock file's path.
  const std::string& path() const { return path_; }
  // Why the lock is unavailable (the system's message); empty otherwise.
  const std::string& problem() const { return problem_; }
  // Lets the folder go at once (the destructor does it otherwise).
  void Release();

 private:
  std::string path_;
  int fd_ = -1;
  FolderLockState state_ = FolderLockState::Unavailable;
  std::string problem_;
};

}  // namespace engine

#include "engine/services/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/services/Files.h"

namespace engine {

namespace {

int OpenLockFile(const std::string& path) {
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
  // A folder that cannot be written to may still hold the file: flock needs no write access.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | flags);
  return fd;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) : path_(Paths::Combine(folder, kFileName)) {
  fd_ = OpenLockFile(path_);
  if (fd_ < 0) {
    problem_ = std::strerror(errno);
    return;
  }
  int result;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = FolderLockState::Held;
    return;
  }
  const int error = errno;
  ::close(fd_);
  fd_ = -1;
  if (error == EWOULDBLOCK) {
    state_ = FolderLockState::InUse;
  } else {
    problem_ = std::strerror(error);
  }
}

FolderLock::~FolderLock() { Release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, FolderLockState::Unavailable)),
      problem_(std::move(other.problem_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, FolderLockState::Unavailable);
    problem_ = std::move(other.problem_);
  }
  return *this;
}

void FolderLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor of the open file drops the lock
  fd_ = -1;
  if (state_ == FolderLockState::Held) {
    state_ = FolderLockState::Unavailable;
    problem_ = "released";
  }
}

}  // namespace engine

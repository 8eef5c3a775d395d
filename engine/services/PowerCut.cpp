/*
 * Simulates a loss of power for the files under one root folder, by keeping in memory what would
 * have survived it. Begin takes the whole tree as durable; after that only Synced adds file
 * contents or folder entries to the picture. Step counts and logs the calls that touch the root
 * and raises FileError at the chosen one, after which further calls under the root fail too.
 * RestoreDurableImage then replaces the real contents of the root with the picture and ends the
 * mode. One process-wide Image behind a mutex holds all of this, and its two atomic flags let
 * calls return early while the mode is off.
 */
#include "engine/services/PowerCut.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/services/Files.h"

namespace engine {
namespace {

using Inode = std::pair<unsigned long long, unsigned long long>;  // device, inode number

// A file or folder as the durable image knows it. Identities are the image's own: a file the
// system removes and a new one it gives the same inode number are two nodes.
struct Node {
  bool isFolder = false;
  std::vector<std::uint8_t> data;      // a file's durable data
  // Names map to indexes into Image::nodes. A folder's entries and a file's data become durable
  // separately, so a synced file whose name no synced folder lists is not put back.
  std::map<std::string, int> entries;  // a folder's durable entries
  std::int64_t bornNs = 0;             // when the file was made (birth time, else last write)
  struct timespec lastWrite {};        // the last write time that goes with the durable data
};

struct Image {
  // Guards everything below. The two flags are atomic so that they can also be read without it.
  std::mutex mutex;
  std::atomic<bool> active{false};
  std::atomic<bool> cut{false};
  std::string root;
  int rootId = -1;
  // Only inodes that still exist belong here. Left erases the others, while their nodes stay
  // because a durable folder may still name them.
  std::map<Inode, int> ids;
  // A node's id is its index, so nodes are only appended until Reset clears them all.
  std::vector<Node> nodes;
  int steps = 0;
  // Counted from zero: 0 cuts at the first step.
  int cutAt = PowerCut::kNever;
  std::vector<std::string> log;
  bool endsWithRuntime = false;  // begun while a runtime was current
};

void Reset(Image& image);

// The end hook is registered once, on first use. It resets only an image begun under a runtime, so
// one begun without a runtime outlives the end of a later one.
Image& TheImage() {
  static Image image;
  static const bool resetWithRuntime = [] {
    Runtime::AddEndHook([] {
      std::lock_guard lock(image.mutex);
      if (image.endsWithRuntime) Reset(image);
    });
    return true;
  }();
  (void)resetWithRuntime;
  return image;
}

// Purely textual, so symbolic links are not resolved. With /home as the current folder,
// "x/../data/" becomes "/home/data"; the trailing slash has to go because UnderRoot compares whole
// strings.
std::string Normalized(const std::string& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  std::string out = (ec ? std::filesystem::path(path) : absolute).lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// The path relative to the root ("." for the root itself), or none when it lies outside.
std::optional<std::string> UnderRoot(const Image& image, const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::string normal = Normalized(path);
  if (normal == image.root) return std::string(".");
  // The character after the prefix must be a slash: with root /data, "/data/a" gives "a" but
  // "/database" gives none.
  if (normal.size() > image.root.size() && normal.compare(0, image.root.size(), image.root) == 0 &&
      normal[image.root.size()] == '/')
    return normal.substr(image.root.size() + 1);
  return std::nullopt;
}

std::int64_t Nanoseconds(const struct statx_timestamp& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct timespec Timespec(const struct statx_timestamp& t) {
  struct timespec out {};
  out.tv_sec = t.tv_sec;
  out.tv_nsec = t.tv_nsec;
  return out;
}

// The node of an inode, made on first sight.
int NodeOf(Image& image, const struct statx& stx) {
  // The device is built with makedev so that the pair equals the one InodeOf takes from lstat;
  // Left relies on that to find the entry.
  Inode inode{static_cast<unsigned long long>(makedev(stx.stx_dev_major, stx.stx_dev_minor)), stx.stx_ino};
  auto found = image.ids.find(inode);
  if (found != image.ids.end()) return found->second;
  // A new node starts with no data and no entries. A file first seen in a folder listing is
  // therefore restored empty unless it is synced itself.
  Node node;
  node.isFolder = S_ISDIR(stx.stx_mode);
  // Not every file system reports a birth time; the mask tells whether the field was filled.
  node.bornNs = Nanoseconds((stx.stx_mask & STATX_BTIME) ? stx.stx_btime : stx.stx_mtime);
  node.lastWrite = Timespec(stx.stx_mtime);
  image.nodes.push_back(std::move(node));
  const int id = static_cast<int>(image.nodes.size()) - 1;
  image.ids.emplace(inode, id);
  return id;
}

// Links are described as themselves, never followed. An empty name with AT_EMPTY_PATH describes
// the descriptor itself.
bool StatX(int dirFd, const char* name, int flags, struct statx& stx) {
  return ::statx(dirFd, name, flags | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &stx) == 0;
}

Inode InodeOf(const struct stat& st) {
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

std::vector<std::uint8_t> ReadAll(int fd) {
  // The writer's descriptor may be write-only: read through a descriptor of our own.
  int own = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
  if (own < 0) throw FileError(FileFailure::Io, "Power-cut image: could not read a synced file", {}, errno);
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[65536];
  off_t offset = 0;
  for (;;) {
    // pread keeps its own offset, and the separate open leaves the writer's file position alone.
    ssize_t n = ::pread(own, buffer, sizeof buffer, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, since close may overwrite errno.
      int error = errno;
      ::close(own);
      throw FileError(FileFailure::Io, "Power-cut image: could not read a synced file", {}, error);
    }
    if (n == 0) {
      ::close(own);
      return out;
    }
    out.insert(out.end(), buffer, buffer + n);
    offset += n;
  }
}

// The entries of an open folder: names of the files and folders in it and their nodes.
std::map<std::string, int> EntriesOf(Image& image, int folderFd) {
  std::map<std::string, int> entries;
  // closedir also closes the descriptor it was given, so it gets a duplicate and the caller keeps
  // folderFd. A duplicate shares the read position, hence the rewind before listing.
  int listFd = ::dup(folderFd);
  DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
  if (!dir) {
    if (listFd >= 0) ::close(listFd);
    throw FileError(FileFailure::Io, "Power-cut image: could not list a synced folder");
  }
  ::rewinddir(dir);
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct statx stx {};
    // An entry that disappeared since it was listed is skipped.
    if (!StatX(folderFd, name.c_str(), 0, stx)) continue;
    // Symbolic links, sockets and other special files are not part of the image and are not put
    // back.
    if (!S_ISDIR(stx.stx_mode) && !S_ISREG(stx.stx_mode)) continue;
    entries[name] = NodeOf(image, stx);
  }
  ::closedir(dir);
  return entries;
}

// Everything under a path is durable as it is now.
int TakeAsDurable(Image& image, const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) throw FileError(FileFailure::Io, "Power-cut image: could not open '" + path + "'", path, errno);
  struct statx stx {};
  if (!StatX(fd, "", AT_EMPTY_PATH, stx)) {
    ::close(fd);
    throw FileError(FileFailure::Io, "Power-cut image: could not read '" + path + "'", path, errno);
  }
  const int id = NodeOf(image, stx);
  if (S_ISDIR(stx.stx_mode)) {
    std::map<std::string, int> entries;
    try {
      entries = EntriesOf(image, fd);
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);
    // The folder's descriptor is closed by now, so a deep tree does not hold one open per level.
    for (auto& [name, child] : entries) TakeAsDurable(image, path + "/" + name);
    // Looked up by index only after the recursion, which may grow the vector and move its nodes.
    image.nodes[id].entries = std::move(entries);
  } else {
    try {
      image.nodes[id].data = ReadAll(fd);
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);
  }
  return id;
}

[[noreturn]] void RaiseCut(const std::string& what, const std::string& path) {
  throw FileError(FileFailure::Io, "Power cut at " + what + " '" + path + "'", path);
}

// The caller holds the mutex.
void Reset(Image& image) {
  image.active = false;
  image.cut = false;
  image.root.clear();
  image.rootId = -1;
  image.ids.clear();
  image.nodes.clear();
  image.steps = 0;
  image.cutAt = PowerCut::kNever;
  image.log.clear();
  image.endsWithRuntime = false;
}

// ---- Putting the durable image back ------------------------------------------------------

struct PlacedFile {
  int id;
  std::string path;
};

// Makes the folders at once but only collects the files, so that the caller can sort them before
// any is created.
void PlaceFolder(const Image& image, int folderId, const std::string& path, std::set<int>& placedFolders,
                 std::vector<PlacedFile>& files) {
  // A moved folder can be listed by both parents when only the new one was synced. Its contents go
  // to the name reached first, and the other name stays an empty folder.
  if (!placedFolders.insert(folderId).second) return;  // a folder reached twice is placed once
  for (const auto& [name, child] : image.nodes[folderId].entries) {
    const std::string childPath = path + "/" + name;
    if (image.nodes[child].isFolder) {
      if (::mkdir(childPath.c_str(), 0755) != 0 && errno != EEXIST)
        throw FileError(FileFailure::Io, "Power-cut image: could not make '" + childPath + "'", childPath, errno);
      PlaceFolder(image, child, childPath, placedFolders, files);
    } else {
      files.push_back({child, childPath});
    }
  }
}

void PlaceFile(const Node& node, const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw FileError(FileFailure::Io, "Power-cut image: could not write '" + path + "'", path, errno);
  std::size_t done = 0;
  while (done < node.data.size()) {
    ssize_t n = ::write(fd, node.data.data() + done, node.data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw FileError(FileFailure::Io, "Power-cut image: could not write '" + path + "'", path, errno);
    }
    // A write may take only part of the data; the loop goes on from there.
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Set after the writing, which would itself change the time. The access time is left as it is.
  struct timespec times[2] = {{0, UTIME_OMIT}, node.lastWrite};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

// ---- The mode ----------------------------------------------------------------------------

void PowerCut::Begin(const std::string& root, int cutAtStep) {
  Image& image = TheImage();
  std::lock_guard lock(image.mutex);
  Reset(image);
  image.root = Normalized(root);
  image.rootId = TakeAsDurable(image, image.root);
  image.cutAt = cutAtStep;
  image.endsWithRuntime = Runtime::HasCurrent();
  // Switched on last: if reading the tree throws, the mode stays off.
  image.active = true;
}

bool PowerCut::Active() { return TheImage().active.load(); }

int PowerCut::StepCount() {
  Image& image = TheImage();
  std::lock_guard lock(image.mutex);
  return image.steps;
}

std::vector<std::string> PowerCut::StepLog() {
  Image& image = TheImage();
  std::lock_guard lock(image.mutex);
  return image.log;
}

bool PowerCut::HasCut() { return TheImage().cut.load(); }

void PowerCut::RestoreDurableImage() {
  Image& image = TheImage();
  std::lock_guard lock(image.mutex);
  if (!image.active) throw FileError(FileFailure::Other, "No power-cut image to restore");
  image.cut = true;  // from here on nothing reaches the image any more
  std::error_code ec;
  // Only the contents are removed; the root folder itself stays.
  for (const auto& entry : std::filesystem::directory_iterator(image.root, ec)) {
    std::filesystem::remove_all(entry.path(), ec);
    if (ec) throw FileError(FileFailure::Io, "Power-cut image: could not clear '" + entry.path().string() + "'");
  }
  std::set<int> placedFolders;
  std::vector<PlacedFile> files;
  PlaceFolder(image, image.rootId, image.root, placedFolders, files);
  // Made in the order the files were first made, so that "newest first" by birth time holds.
  std::stable_sort(files.begin(), files.end(), [&](const PlacedFile& a, const PlacedFile& b) {
    // Equal birth times fall back to the id, the order in which the image first met the files.
    const Node& x = image.nodes[a.id];
    const Node& y = image.nodes[b.id];
    return x.bornNs != y.bornNs ? x.bornNs < y.bornNs : a.id < b.id;
  });
  std::map<int, std::string> placedAt;  // a file with two durable names (a hard link) is one file
  for (const PlacedFile& file : files) {
    auto first = placedAt.find(file.id);
    if (first != placedAt.end()) {
      if (::link(first->second.c_str(), file.path.c_str()) != 0)
        throw FileError(FileFailure::Io, "Power-cut image: could not link '" + file.path + "'", file.path, errno);
      continue;
    }
    PlaceFile(image.nodes[file.id], file.path);
    placedAt.emplace(file.id, file.path);
  }
  // Reached only on success. After an exception the image is kept and the mode stays cut, so the
  // restore can be called again.
  Reset(image);
}

void PowerCut::End() {
  Image& image = TheImage();
  std::lock_guard lock(image.mutex);
  Reset(image);
}

// ---- The file layer's side ---------------------------------------------------------------

namespace power_cut {

void Step(const char* call, const std::string& path, const std::string& otherPath) {
  Image& image = TheImage();
  if (!image.active.load()) return;
  std::lock_guard lock(image.mutex);
  // Checked again under the lock, because the mode may have ended since the first look.
  if (!image.active) return;
  auto first = UnderRoot(image, path);
  auto second = otherPath.empty() ? std::nullopt : UnderRoot(image, otherPath);
  // A call with two paths counts when either lies under the root.
  if (!first && !second) return;
  const std::string& failing = first ? path : otherPath;
  if (image.cut) RaiseCut(call, failing);
  // With root /data, the call "rename" from /data/a to /tmp/b is logged as "rename a -> /tmp/b".
  std::string entry = std::string(call) + " " + (first ? *first : path);
  if (!otherPath.empty()) entry += " -> " + (second ? *second : otherPath);
  image.log.push_back(std::move(entry));
  // With cutAt 2, steps 0 and 1 pass and the third call raises. That call is logged and counted,
  // so StepCount is then 3; later calls raise above and add nothing.
  if (image.steps++ == image.cutAt) {
    image.cut = true;
    RaiseCut(call, failing);
  }
}

void FailIfCut(const std::string& path) {
  Image& image = TheImage();
  if (!image.cut.load()) return;
  std::lock_guard lock(image.mutex);
  if (image.active && image.cut && UnderRoot(image, path)) RaiseCut("an operation after it", path);
}

// False only for a path under the root while the mode is active.
bool SyncReachesDevice(const std::string& path) {
  Image& image = TheImage();
  if (!image.active.load()) return true;
  std::lock_guard lock(image.mutex);
  return !image.active || !UnderRoot(image, path);
}

void Synced(int fd, const std::string& path) {
  Image& image = TheImage();
  if (!image.active.load()) return;
  std::lock_guard lock(image.mutex);
  // After the cut nothing more becomes durable.
  if (!image.active || image.cut || !UnderRoot(image, path)) return;
  struct statx stx {};
  if (!StatX(fd, "", AT_EMPTY_PATH, stx)) return;
  const int id = NodeOf(image, stx);
  if (S_ISDIR(stx.stx_mode)) {
    // Listed before the node is indexed, since listing may add nodes and move the vector.
    std::map<std::string, int> entries = EntriesOf(image, fd);
    image.nodes[id].entries = std::move(entries);
  } else {
    image.nodes[id].data = ReadAll(fd);
    image.nodes[id].lastWrite = Timespec(stx.stx_mtime);
  }
}

// Has to run while the path still exists, because the inodes are read from disk. Left takes the
// result once they are gone.
Leaving WhatLeaves(const std::string& path, bool wholeTree) {
  Leaving leaving;
  Image& image = TheImage();
  if (!image.active.load()) return leaving;
  {
    std::lock_guard lock(image.mutex);
    if (!image.active || !UnderRoot(image, path)) return leaving;
  }
  auto consider = [&](const std::string& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return;
    // A file with further hard links keeps its inode after losing this name, so it must keep its
    // node.
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink <= 1)) leaving.inodes.push_back(InodeOf(st));
  };
  consider(path);
  if (wholeTree) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      consider(it->path().string());
  }
  return leaving;
}

void Left(const Leaving& leaving) {
  if (leaving.inodes.empty()) return;
  Image& image = TheImage();
  std::lock_guard lock(image.mutex);
  if (!image.active || image.cut) return;
  // If the system reuses one of these inode numbers, NodeOf makes a fresh node and the old durable
  // data stays untouched.
  for (const Inode& inode : leaving.inodes) image.ids.erase(inode);
}

}  // namespace power_cut
}  // namespace engine

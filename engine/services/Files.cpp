/*
 * Does file and folder work through POSIX calls and raises failures as FileError, which carries a
 * coarse kind, the path and the errno value. Public calls that touch the disk pass a fault check,
 * usually before anything else, so a test can make them fail; the rules sit in one process-wide
 * registry behind a mutex. Steps that change the disk are announced to power_cut beforehand, and
 * syncs and vanished links are reported to it afterwards. Content and folder entries become
 * durable separately: a file is synced through its descriptor, a new or changed name through its
 * folder. WriteAtomic joins these parts: exclusive open, write, sync, close, then a rename that
 * syncs the folder.
 */
#include "engine/services/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <mutex>

#include "engine/core/Runtime.h"
#include "engine/services/PowerCut.h"
#include "engine/services/Utf.h"

namespace engine {
namespace {

constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;

// Supplies the operation's name for the default message of an injected fault. The "?" is reached
// just for a value outside the listed enumerators.
const char* OpName(FileOp op) {
  switch (op) {
    case FileOp::DirectoryExists:
      return "DirectoryExists";
    case FileOp::CreateDirectory:
      return "CreateDirectory";
    case FileOp::DeleteDirectory:
      return "DeleteDirectory";
    case FileOp::ListDirectory:
      return "ListDirectory";
    case FileOp::Exists:
      return "Exists";
    case FileOp::Length:
      return "Length";
    case FileOp::Times:
      return "Times";
    case FileOp::ReadText:
      return "ReadText";
    case FileOp::ReadBytes:
      return "ReadBytes";
    case FileOp::WriteText:
      return "WriteText";
    case FileOp::WriteBytes:
      return "WriteBytes";
    case FileOp::Copy:
      return "Copy";
    case FileOp::Move:
      return "Move";
    case FileOp::Rename:
      return "Rename";
    case FileOp::Delete:
      return "Delete";
    case FileOp::Open:
      return "Open";
    case FileOp::Write:
      return "Write";
    case FileOp::Sync:
      return "Sync";
    case FileOp::Close:
      return "Close";
    case FileOp::Replace:
      return "Replace";
    case FileOp::WriteAtomic:
      return "WriteAtomic";
    case FileOp::SyncDirectory:
      return "SyncDirectory";
  }
  return "?";
}

// Reduces errno to the few kinds callers branch on. What is not listed, such as ENOENT, ENOSPC or
// EISDIR, becomes Io; Fail also stores the number itself in the error for those who need the
// difference.
FileFailure KindOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return FileFailure::AccessDenied;
    case EOPNOTSUPP:
    case ENOSYS:
    case EXDEV:
      return FileFailure::NotSupported;
    case EINVAL:
    case EFAULT:
    case EBADF:
      return FileFailure::Other;
    default:
      return FileFailure::Io;
  }
}

// Takes the error as an argument because a cleanup call such as close(2) may overwrite errno.
// Callers that clean up first therefore save it before doing so.
[[noreturn]] void Fail(int error, const std::string& what, const std::string& path) {
  throw FileError(KindOf(error), what + " '" + path + "': " + std::strerror(error), path, error);
}

// ---- Fault registry ----------------------------------------------------------------------

struct FaultRegistry {
  // Guards both the rules and the counters, since a check changes the two together.
  std::mutex mutex;
  std::vector<FileFault> rules;
  // One counter per operation, indexed by the enumerator's value. The size relies on SyncDirectory
  // having the highest value: an operation numbered above it would index past the end.
  std::vector<int> triggered = std::vector<int>(static_cast<int>(FileOp::SyncDirectory) + 1, 0);
};

// Function-local statics give one registry for the process, built on first use and initialized
// once even when several threads arrive together.
FaultRegistry& Registry() {
  static FaultRegistry registry;
  // Rules and counts are for the runtime (or the test) that set them: forgotten when it ends.
  static const bool resetWithRuntime = [] {
    // Sits in the initializer of a static, so the hook is added once, however often Registry() is
    // called.
    Runtime::AddEndHook([] { FileFaults::Reset(); });
    return true;
  }();
  (void)resetWithRuntime;
  return registry;
}

// Without exactPath the rule's path is a plain substring: "save" hits both "/data/save.tmp" and
// "/data/saves/a". An empty substring hits every path.
bool PathMatches(const FileFault& rule, std::string_view path) {
  if (rule.exactPath) return path == rule.path;
  return path.find(rule.path) != std::string_view::npos;
}

// Runs the rules in the order they were added, and the first one that fires ends the call. With
// skip 1 and count 2, the first matching call passes, the second and third fail, and from then on
// the rule is spent. A negative count is not decremented, so such a rule keeps firing.
void CheckAny(FileOp op, std::initializer_list<std::string_view> paths) {
  // Comes before the rules, so if it throws, no skip, count or trigger counter has changed.
  for (auto p : paths) power_cut::FailIfCut(std::string(p));
  auto& reg = Registry();
  std::lock_guard lock(reg.mutex);
  for (auto& rule : reg.rules) {
    if (rule.op != op || rule.count == 0) continue;
    std::string_view hit;
    bool matched = false;
    // Stops at the first path that matches: a call with two matching paths uses up one skip or one
    // count, not two.
    for (auto p : paths)
      if (PathMatches(rule, p)) {
        hit = p;
        matched = true;
        break;
      }
    if (!matched) continue;
    // A skipped rule does not end the call; a later rule may still fire on it.
    if (rule.skip > 0) {
      --rule.skip;
      continue;
    }
    if (rule.count > 0) --rule.count;
    ++reg.triggered[static_cast<int>(op)];
    // _Exit runs no destructors and no exit handlers and need not flush stdio buffers, so the
    // process stops in the middle of the operation, much as if it had been killed.
    if (rule.stopProcess) std::_Exit(FileFaults::kStoppedExitCode);
    std::string message = rule.message.empty() ? std::string("Injected ") + OpName(op) + " failure" : rule.message;
    throw FileError(rule.kind, message + " '" + std::string(hit) + "'", std::string(hit));
  }
}

// Lets the existence queries, which return a bool, take part in fault injection: a FileError
// becomes the answer "not there". The rule still counts as triggered, and exceptions of other
// types pass through.
bool FaultAnswersFalse(FileOp op, const std::string& path) {
  try {
    CheckAny(op, {path});
    return false;
  } catch (const FileError&) {
    return true;
  }
}

// ---- Small POSIX helpers -------------------------------------------------------------------

std::string DirectoryOf(const std::string& path) {
  // A bare name such as "a.txt" has no directory part, and open(2) rejects an empty path, so the
  // current folder stands in for it.
  std::string dir = Paths::GetDirectoryName(path);
  return dir.empty() ? "." : dir;
}

// Makes the folder's entries durable (files and folders made, renamed or deleted in it). Until
// then a power cut may undo them, so a folder that cannot be opened or synced is a failure of
// the step that needed it, even though the entry itself has changed.
void SyncDirectory(const std::string& dir) {
  FileFaults::Check(FileOp::SyncDirectory, dir);
  power_cut::Step("fsync-folder", dir);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(errno, "Could not open the folder to sync it", dir);
  // When SyncReachesDevice answers false the fsync is left out, yet Synced is still called below.
  if (power_cut::SyncReachesDevice(dir) && ::fsync(fd) != 0) {
    // Saved before close(2), which may set errno itself. The same pattern recurs in the functions
    // below.
    int error = errno;
    ::close(fd);
    Fail(error, "Could not sync the folder", dir);
  }
  power_cut::Synced(fd, dir);
  ::close(fd);
}

// unlink(2) and rename(2), telling the power-cut image when a file's last link goes.
int Unlink(const std::string& path) {
  // Has to be asked before the unlink, while the path still leads to the file. Left is told
  // afterwards, and just when the call succeeded.
  auto leaving = power_cut::WhatLeaves(path);
  int result = ::unlink(path.c_str());
  if (result == 0) power_cut::Left(leaving);
  return result;
}

// The file that may lose its last link here is the one already at the target, not the source,
// which merely changes its name.
int RenameOver(const std::string& source, const std::string& target) {
  auto leaving = power_cut::WhatLeaves(target);
  int result = ::rename(source.c_str(), target.c_str());
  if (result == 0) power_cut::Left(leaving);
  return result;
}

// write(2) may accept less than it is given: of 10 bytes it may take 6, after which the loop
// offers the other 4. A signal before any byte was written just repeats the call. On failure the
// part already written stays, and the descriptor remains the caller's to close.
void WriteFully(int fd, const void* data, std::size_t size, const std::string& path) {
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "Could not write", path);
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Reads an open file to its end, or until `limit` bytes are read; `expected` sizes the first
// buffer. Closes the file (also when raising).
std::vector<std::uint8_t> ReadToEnd(int fd, std::size_t expected, std::size_t limit, const std::string& path) {
  // The extra byte lets the end be noticed without growing. For a file of 100000 bytes the buffer
  // is 100001: the file fills 100000, and the next read gets the last free byte and returns 0. The
  // limit caps even this first size.
  std::vector<std::uint8_t> out(std::min(limit, std::max<std::size_t>(expected + 1, 65536)));
  std::size_t filled = 0;
  for (;;) {
    if (filled == out.size()) {
      if (out.size() >= limit) break;
      // Doubles without overflowing or passing the limit. With a limit of 100001, a full buffer of
      // 65536 is over half, so it grows to 100001 and not to 131072.
      out.resize(out.size() > limit / 2 ? limit : out.size() * 2);
    }
    ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      Fail(error, "Could not read", path);
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Cuts off the unused tail of the buffer, so the size of the result is the number of bytes read.
  out.resize(filled);
  return out;
}

std::vector<std::uint8_t> ReadFully(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(errno, "Could not open", path);
  struct stat st {};
  // The size is a hint for the first buffer and nothing more. Files that are not regular may
  // report 0 or a meaningless size, and a regular file may change while it is read, so ReadToEnd
  // goes on until read(2) reports the end.
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  return ReadToEnd(fd, regular ? static_cast<std::size_t>(st.st_size) : 0, SIZE_MAX, path);
}

// Empties an existing file before the new content is written and does not sync, so a failure
// halfway leaves a short file. WriteAtomic is the call that keeps the old content until the new is
// complete.
void WriteWhole(const std::string& path, const void* data, std::size_t size, int extraFlags) {
  power_cut::Step("create", path);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | extraFlags, 0644);
  if (fd < 0) Fail(errno, "Could not create", path);
  try {
    WriteFully(fd, data, size, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  // Some file systems report a delayed write error at close, so its result counts as part of the
  // write.
  if (::close(fd) != 0) Fail(errno, "Could not close", path);
}

// Copies the content of `source` into a new or truncated `target`, optionally synced.
void CopyContents(const std::string& source, const std::string& target, bool exclusiveCreate, bool sync) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail(errno, "Could not open", source);
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    int error = errno ? errno : EISDIR;
    ::close(in);
    Fail(error, "Not a regular file", source);
  }
  struct stat tst {};
  // Compares device and inode, which also catches a link or another spelling of the same path.
  // Opening with O_TRUNC would otherwise empty the source before it had been read.
  if (::stat(target.c_str(), &tst) == 0 && tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) {
    ::close(in);
    throw FileError(FileFailure::Io, "Cannot copy a file onto itself '" + target + "'", target, 0);
  }
  // With O_EXCL an existing target makes the open fail with EEXIST and keeps its content.
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (exclusiveCreate ? O_EXCL : 0);
  try {
    // Step may throw, and at this point the source descriptor has no owner that would close it.
    power_cut::Step("create", target);
  } catch (...) {
    ::close(in);
    throw;
  }
  int out = ::open(target.c_str(), flags, 0644);
  if (out < 0) {
    int error = errno;
    ::close(in);
    Fail(error, "Could not create", target);
  }
  // WriteFully, Step and Fail can all throw in here, so both descriptors are closed in the
  // handler. A partly written target is left where it is.
  try {
    std::uint8_t buffer[65536];
    for (;;) {
      ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(errno, "Could not read", source);
      }
      if (n == 0) break;
      WriteFully(out, buffer, static_cast<std::size_t>(n), target);
    }
    // Covers the content alone. The target's name is durable once its folder is synced, which Move
    // and Replace do after their copy.
    if (sync) {
      power_cut::Step("fsync", target);
      if (power_cut::SyncReachesDevice(target) && ::fsync(out) != 0) Fail(errno, "Could not sync", target);
      power_cut::Synced(out, target);
    }
  } catch (...) {
    ::close(in);
    ::close(out);
    throw;
  }
  ::close(in);
  if (::close(out) != 0) Fail(errno, "Could not close", target);
}

// Follows symbolic links and accepts regular files alone; anything else is reported as EISDIR. The
// creation time is requested, but the file system may not supply it, so a reader of stx_btime has
// to test stx_mask first.
struct statx StatX(const std::string& path) {
  struct statx stx {};
  if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0)
    Fail(errno, "Could not read the file's attributes", path);
  if (!S_ISREG(stx.stx_mode)) Fail(EISDIR, "Not a regular file", path);
  return stx;
}

// Ticks are 100 ns long, hence the division. One second and 500 ns after the Unix epoch gives
// 621355968000000000 + 10000000 + 5 = 621355968010000005.
std::int64_t ToTicks(const struct statx_timestamp& t) {
  return kUnixEpochTicks + static_cast<std::int64_t>(t.tv_sec) * kTicksPerSecond + t.tv_nsec / 100;
}

// Trailing slashes go first, because GetDirectoryName cuts at the last slash: "/a/b/" would give
// "/a/b", the folder itself, instead of "/a". The root stays "/", and a bare name gives an empty
// string.
std::string GetParent(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return Paths::GetDirectoryName(path);
}

// Uses the overload with an error code so that a failure becomes a FileError and not a
// filesystem_error. Part of the tree may be gone by then.
void RemoveTree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  if (ec) Fail(ec.value(), "Could not delete the folder", path);
}

// Names directly in a folder, sorted ordinally, with whether each is a folder (links followed).
std::vector<std::pair<std::string, bool>> ListEntries(const std::string& path) {
  std::vector<std::pair<std::string, bool>> out;
  DIR* dir = ::opendir(path.c_str());
  if (!dir) Fail(errno, "Could not list the folder", path);
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::stat(Paths::Combine(path, name).c_str(), &st) != 0) continue;  // vanished or dangling
    // Entries that are neither folder nor regular file, such as sockets or FIFOs, are left out of
    // the list.
    if (S_ISDIR(st.st_mode))
      out.emplace_back(std::move(name), true);
    else if (S_ISREG(st.st_mode))
      out.emplace_back(std::move(name), false);
  }
  ::closedir(dir);
  // readdir(3) promises no order; sorting makes the result the same on every run for the same
  // names.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// ---- Errors ------------------------------------------------------------------------------

const char* FileFailureName(FileFailure kind) {
  switch (kind) {
    case FileFailure::Io:
      return "IOError";
    case FileFailure::AccessDenied:
      return "AccessDenied";
    case FileFailure::NotSupported:
      return "NotSupported";
    case FileFailure::Other:
      return "Other";
  }
  return "Other";
}

FileError::FileError(FileFailure kind, std::string message, std::string path, int errorNumber)
    : std::runtime_error(std::move(message)), kind_(kind), path_(std::move(path)), errorNumber_(errorNumber) {}

// ---- Faults ------------------------------------------------------------------------------

void FileFaults::Inject(FileOp op, std::string pathPart, FileFailure kind, int count) {
  // Leaves exactPath, skip, message and stopProcess at the defaults of FileFault. Use Add for a
  // rule that needs any of them.
  FileFault fault;
  fault.op = op;
  fault.path = std::move(pathPart);
  fault.kind = kind;
  fault.count = count;
  Add(std::move(fault));
}

void FileFaults::Add(FileFault fault) {
  auto& reg = Registry();
  std::lock_guard lock(reg.mutex);
  reg.rules.push_back(std::move(fault));
}

void FileFaults::Reset() {
  auto& reg = Registry();
  std::lock_guard lock(reg.mutex);
  reg.rules.clear();
  // Zeroed and not cleared, because the counters are indexed by operation without a bounds check.
  std::fill(reg.triggered.begin(), reg.triggered.end(), 0);
}

// Counts rules that fired, including those an existence query turned into false; matches used up
// by skip are not counted.
int FileFaults::TriggeredCount() {
  auto& reg = Registry();
  std::lock_guard lock(reg.mutex);
  int total = 0;
  for (int n : reg.triggered) total += n;
  return total;
}

int FileFaults::TriggeredCount(FileOp op) {
  auto& reg = Registry();
  std::lock_guard lock(reg.mutex);
  return reg.triggered[static_cast<int>(op)];
}

void FileFaults::Check(FileOp op, std::string_view path) { CheckAny(op, {path}); }
// For operations on two files: a rule matching either path fires, at most once per call.
void FileFaults::Check(FileOp op, std::string_view path, std::string_view otherPath) {
  CheckAny(op, {path, otherPath});
}

// ---- Paths -------------------------------------------------------------------------------

std::string Paths::PersistentDataPath() { return Runtime::Current().persistentDataPath(); }
std::string Paths::DataPath() { return Runtime::Current().dataPath(); }

// Joins with exactly one slash: "/data/" and "/a" give "/data/a", and "/" with "a" gives "/a". A
// leading slash on the second part does not make it replace the first. If one part is empty, the
// other is returned unchanged.
std::string Paths::Combine(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  while (!a.empty() && a.back() == '/') a.remove_suffix(1);
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  std::string out;
  out.reserve(a.size() + 1 + b.size());
  out.append(a).push_back('/');
  out.append(b);
  return out;
}

std::string Paths::Combine(std::string_view a, std::string_view b, std::string_view c) {
  return Combine(Combine(a, b), c);
}

// A path that ends in a slash has an empty file name: "a/b/" gives "".
std::string Paths::GetFileName(std::string_view path) {
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Cuts at the last dot, so "a.tar.gz" gives "a.tar" and ".hidden" gives an empty string.
std::string Paths::GetFileNameWithoutExtension(std::string_view path) {
  std::string name = GetFileName(path);
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The result includes the dot. Going through GetFileName keeps dots in folder names out of it:
// "dir.d/file" has no extension. Neither has "name.", where nothing follows the dot.
std::string Paths::GetExtension(std::string_view path) {
  std::string name = GetFileName(path);
  auto dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 == name.size()) return {};
  return name.substr(dot);
}

std::string Paths::GetDirectoryName(std::string_view path) {
  auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  // The root's slash is part of the name, so "/a" gives "/" and not an empty string, which stands
  // for "no folder given".
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

// ---- Directories -------------------------------------------------------------------------

bool Directories::Exists(const std::string& path) {
  if (FaultAnswersFalse(FileOp::DirectoryExists, path)) return false;
  struct stat st {};
  // Follows links, and a failing stat means false whatever the reason, a denied permission
  // included.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes missing parents first. For "/data/a/b" with "/data" present, the nested call makes and
// syncs "/data/a" before "b" is made in it. Nested calls go through the fault check too, so one
// call from outside can use up several counts of a rule.
void Directories::Create(const std::string& path) {
  FileFaults::Check(FileOp::CreateDirectory, path);
  if (path.empty()) throw FileError(FileFailure::Other, "Empty folder path", path);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return;
    Fail(ENOTDIR, "A file is in the way of the folder", path);
  }
  std::string parent = GetParent(path);
  // The recursion ends at a folder that exists, at the root, which is its own parent, or at a
  // relative name without a parent.
  if (!parent.empty() && parent != path) Create(parent);
  power_cut::Step("mkdir", path);
  const bool made = ::mkdir(path.c_str(), 0755) == 0;
  // EEXIST means that another creator came between the stat above and this mkdir, which is
  // accepted.
  if (!made && errno != EEXIST) Fail(errno, "Could not create the folder", path);
  // The new folder is durable once its parent is synced (also one another creator just made: it
  // may not have synced it yet). Without that a power cut takes the folder and every file in it.
  try {
    SyncDirectory(parent.empty() ? "." : parent);
  } catch (const FileError&) {
    // Taken away again, so that the next attempt makes it and syncs it anew: a later write into
    // a folder that merely exists would be confirmed without being durable.
    if (made) {
      auto leaving = power_cut::WhatLeaves(path);
      // rmdir(2) takes an empty folder and nothing else, so the folder stays if someone has
      // already put a file into it. Its result does not replace the sync error, which is what the
      // caller gets.
      if (::rmdir(path.c_str()) == 0) power_cut::Left(leaving);
    }
    throw;
  }
}

void Directories::Delete(const std::string& path) {
  FileFaults::Check(FileOp::DeleteDirectory, path);
  struct stat st {};
  // lstat does not follow links: a link to a folder is refused with ENOTDIR, and the folder it
  // leads to is not touched.
  if (::lstat(path.c_str(), &st) != 0) Fail(errno, "Could not delete the folder", path);
  if (!S_ISDIR(st.st_mode)) Fail(ENOTDIR, "Could not delete the folder", path);
  power_cut::Step("rmtree", path);
  // Collected before the tree is removed, and passed to Left just when RemoveTree did not throw.
  // The parent folder is not synced here.
  auto leaving = power_cut::WhatLeaves(path, true);
  RemoveTree(path);
  power_cut::Left(leaving);
}

// The pattern is tested against the bare name, while the results carry the folder's path in front.
// They come in the order of ListEntries, and subfolders are not searched.
std::vector<std::string> Directories::GetFiles(const std::string& path, std::string_view pattern) {
  FileFaults::Check(FileOp::ListDirectory, path);
  std::vector<std::string> out;
  for (auto& [name, isDir] : ListEntries(path))
    if (!isDir && MatchesPattern(name, pattern)) out.push_back(Paths::Combine(path, name));
  return out;
}

std::vector<std::string> Directories::GetDirectories(const std::string& path) {
  FileFaults::Check(FileOp::ListDirectory, path);
  std::vector<std::string> out;
  for (auto& [name, isDir] : ListEntries(path))
    if (isDir) out.push_back(Paths::Combine(path, name));
  return out;
}

// For use after calls that change entries without syncing them, such as RenameUnsynced and the two
// Delete methods.
void Directories::Sync(const std::string& path) { SyncDirectory(path.empty() ? "." : path); }

// The whole name has to match, byte by byte and with case: '*' stands for any run, also an empty
// one, and '?' for one byte, so a character of several UTF-8 bytes needs several. For "save1.dat"
// and "*.dat" the star first takes nothing, then one byte more at each mismatch until it covers
// "save1" and the rest fits.
bool Directories::MatchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy match with backtracking to the last '*'.
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // Lets the last star take one more byte and tries the rest of the pattern again from there.
      // Earlier stars need no retry, since a longer run for them can be made up by the last one.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// ---- Files -------------------------------------------------------------------------------

bool Files::Exists(const std::string& path) {
  if (FaultAnswersFalse(FileOp::Exists, path)) return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t Files::Length(const std::string& path) {
  FileFaults::Check(FileOp::Length, path);
  return static_cast<std::int64_t>(StatX(path).stx_size);
}

std::int64_t Files::GetLastWriteTimeUtc(const std::string& path) {
  FileFaults::Check(FileOp::Times, path);
  return ToTicks(StatX(path).stx_mtime);
}

std::int64_t Files::GetCreationTimeUtc(const std::string& path) {
  FileFaults::Check(FileOp::Times, path);
  auto stx = StatX(path);
  // Not every file system records a creation time. The mask tells whether this one did; if not,
  // the last write time is returned.
  return ToTicks((stx.stx_mask & STATX_BTIME) ? stx.stx_btime : stx.stx_mtime);
}

namespace {

std::string TextOfFileBytes(const std::vector<std::uint8_t>& bytes) {
  std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Removes one leading UTF-8 byte order mark, so that text written with byteOrderMark reads back
  // without it.
  if (view.size() >= 3 && view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
  return SanitizeUtf8(view);
}

}  // namespace

std::string Files::ReadAllText(const std::string& path) {
  FileFaults::Check(FileOp::ReadText, path);
  return TextOfFileBytes(ReadFully(path));
}

std::optional<std::string> Files::ReadBoundedText(const std::string& path, std::size_t maxBytes,
                                                  std::string* refusal) {
  FileFaults::Check(FileOp::ReadText, path);
  // ReadBoundedBytes makes its own fault check, so a rule for ReadBytes can fail this call as well
  // as one for ReadText. The limit applies to the bytes in the file, including a byte order mark.
  const auto bytes = ReadBoundedBytes(path, maxBytes, refusal);
  if (!bytes) return std::nullopt;
  return TextOfFileBytes(*bytes);
}

std::vector<std::uint8_t> Files::ReadAllBytes(const std::string& path) {
  FileFaults::Check(FileOp::ReadBytes, path);
  return ReadFully(path);
}

// Two outcomes besides success: a file of the wrong type or size is refused with no value and a
// reason, while a failing system call raises FileError. The refusal pointer may be null and is
// left untouched on success.
std::optional<std::vector<std::uint8_t>> Files::ReadBoundedBytes(const std::string& path, std::size_t maxBytes,
                                                                  std::string* refusal) {
  FileFaults::Check(FileOp::ReadBytes, path);
  auto refuse = [&](std::string reason) -> std::optional<std::vector<std::uint8_t>> {
    if (refusal) *refusal = std::move(reason);
    return std::nullopt;
  };
  // Not blocking: opening a FIFO for reading would otherwise wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) Fail(errno, "Could not open", path);
  struct stat st {};
  // Asks about the open descriptor and not the path, so the file that is checked is the one that
  // is read, even if the name is given to another file meanwhile.
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    ::close(fd);
    Fail(error, "Could not read", path);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse("not a regular file");
  }
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  // Refuses by the reported size before any buffer is allocated.
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return refuse(tooLarge);
  }
  // One byte more than allowed: a file that grew since is refused, not cut.
  std::vector<std::uint8_t> out = ReadToEnd(fd, static_cast<std::size_t>(st.st_size), maxBytes + 1, path);
  // With a limit of 100, a file that had 100 bytes at the check and has 120 now is read up to 101
  // bytes and refused.
  if (out.size() > maxBytes) return refuse(tooLarge);
  return out;
}

void Files::WriteAllText(const std::string& path, std::string_view text, bool byteOrderMark) {
  FileFaults::Check(FileOp::WriteText, path);
  // Without a mark the text goes out directly; with one a copy is built first, so that mark and
  // text pass through a single WriteWhole.
  if (!byteOrderMark) return WriteWhole(path, text.data(), text.size(), 0);
  std::string withMark = "\xEF\xBB\xBF";
  withMark.append(text);
  WriteWhole(path, withMark.data(), withMark.size(), 0);
}

void Files::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  WriteAllBytes(path, bytes.data(), bytes.size());
}

void Files::WriteAllBytes(const std::string& path, const void* data, std::size_t size) {
  FileFaults::Check(FileOp::WriteBytes, path);
  WriteWhole(path, data, size, 0);
}

void Files::Copy(const std::string& source, const std::string& target, bool overwrite) {
  FileFaults::Check(FileOp::Copy, source, target);
  // Without overwrite the target must not exist yet. The copy is not synced.
  CopyContents(source, target, !overwrite, false);
}

// Does not replace an existing target, in contrast to Rename; each of the three ways below fails
// if the target is there.
void Files::Move(const std::string& source, const std::string& target) {
  FileFaults::Check(FileOp::Move, source, target);
  struct stat st {};
  if (::stat(source.c_str(), &st) != 0) Fail(errno, "Could not move", source);
  if (!S_ISREG(st.st_mode)) Fail(EISDIR, "Could not move", source);
  power_cut::Step("rename", source, target);
  // The kernel checks for the target and renames in one step, so a file that appears there at the
  // last moment is not overwritten.
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    int error = errno;
    if (error == EXDEV) {
      // Another file system: copy, then remove the original.
      CopyContents(source, target, true, true);
      // If removing the source fails, the complete copy stays at the target and both files exist.
      power_cut::Step("unlink", source);
      if (Unlink(source) != 0) Fail(errno, "Could not remove the moved file", source);
    } else if (error == EINVAL || error == ENOSYS) {
      // No atomic no-replace rename here: a hard link fails on an existing target just the same.
      power_cut::Step("link", source, target);
      if (::link(source.c_str(), target.c_str()) != 0) Fail(errno, "Could not move to", target);
      power_cut::Step("unlink", source);
      if (Unlink(source) != 0) Fail(errno, "Could not remove the moved file", source);
    } else {
      Fail(error, "Could not move to", target);
    }
  }
  // The target's folder comes first, so the new name is durable before the removal of the old one
  // is synced. Within one folder a single sync covers both.
  SyncDirectory(DirectoryOf(target));
  if (DirectoryOf(source) != DirectoryOf(target)) SyncDirectory(DirectoryOf(source));
}

// Replaces an existing target in one step. If a folder sync fails the call raises, although the
// file already has its new name.
void Files::Rename(const std::string& source, const std::string& target) {
  FileFaults::Check(FileOp::Rename, source, target);
  power_cut::Step("rename", source, target);
  if (RenameOver(source, target) != 0) Fail(errno, "Could not rename to", target);
  SyncDirectory(DirectoryOf(target));
  if (DirectoryOf(source) != DirectoryOf(target)) SyncDirectory(DirectoryOf(source));
}

// Leaves the folder sync to the caller, so several renames in one folder can share a single
// Directories::Sync. Until then a power cut may undo them. It answers to the same fault rules as
// Rename.
void Files::RenameUnsynced(const std::string& source, const std::string& target) {
  FileFaults::Check(FileOp::Rename, source, target);
  power_cut::Step("rename", source, target);
  if (RenameOver(source, target) != 0) Fail(errno, "Could not rename to", target);
}

void Files::Delete(const std::string& path) {
  FileFaults::Check(FileOp::Delete, path);
  power_cut::Step("unlink", path);
  // A file that is already gone counts as deleted. The folder is not synced, so the removal is not
  // yet durable.
  if (Unlink(path) != 0 && errno != ENOENT) Fail(errno, "Could not delete", path);
}

FileStream Files::OpenExclusive(const std::string& path) {
  FileFaults::Check(FileOp::Open, path);
  power_cut::Step("open", path);
  // Not O_TRUNC: the content may belong to the writer holding the lock; truncate once ours.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail(errno, "Could not open for writing", path);
  // The lock is advisory: it holds off others that also use flock, such as a second OpenExclusive
  // on this path, and not a plain open. It lasts until the stream closes the descriptor. LOCK_NB
  // makes a busy file fail at once instead of waiting.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
      throw FileError(FileFailure::Io, "File is in use by another writer '" + path + "'", path, error);
    Fail(error, "Could not lock", path);
  }
  if (::ftruncate(fd, 0) != 0) {
    int error = errno;
    ::close(fd);
    Fail(error, "Could not truncate", path);
  }
  // From here the stream owns the descriptor and, with it, the lock.
  return FileStream(fd, path);
}

// Puts source in the place of target and, if backup is not empty, keeps the old content under that
// name. The type and name checks come before the first change, so a wrong argument leaves the
// files as they were.
void Files::Replace(const std::string& source, const std::string& target, const std::string& backup) {
  CheckAny(FileOp::Replace, {source, target, backup});
  struct stat st {};
  if (::stat(source.c_str(), &st) != 0) Fail(errno, "Replacement file missing", source);
  if (!S_ISREG(st.st_mode)) Fail(EISDIR, "Replacement is not a file", source);
  if (::stat(target.c_str(), &st) != 0) Fail(errno, "File to replace missing", target);
  if (!S_ISREG(st.st_mode)) Fail(EISDIR, "File to replace is not a file", target);
  if (!backup.empty() && (backup == source || backup == target))
    throw FileError(FileFailure::Other, "Backup name must differ from both files '" + backup + "'", backup);

  bool madeBackup = false;
  if (!backup.empty()) {
    power_cut::Step("unlink", backup);
    // link(2) fails on an existing name, so an earlier backup has to go first.
    if (Unlink(backup) != 0 && errno != ENOENT) Fail(errno, "Could not remove the old backup", backup);
    power_cut::Step("link", target, backup);
    // A hard link gives the old content a second name without copying, and the target keeps its
    // own name until the rename, so there is no moment without a file at target.
    if (::link(target.c_str(), backup.c_str()) != 0) {
      int error = errno;
      // These errors mean that a hard link cannot be made here, for instance across file systems
      // or with too many links; a synced copy is used instead. Other errors end the call before
      // target has changed.
      if (error != EPERM && error != EOPNOTSUPP && error != EXDEV && error != EMLINK && error != ENOSYS)
        Fail(error, "Could not keep the backup", backup);
      CopyContents(target, backup, true, true);
    }
    madeBackup = true;
  }
  power_cut::Step("rename", source, target);
  if (RenameOver(source, target) != 0) {
    // Kept before Unlink, which may change errno. The backup just made goes again, since target
    // still holds the old content.
    int error = errno;
    if (madeBackup) Unlink(backup);
    Fail(error, "Could not replace", target);
  }
  std::string targetDir = DirectoryOf(target);
  SyncDirectory(targetDir);
  if (DirectoryOf(source) != targetDir) SyncDirectory(DirectoryOf(source));
  // Each further folder is synced just when it differs from the target's, which has been done
  // already.
  if (madeBackup && DirectoryOf(backup) != targetDir) SyncDirectory(DirectoryOf(backup));
}

void Files::WriteAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  WriteAtomic(path, bytes.data(), bytes.size());
}

void Files::WriteAtomic(const std::string& path, const void* data, std::size_t size) {
  FileFaults::Check(FileOp::WriteAtomic, path);
  // In the same folder as the target, so the rename stays within one file system under normal
  // conditions.
  const std::string temp = path + ".tmp";
  FileStream stream = OpenExclusive(temp);  // a failure here leaves another writer's file alone
  try {
    stream.Write(data, size);
    // The content has to reach the disk before the rename. Otherwise a power cut could leave the
    // new name on an empty or partial file, with the old content lost.
    stream.Sync();
    stream.Close();
    Rename(temp, path);
  } catch (...) {
    // Assigning an empty stream closes the descriptor if it is still open. The result of Unlink is
    // ignored so that the first error is the one raised; if the rename had succeeded and just its
    // folder sync failed, there is no temporary file left and path already has the new content.
    stream = FileStream();
    Unlink(temp);
    throw;
  }
}

// ---- FileStream --------------------------------------------------------------------------

FileStream::~FileStream() {
  // A destructor cannot report an error from close(2); call Close first where that matters.
  if (fd_ >= 0) ::close(fd_);
}

// The moved-from stream gets -1, so the descriptor has one owner. Write and Sync refuse such a
// stream, and Close ignores it.
FileStream::FileStream(FileStream&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

FileStream& FileStream::operator=(FileStream&& other) noexcept {
  if (this != &other) {
    // Closes the file held so far, and so gives up its lock, before taking over the other.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

void FileStream::Write(const void* data, std::size_t size) {
  if (fd_ < 0) throw FileError(FileFailure::Other, "Write to a closed file '" + path_ + "'", path_);
  FileFaults::Check(FileOp::Write, path_);
  power_cut::Step("write", path_);
  // Continues at the descriptor's current position, so successive writes follow one another in the
  // file.
  WriteFully(fd_, data, size, path_);
}

// Has to come before Close, because it needs the open descriptor.
void FileStream::Sync() {
  if (fd_ < 0) throw FileError(FileFailure::Other, "Sync of a closed file '" + path_ + "'", path_);
  FileFaults::Check(FileOp::Sync, path_);
  power_cut::Step("fsync", path_);
  if (power_cut::SyncReachesDevice(path_) && ::fsync(fd_) != 0) Fail(errno, "Could not sync", path_);
  power_cut::Synced(fd_, path_);
}

void FileStream::Close() {
  // A second Close, or one on an empty stream, does nothing and raises nothing.
  if (fd_ < 0) return;
  int result = ::close(fd_);
  int error = errno;
  // Cleared before anything below can throw. Otherwise the destructor would close the number
  // again, and it might belong to another file by then.
  fd_ = -1;
  // Checked after the real close, so an injected failure does not leave the descriptor open.
  FileFaults::Check(FileOp::Close, path_);
  power_cut::Step("close", path_);
  if (result != 0) Fail(error, "Could not close", path_);
}

}  // namespace engine

#pragma once
// File system services: paths, directories, files, exclusive flushed writes and the atomic
// replace the save writer is built on, with fault injection for tests.
//
// Error style: every operation that can fail raises engine::FileError, which carries a
// FileFailure kind (Io, AccessDenied, NotSupported, Other), the path and the system error
// number. Queries that answer a question (Files::Exists, Directories::Exists) never raise.
// Paths are UTF-8 text; the separator is '/'. Every operation except the data folders of Paths
// may run on any thread (the background save writer uses them).
//
// Times are date ticks (100 ns since 1 January of year 1), UTC.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FileFailure {
  Io = 0,            // the operation failed on the device or the entry was missing or in the way
  AccessDenied = 1,  // permissions, read-only file system
  NotSupported = 2,  // the file system cannot do it (hard links, rename across devices)
  Other = 3,         // anything else (invalid arguments)
};

// Short name of a failure kind for messages: "IOError", "AccessDenied", "NotSupported", "Other".
const char* FileFailureName(FileFailure kind);

class FileError : public std::runtime_error {
 public:
  FileError(FileFailure kind, std::string message, std::string path = {}, int errorNumber = 0);
  FileFailure kind() const { return kind_; }
  const std::string& path() const { return path_; }
  int errorNumber() const { return errorNumber_; }  // errno, 0 for injected or logical failures

 private:
  FileFailure kind_;
  std::string path_;
  int errorNumber_;
};

// Operations that fault injection can fail, one per public operation below.
enum class FileOp {
  DirectoryExists,
  CreateDirectory,
  DeleteDirectory,
  ListDirectory,
  Exists,
  Length,
  Times,  // last write and creation time
  ReadText,
  ReadBytes,
  WriteText,
  WriteBytes,
  Copy,
  Move,
  Rename,
  Delete,
  Open,
  Write,
  Sync,
  Close,
  Replace,
  WriteAtomic,
  SyncDirectory,  // the folder sync that makes created, renamed and deleted entries durable
};

// Test hook: makes chosen operations fail. A rule matches an operation when its FileOp is the
// same and its path text is contained in (or, with exactPath, equal to) any path the operation
// touches. Each match uses one of the rule's `count` failures (negative: fails forever) after
// first letting `skip` matches pass. An operation that answers a question (Exists) answers false
// instead of raising. Thread-safe: the background save writer runs on its own thread. Rules and
// counts are forgotten when a runtime ends (rules added between runtimes hold for the next one).
struct FileFault {
  FileOp op = FileOp::Write;
  std::string path;
  FileFailure kind = FileFailure::Io;
  int count = 1;
  int skip = 0;
  bool exactPath = false;
  std::string message;  // default: "Injected <op> failure"
  // Instead of failing, the process ends at once with FileFaults::kStoppedExitCode, before the
  // operation runs: what a process killed at that step leaves behind (run it in a child process).
  bool stopProcess = false;
};

class FileFaults {
 public:
  static constexpr int kStoppedExitCode = 86;
  static void Inject(FileOp op, std::string pathPart, FileFailure kind = FileFailure::Io, int count = 1);
  static void Add(FileFault fault);
  static void Reset();
  // Failures raised so far (all rules), for tests that check a step really was reached.
  static int TriggeredCount();
  static int TriggeredCount(FileOp op);
  // Raises the injected failure for `op` on `path` when a rule matches (used by the operations
  // below; also by helpers built on them that add steps of their own).
  static void Check(FileOp op, std::string_view path);
  static void Check(FileOp op, std::string_view path, std::string_view otherPath);
};

struct Paths {
  // The persistent data folder and the application's own data folder of the current runtime.
  static std::string PersistentDataPath();
  static std::string DataPath();
  // Joins with exactly one '/' between the parts (separators at the seam are merged); an empty
  // part adds nothing.
  static std::string Combine(std::string_view a, std::string_view b);
  static std::string Combine(std::string_view a, std::string_view b, std::string_view c);
  // "Saves/Hero.save.tmp": file name "Hero.save.tmp", without extension "Hero.save", extension
  // ".tmp", directory "Saves". No extension gives ""; a path without folder has directory "".
  static std::string GetFileName(std::string_view path);
  static std::string GetFileNameWithoutExtension(std::string_view path);
  static std::string GetExtension(std::string_view path);
  static std::string GetDirectoryName(std::string_view path);
};

struct Directories {
  static bool Exists(const std::string& path);
  // Creates the folder and its missing parents; an existing folder is fine. Each folder made is
  // made durable by a sync of its parent; when that sync fails the folder is removed again and
  // the failure raised with its kind.
  static void Create(const std::string& path);
  // Deletes the folder with everything in it; a missing folder is an Io failure.
  static void Delete(const std::string& path);
  // Full paths of the regular files directly in the folder whose name matches `pattern`, sorted
  // ordinally. The pattern matches the whole name: '*' is any run of characters, '?' one
  // character, so "*.save" takes "a.save" but never "a.save.tmp". A missing folder is Io.
  static std::vector<std::string> GetFiles(const std::string& path, std::string_view pattern = "*");
  // Full paths of the folders directly in the folder, sorted ordinally.
  static std::vector<std::string> GetDirectories(const std::string& path);
  static bool MatchesPattern(std::string_view name, std::string_view pattern);
  // fsync of the folder: makes what was made, renamed or deleted in it durable. Files::Delete
  // does not sync, so a clean-up deletes its files and then syncs their folder once. A folder
  // that cannot be opened or synced raises with the failure's kind.
  static void Sync(const std::string& path);
};

class FileStream;

struct Files {
  static bool Exists(const std::string& path);  // a regular file
  static std::int64_t Length(const std::string& path);
  static std::int64_t GetLastWriteTimeUtc(const std::string& path);
  // The file's birth time where the file system keeps one; otherwise its last write time, which
  // keeps "newest first" right for files that are written once (backups, copies).
  static std::int64_t GetCreationTimeUtc(const std::string& path);

  // UTF-8 text; a leading byte-order mark is skipped and every invalid byte sequence becomes
  // U+FFFD (one per maximal invalid subpart).
  static std::string ReadAllText(const std::string& path);
  static std::vector<std::uint8_t> ReadAllBytes(const std::string& path);
  // The bytes of a file that must be small and ordinary (a settings file, a preference store, a
  // cached picture): none, with the reason in `refusal`, when the path is no regular file (a
  // FIFO, a device, a folder: never opened for reading in a way that can block) or holds more
  // than maxBytes; the size is judged before anything is read and no more than maxBytes + 1
  // bytes are ever read. Raises FileError when it cannot be opened or read.
  static std::optional<std::vector<std::uint8_t>> ReadBoundedBytes(const std::string& path, std::size_t maxBytes,
                                                                   std::string* refusal = nullptr);
  // The same read as text, as ReadAllText gives it.
  static std::optional<std::string> ReadBoundedText(const std::string& path, std::size_t maxBytes,
                                                    std::string* refusal = nullptr);
  // Create or truncate; the text's bytes as given, with EF BB BF before them on request.
  static void WriteAllText(const std::string& path, std::string_view text, bool byteOrderMark = false);
  static void WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
  static void WriteAllBytes(const std::string& path, const void* data, std::size_t size);
  static void Copy(const std::string& source, const std::string& target, bool overwrite = false);
  // Moves a file; fails (Io) when the target exists. The folders are synced after the rename;
  // when a folder cannot be opened or synced the move fails with the sync's kind (the file has
  // moved, but a power cut may undo it).
  static void Move(const std::string& source, const std::string& target);
  // rename(2): moves a file over any existing target in one step; the folders are synced after it,
  // and a failed folder sync fails the rename as for Move.
  static void Rename(const std::string& source, const std::string& target);
  // rename(2) without the folder sync: the new name survives a killed process, not a power cut.
  // For small notes whose loss only costs a shortcut.
  static void RenameUnsynced(const std::string& source, const std::string& target);
  // Deleting a file that does not exist is no failure. The folder is not synced (see
  // Directories::Sync): a power cut may bring the file back until it is.
  static void Delete(const std::string& path);

  // Creates or truncates the file for writing; no other exclusive opener may hold it meanwhile
  // (a second opener fails with Io instead of mixing contents).
  static FileStream OpenExclusive(const std::string& path);

  // Replaces `target` by `source` in one rename(2): `source` is gone afterwards and the previous
  // target is kept as `backup` (a hard link, or a copy where links are not supported), unless
  // `backup` is empty. Both files must exist and share a file system. A failure before the rename
  // leaves the target unchanged. The folders are synced after the rename; a failed folder sync
  // fails the replace with `source` already in place of the target. Write and sync `source` first.
  static void Replace(const std::string& source, const std::string& target, const std::string& backup);

  // Writes the whole content to path + ".tmp" (exclusive, synced), then renames it over `path`.
  // A failure leaves `path` unchanged and removes the temporary file; only a failed sync of the
  // folder after the rename leaves the new content in place, not yet durable.
  static void WriteAtomic(const std::string& path, const void* data, std::size_t size);
  static void WriteAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
};

// An open file from Files::OpenExclusive. Move-only; closes quietly when destroyed.
class FileStream {
 public:
  FileStream() = default;
  ~FileStream();
  FileStream(FileStream&& other) noexcept;
  FileStream& operator=(FileStream&& other) noexcept;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  void Write(const void* data, std::size_t size);
  void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
  void Write(const std::vector<std::uint8_t>& bytes) { Write(bytes.data(), bytes.size()); }
  // Flushes everything written so far through to the storage device (fsync).
  void Sync();
  // Releases the file (and its exclusive hold) even when it then reports a failure.
  void Close();

 private:
  friend struct Files;
  FileStream(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

}  // namespace engine

#include "session/SaveIoWorker.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Runtime.h"
#include "engine/core/Threads.h"
#include "engine/services/Files.h"

namespace game {
namespace {

using engine::FileError;
using engine::FileFailure;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// No "." or ".." part and no doubled separator: then the path is its own lexical normal form, as
// the game's paths are (finding that is a scan; the normal form splits and joins the parts).
bool IsLexicallyNormal(std::string_view path) {
  if (path.empty()) return false;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    if (slash + 1 < path.size() && path[slash + 1] == '/') return false;
    start = slash + 1;
  }
}

std::string TargetKey(const std::string& path) {
  return IsLexicallyNormal(path) ? path : std::filesystem::path(path).lexically_normal().string();
}

// Write order and exclusion of one target path. Lives while writes of the target are outstanding.
struct TargetEntry {
  // Held for the whole write of the target (a flag under a lock: waits with a time-out stay plain).
  std::mutex writingSync;
  std::condition_variable writingDone;
  bool writing = false;
  std::atomic<std::uint64_t> committed{0};  // sequence of the newest committed write; set while writing
  int outstanding = 0;                      // issued writes not yet finished; under WriterCore::targetSync

  // Waits for the target (at most timeoutMs; negative: as long as it takes); true when taken.
  bool Take(int timeoutMs) {
    std::unique_lock lock(writingSync);
    auto free = [this] { return !writing; };
    if (timeoutMs < 0) {
      writingDone.wait(lock, free);
    } else if (!writingDone.wait_for(lock, std::chrono::milliseconds(timeoutMs), free)) {
      return false;
    }
    writing = true;
    return true;
  }
  void Give() {
    {
      std::lock_guard lock(writingSync);
      writing = false;
    }
    writingDone.notify_one();
  }
};

// The target for one write, given back on every path out.
class TargetHold {
 public:
  explicit TargetHold(TargetEntry& entry) : entry_(entry) {}
  ~TargetHold() {
    if (held_) entry_.Give();
  }
  TargetHold(const TargetHold&) = delete;
  TargetHold& operator=(const TargetHold&) = delete;
  bool Take(int timeoutMs) { return held_ = entry_.Take(timeoutMs); }

 private:
  TargetEntry& entry_;
  bool held_ = false;
};

// What the writer knows of one family: the files its writes committed in this runtime, and the
// newest of those commits by sequence.
struct FamilyRecord {
  std::uint64_t newestSequence = 0;
  std::string newestKey;
  std::set<std::string> keys;
};

struct IoRequest {
  std::function<void()> work;
  std::string tag;
  SaveIoWorker::RequestState requestState;
  bool isCritical = false;
};

// One runtime's writer: the queue and its thread, the outcomes, and the write order of targets
// and families. Shared with the thread, which keeps it alive while it runs.
class WriterCore : public std::enable_shared_from_this<WriterCore> {
 public:
  // ---- Write order (any thread; leases are taken on the main thread) ----
  std::mutex targetSync;
  std::unordered_map<std::string, std::shared_ptr<TargetEntry>> targets;
  std::map<std::string, FamilyRecord> families;
  std::atomic<std::uint64_t> lastSequence{0};
  std::atomic<int> supersededCount{0};
  // Set when the runtime ended before its queue drained: a write still running never commits.
  std::atomic<bool> abandoned{false};

  void RecordFailure(std::string details, bool isCritical) {
    std::lock_guard lock(failureSync_);
    failures_.push_back({std::move(details), isCritical});
  }

  bool TryConsumeFailure(std::string& details, bool& isCritical) {
    std::lock_guard lock(failureSync_);
    if (failures_.empty()) {
      details.clear();
      isCritical = false;
      return false;
    }
    details = std::move(failures_.front().details);
    isCritical = failures_.front().isCritical;
    failures_.pop_front();
    return true;
  }

  void Push(IoRequest request) {
    {
      std::lock_guard lock(queueSync_);
      if (!started_) {
        started_ = true;
        thread_ = engine::BackgroundThread("SaveIoWorker", [core = shared_from_this()] { core->Run(); });
      }
      queue_.push_back(std::move(request));
      ++pendingCount_;
      idleSignal_.Reset();
    }
    queueSignal_.Set();
  }

  int PendingCount() {
    std::lock_guard lock(queueSync_);
    return pendingCount_;
  }

  bool Flush(int timeoutMs) {
    if (PendingCount() < 1) return true;
    if (!idleSignal_.Wait(std::max(0, timeoutMs))) return false;
    return PendingCount() < 1;
  }

  // The end of the runtime: drains for at most timeoutMs and joins the thread. What is stuck past
  // the wait is left to finish on its own; the requests behind it are dropped.
  void Stop(int timeoutMs) {
    {
      std::lock_guard lock(queueSync_);
      if (!started_) return;
    }
    const bool drained = Flush(timeoutMs);
    std::deque<IoRequest> dropped;
    {
      std::lock_guard lock(queueSync_);
      stopping_ = true;
      if (!drained) {
        abandoned = true;
        dropped.swap(queue_);
        pendingCount_ = std::max(0, pendingCount_ - static_cast<int>(dropped.size()));
        if (pendingCount_ == 0) idleSignal_.Set();
      }
    }
    queueSignal_.Set();
    for (IoRequest& request : dropped)
      if (request.requestState)
        request.requestState->MarkFailed("[SaveIoWorker] " + request.tag +
                                         " failed: Abandoned: the writer stopped before it ran");
    dropped.clear();  // their leases go before the thread can be the last owner
    if (drained) {
      thread_.Join();
    } else {
      thread_.Detach();
    }
  }

 private:
  void Run();

  // Declared after the write order: queued requests hold leases on `targets`, so they go first.
  std::mutex queueSync_;
  std::deque<IoRequest> queue_;
  int pendingCount_ = 0;
  bool started_ = false;
  bool stopping_ = false;
  engine::AutoResetEvent queueSignal_;
  engine::ManualResetEvent idleSignal_{true};
  std::mutex failureSync_;
  std::deque<SaveIoWorker::FailureEntry> failures_;
  engine::BackgroundThread thread_;
};

// The writer of one runtime (`Runtime::Service`): made on first use, stopped when the runtime
// ends. A forked child finds its parent's writer copied into its memory, without the thread and
// maybe with locks held by threads that do not exist there: it sets that copy aside untouched
// (kept reachable, never freed) and starts a writer of its own.
class WriterService {
 public:
  explicit WriterService(engine::Runtime&) {
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(StopCurrentAtExit); });
  }
  ~WriterService() {
    if (owner_ == ::getpid()) core_->Stop(SaveIoWorker::kExitDrainTimeoutMs);
  }
  WriterService(const WriterService&) = delete;
  WriterService& operator=(const WriterService&) = delete;

  WriterCore& Core() {
    if (owner_ != ::getpid()) {
      inherited_.push_back(std::move(core_));
      core_ = std::make_shared<WriterCore>();
      owner_ = ::getpid();
    }
    return *core_;
  }

 private:
  // A clean exit with a runtime still current drains its writer as the runtime's end would.
  static void StopCurrentAtExit() {
    if (!engine::Runtime::HasCurrent()) return;
    if (auto* service = engine::Runtime::Current().FindService<WriterService>()) service->Restart();
  }
  void Restart() {
    if (owner_ != ::getpid()) return;
    core_->Stop(SaveIoWorker::kExitDrainTimeoutMs);
    core_ = std::make_shared<WriterCore>();
  }

  pid_t owner_ = ::getpid();
  std::shared_ptr<WriterCore> core_ = std::make_shared<WriterCore>();
  std::vector<std::shared_ptr<WriterCore>> inherited_;
};

WriterCore& CurrentCore() { return engine::Runtime::Current().Service<WriterService>().Core(); }

// The current runtime's writer, without making one; none when there is no runtime or no writer.
WriterCore* ExistingCore() {
  if (!engine::Runtime::HasCurrent()) return nullptr;
  auto* service = engine::Runtime::Current().FindService<WriterService>();
  return service ? &service->Core() : nullptr;
}

// A claim on a target's write order, taken when a write is issued and dropped when it finished.
class TargetLease {
 public:
  TargetLease(WriterCore& core, const std::string& targetFilePath) : core_(core), key_(TargetKey(targetFilePath)) {
    sequence_ = core.lastSequence.fetch_add(1) + 1;
    std::lock_guard lock(core.targetSync);
    auto& slot = core.targets[key_];
    if (!slot) slot = std::make_shared<TargetEntry>();
    ++slot->outstanding;
    entry_ = slot;
  }
  ~TargetLease() {
    std::lock_guard lock(core_.targetSync);
    // With nothing outstanding every later write gets a higher sequence than any commit so far.
    if (--entry_->outstanding == 0) core_.targets.erase(key_);
  }
  TargetLease(const TargetLease&) = delete;
  TargetLease& operator=(const TargetLease&) = delete;

  WriterCore& core() const { return core_; }
  const std::string& key() const { return key_; }
  std::uint64_t sequence() const { return sequence_; }
  TargetEntry& entry() const { return *entry_; }

 private:
  WriterCore& core_;
  std::string key_;
  std::uint64_t sequence_ = 0;
  std::shared_ptr<TargetEntry> entry_;
};

enum class WriteResult { Committed, Superseded };

// The atomic protocol for one file. `waitForTarget`: queued writes wait for the target as long as
// it takes; a synchronous write waits only briefly and then fails like a busy file.
WriteResult WriteAtomicFile(const std::string& targetFilePath, std::string_view prefix, const void* data,
                            std::size_t size, const TargetLease& lease, const std::string& family, bool waitForTarget) {
  TargetEntry& entry = lease.entry();
  TargetHold hold(entry);
  if (!hold.Take(waitForTarget ? -1 : SaveIoWorker::kSyncTargetWaitMs))
    throw FileError(FileFailure::Io, "File is being written by the save writer '" + targetFilePath + "'",
                    targetFilePath);
  if (entry.committed.load() > lease.sequence()) return WriteResult::Superseded;

  WriterCore& core = lease.core();
  const std::string tempFilePath = targetFilePath + ".tmp";
  bool ownsTemp = false;  // a ".tmp" another writer holds open is not ours to delete
  try {
    std::string folder = engine::Paths::GetDirectoryName(targetFilePath);
    if (!folder.empty() && !engine::Directories::Exists(folder)) engine::Directories::Create(folder);
    engine::FileStream stream = engine::Files::OpenExclusive(tempFilePath);
    ownsTemp = true;
    if (!prefix.empty()) stream.Write(prefix);
    stream.Write(data, size);
    stream.Sync();
    stream.Close();
    if (core.abandoned.load())
      throw FileError(FileFailure::Io, "The save writer stopped before the commit of '" + targetFilePath + "'",
                      targetFilePath);
    SaveIoWorker::CommitAtomicWithVerification(tempFilePath, targetFilePath);
  } catch (...) {
    if (ownsTemp) SaveIoWorker::SafeDelete(tempFilePath);
    throw;
  }
  if (entry.committed.load() < lease.sequence()) entry.committed.store(lease.sequence());
  if (!family.empty()) {
    // Recorded before the lease goes: a tidying request that no longer sees the write
    // outstanding sees its commit.
    std::lock_guard lock(core.targetSync);
    FamilyRecord& record = core.families[family];
    record.keys.insert(lease.key());
    if (lease.sequence() > record.newestSequence) {
      record.newestSequence = lease.sequence();
      record.newestKey = lease.key();
    }
  }
  return WriteResult::Committed;
}

// Hands every stale file of the family to `remove`: the candidates and the family's own files,
// except its newest committed write and any file with a write outstanding. Each decision and its
// removal happen under the target lock, so no write of that file can start in between. Nothing
// is removed while the newest file is not on disk.
void RemoveStaleFamilyFiles(WriterCore& core, const std::string& family, const std::vector<std::string>& candidates,
                            const std::function<void(const std::string&)>& remove) {
  std::map<std::string, std::string> files;  // key -> the path as given
  {
    std::lock_guard lock(core.targetSync);
    auto found = core.families.find(family);
    if (found == core.families.end() || !engine::Files::Exists(found->second.newestKey)) return;
    for (const std::string& key : found->second.keys) files.emplace(key, key);
  }
  for (const std::string& path : candidates)
    if (!path.empty()) files.insert_or_assign(TargetKey(path), path);

  std::string problems;
  for (const auto& [key, path] : files) {
    std::lock_guard lock(core.targetSync);
    FamilyRecord& record = core.families[family];
    if (key == record.newestKey || core.targets.count(key) > 0) continue;
    try {
      remove(path);
      record.keys.erase(key);
    } catch (const std::exception& e) {
      if (!problems.empty()) problems += "\n";
      problems += e.what();
    }
  }
  if (!problems.empty()) throw FileError(FileFailure::Io, problems);
}

std::string ErrorKindName(const std::exception& e) {
  if (auto* file = dynamic_cast<const FileError*>(&e)) return engine::FileFailureName(file->kind());
  if (dynamic_cast<const std::invalid_argument*>(&e)) return "ArgumentError";
  return "Error";
}

void RunRequest(WriterCore& core, IoRequest& request) {
  try {
    request.work();
    if (request.requestState && !request.requestState->Completed()) request.requestState->MarkSucceeded();
  } catch (const std::exception& e) {
    std::string message = "[SaveIoWorker] " + request.tag + " failed: " + ErrorKindName(e) + ": " + e.what();
    core.RecordFailure(message, request.isCritical);
    if (request.requestState) request.requestState->MarkFailed(std::move(message));
  } catch (...) {
    std::string message = "[SaveIoWorker] " + request.tag + " failed: Error: unknown error";
    core.RecordFailure(message, request.isCritical);
    if (request.requestState) request.requestState->MarkFailed(std::move(message));
  }
}

void WriterCore::Run() {
  for (;;) {
    // Queuing a save wakes the writer: that wake must not take the core from the game's frame.
    // Once running it is a normal thread again, so each of its own waits for the device ends
    // without waiting for a turn.
    engine::BackgroundThread::RunAsBatchWork(true);
    queueSignal_.Wait();
    engine::BackgroundThread::RunAsBatchWork(false);
    for (;;) {
      std::optional<IoRequest> request;
      {
        std::lock_guard lock(queueSync_);
        if (queue_.empty()) {
          if (stopping_) return;
          break;
        }
        request = std::move(queue_.front());
        queue_.pop_front();
      }
      RunRequest(*this, *request);
      request.reset();  // drops the captured content and the target's lease outside the lock
      std::lock_guard lock(queueSync_);
      pendingCount_ = std::max(0, pendingCount_ - 1);
      if (pendingCount_ == 0) idleSignal_.Set();
    }
  }
}

// The refusal message of a request, or none when it can be queued.
std::optional<std::string> Refusal(const SaveIoWorker::Request& r) {
  const bool isWrite = !r.targetFilePath.empty() || r.text || r.bytes || r.sharedText;
  if (!isWrite) {
    if (!r.work && !r.removeStale) return "[SaveIoWorker] enqueue work failed: work callback is null";
    if (r.removeStale && r.family.empty()) return "[SaveIoWorker] enqueue work failed: stale files need a family";
    return std::nullopt;
  }
  const char* kind = r.bytes ? "bytes" : "text";
  if (r.targetFilePath.empty())
    return std::string("[SaveIoWorker] enqueue ") + kind + " failed: target path is null/empty";
  if (static_cast<int>(r.text.has_value()) + static_cast<int>(r.bytes.has_value()) +
          static_cast<int>(r.sharedText != nullptr) >
      1)
    return "[SaveIoWorker] enqueue failed: a write takes text or bytes, not both, for " + r.targetFilePath;
  if (r.work || r.removeStale) return "[SaveIoWorker] enqueue failed: a write takes no work, for " + r.targetFilePath;
  if (r.bytes && r.bytes->empty())
    return "[SaveIoWorker] enqueue bytes failed: content is null/empty for " + r.targetFilePath;
  if (!r.text && !r.bytes && !r.sharedText)
    return "[SaveIoWorker] enqueue text failed: content is null for " + r.targetFilePath;
  return std::nullopt;
}

bool SameFolderIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// ---- Request state ----

std::optional<std::string> SaveIoWorker::SaveIoRequestState::FailureMessage() const {
  if (!Completed()) return std::nullopt;
  return failureMessage;
}

void SaveIoWorker::SaveIoRequestState::MarkSucceeded() {
  if (Completed()) return;
  failureMessage.reset();
  succeeded.store(1);
  completed.store(1);
}

void SaveIoWorker::SaveIoRequestState::MarkSuperseded() {
  if (Completed()) return;
  superseded.store(1);
  MarkSucceeded();
}

void SaveIoWorker::SaveIoRequestState::MarkFailed(std::string message) {
  if (Completed()) return;
  failureMessage = std::move(message);
  succeeded.store(0);
  completed.store(1);
}

// ---- Queuing ----

SaveIoWorker::RequestState SaveIoWorker::Enqueue(Request request) {
  WriterCore& core = CurrentCore();
  if (std::optional<std::string> refusal = Refusal(request)) {
    core.RecordFailure(std::move(*refusal), request.isCritical);
    return nullptr;
  }
  auto state = std::make_shared<SaveIoRequestState>();
  std::function<void()> work;
  if (!request.targetFilePath.empty()) {
    // The sequence is taken now, at issue time; the content is held unchangeable until written.
    auto lease = std::make_shared<TargetLease>(core, request.targetFilePath);
    std::shared_ptr<const void> content;
    std::string_view prefix;
    const void* data = nullptr;
    std::size_t size = 0;
    if (request.text || request.sharedText) {
      std::shared_ptr<const std::string> text = request.sharedText
                                                    ? std::move(request.sharedText)
                                                    : std::make_shared<const std::string>(std::move(*request.text));
      data = text->data();
      size = text->size();
      prefix = kByteOrderMark;
      content = std::move(text);
    } else {
      auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*request.bytes));
      data = bytes->data();
      size = bytes->size();
      content = std::move(bytes);
    }
    work = [target = std::move(request.targetFilePath), family = std::move(request.family), content, prefix, data, size,
            lease, raw = state.get(), &core] {
      if (WriteAtomicFile(target, prefix, data, size, *lease, family, true) == WriteResult::Superseded) {
        core.supersededCount.fetch_add(1);
        raw->MarkSuperseded();
      }
    };
  } else if (request.removeStale) {
    work = [check = std::move(request.work), family = std::move(request.family),
            candidates = std::move(request.staleCandidates), remove = std::move(request.removeStale), &core] {
      if (check) check();
      RemoveStaleFamilyFiles(core, family, candidates, remove);
    };
  } else {
    work = std::move(request.work);
  }
  core.Push({std::move(work), request.tag.empty() ? std::string("untagged") : std::move(request.tag), state,
             request.isCritical});
  return state;
}

// ---- Waiting and outcomes ----

bool SaveIoWorker::Flush(int timeoutMs) {
  WriterCore* core = ExistingCore();
  return !core || core->Flush(timeoutMs);
}

bool SaveIoWorker::IsIdle() {
  WriterCore* core = ExistingCore();
  return !core || core->PendingCount() < 1;
}

bool SaveIoWorker::HasPendingWork() { return !IsIdle(); }

bool SaveIoWorker::TryConsumeFailure(std::string& details, bool& isCritical) {
  if (WriterCore* core = ExistingCore()) return core->TryConsumeFailure(details, isCritical);
  details.clear();
  isCritical = false;
  return false;
}

int SaveIoWorker::SupersededWriteCount() {
  WriterCore* core = ExistingCore();
  return core ? core->supersededCount.load() : 0;
}

bool SaveIoWorker::Shutdown(int timeoutMs) { return Flush(timeoutMs); }

// ---- Synchronous write ----

void SaveIoWorker::WriteTextAtomicSync(const std::string& targetFilePath, std::optional<std::string_view> content,
                                       std::string_view family) {
  if (targetFilePath.empty()) throw std::invalid_argument("target path is null/empty");
  if (!content) throw std::invalid_argument("content must not be null");
  // Without a runtime there is no writer to keep an order with.
  std::shared_ptr<WriterCore> alone = engine::Runtime::HasCurrent() ? nullptr : std::make_shared<WriterCore>();
  TargetLease lease(alone ? *alone : CurrentCore(), targetFilePath);
  WriteAtomicFile(targetFilePath, {}, content->data(), content->size(), lease, std::string(family), false);
}

// ---- Protocol steps ----

void SaveIoWorker::CommitAtomicWithVerification(const std::string& tempFilePath, const std::string& targetFilePath) {
  std::string companion;
  if (engine::Files::Exists(targetFilePath)) {
    const std::string backup = targetFilePath + ".bak";
    try {
      engine::Files::Replace(tempFilePath, targetFilePath, backup);
      companion = backup;
    } catch (const FileError& e) {
      bool expected = e.kind() == FileFailure::NotSupported || e.kind() == FileFailure::Io ||
                      e.kind() == FileFailure::AccessDenied;
      if (!expected && !(engine::Files::Exists(tempFilePath) && engine::Files::Exists(targetFilePath))) throw;
      companion = ReplaceWithRollbackFallbackKeepArtifact(tempFilePath, targetFilePath);
    }
  } else {
    engine::Files::Rename(tempFilePath, targetFilePath);
  }
  // A failed check leaves the companion: it holds the previous content for the load recovery.
  VerifyFileWritten(targetFilePath);
  if (companion.empty()) return;
  // Tidying after a durable commit, best effort, and not synced: a companion that a power cut
  // brings back is older than the target, only read when the target is unusable, and removed by
  // the start-up repair once the target loads. A device sync here would cost a third of the write.
  SafeDelete(companion);
}

std::string SaveIoWorker::ReplaceWithRollbackFallbackKeepArtifact(const std::string& tempFilePath,
                                                                  const std::string& targetFilePath) {
  if (!SameFolderIgnoringCase(engine::Paths::GetDirectoryName(tempFilePath),
                              engine::Paths::GetDirectoryName(targetFilePath)))
    throw std::invalid_argument("SaveIoWorker fallback requires temp and target in same directory.");
  const std::string rollbackPath = targetFilePath + ".rollback";
  try {
    SafeDelete(rollbackPath);
    if (engine::Files::Exists(targetFilePath)) engine::Files::Rename(targetFilePath, rollbackPath);
    engine::Files::Rename(tempFilePath, targetFilePath);
  } catch (...) {
    try {
      if (engine::Files::Exists(rollbackPath) && !engine::Files::Exists(targetFilePath))
        engine::Files::Rename(rollbackPath, targetFilePath);
    } catch (...) {
      // The previous content stays as ".rollback"; the start-up repair moves it back.
    }
    SafeDelete(tempFilePath);
    throw;
  }
  SafeDelete(tempFilePath);
  return rollbackPath;
}

void SaveIoWorker::VerifyFileWritten(const std::string& filePath) {
  bool written = false;
  try {
    written = engine::Files::Exists(filePath) && engine::Files::Length(filePath) > 0;
  } catch (const FileError&) {
    written = false;
  }
  if (!written)
    throw FileError(FileFailure::Io,
                    "Post-write verification failed: file missing or empty after atomic commit: " + filePath, filePath);
}

void SaveIoWorker::SafeDelete(const std::string& filePath) {
  if (filePath.empty()) return;
  try {
    if (engine::Files::Exists(filePath)) engine::Files::Delete(filePath);
  } catch (...) {
  }
}

}  // namespace game

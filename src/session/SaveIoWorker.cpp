#include "session/SaveIoWorker.h"

#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Threads.h"
#include "engine/services/Files.h"

namespace game {
namespace {

using engine::FileError;
using engine::FileFailure;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Write order and exclusion of one target path. Lives while writes of the target are outstanding.
struct TargetEntry {
  // Held for the whole write of the target (a flag under a lock: waits with a time-out stay plain).
  std::mutex writingSync;
  std::condition_variable writingDone;
  bool writing = false;
  std::atomic<std::uint64_t> committed{0};  // sequence of the newest committed write; set while writing
  int outstanding = 0;                      // issued writes not yet finished; under State::targetSync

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

struct IoRequest {
  std::function<void()> work;
  std::string tag;
  SaveIoWorker::RequestState requestState;
  bool isCritical = false;
};

struct State {
  std::mutex queueSync;
  std::deque<IoRequest> queue;
  engine::AutoResetEvent queueSignal;
  engine::ManualResetEvent idleSignal{true};
  std::mutex failureSync;
  std::deque<SaveIoWorker::FailureEntry> failures;
  engine::BackgroundThread workerThread;
  bool workerStarted = false;
  int pendingCount = 0;

  std::mutex targetSync;
  std::unordered_map<std::string, std::shared_ptr<TargetEntry>> targets;
  std::atomic<std::uint64_t> lastSequence{0};
  std::atomic<int> supersededCount{0};
};

State* g_state = nullptr;

// A forked child has no worker thread (and maybe locks held by threads that are gone): it starts
// over with a state of its own.
// The parent's state stays reachable (it may hold locks of threads that are gone, so it is never
// touched or freed again).
State* g_abandoned[8] = {};
int g_abandonedCount = 0;
void StartOverAfterFork() {
  if (g_abandonedCount < 8) g_abandoned[g_abandonedCount++] = g_state;
  g_state = new State();
}

// Never destroyed: the detached worker may still wait on it while the process exits.
State& S() {
  static bool once = [] {
    g_state = new State();
    pthread_atfork(nullptr, nullptr, StartOverAfterFork);
    return true;
  }();
  (void)once;
  return *g_state;
}

void RecordFailure(std::string details, bool isCritical) {
  State& s = S();
  std::lock_guard lock(s.failureSync);
  s.failures.push_back({std::move(details), isCritical});
}

// A claim on a target's write order, taken when a write is issued and dropped when it finished.
class TargetLease {
 public:
  explicit TargetLease(const std::string& targetFilePath) {
    key_ = std::filesystem::path(targetFilePath).lexically_normal().string();
    State& s = S();
    sequence_ = s.lastSequence.fetch_add(1) + 1;
    std::lock_guard lock(s.targetSync);
    auto& slot = s.targets[key_];
    if (!slot) slot = std::make_shared<TargetEntry>();
    ++slot->outstanding;
    entry_ = slot;
  }
  ~TargetLease() {
    State& s = S();
    std::lock_guard lock(s.targetSync);
    // With nothing outstanding every later write gets a higher sequence than any commit so far.
    if (--entry_->outstanding == 0) s.targets.erase(key_);
  }
  TargetLease(const TargetLease&) = delete;
  TargetLease& operator=(const TargetLease&) = delete;

  std::uint64_t sequence() const { return sequence_; }
  TargetEntry& entry() const { return *entry_; }

 private:
  std::string key_;
  std::uint64_t sequence_ = 0;
  std::shared_ptr<TargetEntry> entry_;
};

enum class WriteResult { Committed, Superseded };

// The atomic protocol for one file. `waitForTarget`: queued writes wait for the target as long as
// it takes; a synchronous write waits only briefly and then fails like a busy file.
WriteResult WriteAtomicFile(const std::string& targetFilePath, std::string_view prefix, const void* data,
                            std::size_t size, const TargetLease& lease, bool waitForTarget) {
  TargetEntry& entry = lease.entry();
  TargetHold hold(entry);
  if (!hold.Take(waitForTarget ? -1 : SaveIoWorker::kSyncTargetWaitMs))
    throw FileError(FileFailure::Io, "File is being written by the save writer '" + targetFilePath + "'",
                    targetFilePath);
  if (entry.committed.load() > lease.sequence()) return WriteResult::Superseded;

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
    SaveIoWorker::CommitAtomicWithVerification(tempFilePath, targetFilePath);
  } catch (...) {
    if (ownsTemp) SaveIoWorker::SafeDelete(tempFilePath);
    throw;
  }
  if (entry.committed.load() < lease.sequence()) entry.committed.store(lease.sequence());
  return WriteResult::Committed;
}

// The action of a queued write: the outcome goes to the request state, failures raise. The
// sequence is taken here, at enqueue time.
template <class Payload>
std::function<void(SaveIoWorker::SaveIoRequestState*)> QueuedWrite(std::string targetFilePath,
                                                                   std::shared_ptr<const Payload> content,
                                                                   bool byteOrderMark) {
  auto lease = std::make_shared<TargetLease>(targetFilePath);
  return [targetFilePath = std::move(targetFilePath), content = std::move(content), byteOrderMark,
          lease](SaveIoWorker::SaveIoRequestState* state) {
    WriteResult result = WriteAtomicFile(targetFilePath, byteOrderMark ? kByteOrderMark : std::string_view(),
                                         content->data(), content->size(), *lease, true);
    if (result == WriteResult::Superseded) {
      S().supersededCount.fetch_add(1);
      if (state) state->MarkSuperseded();
    }
  };
}

std::string ErrorKindName(const std::exception& e) {
  if (auto* file = dynamic_cast<const FileError*>(&e)) return engine::FileFailureName(file->kind());
  if (dynamic_cast<const std::invalid_argument*>(&e)) return "ArgumentError";
  return "Error";
}

void StartWorkerIfNeeded();

bool EnqueueRequest(std::function<void()> work, const std::string& tag, SaveIoWorker::RequestState requestState,
                    bool isCritical) {
  if (!work) {
    std::string message = "[SaveIoWorker] enqueue work failed: work callback is null";
    if (requestState) requestState->MarkFailed(message);
    RecordFailure(std::move(message), isCritical);
    return false;
  }
  StartWorkerIfNeeded();
  State& s = S();
  {
    std::lock_guard lock(s.queueSync);
    s.queue.push_back({std::move(work), tag.empty() ? std::string("untagged") : tag, std::move(requestState),
                       isCritical});
    ++s.pendingCount;
    s.idleSignal.Reset();
  }
  s.queueSignal.Set();
  return true;
}

void RunRequest(IoRequest& request) {
  try {
    request.work();
    if (request.requestState && !request.requestState->Completed()) request.requestState->MarkSucceeded();
  } catch (const std::exception& e) {
    std::string message = "[SaveIoWorker] " + request.tag + " failed: " + ErrorKindName(e) + ": " + e.what();
    RecordFailure(message, request.isCritical);
    if (request.requestState) request.requestState->MarkFailed(std::move(message));
  } catch (...) {
    std::string message = "[SaveIoWorker] " + request.tag + " failed: Error: unknown error";
    RecordFailure(message, request.isCritical);
    if (request.requestState) request.requestState->MarkFailed(std::move(message));
  }
}

void WorkerLoop() {
  State& s = S();
  for (;;) {
    s.queueSignal.Wait();
    for (;;) {
      std::optional<IoRequest> request;
      {
        std::lock_guard lock(s.queueSync);
        if (s.queue.empty()) break;
        request = std::move(s.queue.front());
        s.queue.pop_front();
      }
      RunRequest(*request);
      request.reset();  // drops the captured content and the target's lease outside the lock
      std::lock_guard lock(s.queueSync);
      s.pendingCount = std::max(0, s.pendingCount - 1);
      if (s.pendingCount == 0) s.idleSignal.Set();
    }
  }
}

void DrainAtExit() { SaveIoWorker::Shutdown(SaveIoWorker::kExitDrainTimeoutMs); }

void StartWorkerIfNeeded() {
  State& s = S();
  std::lock_guard lock(s.queueSync);
  if (s.workerStarted) return;
  s.workerStarted = true;
  s.workerThread = engine::BackgroundThread("SaveIoWorker", WorkerLoop);
  s.workerThread.Detach();
  std::atexit(DrainAtExit);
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

SaveIoWorker::RequestState SaveIoWorker::EnqueueAtomicTextTracked(const std::string& targetFilePath,
                                                                  std::optional<std::string> content,
                                                                  const std::string& tag, bool isCritical) {
  if (targetFilePath.empty()) {
    RecordFailure("[SaveIoWorker] enqueue text failed: target path is null/empty", isCritical);
    return nullptr;
  }
  if (!content) {
    RecordFailure("[SaveIoWorker] enqueue text failed: content is null for " + targetFilePath, isCritical);
    return nullptr;
  }
  auto state = std::make_shared<SaveIoRequestState>();
  auto write = QueuedWrite(targetFilePath, std::make_shared<const std::string>(std::move(*content)), true);
  SaveIoRequestState* raw = state.get();
  if (!EnqueueRequest([write = std::move(write), raw] { write(raw); }, tag, state, isCritical)) return nullptr;
  return state;
}

bool SaveIoWorker::EnqueueAtomicText(const std::string& targetFilePath, std::optional<std::string> content,
                                     const std::string& tag, bool isCritical) {
  return EnqueueAtomicTextTracked(targetFilePath, std::move(content), tag, isCritical) != nullptr;
}

SaveIoWorker::RequestState SaveIoWorker::EnqueueAtomicBytesTracked(const std::string& targetFilePath,
                                                                   std::optional<std::vector<std::uint8_t>> content,
                                                                   const std::string& tag, bool isCritical) {
  if (targetFilePath.empty()) {
    RecordFailure("[SaveIoWorker] enqueue bytes failed: target path is null/empty", isCritical);
    return nullptr;
  }
  if (!content || content->empty()) {
    RecordFailure("[SaveIoWorker] enqueue bytes failed: content is null/empty for " + targetFilePath, isCritical);
    return nullptr;
  }
  auto state = std::make_shared<SaveIoRequestState>();
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*content));
  auto write = QueuedWrite(targetFilePath, std::move(bytes), false);
  SaveIoRequestState* raw = state.get();
  if (!EnqueueRequest([write = std::move(write), raw] { write(raw); }, tag, state, isCritical)) return nullptr;
  return state;
}

bool SaveIoWorker::EnqueueAtomicBytes(const std::string& targetFilePath,
                                      std::optional<std::vector<std::uint8_t>> content, const std::string& tag,
                                      bool isCritical) {
  return EnqueueAtomicBytesTracked(targetFilePath, std::move(content), tag, isCritical) != nullptr;
}

bool SaveIoWorker::EnqueueWork(std::function<void()> work, const std::string& tag, bool isCritical) {
  return EnqueueRequest(std::move(work), tag, nullptr, isCritical);
}

// ---- Waiting and outcomes ----

bool SaveIoWorker::Flush(int timeoutMs) {
  if (IsIdle()) return true;
  if (!S().idleSignal.Wait(std::max(0, timeoutMs))) return false;
  return IsIdle();
}

bool SaveIoWorker::IsIdle() {
  State& s = S();
  std::lock_guard lock(s.queueSync);
  return s.pendingCount < 1;
}

bool SaveIoWorker::HasPendingWork() {
  State& s = S();
  std::lock_guard lock(s.queueSync);
  return s.pendingCount > 0;
}

bool SaveIoWorker::TryConsumeFailure(std::string& details, bool& isCritical) {
  State& s = S();
  std::lock_guard lock(s.failureSync);
  if (s.failures.empty()) {
    details.clear();
    isCritical = false;
    return false;
  }
  details = std::move(s.failures.front().details);
  isCritical = s.failures.front().isCritical;
  s.failures.pop_front();
  return true;
}

int SaveIoWorker::SupersededWriteCount() { return S().supersededCount.load(); }

bool SaveIoWorker::Shutdown(int timeoutMs) { return Flush(timeoutMs); }

// ---- Synchronous write ----

void SaveIoWorker::WriteTextAtomicSync(const std::string& targetFilePath, std::optional<std::string_view> content) {
  if (targetFilePath.empty()) throw std::invalid_argument("target path is null/empty");
  if (!content) throw std::invalid_argument("content must not be null");
  TargetLease lease(targetFilePath);
  WriteAtomicFile(targetFilePath, {}, content->data(), content->size(), lease, false);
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
  SafeDelete(companion);
  // Tidying after a durable commit, best effort like the deletion: a companion that a power cut
  // brings back is older than the target and only read when the target is unusable.
  try {
    engine::Directories::Sync(engine::Paths::GetDirectoryName(companion));
  } catch (const FileError&) {
  }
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

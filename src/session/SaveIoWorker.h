#pragma once
// Writes save files without blocking the game. The main thread queues work items (an atomic write
// of a text or byte file, or tidying work such as deleting old files); one background thread named
// "SaveIoWorker" runs them in queue order. Every file write takes the same atomic path: the content
// goes to target + ".tmp" (flushed to the device), which then replaces the target; the previous
// target survives as ".bak" (or ".rollback" on the rename fallback) until the new file is verified.
//
// Outcomes stay with the writer for the main thread: a per-request state to poll, a pending count
// with an idle signal to wait on (Flush), and a queue of failure messages the save logic consumes
// on its next save. Nothing here raises to a queued caller.
//
// Write order per target: every write of a target takes a sequence number when it is issued
// (queued or synchronous). A queued write that finds a later write of the same target already
// committed is skipped and counted, so a held-back older save can never replace a newer one.
// Writes of one target never overlap inside the process: a synchronous write waits briefly for a
// queued write of the same target that is running (and fails with an I/O error when it cannot get
// the target in time), so the shared ".tmp" companion is never written by two writers at once.
//
// The thread is started by the first enqueue and detached: it never keeps the process from
// exiting. A normal exit drains the queue with a bounded wait (Shutdown, also run at exit).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SaveIoWorker {
 public:
  SaveIoWorker() = delete;

  // How long a clean exit waits for queued writes.
  static constexpr int kExitDrainTimeoutMs = 2000;
  // How long a synchronous write waits for a running queued write of the same target.
  static constexpr int kSyncTargetWaitMs = 250;

  // Outcome of one tracked request, written by the worker and polled by the main thread. Once
  // completed it never changes again.
  class SaveIoRequestState {
   public:
    bool Completed() const { return completed.load(std::memory_order_seq_cst) == 1; }
    bool Succeeded() const { return Completed() && succeeded.load(std::memory_order_seq_cst) == 1; }
    // The failure message; none while running and after success.
    std::optional<std::string> FailureMessage() const;
    // Succeeded without writing: a later write of the same target had been committed first.
    bool Superseded() const { return Completed() && superseded.load(std::memory_order_seq_cst) == 1; }

    void MarkSucceeded();
    void MarkSuperseded();
    void MarkFailed(std::string message);

   private:
    std::atomic<int> completed{0};
    std::atomic<int> succeeded{0};
    std::atomic<int> superseded{0};
    std::optional<std::string> failureMessage;  // written before `completed`, read after it
  };
  using RequestState = std::shared_ptr<SaveIoRequestState>;

  struct FailureEntry {
    std::string details;
    bool isCritical = false;
  };

  // ---- Queuing (main thread) ----
  // None (and a recorded failure) when the path is empty or the content is absent; empty text is
  // accepted. The queued text write puts the UTF-8 byte-order mark before the text.
  static RequestState EnqueueAtomicTextTracked(const std::string& targetFilePath, std::optional<std::string> content,
                                               const std::string& tag, bool isCritical);
  static bool EnqueueAtomicText(const std::string& targetFilePath, std::optional<std::string> content,
                                const std::string& tag, bool isCritical);
  // The bytes are taken at the call: the caller may change its array right after.
  static RequestState EnqueueAtomicBytesTracked(const std::string& targetFilePath,
                                                std::optional<std::vector<std::uint8_t>> content,
                                                const std::string& tag, bool isCritical);
  static bool EnqueueAtomicBytes(const std::string& targetFilePath, std::optional<std::vector<std::uint8_t>> content,
                                 const std::string& tag, bool isCritical);
  static bool EnqueueWork(std::function<void()> work, const std::string& tag, bool isCritical);

  // ---- Waiting and outcomes ----
  // Waits at most timeoutMs (negative counts as 0) for the writer to become idle; true when idle.
  static bool Flush(int timeoutMs);
  static bool IsIdle();
  static bool HasPendingWork();
  // Removes and returns the oldest failure; false (empty text, not critical) when there is none.
  static bool TryConsumeFailure(std::string& details, bool& isCritical);
  // Queued writes skipped because a later write of their target had been committed first.
  static int SupersededWriteCount();
  // Drains the queue for at most timeoutMs; true when it became idle. The thread stays parked;
  // later enqueues still run.
  static bool Shutdown(int timeoutMs);

  // ---- Synchronous write (main thread; pause, quit, exit) ----
  // The atomic protocol on the calling thread, without a byte-order mark, flushed to the device.
  // Raises std::invalid_argument for an empty path or absent content, engine::FileError when the
  // write fails (the target then holds its previous content).
  static void WriteTextAtomicSync(const std::string& targetFilePath, std::optional<std::string_view> content);

  // ---- Protocol steps (visible for tests and the start-up repair) ----
  // Moves `tempFilePath` onto `targetFilePath` (keeping the previous target as ".bak", or as
  // ".rollback" on the rename fallback), verifies the target and removes the companion.
  static void CommitAtomicWithVerification(const std::string& tempFilePath, const std::string& targetFilePath);
  // Target aside to ".rollback", temporary file onto the target; the target is put back from
  // ".rollback" when the second step fails. Returns the ".rollback" path.
  static std::string ReplaceWithRollbackFallbackKeepArtifact(const std::string& tempFilePath,
                                                             const std::string& targetFilePath);
  // Raises engine::FileError (Io) unless the file exists and is not empty.
  static void VerifyFileWritten(const std::string& filePath);
  // Deletes the file if it exists; every error is swallowed.
  static void SafeDelete(const std::string& filePath);
};

}  // namespace game

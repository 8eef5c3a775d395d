#pragma once
// Writes save files without blocking the game. The main thread queues requests (an atomic write
// of a text or byte file, or tidying work such as deleting old files); one background thread named
// "SaveIoWorker" runs them in queue order. Every file write takes the same atomic path: the content
// goes to target + ".tmp" (flushed to the device), which then replaces the target; the previous
// target survives as ".bak" (or ".rollback" on the rename fallback) until the new file is verified.
//
// Outcomes stay with the writer for the main thread: a per-request state to poll, a pending count
// with an idle signal to wait on (Flush), and a queue of failure messages the save logic consumes
// on its next save. Nothing here raises to a queued caller.
//
// One writer per runtime: the calls below reach the current runtime's writer (made on first use).
// Its thread starts with the first request and ends with the runtime: the runtime's end drains
// the queue with a bounded wait (kExitDrainTimeoutMs) and joins the thread, so no request of an
// ended runtime runs on into the next one. Work that is stuck past the wait is left to finish on
// its own; the requests queued behind it are dropped and a write still running never commits. A
// normal process exit drains the same way when a runtime is still current. A forked child starts
// with an idle writer of its own (its parent's thread does not exist there).
//
// Write order per target: every write of a target takes a sequence number when it is issued
// (queued or synchronous). A queued write that finds a later write of the same target already
// committed is skipped and counted, so a held-back older save can never replace a newer one.
// Writes of one target never overlap inside the runtime: a synchronous write waits briefly for a
// queued write of the same target that is running (and fails with an I/O error when it cannot get
// the target in time), so the shared ".tmp" companion is never written by two writers at once.
//
// Families: writes can name a family (one character's primary saves, say) of which only the
// newest file should stay. A tidying request of the family decides on the writer, when it runs,
// which files are stale: every candidate it was given and every file the family's writes made,
// except the family's newest committed write by sequence and any file whose write is still
// outstanding. So a deletion queued before a later write of the same file never removes it, and
// an earlier save that commits after a later one started is removed once the later one is in.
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

  // How long the end of a runtime (and a clean exit) waits for queued writes.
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

  // One queued request, written with designated initialisers:
  //   {.targetFilePath = path, .text = content, .tag = "player-save-x", .isCritical = true}
  //   {.work = [] { ... }, .tag = "cleanup"}
  //   {.tag = "prune", .family = f, .staleCandidates = files, .removeStale = remove}
  struct Request {
    // A file write: the target and exactly one content. Text is written after the UTF-8
    // byte-order mark; empty text is accepted, empty bytes are not. Both are taken at the call.
    std::string targetFilePath{};
    std::optional<std::string> text{};
    std::optional<std::vector<std::uint8_t>> bytes{};
    // Text that several requests write (a save and its backup), held by them without a copy; it
    // counts as the request's text and must not change.
    std::shared_ptr<const std::string> sharedText{};
    // Work on the writer thread (without a target); for a tidying request, a check that runs
    // first: when it raises, nothing is removed.
    std::function<void()> work{};
    std::string tag{};  // names the request in failure messages ("untagged" when empty)
    bool isCritical = false;
    // A write joins the family; work with `removeStale` tidies it (see Families above).
    std::string family{};
    std::vector<std::string> staleCandidates{};
    // Removes one stale file (and whatever belongs to it); runs on the writer while no write of
    // that file can start. Its errors are collected, one line each, and raised as one I/O error.
    std::function<void(const std::string& path)> removeStale{};
  };

  // ---- Queuing (main thread) ----
  // The request's state, or none (and a recorded failure) when the request is refused: a write
  // without a target or without content (or with two), work without an action.
  static RequestState Enqueue(Request request);

  // ---- Waiting and outcomes ----
  // Waits at most timeoutMs (negative counts as 0) for the writer to become idle; true when idle.
  // Without a current runtime there is no writer: idle, nothing pending, no failures.
  static bool Flush(int timeoutMs);
  static bool IsIdle();
  static bool HasPendingWork();
  // Removes and returns the oldest failure; false (empty text, not critical) when there is none.
  static bool TryConsumeFailure(std::string& details, bool& isCritical);
  // Queued writes skipped because a later write of their target had been committed first.
  static int SupersededWriteCount();
  // Drains the queue for at most timeoutMs; true when it became idle. The thread stays parked;
  // later requests still run.
  static bool Shutdown(int timeoutMs);

  // ---- Synchronous write (main thread; pause, quit, exit) ----
  // The atomic protocol on the calling thread, without a byte-order mark, flushed to the device,
  // in the write order of the current runtime's writer (and its `family`, when given).
  // Raises std::invalid_argument for an empty path or absent content, engine::FileError when the
  // write fails (the target then holds its previous content).
  static void WriteTextAtomicSync(const std::string& targetFilePath, std::optional<std::string_view> content,
                                  std::string_view family = {});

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

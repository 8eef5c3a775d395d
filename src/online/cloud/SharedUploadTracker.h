#pragma once
// Bookkeeping of shared-record uploads whose write was given up: an abandoned write may still land
// later, after a newer upload, and leave the cloud with an older record than the device's. The
// tracker numbers uploads, counts abandoned writes that have not reported back, says when the
// latest state must be written again (the need survives restarts through the persist callback),
// and whether an upload may delete older shared saved games. Main thread only.
#include <cstdint>
#include <functional>

namespace game {

class SharedUploadTracker {
 public:
  enum class LateWriteResult { Ignored = 0, SlowSuccess = 1, RepairNeeded = 2 };

  // `repairPending`: the stored need of a repair; `persistRepairPending` stores a change of it.
  SharedUploadTracker(bool repairPending, std::function<void(bool)> persistRepairPending)
      : persistRepairPending_(std::move(persistRepairPending)),
        repairPending_(repairPending),
        rollbackConfirmed_(repairPending) {}

  std::int32_t NextToken() { return ++tokenCounter_; }
  void RestoreStarted() { restoreActive_ = true; }
  void RestoreFinalized() {
    restoreActive_ = false;
    cleanupMinimumToken_ = tokenCounter_;
  }
  // Only an upload that was not abandoned, started after the last finished restore, while no
  // restore runs.
  bool MayDeleteOldFiles(std::int32_t token, bool abandoned) const {
    return !abandoned && !restoreActive_ && cleanupMinimumToken_ < token;
  }
  void OnWriteAbandoned(std::int32_t token);
  LateWriteResult OnAbandonedWrite(std::int32_t token, bool succeeded);
  void OnUploadSucceeded(std::int32_t token);

  bool RepairPending() const { return repairPending_; }
  bool RepairUploadNeeded() const { return repairPending_ && (unresolvedWrites_ == 0 || !repairedSinceAbandon_); }
  std::int32_t UnresolvedWrites() const { return unresolvedWrites_; }

 private:
  void SetRepairPending(bool pending);

  std::function<void(bool)> persistRepairPending_;
  bool repairPending_ = false;
  std::int32_t tokenCounter_ = 0;
  std::int32_t cleanupMinimumToken_ = 0;
  std::int32_t repairAfterToken_ = 0;
  bool restoreActive_ = false;
  std::int32_t unresolvedWrites_ = 0;
  bool rollbackConfirmed_ = false;
  bool repairedSinceAbandon_ = false;
};

}  // namespace game

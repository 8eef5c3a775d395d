/*
 * Uses the order of upload tokens to tell whether a late write may have replaced a newer record,
 * and keeps the repair need until that is settled.
 */
#include "online/cloud/SharedUploadTracker.h"

namespace game {

void SharedUploadTracker::SetRepairPending(bool pending) {
  if (repairPending_ == pending) return;
  repairPending_ = pending;
  if (persistRepairPending_) persistRepairPending_(pending);
}

void SharedUploadTracker::OnWriteAbandoned(std::int32_t) {
  repairedSinceAbandon_ = false;
  ++unresolvedWrites_;
  repairAfterToken_ = tokenCounter_;
  SetRepairPending(true);
}

SharedUploadTracker::LateWriteResult SharedUploadTracker::OnAbandonedWrite(std::int32_t token, bool succeeded) {
  if (unresolvedWrites_ > 0) --unresolvedWrites_;
  // If upload 3 lands late after 4 was numbered, 3 differs from 4 and a repair is due; without
  // upload 4 it is a SlowSuccess.
  if (succeeded && token != tokenCounter_) {
    // A newer upload started since: the late write may have put an older record over it.
    rollbackConfirmed_ = true;
    repairedSinceAbandon_ = false;
    repairAfterToken_ = tokenCounter_;
    SetRepairPending(true);
    return LateWriteResult::RepairNeeded;
  }
  if (unresolvedWrites_ == 0 && !rollbackConfirmed_ && repairPending_) SetRepairPending(false);
  return succeeded ? LateWriteResult::SlowSuccess : LateWriteResult::Ignored;
}

void SharedUploadTracker::OnUploadSucceeded(std::int32_t token) {
  // An upload numbered at or before repairAfterToken_ cannot prove the repair.
  if (!repairPending_ || token <= repairAfterToken_) return;
  if (unresolvedWrites_ == 0) {
    rollbackConfirmed_ = false;
    SetRepairPending(false);
  } else {
    repairedSinceAbandon_ = true;
  }
}

}  // namespace game

// The shared record's restore cycle: fetch the inventory, read every shared saved game and merge
// each readable one into the preferences, fall back to the local backup for a corrupt one, and
// decide where the device's shared state came from, which writes are allowed and which upload
// follows. Also the local backup itself (iOS only).
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/cloud/SharedUploadTracker.h"
#include "online/services/CustomAnalyticsSender.h"
#include "session/EncryptionUtils.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "session/ISharedData.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSettingsService.h"

namespace game {

namespace {

// Runs a restore of the shared record as a numbered cycle: RestoreSharedDataFromCloud resets the
// state and asks for the inventory, FetchSharedCallback opens a read for each shared save, and
// ProcessSharedPayload merges what arrives. Each read has a request object, and when the last one
// leaves outstandingSharedReads, FinalizeSharedRestoreCycle sets the write permissions and may
// start an upload. The cycle id and the request's completed flag separate live answers from late
// ones, whose data is still merged without affecting the cycle. PollSharedRestoreTimeout has to be
// called regularly, or an answer that never comes would leave the cycle open.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Formats one byte as four hex digits; '{' is 0x7B, so the digits at 7 and 11 give 007B.
std::string Hex4(unsigned char c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("00") + kDigits[c >> 4] + kDigits[c & 15];
}

}  // namespace

// Describes a decrypted text for the log by its first and last byte, without showing its content.
// A JSON object gives first=U+007B,last=U+007D even with white space around it, so other values
// hint at a failed decryption. It looks at bytes, so a multi-byte UTF-8 character shows only one
// of its bytes.
std::string CloudSaveManager::DescribeJsonEnvelope(const std::string& text) {
  if (text.empty()) return "null_or_empty";
  const std::string trimmed = engine::Text::Trim(text);
  if (trimmed.empty()) return "whitespace";
  return "first=U+" + Hex4(static_cast<unsigned char>(trimmed.front())) + ",last=U+" +
         Hex4(static_cast<unsigned char>(trimmed.back()));
}

std::string CloudSaveManager::BuildBytePreview(const std::vector<std::uint8_t>* encodedData, int maxBytes) {
  if (!encodedData) return "null";
  if (encodedData->empty()) return "empty";
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // At least one byte is shown, and raising maxBytes to 1 first keeps a negative value from
  // turning into a huge unsigned one. With the bytes 0A FF 10 and a maximum of 2 the result is "0A
  // FF ... (len=3)".
  const std::size_t shown = std::min(encodedData->size(), static_cast<std::size_t>(std::max(1, maxBytes)));
  std::string preview;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i) preview.push_back(' ');
    preview.push_back(kDigits[(*encodedData)[i] >> 4]);
    preview.push_back(kDigits[(*encodedData)[i] & 15]);
  }
  if (shown < encodedData->size()) preview += " ...";
  return preview + " (len=" + std::to_string(encodedData->size()) + ")";
}

// ---- Start and reset ----

void CloudSaveManager::RestoreSharedDataFromCloud(bool saveLocalSaves) {
  if (!IsSharedCloudSupported()) {
    engine::Log::Info("No cloud save in editor - skipped for restore: " + newSharedDataFileName);
    // With no cloud copy to wait for, saving does not have to be held back.
    canSaveSharedData = true;
    return;
  }
  if (!IsSignedIn()) return LogNotAuthenticated();
  try {
    saveLocalSavesToCloud = saveLocalSaves;
    cloudSaveCheckInProgress = true;
    // Comes before the checks below, so callbacks of the previous cycle are out of date from here
    // on and an earlier write block is lifted, even if this restore stops early.
    ResetSharedRestoreCycleState(true);
    // Only whether there is a record matters here: the cycle's end merges the preferences into it
    // and writes its text once the cloud copies are in, so building that text now (a merge of
    // every preference) was thrown away.
    if (!CurrentSharedData()) {
      cloudSaveCheckInProgress = false;
      return;
    }
    engine::Log::Info(
        "RestoreSharedDataFromCloud - Calling cloud save to google play for restore all shared data and save local "
        "saves to cloud");
    // Captured after the reset has raised it, so that the callback can tell whether its cycle is
    // still the current one.
    const std::int32_t cycleId = sharedRestoreCycleId;
    // The pending flag and the deadline are set before the call because the callback clears them;
    // set afterwards, they could stay on for a fetch that has already been answered.
    sharedFetchPending = true;
    sharedRestoreDeadline = Now() + SHARED_RESTORE_TIMEOUT_SECONDS;
    try {
      Service().FetchAllSavedGames(
          [alive = Alive(), this, cycleId](const std::optional<std::vector<platform::SavedGameRef>>& games,
                                           const std::string& error) {
            if (alive.expired()) return;
            FetchSharedCallback(games, error, cycleId);
          });
    } catch (const std::exception& e) {
      sharedRestoreDeadline = -1.0f;
      sharedFetchPending = false;
      // Keeps settings-only uploads back, since the content of the cloud is still unknown.
      sharedRestoreIncomplete = true;
      cloudSaveCheckInProgress = false;
      engine::Log::Error("CloudSaveGame " + newSharedDataFileName + " wasn't opened due to an exception. " + e.what());
    }
  } catch (const std::exception& e) {
    cloudSaveCheckInProgress = false;
    engine::Log::Error("Shared data " + newSharedDataFileName + " weren't restored from cloud due to an exception. " +
                       e.what());
  }
}

// Prepares the state for a new cycle. canSaveSharedData is left as it was, and the write block is
// lifted only when the caller asks for it.
void CloudSaveManager::ResetSharedRestoreCycleState(bool clearWriteBlockForNewCycle) {
  canDeleteOldSharedDataAfterSuccessfulSave = false;
  sharedRestoreHadCorruption = sharedRestoreRecoveredFromCloud = sharedRestoreRecoveredFromLocalBackup = false;
  sharedRestoreIncomplete = false;
  UploadTracker().RestoreStarted();
  sharedFetchPending = false;
  // Makes all earlier requests inactive: an old fetch answer is ignored and an old read goes to
  // ApplyLateSharedPayload.
  ++sharedRestoreCycleId;
  // Negative means not set, for this deadline and for the empty-inventory time below, because 0
  // could be a real time.
  sharedRestoreDeadline = -1.0f;
  sharedEmptyInventoryAt = -1.0f;
  // Requests that still have a callback under way live on through the pointer the callback holds,
  // so clearing the list does not invalidate them.
  outstandingSharedReads.clear();
  sharedDataRestoredCount = 0;
  oldSharedDatasToDelete.clear();
  if (clearWriteBlockForNewCycle && blockSharedCloudWrites) {
    blockSharedCloudWrites = false;
    CustomUtils::LogImportantProgramPhase(
        "SharedRestore new cycle started: clearing previous shared cloud write block.");
  }
}

// ---- The fetch ----

void CloudSaveManager::FetchSharedCallback(const std::optional<std::vector<platform::SavedGameRef>>& cloudSaves,
                                           const std::string& error, std::int32_t cycleId) {
  // An answer from an older cycle must not clear the pending flag or the deadline of the current
  // one.
  if (cycleId != sharedRestoreCycleId) {
    engine::Log::Info("Shared restore fetch callback ignored: belongs to an older restore cycle.");
    return;
  }
  sharedFetchPending = false;
  sharedRestoreDeadline = -1.0f;
  if (!cloudSaves || !error.empty()) sharedRestoreIncomplete = true;
  // Only an empty list without an error counts as an empty cloud. PollSharedUploadCoordinator
  // measures its grace time from here.
  if (cloudSaves && cloudSaves->empty() && error.empty()) sharedEmptyInventoryAt = Now();
  CustomUtils::LogFormatImportantProgramPhase(
      "FetchOpenReadRestoreSharedDataCloudSavesCallbackAndSaveLocalSavesToCloud cloudSaves: {0} {1}",
      std::to_string(cloudSaves ? cloudSaves->size() : 0), error.empty() ? std::string() : " error: " + error);
  sharedDataRestoredCount = 0;
  if (!cloudSaves || cloudSaves->empty()) {
    // Set for an empty inventory as well as for a failed fetch, so the flag alone does not prove
    // an error.
    initialFetchFailed = true;
    CustomUtils::LogImportantProgramPhase("Fetch failed: True");
    // With less than 60 seconds played, the callback ends here without enabling shared saves or
    // uploading local ones. After an inventory that was empty without an error, the upload poll
    // can enable them later.
    if (GamePrefs::LoadLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 0) < 60) {
      CustomUtils::LogImportantProgramPhase("First minute, stop save restore... no saves");
      cloudSaveCheckInProgress = false;
      return;
    }
  }
  std::vector<platform::SavedGameRef> shared;
  if (!cloudSaves || !error.empty()) {
    engine::Log::Warning("OpenReadRestoreCloudSavesCallback weren't restored. Reason: " + error);
  } else {
    try {
      const std::string stored = GamePrefs::LoadString(GamePrefKey::LAST_SHARED_DATA_FILE_NAME, "");
      int playerCount = 0;
      std::string names;
      for (const platform::SavedGameRef& game : *cloudSaves) {
        const std::string name = CloudSaveName(game);
        names += (names.empty() ? "" : ",") + name;
        if (!IsSharedCloudSaveName(name)) {
          engine::Log::Info("Save skipped: " + name);
          ++playerCount;
          continue;
        }
        ++sharedDataRestoredCount;
        // Each shared save is read, including those that are also queued for deletion below, so
        // their content is merged first. With stored name A and an inventory of A, B and one
        // player save, A and B are read, B is queued for deletion and playerCount is 1.
        shared.push_back(game);
        if (name != stored) {
          oldSharedDatasToDelete.push_back(game);
          engine::Log::Info("OldSharedData to delete: " + name);
        }
      }
      CustomUtils::LogImportantProgramPhase("Cloud restore scan: playerCloudSaves=" + std::to_string(playerCount) +
                                            " sharedCloudSaves=" + std::to_string(shared.size()) +
                                            " cloudDialogShown=" + TrueFalse(cloudSaveDialogShown));
      CustomUtils::LogImportantProgramPhase("Cloud inventory(restore): " + names);
      if (playerCount == 0) {
        CustomUtils::LogImportantProgramPhase("Cloud restore scan: no player cloud saves found.");
      } else {
        engine::Log::Info("showRecoverSavesButton: true");
        showRecoverSavesButton = true;
      }
      engine::Log::Info("Shared data count to restore: " + std::to_string(shared.size()));
      // All requests are registered before the first file is opened. The cycle ends when the list
      // becomes empty, so adding them one at a time could end it after the first quick answer.
      for (const platform::SavedGameRef& game : shared)
        outstandingSharedReads.push_back(std::make_shared<SharedReadRequest>(
            SharedReadRequest{sharedRestoreCycleId, CloudSaveName(game), false, false}));
      // One deadline covers all the reads together. If an open throws in the loop below, the
      // requests left over are ended by it too.
      if (!shared.empty()) sharedRestoreDeadline = Now() + SHARED_RESTORE_TIMEOUT_SECONDS;
      // A copy, because a completed read removes its request from outstandingSharedReads, which
      // would break a loop over the member.
      const std::vector<std::shared_ptr<SharedReadRequest>> requests = outstandingSharedReads;
      for (const std::shared_ptr<SharedReadRequest>& request : requests) {
        OpenShared(request->name, [alive = Alive(), this, request](platform::SavedGameRef game, const std::string& e) {
          if (alive.expired()) return;
          ReadRestoreSharedCloudSaveCallback(game, e, request);
        });
      }
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("OpenReadRestoreCloudSavesCallback weren't restored due to an exception. ") +
                         e.what());
    }
  }
  // Also reached after a failed fetch. In that case sharedRestoreIncomplete is set, so
  // SaveSharedDataToCloud lets only a record with gem operations through.
  if (shared.empty()) {
    engine::Log::Info("No shared data to restore.");
    canSaveSharedData = true;
    SaveSharedDataToCloud("NO_SHARED_DATA");
  }
  // Does not wait for the shared reads, which may still be under way.
  SaveLocalSavesToCloudStep(cloudSaves, error);
  cloudSaveCheckInProgress = false;
}

void CloudSaveManager::SaveLocalSavesToCloudStep(const std::optional<std::vector<platform::SavedGameRef>>& cloudSaves,
                                                 const std::string& error) {
  if (!saveLocalSavesToCloud) return;
  engine::Log::Info("Calling SaveLocalSavesToCloud");
  // The folder check and the count serve the log only; the step after it runs in either case and
  // gets the inventory that was already fetched.
  if (!engine::Directories::Exists(CustomConstants::SAVE_FOLDER_PATH)) {
    engine::Log::Info("No local saves present");
    CustomUtils::LogImportantProgramPhase("SaveLocalSavesToCloud scan: local save folder not available.");
  } else {
    CustomUtils::LogImportantProgramPhase("SaveLocalSavesToCloud scan: localSaveCount=" +
                                          std::to_string(ScanLocalSaveFiles().size()));
  }
  FetchAllCloudSavesAndSaveCallback(cloudSaves, error);
}

// ---- Reads ----

bool CloudSaveManager::IsSharedReadActive(const SharedReadRequest& request) const {
  // False once a read has finished, failed or timed out, or when a newer cycle has begun. Only an
  // active request may change the result of the cycle.
  return !request.completed && request.cycleId == sharedRestoreCycleId;
}

// Handles the result of an open. For an active request a failure ends the attempt through
// SharedRestoreFailure. For an inactive one the file is still read, because its data is worth
// merging, but errors are only logged.
void CloudSaveManager::ReadRestoreSharedCloudSaveCallback(const platform::SavedGameRef& savedGame,
                                                          const std::string& error,
                                                          const std::shared_ptr<SharedReadRequest>& request) {
  if (!request) return;
  // Captures savedGame by reference, so it may only be called within this method; the inner
  // callback takes the request by value because it runs later.
  auto read = [this, &savedGame, request] {
    Service().ReadBinaryData(
        savedGame, [alive = Alive(), this, request](platform::SavedGameRef, const platform::SavedGameBytes& data,
                                                    const std::string& e) {
          if (alive.expired()) return;
          SharedPayloadCallback(request, data, e);
        });
  };
  if (IsSharedReadActive(*request)) {
    if (savedGame && error.empty()) {
      try {
        engine::Log::Info("ReadRestoreSharedCloudSaveCallback reading shared cloud save: " + request->name);
        read();
      } catch (const std::exception& e) {
        engine::Log::Error("Shared cloud save " + request->name + " wasn't read due to an exception. " + e.what());
        restoreSavesFailed = true;
        SharedRestoreFailure(request->name, std::string("ReadSavedGameData invocation failed: ") + e.what(), true,
                             request);
      }
      return;
    }
    restoreSavesFailed = true;
    engine::Log::Warning("ReadRestoreSharedCloudSaveCallback: shared save wasn't opened. Reason: " +
                         (error.empty() ? std::string("null cloudSave") : error));
    SharedRestoreFailure(request->name,
                         "ReadRestoreCloudSaveCallback returned error: " + (error.empty() ? "null" : error), true,
                         request);
    return;
  }
  // If a payload has already been delivered for this request, a second read would bring nothing
  // new.
  if (savedGame && error.empty() && !request->payloadDelivered) {
    try {
      read();
    } catch (const std::exception& e) {
      engine::Log::Warning("Late shared read failed for " + request->name + ": " + e.what());
    }
  }
}

void CloudSaveManager::SharedPayloadCallback(const std::shared_ptr<SharedReadRequest>& request,
                                             const platform::SavedGameBytes& data, const std::string& error) {
  if (!request || request->payloadDelivered) {
    engine::Log::Info("Shared restore read callback ignored: duplicate request " + (request ? request->name : "null"));
    return;
  }
  // Set before the activity check so that late payloads are also taken only once. A read that
  // timed out has completed set but not this flag, so its data still gets through to
  // ApplyLateSharedPayload.
  request->payloadDelivered = true;
  if (!IsSharedReadActive(*request)) {
    ApplyLateSharedPayload(request->name, data, error);
    return;
  }
  ProcessSharedPayload(request->name, data, error, request);
}

// Merges the data of a read whose cycle has moved on without it. The restore flags stay untouched
// and no upload is started, because that cycle's decisions have been made or belong to a newer
// one.
void CloudSaveManager::ApplyLateSharedPayload(const std::string& name, const platform::SavedGameBytes& data,
                                              const std::string& error) {
  if (!error.empty() || data.empty()) return;
  try {
    std::shared_ptr<ISharedData> record = ParseSharedPayload(data, nullptr);
    if (!record) return;
    CustomUtils::LogImportantProgramPhase("SharedRestore applying late payload: " + name);
    record->MergePrefsFromData();
    CleanupRestoredDeadHardcoreCharacters();
  } catch (const std::exception& e) {
    engine::Log::Warning("Applying late shared payload failed for " + name + ": " + e.what());
  }
}

void CloudSaveManager::ProcessSharedPayload(const std::string& name, const platform::SavedGameBytes& data,
                                            const std::string& error,
                                            const std::shared_ptr<SharedReadRequest>& request) {
  // Tells the outer handler whether the attempt was already being closed, so an exception from
  // CompleteSharedAttempt is not reported as a second failure of the same read.
  bool attemptCompleted = false;
  try {
    if (!error.empty() || data.empty()) {
      SharedRestoreFailure(
          name,
          "RestoreCloudSaveCallback received invalid payload. error: " + (error.empty() ? std::string("null") : error) +
              ", encodedDataLength: " + std::to_string(data.size()),
          true, request);
      return;
    }
    try {
      engine::Log::Info("RestoreCloudSaveCallback shared data read successfully. restoring CloudSave: " + name +
                        " encodedDataLength: " + std::to_string(data.size()));
      std::string text;
      std::shared_ptr<ISharedData> record;
      // Decrypts here instead of calling ParseSharedPayload so that the length and outer
      // characters can be logged even when the text turns out to be unusable.
      text = Cipher()->Decrypt(data);
      if (text.empty()) {
        CustomUtils::LogFormatImportantProgramPhase(
            "SharedRestore decrypt result null/empty - cloudSave: {0}, encodedDataLength: {1}", name,
            std::to_string(data.size()));
      } else {
        CustomUtils::LogFormatImportantProgramPhase(
            "SharedRestore decrypt metadata - cloudSave: {0}, length: {1}, envelope: {2}", name,
            std::to_string(text.size()), DescribeJsonEnvelope(text));
      }
      if (CustomUtils::IsByteContentValid(text) && CustomUtils::IsValidJsonStructure(text)) {
        GameData* gameData = GameData::InstanceIfSet();
        record = gameData ? gameData->LoadSharedDataFromJson(text) : nullptr;
        if (record) {
          record->MergePrefsFromData();
          CleanupRestoredDeadHardcoreCharacters();
          // One readable save is enough to make the cloud the source. Another save that is damaged
          // still sets sharedRestoreHadCorruption, and both flags can be true at the end.
          sharedRestoreRecoveredFromCloud = true;
        } else {
          engine::Log::Info("Restore cloudSave shared data was null");
          // A text that looks valid but gives no record counts as corruption too, which keeps the
          // older shared saves from being released for deletion.
          sharedRestoreHadCorruption = true;
          RestoreSharedDataFromLocalBackup(false);
        }
      } else {
        engine::Log::Info("RestoreCloudSaveCallback merged skipped, jsonContent corrupted or invalid JSON structure");
        sharedRestoreHadCorruption = true;
        RestoreSharedDataFromLocalBackup(false);
      }
    } catch (const std::exception& e) {
      restoreSavesFailed = true;
      sharedRestoreHadCorruption = true;
      RestoreSharedDataFromLocalBackup(false);
      CustomUtils::LogFormatImportantProgramPhase(
          "Restore cloudSave shared data failed1 : {0} message: {1} encodedDataLength: {2}", name,
          std::string(e.what()), std::to_string(data.size()));
      // Logs only the first 24 bytes, still encrypted.
      CustomUtils::LogFormatImportantProgramPhase("Restore cloudSave shared data failed2 : {0} encodedDataPreview: {1}",
                                                  name, BuildBytePreview(&data, 24));
      engine::Log::Error("Restore cloudSave shared data failed3 : " + name + e.what());
    }
    attemptCompleted = true;
    // Reached after success, corruption and an inner exception alike, since the cycle can end only
    // when each read is accounted for.
    CompleteSharedAttempt(name, request);
  } catch (const std::exception& e) {
    restoreSavesFailed = true;
    engine::Log::Error("RestoreCloudSaveCallback: CloudSaveGame " + name + " wasn't read due to an exception. " +
                       e.what());
    if (!attemptCompleted)
      SharedRestoreFailure(name, std::string("RestoreCloudSaveCallback exception: ") + e.what(), true, request);
  }
}

void CloudSaveManager::SharedRestoreFailure(const std::string& name, const std::string& reason, bool tryLocalBackup,
                                            const std::shared_ptr<SharedReadRequest>& request) {
  // A read that already timed out or belongs to an older cycle must not mark the current cycle as
  // corrupted. Calls without a request pass.
  if (request && !IsSharedReadActive(*request)) return;
  // Set for failed opens and time-outs as well: a save that could not be read has not been merged,
  // so it must not be deleted.
  sharedRestoreHadCorruption = true;
  CustomUtils::LogFormatImportantProgramPhase("SharedRestore failure for {0}. Reason: {1}", name, reason);
  if (tryLocalBackup) {
    const bool restored = RestoreSharedDataFromLocalBackup(false);
    CustomUtils::LogFormatImportantProgramPhase("SharedRestore local backup fallback used for {0}. success: {1}", name,
                                                std::string(TrueFalse(restored)));
  }
  CompleteSharedAttempt(name, request);
}

// With a request, progress is the length of the list: three reads leave 2, 1 and then 0, and 0
// ends the cycle. Without a request a plain counter is used.
void CloudSaveManager::CompleteSharedAttempt(const std::string& name,
                                             const std::shared_ptr<SharedReadRequest>& request) {
  if (request) {
    if (!IsSharedReadActive(*request)) return;
    request->completed = true;
    // Callers must not pass a reference to an element of this list, because the request is still
    // needed while it is being removed.
    std::erase(outstandingSharedReads, request);
    sharedDataRestoredCount = static_cast<std::int32_t>(outstandingSharedReads.size());
    CustomUtils::LogFormatImportantProgramPhase("SharedRestore attempt complete for {0}. Outstanding shared reads: {1}",
                                                name, std::to_string(outstandingSharedReads.size()));
    if (outstandingSharedReads.empty()) {
      sharedRestoreDeadline = -1.0f;
      FinalizeSharedRestoreCycle();
    }
    return;
  }
  if (sharedDataRestoredCount > 0) --sharedDataRestoredCount;
  CustomUtils::LogFormatImportantProgramPhase(
      "SharedRestore attempt complete for {0}. Remaining shared restore items: {1}", name,
      std::to_string(sharedDataRestoredCount));
  // Without a request nothing marks the attempt as done, so canSaveSharedData keeps a cycle that
  // has already ended from ending again.
  if (!canSaveSharedData && sharedDataRestoredCount == 0) FinalizeSharedRestoreCycle();
}

// Picks the source in the order cloud, local backup, valid local state, none. The first three
// allow writes and start an upload; the last blocks writes. Older shared saves may be deleted only
// with the cloud as source and without corruption, incomplete reads or unsupported settings
// content.
void CloudSaveManager::FinalizeSharedRestoreCycle() {
  // Has to be set before the uploads below, which would otherwise return NotReady.
  canSaveSharedData = true;
  UploadTracker().RestoreFinalized();
  CustomAnalyticsSender::MarkCloudRestoreSettled();
  if (sharedRestoreRecoveredFromCloud) {
    // Example: of two shared saves one is merged and one is damaged. The merged state is uploaded,
    // but this stays false, so the damaged file is kept.
    canDeleteOldSharedDataAfterSuccessfulSave = !sharedRestoreHadCorruption && !sharedRestoreIncomplete &&
                                                !ControlSettingsService::Instance().HasUnsupportedContent();
    blockSharedCloudWrites = false;
    CustomUtils::LogFormatImportantProgramPhase(
        "SharedRestore finalized: source=cloud. Save allowed. deleteOldSharedAllowed={0}, hadCorruption={1}",
        std::string(TrueFalse(canDeleteOldSharedDataAfterSuccessfulSave)),
        std::string(TrueFalse(sharedRestoreHadCorruption)));
    SaveSharedDataToCloud("RESTORE_CLOUD_SAVE_SHARED_DATA");
    return;
  }
  canDeleteOldSharedDataAfterSuccessfulSave = false;
  if (sharedRestoreRecoveredFromLocalBackup) {
    blockSharedCloudWrites = false;
    CustomUtils::LogImportantProgramPhase(
        "SharedRestore finalized: source=local_backup. Self-heal save allowed, old-shared deletion forbidden.");
    SaveSharedDataToCloud("RESTORE_LOCAL_BACKUP_SELF_HEAL");
    return;
  }
  // Neither the cloud nor the backup gave anything, so the state on the device decides. An
  // exception while building it counts as not valid.
  bool validLocal = false;
  try {
    std::int64_t revision = -1;
    const std::string json = CurrentSharedJson(revision);
    validLocal = CustomUtils::IsByteContentValid(json) && CustomUtils::IsValidJsonStructure(json) &&
                 CurrentSharedData() != nullptr;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("FinalizeSharedRestoreCycle: could not validate local shared state: ") + e.what());
  }
  if (validLocal) {
    blockSharedCloudWrites = false;
    CustomUtils::LogImportantProgramPhase(
        "SharedRestore finalized: source=none, but valid local shared state exists. Self-heal save allowed, old-shared "
        "deletion forbidden.");
    SaveSharedDataToCloud("RESTORE_SELF_HEAL_FROM_LOCAL_STATE");
    return;
  }
  // Stops a device without any usable state from writing over cloud data it could not read.
  // SaveSharedDataToCloudInternal answers RestoreBlocked until a new cycle lifts the block in
  // ResetSharedRestoreCycleState.
  blockSharedCloudWrites = true;
  CustomUtils::LogImportantProgramPhase(
      "SharedRestore finalized: source=none. BLOCKING shared cloud writes until next restore cycle. No save, no "
      "old-shared deletion.");
}

void CloudSaveManager::PollSharedRestoreTimeout() {
  if (sharedRestoreDeadline < 0.0f || Now() <= sharedRestoreDeadline) return;
  // Cleared first, so one expiry is handled once and not on each following poll.
  sharedRestoreDeadline = -1.0f;
  sharedRestoreIncomplete = true;
  // No read has been started yet in this case, so there is nothing to fail one by one and the
  // cycle is closed directly. The cycle id stays the same, so FetchSharedCallback still accepts an
  // answer that comes later.
  if (sharedFetchPending) {
    sharedFetchPending = false;
    cloudSaveCheckInProgress = false;
    CustomUtils::LogImportantProgramPhase("SharedRestore fetch timed out; treating restoration as incomplete.");
    FinalizeSharedRestoreCycle();
    return;
  }
  // Failing a request removes it from the member list, and failing the last one ends the cycle, so
  // the loop works on a copy and checks each request again.
  const std::vector<std::shared_ptr<SharedReadRequest>> requests = outstandingSharedReads;
  for (const std::shared_ptr<SharedReadRequest>& request : requests) {
    if (!IsSharedReadActive(*request)) continue;
    restoreSavesFailed = true;
    SharedRestoreFailure(request->name, "timed out waiting for shared read", true, request);
  }
}

// ---- Local backup (iOS) ----

bool CloudSaveManager::SaveSharedDataToLocalBackup(const std::string& jsonContent, bool printDebugJson) {
  if (!CustomPlatformUtils::IsIOS()) return false;
  try {
    engine::Log::Info("Saving shared data to local backup file - encrypting");
    if (printDebugJson) engine::Log::Info("Local shared data content: " + jsonContent);
    return SaveSharedDataToLocalBackup(Cipher()->Encrypt(jsonContent));
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Saving shared data to local backup file failed: ") + e.what());
    return false;
  }
}

// Expects content that is already encrypted. True means the write was queued, not that the file is
// on disk.
bool CloudSaveManager::SaveSharedDataToLocalBackup(const std::vector<std::uint8_t>& encryptedByteContent) {
  if (!CustomPlatformUtils::IsIOS()) return false;
  try {
    const std::string path = engine::Paths::Combine(CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH.str(),
                                                    CustomConstants::SHARED_DATA_RECOVERY_FILE_NAME);
    engine::Log::Info("Queueing shared data backup write: " + path);
    engine::Directories::Create(CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH);
    const SaveIoWorker::RequestState state = SaveIoWorker::Enqueue(
        {.targetFilePath = path, .bytes = encryptedByteContent, .tag = "shared-backup-write", .isCritical = true});
    if (!state) {
      engine::Log::Warning("Saving shared data to local backup file failed: could not enqueue backup write.");
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Saving shared data to local backup file failed: ") + e.what());
    return false;
  }
}

bool CloudSaveManager::RestoreSharedDataFromLocalBackup(bool printDebugJson) {
  return RestoreSharedDataFromLocalBackupInternal(printDebugJson);
}

bool CloudSaveManager::TryRestoreSharedDataFromLocalBackupForSharedRestore(bool) {
  return RestoreSharedDataFromLocalBackupInternal(false);
}

// Merges the newest readable backup into the preferences and returns true, or false if there is
// none. It may run several times in one cycle, once for each cloud save that failed.
bool CloudSaveManager::RestoreSharedDataFromLocalBackupInternal(bool printDebugJson) {
  if (!CustomPlatformUtils::IsIOS()) return false;
  const std::string folder = CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH;
  const std::string recoveryFile = engine::Paths::Combine(folder, CustomConstants::SHARED_DATA_RECOVERY_FILE_NAME);
  try {
    const std::string rollback = recoveryFile + ".rollback";
    // The rollback copy is moved into place only when the main file is missing, so it does not
    // replace an existing backup. An error here is logged and the search goes on.
    if (engine::Directories::Exists(folder) && !engine::Files::Exists(recoveryFile) &&
        engine::Files::Exists(rollback)) {
      engine::Files::Move(rollback, recoveryFile);
      engine::Log::Info("Recovered shared backup from rollback: " + rollback + " -> " + recoveryFile);
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("RecoverSharedBackupRollbackIfNeeded failed: ") + e.what());
  }
  try {
    if (!engine::Directories::Exists(folder)) {
      engine::Log::Info("No local shared files to restore - folder missing: " + folder);
      return false;
    }
    std::vector<std::string> files = engine::Directories::GetFiles(folder);
    if (files.empty()) {
      engine::Log::Info("No local shared files to restore");
      return false;
    }
    // Newest first, because the first file that can be read ends the search.
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
      return engine::Files::GetLastWriteTimeUtc(a) > engine::Files::GetLastWriteTimeUtc(b);
    });
    for (const std::string& file : files) {
      const std::string extension = engine::Paths::GetExtension(file);
      // Side files are not candidates themselves; a rollback copy is used only after the move
      // above has given it the main name.
      if (extension == ".tmp" || extension == ".bak" || extension == ".rollback") continue;
      try {
        engine::Log::Info("Restoring local shared data: " + file);
        const std::string text = GamePrefs::encryptionUtils().Decrypt(engine::Files::ReadAllBytes(file));
        if (printDebugJson) engine::Log::Info("Local shared data content: " + text);
        // A damaged file does not end the search, and the next older one is tried.
        if (!CustomUtils::IsByteContentValid(text) || !CustomUtils::IsValidJsonStructure(text)) continue;
        GameData* gameData = GameData::InstanceIfSet();
        std::shared_ptr<ISharedData> record = gameData ? gameData->LoadSharedDataFromJson(text) : nullptr;
        if (!record) {
          engine::Log::Error("Restore local shared data was null");
          continue;
        }
        record->MergePrefsFromData();
        CleanupRestoredDeadHardcoreCharacters();
        // Makes FinalizeSharedRestoreCycle treat the backup as the source, unless a cloud save was
        // merged as well.
        sharedRestoreRecoveredFromLocalBackup = true;
        engine::Log::Info("Finished restoring local shared data: " + file);
        return true;
      } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Restore local shared data failed: ") + e.what());
      }
    }
    return false;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Restore all local shared data failed: ") + e.what());
    return false;
  }
}

// Runs the backup and the restore by hand with logging switched on, then puts the log setting
// back. The restore merges into the real preferences and, as the write is only queued, may read a
// file from before it. Outside iOS neither step does anything.
void CloudSaveManager::TestSharedDataLocalBackup() {
  const bool logWasEnabled = engine::Log::IsEnabled();
  engine::Log::SetEnabled(true);
  std::int64_t revision = -1;
  SaveSharedDataToLocalBackup(CustomPlatformUtils::IsIOS() ? CurrentSharedJson(revision) : std::string(), true);
  RestoreSharedDataFromLocalBackup(true);
  engine::Log::SetEnabled(logWasEnabled);
}

}  // namespace game

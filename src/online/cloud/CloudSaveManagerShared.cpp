// The shared record's uploads: one in flight at a time with later requests folded into one
// follow-up, time-outs, the retry pause, the periodic settings and repair uploads, the deletion of
// older shared saved games after a good upload, and the merge of conflicting versions.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/cloud/SharedUploadTracker.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "platform/scheduler/Scheduler.h"
#include "session/EncryptionUtils.h"
#include "session/GameData.h"
#include "session/ISharedData.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/ControlSettingsSharedData.h"

namespace game {

namespace {

// Takes a snapshot of the shared record, writes it through the saved-game service and follows it
// until it is confirmed, fails or is given up. SaveSharedDataToCloudInternal checks the gates and
// opens the file, OpenAndSaveSharedDataCallback encrypts and commits, and SharedWriteCompleted and
// CompleteSharedUpload settle the result. These steps share one context object, held in
// sharedUploadInFlight while it is current; its completed flag tells a live answer from a late
// one. PollSharedUploadCoordinator has to be called regularly, because it finds time-outs and
// starts uploads for pending settings. Uploads and restore reads both open files through
// OpenShared, so conflicts are resolved in one place.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

ControlSettingsService& Settings() { return ControlSettingsService::Instance(); }

}  // namespace

// Returns the text to upload and, through settingsRevision, the settings revision that belongs to
// it. Keep the two together, since a successful upload acknowledges exactly that revision. Without
// a GameData the text is empty and the revision is -1, which later steps treat as nothing to
// acknowledge.
std::string CloudSaveManager::CurrentSharedJson(std::int64_t& settingsRevision) const {
  settingsRevision = -1;
  GameData* data = GameData::InstanceIfSet();
  return data ? data->GetCurrentSharedDataJson(settingsRevision) : std::string();
}

ISharedData* CloudSaveManager::CurrentSharedData() const {
  GameData* data = GameData::InstanceIfSet();
  return data ? data->GetCurrentSharedData() : nullptr;
}

CloudSaveManager::SharedSaveOutcome CloudSaveManager::SaveSharedDataToCloud(const std::string& reason) {
  // The new token makes a retry still waiting in SharedDataSaveRetryRoutine stand down, because
  // this newer request replaces it.
  ++sharedDataSaveAttemptToken;
  lastSharedDataSaveReason = reason;
  sharedDataUploadReasons_.push_back(reason);
  return SaveSharedDataToCloudInternal(reason);
}

// Repeats the last request without raising sharedDataSaveAttemptToken, so it does not cancel a
// retry that is waiting on the same token.
CloudSaveManager::SharedSaveOutcome CloudSaveManager::SaveSharedDataToCloudRetry() {
  return SaveSharedDataToCloudInternal(lastSharedDataSaveReason.value_or(""));
}

// Without an explicit token the retry is tied to the request that is current at this moment, not
// to the one current when the wait ends.
void CloudSaveManager::StartSharedDataSaveRetry(std::optional<std::int32_t> attemptToken) {
  platform::Scheduler::RunBound(SharedDataSaveRetryRoutine(attemptToken.value_or(sharedDataSaveAttemptToken)),
                                sceneObject());
}

engine::Routine CloudSaveManager::SharedDataSaveRetryRoutine(std::int32_t attemptToken) {
  co_await platform::Scheduler::WaitForSeconds(10.0f);
  const std::string reason = lastSharedDataSaveReason.value_or("null");
  // A retry started at token 4 runs only if the token is still 4 after the ten seconds. A
  // SaveSharedDataToCloud call in between makes it 5 and the retry is dropped.
  if (attemptToken == sharedDataSaveAttemptToken) {
    engine::Log::Info("Shared data save retry executing for reason: " + reason);
    SaveSharedDataToCloudInternal(lastSharedDataSaveReason.value_or(""));
  } else {
    engine::Log::Info("Shared data save retry skipped — superseded by newer save request.");
  }
}

// Setting the poll time to 0 lets the next PollSharedUploadCoordinator pass its interval check at
// once. No upload starts here and the pause after failures still applies, so repeated requests are
// cheap. The reason is not used.
void CloudSaveManager::RequestSettingsUpload(const std::string&) { sharedUploadNextPollAt = 0.0f; }

namespace {

// Looks the manager up on each call instead of keeping a pointer, so it may outlive the manager; a
// request made while there is none is dropped.
class CloudSettingsUploadRequester : public ISettingsUploadRequester {
 public:
  void RequestSettingsUpload(const std::string& reason) override {
    if (CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet()) cloud->RequestSettingsUpload(reason);
  }
};

}  // namespace

void CloudSaveManager::InstallAsSettingsUploadRequester() {
  ControlSettingsService::InstallUploadRequester(std::make_unique<CloudSettingsUploadRequester>());
}

// Started means only that the open was requested; the real result arrives later in
// CompleteSharedUpload. Exceptions become Failed and do not reach the caller. The pause after
// failures is not checked here, so a direct request goes out even while the poll is waiting.
CloudSaveManager::SharedSaveOutcome CloudSaveManager::SaveSharedDataToCloudInternal(const std::string& reason) {
  const std::string name = newSharedDataFileName;
  try {
    if (!IsSharedCloudSupported()) {
      engine::Log::Info("No shared cloud save on this platform - skipped for save: " + name +
                        " canSaveSharedData: " + TrueFalse(canSaveSharedData));
      return SharedSaveOutcome::UnsupportedPlatform;
    }
    if (!IsSignedIn()) {
      LogNotAuthenticated();
      return SharedSaveOutcome::NotAuthenticated;
    }
    if (!canSaveSharedData) return SharedSaveOutcome::NotReady;
    if (blockSharedCloudWrites) {
      CustomUtils::LogImportantProgramPhase(
          "SaveSharedDataToCloud blocked: shared cloud writes disabled until next restore cycle due to prior restore "
          "failure.");
      return SharedSaveOutcome::RestoreBlocked;
    }
    if (sharedUploadInFlight) {
      if (!HasSharedUploadTimedOut(*sharedUploadInFlight)) {
        // Only the latest reason is kept. Three requests during one upload lead to one follow-up
        // labelled with the third, and because it takes a new snapshot it carries the changes
        // behind all three.
        coalescedSharedUploadReason = reason;
        return SharedSaveOutcome::Coalesced;
      }
      engine::Log::Warning("Shared upload timed out without a completion callback; abandoning it.");
      // Has to be cleared before the abandon. CompleteSharedUpload would otherwise start the
      // follow-up itself, and this call would then put a second upload over it in
      // sharedUploadInFlight.
      coalescedSharedUploadReason.reset();
      AbandonSharedUpload(sharedUploadInFlight);
    }
    std::int64_t settingsRevision = -1;
    const std::string json = CurrentSharedJson(settingsRevision);
    ISharedData* data = CurrentSharedData();
    // An empty text fails here, and the structure check below runs only on text that passed this
    // one.
    const bool byteValid = !json.empty() && CustomUtils::IsByteContentValid(json);
    const bool jsonValid = byteValid && CustomUtils::IsValidJsonStructure(json);
    const bool hasGems = data && data->HasGemOperations();
    const bool hasSettings = Settings().HasMeaningfulRecords();
    if (jsonValid && data && (hasGems || hasSettings)) {
      // A record without gem operations waits while shared reads are outstanding or the restore is
      // incomplete, since the cloud may hold data that has not been merged here. A record with gem
      // operations is not held back.
      if (!hasGems && (!outstandingSharedReads.empty() || sharedRestoreIncomplete)) {
        engine::Log::Info("Settings-only shared upload deferred: shared restoration has not completed.");
        return SharedSaveOutcome::NotReady;
      }
      auto context = std::make_shared<SharedUploadContext>();
      context->token = UploadTracker().NextToken();
      context->reason = reason;
      context->fileName = name;
      context->json = json;
      context->settingsRevision = settingsRevision;
      context->startedAt = Now();
      // Set before the open is requested, because OpenAndSaveSharedDataCallback rejects a context
      // that is not the one in flight, even if it is called back at once.
      sharedUploadInFlight = context;
      CustomUtils::LogFormatImportantProgramPhase("Calling cloud save to google play for save: {0} reason: {1}", name,
                                                  reason);
      try {
        OpenShared(name, [alive = Alive(), this, context](platform::SavedGameRef game, const std::string& error) {
          if (alive.expired()) return;
          OpenAndSaveSharedDataCallback(game, error, context);
        });
      } catch (const std::exception& e) {
        engine::Log::Info(std::string("Exception happened during save shared data to cloud: ") + e.what());
        SaveSharedDataToLocalBackup(json, false);
        engine::Log::Warning(std::string("CloudSaveGame wasn't opened and saved. CloudSave: null Reason: ") + e.what());
        // Marks the context completed, so an open callback that still arrives is ignored, and
        // frees the slot for the next upload.
        CompleteSharedUpload(context, false);
        return SharedSaveOutcome::Failed;
      }
      return SharedSaveOutcome::Started;
    }
    engine::Log::Info(engine::Format(
        "SaveSharedDataToCloud skipped. CurrentSharedData not null: {0}, IsByteContentValid: {1}, "
        "IsValidJsonStructure: {2}, sharedData not null: {3}, HasGemOperations: {4}, HasSettingsRecords: {5}",
        TrueFalse(!json.empty()), TrueFalse(byteValid), TrueFalse(jsonValid), TrueFalse(data != nullptr),
        TrueFalse(hasGems), TrueFalse(hasSettings)));
    // Nothing was uploaded, so there is no new cloud copy that could replace the older shared
    // saves.
    canDeleteOldSharedDataAfterSuccessfulSave = false;
    CustomUtils::LogImportantProgramPhase(
        jsonValid && data ? "SaveSharedDataToCloud skipped: nothing to upload yet (no gem operations or settings "
                            "records). Cloud write was not attempted."
                          : "SaveSharedDataToCloud skipped due to invalid local shared payload. Cloud write was not "
                            "attempted.");
    // Also covers a valid record that has neither gem operations nor settings records, so this
    // outcome alone does not mean the data is damaged.
    return SharedSaveOutcome::InvalidPayload;
  } catch (const std::exception& e) {
    engine::Log::Error("Shared data " + name + " weren't saved to cloud due to an exception. " + e.what());
    return SharedSaveOutcome::Failed;
  }
}

void CloudSaveManager::OpenAndSaveSharedDataCallback(const platform::SavedGameRef& savedGame, const std::string& error,
                                                     const std::shared_ptr<SharedUploadContext>& context) {
  // An upload that was given up must not commit its old snapshot after a newer one has started.
  // Comparing with sharedUploadInFlight catches that case, and the completed flag catches a second
  // callback.
  if (!context || context->completed || context != sharedUploadInFlight) {
    engine::Log::Info("OpenAndSaveSharedDataCallback ignored: stale or duplicate request.");
    return;
  }
  const std::string name = CloudSaveName(savedGame);
  if (!error.empty() || !savedGame || context->json.empty()) {
    SaveSharedDataToLocalBackup(context->json, false);
    engine::Log::Warning("CloudSaveGame wasn't opened and saved. CloudSave: " + name + " Reason: " + error);
    CompleteSharedUpload(context, false);
    return;
  }
  // SharedDataConflictResolution merged other versions into the current record after this snapshot
  // was taken, so writing the snapshot as it is would drop what was merged. If the rebuilt text is
  // not valid, the earlier snapshot is written instead.
  if (context->conflicted) {
    try {
      std::int64_t revision = -1;
      const std::string rebuilt = CurrentSharedJson(revision);
      if (!rebuilt.empty() && CustomUtils::IsByteContentValid(rebuilt) && CustomUtils::IsValidJsonStructure(rebuilt)) {
        context->json = rebuilt;
        // Moves together with the text; otherwise success would acknowledge a revision other than
        // the one written.
        context->settingsRevision = revision;
      }
    } catch (const std::exception& e) {
      engine::Log::Warning(
          std::string("Rebuilding shared payload after conflict failed, writing the original snapshot: ") + e.what());
    }
  }
  try {
    if (!CustomUtils::IsByteContentValid(context->json)) {
      engine::Log::Error("CloudSaveGame wasn't opened and saved. Bytes in json are corrupted. CloudSave: " + name);
      CompleteSharedUpload(context, false);
      return;
    }
    const std::vector<std::uint8_t> bytes = Cipher()->Encrypt(context->json);
    if (!CustomUtils::IsByteContentValid(bytes)) {
      engine::Log::Error("CloudSaveGame wasn't opened and saved. Bytes are corrupted. CloudSave: " + name);
      CompleteSharedUpload(context, false);
      return;
    }
    SaveSharedDataToLocalBackup(bytes);
    // From here the service may finish the write even after it is given up here. The flag makes
    // AbandonSharedUpload report such a write to the tracker and selects the write time limit, and
    // the clock restarts so that time spent opening does not count against it.
    context->writeIssued = true;
    context->startedAt = Now();
    Service().CommitUpdate(savedGame, name, bytes,
                           [alive = Alive(), this, context](platform::SavedGameRef game, const std::string& e) {
                             if (alive.expired()) return;
                             SharedWriteCompleted(game, e, context);
                           });
  } catch (const std::exception& e) {
    engine::Log::Error("CloudSaveGame " + name + " wasn't saved due to an exception. " + e.what());
    CompleteSharedUpload(context, false);
  }
}

// Unlike the open callback, this one also handles contexts that were already given up, because a
// late write still changes what is in the cloud.
void CloudSaveManager::SharedWriteCompleted(const platform::SavedGameRef& savedGame, const std::string& error,
                                            const std::shared_ptr<SharedUploadContext>& context) {
  const bool abandoned = context->completed;
  // Asked before CompleteSharedUpload or HandleAbandonedSharedWrite report the result to the
  // tracker.
  const bool mayDelete = UploadTracker().MayDeleteOldFiles(context->token, abandoned);
  const std::string name = CloudSaveName(savedGame);
  WriteSavedGameDataCallback(savedGame, error, std::nullopt, mayDelete);
  const bool succeeded = error.empty() && (savedGame || HasUsableCloudSaveName(name));
  if (abandoned) {
    HandleAbandonedSharedWrite(*context, succeeded);
  } else {
    CompleteSharedUpload(context, succeeded);
  }
}

// Settles a context once; a second call for it does nothing. Success clears the failure count and
// pause and acknowledges the settings, while failure lengthens the pause. Either way a folded
// request then starts its own upload.
void CloudSaveManager::CompleteSharedUpload(const std::shared_ptr<SharedUploadContext>& context, bool success) {
  if (!context || context->completed) return;
  context->completed = true;
  // AbandonSharedUpload may be handed the member itself by reference, in which case the context
  // reads as null after this reset. The failure path below must therefore not use it.
  if (sharedUploadInFlight == context) sharedUploadInFlight.reset();
  if (success) {
    sharedUploadFailureCount = 0;
    sharedUploadNextAttemptAt = 0.0f;
    UploadTracker().OnUploadSucceeded(context->token);
    if (context->settingsRevision >= 0) Settings().AcknowledgeUpload(context->settingsRevision);
  } else {
    DelaySharedUploadRetry();
  }
  if (coalescedSharedUploadReason && !sharedUploadInFlight) {
    // Copied and cleared before the call, so a request folded in while the follow-up runs is kept
    // for the next round.
    const std::string reason = *coalescedSharedUploadReason;
    coalescedSharedUploadReason.reset();
    SaveSharedDataToCloud(reason);
  }
}

void CloudSaveManager::AbandonSharedUpload(const std::shared_ptr<SharedUploadContext>& context) {
  if (!context) return;
  // The tracker has to hear of the open write before the context is completed, because completing
  // it can start a newer upload at once.
  if (context->writeIssued) UploadTracker().OnWriteAbandoned(context->token);
  CompleteSharedUpload(context, false);
}

// The limit applies to the current phase only, since startedAt is set again when the write is
// issued.
bool CloudSaveManager::HasSharedUploadTimedOut(const SharedUploadContext& context) const {
  const float limit = context.writeIssued ? SHARED_WRITE_TIMEOUT_SECONDS : SHARED_UPLOAD_TIMEOUT_SECONDS;
  return Now() - context.startedAt > limit;
}

// Lets the tracker judge a write that ended after it was given up. A slow success still
// acknowledges its settings. If the write landed after a newer upload, the cloud holds old data,
// so the settings are told of the rollback and the latest state is uploaded again.
void CloudSaveManager::HandleAbandonedSharedWrite(const SharedUploadContext& context, bool succeeded) {
  switch (UploadTracker().OnAbandonedWrite(context.token, succeeded)) {
    case SharedUploadTracker::LateWriteResult::Ignored:
      break;
    case SharedUploadTracker::LateWriteResult::SlowSuccess:
      if (context.settingsRevision >= 0) Settings().AcknowledgeUpload(context.settingsRevision);
      break;
    case SharedUploadTracker::LateWriteResult::RepairNeeded:
      CustomUtils::LogImportantProgramPhase(
          "Abandoned shared write finished after a newer upload; rewriting latest state.");
      Settings().NoteCloudRollback(context.settingsRevision);
      SaveSharedDataToCloud("LATE_SHARED_WRITE_REPAIR");
      break;
  }
}

void CloudSaveManager::DelaySharedUploadRetry() {
  const int n = sharedUploadFailureCount;
  ++sharedUploadFailureCount;
  // The pause doubles from 15 seconds: failures one to six give 15, 30, 60, 120, 240 and 480, and
  // later ones stay at 480, each cut to SHARED_UPLOAD_MAX_BACKOFF_SECONDS if that is lower.
  const float pause =
      std::min(15.0f * std::pow(2.0f, static_cast<float>(std::min(n, 5))), SHARED_UPLOAD_MAX_BACKOFF_SECONDS);
  sharedUploadNextAttemptAt = Now() + pause;
}

// While an upload is in flight this only watches its time limit. Otherwise it starts an upload
// when a repair or pending settings call for one, and repairs take precedence in the reason given.
void CloudSaveManager::PollSharedUploadCoordinator() {
  if (sharedUploadInFlight) {
    if (HasSharedUploadTimedOut(*sharedUploadInFlight)) {
      engine::Log::Warning("Shared upload timed out without a completion callback.");
      AbandonSharedUpload(sharedUploadInFlight);
    }
    return;
  }
  const float now = Now();
  if (now < sharedUploadNextPollAt || settingsCloudUnsupported) return;
  // Moved forward before the checks below, so a gate that stays closed is tested once per interval
  // and not on each call.
  sharedUploadNextPollAt = now + SHARED_UPLOAD_POLL_SECONDS;
  const bool repair = UploadTracker().RepairUploadNeeded();
  const bool wanted = (repair || Settings().HasPendingUpload()) && now >= sharedUploadNextAttemptAt;
  if (!wanted) return;
  if (!IsSharedCloudSupported()) {
    settingsCloudUnsupported = true;
    return;
  }
  if (!canSaveSharedData) {
    // FetchSharedCallback can leave saving disabled after an empty inventory early in a game. If
    // the inventory was empty without an error, no read is open and the grace time has passed,
    // there is nothing to wait for and saving is enabled here.
    if (sharedEmptyInventoryAt >= 0.0f && !sharedFetchPending && outstandingSharedReads.empty() &&
        now - sharedEmptyInventoryAt >= SHARED_EMPTY_INVENTORY_GRACE_SECONDS) {
      CustomUtils::LogImportantProgramPhase(
          "Cloud inventory stayed empty; enabling shared saves for pending settings.");
      canSaveSharedData = true;
    } else {
      return;
    }
  }
  if (blockSharedCloudWrites || sharedFetchPending || !outstandingSharedReads.empty() || !IsSignedIn() ||
      !CustomUtils::IsOnline())
    return;
  const SharedSaveOutcome outcome = SaveSharedDataToCloud(repair ? "LATE_SHARED_WRITE_REPAIR" : "SETTINGS_PENDING");
  // Outcomes such as NotReady or InvalidPayload did not begin an upload that would set a pause
  // later, so it is set here.
  if (outcome != SharedSaveOutcome::Started && outcome != SharedSaveOutcome::Coalesced) DelaySharedUploadRetry();
}

void CloudSaveManager::DeleteOldSharedSaves() {
  if (oldSharedDatasToDelete.empty()) return;
  if (CustomPlatformUtils::IsEditor()) {
    engine::Log::Info("No deletion of cloud save in editor - skipped for save old shared saves");
    return;
  }
  if (!IsSignedIn()) return LogNotAuthenticated();
  for (const platform::SavedGameRef& game : oldSharedDatasToDelete) {
    const std::string name = CloudSaveName(game);
    try {
      engine::Log::Info("Calling delete old shared data cloud save to google play for save: " + name);
      OpenAndDelete(name);
    } catch (const std::exception& e) {
      engine::Log::Warning("CloudSaveGame " + name + " wasn't deleted due to an exception: " + e.what());
    }
  }
  // Cleared even if some deletions threw, so these are not tried again from this list; the next
  // restore cycle fills it anew from the inventory.
  oldSharedDatasToDelete.clear();
}

// ---- Conflicts ----

void CloudSaveManager::OpenShared(const std::string& name, platform::SavedGameOpenCallback callback) {
  // The resolver has to return a strategy even when the manager is gone, and then keeps the base
  // version without merging.
  Service().OpenWithManualConflictResolution(
      name, true,
      [alive = Alive(), this](platform::SavedGameRef base, const platform::SavedGameBytes* baseData,
                              platform::SavedGameRef remote, const platform::SavedGameBytes* remoteData) {
        if (alive.expired()) return platform::ConflictStrategy::UseBase;
        return SharedDataConflictResolution(base, baseData, remote, remoteData);
      },
      std::move(callback));
}

// Returns null for empty, undecryptable or malformed data and when there is no GameData. The text
// is handed out before it is validated, so a caller can look at it even when the result is null.
// Exceptions pass through, and the callers here catch them.
std::shared_ptr<ISharedData> CloudSaveManager::ParseSharedPayload(const platform::SavedGameBytes& data,
                                                                  std::string* text) const {
  GameData* gameData = GameData::InstanceIfSet();
  if (data.empty() || !gameData) return nullptr;
  const std::string json = Cipher()->Decrypt(data);
  if (text) *text = json;
  if (!CustomUtils::IsByteContentValid(json) || !CustomUtils::IsValidJsonStructure(json)) return nullptr;
  return gameData->LoadSharedDataFromJson(json);
}

// Takes over only the settings of a conflicting version. Errors are logged and swallowed so that
// the other version still gets its turn.
void CloudSaveManager::ReconcileSettingsFromCandidate(const platform::SavedGameBytes* candidateData) {
  if (!candidateData || candidateData->empty()) return;
  try {
    if (std::shared_ptr<ISharedData> record = ParseSharedPayload(*candidateData, nullptr))
      ControlSettingsSharedData::Reconcile(record.get());
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Settings reconciliation of a conflict candidate failed: ") + e.what());
  }
}

platform::ConflictStrategy CloudSaveManager::SharedDataConflictResolution(const platform::SavedGameRef& baseGame,
                                                                          const platform::SavedGameBytes* baseData,
                                                                          const platform::SavedGameRef& remoteGame,
                                                                          const platform::SavedGameBytes* remoteData) {
  try {
    engine::Log::Info("CloudSaveGame " + newSharedDataFileName + " CONFLICT - merging");
    // A conflict on another file, such as an older shared save opened during a restore,
    // contributes its settings only and does not mark the running upload as conflicted.
    if (!baseGame || baseGame->name != newSharedDataFileName) {
      ReconcileSettingsFromCandidate(baseData);
      if (remoteGame) ReconcileSettingsFromCandidate(remoteData);
      return platform::ConflictStrategy::UseBase;
    }
    // Tells OpenAndSaveSharedDataCallback to rebuild the payload, which was taken before this
    // merge.
    if (sharedUploadInFlight) sharedUploadInFlight->conflicted = true;
    ISharedData* current = CurrentSharedData();
    // Returns true only if this version was really merged into the current record. Exceptions stay
    // inside, so a damaged base does not prevent the remote version from being merged.
    auto mergeOne = [&](const platform::SavedGameBytes* data, const char* loading, const char* merging,
                        const char* label, const char* issue) {
      if (!data || data->empty()) return false;
      try {
        engine::Log::Info(std::string(loading) + std::to_string(data->size()));
        std::shared_ptr<ISharedData> record = ParseSharedPayload(*data, nullptr);
        if (!record || !current) return false;
        engine::Log::Info(merging);
        engine::Log::Info(label);
        current->MergeWithSharedData(record.get());
        return true;
      } catch (const std::exception& e) {
        engine::Log::Error(std::string(issue) + " " + e.what());
        return false;
      }
    };
    const bool baseLoaded =
        mergeOne(baseData, "CONFLICT Loading baseData size: ", "Merging base shared data gem operations",
                 "BASE SHARED DATA ", "Issue in resolving baseData");
    const bool remoteLoaded =
        remoteGame &&
        mergeOne(remoteData, "CONFLICT Loading remote data size: ", "Merging remote shared data gem operations",
                 "REMOTE SHARED DATA ", "Issue in resolving remoteData");
    if (baseLoaded || remoteLoaded) {
      engine::Log::Info("Some data merged, updating current shared data");
      if (InAppPurchaseManager::IsInstanceSet()) InAppPurchaseManager::Instance().SyncCurrentGemCountFromOperations();
      std::int64_t revision = -1;
      CurrentSharedJson(revision);
      engine::Log::Info("CURRENT SHARED DATA AFTER MERGE: ");
    }
    // The remote version is chosen only when it was the only one that could be merged, for
    // instance when the base cannot be parsed. With both or neither merged the base stays.
    return remoteLoaded && !baseLoaded ? platform::ConflictStrategy::UseRemote : platform::ConflictStrategy::UseBase;
  } catch (const std::exception& e) {
    engine::Log::Error("CloudSaveGame " + newSharedDataFileName + " wasn't merged due to an exception. " + e.what());
    return platform::ConflictStrategy::UseBase;
  }
}

}  // namespace game

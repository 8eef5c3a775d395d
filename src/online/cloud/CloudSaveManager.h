#pragma once
// Cloud copies of the player's data in the platform's saved games: one saved game per character
// (named by the character, the enciphered JSON of its newest save) and one account-wide shared
// record ("SHARED_DATA_" + the UTC creation time, kept for the installation's life). Uploads of
// character saves, the restore of characters on a fresh device with the recovery offer, the
// shared record's one-at-a-time upload coordinator, its restore cycle, conflict merge, late-write
// repair and (iOS) local backup.
//
// Main thread only: every saved-games callback arrives there, and the manager polls its pending
// work once per frame. Callbacks that arrive after the manager is gone do nothing.
//
// The "cloud upload owed" flag (SAVE_IO_PENDING_CLOUD_UPLOAD) is cleared only when a character
// upload reports success and nothing else is owed; a failure sets it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "foundation/Singleton.h"
#include "platform/services/SavedGames.h"
#include "session/GameSave.h"
#include "session/SaveIoWorker.h"

namespace game {

class ISharedData;
class SharedUploadTracker;

// The part of a saved game the save store needs: its name.
struct CloudSavedGame {
  std::string name;
};

class CloudSaveManager : public Singleton<CloudSaveManager> {
 public:
  CloudSaveManager();
  ~CloudSaveManager() override;

  // ---- Constants, seconds of unscaled time ----
  static constexpr float SHARED_RESTORE_TIMEOUT_SECONDS = 45.0f;
  static constexpr float SHARED_UPLOAD_TIMEOUT_SECONDS = 60.0f;
  static constexpr float SHARED_WRITE_TIMEOUT_SECONDS = 180.0f;
  static constexpr float SHARED_EMPTY_INVENTORY_GRACE_SECONDS = 45.0f;
  static constexpr float SHARED_UPLOAD_POLL_SECONDS = 5.0f;
  static constexpr float SHARED_UPLOAD_MAX_BACKOFF_SECONDS = 300.0f;

  enum class SharedSaveOutcome {
    Started = 0,
    Coalesced = 1,
    UnsupportedPlatform = 2,
    NotAuthenticated = 3,
    NotReady = 4,
    RestoreBlocked = 5,
    InvalidPayload = 6,
    Failed = 7,
  };

  // A save whose local write was queued, uploaded once that write has committed.
  struct PendingDeferredCloudUpload {
    std::string characterName;
    std::shared_ptr<GameSave> saveSnapshot;
    SaveIoWorker::RequestState requestState;
    std::string reason;
    std::int64_t sequence = 0;
  };
  struct PendingPlayerRestoreWrite {
    std::string cloudSaveName;
    SaveIoWorker::RequestState requestState;
  };
  struct RestoredHardcoreSaveInfo {
    std::string filePath;
    std::string playerId;
    std::string characterName;
    SaveIoWorker::RequestState requestState;
  };
  struct SharedUploadContext {
    std::int32_t token = 0;
    std::string reason;
    std::string fileName;
    std::string json;
    std::int64_t settingsRevision = -1;
    bool conflicted = false;
    float startedAt = 0.0f;
    bool writeIssued = false;
    bool completed = false;
  };
  struct SharedReadRequest {
    std::int32_t cycleId = 0;
    std::string name;
    bool completed = false;
    bool payloadDelivered = false;
  };
  // One character upload as it started (visible for testing).
  struct PlayerUpload {
    std::string characterName;
    std::string reason;
    std::string jsonContent;
  };

  // ---- Read by the front end ----
  bool showCloudSaveDialog = false;
  bool cloudSaveDialogShown = false;
  bool cloudSaveCheckInProgress = false;
  bool showLoadingCircle = false;
  bool refreshLoadedSaves = false;
  bool showRecoverSavesButton = false;
  // Character uploads are between their open and the end of their write (any of them).
  bool savingInProgress = false;
  bool canSaveSharedData = false;
  bool restoreSavesFailed = false;
  bool initialFetchFailed = false;

  // ---- Saved-game names ----
  // The name; "null" for none or an empty name.
  static std::string CloudSaveName(const CloudSavedGame* savedGame);
  static std::string CloudSaveName(const platform::SavedGameRef& savedGame);
  static bool HasUsableCloudSaveName(const std::string& name);
  static bool IsSharedCloudSaveName(const std::string& name);
  bool IsSharedCloudSupported() const;
  const std::string& NewSharedDataFileName() const { return newSharedDataFileName; }

  // ---- Character saves ----
  void SaveToCloud(const GameSave& save, const std::string& reason);
  void TrackDeferredCloudUpload(const GameSave* save, SaveIoWorker::RequestState requestState,
                                const std::string& reason);
  void DeleteSave(const std::optional<std::string>& characterName);
  void DeleteSave(const GameSave& save);
  void RestoreSaves();
  void RestoreSave(const platform::SavedGameRef& savedGame);
  bool AreLocalPlayerSavesPresent() const;
  bool ExistsLocalSave(const std::string& characterName) const;
  // The recovery decision at the end of a shared restore cycle's fetch.
  void FetchAllCloudSavesAndSaveCallback(const std::optional<std::vector<platform::SavedGameRef>>& cloudSaves,
                                         const std::string& error);
  void CleanupRestoredDeadHardcoreCharacters();

  // ---- The shared record ----
  SharedSaveOutcome SaveSharedDataToCloud(const std::string& reason);
  SharedSaveOutcome SaveSharedDataToCloudRetry();
  // After 10 s on the scheduler, the upload for the last reason, unless a newer request was made
  // since the attempt `attemptToken` (the current one when none is given). Nothing in the game
  // starts it.
  void StartSharedDataSaveRetry(std::optional<std::int32_t> attemptToken = std::nullopt);
  void RequestSettingsUpload(const std::string& reason);
  // Makes the control-settings store's upload requests reach the runtime's cloud manager (none:
  // nothing happens).
  static void InstallAsSettingsUploadRequester();
  void DeleteOldSharedSaves();
  void RestoreSharedDataFromCloud(bool saveLocalSavesToCloud);
  // The conflict resolver of every shared open.
  platform::ConflictStrategy SharedDataConflictResolution(const platform::SavedGameRef& baseGame,
                                                          const platform::SavedGameBytes* baseData,
                                                          const platform::SavedGameRef& remoteGame,
                                                          const platform::SavedGameBytes* remoteData);

  // ---- The shared record's local backup (iOS; every other platform answers false) ----
  bool SaveSharedDataToLocalBackup(const std::string& jsonContent, bool printDebugJson);
  bool SaveSharedDataToLocalBackup(const std::vector<std::uint8_t>& encryptedByteContent);
  bool RestoreSharedDataFromLocalBackup(bool printDebugJson);
  bool TryRestoreSharedDataFromLocalBackupForSharedRestore(bool forceDebugRestorePath);
  // A developer check: the current shared record written to the backup and restored at once, with
  // the log switched on meanwhile.
  void TestSharedDataLocalBackup();

  // ---- Diagnostics of payloads ----
  static std::string DescribeJsonEnvelope(const std::string& text);
  static std::string BuildBytePreview(const std::vector<std::uint8_t>* encodedData, int maxBytes);

  // ---- Observation (tests) ----
  const std::vector<PlayerUpload>& startedUploads() const { return startedUploads_; }
  // Character uploads between their open and the end of their write.
  int uploadsInFlight() const { return characterUploadsInFlight_; }
  const std::vector<std::string>& sharedDataUploadReasons() const { return sharedDataUploadReasons_; }
  const std::vector<PendingDeferredCloudUpload>& deferredUploads() const { return pendingDeferredCloudUploads; }
  const std::map<std::string, std::shared_ptr<GameSave>>& currentSaves() const { return currentSaves_; }
  const SharedUploadContext* SharedUploadInFlight() const { return sharedUploadInFlight.get(); }
  int SharedUploadFailureCount() const { return sharedUploadFailureCount; }
  float SharedUploadNextAttemptAt() const { return sharedUploadNextAttemptAt; }
  bool BlockSharedCloudWrites() const { return blockSharedCloudWrites; }
  bool CanDeleteOldSharedDataAfterSuccessfulSave() const { return canDeleteOldSharedDataAfterSuccessfulSave; }
  std::size_t OldSharedSavesToDelete() const { return oldSharedDatasToDelete.size(); }
  std::size_t OutstandingSharedReads() const { return outstandingSharedReads.size(); }
  bool SharedRestoreIncomplete() const { return sharedRestoreIncomplete; }
  bool SharedRestoreHadCorruption() const { return sharedRestoreHadCorruption; }
  SharedUploadTracker& UploadTracker();

 protected:
  void InitializeSingleton() override;
  void Update() override;

 private:
  // ---- Gates ----
  static bool IsSignedIn();
  static void LogNotAuthenticated();
  static platform::ISavedGames& Service();
  // A callback guard: false once the manager is gone.
  std::weak_ptr<int> Alive() const { return alive_; }

  // ---- Character uploads ----
  // Counted for the flag and per character: a delete asked while a character's upload runs is
  // repeated once its last upload has ended, or the landing upload would bring the copy back.
  void BeginCharacterUpload(const std::string& name);
  void EndCharacterUpload(const std::string& name);
  void OpenAndSaveGameSaveCallback(const platform::SavedGameRef& savedGame, const std::string& error,
                                   const std::string& requestedName);
  void WriteCharacterSave(const platform::SavedGameRef& savedGame, const std::string& error,
                          const std::string& jsonContent, const std::string& cloudName,
                          const std::string& requestedName);
  void WriteSavedGameDataCallback(const platform::SavedGameRef& savedGame, const std::string& error,
                                  const std::optional<std::string>& requestedCloudSaveName,
                                  bool allowOldSharedDeletion);
  void PollPendingDeferredCloudUploads();
  void DeleteByName(const std::string& name, const std::string& shownName);
  // Opens the saved game and deletes it in the open's completion.
  void OpenAndDelete(const std::string& name);
  // Opens a shared saved game with the conflict merge as its resolver.
  void OpenShared(const std::string& name, platform::SavedGameOpenCallback callback);

  // ---- Character restore ----
  std::vector<std::string> ScanLocalSaveFiles() const;
  void OpenReadRestoreCloudPlayerSavesCallback(const std::optional<std::vector<platform::SavedGameRef>>& cloudSaves,
                                               const std::string& error);
  void ReadRestoreCloudSaveCallback(const platform::SavedGameRef& savedGame, const std::string& error,
                                    const std::string& requestedName);
  void RestoreCloudSaveCallback(const platform::SavedGameRef& savedGame, const platform::SavedGameBytes& data,
                                const std::string& error);
  void RestorePlayerSave(const std::string& name, const platform::SavedGameRef& savedGame,
                         const platform::SavedGameBytes& data, const std::string& error);
  void CompleteRestoreWrite(const SaveIoWorker::RequestState& requestState);
  void PlayerRestoreFailure(const std::string& name, const std::string& reason);
  void CountRestoreStep(const std::string& name);
  void FinalizePlayerRestore();
  void PollPendingPlayerRestoreWrites();

  // ---- Shared uploads ----
  SharedSaveOutcome SaveSharedDataToCloudInternal(const std::string& reason);
  engine::Routine SharedDataSaveRetryRoutine(std::int32_t attemptToken);
  void OpenAndSaveSharedDataCallback(const platform::SavedGameRef& savedGame, const std::string& error,
                                     const std::shared_ptr<SharedUploadContext>& context);
  void SharedWriteCompleted(const platform::SavedGameRef& savedGame, const std::string& error,
                            const std::shared_ptr<SharedUploadContext>& context);
  void CompleteSharedUpload(const std::shared_ptr<SharedUploadContext>& context, bool success);
  void AbandonSharedUpload(const std::shared_ptr<SharedUploadContext>& context);
  bool HasSharedUploadTimedOut(const SharedUploadContext& context) const;
  void HandleAbandonedSharedWrite(const SharedUploadContext& context, bool succeeded);
  void DelaySharedUploadRetry();
  void PollSharedUploadCoordinator();
  // The current shared JSON and its settings revision; empty without game data.
  std::string CurrentSharedJson(std::int64_t& settingsRevision) const;
  ISharedData* CurrentSharedData() const;

  // ---- Shared restore cycle ----
  void ResetSharedRestoreCycleState(bool clearWriteBlockForNewCycle);
  void FetchSharedCallback(const std::optional<std::vector<platform::SavedGameRef>>& cloudSaves,
                           const std::string& error, std::int32_t cycleId);
  void SaveLocalSavesToCloudStep(const std::optional<std::vector<platform::SavedGameRef>>& cloudSaves,
                                 const std::string& error);
  bool IsSharedReadActive(const SharedReadRequest& request) const;
  void ReadRestoreSharedCloudSaveCallback(const platform::SavedGameRef& savedGame, const std::string& error,
                                          const std::shared_ptr<SharedReadRequest>& request);
  void SharedPayloadCallback(const std::shared_ptr<SharedReadRequest>& request, const platform::SavedGameBytes& data,
                             const std::string& error);
  void ApplyLateSharedPayload(const std::string& name, const platform::SavedGameBytes& data, const std::string& error);
  void ProcessSharedPayload(const std::string& name, const platform::SavedGameBytes& data, const std::string& error,
                            const std::shared_ptr<SharedReadRequest>& request);
  void SharedRestoreFailure(const std::string& name, const std::string& reason, bool tryLocalBackup,
                            const std::shared_ptr<SharedReadRequest>& request);
  void CompleteSharedAttempt(const std::string& name, const std::shared_ptr<SharedReadRequest>& request);
  void FinalizeSharedRestoreCycle();
  void PollSharedRestoreTimeout();
  // Deciphers a shared payload and reads it as a record; none when it is no valid record.
  std::shared_ptr<ISharedData> ParseSharedPayload(const platform::SavedGameBytes& data, std::string* text) const;
  void ReconcileSettingsFromCandidate(const platform::SavedGameBytes* candidateData);
  bool RestoreSharedDataFromLocalBackupInternal(bool printDebugJson);

  EncryptionUtils* Cipher() const;
  static float Now();

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  // ---- State (see the class comment for what each part serves) ----
  EncryptionUtils* encryptionUtils = nullptr;
  std::map<std::string, std::shared_ptr<GameSave>> currentSaves_;
  std::vector<PendingDeferredCloudUpload> pendingDeferredCloudUploads;
  std::map<std::string, std::int64_t> latestDeferredCloudUploadSequenceByCharacter;
  std::int64_t nextDeferredCloudUploadSequence = 1;
  int characterUploadsInFlight_ = 0;
  std::map<std::string, int> uploadsInFlightByCharacter_;  // keyed by the upper-case name
  std::set<std::string> deleteAfterUpload_;               // the same keys

  std::int32_t restoreSaveCount = 0;
  std::vector<PendingPlayerRestoreWrite> pendingPlayerRestoreWrites;
  std::vector<RestoredHardcoreSaveInfo> restoredHardcoreSaves;
  std::int32_t restorePlayerRequestedCount = 0;
  std::int32_t restorePlayerQueuedCount = 0;
  std::int32_t restorePlayerCommittedCount = 0;
  std::int32_t restorePlayerFailedCount = 0;
  bool restorePlayerSummaryLogged = true;
  bool localSavesSavedToCloud = false;

  std::string newSharedDataFileName;
  std::int32_t sharedDataSaveAttemptToken = 0;
  std::optional<std::string> lastSharedDataSaveReason;
  std::shared_ptr<SharedUploadContext> sharedUploadInFlight;
  std::optional<std::string> coalescedSharedUploadReason;
  std::int32_t sharedUploadFailureCount = 0;
  float sharedUploadNextAttemptAt = 0.0f;
  float sharedUploadNextPollAt = 0.0f;
  bool settingsCloudUnsupported = false;
  std::unique_ptr<SharedUploadTracker> sharedUploadTracker;
  bool canDeleteOldSharedDataAfterSuccessfulSave = false;
  std::vector<platform::SavedGameRef> oldSharedDatasToDelete;
  bool blockSharedCloudWrites = false;

  std::int32_t sharedRestoreCycleId = 0;
  float sharedRestoreDeadline = -1.0f;
  bool sharedFetchPending = false;
  float sharedEmptyInventoryAt = -1.0f;
  std::vector<std::shared_ptr<SharedReadRequest>> outstandingSharedReads;
  std::int32_t sharedDataRestoredCount = 0;
  bool sharedRestoreHadCorruption = false;
  bool sharedRestoreRecoveredFromCloud = false;
  bool sharedRestoreRecoveredFromLocalBackup = false;
  bool sharedRestoreIncomplete = false;
  bool saveLocalSavesToCloud = false;

  std::vector<PlayerUpload> startedUploads_;
  std::vector<std::string> sharedDataUploadReasons_;
};

}  // namespace game

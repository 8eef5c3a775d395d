// The cloud manager's state, start-up, gates and per-frame polls, and the character saves' cloud
// copies: upload after a local save (at once or once the queued write committed) and deletion.
#include "online/cloud/CloudSaveManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Files.h"
#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/cloud/SharedUploadTracker.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "platform/services/MobileServices.h"
#include "session/EncryptionUtils.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "session/ISharedData.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/screens/ScreenSeams.h"

namespace game {

namespace {

// One stored flag covers every character: it tells that some upload is still owed, not whose.
// Failure paths set it, and WriteSavedGameDataCallback clears it once no other character upload is
// running or queued.
void MarkUploadOwed(bool owed) { GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, owed); }

// Serves the log texts only; the deferred queue keeps the reason as it was given, so SaveToCloud
// still receives an empty one as empty.
std::string OrNull(const std::string& text) { return text.empty() ? "null" : text; }

// The cloud as the game screens see it (the pause menu's exit waits for a running upload),
// answered by the manager while it exists.
class ManagerScreenCloud : public ScreenCloud {
 public:
  // The manager is looked up anew on each call and no pointer to it is kept, so this object may
  // outlive it; without a manager both answers are false.
  bool Exists() const override { return CloudSaveManager::InstanceIfSet() != nullptr; }
  bool SavingInProgress() const override {
    const CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet();
    return cloud && cloud->savingInProgress;
  }
};

// Counts as 0 while no purchase manager is set, and a count of 0 makes WriteSavedGameDataCallback
// keep the old shared saves.
std::size_t InAppPurchaseManagerGemOperationCount() {
  return InAppPurchaseManager::IsInstanceSet() ? InAppPurchaseManager::Instance().GetGemOperations().size() : 0;
}

bool ControlSettingsUnsupported() { return ControlSettingsService::Instance().HasUnsupportedContent(); }

}  // namespace

CloudSaveManager::CloudSaveManager() = default;
CloudSaveManager::~CloudSaveManager() = default;

// ---- Names and gates ----

std::string CloudSaveManager::CloudSaveName(const CloudSavedGame* savedGame) {
  // "null" stands for a missing saved game or an empty name, so log lines have a text to show.
  // HasUsableCloudSaveName turns the same word down, which keeps it from serving as a real name.
  if (!savedGame || savedGame->name.empty()) return "null";
  return savedGame->name;
}

std::string CloudSaveManager::CloudSaveName(const platform::SavedGameRef& savedGame) {
  if (!savedGame || savedGame->name.empty()) return "null";
  return savedGame->name;
}

// Refuses the empty name and the word "null" in any letter case, the placeholder of CloudSaveName.
// Only four-letter names need the comparison: "Null" becomes "null" and is refused, while "Nulls"
// passes on its length alone.
bool CloudSaveManager::HasUsableCloudSaveName(const std::string& name) {
  if (name.empty()) return false;
  if (name.size() != 4) return true;
  std::string lower;
  // Only A to Z are folded, by arithmetic and without the locale: 'N' - 'A' + 'a' gives 'n'. Other
  // bytes, such as those of a UTF-8 name, pass unchanged.
  for (char c : name) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  return lower != "null";
}

bool CloudSaveManager::IsSharedCloudSaveName(const std::string& name) {
  // Goes by the prefix alone, so shared records written under an earlier time stamp are recognised
  // as well as the current one.
  return !name.empty() && name.starts_with(CustomConstants::SHARED_DATA_FILE_PREFIX);
}

bool CloudSaveManager::IsSharedCloudSupported() const { return !CustomPlatformUtils::IsEditor(); }

bool CloudSaveManager::IsSignedIn() { return platform::MobileServices::Get().IsSignedIn(); }

void CloudSaveManager::LogNotAuthenticated() {
  engine::Log::Info("Can't use cloud save feature, user not authenticated.");
}

platform::ISavedGames& CloudSaveManager::Service() { return platform::SavedGames::Get(); }

// Falls back to the preferences' cipher while the member is null, as it may be before
// InitializeSingleton; that function assigns the very same object, so both paths encrypt alike.
EncryptionUtils* CloudSaveManager::Cipher() const {
  return encryptionUtils ? encryptionUtils : &GamePrefs::encryptionUtils();
}

float CloudSaveManager::Now() { return engine::Time::unscaledTime(); }

// Made on first use. The tracker starts from the stored repair flag and writes changes back
// through the callback, so a repair still due outlives a restart.
SharedUploadTracker& CloudSaveManager::UploadTracker() {
  if (!sharedUploadTracker) {
    const bool pending = GamePrefs::LoadBool(GamePrefKey::SHARED_UPLOAD_REPAIR_PENDING, false);
    sharedUploadTracker = std::make_unique<SharedUploadTracker>(
        pending, [](bool repair) { GamePrefs::SaveBool(GamePrefKey::SHARED_UPLOAD_REPAIR_PENDING, repair); });
  }
  return *sharedUploadTracker;
}

// ---- Start-up and frames ----

void CloudSaveManager::InitializeSingleton() {
  ScreenSeams::Get().cloud = std::make_unique<ManagerScreenCloud>();
  currentSaves_.clear();
  // A failure here is logged and start-up goes on, so the name and the cipher below are set even
  // without the folder.
  try {
    engine::Directories::Create(CustomConstants::SAVE_FOLDER_PATH);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("CloudSaveManager: the save folder cannot be made: ") + e.what());
  }
  encryptionUtils = &GamePrefs::encryptionUtils();
  // The shared record's name is made once and then reused on each start. It is the prefix, "_" and
  // the UTC time of that first start; the local backup is restored only on the path where no name
  // was stored.
  const std::string stored = GamePrefs::LoadString(GamePrefKey::LAST_SHARED_DATA_FILE_NAME, "");
  if (stored.empty()) {
    newSharedDataFileName =
        std::string(CustomConstants::SHARED_DATA_FILE_PREFIX) + "_" + CustomUtils::DateTimeCurrentToUTCString();
    engine::Log::Info("No shared filename found, creating new shared filename: " + newSharedDataFileName);
    GamePrefs::SaveString(GamePrefKey::LAST_SHARED_DATA_FILE_NAME, newSharedDataFileName);
    RestoreSharedDataFromLocalBackup(false);
  } else {
    newSharedDataFileName = stored;
    engine::Log::Info("Shared filename found, using old shared filename: " + newSharedDataFileName);
  }
}

void CloudSaveManager::Update() {
  // Runs once per frame. A deferred upload that is released here also calls SaveSharedDataToCloud,
  // and the coordinator is polled after it in the same frame.
  PollPendingPlayerRestoreWrites();
  PollPendingDeferredCloudUploads();
  PollSharedRestoreTimeout();
  PollSharedUploadCoordinator();
}

// ---- Character uploads ----

// One flag for the front end, counted per upload: it falls only when the last upload ends.
void CloudSaveManager::BeginCharacterUpload(const std::string& name) {
  ++characterUploadsInFlight_;
  // The key is the upper-case name, so "Ann" and "ANN" share one count. Each call needs exactly
  // one EndCharacterUpload with the same name, or savingInProgress stays up and a delete waiting
  // for this character never runs.
  ++uploadsInFlightByCharacter_[engine::Text::ToUpperInvariant(name)];
  savingInProgress = true;
}

// Lowers the total and the character's own count; when the latter reaches zero, it carries out a
// delete that DeleteByName left waiting. With two uploads of "Ann" running and a delete asked for,
// the first end goes from 2 to 1 and returns, and the second drops the entry and deletes the cloud
// copy again.
void CloudSaveManager::EndCharacterUpload(const std::string& name) {
  if (characterUploadsInFlight_ > 0) --characterUploadsInFlight_;
  savingInProgress = characterUploadsInFlight_ > 0;
  const std::string key = engine::Text::ToUpperInvariant(name);
  auto running = uploadsInFlightByCharacter_.find(key);
  if (running == uploadsInFlightByCharacter_.end()) return;
  if (--running->second > 0) return;
  uploadsInFlightByCharacter_.erase(running);
  // erase returns 0 when no delete was waiting. Removing the mark before OpenAndDelete makes it
  // count once, so a later upload of a new character with this name is left alone.
  if (deleteAfterUpload_.erase(key) == 0) return;
  engine::Log::Info("Deleting cloud save again after its upload ended: " + name);
  OpenAndDelete(name);
}

void CloudSaveManager::SaveToCloud(const GameSave& save, const std::string& reason) {
  const std::string& characterName = save.filenameData.characterName;
  CustomUtils::LogFormatImportantProgramPhase("SAVE TO CLOUD - PLAYER SAVE: {0} reason: {1}", characterName, reason);
  if (CustomPlatformUtils::IsEditor()) {
    engine::Log::Info("No cloud save in editor - skipped for save: " + save.fileName);
    return;
  }
  if (!IsSignedIn()) return LogNotAuthenticated();
  if (characterName.empty()) {
    MarkUploadOwed(true);
    engine::Log::Warning("CloudSaveGame wasn't opened. characterName is null/empty. Save: " + save.fileName +
                         " Reason: " + OrNull(reason));
    return;
  }
  try {
    engine::Log::Info("Calling cloud save to google play for save: " + save.fileName);
    // Counted before the request goes out, so savingInProgress is already up while the service
    // opens the saved game. From here each path has to reach EndCharacterUpload, the catch below
    // included.
    BeginCharacterUpload(characterName);
    // The snapshot is a copy, so changes to the caller's save do not reach the upload. A second
    // save of the same character replaces it: if that happens before the first open answers, both
    // uploads write the newer content.
    currentSaves_[characterName] = std::make_shared<GameSave>(save);
    startedUploads_.push_back({characterName, reason, save.jsonContent});
    // The answer may arrive after the manager is gone, so the callback tests the alive token
    // before it touches this. The name is captured as a copy, because characterName refers into
    // the caller's save.
    Service().OpenWithAutomaticConflictResolution(
        characterName, [alive = Alive(), this, characterName](platform::SavedGameRef game, const std::string& error) {
          if (alive.expired()) return;
          OpenAndSaveGameSaveCallback(game, error, characterName);
        });
  } catch (const std::exception& e) {
    EndCharacterUpload(characterName);
    engine::Log::Error("CloudSaveGame " + save.fileName + " wasn't opened due to an exception. " + e.what());
  }
}

// Takes the answer to the open request and finds the snapshot to write. An exit here ends the
// upload itself; past the last check that duty goes to WriteCharacterSave.
void CloudSaveManager::OpenAndSaveGameSaveCallback(const platform::SavedGameRef& savedGame, const std::string& error,
                                                   const std::string& requestedName) {
  if (!savedGame || !error.empty()) {
    EndCharacterUpload(requestedName);
    MarkUploadOwed(true);
    engine::Log::Warning("CloudSaveGame wasn't opened. CloudSave was null Reason: " + error);
    return;
  }
  const std::string gameName = CloudSaveName(savedGame);
  engine::Log::Info("OpenAndSaveGameSaveCallback: " + gameName + " requested: " + OrNull(requestedName));
  // The service's own name is preferred. If it comes back empty, CloudSaveName yields "null",
  // which is not usable, and the name that was asked for is the key instead.
  const std::string key = HasUsableCloudSaveName(gameName) ? gameName : requestedName;
  if (key.empty()) {
    EndCharacterUpload(requestedName);
    MarkUploadOwed(true);
    engine::Log::Warning(
        "CloudSaveGame wasn't opened. CloudSave name and requested character name are null/empty. Reason: " + error);
    return;
  }
  auto it = currentSaves_.find(key);
  if (it == currentSaves_.end() || !it->second) {
    EndCharacterUpload(requestedName);
    engine::Log::Warning("CloudSaveGame wasn't opened. CloudSave: " + gameName +
                         " requested: " + OrNull(requestedName) + " Reason: " + error);
    return;
  }
  // Both names go along because they may differ: key names the cloud copy in the commit and the
  // log, while requestedName is the one the upload was counted under and must be ended with.
  WriteCharacterSave(savedGame, error, it->second->jsonContent, key, requestedName);
}

// Checks the text, encrypts it, checks the bytes and commits. The upload ends in exactly one place
// on each path: in a failed check, in the catch, or in the commit's answer.
void CloudSaveManager::WriteCharacterSave(const platform::SavedGameRef& savedGame, const std::string& error,
                                          const std::string& jsonContent, const std::string& cloudName,
                                          const std::string& requestedName) {
  engine::Log::Info("OpenAndSaveCallback cloudSave: " + cloudName + (error.empty() ? "" : " error: " + error));
  try {
    if (!savedGame || !error.empty() || !CustomUtils::IsByteContentValid(jsonContent)) {
      EndCharacterUpload(requestedName);
      engine::Log::Info("OpenAndSaveCallback Bytes: " + cloudName +
                        " jsonContent: " + DescribeSaveContent(jsonContent));
      engine::Log::Error(
          "CloudSaveGame wasn't opened and saved. Bytes in json are corrupted or error happened. CloudSave: " +
          cloudName + " Reason: " + error);
      return;
    }
    engine::Log::Info("CloudSaveGame opened successfully. Save: " + cloudName);
    const std::vector<std::uint8_t> bytes = Cipher()->Encrypt(jsonContent);
    // The encrypted bytes get a check of their own, since valid text does not prove that the
    // encryption gave usable output; bad bytes stop here, before they can replace the cloud copy.
    if (!CustomUtils::IsByteContentValid(bytes)) {
      EndCharacterUpload(requestedName);
      engine::Log::Info("OpenAndSaveCallback Bytes: " + cloudName + " contentBytes: " + std::to_string(bytes.size()) +
                        " bytes");
      engine::Log::Error("CloudSaveGame wasn't opened and saved. Bytes are corrupted. CloudSave: " + cloudName +
                         " Reason: " + error);
      return;
    }
    Service().CommitUpdate(savedGame, cloudName, bytes,
                           [alive = Alive(), this, cloudName, requestedName](platform::SavedGameRef game,
                                                                              const std::string& e) {
                             if (alive.expired()) return;
                             // The order matters: the write is judged while this upload is still
                             // counted, which is why the test there is <= 1. Ending it afterwards
                             // also makes a waiting delete follow the finished commit, so the
                             // commit cannot bring the copy back.
                             WriteSavedGameDataCallback(game, e, cloudName, true);
                             EndCharacterUpload(requestedName);
                           });
  } catch (const std::exception& e) {
    EndCharacterUpload(requestedName);
    engine::Log::Error("CloudSaveGame " + cloudName + " wasn't saved due to an exception. " + e.what());
  }
}

// Handles the end of a write for characters and for the shared record, told apart by whether a
// name was passed. It keeps the owed flag for characters and decides whether older shared saves
// may go.
void CloudSaveManager::WriteSavedGameDataCallback(const platform::SavedGameRef& savedGame, const std::string& error,
                                                  const std::optional<std::string>& requestedCloudSaveName,
                                                  bool allowOldSharedDeletion) {
  const std::string name = requestedCloudSaveName ? *requestedCloudSaveName : CloudSaveName(savedGame);
  const bool shared = IsSharedCloudSaveName(name);
  // Character uploads name their saved game; the shared record's completion passes none.
  const bool characterUpload = requestedCloudSaveName.has_value();
  try {
    const bool usable = HasUsableCloudSaveName(name);
    // Success needs an empty error and either a saved game or a usable name. A commit for "Ann"
    // that returns no game and no error therefore counts as saved.
    if (error.empty() && (savedGame || usable)) {
      engine::Log::Info("CloudSaveGame saved to cloud successfully. CloudSave: " + name);
      // Without a usable name the write cannot be matched to newSharedDataFileName, so the
      // permission to delete older shared saves is withdrawn.
      if (!usable && canDeleteOldSharedDataAfterSuccessfulSave) {
        canDeleteOldSharedDataAfterSuccessfulSave = false;
        engine::Log::Warning(
            "WriteSavedGameDataCallback: saved-game name unavailable; old shared-save deletion skipped.");
      }
      if (shared) {
        const std::size_t gemOperations = InAppPurchaseManagerGemOperationCount();
        const bool online = CustomUtils::IsOnline();
        const bool unsupported = ControlSettingsUnsupported();
        engine::Log::Info(engine::Format(
            "canDeleteOldSharedDataAfterSuccessfulSave: {0}, CloudSaveName: {1}, newSharedDataFileName: {2}, "
            "newSharedDataFileName equals CloudSaveName: {3}, IsOnline: {4}, prefsGemOperations count: {5}, "
            "blockSharedCloudWrites: {6}",
            canDeleteOldSharedDataAfterSuccessfulSave ? "True" : "False", name, newSharedDataFileName,
            name == newSharedDataFileName ? "True" : "False", online ? "True" : "False", std::to_string(gemOperations),
            blockSharedCloudWrites ? "True" : "False"));
        // Older shared saves go only when the record just written is the current one, the game is
        // online, at least one gem operation is held, the control settings have no unsupported
        // content and the caller allows it. If one condition fails, the permission stays set for a
        // later write.
        if (canDeleteOldSharedDataAfterSuccessfulSave && name == newSharedDataFileName && gemOperations > 0 && online &&
            !unsupported && allowOldSharedDeletion) {
          DeleteOldSharedSaves();
          canDeleteOldSharedDataAfterSuccessfulSave = false;
        } else {
          engine::Log::Info("WriteSavedGameDataCallback. Not deleting old CloudSave: " + name);
        }
      } else {
        engine::Log::Info("WriteSavedGameDataCallback. Not deleting old CloudSave: " + name);
      }
      // This upload is still in the count, so 1 means it is the last. With two running, the first
      // success sees 2 and leaves the flag; the second sees 1 and clears it, provided no deferred
      // upload is queued.
      if (characterUpload && characterUploadsInFlight_ <= 1 && pendingDeferredCloudUploads.empty())
        MarkUploadOwed(false);
    } else {
      engine::Log::Warning("CloudSaveGame wasn't saved to cloud. CloudSave: " + name + " Reason: " + error);
      // A failed write withdraws the permission, so older shared saves are not deleted on the
      // strength of a copy that never arrived.
      canDeleteOldSharedDataAfterSuccessfulSave = false;
      if (characterUpload) MarkUploadOwed(true);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("WriteSavedGameDataCallback failed: ") + e.what());
  }
}

// Queues an upload until the local write behind requestState has finished. The save is copied now,
// so what goes up is the state at the time of queuing. A missing save, name or request state
// queues nothing and marks an upload as owed.
void CloudSaveManager::TrackDeferredCloudUpload(const GameSave* save, SaveIoWorker::RequestState requestState,
                                                const std::string& reason) {
  const std::string shownReason = OrNull(reason);
  if (!save) {
    MarkUploadOwed(true);
    engine::Log::Warning("Deferred cloud upload failed: save snapshot is null. reason: " + shownReason);
    return;
  }
  const std::string& name = save->filenameData.characterName;
  if (name.empty()) {
    MarkUploadOwed(true);
    engine::Log::Warning("Deferred cloud upload failed: characterName is null/empty. reason: " + shownReason);
    return;
  }
  if (!requestState) {
    MarkUploadOwed(true);
    engine::Log::Warning("Deferred cloud upload failed for character: " + name +
                         ". requestState is null. reason: " + shownReason);
    return;
  }
  // Sequence numbers rise over all characters, and the map keeps the newest for each. If "Ann" is
  // queued as 4 and again as 5, the map holds 5 and entry 4 is stale from then on.
  const std::int64_t sequence = nextDeferredCloudUploadSequence++;
  latestDeferredCloudUploadSequenceByCharacter[name] = sequence;
  pendingDeferredCloudUploads.push_back(
      {name, std::make_shared<GameSave>(*save), std::move(requestState), reason, sequence});
  engine::Log::Info(engine::Format("Deferred cloud upload queued. character={0} reason={1} sequence={2}", name,
                                   shownReason, std::to_string(sequence)));
}

void CloudSaveManager::PollPendingDeferredCloudUploads() {
  // Walks from the back so that erasing entry i moves only entries already visited.
  for (std::size_t i = pendingDeferredCloudUploads.size(); i-- > 0;) {
    PendingDeferredCloudUpload& entry = pendingDeferredCloudUploads[i];
    const std::string reason = OrNull(entry.reason);
    if (!entry.requestState) {
      // Copied before the erase, because entry refers into the vector and no longer names this
      // element afterwards.
      const std::string name = entry.characterName;
      pendingDeferredCloudUploads.erase(pendingDeferredCloudUploads.begin() + static_cast<std::ptrdiff_t>(i));
      MarkUploadOwed(true);
      engine::Log::Warning("Deferred cloud upload failed for character: " + name +
                           ". requestState became null. reason: " + reason);
      continue;
    }
    // A local write still under way leaves its entry in place for the next frame.
    if (!entry.requestState->Completed()) continue;
    // Moved out and erased before the upload starts, so the entry is handled once and does not
    // count as queued when the pending list is tested for clearing the owed flag.
    PendingDeferredCloudUpload upload = std::move(entry);
    pendingDeferredCloudUploads.erase(pendingDeferredCloudUploads.begin() + static_cast<std::ptrdiff_t>(i));
    auto latest = latestDeferredCloudUploadSequenceByCharacter.find(upload.characterName);
    // Only the newest request of a character may upload. With 4 and 5 queued for "Ann", 4 is
    // dropped whenever it completes, even if 5 is still being written, so older content cannot
    // overwrite newer in the cloud.
    if (upload.characterName.empty() || latest == latestDeferredCloudUploadSequenceByCharacter.end() ||
        latest->second != upload.sequence) {
      // -1 appears only in the log line, for a character without a recorded sequence.
      const std::int64_t latestSequence =
          latest == latestDeferredCloudUploadSequenceByCharacter.end() ? -1 : latest->second;
      engine::Log::Info(engine::Format(
          "Deferred cloud upload stale skipped. character={0} sequence={1} latestSequence={2} reason={3}",
          upload.characterName, std::to_string(upload.sequence), std::to_string(latestSequence), reason));
      continue;
    }
    if (upload.requestState->Succeeded()) {
      if (!upload.saveSnapshot) {
        MarkUploadOwed(true);
        engine::Log::Warning("Deferred cloud upload failed for character: " + upload.characterName +
                             ". save snapshot missing after commit. reason: " + reason);
        continue;
      }
      engine::Log::Info(
          engine::Format("Deferred cloud upload committed. Uploading now. character={0} reason={1} sequence={2}",
                         upload.characterName, reason, std::to_string(upload.sequence)));
      SaveToCloud(*upload.saveSnapshot, upload.reason);
      // The shared record is sent along with the character, under the same reason.
      SaveSharedDataToCloud(upload.reason);
    } else {
      // A save whose local write failed is not sent to the cloud; the flag records that an upload
      // is still owed.
      MarkUploadOwed(true);
      engine::Log::Warning("Deferred cloud upload failed for character: " + upload.characterName +
                           ". reason: " + reason +
                           ", local write failure: " + upload.requestState->FailureMessage().value_or("unknown"));
    }
  }
}

// ---- Deletion ----

void CloudSaveManager::OpenAndDelete(const std::string& name) {
  // Deletion takes two steps, since the service's Delete wants the saved game that the open
  // request hands back. EndCharacterUpload uses this too, for the second delete.
  Service().OpenWithAutomaticConflictResolution(
      name, [alive = Alive(), name](platform::SavedGameRef game, const std::string& error) {
        if (alive.expired()) return;
        // The callback needs its own try: by the time it runs, the one in DeleteByName may long
        // have been left.
        try {
          engine::Log::Info("OpenDeleteCallback cloudSave: " + CloudSaveName(game) +
                            (error.empty() ? "" : " error: " + error));
          if (game && error.empty()) {
            engine::Log::Info("CloudSaveGame opened successfully. CloudSave: " + name);
            CustomUtils::LogImportantProgramPhase("DELETING cloud save: " + name + " stack: (main thread)");
            Service().Delete(game);
          } else {
            engine::Log::Warning("CloudSaveGame wasn't deleted. CloudSave: " + name + " Reason: " + error);
          }
        } catch (const std::exception& e) {
          engine::Log::Warning("CloudSaveGame " + name + " wasn't deleted due to an exception: " + e.what());
        }
      });
}

// name finds the cloud copy and the character's uploads, while shownName appears only in the log.
void CloudSaveManager::DeleteByName(const std::string& name, const std::string& shownName) {
  if (CustomPlatformUtils::IsEditor()) {
    engine::Log::Info("No deletion of cloud save in editor - skipped for save: " + shownName);
    return;
  }
  if (!IsSignedIn()) return LogNotAuthenticated();
  // Uploads of the character still to come would bring the copy back: the deferred ones are
  // dropped, and one already running is followed by a second delete when it ends.
  const std::string key = engine::Text::ToUpperInvariant(name);
  const auto dropped = std::erase_if(pendingDeferredCloudUploads, [&key](const PendingDeferredCloudUpload& upload) {
    return engine::Text::ToUpperInvariant(upload.characterName) == key;
  });
  if (dropped > 0)
    engine::Log::Info("Deferred cloud uploads dropped for the deleted save: " + shownName + " (" +
                      std::to_string(dropped) + ")");
  // The mark is set only while an upload is running. Set without one, it would wait for the next
  // upload of that name and delete a newly made character's copy when it ended.
  if (uploadsInFlightByCharacter_.contains(key)) deleteAfterUpload_.insert(key);
  try {
    engine::Log::Info("Calling delete cloud save to google play for save: " + shownName);
    OpenAndDelete(name);
  } catch (const std::exception& e) {
    engine::Log::Warning("CloudSaveGame " + shownName + " wasn't deleted due to an exception: " + e.what());
  }
}

// An absent name does nothing; a present one serves both as the key and as the text for the log.
void CloudSaveManager::DeleteSave(const std::optional<std::string>& characterName) {
  if (!characterName) return;
  DeleteByName(*characterName, *characterName);
}

void CloudSaveManager::DeleteSave(const GameSave& save) {
  // The cloud copy is filed under the character's name, so the file name is passed for the log
  // alone.
  DeleteByName(save.filenameData.characterName, save.fileName);
}

}  // namespace game

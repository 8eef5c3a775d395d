#include "online/cloud/CloudSaveManager.h"

#include "engine/core/Log.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/services/MobileServices.h"
#include "types/GamePrefKey.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"

namespace game {

std::string CloudSaveManager::CloudSaveName(const CloudSavedGame* savedGame) {
  if (!savedGame || savedGame->name.empty()) return "null";
  return savedGame->name;
}

bool CloudSaveManager::IsSignedIn() {
  return !CustomPlatformUtils::IsEditor() && platform::MobileServices::Get().IsSignedIn();
}

void CloudSaveManager::DeleteSave(const std::optional<std::string>& characterName) {
  if (!characterName || !IsSignedIn()) return;
  deletedSaves_.push_back(*characterName);
}

bool CloudSaveManager::SaveSharedDataToCloud(const std::string& reason) {
  sharedDataUploadReasons_.push_back(reason);
  return true;
}

void CloudSaveManager::SaveToCloud(const GameSave& save, const std::string& reason) {
  engine::Log::Info("SAVE TO CLOUD - PLAYER SAVE: " + save.fileName + " reason: " + reason);
  if (!IsSignedIn()) return;
  if (save.filenameData.characterName.empty()) {
    GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, true);
    engine::Log::Warning("SaveToCloud - save without a character name, upload owed: " + reason);
    return;
  }
  currentSaves_[save.filenameData.characterName] = std::make_shared<GameSave>(save);
  PlayerUpload upload{save.filenameData.characterName, reason, save.jsonContent};
  startedUploads_.push_back(upload);
  inFlight_.push_back(std::move(upload));
}

bool CloudSaveManager::CompleteUpload(bool succeeded) {
  if (inFlight_.empty()) return false;
  const PlayerUpload upload = inFlight_.front();
  inFlight_.pop_front();
  if (succeeded) {
    if (NothingElseOwed()) GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, false);
  } else {
    GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, true);
    engine::Log::Warning("Cloud upload failed for " + upload.characterName + " reason: " + upload.reason);
  }
  return true;
}

void CloudSaveManager::TrackDeferredCloudUpload(const GameSave* save, SaveIoWorker::RequestState requestState,
                                                const std::string& reason) {
  if (!save || save->filenameData.characterName.empty() || !requestState) {
    GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, true);
    engine::Log::Warning("TrackDeferredCloudUpload - nothing to track, upload owed: " + reason);
    return;
  }
  const std::int64_t sequence = nextSequence_++;
  latestSequence_[save->filenameData.characterName] = sequence;
  deferred_.push_back(
      {save->filenameData.characterName, std::make_shared<GameSave>(*save), std::move(requestState), reason, sequence});
}

bool CloudSaveManager::SaveSharedDataToLocalBackup(const std::string&, bool) {
  static_assert(!CustomPlatformUtils::IsIOS(), "the iOS recovery file is not written yet");
  return false;
}

bool CloudSaveManager::RestoreSharedDataFromLocalBackup(bool) { return false; }

void CloudSaveManager::TestSharedDataLocalBackup() {
  const bool logWasEnabled = engine::Log::IsEnabled();
  engine::Log::SetEnabled(true);
  // Off iOS the backup takes nothing, so the record is not serialised for it.
  GameData* data = CustomPlatformUtils::IsIOS() ? GameData::InstanceIfSet() : nullptr;
  SaveSharedDataToLocalBackup(data ? data->GetCurrentSharedDataJson() : std::string(), true);
  RestoreSharedDataFromLocalBackup(true);
  engine::Log::SetEnabled(logWasEnabled);
}

void CloudSaveManager::Update() {
  for (std::size_t i = 0; i < deferred_.size();) {
    if (!deferred_[i].requestState->Completed()) {
      ++i;
      continue;
    }
    DeferredUpload upload = std::move(deferred_[i]);
    deferred_.erase(deferred_.begin() + static_cast<std::ptrdiff_t>(i));
    if (!upload.requestState->Succeeded()) {
      GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, true);
    } else if (latestSequence_[upload.characterName] == upload.sequence) {
      SaveToCloud(*upload.save, upload.reason);
    }
  }
}

}  // namespace game

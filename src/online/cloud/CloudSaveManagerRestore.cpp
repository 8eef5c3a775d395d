// Character saves from the cloud: the recovery offer at the end of a shared restore cycle's fetch
// (and the one-time upload of local saves the cloud lacks), the restore of every character saved
// game through the background writer, and the removal of restored dead hardcore characters.
#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/cloud/CloudSaveManager.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

std::string JoinNames(const std::vector<platform::SavedGameRef>& games) {
  std::string joined;
  for (const platform::SavedGameRef& game : games)
    joined += (joined.empty() ? "" : ",") + CloudSaveManager::CloudSaveName(game);
  return joined;
}

bool InDeadList(const std::string& playerId) {
  const std::vector<std::string> dead = GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST);
  return std::find(dead.begin(), dead.end(), playerId) != dead.end();
}

}  // namespace

std::vector<std::string> CloudSaveManager::ScanLocalSaveFiles() const {
  const std::string folder = CustomConstants::SAVE_FOLDER_PATH;
  if (!engine::Directories::Exists(folder)) return {};
  return engine::Directories::GetFiles(folder, "*" + std::string(CustomConstants::SAVE_SUFFIX));
}

bool CloudSaveManager::AreLocalPlayerSavesPresent() const { return !ScanLocalSaveFiles().empty(); }

bool CloudSaveManager::ExistsLocalSave(const std::string& characterName) const {
  for (const std::string& path : ScanLocalSaveFiles()) {
    try {
      const std::optional<std::string> name = GameSave::GetCharacterName(engine::Paths::GetFileName(path));
      if (name && engine::Text::EqualsIgnoreCase(*name, characterName) && engine::Files::Exists(path)) return true;
    } catch (const std::exception& e) {
      engine::Log::Error(e.what());
    }
  }
  return false;
}

// ---- The recovery decision ----

void CloudSaveManager::FetchAllCloudSavesAndSaveCallback(
    const std::optional<std::vector<platform::SavedGameRef>>& cloudSaves, const std::string& error) {
  try {
    engine::Log::Info("FetchAllCloudSavesAndSaveCallback cloudSaves: " +
                      std::to_string(cloudSaves ? cloudSaves->size() : 0) + (error.empty() ? "" : " error: " + error));
    currentSaves_.clear();
    if (!cloudSaves) {
      CustomUtils::LogImportantProgramPhase("Cloud recovery dialog skipped: cloud saves response is null.");
      return;
    }
    int playerCloudSaves = 0;
    std::vector<std::string> names;
    for (const platform::SavedGameRef& game : *cloudSaves) {
      const std::string name = CloudSaveName(game);
      engine::Log::Info("FetchCloudSaveAndSave: " + name);
      names.push_back(name);
      if (!IsSharedCloudSaveName(name)) ++playerCloudSaves;
    }
    CustomUtils::LogImportantProgramPhase("Cloud inventory(save-local): " + JoinNames(*cloudSaves));
    if (playerCloudSaves > 0) showRecoverSavesButton = true;
    const std::vector<std::string> localFiles = ScanLocalSaveFiles();
    CustomUtils::LogImportantProgramPhase(
        "Cloud recovery decision: playerCloudSaves=" + std::to_string(playerCloudSaves) + " localSaves=" +
        std::to_string(localFiles.size()) + " cloudDialogShown=" + (cloudSaveDialogShown ? "True" : "False"));
    if (localFiles.empty()) {
      if (playerCloudSaves > 0 && error.empty() && !cloudSaveDialogShown) {
        engine::Log::Info("SHOW cloud saves dialog");
        showCloudSaveDialog = true;
        CustomUtils::LogImportantProgramPhase(
            "Cloud recovery dialog eligible: no local saves and player cloud saves found.");
      } else if (!error.empty()) {
        CustomUtils::LogImportantProgramPhase("Cloud recovery dialog skipped: cloud fetch returned an error.");
      } else if (playerCloudSaves == 0) {
        CustomUtils::LogImportantProgramPhase("Cloud recovery dialog skipped: no player cloud saves found.");
      } else {
        CustomUtils::LogImportantProgramPhase("Cloud recovery dialog skipped: already shown in this session.");
      }
      return;
    }
    CustomUtils::LogImportantProgramPhase("Cloud recovery dialog skipped: local saves already exist.");
    if (error.empty() && !localSavesSavedToCloud) {
      // Only the newest local file of each character goes up, once: several files of one
      // character would otherwise each start an upload of whichever was loaded last.
      std::map<std::string, std::pair<std::int64_t, std::string>> newestByCharacter;
      for (const std::string& path : localFiles) {
        const std::optional<std::string> name = GameSave::GetCharacterName(engine::Paths::GetFileName(path));
        if (!name) continue;
        if (std::find(names.begin(), names.end(), *name) != names.end()) {
          engine::Log::Info("CloudSave Exists for: " + *name);
          continue;
        }
        const std::int64_t written = engine::Files::GetLastWriteTimeUtc(path);
        auto it = newestByCharacter.find(*name);
        if (it == newestByCharacter.end() || written > it->second.first) newestByCharacter[*name] = {written, path};
      }
      for (const auto& [name, newest] : newestByCharacter) {
        engine::Log::Info("FetchAllCloudSavesAndSaveCallback save not found in cloud, saving: " + newest.second);
        GameSave save(newest.second);
        save.LoadFile();
        if (save.loadedSuccessfully) SaveToCloud(save, "SAVE_LOCAL_SAVES_TO_CLOUD");
      }
    }
    localSavesSavedToCloud = true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("FetchAllCloudSavesAndSaveCallback werent done due to an exception. ") + e.what());
  }
}

// ---- The restore ----

void CloudSaveManager::RestoreSaves() {
  engine::Log::Info("Restoring cloud saves");
  if (CustomPlatformUtils::IsEditor()) {
    engine::Log::Info("No restore of cloud saves in editor - skipped");
    return;
  }
  if (!IsSignedIn()) return LogNotAuthenticated();
  try {
    restoredHardcoreSaves.clear();
    restoreSavesFailed = false;
    showLoadingCircle = true;
    Service().FetchAllSavedGames(
        [alive = Alive(), this](const std::optional<std::vector<platform::SavedGameRef>>& games,
                                const std::string& error) {
          if (alive.expired()) return;
          OpenReadRestoreCloudPlayerSavesCallback(games, error);
        });
  } catch (const std::exception& e) {
    restoreSavesFailed = true;
    engine::Log::Error(std::string("CloudSaveGames weren't restored due to an exception. ") + e.what());
    showLoadingCircle = false;
  }
}

void CloudSaveManager::OpenReadRestoreCloudPlayerSavesCallback(
    const std::optional<std::vector<platform::SavedGameRef>>& cloudSaves, const std::string& error) {
  engine::Log::Info("OpenReadRestoreCloudPlayerSavesCallback cloudSaves: " +
                    std::to_string(cloudSaves ? cloudSaves->size() : 0) + (error.empty() ? "" : " error: " + error));
  restoreSaveCount = 0;
  pendingPlayerRestoreWrites.clear();
  restoredHardcoreSaves.clear();
  restorePlayerRequestedCount = restorePlayerQueuedCount = restorePlayerCommittedCount = restorePlayerFailedCount = 0;
  restorePlayerSummaryLogged = false;
  try {
    if (!cloudSaves || !error.empty()) {
      engine::Log::Warning("OpenReadRestoreCloudPlayerSavesCallback weren't restored. Reason: " + error);
      restoreSavesFailed = true;
      FinalizePlayerRestore();
      return;
    }
    std::vector<platform::SavedGameRef> players;
    for (const platform::SavedGameRef& game : *cloudSaves) {
      const std::string name = CloudSaveName(game);
      if (IsSharedCloudSaveName(name)) continue;
      engine::Log::Info("Non shared data cloud save found: " + name);
      ++restoreSaveCount;
      ++restorePlayerRequestedCount;
      players.push_back(game);
    }
    CustomUtils::LogImportantProgramPhase("Cloud inventory(player-restore): " + JoinNames(*cloudSaves));
    if (!players.empty()) {
      showLoadingCircle = true;
      CustomUtils::LogImportantProgramPhase("Restore saves - count: " + std::to_string(players.size()));
    }
    for (std::size_t i = players.size(); i-- > 0;) {
      const std::string name = CloudSaveName(players[i]);
      try {
        Service().OpenWithAutomaticConflictResolution(
            name, [alive = Alive(), this, name](platform::SavedGameRef game, const std::string& e) {
              if (alive.expired()) return;
              ReadRestoreCloudSaveCallback(game, e, name);
            });
      } catch (const std::exception& e) {
        engine::Log::Warning("OpenReadRestoreCloudPlayerSavesCallback failed to open cloud save: " + name +
                             " reason: " + e.what());
        PlayerRestoreFailure(name, std::string("OpenWithAutomaticConflictResolution failed: ") + e.what());
        CountRestoreStep(name);
      }
    }
    if (restoreSaveCount == 0) FinalizePlayerRestore();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("OpenReadRestoreCloudPlayerSavesCallback weren't restored due to an exception. ") +
                       e.what());
    restoreSavesFailed = true;
    restoreSaveCount = 0;
    pendingPlayerRestoreWrites.clear();
    FinalizePlayerRestore();
  }
}

void CloudSaveManager::RestoreSave(const platform::SavedGameRef& savedGame) {
  restoredHardcoreSaves.clear();
  if (CustomPlatformUtils::IsEditor()) {
    engine::Log::Info("No restore of cloud save in editor - skipped");
    return;
  }
  if (!savedGame) {
    engine::Log::Warning(
        "OpenReadRestoreCloudSaveCallback: CloudSaveGame wasn't saved to cloud. CloudSave was null Reason: ");
    return;
  }
  const std::string name = CloudSaveName(savedGame);
  try {
    engine::Log::Info("OpenReadRestoreCloudSaveCallback Calling restore cloud save to google play for save: " + name);
    Service().OpenWithAutomaticConflictResolution(
        name, [alive = Alive(), this, name](platform::SavedGameRef game, const std::string& e) {
          if (alive.expired()) return;
          ReadRestoreCloudSaveCallback(game, e, name);
        });
  } catch (const std::exception& e) {
    engine::Log::Error("OpenReadRestoreCloudSaveCallback: CloudSaveGame " + name +
                       " wasn't restored due to an exception. " + e.what());
  }
}

void CloudSaveManager::ReadRestoreCloudSaveCallback(const platform::SavedGameRef& savedGame, const std::string& error,
                                                    const std::string& requestedName) {
  const std::string gameName = CloudSaveName(savedGame);
  const bool shared = IsSharedCloudSaveName(HasUsableCloudSaveName(gameName) ? gameName : requestedName);
  if (!savedGame || !error.empty()) {
    restoreSavesFailed = true;
    if (shared) {
      const std::string name = HasUsableCloudSaveName(requestedName)
                                   ? requestedName
                                   : std::string(CustomConstants::SHARED_DATA_FILE_PREFIX) + "_NULL";
      SharedRestoreFailure(name, "ReadRestoreCloudSaveCallback returned error: " + (error.empty() ? "null" : error),
                           true, nullptr);
      return;
    }
    engine::Log::Warning(
        "ReadRestoreCloudSaveCallback: CloudSaveGame wasn't saved to cloud. CloudSave was null Reason: " + error);
    PlayerRestoreFailure(requestedName,
                         "ReadRestoreCloudSaveCallback returned error: " + (error.empty() ? "null" : error));
    CountRestoreStep(requestedName);
    return;
  }
  try {
    engine::Log::Info("ReadRestoreCloudSaveCallback Calling restore cloud save to google play for save: " + gameName);
    Service().ReadBinaryData(savedGame,
                             [alive = Alive(), this](platform::SavedGameRef game, const platform::SavedGameBytes& data,
                                                     const std::string& e) {
                               if (alive.expired()) return;
                               RestoreCloudSaveCallback(game, data, e);
                             });
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("ReadSavedGameData failed: ") + e.what());
    restoreSavesFailed = true;
    if (shared) {
      SharedRestoreFailure(gameName, std::string("ReadSavedGameData invocation failed: ") + e.what(), true, nullptr);
      return;
    }
    PlayerRestoreFailure(gameName, std::string("ReadSavedGameData invocation failed: ") + e.what());
    CountRestoreStep(gameName);
  }
}

void CloudSaveManager::RestoreCloudSaveCallback(const platform::SavedGameRef& savedGame,
                                                const platform::SavedGameBytes& data, const std::string& error) {
  const std::string name = CloudSaveName(savedGame);
  engine::Log::Info("RestoreCloudSaveCallback cloudSave: " + name + (error.empty() ? "" : " error: " + error));
  if (IsSharedCloudSaveName(name)) {
    ProcessSharedPayload(name, data, error, nullptr);
    return;
  }
  RestorePlayerSave(name, savedGame, data, error);
}

void CloudSaveManager::RestorePlayerSave(const std::string& name, const platform::SavedGameRef& savedGame,
                                         const platform::SavedGameBytes& data, const std::string& error) {
  try {
    if (data.empty() || !savedGame || !error.empty()) {
      PlayerRestoreFailure(name, "RestoreCloudSaveCallback received invalid player payload. error: " +
                                     (error.empty() ? std::string("null") : error) +
                                     ", encodedDataLength: " + std::to_string(data.size()));
      CountRestoreStep(name);
      return;
    }
    engine::Log::Info("RestoreCloudSaveCallback CloudSaveGame read successfully. restoring CloudSave: " + name);
    const CloudSavedGame handle{savedGame->name};
    GameSave save(&handle, data);
    if (!save.loadedSuccessfully || !save.playerData) {
      PlayerRestoreFailure(name, "Player save could not be decoded or migrated.");
      CountRestoreStep(name);
      return;
    }
    const std::string playerId = save.playerData->GetPlayerId().value_or("");
    if (save.playerData->GetHardcore() && !playerId.empty() && InDeadList(playerId)) {
      CustomUtils::LogImportantProgramPhase("Skipping restore of dead HC character: " + name);
      DeleteSave(std::optional<std::string>(name));
      CountRestoreStep(name);
      return;
    }
    if (!save.SaveFile(false, false, SaveReason::RESTORE_CLOUD_SAVE_PLAYER)) {
      PlayerRestoreFailure(name, "Local restore save could not be enqueued.");
      CountRestoreStep(name);
      return;
    }
    refreshLoadedSaves = true;
    const SaveIoWorker::RequestState state = save.mainSaveRequestState;
    if (!state) {
      PlayerRestoreFailure(name, "Local restore save request state missing after enqueue.");
      CountRestoreStep(name);
      return;
    }
    if (save.playerData->GetHardcore() && !playerId.empty())
      restoredHardcoreSaves.push_back({save.filePath, playerId, save.filenameData.characterName, state});
    ++restorePlayerQueuedCount;
    if (!state->Completed()) {
      pendingPlayerRestoreWrites.push_back({name, state});
      return;
    }
    CompleteRestoreWrite(state);
    CountRestoreStep(name);
  } catch (const std::exception& e) {
    restoreSavesFailed = true;
    engine::Log::Error("RestoreCloudSaveCallback: CloudSaveGame " + name + " wasn't read due to an exception. " +
                       e.what());
    PlayerRestoreFailure(name, std::string("RestoreCloudSaveCallback exception: ") + e.what());
    CountRestoreStep(name);
  }
}

void CloudSaveManager::PollPendingPlayerRestoreWrites() {
  for (std::size_t i = pendingPlayerRestoreWrites.size(); i-- > 0;) {
    const PendingPlayerRestoreWrite entry = pendingPlayerRestoreWrites[i];
    if (!entry.requestState) {
      pendingPlayerRestoreWrites.erase(pendingPlayerRestoreWrites.begin() + static_cast<std::ptrdiff_t>(i));
      PlayerRestoreFailure(entry.cloudSaveName, "Pending restore write state unexpectedly null.");
      CountRestoreStep(entry.cloudSaveName);
      continue;
    }
    if (!entry.requestState->Completed()) continue;
    pendingPlayerRestoreWrites.erase(pendingPlayerRestoreWrites.begin() + static_cast<std::ptrdiff_t>(i));
    CompleteRestoreWrite(entry.requestState);
    CountRestoreStep(entry.cloudSaveName);
  }
}

void CloudSaveManager::CompleteRestoreWrite(const SaveIoWorker::RequestState& requestState) {
  if (requestState && requestState->Succeeded()) {
    ++restorePlayerCommittedCount;
  } else {
    PlayerRestoreFailure("restore write", "Local restore write did not commit. " +
                                              (requestState ? requestState->FailureMessage().value_or("unknown")
                                                            : std::string("unknown")));
  }
  CleanupRestoredDeadHardcoreCharacters();
}

void CloudSaveManager::PlayerRestoreFailure(const std::string& name, const std::string& reason) {
  restoreSavesFailed = true;
  ++restorePlayerFailedCount;
  engine::Log::Warning("PlayerRestore failure for " + name + ". Reason: " + reason);
}

void CloudSaveManager::CountRestoreStep(const std::string& name) {
  if (IsSharedCloudSaveName(name)) return;
  if (restoreSaveCount > 0) --restoreSaveCount;
  FinalizePlayerRestore();
}

void CloudSaveManager::FinalizePlayerRestore() {
  if (restorePlayerSummaryLogged || restoreSaveCount != 0 || !pendingPlayerRestoreWrites.empty()) return;
  showLoadingCircle = false;
  restorePlayerSummaryLogged = true;
  showCloudSaveDialog = false;
  int localFilesNow = -1;
  try {
    localFilesNow = static_cast<int>(ScanLocalSaveFiles().size());
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("PlayerRestore summary local save count failed: ") + e.what());
  }
  engine::Log::Info(engine::Format(
      "PlayerRestore summary: requested={0} queued={1} committed={2} failed={3} pending={4} localFilesNow={5}",
      std::to_string(restorePlayerRequestedCount), std::to_string(restorePlayerQueuedCount),
      std::to_string(restorePlayerCommittedCount), std::to_string(restorePlayerFailedCount),
      std::to_string(pendingPlayerRestoreWrites.size()), std::to_string(localFilesNow)));
  if (!restoreSavesFailed && restorePlayerFailedCount == 0) {
    GamePrefs::SaveBool(GamePrefKey::CLOUD_SAVES_ALREADY_RESTORED, true);
    engine::Log::Info("Cloud Saves successfully restored.");
    canSaveSharedData = true;
  }
}

void CloudSaveManager::CleanupRestoredDeadHardcoreCharacters() {
  if (restoredHardcoreSaves.empty()) return;
  const std::vector<std::string> dead = GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST);
  if (dead.empty()) return;
  for (std::size_t i = restoredHardcoreSaves.size(); i-- > 0;) {
    const RestoredHardcoreSaveInfo info = restoredHardcoreSaves[i];
    if (std::find(dead.begin(), dead.end(), info.playerId) == dead.end()) continue;
    if (info.requestState && !info.requestState->Completed()) continue;
    try {
      if (engine::Files::Exists(info.filePath)) {
        const std::string target = engine::Paths::Combine(engine::Paths::GetDirectoryName(info.filePath),
                                                          engine::Paths::GetFileNameWithoutExtension(info.filePath) +
                                                              std::string(CustomConstants::DELETED_SAVE_SUFFIX));
        if (engine::Files::Exists(target)) engine::Files::Delete(target);
        engine::Files::Move(info.filePath, target);
        CustomUtils::LogImportantProgramPhase("Cleaned up restored dead HC character: " + info.characterName);
        refreshLoadedSaves = true;
      }
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Failed to cleanup dead HC save: ") + e.what());
    }
    DeleteSave(std::optional<std::string>(info.characterName));
    restoredHardcoreSaves.erase(restoredHardcoreSaves.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace game

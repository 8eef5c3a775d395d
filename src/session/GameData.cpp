// GameData: construction, the start-up repair of interrupted writes, focus and quit, and the
// small queries.
#include "session/GameData.h"

#include <functional>

#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "foundation/BuildSettings.h"
#include "types/CustomConstants.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "records/PlayerData_24.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/GameSave.h"
#include "session/SaveOrderNote.h"
#include "session/SharedData_1.h"
#include "ui/framework/ControlSettingsService.h"

namespace game {

namespace {

constexpr std::string_view kRollbackSuffix = ".rollback";

}  // namespace

GameData::GameData() : savedSharedData_1(std::make_shared<SharedData_1>()), playerData(std::make_shared<PlayerData_24>()) {}

GameData::RuntimeState& GameData::State() { return engine::Runtime::Current().Service<RuntimeState>(); }

void GameData::ClearPlayerData() { playerData = std::make_shared<PlayerData_24>(); }

bool GameData::IsCharacterClass(CharacterClass characterClass) {
  return Instance().loadCharacterClass == characterClass;
}

bool GameData::IsLevelRepeated() { return Instance().levelRepeated; }

void GameData::InitializeSingleton() {
  if (videoRecordingMode || screenshotRecordingMode) immortal = true;
  // The played-time refresh counts this run from zero seconds since start-up.
  GamePrefs::SaveLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS_SAVED_TIME, 0);
  encryptionUtils = &GamePrefs::encryptionUtils();
  // Before any save is read or written: repair what an interrupted write left behind.
  CleanupStaleSaveFiles();
  // The control settings load (and import the older entries once) before this run writes a save:
  // saves found then belong to an installation that predates the settings store.
  ControlSettingsService::Instance();
  loadedCharacterName = "Test";
  loadPlayerDataVersion = VERSION_24;
  if (LevelManager::IsInstanceSet() && useTestLevel) loadLocation = CustomLocation::DUNGEON;

  const std::string buildNumber = std::to_string(CustomPlatformUtils::GetGameBuildNumberVersion());
  CustomUtils::LogImportantProgramPhase("Build Version: v" + BuildSettings::GetOr("app_version", buildNumber));
  CustomUtils::LogImportantProgramPhase("Build number: " + buildNumber);
  const bool inapps = CustomPlatformUtils::IsMobile() ? CustomUtils::VersionWithInapps() : CustomConstants::ENABLE_INAPPS;
  CustomUtils::LogImportantProgramPhase(std::string("INAPPS enabled: ") + (inapps ? "True" : "False"));
}

void GameData::CleanupStaleSaveFiles() {
  const std::string saveFolder = CustomConstants::SAVE_FOLDER_PATH;
  RecoverRollbackFiles(saveFolder);
  CleanupStaleTmpFiles(saveFolder);
  CleanupSettledBakFiles(saveFolder);
  // Then what a save interrupted between its commit and its clean-up left: one primary per
  // character, and no more backups than a save keeps.
  SaveOrderNote::FinishInterruptedSaves(saveFolder);
  try {
    const std::string backupFolder = CustomConstants::BACKUP_FOLDER_PATH;
    if (engine::Directories::Exists(backupFolder)) {
      for (const std::string& characterFolder : engine::Directories::GetDirectories(backupFolder)) {
        RecoverRollbackFiles(characterFolder);
        CleanupStaleTmpFiles(characterFolder);
        CleanupSettledBakFiles(characterFolder);
        GameSave::CleanupOldBackups(characterFolder);
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Backup folder stale file cleanup failed: ") + e.what());
  }
  const std::string recoveryFolder = CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH;
  RecoverRollbackFiles(recoveryFolder);
  CleanupStaleTmpFiles(recoveryFolder);
}

namespace {

// Runs `repair` on each companion with `suffix` in a folder the repair may work in: inside the
// data folder with every link resolved, and only names the writer makes. A failure on one file is
// logged as fileFailure + path + ": " + message and the next is tried; one around the folder as
// folderFailure + folder + ": " + message.
void RepairCompanions(const std::string& directoryPath, std::string_view suffix, const char* fileFailure,
                      const char* folderFailure, const std::function<bool(const std::string&)>& repair) {
  try {
    if (!engine::Directories::Exists(directoryPath)) return;
    if (!GameSave::IsInsideFolder(directoryPath, engine::Paths::PersistentDataPath())) {
      engine::Log::Warning("Start-up repair skipped a folder that leads out of the data folder: " + directoryPath);
      return;
    }
    bool changed = false;
    for (const std::string& path : engine::Directories::GetFiles(directoryPath, "*" + std::string(suffix))) {
      if (!GameSave::IsCompanionName(engine::Paths::GetFileName(path))) continue;
      try {
        changed = repair(path) || changed;
      } catch (const std::exception& e) {
        engine::Log::Warning(fileFailure + path + ": " + e.what());
      }
    }
    if (changed) engine::Directories::Sync(directoryPath);  // once for all: else they may come back
  } catch (const std::exception& e) {
    engine::Log::Warning(folderFailure + directoryPath + ": " + e.what());
  }
}

// The save text of a save or backup file loads: it passes the content check, deciphers and reads
// as a player record of the version its name gives.
bool SaveFileLoads(const std::string& path) {
  try {
    const std::string name = engine::Paths::GetFileName(path);
    const std::optional<std::string> version = GameSave::GetDataVersion(name);
    if (!version || !engine::Files::Exists(path) || engine::Files::Length(path) < GameSave::MIN_RECOVERY_FILE_BYTES)
      return false;
    const std::string text = engine::Files::ReadAllText(path);
    if (CustomUtils::IsByteContentCorrupted(text)) return false;
    const std::int32_t dataVersion = std::stoi(*version);
    GameSave probe(path);
    return GameData::ParsePlayerDataByVersion(dataVersion, probe.DecryptData(dataVersion, text)) != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void GameData::RecoverRollbackFiles(const std::string& directoryPath) {
  RepairCompanions(directoryPath, kRollbackSuffix, "Could not recover rollback file ", "Rollback recovery failed in ",
                   [](const std::string& rollback) {
                     const std::string target = rollback.substr(0, rollback.size() - kRollbackSuffix.size());
                     // A rollback whose target exists stays: the load recovery may still need it,
                     // and the next successful write of the target removes it.
                     if (engine::Files::Exists(target)) return false;
                     engine::Files::Move(rollback, target);
                     engine::Log::Info("Recovered save from rollback: " + rollback + " -> " + target);
                     return true;
                   });
}

void GameData::CleanupStaleTmpFiles(const std::string& directoryPath) {
  RepairCompanions(directoryPath, ".tmp", "Could not clean up stale file ", "Stale tmp cleanup failed in ",
                   [](const std::string& tmp) {
                     if (!engine::Files::Exists(tmp)) return false;
                     engine::Files::Delete(tmp);
                     engine::Log::Info("Cleaned up stale tmp file: " + tmp);
                     return true;
                   });
}

void GameData::CleanupSettledBakFiles(const std::string& directoryPath) {
  RepairCompanions(directoryPath, ".bak", "Could not clean up settled file ", "Settled bak cleanup failed in ",
                   [](const std::string& bak) {
                     const std::string target = bak.substr(0, bak.size() - std::string_view(".bak").size());
                     if (!engine::Files::Exists(bak) || !SaveFileLoads(target)) return false;
                     engine::Files::Delete(bak);
                     engine::Log::Info("Cleaned up settled bak file: " + bak);
                     return true;
                   });
}

void GameData::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) {
    CustomUtils::LogImportantProgramPhase("Application went to foreground");
    isInForeground = true;
  } else {
    CustomUtils::LogImportantProgramPhase("Application went to background");
    isInForeground = false;
  }
}

void GameData::OnApplicationQuit() {
  CustomUtils::LogImportantProgramPhase("Application quit - GameData");
  isInForeground = false;
}

std::string GameData::GetLastActiveControllerTypeName() {
  switch (State().lastActiveControllerType) {
    case platform::ControllerType::Keyboard: return "Keyboard";
    case platform::ControllerType::Mouse: return "Mouse";
    case platform::ControllerType::Joystick: return "Joystick";
    case platform::ControllerType::Custom: return "Custom";
  }
  return "Unknown";
}

void GameData::SetShowReviewDialog(bool show) {
  if (CustomPlatformUtils::IsMobile()) showReviewDialog = show;
}

}  // namespace game

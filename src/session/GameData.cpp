// GameData: construction, the start-up repair of interrupted writes, focus and quit, and the
// small queries.
#include "session/GameData.h"

#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "foundation/BuildSettings.h"
#include "foundation/CustomConstants.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "records/PlayerData_24.h"
#include "session/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/SharedData_1.h"

namespace game {

namespace {

constexpr std::string_view kRollbackSuffix = ".rollback";

}  // namespace

GameData::GameData() : savedSharedData_1(std::make_shared<SharedData_1>()), playerData(std::make_shared<PlayerData_24>()) {}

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
  try {
    const std::string backupFolder = CustomConstants::BACKUP_FOLDER_PATH;
    if (engine::Directories::Exists(backupFolder)) {
      for (const std::string& characterFolder : engine::Directories::GetDirectories(backupFolder)) {
        RecoverRollbackFiles(characterFolder);
        CleanupStaleTmpFiles(characterFolder);
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Backup folder stale file cleanup failed: ") + e.what());
  }
  const std::string recoveryFolder = CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH;
  RecoverRollbackFiles(recoveryFolder);
  CleanupStaleTmpFiles(recoveryFolder);
}

void GameData::RecoverRollbackFiles(const std::string& directoryPath) {
  try {
    if (!engine::Directories::Exists(directoryPath)) return;
    for (const std::string& rollback : engine::Directories::GetFiles(directoryPath, "*.rollback")) {
      try {
        const std::string target = rollback.substr(0, rollback.size() - kRollbackSuffix.size());
        // A rollback whose target exists stays: the load recovery may still need it, and the next
        // successful write of the target removes it.
        if (engine::Files::Exists(target)) continue;
        engine::Files::Move(rollback, target);
        engine::Log::Info("Recovered save from rollback: " + rollback + " -> " + target);
      } catch (const std::exception& e) {
        engine::Log::Warning("Could not recover rollback file " + rollback + ": " + e.what());
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Warning("Rollback recovery failed in " + directoryPath + ": " + e.what());
  }
}

void GameData::CleanupStaleTmpFiles(const std::string& directoryPath) {
  try {
    if (!engine::Directories::Exists(directoryPath)) return;
    bool deleted = false;
    for (const std::string& tmp : engine::Directories::GetFiles(directoryPath, "*.tmp")) {
      try {
        if (!engine::Files::Exists(tmp)) continue;
        engine::Files::Delete(tmp);
        deleted = true;
        engine::Log::Info("Cleaned up stale tmp file: " + tmp);
      } catch (const std::exception& e) {
        engine::Log::Warning("Could not clean up stale file " + tmp + ": " + e.what());
      }
    }
    if (deleted) engine::Directories::Sync(directoryPath);  // once for all: else they may come back
  } catch (const std::exception& e) {
    engine::Log::Warning("Stale tmp cleanup failed in " + directoryPath + ": " + e.what());
  }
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
  switch (lastActiveControllerType) {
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

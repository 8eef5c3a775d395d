#pragma once
// Test support for the save store: a runtime whose persistent data folder is a fresh scratch
// folder, the GameData manager in it (its start-up repair runs when it is added), optional cloud
// and wallet managers, and helpers that make hero records and place save files on disk.
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/services/Files.h"
#include "types/CustomConstants.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "platform/services/MobileServices.h"
#include "platform/services/SavedGames.h"
#include "records/PlayerData_24.h"
#include "session/GameData.h"
#include "session/GameSave.h"
#include "session/SaveIoWorker.h"
#include "session/tests/SessionScratch.h"
#include "types/DifficultyFwd.h"

namespace save_test {

inline engine::RuntimeOptions OptionsFor(const std::string& persistentPath) {
  engine::RuntimeOptions options;
  options.persistentDataPath = persistentPath;
  return options;
}

// A level-12 Mage named Hero on floor 5 of the dungeon, NORMAL, not hardcore: the file
// Hero_2_12_1_5_24_2_0.save.
inline std::shared_ptr<game::PlayerData_24> Hero(const std::string& name = "Hero", int level = 12, int money = 100) {
  auto record = std::make_shared<game::PlayerData_24>();
  record->dataVersion = 24;
  record->playerName = name;
  record->playerClass = game::CharacterClass::MAGE;
  record->currentLevel = level;
  record->difficulty = game::kDifficultyNormal;
  record->gameLevel = game::DungeonFloor::HALLS_3;
  record->location = game::CustomLocation::DUNGEON;
  record->money = money;
  record->playerId = "id-" + name;
  return record;
}

class World {
 public:
  // The persistent folder may be given (tests that restart keep it); otherwise a fresh one.
  explicit World(std::optional<std::string> persistentPath = std::nullopt)
      : scratch_(persistentPath ? nullptr : std::make_unique<session_test::Scratch>()),
        path_(persistentPath ? *persistentPath : scratch_->path()),
        rt_(OptionsFor(path_)) {
    data_ = &rt_.CreateObject("GameData").AddComponent<game::GameData>();
  }

  engine::Runtime& rt() { return rt_; }
  game::GameData& data() { return *data_; }
  const std::string& path() const { return path_; }
  std::string SaveFolder() const { return game::CustomConstants::SAVE_FOLDER_PATH; }
  std::string BackupFolder(const std::string& character) const {
    return engine::Paths::Combine(game::CustomConstants::BACKUP_FOLDER_PATH, character);
  }
  std::string SavePath(const std::string& fileName) const { return engine::Paths::Combine(SaveFolder(), fileName); }

  game::CloudSaveManager& AddCloud(bool signedIn = true) {
    if (signedIn) platform::MobileServices::StandIn().SignIn("player-1", "Player One");
    return rt_.CreateObject("CloudSaveManager").AddComponent<game::CloudSaveManager>();
  }
  game::InAppPurchaseManager& AddWallet() {
    return rt_.CreateObject("InAppPurchaseManager").AddComponent<game::InAppPurchaseManager>();
  }

  // The stored text of a record's save file, as the game writes it.
  static std::string StoredText(const std::shared_ptr<game::IPlayerData>& record) {
    return game::GameSave(record).encryptedFileContent;
  }
  // Places a record's save file in the save folder directly (no writer involved).
  std::string PlaceSave(const std::shared_ptr<game::IPlayerData>& record) {
    game::GameSave save(record);
    session_test::Write(save.filePath, save.encryptedFileContent);
    return save.filePath;
  }
  std::string PlaceFile(const std::string& path, const std::string& bytes) {
    session_test::Write(path, bytes);
    return path;
  }

  // Frames of a fiftieth of a second: the cloud's saved games report back one frame after a call.
  void StepFrames(int frames) { rt_.StepFrames(frames, 0.02f); }

  // A generous bound: the suite runs many writers at once, and a drain waits for real device syncs.
  static bool Drain() { return game::SaveIoWorker::Flush(30000); }

 private:
  std::unique_ptr<session_test::Scratch> scratch_;
  std::string path_;
  engine::Runtime rt_;
  game::GameData* data_ = nullptr;
};

}  // namespace save_test

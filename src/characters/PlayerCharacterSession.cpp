// The hero's part in a floor visit: taking the selected character when it starts, and the saves
// when the application is paused or quits.
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <optional>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomEffect.h"
#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Guid.h"
#include "online/monetization/MultiAdManager.h"
#include "session/ApplicationManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/GameSave.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"

namespace game {

void PlayerCharacter::RemoveAllEffects() {
  const std::vector<std::shared_ptr<CustomEffect>> copy = Effects();
  for (const auto& effect : copy)
    if (effect) effect->Remove();
}

void PlayerCharacter::Start() {
  CustomCharacter::Start();
  // A hero outside a floor visit (no game data: a test scene) only joins its registry.
  const bool visit = GameData::IsInstanceSet() || engine::Runtime::Current().FindFirst<GameData>();
  if (visit) {
    GameData& data = GameData::Instance();
    name = data.loadedCharacterName;
    hardcore = data.loadHardcore;
    playerId = data.loadPlayerId.value_or(engine::Guid::NewText());
  }
  if (CharacterManager::IsInstanceSet() || engine::Runtime::Current().FindFirst<CharacterManager>())
    CharacterManager::Instance().friendlyCharacters.emplace_back(this);
  if (visit && (GameManager::IsInstanceSet() || engine::Runtime::Current().FindFirst<GameManager>()))
    GameManager::Instance().CheckPlayerState();
  if (GameData::IsInstanceSet() && GameData::Instance().staleSaveNoticePending) {
    GameData::Instance().staleSaveNoticePending = false;
    if (GuiManager::IsInstanceSet())
      GuiManager::Instance().ShowMessage("main__info_panel__stale_save", InfoPanelScript::InfoPanelMessageDuration::LONG,
                                         InfoPanelScript::InfoPanelMessagePriority::HIGH, {});
  }
}

void PlayerCharacter::OnApplicationPause(bool paused) {
  if (!paused || !saveRequiredPlayerModified || ApplicationManager::State().isExitCloudSaveAlreadyDone) return;
  if (hardcore && !isAlive) return;
  if (MultiAdManager::IsInstanceSet() && MultiAdManager::Instance().IsShowAdInProgress()) return;
  if (GameManager::IsInstanceSet())
    GameManager::Instance().SavePlayerToSaveGame(false, true, SaveReason::ON_APPLICATION_PAUSED);
}

void PlayerCharacter::OnApplicationQuit() {
  if (saveRequiredPlayerModified && !ApplicationManager::State().isExitCloudSaveAlreadyDone &&
      GameManager::IsInstanceSet())
    GameManager::Instance().SavePlayerToSaveGame(false, false, SaveReason::ON_APPLICATION_QUIT);
  ClearTemporaryFolder(temporaryFolderPath ? *temporaryFolderPath : CustomConstants::TEMPORARY_FOLDER_PATH.str());
}

namespace {

// Why `path` must not be emptied, or none when it is the game's own temporary folder. The path
// comes from configuration, so a wrong one must never take saves or anything else with it.
std::optional<std::string> TemporaryFolderProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(path, ec);
  if (fs::is_symlink(own)) return "it is a link";
  if (!fs::is_directory(own)) return "it is not a folder";
  const fs::path resolved = fs::canonical(path, ec);
  if (ec) return "it cannot be resolved";
  const fs::path dataFolder = fs::canonical(engine::Paths::PersistentDataPath(), ec);
  if (ec) return "the data folder cannot be resolved";
  if (resolved != dataFolder / std::string(CustomConstants::TEMPORARY_FOLDER_PATH.folderName()))
    return "it is not the temporary folder of the data folder";
  for (const PersistentFolder* kept : {&CustomConstants::SAVE_FOLDER_PATH, &CustomConstants::BACKUP_FOLDER_PATH,
                                       &CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH})
    if (GameSave::IsInsideFolder(kept->str(), resolved.string()))
      return "it holds the folder " + std::string(kept->folderName());
  return std::nullopt;
}

}  // namespace

void PlayerCharacter::ClearTemporaryFolder(const std::string& path) {
  try {
    if (path.empty()) {
      engine::Log::Error("Refused to clear temporary path: the path is empty");
      return;
    }
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;  // nothing to clear
    if (const std::optional<std::string> problem = TemporaryFolderProblem(path)) {
      engine::Log::Error("Refused to clear temporary path " + path + ": " + *problem);
      return;
    }
    engine::Log::Info("Clearing temporary path");
    engine::Directories::Delete(path);
    engine::Directories::Create(path);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Exception during clear of temporary path: ") + e.what());
  }
}

}  // namespace game

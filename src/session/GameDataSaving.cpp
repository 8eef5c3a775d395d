// Saving the current record: the character's files are listed before the new one exists, the
// new save is written, and once it has committed the older files of the character go.
#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "foundation/CustomUtils.h"
#include "engine/services/Files.h"
#include "engine/services/Text.h"
#include "types/CustomConstants.h"
#include "session/GameData.h"
#include "session/GameSave.h"
#include "ui/screens/GuiManager.h"

namespace game {

namespace {

bool EqualsIgnoreCaseInvariant(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

void GameData::SavePlayerData(std::shared_ptr<IPlayerData> record, bool saveToCloud, bool saveToBackup,
                              SaveReason reason) {
  SaveOutcome outcome{ToString(reason), std::nullopt, nullptr};
  try {
    if (!record) throw std::invalid_argument("no player record to save");
    std::string name = record->GetPlayerName().value_or("");
    const bool blankName = engine::Text::IsNullOrWhiteSpace(std::string_view(name));
    if (blankName) {
      engine::Log::Warning("GameData.SavePlayerData - loaded character name was empty, using backup: " +
                           loadedCharacterName);
      name = loadedCharacterName;
      // The new file would carry no name while the listed ones belong to loadedCharacterName:
      // deleting those would leave the character without a file of its own.
      engine::Log::Error("GameData.SavePlayerData - the record's player name is blank, older saves of " + name +
                         " are kept");
    }
    const std::vector<std::string> currentSaves =
        blankName || engine::Text::IsNullOrWhiteSpace(std::string_view(name)) ? std::vector<std::string>{}
                                                                              : GetCurrentSaves(name);
    GameSave save(record);
    const bool written = save.SaveFile(saveToCloud, saveToBackup, reason);
    outcome.commit = save.mainSaveRequestState;
    outcome.refusal = save.saveRefusal;
    if (written) {
      LoadFromJson(currentPlayerDataVersion, save.jsonContent);  // the new JSON must read back
      save.ScheduleDeleteOlderSavesAfterCommit(currentSaves);
    } else if (!save.saveRefusal) {
      return;  // unchanged since the last save: its outcome stands
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("GameData.SavePlayerData failed: ") + e.what());
    outcome.refusal = std::string("GameData.SavePlayerData failed: ") + e.what();
  }
  if (outcome.commit && !outcome.refusal) savesInFlight.push_back(outcome);  // told by TellSaveFailure once written
  lastSaveOutcome = std::move(outcome);
}

std::optional<std::string> GameData::LastSaveFailure() const {
  if (!lastSaveOutcome) return std::nullopt;
  if (lastSaveOutcome->refusal) return lastSaveOutcome->refusal;
  const SaveIoWorker::RequestState& commit = lastSaveOutcome->commit;
  if (!commit || !commit->Completed() || commit->Succeeded()) return std::nullopt;
  return commit->FailureMessage().value_or("unknown failure");
}

namespace {

// A phase: written also when the player turned the log off for play, as "finished" would be.
void TellFailedSave(const std::string& reason, const std::string& failure) {
  CustomUtils::LogImportantProgramPhase("Saving player data failed : " + reason + " : " + failure);
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    gui->ShowImportantMessage(GameData::kSaveFailedPhrase, GuiManager::Duration::ULTRA_LONG,
                              GuiManager::Priority::HIGH, {failure});
}

}  // namespace

bool GameData::TellSaveFailure() {
  bool told = false;
  // Queued writes in the order they were made; a newer save may have been asked for meanwhile.
  for (auto it = savesInFlight.begin(); it != savesInFlight.end();) {
    if (!it->commit->Completed()) {
      ++it;
      continue;
    }
    if (!it->commit->Succeeded()) {
      const std::string failure = it->commit->FailureMessage().value_or("unknown failure");
      TellFailedSave(it->reason, failure);
      lastFailedSave = it->reason + ": " + failure;
      told = true;
    }
    it = savesInFlight.erase(it);
  }
  // A refusal, or a write made on the spot that failed.
  if (lastSaveOutcome && lastSaveOutcome->refusal && !lastSaveOutcome->failureTold) {
    lastSaveOutcome->failureTold = true;
    TellFailedSave(lastSaveOutcome->reason, *lastSaveOutcome->refusal);
    lastFailedSave = lastSaveOutcome->reason + ": " + *lastSaveOutcome->refusal;
    told = true;
  }
  return told;
}

void GameData::Update() { TellSaveFailure(); }

std::vector<std::string> GameData::GetCurrentSaves(const std::string& name) {
  std::vector<std::string> saves;
  const std::string folder = CustomConstants::SAVE_FOLDER_PATH;
  if (!engine::Directories::Exists(folder)) return saves;
  const std::string pattern = "*" + std::string(CustomConstants::SAVE_SUFFIX);
  for (const std::string& path : engine::Directories::GetFiles(folder, pattern)) {
    const std::optional<std::string> character =
        GameSave::GetCharacterName(engine::Paths::GetFileNameWithoutExtension(path));
    if (character && !engine::Text::IsNullOrWhiteSpace(std::string_view(*character)) &&
        EqualsIgnoreCaseInvariant(*character, name))
      saves.push_back(path);
  }
  return saves;
}

}  // namespace game

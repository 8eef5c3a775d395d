/*
 * Plays one level from character selection to the scene after it, then tells whether the save
 * landed. The selection functions write load fields into GameData and start nothing, so they must
 * run before RunFloorVisit loads the scene. That function watches GameManager between frames: its
 * levelLoaded flag marks the start of play, and its disappearance marks the end. LastSaveProblem
 * belongs after the visit, as it judges the outcome GameData holds for the latest save.
 */
#include "session/HeadlessSession.h"

#include "engine/Engine.h"
#include "engine/services/Guid.h"
#include "engine/services/Text.h"
#include "online/services/CustomAnalyticsSender.h"
#include "types/CustomScene.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/SaveIoWorker.h"
#include "stats/RPGConst.h"
#include "types/Difficulty.h"

namespace game {

std::optional<std::string> SelectNewCharacter(GameData& data, const std::string& name, CharacterClass characterClass,
                                              bool hardcore) {
  if (std::optional<std::string> refused = GameData::RefuseNewCharacterName(name)) {
    engine::Log::Error(*refused);
    return refused;
  }
  FillNewCharacterLoadFields(data, name, characterClass, hardcore, false);
  data.ClearPlayerData();
  CustomAnalyticsSender::SendClassPicked(characterClass);
  return std::nullopt;
}

void FillNewCharacterLoadFields(GameData& data, const std::string& name, CharacterClass characterClass, bool hardcore,
                                bool skipTutorial) {
  data.loadedCharacterName = name;
  data.loadCharacterClass = characterClass;
  data.loadDifficulty = Difficulty::NORMAL;
  data.loadLocation = skipTutorial ? CustomLocation::CITY : CustomLocation::DUNGEON;
  data.loadFloorNumber = skipTutorial ? DungeonFloor::MINES_1 : DungeonFloor::TUTORIAL;
  data.skipTutorialPending = skipTutorial;
  data.loadPlayerDataVersion = GameData::currentPlayerDataVersion;
  data.levelRepeated = false;
  data.playerDataLoadingNeeded = false;
  data.loadHardcore = hardcore;
  data.loadEnemyPowerLevelIndex = RPGConst::POWER_LEVEL_DEFAULT_INDEX;
  // A new id per call keeps two characters of the same name apart.
  data.loadPlayerId = engine::Guid::NewText();
  ClearDeveloperPlaySwitches(data);
  // A skipped tutorial counts as completed, while a character who still has to play it starts from
  // NONE.
  data.lastLevelCompleteFloor = skipTutorial ? DungeonFloor::TUTORIAL : DungeonFloor::NONE;
}

// The loop resets the flags through their addresses, so a new switch has to join this list to be
// cleared.
void ClearDeveloperPlaySwitches(GameData& data) {
  for (bool* flag : {&data.instaKill, &data.fastRun, &data.immortal, &data.cheatsEnabled, &data.keepCheatGuiAfterLoad,
                     &data.disableSpawnEnemies, &data.disableDistantTilesOptimization, &data.disableFog,
                     &data.revealMinimap, &data.drawMapInEditor, &data.drawDataModelInEditor,
                     &data.screenshotRecordingMode})
    *flag = false;
  data.overrideDungeonSize = 0;
}

std::optional<CharacterClass> ParseCharacterClass(const std::string& text) {
  const std::string upper = engine::Text::ToUpperInvariant(text);
  if (upper == "RANGER") return CharacterClass::RANGER;
  if (upper == "MAGE") return CharacterClass::MAGE;
  if (upper == "WARDEN") return CharacterClass::WARDEN;
  return std::nullopt;
}

FloorVisitResult RunFloorVisit(engine::Runtime& runtime, float delta, int maxFrames) {
  return RunFloorVisit(runtime, [&runtime, delta] { runtime.Step(delta); }, maxFrames);
}

FloorVisitResult RunFloorVisit(engine::Runtime& runtime, const std::function<void()>& frame, int maxFrames,
                               const std::function<bool()>& stop) {
  FloorVisitResult result;
  CustomSceneManager::LoadScene(CustomScene::GAME_MAIN);
  // Both loops share this budget: with maxFrames 600 and 200 frames spent loading, 400 remain for
  // leaving. An empty stop ends nothing.
  auto more = [&] { return result.frames < maxFrames && !(stop && stop()); };
  auto step = [&] {
    frame();
    ++result.frames;
  };
  while (more() && !(GameManager::IsInstanceSet() && GameManager::Instance().levelLoaded)) step();
  // The state is tested again because the loop may have ended on the limit or on stop; a level
  // loaded by the last allowed frame still counts as started.
  if (!GameManager::IsInstanceSet() || !GameManager::Instance().levelLoaded) return result;
  result.started = true;
  GameManager::Instance().CompleteLevel();
  while (more() && GameManager::IsInstanceSet()) step();
  // The manager goes with "GAME_MAIN"; the next scene is built by then.
  result.nextScene = runtime.GetActiveScene().name();
  result.left = !GameManager::IsInstanceSet();
  return result;
}

std::optional<std::string> LastSaveProblem(int flushTimeoutMs) {
  // Flushing comes before reading the outcome, so a queued write gets its chance to finish. The
  // result merely words the message below, since other queued work can keep the writer busy after
  // this save is done.
  const bool idle = SaveIoWorker::Flush(flushTimeoutMs);
  const std::optional<SaveOutcome> outcome =
      GameData::IsInstanceSet() ? GameData::Instance().lastSaveOutcome : std::nullopt;
  if (!outcome) return "the character was never saved";
  const std::string save = "the save \"" + outcome->reason + "\" ";
  if (outcome->refusal) return save + "was refused: " + *outcome->refusal;
  if (!outcome->commit) return std::nullopt;  // written synchronously
  if (!outcome->commit->Completed())
    return save + "was not written within " + std::to_string(flushTimeoutMs) + " ms" +
           (idle ? "" : " (the save writer is still busy)");
  // Asked after Completed, because an unfinished commit has no failure message yet. A write
  // superseded by a newer one of the same file is marked succeeded and reports no problem.
  if (!outcome->commit->Succeeded())
    return save + "failed: " + outcome->commit->FailureMessage().value_or("unknown failure");
  return std::nullopt;
}

}  // namespace game

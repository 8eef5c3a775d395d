// The game manager's ways off a floor, the hardcore death, the save requests and the hints.
#include <filesystem>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/services/Text.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/CustomEmailSender.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/scheduler/Scheduler.h"
#include "types/ControlScheme.h"
#include "player/PlayerController.h"
#include "records/IPlayerData.h"
#include "types/CustomScene.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/ManagerLookup.h"
#include "session/GameManager.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/GameSave.h"
#include "session/SaveIoWorker.h"
#include "stats/RPGConst.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/screens/GuiManager.h"

namespace game {

namespace {

// Null when the scene has no CharacterManager; the callers below test the result before using the
// hero.
PlayerCharacter* Hero() { return FindManager<CharacterManager>() ? CharacterManager::GetPlayerCharacter() : nullptr; }

// Without a RemoteConfigManager the answer is false, so the tutorial save then goes to neither the
// cloud nor the backup.
bool RemoteSaveToCloudOnTutorial() {
  RemoteConfigManager* remote = FindManager<RemoteConfigManager>();
  return remote && remote->GetSaveToCloudOnTutorialEnabled();
}

bool RemoteSaveToCloudOnRestart() {
  RemoteConfigManager* remote = FindManager<RemoteConfigManager>();
  return remote && remote->GetSaveToCloudOnRestartEnabled();
}

// Does the record refresh of SavePlayerToSaveGame without its SavePlayerData call; nothing happens
// when there is no current record.
void RefreshRecordFromHero() {
  if (IPlayerData* record = GameData::Instance().GetCurrentPlayerData()) record->SavePlayerToData();
}

}  // namespace

void GameManager::StopMusic() {
  if (AudioManager* audio = FindManager<AudioManager>()) audio->StopMusic();
}

void GameManager::StopAllSchedulerRoutines() { platform::Scheduler::KillAll(); }

// ---------------------------------------------------------------------------------------------
// Saving

void GameManager::SavePlayerToSaveGame(bool saveToCloud, bool saveToBackup, SaveReason reason) {
  const std::string reasonText = ToString(reason);
  CustomUtils::LogFormatImportantProgramPhase("Saving player data started : {0} saveToCloud: {1} saveToBackup: {2}",
                                              reasonText, saveToCloud, saveToBackup);
  GameData& data = GameData::Instance();
  data.TellSaveFailure();  // an earlier queued save that failed since the last frame, before its outcome goes
  // The shared pointer keeps the record alive until the save call returns. It may be null: the
  // refresh is then skipped, but SavePlayerData still runs and leaves an outcome to GameData.
  std::shared_ptr<IPlayerData> record = data.GetCurrentPlayerDataShared();
  // The hero's state must be copied into the record before SavePlayerData, or the save would hold
  // the state of an earlier refresh.
  if (record) record->SavePlayerToData();
  data.SavePlayerData(record, saveToCloud, saveToBackup, reason);
  // A save refused or written at once and failed is told as failed, never as finished; a queued
  // write that fails later is told when the writer reports it.
  data.TellSaveFailure();
  // Only a recorded refusal counts as failed; with no outcome at all the finished message is still
  // logged.
  const bool failed = data.lastSaveOutcome && data.lastSaveOutcome->refusal.has_value();
  // The exit, pause and quit saves tell nobody: they happen while the game goes away. Their end
  // is still a phase of the log, which may be switched off by then.
  if (Traits(reason).silent) {
    if (!failed) CustomUtils::LogImportantProgramPhase("Saving player data finished : " + reasonText);
    return;
  }
  // Raised after a failed save too, so listeners must not read the event as proof that the data
  // was written.
  onSaveGame.Raise(*this);
  if (!failed) CustomUtils::LogImportantProgramPhase("Saving player data finished : " + reasonText);
}

void GameManager::SaveTutorialFirstPlaytrough() {
  // One remote switch answers for both targets: when it is off, the save is requested with
  // saveToCloud and saveToBackup both false.
  const bool cloud = RemoteSaveToCloudOnTutorial();
  SavePlayerToSaveGame(cloud, cloud, SaveReason::TUTORIAL_LEVEL_STARTED_FIRST_TIME);
}

// ---------------------------------------------------------------------------------------------
// Leaving a floor

void GameManager::CompleteLevel(bool skipCity) {
  // The cursor and the combat music are handled on repeated calls as well; the guard below covers
  // only the completion itself.
  if (GuiManager* gui = FindManager<GuiManager>()) gui->SwitchCursorToClick();
  if (AudioManager* audio = FindManager<AudioManager>()) audio->StopCombatMusic();
  if (completeLevelCalled) return;  // one completion per floor
  completeLevelCalled = true;

  if (PlayerCharacter* hero = Hero()) hero->RemoveAllEffects();
  LevelManager& levels = LevelManager::Instance();
  // Read before FinishLevel and handed to the fade routine, which picks the next scene by it once
  // the floor has been finished.
  const bool levelComplete = levels.IsLevelComplete();
  const GameData& data = GameData::Instance();
  if (levelComplete) {
    // The city has no floor of its own to report, so its message gives the city's name by act and
    // the floor number as the next one.
    if (data.loadLocation == CustomLocation::CITY) {
      CustomUtils::LogFormatImportantProgramPhase(LevelManager::IsAct2(data.loadFloorNumber)
                                                      ? "Level completed: HIGHCASTLE, next floor ({0}) - on {1}"
                                                      : "Level completed: STONEFORGE, next floor ({0}) - on {1}",
                                                  ToString(data.loadFloorNumber), ToString(data.loadDifficulty));
    } else {
      CustomUtils::LogFormatImportantProgramPhase("Level completed: {0} - {1} on {2}", ToString(data.loadFloorNumber),
                                                  ToString(data.loadLocation), ToString(data.loadDifficulty));
    }
    engine::Log::Info("level completed");
    CustomAnalyticsSender::SendLevelComplete();
    // Completing the start level sends two events, the ordinary level completion and then the
    // tutorial completion.
    if (LevelManager::IsStartLevel()) CustomAnalyticsSender::SendTutorialComplete();
  } else {
    engine::Log::Info("going to next level");
  }
  // Must run before the fade routine, whose save then follows whatever this call changes. Its
  // result decides whether the routine asks for an interstitial ad.
  const bool showAd = LevelManager::FinishLevel(skipCity);
  StartRoutine(FadeOutLoadScene(levelComplete, 1.5f, skipCity, true, showAd));
}

// Leaves without completing the floor: levelComplete is false, so the routine ends at the loading
// screen, and no ad is requested. The destination is set before the routine starts, ahead of its
// save and scene load.
void GameManager::ReturnToCity() {
  CustomUtils::LogImportantProgramPhase("Return back to City");
  GameData::Instance().playerDataLoadingNeeded = true;
  StopMusic();
  StopAllSchedulerRoutines();
  LevelManager::SetCityDestination();
  UnpauseGame();
  StartRoutine(FadeOutLoadScene(false, 1.5f, false, false, false));
}

// Common way out for CompleteLevel and ReturnToCity: the save is requested while the screen
// darkens, then come the optional ad and the scene change. The waits use real time, so a time
// scale of zero cannot hold them up.
engine::Routine GameManager::FadeOutLoadScene(bool levelComplete, float fadeTimer, bool skipCity, bool playerSaved,
                                              bool showInterstitialAd) {
  // The interface takes no more pointer input (its raycasters are its active state here).
  if (guiParent) guiParent->SetActive(false);
  StopMusic();
  // This call does not wait for the fade; the wait after the save lasts the same fadeTimer, so the
  // scene changes only once that time has passed.
  CustomUtils::ScreenFadeOutToBlack(fadeTimer);
  // SavePlayerToSaveGame refreshes the record in either case, so with playerSaved false the
  // refresh runs twice and with true once.
  if (!playerSaved) RefreshRecordFromHero();
  SavePlayerToSaveGame(true, true, SaveReason::LEVEL_COMPLETED);
  co_await engine::WaitForSecondsRealtime(fadeTimer);

  // Looked up after the fade wait rather than before it, because managers can go away while the
  // routine is suspended.
  MultiAdManager* ads = FindManager<MultiAdManager>();
  if (showInterstitialAd && ads) {
    ads->ShowInterstitialAd("floor_exit");
    if (GuiManager* gui = FindManager<GuiManager>())
      if (gui->exitFloorDialogAfterAdWatch) gui->exitFloorDialogAfterAdWatch->SetActive(true);
  }
  // At most four steps: the third subtraction leaves a tiny positive remainder in single precision.
  float budget = AD_WAIT_BUDGET;
  // An ad that stays open holds the exit for about 0.4 seconds: the budget runs 0.3, 0.2, 0.1, a
  // tiny rest, then below zero. The loop ends sooner when the ad closes or the manager is gone,
  // and it also waits for an ad that was not requested here.
  while (ads && ads->IsShowAdInProgress() && budget > 0.0f) {
    co_await engine::WaitForSecondsRealtime(AD_WAIT_STEP);
    budget -= AD_WAIT_STEP;
    // The pointer is fetched again after each suspension, since the old one could be dangling by
    // the next test.
    ads = FindManager<MultiAdManager>();
  }

  // The time scale belongs to the engine and not to the scene, so a pause left in place would
  // carry over into the next scene.
  UnpauseGame();
  StopAllSchedulerRoutines();
  // The wait above can run out with an ad still marked as in progress; the mark is reset before
  // the next scene loads.
  if (MultiAdManager* facade = FindManager<MultiAdManager>()) facade->ForceResetAdShowInProgress("GameManager leaving level");
  // Only a completed floor left without skipCity reaches the level-complete screen.
  // CompleteLevel(true) on a completed floor goes to the loading screen, as ReturnToCity does.
  if (!levelComplete || skipCity) {
    CustomSceneManager::LoadScene(CustomScene::UI_LOADING_SCREEN);
  } else {
    CustomSceneManager::LoadScene(CustomScene::UI_LEVEL_COMPLETE);
    if (AudioManager* audio = FindManager<AudioManager>()) audio->Play("LEVEL_COMPLETE");
  }
}

// Also reached from EndGame after its delay. The save comes before the scene load because the
// record is refreshed from the live hero.
void GameManager::Restart() {
  CustomUtils::LogImportantProgramPhase("Restart level");
  GameData& data = GameData::Instance();
  data.playerDataLoadingNeeded = true;
  data.levelRepeated = true;
  // As with the tutorial save, a single remote switch decides for cloud and backup together.
  const bool cloud = RemoteSaveToCloudOnRestart();
  SavePlayerToSaveGame(cloud, cloud, SaveReason::LEVEL_RESTARTED);
  StopMusic();
  StopAllSchedulerRoutines();
  CustomSceneManager::LoadScene(CustomScene::UI_LOADING_SCREEN);
}

void GameManager::LoadMainMenu(bool skipSaving) {
  UnpauseGame();
  StopMusic();
  // With skipSaving, progress since the last save is not written. Otherwise the save has to
  // precede the scene load, which takes the hero away.
  if (!skipSaving) SavePlayerToSaveGame(true, true, SaveReason::LOAD_MAIN_MENU);
  GameData& data = GameData::Instance();
  data.showReviewDialog = false;
  CustomUtils::LogImportantProgramPhase("Load main menu");
  StopAllSchedulerRoutines();
  CustomSceneManager::LoadScene(CustomScene::UI_MENU);
}

// Makes no save of its own, so a caller that wants the progress kept must save first.
void GameManager::LoadLoadCharacterMenu(bool showLoadingFailed) {
  GameData& data = GameData::Instance();
  // Assigned on every call, so passing false also clears a true left by an earlier failed load.
  data.showLoadingFailed = showLoadingFailed;
  UnpauseGame();
  StopMusic();
  data.showReviewDialog = false;
  CustomUtils::LogImportantProgramPhase("Load load character menu");
  StopAllSchedulerRoutines();
  CustomSceneManager::LoadScene(CustomScene::UI_LOAD_CHARACTER);
}

// Opens the same scene as LoadLoadCharacterMenu but sets the hardcore flag, leaving
// showLoadingFailed and showReviewDialog as they were.
void GameManager::LoadHardcoreCharacterMenu(bool showLoadingFailedHardcoreFailed) {
  GameData::Instance().showLoadingFailedHardcoreChar = showLoadingFailedHardcoreFailed;
  UnpauseGame();
  StopMusic();
  CustomUtils::LogImportantProgramPhase("Load hardcore character menu");
  StopAllSchedulerRoutines();
  CustomSceneManager::LoadScene(CustomScene::UI_LOAD_CHARACTER);
}

// An ordinary function, not a coroutine: the scene change is requested during the call, and the
// report runs only if the caller schedules the returned routine.
engine::Routine GameManager::SendBugReportAndReturnToMainMenu() {
  engine::Routine report = CustomEmailSender::SendBugReportCoroutine(
      true, "Loading of save failed for character: " + GameData::Instance().loadedCharacterName, true, std::nullopt,
      false);
  // This stops all scheduler routines, so the report may be scheduled only after it; returning the
  // routine to the caller ensures that order.
  LoadLoadCharacterMenu(true);
  return report;
}

// ---------------------------------------------------------------------------------------------
// Hardcore death

void GameManager::HardcoreCharDied(const std::optional<std::string>& playerId, const std::string& playerName) {
  CustomUtils::LogImportantProgramPhase("HARDCORE CHAR DIED playerName: " + playerName);
  // The death is noted in the preferences before any file is touched, so a failure further down
  // does not lose it. Without an id only the files are dealt with, by name.
  if (playerId) {
    std::vector<std::string> dead = GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST);
    dead.push_back(*playerId);
    engine::Log::Info("Adding player " + playerName + " to dead characters");
    GamePrefs::SaveStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST, dead);
  } else {
    engine::Log::Error("Hardcore character died but playerId null");
  }

  // The character's queued saves land first: one that committed after the rename would bring
  // the save back beside the renamed one, and a rename in the middle of a commit fails its check.
  if (!SaveIoWorker::Flush(SaveIoWorker::kExitDrainTimeoutMs))
    engine::Log::Error("Hardcore death: queued saves still pending after " +
                       std::to_string(SaveIoWorker::kExitDrainTimeoutMs) + " ms");

  namespace fs = std::filesystem;
  // The outer try covers the folder itself; the inner one covers a single entry, so a file that
  // cannot be read or renamed is logged and the search goes on.
  try {
    const std::string folder = CustomConstants::SAVE_FOLDER_PATH;
    // Creates the folder when it is absent, since directory_iterator throws on a missing path; an
    // existing folder is no error.
    fs::create_directories(folder);
    const std::string suffix(CustomConstants::SAVE_SUFFIX);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      try {
        const std::string fileName = entry.path().filename().string();
        if (!entry.is_regular_file() || !fileName.ends_with(suffix)) continue;
        const std::optional<std::string> name = GameSave::GetCharacterName(fileName);
        // Letter case is ignored, so a save named "Anna" matches the player name "ANNA"; the
        // invariant culture keeps the result independent of the device's language.
        if (!name || !engine::Text::Equals(*name, playerName, engine::StringComparison::InvariantCultureIgnoreCase))
          continue;
        fs::path target = entry.path();
        // Only the last extension is replaced and the folder stays the same, so the file no longer
        // passes the suffix test above.
        target.replace_extension(std::string(CustomConstants::DELETED_SAVE_SUFFIX));
        engine::Log::Info("DELETE SAVE (rename): " + entry.path().string() + " to: " + target.string());
        // A character of the same name may have died before; only the newest renamed save is kept
        // for each file name.
        if (fs::exists(target)) {
          engine::Log::Info("Deleted save already exists, removing before rename: " + target.string());
          fs::remove(target);
        }
        fs::rename(entry.path(), target);
        break;  // only the first file listed
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Hardcore save rename failed: ") + e.what());
      }
    }
    // Runs even when no local file matched or its rename failed, but is skipped when creating or
    // listing the folder throws.
    if (CloudSaveManager* cloud = FindManager<CloudSaveManager>()) cloud->DeleteSave(playerName);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Hardcore save removal failed: ") + e.what());
  }
}

// ---------------------------------------------------------------------------------------------
// Hints and extras

void GameManager::ShowSwipeAnimation(float waitBefore) {
  if (swipingANimationInProgress) return;
  // Set before the routine starts, so a second call during the waits is ignored. Each way out of
  // the routine has to clear it again.
  swipingANimationInProgress = true;
  StartRoutine(SwipeAnimationRoutine(waitBefore));
}

engine::Routine GameManager::SwipeAnimationRoutine(float waitBefore) {
  // The active scheme is the fallback; the scheme of the hero's own controls takes precedence when
  // the whole chain of pointers is present.
  ControlScheme scheme = ControlSchemeRuntime::GetActive();
  if (PlayerCharacter* hero = Hero())
    if (PlayerController* controller = hero->Controller())
      if (PlayerControls* controls = controller->controls.Get()) scheme = controls->controlScheme;
  // These two schemes get no swipe hint. The flag is cleared here too, or later requests would be
  // ignored for as long as this manager lives.
  if (scheme == ControlScheme::BUTTONS_STRAFING_BOTTOM || scheme == ControlScheme::BUTTONS_STRAFING_TOP) {
    swipingANimationInProgress = false;
    co_return;
  }
  while (IsGamePaused()) co_await engine::WaitForSecondsRealtime(1.0f);
  // Counted from the moment play is found unpaused: with waitBefore 2 the icon appears after 2
  // seconds and goes after 8. A pause that begins during these waits does not stop them.
  co_await engine::WaitForSecondsRealtime(waitBefore);
  GuiManager* gui = FindManager<GuiManager>();
  if (gui && gui->touchIconSwipe) gui->touchIconSwipe->SetActive(true);
  co_await engine::WaitForSecondsRealtime(6.0f);
  // Looked up again, as the interface may have been destroyed during the six seconds.
  gui = FindManager<GuiManager>();
  if (gui && gui->touchIconSwipe) gui->touchIconSwipe->SetActive(false);
  swipingANimationInProgress = false;
}

void GameManager::EndGame() {
  // Keeps a second call from scheduling another Restart.
  if (gameHasEnded) return;
  gameHasEnded = true;
  engine::Log::Info("Game Over");
  Invoke("Restart", restartDelay, [this] { Restart(); });
}

void GameManager::AddCompleteLevelMoney() {
  const IPlayerData* record = GameData::Instance().GetCurrentPlayerData();
  // The amount is worked out from the record but paid to the live hero's equipment; without a
  // record it is zero, and ReceiveMoney is still called with that.
  const std::int64_t amount = record ? RPGConst::GetStaticMoneyCount(record) : 0;
  engine::Log::Info("Add complete level money: " + std::to_string(amount));
  if (PlayerCharacter* hero = Hero())
    if (PlayerEquipment* equipment = hero->equipment.Get()) equipment->ReceiveMoney(amount);
}

}  // namespace game

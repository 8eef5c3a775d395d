// The game manager's state and pause, and one floor visit's loading and start of play.
#include "session/GameManager.h"

#include <algorithm>
#include <filesystem>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/CustomDailyGemsProduct.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/CustomEmailSender.h"
#include "platform/scheduler/Scheduler.h"
#include "types/ControlScheme.h"
#include "player/InputManager.h"
#include "player/PlayerController.h"
#include "records/IPlayerData.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/ManagerLookup.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/ProgressLedger.h"
#include "session/SaveIoWorker.h"
#include "session/TutorialSkipGranter.h"
#include "stats/RPGConst.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/GuiManager.h"

namespace game {

namespace {

// Runs a floor visit from the paused start of the scene to running play. InitializeSingleton
// resets the visit's flags and stops time; CheckPlayerState then loads the player's record if
// GameData asks for it and requests the selected scene. StartGame brings up the interface, camera,
// music and messages, and raises OnGameStarted near its end. GameData carries the state between
// these steps, such as the location, the floor, whether the level is repeated and whether a save
// after loading can be skipped. A failed load leaves CheckPlayerState before a scene is requested.
void ClearPreventCursorVisible() {
  if (UINavigationManager::IsInstanceSet()) UINavigationManager::Instance().preventCursorVisible = false;
}

void CreateFolderIfMissing(const std::string& path) {
  std::error_code ec;
  // The error_code overloads report file system failures through ec instead of throwing, so
  // startup goes on even if a folder cannot be made.
  if (!std::filesystem::exists(path, ec)) std::filesystem::create_directories(path, ec);
}

}  // namespace

GameManager::GameManager() {
  // One manager per load of the gameplay base scene.
  dontDestroyOnLoad = false;
}

// ---------------------------------------------------------------------------------------------
// State and pause

void GameManager::PauseGame() {
  // Stopping time and switching the controller map belong together: while paused, the controller
  // drives the interface, and UnpauseGame turns both back.
  engine::Time::SetTimeScale(0.0f);
  InputManager::EnableUIControllerMap(false);
}

void GameManager::UnpauseGame() {
  engine::Time::SetTimeScale(CustomConstants::DEFAULT_TIME_SCALE);
  InputManager::EnableCombatControllerMap(false);
}

void GameManager::InitializeSingleton() {
  completeLevelCalled = false;
  levelLoaded = false;
  CreateFolderIfMissing(CustomConstants::SAVE_FOLDER_PATH);
  CreateFolderIfMissing(CustomConstants::BACKUP_FOLDER_PATH);
  CreateFolderIfMissing(CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH);
  PauseGame();  // the gameplay scene begins paused until the level builder starts play
}

void GameManager::StopPreventCursorVisible() { ClearPreventCursorVisible(); }

void GameManager::RefreshWatchAdForGemsImportant() {
  if (GuiManager* gui = FindManager<GuiManager>())
    if (UISwitchMenu* tabs = gui->characterTabs.Get()) tabs->RefreshWatchAdForGemsImportant();
}

// ---------------------------------------------------------------------------------------------
// Loading

void GameManager::CheckPlayerState() {
  GameData& data = GameData::Instance();
  if (data.playerDataLoadingNeeded) {
    if (!LoadGame()) return;  // the failure path has already left the scene
    // Cleared only after a successful load, so a failed one leaves the request standing.
    data.playerDataLoadingNeeded = false;
    if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter())
      if (PlayerEquipment* equipment = hero->equipment.Get()) equipment->RemoveAllKeys();
    // GetNewestVersionOfData sets this flag when the record already had the newest version, so
    // there is nothing new to write. It is reset here so that it counts for this one load.
    if (data.skipPlayerSave) {
      data.skipPlayerSave = false;
    } else {
      SavePlayerToSaveGame(true, true, SaveReason::LEVEL_STARTED);  // the record was upgraded on load
    }
  }

  // Lets this manager request a scene once, however often the method is called. The flag is set
  // before the lookup, so a missing scene name is logged and not looked up again.
  if (selectedSceneLoadRequested) return;
  selectedSceneLoadRequested = true;

  const std::optional<std::string> scene = CustomSceneManager::Instance().GetScene(
      data.loadLocation, data.loadFloorNumber, data.useTestLevel, data.testLevelOutside);
  // all_of is true for an empty range, so an empty name counts as blank just as one made of spaces
  // does.
  const bool blank = !scene || std::all_of(scene->begin(), scene->end(), [](unsigned char c) { return std::isspace(c); });
  if (!blank) {
    CustomUtils::LogImportantProgramPhase("Loading selected scene asynchronously: " + *scene);
    CustomSceneManager::LoadSelectedGameSceneAsync(*scene);
  } else {
    engine::Log::Error("Cannot load scene additively for location: " + ToString(data.loadLocation) +
                       " and floor number: " + ToString(data.loadFloorNumber));
  }
}

bool GameManager::LoadGame() {
  GameData& data = GameData::Instance();
  CustomUtils::LogImportantProgramPhase("Loading player data started");
  // Saves still waiting in the worker are given time to reach the disk before the record is read,
  // as the load could otherwise pick up an older file.
  if (SaveIoWorker::HasPendingWork()) {
    // The wait is bounded, and its result is only logged: loading goes on even if the flush did
    // not finish.
    const bool flushed = SaveIoWorker::Flush(2000);
    engine::Log::Info(std::string("LoadGame pending save IO flush completed: ") + (flushed ? "True" : "False"));
    std::string details;
    bool isCritical = false;
    // Takes the worker's stored failures one by one until none is left; critical ones are logged
    // as errors, best-effort ones as warnings.
    while (SaveIoWorker::TryConsumeFailure(details, isCritical)) {
      if (isCritical) {
        engine::Log::Error("LoadGame save IO failure: " + details);
      } else {
        engine::Log::Warning("LoadGame save IO failure (best-effort): " + details);
      }
    }
  }

  std::shared_ptr<IPlayerData> record = data.LoadPlayerData(data.loadedCharacterName, false);
  // The false result stops CheckPlayerState before it saves or requests a scene, while the
  // scheduled routine takes the player out.
  if (!record) {
    ClearPreventCursorVisible();
    CustomUtils::LogImportantProgramPhase("Cannot load game for: " + data.loadedCharacterName);
    engine::Log::Error("Cannot load game for: " + data.loadedCharacterName);
    platform::Scheduler::Run(SendBugReportAndReturnToMainMenu());
    return false;
  }

  RegisterLoadedProgressInLedger(record.get());
  record->LoadPlayerFromData();
  // Only hardcore characters are compared with the stored list of dead ones, and a record without
  // an id passes. A match opens the hardcore menu and returns before onLoadGame is raised, so its
  // listeners do not hear of a refused character.
  if (record->GetHardcore() && GamePrefs::HasKey(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST)) {
    const std::optional<std::string> id = record->GetPlayerId();
    const std::vector<std::string> dead = GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST);
    if (id && std::find(dead.begin(), dead.end(), *id) != dead.end()) {
      CustomUtils::LogImportantProgramPhase("Cannot load dead hardcore character: " +
                                            record->GetPlayerName().value_or(std::string()));
      ClearPreventCursorVisible();
      LoadHardcoreCharacterMenu(true);
      return false;
    }
  }
  onLoadGame.Raise(*this);
  CustomUtils::LogImportantProgramPhase("Loading player data finished");
  return true;
}

void GameManager::RegisterLoadedProgressInLedger(const IPlayerData* playerData) {
  GameData& data = GameData::Instance();
  // Cleared before the early returns, so a notice from an earlier load cannot stay on for a
  // character that is not checked.
  data.staleSaveNoticePending = false;
  if (!playerData || !CustomConstants::PROGRESS_LEDGER_ENABLED || data.useTestLevel) return;
  const std::optional<std::string> id = playerData->GetPlayerId();
  const DungeonFloor floor = playerData->GetFloorLevel();
  // The ledger is kept by player id and by floor, so a record without an id or on an untracked
  // floor is left out.
  if (!id || id->empty() || !ProgressLedger::IsTrackedFloor(static_cast<std::int32_t>(floor))) return;
  const std::int64_t position =
      ProgressLedger::GetPosition(playerData->GetCharPlaythroughsFinished(), static_cast<std::int32_t>(floor));
  const std::int64_t next = ProgressLedger::GetNextUnpaid(id);
  // A negative next gives nothing to compare with. With next at 12, a save at position 9 is an
  // older copy and sets the notice, while one at 12 does not.
  if (next >= 0 && position < next) {
    engine::Log::Info(engine::Format(
        "Loaded older copy of character: save position={0} ledger={1}. Replay rewards only until it is passed.",
        position, next));
    data.staleSaveNoticePending = true;
  }
  // Called for older copies too, but after the comparison, which needs the ledger as it was before
  // this load.
  ProgressLedger::RaiseTo(id, position);
}

// ---------------------------------------------------------------------------------------------
// Start of play

void GameManager::StartGame() {
  GameData& data = GameData::Instance();
  LevelManager* levels = FindManager<LevelManager>();
  // GetPlayerCharacter is asked only when a CharacterManager is registered or can be found. The
  // hero may therefore be null, and the later uses test for it.
  PlayerCharacter* hero = CharacterManager::IsInstanceSet() || FindManager<CharacterManager>()
                              ? CharacterManager::GetPlayerCharacter()
                              : nullptr;

  CustomAnalyticsSender::SendOnboardingStep("game_started");
  if (CustomEmailSender* mail = FindManager<CustomEmailSender>()) mail->RemoveOldRecords();
  if (MultiAdManager* ads = FindManager<MultiAdManager>()) ads->ForceResetAdShowInProgress("GameManager.StartGame");
  if (data.loadLocation == CustomLocation::CITY && LevelManager::IsMaxFloorLevel(data.lastLevelCompleteFloor))
    data.lastLevelCompleteFloor = DungeonFloor::TUTORIAL;

  GuiManager* gui = FindManager<GuiManager>();
  if (gui && gui->guiCanvas) gui->guiCanvas->SetActive(true);
  // The hero's camera goes on before the loading camera goes off, so the switch does not pass
  // through a moment with neither.
  if (hero && hero->cameraBack) hero->cameraBack->SetActive(true);
  if (loadingCamera) loadingCamera->SetActive(false);

  // Without a LevelManager or a level the message below still appears, with the translation of an
  // empty key as its argument.
  const CustomLevel* level = levels ? levels->dungeonLevel.Get() : nullptr;
  if (gui) {
    gui->ShowMessage("main__info_panel__enter_level", InfoPanelScript::InfoPanelMessageDuration::NORMAL,
                     InfoPanelScript::InfoPanelMessagePriority::LOW,
                     {TomeLocalization::GetTranslationText(level ? level->nameKey : std::string())});
  }
  // The level manager's values describe the floor that was built; the requested values in GameData
  // stand in when there is no manager.
  const Difficulty difficulty = levels ? levels->currentDifficulty : data.loadDifficulty;
  const DungeonFloor floor = levels ? levels->currentFloor : data.loadFloorNumber;
  // The difficulty hint appears on the first visit to MINES_1 and on no other floor; NORMAL gets
  // none.
  if (gui && difficulty != Difficulty::NORMAL && floor == DungeonFloor::MINES_1 && !data.levelRepeated) {
    gui->ShowMessage("general__difficulty__message", InfoPanelScript::InfoPanelMessageDuration::NORMAL,
                     InfoPanelScript::InfoPanelMessagePriority::LOW, {EnumUtils::GetDifficulty(difficulty)});
  }
  if (!data.levelRepeated) CustomAnalyticsSender::SendLevelStart();
  if (hero)
    if (PlayerController* controller = hero->Controller())
      if (PlayerControls* controls = controller->controls.Get()) controls->attackPressDisableUntilNoAttack = true;

  if (data.skipTutorialPending) {
    // Cleared before the routine is scheduled, so a later start of play does not run the skip a
    // second time.
    data.skipTutorialPending = false;
    TutorialSkipGranter::MarkTipsDone();
    platform::Scheduler::Run(TutorialSkipGranter::Run());
  }

  const bool startLevel = LevelManager::IsStartLevel();
  if (startLevel) {
    // A repeated start level skips both the save and the tutorial event, so neither is made twice
    // for one playthrough.
    if (!data.levelRepeated) {
      SavePlayerToSaveGame(true, true, SaveReason::TUTORIAL_LEVEL_STARTED_FIRST_TIME);
      CustomAnalyticsSender::SendTutorialBegin();
    }
    CustomUtils::ScreenFadeInFromBlackToTransparent(3.0f);
    // The cursor block is lifted as the 3.0 fade ends; on other floors it is lifted at 2.0,
    // shortly after their 1.5 fade.
    Invoke("StopPreventCursorVisible", 3.0f, [this] { StopPreventCursorVisible(); });
    data.wasTutorialLevel = true;
  } else {
    CustomUtils::ScreenFadeInFromBlackToTransparent(1.5f);
    Invoke("StopPreventCursorVisible", 2.0f, [this] { StopPreventCursorVisible(); });
    data.wasTutorialLevel = false;
  }

  if (AudioManager* audio = FindManager<AudioManager>()) {
    audio->SetCurrentDungeonLevelMusic();
    audio->PlayMusic();
  }
  completeLevelCalled = false;
  // Set back to false by InitializeSingleton, so it is true only from this point of the visit on.
  levelLoaded = true;

  if (data.loadLocation == CustomLocation::CITY) {
    // In the city, loadFloorNumber holds the floor that comes next, not the place being entered.
    // It also decides which of the two city names is logged.
    CustomUtils::LogFormatImportantProgramPhase(LevelManager::IsAct2(data.loadFloorNumber)
                                                    ? "Level started: HIGHCASTLE, next floor ({0}) - on {1}"
                                                    : "Level started: STONEFORGE, next floor ({0}) - on {1}",
                                                ToString(data.loadFloorNumber), ToString(data.loadDifficulty));
  } else {
    CustomUtils::LogFormatImportantProgramPhase("Level started: {0} - {1} on {2}", ToString(data.loadFloorNumber),
                                                ToString(data.loadLocation), ToString(data.loadDifficulty));
  }

  if (CustomDailyGemsProduct* daily = dailyGemsProduct.Get()) daily->ReceiveDailyGems(true);
  // The flag lives in GameData because a new GameManager comes with each load of the base scene
  // and would schedule the reminders again. Without a hero it stays false, so a later start can
  // still schedule them.
  if (!data.didntPlayNotificationSent && hero) {
    CustomUtils::ScheduleDidntPlayLocalNotification(hero->name, hero->characterClass, RPGConst::NOTIFICATION_DIDNT_PLAY_IN_MS,
                                                    GamePrefKey::NOTIFICATION_DIDNT_PLAY_ID);
    CustomUtils::ScheduleDidntPlayLocalNotification(hero->name, hero->characterClass,
                                                    RPGConst::NOTIFICATION_DIDNT_PLAY_14_DAYS_IN_MS,
                                                    GamePrefKey::NOTIFICATION_DIDNT_PLAY_14_DAYS_ID);
    data.didntPlayNotificationSent = true;
  }

  // The menus run with the log on; play follows the player's choice.
  bool logging;
  // The order of the cases is the rule: recording mode silences the log even in the editor, and
  // the editor ignores the stored preference.
  if (data.videoRecordingMode) {
    logging = false;
  } else if (CustomPlatformUtils::IsEditor()) {
    logging = true;
  } else {
    logging = GamePrefs::LoadBool(GamePrefKey::DEBUG_LOGGING, CustomConstants::DEFAULT_LOGGING);
  }
  engine::Log::SetEnabled(logging);

  if (InAppPurchaseManager* purchases = FindManager<InAppPurchaseManager>()) purchases->offerAlreadyShownThisVisit = false;
  Invoke("RefreshWatchAdForGemsImportant", 5.0f, [this] { RefreshWatchAdForGemsImportant(); });
  // Uses the answer taken before the fade, and only a first playthrough of the start level gets
  // this delayed save.
  if (startLevel && !data.levelRepeated)
    Invoke("SaveTutorialFirstPlaytrough", 0.1f, [this] { SaveTutorialFirstPlaytrough(); });

  // Consumed before the other conditions are tested, so a pending hint is used up by this start
  // even if the active scheme or the setting keeps it from being shown.
  const bool cameraHint = ControlSchemeRuntime::ConsumeCameraHintAfterRestart();
  if (cameraHint && CustomConstants::SCHEME_EIGHT_CAMERA_HINT_ENABLED &&
      ControlSchemeRuntime::GetActive() == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE)
    ShowSwipeAnimation(1.5f);

  // Raised after the flags, music and log setting are in place, so listeners find levelLoaded
  // already true.
  OnGameStarted.Raise(*this);
  GamePrefs::SaveBool(GamePrefKey::CROSS_PROMO_FIRST_VISIT_DONE, true);
}

}  // namespace game

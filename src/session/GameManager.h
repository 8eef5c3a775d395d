#pragma once
// The game manager runs one visit of the gameplay base scene: it loads the selected character when
// the hero starts, asks for the level scene of the selected location and floor, starts play once
// the level builder has prepared the floor, pauses and resumes play, and leaves the floor again.
// Every save of the hero goes through SavePlayerToSaveGame with its reason.
//
// One manager serves one load of the base scene (selectedSceneLoadRequested is never reset), so
// its object belongs to that scene and does not survive a scene change.
//
// Members by topic: GameManager.cpp (state, pause, loading and starting), GameManagerLeaving.cpp
// (leaving a floor, hardcore death, save requests, hints).
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "types/CustomConstants.h"
#include "types/SaveReason.h"
#include "foundation/Singleton.h"

namespace game {

class CustomDailyGemsProduct;
class IPlayerData;

class GameManager : public Singleton<GameManager> {
 public:
  GameManager();

  // ---- State ----
  bool gameHasEnded = false;
  float restartDelay = 1.0f;  // seconds between EndGame and Restart
  // Raised after a save (not for the exit, pause and quit saves), after a successful load and at
  // the end of StartGame; the argument is the sender.
  engine::Event<GameManager&> onSaveGame;
  engine::Event<GameManager&> onLoadGame;
  engine::Event<GameManager&> OnGameStarted;
  // Editor data; each may be unset.
  engine::Ref<CustomDailyGemsProduct> dailyGemsProduct;
  engine::Ref<engine::SceneObject> loadingCamera;
  engine::Ref<engine::SceneObject> guiParent;
  bool completeLevelCalled = false;
  // Play of the floor has started (set when the game starts); sounds wait for it in gameplay.
  bool levelLoaded = false;
  bool selectedSceneLoadRequested = false;  // never cleared
  bool swipingANimationInProgress = false;

  // ---- Pause (the engine's time scale and input maps; no instance needed) ----
  static void PauseGame();
  // Play runs at the default time scale, 10 percent faster than real time.
  static void UnpauseGame();
  static bool IsGamePaused() { return engine::Time::timeScale() == 0.0f; }

  bool IsLevelLoaded() const { return levelLoaded; }
  void StopPreventCursorVisible();
  void RefreshWatchAdForGemsImportant();

  // ---- Loading and starting ----
  // Called by the hero when it starts: loads the save when needed, then requests the level scene
  // once.
  void CheckPlayerState();
  bool LoadGame();
  void RegisterLoadedProgressInLedger(const IPlayerData* playerData);
  // Begins play of the prepared floor; the level builder unpauses right after.
  void StartGame();

  // ---- Saving ----
  void SavePlayerToSaveGame(bool saveToCloud, bool saveToBackup, SaveReason reason);
  void SavePlayerToSaveGame(SaveReason reason) { SavePlayerToSaveGame(true, true, reason); }
  void SavePlayerToSaveGame(bool saveToCloud, SaveReason reason) { SavePlayerToSaveGame(saveToCloud, true, reason); }
  void SaveTutorialFirstPlaytrough();

  // ---- Leaving a floor ----
  void CompleteLevel() { CompleteLevel(false); }
  void CompleteLevel(bool skipCity);
  void ReturnToCity();
  void Restart();
  void LoadMainMenu(bool skipSaving);
  void LoadLoadCharacterMenu(bool showLoadingFailed);
  void LoadHardcoreCharacterMenu(bool showLoadingFailedHardcoreFailed);
  engine::Routine FadeOutLoadScene(bool levelComplete, float fadeTimer, bool skipCity, bool playerSaved,
                                   bool showInterstitialAd);
  // Leaves for the load-character screen and returns the bug-report routine for the scheduler.
  engine::Routine SendBugReportAndReturnToMainMenu();

  // ---- Hardcore death ----
  void HardcoreCharDied(const std::optional<std::string>& playerId, const std::string& playerName);
  void HardcoreDeathExit() { LoadLoadCharacterMenu(false); }

  // ---- Hints and extras ----
  void ShowSwipeAnimation(float waitBefore);
  void EndGame();
  void AddCompleteLevelMoney();

  // The ad wait after the floor's fade: budget and step, in seconds of real time.
  static constexpr float AD_WAIT_BUDGET = 0.3f;
  static constexpr float AD_WAIT_STEP = 0.1f;

 protected:
  void InitializeSingleton() override;

 private:
  engine::Routine SwipeAnimationRoutine(float waitBefore);
  static void StopMusic();
  static void StopAllSchedulerRoutines();
};

}  // namespace game

#pragma once
// The in-game pause menu: a main page with its buttons, and the windows and confirmations over it
// (settings, controls, exit, main menu, city, restart, booster, enemy power level, statistics and
// the cloud-saving notices). The character-sheet hub shows and hides the menu as a whole.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace game {

class UISwitchMenu;

class TomeLocalizedTextArgs;

class UIIngameMenu : public engine::Component {
 public:
  static constexpr const char* UnicodeCheckmark = "\u2713";
  static constexpr float kExitUploadWaitSeconds = 15.0f;
  static constexpr float kExitUploadPollSeconds = 0.5f;

  engine::Ref<engine::SceneObject> menu, settings, actionMapping, controls, exitDialog, exitInProgressDialog,
      savingToCloudDialog, mainMenuDialog, backToCityDialog, entryCityDialog, restartLevelDialog, sendBugReportDialog,
      statisticsDialog, boosterDialog, enemyPowerLevelDialog, storeButton, exitButton, boosterButton;
  engine::Ref<TomeLocalizedTextArgs> boosterButtonText;

  bool playerSaved = false;
  bool exitAndLoadMainMenuRequested = false;
  bool restartLevelRequested = false;

  void EnableMenu();
  void DeactivateAllWindows();
  void EnableSettingsDialog();
  void EnableControlsDialog();
  void EnableActionMappingDialog();
  void DisableSettingsDialogAndShowMenu();
  void DisableActionMappingndShowMenu();
  void EnableEntryCityDialog() { Show(entryCityDialog); }
  void DisableEntryCityDialog() { Hide(entryCityDialog); }
  void EnableBackToCityDialog() { Show(backToCityDialog); }
  void DisableBackToCityDialog() { Hide(backToCityDialog); }
  void EnableMainMenuDialog() { Show(mainMenuDialog); }
  void DisableMainMenuDialog() { Hide(mainMenuDialog); }
  void EnableExitDialog();
  void DisableExitDialog() { Hide(exitDialog); }
  void EnableRestartLevelDialog();
  void DisableRestartLevelDialog() { Hide(restartLevelDialog); }
  void EnableBoosterDialog() { Show(boosterDialog); }
  void DisableBoosterDialog();
  void EnableEnemyPowerLevelDialog() { Show(enemyPowerLevelDialog); }
  void DisableEnemyPowerLevelDialog() { Hide(enemyPowerLevelDialog); }
  void ConfirmRestartLevel();
  void LoadMainMenu();
  void BackToCity();
  void NextLevel();
  void ExitGame();
  bool CanRestartLevel();
  void RefreshBoosterButton();
  // The settings pages may refuse the close (a scheme change refused in combat); without a
  // settings flow in the scene nothing does.
  bool PrepareForMenuClose();

 protected:
  void Awake() override;
  void OnEnable() override { RefreshBoosterButton(); }
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine ExitAfterCloudSave();
  static void Show(const engine::Ref<engine::SceneObject>& window) {
    if (engine::SceneObject* o = window.Get(); o && !o->activeSelf()) o->SetActive(true);
  }
  static void Hide(const engine::Ref<engine::SceneObject>& window) {
    if (engine::SceneObject* o = window.Get(); o && o->activeSelf()) o->SetActive(false);
  }
};

// The menu's pages under its own object: the main page with its buttons (back to play, settings,
// controls, action mapping, city, restart, main menu, exit, booster, enemy power, store,
// statistics, bug report; a strip over them opens the log viewer on a long press), each
// confirmation with its confirm and cancel, the statistics, the bug report, the enemy power dialog
// and the exit's notices. `tabs` is the hub that closes the menu.
void AddPauseMenuPages(UIIngameMenu& menu, UISwitchMenu& tabs);

}  // namespace game

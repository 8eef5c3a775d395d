/*
 * Runs the pause menu of the gameplay scene: it switches the windows, guards the level restart,
 * leaves for the city, the main menu or the desktop, and builds and places the widgets.
 * AddPauseMenuPages creates the objects, stores them in the menu's fields and ties each button to
 * a method, which then shows or hides those fields. The settings pages go through a
 * SettingsWindowFlow when the scene has one, and through plain windows otherwise. Confirming an
 * exit starts a routine that waits a limited time for a running upload and then quits. Its flags
 * carry state between calls: one save per opening of the menu, one restart request, and one
 * pending return to the main menu.
 */
#include "ui/screens/dialogs/UIIngameMenu.h"

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/monetization/UIBoosterDialog.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/RemoteConfigManager.h"
#include "online/services/SendEmailScript.h"
#include "player/PlayerController.h"
#include "session/ApplicationManager.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/CustomScene.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ScreenRects.h"
#include "ui/frontend/SettingsWindowFlow.h"
#include "ui/frontend/SettingsWindowLayout.h"
#include "ui/screens/GuiManager.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/screens/hud/MoneyScripts.h"
#include "ui/screens/ScreenSeams.h"
#include "ui/screens/dialogs/UICompleteLevelDialog.h"
#include "ui/screens/dialogs/UIEnemyPowerLevelDialog.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

namespace {

// Without a remote config manager the answer is false, so callers fall back to the stored booster
// preferences and the normal ad handling.
bool InterstitialsForced() {
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  return remote && remote->GetInterstitialForced();
}

// The settings pages of the gameplay scene, hidden ones included; none without them.
SettingsWindowFlow* SettingsFlow() {
  // The search runs on every call and nothing is cached, so a flow added or destroyed later is
  // taken into account. With several flows the first one found is used.
  const std::vector<SettingsWindowFlow*> flows = engine::Runtime::Current().FindAll<SettingsWindowFlow>(true);
  return flows.empty() ? nullptr : flows.front();
}

// Shortest text of the seconds: "0", "7.5", "15".
std::string SecondsText(float seconds) {
  // The stream's default format drops trailing zeros and keeps six significant digits, so 7.50
  // prints as "7.5".
  std::ostringstream text;
  text << seconds;
  return text.str();
}

}  // namespace

// A restart dialog that is already assigned is kept. Otherwise the direct siblings of the
// back-to-city dialog are searched by name; the loop does not stop at a match, so the last one of
// that name wins. The store button goes only when ads and purchases are both switched off.
void UIIngameMenu::Awake() {
  if (!restartLevelDialog)
    if (engine::SceneObject* back = backToCityDialog.Get())
      if (engine::Transform* parent = back->transform().parent())
        for (int i = 0; i < parent->childCount(); ++i)
          if (engine::Transform* child = parent->GetChild(i); child && child->sceneObject().GetName() == "RestartLevelDialog")
            restartLevelDialog = &child->sceneObject();
  if (!CustomConstants::ENABLE_ADS && !CustomConstants::ENABLE_INAPPS) Hide(storeButton);
}

void UIIngameMenu::EnableMenu() {
  // Clearing this lets the exit dialog save again: progress made since the menu was last open is
  // then included in the next exit save.
  playerSaved = false;
  DeactivateAllWindows();
  Show(menu);
  RefreshBoosterButton();
}

// Hides the menu page too, so a caller must show something afterwards. The booster dialog and the
// two exit notices are not in the list and keep their state. The loop goes over pointers to the
// fields, so a new window of the same type needs only one more entry here.
void UIIngameMenu::DeactivateAllWindows() {
  for (const auto* window : {&menu, &settings, &controls, &actionMapping, &exitDialog, &mainMenuDialog, &entryCityDialog,
                             &backToCityDialog, &restartLevelDialog, &enemyPowerLevelDialog, &sendBugReportDialog,
                             &statisticsDialog})
    Hide(*window);
  // The flow keeps its own state besides the visible windows, so it is reset here as well; the
  // settings methods below rely on this before they open a page.
  if (SettingsWindowFlow* flow = SettingsFlow()) flow->ResetFlow();
}

// Asks the settings flow whether the menu may close and passes its answer on; without a flow
// nothing objects and the result is true.
bool UIIngameMenu::PrepareForMenuClose() {
  SettingsWindowFlow* flow = SettingsFlow();
  return !flow || flow->PrepareForMenuClose();
}

// With a settings flow the pages open through it, so that Back returns to this menu and the
// control-settings session ends once.
void UIIngameMenu::EnableSettingsDialog() {
  DeactivateAllWindows();
  if (SettingsWindowFlow* flow = SettingsFlow())
    flow->OpenSettingsFromGameMenu();
  else
    Show(settings);
}

// The flow enters the settings from the game menu first and only then moves on to the controls, so
// the order of the two calls matters. Without a flow the controls window is shown directly.
void UIIngameMenu::EnableControlsDialog() {
  DeactivateAllWindows();
  if (SettingsWindowFlow* flow = SettingsFlow()) {
    flow->OpenSettingsFromGameMenu();
    flow->OpenControls();
  } else {
    Show(controls);
  }
}

void UIIngameMenu::EnableActionMappingDialog() {
  DeactivateAllWindows();
  if (SettingsWindowFlow* flow = SettingsFlow()) {
    flow->OpenSettingsFromGameMenu();
    flow->OpenActionMapping();
  } else {
    Show(actionMapping);
  }
}

void UIIngameMenu::DisableSettingsDialogAndShowMenu() {
  Hide(settings);
  EnableMenu();
}

void UIIngameMenu::DisableActionMappingndShowMenu() {
  Hide(actionMapping);
  EnableMenu();
}

// The mark on the menu's button depends on the booster's state, which may have changed in the
// dialog, so it is computed again on closing.
void UIIngameMenu::DisableBoosterDialog() {
  Hide(boosterDialog);
  RefreshBoosterButton();
}

// ---- Restart ----

bool UIIngameMenu::CanRestartLevel() {
  if (restartLevelRequested) return false;
  if (!GameManager::IsInstanceSet() || !CharacterManager::IsInstanceSet() || !LevelManager::IsInstanceSet()) return false;
  if (LevelManager::InCity()) return false;
  // A level whose completion has already been called is on its way out, so a restart must not
  // start beside it.
  if (GameManager::Instance().completeLevelCalled) return false;
  if (engine::Runtime::Current().GetActiveScene().name() != CustomScene::GAME_MAIN) return false;
  const PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  // A dying hero still counts as alive for a while, so the started death is tested separately.
  if (!hero || !hero->isAlive || hero->deathStarted) return false;
  const PlayerController* controller = hero->Controller();
  // Requested, running and ladder teleports all refuse, since a restart in the middle would
  // compete with the move. A hero without a controller passes the ladder test.
  if (hero->teleportInProgress || hero->teleportRequested || (controller && controller->ladderTeleportTransitionActive))
    return false;
  // Combat is tested last, so the message appears only when it is the one thing that stands in the
  // way.
  if (hero->inCombat) {
    if (GuiManager* gui = GuiManager::InstanceIfSet())
      gui->ShowImportantMessage("main__info_panel__no_combat", GuiManager::Duration::NORMAL, GuiManager::Priority::HIGH);
    return false;
  }
  return true;
}

void UIIngameMenu::EnableRestartLevelDialog() {
  if (CanRestartLevel() && restartLevelDialog) Show(restartLevelDialog);
}

void UIIngameMenu::ConfirmRestartLevel() {
  if (!CanRestartLevel()) return;
  // Set before the restart begins, so a second press of Confirm is turned away by the first test
  // in CanRestartLevel.
  restartLevelRequested = true;
  CustomAnalyticsSender::SendLevelAbandon("restart", false);
  // The menu holds the game paused, so the pause is lifted before the level starts again.
  GameManager::UnpauseGame();
  GameManager::Instance().Restart();
}

// ---- Leaving ----

void UIIngameMenu::LoadMainMenu() {
  CustomAnalyticsSender::SendLevelAbandon("main_menu", true);
  if (GameManager* game = GameManager::InstanceIfSet()) game->LoadMainMenu(false);
}

void UIIngameMenu::BackToCity() {
  CustomAnalyticsSender::SendLevelAbandon("city", true);
  // Unless interstitials are forced, their loading is disallowed before the return to the city
  // begins.
  if (!InterstitialsForced())
    if (MultiAdManager* ads = MultiAdManager::InstanceIfSet()) ads->SetIntestitialAdLoaidingAllowed(false);
  if (GameManager* game = GameManager::InstanceIfSet()) game->ReturnToCity();
}

void UIIngameMenu::NextLevel() {
  if (GameManager* game = GameManager::InstanceIfSet()) game->CompleteLevel();
}

// The save is made when the question opens, not when it is confirmed, so an upload can already be
// under way while the player decides, and a cancelled exit has saved as well. Opening the dialog
// again before EnableMenu runs does not save twice.
void UIIngameMenu::EnableExitDialog() {
  Show(exitDialog);
  if (playerSaved) return;
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  // Without a remote config manager the save is made with the cloud option off.
  const bool toCloud = remote && remote->GetSaveToCloudOnExitEnabled();
  if (GameManager* game = GameManager::InstanceIfSet()) game->SavePlayerToSaveGame(toCloud, false, SaveReason::EXIT_GAME);
  playerSaved = true;
}

void UIIngameMenu::ExitGame() {
  // Set before the routine starts, so it already holds during the whole wait and when the program
  // quits.
  ApplicationManager::State().isExitCloudSaveAlreadyDone = true;
  CustomUtils::LogImportantProgramPhase("Exit game from ingame menu");
  StartRoutine(ExitAfterCloudSave());
}

engine::Routine UIIngameMenu::ExitAfterCloudSave() {
  // Real time: the game is paused under the menu.
  const auto uploading = [] {
    // The seam is read again at each call, so the loop sees the current state of the cloud. A
    // cloud that does not exist counts as not uploading, and the wait is skipped.
    const ScreenCloud& cloud = *ScreenSeams::Get().cloud;
    return cloud.Exists() && cloud.SavingInProgress();
  };
  if (uploading()) Show(savingToCloudDialog);
  float budget = kExitUploadWaitSeconds;
  // The budget is reduced before each wait and tested after it, so the wait can overrun by less
  // than one poll. With a budget of 5 and a poll of 2 it would go 3, 1, -1 and stop after 6
  // seconds, which is also what the log line below reports. An upload that ends sooner leaves the
  // loop at the next poll.
  while (uploading()) {
    budget -= kExitUploadPollSeconds;
    co_await engine::WaitForSecondsRealtime(kExitUploadPollSeconds);
    if (budget <= 0.0f) break;
  }
  Hide(savingToCloudDialog);
  Show(exitInProgressDialog);
  CustomUtils::LogImportantProgramPhase("Exit game after cloudSaveFinished waitTimeDone: " +
                                        SecondsText(kExitUploadWaitSeconds - budget) + " seconds.");
  // Raised before the quit: where the platform only sends the program to the background,
  // OnApplicationPause finds the flag on return and goes to the main menu.
  exitAndLoadMainMenuRequested = true;
  CustomUtils::QuitProgram();
}

void UIIngameMenu::OnApplicationPause(bool paused) {
  // Only a resume after a requested exit matters; ordinary pauses and resumes pass through. The
  // flag is cleared at once, so one exit leads to one load of the main menu.
  if (paused || !exitAndLoadMainMenuRequested) return;
  exitAndLoadMainMenuRequested = false;
  CustomUtils::LogImportantProgramPhase("Exit game from ingame menu - application was unpaused, go to main menu");
  if (GameManager* game = GameManager::InstanceIfSet()) game->LoadMainMenu(true);
}

// ---- Booster button ----

void UIIngameMenu::RefreshBoosterButton() {
  InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet();
  const bool owned = store && store->IsOwnedProduct("No Ads", GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS);
  const bool forced = InterstitialsForced();
  const MultiAdManager* ads = MultiAdManager::InstanceIfSet();
  const bool seenAd = ads && ads->seenAnyAdLastFloor;
  const bool activated = forced ? seenAd : GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED);
  // Raised before IsBoosterActive is asked below, and also on the path that hides the button.
  if (store) store->boosterRefreshCacheRequired = true;
  const bool offered = forced ? seenAd
                              : (GamePrefs::LoadBool(GamePrefKey::BOOSTER_DIALOG_OFFERED) ||
                                 GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED));
  if (!owned && !offered) {
    Hide(boosterButton);
    return;
  }
  Show(boosterButton);
  // The mark has three forms. Offered but neither owned nor activated gives "X"; owned or
  // activated gives the checkmark while the booster is active, and the checkmark with "?" while it
  // is not. It fills argument 0, so the fallback text reads "Booster X" in the first case.
  std::string mark = "X";
  if (owned || activated) mark = CustomUtils::IsBoosterActive() ? UnicodeCheckmark : std::string(UnicodeCheckmark) + "?";
  if (TomeLocalizedTextArgs* label = boosterButtonText.Get()) label->SetArg(mark, 0);
}

namespace {

// The pause menu over the floor: the page's buttons in two columns (play on the left: resume, the
// settings pages, the statistics, the enemies' power and the booster; leaving on the right: the
// store, the bug report, back to the city, restart, the main menu and exit), the log opener's
// strip over them, each confirmation's Cancel and Confirm side by side under its question.
void PlacePauseMenu(engine::SceneObject& root) {
  using layout::Box;
  // Rows are 96 + 20 = 116 apart: the first starts at 140, the second at 256, and the seventh, the
  // last on the left, at 836, ending at 932 within the height of 1080.
  constexpr float kTop = 140, kWidth = 520, kHeight = 96, kGap = 20;
  // On a width of 1920 the columns start at 410 and 990, each 520 wide, with 60 between them
  // around the centre.
  constexpr float kLeft = layout::kReferenceWidth / 2 - 30 - kWidth, kRight = layout::kReferenceWidth / 2 + 30;
  const auto column = [&root](float x, std::initializer_list<const char*> names) {
    float y = kTop;
    for (const char* name : names) {
      // A button that is not found is skipped, but its row stays empty because y advances either
      // way, so the others keep their places.
      if (engine::SceneObject* o = layout::FindPath(root, (std::string("Menu/") + name).c_str()))
        layout::Place(*o, {x, y, kWidth, kHeight});
      y += kHeight + kGap;
    }
  };
  column(kLeft, {"ResumeButton", "SettingsButton", "ControlsButton", "ActionMappingButton", "StatisticsButton",
                 "EnemyPowerLevelButton", "BoosterButton"});
  column(kRight, {"StoreButton", "BugReportButton", "BackToCityButton", "RestartLevelButton", "MainMenuButton",
                  "ExitButton"});
  // On a width of 1920 Cancel covers 560 to 940 and Confirm 980 to 1360, leaving 40 between them
  // around the centre.
  constexpr Box cancel{layout::kReferenceWidth / 2 - 20 - 380, 700, 380, 100};
  constexpr Box confirm{layout::kReferenceWidth / 2 + 20, 700, 380, 100};
  for (const char* dialog : {"ExitDialog", "MainMenuDialog", "BackToCityDialog", "RestartLevelDialog", "BoosterDialog"})
    if (engine::SceneObject* o = layout::FindPath(root, dialog))
      layout::PlaceAll(*o, {{"CancelButton", cancel}, {"ConfirmButton", confirm}});
  // The log opener's strip is 140 - 20 = 120 high, so it ends one gap above the first row of
  // buttons. The booster note ends at 380 + 240 = 620, above the buttons at 700.
  layout::PlaceAll(root, {{"Menu/LogOpener", layout::Centred(layout::kReferenceWidth, 0, 600, kTop - kGap)},
                          {"SendBugReportDialog/CloseButton", cancel},
                          {"BoosterDialog/Note", layout::Centred(layout::kReferenceWidth, 380, 1200, 240)},
                          {"StatisticsDialog/CloseButton", layout::Centred(layout::kReferenceWidth, 900, 380, 100)},
                          {"EnemyPowerLevelDialog/Slider", layout::Centred(layout::kReferenceWidth, 480, 1000, 80)},
                          {"EnemyPowerLevelDialog/CancelButton", cancel},
                          {"EnemyPowerLevelDialog/ConfirmButton", confirm}});
}

}  // namespace

// Expects the menu component to sit on the object that becomes the root of all pages. The widgets
// are created first and placed at the end, and the fields written here are the ones the menu's
// methods show and hide.
void AddPauseMenuPages(UIIngameMenu& menu, UISwitchMenu& tabs) {
  engine::SceneObject& root = menu.sceneObject();
  // A screen of its own over the floor, laid out for 1920 x 1080.
  layout::ScreenCanvas(root);
  // The click handlers outlive this function, so they copy these references instead of keeping the
  // parameters, and test them at each press; a press after the target is gone does nothing.
  const engine::Ref<UIIngameMenu> self(&menu);
  const engine::Ref<UISwitchMenu> hub(&tabs);
  using Action = void (UIIngameMenu::*)();
  // The helper itself captures by reference and is usable only within this function, while the
  // handler it adds takes its own copies. It returns the object so that callers can keep it in a
  // field.
  const auto button = [&self](engine::SceneObject& parent, const char* name, Action action) -> engine::SceneObject& {
    engine::SceneObject& o = layout::Child(parent, name);
    o.AddComponent<engine::ui::Button>().onClick.Add([self, action] {
      if (UIIngameMenu* m = self.Get()) (m->*action)();
    });
    return o;
  };
  // Windows start inactive, so a new one stays hidden until a button or method shows it.
  const auto window = [&root](const char* name) -> engine::SceneObject& {
    engine::SceneObject& o = layout::Child(root, name);
    o.SetActive(false);
    return o;
  };
  // The main page: back to play, the pages and the leaving choices.
  engine::SceneObject& page = layout::Child(root, "Menu");
  menu.menu = &page;
  // Resume goes through the tabs component, which owns the closing of the menu, and not through
  // the menu's own window methods.
  layout::ChildWith<engine::ui::Button>(page, "ResumeButton").onClick.Add([hub] {
    if (UISwitchMenu* t = hub.Get()) t->HideIngameMenu();
  });
  button(page, "SettingsButton", &UIIngameMenu::EnableSettingsDialog);
  button(page, "ControlsButton", &UIIngameMenu::EnableControlsDialog);
  button(page, "ActionMappingButton", &UIIngameMenu::EnableActionMappingDialog);
  button(page, "BackToCityButton", &UIIngameMenu::EnableBackToCityDialog);
  button(page, "RestartLevelButton", &UIIngameMenu::EnableRestartLevelDialog);
  button(page, "MainMenuButton", &UIIngameMenu::EnableMainMenuDialog);
  menu.exitButton = &button(page, "ExitButton", &UIIngameMenu::EnableExitDialog);
  menu.boosterButton = &button(page, "BoosterButton", &UIIngameMenu::EnableBoosterDialog);
  engine::SceneObject& boosterText = layout::Child(*menu.boosterButton, "BoosterText");
  boosterText.AddComponent<engine::ui::Text>();
  menu.boosterButtonText = &boosterText.AddComponent<TomeLocalizedTextArgs>();
  // "Booster" and its state's mark, so that a player sees whether it is on.
  menu.boosterButtonText->phraseName = "booster_dialog__menu_button";
  menu.boosterButtonText->FallbackText = "Booster {0}";
  menu.enemyPowerLevelDialog = &AddEnemyPowerLevelDialog(root).sceneObject();
  button(page, "EnemyPowerLevelButton", &UIIngameMenu::EnableEnemyPowerLevelDialog);
  menu.storeButton = &layout::Child(page, "StoreButton");
  // The gem store takes the menu's place, so that closing the sheet goes back to play; right after
  // a close of the sheet (its guard against a double press) the menu stays.
  menu.storeButton->AddComponent<engine::ui::Button>().onClick.Add([hub] {
    if (UISwitchMenu* t = hub.Get(); t && t->CanOpenNow()) {
      t->HideIngameMenu();
      t->ShowInAppTab();
    }
  });
  AddSavedMoney(page);
  // The statistics and the bug report open over the page and close back to it.
  UIStatisticsDialog& statistics = AddStatisticsDialog(root, false);
  menu.statisticsDialog = &statistics.sceneObject();
  const engine::Ref<UIStatisticsDialog> statisticsRef(&statistics);
  layout::ChildWith<engine::ui::Button>(page, "StatisticsButton").onClick.Add([statisticsRef] {
    if (UIStatisticsDialog* d = statisticsRef.Get()) d->Show();
  });
  engine::SceneObject& bugReport = window("SendBugReportDialog");
  menu.sendBugReportDialog = &bugReport;
  // The feedback form, which hides the pause menu once it has sent.
  AddFeedbackForm(bugReport).hideMenu = true;
  const engine::Ref<engine::SceneObject> bugReportRef(&bugReport);
  layout::ChildWith<engine::ui::Button>(page, "BugReportButton").onClick.Add([bugReportRef] {
    if (engine::SceneObject* d = bugReportRef.Get()) d->SetActive(true);
  });
  layout::ChildWith<engine::ui::Button>(bugReport, "CloseButton").onClick.Add([bugReportRef] {
    if (engine::SceneObject* d = bugReportRef.Get()) d->SetActive(false);
  });
  // A long press over the page's top opens the log viewer where the remote switch allows it.
  AddLogOpener(layout::Child(page, "LogOpener"), root);
  // Each confirmation: its confirm and its cancel.
  struct Confirmation {
    // A pointer to the menu's field lets the loop below store each new dialog in the right place;
    // a new confirmation needs one more row in the table, and its name in PlacePauseMenu for its
    // buttons to be placed.
    engine::Ref<engine::SceneObject> UIIngameMenu::*field;
    const char* name;
    Action confirm, cancel;
  };
  const Confirmation confirmations[] = {
      {&UIIngameMenu::exitDialog, "ExitDialog", &UIIngameMenu::ExitGame, &UIIngameMenu::DisableExitDialog},
      {&UIIngameMenu::mainMenuDialog, "MainMenuDialog", &UIIngameMenu::LoadMainMenu, &UIIngameMenu::DisableMainMenuDialog},
      {&UIIngameMenu::backToCityDialog, "BackToCityDialog", &UIIngameMenu::BackToCity,
       &UIIngameMenu::DisableBackToCityDialog},
      {&UIIngameMenu::restartLevelDialog, "RestartLevelDialog", &UIIngameMenu::ConfirmRestartLevel,
       &UIIngameMenu::DisableRestartLevelDialog}};
  for (const Confirmation& c : confirmations) {
    engine::SceneObject& dialog = window(c.name);
    menu.*c.field = &dialog;
    button(dialog, "ConfirmButton", c.confirm);
    button(dialog, "CancelButton", c.cancel);
  }
  // The booster switch: Confirm turns it on, Cancel off; either closes it, and the page's button
  // shows the new state.
  engine::SceneObject& boosterObject = window("BoosterDialog");
  menu.boosterDialog = &boosterObject;
  UIBoosterDialog& booster = boosterObject.AddComponent<UIBoosterDialog>();
  booster.note = &layout::ChildWith<engine::ui::Text>(boosterObject, "Note");
  const engine::Ref<UIBoosterDialog> boosterRef(&booster);
  const auto boosterButton = [&self, &boosterRef, &boosterObject](const char* name, void (UIBoosterDialog::*press)()) {
    engine::ui::Button& b = layout::ChildWith<engine::ui::Button>(boosterObject, name);
    // The reference and the method pointer are copied, since the enclosing lambda's captures end
    // with this function. The press comes before the refresh, otherwise the mark would show the
    // state from before the choice.
    b.onClick.Add([self, boosterRef, press] {
      if (UIBoosterDialog* d = boosterRef.Get()) (d->*press)();
      if (UIIngameMenu* m = self.Get()) m->RefreshBoosterButton();
    });
    return &b;
  };
  booster.buttonActivate = boosterButton("ConfirmButton", &UIBoosterDialog::Confirm);
  booster.buttonDeactivate = boosterButton("CancelButton", &UIBoosterDialog::Cancel);
  // The notices of the exit: while an upload runs, then while the game closes.
  menu.savingToCloudDialog = &window("SavingToCloudDialog");
  menu.exitInProgressDialog = &window("ExitInProgressDialog");
  // The settings pages are the main menu's own windows; Back on the first returns to the page.
  SettingsWindowFlow& flow = AddSettingsWindows(root, &page);
  // The menu's fields point at the flow's own windows, so DeactivateAllWindows hides the same
  // objects that the flow opens.
  menu.settings = flow.settingsWindow;
  menu.controls = flow.controlsWindow;
  menu.actionMapping = flow.actionMappingWindow;
  // Must stay last: the placement looks the widgets up by name under the root, so they have to
  // exist by now, and a renamed button must be renamed there too.
  PlacePauseMenu(root);
}

}  // namespace game

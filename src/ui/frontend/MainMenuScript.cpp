/*
 * Brings the main menu up and carries a press of Play through to a scene load. Start prepares
 * settings, notices and a held desktop preload; Play then runs its gates, and a gate that can't
 * answer yet returns and leaves a routine or a dialog button to resume. The ways into the game
 * meet in HandOver, which activates the held preload if it fits or loads the scene normally. The
 * flags playInProgress, waitingForAgeCheck and toCloudDialogFromPlay tie these separate calls
 * together, so the order in which they are set and cleared matters.
 */
#include "ui/frontend/MainMenuScript.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/Display.h"
#include "engine/services/DateTime.h"
#include "engine/services/Files.h"
#include "engine/ui/EventSystem.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/cloud/MobileServicesInitializer.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/services/AgeAssurance.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/input/InputMapping.h"
#include "platform/services/MobileServices.h"
#include "platform/services/RuntimePermissions.h"
#include "player/InputManager.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/frontend/ConsentDialogs.h"
#include "ui/frontend/FrontEndSaves.h"
#include "ui/frontend/MenuAdsConsent.h"
#include "ui/frontend/SettingsWindowFlow.h"
#include "ui/frontend/UISettingsScript.h"

namespace game {

namespace {

// Kept as a service of the runtime, not as a member of the menu, so the flag is still set when a
// later menu instance starts in the same run.
struct MenuRunState {
  bool loadedOnce = false;
};

MenuRunState& RunState() { return engine::Runtime::Current().Service<MenuRunState>(); }

// Without a remote config manager the answer is false, which sends consent to the menu's own
// dialog.
bool RemoteConsentFormEnabled() {
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  return remote && remote->GetUMPGDPRRequestEnabled();
}

void ScheduleNavigationRebuild() {
  if (UINavigationManager* navigation = UINavigationManager::InstanceIfSet())
    navigation->ScheduleUpdateAllNavigationNextFrame();
}

// An unset reference counts as not shown, so a scene may leave out a dialog without blocking Play
// or the settings key.
bool Shown(const engine::Ref<engine::SceneObject>& object) {
  const engine::SceneObject* o = object.Get();
  return o && o->activeSelf();
}

}  // namespace

// Stays false on mobile, because Start sets the flag on the desktop branch alone.
bool MainMenuScript::LoadedOnce() { return RunState().loadedOnce; }

bool MainMenuScript::DevelopmentPrivilegesAllowed() {
#ifdef DUNGEON_DEVELOPER_BUILD
  return CustomPlatformUtils::IsDevelopmentOrMyAccount();
#else
  return false;
#endif
}

// ---- Scene start ----

void MainMenuScript::Awake() {
  CustomAnalyticsSender::SendOnboardingStep("main_menu");
  // The start-up ticket is held from Awake until the next frame. OnDestroy completes it if the
  // menu goes away first.
  startupMenuTicket = StartupWorkCoordinator::RegisterSceneStartupTask("main-menu");
  StartRoutine(CompleteStartupTicketNextFrame());
}

engine::Routine MainMenuScript::CompleteStartupTicketNextFrame() {
  co_await engine::NextFrame{};
  if (startupMenuTicket) startupMenuTicket->Complete();
  // Dropping the ticket after completing it makes OnDestroy find it empty, so Complete isn't
  // called twice.
  startupMenuTicket.reset();
}

void MainMenuScript::Start() {
  if (platform::InputSystem* system = platform::InputSystem::Find()) input = system->GetPlayer(0);
  // The fade belongs to the first menu of the run; coming back from the game finds the flag set
  // and skips it.
  if (!CustomPlatformUtils::IsMobile() && !RunState().loadedOnce) {
    CustomUtils::ScreenFadeInFromBlackToTransparent(2.0f);
    RunState().loadedOnce = true;
  }
  ApplyTextureQuality();
  // A selection left on a widget has no use when menu navigation isn't possible, so it is cleared.
  if (!UINavigationManager::IsMenuNavigationPossible())
    if (engine::ui::EventSystem* events = engine::ui::EventSystem::current();
        events && events->currentSelectedGameObject())
      events->SetSelectedGameObject(nullptr);
  InputManager::EnableUIControllerMap(false);
  // The callback stays registered after OnDestroy, so it holds a reference it can test at call
  // time instead of a bare this pointer.
  const engine::Ref<MainMenuScript> self(this);
  menu_ads::RegisterMenu([self] {
    if (MainMenuScript* menu = self.Get()) menu->PlayScriptWaitForForeground();
  });
  engine::Log::Info(std::string("Supports compute shaders: ") +
                    (engine::DeviceInfo::Current().supportsComputeShaders ? "true" : "false"));
  CustomUtils::LogImportantProgramPhase("Default text encoding: UTF-8");
  FrontEndSaves::EnsureFolders({CustomConstants::TEMPORARY_FOLDER_PATH, CustomConstants::SAVE_FOLDER_PATH});
  CustomUtils::Deactivate(cloudSaveGoogleButton.Get());
  CustomUtils::Deactivate(adMediationTestButton.Get());
  // Tells a fresh launch from a later return to the menu by the time since start-up: a menu
  // reached at 12 s clears the stored time, one reached at 400 s keeps it.
  if (engine::Time::realtimeSinceStartup() < BOOSTER_RESET_LAUNCH_SECONDS)
    GamePrefs::SaveLong(GamePrefKey::BOOSTER_LAST_DEACTIVATE_OR_OFFLINE_TIME, 0);
  if (RemoteConsentFormEnabled()) menu_ads::UpdateConsentInfo();
  // Guesses the scene Play will choose by looking for local saves now. A wrong guess does no harm
  // to the choice, since HandOver compares the names and loads normally when they differ.
  if (enableScenePreload && !CustomPlatformUtils::IsMobile())
    StartPreload(FrontEndSaves::LocalSavesPresent() ? loadGameScene : newGameScene);
  ShowSeason2NoticeOnce();
  SetUpCrossPromo();
  CustomUtils::LogImportantProgramPhase("Main Menu scene loaded.");
  if (UINavigationManager* navigation = UINavigationManager::InstanceIfSet()) navigation->readyToInit = true;
}

// Releases what can outlast the menu: a ticket whose one-frame routine hasn't finished, and the
// config subscription. The subscription is tracked by its own flag, so the token's value is never
// used to tell whether one exists.
void MainMenuScript::OnDestroy() {
  if (startupMenuTicket) startupMenuTicket->Complete();
  startupMenuTicket.reset();
  if (crossPromoSubscribed_)
    if (RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet())
      remote->ConfigurationLoaded.Remove(crossPromoToken_);
  crossPromoSubscribed_ = false;
}

// The device's recommendation is stored just when no setting exists yet; after that the stored
// choice wins. The clamp covers the applied value and not the preference: a stored 5 is applied as
// 2 and remains 5 in the preferences.
void MainMenuScript::ApplyTextureQuality() {
  const int recommended = UISettingsScript::GetDefaultMipmapLimit();
  engine::Log::Info("Recommended texture resolution:" + std::to_string(recommended));
  const int slider = UISettingsScript::GetTextureResolutionSliderValue(recommended);
  if (!GamePrefs::HasKey(GamePrefKey::TEXTURE_RESOLUTION)) GamePrefs::SaveInt(GamePrefKey::TEXTURE_RESOLUTION, slider);
  UISettingsScript::SetQualityTextureResolution(
      std::clamp(GamePrefs::LoadInt(GamePrefKey::TEXTURE_RESOLUTION, slider), 0, 2));
}

void MainMenuScript::ShowSeason2NoticeOnce() {
  if (!CustomPlatformUtils::IsMobile()) return;
  if (!GamePrefs::LoadBool(GamePrefKey::LEADERBOARD_SEASON_2_FIRST_VISIT_DONE, false)) {
    // Both bonuses are read before they are zeroed, so the log line can still report what was
    // cleared.
    const std::int64_t bonus = GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0);
    const std::int64_t levelBonus = GamePrefs::LoadLong(GamePrefKey::USER_SCORE_LEVEL_BONUS, 0);
    GamePrefs::SaveBool(GamePrefKey::LEADERBOARD_SEASON_2_FIRST_VISIT_DONE, true);
    GamePrefs::SaveLong(GamePrefKey::USER_SCORE_BONUS, 0);
    GamePrefs::SaveLong(GamePrefKey::USER_SCORE_LEVEL_BONUS, 0);
    engine::Log::Info("LSR|SEASON2_MIGRATION clearedBonus=" + std::to_string(bonus) +
                      " clearedLevelBonus=" + std::to_string(levelBonus));
  }
  // Both sides are UTC seconds, so the cut-off falls at the same instant in every time zone. The
  // test is strict: at 1777593600 itself the notice is already hidden.
  if (engine::DateTime::UtcNow().ToUnixTimeSeconds() < SEASON_2_NOTICE_HIDE_AFTER_UNIX_SECONDS &&
      season2FirstVisitDialog) {
    season2FirstVisitDialog->SetActive(true);
    ScheduleNavigationRebuild();
  }
}

void MainMenuScript::SetUpCrossPromo() {
  // The panel's own component is built with the cross-promotion; until then the panel stays as
  // the scene has it, hidden on every platform without one.
  if (!CustomPlatformUtils::IsMobile() || !crossPromoPanel) return;
  crossPromoFirstGameVisit = !GamePrefs::LoadBool(GamePrefKey::CROSS_PROMO_FIRST_VISIT_DONE, false);
  if (RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet()) {
    const engine::Ref<MainMenuScript> self(this);
    // The configuration may arrive after the menu has started, so the panel is refreshed on that
    // event as well as directly at the end of this method.
    crossPromoToken_ = remote->ConfigurationLoaded.Add([self] {
      if (MainMenuScript* menu = self.Get()) menu->RefreshCrossPromo();
    });
    crossPromoSubscribed_ = true;
  }
  RefreshCrossPromo();
}

// The panel's own component decides from the remote value whether it shows and reads its
// catalogue; the menu only brings its object up on the platforms that promote other games.
void MainMenuScript::RefreshCrossPromo() {
  if (engine::SceneObject* panel = crossPromoPanel.Get()) panel->SetActive(true);
}

// ---- Preload (desktop) ----

void MainMenuScript::StartPreload(const std::string& scene) {
  // A preload of the same scene that is still pending is kept; starting another would load the
  // scene twice.
  if (preloadOp && preloadedSceneName == scene && !preloadOp->isDone()) return;
  StartRoutine(PreloadAfterDelay(scene));
}

// Takes the name by value because the routine goes on after StartPreload has returned, when a
// reference to the caller's string could dangle.
engine::Routine MainMenuScript::PreloadAfterDelay(std::string scene) {
  if (preloadDelaySeconds > 0.0f) co_await engine::WaitForSecondsRealtime(preloadDelaySeconds);
  // Checked again since another routine may have started the same preload during the delay.
  if (preloadOp && preloadedSceneName == scene && !preloadOp->isDone()) co_return;
  std::shared_ptr<engine::AsyncOperation> op =
      engine::Runtime::Current().LoadSceneAsync(scene, engine::LoadSceneMode::Single);
  // A failed start clears both fields, so HandOver sees no preload and uses the ordinary load.
  if (!op) {
    engine::Log::Warning("Failed to start scene preload for '" + scene + "': the scene cannot be loaded");
    preloadOp.reset();
    preloadedSceneName.clear();
    co_return;
  }
  // Holds the loaded scene back until HandOver allows it; otherwise the game could leave the menu
  // without Play being pressed.
  op->allowSceneActivation = false;
  preloadOp = std::move(op);
  preloadedSceneName = scene;
}

// ---- Hand-over ----

void MainMenuScript::HandOver(const std::string& scene, const std::string& reason, bool fade) {
  nextScene = scene;
  if (fade) CustomUtils::ScreenFadeOutToBlack(HAND_OVER_FADE_SECONDS);
  // Leaving the menu is the last moment for these two start-ups to be requested from here, so both
  // are asked for before either load path.
  if (RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet()) remote->EnsureInitializationRequestedNow(reason);
  if (MobileServicesInitializer* services = engine::Runtime::Current().FindFirst<MobileServicesInitializer>())
    services->EnsureStartupKickoffNow(reason);
  // A held load counts as ready from 0.9, not 1.0. With the right scene at 0.95 the switch uses
  // the preload; at 0.6 it falls through to the ordinary load.
  if (enableScenePreload && !CustomPlatformUtils::IsMobile() && preloadOp && preloadedSceneName == nextScene &&
      preloadOp->progress() >= 0.9f) {
    preloadOp->allowSceneActivation = true;
    return;
  }
  // A preload of another scene, or one not ready, stays held (it never activates) and the ordinary
  // load takes over.
  CustomSceneManager::LoadScene(nextScene);
}

void MainMenuScript::GoToLoadGameScene() { HandOver(loadGameScene, "MAIN_MENU_GO_TO_LOAD_GAME", true); }
void MainMenuScript::GoToNewGameScene() { HandOver(newGameScene, "MAIN_MENU_GO_TO_NEW_GAME", true); }

// ---- Play ----

void MainMenuScript::Play(bool clicked) {
  // Three states mean a Play is already under way: the gates are running, the cloud wait shows its
  // dialog, or the age wait is polling. Further presses are dropped, not queued.
  if (playInProgress || Shown(waitingForCloudCheckDialog) || waitingForAgeCheck) return;
  AgeAssurance::Begin();
  // Once the wait has given up, the flag lets later presses through without another wait, even if
  // the age check is still unresolved.
  if (!ageCheckWaitGaveUp && !(AgeAssurance::IsResolved() && !AgeAssurance::PromptInFlight())) {
    // Set before the routine starts, so the routine's own clearing of the flag can't be
    // overwritten afterwards.
    waitingForAgeCheck = true;
    StartRoutine(AgeWait(clicked));
    return;
  }
  // Click-only steps come after the age gate, so a press that had to wait is recorded once, when
  // AgeWait calls Play again with the same argument.
  if (clicked) {
    CustomUtils::LogImportantProgramPhase("PLAY CLICKED");
    menu_ads::RecordPlayClicked();
    if (DevelopmentPrivilegesAllowed()) ResetPrefsForDevelopment();
  } else {
    CustomUtils::LogImportantProgramPhase("Play called");
  }
  playInProgress = true;
  // An exception from a gate must not leave playInProgress set, or Play and the settings key would
  // stay dead for this menu.
  try {
    PlayGated(clicked);
  } catch (...) {
    playInProgress = false;
    throw;
  }
  playInProgress = false;
}

engine::Routine MainMenuScript::AgeWait(bool clicked) {
  // A fixed deadline: a wait begun at 20 s gives up at 25 s, however many frames pass between.
  const float giveUpAt = engine::Time::realtimeSinceStartup() + AGE_CHECK_WAIT_SECONDS;
  for (;;) {
    const bool resolved = AgeAssurance::IsResolved() && !AgeAssurance::PromptInFlight();
    if (resolved || engine::Time::realtimeSinceStartup() >= giveUpAt) {
      // Both flags must change before Play is called: a set waitingForAgeCheck would make Play
      // return at once, and an unresolved check without ageCheckWaitGaveUp would start a new wait.
      if (!resolved) ageCheckWaitGaveUp = true;
      waitingForAgeCheck = false;
      Play(clicked);
      co_return;
    }
    AgeAssurance::Begin();
    co_await engine::NextFrame{};
  }
}

// True lets Play go on. False ends this attempt, and Play comes back later through the callback
// registered in Start or through the consent buttons.
bool MainMenuScript::AdsConsentGate() {
  if (!CustomConstants::ENABLE_ADS || menu_ads::ConsentLoaded()) return true;
  // The result is inverted: true from the form call means Play has to stop here.
  if (RemoteConsentFormEnabled()) return !menu_ads::ShowConsentFormForPlay();
  EuConsentScript* consent = euConsentScript.Get();
  if (!consent) return true;
  const int region = menu_ads::EeaRegionStatus();
  // Region 2 is the one handled as outside the EEA. Any other status shows the dialog, and so does
  // Portuguese as the current language, even with region 2.
  if (region != 2 || TomeLocalization::CurrentLanguage() == "Portuguese") {
    consent->ShowDialog();
    // Makes the dialog's buttons resume Play. ShowConsentOptionsMenu opens the same dialog without
    // setting this.
    consent->playAfterConfirm = true;
    return false;
  }
  CustomUtils::LogImportantProgramPhase("Not In EEA, confirming consent");
  consent->ConsentConfirmed();
  return true;
}

void MainMenuScript::PlayGated(bool) {
  if (!AdsConsentGate()) return;
  CustomUtils::LogImportantProgramPhase("Application.dataPath: " + engine::Paths::DataPath());
  CustomUtils::LogImportantProgramPhase("Application.persistentDataPath: " + engine::Paths::PersistentDataPath());
  CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet();
  // The restore offer comes before the look at local saves, so a player who has saves on the
  // device is offered it too.
  if (cloud && cloud->showCloudSaveDialog) {
    OpenCloudRestoreDialog();
    return;
  }
  toCloudDialogFromPlay = false;
  std::string chosen;
  const std::size_t saves = FrontEndSaves::SaveFiles().size();
  // Local saves settle the choice at once; the cloud check is waited for when there are none.
  if (saves > 0) {
    CustomUtils::LogImportantProgramPhase("Cloud recovery skipped on Play: local saves present (" +
                                          std::to_string(saves) + ").");
    chosen = loadGameScene;
  } else if (ShouldWaitForCloudSaveCheck()) {
    CustomUtils::LogImportantProgramPhase("Waiting for cloud save check before deciding scene");
    CustomUtils::Activate(waitingForCloudCheckDialog.Get());
    // Play returns here and clears playInProgress; from then on the visible waiting dialog is what
    // turns further presses away.
    StartRoutine(CloudWait());
    return;
  } else {
    CustomUtils::LogImportantProgramPhase("Cloud recovery skipped on Play: no cloud check pending or expected.");
    chosen = newGameScene;
  }
  // Scene names are editable fields, so an empty load-game name falls back to the new-game scene.
  if (chosen.empty()) chosen = newGameScene;
  HandOver(chosen, "MAIN_MENU_PLAY", chosen == newGameScene);
}

void MainMenuScript::OpenCloudRestoreDialog() {
  CustomUtils::Activate(cloudSaveRecoverDialog.Get());
  toCloudDialogFromPlay = true;
  if (CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet()) {
    // Clearing the request stops the next Play from opening the offer again, and marking it as
    // shown makes ShouldWaitForCloudSaveCheck skip the wait.
    cloud->showCloudSaveDialog = false;
    cloud->cloudSaveDialogShown = true;
  }
  ScheduleNavigationRebuild();
}

// Already signed in or offline means no sign-in is to be expected. Otherwise the first-time
// preference decides, and as it defaults to true, a new install that is online counts as expecting
// one.
bool MainMenuScript::IsCloudSignInPendingOrExpected() {
  const platform::IMobileServices& services = platform::MobileServices::Get();
  if (services.IsInitialized() && services.IsSignedIn()) return false;
  if (!CustomUtils::IsOnline()) return false;
  return GamePrefs::LoadBool(GamePrefKey::PLAY_GAMES_FIRST_TIME_SIGN_IN, true) ||
         GamePrefs::LoadBool(GamePrefKey::PLAY_GAMES_AUTO_SIGN_IN, false);
}

// The order matters: an offer already shown ends the matter even if a check is running, and a
// running check is waited for whatever the sign-in state.
bool MainMenuScript::ShouldWaitForCloudSaveCheck() {
  if (!CustomPlatformUtils::IsMobile()) {
    CustomUtils::LogImportantProgramPhase("Cloud save check skipped: non-mobile platform.");
    return false;
  }
  const CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet();
  if (cloud && cloud->cloudSaveDialogShown) {
    CustomUtils::LogImportantProgramPhase("Cloud save check skipped: cloud save dialog already shown.");
    return false;
  }
  if (cloud && cloud->cloudSaveCheckInProgress) {
    CustomUtils::LogImportantProgramPhase("Cloud save check wait required: cloud check already in progress.");
    return true;
  }
  if (IsCloudSignInPendingOrExpected()) return true;
  CustomUtils::LogImportantProgramPhase("Cloud save check skipped: cloud sign-in is not pending/expected.");
  return false;
}

engine::Routine MainMenuScript::CloudWait() {
  float elapsed = 0.0f;
  const auto offerPending = [] {
    const CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet();
    return cloud && cloud->showCloudSaveDialog;
  };
  for (;;) {
    // The offer is tested before the progress flags, so a check that finished with a found save
    // opens the dialog instead of ending the wait.
    if (offerPending()) {
      CustomUtils::Deactivate(waitingForCloudCheckDialog.Get());
      OpenCloudRestoreDialog();
      co_return;
    }
    const CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet();
    const bool stillChecking = (cloud && cloud->cloudSaveCheckInProgress) || IsCloudSignInPendingOrExpected();
    if (!stillChecking) break;
    co_await engine::WaitForSeconds(CLOUD_CHECK_POLL_SECONDS);
    // Counts poll intervals, not measured time: twenty polls of 0.5 s reach the 10 s limit, so the
    // real wait can run slightly longer.
    elapsed += CLOUD_CHECK_POLL_SECONDS;
    if (elapsed >= CLOUD_CHECK_WAIT_SECONDS) break;
  }
  CustomUtils::LogImportantProgramPhase(std::string("Cloud save check wait ended. showCloudSaveDialog: ") +
                                        (offerPending() ? "True" : "False") + " elapsed: " +
                                        engine::Format("{0}", elapsed));
  CustomUtils::Deactivate(waitingForCloudCheckDialog.Get());
  // Leaving the loop at the time limit skips the test at its top, so an offer raised during the
  // last poll is caught here.
  if (offerPending()) {
    OpenCloudRestoreDialog();
    co_return;
  }
  // This routine is started when no local saves were found, so without an offer the new-game scene
  // is the one left.
  HandOver(newGameScene, "MAIN_MENU_WAIT_FOR_CLOUD_SAVE_CHECK", true);
}

void MainMenuScript::PlayScriptWaitForForeground() { StartRoutine(ForegroundWait()); }

engine::Routine MainMenuScript::ForegroundWait() {
  const bool foregroundAtFirst = GameData::IsInstanceSet() ? GameData::Instance().isInForeground : true;
  CustomUtils::LogImportantProgramPhase(std::string("Play called. Foreground: ") +
                                        (foregroundAtFirst ? "True" : "False"));
  for (;;) {
    // Looked up anew on each pass because the game data may appear or change during the wait.
    // Without an instance the game counts as being in the foreground. The wait has no time limit.
    const bool foreground = GameData::IsInstanceSet() ? GameData::Instance().isInForeground : true;
    if (foreground) {
      if (!foregroundAtFirst)
        CustomUtils::LogImportantProgramPhase("Play wait for foreground ended. Main Menu PLAY function calling now.");
      // Passing false skips the click record and the developer reset, as this is a resumed Play
      // and not a press.
      Play(false);
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void MainMenuScript::CancelCloudDialog() {
  // When Play opened the dialog, cancelling refuses the restore but still enters the game. Saves
  // are looked up here because the offer was made before PlayGated examined them.
  if (toCloudDialogFromPlay) {
    toCloudDialogFromPlay = false;
    const std::string scene = FrontEndSaves::LocalSavesPresent() ? loadGameScene : newGameScene;
    HandOver(scene, "MAIN_MENU_CANCEL_CLOUD_DIALOG", scene == newGameScene);
    return;
  }
  if (CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet()) cloud->showCloudSaveDialog = false;
  CustomUtils::Deactivate(cloudSaveRecoverDialog.Get());
}

// ---- Consent buttons ----

void MainMenuScript::ConsentConfirmed() {
  EuConsentScript* consent = euConsentScript.Get();
  // Read before the script is told of the answer, so the decision doesn't depend on what that call
  // does to the flag. With no script Play continues, matching AdsConsentGate.
  const bool continuePlay = !consent || consent->playAfterConfirm;
  if (consent) consent->ConsentConfirmed();
  if (continuePlay) PlayScriptWaitForForeground();
}

void MainMenuScript::ConsentDenied() {
  EuConsentScript* consent = euConsentScript.Get();
  // Refusing consent resumes Play just as agreeing does; the answer affects consent, not access to
  // the game.
  const bool continuePlay = !consent || consent->playAfterConfirm;
  if (consent) consent->ConsentDenied();
  if (continuePlay) PlayScriptWaitForForeground();
}

void MainMenuScript::ShowConsentOptionsMenu() {
  // With ads disabled there is nothing to choose, so the button goes straight on to Play.
  if (!CustomConstants::ENABLE_ADS) {
    PlayScriptWaitForForeground();
    return;
  }
  if (RemoteConsentFormEnabled()) {
    menu_ads::ShowConsentOptionsMenu();
    return;
  }
  if (EuConsentScript* consent = euConsentScript.Get()) consent->ShowDialog();
}

// ---- Other buttons ----

void MainMenuScript::ExitGame() {
  CustomUtils::Deactivate(exitDialog.Get());
  CustomUtils::QuitProgram();
}

void MainMenuScript::RestartApplication() {
  CustomUtils::LogImportantProgramPhase("Restart application");
  engine::Runtime::Current().RequestQuit();
}

// The caller's default also stands in when no remote config manager exists.
bool MainMenuScript::IsRemoteConfigEnabled(const std::string& key, bool defaultValue) {
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  return remote ? remote->GetBoolForKey(key, defaultValue) : defaultValue;
}

void MainMenuScript::RequestExternalStoragePermission() {
  platform::IRuntimePermissions& permissions = platform::RuntimePermissions::Get();
  const platform::PermissionAnswer answer = permissions.RequestPermission(EXTERNAL_STORAGE_PERMISSION);
  engine::Log::Info("RequestExternalStoragePermission: " + std::to_string(static_cast<int>(answer)));
  if (answer == platform::PermissionAnswer::Denied) {
    engine::Log::Info("Opening settings.");
    permissions.OpenApplicationSettings();
  } else if (answer == platform::PermissionAnswer::ShouldAsk) {
    engine::Log::Info("Requesting external read storage permission.");
    permissions.RequestPermission(EXTERNAL_STORAGE_PERMISSION);
  }
  // Both dialogs close whatever the answers were.
  CustomUtils::Deactivate(obbNotLoadedDialog.Get());
  CustomUtils::Deactivate(obbNotLoadedRestartDialog.Get());
}

void MainMenuScript::ThrowError() { throw std::runtime_error("Test Throw Error"); }

void MainMenuScript::ResetPrefsForDevelopment() {
  // The preference defaults to true, so the first call passes; it is saved as false before the
  // resets, and later calls stop here.
  if (!GamePrefs::LoadBool(GamePrefKey::FRESH_DEVELOPMENT_INSTALL, true)) return;
  GamePrefs::SaveBool(GamePrefKey::FRESH_DEVELOPMENT_INSTALL, false);
  engine::Log::Info("FRESH INSTALL - Reset prefs for development");
  // These five go back to -1, whereas the offer times below go back to 0; keep the two apart when
  // adding a key.
  for (const char* key : {GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_LOCAL_TIME,
                          GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_NETWORK_TIME,
                          GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_LOCAL_TIME,
                          GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_NETWORK_TIME,
                          GamePrefKey::MONETIZATION_DAILY_GEMS_DAY_OF_YEAR_LAST_RECEIVED})
    GamePrefs::ResetLong(key, -1);
  if (GamePrefs::ResetBool(GamePrefKey::BOOSTER_DIALOG_OFFERED, false))
    engine::Log::Info("Fresh install BOOSTER_DIALOG_OFFERED reset");
  if (GamePrefs::ResetBool(GamePrefKey::BOOSTER_ACTIVATED, false))
    engine::Log::Info("Fresh install BOOSTER_ACTIVATED reset");
  if (InAppPurchaseManager* purchases = InAppPurchaseManager::InstanceIfSet())
    purchases->boosterRefreshCacheRequired = true;
  GamePrefs::ResetBool(GamePrefKey::STARTER_PACK_BOUGHT, false);
  GamePrefs::ResetLong(GamePrefKey::STARTER_PACK_OFFERED_TIME, 0);
  GamePrefs::ResetLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, 0);
  for (const char* key : {GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, GamePrefKey::NEXT_PURCHASE_BONUS_USED,
                          GamePrefKey::NEXT_PURCHASE_BONUS_APPLY_ON_SUCCESS})
    GamePrefs::ResetBool(key, false);
  GamePrefs::ResetLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, CustomPlatformUtils::GetGameBuildNumberVersion());
  // Sent last, after the local values have been reset.
  if (CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet()) cloud->SaveSharedDataToCloud("RESET_DEVELOPMENT");
}

// ---- Settings key ----

bool MainMenuScript::AnyDialogShown() const {
  // A new menu dialog has to be added to this list, or the settings key will open the settings on
  // top of it.
  for (const engine::Ref<engine::SceneObject>* dialog :
       {&settingsDialog, &cloudSaveRecoverDialog, &obbNotLoadedDialog, &obbNotLoadedRestartDialog, &exitDialog,
        &localizationDialog, &privacyPolicyDialog, &iosAttConsentDialog, &leaderboardAndroidTutorialDialog,
        &season2FirstVisitDialog, &euConsentDialog, &menuButtonsDialog, &creditsDialog, &crossPromoDialog,
        &waitingForCloudCheckDialog})
    if (Shown(*dialog)) return true;
  return false;
}

void MainMenuScript::Update() {
  // The key is read after the blocking states, so a press made while a dialog is up does nothing.
  if (playInProgress || !UINavigationManager::IsMenuNavigationPossible() || AnyDialogShown()) return;
  if (!AutoTestVirtualActions::GetButtonDown(input, PlayerControls::ACTION_UI_SETTINGS)) return;
  // Scenes without the settings flow fall back to showing the plain dialog.
  if (SettingsWindowFlow* flow = settingsWindowFlow.Get())
    flow->OpenSettingsFromMainMenu();
  else
    CustomUtils::Activate(settingsDialog.Get());
}

}  // namespace game

/*
 * Sets sleep, background and frame-rate behaviour at start, then serves the update prompt and the
 * back key in every frame. Awake stores a runtime-wide flag for pre-launch report devices, which
 * Update and PreLaunchDeviceDisableObject read, so it has to be set before that object awakes.
 * Update turns a one-shot request from the remote config into visible web buttons and a coroutine,
 * which waits for network and config before asking the dialogs to show. The back key closes open
 * dialogs or, when none is open, brings up the exit dialog.
 */
#include "session/ApplicationManager.h"

#include "foundation/AudioManager.h"
#include "types/CustomConstants.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/services/AnalyticsPrivacySettings.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/NetworkReachability.h"
#include "player/InputManager.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/frontend/DeveloperInfoDialog.h"
#include "ui/frontend/NewUpdateAvailableDialog.h"

namespace game {

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

// An unassigned reference counts as not active. The hierarchy is asked, so a dialog under a hidden
// parent counts as closed too.
bool IsActive(const engine::Ref<engine::SceneObject>& object) { return object && object->activeInHierarchy(); }

// Closes an open dialog; true when it was open.
bool CloseIfOpen(const engine::Ref<engine::SceneObject>& dialog) {
  if (!IsActive(dialog)) return false;
  dialog->SetActive(false);
  return true;
}

std::string GraphicsDeviceName() { return platform::DeviceFacts::Get().GraphicsDeviceName().value_or(""); }

// Without a navigation manager nothing forbids cancelling, so the back key also works where none
// exists.
bool CancelForbidden() {
  return UINavigationManager::IsInstanceSet() && UINavigationManager::Instance().IsDialogCancelForbidden();
}

bool SelectableActive() {
  return UINavigationManager::IsInstanceSet() && UINavigationManager::Instance().IsSelectableActive();
}

}  // namespace

// The state belongs to the current runtime and not to a manager object, so other components can
// read it without holding a manager.
ApplicationManager::RuntimeState& ApplicationManager::State() {
  return engine::Runtime::Current().Service<RuntimeState>();
}

void ApplicationManager::Awake() {
  engine::Log::SetEnabled(true);
  engine::Log::Info("Application dataPath: " + engine::Application::dataPath());
  // A failing device check must not stop the launch: it is logged as a warning and the flag keeps
  // the value it had.
  try {
    State().isPreLaunchReportDevice = CustomUtils::IsTestLab();
    engine::Log::Info(std::string("Is PreLaunchReportDevice device: ") + BoolText(State().isPreLaunchReportDevice));
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Pre-launch device check failed: ") + e.what());
  }
}

void ApplicationManager::Start() {
  if (newUpdateDialog) newUpdateDialog->sceneObject().SetActive(false);
  if (developerInfoDialog) developerInfoDialog->sceneObject().SetActive(false);
  // The engine analytics switch: the stored opt-in (the game never runs inside the editor here).
  AnalyticsPrivacySettings::ApplyEngineAnalyticsPreference();
  engine::Runtime& rt = engine::Runtime::Current();
  rt.sleepTimeout = engine::Runtime::kSleepTimeoutNeverSleep;
  rt.runInBackground = runInBackground;
  SetVsync();
  engine::Log::Info(std::string("Fullscreen: ") + BoolText(rt.fullScreen));
  engine::Log::Info(std::string("Fullscreen mode: ") + (rt.fullScreen ? "FullScreenWindow" : "Windowed"));
  // Looks for an existing manager before asking for the instance. If there is none, the reference
  // stays empty and Update never sees a prompt request.
  if (RemoteConfigManager::IsInstanceSet() || rt.FindFirst<RemoteConfigManager>())
    remoteConfigManager = engine::Ref<RemoteConfigManager>(&RemoteConfigManager::Instance());
  Invoke("InitTime", 0.1f, [this] { InitTime(); });
  // The web buttons start hidden; Update shows those the remote config enables once a prompt is
  // requested.
  for (auto* button : {&discordButton, &youtubeButton, &twitterButton, &facebookButton, &steamButton})
    if (*button) (*button)->SetActive(false);
}

void ApplicationManager::SetVsync() {
  engine::Runtime& rt = engine::Runtime::Current();
  const bool vsync = GamePrefs::LoadBool(GamePrefKey::VSYNC, CustomConstants::DEFAULT_VSYNC);
  engine::Log::Info(std::string("[SetVsync] Loaded vsyncEnable: ") + BoolText(vsync));
  // The graphics device is asked only when vsync is wanted on a mobile platform; in all other
  // cases the stored choice decides alone.
  const bool adreno = vsync && CustomPlatformUtils::IsMobile() && CustomPlatformUtils::IsAdrenoGraphicsDevice();
  if (!vsync || adreno) {
    bool limit;
    if (!vsync) {
      rt.vSyncCount = 0;
      limit = GamePrefs::LoadBool(GamePrefKey::LIMIT_FPS, CustomConstants::DEFAULT_LIMIT_FPS);
      engine::Log::Info(std::string("[SetVsync] VSync disabled (vSyncCount = 0), limitFps: ") + BoolText(limit));
    } else {
      engine::Log::Info("[SetVsync] Adreno GPU detected: " + GraphicsDeviceName() +
                        " - Forcing vsync OFF and applying FPS limit.");
      // The forced choice is stored, so the next call loads false and takes the plain vsync-off
      // path without detecting the device again.
      GamePrefs::SaveBool(GamePrefKey::VSYNC, false);
      rt.vSyncCount = 0;
      limit = GamePrefs::LoadBool(GamePrefKey::LIMIT_FPS, CustomConstants::DEFAULT_LIMIT_FPS);
      engine::Log::Info(std::string("[SetVsync] limitFps: ") + BoolText(limit));
    }
    // Turning the limit off does not remove the cap, it only selects the higher of the two
    // constants.
    rt.targetFrameRate = limit ? CustomConstants::DEFAULT_LIMIT_FPS_VALUE : CustomConstants::MAX_TARGET_LIMIT_FPS_VALUE;
    engine::Log::Info("[SetVsync] targetFrameRate set to " + std::to_string(rt.targetFrameRate));
  } else {
    rt.vSyncCount = 1;
    rt.targetFrameRate = 60;
  }
  engine::Log::Info("[SetVsync] FINAL: vSyncCount=" + std::to_string(rt.vSyncCount) +
                    " targetFrameRate=" + std::to_string(rt.targetFrameRate) + " GPU=" + GraphicsDeviceName());
}

void ApplicationManager::InitTime() { CustomUtils::SaveCurrentNetworkAndLocalTime(false); }

void ApplicationManager::Update() {
  RemoteConfigManager* remote = remoteConfigManager.Get();
  if (remote && remote->showNewUpdateDialog) {
    // On a pre-launch report device the buttons stay hidden as Start left them, but the prompt
    // itself still runs.
    if (!State().isPreLaunchReportDevice) {
      const std::pair<engine::Ref<engine::SceneObject>*, bool> buttons[] = {
          {&twitterButton, remote->GetWebTwitterEnabled()},   {&youtubeButton, remote->GetWebYoutubeEnabled()},
          {&facebookButton, remote->GetWebFacebookEnabled()}, {&discordButton, remote->GetWebDiscordEnabled()},
          {&steamButton, remote->GetWebSteamEnabled()}};
      for (const auto& [button, shown] : buttons)
        if (*button) (*button)->SetActive(shown);
    }
    engine::Log::Info("Show new update dialog");
    if (newUpdateDialog) platform::Scheduler::RunBound(CheckNewUpdateAvailable(), sceneObject());
    // Cleared in the same frame, so one request starts one coroutine and not a new one every
    // frame.
    remote->showNewUpdateDialog = false;
  }
  HandleBackKey();
}

void ApplicationManager::HandleBackKey() {
  // The flag turns a held key into a single action; it is set below and cleared on release.
  if (!CancelForbidden() && InputManager::WasCancelActionDown(nullptr) && !escapePressed && !SelectableActive()) {
    if (AudioManager::IsInstanceSet()) AudioManager::Instance().PlayCursorSound("UI_CANCEL", false);
    escapePressed = true;
    bool anyOpen = false;
    // The close call stands before the "or" on purpose. The other way round, the first open dialog
    // would short-circuit the rest and leave them on screen.
    for (auto* dialog : {&cloudSaveRecoverDialog, &obbNotLoadedDialog, &obbNotLoadedRestartDialog})
      anyOpen = CloseIfOpen(*dialog) || anyOpen;
    // These two handle the back key themselves.
    anyOpen = IsActive(actionMappingDialog) || IsActive(settingsDialog) || anyOpen;
    for (auto* dialog : {&feedbackDialog, &creditsDialog, &crossPromoDialog, &leaderboardAndroidTutorialDialog,
                         &season2FirstVisitDialog, &localizationDialog, &euConsentDialog, &privacyPolicyDialog,
                         &exitDialog})
      anyOpen = CloseIfOpen(*dialog) || anyOpen;
    // The exit dialog comes up only if this press closed nothing and neither the action mapping
    // nor the settings dialog was showing.
    if (!anyOpen && !SelectableActive() && !CancelForbidden() && exitDialog) exitDialog->SetActive(true);
  }
  // Stands outside the block above, so a release counts even while cancelling is forbidden.
  if (InputManager::WasCancelActionUp(nullptr)) escapePressed = false;
}

engine::Routine ApplicationManager::CheckNewUpdateAvailable() {
  engine::Log::Info("CheckNewUpdateAvailable");
  // Polls every 0.1 seconds until the network status is settled, because asking earlier could take
  // a pending check for being offline. Without a reachability service the wait is skipped.
  while (platform::HasNetworkReachability() &&
         platform::FindNetworkReachability().status() == platform::NetworkStatus::PendingVerification) {
    engine::WaitFor step = platform::Scheduler::WaitForSeconds(0.1f);
    co_await step;
  }
  if (!CustomUtils::IsOnline()) {
    CustomUtils::LogImportantProgramPhase("IsOnline: false");
    co_return;
  }
  CustomUtils::LogImportantProgramPhase("IsOnline: true");
  int waited = 0;
  while (!(remoteConfigManager && remoteConfigManager->initialized)) {
    engine::WaitFor step = platform::Scheduler::WaitForSeconds(0.1f);
    co_await step;
    // Gives up on the 21st wait, after about 2.1 seconds. The test after the loop then tells a
    // config that became ready from one that ran out of time.
    if (++waited > 20) break;
  }
  if (!(remoteConfigManager && remoteConfigManager->initialized)) co_return;
  // The update dialog is for mobile platforms only, while the developer dialog is asked on every
  // platform. Each decides for itself whether to appear.
  if (CustomPlatformUtils::IsMobile() && newUpdateDialog) newUpdateDialog->ShowDialogIfRequired();
  if (developerInfoDialog) developerInfoDialog->ShowDialogIfRequired();
}

void ApplicationManager::ExitGame() {
  if (exitDialog) exitDialog->SetActive(false);
  CustomUtils::QuitProgram();
}

void PreLaunchDeviceDisableObject::Awake() {
  if (ApplicationManager::State().isPreLaunchReportDevice) sceneObject().SetActive(false);
}

// Asks no condition: whatever object carries this component is destroyed when it starts.
void EnableOnlyInDevelopment::Start() { engine::Runtime::Current().Destroy(&sceneObject()); }

}  // namespace game

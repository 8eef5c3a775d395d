#pragma once
// The main menu ("UI_MENU"): prepares the menu when its scene starts and owns Play, the one way
// from the menu into the game. Play runs its gates in a fixed order - the age check (waited for at
// most 5 s, once per menu), ads consent, a pending cloud-restore offer, then local saves present
// or not, with a bounded wait for the cloud check on mobile - and hands over to the load-game or
// the new-character scene. It also answers the buttons of the menu's own dialogs and opens the
// settings from the settings key.
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/input/InputMapping.h"
#include "session/StartupWorkCoordinator.h"
#include "types/CustomScene.h"

namespace game {

class EuConsentScript;
class ATTConsentScript;
class SettingsWindowFlow;

class MainMenuScript : public engine::Component {
 public:
  static constexpr float AGE_CHECK_WAIT_SECONDS = 5.0f;
  static constexpr float CLOUD_CHECK_WAIT_SECONDS = 10.0f;
  static constexpr float CLOUD_CHECK_POLL_SECONDS = 0.5f;
  static constexpr float HAND_OVER_FADE_SECONDS = 1.5f;
  // Launch time below which the booster's offline time is reset.
  static constexpr float BOOSTER_RESET_LAUNCH_SECONDS = 30.0f;

  // ---- Scene references (editor data) ----
  engine::Ref<engine::SceneObject> cloudSaveRecoverDialog;
  engine::Ref<engine::SceneObject> obbNotLoadedDialog, obbNotLoadedRestartDialog;
  engine::Ref<engine::SceneObject> cloudSaveGoogleButton, adMediationTestButton;
  engine::Ref<engine::SceneObject> exitDialog, settingsDialog;
  engine::Ref<SettingsWindowFlow> settingsWindowFlow;
  engine::Ref<engine::SceneObject> localizationDialog, privacyPolicyDialog, iosAttConsentDialog,
      leaderboardAndroidTutorialDialog, euConsentDialog, menuButtonsDialog, creditsDialog;
  engine::Ref<engine::SceneObject> waitingForCloudCheckDialog;
  engine::Ref<engine::SceneObject> season2FirstVisitDialog;
  engine::Ref<engine::SceneObject> crossPromoPanel, crossPromoDialog;
  bool toCloudDialogFromPlay = false;
  std::string newGameScene = CustomScene::UI_NEW_CHARACTER;
  std::string loadGameScene = CustomScene::UI_LOAD_CHARACTER;
  std::string nextScene;
  engine::Ref<EuConsentScript> euConsentScript;
  // The platform consent form is the ads service's own (MenuAdsConsent).
  engine::Ref<ATTConsentScript> attConsentScript;
  bool playInProgress = false;
  bool waitingForAgeCheck = false;
  bool ageCheckWaitGaveUp = false;
  platform::InputPlayer* input = nullptr;
  bool enableScenePreload = true;
  float preloadDelaySeconds = 0.25f;
  std::shared_ptr<engine::AsyncOperation> preloadOp;
  std::string preloadedSceneName;
  // After this instant the season notice is no longer shown: 2026-05-01 00:00:00 UTC.
  static constexpr std::int64_t SEASON_2_NOTICE_HIDE_AFTER_UNIX_SECONDS = 1777593600;
  bool crossPromoFirstGameVisit = false;
  StartupWorkCoordinator::Ticket startupMenuTicket;

  // ---- Operations ----
  void Play() { Play(true); }
  void Play(bool clicked);
  void PlayScriptWaitForForeground();
  void CancelCloudDialog();
  void GoToLoadGameScene();
  void GoToNewGameScene();
  void ConsentConfirmed();
  void ConsentDenied();
  void ShowConsentOptionsMenu();
  void ExitGame();
  // The expansion-file dialogs' button: asks for the storage permission (a refusal opens the
  // application's system settings, a dismissed prompt asks once more), then hides both dialogs.
  void RequestExternalStoragePermission();
  static constexpr const char* EXTERNAL_STORAGE_PERMISSION = "android.permission.READ_EXTERNAL_STORAGE";
  void RestartApplication();
  bool IsRemoteConfigEnabled(const std::string& key, bool defaultValue);
  void ThrowError();
  // Once per install on a developer build, signed in with the developer account.
  void ResetPrefsForDevelopment();
  bool ShouldWaitForCloudSaveCheck();
  static bool IsCloudSignInPendingOrExpected();
  // Privileges of the developer account exist only in a developer build.
  static bool DevelopmentPrivilegesAllowed();

  // Whether the menu is loaded once in this run (the desktop's first-show fade).
  static bool LoadedOnce();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PlayGated(bool clicked);
  bool AdsConsentGate();
  void OpenCloudRestoreDialog();
  void HandOver(const std::string& scene, const std::string& reason, bool fade);
  void StartPreload(const std::string& scene);
  void ApplyTextureQuality();
  void ShowSeason2NoticeOnce();
  void SetUpCrossPromo();
  void RefreshCrossPromo();
  bool AnyDialogShown() const;
  engine::Routine CompleteStartupTicketNextFrame();
  engine::Routine AgeWait(bool clicked);
  engine::Routine CloudWait();
  engine::Routine ForegroundWait();
  engine::Routine PreloadAfterDelay(std::string scene);
  engine::EventToken crossPromoToken_ = 0;
  bool crossPromoSubscribed_ = false;
};

}  // namespace game

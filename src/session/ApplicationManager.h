#pragma once
// A component of the main-menu scene that sets the application-wide switches when the menu
// starts (engine log, screen sleep, running in the background, vertical sync and frame-rate
// target), tells whether the game runs on a store pre-launch test device, shows the update and
// developer-information dialogs when remote configuration asks for them, and gives the back key
// its menu meaning: close every open closable dialog, or open the exit dialog when none is open.
#include "engine/Engine.h"

namespace game {

class NewUpdateAvailableDialog;
class DeveloperInfoDialog;
class RemoteConfigManager;

class ApplicationManager : public engine::Component {
 public:
  ApplicationManager() = default;

  // Flags of the running game; a new runtime starts with them cleared.
  struct RuntimeState {
    // Read throughout the game to keep ads, purchases, analytics, reports and links quiet.
    bool isPreLaunchReportDevice = false;
    // Set by the in-game menu's exit; the hero then skips its pause and quit saves.
    bool isExitCloudSaveAlreadyDone = false;
  };
  // The current runtime's; raises std::logic_error while none is current.
  static RuntimeState& State();

  bool runInBackground = true;
  bool editorAnalyticsEnabled = false;
  // Dialogs and buttons set in the editor; unset ones are skipped.
  engine::Ref<engine::SceneObject> exitDialog;
  engine::Ref<NewUpdateAvailableDialog> newUpdateDialog;
  engine::Ref<DeveloperInfoDialog> developerInfoDialog;
  engine::Ref<engine::SceneObject> cloudSaveRecoverDialog, obbNotLoadedDialog, obbNotLoadedRestartDialog,
      settingsDialog, actionMappingDialog, creditsDialog, localizationDialog, privacyPolicyDialog, feedbackDialog,
      leaderboardAndroidTutorialDialog, season2FirstVisitDialog, crossPromoDialog;
  engine::Ref<engine::SceneObject> euConsentDialog;  // the consent dialog's object
  engine::Ref<engine::SceneObject> discordButton, youtubeButton, twitterButton, facebookButton, steamButton;
  engine::Ref<RemoteConfigManager> remoteConfigManager;
  bool escapePressed = false;

  static void SetVsync();
  void InitTime();
  engine::Routine CheckNewUpdateAvailable();
  void ExitGame();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void HandleBackKey();
};

// Deactivates its own object on a pre-launch test device.
class PreLaunchDeviceDisableObject : public engine::Component {
 protected:
  void Awake() override;
};

// Destroys its own object before its first frame (development-only objects).
class EnableOnlyInDevelopment : public engine::Component {
 protected:
  void Start() override;
};

// Marks the build's player object; no fields or behaviour.
class BuildPlayer : public engine::Component {};

// An empty type; nothing uses it.
struct PreloadSigningAlias {};

}  // namespace game

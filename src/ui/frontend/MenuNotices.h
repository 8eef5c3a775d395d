#pragma once
// Small components of the front-end scenes: the link button and the internet-required notice it
// falls back on, the menu's cloud-restore button, the load window's failed-load notices, an object
// that survives scene loads until a listed scene, and the menu music's placeholder.
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace game {

class OpenBrowserScript : public engine::Component {
 public:
  static constexpr float NOTICE_SECONDS = 3.0f;
  std::string url;
  engine::Ref<engine::SceneObject> internetRequiredDialog;

  void OpenUrl();
  bool OpenUrlIfOnline();
  void OpenUrlIfOnlineButtonClick() { OpenUrlIfOnline(); }
  void HideInternetRequiredDialog();
  // The links opened in the system browser (the stand-in of the platform's browser).
  std::vector<std::string> openedUrls;

 protected:
  void Start() override;
};

// Shows its notice for 3 s when the device is offline.
class InternetRequiredScript : public engine::Component {
 public:
  void ShowDialog();
  void HideDialog();
};

// The menu's button that offers the cloud restore.
class UICloudRecoveryButton : public engine::Component {
 public:
  static constexpr float CHECK_SECONDS = 0.1f;
  engine::Ref<engine::SceneObject> cloudRecoveryButton;

 protected:
  void Start() override;

 private:
  engine::Routine Watch();
};

// The load window's notices of a failed load, shown once when the scene starts.
class UILoadSaveFailedDialog : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> loadingFailedDialog, loadingFailedHardcoreCharacterDialog;

 protected:
  void Start() override;
};

// One instance survives scene loads; it goes once one of the listed scenes is active.
class SingletonScript : public engine::Component {
 public:
  std::vector<std::string> destroyScriptInScenes;
  static SingletonScript* Instance();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

// Hides `object` after `seconds` of real time on the scheduler's slow loop, unless it is gone.
void HideLater(engine::SceneObject& object, float seconds);

}  // namespace game

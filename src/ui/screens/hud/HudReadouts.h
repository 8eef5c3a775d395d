#pragma once
// Small HUD read-outs: the frame-rate read-out the player can switch on in the settings, the
// count of logged errors, the developer test button whose long press switches the cheat mode, and
// the portrait of the hero's class.
#include <cfloat>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

class GuiManager;

class LogViewer;

class HUDFPS : public engine::Component {
 public:
  static constexpr engine::Color kGreen{0, 1, 0, 1};
  static constexpr engine::Color kRed{1, 0, 0, 1};
  static constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};

  engine::Ref<engine::ui::Text> currentFPS, minFPS;
  float waitAtStart = 3.0f;
  float frequency = 0.5f;
  bool refreshSettings = false;
  float startupTimer = 0.0f;
  bool started = false;
  bool appPaused = false;
  bool showFps = false;
  float accumTime = 0.0f;
  int frames = 0;
  float minimumFPS = FLT_MAX;
  engine::Color currentColor{1, 1, 1, 1};

  void LoadShowFps();
  // The colour band of a rate: green from 25, red above 10, yellow at 10 or less.
  static engine::Color BandColor(float rate);

 protected:
  void OnEnable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override { appPaused = paused; }

 private:
  void Clear();
};

class CheatButtonScript : public engine::Component {
 public:
  static constexpr float kLongPressSeconds = 1.0f;

  engine::Ref<engine::SceneObject> cheatButton, testPanel;
  float startClickTime = 0.0f;
  // Whether a long press may switch the cheat mode: only a developer build with the cheat menu on.
  bool cheatToggleAllowed = DeveloperBuildWithCheatMenu();

  void PointerDown();
  void PointerUp();
  void ToggleButtons();
  static bool DeveloperBuildWithCheatMenu();

 protected:
  void Start() override;
};

// The number of errors the in-game log viewer counted.
class ErrorCounterScript : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> errorCount;
  engine::Ref<LogViewer> logViewer;  // taken from the scene when unset

  void ShowCount();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FindViewer();
  engine::EventToken token_ = 0;
  bool listening_ = false;
};

class AvatarSwitcherScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> rangerImage, mageImage, wardenImage;

 protected:
  void Start() override;
};

// The HUD's small read-outs under `hud`: the frame rate (the interface owner's counter), the error
// count of the log viewer and the developer test button with its hidden panel.
void AddHudReadouts(GuiManager& gui, engine::SceneObject& hud);

}  // namespace game

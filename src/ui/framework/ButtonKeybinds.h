#pragma once
// Keys, the gamepad's confirm and cancel actions and the Escape key operate a screen's buttons
// as a click would, honouring the button's own event trigger when it has one. The escape
// bindings form a stack as dialogs open and close: only the one enabled last answers.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "platform/input/KeyCode.h"

namespace platform {
class InputPlayer;
}

namespace game {

class UINavigationManager;

// The press step of the keybinds: the trigger's entries of that kind (a release also runs its
// click entries), or without a trigger the button's click on release.
void InvokeButtonPress(engine::ui::Button* button, engine::ui::EventTrigger* trigger,
                       engine::ui::EventTriggerType type);

// One press of the key clicks once, however long it is held.
class ButtonClickOnInput : public engine::Component {
 public:
  platform::KeyCode keyCode = platform::KeyCode::Escape;
  engine::Ref<engine::ui::Button> buttonToClick;
  bool keyPressed = false;

 protected:
  void Update() override;
};

class ButtonClickKeybind : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> myButton;
  engine::Ref<engine::ui::EventTrigger> myEventTrigger;
  platform::KeyCode primaryKey = platform::KeyCode::None;
  platform::KeyCode secondaryKey = platform::KeyCode::None;
  bool isButtonPressed = false;

 protected:
  void Start() override;
  void Update() override;
};

// The confirm action on a button while the gamepad does not drive a focus cursor of its own.
class ButtonConfirmKeybind : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> myButton;
  engine::Ref<engine::ui::EventTrigger> myEventTrigger;
  platform::InputPlayer* input = nullptr;
  engine::Ref<UINavigationManager> navigation;
  bool isButtonPressed = false;

 protected:
  void Start() override;
  void Update() override;
};

class ButtonEscapeKeybind : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> myButton;
  engine::Ref<engine::ui::EventTrigger> myEventTrigger;
  platform::InputPlayer* input = nullptr;
  engine::Ref<UINavigationManager> navigation;
  bool initialized = false;
  engine::Ref<ButtonEscapeKeybind> originalButtonEscapeKeybind;

 protected:
  void Start() override { Initialize(); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Initialize();
};

class GuiManager;
class MultiAdManager;

// The device's back key in the gameplay scene: closes the open sheet or pause menu, and on the
// bare HUD of a running game opens the pause menu.
class AndroidBackButton : public engine::Component {
 public:
  engine::Ref<GuiManager> guiManager;
  engine::Ref<MultiAdManager> adManager;
  platform::InputPlayer* input = nullptr;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game

#include "ui/framework/ButtonKeybinds.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "foundation/AudioManager.h"
#include "online/monetization/MultiAdManager.h"
#include "platform/input/InputMapping.h"
#include "player/InputManager.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameManager.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

using engine::ui::EventTriggerType;

namespace {

bool KeyEdge(platform::KeyCode key, bool down) {
  if (key == platform::KeyCode::None) return false;
  if (AutoTestVirtualActions::IsEnabled())
    return down ? AutoTestVirtualActions::GetKeyDown(key) : AutoTestVirtualActions::GetKeyUp(key);
  platform::InputSystem* system = platform::InputSystem::Find();
  if (!system) return false;
  const int id = platform::KeyId(key);
  return down ? system->keyboard().GetButtonDownById(id) : system->keyboard().GetButtonUpById(id);
}

bool KeyHeld(platform::KeyCode key) {
  if (key == platform::KeyCode::None) return false;
  if (AutoTestVirtualActions::IsEnabled()) return AutoTestVirtualActions::GetKey(key);
  platform::InputSystem* system = platform::InputSystem::Find();
  return system && system->keyboard().GetButtonById(platform::KeyId(key));
}

// The event system submits its focused object itself: a confirm binding pressing its button as
// well would press a second one (or the same one twice) for one key.
bool EventSystemTakesSubmit() {
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  const engine::SceneObject* focused = events ? events->currentSelectedGameObject() : nullptr;
  return focused && focused->IsAlive() && focused->activeInHierarchy();
}

// A click binding on the same button whose key is held presses it already (a key bound to the
// confirm action too).
bool ClickBindingHeld(const engine::ui::Button& button) {
  const auto* keys = button.sceneObject().GetComponent<ButtonClickKeybind>();
  return keys && (KeyHeld(keys->primaryKey) || KeyHeld(keys->secondaryKey));
}

// Live, active in the scene and taking input.
bool Operable(const engine::ui::Button* button) {
  return button && button->sceneObject().activeInHierarchy() && button->IsInteractable();
}

platform::InputPlayer* PlayerZero() {
  platform::InputSystem* system = platform::InputSystem::Find();
  return system && system->isReady() ? system->GetPlayer(0) : nullptr;
}

UINavigationManager* Navigation() {
  return UINavigationManager::IsInstanceSet() ? &UINavigationManager::Instance() : nullptr;
}

void PlayCancelSound() {
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().PlayCursorSound("UI_CANCEL", false);
}

}  // namespace

void InvokeButtonPress(engine::ui::Button* button, engine::ui::EventTrigger* trigger, EventTriggerType type) {
  if (trigger) {
    for (const engine::ui::EventTrigger::Entry& entry : trigger->triggers) {
      const bool matches = entry.eventID == type ||
                           (type == EventTriggerType::PointerUp && entry.eventID == EventTriggerType::PointerClick);
      if (!matches) continue;
      engine::ui::PointerEventData data;
      entry.Invoke(&data);
    }
    return;
  }
  if (type == EventTriggerType::PointerUp && button) button->onClick.Raise();
}

// ---- A key clicks a button ----

void ButtonClickOnInput::Update() {
  if (KeyEdge(keyCode, true) && !keyPressed) {
    keyPressed = true;
    if (engine::ui::Button* button = buttonToClick.Get()) button->onClick.Raise();
  }
  if (KeyEdge(keyCode, false)) keyPressed = false;
}

void ButtonClickKeybind::Start() {
  myButton = GetComponent<engine::ui::Button>();
  myEventTrigger = GetComponent<engine::ui::EventTrigger>();
}

void ButtonClickKeybind::Update() {
  if (!Operable(myButton.Get())) return;
  const bool down = KeyEdge(primaryKey, true) || KeyEdge(secondaryKey, true);
  const bool up = KeyEdge(primaryKey, false) || KeyEdge(secondaryKey, false);
  if (down && !isButtonPressed) {
    InvokeButtonPress(myButton.Get(), myEventTrigger.Get(), EventTriggerType::PointerDown);
    isButtonPressed = true;
  }
  if (up && isButtonPressed) {
    InvokeButtonPress(myButton.Get(), myEventTrigger.Get(), EventTriggerType::PointerUp);
    isButtonPressed = false;
  }
}

// ---- Confirm ----

void ButtonConfirmKeybind::Start() {
  myButton = GetComponent<engine::ui::Button>();
  myEventTrigger = GetComponent<engine::ui::EventTrigger>();
  navigation = Navigation();
}

void ButtonConfirmKeybind::Update() {
  platform::InputSystem* system = platform::InputSystem::Find();
  if (!system || !system->isReady()) {
    input = nullptr;
    isButtonPressed = false;
    return;
  }
  if (!input) input = system->GetPlayer(0);
  if (!navigation) navigation = Navigation();
  UINavigationManager* nav = navigation.Get();
  engine::ui::Button* button = myButton.Get();
  // Under gamepad menu navigation the manager confirms itself; a focused object or a click
  // binding's key takes the press instead, so that one press never clicks twice.
  if (!input || !nav || UINavigationManager::IsMenuNavigationPossible() || !Operable(button) ||
      !nav->IsSelectable(button, true) || EventSystemTakesSubmit() || ClickBindingHeld(*button))
    return;
  const bool down = AutoTestVirtualActions::GetButtonDown(input, "UISubmit");
  const bool up = AutoTestVirtualActions::GetButtonUp(input, "UISubmit");
  if (down && !isButtonPressed && !nav->IsSelectableActive()) {
    InvokeButtonPress(button, myEventTrigger.Get(), EventTriggerType::PointerDown);
    isButtonPressed = true;
    if (!up) return;
  }
  // While an element is held in selection mode the press stays open.
  if (up && isButtonPressed && !nav->IsSelectableActive()) {
    InvokeButtonPress(button, myEventTrigger.Get(), EventTriggerType::PointerUp);
    isButtonPressed = false;
  }
}

// ---- Escape ----

void ButtonEscapeKeybind::Initialize() {
  if (initialized) return;
  initialized = true;
  myButton = GetComponent<engine::ui::Button>();
  myEventTrigger = GetComponent<engine::ui::EventTrigger>();
  input = PlayerZero();
  navigation = Navigation();
}

void ButtonEscapeKeybind::OnEnable() {
  Initialize();
  if (!navigation) navigation = Navigation();
  UINavigationManager* nav = navigation.Get();
  if (!nav || nav->lastButtonEscapeKeybind.Get() == this) return;
  originalButtonEscapeKeybind = dynamic_cast<ButtonEscapeKeybind*>(nav->lastButtonEscapeKeybind.Get());
  nav->lastButtonEscapeKeybind = this;
}

void ButtonEscapeKeybind::OnDisable() {
  UINavigationManager* nav = navigation.Get();
  if (nav && nav->lastButtonEscapeKeybind.Get() == this)
    nav->lastButtonEscapeKeybind = originalButtonEscapeKeybind.Get();
}

void ButtonEscapeKeybind::Update() {
  if (!input) input = PlayerZero();
  UINavigationManager* nav = navigation.Get();
  engine::ui::Button* button = myButton.Get();
  if (!Operable(button) || !nav || nav->lastButtonEscapeKeybind.Get() != this) return;
  if (!InputManager::WasCancelActionDown(input) || nav->IsSelectableActive() || nav->IsDialogCancelForbidden()) return;
  engine::Log::Info("Escape done", this);
  PlayCancelSound();
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  engine::SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  // Cancel while typing ends the typing; the dialog stays.
  if (selected && selected->GetComponent<engine::ui::InputField>()) {
    events->SetSelectedGameObject(nullptr);
    InputManager::EnableUIControllerMap(false);
    return;
  }
  InvokeButtonPress(button, myEventTrigger.Get(), EventTriggerType::PointerUp);
}

// ---- Back key ----

void AndroidBackButton::Start() {
  if (GameManager::IsInstanceSet() && GuiManager::IsInstanceSet()) guiManager = &GuiManager::Instance();
  if (MultiAdManager::IsInstanceSet()) adManager = &MultiAdManager::Instance();
  input = PlayerZero();
}

// An open dialog or settings page whose escape binding answers the cancel action (or has just
// answered it) takes the press: the back key must not also close the menu beneath it.
bool EscapeBindingAnswers() {
  if (!UINavigationManager::IsInstanceSet()) return false;
  const UINavigationManager& nav = UINavigationManager::Instance();
  if (nav.IsDialogCancelForbidden()) return true;
  const auto* binding = dynamic_cast<const ButtonEscapeKeybind*>(nav.lastButtonEscapeKeybind.Get());
  const engine::ui::Button* button = binding ? binding->myButton.Get() : nullptr;
  return binding && binding->enabled() && Operable(button);
}

void AndroidBackButton::Update() {
  GuiManager* gui = guiManager.Get();
  if (!input) input = PlayerZero();
  if (!gui || !InputManager::WasCancelActionDown(input) || EscapeBindingAnswers()) return;
  PlayCancelSound();
  UISwitchMenu* tabs = gui->characterTabs.Get();
  if (!tabs) return;
  const bool sheetOpen = tabs->IsCharacterSheetShown();
  // A rewarded ad that paid out while the sheet is open leaves it to the reward's own dialog.
  if (const MultiAdManager* ads = adManager.Get(); sheetOpen && ads && ads->WasRewardReceived()) return;
  if (sheetOpen) tabs->HideCharacterSheet();
  UIIngameMenu* pauseMenu = tabs->gameMenu.Get();
  if (pauseMenu && pauseMenu->sceneObject().activeSelf()) {
    tabs->HideIngameMenu();
    return;
  }
  if (!sheetOpen && !GameManager::IsGamePaused()) tabs->ShowIngameMenu();
}

}  // namespace game

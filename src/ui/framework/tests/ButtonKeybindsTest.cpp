// Keys and the confirm and cancel actions pressing buttons: one click per key press, the event
// trigger's entries in place of the click, presses kept open across an inactive button, the
// confirm left to the navigation manager under a gamepad, and the escape bindings as a stack.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "ui/framework/ButtonKeybinds.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace {

using engine::ui::EventTriggerType;
using game::AutoTestVirtualActions;
using platform::KeyCode;

// One sixteenth of a second is exact in binary floating point, so summed frame times pick up no
// rounding error.
constexpr float kFrame = 0.0625f;

// A small world with an event system and a navigation manager. The runtime is declared first
// because the references after it are initialised from it. The virtual actions are switched on and
// off through static calls, so the destructor must disable them or they would stay on for the next
// test.
struct KeyWorld {
  engine::Runtime rt;
  engine::ui::EventSystem& events = rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
  game::UINavigationManager& nav = rt.CreateObject("Navigation").AddComponent<game::UINavigationManager>();
  KeyWorld() { AutoTestVirtualActions::Enable(); }
  ~KeyWorld() { AutoTestVirtualActions::Disable(); }
  void Step(int frames = 1) { rt.StepFrames(frames, kFrame); }
  engine::ui::Button& Button(const std::string& name, int& clicks) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.AddComponent<engine::ui::RectTransform>();
    auto& button = o.AddComponent<engine::ui::Button>();
    // The caller's counter is captured by reference, so it must outlive the last click the button
    // can receive.
    button.onClick.Add([&clicks] { ++clicks; });
    return button;
  }
  // One frame down and one frame up, so that code reacting to the press and code reacting to the
  // release each get a frame to see it.
  void Tap(KeyCode key) {
    AutoTestVirtualActions::SetKey(key, true);
    Step();
    AutoTestVirtualActions::SetKey(key, false);
    Step();
  }
  void Press(const char* action) {
    AutoTestVirtualActions::SetButton(action, true);
    Step();
    AutoTestVirtualActions::SetButton(action, false);
    Step();
  }
};

TEST(ButtonKeys, AHeldKeyClicksOnceAndATriggerTakesThePlaceOfTheClick) {
  KeyWorld w;
  int clicks = 0;
  engine::ui::Button& button = w.Button("Close", clicks);
  auto& onInput = button.sceneObject().AddComponent<game::ButtonClickOnInput>();
  onInput.keyCode = KeyCode::Escape;
  onInput.buttonToClick = &button;
  AutoTestVirtualActions::SetKey(KeyCode::Escape, true);
  // Five frames with the key held still give one click: the change of the key counts, not its
  // state.
  w.Step(5);
  EXPECT_EQ(clicks, 1);
  AutoTestVirtualActions::SetKey(KeyCode::Escape, false);
  w.Step();
  w.Tap(KeyCode::Escape);
  EXPECT_EQ(clicks, 2);

  // A keybind on a button whose trigger has a click entry and no release entry: the entry runs
  // on release and the button's own click does not.
  int triggerClicks = 0, downs = 0;
  // Shares the counter with the first button, so its staying at 2 further down proves that this
  // button's own click didn't run.
  engine::ui::Button& other = w.Button("Buy", clicks);
  auto& trigger = other.sceneObject().AddComponent<engine::ui::EventTrigger>();
  trigger.triggers.push_back({EventTriggerType::PointerClick, {[&](auto*) { ++triggerClicks; }}});
  trigger.triggers.push_back({EventTriggerType::PointerDown, {[&](auto*) { ++downs; }}});
  auto& keybind = other.sceneObject().AddComponent<game::ButtonClickKeybind>();
  keybind.primaryKey = KeyCode::Return;
  keybind.secondaryKey = KeyCode::Space;
  w.Step();
  AutoTestVirtualActions::SetKey(KeyCode::Space, true);
  w.Step();
  // The press entry runs as the key goes down, while the click entry waits for the release.
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(triggerClicks, 0);
  AutoTestVirtualActions::SetKey(KeyCode::Space, false);
  w.Step();
  EXPECT_EQ(triggerClicks, 1);
  EXPECT_EQ(clicks, 2);

  // A press begun while the button worked is not released while it is inactive.
  AutoTestVirtualActions::SetKey(KeyCode::Return, true);
  w.Step();
  other.sceneObject().SetActive(false);
  AutoTestVirtualActions::SetKey(KeyCode::Return, false);
  w.Step();
  EXPECT_EQ(triggerClicks, 1);
  // The release came while the object was inactive, so the press is still recorded as open and the
  // click entry hasn't run a second time.
  EXPECT_TRUE(keybind.isButtonPressed);
  // Active again but not interactable: a whole tap must add no press. The two counted are Space
  // and the first Return.
  other.interactable = false;
  other.sceneObject().SetActive(true);
  w.Tap(KeyCode::Return);
  EXPECT_EQ(downs, 2);  // the one press before
}

TEST(ButtonKeys, ConfirmPressesTheButtonOnlyWhileTheGamepadDoesNotDriveTheMenus) {
  struct Case {
    const char* name;
    bool gamepadMenus;
    int clicks;
  } cases[] = {{"mouse and keyboard", false, 1}, {"gamepad navigation", true, 0}};
  for (const Case& c : cases) {
    // A fresh world for each case, so the pad connected in one can't affect another.
    KeyWorld w;
    if (c.gamepadMenus) platform::InputSystem::Get().ConnectJoystick("Pad");
    int clicks = 0;
    engine::ui::Button& ok = w.Button("Ok", clicks);
    ok.sceneObject().AddComponent<game::ButtonConfirmKeybind>();
    w.Step(3);
    w.Press("UISubmit");
    // The same confirm gives one click without a pad and none with one; the case's name tells
    // which of them failed.
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

TEST(ButtonKeys, EscapeBindingsStackAndCancelWhileTypingOnlyEndsTheTyping) {
  KeyWorld w;
  int firstClicks = 0, secondClicks = 0;
  engine::ui::Button& first = w.Button("First Close", firstClicks);
  first.sceneObject().AddComponent<game::ButtonEscapeKeybind>();
  // Stepping before the second button exists makes the first binding clearly the older one.
  w.Step(2);
  engine::ui::Button& second = w.Button("Second Close", secondClicks);
  second.sceneObject().AddComponent<game::ButtonEscapeKeybind>();
  w.Step(2);
  w.Press("UICancel");
  // The newest binding alone takes the cancel; the older one beneath it hears nothing.
  EXPECT_EQ(secondClicks, 1);
  EXPECT_EQ(firstClicks, 0);
  // Deactivating the newer button takes its binding off the stack, so the next cancel reaches the
  // first button.
  second.sceneObject().SetActive(false);
  w.Press("UICancel");
  EXPECT_EQ(firstClicks, 1);

  engine::SceneObject& field = w.rt.CreateObject("Name");
  field.AddComponent<engine::ui::RectTransform>();
  field.AddComponent<engine::ui::InputField>();
  // With a text field selected, cancel only clears the selection, and the first button's count
  // stays at 1.
  w.events.SetSelectedGameObject(&field);
  w.Press("UICancel");
  EXPECT_EQ(firstClicks, 1);
  EXPECT_EQ(w.events.currentSelectedGameObject(), nullptr);

  // The selection is already empty here, so the unchanged count below comes from the forbidden
  // cancel and not from the typing rule.
  w.nav.SetDialogCancelForbidden(true);  // an editor holds the cancel
  w.Step(2);
  w.Press("UICancel");
  EXPECT_EQ(firstClicks, 1);
}

TEST(BackKey, OnTheBareHudItOpensThePauseMenuAndWithTheMenuOpenItClosesIt) {
  KeyWorld w;
  w.rt.CreateObject("Game").AddComponent<game::GameManager>();
  auto& gui = w.rt.CreateObject("Gui").AddComponent<game::GuiManager>();
  auto& tabs = w.rt.CreateObject("Tabs").AddComponent<game::UISwitchMenu>();
  engine::SceneObject& pauseMenu = w.rt.CreateObject("PauseMenu");
  // Starts inactive, so finding it active after the first cancel shows that the press opened it.
  pauseMenu.SetActive(false);
  gui.characterTabs = &tabs;
  tabs.gameMenu = &pauseMenu.AddComponent<game::UIIngameMenu>();
  w.rt.CreateObject("Back").AddComponent<game::AndroidBackButton>();
  w.Step(2);
  w.rt.SetTimeScale(1.1f);  // in play
  w.Press("UICancel");
  EXPECT_TRUE(pauseMenu.activeSelf());
  EXPECT_TRUE(game::GameManager::IsGamePaused());
  // The same action now closes the menu, and the pause has to end along with it.
  w.Press("UICancel");
  EXPECT_FALSE(pauseMenu.activeSelf());
  EXPECT_FALSE(game::GameManager::IsGamePaused());
}

}  // namespace

// The on-screen keyboard: capitals for the first letter, keys that keep their case, cancel that
// closes only the keyboard and on release, the focus kept on the keys, and the field given the
// focus back after closing.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/input/InputMapping.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/framework/VirtualKeyboard.h"

namespace {

using game::AutoTestVirtualActions;
using game::KeyboardButtonController;

// At 1/16 s a frame, a wait of 0.1 s takes two frames, so the four frames stepped after a close
// cover one frame plus that wait.
constexpr float kFrame = 0.0625f;

// The runtime comes first because the other members are created through it, and it is destroyed
// last. Widget may be called from a member initialiser since it uses only the runtime.
struct KeyboardWorld {
  engine::Runtime rt;
  engine::ui::EventSystem& events = rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
  game::UINavigationManager& nav = rt.CreateObject("Navigation").AddComponent<game::UINavigationManager>();
  game::UINavigationInputField& field = Widget<game::UINavigationInputField>("Name");
  game::VirtualKeyboard& keyboard = rt.CreateObject("Keyboard").AddComponent<game::VirtualKeyboard>();
  engine::SceneObject& panel = rt.CreateObject("Panel");
  KeyboardButtonController* letter = nullptr;
  KeyboardButtonController* del = nullptr;

  KeyboardWorld() {
    AutoTestVirtualActions::Enable();
    platform::InputSystem::Get().ConnectJoystick("Pad");
    panel.transform().SetParent(&keyboard.transform(), false);
    // The panel is off before any key is made, so the keys start hidden and the keyboard starts
    // closed.
    panel.SetActive(false);
    letter = &Key("q", true);
    del = &Key("Del", false);
    // The keyboard's references are set before the first frame is stepped, so its first update
    // already finds its panel and field.
    keyboard.keyboard = &panel;
    keyboard.inputField = &field;
    Step(4);
  }
  // The virtual actions are switched by static calls and not held by this object, so they must be
  // turned off here or they would stay on for the next test.
  ~KeyboardWorld() { AutoTestVirtualActions::Disable(); }
  template <class W>
  W& Widget(const std::string& name) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.AddComponent<engine::ui::RectTransform>();
    return o.AddComponent<W>();
  }
  KeyboardButtonController& Key(const std::string& label, bool switchCase) {
    engine::SceneObject& o = rt.CreateObject("Key " + label);
    // Being under the inactive panel before its components are added, a key cannot wake until the
    // panel is shown, and by then its text and case flag are set.
    o.transform().SetParent(&panel.transform(), false);
    o.AddComponent<engine::ui::RectTransform>();
    o.AddComponent<engine::ui::Button>();
    auto& text = o.AddComponent<engine::ui::Text>();
    text.text = label;
    auto& key = o.AddComponent<KeyboardButtonController>();
    key.containerText = &text;
    key.switchCasePossible = switchCase;
    return key;
  }
  void Step(int frames = 1) { rt.StepFrames(frames, kFrame); }
  std::string Label(const KeyboardButtonController* key) const { return key->containerText->text; }
};

TEST(VirtualKeyboard, TheFirstLetterIsACapitalAndDeletingItBringsCapitalsBack) {
  {
    // The inner block ends this world before the next one is built. Otherwise two runtimes would
    // overlap, and this destructor would turn off the virtual actions the second world had
    // enabled.
    KeyboardWorld w;
    w.keyboard.ShowKeyboard();
    EXPECT_TRUE(w.keyboard.IsKeyboardVisible());
    EXPECT_EQ(w.Label(w.letter), "Q");
    EXPECT_EQ(w.Label(w.del), "Del");  // a function key keeps its case
    // The key types its label as shown, a capital, and the labels then drop to small letters
    // because the field is no longer empty.
    w.letter->AddLetter();
    EXPECT_EQ(w.field.text, "Q");
    EXPECT_EQ(w.Label(w.letter), "q");
    w.letter->AddLetter();
    w.letter->PressSpace();
    EXPECT_EQ(w.field.text, "Qq ");
    // Two deletions turn "Qq " into "Q". Text is left, so the keys stay small; only the third
    // deletion, which empties the field, brings the capitals back.
    w.del->DeleteLetter();
    w.del->DeleteLetter();
    EXPECT_EQ(w.Label(w.letter), "q");
    w.del->DeleteLetter();
    EXPECT_EQ(w.field.text, "");
    EXPECT_EQ(w.Label(w.letter), "Q");
    // This makes the keys small while the field is empty, so the capitals seen afterwards must
    // come from the deletion.
    w.keyboard.SwitchCase();
    w.del->DeleteLetter();  // nothing to delete: capitals again
    EXPECT_EQ(w.field.text, "");
    EXPECT_EQ(w.Label(w.letter), "Q");
  }
  KeyboardWorld named;
  named.field.text = "Hero";
  named.keyboard.ShowKeyboard();
  EXPECT_EQ(named.Label(named.letter), "q");
}

TEST(VirtualKeyboard, CancelClosesOnlyTheKeyboardOnReleaseAndTheFieldGetsTheFocusBack) {
  KeyboardWorld w;
  w.keyboard.ShowKeyboard();
  w.Step();
  EXPECT_TRUE(w.nav.IsDialogCancelForbidden());
  // Focus wandering off the keys comes back to the focus key.
  w.events.SetSelectedGameObject(&w.field.sceneObject());
  w.Step(2);
  EXPECT_EQ(w.events.currentSelectedGameObject(), &w.letter->sceneObject());

  // The virtual button stays held until it is set to false, so press and release fall on separate
  // frames and can be checked apart.
  AutoTestVirtualActions::SetButton("UICancel", true);
  w.Step();
  EXPECT_TRUE(w.keyboard.IsKeyboardVisible());   // not on the press
  EXPECT_TRUE(w.nav.IsDialogCancelForbidden());  // the dialog around it stays
  AutoTestVirtualActions::SetButton("UICancel", false);
  w.Step();
  EXPECT_FALSE(w.keyboard.IsKeyboardVisible());
  // The flag is up while the focus is on its way back to the field, and comes down once the field
  // has it.
  EXPECT_TRUE(w.nav.preventUpdateNavigationInitialSetting);
  w.Step(4);  // a frame, then 0.1 s
  EXPECT_EQ(w.events.currentSelectedGameObject(), &w.field.sceneObject());
  EXPECT_FALSE(w.nav.preventUpdateNavigationInitialSetting);
  EXPECT_FALSE(w.nav.IsDialogCancelForbidden());
  EXPECT_FALSE(w.field.readOnly);

  // Closing a closed keyboard only deactivates its panel.
  w.events.SetSelectedGameObject(nullptr);
  w.keyboard.HideKeyboard();
  w.Step(4);
  EXPECT_EQ(w.events.currentSelectedGameObject(), nullptr);
  EXPECT_FALSE(w.nav.preventUpdateNavigationInitialSetting);
}

TEST(VirtualKeyboard, AGamepadSubmitOnTheFieldOpensIt) {
  KeyboardWorld w;
  w.events.SetSelectedGameObject(&w.field.sceneObject());
  w.field.OnSubmit();
  w.Step();
  // The field is read-only while the on-screen keyboard is open; closing the keyboard lifts this,
  // as the cancel test checks.
  EXPECT_TRUE(w.field.readOnly);
  EXPECT_TRUE(w.keyboard.IsKeyboardVisible());
}

}  // namespace

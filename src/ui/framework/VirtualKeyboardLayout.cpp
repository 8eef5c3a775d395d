#include "ui/framework/VirtualKeyboardLayout.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/framework/VirtualKeyboard.h"
#include "ui/screens/LayoutHelpers.h"

namespace game {

using layout::Child;

namespace {

// A key: its button, its border and fill, its label, and what a press does.
KeyboardButtonController& Key(engine::SceneObject& keys, const std::string& label,
                              std::function<void(KeyboardButtonController&)> press) {
  engine::SceneObject& o = Child(keys, "Key " + label, false);
  KeyboardButtonController& key = o.AddComponent<KeyboardButtonController>();
  key.containerBorderImage = &o.AddComponent<engine::ui::Image>();
  key.containerFillImage = &Child(o, "Fill").AddComponent<engine::ui::Image>();
  key.containerText = &Child(o, "Label").AddComponent<engine::ui::Text>();
  key.containerText->text = label;
  const engine::Ref<KeyboardButtonController> ref(&key);
  o.AddComponent<UINavigationButton>().onClick.Add([ref, press = std::move(press)] {
    if (KeyboardButtonController* k = ref.Get()) press(*k);
  });
  o.SetActive(true);
  return key;
}

}  // namespace

VirtualKeyboard& AddVirtualKeyboard(engine::SceneObject& parent, UINavigationInputField& field) {
  engine::SceneObject& root = Child(parent, "VirtualKeyboard", false);
  root.AddComponent<ColorDataStore>();
  // The keyboard comes up with the object, after its keys: it gathers them then.
  VirtualKeyboard& keyboard = root.AddComponent<VirtualKeyboard>();
  engine::SceneObject& keys = Child(root, "Keys", false);
  keyboard.keyboard = &keys;
  keyboard.inputField = &field;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    Key(keys, std::string(1, letter), [](KeyboardButtonController& k) { k.AddLetter(); });
  // The action keys keep their labels whatever the case.
  Key(keys, "Space", [](KeyboardButtonController& k) { k.PressSpace(); }).switchCasePossible = false;
  Key(keys, "Delete", [](KeyboardButtonController& k) { k.DeleteLetter(); }).switchCasePossible = false;
  Key(keys, "Done", [](KeyboardButtonController& k) { k.SubmitWord(); }).switchCasePossible = false;
  const engine::Ref<VirtualKeyboard> keyboardRef(&keyboard);
  Key(keys, "Shift", [keyboardRef](KeyboardButtonController&) {
    if (VirtualKeyboard* k = keyboardRef.Get()) k->SwitchCase();
  }).switchCasePossible = false;
  root.SetActive(true);
  return keyboard;
}

}  // namespace game

#include "ui/framework/VirtualKeyboardLayout.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/framework/VirtualKeyboard.h"
#include "ui/framework/LayoutHelpers.h"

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

// Four rows of keys in a width of ten: the letters in order, Delete two keys wide after Z, then
// Shift and Done two wide about a Space six wide.
void PlaceKeys(engine::SceneObject& root, engine::SceneObject& keys) {
  layout::RectOf(root).SetSize({kVirtualKeyboardWidth, kVirtualKeyboardHeight});
  layout::Place(keys, {0, 0, kVirtualKeyboardWidth, kVirtualKeyboardHeight});
  constexpr float kGap = 8.0f, kRows = 4.0f;
  const float unit = (kVirtualKeyboardWidth - 9.0f * kGap) / 10.0f;
  const float height = (kVirtualKeyboardHeight - (kRows - 1.0f) * kGap) / kRows;
  const auto put = [&](const std::string& label, int row, int column, int span) {
    if (engine::SceneObject* key = layout::FindPath(keys, ("Key " + label).c_str()))
      layout::Place(*key, {static_cast<float>(column) * (unit + kGap), static_cast<float>(row) * (height + kGap),
                           static_cast<float>(span) * unit + static_cast<float>(span - 1) * kGap, height});
  };
  for (int i = 0; i < 26; ++i) put(std::string(1, static_cast<char>('A' + i)), i / 10, i % 10, 1);
  put("Delete", 2, 6, 2);
  put("Shift", 3, 0, 2);
  put("Space", 3, 2, 6);
  put("Done", 3, 8, 2);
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
  PlaceKeys(root, keys);
  root.SetActive(true);
  return keyboard;
}

}  // namespace game

#pragma once
// The on-screen keyboard as a screen holds it: a hidden panel of key buttons (the letters A to Z,
// space, delete, a case switch and done) that writes into one text field, with the key colours
// published when the panel is created.
#include "engine/Engine.h"

namespace game {

class UINavigationInputField;
class VirtualKeyboard;

// Under `parent`: "VirtualKeyboard" with its panel "Keys" (hidden) of keys "Key A" ... "Key Z",
// "Key Space", "Key Delete", "Key Shift" and "Key Done", writing into `field`; the field's submit
// under a gamepad opens it. The panel is `kVirtualKeyboardWidth` x `kVirtualKeyboardHeight`
// canvas units, its keys in four rows (A to J, K to T, U to Z with Delete, Shift Space Done);
// the screen places it. Answers the keyboard.
inline constexpr float kVirtualKeyboardWidth = 1160.0f;
inline constexpr float kVirtualKeyboardHeight = 280.0f;
VirtualKeyboard& AddVirtualKeyboard(engine::SceneObject& parent, UINavigationInputField& field);

}  // namespace game

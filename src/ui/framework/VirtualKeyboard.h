#pragma once
// The on-screen keyboard for a player who drives the menus with a gamepad: a panel of key
// buttons the gamepad walks and presses, writing into a text field. Cancel closes only the
// keyboard (on release), and the field gets the focus back afterwards.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class SceneObject;
}
namespace platform {
class InputPlayer;
}

namespace game {

class KeyboardButtonController;
class UINavigationInputField;

class VirtualKeyboard : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> keyboard;
  std::vector<engine::Ref<KeyboardButtonController>> buttons;
  engine::Ref<engine::SceneObject> originalSelectedButton;
  bool autoSetFirstLetterUpper = true;
  bool uppercaseCharacters = false;
  engine::Ref<UINavigationInputField> inputField;
  platform::InputPlayer* input = nullptr;

  void ShowKeyboard();
  // Harmless on a closed keyboard: it only deactivates the panel then.
  void HideKeyboard();
  bool IsKeyboardVisible() const;
  void AddLetter(const std::string& letter);
  void DeleteLetter();
  void SubmitWord();
  void SwitchCase() { SwitchCaseTo(!uppercaseCharacters); }
  void SwitchCaseTo(bool upper);
  void RefreshButtons();
  // The keyboard of the loaded scenes that writes into `field`, or none.
  static VirtualKeyboard* For(const UINavigationInputField& field);

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool IsKey(const engine::SceneObject* object) const;
  engine::Routine RestoreField();
};

class KeyboardButtonController : public engine::Component {
 public:
  engine::Ref<VirtualKeyboard> virtualKeyboard;
  engine::Ref<engine::ui::Image> containerBorderImage;
  engine::Ref<engine::ui::Image> containerFillImage;
  engine::Ref<engine::ui::Image> containerIcon;
  engine::Ref<engine::ui::Text> containerText;
  engine::Ref<engine::ui::Text> containerActionText;
  bool switchCasePossible = true;

  // Click handlers of the key's button.
  void AddLetter();
  void PressSpace();
  void PressEnter();
  void DeleteLetter();
  void SubmitWord();

  void SwitchCase(bool uppercase);
  void SetContainerBorderColor(engine::Color color);
  void SetContainerFillColor(engine::Color color);
  void SetContainerTextColor(engine::Color color);
  void SetContainerActionTextColor(engine::Color color);

 protected:
  void OnEnable() override;
  void Start() override;
};

// Publishes the keys' colours when created.
class ColorDataStore : public engine::Component {
 public:
  engine::Color _borderColor = engine::Color::white();
  engine::Color _fillColor = engine::Color::black();
  engine::Color _textColor = engine::Color::white();
  engine::Color _actionTextColor = engine::Color::white();

  static engine::Color borderColor();
  static engine::Color fillColor();
  static engine::Color textColor();
  static engine::Color actionTextColor();

 protected:
  void Awake() override;
};

}  // namespace game

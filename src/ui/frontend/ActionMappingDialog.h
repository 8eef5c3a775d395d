#pragma once
// The action-mapping page of the settings flow: opens the input package's remapping screen over
// player 0's saved bindings, saves them when the page is left, and offers the gamepad's
// confirm/cancel swap while a gamepad is in use.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "platform/input/InputMapping.h"
#include "platform/input/RemappingScreen.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class SettingsWindowLink;
class ActionMappingRow;
class ButtonEscapeKeybind;

class ActionMappingDialog : public engine::Component {
 public:
  engine::Ref<platform::RemappingScreen> controlMapper;
  engine::Ref<engine::ui::Toggle> confirmSwapToggle;
  platform::InputPlayer* input = nullptr;
  engine::Ref<platform::MappingStore> userDataStore;
  bool navigationCloseInProgress = false;
  engine::Ref<SettingsWindowLink> windowLink;
  // One row per remappable action, kept showing that action's current bindings while the page is
  // open (a binding changed on the remapping screen shows in the next frame).
  std::vector<engine::Ref<ActionMappingRow>> rows;
  // The page's back on Escape: held off while the remapping screen waits for a key, whose
  // Escape ends the wait instead.
  engine::Ref<ButtonEscapeKeybind> backEscape;

  // The gameplay actions a player may bind anew, in the page's order.
  static const std::vector<const char*>& RemappableActions();
  // How a binding reads on the page: "W", "Space", "Mouse 1", "Button 3", "Axis 1".
  static std::string BindingText(const platform::ActionElementMap& binding);
  void RefreshRows();
  // A binding's place on a row pressed: the remapping screen waits for the key or gamepad
  // button that takes it; the place reads "..." meanwhile.
  void Rebind(const std::string& action, platform::ControllerType type);

  void ShowDialog();
  void HideDialog() { CloseForNavigation(); }
  // False when a close is already under way.
  bool CloseForNavigation();
  void LoadActionMapping();
  void SaveActionMapping();
  void OnMapperScreenClosed();
  void OnConfirmSwapToggleChanged(bool newValue);
  void OnControllerConnectionChanged(const platform::ControllerStatusChangedEventArgs& args);
  void UpdateConfirmSwapToggleVisibility();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void HidePage();
  engine::EventToken mapperClosedToken_ = 0, connectedToken_ = 0, disconnectedToken_ = 0;
};

// One row of the page: an action's keyboard and gamepad bindings as text and glyph, laid out by
// the scene.
class ActionMappingRow : public engine::Component {
 public:
  std::string action;  // the input package's action the row shows
  platform::InputPlayer* input = nullptr;
  engine::Ref<engine::ui::Text> keyboardMappingText, joystickMappingText;
  engine::Ref<engine::ui::Image> keyboardGlyph, joystickGlyph;
};

}  // namespace game

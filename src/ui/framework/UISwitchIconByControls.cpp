/*
 * Shows either the keyboard and mouse icon or the controller icon. The choice is made on enabling
 * and again whenever a controller connects or disconnects, through listeners held until the
 * component is disabled.
 */
#include "ui/framework/UISwitchIconByControls.h"

#include "engine/core/SceneObject.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/input/InputMapping.h"
#include "ui/framework/JoystickUIButtonSwapper.h"

namespace game {

void UISwitchIconByControls::RefreshIcons() {
  platform::InputSystem* system = platform::InputSystem::Find();
  const bool ready = system && system->isReady();
  if (ready && !player) player = system->GetPlayer(0);
  // Off the desktop edition the controller icon always shows. On desktop the keyboard icon shows
  // unless the input system is ready and yields an allowed joystick.
  bool keyboardMouse = CustomPlatformUtils::IsPCVersion();
  if (keyboardMouse && ready) keyboardMouse = !ControlRemapWindowExtension::GetFirstAllowedJoystick(player);
  if (engine::SceneObject* icon = iconForKeyboardMouse.Get()) icon->SetActive(keyboardMouse);
  if (engine::SceneObject* icon = iconForController.Get()) icon->SetActive(!keyboardMouse);
}

void UISwitchIconByControls::OnEnable() {
  platform::InputSystem* system = platform::InputSystem::Find();
  if (system && system->isReady()) {
    connected_ = system->ControllerConnectedEvent.Add([this](const auto&) { RefreshIcons(); });
    disconnected_ = system->ControllerDisconnectedEvent.Add([this](const auto&) { RefreshIcons(); });
  }
  // Runs even without listeners, and catches controller changes that happened while the component
  // was disabled.
  RefreshIcons();
}

void UISwitchIconByControls::OnDisable() {
  if (platform::InputSystem* system = platform::InputSystem::Find()) {
    if (connected_) system->ControllerConnectedEvent.Remove(connected_);
    if (disconnected_) system->ControllerDisconnectedEvent.Remove(disconnected_);
  }
  // Zero marks a listener as not held, so a second disable removes nothing.
  connected_ = disconnected_ = 0;
}

}  // namespace game

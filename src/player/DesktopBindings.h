#pragma once
// The bindings of a desktop's keyboard and gamepads to the game's named actions (PlayerControls'
// names) as the input-mapping package's maps: gameplay (category 0), menus (1) and text entry (2).
// The action-mapping page's remaps edit these maps like any other. Installed once per input
// package when the game runs in a window.
namespace platform {
class InputSystem;
}

namespace game {

// Defines the actions and adds the keyboard maps to player 0 and the gamepad maps to the built-in
// ones every connected gamepad gets; a second call adds nothing.
void InstallDesktopBindings(platform::InputSystem& input);

}  // namespace game

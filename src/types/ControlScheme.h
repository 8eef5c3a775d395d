#pragma once
// The hero's control schemes: six grid schemes and two free-movement ones.
#include <string>

namespace game {

enum class ControlScheme {
  BUTTONS_STRAFING_LEFT = 1,
  BUTTONS_STRAFING_BOTTOM = 2,
  BUTTONS_STRAFING_TOP = 3,
  BUTTONS_STRAFING_RIGHT = 4,
  JOYSTICK_STRAFING_LEFT = 5,
  JOYSTICK_STRAFING_RIGHT = 6,
  JOYSTICK_STRAFING_LEFT_FREE = 7,
  JOYSTICK_MOVEMENT_LEFT_FREE = 8,
};

// The member name (analytics send it); a value that is no member prints as its number.
inline std::string ToString(ControlScheme value) {
  switch (value) {
    case ControlScheme::BUTTONS_STRAFING_LEFT: return "BUTTONS_STRAFING_LEFT";
    case ControlScheme::BUTTONS_STRAFING_BOTTOM: return "BUTTONS_STRAFING_BOTTOM";
    case ControlScheme::BUTTONS_STRAFING_TOP: return "BUTTONS_STRAFING_TOP";
    case ControlScheme::BUTTONS_STRAFING_RIGHT: return "BUTTONS_STRAFING_RIGHT";
    case ControlScheme::JOYSTICK_STRAFING_LEFT: return "JOYSTICK_STRAFING_LEFT";
    case ControlScheme::JOYSTICK_STRAFING_RIGHT: return "JOYSTICK_STRAFING_RIGHT";
    case ControlScheme::JOYSTICK_STRAFING_LEFT_FREE: return "JOYSTICK_STRAFING_LEFT_FREE";
    case ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE: return "JOYSTICK_MOVEMENT_LEFT_FREE";
  }
  return std::to_string(static_cast<int>(value));
}

}  // namespace game

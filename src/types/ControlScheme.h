#pragma once
// The hero's control schemes: six grid schemes and two free-movement ones.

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

}  // namespace game

#pragma once
// The on-screen movement buttons of the grid schemes.

namespace game {

enum class CustomButtonId {
  NONE = 0,
  FORWARD = 1,
  BACKWARD = 2,
  TURN_LEFT = 3,
  TURN_RIGHT = 4,
  STRAFE_LEFT = 5,
  STRAFE_RIGHT = 6,
};

}  // namespace game

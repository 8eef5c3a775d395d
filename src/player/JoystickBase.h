#pragma once
// On-screen joysticks and the gamepad sticks as the input wrapper reads them. So far the pressed
// states per direction, the stick vector and the sideways swipes that turn the hero; the touch
// handling that fills them joins with the HUD.
#include "engine/core/Component.h"

namespace game {

class JoystickBase : public engine::Component {
 public:
  bool verticalTopPressed = false, verticalTopPressedDown = false;
  bool verticalBottomPressed = false, verticalBottomPressedDown = false;
  bool horizontalLeftPressed = false, horizontalLeftPressedDown = false;
  bool horizontalRightPressed = false, horizontalRightPressedDown = false;
  // The stick vector, -1 to 1 per axis.
  float Horizontal = 0.0f;
  float Vertical = 0.0f;
  // The size factor the player chose for this control in the layout editor.
  float userScale = 1.0f;

  // The disable step: the stick lets go and every direction reads released.
  virtual void ReleaseJoystick() {
    verticalTopPressed = verticalTopPressedDown = verticalBottomPressed = verticalBottomPressedDown = false;
    horizontalLeftPressed = horizontalLeftPressedDown = horizontalRightPressed = horizontalRightPressedDown = false;
    Horizontal = Vertical = 0.0f;
  }
};

// A joystick whose sideways swipes turn the hero.
class SwipeTurnJoystick : public JoystickBase {
 public:
  bool turningOnHorizontal = true;
  bool swipeLeftPerformed = false;
  bool swipeRightPerformed = false;
  bool swipeConsumed = false;

  bool WasSwipeLeftPerformed() const { return swipeLeftPerformed && !swipeConsumed; }
  bool WasSwipeRightPerformed() const { return swipeRightPerformed && !swipeConsumed; }
  void ClearSwipePerformed(bool consumeSwipe) {
    if (!turningOnHorizontal) return;
    swipeLeftPerformed = swipeRightPerformed = false;
    if (consumeSwipe) swipeConsumed = true;
  }
  // A new swipe (the touch handling calls this).
  void PerformSwipe(bool right) {
    (right ? swipeRightPerformed : swipeLeftPerformed) = true;
    swipeConsumed = false;
  }
  void ReleaseJoystick() override {
    JoystickBase::ReleaseJoystick();
    swipeLeftPerformed = swipeRightPerformed = false;
  }
};

// The on-screen joystick of the grid schemes.
class GridJoystick : public SwipeTurnJoystick {};
// The gamepad's turn stick.
class TurnRealJoystick : public SwipeTurnJoystick {};
// The gamepad's movement stick.
class MoveRealJoystick : public JoystickBase {};

}  // namespace game

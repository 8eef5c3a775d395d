#pragma once
// The sheet brings a page's canvas up a frame or more after the page itself, so a list on a page
// cannot learn from its own enabling that it is drawn: it watches for the moment it comes on
// screen and lists what changed meanwhile.
#include "engine/core/Component.h"

namespace game {

// Active, and every canvas from the component's object up to the root drawn.
bool IsOnScreen(const engine::Component& component);

class OnScreenWatch {
 public:
  // True in the frame the component comes on screen (once until it leaves the screen again).
  bool CameOnScreen(const engine::Component& component) {
    const bool now = IsOnScreen(component);
    const bool came = now && !was_;
    was_ = now;
    return came;
  }
  void Forget() { was_ = false; }  // off screen for sure (the component was disabled)

 private:
  bool was_ = false;
};

}  // namespace game

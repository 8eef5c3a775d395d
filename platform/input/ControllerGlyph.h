#pragma once
// The on-screen icon of the control bound to an action. Which control and icon it shows is the
// package's business; the game decides only whether it is shown, from two flags.
#include "engine/core/Component.h"

namespace platform {

class ControllerGlyph : public engine::Component {
 public:
  bool hideForJoystick = false;
  bool hideForKeyboard = false;
  bool shown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }

 private:
  bool shown_ = true;
};

}  // namespace platform

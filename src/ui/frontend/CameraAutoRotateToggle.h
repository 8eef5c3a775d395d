#pragma once
// The player's two automatic camera rotation settings of scheme eight (in combat, when idle).
// So far the values kept for the run, on by default; the toggles in the camera settings window
// and the stored control setting join them with the settings windows.
#include "engine/core/Runtime.h"
#include "types/CustomConstants.h"

namespace game {

class CameraAutoRotateToggle {
 public:
  enum class Kind : int { InCombat = 0, WhenIdle = 1 };

  // Always on while the setting itself is switched off.
  static bool IsInCombatAutoRotateEnabled() {
    return !CustomConstants::SCHEME_EIGHT_AUTO_ROTATE_SETTING || State().inCombat;
  }
  static bool IsWhenIdleAutoRotateEnabled() {
    return !CustomConstants::SCHEME_EIGHT_AUTO_ROTATE_SETTING || State().whenIdle;
  }
  static void SetEnabled(Kind kind, bool enabled) {
    (kind == Kind::InCombat ? State().inCombat : State().whenIdle) = enabled;
  }

 private:
  struct Setting {
    explicit Setting(engine::Runtime&) {}
    bool inCombat = true;
    bool whenIdle = true;
  };
  static Setting& State() { return engine::Runtime::Current().Service<Setting>(); }
};

}  // namespace game

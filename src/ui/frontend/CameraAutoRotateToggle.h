#pragma once
// The player's two automatic camera rotation settings of scheme eight (in combat, when idle).
// So far the values kept for the run, on by default (or as the remote defaults say); the toggles
// in the camera settings window and the stored control setting join them with the settings windows.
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
  // The player's explicit choice: remote defaults no longer change it.
  static void SetEnabled(Kind kind, bool enabled) {
    Setting& s = State();
    (kind == Kind::InCombat ? s.inCombat : s.whenIdle) = enabled;
    (kind == Kind::InCombat ? s.inCombatChosen : s.whenIdleChosen) = true;
  }
  // Each setting the player made no choice on takes the effective default again (the remote
  // default, true without remote configuration), so new remote defaults take effect.
  static void RefreshDefaultsFromRemoteConfig();

 private:
  struct Setting {
    explicit Setting(engine::Runtime&) {}
    bool inCombat = true;
    bool whenIdle = true;
    bool inCombatChosen = false;
    bool whenIdleChosen = false;
  };
  static Setting& State() { return engine::Runtime::Current().Service<Setting>(); }
};

}  // namespace game

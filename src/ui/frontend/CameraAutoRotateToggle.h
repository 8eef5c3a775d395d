#pragma once
// The player's two automatic camera rotation settings (in combat, when idle), kept for the run;
// both read as on while the setting is switched off for the build. The toggle widgets and the
// stored control settings join them with the settings windows.
#include <cstdint>

#include "engine/core/Runtime.h"
#include "types/CustomConstants.h"

namespace game {

class CameraAutoRotateToggle {
 public:
  enum class Kind : std::int32_t { InCombat = 0, WhenIdle = 1 };

  static bool IsInCombatAutoRotateEnabled() {
    return !CustomConstants::SCHEME_EIGHT_AUTO_ROTATE_SETTING || State().inCombat;
  }
  static bool IsWhenIdleAutoRotateEnabled() {
    return !CustomConstants::SCHEME_EIGHT_AUTO_ROTATE_SETTING || State().whenIdle;
  }
  static void SetEnabled(Kind kind, bool on) { (kind == Kind::InCombat ? State().inCombat : State().whenIdle) = on; }

 private:
  struct Setting {
    explicit Setting(engine::Runtime&) {}
    bool inCombat = true;
    bool whenIdle = true;
  };
  static Setting& State() { return engine::Runtime::Current().Service<Setting>(); }
};

}  // namespace game

#pragma once
// The active control scheme of the gameplay scene. So far the scheme comes from the preference
// CONTROL_SCHEME (default: buttons, strafing at the bottom), and the camera hint flag that a
// restart leaves for the next start of play.
#include "types/ControlScheme.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"

namespace game {

class ControlSchemeRuntime {
 public:
  static ControlScheme GetActive() {
    const int stored = GamePrefs::LoadInt(GamePrefKey::CONTROL_SCHEME, static_cast<int>(ControlScheme::BUTTONS_STRAFING_BOTTOM));
    return stored >= 1 && stored <= 8 ? static_cast<ControlScheme>(stored) : ControlScheme::BUTTONS_STRAFING_BOTTOM;
  }
  static void RequestCameraHintAfterRestart() { cameraHintAfterRestart = true; }
  // Returns and clears the pending camera-hint flag.
  static bool ConsumeCameraHintAfterRestart() {
    const bool pending = cameraHintAfterRestart;
    cameraHintAfterRestart = false;
    return pending;
  }

 private:
  static inline bool cameraHintAfterRestart = false;
};

}  // namespace game

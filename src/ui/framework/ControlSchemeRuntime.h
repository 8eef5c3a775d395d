#pragma once
// The active control scheme of the gameplay scene. So far the scheme comes from the preference
// CONTROL_SCHEME (default: buttons, strafing at the bottom), and the camera hint flag that a
// restart leaves for the next start of play.
#include "engine/core/Runtime.h"
#include "types/ControlScheme.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"

namespace game {

class ControlSchemeRuntime {
 public:
  static constexpr ControlScheme DEFAULT_SCHEME = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  static ControlScheme GetActive() {
    const int stored = GamePrefs::LoadInt(GamePrefKey::CONTROL_SCHEME, static_cast<int>(DEFAULT_SCHEME));
    return stored >= 1 && stored <= 8 ? static_cast<ControlScheme>(stored) : DEFAULT_SCHEME;
  }
  static void RequestCameraHintAfterRestart() { State().cameraHintAfterRestart = true; }
  // Returns and clears the pending camera-hint flag.
  static bool ConsumeCameraHintAfterRestart() {
    const bool pending = State().cameraHintAfterRestart;
    State().cameraHintAfterRestart = false;
    return pending;
  }

 private:
  // A level restart keeps the flag; a new runtime starts without it.
  struct RuntimeState {
    bool cameraHintAfterRestart = false;
  };
  static RuntimeState& State() { return engine::Runtime::Current().Service<RuntimeState>(); }
};

}  // namespace game

#pragma once
// The camera sensitivity setting. So far its multiplier for camera turns, 1 at the middle
// setting, kept for the run; the slider and the stored control setting join it with the settings
// windows.
#include "engine/core/Runtime.h"

namespace game {

class CameraSensitivitySlider {
 public:
  static float SensitivityMultiplier() { return State().multiplier; }
  static void SetSensitivityMultiplier(float multiplier) { State().multiplier = multiplier; }

 private:
  struct Setting {
    explicit Setting(engine::Runtime&) {}
    float multiplier = 1.0f;
  };
  static Setting& State() { return engine::Runtime::Current().Service<Setting>(); }
};

}  // namespace game

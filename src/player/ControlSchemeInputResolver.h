#pragma once
// Rules of the control schemes. So far: which scheme targets automatically from the camera.
#include "types/ControlScheme.h"

namespace game {

class ControlSchemeInputResolver {
 public:
  ControlSchemeInputResolver() = delete;
  // Camera-centred automatic targeting: scheme 8 only.
  static bool ShouldUseCameraCenteredAutoTarget(ControlScheme scheme) {
    return scheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  }
};

}  // namespace game

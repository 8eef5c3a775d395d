#pragma once
// The camera rig's guard against clipping into walls. So far the two distances the ranged
// attacks set while they pull the camera in; the guard's own wall test comes with the camera.
#include "engine/core/Component.h"

namespace game {

class ProtectCameraFromWallClip : public engine::Component {
 public:
  // How far the camera is pulled in now (0: not at all).
  float zoomDistance = 0.0f;
  // The farthest pull.
  float maxZoomDistance = 0.0f;
};

}  // namespace game

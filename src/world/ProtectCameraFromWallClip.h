#pragma once
// The camera rig's guard against clipping into walls: each frame after the updates, when a wall
// stands on the line from the hero's head to the place the rig, the ranged attacks' zoom and the
// shakes give the camera, the camera comes in to just before that wall; it goes back out once the
// line is clear. Only its own pull is undone, so the others' moves stay theirs.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ProtectCameraFromWallClip : public engine::Component {
 public:
  // How far the camera is pulled in now (0: not at all).
  float zoomDistance = 0.0f;
  // The farthest pull.
  float maxZoomDistance = 0.0f;
  // The height above the rig's pivot the line to the camera starts from (the hero's head).
  float pivotLift = 1.0f;
  // How far in front of a wall the camera stops.
  float wallMargin = 0.2f;
  // Whether a wall pulled the camera in this frame.
  bool blocked = false;

 protected:
  void LateUpdate() override;

 private:
  engine::Vec3 pull_{};     // this guard's own move of the camera, in the rig's space
  engine::Vec3 written_{};  // the local position it last set
};

}  // namespace game

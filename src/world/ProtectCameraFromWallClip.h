#pragma once
// The camera rig's guard against clipping into walls: each frame after the updates, when a wall
// stands on the line from the hero's head to the place the rig, the ranged attacks' zoom and the
// shakes give the camera, the camera comes in to just before that wall; it goes back out once the
// line is clear. Only its own pull is undone, so the others' moves stay theirs.
//
// The bow's and the wand's draw zoom the camera in through `zoomDistance`: while it is above 0 the
// camera stands that far behind the rig (never nearer than `maxZoomDistance`); once the put-down
// sets it back to 0 the camera returns to where it stood before the zoom.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ProtectCameraFromWallClip : public engine::Component {
 public:
  // How far behind the rig the zoom puts the camera now (0: no zoom).
  float zoomDistance = 0.0f;
  // The nearest the zoom brings the camera to the rig.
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
  std::optional<engine::Vec3> zoomedFrom_;  // where the camera stood when the zoom began
  float followedZoom_ = 0.0f;               // the zoom distance it last followed
};

}  // namespace game

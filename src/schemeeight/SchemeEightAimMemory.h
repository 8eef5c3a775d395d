#pragma once
// Where the hero's last target was: a bow or wand shot with no target keeps that direction for a
// while, until the camera or the stick swings away from where they were at the recording.
#include <optional>

namespace game {

class SchemeEightAimMemory {
 public:
  bool recorded = false;
  float directionYaw = 0.0f;  // degrees, atan2(x, z)
  float cameraYaw = 0.0f;
  std::optional<float> stickYaw;  // empty: the stick was released at the recording
  float lastTime = 0.0f;

  void Record(float direction, float camera, std::optional<float> stick, float now) {
    directionYaw = direction;
    cameraYaw = camera;
    stickYaw = stick;
    lastTime = now;
    recorded = true;
  }
  void Clear() { recorded = false; }
  // The remembered yaw while it holds; a read past a limit forgets it.
  bool TryGet(float now, float currentCameraYaw, std::optional<float> currentStickYaw, float& yaw);
  // Releasing the stick never counts; pressing one released at the recording does.
  bool StickChanged(std::optional<float> currentStickYaw) const;
  // (to - from) wrapped into -180..180.
  static float DeltaAngle(float from, float to);
};

}  // namespace game

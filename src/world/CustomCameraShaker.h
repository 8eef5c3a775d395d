#pragma once
// The named camera-shake presets. So far the big-hit and big-explosion presets; the shakes of the current runtime
// are kept in order for the camera-shake package to play.
#include <vector>

namespace game {

struct CameraShake {
  float magnitude;
  float roughness;
  float fadeInTime;
  float fadeOutTime;
};

class CustomCameraShaker {
 public:
  CustomCameraShaker() = delete;

  // Magnitude 2, roughness 10, no fade-in, a fade-out of 1.
  static void BigHit() { ShakeOnce(2.0f, 10.0f, 0.0f, 1.0f); }
  // Magnitude 0.75, roughness 7, no fade-in, a fade-out of 0.25.
  static void MediumHit() { ShakeOnce(0.75f, 7.0f, 0.0f, 0.25f); }
  // Magnitude 4, roughness 14, no fade-in, a fade-out of 1.
  static void BigExplosion() { ShakeOnce(4.0f, 14.0f, 0.0f, 1.0f); }
  // Magnitude 1, roughness 7, no fade-in, a fade-out of 1.
  static void DeathLarge() { ShakeOnce(1.0f, 7.0f, 0.0f, 1.0f); }
  // Magnitude 0.5, roughness 7, no fade-in, a fade-out of 1.
  static void FootstepLarge() { ShakeOnce(0.5f, 7.0f, 0.0f, 1.0f); }
  static void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  // The shakes started in the current runtime, oldest first.
  static const std::vector<CameraShake>& Shakes();
};

}  // namespace game

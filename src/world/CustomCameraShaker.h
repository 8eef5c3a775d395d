#pragma once
// The named camera-shake presets and the game's way into the camera-shake package. Every shake
// started in the current runtime is recorded in order; it plays on the main camera when one
// exists, and is only recorded without one. With the screen-shake setting off none starts.
#include <vector>

#include "platform/camerashake/CameraShaker.h"

namespace game {

struct CameraShake {
  float magnitude;
  float roughness;
  float fadeInTime;
  float fadeOutTime;  // 0 for a sustained shake: its fade-out comes later
  bool sustained = false;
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
  // Magnitude 2.5, roughness 14, no fade-in, a fade-out of 1.
  static void BigStomp() { ShakeOnce(2.5f, 14.0f, 0.0f, 1.0f); }
  // Magnitude 2, roughness 14, no fade-in, a fade-out of 1.
  static void MediumExplosion() { ShakeOnce(2.0f, 14.0f, 0.0f, 1.0f); }
  // Magnitude 0.5, roughness 7, no fade-in, a fade-out of 0.25.
  static void TinyHit() { ShakeOnce(0.5f, 7.0f, 0.0f, 0.25f); }
  // Magnitude 0.5, roughness 7, no fade-in, a fade-out of 0.25.
  static void WeaponHit() { ShakeOnce(0.5f, 7.0f, 0.0f, 0.25f); }
  // Magnitude 1, roughness 7, no fade-in, a fade-out of 1.
  static void DeathLarge() { ShakeOnce(1.0f, 7.0f, 0.0f, 1.0f); }
  // Magnitude 0.5, roughness 7, no fade-in, a fade-out of 1.
  static void FootstepLarge() { ShakeOnce(0.5f, 7.0f, 0.0f, 1.0f); }

  // The sustained earthquake of breath attacks: magnitude 1, roughness 7, a fade-in of 0.5; the
  // caller holds the handle until StopShake.
  static platform::ShakeHandle StartMediumEarthquake() { return StartShake(1.0f, 7.0f, 0.5f); }
  // Fades the shake out over 0.1 s; an empty handle is ignored.
  static void StopShake(platform::ShakeHandle shakeInstance) { StartFadeOut(shakeInstance, 0.1f); }
  // After `initDelay` seconds the earthquake for `duration` seconds of game time, then a fade-out
  // of 1 s; runs on the scheduler, tied to no object.
  static void DoMediumEarthquakeForDuration(float initDelay, float duration);
  static void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  // Fades in and holds until faded out or stopped; an empty handle when no camera plays it.
  static platform::ShakeHandle StartShake(float magnitude, float roughness, float fadeInTime);
  static void StartFadeOut(platform::ShakeHandle handle, float fadeOutTime);
  static void Stop(platform::ShakeHandle handle);
  // The shakes started in the current runtime, oldest first.
  static const std::vector<CameraShake>& Shakes();
};

}  // namespace game

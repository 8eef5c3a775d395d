#pragma once
// Frame time of the current runtime. Scaled delta = unscaled delta x time scale; game time
// stands still while the time scale is 0; real time is readable at any moment.
#include <cstdint>

namespace engine {

struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static int frameCount();
  // UTC now and device local now, as date ticks.
  static std::int64_t UtcNowTicks();
  static std::int64_t LocalNowTicks();
};

}  // namespace engine

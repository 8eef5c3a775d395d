#pragma once
// The scene's render settings (fog and sky box), one set per runtime: a level sets them when it
// starts and the next runtime starts from the defaults.
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
 public:
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  MaterialPtr skybox;

  // The current runtime's settings.
  static RenderSettings& Current() { return Runtime::Current().Service<RenderSettings>(); }
};

}  // namespace engine

#pragma once
// Light stand-in: what the game sets on its lights (nothing is lit).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  float intensity = 1.0f;
  Color color = Color::white();
  // Bit per layer the light reaches; every layer by default.
  int cullingMask = -1;
};

}  // namespace engine

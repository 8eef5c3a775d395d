#pragma once
// Scales a canvas with the screen: at the reference resolution a canvas unit is a pixel; other
// screens scale by width, by height or a blend of both (`matchWidthOrHeight` 0 = width, 1 =
// height). Headless: plain state that screens set and tests read.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0.0f;
};

}  // namespace engine::ui

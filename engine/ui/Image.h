#pragma once
// UI image widget: a sprite drawn with a tint; a filled image draws only `fillAmount` (0 to 1) of
// itself. Headless: all are plain state that tests read.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::ui {

class Image : public Component {
 public:
  SpritePtr sprite;
  Color color = Color::white();
  float fillAmount = 1.0f;
};

}  // namespace engine::ui

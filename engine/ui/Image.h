#pragma once
// UI image widget: a sprite drawn with a tint. Headless: both are plain state that tests read.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::ui {

class Image : public Component {
 public:
  SpritePtr sprite;
  Color color = Color::white();
};

}  // namespace engine::ui

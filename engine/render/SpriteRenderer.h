#pragma once
// Draws a sprite in the world. Headless: the sprite and tint are plain state that tests read.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  SpritePtr sprite;
  Color color = Color::white();
};

}  // namespace engine

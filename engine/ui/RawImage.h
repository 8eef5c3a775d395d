#pragma once
// UI raw-image widget: a texture drawn through a rectangle of texture coordinates (0 to 1), so a
// part of the texture can fill the widget. Headless: plain state that tests read.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine::ui {

class RawImage : public Component {
 public:
  Texture2DPtr texture;
  // A camera's target shown instead of `texture` when set (what that camera draws, live).
  RenderTexturePtr renderTexture;
  Rect uvRect{0, 0, 1, 1};
  Color color = Color::white();
};

}  // namespace engine::ui

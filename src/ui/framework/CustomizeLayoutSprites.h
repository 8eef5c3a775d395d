#pragma once
// The four plain sprites the layout editor draws with, made at run time on first request and
// kept for the runtime: a filled circle, a ring, a filled box and a box outline.
#include "engine/render/Texture.h"

namespace game {

class CustomizeLayoutSprites {
 public:
  CustomizeLayoutSprites() = delete;

  static constexpr int CircleSize = 128;
  static constexpr int BoxSize = 16;

  static engine::SpritePtr FilledCircle();
  static engine::SpritePtr Ring();
  static engine::SpritePtr FilledBox();
  static engine::SpritePtr OutlineBox();

  static engine::SpritePtr MakeCircle(bool outlineOnly);
  static engine::SpritePtr MakeBox(bool outlineOnly);
};

}  // namespace game

#pragma once
// The system mouse cursor's image: a texture with its hotspot (the pixel that points), or the
// system's own arrow when none is set. Headless: the runtime keeps what was set last and how often.
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"

namespace engine::ui {

enum class CursorMode { Auto = 0, ForceSoftware = 1 };

class Cursor {
 public:
  explicit Cursor(Runtime&) {}
  static Cursor& Current() { return Runtime::Current().Service<Cursor>(); }
  static void SetCursor(Texture2DPtr texture, Vec2 hotspot, CursorMode mode) {
    Cursor& c = Current();
    c.texture = std::move(texture);
    c.hotspot = hotspot;
    c.mode = mode;
    ++c.setCount;
  }

  Texture2DPtr texture;
  Vec2 hotspot{};
  CursorMode mode = CursorMode::Auto;
  int setCount = 0;
};

}  // namespace engine::ui

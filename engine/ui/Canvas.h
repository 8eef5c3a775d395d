#pragma once
// The root of a UI tree. Canvas units times `scaleFactor` are screen pixels; the root
// rectangle's lower-left corner is the screen's pixel (0, 0). A canvas that renders through a
// camera names it in `worldCamera`. Headless: plain state.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class RectTransform;

class Canvas : public Component {
 public:
  float scaleFactor = 1.0f;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;

  // The outermost canvas above (or on) `component`'s object.
  Canvas* rootCanvas();
};

// Conversions between screen pixels and the canvas space of a rectangle (each rectangle placed in
// its parent's by its anchors and offsets, the root's centre at the origin).
struct RectTransformUtility {
  // The rectangle's centre in canvas space.
  static Vec2 CanvasPoint(const RectTransform& rect);
  // The rectangle's corners in canvas space.
  static Rect CanvasRect(const RectTransform& rect);
  static Vec2 ScreenPointOf(const RectTransform& rect, Vec2 canvasPoint);
  static Vec2 CanvasPointOfScreen(const RectTransform& rect, Vec2 screenPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* cam = nullptr);
  // The screen point as an offset from `rect`'s centre in canvas units (the scales of the
  // rectangle and its parents not undone: divide by `ScaleInCanvas` for its own units); false
  // without a canvas.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* cam,
                                                 Vec2& local);
  // How many canvas units one unit of `rect`'s own space spans: its own scale times its parents'
  // (the root's, which is the canvas's, left out).
  static Vec2 ScaleInCanvas(const RectTransform& rect);
  static float ScaleFactorOf(const RectTransform& rect);
};

}  // namespace engine::ui

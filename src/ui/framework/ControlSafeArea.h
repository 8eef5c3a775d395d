#pragma once
// The screen's safe area (the part free of notches and rounded corners) as the usable part of a
// HUD canvas and as horizontal insets. Pure functions: the canvas rectangle is in canvas units,
// the screen and the safe area in pixels from the lower left.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace game {

// Canvas units cut off at each side, and whether the safe area cuts into that side.
struct ControlSafeAreaInsets {
  float left = 0;
  float right = 0;
  bool leftShifts = false;
  bool rightShifts = false;
};

class ControlSafeArea {
 public:
  // Pixels by which a reported safe area may exceed the screen.
  static constexpr float BoundsTolerancePixels = 2.0f;

  static bool IsFinite(float f) { return std::isfinite(f); }

  // The part of `canvas` that the safe area covers; the whole canvas when the screen has no size
  // or the safe area leaves nothing on an axis.
  static engine::Rect Usable(const engine::Rect& canvas, engine::Vec2 screen, const engine::Rect& safeArea) {
    if (screen.x <= 0.0f || screen.y <= 0.0f) return canvas;
    const float xMin = std::max(canvas.x, canvas.x + canvas.width * safeArea.x / screen.x);
    const float xMax = std::min(canvas.x + canvas.width, canvas.x + canvas.width * (safeArea.x + safeArea.width) / screen.x);
    if (xMax <= xMin) return canvas;
    const float yMin = std::max(canvas.y, canvas.y + canvas.height * safeArea.y / screen.y);
    const float yMax =
        std::min(canvas.y + canvas.height, canvas.y + canvas.height * (safeArea.y + safeArea.height) / screen.y);
    if (yMax <= yMin) return canvas;
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  // Nothing unless the safe area is applied and plausible for the screen.
  static ControlSafeAreaInsets Insets(float canvasWidth, engine::Vec2 screen, const engine::Rect& safeArea,
                                      bool applied) {
    const float tolerance = BoundsTolerancePixels;
    if (screen.x <= 0 || screen.y <= 0 || !applied) return {};
    if (!IsFinite(safeArea.x) || !IsFinite(safeArea.y) || !IsFinite(safeArea.width) || !IsFinite(safeArea.height))
      return {};
    if (safeArea.x < -tolerance || safeArea.y < -tolerance || safeArea.width <= 0 || safeArea.height <= 0) return {};
    if (safeArea.x + safeArea.width > screen.x + tolerance || safeArea.y + safeArea.height > screen.y + tolerance)
      return {};
    const float l = std::clamp(safeArea.x / screen.x, 0.0f, 1.0f);
    const float r = std::clamp((safeArea.x + safeArea.width) / screen.x, 0.0f, 1.0f);
    if (l > r) return {};
    return {l * canvasWidth, (1 - r) * canvasWidth, l != 0, r != 1};
  }
};

}  // namespace game

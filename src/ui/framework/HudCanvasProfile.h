#pragma once
// The HUD canvas's scaling rule: the factor by which the canvas scaler divides the screen for a
// reference resolution and a width/height match, and the PC match by aspect.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace game {

class HudCanvasProfile {
 public:
  HudCanvasProfile() = delete;

  static constexpr float WideAspect = 16.0f / 9.0f;  // widest aspect with the default PC match

  static float PcMatch(float aspect, float defaultMatch, float ultrawideMatch) {
    return aspect > WideAspect ? ultrawideMatch : defaultMatch;
  }
  // Between the width ratio and the height ratio, geometrically, by `match`.
  static float ScaleFactor(engine::Vec2 screen, engine::Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float lw = std::log2(screen.x / reference.x);
    const float lh = std::log2(screen.y / reference.y);
    return std::exp2(lw + std::clamp(match, 0.0f, 1.0f) * (lh - lw));
  }
  static engine::Vec2 LogicalSize(engine::Vec2 screen, engine::Vec2 reference, float match) {
    const float factor = ScaleFactor(screen, reference, match);
    return {screen.x / factor, screen.y / factor};
  }
  // As above, the factor never larger than the one that fits the whole reference on the screen.
  static engine::Vec2 WholeLogicalSize(engine::Vec2 screen, engine::Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return LogicalSize(screen, reference, match);
    const float factor = std::min(ScaleFactor(screen, reference, match), std::min(screen.x / reference.x, screen.y / reference.y));
    return {screen.x / factor, screen.y / factor};
  }
};

}  // namespace game

#pragma once
// The stored place of one HUD control: which screen edge `x` counts from, the offsets in canvas
// units and the size factor (0 = not scaled).
#include <cmath>
#include <string>

#include "engine/services/JsonFields.h"

namespace game {

struct SettingPosition {
  std::string id;
  int side = 0;  // 0: x from the left edge, 1: from the right edge
  float x = 0, y = 0;
  float scale = 0;

  SettingPosition() = default;
  SettingPosition(std::string i, int s, float px, float py) : id(std::move(i)), side(s), x(px), y(py) {}
  SettingPosition(std::string i, int s, float px, float py, float sc)
      : id(std::move(i)), side(s), x(px), y(py), scale(NormalizeScale(sc)) {}

  // Two decimals, halves to even; a size of (almost) 1 stores as 0 so that unscaled stays unscaled.
  static float NormalizeScale(float value) {
    if (!(value > 0.0f) || !std::isfinite(value)) return 0.0f;
    const float rounded = static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
    if (std::fabs(rounded - 1.0f) < 0.001f) return 0.0f;
    return rounded < 10.0f ? rounded : 10.0f;
  }
  float Scale() const { return scale > 0.0f ? scale : 1.0f; }
  bool IsScaled() const { return scale > 0.0f; }
  SettingPosition Clone() const { return SettingPosition(id, side, x, y, scale); }

  JSON_FIELDS(SettingPosition, id, side, x, y, scale)
};

}  // namespace game

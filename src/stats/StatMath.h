#pragma once
// Number helpers of the stat arithmetic: float to 32-bit integer drops the fraction (toward zero,
// with the engine's explicit branch for values outside the range), and clamped ratios.
#include <cstdint>

#include "engine/core/Math.h"

namespace game {

inline std::int32_t TruncToInt(float value) { return engine::Mathf::TruncToInt(value); }

// numerator / denominator as a float, taken as 0 when negative and at most 1; 0 for a zero
// denominator (a vital with no full value is treated as empty).
inline float ClampedRatio(std::int32_t numerator, std::int32_t denominator) {
  if (denominator == 0) return 0.0f;
  const float ratio = static_cast<float>(numerator) / static_cast<float>(denominator);
  if (!(ratio > 0.0f)) return 0.0f;
  return ratio > 1.0f ? 1.0f : ratio;
}

}  // namespace game

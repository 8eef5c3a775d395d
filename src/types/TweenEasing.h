#pragma once
// Easing curves of tweens and turns. The values are stored in content, so they stay fixed.
#include <cstdint>

namespace game {

enum class TweenEasing : std::int32_t {
  Linear = 0,
  Swing = 1,
  InQuad = 2,
  OutQuad = 3,
  InOutQuad = 4,
  InCubic = 5,
  OutCubic = 6,
  InOutCubic = 7,
  InQuart = 8,
  OutQuart = 9,
  InOutQuart = 10,
  InQuint = 11,
  OutQuint = 12,
  InOutQuint = 13,
  InSine = 14,
  OutSine = 15,
  InOutSine = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
};

}  // namespace game

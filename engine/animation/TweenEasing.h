#pragma once
// The easing curves of tweens, shared by every tween runner and by the characters' turns. The
// values are stored in scene data, so they never change.
namespace engine {

enum class TweenEasing {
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

// The curve's value at progress t (clamped to 0..1): 0 at the start, 1 at the end; elastic and
// back curves overshoot in between. A value outside the table eases linearly.
float Ease(TweenEasing easing, float t);

}  // namespace engine

/*
 * Maps a tween's progress to its eased value without keeping any state between calls. Ease clamps
 * the progress first, then picks one formula by enum value; the polynomial curves share three
 * helpers that take the degree, and the bounce curves are all derived from OutBounce.
 */
#include "engine/animation/TweenEasing.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

float Pow(float v, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= v;
  return r;
}

// The polynomial family of degree n: in t^n, out 1 - (1-t)^n, in-out mirrored at the middle.
float In(float t, int n) { return Pow(t, n); }
float Out(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
// The factor 2^(n-1) makes both halves meet at 0.5: for n = 3, 4 * 0.5^3 = 0.5 on the left and 1 -
// 0.5 * 1^3 = 0.5 on the right.
float InOut(float t, int n) {
  if (t < 0.5f) return Pow(2.0f, n - 1) * Pow(t, n);
  return 1.0f - 0.5f * Pow(2.0f - 2.0f * t, n);
}

// Four parabolas of equal steepness, each shifted to its own lowest point. Since n = d * d, the
// first reaches 1 at t = 1/d. Each later offset is 1 minus the rise over half the arc's width: the
// second spans 1/d to 2/d, so 1 - n * (0.5/d)^2 = 0.75. Changing one constant alone opens gaps
// between the arcs.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Ease(TweenEasing easing, float t) {
  // The formulas below rely on this range: the circular curves would take the square root of a
  // negative number outside it, and the exact tests against 0 and 1 catch every overshot progress.
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  constexpr float back = 1.70158f, backInOut = back * 1.525f;
  switch (easing) {
    case TweenEasing::Swing: return 0.5f - std::cos(t * kPi) * 0.5f;
    case TweenEasing::InQuad: return In(t, 2);
    case TweenEasing::OutQuad: return Out(t, 2);
    case TweenEasing::InOutQuad: return InOut(t, 2);
    case TweenEasing::InCubic: return In(t, 3);
    case TweenEasing::OutCubic: return Out(t, 3);
    case TweenEasing::InOutCubic: return InOut(t, 3);
    case TweenEasing::InQuart: return In(t, 4);
    case TweenEasing::OutQuart: return Out(t, 4);
    case TweenEasing::InOutQuart: return InOut(t, 4);
    case TweenEasing::InQuint: return In(t, 5);
    case TweenEasing::OutQuint: return Out(t, 5);
    case TweenEasing::InOutQuint: return InOut(t, 5);
    case TweenEasing::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case TweenEasing::OutSine: return std::sin(t * kPi * 0.5f);
    case TweenEasing::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    // The power alone gives 2^-10, about 0.001, at t = 0, so the start is returned exactly;
    // OutExpo does the same for its end.
    case TweenEasing::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case TweenEasing::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case TweenEasing::InOutExpo:
      if (t == 0.0f || t == 1.0f) return t;
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
    case TweenEasing::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case TweenEasing::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case TweenEasing::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) * 0.5f;
    case TweenEasing::InElastic:
      if (t == 0.0f || t == 1.0f) return t;
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
    case TweenEasing::OutElastic:
      if (t == 0.0f || t == 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case TweenEasing::InOutElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      // At t = 0.5 the sine's argument is -1.125 * c, a quarter turn back, so the sine is -1 and
      // both branches give 0.5.
      const float c = 2.0f * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) * 0.5f
                      : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) * 0.5f + 1.0f;
    }
    // The two coefficients differ by 1, so the curve still ends at 1; in between it dips to about
    // -0.1 near t = 0.42.
    case TweenEasing::InBack: return (back + 1.0f) * t * t * t - back * t * t;
    case TweenEasing::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
    }
    case TweenEasing::InOutBack:
      return t < 0.5f ? (4.0f * t * t * ((backInOut + 1.0f) * 2.0f * t - backInOut)) * 0.5f
                      : ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) * ((backInOut + 1.0f) * (2.0f * t - 2.0f) + backInOut) +
                         2.0f) * 0.5f;
    // The out curve turned about the middle point. InOutBounce fits both at half size: t = 0.25
    // gives (1 - OutBounce(0.5)) * 0.5 = (1 - 0.765625) * 0.5, about 0.117.
    case TweenEasing::InBounce: return 1.0f - OutBounce(1.0f - t);
    case TweenEasing::OutBounce: return OutBounce(t);
    case TweenEasing::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    case TweenEasing::Linear:
    default: return t;
  }
}

}  // namespace engine

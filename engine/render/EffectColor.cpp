/*
 * Converts colours between RGB and HSV and uses that to give a whole effect one hue. SetEffectHue
 * walks the particle systems and then the renderers, sending each colour through WithHue, which
 * replaces the hue and converts back. Greys have no saturation, so they stay grey whatever the
 * hue.
 */
#include "engine/render/EffectColor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

ColorHSV RGBToHSV(Color c) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  const float d = max - min;
  ColorHSV out;
  out.v = max;
  out.s = max > 0.0f ? d / max : 0.0f;
  if (d <= 0.0f) return out;
  float h;
  // Adding 6 keeps the hue from going negative: (1, 0, 0.5) gives -0.5 + 6 = 5.5, and 5.5 / 6 =
  // 0.917.
  if (max == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
  else if (max == c.g) h = (c.b - c.r) / d + 2.0f;
  else h = (c.r - c.g) / d + 4.0f;
  out.h = h / 6.0f;
  return out;
}

Color HSVToRGB(ColorHSV hsv, float alpha) {
  const float h = (hsv.h - std::floor(hsv.h)) * 6.0f;
  // A tiny negative hue can round up to exactly 6 here; the remainder brings it back to sector 0,
  // red.
  const int sector = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  const float p = hsv.v * (1.0f - hsv.s);
  const float q = hsv.v * (1.0f - hsv.s * f);
  const float t = hsv.v * (1.0f - hsv.s * (1.0f - f));
  switch (sector) {
    case 0: return {hsv.v, t, p, alpha};
    case 1: return {q, hsv.v, p, alpha};
    case 2: return {p, hsv.v, t, alpha};
    case 3: return {p, q, hsv.v, alpha};
    case 4: return {t, p, hsv.v, alpha};
    default: return {hsv.v, p, q, alpha};
  }
}

namespace {
Color WithHue(Color c, float hue) {
  ColorHSV hsv = RGBToHSV(c);
  hsv.h = hue - std::floor(hue);
  return HSVToRGB(hsv, c.a);
}
}  // namespace

void SetEffectHue(SceneObject& effect, float hue) {
  for (ParticleSystem* p : effect.GetComponentsInChildren<ParticleSystem>(true))
    p->main.startColor = WithHue(p->main.startColor, hue);
  for (Renderer* r : effect.GetComponentsInChildren<Renderer>(true)) {
    if (auto* trail = dynamic_cast<TrailRenderer*>(r)) trail->color = WithHue(trail->color, hue);
    // The hue is set, not added, so a material shared by two renderers is not shifted twice.
    for (const MaterialPtr& m : r->materials())
      if (m && m->HasProperty(Material::kColor)) m->SetColor(WithHue(m->color(), hue));
  }
}

}  // namespace engine

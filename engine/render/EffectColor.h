#pragma once
// Recolouring of visual effects: an effect object and its children are shifted to another hue,
// as the effect pack's own recolouring does. Particle start colours, trail colours and the main
// colour of the renderers' own materials change hue; saturation, value and alpha stay.
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// Hue, saturation and value, each from 0 to 1.
struct ColorHSV {
  float h = 0, s = 0, v = 0;
};
ColorHSV RGBToHSV(Color c);
Color HSVToRGB(ColorHSV hsv, float alpha = 1.0f);

// Inactive children included; a hue outside 0..1 wraps.
void SetEffectHue(SceneObject& effect, float hue);

}  // namespace engine

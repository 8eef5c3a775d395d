// Recolouring an effect to another hue.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/EffectColor.h"
#include "engine/render/Render.h"

namespace {

void ExpectColor(engine::Color actual, engine::Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(EffectColor, HueRoundTripsThroughTheSixSectors) {
  // A sector is 1/6 of the hue circle. The values 0.1, 0.25, 0.4, 0.5, 0.7 and 0.9 fall in sectors
  // 0 to 5 in turn, and 0 adds the lower edge.
  for (float h : {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.7f, 0.9f}) {
    SCOPED_TRACE(h);
    const engine::Color c = engine::HSVToRGB({h, 0.8f, 0.6f}, 0.5f);
    const engine::ColorHSV back = engine::RGBToHSV(c);
    EXPECT_NEAR(back.h, h, 1e-5f);
    EXPECT_NEAR(back.s, 0.8f, 1e-5f);
    EXPECT_NEAR(back.v, 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
  }
}

TEST(EffectColor, ParticlesTrailsAndOwnMaterialsOfTheWholeEffectTakeTheHue) {
  engine::Runtime rt;
  auto& effect = rt.CreateObject("effect");
  auto& sparks = effect.AddComponent<engine::ParticleSystem>();
  sparks.main.startColor = {1, 0, 0, 0.5f};
  auto& child = rt.CreateObject("trail");
  child.transform().SetParent(&effect.transform(), false);
  // The child is inactive on purpose: the recolouring has to reach inactive parts too.
  child.SetActive(false);
  auto& trail = child.AddComponent<engine::TrailRenderer>();
  trail.color = {0.5f, 0, 0, 1};
  auto& mesh = effect.AddComponent<engine::MeshRenderer>();
  mesh.SetSharedMaterial(engine::Material::Create("glow"));
  mesh.material()->SetColor({1, 1, 1, 1});
  // A third of the circle is green. Only the hue changes: the sparks keep their alpha of 0.5 and
  // the trail its brightness of 0.5.
  engine::SetEffectHue(effect, 1.0f / 3.0f);
  ExpectColor(sparks.main.startColor, {0, 1, 0, 0.5f});
  ExpectColor(trail.color, {0, 0.5f, 0, 1});
  // White has no hue to shift.
  ExpectColor(mesh.material()->color(), {1, 1, 1, 1});
  // Hues wrap around: 1.5 counts as 0.5, which is cyan.
  engine::SetEffectHue(effect, 1.5f);
  ExpectColor(sparks.main.startColor, {0, 1, 1, 0.5f});
}

}  // namespace

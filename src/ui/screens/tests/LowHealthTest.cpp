// The low-health vignette: its softness follows the health share with its tween delay, fades back
// above 75 % and is never shown in the recording modes.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "session/GameData.h"
#include "stats/Health.h"
#include "stats/tests/StatTestScene.h"
#include "ui/screens/combat/LowHealthScript.h"
#include "world/MobilePostProcessing.h"

namespace game {
namespace {

// Each test builds its own scene with one hero, a post-processing effect and the low-health script
// bound to it, so no tween or health value carries over. A test sets the hero's health, steps
// frames of 0.05 s and reads the vignette's switch, colour and softness back from the effect.
// Waiting times are therefore counted in frames: seven of them make 0.35 s.
constexpr float kFrame = 0.05f;

struct VignetteScene {
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  MobilePostProcessing* effect = nullptr;
  LowHealthScript* low = nullptr;

  VignetteScene() {
    Frames(1);
    effect = &scene.rt.CreateObject("Camera").AddComponent<MobilePostProcessing>();
    low = &scene.rt.CreateObject("Low health").AddComponent<LowHealthScript>();
    low->postProcessing = effect;
    Frames(1);
  }
  Health& health() { return *hero.Stats()->HealthStat(); }
  void SetShare(float share) {
    // Adding 0.5 before the truncating cast rounds to the nearest point: of 130 points a share of
    // 0.72 is 93.6, and 94.1 is cut to 94.
    health().SetStatCurrentValue(static_cast<std::int32_t>(static_cast<float>(health().StatValue()) * share + 0.5f));
  }
  void Frames(int n) { scene.rt.StepFrames(n, kFrame); }
};

TEST(LowHealth, TheSoftnessFollowsTheHealthShareAfterItsTween) {
  struct Case {
    float share, softness;
  };
  for (const Case c : {Case{0.5f, 0.34f}, Case{0.2f, 0.85f}, Case{0.1f, 1.0f}, Case{0.72f, 0.0017f}}) {
    VignetteScene w;
    // With 100 points or more, rounding to a whole point shifts the share by at most 0.005.
    ASSERT_GE(w.health().StatValue(), 100);
    w.SetShare(c.share);
    EXPECT_TRUE(w.effect->Vignette);
    EXPECT_EQ(w.effect->VignetteColor, w.low->vignetteColor);
    w.Frames(3);  // 0.15 s: on the way
    EXPECT_LT(w.effect->VignetteSoftness, c.softness) << c.share;
    w.Frames(4);
    EXPECT_NEAR(w.effect->VignetteSoftness, c.softness, 0.01f) << c.share;
  }
}

TEST(LowHealth, RisingAbove75FadesBackInTwiceTheTimeThenSwitchesOff) {
  VignetteScene w;
  w.SetShare(0.4f);
  w.Frames(7);
  w.SetShare(1.0f);  // full: no regeneration event restarts the fade
  w.Frames(10);  // 0.5 s of the 0.6
  EXPECT_GT(w.effect->VignetteSoftness, w.low->startIntensity);
  EXPECT_TRUE(w.effect->Vignette);
  // Fourteen frames since the rise make 0.7 s, past the end of the 0.6 s fade.
  w.Frames(4);
  EXPECT_FLOAT_EQ(w.effect->VignetteSoftness, w.low->startIntensity);
  EXPECT_TRUE(w.effect->Vignette) << "off only at the next health event";
  w.health().TriggerCurrentValueChange();
  EXPECT_FALSE(w.effect->Vignette);
}

TEST(LowHealth, TheRecordingModesShowNoVignette) {
  for (bool video : {true, false}) {
    VignetteScene w;
    GameData& data = w.scene.rt.CreateObject("GameData").AddComponent<GameData>();
    (video ? data.videoRecordingMode : data.screenshotRecordingMode) = true;
    w.SetShare(0.1f);
    // Half a second is longer than the tween needs in the first test.
    w.Frames(10);
    EXPECT_FALSE(w.effect->Vignette);
    EXPECT_FLOAT_EQ(w.effect->VignetteSoftness, w.low->startIntensity);
  }
}

}  // namespace
}  // namespace game

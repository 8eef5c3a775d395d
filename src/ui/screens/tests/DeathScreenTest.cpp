// The death sequence on the post-processing effect: the grey-out, the black border, the text
// and what follows it: a restart, or the hardcore end dialog for a hero lost for good.
#include <gtest/gtest.h>

#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "ui/screens/combat/DeathGreyOutScript.h"
#include "ui/screens/tests/HudScene.h"
#include "world/MobilePostProcessing.h"

namespace game {
namespace {

struct DeathScene : hudtest::HeroScene {
  MobilePostProcessing* effect = nullptr;
  DeathGreyOutScript* death = nullptr;
  engine::SceneObject* hudObject = nullptr;
  engine::SceneObject* text = nullptr;

  DeathScene() {
    engine::SceneObject& camera = rt.CreateObject("Camera");
    effect = &camera.AddComponent<MobilePostProcessing>();
    effect->VignetteColor = engine::Color{1, 1, 1, 1};
    hudObject = &rt.CreateObject("HUD");
    text = &rt.CreateObject("You died");
    auto& animator = text->AddComponent<engine::Animator>();
    text->SetActive(false);
    engine::SceneObject& screen = rt.CreateObject("Death screen");
    death = &screen.AddComponent<DeathGreyOutScript>();
    death->postProcessing = effect;
    death->hud = hudObject;
    death->youDiedTextAnimator = &animator;
    death->endSaturation = 0.2f;
    Frames(1);
  }
};

TEST(DeathScreen, GreysTheCentreDarkensTheBorderAndShowsTheText) {
  DeathScene w;
  EXPECT_FALSE(w.effect->ImageFiltering);
  EXPECT_FLOAT_EQ(w.effect->Saturation, 1.0f);
  w.death->saturationIncrement = -0.08f;
  w.death->StartGreyOut();
  EXPECT_FALSE(w.hudObject->activeSelf());
  EXPECT_TRUE(w.effect->ImageFiltering);
  EXPECT_TRUE(w.effect->Vignette);
  w.Frames(9);  // 0.9 s
  EXPECT_FALSE(w.text->activeSelf());
  EXPECT_GT(w.effect->Saturation, 0.2f);
  w.Frames(2);
  EXPECT_TRUE(w.text->activeSelf());
  w.Frames(10);  // ten steps of 0.08 from 1 pass 0.2
  EXPECT_FLOAT_EQ(w.effect->Saturation, 0.2f);
  EXPECT_NE(w.effect->VignetteColor, (engine::Color{0, 0, 0, 1})) << "the border still darkens";
  w.Frames(1000);  // a step a frame at the least
  EXPECT_EQ(w.effect->VignetteColor, (engine::Color{0, 0, 0, 1}));
}

TEST(DeathScreen, AnIncrementPointingAwayEndsAtTheEndSaturationAtOnce) {
  DeathScene w;  // +0.08 from 1 never reaches 0.2 from above
  w.death->StartGreyOut();
  EXPECT_FLOAT_EQ(w.effect->Saturation, 0.2f);
}

TEST(DeathScreen, AHardcoreHeroWithoutAnAnkhGetsTheEndDialogAfterTheText) {
  struct Case {
    bool hardcore, ankhUsed, endDialog;
  };
  for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    DeathScene w;
    w.hero->hardcore = c.hardcore;
    PlayerCharacter::AnkhUsedThisDeath() = c.ankhUsed;
    w.death->StartGreyOut();
    w.death->StartGreyOut();  // a second call is ignored
    w.Frames(44);             // 4.4 s of the 4.5
    EXPECT_FALSE(w.death->hardcoreEndDialogShown);
    w.Frames(2);
    EXPECT_EQ(w.death->hardcoreEndDialogShown, c.endDialog) << c.hardcore << c.ankhUsed;
    EXPECT_FALSE(PlayerCharacter::AnkhUsedThisDeath());
    EXPECT_TRUE(w.death->deathCalled) << "kept until the scene reloads";
    PlayerCharacter::AnkhUsedThisDeath() = false;
  }
}

}  // namespace
}  // namespace game

// The HUD's bars and floor label: the energy bar's tween and number, the absorb bar's inverted
// fill and visibility, the combo read-outs in and out of combat, and the floor label.
#include <gtest/gtest.h>

#include "dungeon/LevelManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stats/Absorb.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/PlayerStats.h"
#include "ui/framework/UIProgressBar.h"
#include "ui/screens/hud/HudBars.h"
#include "ui/screens/tests/HudScene.h"

namespace {

// A bar drawing into an image, on an object of its own.
game::UIProgressBar& Bar(engine::Runtime& rt, const char* name) {
  engine::SceneObject& object = rt.CreateObject(name);
  auto& bar = object.AddComponent<game::UIProgressBar>();
  bar.m_TargetImage = &object.AddComponent<engine::ui::Image>();
  return bar;
}

// A hero with statistics (100 energy) and the HUD's bars.
struct BarScene : hudtest::HeroScene {
  game::UIEnergyBar* energyBar = nullptr;
  game::AbsorbBarScript* absorbBar = nullptr;

  // The hero gets his statistics first, and the references are set before the frame is stepped, so
  // that the bars' first frame finds both the numbers and the widgets to draw them in.
  BarScene() {
    hero->sceneObject().AddComponent<game::PlayerStats>();
    engine::SceneObject& hud = rt.CreateObject("Bars");
    energyBar = &hud.AddComponent<game::UIEnergyBar>();
    energyBar->bar = &Bar(rt, "EnergyBar");
    energyBar->value = &rt.CreateObject("EnergyValue").AddComponent<engine::ui::Text>();
    absorbBar = &hud.AddComponent<game::AbsorbBarScript>();
    absorbBar->bar = &Bar(rt, "AbsorbBar");
    absorbBar->value = &rt.CreateObject("AbsorbValue").AddComponent<engine::ui::Text>();
    Frames(1);
  }
  game::Energy& HeroEnergy() { return *hero->Stats()->EnergyStat(); }
  game::Absorb& HeroAbsorb() { return *hero->Stats()->AbsorbStat(); }
  // Read from the image, the last stop on the way from the stat through the bar, so a value that
  // never reaches the picture fails the test.
  float EnergyFill() const { return energyBar->bar->m_TargetImage->fillAmount; }
  float AbsorbFill() const { return absorbBar->bar->m_TargetImage->fillAmount; }
  bool AbsorbShown() const { return absorbBar->bar->sceneObject().activeSelf(); }
};

// The tween runs over the bar's fill times 0.2 s of real time: it runs while paused, and the
// number shows the new energy from the start.
TEST(HudEnergyBar, AChangeTweensOverTheBarsFillTimesItsDurationWhileTheNumberShowsTheEnergy) {
  struct Case {
    const char* what;
    int from, to;
    // The fill before the change sets the time: 1.0 x 0.2 s = 0.2 s is 8 frames, 0.25 x 0.2 s =
    // 0.05 s is 2.
    int framesToEnd;  // of 0.025 s
  };
  const Case cases[] = {
      {"full to half: 0.2 s", 100, 50, 8},
      {"a quarter to full: 0.05 s", 25, 100, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarScene scene;
    scene.HeroEnergy().SetStatCurrentValue(c.from);
    // In the second case the drop from 100 to 25 would itself be tweened. Switching the bar off
    // and on puts it at its start, so that only the change under test is timed.
    scene.energyBar->SetEnabled(false);
    scene.energyBar->SetEnabled(true);  // enabling sets the fill at once
    ASSERT_FLOAT_EQ(scene.EnergyFill(), static_cast<float>(c.from) / 100.0f);
    scene.rt.SetTimeScale(0.0f);
    scene.HeroEnergy().SetStatCurrentValue(c.to);
    EXPECT_EQ(scene.energyBar->value->text, std::to_string(c.to));
    // One frame short of the end: 7 x 0.025 s = 0.175 s of 0.2 s in the first case. The check is
    // for inequality because one case falls and the other rises.
    scene.Frames(c.framesToEnd - 1, 0.025f);
    EXPECT_NE(scene.EnergyFill(), static_cast<float>(c.to) / 100.0f) << "arrived early";
    EXPECT_EQ(scene.energyBar->value->text, std::to_string(c.to));
    scene.Frames(1, 0.025f);
    EXPECT_FLOAT_EQ(scene.EnergyFill(), static_cast<float>(c.to) / 100.0f);
  }
}

TEST(HudEnergyBar, FromAnEmptyBarTheNewValueShowsAtOnce) {
  BarScene scene;
  scene.HeroEnergy().SetStatCurrentValue(0);
  scene.Frames(10);
  ASSERT_FLOAT_EQ(scene.EnergyFill(), 0.0f);
  scene.HeroEnergy().SetStatCurrentValue(60);
  // The bar is at 0 by now, which makes the duration 0 x 0.2 s = 0 s, so a single frame must bring
  // it to 60 / 100.
  scene.Frames(1);
  EXPECT_FLOAT_EQ(scene.EnergyFill(), 0.6f);
  EXPECT_EQ(scene.energyBar->value->text, "60");
}

// The bar shows the spent share of the shield: drops at once, regeneration animated, hidden while
// full.
TEST(HudAbsorbBar, AHitShowsTheSpentShareAtOnceAndRegenerationIsAnimatedUntilFull) {
  BarScene scene;
  EXPECT_FALSE(scene.AbsorbShown());  // no shield points
  // This raises the maximum to 100 and the next call fills the shield up to it; the shares below
  // are taken of that 100.
  scene.HeroAbsorb().AddModifierBaseAdd(100.0f);
  scene.HeroAbsorb().SetCurrentValueToMax();
  scene.Frames(1);
  EXPECT_FALSE(scene.AbsorbShown());  // full
  // The fill is 1 - 70 / 100 = 0.3. No frame is stepped before the checks, so the change of the
  // stat alone must show the bar and set it.
  scene.HeroAbsorb().SetStatCurrentValue(70);
  EXPECT_TRUE(scene.AbsorbShown());
  EXPECT_FLOAT_EQ(scene.AbsorbFill(), 0.3f);
  EXPECT_EQ(scene.absorbBar->value->text, "70");
  scene.HeroAbsorb().SetStatCurrentValue(90);  // a rise: tweened over 0.7 s
  EXPECT_FLOAT_EQ(scene.AbsorbFill(), 0.3f);
  // The target is 1 - 90 / 100 = 0.1. After three frames the fill is still on its way down; the
  // five that follow carry it past the 0.7 s.
  scene.Frames(3);
  EXPECT_LT(scene.AbsorbFill(), 0.3f);
  EXPECT_GT(scene.AbsorbFill(), 0.1f);
  scene.Frames(5);
  EXPECT_FLOAT_EQ(scene.AbsorbFill(), 0.1f);
  scene.HeroAbsorb().SetStatCurrentValue(100);
  EXPECT_FALSE(scene.AbsorbShown());
  // Half the shield is spent again, so the bar is visible and not full, and only the hero's death
  // can hide it. The event has to follow the change of isAlive for the bar to look again.
  scene.HeroAbsorb().SetStatCurrentValue(50);
  EXPECT_TRUE(scene.AbsorbShown());
  scene.hero->isAlive = false;
  scene.hero->OnBlockStateChange.Raise(scene.hero);
  EXPECT_FALSE(scene.AbsorbShown());  // a dead hero hides it
}

TEST(HudComboPoints, TheBarAndTheMarkersShowTheComboInCombatAndClearItOutside) {
  hudtest::HeroScene scene;
  engine::SceneObject& hud = scene.rt.CreateObject("Combo");
  auto& bar = hud.AddComponent<game::MeleeComboBarScript>();
  bar.bar = &Bar(scene.rt, "ComboBar");
  auto& markers = hud.AddComponent<game::MeleeComboPointScript>();
  markers.comboPoint1 = &Bar(scene.rt, "Point1");
  markers.comboPoint2 = &Bar(scene.rt, "Point2");
  scene.Frames(1);
  auto fills = [&] {
    return std::vector<float>{bar.bar->fillAmount(), markers.comboPoint1->fillAmount(),
                              markers.comboPoint2->fillAmount()};
  };
  EXPECT_EQ(fills(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
  scene.hero->inCombat = true;
  // The bar shows points / 2, so 1 gives 0.5, while a marker is either empty or full. 3 comes
  // after 2 so that full read-outs have to go back to empty.
  const std::pair<int, std::vector<float>> steps[] = {
      {1, {0.5f, 1.0f, 0.0f}}, {2, {1.0f, 1.0f, 1.0f}}, {3, {0.0f, 0.0f, 0.0f}}};
  for (const auto& [points, expected] : steps) {
    SCOPED_TRACE(points);
    scene.hero->comboPoints = points;
    scene.hero->OnMeleeComboPointChange.Raise(scene.hero);
    EXPECT_EQ(fills(), expected);
  }
  // The last step left everything at 0. Two points fill the read-outs again, or the clearing below
  // would prove nothing.
  scene.hero->comboPoints = 2;
  scene.hero->OnMeleeComboPointChange.Raise(scene.hero);
  scene.hero->inCombat = false;
  scene.hero->OnStateChange.Raise(scene.hero);  // leaving combat
  // The hero's own count is cleared too, not just the widgets, though the test itself changed only
  // inCombat.
  EXPECT_EQ(scene.hero->comboPoints, 0);
  EXPECT_EQ(fills(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST(HudFloorLabel, TheFloorNumberTheHiddenTutorialLabelAndTheCityImage) {
  struct Case {
    game::CustomLocation location;
    game::DungeonFloor floor;
    bool labelShown, textShown, cityShown;
    const char* text;
  };
  // The text is the floor's enum value, so 7 gives "7". The tutorial switches off the whole label
  // object; the city keeps the label on and swaps its text for the image.
  const Case cases[] = {
      {game::CustomLocation::DUNGEON, static_cast<game::DungeonFloor>(7), true, true, false, "7"},
      {game::CustomLocation::DUNGEON, game::DungeonFloor::TUTORIAL, false, true, false, ""},
      {game::CustomLocation::CITY, game::DungeonFloor::NONE, true, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    hudtest::HeroScene scene;
    auto& levels = scene.rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
    levels.currentLocation = c.location;
    levels.currentFloor = c.floor;
    engine::SceneObject& object = scene.rt.CreateObject("LevelText");
    auto& label = object.AddComponent<game::LevelTextScript>();
    engine::SceneObject& text = scene.rt.CreateObject("Text");
    // The text hangs below the label, but activeSelf reads an object's own flag: in the tutorial
    // case the text still counts as shown under its hidden parent.
    text.transform().SetParent(&object.transform(), false);
    label.levelText = &text.AddComponent<engine::ui::Text>();
    label.cityImage = &scene.rt.CreateObject("CityImage");
    scene.Frames(1);
    EXPECT_EQ(object.activeSelf(), c.labelShown);
    EXPECT_EQ(text.activeSelf(), c.textShown);
    EXPECT_EQ(label.cityImage->activeSelf(), c.cityShown);
    EXPECT_EQ(label.levelText->text, c.text);
  }
}

}  // namespace

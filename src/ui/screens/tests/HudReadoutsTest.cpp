// The frame-rate read-out's bands and its worst-band minimum, its pause, and the developer test
// button's long press that only a developer build with the cheat menu honours.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/screens/HudReadouts.h"
#include "ui/screens/tests/HudScene.h"

namespace game {
namespace {

struct FpsScene : hudtest::HeroScene {
  HUDFPS* fps = nullptr;
  engine::ui::Text* current = nullptr;
  engine::ui::Text* minimum = nullptr;

  FpsScene() {
    GamePrefs::SaveBool(GamePrefKey::SHOW_FPS, true);
    engine::SceneObject& o = rt.CreateObject("FPS");
    o.SetActive(false);
    fps = &o.AddComponent<HUDFPS>();
    current = &rt.CreateObject("Current").AddComponent<engine::ui::Text>();
    minimum = &rt.CreateObject("Minimum").AddComponent<engine::ui::Text>();
    fps->currentFPS = current;
    fps->minFPS = minimum;
    o.SetActive(true);
    rt.StepFrames(31, 0.1f);  // the 3 s start-up
  }
  // One measuring interval of `count` frames over `seconds`.
  void Interval(int count, float seconds) { rt.StepFrames(count, seconds / static_cast<float>(count)); }
};

TEST(FrameRateReadout, TheBandsAndTheWorstBandMinimum) {
  FpsScene w;
  ASSERT_TRUE(w.fps->started);
  EXPECT_EQ(w.current->text, "");
  struct Step {
    int frames;
    float seconds;
    const char* current;
    engine::Color currentColor;
    const char* minimum;
    engine::Color minimumColor;
  };
  const std::vector<Step> steps = {
      {30, 0.5f, "60", HUDFPS::kGreen, "60", HUDFPS::kGreen},
      {8, 0.51f, "16", HUDFPS::kRed, "16", HUDFPS::kRed},
      {5, 0.5556f, "9", HUDFPS::kYellow, "9", HUDFPS::kRed},  // red stays the worst
      {30, 0.5f, "60", HUDFPS::kGreen, "9", HUDFPS::kRed},
  };
  for (const Step& s : steps) {
    w.Interval(s.frames, s.seconds);
    EXPECT_EQ(w.current->text, s.current);
    EXPECT_EQ(w.current->color, s.currentColor) << s.current;
    EXPECT_EQ(w.minimum->text, s.minimum);
    EXPECT_EQ(w.minimum->color, s.minimumColor) << s.current;
  }
}

TEST(FrameRateReadout, YellowWithoutRedMarksTheMinimumYellowAndAPauseEmptiesBoth) {
  FpsScene w;
  w.Interval(5, 0.5556f);
  EXPECT_EQ(w.minimum->color, HUDFPS::kYellow);
  w.rt.SetTimeScale(0.0f);
  w.Interval(10, 1.0f);
  EXPECT_EQ(w.current->text, "");
  EXPECT_EQ(w.fps->frames, 0) << "the interval does not advance while paused";
}

TEST(FrameRateReadout, TheRecordingModesAndTheSettingSwitchItOff) {
  FpsScene w;
  w.rt.CreateObject("GameData").AddComponent<GameData>().videoRecordingMode = true;
  w.fps->refreshSettings = true;
  w.Interval(30, 0.5f);
  EXPECT_FALSE(w.fps->showFps);
  EXPECT_EQ(w.current->text, "");
}

struct CheatScene : hudtest::HeroScene {
  GameData& data = rt.CreateObject("GameData").AddComponent<GameData>();
  CheatButtonScript* cheat = &rt.CreateObject("Test button").AddComponent<CheatButtonScript>();
  engine::SceneObject& panel = rt.CreateObject("Test panel");
  CheatScene() {
    cheat->testPanel = &panel;
    panel.SetActive(false);
    Frames(1);
  }
  void Hold(float seconds) {
    cheat->PointerDown();
    rt.StepFrames(10, seconds / 10.0f);
    cheat->PointerUp();
  }
};

TEST(CheatButton, OnlyALongPressInADeveloperBuildWithTheMenuSwitchesCheats) {
  struct Case {
    bool allowed;
    float held;
    bool cheats;
  };
  for (const Case c : {Case{true, 0.9f, false}, Case{true, 1.0f, true}, Case{false, 2.0f, false}}) {
    CheatScene w;
    w.cheat->cheatToggleAllowed = c.allowed;
    w.Hold(c.held);
    EXPECT_EQ(w.data.cheatsEnabled, c.cheats) << c.allowed << " " << c.held;
    EXPECT_EQ(w.panel.activeSelf(), c.cheats);
  }
}

TEST(CheatButton, ThisBuildKeepsTheToggleOffWhileTheCheatMenuIsOff) {
  if (CustomConstants::ENABLE_CHEAT_MENU) GTEST_SKIP() << "the cheat menu is on in this build";
  CheatScene w;
  EXPECT_FALSE(w.cheat->cheatToggleAllowed);
  w.Hold(1.5f);
  EXPECT_FALSE(w.data.cheatsEnabled);
}

}  // namespace
}  // namespace game

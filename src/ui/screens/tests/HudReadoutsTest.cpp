// The frame-rate read-out's bands and its worst-band minimum, its pause, the developer test
// button's long press that only a developer build with the cheat menu honours, the error count
// and the class portrait.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "online/services/LogViewer.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/screens/hud/HudReadouts.h"
#include "ui/screens/tests/HudScene.h"

namespace game {
namespace {

// Steps frames of chosen lengths, presses or log entries through small HUD scripts and reads back
// the labels and objects they were given. The read-out, the error counter and the portrait go on
// an object that is switched off first, so that their fields can be wired before activation makes
// them run. The cheat button is wired on a live object, before its first frame. Where a test runs
// several cases from a clean start it builds a new scene for each, whereas the band steps share
// one scene because the minimum has to carry over.
struct FpsScene : hudtest::HeroScene {
  HUDFPS* fps = nullptr;
  engine::ui::Text* current = nullptr;
  engine::ui::Text* minimum = nullptr;

  FpsScene() {
    // Saved before the component exists, so the read-out finds the setting on when it starts.
    GamePrefs::SaveBool(GamePrefKey::SHOW_FPS, true);
    engine::SceneObject& o = rt.CreateObject("FPS");
    o.SetActive(false);
    fps = &o.AddComponent<HUDFPS>();
    current = &rt.CreateObject("Current").AddComponent<engine::ui::Text>();
    minimum = &rt.CreateObject("Minimum").AddComponent<engine::ui::Text>();
    fps->currentFPS = current;
    fps->minFPS = minimum;
    o.SetActive(true);
    // 31 frames of 0.1 s make 3.1 s, one frame more than the start-up needs, so rounding cannot
    // leave it unfinished.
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
  // The figures are rounded: 8 / 0.51 is 15.7 and shows as 16. The minimum keeps its number and
  // its colour apart: 9 replaces 16 as the lowest number, but the colour stays at the red that 16
  // brought. The last step shows that a good interval resets neither.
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
  // The frames go on for a real second at time scale 0; the current text is cleared and no frame
  // is counted.
  w.rt.SetTimeScale(0.0f);
  w.Interval(10, 1.0f);
  EXPECT_EQ(w.current->text, "");
  EXPECT_EQ(w.fps->frames, 0) << "the interval does not advance while paused";
}

TEST(FrameRateReadout, TheRecordingModesAndTheSettingSwitchItOff) {
  FpsScene w;
  w.rt.CreateObject("GameData").AddComponent<GameData>().videoRecordingMode = true;
  // The read-out is already running, so it has to be told to read its settings again. The saved
  // preference is still on, which leaves the recording mode as the reason for switching off.
  w.fps->refreshSettings = true;
  w.Interval(30, 0.5f);
  EXPECT_FALSE(w.fps->showFps);
  EXPECT_EQ(w.current->text, "");
}

struct CheatScene : hudtest::HeroScene {
  // These members are initialised in declaration order after the base class, so the runtime they
  // use already exists.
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
    // Ten equal frames add up to the wanted time, so the script sees the press grow over several
    // updates before the release.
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
  // 0.9 s is too short and 1.0 s is just enough; 2 s do nothing without the permission.
  for (const Case c : {Case{true, 0.9f, false}, Case{true, 1.0f, true}, Case{false, 2.0f, false}}) {
    CheatScene w;
    // Overrides what the script found for this build, so the cases give the same result in any
    // build.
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

TEST(ErrorCounter, ShowsTheViewersCountAndFollowsEachError) {
  hudtest::HeroScene w;
  engine::LogCapture capture;  // keeps the expected errors off the console
  auto& viewer = w.rt.CreateObject("Log viewer").AddComponent<game::LogViewer>();
  engine::Log::Error("before the counter");
  w.Frames(1);  // the viewer stores what was logged once a frame
  engine::SceneObject& o = w.rt.CreateObject("Errors");
  o.SetActive(false);
  auto& counter = o.AddComponent<ErrorCounterScript>();
  counter.errorCount = &w.rt.CreateObject("Label").AddComponent<engine::ui::Text>();
  o.SetActive(true);
  EXPECT_EQ(counter.logViewer.Get(), &viewer);  // found in the scene
  EXPECT_EQ(counter.errorCount->text, "1");

  std::thread worker([] { engine::Log::Error("from a worker"); });
  // Joining first makes sure the worker's error is logged before the checks go on.
  worker.join();
  engine::Log::Error("on the main thread");
  EXPECT_EQ(counter.errorCount->text, "1");  // announced in the viewer's frame
  w.Frames(1);
  // One error from before plus the two new ones; the worker's counts like that of the main thread.
  EXPECT_EQ(counter.errorCount->text, "3");

  o.SetActive(false);
  // The viewer goes on counting while the label is off; switching it on again reads the total, 4,
  // without a frame.
  engine::Log::Error("while hidden");
  w.Frames(1);
  EXPECT_EQ(counter.errorCount->text, "3");
  o.SetActive(true);
  EXPECT_EQ(counter.errorCount->text, "4");

  // Without a viewer the label stays as the scene has it.
  engine::SceneObject& lone = w.rt.CreateObject("Lone");
  lone.SetActive(false);
  auto& orphan = lone.AddComponent<ErrorCounterScript>();
  orphan.errorCount = &w.rt.CreateObject("Label").AddComponent<engine::ui::Text>();
  orphan.errorCount->text = "-";
  w.rt.Destroy(&viewer.sceneObject());
  // This frame lets the destruction take effect before the second counter wakes and looks for a
  // viewer.
  w.Frames(1);
  lone.SetActive(true);
  EXPECT_EQ(orphan.errorCount->text, "-");
}

TEST(AvatarSwitcher, ShowsOnlyThePortraitOfTheHerosClass) {
  for (CharacterClass cls : {CharacterClass::RANGER, CharacterClass::MAGE, CharacterClass::WARDEN, CharacterClass::NONE}) {
    hudtest::HeroScene w;
    w.hero->characterClass = cls;
    engine::SceneObject& o = w.rt.CreateObject("Portrait");
    o.SetActive(false);
    auto& avatar = o.AddComponent<AvatarSwitcherScript>();
    engine::SceneObject* images[] = {&w.rt.CreateObject("Ranger"), &w.rt.CreateObject("Mage"), &w.rt.CreateObject("Warden")};
    avatar.rangerImage = images[0];
    avatar.mageImage = images[1];
    avatar.wardenImage = images[2];
    o.SetActive(true);
    w.Frames(1);
    // The images stand in the order of the class values, which start at 1: the mage is 2, so
    // images[1] is the one left on. With NONE all three stay on.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(images[i]->activeSelf(), cls == CharacterClass::NONE || static_cast<int>(cls) == i + 1)
          << static_cast<int>(cls) << " " << i;
  }
}

}  // namespace
}  // namespace game

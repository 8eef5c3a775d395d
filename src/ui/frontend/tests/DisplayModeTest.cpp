// The desktop display pickers: the resolution list built from the display's offers and shape,
// the stored choices, and the one call that applies a window mode with a size and refresh rate.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/services/PreferenceStore.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "session/GameData.h"
#include "ui/frontend/tests/ScratchRuntime.h"
#include "ui/frontend/UIResolutionScript.h"
#include "ui/frontend/UISettingsScript.h"
#include "ui/frontend/UIWindowModeScript.h"

namespace {

using engine::FullScreenMode;
using engine::Resolution;
using engine::ResolutionChange;
using game::UIResolutionScript;
using game::UIWindowModeScript;
using Mode = UIWindowModeScript::WindowMode;

constexpr float kFrame = 1.0f / 60.0f;

// A desktop runtime whose screen shows `native` and whose display offers `offered`.
struct Desktop : frontend_test::ScratchRuntime {
  // Sets the screen and the display to the same native size, so a test starts at the desktop
  // resolution. The pcTest flag chooses between desktop and phone behaviour. The resolution list
  // is kept for the whole run, so each case builds a Desktop of its own instead of changing the
  // offers.
  Desktop(Resolution native, std::vector<Resolution> offered, bool desktopBuild = true) {
    rt.CreateObject("GameData").AddComponent<game::GameData>().pcTest = desktopBuild;
    engine::Screen& screen = engine::Screen::Current();
    screen.width = native.width;
    screen.height = native.height;
    screen.refreshRate = native.refreshRate;
    screen.resolutions = std::move(offered);
    engine::Display& display = engine::Display::Main();
    display.systemWidth = native.width;
    display.systemHeight = native.height;
  }
  // Drops the refresh rates, for cases that are about sizes alone.
  static std::vector<std::pair<int, int>> Sizes() {
    std::vector<std::pair<int, int>> sizes;
    for (const Resolution& r : UIResolutionScript::CacheResolutions()) sizes.emplace_back(r.width, r.height);
    return sizes;
  }
  // With no change recorded this returns a default value, since back() on an empty vector is
  // undefined. A test that expects a real change then fails on the comparison.
  static ResolutionChange LastChange() {
    const auto& changes = engine::Screen::Current().changes;
    return changes.empty() ? ResolutionChange{} : changes.back();
  }
};

using Sizes = std::vector<std::pair<int, int>>;

TEST(ResolutionList, IsBuiltFromTheOffersOfTheDisplaysShape) {
  struct Case {
    const char* name;
    Resolution native;
    std::vector<Resolution> offered;
    Sizes expected;
    int defaultIndex;
  };
  // The expected sizes show the rules. With three offers of the right shape the list is just
  // those; with fewer, scaled native sizes join it. Scaled sizes are rounded down to multiples of
  // 8: 85% of 1920 x 1080 is 1632 x 918, listed as 1632 x 912. Shape is compared with some
  // tolerance: 2560 x 1080 (2.37) is kept on a 3440 x 1440 screen (2.39), while 1280 x 800 (1.60)
  // is left out on a 16:9 one.
  const std::vector<Case> cases = {
      {"wide screen offering three common sizes",
       {2560, 1440, 60},
       {{1280, 720, 60}, {1920, 1080, 60}, {2560, 1440, 60}},
       {{1280, 720}, {1920, 1080}, {2560, 1440}},
       2},
      {"ultra-wide with two sizes gets scaled native sizes",
       {3440, 1440, 100},
       {{3440, 1440, 100}, {2560, 1080, 60}},
       {{1720, 720}, {2288, 960}, {2560, 1080}, {2576, 1080}, {2920, 1224}, {3440, 1440}},
       5},
      {"sizes of another shape are left out",
       {1920, 1080, 60},
       {{1280, 800, 60}, {1280, 720, 60}, {1600, 900, 60}, {1920, 1200, 60}, {1920, 1080, 60}},
       {{1280, 720}, {1600, 900}, {1920, 1080}},
       2},
      {"a display listing nothing still gives its native size, scaled down",
       {1920, 1080, 60},
       {},
       {{1024, 576}, {1280, 720}, {1440, 808}, {1632, 912}, {1920, 1080}},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desktop d(c.native, c.offered);
    EXPECT_EQ(Desktop::Sizes(), c.expected);
    // With no index stored, the default is the last entry, which is the native size in every case
    // here.
    EXPECT_EQ(UIResolutionScript::GetSavedResolutionIndex(), c.defaultIndex);
  }
}

TEST(ResolutionList, TakesEachSizesHighestRateAndIsKeptForTheRun) {
  // The offers are unsorted and hold 1920 x 1080 twice. The list has to come out in rising size
  // with one entry for that size, at 120 Hz.
  Desktop d({2560, 1440, 144}, {{1920, 1080, 60}, {1920, 1080, 120}, {2560, 1440, 144}, {1280, 720, 60}});
  const std::vector<Resolution> expected = {{1280, 720, 60}, {1920, 1080, 120}, {2560, 1440, 144}};
  EXPECT_EQ(UIResolutionScript::CacheResolutions(), expected);
  engine::Screen::Current().resolutions.clear();  // a display change during the run keeps the first list
  EXPECT_EQ(UIResolutionScript::CacheResolutions(), expected);
}

TEST(ResolutionList, TheSavedIndexIsClampedAndStoredAtOnce) {
  Desktop d({2560, 1440, 60}, {{1280, 720, 60}, {1920, 1080, 60}, {2560, 1440, 60}});
  // The list has three entries, so the valid indices are 0 to 2: a stored 9 reads as 2, and a
  // stored -3 reads as 0.
  engine::Prefs::SetInt(UIResolutionScript::PREF_KEY, 9);
  EXPECT_EQ(UIResolutionScript::GetSavedResolutionIndex(), 2);
  engine::Prefs::SetInt(UIResolutionScript::PREF_KEY, -3);
  EXPECT_EQ(UIResolutionScript::GetSavedResolution(), (Resolution{1280, 720, 60}));

  const int saves = engine::Prefs::SaveCount();
  // The index is clamped on the way in as well: 7 is stored as 2. A save count exactly one higher
  // shows that the choice is written out immediately and only once.
  UIResolutionScript::SaveResolutionIndex(7);
  EXPECT_EQ(engine::Prefs::GetInt(UIResolutionScript::PREF_KEY), 2);
  EXPECT_EQ(engine::Prefs::SaveCount(), saves + 1);

  UIResolutionScript::SaveResolutionIndex(1);
  UIResolutionScript::LoadAndApplySavedResolution();  // selects, but leaves the screen alone
  EXPECT_EQ(UIResolutionScript::SelectedIndex(), 1);
  EXPECT_TRUE(engine::Screen::Current().changes.empty());
}

TEST(ApplyModeAtomic, PicksTheSizeAndRateThatFitTheMode) {
  struct Case {
    const char* name;
    Resolution native;
    std::vector<Resolution> offered;
    Mode mode;
    Resolution wanted;
    ResolutionChange expected;
  };
  // The 1280 x 1024 entry has a different shape from the 16:9 screens used with this list, so it
  // must not be picked even when it would fit the wanted size.
  const std::vector<Resolution> wide = {{1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 120}, {2560, 1440, 144},
                                        {1280, 1024, 75}};
  // In full screen the rate follows the desktop and not the wanted value. With 60 and 120 Hz on
  // offer, a 144 Hz desktop gets 120 and a 60 Hz desktop gets 60; if 165 is the sole offer, it is
  // taken. For an unlisted 2000 x 1300, 2560 x 1440 does not fit, so 1920 x 1080 is chosen. For
  // 1000 x 500, nothing fits, and 1280 x 720 is nearest in area.
  const std::vector<Case> cases = {
      {"full screen at a listed size", {2560, 1440, 144}, wide, Mode::Fullscreen, {1920, 1080, 60},
       {1920, 1080, FullScreenMode::ExclusiveFullScreen, 120}},
      {"full screen at an unlisted size takes the largest fitting one of the screen's shape",
       {2560, 1440, 60}, wide, Mode::Fullscreen, {2000, 1300, 60},
       {1920, 1080, FullScreenMode::ExclusiveFullScreen, 60}},
      {"full screen smaller than any listed size takes the nearest in area", {2560, 1440, 60}, wide,
       Mode::Fullscreen, {1000, 500, 60}, {1280, 720, FullScreenMode::ExclusiveFullScreen, 60}},
      {"full screen on a display listing nothing keeps the current size", {1920, 1080, 60}, {},
       Mode::Fullscreen, {1280, 720, 60}, {1920, 1080, FullScreenMode::ExclusiveFullScreen, 60}},
      {"a 144 Hz desktop at a size offered at 60 and 120 Hz", {2560, 1440, 144},
       {{2560, 1440, 144}, {1920, 1080, 60}, {1920, 1080, 120}}, Mode::Fullscreen, {1920, 1080, 144},
       {1920, 1080, FullScreenMode::ExclusiveFullScreen, 120}},
      {"a 144 Hz desktop at a size offered only at 165 Hz", {2560, 1440, 144},
       {{2560, 1440, 144}, {1920, 1080, 165}}, Mode::Fullscreen, {1920, 1080, 144},
       {1920, 1080, FullScreenMode::ExclusiveFullScreen, 165}},
      {"maximised takes the desktop size whatever is given", {2560, 1440, 144}, wide, Mode::Maximized,
       {1280, 720, 60}, {2560, 1440, FullScreenMode::FullScreenWindow, 144}},
      {"windowed takes the given size at the desktop rate", {2560, 1440, 144}, wide, Mode::Windowed,
       {1000, 700, 60}, {1000, 700, FullScreenMode::Windowed, 144}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desktop d(c.native, c.offered);
    // Both events write to one list, so the comparison below checks their order as well: applied
    // first, then preview, each raised once and carrying the mode that was asked for.
    std::vector<std::string> raised;
    auto& state = UIWindowModeScript::State();
    state.OnWindowModeChanged.Add([&raised](Mode m) { raised.push_back("applied " + std::to_string(int(m))); });
    state.OnWindowModePreviewChanged.Add([&raised](Mode m) { raised.push_back("preview " + std::to_string(int(m))); });
    UIWindowModeScript::ApplyModeAtomic(c.mode, c.wanted);
    EXPECT_EQ(Desktop::LastChange(), c.expected);
    const std::string m = std::to_string(int(c.mode));
    EXPECT_EQ(raised, (std::vector<std::string>{"applied " + m, "preview " + m}));
  }
}

TEST(ApplyModeAtomic, PhonesGetTheirScreenAsTheListAndNothingApplied) {
  // The display also offers 720 x 1600, but on a phone the list must hold the screen's own size
  // and nothing else.
  Desktop d({1080, 2400, 60}, {{1080, 2400, 60}, {720, 1600, 60}}, /*desktopBuild=*/false);
  EXPECT_EQ(UIResolutionScript::CacheResolutions(), (std::vector<Resolution>{{1080, 2400, 60}}));
  UIWindowModeScript::ApplyModeAtomic(Mode::Windowed, {1280, 720, 60});
  game::UISettingsScript::ApplySavedDisplayNow();
  EXPECT_TRUE(engine::Screen::Current().changes.empty());
}

TEST(SavedDisplay, AppliesTheStoredModeWithTheStoredSize) {
  struct Case {
    const char* name;
    int storedMode;  // -1: none stored
    ResolutionChange expected;
  };
  // Index 1, which is 1920 x 1080, is stored in every case. The first case still expects 2560 x
  // 1440, because maximised ignores the stored size.
  const std::vector<Case> cases = {
      {"nothing stored: maximised at the desktop size", -1, {2560, 1440, FullScreenMode::FullScreenWindow, 60}},
      {"full screen at the stored size", 0, {1920, 1080, FullScreenMode::ExclusiveFullScreen, 60}},
      {"windowed at the stored size", 2, {1920, 1080, FullScreenMode::Windowed, 60}},
      {"an unknown mode is a window at the stored size", 7, {1920, 1080, FullScreenMode::Windowed, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desktop d({2560, 1440, 60}, {{1280, 720, 60}, {1920, 1080, 60}, {2560, 1440, 60}});
    // For -1 the key is left unset instead of storing -1, since the two are handled differently: a
    // missing mode means maximised, while an unknown number such as 7 means windowed.
    if (c.storedMode >= 0) engine::Prefs::SetInt(UIWindowModeScript::PREF_KEY, c.storedMode);
    engine::Prefs::SetInt(UIResolutionScript::PREF_KEY, 1);
    game::UISettingsScript::ApplySavedDisplayNow();
    EXPECT_EQ(Desktop::LastChange(), c.expected);
  }
}

TEST(WindowModePicker, StepsWithWrapAroundAndFollowsTheScreen) {
  Desktop d({1920, 1080, 60}, {{1920, 1080, 60}});
  // Windowed is the last mode and Fullscreen the first, so these two steps are the ones that wrap.
  EXPECT_EQ(UIWindowModeScript::Next(Mode::Windowed), Mode::Fullscreen);
  EXPECT_EQ(UIWindowModeScript::Prev(Mode::Fullscreen), Mode::Windowed);

  auto& object = d.rt.CreateObject("ModePicker");
  // The object stays inactive until valueText is assigned, so the picker already has its label
  // when it is enabled and can show the default mode straight away.
  object.SetActive(false);
  auto& label = object.AddComponent<engine::ui::Text>();
  auto& picker = object.AddComponent<UIWindowModeScript>();
  picker.valueText = &label;
  object.SetActive(true);
  EXPECT_EQ(picker.SelectedMode(), Mode::Maximized);  // the default
  EXPECT_EQ(label.text, UIWindowModeScript::KEY_MAXIMIZED);  // no phrase table: the key itself

  picker.ArrowRight();
  EXPECT_EQ(picker.SelectedMode(), Mode::Windowed);
  EXPECT_EQ(UIWindowModeScript::GetSavedMode(), Mode::Maximized);  // a preview stores nothing
  EXPECT_TRUE(engine::Screen::Current().changes.empty());

  // Another way into exclusive full screen (the first frame sees the window and follows it).
  d.rt.StepFrames(1, kFrame);
  engine::Screen::Current().fullScreenMode = FullScreenMode::ExclusiveFullScreen;
  // The mode was changed on the screen itself, without any event, so the picker can notice it only
  // during a frame.
  d.rt.StepFrames(1, kFrame);
  EXPECT_EQ(picker.SelectedMode(), Mode::Fullscreen);
  EXPECT_EQ(label.text, UIWindowModeScript::KEY_FULLSCREEN);

  // No frame is stepped here: the picker follows an applied mode through the event, at once.
  UIWindowModeScript::ApplyModeAtomic(Mode::Windowed, {1280, 720, 60});
  EXPECT_EQ(picker.SelectedMode(), Mode::Windowed);
  object.SetActive(false);
  UIWindowModeScript::ApplyModeAtomic(Mode::Maximized, {1280, 720, 60});
  EXPECT_EQ(picker.SelectedMode(), Mode::Windowed);  // hidden: no longer listening
}

TEST(ResolutionPicker, MaximizedShowsTheDesktopSizeWithTheArrowsOff) {
  Desktop d({2560, 1440, 60}, {{1280, 720, 60}, {1920, 1080, 60}, {2560, 1440, 60}});
  // Windowed is stored so that the arrows start out enabled; maximised, the default, would switch
  // them off. Index 0 makes the picker open on the smallest size.
  engine::Prefs::SetInt(UIWindowModeScript::PREF_KEY, static_cast<int>(Mode::Windowed));
  engine::Prefs::SetInt(UIResolutionScript::PREF_KEY, 0);

  auto& object = d.rt.CreateObject("ResolutionPicker");
  object.SetActive(false);
  auto& label = object.AddComponent<engine::ui::Text>();
  auto& left = d.rt.CreateObject("Left").AddComponent<engine::ui::Button>();
  auto& right = d.rt.CreateObject("Right").AddComponent<engine::ui::Button>();
  auto& picker = object.AddComponent<UIResolutionScript>();
  picker.valueText = &label;
  picker.arrowLeftButton = &left;
  picker.arrowRightButton = &right;
  object.SetActive(true);
  EXPECT_EQ(label.text, "1280 x 720");
  EXPECT_TRUE(left.interactable);

  // With three entries the index goes from 0 back to 2 here, then to 0 and to 1 with the two steps
  // right, so wrapping is covered in both directions.
  picker.ArrowLeft();  // wraps to the last entry
  EXPECT_EQ(label.text, "2560 x 1440");
  picker.ArrowRight();
  picker.ArrowRight();
  EXPECT_EQ(label.text, "1920 x 1080");

  auto& modeObject = d.rt.CreateObject("ModePicker");
  auto& mode = modeObject.AddComponent<UIWindowModeScript>();
  // The two pickers hold no reference to each other; the resolution picker has to react to the
  // shared preview event. No frame is stepped, so the arrows and the label must change within this
  // call.
  mode.SetPreviewMode(Mode::Maximized);
  EXPECT_FALSE(left.interactable);
  EXPECT_FALSE(right.interactable);
  EXPECT_EQ(label.text, "2560 x 1440");
  mode.SetPreviewMode(Mode::Fullscreen);
  EXPECT_TRUE(right.interactable);

  // Clamped to the last of the three entries, so 40 selects index 2, while the stored index is
  // still the 0 set at the start.
  picker.SetPreviewIndex(40);
  EXPECT_EQ(UIResolutionScript::SelectedIndex(), 2);
  EXPECT_EQ(engine::Prefs::GetInt(UIResolutionScript::PREF_KEY), 0);  // previews store nothing
}

}  // namespace

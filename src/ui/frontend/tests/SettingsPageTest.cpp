// The general settings page: toggles stored at once (vertical sync and the frame limit exclude
// each other), texture and frame rate applied when the page hides, display choices applied only
// through ApplyChanges, and the recommended texture level of the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/services/PreferenceStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "platform/services/DeviceFacts.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/frontend/tests/ScratchRuntime.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/HudReadouts.h"
#include "ui/frontend/UIResolutionScript.h"
#include "ui/frontend/UISettingsScript.h"
#include "ui/frontend/UIWindowModeScript.h"

namespace {

using engine::FullScreenMode;
using game::GamePrefKey;
using game::GamePrefs;
using game::UIResolutionScript;
using game::UISettingsScript;
using game::UIWindowModeScript;
using Mode = UIWindowModeScript::WindowMode;

// A desktop runtime on a 2560 x 1440 screen with the settings page built hidden; Open shows it.
struct Page : frontend_test::ScratchRuntime {
  // These pointers refer to objects that the runtime in the base class creates, so they are valid
  // only as long as this Page lives.
  engine::SceneObject* object = nullptr;
  UISettingsScript* page = nullptr;
  engine::ui::Toggle *limitFPS = nullptr, *vsync = nullptr, *fullscreen = nullptr, *showFPS = nullptr;
  engine::ui::Slider* slider = nullptr;
  UIWindowModeScript* modePicker = nullptr;
  UIResolutionScript* resolutionPicker = nullptr;

  // With withPickers false, the page's windowMode and resolution are left unassigned, so the
  // fullscreen toggle can be tested on a page that has no pickers.
  explicit Page(bool withPickers = true) {
    rt.CreateObject("GameData").AddComponent<game::GameData>().pcTest = true;
    engine::Screen& screen = engine::Screen::Current();
    screen.width = 2560;
    screen.height = 1440;
    // The order matters: the tests pick a resolution by its index in this list, so index 0 is 1280
    // x 720 and index 1 is 1920 x 1080.
    screen.resolutions = {{1280, 720, 60}, {1920, 1080, 60}, {2560, 1440, 60}};
    engine::Display::Main().systemWidth = 2560;
    engine::Display::Main().systemHeight = 1440;

    object = &rt.CreateObject("Settings");
    // The object is switched off before the page component is added, which lets a test store
    // preferences first and have the page read them when Open activates it.
    object->SetActive(false);
    auto toggle = [this](const char* name) { return &rt.CreateObject(name).AddComponent<engine::ui::Toggle>(); };
    limitFPS = toggle("LimitFPS");
    vsync = toggle("Vsync");
    fullscreen = toggle("Fullscreen");
    showFPS = toggle("ShowFPS");
    slider = &rt.CreateObject("Textures").AddComponent<engine::ui::Slider>();
    // Whole steps up to 2 give the positions 0, 1 and 2. They run opposite to the mipmap limit:
    // position 0 means limit 2 (quarter size) and position 2 means limit 0 (full size).
    slider->maxValue = 2;
    slider->wholeNumbers = true;
    page = &object->AddComponent<UISettingsScript>();
    page->limitFPS = limitFPS;
    page->vsync = vsync;
    page->fullscreen = fullscreen;
    page->showFPS = showFPS;
    page->textureResolutionSlider = slider;
    if (withPickers) {
      // The pickers sit inside the page, so they show and hide with it.
      auto child = [this](const char* name) -> engine::SceneObject& {
        // The parent is set before the caller adds the picker component, so the picker starts out
        // under the inactive page and first becomes active with Open.
        engine::SceneObject& o = rt.CreateObject(name);
        o.transform().SetParent(&object->transform());
        return o;
      };
      modePicker = &child("ModePicker").AddComponent<UIWindowModeScript>();
      resolutionPicker = &child("ResolutionPicker").AddComponent<UIResolutionScript>();
      page->windowMode = modePicker;
      page->resolution = resolutionPicker;
    }
  }
  void Open() { object->SetActive(true); }
  void Close() { object->SetActive(false); }
  // A missing key also reads as false, so an expected false here does not prove that the key was
  // written; an expected true does.
  static bool Stored(const std::string& key) { return GamePrefs::LoadBool(key, false); }
};

// Each case starts with one option stored as on, switches the other one on, and checks both
// toggles and both stored values while the page is still open.
TEST(SettingsPage, VsyncAndTheFrameLimitExcludeEachOther) {
  struct Case {
    const char* name;
    bool limitBefore, vsyncBefore;
    // A pointer to member, because a new Page is built for each case and the table exists before
    // any of its toggles do.
    engine::ui::Toggle* Page::*switched;
    bool limitAfter, vsyncAfter;
  };
  const std::vector<Case> cases = {
      {"vsync on turns the limit off", true, false, &Page::vsync, false, true},
      {"the limit on turns vsync off", false, true, &Page::limitFPS, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page p;
    // Both preferences are written between building the page and opening it; the check after Open
    // shows that the toggle took the stored value rather than its own default.
    GamePrefs::SaveBool(GamePrefKey::LIMIT_FPS, c.limitBefore);
    GamePrefs::SaveBool(GamePrefKey::VSYNC, c.vsyncBefore);
    p.Open();
    EXPECT_EQ(p.limitFPS->isOn(), c.limitBefore);
    (p.*c.switched)->SetIsOn(true);
    EXPECT_EQ(p.limitFPS->isOn(), c.limitAfter);
    EXPECT_EQ(p.vsync->isOn(), c.vsyncAfter);
    EXPECT_EQ(Page::Stored(GamePrefKey::LIMIT_FPS), c.limitAfter);
    EXPECT_EQ(Page::Stored(GamePrefKey::VSYNC), c.vsyncAfter);
  }
}

TEST(SettingsPage, TheFrameRateSwitchTellsTheHudsReadOut) {
  Page p;
  auto& gui = p.rt.CreateObject("GuiManager").AddComponent<game::GuiManager>();
  auto& counter = p.rt.CreateObject("Fps").AddComponent<game::HUDFPS>();
  gui.fpsCounter = &counter;
  p.Open();
  // Proves that opening the page does not raise the flag, so the true expected below can only come
  // from the switch.
  ASSERT_FALSE(counter.refreshSettings);
  p.showFPS->SetIsOn(true);
  EXPECT_TRUE(Page::Stored(GamePrefKey::SHOW_FPS));
  EXPECT_TRUE(counter.refreshSettings);
}

TEST(SettingsPage, ClosingAppliesTheFrameRate) {
  struct Case {
    const char* name;
    bool vsync, limit;
    // The expected pair in the runtime after closing: syncs per frame and the target rate, where
    // -1 leaves the rate to the platform.
    int vSyncCount, target;
  };
  const std::vector<Case> cases = {
      {"vsync: one sync per frame, platform default", true, false, 1, -1},
      {"both off: the highest target", false, false, 0, 144},
      {"the limit", false, true, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page p;
    p.Open();
    // No case turns both options on, so the rule that one switches the other off cannot disturb
    // the second of these two calls.
    p.vsync->SetIsOn(c.vsync);
    p.limitFPS->SetIsOn(c.limit);
    p.Close();
    EXPECT_EQ(p.rt.vSyncCount, c.vSyncCount);
    EXPECT_EQ(p.rt.targetFrameRate, c.target);
  }
}

TEST(SettingsPage, TheTextureSliderTakesEffectWhenThePageCloses) {
  Page p;
  p.Open();
  p.slider->SetValue(0);
  // The fallback of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::TEXTURE_RESOLUTION, -1), 0);
  EXPECT_EQ(engine::QualitySettings::Current().globalTextureMipmapLimit, 0);  // not yet
  p.Close();
  // The limit is 2 minus the slider value, so 0 gives 2. Skipping two mipmap levels halves each
  // side twice, which is the "quarter" described below.
  EXPECT_EQ(engine::QualitySettings::Current().globalTextureMipmapLimit, 2);
  EXPECT_EQ(UISettingsScript::GetTextureResolutionDescription(), "quarter");
  EXPECT_EQ(engine::QualitySettings::Current().anisotropicFiltering, engine::AnisotropicFiltering::Disable);

  // The argument is a slider value, not a mipmap limit: 2 means full resolution. The call takes
  // effect at once, although the page is closed.
  UISettingsScript::SetQualityTextureResolution(2);
  EXPECT_EQ(UISettingsScript::GetTextureResolutionDescription(), "full");
  EXPECT_EQ(engine::QualitySettings::Current().anisotropicFiltering, engine::AnisotropicFiltering::ForceEnable);
}

TEST(SettingsPage, DisplayChoicesApplyOnlyThroughApplyChanges) {
  Page p;
  p.Open();
  p.modePicker->SetPreviewMode(Mode::Windowed);
  p.resolutionPicker->SetPreviewIndex(0);
  p.Close();  // hiding the page applies no display choice
  EXPECT_TRUE(engine::Screen::Current().changes.empty());

  p.Open();  // the pickers reload the saved choices
  // ApplyChanges has not run yet, so the reload yields Maximized and the Windowed preview from
  // before the close is gone.
  EXPECT_EQ(p.modePicker->SelectedMode(), Mode::Maximized);
  p.modePicker->SetPreviewMode(Mode::Windowed);
  p.resolutionPicker->SetPreviewIndex(1);
  // The draft holds the previews of this moment, Windowed and index 1. Restoring it must win over
  // the Fullscreen and index 0 set in between.
  p.page->CaptureDisplayDraft();  // a child page opens over the settings
  p.modePicker->SetPreviewMode(Mode::Fullscreen);
  p.resolutionPicker->SetPreviewIndex(0);
  p.page->RestoreDisplayDraft();  // and Back comes home
  EXPECT_EQ(p.modePicker->SelectedMode(), Mode::Windowed);
  // The selected index is read through the class and not through the picker, so it is state shared
  // by all resolution pickers.
  EXPECT_EQ(UIResolutionScript::SelectedIndex(), 1);

  p.page->ApplyChanges();
  EXPECT_EQ(UIWindowModeScript::GetSavedMode(), Mode::Windowed);
  EXPECT_EQ(UIResolutionScript::GetSavedResolutionIndex(), 1);
  // Stops the test when nothing was recorded, because calling back() on an empty vector is
  // undefined.
  ASSERT_FALSE(engine::Screen::Current().changes.empty());
  // Index 1 of the screen's list supplies 1920 x 1080 at 60, and the mode picker supplies
  // Windowed; one change carries both choices.
  EXPECT_EQ(engine::Screen::Current().changes.back(), (engine::ResolutionChange{1920, 1080, FullScreenMode::Windowed, 60}));
  EXPECT_FALSE(p.fullscreen->isOn());  // the applied window mode reaches the toggle
}

TEST(SettingsPage, TheFullscreenToggleStoresMaximizedNotExclusive) {
  Page p(/*withPickers=*/false);
  // The handler is called directly, since the page is still inactive. It must ignore the call, or
  // merely setting up the toggle could change the display.
  p.page->OnFullscreenSwitch(true);  // before the page has loaded: nothing
  EXPECT_TRUE(engine::Screen::Current().changes.empty());

  p.Open();
  p.fullscreen->SetIsOn(false);
  EXPECT_EQ(UIWindowModeScript::GetSavedMode(), Mode::Windowed);
  EXPECT_EQ(engine::Screen::Current().fullScreenMode, FullScreenMode::Windowed);
  // Switching back on stores Maximized, which reaches the screen as a borderless FullScreenWindow
  // at 2560 x 1440 and not as exclusive full screen.
  p.fullscreen->SetIsOn(true);
  EXPECT_EQ(UIWindowModeScript::GetSavedMode(), Mode::Maximized);
  EXPECT_EQ(engine::Screen::Current().changes.back(),
            (engine::ResolutionChange{2560, 1440, FullScreenMode::FullScreenWindow, 60}));
}

TEST(RecommendedTextures, FollowTheDevicesMemoryAndGraphics) {
  struct Case {
    const char* name;
    platform::DeviceType type;
    int memory, graphicsMemory, maxTexture;
    const char* gpu;
    // The expected mipmap limit, so a higher number means coarser textures: 0 is full size and 2
    // is a quarter.
    int expected;
  };
  // The rows also pin the order of the rules. The desktop has weak figures and a budget graphics
  // name yet gets 0, so the device type decides first; the handheld with 2048 of memory gets 2
  // despite strong graphics, so low memory outranks the name. The lowercase "mali" must still
  // match. The 20-digit Adreno number does not fit in 64 bits, so it must be passed over without
  // an error, leaving the memory and texture figures to give 0.
  const std::vector<Case> cases = {
      {"a desktop", platform::DeviceType::Desktop, 1024, 256, 2048, "Mali-G52", 0},
      {"a low-memory handheld whatever its graphics", platform::DeviceType::Handheld, 2048, 4096, 16384,
       "Adreno (TM) 740", 2},
      {"a budget Mali", platform::DeviceType::Handheld, 8192, 2048, 16384, "mali-g57 MC2", 1},
      {"Adreno 610", platform::DeviceType::Handheld, 8192, 2048, 16384, "Adreno (TM) 610", 1},
      {"Adreno 640", platform::DeviceType::Handheld, 8192, 2048, 16384, "Adreno (TM) 640", 0},
      {"an absurd Adreno number falls through", platform::DeviceType::Handheld, 8192, 2048, 16384,
       "Adreno 99999999999999999999", 0},
      {"an unknown graphics device with middling memory", platform::DeviceType::Handheld, 6144, 2048, 16384,
       "Unknown", 1},
      {"a small largest texture", platform::DeviceType::Handheld, 8192, 2048, 8192, "Unknown", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The page is never opened: both functions under test are static and work from the device
    // figures set below.
    Page p;
    auto& facts = platform::DeviceFacts::StandIn();
    facts.deviceType = c.type;
    facts.graphicsName = c.gpu;
    auto& device = engine::DeviceInfo::Current();
    device.systemMemorySize = c.memory;
    device.graphicsMemorySize = c.graphicsMemory;
    device.maxTextureSize = c.maxTexture;
    EXPECT_EQ(UISettingsScript::GetDefaultMipmapLimit(), c.expected);
    // Checks the conversion from limit to slider position: limit 2 gives 0, 1 gives 1 and 0 gives
    // 2.
    EXPECT_EQ(UISettingsScript::GetTextureResolutionSliderValue(c.expected), 2 - c.expected);
  }
}

}  // namespace

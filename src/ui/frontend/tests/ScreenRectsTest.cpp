// Every front-end screen laid out for a 16:9 screen: each interactive control of each screen and
// dialog has a rectangle of its own inside the screen, and none lies over another control of the
// same page. Read through the engine's rectangles of the screens the game's scenes build.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/draw/FrameDrawer.h"
#include "engine/render/Display.h"
#include "engine/render/DrawnFrame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "platform/services/DeviceFacts.h"
#include "types/CustomScene.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/frontend/MainMenuScript.h"
#include "ui/frontend/LoadSceneScript.h"
#include "ui/frontend/UILoadGameWindow.h"
#include "ui/frontend/UINewCharacter.h"
#include "ui/frontend/tests/FrontEndFixture.h"
#include "ui/framework/tests/ScreenLayoutFaults.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {
namespace {

using frontend_test::FrontEnd;

using layout_test::Below;
using layout_test::LayoutFaults;

struct Screen {
  const char* scene;
  const char* canvas;
  const char* opened;  // a button pressed first: the dialog it opens adds its controls
  const char* shows;   // a control that must be among those checked
};

TEST(ScreenRects, EveryControlOfEveryFrontEndScreenHasItsOwnPlaceOnTheScreen) {
  const Screen screens[] = {
      {CustomScene::UI_MENU, "MainMenuCanvas", nullptr, "PlayButton"},
      {CustomScene::UI_MENU, "MainMenuCanvas", "PrivacyButton", "AnalyticsConsentButton"},
      {CustomScene::UI_MENU, "MainMenuCanvas", "LanguageButton", "Language German"},
      {CustomScene::UI_MENU, "MainMenuCanvas", "SettingsButton", "ScreenshakeToggle"},
      {CustomScene::UI_MENU, "MainMenuCanvas", "FeedbackButton", "SendButton"},
      {CustomScene::UI_NEW_CHARACTER, "NewCharacterCanvas", nullptr, "Key Done"},
      {CustomScene::UI_LOAD_CHARACTER, "LoadCharacterCanvas", nullptr, "DeleteButton"},
      {CustomScene::UI_LOADING_SCREEN, "LoadingScreenCanvas", nullptr, "ContinueButton"},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.scene);
    FrontEnd f(platform::PlatformProfile::Android, true, DUNGEON_ASSETS);
    f.WriteSave("Old_1_4_1_3_24_2_0.save", 300);
    if (s.scene != std::string(CustomScene::UI_MENU)) {
      game::CustomSceneManager::LoadScene(s.scene);
      ASSERT_GE(f.UntilScene(s.scene, 60), 0);
    }
    f.Frames(4);
    if (s.opened) {
      ASSERT_TRUE(f.Press(s.opened));
    }
    const engine::SceneObject* canvas = f.Find(s.canvas);
    ASSERT_NE(canvas, nullptr);
    bool found = false;
    for (const auto* selectable : f.rt.FindAll<engine::ui::Selectable>(true))
      found = found || (selectable->sceneObject().GetName() == s.shows && Below(selectable->sceneObject(), *canvas));
    EXPECT_TRUE(found) << s.shows;
    // Every place the layouts name is there.
    EXPECT_EQ(f.Count("Layout: no"), 0);
    EXPECT_EQ(LayoutFaults(*canvas), "");
  }
}

// The pause menu as the gameplay scene lays it out, with its settings pages.
TEST(ScreenRects, ThePauseMenusPagesGiveEveryControlItsOwnPlace) {
  FrontEnd f;
  UIIngameMenu& menu = f.rt.CreateObject("PauseMenu").AddComponent<UIIngameMenu>();
  UISwitchMenu& tabs = f.rt.CreateObject("CharacterTabs").AddComponent<UISwitchMenu>();
  AddPauseMenuPages(menu, tabs);
  EXPECT_EQ(LayoutFaults(menu.sceneObject()), "");
  EXPECT_NE(menu.sceneObject().transform().Find("Menu")->Find("ExitButton"), nullptr);
  // The bug-report window holds the feedback form.
  engine::SceneObject* send = layout::FindPath(menu.sceneObject(), "SendBugReportDialog/SendButton");
  ASSERT_NE(send, nullptr);
  EXPECT_NE(send->GetComponent<engine::ui::Selectable>(), nullptr);
}

// The drawn main menu at two screen sizes: inside the Play button's rectangle, scaled from the
// 1920 x 1080 layout to the screen, the pixels are the button's; just outside they are the
// screen's background.
TEST(ScreenRects, TheDrawnMenuShowsPlayWhereItsRectangleIsAtEveryScreenSize) {
  const struct {
    int width, height;
  } screens[] = {{1920, 1080}, {1280, 720}};
  for (const auto& screen : screens) {
    const int width = screen.width, height = screen.height;
    SCOPED_TRACE(width);
    FrontEnd f;
    engine::Screen::Current().width = width;
    engine::Screen::Current().height = height;
    f.Frames(2);
    engine::draw::FrameDrawer::Current().DrawNow();
    const engine::DrawnFrame& frame = engine::DrawnFrame::Current();
    ASSERT_TRUE(frame.drawn());
    ASSERT_EQ(frame.width, width);
    const engine::SceneObject* play = f.Find("PlayButton");
    ASSERT_NE(play, nullptr);
    const auto& rect = *play->GetComponent<engine::ui::RectTransform>();
    const engine::Rect r = engine::ui::RectTransformUtility::CanvasRect(rect);
    const engine::Vec2 low = engine::ui::RectTransformUtility::ScreenPointOf(rect, {r.x, r.y});
    const engine::Vec2 high = engine::ui::RectTransformUtility::ScreenPointOf(rect, {r.x + r.width, r.y + r.height});
    // The layout's place, scaled: 440 x 110 units centred, its top 560 units down.
    const float scale = static_cast<float>(width) / 1920.0f;
    EXPECT_NEAR(high.x - low.x, 440 * scale, 1);
    EXPECT_NEAR(static_cast<float>(height) - high.y, 560 * scale, 1);
    const int midY = height - static_cast<int>((low.y + high.y) / 2);
    const std::uint32_t background = frame.Pixel(2, 2);
    EXPECT_NE(frame.Pixel(static_cast<int>(low.x) + 12, midY), background);
    EXPECT_NE(frame.Pixel(static_cast<int>(high.x) - 12, midY), background);
    EXPECT_EQ(frame.Pixel(static_cast<int>(low.x) - 6, midY), background);
    EXPECT_EQ(frame.Pixel(static_cast<int>(high.x) + 6, midY), background);
  }
}

// A notch cuts into one side of a 2400 x 1080 panel: the load window's corner button on that side
// stands clear of the notch and steps 15 units back out, the other stays 40 units in from its
// side; with no notch both stand 40 units in from the screen's sides.
TEST(ScreenRects, TheLoadWindowsCornerButtonsStepAsideOnTheSideANotchCutsInto) {
  const struct {
    const char* notch;
    platform::SafeAreaRect safe;
    float backShift, loadShift;
  } cases[] = {{"none", {0, 0, 2400, 1080}, 0, 0},
               {"left", {80, 0, 2320, 1080}, -15, 0},
               {"right", {0, 0, 2320, 1080}, 0, 15},
               {"both", {80, 0, 2240, 1080}, -15, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notch);
    FrontEnd f;
    platform::DeviceFactsStandIn& facts = platform::DeviceFacts::StandIn();
    facts.nativeWidth = 2400;
    facts.nativeHeight = 1080;
    facts.safeArea = c.safe;
    f.WriteSave("Old_1_4_1_3_24_2_0.save", 300);
    game::CustomSceneManager::LoadScene(CustomScene::UI_LOAD_CHARACTER);
    ASSERT_GE(f.UntilScene(CustomScene::UI_LOAD_CHARACTER, 60), 0);
    f.Frames(4);
    const auto x = [&](const char* name) {
      const engine::SceneObject* o = f.Find(name);
      return o ? engine::ui::RectTransformUtility::CanvasRect(*o->GetComponent<engine::ui::RectTransform>()).x : -1e9f;
    };
    // The layout's places, 40 units in from the safe area's sides: Back at the lower left corner,
    // Load at the lower right one. The 1920-unit canvas spans the panel's 2400 pixels.
    const float scale = 2400.0f / 1920.0f, half = 960.0f;
    const float leftNotch = c.safe.x / scale, rightNotch = (2400.0f - c.safe.x - c.safe.width) / scale;
    EXPECT_NEAR(x("BackButton"), -half + leftNotch + 40 + c.backShift, 0.01f);
    EXPECT_NEAR(x("LoadButton"), half - rightNotch - 40 - 300 + c.loadShift, 0.01f);
  }
}

// The main menu on a screen wider than 16:9: on the desktop its corner buttons stand by the design
// area's edges, 40 units further out than on a 16:9 screen (the rest of the extra width stays
// empty); on a phone they keep their distance from the screen's sides; Play stays in the middle.
// Made narrow again, the desktop's buttons return to the design places.
TEST(ScreenRects, TheMainMenusCornerButtonsFollowAWideScreensSidesPulledBackOnTheDesktop) {
  const struct {
    const char* what;
    platform::PlatformProfile profile;
    int width;
    float languageLeft, privacyRight;  // from the screen's left and right sides, in canvas units
  } cases[] = {
      {"desktop 16:9", platform::PlatformProfile::Desktop, 1920, 40, 40},
      {"phone 16:9", platform::PlatformProfile::Android, 1920, 40, 40},
      // 2560 x 1080: the canvas is 2560 / sqrt(4 / 3) = 2217 units wide, the design area 148.5 in.
      {"desktop 64:27", platform::PlatformProfile::Desktop, 2560, 148.5f, 148.5f},
      {"phone 64:27", platform::PlatformProfile::Android, 2560, 40, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEnd f(c.profile);
    engine::Screen::Current().width = c.width;
    engine::Screen::Current().height = 1080;
    f.Frames(3);
    const engine::SceneObject* canvas = f.Find("MainMenuCanvas");
    ASSERT_NE(canvas, nullptr);
    const engine::Rect screen =
        engine::ui::RectTransformUtility::CanvasRect(*canvas->GetComponent<engine::ui::RectTransform>());
    const auto rect = [&](const char* name) {
      const engine::SceneObject* o = f.Find(name);
      return o ? engine::ui::RectTransformUtility::CanvasRect(*o->GetComponent<engine::ui::RectTransform>())
               : engine::Rect{};
    };
    EXPECT_NEAR(rect("LanguageButton").x - screen.x, c.languageLeft, 0.5f);
    EXPECT_NEAR(screen.x + screen.width - (rect("PrivacyButton").x + rect("PrivacyButton").width), c.privacyRight,
                0.5f);
    // The bottom row keeps its order and gaps.
    EXPECT_FLOAT_EQ(rect("NextLanguageButton").x - rect("LanguageButton").x, 320);
    EXPECT_FLOAT_EQ(rect("PrivacyButton").x - rect("FeedbackButton").x, 320);
    EXPECT_NEAR(rect("PlayButton").x + rect("PlayButton").width / 2, screen.x + screen.width / 2, 0.01f);
    engine::Screen::Current().width = 1920;
    f.Frames(2);
    EXPECT_NEAR(rect("LanguageButton").x - rect("DesignArea").x, 40, 0.01f);
  }
}

}  // namespace
}  // namespace game

// The game in a window under SDL's offscreen video driver (no display needed; CI installs SDL, so
// a window that does not open fails the test): the main menu drawn with its buttons where their
// rectangles put them, a click there pressing the button, keys reaching the named actions, and a
// change of resolution resizing the window and the frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "apps/dungeon/DesktopSession.h"
#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/render/DrawnFrame.h"
#include "engine/services/tests/ScratchFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "platform/input/InputMapping.h"
#include "player/PlayerControls.h"
#include "session/GameBoot.h"
#include "session/SaveIoWorker.h"
#include "session/StartupWorkCoordinator.h"
#include "ui/framework/UINavigationWidgets.h"

namespace dungeon_app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DesktopSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::RuntimeOptions options;
    options.persistentDataPath = scratch.path();
    rt = std::make_unique<engine::Runtime>(std::move(options));
    engine::Screen::Current().SetResolution(960, 540, engine::FullScreenMode::Windowed, 60);
    game::BootGame(*rt);
    std::string error;
    desktop = DesktopSession::Open(*rt, &error);
    ASSERT_TRUE(desktop) << "the offscreen window did not open: " << error;
    for (int i = 0; i < 600 && !(game::StartupWorkCoordinator::IsReady() && rt->FindByName("PlayButton")); ++i) Frame();
    ASSERT_TRUE(rt->FindByName("PlayButton"));
  }
  void TearDown() override {
    desktop.reset();
    if (rt) rt->SendQuit();
    game::SaveIoWorker::Shutdown(game::SaveIoWorker::kExitDrainTimeoutMs);
  }
  void Frame() {
    desktop->BeforeFrame();
    rt->Step(kFrame);
    desktop->AfterFrame();
  }
  engine::testing::ScratchFolder scratch;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<DesktopSession> desktop;
};

TEST_F(DesktopSessionTest, TheMenusPlayButtonIsDrawnAtItsRectangleAndAClickThereReachesIt) {
  engine::SceneObject* play = rt->FindByName("PlayButton");
  auto* rect = play->GetComponent<engine::ui::RectTransform>();
  ASSERT_NE(rect, nullptr) << "the drawn menu places its buttons";
  const engine::Rect r = engine::ui::RectTransformUtility::CanvasRect(*rect);
  const engine::Vec2 low = engine::ui::RectTransformUtility::ScreenPointOf(*rect, {r.x, r.y});
  const engine::Vec2 high = engine::ui::RectTransformUtility::ScreenPointOf(*rect, {r.x + r.width, r.y + r.height});
  const engine::DrawnFrame& frame = engine::DrawnFrame::Current();
  ASSERT_EQ(frame.width, 960);
  // A corner of the plate inside the frame of focus, in the plate's colour under the focus tint.
  const int x = static_cast<int>(low.x) + 6, y = 540 - static_cast<int>(high.y) + 6;
  const std::uint32_t plate = frame.Pixel(x, y);
  EXPECT_NEAR(static_cast<int>(plate >> 24), 44, 4);
  EXPECT_NEAR(static_cast<int>(plate >> 16 & 255), 56, 4);
  EXPECT_NEAR(static_cast<int>(plate >> 8 & 255), 79, 4);
  EXPECT_EQ(frame.Pixel(static_cast<int>(low.x) - 3, y), frame.Pixel(2, 2)) << "outside it the background";

  int clicks = 0;
  play->GetComponent<game::UINavigationButton>()->onClick.Add([&clicks] { ++clicks; });
  const int cx = static_cast<int>((low.x + high.x) / 2), cyFromTop = 540 - static_cast<int>((low.y + high.y) / 2);
  desktop->window().PushMouseButton(0, true, cx, cyFromTop);
  desktop->window().PushMouseButton(0, false, cx, cyFromTop);
  desktop->BeforeFrame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopSessionTest, KeysReachTheNamedActionsOfTheirMaps) {
  platform::InputPlayer* player = platform::InputSystem::Get().GetPlayer(0);
  ASSERT_NE(player, nullptr);
  player->SetMapsEnabled(true, 0);
  player->SetMapsEnabled(true, 1);
  struct Case {
    int key;
    const char* action;
  };
  for (const Case c : {Case{'w', game::PlayerControls::ACTION_MOVE_FORWARD}, Case{13, game::PlayerControls::ACTION_UI_SUBMIT},
                       Case{'i', game::PlayerControls::ACTION_OPEN_INVENTORY}}) {
    SCOPED_TRACE(c.action);
    desktop->window().PushKey(c.key, true);
    Frame();
    EXPECT_TRUE(player->GetButton(c.action));
    desktop->window().PushKey(c.key, false);
    Frame();
    EXPECT_FALSE(player->GetButton(c.action));
  }
}

TEST_F(DesktopSessionTest, AChangeOfResolutionResizesTheWindowAndTheDrawnFrame) {
  engine::Screen::Current().SetResolution(800, 600, engine::FullScreenMode::Windowed, 60);
  Frame();
  EXPECT_EQ(desktop->window().width(), 800);
  EXPECT_EQ(desktop->window().height(), 600);
  EXPECT_EQ(engine::DrawnFrame::Current().width, 800);
  EXPECT_EQ(engine::DrawnFrame::Current().height, 600);
  EXPECT_GT(desktop->window().presentedFrames(), 0);
}

}  // namespace
}  // namespace dungeon_app

// The window under SDL's offscreen video driver (no display needed): it must open, since CI
// installs SDL; a failure to open fails the test rather than skipping it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/render/DrawnFrame.h"
#include "engine/window/DesktopWindow.h"

using namespace engine;
using engine::window::DesktopWindow;
using engine::window::DeviceEvent;

namespace {

// SDL reads the variable when its video part starts, so it is set before Open; the 1 replaces a
// value already there. EXPECT_TRUE does not stop the test, so callers check the pointer with
// ASSERT_TRUE before using it.
std::unique_ptr<DesktopWindow> OpenOffscreen(const Screen& screen) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  auto window = DesktopWindow::Open("test", screen, &error);
  EXPECT_TRUE(window) << "the offscreen window did not open: " << error;
  return window;
}

TEST(DesktopWindow, OpensAtTheScreensSizeAndFollowsAChangeOfResolutionAndMode) {
  Runtime rt;
  Screen& screen = Screen::Current();
  screen.SetResolution(640, 360, FullScreenMode::Windowed, 60);
  auto window = OpenOffscreen(screen);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->width(), 640);
  EXPECT_EQ(window->height(), 360);
  screen.SetResolution(800, 600, FullScreenMode::Windowed, 60);
  window->Follow(screen);
  EXPECT_EQ(window->width(), 800);
  EXPECT_EQ(window->height(), 600);
  // Only the mode changes here, which Follow must notice by itself. The size is not checked
  // afterwards, since a maximised window takes its size from the desktop.
  screen.SetResolution(800, 600, FullScreenMode::MaximizedWindow, 60);
  window->Follow(screen);
  EXPECT_EQ(window->mode(), FullScreenMode::MaximizedWindow);
  // A drawn frame of the new size is shown.
  DrawnFrame& frame = DrawnFrame::Current();
  frame.width = 800;
  frame.height = 600;
  frame.frame = 1;
  // Four bytes a pixel, 1,920,000 in all: Present takes each row as width x 4 bytes, so a shorter
  // buffer would be read past its end.
  frame.rgba.assign(800u * 600u * 4u, 200);
  window->Present(frame);
  EXPECT_EQ(window->presentedFrames(), 1);
}

TEST(DesktopWindow, KeysAndClicksComeOutInTheInputPackagesNumberingWithYFromTheBottom) {
  Runtime rt;
  Screen& screen = Screen::Current();
  screen.SetResolution(640, 360, FullScreenMode::Windowed, 60);
  auto window = OpenOffscreen(screen);
  ASSERT_TRUE(window);
  window->Poll();  // what the window's opening queued
  window->PushKey('w', true);
  window->PushKey('w', false);
  // Clicked 60 from the top of a window 360 high, so Poll must give y 300.
  window->PushMouseButton(0, true, 100, 60);
  const std::vector<DeviceEvent> events = window->Poll();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, DeviceEvent::Kind::Key);
  EXPECT_EQ(events[0].code, 119);
  EXPECT_TRUE(events[0].down);
  EXPECT_FALSE(events[1].down);
  EXPECT_EQ(events[2].kind, DeviceEvent::Kind::MouseButton);
  EXPECT_EQ(events[2].code, 0);
  EXPECT_FLOAT_EQ(events[2].x, 100);
  EXPECT_FLOAT_EQ(events[2].y, 300);
  window->ShowCursor(false);
  EXPECT_FALSE(window->cursorShown());
}

TEST(DesktopWindow, AFullscreenWindowGivesTheFrameTheDesktopsSizeAndTheDisplayListsItsModes) {
  Runtime rt;
  Screen& screen = Screen::Current();
  screen.SetResolution(1920, 1080, FullScreenMode::FullScreenWindow, 60);
  auto window = OpenOffscreen(screen);
  ASSERT_TRUE(window);
  window::DescribeDisplay(screen, Display::Main());
  ASSERT_FALSE(screen.resolutions.empty());
  EXPECT_GT(Display::Main().systemWidth, 0);
  // Widths may repeat, since modes of one width can differ in height or rate.
  for (std::size_t i = 1; i < screen.resolutions.size(); ++i)
    EXPECT_LE(screen.resolutions[i - 1].width, screen.resolutions[i].width);
  // Screen size and mode are as they were at Open, so Follow takes its other path and writes the
  // window's size into the screen.
  window->Follow(screen);
  EXPECT_EQ(screen.width, window->width());
  EXPECT_EQ(screen.height, window->height());
  EXPECT_EQ(screen.width, Display::Main().systemWidth) << "a fullscreen window covers the desktop";
}

// The codes are written as numbers, not SDLK_ names, so the cases pin the values on both sides of
// the mapping. 27 goes through the ASCII test, 1073741882 through the function key range as its
// first key, and the last case matches nothing.
TEST(DesktopWindow, KeysOutsideAsciiTakeThePackagesCodes) {
  struct Case {
    int sdl, code;
  };
  // SDL's key codes of the arrows, the left shift and the keypad's enter; an unknown key is none.
  for (const Case c : {Case{1073741906, 273}, Case{1073741905, 274}, Case{1073741903, 275}, Case{1073741904, 276},
                       Case{1073742049, 304}, Case{1073741912, 271}, Case{27, 27}, Case{1073741882, 282},
                       Case{1073742100, 0}})
    EXPECT_EQ(window::KeyCodeOfSdlKey(c.sdl), c.code) << c.sdl;
}

}  // namespace

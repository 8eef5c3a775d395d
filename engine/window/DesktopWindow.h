#pragma once
// The game's window on a desktop: shows the drawn frame (DrawnFrame), follows the screen's size
// and window mode (fullscreen, borderless fullscreen window, maximised, windowed) and turns the
// keyboard, the mouse and gamepads (connected and removed while it runs) into device events in
// the input package's numbering: key codes as its keyboard's element ids, mouse buttons 0 left,
// 1 right, 2 middle, gamepad buttons and axes by their standard layout's index. Nothing here
// knows the game; the caller hands the events on.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Display.h"

namespace engine {
struct DrawnFrame;
}

namespace engine::window {

struct DeviceEvent {
  enum class Kind { Key, MouseMove, MouseButton, MouseWheel, PadAdded, PadRemoved, PadButton, PadAxis, Text, Quit };
  Kind kind = Kind::Quit;
  int code = 0;       // key code, mouse button, pad button or axis
  bool down = false;  // pressed (keys and buttons)
  // The mouse in screen pixels from the lower-left corner; the wheel's steps; an axis from -1 to 1.
  float x = 0, y = 0;
  // A mouse move's motion in pixels (right and up), also while the mouse is locked.
  float dx = 0, dy = 0;
  int pad = -1;  // the gamepad's own id while it is connected
  // A gamepad's name; typed text (UTF-8) for a text event.
  std::string name;
};

// The key code of the input package's keyboard for a key of SDL's (letters, digits and ASCII keys
// keep their code; arrows, shifts, function and keypad keys take the package's); 0 for none.
int KeyCodeOfSdlKey(int sdlKey);

// The main display as SDL sees it (after a window opened): its native size into `display`, the
// modes it offers into the screen's resolutions (smallest first; left alone when it lists none).
void DescribeDisplay(Screen& screen, Display& display);

class DesktopWindow {
 public:
  // Opens a window of the screen's size and mode under SDL's video driver (SDL_VIDEODRIVER picks
  // one: "offscreen" needs no display). None, with the reason, when it cannot.
  static std::unique_ptr<DesktopWindow> Open(const std::string& title, const Screen& screen, std::string* error);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Takes the screen's size and window mode when either changed since the last call; the window's
  // own resize (the player dragging its edge) goes the other way, into the screen's size.
  void Follow(Screen& screen);
  // Shows the frame (scaled when its size is not the window's).
  void Present(const DrawnFrame& frame);
  // Device events since the last call, in order.
  std::vector<DeviceEvent> Poll();
  void ShowCursor(bool visible);
  bool cursorShown() const { return cursorShown_; }
  // A locked mouse stays in the window and reports only its motion (mouse look).
  void LockMouse(bool locked);
  bool mouseLocked() const { return mouseLocked_; }

  int width() const;
  int height() const;
  FullScreenMode mode() const { return mode_; }
  int presentedFrames() const { return presented_; }
  // Test hook: an event as SDL would deliver it (a key press, a click), queued for Poll.
  void PushKey(int sdlKey, bool down);
  void PushMouseButton(int button, bool down, int x, int yFromTop);
  void PushMouseMotion(int x, int yFromTop, int dx, int dyDown);
  // Text typed as the keyboard's layout gives it (UTF-8, at most 31 bytes an event).
  void PushText(const std::string& utf8);
  void PushMouseWheel(int x, int y);
  void PushClose();
  // Test hook: a gamepad plugged in as SDL's virtual one, so it comes through Poll as a real one
  // does (added, then removed by UnplugPad); its id in the events, or -1 when SDL refused it.
  int PlugPad(const std::string& name);
  void UnplugPad(int pad);
  // A plugged pad's button (standard layout) pressed or let go, delivered on the next Poll.
  void PushPadButton(int pad, int button, bool down);

 private:
  DesktopWindow() = default;
  void ApplyMode(FullScreenMode mode, int w, int h);
  void* window_ = nullptr;
  FullScreenMode mode_ = FullScreenMode::Windowed;
  int followedWidth_ = 0, followedHeight_ = 0;
  bool cursorShown_ = true;
  bool mouseLocked_ = false;
  int presented_ = 0;
};

}  // namespace engine::window

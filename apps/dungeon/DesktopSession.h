#pragma once
// The game in a window: the frames drawn and shown, the window following the display settings,
// the cursor as the UI framework's rule sets it, and the keyboard, the mouse and gamepads handed
// to the input-mapping package (with the desktop bindings installed) and to the UI's pointer.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/window/DesktopWindow.h"

namespace engine {
class Runtime;
}
namespace platform {
class InputSystem;
}

namespace dungeon_app {

// The game as the desktop edition: the desktop bindings installed once, and each game data that
// appears told so, as the desktop build's scene does (the display pickers, the cursor rule and the
// keyboard paths are taken). A window's session is one; a headless run as "device platform =
// desktop" is one without a window.
class DesktopEdition {
 public:
  explicit DesktopEdition(platform::InputSystem& input);
  // Before a frame.
  void BeforeFrame();

 private:
  // The game data last told (its instance id).
  int flaggedDataId_ = 0;
};

// A display to open a window on: an X or Wayland display, or a video driver named for SDL (the
// tests' "offscreen").
bool DisplayAvailable();

class DesktopSession {
 public:
  // None, with the reason, when no window opens.
  static std::unique_ptr<DesktopSession> Open(engine::Runtime& runtime, std::string* error);

  // Before a frame: the device events since the last one; false when the window was closed.
  bool BeforeFrame();
  // After a frame: the window takes the screen's size and mode, shows the frame and the cursor's state.
  void AfterFrame();
  engine::window::DesktopWindow& window() { return *window_; }

 private:
  explicit DesktopSession(engine::Runtime& runtime) : runtime_(runtime) {}
  engine::Runtime& runtime_;
  std::unique_ptr<engine::window::DesktopWindow> window_;
  // Typed text goes to the input field last clicked, or the focused one.
  void Type(const std::string& utf8);
  void Erase();
  engine::ui::InputField* TypingField() const;
  engine::Ref<engine::SceneObject> clickedField_;
  // Where the input package's mouse stands: the pointer's place, moved on by a locked mouse's motion.
  engine::Vec2 lookPosition_{};
  std::optional<DesktopEdition> edition_;
  // The window's gamepad ids to the input package's controller ids.
  std::map<int, int> pads_;
};

}  // namespace dungeon_app

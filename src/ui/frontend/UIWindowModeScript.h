#pragma once
// The desktop window mode and its stored choice. So far only the stored mode and its application
// (remembered, since the engine runs without a window); the settings toggle joins it with the
// display settings window.
#include <cstdint>

namespace game {

class UIWindowModeScript {
 public:
  enum class WindowMode : std::int32_t { Fullscreen = 0, Maximized = 1, Windowed = 2 };
  static constexpr const char* PREF_KEY = "ui_window_mode";  // a plain preference

  static WindowMode FromCurrentScreenMode() { return State().currentMode; }
  static void SaveMode(WindowMode mode);
  static WindowMode LoadSavedMode();
  // Applies a mode and size (desktop builds only).
  static void ApplyModeAtomic(WindowMode mode, int width, int height);
  static void LoadAndApplySavedMode();

  // The runtime's window (the engine runs without one, so the applied mode is remembered here).
  struct RuntimeState {
    WindowMode currentMode = WindowMode::Fullscreen;
    int appliedCount = 0;  // how often a mode was applied (visible for tests)
  };
  static RuntimeState& State();
};

}  // namespace game

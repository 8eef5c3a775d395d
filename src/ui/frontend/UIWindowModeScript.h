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

  static WindowMode FromCurrentScreenMode() { return currentMode; }
  static void SaveMode(WindowMode mode);
  static WindowMode LoadSavedMode();
  // Applies a mode and size (desktop builds only).
  static void ApplyModeAtomic(WindowMode mode, int width, int height);
  static void LoadAndApplySavedMode();

  static inline WindowMode currentMode = WindowMode::Fullscreen;
  static inline int appliedCount = 0;  // how often a mode was applied (visible for tests)
};

}  // namespace game

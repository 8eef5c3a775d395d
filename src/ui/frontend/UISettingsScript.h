#pragma once
// The general settings window. So far only the display settings applied at start-up; the
// window's toggles join it with the settings windows.
namespace game {

class UISettingsScript {
 public:
  // Desktop builds only: the saved window mode (maximised at the desktop resolution, otherwise at
  // the saved resolution).
  static void ApplySavedDisplayNow();
};

}  // namespace game

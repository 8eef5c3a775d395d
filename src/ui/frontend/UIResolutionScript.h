#pragma once
// The desktop resolution list and its stored choice. So far only the stored index and its
// selection; the list of resolutions joins it with the display settings window.
#include <cstdint>

namespace game {

class UIResolutionScript {
 public:
  static constexpr const char* PREF_KEY = "ui_resolution_index";  // a plain preference

  static std::int32_t GetSavedResolution();
  static void LoadAndApplySavedResolution();

  struct RuntimeState {
    std::int32_t selectedIndex = -1;
  };
  static RuntimeState& State();
};

}  // namespace game

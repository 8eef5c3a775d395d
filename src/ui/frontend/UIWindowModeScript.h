#pragma once
// The desktop window mode picker (Fullscreen, Maximized, Windowed) and the one call that applies a
// mode together with a size. The choice is a plain preference; on phones nothing is applied.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Display.h"
#include "engine/ui/Text.h"

namespace game {

class UIWindowModeScript : public engine::Component {
 public:
  enum class WindowMode : std::int32_t { Fullscreen = 0, Maximized = 1, Windowed = 2 };
  static constexpr const char* PREF_KEY = "ui_window_mode";  // a plain preference
  static constexpr const char* KEY_FULLSCREEN = "main__menu__settings__window_mode__fullscreen";
  static constexpr const char* KEY_MAXIMIZED = "main__menu__settings__window_mode__maximized";
  static constexpr const char* KEY_WINDOWED = "main__menu__settings__window_mode__windowed";

  engine::Ref<engine::ui::Text> valueText;

  WindowMode SelectedMode() const { return _mode; }

  static WindowMode GetSavedMode();
  static void SaveMode(WindowMode mode);
  static WindowMode FromCurrentScreenMode();
  // Desktop builds only: sets the size and refresh rate that fit the mode, then raises
  // OnWindowModeChanged and OnWindowModePreviewChanged.
  static void ApplyModeAtomic(WindowMode mode, const engine::Resolution& resolution);
  static void ApplySavedDisplay();
  static void LoadAndApplySavedMode() { ApplySavedDisplay(); }
  static WindowMode Prev(WindowMode mode);
  static WindowMode Next(WindowMode mode);
  static const char* PhraseKey(WindowMode mode);

  void ArrowLeft() { SetPreviewMode(Prev(_mode)); }
  void ArrowRight() { SetPreviewMode(Next(_mode)); }
  void SetPreviewMode(WindowMode mode);
  void Reload() { SetPreviewMode(GetSavedMode()); }
  void UpdateLabel();
  void HandleAppliedModeChanged(WindowMode mode);

  // Static for the run: one pair of events per runtime.
  struct RuntimeState {
    engine::Event<WindowMode> OnWindowModePreviewChanged;
    engine::Event<WindowMode> OnWindowModeChanged;
  };
  static RuntimeState& State();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  WindowMode _mode = WindowMode::Maximized;
  engine::FullScreenMode _lastObservedFsMode = engine::FullScreenMode::ExclusiveFullScreen;
  engine::EventToken appliedToken_ = 0;
  bool listening_ = false;
};

}  // namespace game

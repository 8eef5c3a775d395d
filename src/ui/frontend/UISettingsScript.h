#pragma once
// The general settings page: one toggle per switchable setting (stored at once), the texture
// slider and frame rate (applied when the page hides) and, on desktop, the window-mode and
// resolution pickers (applied only when the page is left through Back or the menu closes).
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "ui/frontend/UIResolutionScript.h"
#include "ui/frontend/UIWindowModeScript.h"

namespace game {

class TomeLocalizedTextArgs;

class UISettingsScript : public engine::Component {
 public:
  using WindowMode = UIWindowModeScript::WindowMode;

  engine::Ref<engine::ui::Toggle> showFPS, debugLogging, limitFPS, vsync, fullscreen, autorun, notchSupport, screeshake;
  engine::Ref<UIWindowModeScript> windowMode;  // may be absent
  engine::Ref<UIResolutionScript> resolution;  // may be absent
  engine::Ref<engine::ui::Slider> textureResolutionSlider;  // whole values 0 (lowest) to 2 (full)
  engine::Ref<TomeLocalizedTextArgs> limitFpsText;          // argument 0: the limit

  bool textureSliderMoved = false;
  bool initialized = false;  // handlers ignore changes before the page has loaded its values
  bool hasDisplayDraft = false;
  WindowMode draftWindowMode = WindowMode::Maximized;
  int draftResolutionIndex = 0;

  void OnShowFPSSwitch(bool on);
  void OnDebugLoggingSwitch(bool on);
  void OnLimitFPSSwitch(bool on);
  void OnVSyncSwitch(bool on);
  void OnFullscreenSwitch(bool on);
  void OnAutorunSwitch(bool on);
  void OnNotchSupportSwitch(bool on);
  void OnScreenshakeSwitch(bool on);
  void SetSliderTextureResolution(float value);

  void ApplyChanges();
  void CaptureDisplayDraft();
  void RestoreDisplayDraft();
  void HandleWindowModeChanged(WindowMode mode);

  static void SetQualityTextureResolution(int sliderValue);
  static std::string GetTextureResolutionDescription();
  // The recommended texture mipmap limit for the device (0 full, 1 half, 2 quarter).
  static int GetDefaultMipmapLimit();
  static int GetTextureResolutionSliderValue(int mipMapLimit) { return 2 - mipMapLimit; }
  static void ApplyDisplayNow(WindowMode mode, const engine::Resolution& resolution) {
    UIWindowModeScript::ApplyModeAtomic(mode, resolution);
  }
  // Desktop builds only: the saved mode at the saved resolution (maximised at the desktop size).
  static void ApplySavedDisplayNow();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Reload();
  void ShowWarningForVSYNC();
  void ApplyTextureAndFrameRate();
  WindowMode PreviewMode() const;
  engine::Resolution PreviewOrSavedResolution() const;
  void Bind();
  void Unbind();
  engine::EventToken windowModeToken_ = 0;
  bool listening_ = false;
};

}  // namespace game

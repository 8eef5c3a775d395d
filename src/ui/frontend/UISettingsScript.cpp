/*
 * Ties the settings widgets to the stored preferences and to the running engine. OnEnable
 * subscribes the handlers and lets Reload fill the widgets quietly; from then on the handlers save
 * preference changes as they happen. Texture resolution and frame rate reach the engine through
 * ApplyTextureAndFrameRate when the screen closes. Picks of window mode and resolution stay a
 * preview until ApplyChanges, whereas the full-screen toggle acts at once. A mode change announced
 * by UIWindowModeScript comes back through HandleWindowModeChanged, which brings the toggle and
 * the pickers into line.
 */
#include "ui/frontend/UISettingsScript.h"

#include <algorithm>
#include <regex>

#include "characters/PlayerIdleDiagnosticHistory.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Display.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "platform/services/DeviceFacts.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/HudReadouts.h"

namespace game {

namespace {

// What vertical sync and the frame limit leave as the frame-rate target.
constexpr int kPlatformDefaultFrameRate = -1;

// An unbound toggle counts as off.
bool IsOn(const engine::Ref<engine::ui::Toggle>& toggle) { return toggle && toggle->isOn(); }

// Changes the widget without running its handler, so filling the screen does not save preferences
// or apply modes.
void SetQuietly(engine::Ref<engine::ui::Toggle>& toggle, bool on) {
  if (toggle) toggle->SetIsOnWithoutNotify(on);
}

}  // namespace

void UISettingsScript::Bind() {
  // Handlers are registered with this object as owner, which is how Unbind finds them. A toggle
  // bound here must also be listed there.
  auto bind = [this](engine::Ref<engine::ui::Toggle>& toggle, void (UISettingsScript::*handler)(bool)) {
    if (toggle) toggle->onValueChanged.Add([this, handler](bool on) { (this->*handler)(on); }, this);
  };
  bind(showFPS, &UISettingsScript::OnShowFPSSwitch);
  bind(debugLogging, &UISettingsScript::OnDebugLoggingSwitch);
  bind(limitFPS, &UISettingsScript::OnLimitFPSSwitch);
  bind(vsync, &UISettingsScript::OnVSyncSwitch);
  bind(fullscreen, &UISettingsScript::OnFullscreenSwitch);
  bind(autorun, &UISettingsScript::OnAutorunSwitch);
  bind(notchSupport, &UISettingsScript::OnNotchSupportSwitch);
  bind(screeshake, &UISettingsScript::OnScreenshakeSwitch);
  if (textureResolutionSlider)
    textureResolutionSlider->onValueChanged.Add([this](float v) { SetSliderTextureResolution(v); }, this);
}

void UISettingsScript::Unbind() {
  for (auto* toggle : {&showFPS, &debugLogging, &limitFPS, &vsync, &fullscreen, &autorun, &notchSupport, &screeshake})
    if (*toggle) (*toggle)->onValueChanged.RemoveOwner(this);
  if (textureResolutionSlider) textureResolutionSlider->onValueChanged.RemoveOwner(this);
}

void UISettingsScript::OnEnable() {
  // Guards against subscribing twice. A second round would run each handler twice per change and
  // overwrite the token needed to remove the first listener.
  if (!listening_) {
    windowModeToken_ =
        UIWindowModeScript::State().OnWindowModeChanged.Add([this](WindowMode mode) { HandleWindowModeChanged(mode); });
    Bind();
    listening_ = true;
  }
  // Stays false while the widgets are filled, which holds back the vertical sync warning and the
  // display methods that test it.
  initialized = false;
  Reload();
  CustomUtils::LogImportantProgramPhase("Settings opened");
  // Cleared after Reload, so that only a move made while the screen is open changes the texture
  // quality on closing.
  textureSliderMoved = false;
  initialized = true;
}

void UISettingsScript::OnDisable() {
  ApplyTextureAndFrameRate();
  if (listening_) {
    UIWindowModeScript::State().OnWindowModeChanged.Remove(windowModeToken_);
    Unbind();
    listening_ = false;
  }
  // Keeps a vertical sync warning from outlasting the screen.
  if (GuiManager::IsInstanceSet()) GuiManager::Instance().HideMessage();
}

void UISettingsScript::Reload() {
  if (limitFpsText) limitFpsText->SetArg(CustomConstants::DEFAULT_LIMIT_FPS_VALUE, 0);
  SetQuietly(showFPS, GamePrefs::LoadBool(GamePrefKey::SHOW_FPS, CustomConstants::DEFAULT_SHOW_FPS));
  SetQuietly(debugLogging, GamePrefs::LoadBool(GamePrefKey::DEBUG_LOGGING, CustomConstants::DEFAULT_LOGGING));
  SetQuietly(limitFPS, GamePrefs::LoadBool(GamePrefKey::LIMIT_FPS, CustomConstants::DEFAULT_LIMIT_FPS));
  SetQuietly(vsync, GamePrefs::LoadBool(GamePrefKey::VSYNC, CustomConstants::DEFAULT_VSYNC));
  SetQuietly(autorun, GamePrefs::LoadBool(GamePrefKey::AUTORUN, true));
  SetQuietly(notchSupport, GamePrefs::LoadBool(GamePrefKey::NOTCH_SUPPORT, true));
  SetQuietly(screeshake, GamePrefs::LoadBool(GamePrefKey::SCREENSHAKE, true));
  // The quiet fill above runs no handler, so the history has to be switched here by hand. With no
  // toggle bound it is switched off.
  PlayerIdleDiagnosticHistory::SetEnabled(IsOn(debugLogging));
  // This toggle follows the actual screen and not a stored preference; both full-screen kinds
  // count as on.
  const engine::FullScreenMode screenMode = engine::Screen::Current().fullScreenMode;
  SetQuietly(fullscreen, screenMode == engine::FullScreenMode::ExclusiveFullScreen ||
                             screenMode == engine::FullScreenMode::FullScreenWindow);
  if (textureResolutionSlider) {
    const int fallback = GetTextureResolutionSliderValue(GetDefaultMipmapLimit());
    textureResolutionSlider->SetValueWithoutNotify(
        static_cast<float>(GamePrefs::LoadInt(GamePrefKey::TEXTURE_RESOLUTION, fallback)));
  }
  if (fullscreen && CustomPlatformUtils::IsMobile()) fullscreen->sceneObject().SetActive(false);
  // A stored "off" does nothing here: logging that already runs is left running.
  if (!CustomPlatformUtils::IsEditor() && IsOn(debugLogging)) engine::Log::SetEnabled(true);
  const bool desktop = CustomPlatformUtils::IsPCVersion();
  if (windowMode) windowMode->sceneObject().SetActive(desktop);
  if (resolution) resolution->sceneObject().SetActive(desktop);
}

void UISettingsScript::OnShowFPSSwitch(bool on) {
  GamePrefs::SaveBool(GamePrefKey::SHOW_FPS, on);
  // The HUD's read-out, when a floor is on, re-reads the choice.
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    if (HUDFPS* counter = gui->fpsCounter.Get()) counter->refreshSettings = true;
  if (on && IsOn(vsync)) ShowWarningForVSYNC();
}

void UISettingsScript::OnDebugLoggingSwitch(bool on) {
  GamePrefs::SaveBool(GamePrefKey::DEBUG_LOGGING, on);
  PlayerIdleDiagnosticHistory::SetEnabled(on);
  // Switching off takes effect at the next start, when start-up applies the preference.
  if (on && !CustomPlatformUtils::IsEditor()) engine::Log::SetEnabled(true);
}

// Vertical sync and the frame limit exclude each other: switching one on switches the other off.
void UISettingsScript::OnLimitFPSSwitch(bool on) {
  GamePrefs::SaveBool(GamePrefKey::LIMIT_FPS, on);
  if (!on) return;
  // Unlike the quiet setter this notifies: OnVSyncSwitch runs with false, saves, and returns at
  // its own test, so the two handlers cannot keep calling each other.
  if (vsync) vsync->SetIsOn(false);
  // Saved directly as well, because no handler runs when the other toggle is unbound or already
  // off.
  GamePrefs::SaveBool(GamePrefKey::VSYNC, false);
}

void UISettingsScript::OnVSyncSwitch(bool on) {
  GamePrefs::SaveBool(GamePrefKey::VSYNC, on);
  if (!on) return;
  if (limitFPS) limitFPS->SetIsOn(false);
  GamePrefs::SaveBool(GamePrefKey::LIMIT_FPS, false);
  ShowWarningForVSYNC();
}

void UISettingsScript::OnAutorunSwitch(bool on) { GamePrefs::SaveBool(GamePrefKey::AUTORUN, on); }
void UISettingsScript::OnNotchSupportSwitch(bool on) { GamePrefs::SaveBool(GamePrefKey::NOTCH_SUPPORT, on); }
void UISettingsScript::OnScreenshakeSwitch(bool on) { GamePrefs::SaveBool(GamePrefKey::SCREENSHAKE, on); }

void UISettingsScript::SetSliderTextureResolution(float value) {
  // The preference is saved on each slider change, while the engine setting waits for
  // ApplyTextureAndFrameRate, which looks at the flag set here.
  GamePrefs::SaveInt(GamePrefKey::TEXTURE_RESOLUTION, static_cast<int>(value));
  textureSliderMoved = true;
}

void UISettingsScript::ShowWarningForVSYNC() {
  if (!initialized || !CustomPlatformUtils::IsPCVersion() || !GuiManager::IsInstanceSet()) return;
  const char* key = nullptr;
  if (CustomPlatformUtils::IsAMDGPUUsed()) {
    key = "main__menu__settings__vsync_warning_amd";
  } else if (CustomPlatformUtils::IsNvidiaGPUUsed()) {
    key = "main__menu__settings__vsync_warning_nvidia";
  }
  // The key is still null when neither graphics maker was recognised, and then no warning appears.
  if (key) GuiManager::Instance().ShowImportantMessage(key, GuiManager::Duration::ULTRA_LONG, GuiManager::Priority::HIGH);
}

void UISettingsScript::ApplyTextureAndFrameRate() {
  if (textureSliderMoved && textureResolutionSlider) {
    engine::Log::Info("on disable setting texture resolution.");
    SetQualityTextureResolution(static_cast<int>(textureResolutionSlider->value()));
  }
  engine::Runtime& rt = engine::Runtime::Current();
  if (IsOn(vsync)) {
    // One sync per frame lets the display set the pace, so the explicit target is withdrawn.
    rt.vSyncCount = 1;
    rt.targetFrameRate = kPlatformDefaultFrameRate;
  } else {
    // Without vertical sync an explicit target is set in both cases: the default limit when the
    // limit is on, otherwise the maximum.
    rt.vSyncCount = 0;
    rt.targetFrameRate =
        IsOn(limitFPS) ? CustomConstants::DEFAULT_LIMIT_FPS_VALUE : CustomConstants::MAX_TARGET_LIMIT_FPS_VALUE;
  }
}

void UISettingsScript::SetQualityTextureResolution(int sliderValue) {
  engine::QualitySettings& quality = engine::QualitySettings::Current();
  // Slider and mipmap limit run in opposite directions: 0 gives limit 2, 1 gives 1, and anything
  // else gives 0. Each dropped level halves width and height, so limit 2 turns a 2048 texture into
  // 512.
  quality.globalTextureMipmapLimit = sliderValue == 0 ? 2 : sliderValue == 1 ? 1 : 0;
  quality.anisotropicFiltering = sliderValue == 0   ? engine::AnisotropicFiltering::Disable
                                 : sliderValue == 1 ? engine::AnisotropicFiltering::Enable
                                                    : engine::AnisotropicFiltering::ForceEnable;
  // The description reads the limit back from the quality settings, so this has to follow the
  // assignment.
  engine::Log::Info("Setting texture resolution: " + GetTextureResolutionDescription());
}

std::string UISettingsScript::GetTextureResolutionDescription() {
  switch (const int limit = engine::QualitySettings::Current().globalTextureMipmapLimit) {
    case 0: return "full";
    case 1: return "half";
    case 2: return "quarter";
    default: return std::to_string(limit);
  }
}

// Returns a mipmap limit, where 0 is full resolution and 2 a quarter. The first matching test
// decides, so the order counts: a device with very low figures gets 2 even if its graphics name
// would have earned it 1, and the broader limits near the end see only what the name tests let
// through.
int UISettingsScript::GetDefaultMipmapLimit() {
  auto highEnd = [] {
    engine::Log::Info("HighEnd device - full res textures set as default");
    return 0;
  };
  if (!CustomPlatformUtils::IsHandheld() || CustomPlatformUtils::IsIOS()) return highEnd();
  const engine::DeviceInfo& device = engine::DeviceInfo::Current();
  // One low figure is enough: a systemMemorySize of 8192 with a maxTextureSize of 4096 still gives
  // 2.
  if (device.systemMemorySize <= 2048 || device.graphicsMemorySize <= 512 || device.maxTextureSize <= 4096) {
    engine::Log::Info("LowEnd device - quarter res textures set as default");
    return 2;
  }
  // A missing name becomes empty, matches neither pattern, and leaves the decision to the figures
  // below.
  const std::string name = platform::DeviceFacts::Get().GraphicsDeviceName().value_or("");
  static const std::regex budgetMali(R"(Mali\-G5\d)", std::regex::icase);
  if (std::regex_search(name, budgetMali)) {
    engine::Log::Info("Budget Mali GPU (" + name + ") → half res textures");
    return 1;
  }
  // Captures the model number and skips an optional "(TM)". A captured 610 gives half resolution,
  // while 618 goes on to the figures below.
  static const std::regex adreno(R"(Adreno\s*(?:\(TM\)\s*)?(\d+))", std::regex::icase);
  std::smatch match;
  if (std::regex_search(name, match, adreno)) {
    const std::string digits = match[1].str();
    // A number too long to parse falls through to the memory tests, like an unknown name.
    if (digits.size() <= 6 && std::stoi(digits) <= 610) {
      engine::Log::Info("MidRange GPU (" + name + ") → half res textures");
      return 1;
    }
  }
  // The bounds are inclusive and one is enough, so a maxTextureSize of exactly 8192 gives half
  // resolution.
  if (device.maxTextureSize <= 8192 || device.graphicsMemorySize <= 1536 || device.systemMemorySize <= 6144) {
    engine::Log::Info("MidRange device - half res textures set as default");
    return 1;
  }
  return highEnd();
}

// ---- display choices ------------------------------------------------------------------------

UISettingsScript::WindowMode UISettingsScript::PreviewMode() const {
  // Without a picker there is no preview, so the saved mode stands in.
  return windowMode ? windowMode->SelectedMode() : UIWindowModeScript::GetSavedMode();
}

engine::Resolution UISettingsScript::PreviewOrSavedResolution() const {
  return resolution ? UIResolutionScript::GetSelectedResolution() : UIResolutionScript::GetSavedResolution();
}

void UISettingsScript::ApplyChanges() {
  if (!initialized) return;
  CustomUtils::LogImportantProgramPhase("Settings applied");
  // Mode and target are read before anything is saved or applied, because a mode change reloads
  // the pickers that hold the preview.
  const WindowMode mode = PreviewMode();
  const engine::Resolution target =
      mode == WindowMode::Maximized ? UIResolutionScript::GetDesktopLikeResolution() : PreviewOrSavedResolution();
  UIWindowModeScript::SaveMode(mode);
  // The picked index is saved even for Maximized, which takes its target from the desktop instead,
  // so the pick is kept for a later windowed mode.
  if (resolution) UIResolutionScript::SaveResolutionIndex(UIResolutionScript::SelectedIndex());
  UIWindowModeScript::ApplyModeAtomic(mode, target);
}

// The toggle gives a full-screen window, never exclusive full screen.
void UISettingsScript::OnFullscreenSwitch(bool on) {
  // Ignored until OnEnable has finished. After that this toggle saves and applies immediately,
  // without waiting for ApplyChanges.
  if (!initialized) return;
  if (on) {
    UIWindowModeScript::SaveMode(WindowMode::Maximized);
    UIWindowModeScript::ApplyModeAtomic(WindowMode::Maximized, engine::Screen::Current().CurrentResolution());
  } else {
    UIWindowModeScript::SaveMode(WindowMode::Windowed);
    UIWindowModeScript::ApplyModeAtomic(WindowMode::Windowed, PreviewOrSavedResolution());
  }
}

void UISettingsScript::CaptureDisplayDraft() {
  if (!initialized) return;
  // Remembers choices not yet applied, falling back to the saved ones where a picker is unbound.
  draftWindowMode = PreviewMode();
  draftResolutionIndex = resolution ? UIResolutionScript::SelectedIndex() : UIResolutionScript::GetSavedResolutionIndex();
  hasDisplayDraft = true;
}

void UISettingsScript::RestoreDisplayDraft() {
  // Without an earlier capture the draft fields hold no choice worth restoring. Restoring leaves
  // the flag set, so the same draft can be put back again.
  if (!hasDisplayDraft || !initialized) return;
  if (windowMode) windowMode->SetPreviewMode(draftWindowMode);
  if (resolution) resolution->SetPreviewIndex(draftResolutionIndex);
}

void UISettingsScript::HandleWindowModeChanged(WindowMode mode) {
  // Must be quiet: a notifying change would run OnFullscreenSwitch, which would save and apply a
  // mode again from inside this announcement.
  SetQuietly(fullscreen, mode != WindowMode::Windowed);
  if (windowMode) windowMode->Reload();
  if (resolution) resolution->Reload();
}

}  // namespace game

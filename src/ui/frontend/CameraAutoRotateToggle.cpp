/*
 * Keeps the camera's sensitivity multiplier and its two automatic turning flags in caches owned by
 * the current runtime, so they can be read whether or not a settings page is open. A cache is
 * filled from the control-settings service on first read, and a listener on that service refreshes
 * it after an outside change. The widgets work the other way: OnEnable shows the stored value and
 * then adds a change listener, and a change by the player goes to the cache first and to the
 * service after it.
 */
#include "ui/frontend/CameraAutoRotateToggle.h"

#include <algorithm>
#include <cmath>

#include "player/ControlSchemeInputResolver.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/frontend/CameraSensitivitySlider.h"

namespace game {

namespace {
// The settings live in the control-settings service, which the game data sets up at start; before
// that (and in a runtime without one) the caches keep their start values.
ControlSettingsService* Service() {
  return ControlSettingsService::IsInstanceSet() ? &ControlSettingsService::Instance() : nullptr;
}
int Index(CameraAutoRotateToggle::Kind kind) { return static_cast<int>(kind); }
}  // namespace

// ---- sensitivity ----------------------------------------------------------------------------

float CameraSensitivitySlider::CalculateMultiplier(int setting) {
  // Straight pieces that meet at 0, 5 and 10, so the multiplier never jumps between neighbouring
  // settings: -5 gives 0.25, 0 gives 0.5, 5 gives 1.0, 10 gives 2.0 and 15 gives 3.0.
  if (setting < 0) return 0.5f + 0.05f * static_cast<float>(setting);
  if (setting <= 5) return 0.5f + 0.1f * static_cast<float>(setting);
  if (setting <= 10) return 1.0f + 0.2f * static_cast<float>(setting - 5);
  return 2.0f + 0.2f * static_cast<float>(setting - 10);
}

float CameraSensitivitySlider::SensitivityMultiplier() {
  EnsureSensitivityLoaded();
  return State().sensitivityMultiplier;
}

void CameraSensitivitySlider::SetSensitivityMultiplier(float multiplier) {
  Setting& s = State();
  s.sensitivityMultiplier = multiplier;
  s.sensitivityLoaded = true;
}

void CameraSensitivitySlider::EnsureSensitivityLoaded() {
  // Registered before the loaded check, so a multiplier put in directly by
  // SetSensitivityMultiplier still follows a later restore.
  ListenForRestores();
  if (!State().sensitivityLoaded) RefreshFromSettings();
}

void CameraSensitivitySlider::RefreshFromSettings() {
  ControlSettingsService* service = Service();
  // Without the service the loaded flag stays false, so a later read tries again.
  if (!service) return;
  SetSensitivityMultiplier(CalculateMultiplier(service->GetSensitivity()));
}

void CameraSensitivitySlider::ListenForRestores() {
  Setting& s = State();
  ControlSettingsService* service = Service();
  // With no service yet the flag stays false and a later call registers; once set, it keeps a
  // second listener from being added.
  if (s.listeningForRestores || !service) return;
  s.listeningForRestores = true;
  service->ChangedExternally.Add([](const ControlSettingsService::ReconcileResult& result) {
    if (!result.sensitivityChanged) return;
    RefreshFromSettings();
    // The listener captures no slider, since it can outlive one. The open slider is looked up here
    // and moved without notifying, or SetSensitivity would store the restored value again.
    if (CameraSensitivitySlider* open = State().openSlider.Get())
      if (open->slider)
        open->slider->SetValueWithoutNotify(static_cast<float>(ControlSettingsService::Instance().GetSensitivity()));
  });
}

void CameraSensitivitySlider::ResetStatics() { State() = Setting(engine::Runtime::Current()); }

void CameraSensitivitySlider::SetSensitivity(float value) {
  // A value of 7.5 rounds to 8 and is cached as 1.6; 15.6 rounds to 16 and is clamped to 15.
  const int setting = std::clamp(static_cast<int>(std::nearbyint(value)), ControlSettingsService::MinSensitivity,
                                 ControlSettingsService::MaxSensitivity);
  SetSensitivityMultiplier(CalculateMultiplier(setting));
  if (ControlSettingsService* service = Service()) service->CommitSensitivity(setting);
}

void CameraSensitivitySlider::OnEnable() {
  if (!slider) slider = sceneObject().GetComponent<engine::ui::Slider>();
  if (!slider) return;
  // Removing a listener left from an earlier enable keeps one change from being handled twice.
  if (listening_) slider->onValueChanged.Remove(listenerToken_);
  slider->minValue = static_cast<float>(ControlSettingsService::MinSensitivity);
  slider->maxValue = static_cast<float>(ControlSettingsService::MaxSensitivity);
  EnsureSensitivityLoaded();
  // The slider carries the setting, not the multiplier, and takes it before the listener is added.
  if (ControlSettingsService* service = Service())
    slider->SetValueWithoutNotify(static_cast<float>(service->GetSensitivity()));
  listenerToken_ = slider->onValueChanged.Add([this](float v) { SetSensitivity(v); });
  listening_ = true;
  State().openSlider = this;
}

void CameraSensitivitySlider::OnDisable() {
  if (listening_ && slider) slider->onValueChanged.Remove(listenerToken_);
  listening_ = false;
  // A slider enabled later may have taken this place and must keep it, so only the slider's own
  // entry is cleared.
  if (State().openSlider.Get() == this) State().openSlider = nullptr;
}

// ---- automatic turning ----------------------------------------------------------------------

bool CameraAutoRotateToggle::IsEnabled(Kind kind) {
  if (!CustomConstants::SCHEME_EIGHT_AUTO_ROTATE_SETTING) return true;
  EnsureLoaded(kind);
  return State().enabledByKind[Index(kind)];
}

void CameraAutoRotateToggle::EnsureLoaded(Kind kind) {
  ListenForRestores();
  if (!State().loadedByKind[Index(kind)]) RefreshFromSettings(kind);
}

bool CameraAutoRotateToggle::Read(Kind kind) {
  ControlSettingsService* service = Service();
  // Without the service the cached flag is the answer; it starts as true.
  if (!service) return State().enabledByKind[Index(kind)];
  return kind == Kind::WhenIdle ? service->GetAutoRotateIdle() : service->GetAutoRotateCombat();
}

void CameraAutoRotateToggle::RefreshFromSettings(Kind kind) {
  if (!Service()) return;
  Setting& s = State();
  const bool value = Read(kind);
  s.enabledByKind[Index(kind)] = value;
  s.loadedByKind[Index(kind)] = true;
  if (CameraAutoRotateToggle* open = s.openByKind[Index(kind)].Get())
    if (open->toggle) open->toggle->SetIsOnWithoutNotify(value);
}

void CameraAutoRotateToggle::RefreshDefaultsFromRemoteConfig() {
  ControlSettingsService* service = Service();
  if (!service) return;
  // A kind with a stored choice is left alone, so a new remote default cannot replace what the
  // player picked.
  if (!service->HasAutoRotateCombatChoice()) RefreshFromSettings(Kind::InCombat);
  if (!service->HasAutoRotateIdleChoice()) RefreshFromSettings(Kind::WhenIdle);
}

void CameraAutoRotateToggle::ListenForRestores() {
  Setting& s = State();
  ControlSettingsService* service = Service();
  if (s.listeningForRestores || !service) return;
  s.listeningForRestores = true;
  service->ChangedExternally.Add([](const ControlSettingsService::ReconcileResult& result) {
    if (result.autoRotateCombatChanged) RefreshFromSettings(Kind::InCombat);
    if (result.autoRotateIdleChanged) RefreshFromSettings(Kind::WhenIdle);
  });
}

void CameraAutoRotateToggle::ResetStatics() { State() = Setting(engine::Runtime::Current()); }

void CameraAutoRotateToggle::SetAutoRotate(bool enabled) {
  Setting& s = State();
  s.enabledByKind[Index(kind)] = enabled;
  // Marked as loaded, so EnsureLoaded does not replace this change with a read from the service.
  s.loadedByKind[Index(kind)] = true;
  ControlSettingsService* service = Service();
  if (!service) return;
  if (kind == Kind::WhenIdle) {
    service->CommitAutoRotateIdle(enabled);
  } else {
    service->CommitAutoRotateCombat(enabled);
  }
}

void CameraAutoRotateToggle::OnEnable() {
  if (!toggle) toggle = sceneObject().GetComponent<engine::ui::Toggle>();
  if (!toggle) return;
  // Where the setting does not apply the whole object is hidden, and the return keeps it from
  // registering as the open toggle of its kind.
  if (!CustomConstants::SCHEME_EIGHT_AUTO_ROTATE_SETTING ||
      !ControlSchemeInputResolver::AreFreeMovementSchemesEnabledInCurrentBuild()) {
    sceneObject().SetActive(false);
    return;
  }
  EnsureLoaded(kind);
  // Set without notifying: a notification would run SetAutoRotate and store the remote default as
  // if the player had chosen it.
  toggle->SetIsOnWithoutNotify(Read(kind));
  if (listening_) toggle->onValueChanged.Remove(listenerToken_);
  listenerToken_ = toggle->onValueChanged.Add([this](bool on) { SetAutoRotate(on); });
  listening_ = true;
  // Filed under its kind, so kind must hold its final value before the toggle is enabled.
  State().openByKind[Index(kind)] = this;
}

void CameraAutoRotateToggle::OnDisable() {
  if (listening_ && toggle) toggle->onValueChanged.Remove(listenerToken_);
  listening_ = false;
  if (State().openByKind[Index(kind)].Get() == this) State().openByKind[Index(kind)] = nullptr;
}

}  // namespace game

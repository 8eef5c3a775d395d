#include "engine/core/Runtime.h"
#include "engine/services/PreferenceStore.h"
#include "foundation/CustomPlatformUtils.h"
#include "ui/frontend/UIResolutionScript.h"
#include "ui/frontend/UISettingsScript.h"
#include "ui/frontend/UIWindowModeScript.h"

namespace game {

UIWindowModeScript::RuntimeState& UIWindowModeScript::State() {
  return engine::Runtime::Current().Service<RuntimeState>();
}

UIResolutionScript::RuntimeState& UIResolutionScript::State() {
  return engine::Runtime::Current().Service<RuntimeState>();
}

void UIWindowModeScript::SaveMode(WindowMode mode) {
  engine::Prefs::SetInt(PREF_KEY, static_cast<std::int32_t>(mode));
}

UIWindowModeScript::WindowMode UIWindowModeScript::LoadSavedMode() {
  const std::int32_t stored = engine::Prefs::GetInt(PREF_KEY, static_cast<std::int32_t>(WindowMode::Fullscreen));
  return stored >= 0 && stored <= 2 ? static_cast<WindowMode>(stored) : WindowMode::Fullscreen;
}

void UIWindowModeScript::ApplyModeAtomic(WindowMode mode, int /*width*/, int /*height*/) {
  if (!CustomPlatformUtils::IsPCVersion()) return;
  RuntimeState& s = State();
  s.currentMode = mode;
  ++s.appliedCount;
}

void UIWindowModeScript::LoadAndApplySavedMode() { ApplyModeAtomic(LoadSavedMode(), 0, 0); }

std::int32_t UIResolutionScript::GetSavedResolution() { return engine::Prefs::GetInt(PREF_KEY, -1); }

void UIResolutionScript::LoadAndApplySavedResolution() { State().selectedIndex = GetSavedResolution(); }

void UISettingsScript::ApplySavedDisplayNow() {
  if (!CustomPlatformUtils::IsPCVersion()) return;
  UIWindowModeScript::LoadAndApplySavedMode();
  UIResolutionScript::LoadAndApplySavedResolution();
}

}  // namespace game

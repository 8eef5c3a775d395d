/*
 * Keeps the control scheme of a running game steady while the preferred one may change. In the
 * gameplay scene the first GetActive fixes the resolved preference, which then holds until
 * SetActive replaces it or Invalidate or a scene change clears it. The fixed scheme and a one-time
 * camera hint live in one per-runtime state, and the scene handlers that reset them are attached
 * by Hook.
 */
#include "ui/framework/ControlSchemeRuntime.h"

#include <exception>
#include <optional>

#include "engine/core/Runtime.h"
#include "online/services/RemoteConfigManager.h"
#include "player/ControlSchemeInputResolver.h"
#include "types/CustomScene.h"
#include "ui/framework/ControlSettingsService.h"

namespace game {

namespace {

// Per runtime: a new runtime starts with nothing fixed, unhooked and no hint pending.
struct RuntimeState {
  std::optional<ControlScheme> active;
  bool hooked = false;
  bool cameraHintPending = false;
};
RuntimeState& State() { return engine::Runtime::Current().Service<RuntimeState>(); }

}  // namespace

// Without a remote config manager, or when it throws, the build default stands. The result still
// passes the availability check, so a remote value cannot select a scheme directly.
ControlScheme ControlSettingsDefaults::EffectiveDefaultScheme() {
  std::int32_t requested = BuildDefaultScheme;
  try {
    if (RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet())
      requested = remote->GetDefaultControlScheme(BuildDefaultScheme);
  } catch (const std::exception&) {
    requested = BuildDefaultScheme;
  }
  return ControlSchemeInputResolver::ResolveAvailableScheme(
      static_cast<ControlScheme>(requested), static_cast<ControlScheme>(BuildDefaultScheme),
      ControlSchemeInputResolver::AreFreeMovementSchemesEnabledInCurrentBuild());
}

void ControlSchemeRuntime::Hook() {
  RuntimeState& state = State();
  if (state.hooked) return;
  state.hooked = true;
  engine::Runtime& rt = engine::Runtime::Current();
  // The handlers fetch the state anew instead of capturing the reference above.
  rt.sceneUnloaded.Add([](engine::Scene scene) {
    if (scene.name() == CustomScene::GAME_MAIN) State().active.reset();
  });
  rt.sceneLoaded.Add([](engine::Scene scene, engine::LoadSceneMode) {
    const std::string name = scene.name();
    // Loading the menu clears both values; the character loading scene clears only the hint.
    if (name == CustomScene::UI_MENU) State().active.reset();
    if (name == CustomScene::UI_MENU || name == CustomScene::UI_LOAD_CHARACTER) State().cameraHintPending = false;
  });
}

bool ControlSchemeRuntime::IsGameplayScene() {
  return engine::Runtime::Current().GetSceneByName(CustomScene::GAME_MAIN).IsValid();
}

ControlScheme ControlSchemeRuntime::ResolvePreferred() {
  // Serves twice: as the default handed to the settings lookup and as the fallback if the
  // preferred scheme is unavailable.
  const ControlScheme fallback = ControlSettingsDefaults::EffectiveDefaultScheme();
  const std::int32_t requested = ControlSettingsService::Instance().GetPreferredScheme(static_cast<std::int32_t>(fallback));
  return ControlSchemeInputResolver::ResolveAvailableScheme(
      static_cast<ControlScheme>(requested), fallback,
      ControlSchemeInputResolver::AreFreeMovementSchemesEnabledInCurrentBuild());
}

ControlScheme ControlSchemeRuntime::GetActive() {
  Hook();
  // Outside gameplay nothing is stored, so each call resolves the preference afresh.
  if (!IsGameplayScene()) return ResolvePreferred();
  RuntimeState& state = State();
  if (!state.active) state.active = ResolvePreferred();
  return *state.active;
}

void ControlSchemeRuntime::SetActive(ControlScheme scheme) {
  Hook();
  if (IsGameplayScene()) State().active = scheme;
}

void ControlSchemeRuntime::Invalidate() { State().active.reset(); }

bool ControlSchemeRuntime::PreferredDiffersFromActive(ControlScheme& activeScheme, ControlScheme& preferredScheme) {
  // Both outputs are set first, so they are equal whenever the result is false. Unlike GetActive,
  // this never fixes a scheme.
  preferredScheme = activeScheme = ResolvePreferred();
  const RuntimeState& state = State();
  if (!IsGameplayScene() || !state.active) return false;
  activeScheme = *state.active;
  return activeScheme != preferredScheme;
}

void ControlSchemeRuntime::RequestCameraHintAfterRestart() {
  Hook();
  State().cameraHintPending = true;
}

// Reading clears the request, so a second call returns false until another request is made.
bool ControlSchemeRuntime::ConsumeCameraHintAfterRestart() {
  RuntimeState& state = State();
  const bool pending = state.cameraHintPending;
  state.cameraHintPending = false;
  return pending;
}

}  // namespace game

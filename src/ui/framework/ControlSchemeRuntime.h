#pragma once
// The control scheme in force. The player's choice is the settings store's "scheme" record, else
// the default; a scheme this build cannot offer falls back to the default. While the gameplay
// scene is loaded the scheme is fixed the first time it is asked for and stays until that scene
// unloads (or the main menu loads), so a choice made during play applies to the next run unless
// the settings switch it in place. Also the one-shot camera hint flag that a restart leaves for
// the next level start.
#include "types/ControlScheme.h"
#include "ui/framework/ControlSettingsService.h"

namespace game {

class ControlSchemeRuntime {
 public:
  ControlSchemeRuntime() = delete;

  // The scheme of a player who chose none, before remote configuration has a say.
  static constexpr ControlScheme DEFAULT_SCHEME = static_cast<ControlScheme>(ControlSettingsDefaults::BuildDefaultScheme);

  // Installs the scene listeners once per runtime.
  static void Hook();
  static bool IsGameplayScene();
  static ControlScheme ResolvePreferred();
  static ControlScheme GetActive();
  // Fixes `scheme` for the current gameplay scene; ignored outside it.
  static void SetActive(ControlScheme scheme);
  static void Invalidate();
  // Both outputs get the preferred scheme, the active one the fixed scheme when there is one;
  // true when the player chose another scheme than the one fixed for this level.
  static bool PreferredDiffersFromActive(ControlScheme& activeScheme, ControlScheme& preferredScheme);
  static void RequestCameraHintAfterRestart();
  // Returns and clears the pending camera-hint flag.
  static bool ConsumeCameraHintAfterRestart();
};

}  // namespace game

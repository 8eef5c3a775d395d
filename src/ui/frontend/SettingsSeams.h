#pragma once
// What the settings pages ask of the HUD layout editor and of the gamepad's confirm/cancel swap,
// through small interfaces. The base classes do nothing (a test installs them, or its own, for the
// runtime in one place, `SettingsSeams::Get()`); the runtime's seams are the game's editor and
// swapper.
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "types/ControlScheme.h"

namespace engine {
class SceneObject;
}

namespace game {

// The layout editor page as the settings flow sees it.
class SettingsLayoutEditor {
 public:
  virtual ~SettingsLayoutEditor() = default;
  // Gives the editor on `page` the scheme and its display name it opens with.
  virtual void Prepare(engine::SceneObject& /*page*/, ControlScheme /*scheme*/, const std::string& /*label*/) {}
  // Ends an edit in progress, applies a pending restore and commits the draft.
  virtual bool CommitForClose(engine::SceneObject& /*page*/) { return true; }
};

// The exchange of the gamepad's menu confirm and cancel bindings.
class SettingsConfirmSwap {
 public:
  virtual ~SettingsConfirmSwap() = default;
  // Swaps when the stored choice asks for it.
  virtual void ApplySwapIfEnabled() {}
  virtual void RemoveSwap() {}
};

// The layout editor window found on the page (`CustomizeLayoutWindow`).
class GameLayoutEditor : public SettingsLayoutEditor {
 public:
  void Prepare(engine::SceneObject& page, ControlScheme scheme, const std::string& label) override;
  bool CommitForClose(engine::SceneObject& page) override;
};

// The input package's own swap of the menu bindings (`JoystickUIButtonSwapper`).
class GameConfirmSwap : public SettingsConfirmSwap {
 public:
  void ApplySwapIfEnabled() override;
  void RemoveSwap() override;
};

struct SettingsSeams {
  std::unique_ptr<SettingsLayoutEditor> layoutEditor = std::make_unique<GameLayoutEditor>();
  std::unique_ptr<SettingsConfirmSwap> confirmSwap = std::make_unique<GameConfirmSwap>();

  // The seams of the current runtime; they end with it.
  static SettingsSeams& Get() { return engine::Runtime::Current().Service<SettingsSeams>(); }
};

}  // namespace game

#pragma once
// What the settings pages ask of the HUD layout editor and of the gamepad's confirm/cancel swap,
// through small interfaces whose defaults do nothing (no editor, no swap). Their owners install
// their own for the runtime in one place (`SettingsSeams::Get()`), so the pages never change.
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

struct SettingsSeams {
  std::unique_ptr<SettingsLayoutEditor> layoutEditor = std::make_unique<SettingsLayoutEditor>();
  std::unique_ptr<SettingsConfirmSwap> confirmSwap = std::make_unique<SettingsConfirmSwap>();

  // The seams of the current runtime; they end with it.
  static SettingsSeams& Get() { return engine::Runtime::Current().Service<SettingsSeams>(); }
};

}  // namespace game

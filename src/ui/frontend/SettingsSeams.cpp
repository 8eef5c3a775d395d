/*
 * Passes the settings pages' requests on to the layout editor window found on a page and to the
 * gamepad swapper's static functions. It keeps no state of its own, and a page without an editor
 * is accepted.
 */
#include "ui/frontend/SettingsSeams.h"

#include "engine/core/SceneObject.h"
#include "ui/framework/CustomizeLayoutWindow.h"
#include "ui/framework/JoystickUIButtonSwapper.h"

namespace game {

namespace {

// A window on the page itself wins over one on its children.
CustomizeLayoutWindow* EditorOn(engine::SceneObject& page) {
  if (CustomizeLayoutWindow* window = page.GetComponent<CustomizeLayoutWindow>()) return window;
  return page.GetComponentInChildren<CustomizeLayoutWindow>(true);
}

}  // namespace

void GameLayoutEditor::Prepare(engine::SceneObject& page, ControlScheme scheme, const std::string& label) {
  if (CustomizeLayoutWindow* window = EditorOn(page)) window->Prepare(static_cast<int>(scheme), label);
}

bool GameLayoutEditor::CommitForClose(engine::SceneObject& page) {
  CustomizeLayoutWindow* window = EditorOn(page);
  // Without an editor there is nothing to commit, which counts as success.
  return !window || window->CommitForClose();
}

void GameConfirmSwap::ApplySwapIfEnabled() { JoystickUIButtonSwapper::ApplySwapIfEnabled(); }

void GameConfirmSwap::RemoveSwap() { JoystickUIButtonSwapper::RemoveSwap(); }

}  // namespace game

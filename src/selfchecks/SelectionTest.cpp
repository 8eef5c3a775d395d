/*
 * Logs clicks on the assigned button and the loss of its focus; Start subscribes with this
 * component as owner, so that OnDestroy can remove the handler before its captured pointer
 * dangles.
 */
#include "selfchecks/SelectionTest.h"

#include "engine/core/Log.h"

namespace game {

void SelectionTest::Start() {
  engine::ui::Button* target = button.Get();
  if (!target) {
    engine::Log::Error("Button not assigned in the inspector!");
    return;
  }
  target->onClick.Add([this] { OnButtonClick(); }, this);
}

void SelectionTest::OnDestroy() {
  if (engine::ui::Button* target = button.Get()) target->onClick.RemoveOwner(this);
}

void SelectionTest::OnButtonClick() { engine::Log::Info("Button Clicked!"); }

// Compares object addresses, so the inherited override logs only when this component sits on the
// button's own object.
void SelectionTest::OnDeselect(const DeselectEventData& eventData) {
  const engine::ui::Button* target = button.Get();
  if (target && eventData.selectedObject == &target->sceneObject()) engine::Log::Info("Button Deselected!");
}

}  // namespace game

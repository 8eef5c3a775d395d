// The way down from the city: once the hero has used the gate, its dialog stands over the paused
// game, and the driver presses its next-floor button as a gamepad player does: focus on the
// button, then the UI submit action.
#include "engine/ui/EventSystem.h"
#include "selfchecks/AutoPlay.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

namespace {

engine::SceneObject* ShownEntryCityDialog() {
  GuiManager* gui = GuiManager::InstanceIfSet();
  UISwitchMenu* tabs = gui ? gui->characterTabs.Get() : nullptr;
  UIIngameMenu* menu = tabs ? tabs->gameMenu.Get() : nullptr;
  engine::SceneObject* dialog = menu ? menu->entryCityDialog.Get() : nullptr;
  return dialog && dialog->activeInHierarchy() ? dialog : nullptr;
}

}  // namespace

bool AutoPlayDriver::TickEntryCityDialog() {
  engine::SceneObject* dialog = ShownEntryCityDialog();
  if (!dialog) return false;
  if (uiWait_ > 0) {
    --uiWait_;
    return true;
  }
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  engine::Transform* button = dialog->transform().Find("EntryCityNextFloorButton");
  if (!events || !button) return true;
  if (events->currentSelectedGameObject() != &button->sceneObject()) {
    events->SetSelectedGameObject(&button->sceneObject());
    uiWait_ = 1;
    return true;
  }
  PressUi(nullptr, 0.0f);
  return true;
}

}  // namespace game

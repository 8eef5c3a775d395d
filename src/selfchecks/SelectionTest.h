#pragma once
// A small check of UI focus: a click on the button and the loss of its focus are logged.
#include "engine/core/Component.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace game {

class SelectionTest : public engine::Component, public engine::ui::IDeselectHandler {
 public:
  // Set in the editor.
  engine::Ref<engine::ui::Button> button;

  void OnButtonClick();
  // The event names the object focus leaves: this component's own, which the event system
  // tells its handlers of.
  struct DeselectEventData {
    const engine::SceneObject* selectedObject = nullptr;
  };
  void OnDeselect(const DeselectEventData& eventData);
  void OnDeselect() override { OnDeselect(DeselectEventData{&sceneObject()}); }

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game

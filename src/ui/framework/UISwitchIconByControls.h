#pragma once
// Shows one of two icons on a widget: the mouse-and-keyboard one on the desktop version while no
// usable gamepad is there, the controller one otherwise; refreshed when enabled and whenever a
// controller comes or goes.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}
namespace platform {
class InputPlayer;
}

namespace game {

class UISwitchIconByControls : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> iconForController;
  engine::Ref<engine::SceneObject> iconForKeyboardMouse;
  platform::InputPlayer* player = nullptr;

  void RefreshIcons();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::EventToken connected_ = 0, disconnected_ = 0;
};

}  // namespace game

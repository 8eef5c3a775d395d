#pragma once
// On each on-screen movement button of the grid schemes. The press reaches the input wrapper
// through the button's own press handler; this component owns the release: lifting the finger,
// leaving or sliding off the button, pausing, losing focus, or the button being enabled, disabled
// or started releases the move, so a move never stays held after the finger has gone.
#include <climits>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "types/CustomButtonId.h"

namespace engine {
class Camera;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace game {

class PlayerControls;

class MovementButton : public engine::Component,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler,
                       public engine::ui::IPointerExitHandler,
                       public engine::ui::IPointerMoveHandler {
 public:
  static constexpr int NoPointer = -100;

  CustomButtonId buttonId = CustomButtonId::NONE;
  engine::Ref<PlayerControls> controls;
  engine::Ref<engine::ui::RectTransform> _rect;
  bool _isPressed = false;
  int _activePointerId = NoPointer;
  engine::Camera* _pressCam = nullptr;

  void OnPointerDown(engine::ui::PointerEventData* event) override;
  void OnPointerMove(engine::ui::PointerEventData* event) override;
  void OnPointerUp(engine::ui::PointerEventData* event) override;
  void OnPointerExit(engine::ui::PointerEventData* event) override;
  void ButtonPressedUp();
  bool HasControls();

 protected:
  void Awake() override;
  void Start() override { ButtonPressedUp(); }
  void OnEnable() override { ButtonPressedUp(); }
  void OnDisable() override { ReleaseAndForget(); }
  void OnApplicationPause(bool paused) override {
    if (paused) ReleaseAndForget();
  }
  void OnApplicationFocus(bool focused) override {
    if (!focused) ReleaseAndForget();
  }

 private:
  bool PressedBy(const engine::ui::PointerEventData* event) const {
    return _isPressed && event && event->pointerId == _activePointerId;
  }
  void ReleaseAndForget();
};

}  // namespace game

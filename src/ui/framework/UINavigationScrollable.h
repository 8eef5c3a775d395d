#pragma once
// A scroll view under the three ways of input: with a gamepad it keeps the focused child in view
// and scrolls in steps; the mouse wheel (or the axis named in its settings) scrolls by a set
// speed, optionally snapped to the steps; under touch a drag glides on, and every other input
// stops the glide.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "platform/input/ControllerType.h"

namespace platform {
class InputPlayer;
}

namespace game {

class UINavigationScrollable : public engine::Component,
                               public engine::ui::IBeginDragHandler,
                               public engine::ui::IEndDragHandler {
 public:
  // ---- Settings ----
  engine::Ref<engine::ui::Scrollbar> horizontalScrollbar, verticalScrollbar;
  float pointerScrollSensitivity = 100;
  int inputPlayerId = 0;
  std::string wheelAxisName = "UIScroll";
  float wheelSpeed = 0.02f;
  bool invertVerticalWheel = false;
  bool invertHorizontalWheel = false;
  bool wheelSnapToSteps = false;

  // ---- Run-time state ----
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  engine::Ref<engine::ui::RectTransform> scrollRectTransform;
  engine::Ref<engine::ui::RectTransform> viewportRect;
  engine::Ref<engine::ui::RectTransform> content;
  platform::InputPlayer* realInput = nullptr;
  bool initialized = false;
  engine::Ref<engine::SceneObject> firstActiveChild, lastActiveChild;
  engine::Ref<engine::ui::Scrollbar> _activeScrollbar;
  engine::Ref<engine::ui::Scrollbar> targetScrollbarForWheel;
  int _initialControllerSteps = -1;
  bool _stepsTemporarilyZero = false;
  bool _lastAppliedInertia = false;
  platform::ControllerType _lastControllerType = platform::ControllerType::Mouse;

  static bool IsControllerActive();
  void Init();
  void ApplyStepsForCurrentInput();
  void RefreshInertia(bool force);
  void OnBeginDrag(engine::ui::PointerEventData* eventData) override;
  void OnEndDrag(engine::ui::PointerEventData* eventData) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void SetUp();
  void ScrollWheel();
  void FollowFocus();
  void ScrollBy(bool horizontalAxis, float distance);
};

}  // namespace game

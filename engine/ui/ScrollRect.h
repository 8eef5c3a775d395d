#pragma once
// A scroll view: a content rectangle dragged inside a viewport, and the normalised position of the
// scroll (0 to 1 across and up). Headless: plain state; whoever drags sets the position.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ScrollRect : public Component {
 public:
  Ref<RectTransform> content;
  // The visible window onto the content; none means the view's own rectangle.
  Ref<RectTransform> viewport;
  Ref<Scrollbar> horizontalScrollbar, verticalScrollbar;
  bool horizontal = true;
  bool vertical = true;
  Vec2 normalizedPosition{0, 0};
  // A released drag glides on with the velocity while inertia is on.
  bool inertia = true;
  Vec2 velocity{0, 0};
  float scrollSensitivity = 1.0f;
  void StopMovement() { velocity = {0, 0}; }
};

// A clickable button: `interactable` switches its input off; a click raises `onClick`.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  void Click() {
    if (interactable && isActiveAndEnabled()) onClick.Raise();
  }
  // Submit with focus on the button presses it, and so does a click of the primary button.
  void OnSubmit() override { Click(); }
  void OnPointerClick(PointerEventData* event) override {
    if (!event || event->button == PointerButton::Left) Click();
  }
};

}  // namespace engine::ui

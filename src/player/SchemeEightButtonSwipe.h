#pragma once
// On the action buttons of the scheme-eight HUD: a press that drags farther than the tap slop is
// handed to the camera-turn zone, so the camera turns from a button; when the drag then leaves
// the button, the button is released as if lifted and the zone keeps the drag.
#include <climits>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class RotatePlayerCameraScript;

class SchemeEightButtonSwipe : public engine::Component,
                               public engine::ui::IPointerDownHandler,
                               public engine::ui::IDragHandler,
                               public engine::ui::IEndDragHandler,
                               public engine::ui::IPointerUpHandler {
 public:
  struct SlideOffState {
    bool fired = false;
    // True exactly once: the first time the pointer is not inside.
    bool Step(bool inside) {
      if (inside || fired) return false;
      fired = true;
      return true;
    }
  };

  std::function<void()> onSlideOff;
  bool cancelClickOnSwipe = false;
  int pressPointerId = INT_MIN;
  engine::Vec2 pressPosition{};
  engine::Ref<RotatePlayerCameraScript> zone;
  // The adopted event and its pointer (the event lives with the pointer's press).
  engine::ui::PointerEventData* swipeEventData = nullptr;
  int swipePointerId = INT_MIN;
  SlideOffState slideOff;
  engine::Ref<engine::ui::RectTransform> rect;
  engine::Ref<engine::ui::EventTrigger> eventTrigger;

  bool Swiping() const { return zone && swipeEventData; }
  static bool PastSlop(engine::Vec2 press, engine::Vec2 current, float slopPixels) {
    const engine::Vec2 d = current - press;
    return d.x * d.x + d.y * d.y > slopPixels * slopPixels;
  }

  void OnPointerDown(engine::ui::PointerEventData* event) override;
  void OnDrag(engine::ui::PointerEventData* event) override;
  void OnEndDrag(engine::ui::PointerEventData* event) override { EndSwipe(event); }
  void OnPointerUp(engine::ui::PointerEventData* event) override { EndSwipe(event); }
  void Release();
  void EndSwipe(engine::ui::PointerEventData* event);
  // The zone ended a drag it adopted from this button.
  void NotifyAdoptedEnd() {
    zone = nullptr;
    swipeEventData = nullptr;
  }

 protected:
  void Awake() override;
  void OnDisable() override;
};

}  // namespace game

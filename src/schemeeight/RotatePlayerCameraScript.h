#pragma once
// The screen zone that turns the hero's camera when a finger drags across it. So far the
// adoption of a swipe that began on a scheme-eight action button: the zone owns that pointer's
// drag, measures it, and takes the drag over when the finger leaves the button. The camera turn
// itself joins with the camera rig.
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace game {

class SchemeEightButtonSwipe;

class RotatePlayerCameraScript : public engine::Component,
                                 public engine::ui::IDragHandler,
                                 public engine::ui::IEndDragHandler,
                                 public engine::ui::IPointerUpHandler {
 public:
  // The active zone: the last one enabled, none once it is disabled.
  static RotatePlayerCameraScript* Current();

  bool TryAdoptButtonSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source);
  bool OwnsAdoptedSwipe(const engine::ui::PointerEventData* event, const SchemeEightButtonSwipe* source) const;
  void MoveAdoptedSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source);
  void HandOverAdoptedSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source);
  void EndAdoptedSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source);

  void OnDrag(engine::ui::PointerEventData* event) override;
  void OnEndDrag(engine::ui::PointerEventData* event) override;
  void OnPointerUp(engine::ui::PointerEventData* event) override;

  // Visible for testing: the owned drag.
  int ownedPointerId = INT_MIN;
  bool adopted = false;
  float lastPosition = 0.0f;
  float draggedPixels = 0.0f;  // horizontal pixels turned by the owned drag

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EndOwnedDrag();
  engine::Ref<SchemeEightButtonSwipe> source_;
};

}  // namespace game

/*
 * Follows one pointer from its press on a button into a camera turn. The press arms the component,
 * a drag beyond the slop asks the current zone to adopt the pointer, and its later drags are
 * forwarded there. Zone and event are set and cleared together, since a swipe counts as running
 * only while both are present.
 */
#include "player/SchemeEightButtonSwipe.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "schemeeight/RotatePlayerCameraScript.h"
#include "types/CustomConstants.h"

namespace game {

void SchemeEightButtonSwipe::Awake() {
  rect = GetComponent<engine::ui::RectTransform>();
  eventTrigger = GetComponent<engine::ui::EventTrigger>();
}

void SchemeEightButtonSwipe::OnPointerDown(engine::ui::PointerEventData* event) {
  // A second finger cannot take over a running swipe, but before adoption a newer press replaces
  // the recorded one.
  if (!event || Swiping()) return;
  pressPointerId = event->pointerId;
  pressPosition = event->position;
}

void SchemeEightButtonSwipe::OnDrag(engine::ui::PointerEventData* event) {
  if (!event || event->pointerId != pressPointerId) return;
  if (!Swiping()) {
    if (!CustomConstants::SCHEME_EIGHT_SWIPE_ON_ACTION_BUTTONS) return;
    const float slop = PlayerController::SchemeEightTapSlopPixels(CustomConstants::SCHEME_EIGHT_BUTTON_SWIPE_SLOP_CM);
    if (!PastSlop(pressPosition, event->position, slop)) return;
    RotatePlayerCameraScript* current = RotatePlayerCameraScript::Current();
    // A refused adoption leaves the press armed, so the next drag event tries again.
    if (!current || !current->TryAdoptButtonSwipe(event, this)) return;
    zone = current;
    swipeEventData = event;
    swipePointerId = event->pointerId;
    slideOff = {};
    if (cancelClickOnSwipe) event->eligibleForClick = false;
  }
  zone->MoveAdoptedSwipe(event, this);
  const engine::ui::RectTransform* r = rect.Get();
  const bool inside =
      r && engine::ui::RectTransformUtility::RectangleContainsScreenPoint(*r, event->position, event->pressEventCamera);
  if (slideOff.Step(inside)) Release();
}

void SchemeEightButtonSwipe::Release() {
  // Both are copied and the fields cleared before any outside call, so a handler that calls back
  // in finds no running swipe.
  engine::ui::PointerEventData* event = swipeEventData;
  RotatePlayerCameraScript* adopter = zone.Get();
  zone = nullptr;
  swipeEventData = nullptr;
  pressPointerId = INT_MIN;
  if (adopter && event) adopter->HandOverAdoptedSwipe(event, this);
  if (event) event->eligibleForClick = false;
  // The button's own release handlers: the held attack or skill press ends in the wrapper.
  if (engine::ui::EventTrigger* trigger = eventTrigger.Get())
    for (const auto& entry : trigger->triggers)
      if (entry.eventID == engine::ui::EventTriggerType::PointerUp) entry.Invoke(event);
  if (onSlideOff) onSlideOff();
}

void SchemeEightButtonSwipe::EndSwipe(engine::ui::PointerEventData* event) {
  // Reached from end-drag and from pointer-up: whichever comes first clears the fields, and the
  // other returns here.
  if (!Swiping() || !event || event->pointerId != swipePointerId) return;
  RotatePlayerCameraScript* adopter = zone.Get();
  zone = nullptr;
  swipeEventData = nullptr;
  adopter->EndAdoptedSwipe(event, this);
}

void SchemeEightButtonSwipe::OnDisable() {
  // A button disabled in mid-swipe still runs its release handlers, so a held press ends with it.
  if (Swiping() && !slideOff.fired) {
    slideOff.fired = true;
    Release();
  }
  pressPointerId = INT_MIN;
}

}  // namespace game

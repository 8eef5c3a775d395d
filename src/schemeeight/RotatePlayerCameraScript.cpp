#include "schemeeight/RotatePlayerCameraScript.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "player/SchemeEightButtonSwipe.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"
#include "characters/CharacterManager.h"
#include "foundation/CustomUtils.h"

namespace game {

namespace {

struct CurrentZone {
  engine::Ref<RotatePlayerCameraScript> zone;
};

CurrentZone& Zone() { return engine::Runtime::Current().Service<CurrentZone>(); }

}  // namespace

RotatePlayerCameraScript* RotatePlayerCameraScript::Current() { return Zone().zone.Get(); }

void RotatePlayerCameraScript::OnEnable() { Zone().zone = this; }

void RotatePlayerCameraScript::OnDisable() {
  EndOwnedDrag();
  if (Zone().zone.Get() == this) Zone().zone = nullptr;
}

bool RotatePlayerCameraScript::TryAdoptButtonSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source) {
  if (!event || !CustomConstants::SCHEME_EIGHT_SWIPE_ON_ACTION_BUTTONS || ownedPointerId != INT_MIN ||
      GameManager::IsGamePaused() || !CustomUtils::IsFreeMovement(CharacterManager::GetPlayerCharacter()))
    return false;
  if (event->pointerId < 0 && event->button != engine::ui::PointerButton::Left) return false;
  ownedPointerId = event->pointerId;
  adopted = true;
  lastPosition = event->position.x;
  draggedPixels = 0.0f;
  source_ = source;
  return true;
}

bool RotatePlayerCameraScript::OwnsAdoptedSwipe(const engine::ui::PointerEventData* event,
                                                const SchemeEightButtonSwipe* source) const {
  return event && adopted && ownedPointerId == event->pointerId && (!source || source_.Get() == source);
}

void RotatePlayerCameraScript::MoveAdoptedSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe*) {
  if (!event || !adopted || ownedPointerId != event->pointerId) return;
  draggedPixels += event->position.x - lastPosition;
  lastPosition = event->position.x;
}

void RotatePlayerCameraScript::HandOverAdoptedSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source) {
  if (!OwnsAdoptedSwipe(event, source)) return;
  source_ = nullptr;  // detached: the drag now reaches the zone directly
  event->pointerDrag = &sceneObject();
}

void RotatePlayerCameraScript::EndAdoptedSwipe(engine::ui::PointerEventData* event, SchemeEightButtonSwipe* source) {
  if (!OwnsAdoptedSwipe(event, source)) return;
  EndOwnedDrag();
}

void RotatePlayerCameraScript::EndOwnedDrag() {
  SchemeEightButtonSwipe* source = source_.Get();
  ownedPointerId = INT_MIN;
  adopted = false;
  source_ = nullptr;
  if (source) source->NotifyAdoptedEnd();
}

void RotatePlayerCameraScript::OnDrag(engine::ui::PointerEventData* event) { MoveAdoptedSwipe(event, nullptr); }

void RotatePlayerCameraScript::OnEndDrag(engine::ui::PointerEventData* event) {
  if (event && adopted && ownedPointerId == event->pointerId) EndOwnedDrag();
}

void RotatePlayerCameraScript::OnPointerUp(engine::ui::PointerEventData* event) { OnEndDrag(event); }

}  // namespace game

/*
 * Turns pointer events on a movement button into the release of one held move. A press stores its
 * pointer id and camera, and the move, up and exit events that follow are checked against that id.
 * Each release passes through ButtonPressedUp, which clears the PlayerControls flag chosen by
 * buttonId.
 */
#include "player/MovementButton.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/GameData.h"

namespace game {

void MovementButton::Awake() { _rect = GetComponent<engine::ui::RectTransform>(); }

void MovementButton::OnPointerDown(engine::ui::PointerEventData* event) {
  if (!event) return;
  _isPressed = true;
  _activePointerId = event->pointerId;
  _pressCam = event->pressEventCamera;
}

void MovementButton::OnPointerMove(engine::ui::PointerEventData* event) {
  const engine::ui::RectTransform* rect = _rect.Get();
  // Without a rect the slide-off test cannot run, so the move then stays held until another event
  // releases it.
  if (!PressedBy(event) || !rect) return;
  // Sliding off the button ends the move; sliding back on needs a new press.
  if (!engine::ui::RectTransformUtility::RectangleContainsScreenPoint(*rect, event->position, _pressCam))
    ReleaseAndForget();
}

void MovementButton::OnPointerUp(engine::ui::PointerEventData* event) {
  // A missing event releases too, while one from a pointer other than the stored id is ignored.
  if (!event || event->pointerId == _activePointerId) ReleaseAndForget();
}

void MovementButton::OnPointerExit(engine::ui::PointerEventData* event) {
  if (PressedBy(event)) ReleaseAndForget();
}

void MovementButton::ReleaseAndForget() {
  ButtonPressedUp();
  _pressCam = nullptr;
  _isPressed = false;
  _activePointerId = NoPointer;
}

bool MovementButton::HasControls() {
  // The lookup repeats on each call until it finds controls, then the stored reference is reused.
  // With either singleton unset, or no hero controller yet, the result is false and
  // ButtonPressedUp does nothing.
  if (!controls && CharacterManager::IsInstanceSet() && GameData::IsInstanceSet())
    if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter())
      if (auto* controller = CustomController::HeroControllerOf(hero->controller.Get()))
        controls = controller->controls;
  return static_cast<bool>(controls);
}

void MovementButton::ButtonPressedUp() {
  if (!HasControls()) return;
  PlayerControls& c = *controls;
  switch (buttonId) {
    case CustomButtonId::FORWARD: c.SetMoveForwardUIButtonPressed(false); break;
    case CustomButtonId::BACKWARD: c.SetMoveBackwardUIButtonPressed(false); break;
    case CustomButtonId::TURN_LEFT: c.SetTurnLeftUIButtonPressed(false); break;
    case CustomButtonId::TURN_RIGHT: c.SetTurnRightUIButtonPressed(false); break;
    case CustomButtonId::STRAFE_LEFT: c.SetStrafeLeftUIButtonPressed(false); break;
    case CustomButtonId::STRAFE_RIGHT: c.SetStrafeRightUIButtonPressed(false); break;
    case CustomButtonId::NONE: break;
  }
}

}  // namespace game

/*
 * Tracks pointer presses, hovering and drags for a slot and passes them to virtual steps that
 * derived slots override. A pointer drag and a gamepad pick-up both mark the inventory window as
 * being dragged, and both end in the same drop step, called on the receiving slot with the source
 * as argument. Enabling the slot clears leftover drag state.
 */
#include "ui/framework/UISlotBase.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "platform/input/InputMapping.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/inventory/UIInventorySlot.h"

namespace game {

void UISlotBase::OnEnable() {
  if (!engine::Runtime::Current().isPlaying()) return;
  if (!navigationManager) navigationManager = UINavigationManager::InstanceIfSet();
  if (!input)
    if (platform::InputSystem* system = platform::InputSystem::Find()) input = system->GetPlayer(0);
  // The instant flag is true here and false in the pointer handlers, so an override can tell a
  // slot being enabled from a pointer change.
  EvaluateAndTransitionHoveredState(true);
  EvaluateAndTransitionPressedState(true);
  ResetDragState();
  UpdateNavigationBorder();
}

void UISlotBase::UpdateNavigationBorder() {
  engine::ui::Image* border = navigationBorder.Get();
  if (!border) return;
  const engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  const bool focused = events && events->currentSelectedGameObject() == &sceneObject();
  // Writes only on a difference, so repeated calls with unchanged focus leave the border alone.
  if (border->enabled() != focused) border->SetEnabled(focused);
}

void UISlotBase::ResetDragState() {
  m_DragHasBegan = false;
  if (engine::SceneObject* icon = m_CurrentDraggedObject.Get()) engine::Runtime::Current().Destroy(icon);
  m_CurrentDraggedObject = nullptr;
  m_CurrentDraggingPlane = nullptr;
  m_DropPreformed = false;
  if (UIInventoryWindow* window = m_InventoryPanel.Get()) window->beingDragged = false;
}

bool UISlotBase::DidDoubleTap() {
  // Must run before OnPointerUp, which clears this flag.
  if (!pointerDownOnThisSlot) return false;
  const float last = timeLastTapped;
  timeLastTapped = engine::Time::unscaledTime();
  // With the last tap at 10.0 and an interval of 0.3, a call at 10.2 returns true. That call's
  // time is stored too, so another at 10.4 also counts.
  return timeLastTapped < last + doubleTapInterval;
}

void UISlotBase::OnPointerDown(engine::ui::PointerEventData*) {
  isPointerDown = true;
  pointerDownOnThisSlot = true;
  EvaluateAndTransitionPressedState(false);
}

void UISlotBase::OnPointerUp(engine::ui::PointerEventData*) {
  isPointerDown = false;
  pointerDownOnThisSlot = false;
  EvaluateAndTransitionPressedState(false);
}

void UISlotBase::OnBeginDrag(engine::ui::PointerEventData*) {
  if (!IsAssigned()) return;
  m_DragHasBegan = true;
  m_DropPreformed = false;
  if (UIInventoryWindow* window = m_InventoryPanel.Get()) window->beingDragged = true;
}

void UISlotBase::OnEndDrag(engine::ui::PointerEventData*) {
  // A drag begun on an empty slot never set the flag, so its end leaves the window's drag mark
  // untouched.
  if (m_DragHasBegan) ResetDragState();
}

void UISlotBase::OnDrop(engine::ui::PointerEventData* event) {
  engine::SceneObject* pressed = event ? event->pointerPress.Get() : nullptr;
  UISlotBase* source = pressed ? pressed->GetComponent<UISlotBase>() : nullptr;
  if (!source || !source->IsAssigned() || !source->m_DragHasBegan) return;
  OnDrop(source);
}

void UISlotBase::SetSelectedForDragNavigation(bool newSelected) {
  // An empty slot cannot be picked up: asking for it acts like a release.
  selectedForDragNavigation = newSelected && IsAssigned();
  UIInventoryWindow* window = m_InventoryPanel.Get();
  if (!window) return;
  // Only the slot the window holds as its source may end the drag, so clearing another slot does
  // not cancel a pick-up in progress.
  if (selectedForDragNavigation) {
    window->dragNavigationSource = this;
    window->beingDragged = true;
  } else if (window->dragNavigationSource.Get() == this) {
    window->dragNavigationSource = nullptr;
    window->beingDragged = false;
  }
}

void UISlotBase::UpdateDragNavigation(bool released, bool cancelled) {
  if (!selectedForDragNavigation) return;
  // Checked before the release, so a cancel in the same frame wins and nothing is dropped. A slot
  // emptied while picked up ends the same way.
  if (cancelled || !IsAssigned()) {
    SetSelectedForDragNavigation(false);
    return;
  }
  if (!released) return;
  const engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  engine::SceneObject* focused = events ? events->currentSelectedGameObject() : nullptr;
  UISlotBase* target = focused ? focused->GetComponent<UISlotBase>() : nullptr;
  // The pick-up ends before the drop, so the target's drop step runs with this slot no longer the
  // window's source. The focused target was read beforehand.
  SetSelectedForDragNavigation(false);
  if (!target || target == this) return;
  target->SetSelectedForDragNavigation(false);
  target->OnDrop(this);
}

void UISlotBase::OnPointerEnter(engine::ui::PointerEventData*) {
  isPointerInside = true;
  EvaluateAndTransitionHoveredState(false);
}

void UISlotBase::OnPointerExit(engine::ui::PointerEventData*) {
  isPointerInside = false;
  EvaluateAndTransitionHoveredState(false);
}

}  // namespace game

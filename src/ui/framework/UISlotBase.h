#pragma once
// Base of the item slots of the UI kit: a selectable with pointer state, drag state, explicit
// neighbours for gamepad focus and double-tap detection. The slots of the inventory and the
// equipment fill in the virtual steps; the base keeps them harmless.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/framework/NeighbourLists.h"

namespace platform {
class InputPlayer;
}

namespace game {

class PlayerCharacter;
class UIInventoryWindow;
class UINavigationManager;

class UISlotBase : public NeighbourLists<engine::ui::Selectable>,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler,
                   public engine::ui::IPointerEnterHandler,
                   public engine::ui::IPointerExitHandler,
                   public engine::ui::IPointerClickHandler,
                   public engine::ui::IBeginDragHandler,
                   public engine::ui::IEndDragHandler,
                   public engine::ui::IDropHandler {
 public:
  engine::Ref<UIInventoryWindow> m_InventoryPanel;
  int slotId = 0;
  engine::Ref<UINavigationManager> navigationManager;
  platform::InputPlayer* input = nullptr;  // player 0 of the input package, looked up when enabled
  engine::Ref<PlayerCharacter> player;

  // Drag state.
  engine::Ref<engine::SceneObject> m_CurrentDraggedObject;  // the temporary drag icon
  engine::Ref<engine::SceneObject> m_CurrentDraggingPlane;
  bool m_DragHasBegan = false;
  bool m_DropPreformed = false;

  // Pointer state.
  bool isPointerDown = false;
  bool isPointerInside = false;
  bool pointerDownOnThisSlot = false;
  float doubleTapInterval = 0.3f;  // seconds
  float timeLastTapped = 0.0f;     // unscaled seconds

  // The pointer went down on this slot within the double-tap interval of the last such tap.
  bool DidDoubleTap();

  // ---- Steps the slots fill in ----
  virtual void EndButtonHoldOnPointerUp(bool /*performOnDrop*/) {}
  virtual void OnTooltip(bool /*show*/) {}
  virtual void EvaluateAndTransitionHoveredState(bool /*instant*/) {}
  virtual void EvaluateAndTransitionPressedState(bool /*instant*/) {}
  virtual void StartColorTween(engine::ui::Image* target, engine::Color targetColor, float /*duration*/) {
    if (target) target->color = targetColor;
  }
  virtual void DoSpriteSwap(engine::ui::Image* target, const engine::SpritePtr& newSprite) {
    if (target) target->sprite = newSprite;
  }
  virtual bool IsAssigned() const { return false; }
  virtual bool Assign(UISlotBase* /*source*/) { return false; }
  virtual void Unassign() {}
  virtual bool DragKeyModifierIsDown() const { return false; }
  virtual bool CanSwapWith(UISlotBase* /*target*/) const { return false; }
  virtual bool PerformSlotSwap(UISlotBase* /*targetObject*/) { return false; }
  virtual void OnAssignBySlotFailed(UISlotBase* /*source*/) {}
  virtual void OnThrowAway() {}
  virtual void OnThrowAwayDenied() {}
  // The gamepad focus border: shown exactly while the event system's selection is this slot.
  engine::Ref<engine::ui::Image> navigationBorder;
  virtual void UpdateNavigationBorder();

  // ---- Pointer events ----
  void OnPointerDown(engine::ui::PointerEventData* event) override;
  void OnPointerUp(engine::ui::PointerEventData* event) override;
  void OnPointerEnter(engine::ui::PointerEventData* event) override;
  void OnPointerExit(engine::ui::PointerEventData* event) override;
  void OnPointerClick(engine::ui::PointerEventData* /*event*/) override {}
  // A drag of a filled slot (its press selected its item) is the window's drag until it ends.
  void OnBeginDrag(engine::ui::PointerEventData* event) override;
  void OnEndDrag(engine::ui::PointerEventData* event) override;
  // A drag released over this slot: the pressed slot, when it holds an item and its drag began,
  // is dropped here through the slot's own drop step.
  void OnDrop(engine::ui::PointerEventData* event) override;
  // The drop of `source` on this slot (also gamepad drag navigation's, which has no pointer).
  virtual void OnDrop(UISlotBase* /*source*/) {}

  // ---- Gamepad drag navigation ----
  // The gamepad's confirm held down on a filled slot picks it up (the window counts a drag); the
  // focus moves on with the confirm held, and its release over another slot drops it there
  // through the drop protocol, this slot the internal source. Released on the slot itself, or
  // cancelled, it is put back.
  bool selectedForDragNavigation = false;
  virtual void SetSelectedForDragNavigation(bool newSelected);
  // One frame of a pick-up: `released` the confirm's release, `cancelled` the cancel's press.
  void UpdateDragNavigation(bool released, bool cancelled);

 protected:
  void OnEnable() override;
  // Ends a drag: the drag icon goes and the window no longer counts a drag.
  void ResetDragState();
};

}  // namespace game

#pragma once
// A scroll view: a content rectangle moved inside a viewport, and the normalised position of the
// scroll (0 to 1 across and up). Along an axis where the content is larger than the viewport,
// position 0 puts the content's left (bottom) edge at the viewport's and 1 its right (top) edge
// at the viewport's, so a list read from the top starts at a vertical position of 1; where the
// content fits, the position moves nothing (content scrolled out of the viewport comes back in).
// Late in every frame, and at once on a drag, a wheel step or a bar's change, the content
// follows the position, clamped to 0..1, and the linked scrollbars follow it: their value is the
// position, their size the share of the content shown; a bar moved (dragged, stepped) moves the
// position in turn. A primary-button drag on the view or anything in it that takes no drags moves
// the content with the pointer (as drawn: the scales of the view's parents counted); the wheel
// moves it by `scrollSensitivity` canvas units a step. With inertia a released drag glides on at
// the speed it had and slows by `decelerationRate` a second on the unscaled clock, stopping at
// the ends. The content is drawn, and takes the pointer, only inside the viewport.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  ScrollRect() = default;
  // A copy takes the settings and the position, not the bars' links or a drag under way.
  ScrollRect(const ScrollRect& other)
      : Component(other),
        content(other.content),
        viewport(other.viewport),
        horizontalScrollbar(other.horizontalScrollbar),
        verticalScrollbar(other.verticalScrollbar),
        horizontal(other.horizontal),
        vertical(other.vertical),
        normalizedPosition(other.normalizedPosition),
        inertia(other.inertia),
        velocity(other.velocity),
        decelerationRate(other.decelerationRate),
        scrollSensitivity(other.scrollSensitivity) {}
  ScrollRect& operator=(const ScrollRect&) = delete;
  ~ScrollRect() override;

  Ref<RectTransform> content;
  // The visible window onto the content; none means the view's own rectangle.
  Ref<RectTransform> viewport;
  Ref<Scrollbar> horizontalScrollbar, verticalScrollbar;
  bool horizontal = true;
  bool vertical = true;
  Vec2 normalizedPosition{0, 0};
  // A released drag glides on with the velocity (canvas units a second) while inertia is on.
  bool inertia = true;
  Vec2 velocity{0, 0};
  // The share of the velocity left after a second of gliding.
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  void StopMovement() { velocity = {0, 0}; }

  // The viewport, else the view's own rectangle; none without either.
  RectTransform* ViewRect() const;
  // How far the content reaches beyond the viewport along each axis, in canvas units (0 where it
  // fits, or without content or viewport).
  Vec2 HiddenLength() const;
  // Clamps the position, moves the content to it and sets the bars now.
  void UpdatePosition();

  void OnBeginDrag(PointerEventData* event) override;
  void OnDrag(PointerEventData* event) override;
  void OnEndDrag(PointerEventData* event) override;
  void OnScroll(PointerEventData* event) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // Subscribes to the bars now named (and leaves those no longer named).
  void LinkBars();
  void Unlink();
  void FromBar(int axis, float value);
  // The position along `axis` that puts the content `shift` canvas units further along it.
  float Shifted(int axis, float from, float shift) const;
  void Glide(float seconds);

  Ref<Scrollbar> linked_[2];
  EventToken tokens_[2] = {0, 0};
  bool settingBars_ = false;
  bool dragging_ = false;
  Vec2 dragFromPointer_{};
  Vec2 dragFromPosition_{};
  // Where the content stood (canvas units) at the last late update, for the drag's speed.
  Vec2 lastContentAt_{};
  bool lastContentKnown_ = false;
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

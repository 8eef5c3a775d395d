/*
 * Turns drags, wheel steps, bar moves and gliding into a normalised position and places the
 * content from it. The input handlers do not move the content themselves: they change the position
 * and leave the rest to `UpdatePosition`, which also sets the bars. Lengths are compared in canvas
 * units and converted to the content's own offsets as the last step. `LateUpdate` glides, places
 * the content again and then measures how far it moved, which gives a drag its release speed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {

// A pointer moved this far (screen pixels) from its press drags the view and no longer clicks
// what it was pressed on.
constexpr float kDragThreshold = 10.0f;
// Below this speed (canvas units a second) a glide has stopped.
constexpr float kRestingSpeed = 1.0f;

// Lets the loops over both axes read and write a vector by index: 0 is across, anything else is
// up.
float& Along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Along(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

float EdgeOf(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Length(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// How many canvas units one unit of `rect`'s offsets spans: the scales of its parents, the root's
// left out, as the canvas rectangles count them.
Vec2 OffsetScale(const RectTransform& rect) {
  Transform* parent = rect.transform().parent();
  const RectTransform* parentRect = parent ? parent->sceneObject().GetComponent<RectTransform>() : nullptr;
  if (!parentRect || !parentRect->transform().parent()) return {1, 1};
  return RectTransformUtility::ScaleInCanvas(*parentRect);
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* port = viewport.Get()) return port;
  return GetComponent<RectTransform>();
}

Vec2 ScrollRect::HiddenLength() const {
  const RectTransform* view = ViewRect();
  const RectTransform* moved = content.Get();
  if (!view || !moved) return {0, 0};
  const Rect c = RectTransformUtility::CanvasRect(*moved), v = RectTransformUtility::CanvasRect(*view);
  return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

void ScrollRect::UpdatePosition() {
  // Comes before the early return, so the bars are linked even while there is no content to move.
  LinkBars();
  normalizedPosition = {std::clamp(normalizedPosition.x, 0.0f, 1.0f), std::clamp(normalizedPosition.y, 0.0f, 1.0f)};
  const RectTransform* view = ViewRect();
  RectTransform* moved = content.Get();
  if (!view || !moved) return;
  const Rect c = RectTransformUtility::CanvasRect(*moved), v = RectTransformUtility::CanvasRect(*view);
  Vec2 shift{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    const float from = EdgeOf(c, axis), length = Length(c, axis);
    const float portFrom = EdgeOf(v, axis), portLength = Length(v, axis);
    const float hidden = length - portLength;
    float& s = Along(shift, axis);
    if (hidden > 0.0f) {
      // A viewport from 0 to 100 over content 300 long hides 200, so position 0.5 wants the
      // content's edge at -100.
      s = portFrom - Along(normalizedPosition, axis) * hidden - from;
    } else if (from < portFrom) {
      // Content that fits moves only when it sticks out, and just far enough to bring that edge
      // back in.
      s = portFrom - from;
    } else if (from + length > portFrom + portLength) {
      s = portFrom + portLength - (from + length);
    }
  }
  // Differences this small are skipped, so rounding does not rewrite the offsets of content
  // already in place.
  if (std::fabs(shift.x) > 1e-4f || std::fabs(shift.y) > 1e-4f) {
    const Vec2 scale = OffsetScale(*moved);
    // Under parents scaled by 2, a shift of 30 canvas units changes the offsets by 15. A scale
    // near zero counts as 1, to avoid dividing by it.
    const float sx = std::fabs(scale.x) > 1e-6f ? scale.x : 1.0f, sy = std::fabs(scale.y) > 1e-6f ? scale.y : 1.0f;
    moved->SetAnchoredPosition(moved->anchoredPosition() + Vec2{shift.x / sx, shift.y / sy});
  }
  // While this is set `FromBar` returns at once, so setting a bar cannot come back as a move of
  // that bar.
  settingBars_ = true;
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = axis == 0 ? horizontalScrollbar.Get() : verticalScrollbar.Get();
    if (!bar) continue;
    const float length = Length(c, axis);
    // A viewport of 100 over content of 300 gives a handle a third of the bar long; content
    // without length fills the bar.
    bar->size = length > 0.0f ? std::clamp(Length(v, axis) / length, 0.0f, 1.0f) : 1.0f;
    bar->SetValueWithoutNotify(Along(normalizedPosition, axis));
  }
  settingBars_ = false;
}

void ScrollRect::LinkBars() {
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = axis == 0 ? horizontalScrollbar.Get() : verticalScrollbar.Get();
    // Runs at every update, so a bar already linked is left alone. A token of 0 stands for no
    // subscription.
    if (linked_[axis].Get() == bar && (bar == nullptr || tokens_[axis] != 0)) continue;
    if (Scrollbar* old = linked_[axis].Get()) old->onValueChanged.Remove(tokens_[axis]);
    linked_[axis] = bar;
    // The listener holds a bare `this`, so the destructor and `OnDisable` both have to unlink.
    // After a disable, the next `UpdatePosition` links the bars again.
    tokens_[axis] = bar ? bar->onValueChanged.Add([this, axis](float value) { FromBar(axis, value); }, this) : 0;
  }
}

void ScrollRect::Unlink() {
  for (int axis = 0; axis < 2; ++axis) {
    if (Scrollbar* bar = linked_[axis].Get()) bar->onValueChanged.Remove(tokens_[axis]);
    linked_[axis] = nullptr;
    tokens_[axis] = 0;
  }
}

ScrollRect::~ScrollRect() { Unlink(); }

void ScrollRect::OnDisable() {
  Unlink();
  dragging_ = false;
  // Without this, a drag after re-enabling could take a move made in between for speed.
  lastContentKnown_ = false;
}

void ScrollRect::FromBar(int axis, float value) {
  if (settingBars_) return;
  Along(normalizedPosition, axis) = value;
  // A glide still running would carry the position on from where the bar has just put it.
  Along(velocity, axis) = 0.0f;
  UpdatePosition();
}

// Content moved right or up shows more of its start, so the position falls as the shift grows:
// with 200 hidden, a shift of 50 takes 0.5 to 0.25. With nothing hidden the position is returned
// as it is, which also avoids dividing by zero.
float ScrollRect::Shifted(int axis, float from, float shift) const {
  const float hidden = Along(HiddenLength(), axis);
  if (hidden <= 0.0f) return from;
  return std::clamp(from - shift / hidden, 0.0f, 1.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData* event) {
  const RectTransform* view = ViewRect();
  if (!event || event->button != PointerButton::Left || !isActiveAndEnabled() || !view) return;
  dragging_ = true;
  // From the press: the first move has already happened when the drag begins.
  dragFromPointer_ = RectTransformUtility::CanvasPointOfScreen(*view, event->pressPosition);
  // `OnDrag` works from this start and the whole travel, not from step to step, so a pointer that
  // overshoots an end and returns finds the content under the same point again.
  dragFromPosition_ = normalizedPosition;
  StopMovement();
}

void ScrollRect::OnDrag(PointerEventData* event) {
  const RectTransform* view = ViewRect();
  if (!dragging_ || !event || event->button != PointerButton::Left || !isActiveAndEnabled() || !view) return;
  const Vec2 travel = event->position - event->pressPosition;
  if (travel.x * travel.x + travel.y * travel.y > kDragThreshold * kDragThreshold) event->eligibleForClick = false;
  const Vec2 moved = RectTransformUtility::CanvasPointOfScreen(*view, event->position) - dragFromPointer_;
  for (int axis = 0; axis < 2; ++axis)
    if (axis == 0 ? horizontal : vertical)
      Along(normalizedPosition, axis) = Shifted(axis, Along(dragFromPosition_, axis), Along(moved, axis));
  UpdatePosition();
}

void ScrollRect::OnEndDrag(PointerEventData* event) {
  if (!event || event->button != PointerButton::Left) return;
  dragging_ = false;
  // With inertia the velocity is kept, and `LateUpdate` glides on with it.
  if (!inertia) StopMovement();
}

void ScrollRect::OnScroll(PointerEventData* event) {
  if (!event || !isActiveAndEnabled()) return;
  Vec2 steps = event->scrollDelta;
  // A view that scrolls across only takes the usual wheel across, up towards its start.
  if (horizontal && !vertical && std::fabs(steps.y) > std::fabs(steps.x)) steps = {-steps.y, 0};
  StopMovement();
  // The wheel turned up shows more of the top, across more of the right: the content moves the
  // other way.
  if (horizontal) normalizedPosition.x = Shifted(0, normalizedPosition.x, -steps.x * scrollSensitivity);
  // One step up at a sensitivity of 20 moves the content 20 down; with 200 hidden, 0.5 becomes
  // 0.6.
  if (vertical) normalizedPosition.y = Shifted(1, normalizedPosition.y, -steps.y * scrollSensitivity);
  UpdatePosition();
}

void ScrollRect::Glide(float seconds) {
  // The power makes the slowing independent of the frame rate: at 0.135, two frames of half a
  // second keep about 0.37 each, 0.135 together.
  const float keep = std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), seconds);
  for (int axis = 0; axis < 2; ++axis) {
    float& speed = Along(velocity, axis);
    speed *= keep;
    if (std::fabs(speed) < kRestingSpeed || !(axis == 0 ? horizontal : vertical)) {
      speed = 0.0f;
      continue;
    }
    float& position = Along(normalizedPosition, axis);
    position = Shifted(axis, position, speed * seconds);
    if (position <= 0.0f || position >= 1.0f) speed = 0.0f;
  }
}

void ScrollRect::LateUpdate() {
  const float seconds = Time::unscaledDeltaTime();
  if (!inertia) StopMovement();
  else if (!dragging_ && seconds > 0.0f) Glide(seconds);
  // Has to come before the measuring below, so that the speed is that of the content as placed,
  // ends included.
  UpdatePosition();
  const RectTransform* moved = content.Get();
  if (!moved) return;
  const Rect c = RectTransformUtility::CanvasRect(*moved);
  const Vec2 at{c.x, c.y};
  // A drag's speed, smoothed over the last frames, is what a release glides on with.
  if (dragging_ && inertia && lastContentKnown_ && seconds > 0.0f) {
    const Vec2 now = (at - lastContentAt_) * (1.0f / seconds);
    // A frame of 0.02 seconds takes over a fifth of the difference; from 0.1 seconds on, the
    // newest speed replaces the old one.
    const float blend = std::min(1.0f, seconds * 10.0f);
    velocity = velocity + (now - velocity) * blend;
  }
  // Stored outside drags too, so a drag's first frame already has a place to measure from.
  lastContentAt_ = at;
  lastContentKnown_ = true;
}

}  // namespace engine::ui

/*
 * Finds the widget a move leads to, decides whether a widget takes input, turns a pointer into a
 * fraction along a bar, and keeps a toggle group to one toggle on. Navigation and pointer work
 * both use canvas rectangles, so widgets under different parents can be compared. A toggle
 * switched on tells its group, which switches the others off by writing their state directly. The
 * order of state changes and events matters there, because listeners may change the group.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The object whose tree a widget's navigation searches: its outermost canvas, else (a tree
// without one) its outermost rectangle.
SceneObject* NavigationRoot(SceneObject& object) {
  SceneObject* canvas = nullptr;
  SceneObject* rect = nullptr;
  // Climbs to the very top without stopping, so the last match, the outermost, is the one kept.
  for (SceneObject* o = &object; o; o = o->parentObject()) {
    if (o->GetComponent<Canvas>()) canvas = o;
    if (o->GetComponent<RectTransform>()) rect = o;
  }
  return canvas ? canvas : rect;
}

// A canvas switched off between the widget and the root hides it.
bool UnderDisabledCanvas(const SceneObject& object, const SceneObject& root) {
  for (const SceneObject* o = &object; o; o = o->parentObject()) {
    // Tested before the stop at the root, so a root canvas that is switched off hides the widget
    // too.
    if (auto* canvas = o->GetComponent<Canvas>(); canvas && !canvas->enabled()) return true;
    if (o == &root) break;
  }
  return false;
}

}  // namespace

// `axisMode` is the axis the move lies on: a widget in Horizontal mode answers a move whose axis
// is Horizontal and gives none for a Vertical one. An explicit neighbour is returned as named,
// without the checks `FindSelectable` makes.
Selectable* Selectable::Neighbour(const Ref<Selectable>& named, Vec2 direction, NavigationMode axisMode) {
  switch (navigation.mode) {
    case NavigationMode::Explicit: return named.Get();
    case NavigationMode::Automatic: return FindSelectable(direction);
    case NavigationMode::None: return nullptr;
    case NavigationMode::Horizontal:
    case NavigationMode::Vertical: return navigation.mode == axisMode ? FindSelectable(direction) : nullptr;
  }
  return nullptr;
}

Selectable* Selectable::FindSelectableOn(MoveDirection move) {
  switch (move) {
    case MoveDirection::Left: return FindSelectableOnLeft();
    case MoveDirection::Up: return FindSelectableOnUp();
    case MoveDirection::Right: return FindSelectableOnRight();
    case MoveDirection::Down: return FindSelectableOnDown();
  }
  return nullptr;
}

Selectable* Selectable::FindSelectable(Vec2 direction) {
  const auto* rect = GetComponent<RectTransform>();
  SceneObject* root = NavigationRoot(sceneObject());
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (!rect || !root || length <= 0.0f) return nullptr;
  const Vec2 dir{direction.x / length, direction.y / length};
  // The point where the direction leaves this rectangle (a side's middle for the four moves).
  const Rect own = RectTransformUtility::CanvasRect(*rect);
  // Dividing by the larger component stretches the direction to the rectangle's border: (1, 0)
  // ends at the right side's middle, an even diagonal at a corner.
  const float reach = std::max(std::fabs(dir.x), std::fabs(dir.y));
  const Vec2 edge{own.x + own.width * 0.5f * (1.0f + dir.x / reach), own.y + own.height * 0.5f * (1.0f + dir.y / reach)};
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* candidate : root->GetComponentsInChildren<Selectable>(false)) {
    if (candidate == this || !candidate->IsAlive() || !candidate->isActiveAndEnabled()) continue;
    if (!candidate->IsInteractable() || candidate->navigation.mode == NavigationMode::None) continue;
    const auto* candidateRect = candidate->GetComponent<RectTransform>();
    if (!candidateRect || UnderDisabledCanvas(candidate->sceneObject(), *root)) continue;
    const Rect r = RectTransformUtility::CanvasRect(*candidateRect);
    const Vec2 d{r.x + r.width * 0.5f - edge.x, r.y + r.height * 0.5f - edge.y};
    const float along = dir.x * d.x + dir.y * d.y;
    // Leaves out what lies behind or exactly sideways, and a centre right on the edge point, which
    // would make the division below 0 by 0.
    if (along <= 0.0f) continue;
    // Favours near and straight ahead: a centre 100 straight ahead scores 0.01, one 100 ahead and
    // 100 aside 0.005. On equal scores the first one found stays.
    const float score = along / (d.x * d.x + d.y * d.y);
    if (score > bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return best;
}

// The climb starts at the widget's own object, and a single group switched off on the way up is
// enough to block it.
bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (const SceneObject* o = &sceneObject(); o; o = o->parentObject())
    if (auto* group = o->GetComponent<CanvasGroup>())
      if (!group->interactable) return false;
  return true;
}

// The list's order is the priority: the first usable entry wins, and empty references are passed
// over.
Selectable* Selectable::FirstUsable(const std::vector<Ref<Selectable>>& candidates) {
  for (const Ref<Selectable>& c : candidates)
    if (Selectable* s = c.Get(); s && s->isActiveAndEnabled() && s->IsInteractable()) return s;
  return nullptr;
}

// On false, `fraction` is left untouched, so callers must test the result first.
bool Selectable::PointerFractionAlong(const PointerEventData* event, SliderDirection direction, float& fraction) const {
  if (!event || event->button != PointerButton::Left || !IsInteractable() || !isActiveAndEnabled()) return false;
  const auto* rect = GetComponent<RectTransform>();
  if (!rect) return false;
  const Rect r = RectTransformUtility::CanvasRect(*rect);
  const Vec2 p = RectTransformUtility::CanvasPointOfScreen(*rect, event->position);
  const bool across = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const float length = across ? r.width : r.height;
  // Written as a negation so that a length that is not a number is turned away as well.
  if (!(length > 0.0f)) return false;
  // On a bar from 100 to 300, a pointer at 150 gives 0.25, or 0.75 when reversed. Clamping lets a
  // drag beyond the bar hold the end's value.
  const float t = std::clamp(across ? (p.x - r.x) / length : (p.y - r.y) / length, 0.0f, 1.0f);
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  fraction = reversed ? 1.0f - t : t;
  return true;
}

// ---- Toggle ----

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  ToggleGroup* g = group.Get();
  if (!on && g && !g->allowSwitchOff) return;  // the group's one toggle that is on stays on
  // Set before the group and the listeners hear of it: a listener of a toggle being switched off
  // already sees this one on. This toggle's own event comes last.
  isOn_ = on;
  if (on && g) g->NotifyToggleOn(*this);
  onValueChanged.Raise(isOn_);
}

// Skips the group's `allowSwitchOff` rule, so it can leave a group with no toggle on.
void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  if (on)
    if (ToggleGroup* g = group.Get()) g->NotifyToggleOn(*this, false);
}

// ---- ToggleGroup ----

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  // Set even when the toggle is already listed; the search below only prevents a second entry.
  toggle.group = this;
  for (const Ref<Toggle>& t : toggles)
    if (t.Get() == &toggle) return;
  toggles.emplace_back(&toggle);
}

void ToggleGroup::NotifyToggleOn(const Toggle& toggle, bool notify) {
  // A copy: a listener may register or destroy toggles while others switch off.
  const std::vector<Ref<Toggle>> members = toggles;
  for (const Ref<Toggle>& member : members) {
    Toggle* other = member.Get();
    // Checked at each member's turn, since an earlier listener may have destroyed or switched off
    // this one.
    if (!other || other == &toggle || !other->isOn()) continue;
    if (notify) {
      // Written directly because `SetIsOn(false)` would be refused in a group that does not allow
      // switching off.
      other->isOn_ = false;
      other->onValueChanged.Raise(false);
    } else {
      other->isOn_ = false;
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (const Ref<Toggle>& t : toggles)
    if (t && t->isOn()) return true;
  return false;
}

}  // namespace engine::ui

/*
 * Scrolls one ScrollRect from the wheel axis and from the focused child by writing its
 * normalizedPosition. Enabling waits 0.01 s, then SetUp caches the view's parts through Init and
 * applies inertia and scrollbar steps; Update stays idle until that has succeeded. A frame handles
 * the wheel first and the focus second, so following the focus can override the wheel. The step
 * count recorded in SetUp is what gets restored after a drag or a change of input has set the bars
 * to zero.
 */
#include "ui/framework/UINavigationScrollable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/input/InputMapping.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "ui/framework/UINavigationManager.h"

namespace game {

using engine::ui::RectTransform;
using engine::ui::Scrollbar;

namespace {

// Used by the horizontal follow only, as a share of the viewport's width: a viewport 500 wide
// keeps 100 units clear on either side of the focused item.
constexpr float FollowMargin = 0.2f;

// Left, bottom, right and top in canvas units.
engine::Rect Bounds(const RectTransform& rect) { return engine::ui::RectTransformUtility::CanvasRect(rect); }

// Walks up the parents, so root itself counts as inside and a null object gives false.
bool IsAtOrBelow(const engine::SceneObject* object, const engine::SceneObject& root) {
  for (const engine::SceneObject* o = object; o; o = o->parentObject())
    if (o == &root) return true;
  return false;
}

}  // namespace

bool UINavigationScrollable::IsControllerActive() { return UINavigationManager::IsMenuNavigationPossible(); }

// Without a ScrollRect this returns before initialized is set. It runs again at each enabling,
// which refreshes the cached children and player.
void UINavigationScrollable::Init() {
  engine::ui::ScrollRect* view = GetComponent<engine::ui::ScrollRect>();
  if (!view) return;
  scrollRect = view;
  scrollRectTransform = GetComponent<RectTransform>();
  // A view without a viewport is measured by its own rect.
  viewportRect = view->viewport ? view->viewport : scrollRectTransform;
  content = view->content;
  if (RectTransform* root = content.Get()) {
    // Taken from the children active at this moment; a row shown or hidden later counts only after
    // the next Init.
    firstActiveChild = lastActiveChild = nullptr;
    for (const auto& child : root->sceneObject().childObjects()) {
      if (!child->activeInHierarchy()) continue;
      if (!firstActiveChild) firstActiveChild = child.get();
      lastActiveChild = child.get();
    }
  }
  // Scrollbars set on this component win over those of the view.
  if (!horizontalScrollbar) horizontalScrollbar = view->horizontalScrollbar;
  if (!verticalScrollbar) verticalScrollbar = view->verticalScrollbar;
  // With two bars the horizontal one gets the controller steps, and ApplyStepsForCurrentInput
  // holds the other at 0.
  _activeScrollbar = horizontalScrollbar ? horizontalScrollbar : verticalScrollbar;
  // The wheel prefers the vertical bar, the reverse of the choice above. With no target,
  // ScrollWheel returns without moving the view.
  if (view->vertical)
    targetScrollbarForWheel = verticalScrollbar ? verticalScrollbar : view->horizontal ? horizontalScrollbar : nullptr;
  else if (view->horizontal)
    targetScrollbarForWheel = horizontalScrollbar;
  else
    targetScrollbarForWheel = nullptr;
  if (platform::InputSystem* system = platform::InputSystem::Find()) realInput = system->GetPlayer(inputPlayerId);
  _lastControllerType = GameData::State().lastActiveControllerType;
  initialized = true;
}

void UINavigationScrollable::OnEnable() {
  auto delayed = [](UINavigationScrollable* self) -> engine::Routine {
    // Real time, so the wait also ends while the game's time scale is zero.
    co_await engine::WaitForSecondsRealtime(0.01f);
    self->SetUp();
  };
  StartRoutine(delayed(this));
}

void UINavigationScrollable::SetUp() {
  Init();
  if (engine::ui::ScrollRect* view = scrollRect.Get()) {
    view->StopMovement();
    view->scrollSensitivity = pointerScrollSensitivity;
    RefreshInertia(true);
  }
  Scrollbar* bar = _activeScrollbar ? _activeScrollbar.Get() : targetScrollbarForWheel.Get();
  // -1 means not recorded yet. The count must be read before the next call overwrites it: a later
  // enabling would otherwise record the 0 that was set for the pointer.
  if (bar && _initialControllerSteps == -1) _initialControllerSteps = std::max(bar->numberOfSteps, 0);
  ApplyStepsForCurrentInput();
}

void UINavigationScrollable::ApplyStepsForCurrentInput() {
  // A bar recorded with 5 steps gets 5 while menu navigation is possible and 0, which is free
  // movement, otherwise.
  const int steps = IsControllerActive() ? std::max(_initialControllerSteps, 0) : 0;
  Scrollbar* active = _activeScrollbar.Get();
  if (active) active->numberOfSteps = steps;
  for (Scrollbar* bar : {horizontalScrollbar.Get(), verticalScrollbar.Get()})
    if (bar && bar != active) bar->numberOfSteps = 0;
}

// Touch glides; a mouse, keyboard or gamepad scrolls exactly where it is put.
void UINavigationScrollable::RefreshInertia(bool force) {
  engine::ui::ScrollRect* view = scrollRect.Get();
  if (!view) return;
  // Touch shows up here as the Mouse type on a mobile platform; the same type elsewhere is a real
  // mouse and gets no inertia.
  const bool wanted =
      GameData::State().lastActiveControllerType == platform::ControllerType::Mouse && CustomPlatformUtils::IsMobile();
  if (!force && _lastAppliedInertia == wanted && view->inertia == wanted) return;
  view->inertia = wanted;
  _lastAppliedInertia = wanted;
  if (!wanted) view->StopMovement();
}

void UINavigationScrollable::OnBeginDrag(engine::ui::PointerEventData*) {
  Scrollbar* active = _activeScrollbar.Get();
  if (!active) return;
  // Steps would make the bar jump from cell to cell under the pointer, so they are off until the
  // drag ends.
  active->numberOfSteps = 0;
  _stepsTemporarilyZero = true;
}

void UINavigationScrollable::OnEndDrag(engine::ui::PointerEventData*) {
  if (!_stepsTemporarilyZero) return;
  // Reads the input in use now, which may differ from the one that began the drag.
  ApplyStepsForCurrentInput();
  _stepsTemporarilyZero = false;
}

void UINavigationScrollable::Update() {
  engine::ui::ScrollRect* view = scrollRect.Get();
  // ScrollWheel and FollowFocus dereference the view and the content unchecked and rely on this
  // guard.
  if (!initialized || !realInput || !view || !content) return;
  const platform::ControllerType kind = GameData::State().lastActiveControllerType;
  // The view's own flag is compared too, so an inertia value changed elsewhere is put back.
  if (kind != _lastControllerType || view->inertia != _lastAppliedInertia) {
    _lastControllerType = kind;
    RefreshInertia(true);
  }
  ScrollWheel();
  FollowFocus();
}

void UINavigationScrollable::ScrollWheel() {
  engine::ui::ScrollRect& view = *scrollRect;
  const float axis = wheelAxisName.empty() ? 0.0f : AutoTestVirtualActions::GetAxis(realInput, wheelAxisName);
  Scrollbar* target = targetScrollbarForWheel.Get();
  if (std::fabs(axis) <= 0.0001f || !target) return;
  float* position = nullptr;
  if (target == verticalScrollbar.Get() && view.vertical) {
    // Without inversion a positive axis lowers the position: axis 1 at speed 0.02 takes 0.50 to
    // 0.48.
    position = &view.normalizedPosition.y;
    *position += (invertVerticalWheel ? axis : -axis) * wheelSpeed;
  } else if (target == horizontalScrollbar.Get() && view.horizontal) {
    position = &view.normalizedPosition.x;
    *position += (invertHorizontalWheel ? axis : -axis) * wheelSpeed;
  }
  if (!position) return;
  if (wheelSnapToSteps) {
    // The recorded count comes first because the bar's live count is 0 while the pointer is in
    // use.
    const int steps = _initialControllerSteps > 1 ? _initialControllerSteps
                      : target->numberOfSteps > 1 ? target->numberOfSteps
                                                  : 0;
    if (steps > 1) {
      // Five steps make cells of 0.25, so 0.65 is 2.6 cells, rounds to 3 and lands on 0.75.
      const float cell = 1.0f / static_cast<float>(steps - 1);
      *position = std::nearbyint(*position / cell) * cell;
    }
  }
  *position = std::clamp(*position, 0.0f, 1.0f);
}

void UINavigationScrollable::FollowFocus() {
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  engine::SceneObject* focused = events ? events->currentSelectedGameObject() : nullptr;
  if (!focused || !IsAtOrBelow(focused, content->sceneObject())) return;
  engine::ui::ScrollRect& view = *scrollRect;
  const bool across = view.horizontal;
  // A row's own button (a binding of the key list's row) holds the focus for its row.
  const engine::SceneObject* firstRow = firstActiveChild.Get();
  const engine::SceneObject* lastRow = lastActiveChild.Get();
  const bool inFirst = firstRow && IsAtOrBelow(focused, *firstRow), inLast = lastRow && IsAtOrBelow(focused, *lastRow);
  if (inFirst || inLast) {
    // A single row is both first and last and is treated as the first. The view is held at that
    // end while the focus stays there; y is 1 at the top, x is 0 at the left.
    const bool first = inFirst;
    if (across)
      view.normalizedPosition.x = first ? 0.0f : 1.0f;
    else if (view.vertical)
      view.normalizedPosition.y = first ? 1.0f : 0.0f;
    return;
  }
  const RectTransform* focusedRect = focused->GetComponent<RectTransform>();
  const RectTransform* viewport = viewportRect.Get();
  if (!focusedRect || !viewport) return;
  const engine::Rect port = Bounds(*viewport), item = Bounds(*focusedRect);
  if (across) {
    // Only a held direction makes the view follow, so the wheel may scroll a resting middle row
    // out of sight.
    if (AutoTestVirtualActions::GetAxis(realInput, "UIHorizontal") == 0) return;
    const float margin = FollowMargin * port.width;
    const float right = item.x + item.width, portRight = port.x + port.width;
    // In a viewport from 0 to 500 the limit is 400; an item ending at 450 scrolls by 50.
    if (right > portRight - margin)
      ScrollBy(true, right - (portRight - margin));
    else if (item.x < port.x + margin)
      ScrollBy(true, item.x - (port.x + margin));
  } else if (view.vertical) {
    if (AutoTestVirtualActions::GetAxis(realInput, "UIVertical") == 0) return;
    const float top = item.y + item.height, portTop = port.y + port.height;
    if (top > portTop)
      ScrollBy(false, top - portTop);
    else if (item.y < port.y)
      ScrollBy(false, item.y - port.y);
  }
}

void UINavigationScrollable::ScrollBy(bool horizontalAxis, float distance) {
  const RectTransform* viewport = viewportRect.Get();
  if (!viewport || !content) return;
  const float extent =
      horizontalAxis ? content->rectSize().x - viewport->rectSize().x : content->rectSize().y - viewport->rectSize().y;
  // Content no larger than the viewport has nothing to scroll, and the division below needs an
  // extent above zero.
  if (extent <= 0) return;
  float& position = horizontalAxis ? scrollRect->normalizedPosition.x : scrollRect->normalizedPosition.y;
  // Content 1500 wide in a viewport of 500 has an extent of 1000, so a distance of 50 adds 0.05.
  position = std::clamp(position + distance / extent, 0.0f, 1.0f);
}

}  // namespace game

/*
 * Turns raw pointer calls into handler events on scene objects and keeps the one focused object.
 * Each pointer call raycasts for the topmost accepting object, updates what the pointer hovers
 * over and sends events to that object, the pressed one or the dragged one. A pointer's state sits
 * in the pressed map from down to up; an unpressed one is kept in the hovering map, and the
 * hovered object is carried between the two so that enter and exit stay paired. Focus is separate:
 * it belongs to the event system component, which registers itself with the runtime while enabled.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

namespace {

// The enabled check comes right before each call, so a component switched off by an earlier
// handler of the same event is skipped. A missing or dead target gets nothing.
template <class Handler, class F>
void Send(SceneObject* target, F&& call) {
  if (!target || !target->IsAlive()) return;
  for (Handler* h : target->GetComponents<Handler>()) {
    auto* c = dynamic_cast<Component*>(h);
    if (c && !c->isActiveAndEnabled()) continue;
    call(h);
  }
}

// Decides whether an object can be hit at all. A component that handles only end of drag,
// selection or submit does not make its object a target.
bool HasHandler(const SceneObject& o) {
  for (const auto& c : o.components()) {
    Component* p = c.get();
    if (!p->IsAlive() || !p->isActiveAndEnabled()) continue;
    if (dynamic_cast<IPointerDownHandler*>(p) || dynamic_cast<IPointerUpHandler*>(p) ||
        dynamic_cast<IDragHandler*>(p) || dynamic_cast<IBeginDragHandler*>(p) || dynamic_cast<IDropHandler*>(p) ||
        dynamic_cast<IPointerEnterHandler*>(p) ||
        dynamic_cast<IPointerExitHandler*>(p) || dynamic_cast<IPointerMoveHandler*>(p) ||
        dynamic_cast<IPointerClickHandler*>(p) || dynamic_cast<IScrollHandler*>(p))
      return true;
  }
  return false;
}

// One group anywhere up the chain is enough to block; a nearer group that allows raycasts does not
// override it. `interactable` plays no part here.
bool BlockedByGroup(const SceneObject& o) {
  for (const SceneObject* s = &o; s; s = s->parentObject())
    if (auto* g = s->GetComponent<CanvasGroup>())
      if (!g->blocksRaycasts) return true;
  return false;
}

}  // namespace

namespace {
// The enabled event systems of a runtime, in enabling order: asking for the current one costs no
// walk of the scenes.
struct EnabledEventSystems {
  std::vector<Ref<EventSystem>> list;
};
}  // namespace

EventSystem* EventSystem::current() {
  if (!Runtime::HasCurrent()) return nullptr;
  auto* enabled = Runtime::Current().FindService<EnabledEventSystems>();
  if (!enabled) return nullptr;
  // Entries can outlive their object, so each is checked for null and for being active before it
  // is returned.
  for (const Ref<EventSystem>& e : enabled->list)
    if (EventSystem* s = e.Get(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

void EventSystem::OnEnable() { Runtime::Current().Service<EnabledEventSystems>().list.emplace_back(this); }

void EventSystem::OnDisable() {
  // Focus is dropped while the component is still registered, so the focused object gets its
  // deselect event.
  SetSelectedGameObject(nullptr);
  auto& list = Runtime::Current().Service<EnabledEventSystems>().list;
  // Removes this system and also any entries whose object is gone.
  std::erase_if(list, [this](const Ref<EventSystem>& e) { return e.Get() == this || !e.Get(); });
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  if (object && !object->IsAlive()) object = nullptr;
  // A handler that selects again while focus changes is refused, as the engine's own is.
  if (changing_ || object == selected_.Get()) return;
  changing_ = true;
  SceneObject* before = selected_.Get();
  // The new selection is stored before any handler runs, so a deselect handler that asks for the
  // selected object already sees the new one.
  selected_ = object ? Ref<SceneObject>(object) : Ref<SceneObject>();
  ++selectionChanges;
  Send<IDeselectHandler>(before, [](auto* h) { h->OnDeselect(); });
  Send<ISelectHandler>(object, [](auto* h) { h->OnSelect(); });
  changing_ = false;
}

bool EventSystem::Move(MoveDirection direction) {
  SceneObject* focused = selected_.Get();
  Selectable* from = focused ? focused->GetComponent<Selectable>() : nullptr;
  if (!from || !from->isActiveAndEnabled()) return false;
  // The focused widget is offered the move first; only if it does not use it is a neighbour looked
  // up.
  if (from->TakeMove(direction)) return false;
  Selectable* to = from->FindSelectableOn(direction);
  if (!to || &to->sceneObject() == focused) return false;
  SetSelectedGameObject(&to->sceneObject());
  return true;
}

void EventSystem::Submit() { Send<ISubmitHandler>(selected_.Get(), [](auto* h) { h->OnSubmit(); }); }

PointerInput& PointerInput::Current() { return Runtime::Current().Service<PointerInput>(); }

namespace {

bool IsAtOrBelow(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* s = &o; s; s = s->parentObject())
    if (s == &root) return true;
  return false;
}

// The point lies outside the viewport of a scroll view whose content the object is part of.
bool OutsideAViewport(const SceneObject& o, Vec2 position) {
  // Goes on past the first scroll view, so with nested views the point must lie inside every
  // active viewport whose content holds the object. Parts of a view outside its content, such as a
  // bar beside it, are not clipped.
  for (const SceneObject* s = &o; s; s = s->parentObject()) {
    const auto* view = s->GetComponent<ScrollRect>();
    if (!view || !view->isActiveAndEnabled() || !view->content) continue;
    const RectTransform* port = view->ViewRect();
    if (port && IsAtOrBelow(o, view->content->sceneObject()) &&
        !RectTransformUtility::RectangleContainsScreenPoint(*port, position))
      return true;
  }
  return false;
}

// The first object from `o` up through its parents with an active handler of the kind.
template <class Handler>
SceneObject* FirstTaking(SceneObject* o) {
  // Starts with `o` itself and accepts a null `o`, so a raycast's result can be passed straight
  // in.
  for (; o; o = o->parentObject()) {
    if (!o->IsAlive() || !o->activeInHierarchy()) continue;
    for (Handler* h : o->GetComponents<Handler>()) {
      auto* c = dynamic_cast<Component*>(h);
      if (c && c->IsAlive() && c->isActiveAndEnabled()) return o;
    }
  }
  return nullptr;
}

// Filters are asked only after the other tests pass, and one refusal is enough to miss.
bool Hit(SceneObject& o, RectTransform& rect, Vec2 position) {
  if (!HasHandler(o) || BlockedByGroup(o)) return false;
  if (!RectTransformUtility::RectangleContainsScreenPoint(rect, position)) return false;
  if (OutsideAViewport(o, position)) return false;
  for (ICanvasRaycastFilter* f : o.GetComponents<ICanvasRaycastFilter>())
    if (!f->IsRaycastLocationValid(position, nullptr)) return false;
  return true;
}

}  // namespace

SceneObject* PointerInput::Raycast(Vec2 position) const {
  SceneObject* top = nullptr;
  if (drawnRoots_) {
    // Only the listed objects themselves are tested, not their children. The loop runs to the end
    // because the last hit is the one on top.
    for (SceneObject* o : drawnRoots_())
      if (auto* rect = o->GetComponent<RectTransform>(); rect && rect->isActiveAndEnabled() && Hit(*o, *rect, position)) top = o;
    return top;
  }
  // Depth first: later objects are drawn above earlier ones and win.
  for (RectTransform* rect : Runtime::Current().FindAll<RectTransform>(false))
    if (Hit(rect->sceneObject(), *rect, position)) top = &rect->sceneObject();
  return top;
}

SceneObject* PointerInput::DropTarget(Vec2 position) const { return FirstTaking<IDropHandler>(Raycast(position)); }

// Raycasts again from the stored position, so an object that appeared or vanished under a resting
// pointer is taken into account. The pressed state goes before the hovering one.
bool PointerInput::IsPointerOverGameObject(int pointerId) const {
  auto it = pressed_.find(pointerId);
  if (it != pressed_.end()) return Raycast(it->second.data.position) != nullptr;
  it = hovering_.find(pointerId);
  return it != hovering_.end() && Raycast(it->second.data.position) != nullptr;
}

void PointerInput::UpdateHover(Pointer& p) {
  SceneObject* now = Raycast(p.data.position);
  SceneObject* before = p.hovered.Get();
  // No change means no events, so a pointer moving within one object gets a single enter.
  // Otherwise the old object's exit comes before the new one's enter.
  if (now == before) return;
  Send<IPointerExitHandler>(before, [&](auto* h) { h->OnPointerExit(&p.data); });
  p.hovered = now;
  Send<IPointerEnterHandler>(now, [&](auto* h) { h->OnPointerEnter(&p.data); });
}

void PointerInput::Down(int pointerId, Vec2 position, PointerButton button) {
  Pointer& p = pressed_[pointerId];
  p.data = PointerEventData{};
  p.data.pointerId = pointerId;
  p.data.button = button;
  p.data.position = p.data.pressPosition = position;
  // Carries over what the mouse already hovered, so pressing it sends no second enter. For a new
  // touch the lookup makes an empty entry, which the next line removes.
  p.hovered = hovering_[pointerId].hovered;
  hovering_.erase(pointerId);
  UpdateHover(p);
  SceneObject* target = p.hovered.Get();
  p.data.pointerPress = target;
  // An object that takes no drags hands them to the nearest parent that does; without one the
  // pressed object keeps them (its begin and end of drag).
  SceneObject* dragged = FirstTaking<IDragHandler>(target);
  p.data.pointerDrag = dragged ? dragged : target;
  Send<IPointerDownHandler>(target, [&](auto* h) { h->OnPointerDown(&p.data); });
}

void PointerInput::Move(int pointerId, Vec2 position) {
  auto it = pressed_.find(pointerId);
  // A reference into the map stays valid while handlers add other pointers, since `std::map` does
  // not move its elements.
  Pointer& p = it != pressed_.end() ? it->second : hovering_[pointerId];
  if (it == pressed_.end()) p.data.pointerId = pointerId;
  p.data.delta = position - p.data.position;
  p.data.position = position;
  UpdateHover(p);
  Send<IPointerMoveHandler>(p.hovered.Get(), [&](auto* h) { h->OnPointerMove(&p.data); });
  if (it == pressed_.end()) return;
  // The object pressed keeps its move events while the pointer is held, also off its rectangle.
  if (p.data.pointerPress.Get() != p.hovered.Get())
    Send<IPointerMoveHandler>(p.data.pointerPress.Get(), [&](auto* h) { h->OnPointerMove(&p.data); });
  // The first move after a press starts the drag, whatever its distance. `pointerDrag` is read
  // anew for each event, so a begin handler that hands the drag over redirects the drag event that
  // follows.
  if (!p.data.dragging) {
    p.data.dragging = true;
    Send<IBeginDragHandler>(p.data.pointerDrag.Get(), [&](auto* h) { h->OnBeginDrag(&p.data); });
  }
  Send<IDragHandler>(p.data.pointerDrag.Get(), [&](auto* h) { h->OnDrag(&p.data); });
}

void PointerInput::Scroll(int pointerId, Vec2 position, Vec2 steps) {
  PointerEventData data;
  // Works on a copy, so the wheel leaves a held pointer's own position and delta as they were.
  if (auto it = pressed_.find(pointerId); it != pressed_.end()) data = it->second.data;
  data.pointerId = pointerId;
  data.position = position;
  data.scrollDelta = steps;
  Send<IScrollHandler>(FirstTaking<IScrollHandler>(Raycast(position)), [&](auto* h) { h->OnScroll(&data); });
}

void PointerInput::Up(int pointerId, Vec2 position) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  // Handlers may keep the event's address until the release is delivered.
  Pointer& p = it->second;
  p.data.delta = position - p.data.position;
  p.data.position = position;
  SceneObject* press = p.data.pointerPress.Get();
  Send<IPointerUpHandler>(press, [&](auto* h) { h->OnPointerUp(&p.data); });
  // The raycast runs after the up handlers, so an object they hide gets no click. Dragging alone
  // does not cancel the click: a drag released over the pressed object still clicks unless
  // `eligibleForClick` was cleared.
  if (press && p.data.eligibleForClick && Raycast(position) == press)
    Send<IPointerClickHandler>(press, [&](auto* h) { h->OnPointerClick(&p.data); });
  if (p.data.dragging) {
    Send<IDropHandler>(DropTarget(position), [&](auto* h) { h->OnDrop(&p.data); });
    Send<IEndDragHandler>(p.data.pointerDrag.Get(), [&](auto* h) { h->OnEndDrag(&p.data); });
  }
  // A lifted finger leaves whatever it was over.
  if (pointerId >= 0) {
    Send<IPointerExitHandler>(p.hovered.Get(), [&](auto* h) { h->OnPointerExit(&p.data); });
  } else {
    // The mouse goes on resting where it was released, so its state moves to the hovering map
    // without an exit event.
    hovering_[pointerId] = p;
  }
  // Erased last, because `p` and the event address given to handlers point into this entry.
  pressed_.erase(pointerId);
}

}  // namespace engine::ui

#pragma once
// Pointer events on UI rectangles. A pointer (a finger or the mouse) pressed on the topmost
// rectangle that accepts it (active, not behind a canvas group that blocks no raycasts, passing
// any raycast filter) sends that object down, drag, up and click; moving over rectangles sends
// enter, exit and move. A drag released over a rectangle sends drop to the first object from the
// one under the pointer up through its parents that takes drops, before the dragged object's end
// of drag. A drag goes to the first object from the pressed one up through its parents that
// takes drags (a list dragged by one of its rows), and the wheel likewise to the first that takes
// scrolls. A scroll view's content takes no pointer outside its viewport. `PointerInput` is the
// headless driver tests and the input stand-in use.
#include <climits>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Camera;
class Runtime;
}

namespace engine::ui {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One pointer's event: its id (touches count from 0, the mouse is -1), where it is and where it
// was pressed, and whether lifting it still clicks.
struct PointerEventData {
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vec2 position{};
  Vec2 pressPosition{};
  Vec2 delta{};
  // The wheel's steps of a scroll event (up and across).
  Vec2 scrollDelta{};
  Camera* pressEventCamera = nullptr;
  bool eligibleForClick = true;
  bool dragging = false;
  // The object that receives the drag; a handler may hand the drag to another object.
  Ref<SceneObject> pointerDrag;
  Ref<SceneObject> pointerPress;
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData* event) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData* event) = 0;
};
// Once per press, before its first drag event.
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData* event) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData* event) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData* event) = 0;
};
// A drag released over this object (or over a child that takes no drops); `pointerDrag` and
// `pointerPress` name what was dragged.
struct IDropHandler {
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData* event) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData* event) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData* event) = 0;
};
struct IPointerMoveHandler {
  virtual ~IPointerMoveHandler() = default;
  virtual void OnPointerMove(PointerEventData* event) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData* event) = 0;
};
// The wheel turned over this object (or over a child that takes no scroll).
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData* event) = 0;
};
// Lets a rectangle refuse points inside it (a touch area smaller than its rectangle).
struct ICanvasRaycastFilter {
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vec2 screenPoint, const Camera* cam) = 0;
};

enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6
};

// Handlers bound in the scene per event kind; each entry calls its callbacks with the event.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerClickHandler,
                     public IDragHandler,
                     public IDropHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    std::vector<std::function<void(PointerEventData*)>> callback;
    void Invoke(PointerEventData* event) const {
      for (const auto& f : callback)
        if (f) f(event);
    }
  };
  std::vector<Entry> triggers;

  void OnPointerDown(PointerEventData* e) override { Run(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData* e) override { Run(EventTriggerType::PointerUp, e); }
  void OnPointerEnter(PointerEventData* e) override { Run(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData* e) override { Run(EventTriggerType::PointerExit, e); }
  void OnPointerClick(PointerEventData* e) override { Run(EventTriggerType::PointerClick, e); }
  void OnDrag(PointerEventData* e) override { Run(EventTriggerType::Drag, e); }
  void OnDrop(PointerEventData* e) override { Run(EventTriggerType::Drop, e); }

 private:
  void Run(EventTriggerType type, PointerEventData* e) const {
    for (const Entry& entry : triggers)
      if (entry.eventID == type) entry.Invoke(e);
  }
};

// Focus: the one selected object of the UI. Selecting another object sends deselect to the
// components of the old one and select to those of the new one (active and enabled ones); the
// input module moves focus along the focused widget's neighbours and sends submit to it.
class EventSystem : public Component {
 public:
  // The first active and enabled event system of the loaded scenes, or none.
  static EventSystem* current();

  SceneObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Nothing when `object` is already selected; none clears focus.
  void SetSelectedGameObject(SceneObject* object);
  // Focuses the neighbour of the focused widget in that direction; false when there is none or
  // the widget used the move itself.
  bool Move(MoveDirection direction);
  // Submit to the focused object's handlers.
  void Submit();
  // Times focus changed (visible for testing).
  int selectionChanges = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<SceneObject> selected_;
  bool changing_ = false;
};

// The headless pointer driver of one runtime.
class PointerInput {
 public:
  explicit PointerInput(Runtime&) {}
  static PointerInput& Current();

  // Screen pixels from the lower left.
  void Down(int pointerId, Vec2 position, PointerButton button = PointerButton::Left);
  void Move(int pointerId, Vec2 position);
  void Up(int pointerId, Vec2 position);
  // The wheel turned by `steps` (up, across) with the pointer at `position`.
  void Scroll(int pointerId, Vec2 position, Vec2 steps);
  // The topmost accepting rectangle's object under the point, or none.
  SceneObject* Raycast(Vec2 position) const;
  // Where frames are drawn, the shown UI objects in their drawing order: a point then hits what
  // is drawn on top (a dialog over the menu beneath it). Without it, later objects of the scenes win.
  void SetDrawnRoots(std::function<std::vector<SceneObject*>()> roots) { drawnRoots_ = std::move(roots); }
  // The object a drag released at the point drops on: from the topmost accepting rectangle's
  // object up through its parents, the first with an active drop handler; none without.
  SceneObject* DropTarget(Vec2 position) const;
  // Pointers currently pressed.
  bool IsPressed(int pointerId) const { return pressed_.count(pointerId) != 0; }
  // The pointer (pressed, or the mouse resting where it last moved) is over a rectangle that
  // takes pointer events; a pointer never seen is over nothing.
  bool IsPointerOverGameObject(int pointerId = -1) const;

 private:
  struct Pointer {
    PointerEventData data;
    Ref<SceneObject> hovered;
  };
  void UpdateHover(Pointer& p);
  std::map<int, Pointer> pressed_;
  std::map<int, Pointer> hovering_;
  std::function<std::vector<SceneObject*>()> drawnRoots_;
};

}  // namespace engine::ui

// Pointer events on rectangles: the topmost accepting rectangle receives the press, drags go to
// the pressed object even off its rectangle, enter and exit follow the pointer, and a click needs
// an eligible press released over the same object.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Records every event as a letter: D down, U up, G drag, E enter, X exit, C click, N end of drag.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerClickHandler,
                 public ICanvasRaycastFilter {
 public:
  std::string log;
  bool acceptsPoints = true;
  bool cancelClickOnDrag = false;
  void OnPointerDown(PointerEventData*) override { log += 'D'; }
  void OnPointerUp(PointerEventData*) override { log += 'U'; }
  void OnDrag(PointerEventData* e) override {
    log += 'G';
    if (cancelClickOnDrag) e->eligibleForClick = false;
  }
  void OnEndDrag(PointerEventData*) override { log += 'N'; }
  void OnPointerEnter(PointerEventData*) override { log += 'E'; }
  void OnPointerExit(PointerEventData*) override { log += 'X'; }
  void OnPointerClick(PointerEventData*) override { log += 'C'; }
  bool IsRaycastLocationValid(Vec2, const Camera*) override { return acceptsPoints; }
};

class Pointers : public ::testing::Test {
 protected:
  Pointers() {
    auto& c = rt.CreateObject("Canvas");
    c.AddComponent<Canvas>().scaleFactor = 2.0f;
    c.AddComponent<RectTransform>().SetSize({500, 300});  // 1000 x 600 pixels
    canvas = &c;
  }
  template <class R = Recorder>
  R& Box(const std::string& name, Vec2 at, Vec2 size) {
    auto& o = rt.CreateObject(name);
    o.transform().SetParent(&canvas->transform(), false);
    auto& r = o.AddComponent<RectTransform>();
    r.SetSize(size);
    r.SetAnchoredPosition(at);
    return o.AddComponent<R>();
  }
  Runtime rt;
  SceneObject* canvas = nullptr;
};

TEST_F(Pointers, PressDragAndClickOnTheTopmostRectangle) {
  Recorder& below = Box("Below", {0, 0}, {100, 100});
  Recorder& above = Box("Above", {0, 0}, {50, 50});  // pixels 450..550, 250..350
  PointerInput& p = PointerInput::Current();
  p.Down(0, {500, 300});
  p.Up(0, {500, 300});
  EXPECT_EQ(above.log, "EDUCX");
  EXPECT_EQ(below.log, "");
  above.log.clear();
  // Off the rectangle the drag continues to the pressed object; no click there.
  p.Down(0, {500, 300});
  p.Move(0, {900, 300});
  p.Up(0, {900, 300});
  EXPECT_EQ(above.log, "EDXGUN");
}

// A recorder that also takes drops (P), noting what was dragged onto it.
class DropRecorder : public Recorder, public IDropHandler {
 public:
  SceneObject* droppedFrom = nullptr;
  void OnDrop(PointerEventData* e) override {
    log += 'P';
    droppedFrom = e->pointerDrag.Get();
  }
};

// Only a click handler: it takes the press under the pointer but no drop.
class ClickOnly : public Component, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData*) override {}
};

TEST_F(Pointers, ADragReleasedOverARectangleDropsThereBeforeItsEndOfDrag) {
  DropRecorder& source = Box<DropRecorder>("Source", {-200, 0}, {50, 50});  // pixels 50..150, 250..350
  DropRecorder& target = Box<DropRecorder>("Target", {200, 0}, {50, 50});   // pixels 850..950
  // A label on the target that takes clicks but no drops passes the drop to the target.
  auto& label = rt.CreateObject("Label");
  label.transform().SetParent(&target.transform(), false);
  label.AddComponent<RectTransform>().SetSize({10, 10});
  label.AddComponent<ClickOnly>();
  PointerInput& p = PointerInput::Current();
  struct Case {
    const char* name;
    Vec2 release;
    bool moved;
    const char* sourceLog;
    const char* targetLog;
  };
  const Case cases[] = {
      {"on the target", {870, 280}, true, "EDXGUN", "EPX"},
      {"on its label", {900, 300}, true, "EDXGUN", "P"},
      {"on nothing", {500, 300}, true, "EDXGUN", ""},
      {"back on the source", {100, 300}, true, "EDGUCPNX", ""},
      {"without a move", {870, 280}, false, "EDUX", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source.log.clear();
    target.log.clear();
    target.droppedFrom = nullptr;
    p.Down(0, {100, 300});
    if (c.moved) p.Move(0, c.release);
    p.Up(0, c.release);
    EXPECT_EQ(source.log, c.sourceLog);
    EXPECT_EQ(target.log, c.targetLog);
    if (std::string(c.targetLog).find('P') != std::string::npos) {
      EXPECT_EQ(target.droppedFrom, &source.sceneObject());
    }
  }
  // A target behind a canvas group that lets points through takes no drop.
  target.sceneObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  target.log.clear();
  p.Down(0, {100, 300});
  p.Move(0, {870, 280});
  p.Up(0, {870, 280});
  EXPECT_EQ(target.log, "");
}

TEST_F(Pointers, FiltersAndCanvasGroupsLetPointsThrough) {
  Recorder& below = Box("Below", {0, 0}, {100, 100});
  Recorder& above = Box("Above", {0, 0}, {50, 50});
  PointerInput& p = PointerInput::Current();
  above.acceptsPoints = false;
  EXPECT_EQ(p.Raycast({500, 300}), &below.sceneObject());
  above.acceptsPoints = true;
  above.sceneObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_EQ(p.Raycast({500, 300}), &below.sceneObject());
  EXPECT_EQ(p.Raycast({10, 10}), nullptr);
}

TEST_F(Pointers, APressMadeIneligibleDoesNotClick) {
  Recorder& box = Box("Box", {0, 0}, {100, 100});
  box.cancelClickOnDrag = true;
  PointerInput& p = PointerInput::Current();
  p.Down(3, {500, 300});
  p.Move(3, {510, 300});
  p.Up(3, {500, 300});
  EXPECT_EQ(box.log, "EDGUNX");
}

// Begin-drag comes once per press, before the first drag, to the object that gets the drag.
class DragStarts : public Component, public IBeginDragHandler, public IDragHandler {
 public:
  std::string log;
  void OnBeginDrag(PointerEventData*) override { log += 'B'; }
  void OnDrag(PointerEventData*) override { log += 'G'; }
};

TEST_F(Pointers, ADragBeginsOncePerPressBeforeItsFirstMove) {
  auto& o = rt.CreateObject("Handle");
  o.transform().SetParent(&canvas->transform(), false);
  o.AddComponent<RectTransform>().SetSize({100, 100});
  DragStarts& handle = o.AddComponent<DragStarts>();
  PointerInput& p = PointerInput::Current();
  p.Move(0, {500, 300});  // hovering is no drag
  p.Down(0, {500, 300});
  p.Move(0, {510, 300});
  p.Move(0, {520, 300});
  p.Up(0, {520, 300});
  p.Down(0, {500, 300});
  p.Move(0, {505, 300});
  p.Up(0, {505, 300});
  EXPECT_EQ(handle.log, "BGGBG");
}

}  // namespace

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
  Recorder& Box(const std::string& name, Vec2 at, Vec2 size) {
    auto& o = rt.CreateObject(name);
    o.transform().SetParent(&canvas->transform(), false);
    auto& r = o.AddComponent<RectTransform>();
    r.SetSize(size);
    r.SetAnchoredPosition(at);
    return o.AddComponent<Recorder>();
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

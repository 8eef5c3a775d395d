// Layout sizes under stretched anchors, explicit focus neighbours, toggles and whether a pointer
// rests over the interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {

using namespace engine;
using namespace engine::ui;

// A 1000 x 600 canvas at a scale of one: its pixels are its units.
SceneObject& CanvasRoot(Runtime& rt) {
  SceneObject& canvas = rt.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<RectTransform>().SetSize({1000, 600});
  return canvas;
}

RectTransform& Child(Runtime& rt, SceneObject& parent, const std::string& name) {
  SceneObject& o = rt.CreateObject(name);
  o.transform().SetParent(&parent.transform(), false);
  return o.AddComponent<RectTransform>();
}

TEST(RectSizes, StretchedAnchorsTakeTheirShareOfTheParentAndKeepTheirCentre) {
  Runtime rt;
  SceneObject& root = rt.CreateObject("Root");
  root.AddComponent<RectTransform>().SetSize({400, 200});
  RectTransform& bar = Child(rt, root, "Bar");
  bar.anchorMin = {0, 0};
  bar.anchorMax = {0.5f, 1};
  bar.offsetMin = {10, 0};
  bar.offsetMax = {-10, 0};
  EXPECT_EQ(bar.rectSize(), (Vec2{180, 200}));
  bar.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_EQ(bar.rectSize(), (Vec2{100, 200}));
  EXPECT_EQ(bar.anchoredPosition(), (Vec2{0, 0}));
  // A point-anchored child of the bar sizes by its offsets alone.
  RectTransform& fill = Child(rt, bar.sceneObject(), "Fill");
  fill.SetSize({30, 20});
  fill.SetAnchoredPosition({5, 0});
  fill.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
  EXPECT_EQ(fill.rectSize(), (Vec2{30, 50}));
  EXPECT_EQ(fill.anchoredPosition(), (Vec2{5, 0}));
}

// Anchors pin a rectangle to a point of its parent and the pivot names the point the anchored
// position gives: on a wider parent a corner-anchored rectangle keeps its distance from the corner.
TEST(RectPlaces, AnchorsAndPivotsPlaceARectangleInItsParentAtEveryWidth) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect narrow, wide;  // in canvas space under a 400 x 200 and an 800 x 200 root
  };
  const Case cases[] = {
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {-190, -80, 50, 30}, {-390, -80, 50, 30}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {50, 30}, {140, 50, 50, 30}, {340, 50, 50, 30}},
      {"right edge, centred pivot", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-35, 0}, {50, 30}, {140, -15, 50, 30},
       {340, -15, 50, 30}},
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 30}, {-25, -15, 50, 30}, {-25, -15, 50, 30}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {-190, -90, 380, 180},
       {-390, -90, 780, 180}},
      {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 200, 200}, {-400, -100, 400, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    SceneObject& root = rt.CreateObject("Root");
    RectTransform& rootRect = root.AddComponent<RectTransform>();
    rootRect.SetSize({400, 200});
    RectTransform& rect = Child(rt, root, "Panel");
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.SetSize(c.size);
    rect.SetAnchoredPosition(c.position);
    EXPECT_EQ(rect.anchoredPosition(), c.position);
    EXPECT_EQ(RectTransformUtility::CanvasRect(rect), c.narrow);
    rootRect.SetSize({800, 200});
    EXPECT_EQ(RectTransformUtility::CanvasRect(rect), c.wide);
    // A click at the rectangle's middle on the wide root lands inside it.
    const Vec2 middle = RectTransformUtility::ScreenPointOf(rect, RectTransformUtility::CanvasPoint(rect));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, middle));
  }
}

TEST(RectPlaces, ChangingThePivotKeepsTheRectangleAndScaleTurnsAboutIt) {
  Runtime rt;
  SceneObject& root = rt.CreateObject("Root");
  root.AddComponent<RectTransform>().SetSize({400, 200});
  RectTransform& label = Child(rt, root, "Label");
  label.SetSize({100, 40});
  label.SetAnchoredPosition({0, 0});
  label.pivot = {0, 1};
  EXPECT_EQ(RectTransformUtility::CanvasRect(label), (Rect{-50, -20, 100, 40}));
  EXPECT_EQ(label.anchoredPosition(), (Vec2{-50, 20}));
  // Halved about its top-left corner: that corner stays.
  label.transform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(RectTransformUtility::CanvasRect(label), (Rect{-50, 0, 50, 20}));
  // Sized with its pivot kept.
  label.transform().SetLocalScale({1, 1, 1});
  label.SetSize({60, 10});
  EXPECT_EQ(RectTransformUtility::CanvasRect(label), (Rect{-50, 10, 60, 10}));
}

TEST(Focus, ExplicitNeighboursAndTheFirstUsableOfAList) {
  Runtime rt;
  Selectable& a = rt.CreateObject("A").AddComponent<Selectable>();
  Selectable& b = rt.CreateObject("B").AddComponent<Selectable>();
  Selectable& c = rt.CreateObject("C").AddComponent<Selectable>();
  a.navigation.selectOnRight = &b;
  EXPECT_EQ(a.FindSelectableOnRight(), nullptr);  // automatic: no rectangles, nobody to find
  a.navigation.mode = NavigationMode::Explicit;
  EXPECT_EQ(a.FindSelectableOnRight(), &b);
  EXPECT_EQ(a.FindSelectableOnLeft(), nullptr);

  std::vector<Ref<Selectable>> list{Ref<Selectable>(), &b, &c};
  EXPECT_EQ(Selectable::FirstUsable(list), &b);
  b.sceneObject().SetActive(false);
  EXPECT_EQ(Selectable::FirstUsable(list), &c);
  c.sceneObject().AddComponent<CanvasGroup>().interactable = false;
  EXPECT_FALSE(c.IsInteractable());
  EXPECT_EQ(Selectable::FirstUsable(list), nullptr);
}

TEST(Toggles, OnlyAChangeIsAnnounced) {
  Runtime rt;
  Toggle& t = rt.CreateObject("T").AddComponent<Toggle>();
  std::vector<bool> heard;
  t.onValueChanged.Add([&](bool on) { heard.push_back(on); });
  t.SetIsOn(true);
  t.SetIsOn(true);
  t.SetIsOnWithoutNotify(false);
  t.SetIsOn(true);
  EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

TEST(Toggles, AGroupKeepsOneOnAndSwitchesTheOthersOffBeforeAnnouncingTheNewOne) {
  Runtime rt;
  ToggleGroup& group = rt.CreateObject("Group").AddComponent<ToggleGroup>();
  Toggle* t[3];
  std::vector<std::string> heard;
  for (int i = 0; i < 3; ++i) {
    t[i] = &rt.CreateObject("T").AddComponent<Toggle>();
    group.RegisterToggle(*t[i]);
    t[i]->onValueChanged.Add([&, i](bool on) {
      int onCount = 0;
      for (Toggle* each : t) onCount += each->isOn() ? 1 : 0;
      heard.push_back(std::to_string(i) + (on ? "+" : "-") + std::to_string(onCount));
    });
  }
  group.RegisterToggle(*t[0]);  // once only
  EXPECT_EQ(group.toggles.size(), 3u);
  t[0]->SetIsOn(true);
  t[2]->SetIsOn(true);
  t[2]->SetIsOn(false);  // the one that is on stays on
  EXPECT_EQ(heard, (std::vector<std::string>{"0+1", "0-1", "2+1"}));
  EXPECT_TRUE(t[2]->isOn());

  heard.clear();
  t[1]->SetIsOnWithoutNotify(true);  // silently, the others too
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(t[2]->isOn());
  group.allowSwitchOff = true;
  t[1]->SetIsOn(false);
  EXPECT_FALSE(group.AnyTogglesOn());
}

class Clickable : public Component, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData*) override {}
};

// A scaled panel scales what it holds: a child's place and size grow with it about the panel's
// pivot, and the pointer finds the child where it is drawn, not where it would lie unscaled.
TEST(RectPlaces, AParentsScaleReachesItsChildrenAndThePointerFindsThemWhereTheyAreDrawn) {
  Runtime rt;
  SceneObject& canvas = CanvasRoot(rt);
  RectTransform& panel = Child(rt, canvas, "Panel");
  panel.SetSize({200, 100});
  panel.SetAnchoredPosition({100, 0});
  RectTransform& item = Child(rt, panel.sceneObject(), "Item");
  item.SetSize({20, 10});
  item.SetAnchoredPosition({50, 20});
  item.sceneObject().AddComponent<Clickable>();
  EXPECT_EQ(RectTransformUtility::CanvasRect(item), (Rect{140, 15, 20, 10})) << "unscaled";
  struct Case {
    Vec2 pivot;
    Vec3 scale;
    Rect item;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, {2, 2, 1}, {180, 30, 40, 20}},     // about the panel's middle (100, 0)
      {{0, 0}, {2, 2, 1}, {280, 80, 40, 20}},           // about its lower-left corner (0, -50)
      {{0.5f, 0.5f}, {0.5f, 0.5f, 1}, {120, 7.5f, 10, 5}},
      {{0.5f, 0.5f}, {-1, 1, 1}, {40, 15, 20, 10}},     // mirrored across its middle
  };
  PointerInput& p = PointerInput::Current();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.x);
    panel.pivot = c.pivot;
    panel.SetAnchoredPosition(c.pivot == Vec2{0, 0} ? Vec2{0, -50} : Vec2{100, 0});
    panel.transform().SetLocalScale(c.scale);
    EXPECT_EQ(RectTransformUtility::CanvasRect(item), c.item);
    const Vec2 middle = RectTransformUtility::ScreenPointOf(item, RectTransformUtility::CanvasPoint(item));
    EXPECT_EQ(middle, (Vec2{c.item.x + c.item.width / 2 + 500, c.item.y + c.item.height / 2 + 300}));
    p.Move(-1, middle);
    EXPECT_TRUE(p.IsPointerOverGameObject(-1)) << "the pointer misses the item where it is drawn";
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(item, middle));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(item, {640, 315})) << "where it lies unscaled";
    // A canvas offset from the item's middle, back in the item's own units through the scales.
    EXPECT_EQ(RectTransformUtility::ScaleInCanvas(item), (Vec2{c.scale.x, c.scale.y}));
    Vec2 offset;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(item, middle + Vec2{4, 2}, nullptr, offset));
    EXPECT_EQ(offset, (Vec2{4, 2}));
  }
}

TEST(PointerOverInterface, TheMouseWhereItLastMovedAndPressedFingers) {
  Runtime rt;
  SceneObject& canvas = CanvasRoot(rt);
  RectTransform& button = Child(rt, canvas, "Button");
  button.SetSize({100, 100});  // pixels 450..550, 250..350
  button.sceneObject().AddComponent<Clickable>();
  PointerInput& p = PointerInput::Current();
  EXPECT_FALSE(p.IsPointerOverGameObject(-1));  // never seen
  p.Move(-1, {500, 300});
  EXPECT_TRUE(p.IsPointerOverGameObject(-1));
  p.Move(-1, {100, 100});
  EXPECT_FALSE(p.IsPointerOverGameObject(-1));
  p.Down(0, {520, 320});
  EXPECT_TRUE(p.IsPointerOverGameObject(0));
  p.Up(0, {520, 320});
  EXPECT_FALSE(p.IsPointerOverGameObject(0));  // a lifted finger is nowhere
  // Over the rectangle but behind a group that lets points through.
  p.Move(-1, {500, 300});
  button.sceneObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_FALSE(p.IsPointerOverGameObject(-1));
}

// Records the focus callbacks its object receives.
class FocusProbe : public Component, public ISelectHandler, public IDeselectHandler, public ISubmitHandler {
 public:
  std::vector<std::string>* calls = nullptr;
  void OnSelect() override { calls->push_back("select " + GetName()); }
  void OnDeselect() override { calls->push_back("deselect " + GetName()); }
  void OnSubmit() override { calls->push_back("submit " + GetName()); }
};

TEST(Focus, SelectingSendsDeselectThenSelectAndMovesFollowTheNeighbours) {
  Runtime rt;
  EXPECT_EQ(EventSystem::current(), nullptr);
  EventSystem& events = rt.CreateObject("EventSystem").AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::current(), &events);
  std::vector<std::string> calls;
  auto widget = [&](const std::string& name) -> Selectable& {
    SceneObject& o = rt.CreateObject(name);
    o.AddComponent<FocusProbe>().calls = &calls;
    return o.AddComponent<Button>();
  };
  Selectable& a = widget("A");
  Selectable& b = widget("B");
  a.navigation.mode = NavigationMode::Explicit;
  a.navigation.selectOnRight = &b;

  events.SetSelectedGameObject(&a.sceneObject());
  events.SetSelectedGameObject(&a.sceneObject());  // already selected: nothing
  EXPECT_TRUE(events.Move(MoveDirection::Right));
  EXPECT_FALSE(events.Move(MoveDirection::Right));  // B names no neighbour
  EXPECT_EQ(events.currentSelectedGameObject(), &b.sceneObject());
  events.Submit();
  EXPECT_EQ(calls, (std::vector<std::string>{"select A", "deselect A", "select B", "submit B"}));
  EXPECT_EQ(events.selectionChanges, 2);

  // Disabling the event system drops focus and makes it no longer current.
  events.SetEnabled(false);
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST(Focus, SubmitPressesAButtonAndFlipsAToggleOnlyWhileInteractable) {
  Runtime rt;
  EventSystem& events = rt.CreateObject("EventSystem").AddComponent<EventSystem>();
  Button& button = rt.CreateObject("Button").AddComponent<Button>();
  int clicks = 0;
  button.onClick.Add([&clicks] { ++clicks; });
  Toggle& toggle = rt.CreateObject("Toggle").AddComponent<Toggle>();
  for (bool interactable : {true, false}) {
    button.interactable = interactable;
    toggle.interactable = interactable;
    events.SetSelectedGameObject(&button.sceneObject());
    events.Submit();
    events.SetSelectedGameObject(&toggle.sceneObject());
    events.Submit();
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(toggle.isOn());
}

}  // namespace

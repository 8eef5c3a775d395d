// Automatic focus navigation: the nearest usable widget of the canvas in the pressed direction by
// the laid-out rectangles, the one-axis modes, and sliders that take the moves along their axis.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace {

using namespace engine;
using namespace engine::ui;

SceneObject& CanvasRoot(Runtime& rt, const std::string& name) {
  SceneObject& root = rt.CreateObject(name);
  root.AddComponent<Canvas>();
  root.AddComponent<RectTransform>().SetSize({1000, 600});
  return root;
}

template <class W = Button>
W& Widget(Runtime& rt, SceneObject& parent, const std::string& name, Vec2 at, Vec2 size = {100, 50}) {
  SceneObject& o = rt.CreateObject(name);
  o.transform().SetParent(&parent.transform(), false);
  RectTransform& rect = o.AddComponent<RectTransform>();
  rect.SetSize(size);
  rect.SetAnchoredPosition(at);
  return o.AddComponent<W>();
}

std::string NameOf(const Selectable* s) { return s ? s->GetName() : "none"; }

// A 3 x 3 grid, columns 200 apart and rows 100 apart, "r0c0" top left.
struct Grid {
  Runtime rt;
  SceneObject& root = CanvasRoot(rt, "Canvas");
  Button* at[3][3]{};
  Grid() {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        at[r][c] = &Widget(rt, root, "r" + std::to_string(r) + "c" + std::to_string(c),
                           {static_cast<float>(c - 1) * 200, static_cast<float>(1 - r) * 100});
  }
};

TEST(AutomaticNavigation, AGridOfButtonsLeadsToTheNextOneInEachDirectionAndNowhereOffItsEdge) {
  Grid g;
  Selectable& centre = *g.at[1][1];
  EXPECT_EQ(NameOf(centre.FindSelectableOnUp()), "r0c1");
  EXPECT_EQ(NameOf(centre.FindSelectableOnDown()), "r2c1");
  EXPECT_EQ(NameOf(centre.FindSelectableOnLeft()), "r1c0");
  EXPECT_EQ(NameOf(centre.FindSelectableOnRight()), "r1c2");
  // From a corner the straight neighbour wins over the diagonal one, and off the grid is nothing.
  Selectable& corner = *g.at[0][0];
  EXPECT_EQ(NameOf(corner.FindSelectableOnDown()), "r1c0");
  EXPECT_EQ(NameOf(corner.FindSelectableOnRight()), "r0c1");
  EXPECT_EQ(NameOf(corner.FindSelectableOnUp()), "none");
  EXPECT_EQ(NameOf(corner.FindSelectableOnLeft()), "none");
  // A row missing its straight neighbour leads on to the nearest one of the next row.
  g.at[1][0]->sceneObject().SetActive(false);
  EXPECT_EQ(NameOf(corner.FindSelectableOnDown()), "r2c0");
  // A wide widget's edge is where the search starts: the bar under the grid is reached from it
  // and leads up to the row above its middle.
  Button& bar = Widget(g.rt, g.root, "Bar", {0, -200}, {600, 50});
  EXPECT_EQ(NameOf(g.at[2][2]->FindSelectableOnDown()), "Bar");
  EXPECT_EQ(NameOf(bar.FindSelectableOnUp()), "r2c1");

  // The event system walks the focus along them.
  EventSystem& events = g.rt.CreateObject("EventSystem").AddComponent<EventSystem>();
  events.SetSelectedGameObject(&g.at[2][0]->sceneObject());
  EXPECT_TRUE(events.Move(MoveDirection::Right));
  EXPECT_TRUE(events.Move(MoveDirection::Up));
  EXPECT_TRUE(events.Move(MoveDirection::Up));
  EXPECT_FALSE(events.Move(MoveDirection::Up));
  EXPECT_EQ(events.currentSelectedGameObject(), &g.at[0][1]->sceneObject());
}

// B lies right next to A and C beyond it: a B that cannot take focus is passed over for C.
TEST(AutomaticNavigation, WidgetsThatCannotTakeFocusArePassedOver) {
  struct Case {
    const char* what;
    std::function<void(Runtime&, SceneObject& canvas, Button& b)> make;
  };
  const Case cases[] = {
      {"usable", [](Runtime&, SceneObject&, Button&) {}},
      {"inactive", [](Runtime&, SceneObject&, Button& b) { b.sceneObject().SetActive(false); }},
      {"disabled", [](Runtime&, SceneObject&, Button& b) { b.SetEnabled(false); }},
      {"not interactable", [](Runtime&, SceneObject&, Button& b) { b.interactable = false; }},
      {"out of navigation", [](Runtime&, SceneObject&, Button& b) { b.navigation.mode = NavigationMode::None; }},
      {"destroyed", [](Runtime& rt, SceneObject&, Button& b) { rt.DestroyImmediate(&b.sceneObject()); }},
      {"under a canvas group that blocks input",
       [](Runtime& rt, SceneObject& canvas, Button& b) {
         SceneObject& panel = rt.CreateObject("Panel");
         panel.transform().SetParent(&canvas.transform(), false);
         panel.AddComponent<RectTransform>().SetSize({1000, 600});
         panel.AddComponent<CanvasGroup>().interactable = false;
         b.transform().SetParent(&panel.transform(), false);
       }},
      {"under a canvas switched off",
       [](Runtime& rt, SceneObject& canvas, Button& b) {
         SceneObject& inner = rt.CreateObject("Inner");
         inner.transform().SetParent(&canvas.transform(), false);
         inner.AddComponent<RectTransform>().SetSize({1000, 600});
         inner.AddComponent<Canvas>().SetEnabled(false);
         b.transform().SetParent(&inner.transform(), false);
       }},
      {"on another canvas",
       [](Runtime& rt, SceneObject&, Button& b) {
         b.transform().SetParent(&CanvasRoot(rt, "Other").transform(), false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    SceneObject& canvas = CanvasRoot(rt, "Canvas");
    Button& a = Widget(rt, canvas, "A", {-300, 0});
    Button& b = Widget(rt, canvas, "B", {-100, 0});
    Widget(rt, canvas, "C", {200, 0});
    c.make(rt, canvas, b);
    EXPECT_EQ(NameOf(a.FindSelectableOnRight()), std::string(c.what) == "usable" ? "B" : "C");
  }
}

TEST(AutomaticNavigation, TheOneAxisModesSearchAlongTheirAxisAndExplicitNamesItsOwn) {
  Grid g;
  Selectable& centre = *g.at[1][1];
  centre.navigation.mode = NavigationMode::Horizontal;
  EXPECT_EQ(NameOf(centre.FindSelectableOnLeft()), "r1c0");
  EXPECT_EQ(NameOf(centre.FindSelectableOnRight()), "r1c2");
  EXPECT_EQ(NameOf(centre.FindSelectableOnUp()), "none");
  EXPECT_EQ(NameOf(centre.FindSelectableOnDown()), "none");
  centre.navigation.mode = NavigationMode::Vertical;
  EXPECT_EQ(NameOf(centre.FindSelectableOnUp()), "r0c1");
  EXPECT_EQ(NameOf(centre.FindSelectableOnDown()), "r2c1");
  EXPECT_EQ(NameOf(centre.FindSelectableOnLeft()), "none");
  EXPECT_EQ(NameOf(centre.FindSelectableOnRight()), "none");
  centre.navigation.mode = NavigationMode::Explicit;
  centre.navigation.selectOnUp = g.at[2][2];
  EXPECT_EQ(NameOf(centre.FindSelectableOnUp()), "r2c2");
  EXPECT_EQ(NameOf(centre.FindSelectableOnDown()), "none");
  centre.navigation.mode = NavigationMode::None;
  EXPECT_EQ(NameOf(centre.FindSelectableOnLeft()), "none");
}

// A slider that names its right neighbour itself, as a game's widget may.
class LinkedSlider : public Slider {
 public:
  Ref<Selectable> right;
  Selectable* FindSelectableOnRight() override { return right ? right.Get() : Slider::FindSelectableOnRight(); }
};

TEST(AutomaticNavigation, AFocusedSliderStepsItsValueOnlyWhereItNamesNoNeighbour) {
  Runtime rt;
  SceneObject& canvas = CanvasRoot(rt, "Canvas");
  LinkedSlider& slider = Widget<LinkedSlider>(rt, canvas, "Slider", {0, 0}, {300, 30});
  Button& next = Widget(rt, canvas, "Next", {0, -200});
  slider.right = &next;
  EventSystem& events = rt.CreateObject("EventSystem").AddComponent<EventSystem>();
  events.SetSelectedGameObject(&slider.sceneObject());
  EXPECT_FALSE(events.Move(MoveDirection::Left));
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);  // at its start already
  EXPECT_TRUE(events.Move(MoveDirection::Right));
  EXPECT_EQ(events.currentSelectedGameObject(), &next.sceneObject());
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
}

TEST(AutomaticNavigation, AFocusedSliderStepsItsValueAlongItsAxisAndLeadsAwayAcrossIt) {
  Runtime rt;
  SceneObject& canvas = CanvasRoot(rt, "Canvas");
  Button& above = Widget(rt, canvas, "Above", {0, 100});
  Slider& slider = Widget<Slider>(rt, canvas, "Slider", {0, 0}, {300, 30});
  Widget(rt, canvas, "Right", {300, 0});
  int changes = 0;
  slider.onValueChanged.Add([&changes](float) { ++changes; });
  EventSystem& events = rt.CreateObject("EventSystem").AddComponent<EventSystem>();
  events.SetSelectedGameObject(&slider.sceneObject());

  EXPECT_FALSE(events.Move(MoveDirection::Right));
  EXPECT_FALSE(events.Move(MoveDirection::Right));
  EXPECT_FLOAT_EQ(slider.value(), 0.2f);
  EXPECT_FALSE(events.Move(MoveDirection::Left));
  EXPECT_FLOAT_EQ(slider.value(), 0.1f);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(events.currentSelectedGameObject(), &slider.sceneObject());
  // Reversed, whole numbers, at the end of its range: a step is one and stops there.
  slider.direction = SliderDirection::RightToLeft;
  slider.wholeNumbers = true;
  slider.maxValue = 3;
  slider.SetValueWithoutNotify(2);
  EXPECT_FALSE(events.Move(MoveDirection::Left));
  EXPECT_FALSE(events.Move(MoveDirection::Left));
  EXPECT_EQ(slider.value(), 3.0f);
  EXPECT_EQ(changes, 4);
  // Across its axis focus moves on.
  EXPECT_TRUE(events.Move(MoveDirection::Up));
  EXPECT_EQ(events.currentSelectedGameObject(), &above.sceneObject());

  // A vertical slider takes up and down, a slider outside automatic navigation none, and one
  // not interactable leaves its value alone.
  slider.direction = SliderDirection::BottomToTop;
  slider.SetValueWithoutNotify(0);
  events.SetSelectedGameObject(&slider.sceneObject());
  EXPECT_FALSE(events.Move(MoveDirection::Up));
  EXPECT_EQ(slider.value(), 1.0f);
  EXPECT_EQ(NameOf(slider.FindSelectableOnUp()), "none");
  EXPECT_TRUE(events.Move(MoveDirection::Right));
  EXPECT_EQ(events.currentSelectedGameObject()->GetName(), "Right");
  slider.navigation.mode = NavigationMode::Vertical;
  events.SetSelectedGameObject(&slider.sceneObject());
  EXPECT_TRUE(events.Move(MoveDirection::Up));
  EXPECT_EQ(slider.value(), 1.0f);
  slider.navigation.mode = NavigationMode::Automatic;
  slider.interactable = false;
  EXPECT_FALSE(slider.TakeMove(MoveDirection::Up));
  EXPECT_EQ(slider.value(), 1.0f);
}

}  // namespace

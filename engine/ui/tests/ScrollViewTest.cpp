// A scroll view moves its content: the position puts the content's edges at the viewport's (up
// is 1), only where the content is larger, clamped; the bars follow and lead; a drag on the
// content (or a row in it) moves it with the pointer as drawn, a panel scaled down included; the
// wheel moves it by the sensitivity; a released drag glides and slows to a stop; and what the
// viewport does not show takes no pointer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr float kStep = 1.0f / 50.0f;

// A 1000 x 600 pixel canvas (500 x 300 units at a scale factor of 2) holding a panel, scaled
// about its middle, that holds the view: 200 x 100 units, centred, its viewport stretched over
// it and the content hanging from the viewport's top middle, with a row button in the content's
// top-left corner and another in its bottom-right corner.
class ScrollView : public ::testing::Test {
 protected:
  // A new world each time: the cases of a table do not share one.
  void Build(Vec2 contentSize, float scale, bool horizontal = true, bool vertical = true) {
    rt.reset();
    rt.emplace();
    raised[0] = raised[1] = clicks[0] = clicks[1] = 0;
    SceneObject& canvas = rt->CreateObject("Canvas");
    canvas.AddComponent<Canvas>().scaleFactor = 2.0f;
    canvas.AddComponent<RectTransform>().SetSize({500, 300});
    SceneObject& panel = Child(canvas, "Panel");
    panel.AddComponent<RectTransform>().SetSize({400, 280});
    panel.transform().SetLocalScale({scale, scale, 1});
    SceneObject& viewObject = Child(panel, "View");
    viewObject.AddComponent<RectTransform>().SetSize({200, 100});
    view = &viewObject.AddComponent<ScrollRect>();
    view->horizontal = horizontal;
    view->vertical = vertical;
    SceneObject& port = Child(viewObject, "Viewport");
    RectTransform& portRect = port.AddComponent<RectTransform>();
    portRect.anchorMin = {0, 0};
    portRect.anchorMax = {1, 1};
    view->viewport = &portRect;
    SceneObject& contentObject = Child(port, "Content");
    content = &contentObject.AddComponent<RectTransform>();
    content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1};
    content->SetSize(contentSize);
    view->content = content;
    first = &Row(contentObject, "First", {0, 1}, clicks[0]);
    last = &Row(contentObject, "Last", {1, 0}, clicks[1]);
    for (int axis = 0; axis < 2; ++axis) {
      // Beside the view, clear of it.
      SceneObject& bar = Child(viewObject, axis == 0 ? "Across" : "Up");
      RectTransform& barRect = bar.AddComponent<RectTransform>();
      barRect.SetSize({10, 10});
      barRect.SetAnchoredPosition(axis == 0 ? Vec2{0, -60} : Vec2{110, 0});
      bars[axis] = &bar.AddComponent<Scrollbar>();
      bars[axis]->direction = axis == 0 ? SliderDirection::LeftToRight : SliderDirection::BottomToTop;
      bars[axis]->onValueChanged.Add([this, axis](float) { ++raised[axis]; });
    }
    view->horizontalScrollbar = bars[0];
    view->verticalScrollbar = bars[1];
    rt->Step(kStep);
  }
  SceneObject& Child(SceneObject& parent, const char* name) {
    SceneObject& o = rt->CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    return o;
  }
  // A 20 x 20 button in the content's corner at `corner` (fractions of the content).
  Button& Row(SceneObject& parent, const char* name, Vec2 corner, int& counter) {
    SceneObject& o = Child(parent, name);
    RectTransform& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = corner;
    rect.SetSize({20, 20});
    Button& button = o.AddComponent<Button>();
    button.onClick.Add([&counter] { ++counter; });
    return button;
  }
  Rect ContentRect() const { return RectTransformUtility::CanvasRect(*content); }
  Rect PortRect() const { return RectTransformUtility::CanvasRect(*view->viewport); }
  // The screen point of a canvas point.
  Vec2 Screen(Vec2 canvasPoint) const { return RectTransformUtility::ScreenPointOf(*content, canvasPoint); }
  static Vec2 Middle(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
  Vec2 MiddleOf(const Button& b) const {
    return Screen(Middle(RectTransformUtility::CanvasRect(*b.GetComponent<RectTransform>())));
  }

  std::optional<Runtime> rt;
  ScrollRect* view = nullptr;
  RectTransform* content = nullptr;
  Button* first = nullptr;
  Button* last = nullptr;
  Scrollbar* bars[2] = {nullptr, nullptr};
  int raised[2] = {0, 0};
  int clicks[2] = {0, 0};
};

TEST_F(ScrollView, ThePositionPutsTheContentsEdgesAtTheViewportsWhereItIsLargerClampedAndTheBarsFollow) {
  struct Case {
    const char* name;
    Vec2 size;
    bool horizontal, vertical;
    Vec2 position;
    // The content's left and bottom edges from the viewport's, in units of the view (unscaled).
    Vec2 edges;
    Vec2 clamped;
    Vec2 barSizes;
  };
  // The content laid out hangs from the viewport's top middle: a fitting one stays there.
  const Case cases[] = {
      {"larger, at the top left", {400, 300}, true, true, {0, 1}, {0, -200}, {0, 1}, {0.5f, 1.0f / 3}},
      {"larger, halfway", {400, 300}, true, true, {0.5f, 0.5f}, {-100, -100}, {0.5f, 0.5f}, {0.5f, 1.0f / 3}},
      {"larger, at the bottom right", {400, 300}, true, true, {1, 0}, {-200, 0}, {1, 0}, {0.5f, 1.0f / 3}},
      {"clamped past both ends", {400, 300}, true, true, {-1, 2}, {0, -200}, {0, 1}, {0.5f, 1.0f / 3}},
      {"fitting: no offset", {150, 80}, true, true, {1, 0}, {25, 20}, {1, 0}, {1, 1}},
      {"wider only", {400, 80}, true, true, {0.25f, 0}, {-50, 20}, {0.25f, 0}, {0.5f, 1}},
      {"taller, across switched off", {400, 300}, false, true, {1, 0.5f}, {-100, -100}, {1, 0.5f}, {0.5f, 1.0f / 3}},
  };
  for (const float scale : {1.0f, 0.8f})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
      Build(c.size, scale, c.horizontal, c.vertical);
      view->normalizedPosition = c.position;
      rt->Step(kStep);
      const Rect got = ContentRect(), port = PortRect();
      EXPECT_NEAR(got.x - port.x, c.edges.x * scale, 1e-3f);
      EXPECT_NEAR(got.y - port.y, c.edges.y * scale, 1e-3f);
      EXPECT_NEAR(view->normalizedPosition.x, c.clamped.x, 1e-6f);
      EXPECT_NEAR(view->normalizedPosition.y, c.clamped.y, 1e-6f);
      for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(bars[axis]->value(), axis == 0 ? c.clamped.x : c.clamped.y, 1e-6f) << "axis " << axis;
        EXPECT_NEAR(bars[axis]->size, axis == 0 ? c.barSizes.x : c.barSizes.y, 1e-5f) << "axis " << axis;
      }
      EXPECT_EQ(raised[0] + raised[1], 0) << "following the position is no change of a bar";
    }
}

TEST_F(ScrollView, ABarMovedMovesTheContentAtOnceWithoutTheViewSettingItBack) {
  Build({400, 300}, 0.8f);
  view->normalizedPosition = {0, 1};
  rt->Step(kStep);
  bars[1]->SetValue(0.25f);
  EXPECT_NEAR(view->normalizedPosition.y, 0.25f, 1e-6f);
  EXPECT_NEAR(ContentRect().y - PortRect().y, -50 * 0.8f, 1e-3f) << "before any frame";
  rt->StepFrames(3, kStep);
  EXPECT_NEAR(bars[1]->value(), 0.25f, 1e-6f);
  EXPECT_EQ(raised[1], 1);
  // A bar no longer linked moves nothing; the one linked in its place does.
  Scrollbar* old = bars[1];
  view->verticalScrollbar = bars[0];
  view->horizontalScrollbar = nullptr;
  rt->Step(kStep);
  old->SetValue(0.9f);
  EXPECT_NEAR(view->normalizedPosition.y, 0.25f, 1e-6f);
  bars[0]->SetValue(0.75f);
  EXPECT_NEAR(view->normalizedPosition.y, 0.75f, 1e-6f);
}

TEST_F(ScrollView, ADragFromARowMovesTheContentWithThePointerAndDoesNotClickTheRow) {
  for (const float scale : {1.0f, 0.8f}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    Build({400, 300}, scale);
    view->inertia = false;
    view->normalizedPosition = {0, 1};
    rt->Step(kStep);
    PointerInput& pointer = PointerInput::Current();
    const Vec2 press = MiddleOf(*first);
    const Rect before = ContentRect();
    // Up and to the left by 60 and 40 pixels (30 and 20 canvas units), a frame a step.
    pointer.Down(0, press);
    rt->Step(kStep);
    pointer.Move(0, press + Vec2{-30, 20});
    rt->Step(kStep);
    pointer.Move(0, press + Vec2{-60, 40});
    rt->Step(kStep);
    Rect now = ContentRect();
    EXPECT_NEAR(now.x - before.x, -30, 1e-3f);
    EXPECT_NEAR(now.y - before.y, 20, 1e-3f);
    EXPECT_NEAR(view->normalizedPosition.y, 1 - 20 / (200 * scale), 1e-5f);
    EXPECT_NEAR(bars[1]->value(), view->normalizedPosition.y, 1e-6f);
    // Past the end the content stops at it.
    pointer.Move(0, press + Vec2{2000, 40});
    rt->Step(kStep);
    EXPECT_NEAR(ContentRect().x, PortRect().x, 1e-3f);
    pointer.Up(0, MiddleOf(*first));
    rt->StepFrames(5, kStep);
    EXPECT_EQ(clicks[0], 0) << "a drag is no click";
    now = ContentRect();
    EXPECT_NEAR(now.y - before.y, 20, 1e-3f) << "no glide without inertia";
    // Back at the top, a press released in place still clicks; the right button drags nothing.
    view->normalizedPosition = {0, 1};
    rt->Step(kStep);
    now = ContentRect();
    pointer.Down(0, MiddleOf(*first));
    pointer.Up(0, MiddleOf(*first));
    EXPECT_EQ(clicks[0], 1);
    const Vec2 middle = Screen(Middle(PortRect()));
    pointer.Down(0, middle, PointerButton::Right);
    pointer.Move(0, middle + Vec2{0, 100});
    pointer.Up(0, middle + Vec2{0, 100});
    rt->Step(kStep);
    EXPECT_NEAR(ContentRect().y, now.y, 1e-3f) << "the right button dragged the content";
  }
}

TEST_F(ScrollView, TheWheelMovesTheContentByTheSensitivityOverTheViewOrARowInIt) {
  Build({400, 300}, 0.8f);
  view->scrollSensitivity = 16;
  view->normalizedPosition = {0, 1};
  rt->Step(kStep);
  PointerInput& pointer = PointerInput::Current();
  const Rect before = ContentRect();
  // Two steps down over a row, one up over the view's middle: the content rises by one step.
  pointer.Scroll(-1, MiddleOf(*first), {0, -2});
  pointer.Scroll(-1, Screen(Middle(PortRect())), {0, 1});
  EXPECT_NEAR(ContentRect().y - before.y, 16, 1e-3f);
  EXPECT_NEAR(view->normalizedPosition.y, 1 - 16 / (200 * 0.8f), 1e-5f);
  // Across: the content moves left to show more of the right.
  pointer.Scroll(-1, Screen(Middle(PortRect())), {1, 0});
  EXPECT_NEAR(ContentRect().x - before.x, -16, 1e-3f);
  // Off the view the wheel moves nothing.
  pointer.Scroll(-1, {10, 10}, {0, -5});
  EXPECT_NEAR(ContentRect().y - before.y, 16, 1e-3f);
}

TEST_F(ScrollView, AReleasedDragGlidesOnSlowingToAStopTheSameWayEveryRun) {
  const auto run = [this](bool withInertia) {
    Build({200, 2000}, 1.0f);
    view->inertia = withInertia;
    view->normalizedPosition = {0, 1};
    rt->Step(kStep);
    PointerInput& pointer = PointerInput::Current();
    Vec2 at = Screen(Middle(PortRect()));
    pointer.Down(0, at);
    for (int i = 0; i < 5; ++i) {
      at = at + Vec2{0, 20};
      pointer.Move(0, at);
      rt->Step(kStep);
    }
    pointer.Up(0, at);
    std::vector<float> tops;
    for (int i = 0; i < 250; ++i) {
      rt->Step(kStep);
      tops.push_back(ContentRect().y);
    }
    return tops;
  };
  const std::vector<float> glide = run(true);
  ASSERT_GT(glide.size(), 3u);
  EXPECT_GT(glide[1] - glide[0], glide[2] - glide[1]) << "slowing";
  EXPECT_GT(glide[2] - glide[1], 0.0f) << "still moving up";
  EXPECT_EQ(glide[glide.size() - 1], glide[glide.size() - 2]) << "stopped within five seconds";
  EXPECT_EQ(view->velocity.y, 0.0f);
  EXPECT_EQ(run(true), glide);
  const std::vector<float> held = run(false);
  EXPECT_EQ(held.front(), held.back()) << "no glide without inertia";
}

TEST_F(ScrollView, WhatTheViewportDoesNotShowTakesNoPointer) {
  Build({400, 300}, 0.8f);
  view->normalizedPosition = {0, 1};
  rt->Step(kStep);
  PointerInput& pointer = PointerInput::Current();
  EXPECT_EQ(pointer.Raycast(MiddleOf(*first)), &first->sceneObject());
  EXPECT_NE(pointer.Raycast(MiddleOf(*last)), &last->sceneObject()) << "below and right of the viewport";
  pointer.Down(0, MiddleOf(*last));
  pointer.Up(0, MiddleOf(*last));
  EXPECT_EQ(clicks[1], 0);
  // Scrolled to it, the last row is there to click, and the first no longer is.
  view->normalizedPosition = {1, 0};
  rt->Step(kStep);
  EXPECT_EQ(pointer.Raycast(MiddleOf(*last)), &last->sceneObject());
  EXPECT_NE(pointer.Raycast(MiddleOf(*first)), &first->sceneObject());
  pointer.Down(0, MiddleOf(*last));
  pointer.Up(0, MiddleOf(*last));
  EXPECT_EQ(clicks[1], 1);
}

}  // namespace

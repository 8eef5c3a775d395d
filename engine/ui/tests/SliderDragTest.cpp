// A finger or the mouse moves a slider or a scrollbar: pressed on it and dragged frame by frame,
// the value follows the pointer along the widget's rectangle in its direction, as drawn (a panel
// scaled down included), clamped at the ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr float kStep = 1.0f / 50.0f;

// A 1000 x 600 pixel canvas (500 x 300 units at a scale factor of 2) holding a panel, scaled
// about its middle, that holds the widget: 200 x 40 units lying along its direction, centred.
class DraggedWidgets : public ::testing::Test {
 protected:
  DraggedWidgets() {
    SceneObject& canvas = rt.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().scaleFactor = 2.0f;
    canvas.AddComponent<RectTransform>().SetSize({500, 300});
    panel = &rt.CreateObject("Panel");
    panel->transform().SetParent(&canvas.transform(), false);
    panel->AddComponent<RectTransform>().SetSize({400, 280});
    rt.Step(kStep);
  }
  template <class W>
  W& Widget(SliderDirection direction, float scale) {
    panel->transform().SetLocalScale({scale, scale, 1});
    SceneObject& o = rt.CreateObject("Widget");
    o.transform().SetParent(&panel->transform(), false);
    const bool across = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    o.AddComponent<RectTransform>().SetSize(across ? Vec2{200, 40} : Vec2{40, 200});
    W& w = o.AddComponent<W>();
    w.direction = direction;
    rt.Step(kStep);
    return w;
  }
  // The screen point at fraction `t` of the widget's length from its start in `direction`.
  static Vec2 At(SliderDirection direction, float t, float scale) {
    const float half = 200 * scale;  // 100 units a side, in pixels, times the panel's scale
    const float from = -half + 2 * half * t;
    switch (direction) {
      case SliderDirection::LeftToRight: return {500 + from, 300};
      case SliderDirection::RightToLeft: return {500 - from, 300};
      case SliderDirection::BottomToTop: return {500, 300 + from};
      case SliderDirection::TopToBottom: return {500, 300 - from};
    }
    return {};
  }
  // Presses at the first fraction, then drags through the rest one a frame, releasing at the last.
  template <class W>
  std::vector<float> Drag(W& widget, SliderDirection direction, float scale, const std::vector<float>& path) {
    std::vector<float> values;
    PointerInput& pointer = PointerInput::Current();
    pointer.Down(0, At(direction, path.front(), scale));
    rt.Step(kStep);
    values.push_back(widget.value());
    for (size_t i = 1; i < path.size(); ++i) {
      pointer.Move(0, At(direction, path[i], scale));
      rt.Step(kStep);
      values.push_back(widget.value());
    }
    pointer.Up(0, At(direction, path.back(), scale));
    rt.Step(kStep);
    return values;
  }
  Runtime rt;
  SceneObject* panel = nullptr;
};

struct DragCase {
  SliderDirection direction;
  float scale;
};

const DragCase kDragCases[] = {
    {SliderDirection::LeftToRight, 1.0f}, {SliderDirection::RightToLeft, 1.0f}, {SliderDirection::BottomToTop, 1.0f},
    {SliderDirection::TopToBottom, 1.0f}, {SliderDirection::LeftToRight, 0.8f}, {SliderDirection::RightToLeft, 0.8f},
    {SliderDirection::BottomToTop, 0.8f}, {SliderDirection::TopToBottom, 0.8f},
};

std::string Name(const DragCase& c) {
  return "direction " + std::to_string(static_cast<int>(c.direction)) + " at scale " + std::to_string(c.scale);
}

TEST_F(DraggedWidgets, ASliderFollowsThePointerAlongItsDirectionClampedAtItsEnds) {
  for (const DragCase& c : kDragCases) {
    SCOPED_TRACE(Name(c));
    Slider& slider = Widget<Slider>(c.direction, c.scale);
    slider.minValue = 10;
    slider.maxValue = 20;
    slider.SetValueWithoutNotify(15);
    std::vector<float> raised;
    slider.onValueChanged.Add([&raised](float v) { raised.push_back(v); });
    // Pressed at a quarter; dragged to the middle, past the end (clamped), back before the start.
    const std::vector<float> values = Drag(slider, c.direction, c.scale, {0.25f, 0.5f, 1.4f, -0.3f, 0.75f});
    const std::vector<float> expected{12.5f, 15, 20, 10, 17.5f};
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-3f) << "frame " << i;
    EXPECT_EQ(raised.size(), 5u) << "once per change";
    rt.Destroy(&slider.sceneObject());
    rt.Step(kStep);
  }
}

TEST_F(DraggedWidgets, AWholeNumberSliderRoundsAsItsValueDoesAndRaisesOncePerChange) {
  for (const DragCase& c : kDragCases) {
    SCOPED_TRACE(Name(c));
    Slider& slider = Widget<Slider>(c.direction, c.scale);
    slider.minValue = 0;
    slider.maxValue = 4;
    slider.wholeNumbers = true;
    std::vector<float> raised;
    slider.onValueChanged.Add([&raised](float v) { raised.push_back(v); });
    // 0.3 of 4 is 1.2, then 1.4 (still 1), 2.6 (3), 3.2 (3): two changes and no more.
    const std::vector<float> values = Drag(slider, c.direction, c.scale, {0.3f, 0.35f, 0.65f, 0.8f});
    EXPECT_EQ(values, (std::vector<float>{1, 1, 3, 3}));
    EXPECT_EQ(raised, (std::vector<float>{1, 3}));
    rt.Destroy(&slider.sceneObject());
    rt.Step(kStep);
  }
}

TEST_F(DraggedWidgets, AnUninteractableOrDisabledSliderIgnoresThePointer) {
  for (const bool disable : {false, true}) {
    SCOPED_TRACE(disable ? "disabled" : "uninteractable");
    Slider& slider = Widget<Slider>(SliderDirection::LeftToRight, 1.0f);
    slider.SetValueWithoutNotify(0.5f);
    if (disable) {
      slider.SetEnabled(false);
    } else {
      slider.interactable = false;
    }
    int raised = 0;
    slider.onValueChanged.Add([&raised](float) { ++raised; });
    Drag(slider, SliderDirection::LeftToRight, 1.0f, {0.1f, 0.9f});
    EXPECT_EQ(slider.value(), 0.5f);
    EXPECT_EQ(raised, 0);
    rt.Destroy(&slider.sceneObject());
    rt.Step(kStep);
  }
}

TEST_F(DraggedWidgets, AScrollbarPutsItsHandlesMiddleUnderThePointerSnappedToItsSteps) {
  struct BarCase {
    DragCase drag;
    int steps;
    std::vector<float> path, expected;
  };
  // A handle of a fifth: its middle spans 0.1 to 0.9 of the bar.
  const std::vector<BarCase> cases{
      {{SliderDirection::BottomToTop, 1.0f}, 0, {0.5f, 0.9f, 0.05f, 0.3f}, {0.5f, 1, 0, 0.25f}},
      {{SliderDirection::TopToBottom, 0.8f}, 0, {0.5f, 0.9f, 0.05f, 0.3f}, {0.5f, 1, 0, 0.25f}},
      {{SliderDirection::LeftToRight, 0.8f}, 5, {0.5f, 0.3f, 0.36f, 1.2f}, {0.5f, 0.25f, 0.25f, 1}},
      {{SliderDirection::RightToLeft, 1.0f}, 5, {0.5f, 0.3f, 0.36f, 1.2f}, {0.5f, 0.25f, 0.25f, 1}},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(Name(c.drag) + " with " + std::to_string(c.steps) + " steps");
    Scrollbar& bar = Widget<Scrollbar>(c.drag.direction, c.drag.scale);
    bar.numberOfSteps = c.steps;
    int raised = 0;
    bar.onValueChanged.Add([&raised](float) { ++raised; });
    const std::vector<float> values = Drag(bar, c.drag.direction, c.drag.scale, c.path);
    ASSERT_EQ(values.size(), c.expected.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.expected[i], 1e-3f) << "frame " << i;
    EXPECT_EQ(raised, c.steps ? 3 : 4) << "once per change";
    bar.interactable = false;
    Drag(bar, c.drag.direction, c.drag.scale, {0.1f, 0.9f});
    EXPECT_NEAR(bar.value(), c.expected.back(), 1e-3f) << "an uninteractable bar moved";
    rt.Destroy(&bar.sceneObject());
    rt.Step(kStep);
  }
}

}  // namespace

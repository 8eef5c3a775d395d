// Selection mode under a gamepad: submit enters it two frame ends later and leaves it again, the
// stick steps a slider or a scrollbar by its rule while the mode holds, and losing focus ends it
// with the navigation given back.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "platform/input/InputMapping.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UINavigationSelectable.h"

namespace {

using game::AutoTestVirtualActions;
using game::UINavigationSelectable;

constexpr float kFrame = 0.0625f;

struct SelectionWorld {
  engine::Runtime rt;
  engine::ui::EventSystem& events = rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
  game::UINavigationManager& nav = rt.CreateObject("Navigation").AddComponent<game::UINavigationManager>();
  SelectionWorld() {
    AutoTestVirtualActions::Enable();
    platform::InputSystem::Get().ConnectJoystick("Pad");
  }
  ~SelectionWorld() { AutoTestVirtualActions::Disable(); }
  template <class W>
  W& Widget(const std::string& name, engine::Vec2 size) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.AddComponent<engine::ui::RectTransform>().SetSize(size);
    W& widget = o.AddComponent<W>();
    o.AddComponent<UINavigationSelectable>();
    return widget;
  }
  void Step(int frames = 1) { rt.StepFrames(frames, kFrame); }
  void Submit() {
    AutoTestVirtualActions::SetButton("UISubmit", true);
    Step();
    AutoTestVirtualActions::SetButton("UISubmit", false);
  }
  bool Editing(const engine::ui::Selectable& widget) const {
    return widget.colors.selectedColor == nav.selectedEditingColor;
  }
};

TEST(SelectionMode, SubmitEntersTwoFrameEndsLaterAndTheStickStepsTheSlider) {
  SelectionWorld w;
  auto& slider = w.Widget<engine::ui::Slider>("Volume", {200, 20});
  slider.minValue = 0;
  slider.maxValue = 10;
  w.Step(2);
  w.events.SetSelectedGameObject(&slider.sceneObject());
  const engine::ui::NavigationMode linked = slider.navigation.mode;
  w.Submit();  // the first frame end
  EXPECT_FALSE(w.Editing(slider));
  w.Step();  // the second
  EXPECT_TRUE(w.Editing(slider));
  EXPECT_EQ(slider.navigation.mode, engine::ui::NavigationMode::None);
  EXPECT_EQ(w.nav.GetSelectableActive(), &slider);

  AutoTestVirtualActions::SetAxis("Move Horizontal", 1);
  w.Step(3);
  EXPECT_FLOAT_EQ(slider.value(), 6);  // 20 percent of the range per frame
  w.Step(5);
  EXPECT_FLOAT_EQ(slider.value(), 10);
  AutoTestVirtualActions::SetAxis("Move Horizontal", 0);

  w.Submit();
  w.Step();
  EXPECT_FALSE(w.Editing(slider));
  EXPECT_EQ(slider.navigation.mode, linked);
  EXPECT_FALSE(w.nav.IsSelectableActive());
}

TEST(SelectionMode, ScrollbarsStepByTheirStepsSquareWidgetsReadTheVerticalAxisAndFocusLossEnds) {
  struct Case {
    int steps;
    float step;
  } cases[] = {{5, 0.25f}, {0, 0.2f}, {1, 1.0f}};
  for (const Case& c : cases) {
    SelectionWorld w;
    auto& bar = w.Widget<engine::ui::Scrollbar>("Bar", {40, 40});
    bar.numberOfSteps = c.steps;
    w.Step(2);
    w.events.SetSelectedGameObject(&bar.sceneObject());
    const engine::ui::NavigationMode linked = bar.navigation.mode;
    w.Submit();
    w.Step();
    ASSERT_TRUE(w.Editing(bar)) << c.steps;
    AutoTestVirtualActions::SetAxis("Move Horizontal", 1);  // a square widget ignores it
    w.Step();
    EXPECT_FLOAT_EQ(bar.value(), 0) << c.steps;
    AutoTestVirtualActions::SetAxis("Move Horizontal", 0);
    AutoTestVirtualActions::SetAxis("Move Vertical", 1);
    w.Step();
    EXPECT_FLOAT_EQ(bar.value(), c.step) << c.steps;
    AutoTestVirtualActions::SetAxis("Move Vertical", 0);
    w.events.SetSelectedGameObject(nullptr);
    w.Step();
    EXPECT_FALSE(w.Editing(bar)) << c.steps;
    EXPECT_EQ(bar.navigation.mode, linked) << c.steps;
  }
}

}  // namespace

namespace {

TEST(ControllablePair, TheSelectButtonStandsInUntilPressedAndTheWidgetIsKeptHalfASecond) {
  SelectionWorld w;
  engine::SceneObject& pair = w.rt.CreateObject("Sensitivity Pair");
  pair.SetActive(false);
  auto& button = w.Widget<engine::ui::Button>("Select", {200, 40});
  auto& slider = w.Widget<engine::ui::Slider>("Sensitivity", {200, 20});
  auto& controllable = pair.AddComponent<game::UINavigationControllable>();
  controllable.selectButton = &button;
  controllable.controllable = &slider;
  pair.SetActive(true);
  w.Step(2);
  EXPECT_FALSE(slider.enabled());  // set-up gives the widget up
  EXPECT_TRUE(button.enabled());

  button.Click();
  EXPECT_TRUE(slider.enabled());
  EXPECT_FALSE(button.enabled());
  w.Step();  // 0.01 s later the widget takes focus
  EXPECT_EQ(w.events.currentSelectedGameObject(), &slider.sceneObject());
  AutoTestVirtualActions::SetButton("UICancel", true);
  w.Step();  // within half a second: kept
  AutoTestVirtualActions::SetButton("UICancel", false);
  w.Step();
  EXPECT_TRUE(slider.enabled());
  w.Step(8);
  AutoTestVirtualActions::SetButton("UICancel", true);
  w.Step();
  AutoTestVirtualActions::SetButton("UICancel", false);
  EXPECT_FALSE(slider.enabled());
  EXPECT_TRUE(button.enabled());
  w.Step(2);
  EXPECT_EQ(w.events.currentSelectedGameObject(), &button.sceneObject());
}

}  // namespace

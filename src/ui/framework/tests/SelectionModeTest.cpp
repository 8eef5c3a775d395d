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
#include "platform/input/UIInputModule.h"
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

// A slider behind its select button, as a screen lays the pair out: the event system's input
// module reads the virtual gamepad, so Submit on the focused button presses it.
struct PairWorld : SelectionWorld {
  engine::ui::Button& button = Widget<engine::ui::Button>("Select", {640, 80});
  engine::ui::Slider& slider = Widget<engine::ui::Slider>("Sensitivity", {640, 80});
  PairWorld() {
    game::UINavigationManager::ReadThroughVirtualSource(events.sceneObject().AddComponent<platform::UIInputModule>());
    slider.minValue = 0;
    slider.maxValue = 15;
    slider.wholeNumbers = true;
    slider.SetValue(4);
    auto& pair = slider.sceneObject().AddComponent<game::UINavigationControllable>();
    pair.selectButton = &button;
    pair.controllable = &slider;
  }
  void Press(const char* action) {
    AutoTestVirtualActions::SetButton(action, true);
    Step();
    AutoTestVirtualActions::SetButton(action, false);
    Step();
  }
  void Push(float axis) {
    AutoTestVirtualActions::SetAxis("Move Horizontal", axis);
    Step();
    AutoTestVirtualActions::SetAxis("Move Horizontal", 0);
    Step();
  }
  engine::SceneObject* Focused() const { return events.currentSelectedGameObject(); }
};

// Submit on the select button hands the slider the stick at once; the slider's own Submit and
// Cancel end its editing without the pair taking them for its own, and the focus then goes back
// to the button. On a paused game too, whose menus run at a time scale of 0.
TEST(ControllablePair, SubmitOnTheSelectButtonEditsTheSliderAndTheEditsEndGivesTheFocusBack) {
  struct Case {
    const char* leave;
    float timeScale;
  } cases[] = {{"UISubmit", 1.1f}, {"UICancel", 1.1f}, {"UISubmit", 0.0f}, {"UICancel", 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.leave) + " at time scale " + std::to_string(c.timeScale));
    PairWorld w;
    w.rt.SetTimeScale(c.timeScale);
    w.Step(2);
    ASSERT_FALSE(w.slider.enabled());
    w.events.SetSelectedGameObject(&w.button.sceneObject());
    w.Press("UISubmit");
    w.Step();
    EXPECT_EQ(w.Focused(), &w.slider.sceneObject());
    ASSERT_TRUE(w.Editing(w.slider)) << "the select button's press did not start the slider's editing";
    for (const float axis : {1.0f, 1.0f, -1.0f, 1.0f}) w.Push(axis);
    EXPECT_FLOAT_EQ(w.slider.value(), 6);
    AutoTestVirtualActions::SetButton(c.leave, true);
    w.Step();
    EXPECT_TRUE(w.slider.enabled()) << "the pair took the slider's own press";
    AutoTestVirtualActions::SetButton(c.leave, false);
    w.Step(3);
    EXPECT_FALSE(w.Editing(w.slider));
    EXPECT_FALSE(w.nav.IsSelectableActive());
    EXPECT_FALSE(w.slider.enabled());
    EXPECT_TRUE(w.button.enabled());
    EXPECT_EQ(w.Focused(), &w.button.sceneObject());
    w.Push(1);
    EXPECT_FLOAT_EQ(w.slider.value(), 6) << "the stick still moves the slider given back";
  }
}

// Editing ended within half a second of the press keeps the slider that long, then gives it back.
TEST(ControllablePair, AnEditEndedWithinHalfASecondGivesTheFocusBackWhenTheHalfSecondIsOver) {
  PairWorld w;
  w.Step(2);
  w.events.SetSelectedGameObject(&w.button.sceneObject());
  w.Press("UISubmit");
  w.Step();
  ASSERT_TRUE(w.Editing(w.slider));
  w.Press("UISubmit");
  w.Step();
  EXPECT_FALSE(w.Editing(w.slider));
  EXPECT_TRUE(w.slider.enabled()) << "given up within half a second";
  w.Step(4);
  EXPECT_FALSE(w.slider.enabled());
  EXPECT_EQ(w.Focused(), &w.button.sceneObject());
}

// A widget without a selection mode of its own keeps the pair's plain rule: once the half second
// is over, Submit or Cancel gives the focus back to the select button.
TEST(ControllablePair, AWidgetWithoutASelectionModeIsGivenBackBySubmitOrCancel) {
  for (const char* leave : {"UISubmit", "UICancel"}) {
    SCOPED_TRACE(leave);
    SelectionWorld w;
    game::UINavigationManager::ReadThroughVirtualSource(w.events.sceneObject().AddComponent<platform::UIInputModule>());
    engine::ui::Button& button = w.Widget<engine::ui::Button>("Select", {640, 80});
    engine::SceneObject& o = w.rt.CreateObject("Switch");
    o.AddComponent<engine::ui::RectTransform>().SetSize({640, 80});
    engine::ui::Toggle& toggle = o.AddComponent<engine::ui::Toggle>();
    auto& pair = o.AddComponent<game::UINavigationControllable>();
    pair.selectButton = &button;
    pair.controllable = &toggle;
    w.Step(2);
    w.events.SetSelectedGameObject(&button.sceneObject());
    AutoTestVirtualActions::SetButton("UISubmit", true);
    w.Step();
    AutoTestVirtualActions::SetButton("UISubmit", false);
    w.Step(9);  // past the half second
    ASSERT_TRUE(toggle.enabled());
    EXPECT_EQ(w.events.currentSelectedGameObject(), &o);
    AutoTestVirtualActions::SetButton(leave, true);
    w.Step();
    AutoTestVirtualActions::SetButton(leave, false);
    EXPECT_FALSE(toggle.enabled());
    w.Step(2);
    EXPECT_EQ(w.events.currentSelectedGameObject(), &button.sceneObject());
  }
}

}  // namespace

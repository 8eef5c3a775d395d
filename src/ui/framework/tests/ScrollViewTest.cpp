// Scroll views under gamepad, wheel and touch: the wheel's speed, direction and snapping to the
// steps (halves to the even step), the first and last focused rows pinning the view, a middle row
// followed only with stick input, steps under a gamepad only, and inertia for touch only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "platform/input/InputMapping.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "ui/framework/UINavigationScrollable.h"
#include "ui/framework/UINavigationWidgets.h"

namespace {

using engine::Vec2;
using engine::ui::RectTransform;
using game::AutoTestVirtualActions;

// Checks how a scrollable list moves its view by feeding virtual axes to a small world and
// stepping it frame by frame. Each test builds its own ListWorld, sets a scroll position, a
// focused row or a controller, steps the runtime and reads normalizedPosition, where 1 is the top
// of the list and 0 the bottom. The virtual actions are static, so an axis keeps its value until a
// test sets it back to 0. A frame lasts a sixteenth of a second, which a float holds exactly.
constexpr float kFrame = 0.0625f;

// A vertical list: a 100-unit viewport over ten 40-unit rows (400 units: 300 to scroll).
struct ListWorld {
  // Declared first: members are initialised in declaration order, and the ones below create their
  // objects in it.
  engine::Runtime rt;
  engine::ui::EventSystem& events = rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
  engine::SceneObject& view = rt.CreateObject("List");
  engine::ui::ScrollRect* scroll = nullptr;
  engine::ui::Scrollbar* bar = nullptr;
  game::UINavigationScrollable* scrollable = nullptr;
  std::vector<engine::SceneObject*> rows;

  explicit ListWorld(int steps = 0) {
    AutoTestVirtualActions::Enable();
    platform::InputSystem::Get();  // the package is there before the view starts
    // The view stays inactive until its content, bar and step count are in place, so its
    // components start with a complete list.
    view.SetActive(false);
    view.AddComponent<RectTransform>().SetSize({200, 100});
    scroll = &view.AddComponent<engine::ui::ScrollRect>();
    scroll->horizontal = false;
    // The content's centre lies 150 below the viewport's, so their tops meet: -150 + 400 / 2 = 50.
    // The list begins scrolled to its top.
    engine::SceneObject& content = Child(view, "Content", {0, -150}, {200, 400});
    scroll->content = content.GetComponent<RectTransform>();
    for (int i = 0; i < 10; ++i)
      rows.push_back(&Child(content, "Row " + std::to_string(i), {0, 180.0f - 40 * i}, {200, 40}));
    engine::SceneObject& barObject = Child(view, "Bar", {105, 0}, {10, 100});
    bar = &barObject.AddComponent<engine::ui::Scrollbar>();
    bar->numberOfSteps = steps;
    scroll->verticalScrollbar = bar;
    scrollable = &view.AddComponent<game::UINavigationScrollable>();
    view.SetActive(true);
    Step(2);
  }
  ~ListWorld() { AutoTestVirtualActions::Disable(); }
  engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetSize(size);
    rect.SetAnchoredPosition(at);
    return o;
  }
  void Step(int frames = 1) { rt.StepFrames(frames, kFrame); }
};

TEST(ScrollView, TheWheelScrollsBySpeedAndDirectionAndSnapsToTheStepsHalvesToEven) {
  {
    ListWorld w;
    w.scroll->normalizedPosition.y = 0.5f;
    AutoTestVirtualActions::SetAxis("UIScroll", 1);
    w.Step();
    EXPECT_NEAR(w.scroll->normalizedPosition.y, 0.48f, 1e-6f);
    // The axis is still 1, so each of the two frames now adds 0.02 instead of taking it away: 0.48
    // + 0.04 = 0.52.
    w.scrollable->invertVerticalWheel = true;
    w.Step(2);
    EXPECT_NEAR(w.scroll->normalizedPosition.y, 0.52f, 1e-6f);
    AutoTestVirtualActions::SetAxis("UIScroll", 0);
  }

  ListWorld stepped(5);
  stepped.scrollable->wheelSnapToSteps = true;
  // An eighth is exact in binary, so the halves below are true ties and test the rounding rule,
  // not float error.
  stepped.scrollable->wheelSpeed = 0.125f;
  // Five steps lie 0.25 apart. 0.75 - 0.125 = 0.625 is 2.5 steps and goes to the even 2, at 0.5;
  // 0.75 + 0.125 = 0.875 is 3.5 and goes to 4, at 1.0. The first and last cases both reach 0.6, or
  // 2.4 steps, and go to 0.5.
  struct Case {
    float from, axis, snapped;
  } cases[] = {{0.725f, 1, 0.5f}, {0.75f, 1, 0.5f}, {0.75f, -1, 1.0f}, {0.7f, 0.8f, 0.5f}};
  for (const Case& c : cases) {
    stepped.scroll->normalizedPosition.y = c.from;
    AutoTestVirtualActions::SetAxis("UIScroll", c.axis);
    stepped.Step();
    EXPECT_FLOAT_EQ(stepped.scroll->normalizedPosition.y, c.snapped) << c.from << " " << c.axis;
  }
  AutoTestVirtualActions::SetAxis("UIScroll", 0);
}

TEST(ScrollView, FocusedEndRowsPinTheViewAndAMiddleRowIsFollowedOnlyWithStickInput) {
  ListWorld w;
  w.events.SetSelectedGameObject(w.rows.front());
  // Away from both ends, so the move to 1 has to come from the focused first row.
  w.scroll->normalizedPosition.y = 0.3f;
  w.Step();
  EXPECT_FLOAT_EQ(w.scroll->normalizedPosition.y, 1);
  w.events.SetSelectedGameObject(w.rows.back());
  w.Step();
  EXPECT_FLOAT_EQ(w.scroll->normalizedPosition.y, 0);

  // Row 2 reaches 20 units below the viewport (its bottom at -70, the viewport's at -50).
  w.scroll->normalizedPosition.y = 1;
  w.events.SetSelectedGameObject(w.rows[2]);
  w.Step(3);
  EXPECT_FLOAT_EQ(w.scroll->normalizedPosition.y, 1);  // no stick: the view stays
  // With the stick held, the view moves just far enough to show the row's bottom edge: 20 of the
  // 300 units that can be scrolled.
  AutoTestVirtualActions::SetAxis("UIVertical", -1);
  w.Step();
  AutoTestVirtualActions::SetAxis("UIVertical", 0);
  EXPECT_NEAR(w.scroll->normalizedPosition.y, 1 - 20.0f / 300, 1e-6f);
}

TEST(ScrollView, StepsHoldUnderAGamepadOnlyAndInertiaIsForTouch) {
  ListWorld touch(10);
  EXPECT_EQ(touch.scrollable->_initialControllerSteps, 10);
  EXPECT_EQ(touch.bar->numberOfSteps, 0);  // no gamepad: continuous
  EXPECT_TRUE(touch.scroll->inertia);      // a phone under touch glides
  // A glide is under way when the gamepad takes over, so the test sees the velocity cleared as
  // well as the inertia switched off.
  touch.scroll->velocity = {0, 50};
  platform::InputSystem::Get().ConnectJoystick("Pad");
  game::GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
  touch.Step();
  EXPECT_FALSE(touch.scroll->inertia);
  EXPECT_EQ(touch.scroll->velocity, (Vec2{0, 0}));
  // Switching the view off and on enables its components again, now with a gamepad, and the
  // remembered ten steps return to the bar.
  touch.view.SetActive(false);
  touch.view.SetActive(true);
  touch.Step(2);
  EXPECT_EQ(touch.bar->numberOfSteps, 10);
  // A drag lifts the steps while it lasts, even under a gamepad. The handlers get no event data
  // here, so they must work without it.
  touch.scrollable->OnBeginDrag(nullptr);
  EXPECT_EQ(touch.bar->numberOfSteps, 0);
  touch.scrollable->OnEndDrag(nullptr);
  EXPECT_EQ(touch.bar->numberOfSteps, 10);
}

}  // namespace

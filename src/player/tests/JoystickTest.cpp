// The on-screen joysticks: pressed states with their enter and exit thresholds and the guard
// after a release, turn swipes and their repeats, the stick under a finger, the touch limit of
// the scheme-eight movement stick; and the movement buttons that release their move when the
// finger slides off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/InputManager.h"
#include "player/Joystick.h"
#include "player/MovementButton.h"
#include "player/SchemeEightButtonSwipe.h"
#include "schemeeight/RotatePlayerCameraScript.h"
#include "player/tests/InputTestWorld.h"
#include "session/GameData.h"

namespace {

using engine::Vec2;
using engine::ui::PointerInput;
using engine::ui::RectTransform;
using inputtest::InputWorld;

// The states after each detection as a picture: R right, L left, T top, H top-high, B bottom;
// a capital letter is the frame in which the state rose, a small one a state still held.
std::string States(const game::Joystick& j) {
  // Letters are appended in a fixed order, so "tH" always means that top was already held while
  // top-high has just risen. With no state set the result is "-" and not an empty string.
  std::string s;
  if (j.horizontalRightPressed) s += j.horizontalRightPressedDown ? 'R' : 'r';
  if (j.horizontalLeftPressed) s += j.horizontalLeftPressedDown ? 'L' : 'l';
  if (j.verticalTopPressed) s += j.verticalTopPressedDown ? 'T' : 't';
  if (j.verticalTopHighPressed) s += j.verticalTopHighPressedDown ? 'H' : 'h';
  if (j.verticalBottomPressed) s += j.verticalBottomPressedDown ? 'B' : 'b';
  return s.empty() ? "-" : s;
}

// Works on a bare runtime without the input world: the tests write stick.input themselves and call
// DetectPressedStates by hand. rt must stay declared before stick, because members are initialised
// in declaration order and stick is created from rt.
class JoystickStates : public ::testing::Test {
 protected:
  engine::Runtime rt;
  game::FixedJoystick& stick = rt.CreateObject("Stick").AddComponent<game::FixedJoystick>();
};

// A table of input sequences for one stick. No frame is stepped here, so each DetectPressedStates
// call stands for one frame. Entering and leaving differ by direction: right rises beyond 0.6 and
// is still held at 0.21, while backward rises at -0.4 and is already gone at -0.39.
TEST_F(JoystickStates, ThresholdsHoldAndReleaseFrameByFrame) {
  struct Case {
    const char* name;
    std::vector<Vec2> inputs;
    // One picture for each input. The loop indexes both vectors with the same i, so a new case
    // needs lists of equal length.
    std::vector<std::string> states;
  } cases[] = {
      {"not dominant enough, then beyond 0.6", {{0.55f, 0.5f}, {0.61f, 0.5f}}, {"-", "R"}},
      {"held right exits at 0.2", {{0.7f, 0}, {0.3f, 0}, {0.21f, 0}, {0.2f, 0}}, {"R", "r", "r", "-"}},
      {"flick right to left waits one hold", {{0.7f, 0}, {-0.6f, 0}, {-0.6f, 0}}, {"R", "-", "L"}},
      {"the same side again presses at once", {{0.7f, 0}, {0.0f, 0}, {0.7f, 0}}, {"R", "-", "R"}},
      {"the guard ends two frames after a release", {{0.7f, 0}, {0, 0}, {0, 0}, {-0.7f, 0}}, {"R", "-", "-", "L"}},
      {"straight back", {{0, -0.3f}, {0, -0.4f}, {0, -0.39f}}, {"-", "B", "-"}},
      {"forward and high forward", {{0, 0.2f}, {0, 0.6f}, {0, 0.5f}}, {"T", "tH", "t"}},
      {"diagonal: vertical wins ties", {{0.4f, 0.4f}}, {"T"}},
  };
  for (const Case& c : cases) {
    // All cases share one stick, and some end with a side still pressed, such as the flick that
    // ends on "L". Without this reset that state would carry over into the first detection of the
    // next case.
    stick.input = {};
    stick.ClearPressedStates();
    for (size_t i = 0; i < c.inputs.size(); ++i) {
      stick.input = c.inputs[i];
      stick.DetectPressedStates();
      EXPECT_EQ(States(stick), c.states[i]) << c.name << ", detection " << i;
    }
  }
}

// Two ways of taking the stick away are checked, hiding its object and disabling the component.
// Both must drop a held side at once, without waiting for another detection.
TEST_F(JoystickStates, AHiddenOrDisabledStickReportsNothingAndReleasesItsSide) {
  stick.input = {0.9f, 0};
  stick.DetectPressedStates();
  ASSERT_EQ(States(stick), "R");
  stick.sceneObject().SetActive(false);
  EXPECT_EQ(States(stick), "-");
  // The input is written again while the stick is hidden, so the detection that follows has a
  // strong push to read and must still report nothing.
  stick.input = {0.9f, 0};
  stick.DetectPressedStates();
  EXPECT_EQ(States(stick), "-");
  stick.sceneObject().SetActive(true);
  stick.input = {0.9f, 0};
  stick.DetectPressedStates();
  stick.SetEnabled(false);  // the disable step clears everything, input too
  EXPECT_EQ(States(stick), "-");
  EXPECT_EQ(stick.input, Vec2{});
}

// These queries read stick.input directly, with no DetectPressedStates call in between. A push of
// 0.35 beside 0.1 counts as right; -0.5 beside 0.4 is not yet left, but -0.65 beside 0.4 is.
TEST_F(JoystickStates, InstantTestsAndSnapping) {
  stick.input = {0.35f, 0.1f};
  EXPECT_TRUE(stick.IsHorizontalRightPressed());
  stick.input = {-0.5f, 0.4f};
  EXPECT_FALSE(stick.IsHorizontalLeftPressed());
  stick.input = {-0.65f, 0.4f};
  EXPECT_TRUE(stick.IsHorizontalLeftPressed());
  // With snapping on, an axis reads as a whole step instead of its raw value: 0.9 becomes 1 and
  // the small 0.3 beside it becomes 0, while on the diagonal both 0.7 values become 1.
  stick.snapX = stick.snapY = true;
  stick.input = {0.3f, 0.9f};  // about 18 degrees from straight up
  EXPECT_EQ(stick.Horizontal(), 0.0f);
  EXPECT_EQ(stick.Vertical(), 1.0f);
  stick.input = {0.7f, 0.7f};  // 45 degrees: both axes
  EXPECT_EQ(stick.Horizontal(), 1.0f);
  EXPECT_EQ(stick.Vertical(), 1.0f);
  // A negative dead zone is stored as its magnitude.
  stick.SetDeadZone(-0.2f);
  EXPECT_FLOAT_EQ(stick.DeadZone(), 0.2f);
}

// A HUD canvas of 1000 x 600 units at scale 2 (a 2000 x 1200 pixel screen) with a grid joystick
// whose background circle has a radius of 50 units.
class TouchStick : public ::testing::Test, public InputWorld {
 protected:
  // Positions in the tests are pixels, while sizes here are canvas units, two pixels each. The
  // canvas centre is pixel (1000, 600), so the stick area's centre at (-300, -100) units lies at
  // pixel (400, 400), and its half size of 200 units reaches 400 pixels to each side.
  TouchStick() {
    auto& canvasObject = rt.CreateObject("Canvas");
    canvas = &canvasObject.AddComponent<engine::ui::Canvas>();
    canvas->scaleFactor = 2.0f;
    canvasObject.AddComponent<RectTransform>().SetSize({1000, 600});
    auto& stickObject = rt.CreateObject("Stick");
    // The stick object stays inactive until its background, handle and icon exist and its fields
    // are set. Activating it earlier would let the component start on an incomplete hierarchy.
    stickObject.SetActive(false);
    stickObject.transform().SetParent(&canvasObject.transform(), false);
    auto& area = stickObject.AddComponent<RectTransform>();
    area.SetSize({400, 400});
    area.SetAnchoredPosition({-300, -100});  // pixels 0..800 both ways
    stickObject.AddComponent<engine::ui::Image>();
    stick = &stickObject.AddComponent<game::GridJoystick>();
    stick->player = hero;
    stick->turningOnHorizontal = stick->turningContinuously = true;
    auto& bg = rt.CreateObject("Background");
    bg.transform().SetParent(&stickObject.transform(), false);
    stick->background = &bg.AddComponent<RectTransform>();
    stick->background->SetSize({100, 100});
    auto& handle = rt.CreateObject("Handle");
    handle.transform().SetParent(&bg.transform(), false);
    stick->handle = &handle.AddComponent<RectTransform>();
    // The icon is connected by its name: the fixture never assigns stick->disabledJoystick, yet
    // the tests read it. Renaming this object would break that link.
    auto& icon = rt.CreateObject(game::GridJoystick::DisabledJoystickName);
    icon.transform().SetParent(&stickObject.transform(), false);
    icon.AddComponent<RectTransform>().SetSize({60, 60});
    stickObject.SetActive(true);
    Frame();
  }

  engine::ui::Canvas* canvas = nullptr;
  game::GridJoystick* stick = nullptr;
};

// Follows one touch from landing to lift. The background shows while the finger is down and the
// icon shows while the stick is idle, so the two swap at both ends of the touch.
TEST_F(TouchStick, OpensUnderTheFingerAndFollowsTheDrag) {
  EXPECT_FALSE(stick->isBeingUsed());
  EXPECT_FALSE(stick->background->sceneObject().activeSelf());
  PointerInput& pointers = PointerInput::Current();
  pointers.Down(0, {300, 100});
  EXPECT_TRUE(stick->isBeingUsed());
  EXPECT_TRUE(stick->background->sceneObject().activeSelf());
  EXPECT_FALSE(stick->disabledJoystick->activeSelf());
  EXPECT_EQ(stick->input, Vec2{});  // the stick opened where the finger landed
  pointers.Move(0, {360, 100});     // 30 units right of a 50-unit radius
  EXPECT_FLOAT_EQ(stick->input.x, 0.6f);
  EXPECT_FLOAT_EQ(stick->handle->anchoredPosition().x, 30.0f);
  // The finger is now 300 pixels, or 150 units, above the landing point. That is three radii, so y
  // stops at 1 instead of reading 3.
  pointers.Move(0, {300, 400});  // far up: clamped to length 1
  EXPECT_FLOAT_EQ(stick->input.y, 1.0f);
  pointers.Up(0, {300, 400});
  EXPECT_EQ(stick->input, Vec2{});
  EXPECT_FALSE(stick->isBeingUsed());
  EXPECT_TRUE(stick->disabledJoystick->activeSelf());
}

// Plays the controller's part by hand: it consumes a swipe, then raises the turn start later. The
// repeat timer runs from that start, not from the swipe.
TEST_F(TouchStick, AHeldSidewaysPushTurnsThenAgainEveryTimeATurnBegins) {
  PointerInput& pointers = PointerInput::Current();
  pointers.Down(0, {300, 100});
  // 200 pixels are 100 units, twice the radius, so the stick is pushed fully right for the whole
  // loop.
  pointers.Move(0, {500, 100});
  std::vector<int> turnFrames;
  // 3 s of frames; the turn gate consumes each swipe and the controller raises the turn start
  // two frames later.
  int pendingStart = -1;
  for (int frame = 0; frame < 96; ++frame) {
    Frame();
    if (stick->WasSwipeRightPerformed()) {
      stick->ClearSwipePerformed(true);
      turnFrames.push_back(frame);
      pendingStart = frame + 2;
    }
    // Raised after the frame has run, so the timer first counts in the next one. For the first
    // turn the start falls in frame 2, the timer runs out in frame 28 and the new swipe shows in
    // frame 29. The period is therefore 2 + 26 + 1 = 29 frames.
    if (frame == pendingStart) controller->OnTurnRightStarted.Raise(controller);
  }
  // 0.8 s is 25.6 frames of 1/32 s: the timer runs out 26 frames after the turn began, and the
  // push still held is a new swipe in the frame after.
  EXPECT_EQ(turnFrames, (std::vector<int>{0, 29, 58, 87}));
  pointers.Up(0, {500, 100});
  Frame();
  EXPECT_FALSE(stick->WasSwipeRightPerformed());
}

// The counterpart of the repeating test, pushing left. The turn start is still raised after each
// turn, so only the switched-off flag can hold the repeat back.
TEST_F(TouchStick, WithoutContinuousTurningAHeldPushTurnsOnce) {
  stick->turningContinuously = false;
  PointerInput& pointers = PointerInput::Current();
  pointers.Down(0, {300, 100});
  pointers.Move(0, {200, 100});
  int turns = 0;
  // 64 frames are 2 s, well beyond the 0.8 s after which a continuous stick would turn again.
  for (int frame = 0; frame < 64; ++frame) {
    Frame();
    if (stick->WasSwipeLeftPerformed()) {
      stick->ClearSwipePerformed(true);
      ++turns;
      controller->OnTurnLeftStarted.Raise(controller);
    }
  }
  EXPECT_EQ(turns, 1);
}

// Checks the touch filter alone; no pointer goes down. The limit applies once the stick is
// registered as the manager's movementLeftJoystickFree, and the same stick takes a far corner
// before that.
TEST_F(TouchStick, TheSchemeEightMovementStickStartsOnlyNearItsIcon) {
  auto& manager = rt.CreateObject("Input").AddComponent<game::InputManager>();
  // Any other stick takes every touch.
  EXPECT_TRUE(stick->IsRaycastLocationValid({1900, 1100}, nullptr));
  manager.movementLeftJoystickFree = stick;
  // The icon spans units -330..-270 across, i.e. pixels 340..460; a margin of 35 units (70 px).
  EXPECT_TRUE(stick->IsRaycastLocationValid({400, 400}, nullptr));
  // The accepted range ends 70 pixels past the icon's edge at 460, that is at 530: 529 passes and
  // 540 does not. Below the icon it ends at 340 - 70 = 270, so 260 is refused as well.
  EXPECT_TRUE(stick->IsRaycastLocationValid({460 + 69, 400}, nullptr));
  EXPECT_FALSE(stick->IsRaycastLocationValid({460 + 80, 400}, nullptr));  // 40 units outside
  EXPECT_FALSE(stick->IsRaycastLocationValid({400, 340 - 80}, nullptr));
  // 225 units are 450 pixels, so 440 lies inside the strip and 600 outside it.
  stick->disabledJoystick = nullptr;  // no icon: the left strip of 225 units
  EXPECT_TRUE(stick->IsRaycastLocationValid({440, 200}, nullptr));
  EXPECT_FALSE(stick->IsRaycastLocationValid({600, 200}, nullptr));
}

// The finger never lifts in this test. ResetJoysticks alone has to clear the pressed state, the
// input and the hold on the touch, or the hero would keep walking behind the menu.
TEST_F(TouchStick, OpeningAMenuReleasesAHeldStick) {
  controls->joystick = stick;
  PointerInput::Current().Down(0, {300, 100});
  PointerInput::Current().Move(0, {300, 200});
  // No frame runs after the drag, so the detection is called by hand. The drag of 100 pixels is
  // one full radius up, which makes top pressed.
  stick->DetectPressedStates();
  ASSERT_TRUE(stick->verticalTopPressed);
  controller->ResetJoysticks();
  EXPECT_FALSE(stick->verticalTopPressed);
  EXPECT_EQ(stick->input, Vec2{});
  EXPECT_FALSE(stick->isBeingUsed());
}

class GamepadTurnStick : public ::testing::Test, public InputWorld {};

// The pad's axis is pushed before the first check and stays there, so only the recorded controller
// type decides whether a swipe is reported.
TEST_F(GamepadTurnStick, SwipesOnlyWhileTheGamepadIsInUse) {
  InputWorld& world = *this;
  // The shared world has no turn axis, so the action is defined here and bound to axis 2, the same
  // index that SetAxis drives below.
  const int turn = input.DefineAction("Turn Horizontal", platform::InputActionType::Axis);
  input.GetPlayer(0)->AddMap({turn, platform::ControllerType::Joystick, -1, 2, platform::ControllerElementType::Axis});
  platform::Controller& pad = input.ConnectJoystick("Pad");
  auto& o = world.rt.CreateObject("TurnStick");
  o.SetActive(false);
  auto& stick = o.AddComponent<game::TurnRealJoystick>();
  stick.player = world.hero;
  o.SetActive(true);
  // Runs a number of frames and counts left swipes. Each one is consumed and answered with the
  // turn start in the same frame, which restarts the repeat timer without the two-frame delay of
  // the touch test.
  const auto turnsIn = [&](int frames) {
    int turns = 0;
    for (int frame = 0; frame < frames; ++frame) {
      world.Frame();
      if (stick.WasSwipeLeftPerformed()) {
        stick.ClearSwipePerformed(true);
        ++turns;
        world.controller->OnTurnLeftStarted.Raise(world.controller);
      }
    }
    return turns;
  };
  pad.SetAxis(2, -0.9f);
  game::GameData::State().lastActiveControllerType = platform::ControllerType::Keyboard;
  EXPECT_EQ(turnsIn(8), 0);
  game::GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
  // Held: a turn at once; 0.8 s (25.6 frames of 1/32 s) after the turn began the push is a new
  // swipe, in the 27th frame.
  EXPECT_EQ(turnsIn(1), 1);
  EXPECT_EQ(turnsIn(26), 0);
  EXPECT_EQ(turnsIn(1), 1);
  // The swipe itself has been consumed, but the push behind it still counts as a hold until the
  // axis returns to zero.
  EXPECT_TRUE(stick.IsSwipeLeftHoldInProgress());
  pad.SetAxis(2, 0.0f);
  world.Frame();
  EXPECT_FALSE(stick.isPressed);
  // 40 frames are 1.25 s, longer than the repeat time, so a timer left running after the release
  // would show up here.
  EXPECT_EQ(turnsIn(40), 0);
}

// A forward button whose press handler the scene binds to the controller.
class ForwardButton : public ::testing::Test, public InputWorld {
 protected:
  ForwardButton() {
    auto& canvasObject = rt.CreateObject("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>();
    canvasObject.AddComponent<RectTransform>().SetSize({1000, 600});
    auto& o = rt.CreateObject("Forward");
    o.transform().SetParent(&canvasObject.transform(), false);
    o.AddComponent<RectTransform>().SetSize({100, 100});  // pixels 450..550, 250..350
    auto& trigger = o.AddComponent<engine::ui::EventTrigger>();
    // Only the press is bound here. The release has to come from MovementButton, which is what the
    // tests of this fixture check.
    trigger.triggers.push_back(
        {engine::ui::EventTriggerType::PointerDown, {[this](auto*) { controller->SetMoveForwardUIButtonDown(); }}});
    button = &o.AddComponent<game::MovementButton>();
    button->buttonId = game::CustomButtonId::FORWARD;
    button->controls = controls;
  }
  game::MovementButton* button = nullptr;
};

// x = 540 is still on the button, whose edge is at 550, while 600 is off it. Coming back sends no
// new PointerDown, and the move starts on that event only, so it stays released.
TEST_F(ForwardButton, SlidingOffReleasesTheMoveAndSlidingBackDoesNotRestartIt) {
  PointerInput& pointers = PointerInput::Current();
  pointers.Down(0, {500, 300});
  EXPECT_TRUE(controls->moveForwardUIButtonPressed);
  pointers.Move(0, {540, 300});
  EXPECT_TRUE(controls->moveForwardUIButtonPressed);
  pointers.Move(0, {600, 300});
  EXPECT_FALSE(controls->moveForwardUIButtonPressed);
  pointers.Move(0, {500, 300});
  EXPECT_FALSE(controls->moveForwardUIButtonPressed);
  pointers.Up(0, {500, 300});
  EXPECT_FALSE(controls->moveForwardUIButtonPressed);
}

TEST_F(ForwardButton, AnotherFingerDoesNotReleaseItAndPauseDoes) {
  PointerInput& pointers = PointerInput::Current();
  pointers.Down(0, {500, 300});
  // The second finger's events are built by hand and passed straight to the handlers. Pointer 0
  // holds the button, so an up or exit from pointer 1 must change nothing.
  engine::ui::PointerEventData other;
  other.pointerId = 1;
  button->OnPointerUp(&other);
  button->OnPointerExit(&other);
  EXPECT_TRUE(controls->moveForwardUIButtonPressed);
  rt.SendPause(true);
  EXPECT_FALSE(controls->moveForwardUIButtonPressed);
  // Pausing also forgets the finger that held the button, although that finger was never lifted.
  EXPECT_EQ(button->_activePointerId, game::MovementButton::NoPointer);
  rt.SendPause(false);
}

// A scheme-eight attack button with the swipe component, and the camera-turn zone.
class ButtonSwipe : public ::testing::Test, public InputWorld {
 protected:
  // Builds the surroundings of a scheme-eight swipe: a tagged hero with a camera rig, the control
  // scheme, the turn zone and the button. The zone and the swipe component are not given
  // references to each other here.
  ButtonSwipe() {
    hero->sceneObject().SetTag("Player");
    controls->controlScheme = game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
    engine::SceneObject& rig = rt.CreateObject("CameraRig");
    rig.transform().SetParent(&hero->transform(), false);
    hero->cameraBack = &rig;
    auto& canvasObject = rt.CreateObject("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>();
    canvasObject.AddComponent<RectTransform>().SetSize({1000, 600});
    zone = &rt.CreateObject("Zone").AddComponent<game::RotatePlayerCameraScript>();
    auto& o = rt.CreateObject("Attack");
    o.transform().SetParent(&canvasObject.transform(), false);
    o.AddComponent<RectTransform>().SetSize({100, 100});  // pixels 450..550, 250..350
    auto& trigger = o.AddComponent<engine::ui::EventTrigger>();
    trigger.triggers.push_back({engine::ui::EventTriggerType::PointerDown, {[this](auto*) { controls->SetAttackUIButtonPressed(true); }}});
    // Counts each PointerUp that reaches the trigger, including one delivered while the finger is
    // still down, as when a drag leaves the button.
    trigger.triggers.push_back({engine::ui::EventTriggerType::PointerUp, {[this](auto*) {
                                  controls->SetAttackUIButtonPressed(false);
                                  ++releases;
                                }}});
    trigger.triggers.push_back({engine::ui::EventTriggerType::PointerClick, {[this](auto*) { ++clicks; }}});
    swipe = &o.AddComponent<game::SchemeEightButtonSwipe>();
    swipe->cancelClickOnSwipe = true;
    swipe->onSlideOff = [this] { ++slideOffs; };
  }
  game::RotatePlayerCameraScript* zone = nullptr;
  game::SchemeEightButtonSwipe* swipe = nullptr;
  int releases = 0, clicks = 0, slideOffs = 0;
};

TEST_F(ButtonSwipe, AShortDragStaysAPress) {
  // 0.6 cm at 400 dpi is 94.5 pixels.
  PointerInput& pointers = PointerInput::Current();
  pointers.Down(0, {500, 300});
  // 45 pixels are less than the 94.5 of the slop, and x = 545 is still inside the edge at 550, so
  // neither rule ends the press.
  pointers.Move(0, {545, 300});
  EXPECT_FALSE(swipe->Swiping());
  EXPECT_TRUE(controls->attackUIButtonPressed);
  pointers.Up(0, {545, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(releases, 1);
}

// The drag starts on the button and is handed over to the zone when it leaves. The first move to y
// = 340 stays on the button, so the second one crosses both limits in a single step.
TEST_F(ButtonSwipe, ALongerDragTurnsTheCameraAndLeavingTheButtonReleasesItOnce) {
  PointerInput& pointers = PointerInput::Current();
  pointers.Down(0, {500, 300});
  pointers.Move(0, {500, 340});
  pointers.Move(0, {500, 395});  // 95 pixels up: past the slop, and off the button
  EXPECT_EQ(slideOffs, 1);
  // The finger is still down, so this release was produced by the slide-off and not by a lift.
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(controls->attackUIButtonPressed);
  EXPECT_FALSE(swipe->Swiping());
  EXPECT_TRUE(zone->isAdoptedButtonSwipe);
  pointers.Move(0, {620, 395});  // the zone keeps the drag
  // The x position goes from 500 to 620 while y stays at 395, which gives the 120 pixels.
  EXPECT_FLOAT_EQ(game::RotatePlayerCameraScript::Diagnostics().lastSwipePixels, 120.0f);
  EXPECT_EQ(slideOffs, 1);
  pointers.Up(0, {620, 395});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(zone->isAdoptedButtonSwipe);
}

TEST_F(ButtonSwipe, ASwipeOnTheButtonEndsWithTheLiftAndDoesNotClick) {
  // The larger button covers pixels 300 to 700 across, so a drag of 100 pixels passes the slop
  // without leaving it. At the usual size it would slide off at 550 and take the hand-over path
  // instead.
  swipe->sceneObject().GetComponent<RectTransform>()->SetSize({400, 400});
  PointerInput& pointers = PointerInput::Current();
  pointers.Down(0, {500, 300});
  pointers.Move(0, {600, 300});
  EXPECT_TRUE(swipe->Swiping());
  EXPECT_EQ(slideOffs, 0);
  pointers.Up(0, {600, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(zone->isAdoptedButtonSwipe);
  EXPECT_FALSE(swipe->Swiping());
}

}  // namespace

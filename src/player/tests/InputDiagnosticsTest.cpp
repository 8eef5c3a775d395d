// Input diagnostics: the axis logger's change lines and gamepad binding, its subscriptions
// ending with disable and destruction, the checker's colours and drag rotation.
#include <gtest/gtest.h>

#include "player/InputDiagnostics.h"
#include "player/tests/InputTestWorld.h"

namespace {

using game::InputAxisLogger;
using inputtest::InputWorld;

class DiagnosticsTest : public ::testing::Test, public InputWorld {
 protected:
  // Passing position 0 to rfind restricts the match to the very start of the text, so the
  // no-gamepad warning, which has the same logger prefix but no X or Y after it, drops out of the
  // comparison.
  std::vector<std::string> Lines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& e : log.Entries())
      if (e.text.rfind("[InputAxisLogger] X", 0) == 0 || e.text.rfind("[InputAxisLogger] Y", 0) == 0)
        out.push_back(e.text);
    return out;
  }
};

TEST_F(DiagnosticsTest, AxisLoggerLogsChangesAndBindsTheFirstGamepad) {
  engine::LogCapture log;
  auto& logger = rt.CreateObject("Logger").AddComponent<InputAxisLogger>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[InputAxisLogger] No gamepad is bound to player 0."));
  // An id of -1 means no joystick is bound. The logger is created before any pad is connected, so
  // it has to pick the pad up later through the connection, not at startup.
  EXPECT_EQ(logger.BoundJoystickId(), -1);
  platform::Controller& pad = input.ConnectJoystick("Pad");
  EXPECT_EQ(logger.BoundJoystickId(), pad.id());
  // Clearing after the pad is bound leaves only the lines written by the three frames below.
  log.Clear();
  Frame();  // nothing moved
  pad.SetAxis(0, 0.5f);
  Frame();
  Frame();  // unchanged: no line
  // Two frames have run since the axis moved and the change line belongs to the first of them, so
  // its frame number is one below the current count.
  const int frame = rt.frameCount() - 1;
  EXPECT_EQ(Lines(log), (std::vector<std::string>{"[InputAxisLogger] X action=0.50 raw=0.50 frame=" +
                                                  std::to_string(frame)}));
  input.DisconnectJoystick(pad.id());
  EXPECT_EQ(logger.BoundJoystickId(), -1);
}

TEST_F(DiagnosticsTest, AxisLoggerLetsGoOfTheEventsWhenDisabledOrDestroyed) {
  // The counts are compared with this starting value instead of zero, so subscribers held by other
  // objects in the world do not disturb the test.
  const std::size_t before = input.ControllerConnectedEvent.Count();
  auto& logger = rt.CreateObject("Logger").AddComponent<InputAxisLogger>();
  EXPECT_EQ(input.ControllerConnectedEvent.Count(), before + 1);
  logger.SetEnabled(false);
  EXPECT_EQ(input.ControllerConnectedEvent.Count(), before);
  EXPECT_EQ(input.ControllerDisconnectedEvent.Count(), before);
  input.ConnectJoystick("While disabled");
  EXPECT_EQ(logger.BoundJoystickId(), -1);  // not called back
  // Enabling again has to add exactly one subscription. A count of before + 2 would mean that the
  // disable had left one behind.
  logger.SetEnabled(true);
  EXPECT_EQ(input.ControllerConnectedEvent.Count(), before + 1);
  // The logger is destroyed while still enabled, so the destruction itself has to end the
  // subscription without a disable call from the test.
  rt.DestroyImmediate(&logger.sceneObject());
  EXPECT_EQ(input.ControllerConnectedEvent.Count(), before);
  platform::Controller& pad = input.ConnectJoystick("After destruction");  // would call a destroyed logger
  input.DisconnectJoystick(pad.id());
}

TEST_F(DiagnosticsTest, CheckerPaintsItsFourStates) {
  auto& checker = rt.CreateObject("Checker").AddComponent<game::InputCheckerScript>();
  engine::ui::Image* images[4];
  // The loop variable is a reference to the array element, so each new image is stored in the
  // array itself. A plain pointer copy would leave the array uninitialised.
  for (auto*& i : images) i = &rt.CreateObject("Image").AddComponent<engine::ui::Image>();
  checker.onKeyDown = images[0];
  checker.onKeyPressed = images[1];
  checker.onKeyUp = images[2];
  checker.didDoubleTap = images[3];
  checker.player = hero;
  // The inputs come from three places: a flag on the checker, one on the hero and a held button on
  // the wrapper. The frame below turns them into colours, which is why nothing can be checked
  // before it.
  checker.keyUp = true;
  hero->runAllowed = true;
  controls->SetMoveForwardUIButtonPressed(true);
  Frame();
  EXPECT_EQ(images[0]->color, game::InputCheckerScript::kOff);
  EXPECT_EQ(images[1]->color, game::InputCheckerScript::kOn);
  EXPECT_EQ(images[2]->color, game::InputCheckerScript::kOn);
  EXPECT_EQ(images[3]->color, game::InputCheckerScript::kOn);
}

TEST_F(DiagnosticsTest, DragsTurnTheHeroAboutTheVerticalAxis) {
  auto& rotate = rt.CreateObject("Rotate").AddComponent<game::RotatePlayerScript>();
  rotate.player = hero;
  // The drag angle is scaled by the frame time, so a frame is run before the first drag.
  Frame();
  rotate.OnDrag({100, 0});  // not touching: nothing
  EXPECT_EQ(hero->transform().rotation(), engine::Quat::identity());
  rotate.OnPointerDown({0, 0});
  rotate.OnDrag({32, 0});  // 32 px x 10 x 1/32 s = 10 degrees
  // The angle is read back from a quaternion in floating point, so it is compared with a small
  // tolerance, whereas the untouched rotation above can be compared exactly.
  EXPECT_NEAR(hero->transform().eulerAngles().y, 10.0f, 1e-3f);
  rotate.OnPointerUp();
  EXPECT_FALSE(rotate.isTouching);
}

}  // namespace

// The grid schemes' camera drag and swing back, outdoor poses, and objects hidden near the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/tests/CharacterTestLevel.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Render.h"
#include "engine/ui/Canvas.h"
#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"
#include "ui/frontend/CameraSensitivitySlider.h"
#include "world/CameraBehaviours.h"
#include "world/tests/WorldTestLevel.h"

namespace game {
namespace {

// fmod keeps the sign of its input, so a negative angle is lifted by a full turn: -21 reads as
// 339, and 381 reads as 21.
float Yaw(const engine::Transform& t) {
  float a = std::fmod(t.localEulerAngles().y, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

// The three pointers stay null until Make runs, so each test calls it before anything else. The
// level is built anew for each test and owns the objects they point to.
class CameraDrag : public testing::Test {
 protected:
  test::CharacterLevel level{test::kHall};
  PlayerCharacter* hero = nullptr;
  engine::SceneObject* rig = nullptr;
  RotateCameraScript* drag = nullptr;

  // The rig hangs under the hero two units up, and its local height and yaw are what the tests
  // measure. The closing step gives the new objects a frame before the first drag event arrives.
  void Make(ControlScheme scheme) {
    hero = &level.AddHero({2, 0, 2}, 0.0f, scheme);
    rig = &level.rt.CreateObject("cameraBack");
    rig->transform().SetParent(&hero->transform(), false);
    rig->transform().SetLocalPosition({0, 2, 0});
    hero->cameraBack = rig;
    drag = &level.rt.CreateObject("drag zone").AddComponent<RotateCameraScript>();
    level.rt.Step(1.0f / 60.0f);
  }
  // Positions are absolute, not deltas: the third event reports 530. The drag is left open, so a
  // test that needs the release calls OnEndDrag itself.
  void DragBy(int events) {
    drag->OnBeginDrag(500);
    for (int i = 1; i <= events; ++i) drag->OnDragTo(500.0f + 10.0f * static_cast<float>(i));  // rightwards: left turns
  }
};

TEST_F(CameraDrag, EachDragEventTurnsByTheDegreeScaledToA1920PixelScreen) {
  Make(ControlScheme::BUTTONS_STRAFING_BOTTOM);
  struct Case {
    int width;
    float sensitivity;
    float degrees;
  } cases[] = {{1920, 1.0f, 3.0f}, {960, 1.0f, 6.0f}, {1920, 2.0f, 6.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // Each case measures from zero; without the reset the second one would read 3 + 6 = 9 degrees.
    rig->transform().SetLocalRotation(engine::Quat::identity());
    engine::Screen::Current().width = c.width;
    CameraSensitivitySlider::SetSensitivityMultiplier(c.sensitivity);
    DragBy(1);
    EXPECT_NEAR(Yaw(rig->transform()), c.degrees, 1e-3f);
  }
  EXPECT_TRUE(hero->tileRefreshRequired);
}

TEST_F(CameraDrag, UnderTheGridSchemesTheCameraSwingsBackFiveDegreesAFrameAndRestoresItsHeight) {
  Make(ControlScheme::BUTTONS_STRAFING_BOTTOM);
  DragBy(7);  // 21 degrees, the pivot lowered 7 times by 0.01
  EXPECT_NEAR(rig->transform().localPosition().y, 1.93f, 1e-4f);
  drag->OnEndDrag(nullptr);
  // The first frame after the release takes 5 of the 21 degrees, leaving 16.
  level.rt.Step(1.0f / 60.0f);
  EXPECT_NEAR(Yaw(rig->transform()), 16.0f, 1e-3f);
  // Three more frames bring 16 down to 1, and the others leave ample room for the swing to finish
  // and clear its flag.
  for (int i = 0; i < 15; ++i) level.rt.Step(1.0f / 60.0f);
  EXPECT_FALSE(drag->rotateBackToStart);
  // Yaw never returns a negative angle, so swinging past the start would read close to 360 and
  // fail here as well.
  EXPECT_LT(Yaw(rig->transform()), 1.0f);
  EXPECT_FLOAT_EQ(rig->transform().localPosition().y, 2.0f);
}

TEST_F(CameraDrag, UnderSchemeEightAFinishedDragLeavesTheCameraTurned) {
  Make(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  DragBy(5);
  drag->OnEndDrag(nullptr);
  // Ten frames at 5 degrees each would more than undo the 5 x 3 = 15 degrees, so an unchanged yaw
  // means that no swing back took place.
  level.rt.StepFrames(10, 1.0f / 60.0f);
  EXPECT_NEAR(Yaw(rig->transform()), 15.0f, 1e-3f);
}

TEST(CameraObjects, AnObjectCloserThanTheDistanceToTheCameraIsHidden) {
  engine::Runtime rt;
  engine::SceneObject& cam = rt.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>();
  engine::SceneObject& holder = rt.CreateObject("vase");
  engine::SceneObject& vase = rt.CreateObject("vase mesh");
  vase.transform().SetParent(&holder.transform(), false);
  // The component sits on the holder and hides only the child. The holder stays active, which lets
  // the second case show the vase again.
  auto& hide = holder.AddComponent<DisableObjectBehindPlayer>();
  hide.objectToHide = &vase;
  // The camera stands at the origin, so z is the distance. The bound itself counts as far enough:
  // 0.8 shows the vase, 0.79 hides it.
  for (auto [distance, shown] : {std::pair{0.79f, false}, std::pair{0.8f, true}}) {
    SCOPED_TRACE(distance);
    holder.transform().SetPosition({0, 0, distance});
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(vase.activeSelf(), shown);
  }
}

TEST(CameraObjects, TheTilterPosesTheRigOnlyInAnOutdoorLevel) {
  for (bool outdoor : {false, true}) {
    SCOPED_TRACE(outdoor);
    test::WorldLevel level;
    // A skybox in the level's list is the only difference between the two passes, so it is what
    // makes the level outdoor.
    if (outdoor) level.dungeon->skyboxList = {engine::Material::Create("sky")};
    engine::SceneObject& rig = level.rt.CreateObject("rig");
    rig.transform().SetLocalPosition({0, 3, -1});
    rig.AddComponent<CameraTilter>();
    level.rt.Step(1.0f / 60.0f);
    if (outdoor) {
      EXPECT_EQ(rig.transform().localPosition(), (engine::Vec3{0, 2.7f, -0.44f}));
      // Euler angles may come back as 348.95; remainder folds that to -11.05 before the
      // comparison.
      EXPECT_NEAR(std::remainder(rig.transform().localEulerAngles().x, 360.0f), -11.05f, 1e-3f);
    } else {
      EXPECT_EQ(rig.transform().localPosition(), (engine::Vec3{0, 3, -1}));
    }
  }
}

// The tag marks the camera as a main one, whatever the object is called. Several may exist at
// once, so a test switches between them by activating and deactivating their objects.
engine::Camera& MainCamera(engine::Runtime& rt, const std::string& name) {
  engine::SceneObject& o = rt.CreateObject(name);
  o.SetTag("MainCamera");
  return o.AddComponent<engine::Camera>();
}

TEST(CameraObjects, ACameraSpaceCanvasFollowsTheCurrentMainCameraAndAnOverlayIsLeftAlone) {
  engine::Runtime rt;
  engine::Camera& first = MainCamera(rt, "first");
  struct Case {
    engine::ui::RenderMode mode;
    bool follows;
  };
  for (const Case& c : {Case{engine::ui::RenderMode::ScreenSpaceCamera, true}, Case{engine::ui::RenderMode::WorldSpace, true},
                        Case{engine::ui::RenderMode::ScreenSpaceOverlay, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The previous pass switched this camera off to let the second take over.
    first.sceneObject().SetActive(true);
    engine::SceneObject& o = rt.CreateObject("hud");
    // Built while inactive, so that the render mode and the canvas reference are set before
    // AssignMainCamera is enabled and does its first binding.
    o.SetActive(false);
    auto& canvas = o.AddComponent<engine::ui::Canvas>();
    canvas.renderMode = c.mode;
    o.AddComponent<AssignMainCamera>().canvas = &canvas;
    o.SetActive(true);
    EXPECT_EQ(canvas.worldCamera.Get(), &first);  // bound when enabled
    engine::Camera& second = MainCamera(rt, "second");
    first.sceneObject().SetActive(false);
    rt.Step(1.0f / 60.0f);
    // All three modes were bound to the first camera on enabling; the overlay differs only in
    // keeping that binding when the main camera changes.
    EXPECT_EQ(canvas.worldCamera.Get(), c.follows ? &second : &first);
    // Removed at once, so that the next pass again starts with the first camera as the only main
    // one.
    rt.DestroyImmediate(&second.sceneObject());
    rt.DestroyImmediate(&o);
  }
}

TEST(CameraObjects, ATorchFlameCloserThanTheDistanceToTheCameraGoesOut) {
  engine::Runtime rt;
  MainCamera(rt, "Main Camera");
  engine::SceneObject& torch = rt.CreateObject("torch");
  engine::SceneObject& flame = rt.CreateObject("flame");
  flame.transform().SetParent(&torch.transform(), false);
  flame.AddComponent<engine::ParticleSystem>();
  flame.SetActive(false);  // found among the children also while out
  torch.AddComponent<DisableTorchEffect>();
  // The order matters: the flame starts out, must light at 0.8, go out again at 0.79 and light
  // once more at 3, so both directions of the switch are exercised.
  for (auto [distance, lit] : {std::pair{0.5f, false}, std::pair{0.8f, true}, std::pair{0.79f, false}, std::pair{3.0f, true}}) {
    SCOPED_TRACE(distance);
    torch.transform().SetPosition({0, distance, 0});
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(flame.activeSelf(), lit);
  }
}

// The inspection camera: W moves it forward at its main speed, Shift speeds it up over time to
// the cap, and with the right button held the mouse turns it and the move leaves the ground plane.
TEST(CameraObjects, TheFreeLookCameraFliesByKeysAndTurnsWithTheRightButton) {
  constexpr float kFrame = 0.1f;
  engine::Runtime rt;
  platform::InputSystem& input = platform::InputSystem::Get();
  platform::Controller& keys = input.keyboard();
  platform::Controller& mouse = input.mouse();
  engine::SceneObject& o = rt.CreateObject("free look");
  o.transform().SetEulerAngles({30, 0, 0});  // looking down
  auto& look = o.AddComponent<FreeLookCamera>();
  keys.SetButton(platform::KeyId(platform::KeyCode::W), true);
  rt.Step(kFrame);
  // 100 units a second forward, its height kept.
  EXPECT_NEAR(o.transform().position().y, 0.0f, 1e-4f);
  // The forward vector loses its vertical part without being stretched back to full length: 100 x
  // 0.1 x cos 30 is about 8.66 units, not 10.
  EXPECT_NEAR(o.transform().position().z, 100.0f * kFrame * std::cos(30.0f * engine::Mathf::Deg2Rad), 1e-3f);

  keys.SetButton(platform::KeyId(platform::KeyCode::LeftShift), true);
  float z = o.transform().position().z;
  rt.Step(kFrame);
  // The multiplier starts at 1 and grows by the seconds Shift is held, so one frame gives 1.1 and
  // a speed of 1.1 x 250 = 275.
  EXPECT_NEAR(look.totalRun, 1.0f + kFrame, 1e-5f);
  EXPECT_NEAR(o.transform().position().z - z, 1.1f * 250.0f * kFrame * std::cos(30.0f * engine::Mathf::Deg2Rad), 1e-2f);
  rt.StepFrames(40, kFrame);  // 250 x totalRun passes the cap of 1000
  z = o.transform().position().z;
  rt.Step(kFrame);
  EXPECT_NEAR(o.transform().position().z - z, 1000.0f * kFrame * std::cos(30.0f * engine::Mathf::Deg2Rad), 1e-2f);
  keys.SetButton(platform::KeyId(platform::KeyCode::LeftShift), false);
  rt.Step(kFrame);
  // Reaching the cap took a multiplier of at least 4, so a value below 3 after a single frame
  // shows that it falls much faster than it grew.
  EXPECT_LT(look.totalRun, 3.0f);

  // The right button held: the mouse turns it by a quarter degree per pixel and the move climbs or dives.
  keys.SetButton(platform::KeyId(platform::KeyCode::W), false);
  mouse.SetPosition({400, 300});
  mouse.SetButton(1, true);
  // This frame takes in the button and the starting mouse position, so that only the movement
  // after it counts as turning.
  rt.Step(kFrame);
  mouse.SetPosition({440, 280});
  rt.Step(kFrame);
  // 40 pixels to the right give 10 degrees of yaw; y falling by 20 adds 5 degrees to the pitch of
  // 30.
  EXPECT_NEAR(std::remainder(o.transform().eulerAngles().y, 360.0f), 10.0f, 1e-3f);
  EXPECT_NEAR(std::remainder(o.transform().eulerAngles().x, 360.0f), 35.0f, 1e-3f);
  const float y = o.transform().position().y;
  keys.SetButton(platform::KeyId(platform::KeyCode::W), true);
  rt.Step(kFrame);
  // Pitched 35 degrees down, a frame at 100 units a second sinks about 100 x 0.1 x sin 35 = 5.7
  // units, well past the margin of 1.
  EXPECT_LT(o.transform().position().y, y - 1.0f);
}

}  // namespace
}  // namespace game

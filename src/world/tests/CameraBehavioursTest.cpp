// The grid schemes' camera drag and swing back, outdoor poses, and objects hidden near the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/tests/CharacterTestLevel.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/render/Render.h"
#include "ui/frontend/CameraSensitivitySlider.h"
#include "world/CameraBehaviours.h"
#include "world/tests/WorldTestLevel.h"

namespace game {
namespace {

float Yaw(const engine::Transform& t) {
  float a = std::fmod(t.localEulerAngles().y, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

class CameraDrag : public testing::Test {
 protected:
  test::CharacterLevel level{test::kHall};
  PlayerCharacter* hero = nullptr;
  engine::SceneObject* rig = nullptr;
  RotateCameraScript* drag = nullptr;

  void Make(ControlScheme scheme) {
    hero = &level.AddHero({2, 0, 2}, 0.0f, scheme);
    rig = &level.rt.CreateObject("cameraBack");
    rig->transform().SetParent(&hero->transform(), false);
    rig->transform().SetLocalPosition({0, 2, 0});
    hero->cameraBack = rig;
    drag = &level.rt.CreateObject("drag zone").AddComponent<RotateCameraScript>();
    level.rt.Step(1.0f / 60.0f);
  }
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
  level.rt.Step(1.0f / 60.0f);
  EXPECT_NEAR(Yaw(rig->transform()), 16.0f, 1e-3f);
  for (int i = 0; i < 15; ++i) level.rt.Step(1.0f / 60.0f);
  EXPECT_FALSE(drag->rotateBackToStart);
  EXPECT_LT(Yaw(rig->transform()), 1.0f);
  EXPECT_FLOAT_EQ(rig->transform().localPosition().y, 2.0f);
}

TEST_F(CameraDrag, UnderSchemeEightAFinishedDragLeavesTheCameraTurned) {
  Make(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  DragBy(5);
  drag->OnEndDrag(nullptr);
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
  auto& hide = holder.AddComponent<DisableObjectBehindPlayer>();
  hide.objectToHide = &vase;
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
    if (outdoor) level.dungeon->skyboxList = {engine::Material::Create("sky")};
    engine::SceneObject& rig = level.rt.CreateObject("rig");
    rig.transform().SetLocalPosition({0, 3, -1});
    rig.AddComponent<CameraTilter>();
    level.rt.Step(1.0f / 60.0f);
    if (outdoor) {
      EXPECT_EQ(rig.transform().localPosition(), (engine::Vec3{0, 2.7f, -0.44f}));
      EXPECT_NEAR(std::remainder(rig.transform().localEulerAngles().x, 360.0f), -11.05f, 1e-3f);
    } else {
      EXPECT_EQ(rig.transform().localPosition(), (engine::Vec3{0, 3, -1}));
    }
  }
}

}  // namespace
}  // namespace game

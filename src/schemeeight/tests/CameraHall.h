#pragma once
// A walled hall of 9 x 9 cells with a free-moving Warden at (10, 6) facing east (yaw 0 looks EAST, +z;
// +90 SOUTH, +x). Its camera rig hangs under it with the view camera 4 m behind and 2 m above;
// the virtual input source is on, so the controller's own frame runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/WardenCharacter.h"
#include "combat/tests/ClassTestLevel.h"
#include "combat/tests/HitZones.h"
#include "engine/render/Camera.h"
#include "platform/input/InputMapping.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "selfchecks/AutoTestVirtualActions.h"

namespace game::test {

using engine::Vec3;

inline constexpr const char* kHall =
    "###########\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "###########\n";

inline float YawOf(Vec3 v) { return std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg; }

// Frame times that never repeat in a row: 1/90 s to 1/24 s.
inline const std::vector<float> kUneven = {1 / 60.0f, 1 / 24.0f, 1 / 90.0f, 1 / 33.0f, 1 / 75.0f, 1 / 41.0f, 1 / 52.0f};

class CameraHall : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InputSystem& input = platform::InputSystem::Get();
    input.DefineAction("Move Horizontal", platform::InputActionType::Axis);
    input.DefineAction("Move Vertical", platform::InputActionType::Axis);
    AutoTestVirtualActions::Enable();
    CustomUtils::ResetCachedLayerMasks();
    test::AddBody(level.rt, hero);
    rig.transform().SetParent(&hero.transform(), false);
    hero.cameraBack = &rig;
    engine::SceneObject& eye = level.rt.CreateObject("ViewCamera");
    eye.transform().SetParent(&rig.transform(), false);
    eye.transform().SetLocalPosition({0, 2, -4});
    camera = &eye.AddComponent<engine::Camera>();
    level.Frames(1);
  }
  void TearDown() override { AutoTestVirtualActions::Disable(); }

  test::HitRecordingEnemy& Enemy(const std::string& name, Vec3 at) {
    test::HitRecordingEnemy& e = level.AddGridEnemy(name, at);
    test::AddBody(level.rt, e);
    e.controller->SetSchemeEightCharacterColliderMode(true);
    engine::Physics::SyncTransforms();
    return e;
  }
  // An enemy standing where the camera sees it `offset` from the screen centre (0.5 + offset),
  // `distance` m in front of the camera along the ground.
  Vec3 OnScreen(float offset, float distance) const {
    // A horizontal field of view from the vertical one and the aspect.
    const float halfV = camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad;
    const float tanH = std::tan(halfV) * camera->aspect;
    const Vec3 eye = camera->transform().position();
    return {eye.x + (offset * 2.0f) * tanH * distance, 0.0f, eye.z + distance};
  }
  void Stick(float x, float y) {
    AutoTestVirtualActions::SetAxis("Move Horizontal", x);
    AutoTestVirtualActions::SetAxis("Move Vertical", y);
  }
  // Steps uneven frames for about `seconds`; the largest yaw step of the rig in any frame, in
  // degrees per second, is kept.
  void Run(float seconds) {
    float elapsed = 0.0f;
    for (std::size_t i = 0; elapsed < seconds; ++i) {
      const float dt = kUneven[(frame_++) % kUneven.size()];
      const float before = RigYaw();
      level.rt.Step(dt);
      const float turned = std::fabs(SchemeEightQuickTurn::WrapDegrees(RigYaw() - before));
      fastest = std::max(fastest, turned / dt);
      elapsed += dt;
    }
  }
  float RigYaw() const { return YawOf(rig.transform().forward()); }
  SchemeEightQuickTurn& Driver() { return controller.quickTurn(); }
  float ScreenOffset(Vec3 at) const { return camera->WorldToViewportPoint(at).x - 0.5f; }

  test::ClassLevel level{kHall};
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>(Vec3{10, 0, 6}, 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  PlayerController& controller = test::ClassLevel::ControllerOf(hero);
  engine::SceneObject& rig = level.rt.CreateObject("CameraRig");
  engine::Camera* camera = nullptr;
  float fastest = 0.0f;
  std::size_t frame_ = 0;
};

}  // namespace game::test

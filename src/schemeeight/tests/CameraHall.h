#pragma once
// A walled hall of 9 x 9 cells with a free-moving Warden at (10, 6) facing east (yaw 0 looks
// EAST, +z; +90 SOUTH, +x). Its camera rig hangs under it with the view camera 4 m behind and
// 2 m above; the virtual input source is on, so the controller's own frame runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "player/PlayerController.h"
#include "schemeeight/RotatePlayerCameraScript.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "schemeeight/tests/FacingTestLevel.h"
#include "selfchecks/AutoTestVirtualActions.h"

namespace game::test {

inline float YawOf(Vec3 v) { return std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg; }

// Frame times that never repeat in a row: 1/90 s to 1/24 s.
inline const std::vector<float> kUneven = {1 / 60.0f, 1 / 24.0f, 1 / 90.0f, 1 / 33.0f, 1 / 75.0f, 1 / 41.0f, 1 / 52.0f};

class CameraHall : public VirtualInputTest {
 protected:
  void SetUp() override {
    VirtualInputTest::SetUp();
    CustomUtils::ResetCachedLayerMasks();
    AddBody(level.rt, hero);
    rig.transform().SetParent(&hero.transform(), false);
    hero.cameraBack = &rig;
    engine::SceneObject& eye = level.rt.CreateObject("ViewCamera");
    eye.transform().SetParent(&rig.transform(), false);
    eye.transform().SetLocalPosition({0, 2, -4});
    camera = &eye.AddComponent<engine::Camera>();
    level.Frames(1);
  }

  HitRecordingEnemy& Enemy(const std::string& name, Vec3 at) {
    HitRecordingEnemy& e = EnemyWithBody(level, name, at);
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
  // The drag zone after its first frame.
  RotatePlayerCameraScript& DragZone() {
    auto& zone = level.rt.CreateObject("Zone").AddComponent<RotatePlayerCameraScript>();
    level.Frames(1);
    return zone;
  }
  static engine::ui::PointerEventData Finger(int id, engine::Vec2 at) {
    engine::ui::PointerEventData finger;
    finger.pointerId = id;
    finger.position = at;
    return finger;
  }
  SchemeEightQuickTurn& Driver() { return controller.quickTurn(); }
  float ScreenOffset(Vec3 at) const { return camera->WorldToViewportPoint(at).x - 0.5f; }

  ClassLevel level{WalledRoom(9)};
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>(At(10, 6), 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  PlayerController& controller = ClassLevel::ControllerOf(hero);
  engine::SceneObject& rig = level.rt.CreateObject("CameraRig");
  engine::Camera* camera = nullptr;
  float fastest = 0.0f;
  std::size_t frame_ = 0;
};

}  // namespace game::test

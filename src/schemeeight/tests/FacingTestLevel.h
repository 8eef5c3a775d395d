#pragma once
// A 9 x 9 cell room with a free-moving Warden at (8, 8) facing east, its camera rig above it
// (not under it: turning the hero never turns the rig) and the virtual input source on, so that
// the controller's own frame runs at 60 frames per second. The walls, the input source and the
// enemies with bodies also serve the halls of the camera and free-movement tests.
#include <gtest/gtest.h>

#include <string>

#include "combat/WardenCharacter.h"
#include "combat/tests/ClassTestLevel.h"
#include "combat/tests/HitZones.h"
#include "engine/render/Camera.h"
#include "platform/input/InputMapping.h"
#include "player/PlayerController.h"
#include "selfchecks/AutoTestVirtualActions.h"

namespace game::test {

using engine::Vec3;

// `columns` floor cells across and `rows` down, walled all round.
inline std::string WalledRoom(int rows, int columns = 9) {
  const std::string wall(static_cast<std::size_t>(columns) + 2, '#');
  std::string picture = wall + "\n";
  for (int i = 0; i < rows; ++i) picture += "#" + std::string(static_cast<std::size_t>(columns), '.') + "#\n";
  return picture + wall + "\n";
}

inline const std::string kRoom = WalledRoom(7);

inline Vec3 At(float x, float z) { return {x, 0.0f, z}; }

// Degrees between the hero's flat forward and a flat direction.
inline float Off(const engine::Transform& t, Vec3 direction) {
  Vec3 f = t.forward();
  f.y = 0.0f;
  direction.y = 0.0f;
  return Vec3::Angle(f, direction);
}

// The movement axes on the virtual input source, on from SetUp to TearDown: the controller's own
// frame reads the stick from there.
class VirtualInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InputSystem& input = platform::InputSystem::Get();
    input.DefineAction("Move Horizontal", platform::InputActionType::Axis);
    input.DefineAction("Move Vertical", platform::InputActionType::Axis);
    AutoTestVirtualActions::Enable();
  }
  void TearDown() override { AutoTestVirtualActions::Disable(); }
};

// An enemy on its cell with a 1 x 2 x 1 body on the hit-box layer.
inline HitRecordingEnemy& EnemyWithBody(ClassLevel& level, const std::string& name, Vec3 at) {
  HitRecordingEnemy& e = level.AddGridEnemy(name, at);
  AddBody(level.rt, e);
  engine::Physics::SyncTransforms();
  return e;
}

// An enemy on its cell with that body, switched to its free-movement capsule.
inline HitRecordingEnemy& CapsuleEnemy(ClassLevel& level, const std::string& name, Vec3 at) {
  HitRecordingEnemy& e = level.AddGridEnemy(name, at);
  AddBody(level.rt, e);
  e.controller->SetSchemeEightCharacterColliderMode(true);
  engine::Physics::SyncTransforms();
  return e;
}

// The hero's camera rig, hung under the hero, with a view camera on a child when asked.
inline engine::SceneObject& AddCameraRig(engine::Runtime& rt, PlayerCharacter& hero, bool withView) {
  engine::SceneObject& rig = rt.CreateObject("CameraRig");
  rig.transform().SetParent(&hero.transform(), false);
  if (withView) {
    engine::SceneObject& view = rt.CreateObject("View");
    view.transform().SetParent(&rig.transform(), false);
    view.AddComponent<engine::Camera>();
  }
  hero.cameraBack = &rig;
  return rig;
}

// The hero's forward hit zone: a 1 x 2 x 1 trigger 1.5 ahead, its melee reach.
inline void AddForwardMeleeZone(engine::Runtime& rt, CustomCharacter& hero, PlayerController& controller) {
  engine::SceneObject& zone = rt.CreateObject("Forward");
  zone.transform().SetParent(&hero.transform(), false);
  zone.transform().SetLocalPosition({0, 1, 1.5f});
  auto& box = zone.AddComponent<engine::BoxCollider>(Vec3{1, 2, 1});
  box.SetIsTrigger(true);
  controller.forwardCollider = &box;
  engine::Physics::SyncTransforms();
}

class Facing : public VirtualInputTest {
 protected:
  Facing() : level(kRoom) {}
  void SetUp() override {
    VirtualInputTest::SetUp();
    hero = &level.AddClassHero<WardenCharacter>(At(8, 8), 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
    controller = &ClassLevel::ControllerOf(*hero);
    CustomUtils::ResetCachedLayerMasks();
    test::AddBody(level.rt, *hero);
    rig = &level.rt.CreateObject("CameraRig");
    rig->transform().SetPosition(hero->transform().position() + Vec3{0, 2, 0});
    camera = &level.Child(*rig, "View").AddComponent<engine::Camera>();
    hero->cameraBack = rig;
    level.manager->SetPlayer(&hero->sceneObject());
    level.Frames(1);
  }
  void AddMeleeZone() { AddForwardMeleeZone(level.rt, *hero, *controller); }
  HitRecordingEnemy& Enemy(const std::string& name, Vec3 at) { return EnemyWithBody(level, name, at); }
  void TurnRig(float yaw) { rig->transform().SetEulerAngles({0.0f, yaw, 0.0f}); }

  struct Level : ClassLevel {
    using ClassLevel::ClassLevel;
    engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
      engine::SceneObject& o = rt.CreateObject(name);
      o.transform().SetParent(&parent.transform(), false);
      return o;
    }
  } level;
  WardenCharacter* hero = nullptr;
  PlayerController* controller = nullptr;
  engine::SceneObject* rig = nullptr;
  engine::Camera* camera = nullptr;
};

}  // namespace game::test

// The free-movement charge's aim under scheme 8: an enemy within 18 m and 25 degrees of the camera
// or the hero's facing, in sight, not yet in melee reach, with a route free of walls, the
// dungeon's end and water; the nearer of two at one angle; one aim per frame; preparing turns the
// hero, tells the enemy and the dash then stops at the enemy's ring.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/WardenCharacter.h"
#include "combat/WardenController.h"
#include "combat/tests/ClassTestLevel.h"
#include "combat/tests/HitZones.h"
#include "enemies/EnemyAIController.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "schemeeight/tests/FacingTestLevel.h"
#include "types/Layers.h"

namespace game {
namespace {

using engine::Vec3;
using test::ClassLevel;
using test::HitRecordingEnemy;

// Line i is world x = 2i, character j world z = 2j; the hall runs to z = 30.
constexpr const char* kHall =
    "#################\n"
    "#...............#\n"
    "#...............#\n"
    "#...............#\n"
    "#...............#\n"
    "#...............#\n"
    "#################\n";

constexpr float kDeg = 3.14159265f / 180.0f;
const Vec3 kHeroAt{6, 0, 4};

Vec3 AtAngle(float degrees, float distance) {
  return kHeroAt + Vec3{std::sin(degrees * kDeg), 0, std::cos(degrees * kDeg)} * distance;
}

class ChargeAim : public ::testing::Test {
 protected:
  void SetUp() override {
    hero = &level.AddClassHero<WardenCharacter, WardenController>(kHeroAt, 0.0f,
                                                                  ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
    controller = &ClassLevel::ControllerOf<WardenController>(*hero);
    test::AddFourZones(level.rt, *controller);
    test::AddBody(level.rt, *hero);
    rig = &test::AddCameraRig(level.rt, *hero, true);
    level.Frames(1);
  }
  HitRecordingEnemy& Enemy(const std::string& name, Vec3 at) { return test::CapsuleEnemy(level, name, at); }
  void Look(float yaw) {
    rig->transform().SetEulerAngles({0, yaw, 0});
    engine::Physics::SyncTransforms();
  }
  bool Aim(EnemyCharacter*& target, float& distance) {
    Vec3 direction;
    return controller->TryGetSchemeEightChargeAim(direction, distance, target, true);
  }
  engine::SceneObject& Box(const std::string& name, Vec3 at, Vec3 size, bool trigger) {
    engine::SceneObject& o = level.rt.CreateObject(name);
    o.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider>(size, Vec3{0, size.y / 2, 0});
    box.SetIsTrigger(trigger);
    engine::Physics::SyncTransforms();
    return o;
  }

  ClassLevel level{kHall};
  WardenCharacter* hero = nullptr;
  WardenController* controller = nullptr;
  engine::SceneObject* rig = nullptr;
};

TEST_F(ChargeAim, TheRangeIsEighteenMetresAndTheStopLiesAtTheEnemysRing) {
  HitRecordingEnemy& enemy = Enemy("Far", kHeroAt + Vec3{0, 0, 18.1f});
  EnemyCharacter* target = nullptr;
  float distance = 0.0f;
  EXPECT_FALSE(Aim(target, distance));
  enemy.transform().SetPosition(kHeroAt + Vec3{0, 0, 10});
  engine::Physics::SyncTransforms();
  ASSERT_TRUE(Aim(target, distance));
  EXPECT_EQ(target, &enemy);
  EXPECT_FLOAT_EQ(distance, 10.0f);
  // Both bodies 0.5 in radius, and the 0.2 ring between them.
  EXPECT_NEAR(controller->GetSchemeEightChargeStopDistance(&enemy, controller->GetSchemeEightMovementCollider(), 10.0f),
              8.8f, 1e-5f);
}

TEST_F(ChargeAim, AnEnemyAlreadyInMeleeReachIsNotCharged) {
  HitRecordingEnemy& enemy = Enemy("Near", kHeroAt + Vec3{0, 0, 2});
  enemy.transform().SetEulerAngles({0, 180, 0});  // each in the other's forward zone
  test::AddFourZones(level.rt, *enemy.controller);
  engine::Physics::SyncTransforms();
  ASSERT_TRUE(CustomUtils::IsWithinBasicMeleeReach(hero, &enemy, 0.0f));
  EnemyCharacter* target = nullptr;
  float distance = 0.0f;
  EXPECT_FALSE(Aim(target, distance));
  // As the hero's current target it refuses the whole aim, even with another enemy in the wedge.
  Enemy("Beyond", AtAngle(10.0f, 8.0f));
  hero->targetCharacter = &enemy;
  EXPECT_FALSE(Aim(target, distance));
  hero->targetCharacter = nullptr;
  ASSERT_TRUE(Aim(target, distance));
  EXPECT_EQ(target->name, "Beyond");
}

TEST_F(ChargeAim, TheWedgeIsTwentyFiveDegreesOfTheCameraOrTheFacing) {
  struct Case {
    float enemyDegrees, cameraYaw, heroYaw;
    bool picked;
    float distance = 8.0f;
  };
  HitRecordingEnemy& enemy = Enemy("Enemy", kHeroAt);
  for (const Case& k : {Case{20, 0, 0, true}, Case{30, 0, 0, false}, Case{-30, 0, 0, false}, Case{30, 0, 10, true},
                        Case{30, -40, 30, true}, Case{60, 40, 0, true, 4.0f}, Case{60, 30, 0, false, 4.0f}}) {
    enemy.transform().SetPosition(AtAngle(k.enemyDegrees, k.distance));
    hero->transform().SetEulerAngles({0, k.heroYaw, 0});
    Look(k.cameraYaw);
    EnemyCharacter* target = nullptr;
    float distance = 0.0f;
    EXPECT_EQ(Aim(target, distance), k.picked) << k.enemyDegrees << " " << k.cameraYaw << " " << k.heroYaw;
  }
}

TEST_F(ChargeAim, OfTwoEnemiesAtOneAngleTheNearerWins) {
  Enemy("Far", AtAngle(10.0f, 12.0f));
  Enemy("Near", AtAngle(10.0f, 6.0f));
  EnemyCharacter* target = nullptr;
  float distance = 0.0f;
  ASSERT_TRUE(Aim(target, distance));
  EXPECT_EQ(target->name, "Near");
}

TEST_F(ChargeAim, AWallHidesTheEnemyAndWaterOnTheLineRefusesTheCharge) {
  Enemy("Enemy", kHeroAt + Vec3{0, 0, 10});
  EnemyCharacter* target = nullptr;
  float distance = 0.0f;
  {
    engine::SceneObject& wall = Box("Pillar", kHeroAt + Vec3{0, 0, 5}, {1, 3, 1}, false);
    EXPECT_FALSE(Aim(target, distance));
    level.rt.Destroy(&wall);
    level.Frames(1);
  }
  engine::SceneObject& water = Box("WaterCollider (3)", kHeroAt + Vec3{0, 0, 5}, {2, 0.1f, 2}, true);
  ASSERT_TRUE(Aim(target, distance));  // a trigger that is not tagged as an obstacle is no hazard
  water.SetTag("Obst");
  EXPECT_FALSE(Aim(target, distance));
  EXPECT_TRUE(PlayerController::IsSchemeEightChargeHazardCollider(water.GetComponent<engine::BoxCollider>()));
  float hazard = 0.0f;
  ASSERT_TRUE(controller->TryGetSchemeEightChargeHazard(controller->GetSchemeEightMovementCollider(), {0, 0, 8}, hazard));
  // The water's near face at z = 8 is 0.1 high: the foot sphere (radius 0.5, centre 0.15 up)
  // meets its top edge first, 0.05 below its centre; the capsule's lower sphere only at 0.4 below.
  EXPECT_NEAR(hazard, 4.0f - std::sqrt(0.25f - 0.05f * 0.05f), 1e-4f);
}

TEST_F(ChargeAim, TheCheapPollComputesOncePerFrame) {
  HitRecordingEnemy& enemy = Enemy("Enemy", kHeroAt + Vec3{0, 0, 10});
  EXPECT_TRUE(controller->CanStartSchemeEightCharge());
  enemy.transform().SetPosition(kHeroAt + Vec3{0, 0, 25});
  engine::Physics::SyncTransforms();
  EXPECT_TRUE(controller->CanStartSchemeEightCharge());  // the same frame: the answer is kept
  level.Frames(1);
  EXPECT_FALSE(controller->CanStartSchemeEightCharge());
}

TEST_F(ChargeAim, APreparedChargeTurnsTheHeroTellsTheEnemyAndTheDashStopsAtItsRing) {
  HitRecordingEnemy& enemy = Enemy("Enemy", AtAngle(20.0f, 9.0f));
  ASSERT_TRUE(controller->TryPrepareSchemeEightCharge());
  EXPECT_TRUE(controller->schemeEightChargePrepared);
  EXPECT_EQ(controller->schemeEightChargeTarget.Get(), &enemy);
  EXPECT_EQ(hero->targetCharacter.Get(), &enemy);
  EXPECT_NEAR(controller->schemeEightChargeStopDistance, 9.0f - 1.2f, 1e-4f);
  auto* ai = dynamic_cast<EnemyAIController*>(enemy.controller.Get());
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->schemeEightIncomingCharge.Get(), controller);
  EXPECT_NEAR(hero->transform().eulerAngles().y, 20.0f, 1e-3f);
  EXPECT_NEAR(rig->transform().eulerAngles().y, 0.0f, 1e-3f);  // the camera keeps its heading
  EXPECT_FALSE(controller->CanStartSchemeEightCharge());        // no second aim while prepared

  ASSERT_TRUE(controller->ChargeForward(true));
  level.Frames(60);
  const Vec3 at = hero->transform().position();
  const float gap = std::hypot(at.x - enemy.transform().position().x, at.z - enemy.transform().position().z);
  EXPECT_GT(gap, 1.2f - 0.03f);
  EXPECT_LT(gap, 1.2f + 0.05f);
  EXPECT_EQ(enemy.received.size(), 1u);
  EXPECT_FALSE(controller->schemeEightChargeActive);
}

TEST_F(ChargeAim, CancellingAPreparedChargeClearsIt) {
  Enemy("Enemy", kHeroAt + Vec3{0, 0, 8});
  ASSERT_TRUE(controller->TryPrepareSchemeEightCharge());
  controller->CancelCharge();
  EXPECT_FALSE(controller->schemeEightChargePrepared);
  EXPECT_EQ(controller->schemeEightChargeTarget.Get(), nullptr);
  level.Frames(1);
  EXPECT_TRUE(controller->CanStartSchemeEightCharge());
}

}  // namespace
}  // namespace game

// The bear trap under scheme 8: without an enemy it goes 2 units ahead, turning by the fixed
// angles while a spot is blocked; with an enemy coming it goes to the cell next to the hero on
// the enemy's way in (the cell it walks to, else the ring cell most nearly toward it); a planting
// whose spot is lost by the animation event gives the cast back.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/PlantTrapAction.h"
#include "combat/RangerSkills.h"
#include "combat/tests/SkillActionTestLevel.h"
#include "dungeon/DataModel.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "types/Layers.h"

namespace game::test {
namespace {

using engine::Vec3;

class SchemeEightTrap : public testing::Test {
 protected:
  SkillActionLevel level;
  RangerCharacter& hero = level.AddClassHero<RangerCharacter>({6, 0, 6});
  PlantTrapAction& trap = Build();

  PlantTrapAction& Build() {
    hero.Controller()->controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
    auto& a = level.AddSkillAction<BearTrapSkill, PlantTrapAction>(hero, Skill::RANGER__BEAR_TRAP, 1, 2.0f, 10);
    engine::SceneObject& t = level.rt.CreateObject("bear trap");
    t.transform().SetParent(&a.transform(), false);
    t.AddComponent<engine::BoxCollider>(Vec3{1.6f, 1, 1.6f}, Vec3{0, 0.5f, 0}).SetIsTrigger(true);
    t.AddComponent<engine::Animator>();
    engine::SceneObject& mesh = level.rt.CreateObject("bear trap mesh");
    mesh.transform().SetParent(&t.transform(), false);
    mesh.AddComponent<engine::SkinnedMeshRenderer>();
    a.trapObject = &t;
    // The floor the trap is set down on: its top at height 0.
    Solid("floor", {15, -0.5f, 15}, {40, 1, 40});
    return a;
  }
  engine::SceneObject& Solid(const std::string& name, Vec3 at, Vec3 size) {
    engine::SceneObject& o = level.rt.CreateObject(name);
    o.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>(size);
    return o;
  }
  bool Resolve(Vec3& direction, Vec3& position) {
    engine::Physics::SyncTransforms();
    hero.GetCellPosition();
    Vec3 preferred;
    EnemyCharacter* enemy = nullptr;
    trap.GetSchemeEightPreferredDirection(preferred, enemy);
    return trap.TryResolveSchemeEightPlacement(preferred, enemy, direction, position);
  }
  int Energy() { return SkillActionLevel::EnergyOf(hero).StatCurrentValue(); }
};

void ExpectAt(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(SchemeEightTrap, WithoutAnEnemyTheTrapGoesTwoAheadAndTurnsAroundABlockedSpot) {
  level.Frames(1);
  Vec3 direction, position;
  ASSERT_TRUE(Resolve(direction, position));
  ExpectAt(position, {6, 0, 8});
  ExpectAt(direction, {0, 0, 1});
  float ground = 1.0f;
  ASSERT_TRUE(trap.TryGetSchemeEightGroundHeight(position, ground));
  EXPECT_FLOAT_EQ(ground, 0.0f);

  // A post on that spot reaches into the space above it: 45 degrees to the right comes next.
  Solid("post", {6, 1.5f, 8}, {1, 3, 1});
  ASSERT_TRUE(Resolve(direction, position));
  const float s = std::sqrt(2.0f);
  ExpectAt(position, {6 + s, 0, 6 + s});
  // Something lower than 0.05 above the ground does not block.
  EXPECT_TRUE(trap.IsSchemeEightTrapPlacementClear({6, 0, 4}, {}));
  Solid("low plate", {6, 0.02f, 4}, {1, 0.04f, 1});
  engine::Physics::SyncTransforms();
  EXPECT_TRUE(trap.IsSchemeEightTrapPlacementClear({6, 0, 4}, {}));
  Solid("crate", {6, 0.3f, 4}, {1, 0.6f, 1});
  engine::Physics::SyncTransforms();
  EXPECT_FALSE(trap.IsSchemeEightTrapPlacementClear({6, 0, 4}, {}));
}

TEST_F(SchemeEightTrap, AnUnwalkableCellOrAWallOnTheWayIsNoSpot) {
  level.Frames(1);
  DataModel::Instance().GetCellAtPosition({6, 0, 8})->walkable = false;
  Vec3 direction, position;
  ASSERT_TRUE(Resolve(direction, position));
  // The routes to both diagonal spots cross the closed cell's corner (its box reaches 1.01 out):
  // 90 degrees to the right is the first clear one.
  ExpectAt(position, {8, 0, 6});
  EXPECT_FALSE(trap.IsSchemeEightTrapPlacementClear({6, 0, 8}, {}));
}

TEST_F(SchemeEightTrap, TheTrapGoesToTheCellTheComingEnemyWalksTo) {
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 14});
  level.Frames(1);
  enemy.targetCellPosition = DataModel::Instance().GetCellAtPosition({8, 0, 8});
  Vec3 direction, position;
  ASSERT_TRUE(Resolve(direction, position));
  ExpectAt(position, {8, 0, 8});
  ExpectAt(direction, {0, 0, 1});  // facing the enemy
}

TEST_F(SchemeEightTrap, WithoutACellToWalkToTheRingCellMostNearlyTowardTheEnemyWins) {
  // The enemy lies 33.7 degrees right of +z: (8, 8) at 45 degrees beats (6, 8) at 0.
  TargetEnemy& enemy = level.AddTarget("Goblin", {10, 0, 12});
  level.Frames(1);
  enemy.targetCellPosition = nullptr;
  Vec3 direction, position;
  ASSERT_TRUE(Resolve(direction, position));
  ExpectAt(position, {8, 0, 8});
  // Behind the hero's right angle to the enemy nothing is chosen, even when the rest is blocked.
  for (Vec3 at : {Vec3{6, 0, 8}, Vec3{8, 0, 8}, Vec3{8, 0, 6}, Vec3{4, 0, 8}})
    DataModel::Instance().GetCellAtPosition(at)->walkable = false;
  EXPECT_FALSE(Resolve(direction, position));
}

TEST_F(SchemeEightTrap, ALostSpotAtTheAnimationEventGivesTheCastBack) {
  level.Frames(1);
  const int energy = Energy();
  ASSERT_TRUE(SkillActionLevel::Use(trap));
  ASSERT_TRUE(trap.schemeEightPlacementPending);
  EXPECT_EQ(Energy(), energy - 10);
  hero.transform().SetPosition({6, 0, 6.5f});  // the hero moved: the spot is searched again
  hero.movementStarted = true;
  trap.ShootProjectile();
  EXPECT_EQ(Energy(), energy);
  EXPECT_FALSE(trap.skill->IsOnCooldown());
  EXPECT_FALSE(trap.schemeEightPlacementPending);
}

TEST_F(SchemeEightTrap, APlantedTrapSitsOnTheGroundAtItsSpot) {
  level.Frames(1);
  ASSERT_TRUE(SkillActionLevel::Use(trap));
  trap.ShootProjectile();
  ExpectAt(trap.trapObject->transform().position(), {6, 0, 8});
  EXPECT_TRUE(trap.trapCollider->enabled());
}

}  // namespace
}  // namespace game::test

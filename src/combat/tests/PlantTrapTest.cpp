// The bear trap under the grid schemes: planted one cell ahead at the animation event, sprung by
// the first hostile character stepping in, hurting after its delay and rooting; a planting that
// plants nothing gives the cast back.
#include <gtest/gtest.h>

#include "combat/PlantTrapAction.h"
#include "combat/RangerSkills.h"
#include "combat/tests/SkillActionTestLevel.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"

namespace game::test {
namespace {

class BearTrapTest : public testing::Test {
 protected:
  SkillActionLevel level;
  RangerCharacter& hero = level.AddClassHero<RangerCharacter>({6, 0, 6});
  PlantTrapAction& trap = Build();

  PlantTrapAction& Build() {
    auto& a = level.AddSkillAction<BearTrapSkill, PlantTrapAction>(hero, Skill::RANGER__BEAR_TRAP, 1, 2.0f, 10);
    engine::SceneObject& t = level.rt.CreateObject("bear trap");
    t.transform().SetParent(&a.transform(), false);
    t.AddComponent<engine::BoxCollider>(engine::Vec3{1.6f, 1, 1.6f}, engine::Vec3{0, 0.5f, 0}).SetIsTrigger(true);
    t.AddComponent<engine::Animator>();
    engine::SceneObject& mesh = level.rt.CreateObject("bear trap mesh");
    mesh.transform().SetParent(&t.transform(), false);
    mesh.AddComponent<engine::SkinnedMeshRenderer>();
    a.trapObject = &t;
    return a;
  }
  engine::Vec3 TrapAt() const { return trap.trapObject->transform().position(); }
  int Energy() { return SkillActionLevel::EnergyOf(hero).StatCurrentValue(); }
};

TEST_F(BearTrapTest, APlantedTrapSpringsOnAnEnemyStepppingInHurtsAfterItsDelayAndRoots) {
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 16});
  level.Frames(1);
  const int energy = Energy();
  ASSERT_TRUE(SkillActionLevel::Use(trap));
  EXPECT_EQ(Energy(), energy - 10);
  EXPECT_FALSE(trap.trapCollider->enabled());  // hidden until the animation event
  trap.ShootProjectile();
  EXPECT_NEAR(TrapAt().x, 6.0f, 1e-4f);
  EXPECT_NEAR(TrapAt().z, 8.0f, 1e-4f);  // one cell pitch ahead
  EXPECT_TRUE(trap.trapCollider->enabled());
  EXPECT_TRUE(trap.trapRenderer->enabled());
  level.Frames(2);
  EXPECT_FALSE(trap.trapActivated);

  enemy.transform().SetPosition({6, 0, 8});
  level.Frames(2);
  ASSERT_TRUE(trap.trapActivated);
  EXPECT_TRUE(enemy.rooted);
  EXPECT_TRUE(enemy.received.empty());
  level.Seconds(0.3f);
  EXPECT_TRUE(enemy.received.empty());
  level.Seconds(0.25f);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_FLOAT_EQ(trap.animator->speed, 0.0f);  // the closed trap freezes

  TargetEnemy& second = level.AddTarget("Orc", {6, 0, 8});
  level.Seconds(1.0f);
  EXPECT_TRUE(second.received.empty());  // a sprung trap stays sprung
}

TEST_F(BearTrapTest, AFriendlyCharacterDoesNotSpringIt) {
  TargetEnemy& pet = level.AddTarget("Wolf", {6, 0, 16});
  pet.friendly = true;
  level.Frames(1);
  ASSERT_TRUE(SkillActionLevel::Use(trap));
  trap.ShootProjectile();
  pet.transform().SetPosition({6, 0, 8});
  level.Frames(3);
  EXPECT_FALSE(trap.trapActivated);
  EXPECT_FALSE(pet.rooted);
}

TEST_F(BearTrapTest, APlantingThatPlantsNothingGivesTheCastBack) {
  level.Frames(1);
  const int energy = Energy();
  ASSERT_TRUE(SkillActionLevel::Use(trap));
  ASSERT_TRUE(trap.skill->IsOnCooldown());
  hero.movementStarted = true;  // the hero steps away before the event
  trap.ShootProjectile();
  EXPECT_EQ(Energy(), energy);
  EXPECT_FALSE(trap.skill->IsOnCooldown());
  EXPECT_FALSE(trap.trapCollider->enabled());
}

TEST_F(BearTrapTest, AnEnemyInTheFacingCellAllowsPlantingAnotherOccupantDoesNot) {
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 8});
  level.Frames(1);
  EXPECT_TRUE(trap.ActionPossible());
  enemy.friendly = true;  // still an enemy character: allowed
  EXPECT_TRUE(trap.ActionPossible());
  hero.movementStarted = true;
  EXPECT_FALSE(trap.ActionPossible());
}

TEST_F(BearTrapTest, WithoutDelayTheDamageComesAtOnce) {
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 16});
  trap.damageDelay = 0.0f;
  level.Frames(1);
  trap.Activate(&enemy);
  level.Frames(1);
  EXPECT_EQ(enemy.received.size(), 1u);
  trap.Activate(&enemy);
  level.Frames(2);
  EXPECT_EQ(enemy.received.size(), 1u);  // only the first springing counts
}

}  // namespace
}  // namespace game::test

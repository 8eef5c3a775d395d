// Chain lightning cast under a grid scheme: the first strike along the hand's forward, then jumps
// 0.1 s apart to the nearest enemy or a strictly nearer breakable container.
#include <gtest/gtest.h>

#include "combat/ChainLightningAction.h"
#include "combat/FrostStateScript.h"
#include "combat/MageCharacter.h"
#include "combat/MageSkills.h"
#include "combat/SpellRaycasts.h"
#include "combat/tests/RangedShotTestLevel.h"

namespace game::test {
namespace {

// Casts the spell by calling the action's shoot step directly, then steps frames so that the
// delayed jumps can run. Targets and crates stand at chosen distances from each other, and each
// test reads the outcome from the hits they recorded. The ray template and the spawn point are set
// before the action is initialised with its skill and hero.
class ChainLightningTest : public testing::Test {
 protected:
  // Must stay the first member: the ones below are built from it, and members are initialised in
  // the order they are declared.
  RangedShotLevel<MageCharacter> level;
  ChainLightningSkill& skill = level.Learn<ChainLightningSkill>(Skill::MAGE__CHAIN_LIGHTNING, 1);
  ChainLightningAction& action = level.hero->sceneObject().AddComponent<ChainLightningAction>();
  engine::SceneObject& ray = level.rt.CreateAsset("lightning ray");

  void SetUp() override {
    ray.AddComponent<ChainLightningRaycast>();
    action.projectileTemplate = &ray;
    action.spawnTransform = &level.hand->transform();
    action.Init(&skill, level.hero);
  }
};

TEST_F(ChainLightningTest, TheFirstStrikeAndTwoJumpsTheFirstAtFullTheJumpsAtTheirShare) {
  ShotTarget& first = level.Target("First", {6, 0, 6});
  ShotTarget& second = level.Target("Second", {6, 0, 10});
  ShotTarget& third = level.Target("Third", {6, 0, 14});
  ShotTarget& fourth = level.Target("Fourth", {6, 0, 18});
  action.ShootProjectile();
  // The first strike lands inside the shoot call, before a single frame has run. Only the jumps
  // wait.
  ASSERT_EQ(first.received.size(), 1u);
  EXPECT_TRUE(second.received.empty());
  EXPECT_EQ(first.received[0].percentage, skill.DamagePercentage());
  // Seven frames get past one gap between jumps but not two, so the second target is hit and the
  // third is not yet.
  level.Frames(7);
  ASSERT_EQ(second.received.size(), 1u);
  EXPECT_TRUE(third.received.empty());
  level.Frames(7);
  ASSERT_EQ(third.received.size(), 1u);
  level.Frames(30);
  EXPECT_TRUE(fourth.received.empty());
  // The share is cut to a whole percentage. Both jumps carry the same one, so it does not shrink
  // from jump to jump.
  EXPECT_EQ(second.received[0].percentage, static_cast<int>(skill.NextHitDamagePercentage()));
  EXPECT_EQ(third.received[0].percentage, static_cast<int>(skill.NextHitDamagePercentage()));
}

TEST_F(ChainLightningTest, ANearerContainerTakesAJumpWithoutExplodingAndTheChainGoesOnFromIt) {
  ShotTarget& first = level.Target("First", {6, 0, 6});
  // The crate is 2 units from the first target and the next enemy is 4, so the crate wins the
  // jump. From the crate the enemy is 2 away.
  TestCrate& crate = level.LevelCrate({8, 0, 6});
  ShotTarget& next = level.Target("Next", {10, 0, 6});
  action.ShootProjectile();
  level.Frames(30);
  ASSERT_EQ(first.received.size(), 1u);
  EXPECT_EQ(crate.hits, 1);
  EXPECT_FALSE(crate.canExplode);
  ASSERT_EQ(next.received.size(), 1u);
}

TEST_F(ChainLightningTest, AnEnemyBeatsAnEquallyDistantContainerAndACertainExplosionIsNeverStruck) {
  ShotTarget& first = level.Target("First", {6, 0, 6});
  // About 2.8 units from the first target, nearer than the 4 of the other two. Only its certain
  // explosion keeps it out of the choice.
  TestCrate& sure = level.LevelCrate({4, 0, 4});
  sure.explosionChancePercentage = 100;
  TestCrate& tie = level.LevelCrate({6, 0, 10});
  ShotTarget& enemy = level.Target("Enemy", {10, 0, 6});
  // Its body point as high as the crate's centre: both exactly as far from the first.
  engine::SceneObject& frost = level.rt.CreateObject("frost");
  frost.transform().SetParent(&enemy.transform(), false);
  frost.transform().SetLocalPosition({0, 0.5f, 0});
  enemy.frostScript = &frost.AddComponent<FrostStateScript>();
  action.ShootProjectile();
  level.Frames(30);
  ASSERT_EQ(first.received.size(), 1u);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_EQ(sure.hits, 0);
  // The last jump: from the enemy at (10, 6), the tie crate is the only target left.
  EXPECT_EQ(tie.hits, 1);
}

TEST_F(ChainLightningTest, AWallAtTheFirstStrikeEndsTheSpell) {
  ShotTarget& behind = level.Target("Behind", {6, 0, 10});
  // The enemy is 4 units behind the wall, a distance that a jump covers in the first test. It
  // stays unhurt because a strike on a wall starts no chain.
  level.Wall({6, 0, 6});
  action.ShootProjectile();
  level.Frames(30);
  EXPECT_TRUE(behind.received.empty());
}

}  // namespace
}  // namespace game::test

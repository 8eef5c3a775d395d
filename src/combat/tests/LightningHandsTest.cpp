// Lightning Hands under the grid schemes: the first tick after the start delay and one damage
// period, one hit per period, the stun of the first hit, the side cells at rank 5 and the
// lightning passing a friendly creature to the cell beyond.
#include <gtest/gtest.h>

#include "combat/LightningHandsAction.h"
#include "combat/MageSkills.h"
#include "combat/tests/SkillActionTestLevel.h"

namespace game::test {
namespace {

struct Channel {
  SkillActionLevel level;
  MageCharacter& hero = level.AddClassHero<MageCharacter>({6, 0, 6});
  LightningHandsAction* hands = nullptr;

  explicit Channel(int rank) {
    hands = &level.AddSkillAction<LightningHandsSkill, LightningHandsAction>(hero, Skill::MAGE__LIGHTNING_HANDS,
                                                                             rank, 4.0f);
  }
  void Cast() {
    level.Frames(1);
    ASSERT_TRUE(SkillActionLevel::Use(*hands));
    hands->ShootProjectile();
  }
};

TEST(LightningHands, TheEnemyAheadIsHitOncePerPeriodAfterTheStartDelayAndStaysStunned) {
  Channel channel(1);
  TargetEnemy& enemy = channel.level.AddTarget("Goblin", {6, 0, 8});
  channel.Cast();
  EXPECT_TRUE(channel.hands->damagingEnabled);
  EXPECT_FALSE(SkillActionLevel::EnergyOf(channel.hero).regenerationEnabled);
  channel.level.Seconds(1.2f);
  EXPECT_TRUE(enemy.received.empty());  // no tick before 0.25 s plus one period
  channel.level.Seconds(0.1f);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_TRUE(enemy.stunned);
  channel.level.Seconds(1.0f);
  EXPECT_EQ(enemy.received.size(), 2u);
  EXPECT_TRUE(enemy.stunned);
  channel.level.Seconds(2.0f);  // past the channel's end
  EXPECT_FALSE(channel.hands->damagingEnabled);
  const auto hits = enemy.received.size();
  channel.level.Seconds(1.5f);
  EXPECT_EQ(enemy.received.size(), hits);
}

TEST(LightningHands, OnlyRankFiveReachesTheSideCells) {
  for (int rank : {4, 5}) {
    Channel channel(rank);
    TargetEnemy& ahead = channel.level.AddTarget("Ahead", {6, 0, 8});
    TargetEnemy& left = channel.level.AddTarget("Left", {4, 0, 8});
    TargetEnemy& right = channel.level.AddTarget("Right", {8, 0, 8});
    channel.Cast();
    channel.level.Seconds(1.4f);
    EXPECT_EQ(ahead.received.size(), 1u) << "rank " << rank;
    EXPECT_EQ(left.received.size(), rank == 5 ? 1u : 0u) << "rank " << rank;
    EXPECT_EQ(right.received.size(), rank == 5 ? 1u : 0u) << "rank " << rank;
  }
}

TEST(LightningHands, TheLightningPassesAFriendlyCreatureToTheCellBeyond) {
  Channel channel(1);
  TargetEnemy& wolf = channel.level.AddTarget("Wolf", {6, 0, 8});
  wolf.friendly = true;
  TargetEnemy& enemy = channel.level.AddTarget("Goblin", {6, 0, 10});
  channel.Cast();
  channel.level.Seconds(1.4f);
  EXPECT_TRUE(wolf.received.empty());
  EXPECT_EQ(enemy.received.size(), 1u);
}

}  // namespace
}  // namespace game::test

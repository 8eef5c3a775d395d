// Lightning Hands under the grid schemes: the first tick after the start delay and one damage
// period, one hit per period, the stun of the first hit, the side cells at rank 5 and the
// lightning passing a friendly creature to the cell beyond; under scheme eight the square
// footprints ahead, at the sides and beyond.
#include <gtest/gtest.h>

#include <vector>

#include "combat/LightningHandsAction.h"
#include "combat/MageSkills.h"
#include "combat/tests/HitZones.h"
#include "combat/tests/SkillActionTestLevel.h"

namespace game::test {
namespace {

struct Channel {
  SkillActionLevel level;
  MageCharacter& hero = level.AddClassHero<MageCharacter>({6, 0, 6});
  LightningHandsAction* hands = nullptr;

  explicit Channel(int rank, ControlScheme scheme = ControlScheme::BUTTONS_STRAFING_LEFT) {
    hero.Controller()->controls->controlScheme = scheme;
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

// Under scheme eight the lightning strikes the 2 x 2 footprint ahead (wherever in it an enemy
// stands), at rank 5 the footprints beside it, and the footprint beyond only when nothing stands
// or breaks in the one ahead; a crate in the footprint ahead takes the hit once a tick.
TEST(LightningHands, UnderSchemeEightTheFootprintsAheadAtTheSidesAndBeyondAreStruck) {
  struct Case {
    const char* name;
    int rank;
    std::vector<engine::Vec3> enemies;
    std::vector<std::size_t> hits;
    bool crateAhead;
  };
  const Case cases[] = {
      {"ahead, off the cell centre", 1, {{6.6f, 0, 8.5f}, {6, 0, 10}}, {1, 0}, false},
      {"beyond an empty footprint", 1, {{6, 0, 10}}, {1}, false},
      {"sides only at rank 5", 5, {{6, 0, 8}, {4, 0, 8}, {8, 0, 8}}, {1, 1, 1}, false},
      {"no sides below rank 5", 4, {{6, 0, 8}, {4, 0, 8}, {8, 0, 8}}, {1, 0, 0}, false},
      {"a crate ahead stops it", 1, {{6, 0, 10}}, {0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Channel channel(c.rank, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
    // Footprints find characters by their bodies.
    AddBody(channel.level.rt, channel.hero);
    std::vector<TargetEnemy*> enemies;
    for (const engine::Vec3& at : c.enemies) {
      enemies.push_back(&channel.level.AddTarget("Goblin", at, 0.0f, false));
      AddBody(channel.level.rt, *enemies.back());
    }
    TestCrate* crate = c.crateAhead ? &channel.level.AddCrate({6, 0, 8}) : nullptr;
    channel.Cast();
    channel.level.Seconds(1.4f);  // one tick: 0.25 s and one period of 1 s
    for (std::size_t i = 0; i < enemies.size(); ++i) EXPECT_EQ(enemies[i]->received.size(), c.hits[i]) << i;
    if (crate) {
      EXPECT_EQ(crate->hits, 1);
      channel.level.Seconds(1.0f);
      EXPECT_EQ(crate->hits, 2);
    }
  }
}

}  // namespace
}  // namespace game::test

// Over-time effects on the manual clock: the ticks and their times, immediate and negative
// durations, stacking of one damage type, removal, pause, the shortened duration and the hero's
// enchantment against them, and healing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/tests/EffectTestScene.h"
#include "foundation/EnumUtils.h"
#include "stats/StatEventArgs.h"

namespace game {
namespace {

using test::EffectScene;
using test::RecordingEnemy;

// Each test gets a fresh scene with a hero as the usual source and an enemy that records each hit
// it takes. Members are built in the order they are declared, so the scene has to stay above the
// two pointers that are filled from it.
class OverTimeEffectTest : public ::testing::Test {
 protected:
  EffectScene scene;
  PlayerCharacter* hero = &scene.AddHero<RangerCharacter>();
  RecordingEnemy* enemy = &scene.AddFightingEnemy<RecordingEnemy>("Spider");

  void SetUp() override { scene.Frames(1); }

  // The fixed 15 is the bonus that the recorded hits carry. The hero is the source and the enemy
  // the target.
  std::shared_ptr<DamageOverTimeEffect> Poison(float total, float duration, bool initialTick,
                                               AttackDamageType type = AttackDamageType::POISON) {
    return scene.Apply<DamageOverTimeEffect>(nullptr, hero, enemy, total, 15, 0, duration, initialTick, type, false);
  }
  // Seconds of game time after `start` at which each tick arrived.
  std::vector<float> TickTimes(float start) const {
    std::vector<float> times;
    for (const auto& r : enemy->received) times.push_back(r.time - start);
    return times;
  }
};

// The tick amount is the total divided by the seconds, and the initial tick comes on top: 30 over
// 3 s gives ticks of 10, so four of them deal 40. With a zero or negative duration each tick
// carries the whole total, so the zero-duration row deals 8 twice.
TEST_F(OverTimeEffectTest, TicksLandAtTheStartAndAfterEachSecond) {
  struct Row {
    const char* name;
    float total;
    float duration;
    bool initialTick;
    std::vector<float> times;  // each within a frame after the second
    float tick;
  };
  const std::vector<Row> rows = {
      {"poison with initial tick", 30.0f, 3.0f, true, {0.0f, 1.0f, 2.0f, 3.0f}, 10.0f},
      {"poison without initial tick", 30.0f, 3.0f, false, {1.0f, 2.0f, 3.0f}, 10.0f},
      {"negative duration: the initial tick only", 12.0f, -1.0f, true, {0.0f}, 12.0f},
      {"zero duration: both immediate ticks", 8.0f, 0.0f, true, {0.0f, 0.0f}, 8.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one enemy, so hits of the previous row would be counted again without this.
    enemy->received.clear();
    const float start = engine::Time::time();
    auto poison = Poison(row.total, row.duration, row.initialTick);
    // Runs past the longest row of 3 s, so a surplus tick would show up in the count.
    scene.Seconds(5.0f);
    const std::vector<float> times = TickTimes(start);
    // Has to abort on a mismatch, because the loop below indexes the row's times by the recorded
    // ones.
    ASSERT_EQ(times.size(), row.times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
      // A tick may be up to two frames late but never early.
      EXPECT_GE(times[i], row.times[i]) << i;
      EXPECT_LE(times[i], row.times[i] + 2 * EffectScene::kFrame) << i;
      EXPECT_FLOAT_EQ(enemy->received[i].amount, row.tick);
      EXPECT_EQ(enemy->received[i].bonus, 15);
      EXPECT_EQ(enemy->received[i].type, AttackType::DAMAGE_OVER_TIME);
      EXPECT_EQ(enemy->received[i].damageType, AttackDamageType::POISON);
    }
    EXPECT_FALSE(EffectScene::Lists(*enemy, poison.get()));
  }
}

// The state change is raised once on listing and once on removal; the ticks between raise none.
TEST_F(OverTimeEffectTest, ListedFromTheStartUntilTheLastTickAndStillWhilePaused) {
  int changes = 0;
  enemy->OnStateChange.Add([&changes](CustomCharacter*) { ++changes; });
  auto poison = Poison(30.0f, 3.0f, true);
  EXPECT_TRUE(EffectScene::Lists(*enemy, poison.get()));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(enemy->received.size(), 1u);
  scene.Pause();
  scene.Seconds(10.0f);
  EXPECT_EQ(enemy->received.size(), 1u);
  EXPECT_EQ(poison->GetRemainingRefreshTime(), "3");
  scene.Unpause();
  // Only unpaused time counts: 1.1 s in, the second tick has landed and the remaining 1.9 s reads
  // as 2.
  scene.Seconds(1.1f);
  EXPECT_EQ(enemy->received.size(), 2u);
  EXPECT_EQ(poison->GetRemainingRefreshTime(), "2");
  scene.Seconds(2.5f);
  EXPECT_EQ(enemy->received.size(), 4u);
  EXPECT_FALSE(EffectScene::Lists(*enemy, poison.get()));
  EXPECT_EQ(changes, 2);
}

// Ticks land at 0 and 1 s before the removal at 1.5 s. The routine next wakes near 2 s, where it
// drops the effect without dealing damage; left alone, the poison would have reached five ticks.
TEST_F(OverTimeEffectTest, RemoveStopsTheTicksAtTheNextWakeUp) {
  auto poison = Poison(40.0f, 4.0f, true);
  scene.Seconds(1.5f);
  ASSERT_EQ(enemy->received.size(), 2u);
  poison->Remove();
  EXPECT_TRUE(EffectScene::Lists(*enemy, poison.get()));  // until the routine wakes
  scene.Seconds(3.0f);
  EXPECT_EQ(enemy->received.size(), 2u);
  EXPECT_FALSE(EffectScene::Lists(*enemy, poison.get()));
}

TEST_F(OverTimeEffectTest, EffectsOfOneDamageTypeStackAndOnlyTheNewestShowsItsTime) {
  auto first = Poison(30.0f, 3.0f, true, AttackDamageType::BLEED);
  scene.Seconds(1.1f);
  // Sits between the two bleedings, so the blank text of the first one can be pinned on the second
  // bleeding and not on just any later effect.
  auto fire = Poison(20.0f, 2.0f, true, AttackDamageType::FIRE);
  auto second = Poison(30.0f, 3.0f, true, AttackDamageType::BLEED);
  EXPECT_EQ(first->GetRemainingRefreshTime(), "");
  EXPECT_EQ(second->GetRemainingRefreshTime(), "3");
  EXPECT_EQ(fire->GetRemainingRefreshTime(), "2");  // another type keeps its own
  EXPECT_TRUE(enemy->HasDamageTypeEffect<DamageOverTimeEffect>(AttackDamageType::BLEED));
  scene.Seconds(5.0f);
  // Both bleedings dealt all their ticks: 4 + 4, and the fire 3.
  EXPECT_EQ(enemy->received.size(), 11u);
  EXPECT_FALSE(enemy->HasDamageTypeEffect<DamageOverTimeEffect>(AttackDamageType::BLEED));
}

// Halving 4 s to 2 s also halves the total from 40 to 20, so a tick stays at 10. The hits come at
// 0, 1 and 2 s.
TEST_F(OverTimeEffectTest, AShortenedDurationKeepsTheTickAmount) {
  enemy->durationModifier = 0.5f;
  auto poison = Poison(40.0f, 4.0f, true);
  EXPECT_FLOAT_EQ(poison->duration, 2.0f);
  EXPECT_FLOAT_EQ(poison->totalAmount, 20.0f);
  EXPECT_FLOAT_EQ(poison->tickAmount, 10.0f);
  scene.Seconds(4.0f);
  EXPECT_EQ(enemy->received.size(), 3u);
}

// 3.6 s is 14.4 quarters, which rounds to 14, or 3.5 s.
TEST_F(OverTimeEffectTest, StatusTextIsTheNearestQuarterSecond) {
  auto poison = Poison(36.0f, 3.6f, false);
  EXPECT_EQ(poison->GetRemainingRefreshTime(), "3.5");
  // Set by hand with no frame run, as an effect left to the clock would have ended by then. The
  // overshoot rounds to a negative quarter, and the text is empty instead of showing it.
  poison->elapsedRefreshTime = 3.875f;  // 0.275 s past the end
  EXPECT_EQ(poison->GetRemainingRefreshTime(), "");
}

// The effect object is still returned, so a caller has to look at `applied` to learn that nothing
// began.
TEST_F(OverTimeEffectTest, ADeadSourceStartsNothing) {
  hero->isAlive = false;
  auto poison = Poison(30.0f, 3.0f, true);
  EXPECT_FALSE(poison->applied);
  EXPECT_TRUE(enemy->received.empty());
  EXPECT_TRUE(enemy->Effects().empty());
}

TEST_F(OverTimeEffectTest, TheHerosEnchantmentCanWardOffAnEffect) {
  hero->equipment->EquipItem(test::StatScene::EnchantedWith(CustomItemEffect::DOT_CHANCE_DECREASE,
                                                            CustomSlotType::RING));
  const int chance = EnumUtils::GetCustomItemEffectValue(CustomItemEffect::DOT_CHANCE_DECREASE, 0);
  Health& health = *hero->Stats()->HealthStat();
  const int before = health.CurrentHealth();
  struct Row {
    bool warded;
  };
  // The warded case has to come first: `before` is read once, and a burn that got through would
  // leave the health below it for the next row.
  for (const Row& row : {Row{true}, Row{false}}) {
    SCOPED_TRACE(row.warded);
    test::SeedRolls({{chance, row.warded}});
    auto burn = scene.Apply<DamageOverTimeEffect>(nullptr, enemy, hero, 30.0f, 0, 0, 3.0f, AttackDamageType::FIRE,
                                                  false);
    EXPECT_EQ(burn->applied, !row.warded);
    EXPECT_EQ(EffectScene::Lists(*hero, burn.get()), !row.warded);
    // No time passes after the effect is applied, so the loss can only come from its immediate
    // tick.
    EXPECT_EQ(health.CurrentHealth() < before, !row.warded);
  }
}

TEST_F(OverTimeEffectTest, HealingArrivesWholeAtOnceOrInTicks) {
  Health& health = *hero->Stats()->HealthStat();
  // Starting this low leaves room below the maximum for the heals that follow.
  health.SetStatCurrentValue(1);
  // Heals only, without the regeneration steps.
  std::vector<int> heals;
  health.OnHealingReceived.Add([&heals](Health*, const HealingReceivedEventArgs* args) {
    if (args) heals.push_back(args->HealingReceived);
  });
  scene.Apply<HealingEffect>(hero, hero, 10.9f);
  EXPECT_EQ(heals, std::vector<int>{10});  // the whole-number part
  EXPECT_TRUE(hero->Effects().empty());    // never listed
  // 10 over 4 s makes ticks of 2.5. Each is cut to 2 on its own and the fraction is not carried
  // over, so five ticks heal 10 and not 12.5.
  auto potion = scene.Apply<HealingOverTimeEffect>(nullptr, hero, hero, 10.0f, 4.0f);
  EXPECT_EQ(potion->damageType, AttackDamageType::HEAL);
  EXPECT_TRUE(EffectScene::Lists(*hero, potion.get()));
  scene.Seconds(4.5f);
  // Ticks of 2.5 heal 2 each: at once and after each of the four seconds.
  EXPECT_EQ(heals, (std::vector<int>{10, 2, 2, 2, 2, 2}));
  EXPECT_TRUE(hero->Effects().empty());
}

}  // namespace
}  // namespace game

// Timed buffs on the manual clock: their status texts, their end after the counted one-second
// steps, steps begun in pause, stacking of instances, and the next-attack buff.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/tests/EffectTestScene.h"
#include "platform/scheduler/Scheduler.h"
#include "stats/StatEventArgs.h"

namespace game {
namespace {

using test::EffectScene;

// Applies buffs to a hero in a stepped scene and reads the outcome from four places: the hero's
// effect list, the buff's status text, the stats and the captured log. Time moves only when a test
// steps frames, so ends are checked against a window and not an exact moment. Watch drives the
// clock itself while it samples the buff, whereas the other tests step a fixed time and then look.
// Buffs with a duration of -1 have no timed end, which lets the stacking and maximum tests remove
// them by hand at a chosen point.
class DurationBuffTest : public ::testing::Test {
 protected:
  EffectScene scene;
  // The scene creates the hero, and members are initialised in the order they are declared, so
  // this has to stay below scene.
  PlayerCharacter* hero = &scene.AddHero<WardenCharacter>();
  engine::LogCapture log;

  void SetUp() override { scene.Frames(1); }

  int Stat(RPGStatType type) { return hero->Stats()->GetStat(type)->StatValue(); }

  // The status texts a buff shows while it is listed, each change once, and the real time at
  // which it left the list (-1: still listed after `limit` seconds).
  struct Shown {
    std::vector<std::string> texts;
    float endedAt = -1.0f;
  };
  // Samples the buff before each frame and keeps a text only if it differs from the last one kept,
  // so a text shown for thirty frames appears once. endedAt counts from this call, not from the
  // moment the buff was applied. The -1 left by a buff that outlives the limit also fails the
  // callers' lower bounds.
  Shown Watch(const CustomEffect& buff, float limit) {
    Shown shown;
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    while (engine::Time::realtimeSinceStartupAsDouble() - start < limit) {
      // The list is checked before the text is read, so no text is recorded after the buff has
      // left the list.
      if (!EffectScene::Lists(*hero, &buff)) {
        shown.endedAt = static_cast<float>(engine::Time::realtimeSinceStartupAsDouble() - start);
        break;
      }
      const std::string text = buff.GetRemainingRefreshTime();
      if (shown.texts.empty() || shown.texts.back() != text) shown.texts.push_back(text);
      scene.Frames(1);
    }
    return shown;
  }
};

TEST_F(DurationBuffTest, RemainingTextsCountDownAndTheBuffEndsAfterItsCountedSteps) {
  struct Row {
    float duration;
    std::vector<std::string> texts;
  };
  // Both rows need three steps: 2.5 goes to 1.5, 0.5 and then below zero, while 3 goes to 2, 1 and
  // 0. That is why the same time window fits both durations.
  for (const Row& row : std::vector<Row>{{2.5f, {"2.5", "1.5", "0.5"}}, {3.0f, {"3", "2", "1"}}}) {
    SCOPED_TRACE(row.duration);
    auto buff = scene.Apply<DamageBuff>(hero, 20, row.duration);
    // Registered and applied inside ApplyEffect.
    ASSERT_TRUE(EffectScene::Lists(*hero, buff.get()));
    EXPECT_TRUE(buff->applied);
    // The limit lies above the latest end allowed below, so a buff that ends late is reported with
    // its real time.
    const Shown shown = Watch(*buff, 6.0f);
    EXPECT_EQ(shown.texts, row.texts);
    // Three real-time steps of one second, each ending at the slow segment's next tick.
    EXPECT_GE(shown.endedAt, 3.0f);
    // Each of the three steps may wait up to one slow interval for its tick. The last 0.1 s leaves
    // room for about three frames of 0.03 s.
    EXPECT_LE(shown.endedAt, 3.0f + 3 * static_cast<float>(platform::Scheduler::kSlowUpdateInterval) + 0.1f);
    EXPECT_TRUE(buff->removeDone);
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Duration buff started "));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Duration buff ended"));
}

TEST_F(DurationBuffTest, StepsBegunInPauseAreNotCounted) {
  auto buff = scene.Apply<AttackSpeedBuff>(hero, 10, 3.0f);
  // The first step began before the pause, so it still counts; none begun during it does, not
  // even the one that runs on after the pause.
  scene.Pause();
  // Ten seconds would be enough to end the three-second buff several times over if paused steps
  // counted. Just the step already running is taken off, 3 - 1 = 2.
  scene.Seconds(10.0f);
  EXPECT_TRUE(EffectScene::Lists(*hero, buff.get()));
  EXPECT_EQ(buff->GetRemainingRefreshTime(), "2");
  scene.Unpause();
  const Shown shown = Watch(*buff, 4.0f);
  EXPECT_EQ(shown.texts, (std::vector<std::string>{"2", "1"}));
  // Two counted steps remain, hence at least 2 s. The step still running when the pause ends is
  // not counted and can add up to one second more, hence the 3 s in the upper bound.
  EXPECT_GE(shown.endedAt, 2.0f);
  EXPECT_LE(shown.endedAt, 3.0f + 3 * static_cast<float>(platform::Scheduler::kSlowUpdateInterval) + 0.1f);
}

TEST_F(DurationBuffTest, BuffsWithoutTimedEndStayUntilRemoved) {
  const int base = Stat(RPGStatType::CriticalChance);
  // Zero and a negative duration both mean no timed end, but they differ in the status text: zero
  // shows "0", a negative one shows nothing.
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    auto buff = scene.Apply<CriticalChanceBuff>(hero, 7, duration);
    scene.Seconds(5.0f);
    EXPECT_TRUE(EffectScene::Lists(*hero, buff.get()));
    EXPECT_EQ(Stat(RPGStatType::CriticalChance), base + 7);
    EXPECT_EQ(buff->GetRemainingRefreshTime(), duration == 0.0f ? "0" : "");
    buff->Remove();
    buff->Remove();  // a second removal does nothing
    EXPECT_FALSE(EffectScene::Lists(*hero, buff.get()));
    EXPECT_EQ(Stat(RPGStatType::CriticalChance), base);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Info) > 0, true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CriticalChanceBuff: OnAdd: 7"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CriticalChanceBuff: OnRemove: 7"));
}

TEST_F(DurationBuffTest, TwoInstancesOfOneBuffStackAndEndOneByOne) {
  const RPGStatType damage[] = {RPGStatType::MinMeleeDamage, RPGStatType::MaxMeleeDamage,
                                RPGStatType::MinRangedDamage, RPGStatType::MaxRangedDamage};
  // Two different bases are set so that the percentage can be followed on two stats: 100 + 5 = 105
  // for the melee minimum and 50 + 5 = 55 for the ranged maximum.
  hero->Stats()->GetStat(RPGStatType::MinMeleeDamage)->SetStatBaseValue(100);
  hero->Stats()->GetStat(RPGStatType::MaxRangedDamage)->SetStatBaseValue(50);
  std::vector<int> before;
  for (RPGStatType t : damage) before.push_back(Stat(t));
  auto first = scene.Apply<DamageBuff>(hero, 20, -1.0f);
  std::vector<int> withOne;
  for (RPGStatType t : damage) withOne.push_back(Stat(t));
  auto second = scene.Apply<DamageBuff>(hero, 20, -1.0f);
  EXPECT_EQ(hero->Effects().size(), 2u);
  // 20 % of the base twice: the linked attribute's share of 5 counts in the base.
  EXPECT_EQ(before[0], 105);
  EXPECT_EQ(withOne[0], 126);
  // The percentages add up and do not compound: 105 + 21 + 21 = 147, where compounding would give
  // about 151. Likewise 55 + 11 + 11 = 77 for the ranged maximum.
  EXPECT_EQ(Stat(RPGStatType::MinMeleeDamage), 147);
  EXPECT_EQ(Stat(RPGStatType::MaxRangedDamage), 77);
  // The older instance goes first, which shows that removal takes out that very instance and
  // leaves the other one's share untouched.
  first->Remove();
  for (std::size_t i = 0; i < std::size(damage); ++i) EXPECT_EQ(Stat(damage[i]), withOne[i]) << i;
  EXPECT_TRUE(EffectScene::Lists(*hero, second.get()));
  second->Remove();
  for (std::size_t i = 0; i < std::size(damage); ++i) EXPECT_EQ(Stat(damage[i]), before[i]) << i;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "DamageBuff: OnAdd: 0.2"));
}

TEST_F(DurationBuffTest, EnergyAndHealthBuffsRaiseTheMaximumAndFillOnlyWhenTheyStart) {
  Energy& energy = *hero->Stats()->EnergyStat();
  Health& health = *hero->Stats()->HealthStat();
  const int maxEnergy = energy.StatValue();
  const int maxHealth = health.MaxHealth();
  // Both current values are lowered to 1 so that the fill at the buff's start is visible.
  energy.SetStatCurrentValue(1);
  health.SetStatCurrentValue(1);
  auto energyBuff = scene.Apply<EnergyBuff>(hero, 100, -1.0f);
  auto healthBuff = scene.Apply<HealthBuff>(hero, 50, -1.0f);
  EXPECT_EQ(energy.StatValue(), maxEnergy + 100);
  EXPECT_EQ(energy.CurrentEnergy(), maxEnergy + 100);
  EXPECT_EQ(health.MaxHealth(), maxHealth + maxHealth / 2);
  EXPECT_EQ(health.CurrentHealth(), health.MaxHealth());
  // Ten lies below the maximum both with and without the buff, so the value must come through the
  // removal unchanged, neither refilled nor reduced.
  energy.SetStatCurrentValue(10);
  energyBuff->Remove();
  healthBuff->Remove();
  EXPECT_EQ(energy.StatValue(), maxEnergy);
  EXPECT_EQ(energy.CurrentEnergy(), 10);
  EXPECT_EQ(health.MaxHealth(), maxHealth);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "EnergyBuff: OnAdd: 100"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "HealthBuff: OnAdd: 0.5"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "HealthBuff: OnRemove: 0.5"));
}

TEST_F(DurationBuffTest, ArmorBuffAddsATotalPercentAndEveryBuffAnnouncesItsRegistration) {
  hero->Stats()->GetStat(RPGStatType::Armor)->SetStatBaseValue(200);
  const int armor = Stat(RPGStatType::Armor);
  int changes = 0;
  hero->OnStateChange.Add([&changes](CustomCharacter*) { ++changes; });
  auto buff = scene.Apply<ArmorDurationBuff>(hero, 25, 1.0f);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Stat(RPGStatType::Armor), armor + armor / 4);
  // One counted step of 1 s plus the wait for the slow tick fits within 1.5 s.
  scene.Seconds(1.5f);
  EXPECT_FALSE(EffectScene::Lists(*hero, buff.get()));
  EXPECT_EQ(Stat(RPGStatType::Armor), armor);
  // One change was announced when the buff was registered and a second one when it left the list.
  EXPECT_EQ(changes, 2);
}

TEST_F(DurationBuffTest, NothingStartsForADeadSource) {
  hero->isAlive = false;
  auto buff = scene.Apply<HealthBuff>(hero, 50, 3.0f);
  EXPECT_FALSE(buff->applied);
  EXPECT_TRUE(hero->Effects().empty());
}

TEST_F(DurationBuffTest, NextAttackBuffEndsWithTheFirstAttackPerformedAndUnsubscribes) {
  // The hero may have handlers of its own, so the test compares against this count and not against
  // zero.
  const std::size_t handlers = hero->OnAttackPerformed.Count();
  std::weak_ptr<CustomEffect> watched;
  {
    // The inner block drops the test's own pointer, so from its end on the weak pointer shows
    // whether anything else still owns the buff.
    auto buff = scene.Apply<NextAttackDamageBuff>(nullptr, hero);
    watched = buff;
    EXPECT_TRUE(buff->applied);
    EXPECT_EQ(hero->OnAttackPerformed.Count(), handlers + 1);
  }
  // Held by the list only: the handler keeps it alive while it takes itself out.
  ASSERT_FALSE(watched.expired());
  EXPECT_EQ(hero->Effects().size(), 1u);
  hero->OnAttackPerformed.Raise(nullptr, AttackPerformedEventArgs(hero));
  EXPECT_TRUE(hero->Effects().empty());
  EXPECT_EQ(hero->OnAttackPerformed.Count(), handlers);
  EXPECT_TRUE(watched.expired());
  // The buff is destroyed by now, so a handler left behind would be called on a dead object. This
  // raise has to pass without effect.
  hero->OnAttackPerformed.Raise(nullptr, AttackPerformedEventArgs(hero));
}

}  // namespace
}  // namespace game

// The stat collection component: configuration, typed look-ups, bulk operations and their
// messages, and the derived values of character stats.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "stats/CharacterStats.h"

namespace game {
namespace {

// Covers the collection component through a small subclass that creates three stats and counts how
// often it is configured. Adding the component configures it at once, so the tests can use the
// stats without stepping a frame. Individual tests then create further stats such as health or
// strength where they need them. The last tests also use a bare CharacterStats, to show what the
// derived values fall back to.
class CountingStats : public CharacterStats {
 public:
  int configurations = 0;
  void ConfigureStats() override {
    ++configurations;
    // CreateOrGetStat lets this method run twice: a second pass finds the existing stats, where
    // CreateStat would throw on the duplicate.
    CreateOrGetStat<Armor>(RPGStatType::Armor);
    CreateOrGetStat<class MagicResistance>(RPGStatType::MagicResistance);
    // The word class is needed because the collection has a method of the same name, which hides
    // the type in this scope.
    CreateOrGetStat<class AttackSpeed>(RPGStatType::AttackSpeed);
  }
};

TEST(StatCollection, ConfiguresOnceOnCreation) {
  engine::Runtime rt;
  auto& stats = rt.CreateObject("Stats").AddComponent<CountingStats>();
  EXPECT_EQ(stats.configurations, 1);
  // Frames must not configure again, and neither may the explicit call after them;
  // ReconfigureStats is the way to force another pass.
  rt.StepFrames(2, 0.02f);
  stats.ConfigureStatsIfNotDoneYet();
  EXPECT_EQ(stats.configurations, 1);
  stats.ReconfigureStats();  // runs again, reusing the stats it has
  EXPECT_EQ(stats.configurations, 2);
  EXPECT_EQ(stats.StatDict().size(), 3u);
  EXPECT_THROW(stats.CreateStat<Armor>(RPGStatType::Armor), std::logic_error);
}

TEST(StatCollection, TypedLookUpsAndCachedAccessors) {
  engine::Runtime rt;
  auto& stats = rt.CreateObject("Stats").AddComponent<CountingStats>();
  // The look-up checks the type as well as the key, so a mismatch gives null and not a wrongly
  // cast pointer.
  EXPECT_EQ(stats.GetStat<Damage>(RPGStatType::Armor), nullptr);  // an armour stat, but no Damage
  EXPECT_NE(stats.GetStat<Armor>(RPGStatType::Armor), nullptr);
  // Asked for before the stat exists on purpose: a null result must not be remembered, or the
  // accessor would stay empty after the creation below.
  EXPECT_EQ(stats.HealthStat(), nullptr);
  auto* health = stats.CreateStat<Health>(RPGStatType::Health);
  EXPECT_EQ(stats.HealthStat(), health);  // a missing stat is looked up again next time
  // Without vitality in this collection, health shows its own 70.
  EXPECT_EQ(stats.MaxHealth(), 70);
}

// A missing stat is reported as an info line and the call returns normally. The expected lines
// follow the order of the calls.
TEST(StatCollection, BulkOperationsReportMissingAndUnsuitableStats) {
  engine::Runtime rt;
  auto& stats = rt.CreateObject("Stats").AddComponent<CountingStats>();
  engine::LogCapture log;
  auto mod = std::make_shared<RPGStatModBaseAdd>(1.0f);
  stats.AddStatModifier(RPGStatType::Vitality, mod);
  stats.RemoveStatModifier(RPGStatType::Vitality, mod);
  stats.ClearStatModifier(RPGStatType::Vitality);
  stats.UpdateStatModifer(RPGStatType::Vitality);
  stats.ScaleStat(RPGStatType::Vitality, 3, nullptr);
  // One unsuitable stat does not stop the pass: the attack speed is reported, and the armour is
  // still scaled to level 3.
  stats.ScaleStatCollection(3, nullptr);  // the attack speed is modifiable but not scalable
  const std::vector<std::string> expected = {
      "[RPGStats] Trying to add Stat Modifier to \"Vitality\", but RPGStats does not contain that stat",
      "[RPGStats] Trying to remove Stat Modifier from \"Vitality\", but RPGStatCollection does not contain that stat",
      "[RPGStats] Trying to clear Stat Modifiers from \"Vitality\", but RPGStatCollection does not contain that stat",
      "[RPGStats] Trying to Update Stat Modifiers for \"Vitality\", but RPGStatCollection does not contain that stat",
      "[RPGStats] Trying to Scale Stat for \"Vitality\", but RPGStatCollection does not contain that stat",
      "[RPGStats] Trying to Scale Stat with a non scalable stat \"AttackSpeed\"",
  };
  EXPECT_EQ(log.Texts(engine::LogLevel::Info), expected);
  EXPECT_EQ(stats.ArmorStat()->StatLevelValue(), 3);

  stats.AddStatModifier(RPGStatType::Armor, mod, true);
  // Level scaling gives 3 and the modifier adds 1. Clearing the modifiers leaves the scaled 3 in
  // place.
  EXPECT_EQ(stats.ArmorStat()->Value(), 4);
  stats.ClearStatModifiers(true);
  EXPECT_EQ(stats.ArmorStat()->Value(), 3);
}

TEST(StatCollection, ResistanceMultiplierByDamageType) {
  engine::Runtime rt;
  auto& stats = rt.CreateObject("Stats").AddComponent<CountingStats>();
  // The limit turns 100 into 75 percent, so a resisted hit keeps 1 - 0.75 = 0.25 of its damage.
  // Physical, bleed and untyped damage pass in full.
  stats.MagicResistanceStat()->SetRealBaseValue(100);  // limited to 75
  struct Row {
    AttackDamageType type;
    float multiplier;
  };
  const Row rows[] = {{AttackDamageType::NONE, 1.0f},   {AttackDamageType::PHYSICAL, 1.0f},
                      {AttackDamageType::BLEED, 1.0f},  {AttackDamageType::FIRE, 0.25f},
                      {AttackDamageType::POISON, 0.25f}, {AttackDamageType::ARCANE, 0.25f}};
  for (const Row& row : rows)
    EXPECT_FLOAT_EQ(stats.MagicResistanceDamageReductionMultiplier(row.type), row.multiplier)
        << static_cast<int>(row.type);
  EXPECT_TRUE(stats.MagicResistanceStat()->LimitReached());
  EXPECT_FLOAT_EQ(stats.MagicWeaknessDamageIncreaseMultiplier(AttackDamageType::FIRE), 1.0f);
}

TEST(StatCollection, ArmorReduction) {
  engine::Runtime rt;
  auto& stats = rt.CreateObject("Stats").AddComponent<CountingStats>();
  struct Row {
    int armor;
    float reduction;
  };
  // Reduction is armour / 1734 with a ceiling of 0.75. 1300 gives about 0.7497 and stays just
  // below it, while 1301 would give 0.7503 and is cut. Negative armour gives a negative reduction,
  // so -867 yields -0.5.
  const Row rows[] = {{0, 0.0f}, {867, 0.5f}, {1300, 1300.0f / 1734.0f}, {1301, 0.75f}, {5000, 0.75f}, {-867, -0.5f}};
  for (const Row& row : rows) {
    stats.ArmorStat()->SetRealBaseValue(row.armor);
    EXPECT_FLOAT_EQ(stats.ArmorReduction(), row.reduction) << row.armor;
  }
}

TEST(StatCollection, FallbacksWithoutStats) {
  engine::Runtime rt;
  auto& stats = rt.CreateObject("Stats").AddComponent<CharacterStats>();
  EXPECT_EQ(stats.AttackSpeed(), 100);
  EXPECT_EQ(stats.MaxHealth(), 0);
  // Zero of zero does not count as full: without the stat the answer is false.
  EXPECT_FALSE(stats.IsAtFullHealth());
  EXPECT_FALSE(stats.IsAtFullEnergy());
  EXPECT_EQ(stats.BaseStrength(), 0);
  EXPECT_EQ(stats.ToString(), "Stats:\n");
}

TEST(StatCollection, TextFormInStatKindOrder) {
  engine::Runtime rt;
  auto& stats = rt.CreateObject("Stats").AddComponent<CountingStats>();
  stats.CreateStat<Strength>(RPGStatType::Strength);
  stats.CreateStat<Health>(RPGStatType::Health);
  stats.AttackSpeedStat()->SetAttackSpeed(90);
  // Lines follow the order of the stat kinds, not of creation: health was created last and comes
  // first. The attack speed prints its name without a value, even after being set to 90.
  EXPECT_EQ(stats.ToString(),
            "Stats:\n\tHealth : 70\n\tStrength : 10\n\tAttackSpeed\n\tArmor : 0\n\tMagic Resistance : 0%\n");
}

}  // namespace
}  // namespace game

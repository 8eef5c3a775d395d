// Critical tiers and dodge: which multipliers a chance can give, how often, and when no random
// number is drawn at all.
#include <gtest/gtest.h>

#include <map>

#include "foundation/Probability.h"
#include "stats/CriticalChance.h"

namespace game {
namespace {

// A chance attribute with the given value (its limit applies).
template <class T>
std::unique_ptr<T> WithValue(int value) {
  // The value is set as the base on a stat built without any scene or hero.
  auto stat = std::make_unique<T>();
  stat->SetRealBaseValue(value);
  return stat;
}

TEST(CriticalChance, TiersOfTheMultiplier) {
  struct Row {
    int value;
    int bonus;
    // Share of each multiplier over many hits, in percent.
    double none, first, second, third;
  };
  // Each tier is rolled only after the one before it hit, with at most 75 percent per roll. At 150
  // the second roll turns 56.25 of the 75 percent into the second multiplier and leaves 18.75 at
  // the first. The third row adds 75 to 225, yet no single roll passes 75 percent.
  const Row rows[] = {
      {75, 0, 25, 75, 0, 0},
      {150, 0, 25, 75 * 0.25, 75 * 0.75, 0},
      {225, 75, 25, 75 * 0.25, 75 * 0.75 * 0.25, 75 * 0.75 * 0.75},  // the bonus passes the limit
      {10, 0, 90, 10, 0, 0},
  };
  // The fixed seed makes the shares repeatable. Over 40000 hits their standard deviation is at
  // most 0.25 points, so a tolerance of 1 is wide enough.
  Probability::rnd().SetSeed(12345);
  for (const Row& row : rows) {
    auto crit = WithValue<CriticalChance>(row.value);
    std::map<float, int> counts;
    const int hits = 40000;
    for (int i = 0; i < hits; ++i) ++counts[crit->TestCritChanceModifier(row.bonus)];
    // A multiplier that never came up has no map entry and counts as 0 percent.
    auto share = [&](float m) { return counts.count(m) ? 100.0 * counts.at(m) / hits : 0.0; };
    EXPECT_NEAR(share(CriticalChance::NO_CRIT_MODIFIER), row.none, 1.0) << row.value;
    EXPECT_NEAR(share(CriticalChance::FIRST_CRIT_MODIFIER), row.first, 1.0) << row.value;
    EXPECT_NEAR(share(CriticalChance::SECOND_CRIT_MODIFIER), row.second, 1.0) << row.value;
    EXPECT_NEAR(share(CriticalChance::THIRD_CRIT_MODIFIER), row.third, 1.0) << row.value;
    // Adds up how many multipliers the row expects; an extra key in the map would make the sizes
    // differ.
    EXPECT_EQ(counts.size(), static_cast<size_t>((row.none > 0) + (row.first > 0) + (row.second > 0) + (row.third > 0)))
        << "no other multiplier appears";
  }
}

TEST(CriticalChance, BelowOneNeverRollsAndDrawsNothing) {
  auto crit = WithValue<CriticalChance>(20);
  Probability::rnd().SetSeed(7);
  const int next = Probability::rnd().Next();
  // Seeding again replays the sequence. If a roll below drew a number, the final Next() would no
  // longer equal the one noted here.
  Probability::rnd().SetSeed(7);
  // The negative bonus brings 20 down to 0, so the sum decides and not the stat alone.
  EXPECT_EQ(crit->TestCritChanceModifier(-20), CriticalChance::NO_CRIT_MODIFIER);
  EXPECT_EQ(WithValue<CriticalChance>(0)->TestCritChanceModifier(0), CriticalChance::NO_CRIT_MODIFIER);
  EXPECT_EQ(Probability::rnd().Next(), next);
}

TEST(CriticalChance, LimitAndTexts) {
  struct Row {
    int value;
    int reported;
    const char* first;
    const char* second;
    const char* third;
    bool secondLimit;
  };
  // The value is split into portions of 75: 200 reads as 75, 75 and 50. A tier that is not reached
  // has an empty text, and 999 is held at 225, three full portions.
  const Row rows[] = {{40, 40, "40 %", "", "", false},
                      {75, 75, "75 %", "", "", false},
                      {150, 150, "75 %", "75 %", "", true},
                      {200, 200, "75 %", "75 %", "50 %", true},
                      {999, 225, "75 %", "75 %", "75 %", true}};
  for (const Row& row : rows) {
    auto crit = WithValue<CriticalChance>(row.value);
    EXPECT_EQ(crit->Value(), row.reported);
    EXPECT_EQ(crit->FirstChanceValue(), row.first) << row.value;
    EXPECT_EQ(crit->SecondChanceValue(), row.second) << row.value;
    EXPECT_EQ(crit->ThirdChanceValue(), row.third) << row.value;
    EXPECT_EQ(crit->SecondLimitReached(), row.secondLimit) << row.value;
  }
  EXPECT_EQ(WithValue<CriticalChance>(12)->ToString(), "Critical chance : 12 %");
}

TEST(Dodge, ChanceCapAndSwitch) {
  auto dodge = WithValue<Dodge>(90);
  EXPECT_EQ(dodge->Value(), 40);  // nobody dodges more than 40 % of hits
  EXPECT_TRUE(dodge->LimitReached());
  EXPECT_EQ(dodge->ToString(), "Dodge : 40 %");
  Probability::rnd().SetSeed(99);
  int dodged = 0;
  for (int i = 0; i < 40000; ++i) dodged += dodge->TestChance();
  EXPECT_NEAR(100.0 * dodged / 40000, 40.0, 1.0);

  // No chance or a cleared switch: never, and no random number is drawn.
  Probability::rnd().SetSeed(3);
  const int next = Probability::rnd().Next();
  Probability::rnd().SetSeed(3);
  EXPECT_FALSE(WithValue<Dodge>(0)->TestChance());
  // The chance is still 40 percent here, so only the switch can stop the roll.
  dodge->canDodge = false;
  EXPECT_FALSE(dodge->TestChance());
  EXPECT_EQ(Probability::rnd().Next(), next);
}

}  // namespace
}  // namespace game

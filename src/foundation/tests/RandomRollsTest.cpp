#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/Random.h"
#include "types/Orientation.h"
#include "foundation/Probability.h"

namespace {

using game::Probability;

constexpr int kSeed = 1234;

// The shared generator and a twin with the same seed: every roll is checked against the draw
// the twin makes, so a roll that draws when it should not (or the other way round) shows up as
// the two streams drifting apart.
struct Twin {
  engine::RandomGenerator twin{kSeed};
  Twin() { Probability::rnd().SetSeed(kSeed); }
  void ExpectInStep() { EXPECT_EQ(Probability::rnd().Next(), twin.Next()) << "shared generator drew a different number of times"; }
};

TEST(Probability, WholePercentRollsDrawOnlyBetweenTheEnds) {
  struct Case {
    int probability;
    bool draws;
  };
  const Case cases[] = {{250, false}, {100, false}, {0, false}, {1, true}, {50, true}, {99, true}, {-5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probability);
    Twin t;
    int successes = 0;
    for (int i = 0; i < 500; ++i) {
      const bool expected = c.draws ? c.probability >= t.twin.NextInclusive(1, 100) : c.probability > 99;
      const bool rolled = Probability::Roll(c.probability);
      ASSERT_EQ(rolled, expected);
      successes += rolled;
    }
    t.ExpectInStep();
    if (c.probability == 1) {
      EXPECT_GT(successes, 0);  // a draw of 1 does succeed
    }
    if (c.probability <= 0) {
      EXPECT_EQ(successes, 0);
    }
    if (c.probability >= 100) {
      EXPECT_EQ(successes, 500);
    }
  }
}

TEST(Probability, RangesFiftyFiftyAndAnimationIndexes) {
  Twin t;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(Probability::RollFifty(), t.twin.NextInclusive(0, 1) == 1);
    ASSERT_EQ(Probability::RandomFromRange(-3, 3), t.twin.NextInclusive(-3, 3));
    ASSERT_EQ(Probability::RandomFromRange(7, 7), t.twin.NextInclusive(7, 7));
    ASSERT_EQ(Probability::RandomAnimationIndex(4), std::to_string(t.twin.NextInclusive(1, 4)));
    ASSERT_EQ(Probability::RandomAnimationIndex(1), "1");
    t.twin.NextInclusive(1, 1);
  }
  // No draw below 1.
  EXPECT_EQ(Probability::RandomAnimationIndex(0), "1");
  EXPECT_EQ(Probability::RandomAnimationIndex(-4), "1");
  t.ExpectInStep();
  // The top of the int range is reachable without overflow.
  const int top = Probability::RandomFromRange(INT_MAX - 1, INT_MAX);
  EXPECT_GE(top, INT_MAX - 1);
}

TEST(Probability, FloatPercentRollsClampBeforeTheBonus) {
  struct Case {
    float percent, bonus;
    float threshold;  // success when the draw from 0..100 is at most this
  };
  const Case cases[] = {
      {150.0f, 0.0f, 100.0f},  // always
      {-5.0f, 50.0f, 0.0f},    // only an exact 0
      {60.0f, 50.0f, 90.0f},   {100.0f, 100.0f, 200.0f}, {25.0f, 0.0f, 25.0f}, {0.5f, -100.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percent << " +" << c.bonus);
    engine::Random::InitState(kSeed);
    engine::RandomGenerator engineTwin(kSeed);  // the engine source is this generator
    for (int i = 0; i < 300; ++i) {
      const float draw = 0.0f + (100.0f - 0.0f) * engineTwin.NextFloatInclusive();
      ASSERT_EQ(Probability::RollPercent(c.percent, c.bonus), draw <= c.threshold) << draw;
    }
  }
  engine::Random::InitState(kSeed);
  engine::RandomGenerator engineTwin(kSeed);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(Probability::RollPercent(40.0f), 100.0f * engineTwin.NextFloatInclusive() <= 40.0f);

  // The float rolls leave the shared generator alone.
  Twin t;
  for (int i = 0; i < 10; ++i) Probability::RollPercent(50.0f, 10.0f);
  t.ExpectInStep();
}

TEST(Probability, AttemptThresholdIsHalfTheExpectedAttempts) {
  struct Case {
    float percent, bonus;
    int expected;
  };
  const Case cases[] = {
      {1.0f, 0.0f, 50},
      {1.0f, 100.0f, 25},
      {0.01f, 0.0f, 5000},  // the unique-drop chance of a normal enemy
      {0.01f, 100.0f, 2500},
      {50.0f, 0.0f, 1},
      {0.0f, 0.0f, INT_MIN},   // infinite quotient
      {-0.0f, 0.0f, INT_MIN},  // infinite the other way
      {0.0f, -100.0f, INT_MIN},
      {1e-9f, 0.0f, INT_MAX},  // finite but beyond int: saturates instead of an undefined cast
  };
  for (const Case& c : cases)
    EXPECT_EQ(Probability::GetRollPercentMaxAttemptTreshold(c.percent, c.bonus), c.expected)
        << c.percent << " +" << c.bonus;
}

struct Thing {
  int id;
};

TEST(Probability, RandomItemsOrTheDefaultForNothing) {
  const std::vector<int> none;
  const std::vector<int>* missing = nullptr;
  EXPECT_EQ(Probability::GetRandomItem(none), 0);
  EXPECT_EQ(Probability::GetRandomItem(missing), 0);
  EXPECT_EQ(Probability::GetRandomItem(std::vector<game::Orientation>{}), game::Orientation::NORTH);
  EXPECT_EQ(Probability::GetRandomItem(std::vector<Thing*>{}), nullptr);

  Twin t;
  Thing a{1}, b{2}, c{3};
  const std::vector<Thing*> things{&a, &b, &c};
  const std::array<int, 4> numbers{10, 20, 30, 40};
  const game::Orientation facings[] = {game::Orientation::EAST, game::Orientation::WEST};
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(Probability::GetRandomItem(things), things[t.twin.Next(0, 3)]);
    ASSERT_EQ(Probability::GetRandomItem(&things), things[t.twin.Next(0, 3)]);
    ASSERT_EQ(Probability::GetRandomItem(numbers), numbers[t.twin.Next(0, 4)]);
    ASSERT_EQ(Probability::GetRandomItem(facings), facings[t.twin.Next(0, 2)]);
  }
  t.ExpectInStep();
}

// A runtime's draws must not depend on whether the shared generator was used, and seeded, outside
// any runtime before it: a runtime then starts as it would in a fresh process.
TEST(Probability, UseOutsideARuntimeDoesNotShiftTheNextRuntimesDraws) {
  std::vector<float> firstDraws;
  for (int round = 0; round < 2; ++round) {
    if (round == 1) Probability::rnd().SetSeed(3);
    engine::Runtime rt;
    engine::Random::InitState(5);
    Probability::rnd().SetSeed(5);
    firstDraws.push_back(engine::Random::value());
  }
  EXPECT_EQ(firstDraws[0], firstDraws[1]);
}

}  // namespace

#include "engine/services/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/Runtime.h"

namespace {

std::vector<int> Draw(engine::RandomGenerator& g, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(g.Next());
  return out;
}

TEST(RandomGenerator, SameSeedRepeatsAndReseedRestarts) {
  engine::RandomGenerator a(42), b(42), c(43);
  const auto first = Draw(a, 50);
  EXPECT_EQ(first, Draw(b, 50));
  EXPECT_NE(first, Draw(c, 50));
  a.SetSeed(42);
  EXPECT_EQ(first, Draw(a, 50));
}

TEST(RandomGenerator, UnseededGeneratorsFollowTheEngineSeed) {
  engine::Random::InitState(7);
  engine::RandomGenerator a, b;
  const auto streamA = Draw(a, 20);
  const auto streamB = Draw(b, 20);
  EXPECT_NE(streamA, streamB);  // two generators are two streams

  engine::Random::InitState(7);
  engine::RandomGenerator again;
  EXPECT_EQ(streamA, Draw(again, 20));
}

TEST(RandomGenerator, IntegerRangesKeepTheirBounds) {
  struct Case {
    int min, max;  // max exclusive, except for the inclusive form
    bool inclusive;
  };
  const Case cases[] = {
      {0, 1, false},         {0, 2, false},       {1, 101, false}, {-5, 5, false},
      {-3, -1, false},       {0, 0, false},       {1, 100, true},  {0, 1, true},
      {INT_MAX - 2, INT_MAX, true}, {INT_MIN, INT_MIN + 2, true},
  };
  engine::RandomGenerator g(1);
  for (const Case& c : cases) {
    const int hi = c.inclusive ? c.max : (c.max > c.min ? c.max - 1 : c.min);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      const int v = c.inclusive ? g.NextInclusive(c.min, c.max) : g.Next(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LE(v, hi) << c.min << ".." << c.max;
      seen.insert(v);
    }
    // Small ranges are covered end to end within 5000 draws.
    EXPECT_EQ(*seen.begin(), c.min) << c.min << ".." << c.max;
    EXPECT_EQ(*seen.rbegin(), hi) << c.min << ".." << c.max;
  }
}

TEST(RandomGenerator, FullRangeAndSpreadOfDraws) {
  engine::RandomGenerator g(3);
  // The whole int range: both signs appear.
  bool negative = false, positive = false;
  for (int i = 0; i < 64; ++i) {
    const int v = g.NextInclusive(INT_MIN, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);

  // Ten buckets of 100000 draws: each within 3 % of its share.
  int buckets[10] = {};
  for (int i = 0; i < 100000; ++i) ++buckets[g.Next(10)];
  for (int count : buckets) EXPECT_NEAR(count, 10000, 300);

  for (int i = 0; i < 10000; ++i) {
    const double d = g.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    ASSERT_GE(g.Next(), 0);
    ASSERT_LT(g.Next(), INT_MAX);
  }
}

TEST(RandomGenerator, CallerErrorsRaise) {
  engine::RandomGenerator g(1);
  EXPECT_EQ(g.Next(0), 0);
  EXPECT_EQ(g.Next(4, 4), 4);
  EXPECT_THROW(g.Next(-1), std::out_of_range);
  EXPECT_THROW(g.Next(5, 3), std::out_of_range);
  EXPECT_THROW(g.NextInclusive(5, 3), std::out_of_range);
}

TEST(Random, InitStateRepeatsTheEngineStream) {
  engine::Random::InitState(99);
  std::vector<float> floats;
  std::vector<int> ints;
  for (int i = 0; i < 20; ++i) {
    floats.push_back(engine::Random::value());
    ints.push_back(engine::Random::Range(0, 1000));
  }
  engine::Random::InitState(99);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(floats[i], engine::Random::value());
    EXPECT_EQ(ints[i], engine::Random::Range(0, 1000));
  }
}

TEST(Random, EachRuntimeStartsFromTheDefaultSeed) {
  auto draws = [] {
    std::vector<int> out;
    for (int i = 0; i < 10; ++i) out.push_back(engine::Random::Range(0, 1000000));
    return out;
  };
  engine::Random::InitState(engine::Random::kDefaultSeed);
  const std::vector<int> fresh = draws();
  engine::Random::InitState(12345);
  {
    engine::Runtime first;
    draws();  // whatever the runtime drew and seeded ...
  }
  {
    engine::Runtime second;
    EXPECT_EQ(draws(), fresh);  // ... the next one draws as a new process would
  }
  // Draws made with no runtime at all (a plain helper's) do not move the next runtime's start.
  draws();
  engine::Runtime third;
  EXPECT_EQ(draws(), fresh);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  // The engine source is a generator of the given seed; its floats lie on a grid of 2^24 steps
  // with both ends drawable, and a fixed seed finds them.
  engine::Random::InitState(5);
  engine::RandomGenerator twin(5);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(engine::Random::value(), twin.NextFloatInclusive());

  bool sawZero = false, sawOne = false;
  for (long i = 0; i < 200000000L && !(sawZero && sawOne); ++i) {
    const float v = twin.NextFloatInclusive();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sawZero |= v == 0.0f;
    sawOne |= v == 1.0f;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);

  // Range scales the same draw: its top end is the maximum itself.
  engine::Random::InitState(11);
  const float v = engine::Random::value();
  engine::Random::InitState(11);
  EXPECT_EQ(engine::Random::Range(0.0f, 100.0f), 0.0f + (100.0f - 0.0f) * v);
  EXPECT_EQ(engine::Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, IntegerRangeExcludesItsMaximum) {
  engine::Random::InitState(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(engine::Random::Range(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  EXPECT_EQ(engine::Random::Range(5, 3), 5);
}

}  // namespace

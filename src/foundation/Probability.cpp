/*
 * Turns draws from one lazily seeded shared generator, or from the engine's random source in
 * RollPercent, into yes/no rolls, ranged numbers and an attempt threshold. Seeding the shared
 * generator therefore replays every roll here except RollPercent.
 */
#include "foundation/Probability.h"

#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "foundation/SharedRandomGenerator.h"

namespace game {

engine::RandomGenerator& Probability::rnd() {
  static SharedRandomGenerator generator;
  return generator.Get();
}

bool Probability::Roll(int probability) {
  if (probability > 99) return true;
  if (probability == 0) return false;
  // A probability of 30 succeeds on the draws 1 to 30, which is 30 of 100.
  return probability >= rnd().NextInclusive(1, 100);
}

bool Probability::RollFifty() { return rnd().NextInclusive(0, 1) == 1; }

int Probability::RandomFromRange(int minNumber, int maxNumber) { return rnd().NextInclusive(minNumber, maxNumber); }

std::string Probability::RandomAnimationIndex(int length) {
  if (length < 1) return "1";
  return std::to_string(rnd().NextInclusive(1, length));
}

bool Probability::RollPercent(float percent) { return RollPercent(percent, 0.0f); }

bool Probability::RollPercent(float percent, float percentBonus) {
  const float p = engine::Mathf::Clamp(percent, 0.0f, 100.0f);
  // The bonus scales the chance instead of adding to it: 50 percent with a bonus of 20 gives a bar
  // of 60, not 70.
  return engine::Random::Range(0.0f, 100.0f) <= p + p * percentBonus / 100.0f;
}

int Probability::GetRollPercentMaxAttemptTreshold(float percent, float percentBonus) {
  // At 25 percent without a bonus this is 10000 / 2500 * 0.5 = 2, half of the 4 attempts expected.
  const float attempts = 10000.0f / ((percentBonus / 100.0f + 1.0f) * percent * 100.0f) * 0.5f;
  // An infinite quotient has no whole value; the threshold then is the smallest one.
  if (std::isinf(attempts)) return std::numeric_limits<int>::min();
  return engine::Mathf::TruncToInt(attempts);
}

}  // namespace game

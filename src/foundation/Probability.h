#pragma once
// The chances of the rules. Every roll except RollPercent draws from one shared generator; tests
// seed it through rnd().SetSeed. RollPercent draws from the engine's random source.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/services/Random.h"

namespace game {

class Probability {
 public:
  Probability() = delete;

  // The shared generator, seeded from the engine's random source on first use (again after each
  // runtime ends).
  static engine::RandomGenerator& rnd();

  // Whole percent: above 99 always (no draw), 0 never (no draw); otherwise succeeds when
  // `probability` is at least a random number from 1 to 100, so a negative value never succeeds.
  static bool Roll(int probability);
  static bool RollFifty();
  // Both ends included; callers keep minNumber <= maxNumber.
  static int RandomFromRange(int minNumber, int maxNumber);
  // Uniform in [lo, hi] from the shared generator, so a seed replays what it scatters.
  static float RandomFloatFromRange(float lo, float hi) { return lo + (hi - lo) * rnd().NextFloatInclusive(); }
  // "1" when length < 1, otherwise a random number from 1 to length as decimal text.
  static std::string RandomAnimationIndex(int length);
  static bool RollPercent(float percent);
  // The percent is clamped to 0..100 before the bonus is applied, so a bonus can reach certainty.
  static bool RollPercent(float percent, float percentBonus);
  // Half the expected number of attempts for one success; -2147483648 for an infinite quotient
  // (percent 0).
  static int GetRollPercentMaxAttemptTreshold(float percent, float percentBonus);

  // A random element; the element type's default (0, none) for a missing or empty sequence.
  template <class T>
  static T GetRandomItem(const std::vector<T>& list) {
    return PickFrom(list.data(), list.size());
  }
  template <class T>
  static T GetRandomItem(const std::vector<T>* list) {
    return list ? GetRandomItem(*list) : T{};
  }
  template <class T, std::size_t N>
  static T GetRandomItem(const std::array<T, N>& array) {
    return PickFrom(array.data(), N);
  }
  template <class T, std::size_t N>
  static T GetRandomItem(const T (&array)[N]) {
    return PickFrom(array, N);
  }

 private:
  template <class T>
  static T PickFrom(const T* items, std::size_t count) {
    if (count == 0) return T{};
    return items[rnd().Next(0, static_cast<int>(count))];
  }
};

}  // namespace game

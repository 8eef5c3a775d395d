#pragma once
// The engine's random source and its integer generator.
//
// Random is the process-wide source behind Random::Range and Random::value; its stream is fixed
// by InitState, so the same seed gives the same draws, and it restarts from kDefaultSeed when a
// runtime ends (the next runtime draws as a new process would). RandomGenerator is an independent stream
// for game code (a shared generator, one per element type, ...): made with a seed it repeats that
// stream; made without one it takes its seed from the engine source, so a run that fixes the
// engine seed fixes every generator made afterwards as well.
#include <cstdint>

namespace engine {

class RandomGenerator {
 public:
  // Seed taken from the engine's random source.
  RandomGenerator();
  explicit RandomGenerator(int seed);

  void SetSeed(int seed);

  // 0 <= result < 2147483647.
  int Next();
  // 0 <= result < maxExclusive; 0 when maxExclusive is 0. A negative bound is a caller error.
  int Next(int maxExclusive);
  // minInclusive <= result < maxExclusive; minInclusive when both are equal. min > max is a caller error.
  int Next(int minInclusive, int maxExclusive);
  // minInclusive <= result <= maxInclusive, also for a maximum of 2147483647.
  int NextInclusive(int minInclusive, int maxInclusive);
  // 0 <= result < 1.
  double NextDouble();
  // Every 32-bit value equally likely.
  std::uint32_t NextUInt32();
  // 0 <= result < bound (bound > 0), without modulo bias.
  std::uint32_t NextBelow(std::uint32_t bound);
  // A float from 0 to 1, both ends included, on a grid of 2^24 steps.
  float NextFloatInclusive();

 private:
  std::uint32_t s_[4];
};

struct Random {
  // minInclusive <= result <= maxInclusive.
  static float Range(float minInclusive, float maxInclusive);
  // minInclusive <= result < maxExclusive; minInclusive when maxExclusive <= minInclusive.
  static int Range(int minInclusive, int maxExclusive);
  // 0 <= result <= 1.
  static float value();
  // Restarts the engine source; the same seed gives the same draws afterwards.
  static void InitState(int seed);
  // A seed for a new generator, drawn from the engine source.
  static int NextSeed();

  // The seed the engine source starts from until InitState is called.
  static constexpr int kDefaultSeed = 0x5EED;
};

}  // namespace engine

#include "engine/services/Random.h"

#include <limits>
#include <mutex>
#include <stdexcept>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// The engine source: one generator behind a lock, so draws from a worker thread stay safe.
struct EngineSource {
  std::mutex lock;
  RandomGenerator generator{Random::kDefaultSeed};
  // Draws made while no runtime exists (plain helpers, their tests) must not decide where the
  // next runtime starts; the end hook alone misses them when no runtime ran before.
  bool drawnOutsideRuntime = false;

  // Called with the lock held, before each draw.
  RandomGenerator& ForDraw() {
    if (!Runtime::HasCurrent()) {
      drawnOutsideRuntime = true;
    } else if (drawnOutsideRuntime) {
      generator.SetSeed(Random::kDefaultSeed);
      drawnOutsideRuntime = false;
    }
    return generator;
  }
};

EngineSource& Source() {
  static EngineSource source;
  // A runtime's draws never carry into the next one: it starts from the default seed, as a new
  // process does, until InitState is called.
  static const bool resetWithRuntime = [] {
    Runtime::AddEndHook([] {
      std::lock_guard<std::mutex> guard(source.lock);
      source.generator.SetSeed(Random::kDefaultSeed);
      source.drawnOutsideRuntime = false;
    });
    return true;
  }();
  (void)resetWithRuntime;
  return source;
}

}  // namespace

RandomGenerator::RandomGenerator() { SetSeed(Random::NextSeed()); }

RandomGenerator::RandomGenerator(int seed) { SetSeed(seed); }

void RandomGenerator::SetSeed(int seed) {
  // Spreads the 32-bit seed over the whole state; an all-zero state cannot come out of it.
  std::uint64_t x = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed));
  std::uint64_t a = SplitMix64(x);
  std::uint64_t b = SplitMix64(x);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t RandomGenerator::NextUInt32() {
  const std::uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

std::uint32_t RandomGenerator::NextBelow(std::uint32_t bound) {
  if (bound == 0) throw std::invalid_argument("RandomGenerator: bound must be positive");
  // Multiply-and-reject: every value below the bound is equally likely.
  std::uint64_t m = static_cast<std::uint64_t>(NextUInt32()) * bound;
  auto low = static_cast<std::uint32_t>(m);
  if (low < bound) {
    const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextUInt32()) * bound;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

int RandomGenerator::Next() { return static_cast<int>(NextBelow(std::numeric_limits<int>::max())); }

int RandomGenerator::Next(int maxExclusive) {
  if (maxExclusive < 0) throw std::out_of_range("RandomGenerator::Next: maximum is negative");
  if (maxExclusive == 0) return 0;
  return static_cast<int>(NextBelow(static_cast<std::uint32_t>(maxExclusive)));
}

int RandomGenerator::Next(int minInclusive, int maxExclusive) {
  if (minInclusive > maxExclusive) throw std::out_of_range("RandomGenerator::Next: minimum above maximum");
  if (minInclusive == maxExclusive) return minInclusive;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + NextBelow(span));
}

int RandomGenerator::NextInclusive(int minInclusive, int maxInclusive) {
  if (minInclusive > maxInclusive) throw std::out_of_range("RandomGenerator::NextInclusive: minimum above maximum");
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1;
  const std::uint32_t offset =
      span > std::numeric_limits<std::uint32_t>::max() ? NextUInt32() : NextBelow(static_cast<std::uint32_t>(span));
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + offset);
}

double RandomGenerator::NextDouble() {
  // 53 random bits: every result is a multiple of 2^-53 below 1.
  const std::uint64_t hi = NextUInt32() >> 5;  // 27 bits
  const std::uint64_t lo = NextUInt32() >> 6;  // 26 bits
  return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

float RandomGenerator::NextFloatInclusive() {
  constexpr std::uint32_t kSteps = 1u << 24;  // exact in a float
  return static_cast<float>(NextBelow(kSteps + 1)) / static_cast<float>(kSteps);
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float t = value();
  return minInclusive + (maxInclusive - minInclusive) * t;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  EngineSource& source = Source();
  std::lock_guard<std::mutex> guard(source.lock);
  return source.ForDraw().Next(minInclusive, maxExclusive);
}

float Random::value() {
  EngineSource& source = Source();
  std::lock_guard<std::mutex> guard(source.lock);
  return source.ForDraw().NextFloatInclusive();
}

void Random::InitState(int seed) {
  EngineSource& source = Source();
  std::lock_guard<std::mutex> guard(source.lock);
  source.generator.SetSeed(seed);
  source.drawnOutsideRuntime = false;
}

int Random::NextSeed() {
  EngineSource& source = Source();
  std::lock_guard<std::mutex> guard(source.lock);
  return static_cast<int>(source.ForDraw().NextUInt32());
}

}  // namespace engine

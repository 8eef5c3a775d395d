#pragma once
// A generator kept outside any runtime, since code without one (plain helpers, their tests) draws
// from it too. It is seeded from the engine's random source on first use and again on the first
// use after each runtime ends, so one runtime's draws never decide the next one's. Main thread.
#include "engine/core/Runtime.h"
#include "engine/services/Random.h"

namespace game {

class SharedRandomGenerator {
 public:
  engine::RandomGenerator& Get() {
    if (!hooked_) {
      hooked_ = true;
      engine::Runtime::AddEndHook([this] { seeded_ = false; });
    }
    if (!seeded_) {
      generator_.SetSeed(engine::Random::NextSeed());
      seeded_ = true;
    }
    return generator_;
  }

 private:
  engine::RandomGenerator generator_{0};
  bool hooked_ = false;
  bool seeded_ = false;
};

}  // namespace game

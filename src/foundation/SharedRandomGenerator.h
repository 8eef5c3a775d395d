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
    // A seed taken outside any runtime belongs to no runtime: the first runtime that uses the
    // generator seeds it afresh, so its draws do not depend on what ran before it.
    const bool inRuntime = engine::Runtime::HasCurrent();
    if (!seeded_ || (seededOutsideRuntime_ && inRuntime)) {
      generator_.SetSeed(engine::Random::NextSeed());
      seeded_ = true;
      seededOutsideRuntime_ = !inRuntime;
    }
    return generator_;
  }

 private:
  engine::RandomGenerator generator_{0};
  bool hooked_ = false;
  bool seeded_ = false;
  bool seededOutsideRuntime_ = false;
};

}  // namespace game

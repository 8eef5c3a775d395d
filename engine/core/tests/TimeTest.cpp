// Frame time: scaled and unscaled deltas, frozen game time, real time without frames, clocks,
// the budget clock.
#include <gtest/gtest.h>

#include "Journal.h"
#include "engine/core/BudgetClock.h"

namespace coretest {
namespace {

using engine::Runtime;
using engine::Time;

class Clocks : public EngineTest {};

// Reads the clocks the way game code does, from inside Update.
class ClockReader : public engine::Component {
 public:
  float delta = -1, unscaledDelta = -1, time = -1, unscaledTime = -1, real = -1;
  int frame = -1;

 protected:
  void Update() override {
    delta = Time::deltaTime();
    unscaledDelta = Time::unscaledDeltaTime();
    time = Time::time();
    unscaledTime = Time::unscaledTime();
    real = Time::realtimeSinceStartup();
    frame = Time::frameCount();
  }
};

TEST_F(Clocks, ScaledDeltaFollowsTheTimeScaleAndZeroFreezesGameTime) {
  struct Frame {
    float scale, unscaledDelta;
    float delta, time, unscaledTime;
  };
  // Binary fractions, so every sum is exact.
  const Frame frames[] = {
      {1.0f, 0.25f, 0.25f, 0.25f, 0.25f},   {0.5f, 0.25f, 0.125f, 0.375f, 0.5f},
      {0.0f, 0.25f, 0.0f, 0.375f, 0.75f},   {0.0f, 0.5f, 0.0f, 0.375f, 1.25f},
      {2.0f, 0.25f, 0.5f, 0.875f, 1.5f},    {-1.0f, 0.25f, 0.0f, 0.875f, 1.75f},  // negative scale clamps to 0
  };
  Runtime rt;
  auto& reader = rt.CreateObject("Reader").AddComponent<ClockReader>();
  int n = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(n + 1));
    rt.SetTimeScale(f.scale);
    rt.Step(f.unscaledDelta);
    ++n;
    EXPECT_EQ(reader.frame, n);
    EXPECT_EQ(reader.delta, f.delta);
    EXPECT_EQ(reader.unscaledDelta, f.unscaledDelta);
    EXPECT_EQ(reader.time, f.time);
    EXPECT_EQ(reader.unscaledTime, f.unscaledTime);
    EXPECT_EQ(reader.real, f.unscaledTime);  // no time passed outside frames
  }
  EXPECT_EQ(rt.timeScale(), 0.0f);
}

TEST_F(Clocks, RealTimeAdvancesWithoutFramesWhileFrameClocksStandStill) {
  Runtime rt;
  rt.StepFrames(4, 0.25f);
  const auto utc = rt.UtcNowTicks();
  rt.AdvanceRealTime(10.0);  // the application spent ten seconds in the background
  EXPECT_EQ(rt.frameCount(), 4);
  EXPECT_EQ(rt.time(), 1.0);
  EXPECT_EQ(rt.unscaledTime(), 1.0);
  EXPECT_EQ(Time::realtimeSinceStartup(), 11.0f);
  EXPECT_EQ(rt.UtcNowTicks(), utc + 10 * 10'000'000LL);
  rt.Step(0.25f);
  EXPECT_EQ(Time::realtimeSinceStartup(), 11.25f);
  EXPECT_EQ(Time::unscaledDeltaTime(), 0.25f);  // the gap is not a frame delta
}

TEST_F(Clocks, BudgetsFollowRealTimeOrOnTheGameTimeStandStillWithinAFrame) {
  // Real time jumps by a second inside the frame (a slow or loaded machine), under a time scale
  // of one half: the budget clock follows it by default and ignores it on the game's time.
  struct Case {
    bool onGameTime;
    double beforeJump, afterJump, nextFrame;
  };
  for (const Case& c : {Case{false, 0.5, 1.5, 1.75}, Case{true, 0.5, 0.5, 0.75}}) {
    Runtime rt;
    engine::SetBudgetsOnGameTime(rt, c.onGameTime);
    rt.SetTimeScale(0.5f);
    rt.StepFrames(2, 0.25f);
    EXPECT_EQ(engine::BudgetSeconds(), c.beforeJump) << c.onGameTime;
    rt.AdvanceRealTime(1.0);
    EXPECT_EQ(engine::BudgetSeconds(), c.afterJump) << c.onGameTime;
    rt.Step(0.25f);
    EXPECT_EQ(engine::BudgetSeconds(), c.nextFrame) << c.onGameTime;
  }
}

TEST_F(Clocks, UtcAndLocalNowComeFromTheInjectedClock) {
  Runtime rt;
  EXPECT_EQ(rt.UtcNowTicks(), engine::ManualClock::kDefaultUtcTicks);
  const std::int64_t someDay = 638000000000000000LL;
  rt.manualClock()->SetUtcTicks(someDay);
  EXPECT_EQ(Time::UtcNowTicks(), someDay);
  rt.AdvanceRealTime(1.5);
  EXPECT_EQ(Time::UtcNowTicks(), someDay + 15'000'000LL);
  const std::int64_t twoHours = 2LL * 3600 * 10'000'000LL;
  rt.SetLocalTimeOffsetTicks(twoHours);
  EXPECT_EQ(Time::LocalNowTicks(), Time::UtcNowTicks() + twoHours);
}

TEST_F(Clocks, StepSecondsRunsWholeFramesUntilTheTimeHasPassed) {
  Runtime rt;
  rt.StepSeconds(1.0f, 0.25f);
  EXPECT_EQ(rt.frameCount(), 4);
  rt.StepSeconds(0.3f, 0.25f);
  EXPECT_EQ(rt.frameCount(), 6);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
}

}  // namespace
}  // namespace coretest

// The tween package: values per frame on the fixed step, easing, delay, time scale, cancel,
// owners, callbacks that start or cancel tweens, and one runner per runtime.
#include "platform/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/tests/Journal.h"

namespace {

using coretest::Note;
using coretest::Take;
using engine::Runtime;
using engine::TweenEasing;
using platform::FloatTween;
using platform::TweenHandle;
using platform::TweenRunner;
using Lines = std::vector<std::string>;

// Runs tweens on a runtime stepped by fixed amounts and records the update values and the frame of
// completion. A runtime's frame count starts at 0, so the completion frame equals the number of
// steps taken since the tween started, when it is started before the first step. The runner is
// reached through the current runtime, so each test creates its runtime before starting a tween.
// The recording variables are captured by address and must outlive the steps that write to them.
class TweenRunnerTest : public coretest::EngineTest {};

// Every update value and the completion, with the frame they came in.
FloatTween Recorded(float from, float to, float duration, std::vector<float>* values, int* completedFrame) {
  FloatTween tween;
  tween.from = from;
  tween.to = to;
  tween.duration = duration;
  tween.onUpdate = [values](float v) { values->push_back(v); };
  tween.onComplete = [completedFrame] { *completedFrame = Runtime::Current().frameCount(); };
  return tween;
}

TEST_F(TweenRunnerTest, EasedValuesEachFrameEndExactlyOnTheEndValueOnTheLastFixedStep) {
  // Steps whose float sum misses the duration by rounding still end on the step that reaches it.
  struct Case {
    TweenEasing easing;
    float from, to, duration, step;
    int frames;
  };
  // Frames are duration divided by step: 0.5 s at 1/60 s gives 30, and 0.3 s at 1/30 s gives 9.
  // The last row runs downwards, from 5 to 0.1.
  for (const Case& c : {Case{TweenEasing::Linear, 2.0f, 10.0f, 1.0f, 0.1f, 10},
                        Case{TweenEasing::InOutQuad, -1.0f, 3.0f, 1.0f, 0.02f, 50},
                        Case{TweenEasing::OutElastic, 0.0f, 1.0f, 0.5f, 1.0f / 60.0f, 30},  // overshoots
                        Case{TweenEasing::OutBack, 5.0f, 0.1f, 0.3f, 1.0f / 30.0f, 9}}) {
    SCOPED_TRACE(static_cast<int>(c.easing));
    Runtime rt;
    std::vector<float> values;
    int completed = -1;
    FloatTween tween = Recorded(c.from, c.to, c.duration, &values, &completed);
    tween.easing = c.easing;
    TweenHandle h = TweenRunner::Float(tween);
    // Stops one step short, where the tween must still be running and not completed.
    rt.StepFrames(c.frames - 1, c.step);
    EXPECT_TRUE(TweenRunner::IsRunning(h));
    EXPECT_EQ(completed, -1);
    rt.Step(c.step);
    EXPECT_FALSE(TweenRunner::IsRunning(h));
    EXPECT_EQ(completed, c.frames);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(c.frames));
    double elapsed = 0.0;
    for (int i = 0; i + 1 < c.frames; ++i) {
      // Adds the float step into a double just as the runner does, so both arrive at the same
      // progress value.
      elapsed += c.step;
      const float t = static_cast<float>(elapsed / c.duration);
      EXPECT_FLOAT_EQ(values[i], c.from + (c.to - c.from) * engine::Ease(c.easing, t)) << "frame " << i + 1;
    }
    EXPECT_EQ(values.back(), c.to);  // exactly
    // Further frames must add no values, and the finished tween must be gone from the count.
    rt.StepFrames(3, c.step);
    EXPECT_EQ(values.size(), static_cast<std::size_t>(c.frames));
    EXPECT_EQ(TweenRunner::Count(), 0);
  }
}

TEST_F(TweenRunnerTest, SameStepsGiveTheSameValues) {
  std::vector<float> first, second;
  for (auto* values : {&first, &second}) {
    Runtime rt;
    int completed = -1;
    FloatTween tween = Recorded(0.0f, 100.0f, 0.7f, values, &completed);
    tween.easing = TweenEasing::InOutSine;
    TweenRunner::Float(tween);
    // 0.7 s at 0.02 s takes 35 steps; the five extra ones show that nothing follows the end.
    rt.StepFrames(40, 0.02f);
  }
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.size(), 35u);
}

TEST_F(TweenRunnerTest, DelayWaitsBeforeTheFirstUpdate) {
  Runtime rt;
  std::vector<float> values;
  int completed = -1;
  FloatTween tween = Recorded(0.0f, 1.0f, 0.2f, &values, &completed);
  tween.delay = 0.3f;
  TweenRunner::Float(tween);
  // Two steps reach 0.2 s of the 0.3 s delay, so no update is due yet.
  rt.StepFrames(2, 0.1f);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(TweenRunner::Count(), 1);  // waiting counts as running
  rt.StepFrames(3, 0.1f);
  ASSERT_EQ(values.size(), 3u);
  // Time past the delay is about 0, 0.1 and 0.2 s on frames 3, 4 and 5, which gives 0, 0.5 and 1.
  // The first two carry rounding from the step sums, but the end value is exact.
  EXPECT_NEAR(values[0], 0.0f, 1e-4f);  // the delay ends on frame 3
  EXPECT_NEAR(values[1], 0.5f, 1e-4f);
  EXPECT_EQ(values[2], 1.0f);
  EXPECT_EQ(completed, 5);
}

TEST_F(TweenRunnerTest, GameTimeFollowsTheTimeScaleAndUnscaledTimeDoesNot) {
  Runtime rt;
  std::vector<float> scaled, unscaled;
  int scaledDone = -1, unscaledDone = -1;
  TweenRunner::Float(Recorded(0.0f, 1.0f, 1.0f, &scaled, &scaledDone));
  FloatTween u = Recorded(0.0f, 1.0f, 1.0f, &unscaled, &unscaledDone);
  u.unscaledTime = true;
  TweenRunner::Float(u);
  rt.SetTimeScale(0.5f);
  // Four steps of 0.1 s are 0.2 s of game time at half speed and 0.4 s unscaled.
  rt.StepFrames(4, 0.1f);
  EXPECT_NEAR(scaled.back(), 0.2f, 1e-5f);
  EXPECT_NEAR(unscaled.back(), 0.4f, 1e-5f);
  rt.SetTimeScale(0.0f);  // paused: game time stands still
  // Six more steps finish the unscaled tween on frame 10, while the scaled one stays at 0.2.
  rt.StepFrames(6, 0.1f);
  EXPECT_NEAR(scaled.back(), 0.2f, 1e-5f);
  EXPECT_EQ(unscaledDone, 10);
  rt.SetTimeScale(0.5f);
  // The remaining 0.8 s of game time at 0.05 s per step needs 16 frames, hence completion on frame
  // 26.
  rt.StepFrames(16, 0.1f);
  EXPECT_EQ(scaledDone, 26);
  EXPECT_EQ(scaled.back(), 1.0f);
}

TEST_F(TweenRunnerTest, CancelStopsWithoutCompletionAlsoFromItsOwnUpdate) {
  Runtime rt;
  std::vector<float> a, b;
  int aDone = -1, bDone = -1;
  TweenHandle ha = TweenRunner::Float(Recorded(0.0f, 1.0f, 1.0f, &a, &aDone));
  FloatTween self = Recorded(0.0f, 1.0f, 0.1f, &b, &bDone);
  // Declared ahead of the callback, which captures it by reference, because the handle is known
  // only after Float returns.
  TweenHandle hb;
  self.onUpdate = [&](float v) {
    b.push_back(v);
    // The duration equals one step, so the first update is also the last one.
    TweenRunner::Cancel(hb);  // on its last update: the completion must not follow
  };
  hb = TweenRunner::Float(self);
  rt.StepFrames(3, 0.1f);
  TweenRunner::Cancel(ha);
  EXPECT_FALSE(TweenRunner::IsRunning(ha));
  rt.StepFrames(20, 0.1f);
  EXPECT_EQ(a.size(), 3u);
  EXPECT_EQ(aDone, -1);
  EXPECT_EQ(b, std::vector<float>{1.0f});
  EXPECT_EQ(bDone, -1);
  EXPECT_FALSE(TweenRunner::IsRunning(hb));
  TweenRunner::Cancel(ha);  // again, and an empty handle: ignored
  TweenRunner::Cancel({});
  EXPECT_FALSE(TweenRunner::IsRunning({}));
}

TEST_F(TweenRunnerTest, APausedTweenHoldsItsValueAndGoesOnWhereItStoppedWhenResumed) {
  Runtime rt;
  std::vector<float> values;
  int done = -1;
  TweenHandle h = TweenRunner::Float(Recorded(0.0f, 1.0f, 0.5f, &values, &done));
  // 0.125 is exact in binary, so the values can be compared for equality without a tolerance.
  rt.StepFrames(2, 0.125f);
  TweenRunner::SetPaused(h, true);
  rt.StepFrames(10, 0.125f);
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f}));
  EXPECT_TRUE(TweenRunner::IsRunning(h));
  TweenRunner::SetPaused(h, false);
  rt.StepFrames(2, 0.125f);
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  // Paused frames still count as frames: 2 before, 10 paused and 2 after make 14.
  EXPECT_EQ(done, 14);
  TweenRunner::SetPaused(h, true);  // finished: ignored
  TweenRunner::SetPaused({}, true);
}

TEST_F(TweenRunnerTest, TweenOfADestroyedOwnerStopsWithoutCallingBack) {
  Runtime rt;
  auto& owner = rt.CreateObject("Owner");
  auto& other = rt.CreateObject("Other");
  std::vector<float> owned, free;
  int ownedDone = -1, freeDone = -1;
  FloatTween t = Recorded(0.0f, 1.0f, 1.0f, &owned, &ownedDone);
  t.owner = &owner;
  TweenHandle h = TweenRunner::Float(t);
  FloatTween f = Recorded(0.0f, 1.0f, 1.0f, &free, &freeDone);
  // A second tween with a living owner shows that having an owner does not by itself stop a tween.
  f.owner = &other;
  TweenRunner::Float(f);
  rt.StepFrames(2, 0.1f);
  rt.Destroy(&owner);  // gone at the end of the next frame
  rt.Step(0.1f);
  // The owner was still alive when the third frame updated the tween, so that frame adds a value;
  // later ones do not.
  EXPECT_EQ(owned.size(), 3u);
  rt.StepFrames(10, 0.1f);
  EXPECT_EQ(owned.size(), 3u);
  EXPECT_EQ(ownedDone, -1);
  EXPECT_FALSE(TweenRunner::IsRunning(h));
  EXPECT_EQ(freeDone, 10);

  // An owner whose destruction has started starts nothing.
  auto& doomed = rt.CreateObject("Doomed");
  TweenHandle late{};
  // Starts as true so that the test fails if the OnDestroy callback never runs.
  bool lateStarted = true;
  doomed.AddComponent<coretest::Probe>("p", false).on["OnDestroy"] = [&](coretest::Probe& self) {
    // By the time OnDestroy runs, the owner no longer counts as alive, so Float returns an empty
    // handle.
    FloatTween t = Recorded(0.0f, 1.0f, 1.0f, &owned, &ownedDone);
    t.owner = &self.sceneObject();
    late = TweenRunner::Float(t);
    lateStarted = static_cast<bool>(late);
  };
  rt.DestroyImmediate(&doomed);
  EXPECT_FALSE(lateStarted);
  EXPECT_EQ(TweenRunner::Count(), 0);
}

TEST_F(TweenRunnerTest, OwnerDestroyedInsideTheLastUpdateGetsNoCompletion) {
  Runtime rt;
  auto& owner = rt.CreateObject("Owner");
  int done = -1;
  std::vector<float> values;
  // With zero duration the first update is the last, and it destroys the owner. The runner checks
  // the entry again after the update and so skips the completion.
  FloatTween t = Recorded(0.0f, 1.0f, 0.0f, &values, &done);
  t.owner = &owner;
  t.onUpdate = [&](float v) {
    values.push_back(v);
    Runtime::Current().DestroyImmediate(&owner);
  };
  TweenRunner::Float(t);
  rt.Step(0.02f);
  EXPECT_EQ(values, std::vector<float>{1.0f});  // zero duration: the end value on the first frame
  EXPECT_EQ(done, -1);
}

TEST_F(TweenRunnerTest, CallbacksMayChainTweensWhichStartOnTheNextFrame) {
  Runtime rt;
  FloatTween first;
  first.from = 0.0f;
  first.to = 1.0f;
  first.duration = 0.2f;
  first.onUpdate = [](float v) { Note("a " + std::to_string(v) + " @" + std::to_string(engine::Time::frameCount())); };
  first.onComplete = [] {
    Note("a done");
    TweenRunner::Float(5.0f, 6.0f, 0.1f, [](float v) {
      Note("b " + std::to_string(v) + " @" + std::to_string(engine::Time::frameCount()));
    });
  };
  TweenRunner::Float(first);
  rt.StepFrames(5, 0.1f);
  // The first tween ends on frame 2 and starts the second from its completion. That one advances
  // from frame 3, where a single 0.1 s step covers its whole duration, so its start value 5 is
  // never reported.
  EXPECT_EQ(Take(), (Lines{"a 0.500000 @1", "a 1.000000 @2", "a done", "b 6.000000 @3"}));
  EXPECT_EQ(TweenRunner::Count(), 0);
}

TEST_F(TweenRunnerTest, StartedInsideAFrameAdvancesFromTheNextFrame) {
  Runtime rt;
  auto& p = rt.CreateObject("P").AddComponent<coretest::Probe>("p", false);
  std::vector<float> values;
  int done = -1;
  // Start runs within the first frame, so the tween is created in frame 1 and must skip it. Frame
  // 2 then gives half and frame 3 the end.
  p.on["Start"] = [&](coretest::Probe&) { TweenRunner::Float(Recorded(0.0f, 1.0f, 0.2f, &values, &done)); };
  rt.Step(0.1f);
  EXPECT_TRUE(values.empty());
  rt.StepFrames(2, 0.1f);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(values[0], 0.5f, 1e-5f);
  EXPECT_EQ(done, 3);
}

TEST_F(TweenRunnerTest, EachRuntimeHasItsOwnRunner) {
  std::vector<float> values;
  int done = -1;
  {
    // The inner scope ends the runtime with the tween at 0.2 s of 1 s. The recording variables
    // live outside it, so a late callback would show up in them.
    Runtime rt;
    TweenRunner::Float(Recorded(0.0f, 1.0f, 1.0f, &values, &done));
    rt.StepFrames(2, 0.1f);
    EXPECT_EQ(TweenRunner::Count(), 1);
  }  // ends unfinished: nothing is called any more
  Runtime next;
  EXPECT_EQ(TweenRunner::Count(), 0);
  // Enough steps to finish the old tween had it moved to the new runtime; the count of values
  // stays at 2.
  next.StepFrames(20, 0.1f);
  EXPECT_EQ(values.size(), 2u);
  EXPECT_EQ(done, -1);
}

}  // namespace

// The scheduler package: segments, tags, kills, bound routines, scene loads and its own waits.
#include "platform/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include "engine/core/tests/Journal.h"

namespace {

using coretest::Note;
using coretest::Probe;
using coretest::Take;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::Runtime;
using engine::Time;
using platform::Scheduler;
using platform::Segment;
using Lines = std::vector<std::string>;

class SchedulerTest : public coretest::EngineTest {};

std::string Now() { return std::to_string(Time::frameCount()); }

// Never ends by itself. It notes a line as soon as it is started and one more each time it is
// resumed, so the frame numbers in the journal show exactly when the scheduler stepped it.
Routine Ticks(std::string name) {
  for (;;) {
    Note(name + "@" + Now());
    co_await Scheduler::WaitForOneFrame();
  }
}

// Needs one resume to finish; a missing ":end" line means it was stopped while waiting.
Routine Once(std::string name) {
  Note(name + ":begin");
  co_await NextFrame{};
  Note(name + ":end");
}

Routine WaitThenNote(float seconds) {
  co_await Scheduler::WaitForSeconds(seconds);
  Note("waited@" + Now());
}

// Kills everything from inside a running routine. KillAll counts the caller too, yet the caller
// keeps running until its next co_await, which is why it can still note the count and start the
// survivor.
Routine Killer() {
  co_await NextFrame{};
  Note("killed " + std::to_string(Scheduler::KillAll()));
  Scheduler::Run(Ticks("survivor"));  // started after the kill: keeps running
  co_await NextFrame{};
  Note("killer goes on");  // never: the killer was stopped by its own kill
}

TEST_F(SchedulerTest, UpdateSegmentResumesOncePerFrameAfterEngineRoutinesAndDelayedCalls) {
  Runtime rt;
  auto& p = rt.CreateObject("P").AddComponent<Probe>("p");
  p.on["Start"] = [](Probe& self) {
    self.StartRoutine(self.Loop("engine"));
    self.Invoke("Call", 0.0f, [] { Note("invoke"); });
  };
  // Drops the lines written while the probe was being created, so that the next check sees the
  // scheduler's line alone.
  Take();
  RoutineHandle h = Scheduler::Run(Ticks("sched"));  // runs at once up to its first wait
  EXPECT_EQ(Take(), (Lines{"sched@0"}));
  EXPECT_TRUE(Scheduler::IsRunning(h));
  rt.StepFrames(2, 0.02f);
  // In the first frame the engine routine notes its line during Start, where it was started. From
  // the second frame on it resumes after Update, followed by the delayed call and then the
  // scheduler, all before LateUpdate.
  EXPECT_EQ(Take(), (Lines{"p:Start", "p:engine", "p:Update", "sched@1", "p:LateUpdate", "p:OnGui",  //
                           "p:Update", "p:engine", "invoke", "sched@2", "p:LateUpdate", "p:OnGui"}));
  Scheduler::Kill(h);
  EXPECT_FALSE(Scheduler::IsRunning(h));
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"p:Update", "p:engine", "p:LateUpdate", "p:OnGui"}));
}

TEST_F(SchedulerTest, SlowSegmentStepsOnlyAfterAnIntervalOfRealTime) {
  Runtime rt;
  Scheduler::Run(Ticks("slow"), Segment::SlowUpdate);
  Scheduler::Run(Ticks("fast"), Segment::Update);
  rt.SetTimeScale(0.0f);  // real time drives the slow segment
  rt.StepFrames(10, 0.05f);
  Lines slow, fast;
  // rfind with position 0 tests whether the line starts with "slow".
  for (auto& line : Take()) (line.rfind("slow", 0) == 0 ? slow : fast).push_back(line);
  // 1/7 s between steps: every third frame of 0.05 s.
  EXPECT_EQ(slow, (Lines{"slow@0", "slow@3", "slow@6", "slow@9"}));
  // One line at the start plus one for each of the ten frames. A time scale of zero does not hold
  // back a routine that waits for frames.
  EXPECT_EQ(fast.size(), 11u);
}

TEST_F(SchedulerTest, KillTagStopsOnlyRoutinesWithThatTag) {
  Runtime rt;
  Scheduler::Run(Ticks("a1"), Segment::Update, "hud");
  Scheduler::Run(Ticks("a2"), Segment::Update, "hud");
  RoutineHandle b = Scheduler::Run(Ticks("b"), Segment::Update, "level");
  EXPECT_EQ(b.Tag(), "level");
  Take();
  EXPECT_EQ(Scheduler::KillTag("hud"), 2);
  EXPECT_EQ(Scheduler::KillTag("nothing"), 0);
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"b@1"}));
  EXPECT_EQ(Scheduler::Count(), 1);
}

TEST_F(SchedulerTest, KillAllStopsEveryRoutineButThoseStartedAfterTheKill) {
  Runtime rt;
  Scheduler::Run(Ticks("victim"));
  Scheduler::Run(Killer());
  Take();
  rt.StepFrames(3, 0.02f);
  // The kill counts victim and killer, hence 2. The survivor runs to its first wait at once,
  // inside frame 1, and is not stepped a second time in that frame.
  EXPECT_EQ(Take(), (Lines{"victim@1", "killed 2", "survivor@1", "survivor@2", "survivor@3"}));
  EXPECT_EQ(Scheduler::Count(), 1);

  EXPECT_EQ(Scheduler::KillAll(), 1);
  Scheduler::Run(Ticks("fresh"));
  rt.Step(0.02f);
  // The frame counter stands at 3 when the routine is started, so its first line carries 3 before
  // any further step.
  EXPECT_EQ(Take(), (Lines{"fresh@3", "fresh@4"}));
}

// A platform service's answer is not the game's routine: the game's kills before a scene load
// leave it running, after the game's routines of the frame; Count and Kill by handle still see it.
TEST_F(SchedulerTest, DeliveriesOutliveTheGamesKillsAndRunAfterItsRoutines) {
  Runtime rt;
  RoutineHandle answer = Scheduler::Deliver(Once("answer"));
  Scheduler::Run(Ticks("game"), Segment::Update, "level");
  EXPECT_EQ(Scheduler::Count(), 2);
  Take();
  EXPECT_EQ(Scheduler::KillTag("level"), 1);
  Scheduler::Run(Ticks("game"), Segment::Update, "level");
  EXPECT_EQ(Scheduler::KillAll(), 1);  // the game's routine alone
  EXPECT_TRUE(Scheduler::IsRunning(answer));
  Scheduler::Run(Ticks("fresh"));
  Take();
  rt.Step(0.02f);
  // The answer was started first but resumes last, because the deliveries have their own runner,
  // stepped after the game's.
  EXPECT_EQ(Take(), (Lines{"fresh@1", "answer:end"}));
  EXPECT_FALSE(Scheduler::IsRunning(answer));
  EXPECT_EQ(Scheduler::Count(), 1);

  RoutineHandle dropped = Scheduler::Deliver(Once("dropped"));
  Scheduler::Kill(dropped);
  rt.Step(0.02f);
  // Starting the delivery already ran it to its first wait, so ":begin" is noted; the kill by
  // handle prevents ":end".
  EXPECT_EQ(Take(), (Lines{"dropped:begin", "fresh@2"}));
}

TEST_F(SchedulerTest, BoundRoutineEndsWhenItsObjectNoLongerExistsButNotWhenItIsDeactivated) {
  Runtime rt;
  auto& o = rt.CreateObject("Bound");
  RoutineHandle h = Scheduler::RunBound(Ticks("bound"), o);
  Scheduler::Run(Ticks("free"));
  rt.Step(0.02f);
  o.SetActive(false);
  rt.Step(0.02f);
  rt.Destroy(&o);  // gone at the end of the next frame
  rt.StepFrames(2, 0.02f);
  // Deactivating the object after frame 1 changes nothing: the bound routine still runs in frame
  // 2. Destroy is called after frame 2 and takes effect at the end of frame 3, so bound@3 is its
  // last line and frame 4 has the free routine alone.
  EXPECT_EQ(Take(), (Lines{"bound@0", "free@0", "bound@1", "free@1", "bound@2", "free@2", "bound@3", "free@3",
                           "free@4"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(SchedulerTest, BindingToAnObjectWhoseDestructionStartedIsRefused) {
  Runtime rt;
  auto& o = rt.CreateObject("Dying");
  auto& p = o.AddComponent<Probe>("p", false);
  RoutineHandle h;
  // OnDestroy runs when the object no longer counts as alive, so RunBound refuses it.
  p.on["OnDestroy"] = [&h](Probe& self) { h = Scheduler::RunBound(Ticks("late"), self.sceneObject()); };
  rt.DestroyImmediate(&o);
  EXPECT_FALSE(h.IsValid());
  // No "late@0" here: Ticks would have noted it immediately had the routine been started.
  EXPECT_EQ(Take(), (Lines{"p:Awake", "p:OnEnable", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(SchedulerTest, UnboundRoutinesSurviveASingleSceneLoadAndBoundOnesEndWithTheirScene) {
  engine::SceneRegistry::Register("Menu", [] { engine::SceneObject::Create("MenuObject"); });
  engine::SceneRegistry::Register("Town", [] {});
  Runtime rt;
  rt.SetBuildScenes({"Menu", "Town"});
  rt.Boot();
  Scheduler::Run(Ticks("free"));
  Scheduler::RunBound(Ticks("bound"), *rt.FindByName("MenuObject"));
  rt.LoadScene("Town");
  rt.StepFrames(2, 0.02f);
  // The load is requested before frame 1, but the old scene lasts through that frame's routines,
  // so bound@1 still appears. By frame 2 the Menu object is gone and its routine with it.
  EXPECT_EQ(Take(), (Lines{"free@0", "bound@0", "free@1", "bound@1", "free@2"}));
}

TEST_F(SchedulerTest, OwnWaitUsesGameTimeInTheUpdateSegmentAndRealTimeInTheSlowOne) {
  struct Case {
    const char* name;
    Segment segment;
    float timeScale;
    int waitedAt;  // frame, at 0.25 s per frame, of a 1 s wait
  };
  // At 0.25 s per frame a 1 s wait takes 4 frames at normal speed and 8 at half speed, where each
  // frame adds 0.125 s of game time. Paused game time never arrives, marked by -1. In the slow
  // segment each frame exceeds 1/7 s, so every frame is a slow step and the wait ends at frame 4
  // even when paused.
  const Case cases[] = {
      {"update segment, normal speed", Segment::Update, 1.0f, 4},
      {"update segment, half speed", Segment::Update, 0.5f, 8},
      {"update segment, paused", Segment::Update, 0.0f, -1},
      {"slow segment, paused", Segment::SlowUpdate, 0.0f, 4},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Take();
    // A new runtime per case restarts the frame count at 0, which the expected frame numbers rely
    // on.
    Runtime rt;
    rt.SetTimeScale(tc.timeScale);
    Scheduler::Run(WaitThenNote(1.0f), tc.segment);
    rt.StepFrames(12, 0.25f);
    Lines expected;
    if (tc.waitedAt > 0) expected.push_back("waited@" + std::to_string(tc.waitedAt));
    EXPECT_EQ(Take(), expected);
  }
}

TEST_F(SchedulerTest, AwaitedRoutineRunsInTheSameSegmentAndTheCallerGoesOnWhenItEnds) {
  Runtime rt;
  auto parent = []() -> Routine {
    Note("parent:begin");
    co_await Once("child");
    Note("parent:end@" + Now());
  };
  RoutineHandle h = Scheduler::Run(parent(), Segment::Update, "tagged");
  rt.StepFrames(2, 0.02f);
  // The child starts within the parent's own start, before any frame. When it ends in frame 1 the
  // parent goes on in that same frame, without waiting for another.
  EXPECT_EQ(Take(), (Lines{"parent:begin", "child:begin", "child:end", "parent:end@1"}));
  EXPECT_FALSE(h.IsRunning());
}

}  // namespace

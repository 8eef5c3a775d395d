// Engine-runner routines and delayed calls: waits, nesting, stopping, and their owner's end.
#include <gtest/gtest.h>

#include "Journal.h"

namespace coretest {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::Runtime;
using engine::Time;
using Lines = std::vector<std::string>;

// Starts coroutines on component hosts, steps the runtime a frame at a time and compares the
// journal with the exact lines expected. A routine runs inside StartRoutine up to its first wait;
// later the runner resumes it after Update and before LateUpdate, once its wait has ended. The
// helper coroutines note their beginning, their resumes and the release of their frame, so order
// and clean-up can be read from the journal. Take() empties the journal, so tests call it after
// their setup to drop the Awake and OnEnable lines. Stopping, deactivation, destruction and
// exceptions are checked by which lines no longer appear.
class Routines : public EngineTest {
 protected:
  // "frame N" opens every frame in the journal, so each line shows when it happened.
  void MarkFrames(Runtime& rt) {
    // The hook's phase comes before Start and Update, so the marker precedes the other lines of
    // its frame.
    rt.AddPhaseHook(engine::FramePhase::Physics, [] { Note("frame " + std::to_string(Time::frameCount())); });
  }
};

std::string Now() { return std::to_string(Time::frameCount()); }

// Notes when its frame is released, so a stopped routine shows that it was cleaned up.
struct FrameGuard {
  std::string name;
  ~FrameGuard() { Note(name + ":freed"); }
};

// The name is taken by value so that the coroutine frame owns it; a reference to the caller's
// temporary would dangle after the first wait. With a count of 0 the routine ends without waiting.
Routine Steps(std::string name, int count) {
  // Exists only once the body has begun, so a routine that is refused before it starts notes no
  // "freed" line.
  FrameGuard guard{name};
  Note(name + ":begin");
  for (int i = 1; i <= count; ++i) {
    co_await NextFrame{};
    Note(name + ":" + std::to_string(i));
  }
}

template <class Wait>
Routine After(Wait wait) {
  co_await wait;
  Note("resumed@" + Now());
}

// Waits first, so the exception is thrown when the runner resumes the routine and not inside
// StartRoutine.
Routine Throws() {
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

Routine Parent(std::string name) {
  Note(name + ":begin");
  // The child starts within the same resume, so its begin line follows the parent's directly.
  co_await Steps("child", 2);
  Note(name + ":after child");
  co_await Steps("quick", 0);  // ends at once: no wait at all
  Note(name + ":end");
}

Routine AwaitHandle(RoutineHandle other) {
  co_await other;
  Note("waiter:resumed");
}

TEST_F(Routines, RunSynchronouslyToTheFirstWaitThenResumeOncePerFrameAfterUpdate) {
  Runtime rt;
  MarkFrames(rt);
  auto& p = rt.CreateObject("Host").AddComponent<Probe>("p");
  RoutineHandle handle;
  p.on["Update"] = [&](Probe& self) {
    // Start the routine in the first frame only; Update runs in all four.
    if (Time::frameCount() == 1) {
      handle = self.StartRoutine(Steps("r", 2));
      Note("started");
    }
  };
  Take();
  rt.StepFrames(4, 0.02f);
  // r starts during frame 1's Update, yet its first resume is in frame 2: NextFrame is not
  // satisfied by the tick that follows later in the same frame.
  EXPECT_EQ(Take(), (Lines{"frame 1", "p:Start", "p:Update", "r:begin", "started", "p:LateUpdate", "p:OnGui",
                           "frame 2", "p:Update", "r:1", "p:LateUpdate", "p:OnGui",  //
                           "frame 3", "p:Update", "r:2", "r:freed", "p:LateUpdate", "p:OnGui",  //
                           "frame 4", "p:Update", "p:LateUpdate", "p:OnGui"}));
  // A handle stays valid after its routine has ended; only IsRunning changes.
  EXPECT_TRUE(handle.IsValid());
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, WaitsEndWhenTheirClockSaysSo) {
  struct Case {
    const char* name;
    // A factory, because each routine is made after its case's own Runtime exists.
    std::function<Routine()> make;
    std::function<void(Runtime&, int)> beforeFrame;  // gets the number of the frame about to run
    int resumedAt;
  };
  bool flag = false;
  // Frames last 0.25 s, so one second is reached in frame 4. At half speed a frame adds 0.125 s,
  // which takes 8 frames. With the scale at 0 for frames 1 to 4, the second is gathered in frames
  // 5 to 8. These steps are exact in binary, so no rounding shifts the frame.
  const Case cases[] = {
      {"game seconds", [] { return After(engine::WaitForSeconds(1.0f)); }, nullptr, 4},
      {"zero seconds still wait for the next frame", [] { return After(engine::WaitForSeconds(0.0f)); }, nullptr, 1},
      {"game seconds frozen while the time scale is 0", [] { return After(engine::WaitForSeconds(1.0f)); },
       [](Runtime& rt, int frame) { rt.SetTimeScale(frame <= 4 ? 0.0f : 1.0f); }, 8},
      {"game seconds at half speed", [] { return After(engine::WaitForSeconds(1.0f)); },
       [](Runtime& rt, int) { rt.SetTimeScale(0.5f); }, 8},
      {"real seconds ignore the time scale", [] { return After(engine::WaitForSecondsRealtime(1.0f)); },
       [](Runtime& rt, int) { rt.SetTimeScale(0.0f); }, 4},
      {"real seconds spent without frames", [] { return After(engine::WaitForSecondsRealtime(5.0f)); },
       [](Runtime& rt, int frame) {
         // Five real seconds pass between frames 1 and 2, so the wait is already over when frame 2
         // tests it.
         if (frame == 2) rt.AdvanceRealTime(5.0);
       },
       2},
      {"until a condition", [&flag] { return After(engine::WaitUntil([&flag] { return flag; })); },
       [&flag](Runtime&, int frame) { flag = frame >= 3; }, 3},
      {"while a condition", [&flag] { return After(engine::WaitWhile([&flag] { return !flag; })); },
       [&flag](Runtime&, int frame) { flag = frame >= 5; }, 5},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Shared by the two condition cases, and the first leaves it true.
    flag = false;
    // Drops anything noted while the previous case's runtime was torn down.
    Take();
    Runtime rt;
    auto& host = rt.CreateObject("Host").AddComponent<Probe>("host", false);
    Take();
    host.StartRoutine(tc.make());
    // Ten frames go past the latest expected resume, 8, so a second resume or a late one would
    // show up too.
    for (int frame = 1; frame <= 10; ++frame) {
      if (tc.beforeFrame) tc.beforeFrame(rt, frame);
      rt.Step(0.25f);
    }
    Lines expected{"host:Start", "resumed@" + std::to_string(tc.resumedAt)};
    EXPECT_EQ(Take(), expected);
  }
}

TEST_F(Routines, AwaitingAnotherRoutineRunsItAndGoesOnInTheFrameItEnds) {
  Runtime rt;
  MarkFrames(rt);
  auto& host = rt.CreateObject("Host").AddComponent<Probe>("host", false);
  Take();
  host.StartRoutine(Parent("parent"));
  rt.StepFrames(3, 0.02f);
  // In frame 2 the child's end, the whole of quick and the parent's end fall in one tick, so frame
  // 3 stays empty.
  EXPECT_EQ(Take(), (Lines{"parent:begin", "child:begin", "frame 1", "host:Start", "child:1", "frame 2", "child:2",
                           "child:freed", "parent:after child", "quick:begin", "quick:freed", "parent:end",
                           "frame 3"}));
}

TEST_F(Routines, AwaitingAHandleWaitsUntilThatRoutineEndsOrIsStopped) {
  Runtime rt;
  MarkFrames(rt);
  auto& host = rt.CreateObject("Host").AddComponent<Probe>("host", false);
  Take();
  RoutineHandle longOne = host.StartRoutine(Steps("long", 5));
  host.StartRoutine(AwaitHandle(longOne));
  rt.Step(0.02f);
  // Stopping between frames releases the routine's frame at once, so "long:freed" comes before
  // "frame 2". The waiter is not resumed by the stop itself but by the next tick.
  host.StopRoutine(longOne);
  rt.StepFrames(2, 0.02f);
  EXPECT_EQ(Take(), (Lines{"long:begin", "frame 1", "host:Start", "long:1", "long:freed", "frame 2",
                           "waiter:resumed", "frame 3"}));
}

TEST_F(Routines, StoppingByHandleOrAllOfAComponentEndsOnlyThoseRoutines) {
  Runtime rt;
  auto& a = rt.CreateObject("A").AddComponent<Probe>("a", false);
  auto& b = rt.CreateObject("B").AddComponent<Probe>("b", false);
  RoutineHandle a1 = a.StartRoutine(a.Loop("a1"));
  RoutineHandle a2 = a.StartRoutine(a.Loop("a2"));
  RoutineHandle b1 = b.StartRoutine(b.Loop("b1"));
  // Gets Start and the loops' first lines out of the way, so the checks below see a single frame's
  // worth.
  rt.Step(0.02f);
  Take();

  b.StopRoutine(a1);  // not b's routine: ignored
  EXPECT_TRUE(a1.IsRunning());
  a.StopRoutine(a1);
  EXPECT_FALSE(a1.IsRunning());
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"a:a2", "b:b1"}));
  a.StopAllRoutines();
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"b:b1"}));
  EXPECT_FALSE(a2.IsRunning());
  EXPECT_TRUE(b1.IsRunning());
  // StopAllRoutines leaves nothing of a's in the runner, while b's loop is still counted.
  EXPECT_EQ(rt.routines().CountOwnedBy(&a), 0);
  EXPECT_EQ(rt.routines().CountOwnedBy(&b), 1);
}

TEST_F(Routines, RoutinesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
  struct Case {
    const char* name;
    std::function<void(Runtime&, engine::SceneObject&)> end;
    // Number of the last step the routine reaches. Ended between frames 1 and 2, it stays at 1. A
    // deferred destroy happens after frame 2's routine tick, so r:2 still runs.
    int lastStep;  // a deferred destroy lets the routine run once more in that frame
  };
  const Case cases[] = {
      {"object deactivated", [](Runtime&, engine::SceneObject& o) { o.SetActive(false); }, 1},
      {"parent deactivated",
       [](Runtime&, engine::SceneObject& o) { o.transform().parent()->sceneObject().SetActive(false); }, 1},
      {"object destroyed at once", [](Runtime& rt, engine::SceneObject& o) { rt.DestroyImmediate(&o); }, 1},
      {"object destroyed at the end of the frame", [](Runtime& rt, engine::SceneObject& o) { rt.Destroy(&o); }, 2},
      {"component destroyed at the end of the frame",
       [](Runtime& rt, engine::SceneObject& o) { rt.Destroy(o.GetComponent<Marker>()); }, 2},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Runtime rt;
    auto& parent = rt.CreateObject("Parent");
    auto& o = rt.CreateObject("O");
    o.transform().SetParent(&parent.transform());
    auto& host = o.AddComponent<Marker>("host");
    engine::Ref<engine::SceneObject> object(o);  // o itself may be released by the end of a frame
    Take();
    RoutineHandle h = host.StartRoutine(Steps("r", 100));
    rt.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"r:begin", "host:Start", "r:1"}));
    tc.end(rt, o);
    // Two frames, so that a routine surviving a deferred destroy would get to r:3 and fail the
    // check below.
    rt.StepFrames(2, 0.02f);
    Lines journal = Take();
    auto has = [&](const std::string& line) { return std::find(journal.begin(), journal.end(), line) != journal.end(); };
    EXPECT_TRUE(has("r:freed"));
    // With a last step of 1, r:1 was already taken from the journal above, so there is nothing to
    // look for.
    if (tc.lastStep > 1) {
      EXPECT_TRUE(has("r:" + std::to_string(tc.lastStep)));
    }
    EXPECT_FALSE(has("r:" + std::to_string(tc.lastStep + 1)));
    EXPECT_FALSE(h.IsRunning());
    // Only the two deactivation cases get here: a destroyed object leaves the reference empty, and
    // destroying just the component leaves the object active.
    if (object && !object->activeInHierarchy()) {
      object->SetActive(true);  // coming back does not revive the routine
      // One of the two SetActive calls changes something in each case, depending on which object
      // was switched off.
      parent.SetActive(true);
      rt.Step(0.02f);
      // Neither a second Start nor any line from r appears.
      EXPECT_EQ(Take(), (Lines{"host:OnEnable"}));
    }
  }
}

TEST_F(Routines, StartOnAnInactiveObjectIsRefusedWithAnError) {
  Runtime rt;
  auto& o = rt.CreateObject("Sleeper");
  auto& host = o.AddComponent<Probe>("host", false);
  o.SetActive(false);
  LogCapture log;
  // The coroutine object is made, but its body never begins, so neither "r:begin" nor "r:freed" is
  // noted.
  RoutineHandle h = host.StartRoutine(Steps("r", 1));
  EXPECT_FALSE(h.IsValid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine couldn't be started because the object 'Sleeper' is inactive!"));
  // The refused routine never ran.
  EXPECT_EQ(Take(), (Lines{"host:Awake", "host:OnEnable", "host:OnDisable"}));
}

TEST_F(Routines, ExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
  Runtime rt;
  auto& host = rt.CreateObject("Host").AddComponent<Probe>("host", false);
  LogCapture log;
  RoutineHandle bad = host.StartRoutine(Throws());
  RoutineHandle good = host.StartRoutine(host.Loop("good"));
  // The first frame raises the exception; the second shows that the other routine goes on.
  rt.StepFrames(2, 0.02f);
  EXPECT_EQ(log.Texts(LogLevel::Error), (Lines{"Exception in routine: boom"}));
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_TRUE(good.IsRunning());
  // Three "good" lines: one from inside StartRoutine, before host's Start, and one for each of the
  // two frames.
  EXPECT_EQ(Take(), (Lines{"host:Awake", "host:OnEnable", "host:good", "host:Start", "host:good", "host:good"}));
}

TEST_F(Routines, InvokeCallsAfterGameSecondsAndIsCancelledWithTheComponent) {
  Runtime rt;
  MarkFrames(rt);
  auto& a = rt.CreateObject("A").AddComponent<Probe>("a", false);
  auto& b = rt.CreateObject("B").AddComponent<Probe>("b", false);
  // Due at 0.5 s of game time, which is frame 2 with steps of 0.25 s.
  a.Invoke("Fire", 0.5f, [] { Note("fire"); });
  a.Invoke("Cancelled", 0.25f, [] { Note("cancelled"); });
  a.Invoke("Frozen", 1.0f, [] { Note("frozen"); });
  b.Invoke("Gone", 0.25f, [] { Note("gone"); });
  EXPECT_TRUE(a.IsInvoking("Fire"));
  a.CancelInvoke("Cancelled");
  EXPECT_FALSE(a.IsInvoking("Cancelled"));
  // Destroying the owner drops its pending call, so "gone" never appears.
  rt.DestroyImmediate(&b.sceneObject());
  Take();

  rt.StepFrames(2, 0.25f);
  EXPECT_EQ(Take(), (Lines{"frame 1", "a:Start", "frame 2", "fire"}));
  EXPECT_FALSE(a.IsInvoking("Fire"));
  rt.SetTimeScale(0.0f);  // game time stops: the one-second call waits
  // Game time stands at 0.5 s throughout these four frames. Frames 7 and 8 add the missing 0.5 s,
  // and the call fires in frame 8.
  rt.StepFrames(4, 0.25f);
  EXPECT_EQ(Take(), (Lines{"frame 3", "frame 4", "frame 5", "frame 6"}));
  rt.SetTimeScale(1.0f);
  rt.StepFrames(2, 0.25f);
  EXPECT_EQ(Take(), (Lines{"frame 7", "frame 8", "frozen"}));

  a.Invoke("One", 0.25f, [] { Note("one"); });
  a.Invoke("Two", 0.25f, [] { Note("two"); });
  // Without a name it cancels both pending calls, which would otherwise have been due in frame 9.
  a.CancelInvoke();
  rt.Step(0.25f);
  EXPECT_EQ(Take(), (Lines{"frame 9"}));
}

}  // namespace
}  // namespace coretest

namespace coretest {
namespace {

// Each routine notes its name whenever it goes on; the waits differ, so the runner's list holds
// routines of every kind side by side.
Routine NoteEach(std::string name, std::function<engine::WaitFor()> wait, int steps) {
  for (int i = 0; i < steps; ++i) {
    // The wait is made afresh in each round, so a time limit counts from the moment of the last
    // resume.
    auto next = wait();
    co_await next;
    Note(name + "@" + Now());
  }
}

TEST_F(Routines, RoutinesWhoseWaitsEndInTheSameTickGoOnInTheOrderTheyStarted) {
  Runtime rt;
  auto& host = rt.CreateObject("Host").AddComponent<Probe>("host", false);
  bool open = false;
  auto frameWait = [] { return engine::WaitFor(nullptr, true); };
  // The deadline is absolute: 0.5 s from time 0 ends in frame 2, and the next one, made there,
  // ends at 1.0 s in frame 4.
  auto gameTime = [] { return engine::WaitFor::GameTimeReached(Time::timeAsDouble() + 0.5); };
  auto realTime = [] { return engine::WaitFor::RealTimeReached(Time::realtimeSinceStartupAsDouble() + 0.5); };
  auto gate = [&open] { return engine::WaitFor([&open] { return open; }, true); };
  host.StartRoutine(NoteEach("frame", frameWait, 3));
  host.StartRoutine(NoteEach("game", gameTime, 2));
  RoutineHandle stopped = host.StartRoutine(NoteEach("stopped", frameWait, 3));
  host.StartRoutine(NoteEach("gate", gate, 2));
  host.StartRoutine(NoteEach("real", realTime, 2));
  Take();
  rt.Step(0.25f);
  // Removes an entry from the middle of the list; those after it must keep their order.
  host.StopRoutine(stopped);
  rt.Step(0.25f);
  open = true;
  rt.StepFrames(2, 0.25f);
  // Within a frame the lines follow the order of the StartRoutine calls, whatever the kind of
  // wait. In frame 4 a time wait, a condition and a real-time wait end together and go on as game,
  // gate, real. The gate opens before frame 3 and still takes one frame per round.
  EXPECT_EQ(Take(), (Lines{"host:Start", "frame@1", "stopped@1",  //
                           "frame@2", "game@2", "real@2",         //
                           "frame@3", "gate@3",                   //
                           "game@4", "gate@4", "real@4"}));
}

// What the thread's current routine is, as seen from inside a routine, from a wait's test and
// from the frame's later callbacks.
std::string CurrentSeenAs(const RoutineHandle& self) {
  // Compares addresses only, so a null current routine gives "none" without being dereferenced.
  const auto* current = engine::detail::CurrentRoutine();
  return !current ? "none" : current == self.State().get() ? "self" : "other";
}

// Takes a pointer because the handle is assigned only when StartRoutine returns, after the body
// has run to its first wait. The handle must outlive the routine.
Routine NotesWhoIsCurrent(std::string name, const RoutineHandle* self) {
  for (int i = 0; i < 2; ++i) {
    // Waiting before the first look at *self ensures the caller has stored the handle by then.
    co_await NextFrame{};
    Note(name + " sees " + CurrentSeenAs(*self));
  }
}

TEST_F(Routines, OnlyTheRoutineBeingResumedCountsAsCurrent) {
  Runtime rt;
  auto& host = rt.CreateObject("Host").AddComponent<Probe>("host", false);
  RoutineHandle a, b, waiter;
  a = host.StartRoutine(NotesWhoIsCurrent("a", &a));
  b = host.StartRoutine(NotesWhoIsCurrent("b", &b));
  // After plain frame waits, the next routine's wait test runs outside every routine.
  auto test = [&waiter] {
    Note("test sees " + CurrentSeenAs(waiter));
    return true;
  };
  waiter = host.StartRoutine(After(engine::WaitUntil(test)));
  // The hook still runs although the probe was created with false, which only keeps its own
  // per-frame lines out of the journal.
  host.on["LateUpdate"] = [&b](Probe&) { Note("late update sees " + CurrentSeenAs(b)); };
  Take();
  rt.StepFrames(2, 0.02f);
  // "test sees none" although a and b were resumed just before it in the same tick: the current
  // routine is cleared between resumes. The waiter has ended by frame 2, so no test runs there.
  EXPECT_EQ(Take(), (Lines{"host:Start", "a sees self", "b sees self", "test sees none", "resumed@1",
                           "late update sees none",
                           "a sees self", "b sees self", "late update sees none"}));
  EXPECT_EQ(engine::detail::CurrentRoutine(), nullptr);
}

Routine StopsAnotherAtOnce(RoutineHandle* other) {
  Note("stopper:begin");
  // Goes through the runner directly, while the calling routine is itself still being started.
  Runtime::Current().routines().Stop(*other);  // outside a tick: the list is purged at once
  co_await NextFrame{};
  Note("stopper@" + Now());
  co_await NextFrame{};
  Note("stopper@" + Now());
}

TEST_F(Routines, ARoutineThatStopsAnotherWhileStartingOutsideATickKeepsItsOwnPlace) {
  Runtime rt;
  auto& host = rt.CreateObject("Host").AddComponent<Probe>("host", false);
  RoutineHandle first = host.StartRoutine(Steps("first", 1));
  rt.Step(0.02f);  // `first` ends: its place is purged
  RoutineHandle victim = host.StartRoutine(Steps("victim", 5));
  host.StartRoutine(Steps("before", 5));
  Take();
  // Removes victim from ahead of both `before` and the routine now starting, so the places behind
  // it shift during the start.
  host.StartRoutine(StopsAnotherAtOnce(&victim));
  EXPECT_FALSE(victim.IsRunning());
  rt.StepFrames(2, 0.02f);
  // The stopper keeps its place behind `before` in both frames. Its first resume is in frame 2,
  // because frame 1 was spent on `first`.
  EXPECT_EQ(Take(), (Lines{"stopper:begin", "victim:freed", "before:1", "stopper@2", "before:2", "stopper@3"}));
  // Only `before` is left, with two of its five steps done.
  EXPECT_EQ(rt.routines().Count(), 1);
}

}  // namespace
}  // namespace coretest

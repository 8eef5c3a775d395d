// Multicast events, the log and its sinks, the main-thread dispatcher, wait handles and threads.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>

#include "Journal.h"
#include "engine/core/MainThread.h"
#include "engine/core/Threads.h"

namespace coretest {
namespace {

using engine::Event;
using engine::LogCapture;
using engine::LogLevel;
using engine::Runtime;
using Lines = std::vector<std::string>;

// Exercises events, the log and thread helpers one service at a time, mostly by gathering strings
// in a list and comparing the whole list, so order, omissions and extra calls all show up. The log
// is reached through static functions whose switches are shared by every test in the process, so a
// test that turns one puts it back. Work done on another thread is joined before its results are
// read.
class Events : public EngineTest {};

TEST_F(Events, HandlersRunInSubscriptionOrderAndChangesWhileRaisingAreSafe) {
  Event<int> e;
  Lines seen;
  engine::EventToken second = 0, third = 0, late = 0;
  e.Add([&](int v) { seen.push_back("first " + std::to_string(v)); });
  // `second` is captured by reference because its token is assigned only once Add has returned; by
  // the time Raise runs the handler, the variable holds the real value.
  second = e.Add([&](int v) {
    seen.push_back("second " + std::to_string(v));
    e.Remove(second);  // removes itself
    e.Remove(third);   // and one that has not run yet in this raise
    if (!late) late = e.Add([&](int x) { seen.push_back("late " + std::to_string(x)); });
  });
  third = e.Add([&](int v) { seen.push_back("third " + std::to_string(v)); });
  e.Add([&](int v) { seen.push_back("fourth " + std::to_string(v)); });

  e.Raise(1);
  // Added during the raise: from the next raise on.
  EXPECT_EQ(seen, (Lines{"first 1", "second 1", "fourth 1"}));
  seen.clear();
  e(2);
  EXPECT_EQ(seen, (Lines{"first 2", "fourth 2", "late 2"}));
  // The first raise already took this handler out, so a second removal finds nothing and returns
  // false.
  EXPECT_FALSE(e.Remove(third));
  // Five handlers were added in all; without `second` and `third`, the ones left are `first`,
  // `fourth` and `late`.
  EXPECT_EQ(e.Count(), 3u);
}

TEST_F(Events, RemoveOwnerDropsEveryHandlerOfThatSubscriber) {
  Event<> e;
  Lines seen;
  // Only the addresses matter here: they act as owner keys for the handlers, and the numbers are
  // not used.
  int hud = 0, ai = 0;
  e.Add([&] { seen.push_back("hud 1"); }, &hud);
  e.Add([&] { seen.push_back("ai"); }, &ai);
  e.Add([&] { seen.push_back("hud 2"); }, &hud);
  e.Add([&] { seen.push_back("anonymous"); });
  EXPECT_TRUE(e.RemoveOwner(&hud));
  EXPECT_FALSE(e.RemoveOwner(nullptr));  // anonymous handlers are never removed by owner
  e.Raise();
  EXPECT_EQ(seen, (Lines{"ai", "anonymous"}));
  e.Clear();
  EXPECT_TRUE(e.Empty());
}

TEST_F(Events, HandlerRemovedByAnotherDuringARaiseIsNotCalledLater) {
  Event<> e;
  Lines seen;
  int owner = 0;
  e.Add([&] {
    seen.push_back("a");
    e.RemoveOwner(&owner);
  });
  e.Add([&] { seen.push_back("b"); }, &owner);
  e.Raise();
  // In this raise the first handler calls RemoveOwner for an owner that has no handlers left,
  // which must do no harm.
  e.Raise();
  EXPECT_EQ(seen, (Lines{"a", "a"}));
}

class Logging : public EngineTest {};

TEST_F(Logging, CaptureKeepsLevelTextAndContextInOrderAndTheSwitchSilencesEverything) {
  Runtime rt;
  auto& o = rt.CreateObject("Context");
  LogCapture log;
  engine::Log::Info("one");
  engine::Log::Warning("two");
  engine::Log::Error("three", &o);
  // The switch is static, so it must be turned on again below; otherwise "four" would be lost, and
  // so would the entries that later tests expect.
  engine::Log::SetEnabled(false);
  engine::Log::Error("silenced");
  EXPECT_FALSE(engine::Log::IsEnabled());
  engine::Log::SetEnabled(true);
  engine::Log::Info("four");

  // Five calls leave four entries. This is an ASSERT because the loop below indexes entries 0 to
  // 3.
  ASSERT_EQ(log.Entries().size(), 4u);
  const struct {
    LogLevel level;
    const char* text;
    int context;
  } expected[] = {{LogLevel::Info, "one", 0},
                  {LogLevel::Warning, "two", 0},
                  {LogLevel::Error, "three", o.GetInstanceID()},
                  {LogLevel::Info, "four", 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(log.Entries()[i].level, expected[i].level) << i;
    EXPECT_EQ(log.Entries()[i].text, expected[i].text) << i;
    EXPECT_EQ(log.Entries()[i].contextId, expected[i].context) << i;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "three"));
  EXPECT_FALSE(log.Contains(LogLevel::Info, "three"));  // the level is part of the match
  EXPECT_FALSE(log.Contains(LogLevel::Error, "thre"));   // and the text is exact
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "hre"));
}

TEST_F(Logging, ListenersCanBeRemovedAndBreadcrumbsKeepTheLastEntries) {
  Lines heard;
  int id = engine::Log::AddListener([&](const engine::LogEntry& e) { heard.push_back(e.text); });
  // Room for two entries: "a" and "b" fill it, then "direct" pushes out "a".
  engine::BreadcrumbSink crumbs(2);
  engine::Log::Info("a");
  engine::Log::RemoveListener(id);
  engine::Log::Info("b");
  crumbs.Add("direct");
  EXPECT_EQ(heard, (Lines{"a"}));
  EXPECT_EQ(crumbs.Crumbs(), (Lines{"b", "direct"}));
}

// The level drops entries below it; it belongs to the runtime that set it and ends with it.
TEST_F(Logging, TheLevelDropsLowerEntriesUntilItsRuntimeEnds) {
  // Declared outside the inner block so that it outlives the runtime and also records what is
  // logged after it.
  LogCapture log;
  engine::Log::Debug("dropped by default");
  {
    Runtime rt;
    engine::Log::SetLevel(LogLevel::Debug);
    engine::Log::Debug("kept");
    engine::Log::SetLevel(LogLevel::Warning);
    EXPECT_FALSE(engine::Log::IsWritten(LogLevel::Info));
    engine::Log::Info("dropped");
    engine::Log::Warning("warned");
  }
  // The runtime left the level at Warning; its end brings back Info, the default that dropped the
  // very first Debug entry.
  EXPECT_EQ(engine::Log::Level(), LogLevel::Info);
  engine::Log::Debug("dropped after the runtime");
  engine::Log::Info("after");
  EXPECT_EQ(log.Texts(LogLevel::Debug), (Lines{"kept"}));
  EXPECT_EQ(log.Texts(LogLevel::Info), (Lines{"after"}));
  EXPECT_EQ(log.Texts(LogLevel::Warning), (Lines{"warned"}));
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    EXPECT_EQ(engine::Log::ParseLevel(engine::Log::LevelName(level)), level);
  // Level names are matched with their case: LevelName's own spelling parses, while a capital
  // letter makes it fail.
  EXPECT_FALSE(engine::Log::ParseLevel("Debug"));
  EXPECT_FALSE(engine::Log::ParseLevel(""));
}

TEST_F(Logging, EveryLineOfAMultiLineMessageIsEchoedWithItsLevel) {
  LogCapture log;
  engine::Log::SetConsoleEcho(true);
  testing::internal::CaptureStderr();
  // The final newline ends the second line and does not start an empty third one, so two prefixed
  // lines are echoed.
  engine::Log::Warning("size:\n42\n");
  engine::Log::Info("one line");
  const std::string echoed = testing::internal::GetCapturedStderr();
  // Echo is a static switch too; left on, it would make later tests print to stderr.
  engine::Log::SetConsoleEcho(false);
  EXPECT_EQ(echoed, "[warning] size:\n[warning] 42\n[info] one line\n");
  // Listeners get the message as it was written.
  EXPECT_EQ(log.Texts(LogLevel::Warning), (Lines{"size:\n42\n"}));
}

class Threads : public EngineTest {};

TEST_F(Threads, PostedWorkRunsOnTheMainThreadAtTheStartOfTheNextFrame) {
  Runtime rt;
  rt.CreateObject("P").AddComponent<Probe>("p", false);
  Take();
  // Starts as true, the wrong answer, so the check below also fails if the worker never gets to
  // ask.
  std::atomic<bool> askedOnWorker{true};
  engine::BackgroundThread worker("Poster", [&] {
    askedOnWorker = engine::MainThread::IsMainThread();
    // The journal has no lock. Note is called inside the posted function, which runs on the main
    // thread, and not directly on the worker.
    engine::MainThread::Post([] { Note(std::string("posted main=") + (engine::MainThread::IsMainThread() ? "1" : "0")); });
  });
  worker.Join();
  EXPECT_FALSE(askedOnWorker);
  EXPECT_EQ(Take(), Lines{});  // nothing runs between frames
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"posted main=1", "p:Start"}));
  rt.Step(0.02f);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(Threads, BackgroundThreadsCarryTheirName) {
  struct Case {
    std::string name;
    std::string systemName;  // the system keeps at most 15 characters
  };
  const Case cases[] = {{"SaveIoWorker", "SaveIoWorker"}, {"AVeryLongWorkerName", "AVeryLongWorker"}};
  for (const auto& tc : cases) {
    // A plain string is enough: the thread writes it, and Join comes before the read.
    std::string seen;
    engine::BackgroundThread t(tc.name, [&] {
      char buffer[32] = {};
      pthread_getname_np(pthread_self(), buffer, sizeof buffer);
      seen = buffer;
    });
    EXPECT_EQ(t.Name(), tc.name);
    EXPECT_TRUE(t.Joinable());
    t.Join();
    EXPECT_FALSE(t.Joinable());
    EXPECT_EQ(seen, tc.systemName);
  }
}

TEST_F(Threads, ManualResetEventStaysSetForEveryWaiterUntilReset) {
  engine::ManualResetEvent e;
  EXPECT_FALSE(e.Wait(0));
  EXPECT_FALSE(e.Wait(20));  // times out
  engine::BackgroundThread setter("Setter", [&] { e.Set(); });
  // Ten seconds is only an upper limit. If Set comes before this wait, the event is still set and
  // the wait returns at once.
  EXPECT_TRUE(e.Wait(10'000));
  setter.Join();
  EXPECT_TRUE(e.Wait(0));
  EXPECT_TRUE(e.Wait(0));
  EXPECT_TRUE(e.IsSet());
  e.Reset();
  EXPECT_FALSE(e.Wait(0));
  EXPECT_TRUE(engine::ManualResetEvent(true).Wait(0));
}

TEST_F(Threads, AutoResetEventLetsOneWaiterThroughPerSet) {
  engine::AutoResetEvent e;
  EXPECT_FALSE(e.Wait(20));
  e.Set();
  e.Set();  // a second set before a wait does not count twice
  EXPECT_TRUE(e.Wait(0));
  EXPECT_FALSE(e.Wait(0));

  std::atomic<int> passed{0};
  engine::BackgroundThread waiter("Waiter", [&] {
    if (e.Wait(10'000)) ++passed;
  });
  // Either order works: a Set that comes before the waiter's Wait is kept until that Wait consumes
  // it.
  e.Set();
  waiter.Join();
  EXPECT_EQ(passed, 1);
  // The waiter used up the set, so none is left for this thread.
  EXPECT_FALSE(e.Wait(0));
}

}  // namespace
}  // namespace coretest

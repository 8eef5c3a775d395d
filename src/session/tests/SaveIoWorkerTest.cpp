// The background save writer: queue order, request states, failures, Flush, the atomic protocol's
// companions, the write order per target (a held-back older write never replaces a newer one) and
// per family (tidying decided by write order when it runs), and the writer's life with its runtime.
#include "session/SaveIoWorker.h"

#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Threads.h"
#include "engine/services/Files.h"
#include "session/tests/SessionScratch.h"

namespace {

using engine::FileFailure;
using engine::FileFaults;
using engine::FileOp;
using game::SaveIoWorker;
using session_test::Exists;
using session_test::Read;
using session_test::ReadText;
using session_test::Scratch;

const std::string kBom = "\xEF\xBB\xBF";

// Holds the worker on a work item until released, so requests queued meanwhile wait behind it.
class Gate {
 public:
  void HoldWorker() {
    ASSERT_TRUE(SaveIoWorker::Enqueue({.work =
                                           [this] {
                                             held_.Set();
                                             open_.Wait();
                                           },
                                       .tag = "gate"}));
  }
  // True once the worker is parked on the gate, holding nothing but its place in the queue.
  bool WaitUntilHeld() { return held_.Wait(30000); }
  void Release() { open_.Set(); }
  ~Gate() { open_.Set(); }

 private:
  engine::ManualResetEvent held_;
  engine::ManualResetEvent open_;
};

struct Failure {
  std::string details;
  bool isCritical = false;
};

std::vector<Failure> TakeFailures() {
  std::vector<Failure> out;
  Failure f;
  while (SaveIoWorker::TryConsumeFailure(f.details, f.isCritical)) out.push_back(f);
  return out;
}

class SaveWriter : public ::testing::Test {
 protected:
  void SetUp() override { TakeFailures(); }
  void TearDown() override {
    FileFaults::Reset();
    EXPECT_TRUE(SaveIoWorker::Flush(30000));
  }
  std::string Target(const std::string& name = "Hero.save") { return dir / ("Saves/" + name); }
  Scratch dir;
  engine::Runtime rt;
};

SaveIoWorker::RequestState QueueText(const std::string& target, std::string text, std::string tag = "write") {
  return SaveIoWorker::Enqueue(
      {.targetFilePath = target, .text = std::move(text), .tag = std::move(tag), .isCritical = true});
}

TEST_F(SaveWriter, QueuedTextIsCommittedWithTheMarkAndNoCompanionStays) {
  // A delete fault on ".bak" keeps any ".bak" that was made, so the case without a previous
  // target shows that none is made at all.
  struct Case {
    bool targetExists;
    bool bakMade;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetExists);
    std::string target = Target(c.targetExists ? "Old.save" : "New.save");
    if (c.targetExists) session_test::Write(target, "previous");
    FileFaults::Inject(FileOp::Delete, ".bak", FileFailure::Io, -1);
    auto state = QueueText(target, "{\"level\": 7}", "player-save-x");
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(SaveIoWorker::Flush(30000));
    EXPECT_TRUE(state->Completed());
    EXPECT_TRUE(state->Succeeded());
    EXPECT_FALSE(state->Superseded());
    EXPECT_EQ(state->FailureMessage(), std::nullopt);
    EXPECT_EQ(Read(target), kBom + "{\"level\": 7}");
    EXPECT_FALSE(Exists(target + ".tmp"));
    EXPECT_FALSE(Exists(target + ".rollback"));
    EXPECT_EQ(Exists(target + ".bak"), c.bakMade);
    if (c.bakMade) {
      EXPECT_EQ(Read(target + ".bak"), "previous");
    }
    FileFaults::Reset();
  }
  EXPECT_TRUE(TakeFailures().empty());
}

TEST_F(SaveWriter, QueuedAndSynchronousTextReadBackAlikeOnlyTheQueuedOneHasTheMark) {
  const std::string text = "{\"name\": \"\xC3\x86rin\"}";
  ASSERT_TRUE(QueueText(Target("a.save"), text, "a"));
  SaveIoWorker::WriteTextAtomicSync(Target("b.save"), text);
  ASSERT_TRUE(SaveIoWorker::Flush(30000));
  EXPECT_EQ(Read(Target("a.save")), kBom + text);
  EXPECT_EQ(Read(Target("b.save")), text);
  EXPECT_EQ(engine::Files::ReadAllText(Target("a.save")), engine::Files::ReadAllText(Target("b.save")));
  EXPECT_FALSE(Exists(Target("b.save.tmp")));
}

TEST_F(SaveWriter, RefusedRequestsRecordTheirFailureAndQueueNothing) {
  const std::string path = Target();
  const std::vector<std::uint8_t> someBytes{1};
  auto work = [] {};
  auto remove = [](const std::string&) {};
  struct Case {
    SaveIoWorker::Request request;
    std::string message;
  } cases[] = {
      {{.text = "x", .isCritical = true}, "[SaveIoWorker] enqueue text failed: target path is null/empty"},
      {{.targetFilePath = path}, "[SaveIoWorker] enqueue text failed: content is null for " + path},
      {{.bytes = someBytes, .isCritical = true}, "[SaveIoWorker] enqueue bytes failed: target path is null/empty"},
      {{.targetFilePath = path, .bytes = std::vector<std::uint8_t>{}},
       "[SaveIoWorker] enqueue bytes failed: content is null/empty for " + path},
      {{.targetFilePath = path, .text = "x", .bytes = someBytes, .isCritical = true},
       "[SaveIoWorker] enqueue failed: a write takes text or bytes, not both, for " + path},
      {{.targetFilePath = path, .text = "x", .sharedText = std::make_shared<const std::string>("y")},
       "[SaveIoWorker] enqueue failed: a write takes text or bytes, not both, for " + path},
      {{.targetFilePath = path, .bytes = someBytes, .sharedText = std::make_shared<const std::string>("y")},
       "[SaveIoWorker] enqueue failed: a write takes text or bytes, not both, for " + path},
      {{.targetFilePath = path, .text = "x", .work = work},
       "[SaveIoWorker] enqueue failed: a write takes no work, for " + path},
      {{.tag = "t", .isCritical = true}, "[SaveIoWorker] enqueue work failed: work callback is null"},
      {{.tag = "t", .removeStale = remove}, "[SaveIoWorker] enqueue work failed: stale files need a family"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(SaveIoWorker::Enqueue(c.request), nullptr);
    EXPECT_TRUE(SaveIoWorker::IsIdle());
    auto failures = TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].details, c.message);
    EXPECT_EQ(failures[0].isCritical, c.request.isCritical);
  }
  EXPECT_FALSE(Exists(path));
}

// A save and its backup write one shared text, each after the byte-order mark.
TEST_F(SaveWriter, ASharedTextIsWrittenByEachOfItsRequests) {
  const auto text = std::make_shared<const std::string>("stored text");
  ASSERT_TRUE(SaveIoWorker::Enqueue({.targetFilePath = Target("a.save"), .sharedText = text, .tag = "a"}));
  ASSERT_TRUE(SaveIoWorker::Enqueue({.targetFilePath = Target("b.save"), .sharedText = text, .tag = "b"}));
  ASSERT_TRUE(SaveIoWorker::Flush(30000));
  EXPECT_EQ(Read(Target("a.save")), kBom + std::string("stored text"));
  EXPECT_EQ(Read(Target("b.save")), kBom + std::string("stored text"));
  EXPECT_EQ(text.use_count(), 1);  // the requests let go of it
  EXPECT_TRUE(TakeFailures().empty());
}

TEST_F(SaveWriter, EmptyTextIsAcceptedAndTheBytesAreTakenAtEnqueue) {
  Gate gate;
  gate.HoldWorker();
  ASSERT_TRUE(QueueText(Target("empty.save"), std::string(), "empty"));
  std::vector<std::uint8_t> bytes{1, 2, 3};
  ASSERT_TRUE(SaveIoWorker::Enqueue({.targetFilePath = Target("bytes.save"), .bytes = bytes, .tag = "bytes"}));
  bytes[0] = 9;
  bytes.push_back(4);
  gate.Release();
  ASSERT_TRUE(SaveIoWorker::Flush(30000));
  EXPECT_EQ(Read(Target("empty.save")), kBom);
  EXPECT_EQ(Read(Target("bytes.save")), std::string("\x01\x02\x03"));
  EXPECT_TRUE(TakeFailures().empty());
}

TEST_F(SaveWriter, AFailingRequestIsReportedAndTheNextOneRuns) {
  std::string target = Target();
  session_test::Write(target, "previous");
  FileFaults::Inject(FileOp::Write, ".tmp");
  auto failing = QueueText(target, "new", "player-save-Hero");
  auto boom = SaveIoWorker::Enqueue({.work = [] { throw std::runtime_error("boom"); }});
  ASSERT_TRUE(boom);
  auto next = QueueText(Target("Other.save"), "other", "next");
  ASSERT_TRUE(SaveIoWorker::Flush(30000));
  EXPECT_FALSE(SaveIoWorker::HasPendingWork());

  EXPECT_TRUE(failing->Completed());
  EXPECT_FALSE(failing->Succeeded());
  ASSERT_TRUE(failing->FailureMessage());
  EXPECT_EQ(failing->FailureMessage()->rfind("[SaveIoWorker] player-save-Hero failed: IOError: ", 0), 0u)
      << *failing->FailureMessage();
  EXPECT_TRUE(next->Succeeded());
  EXPECT_EQ(boom->FailureMessage(), "[SaveIoWorker] untagged failed: Error: boom");
  EXPECT_EQ(Read(target), "previous");
  EXPECT_FALSE(Exists(target + ".tmp"));

  // Oldest first, with the criticality of each request; then nothing.
  auto failures = TakeFailures();
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].details, *failing->FailureMessage());
  EXPECT_TRUE(failures[0].isCritical);
  EXPECT_EQ(failures[1].details, "[SaveIoWorker] untagged failed: Error: boom");
  EXPECT_FALSE(failures[1].isCritical);
  std::string details = "stale";
  bool critical = true;
  EXPECT_FALSE(SaveIoWorker::TryConsumeFailure(details, critical));
  EXPECT_EQ(details, "");
  EXPECT_FALSE(critical);
}

TEST_F(SaveWriter, FlushAnswersAtOnceWhenIdleAndGivesUpOnANegativeTimeOut) {
  EXPECT_TRUE(SaveIoWorker::Flush(0));
  Gate gate;
  gate.HoldWorker();
  EXPECT_TRUE(SaveIoWorker::HasPendingWork());
  EXPECT_FALSE(SaveIoWorker::IsIdle());
  EXPECT_FALSE(SaveIoWorker::Flush(-5));
  EXPECT_FALSE(SaveIoWorker::Flush(20));
  gate.Release();
  EXPECT_TRUE(SaveIoWorker::Flush(30000));
  EXPECT_TRUE(SaveIoWorker::IsIdle());
}

TEST_F(SaveWriter, WorkRunsInQueueOrderOnTheNamedThread) {
  std::vector<std::string> order;  // written by the worker only, read after Flush
  std::string threadName;
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(SaveIoWorker::Enqueue({.work = [&order, i] { order.push_back(std::to_string(i)); }, .tag = "order"}));
  ASSERT_TRUE(SaveIoWorker::Enqueue({.work =
                                         [&threadName] {
                                           char name[32] = {};
                                           pthread_getname_np(pthread_self(), name, sizeof name);
                                           threadName = name;
                                         },
                                     .tag = "name"}));
  ASSERT_TRUE(SaveIoWorker::Flush(30000));
  EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(threadName, "SaveIoWorker");
}

// Only the writer's wait for work is batch work (a wake that leaves the game's core alone);
// running requests it is a normal thread, so its waits for the device end without waiting for a
// turn on a busy machine.
TEST_F(SaveWriter, TheWriterRunsRequestsAsANormalThread) {
  std::vector<int> policies;  // written by the worker only, read after Flush
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(SaveIoWorker::Enqueue({.work =
                                           [&policies] {
                                             int policy = -1;
                                             sched_param param{};
                                             pthread_getschedparam(pthread_self(), &policy, &param);
                                             policies.push_back(policy);
                                           },
                                       .tag = "policy"}));
    ASSERT_TRUE(SaveIoWorker::Flush(30000));  // the writer waits for work again in between
  }
  EXPECT_EQ(policies, (std::vector<int>{SCHED_OTHER, SCHED_OTHER}));
}

TEST_F(SaveWriter, AnEmptyCommitFailsVerificationAndThePreviousContentSurvivesBesideIt) {
  // The synchronous path writes no mark, so an empty text commits an empty file.
  struct Case {
    bool replaceFails;  // the rename fallback runs and keeps ".rollback"
    std::string companion;
  } cases[] = {{false, ".bak"}, {true, ".rollback"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.companion);
    std::string target = Target(c.replaceFails ? "fallback.save" : "replace.save");
    session_test::Write(target, "previous");
    if (c.replaceFails) FileFaults::Inject(FileOp::Replace, target, FileFailure::NotSupported);
    try {
      SaveIoWorker::WriteTextAtomicSync(target, std::string_view());
      ADD_FAILURE() << "an empty commit must fail verification";
    } catch (const engine::FileError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Post-write verification failed: file missing or empty after atomic commit: " + target);
      EXPECT_EQ(e.kind(), FileFailure::Io);
    }
    EXPECT_EQ(Read(target + c.companion), "previous");
    FileFaults::Reset();
  }
}

TEST_F(SaveWriter, SynchronousWriteRefusesAnEmptyPathAndAbsentContent) {
  EXPECT_THROW(SaveIoWorker::WriteTextAtomicSync("", std::string_view("x")), std::invalid_argument);
  EXPECT_THROW(SaveIoWorker::WriteTextAtomicSync(Target(), std::nullopt), std::invalid_argument);
  EXPECT_FALSE(Exists(Target()));
}

// A queued write held back behind other work, and a synchronous write of the same target made
// meanwhile: the older queued content must never replace what the synchronous write committed.
TEST_F(SaveWriter, AQueuedWriteSupersededByALaterCommittedWriteIsSkippedAndCounted) {
  enum Step { QueueOld, SyncNew, QueueNewer };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string finalContent;
    std::vector<bool> skipped;  // per queued write, in order
  } cases[] = {
      {"queued then synchronous", {QueueOld, SyncNew}, "sync", {true}},
      {"queued only", {QueueOld}, kBom + "queued-old", {false}},
      {"synchronous then queued", {SyncNew, QueueNewer}, kBom + "queued-newer", {false}},
      {"queued, synchronous, queued", {QueueOld, SyncNew, QueueNewer}, kBom + "queued-newer", {true, false}},
  };
  int expectedSkips = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string target = Target(std::string(c.name) + ".save");
    session_test::Write(target, "previous");
    Gate gate;
    gate.HoldWorker();
    std::vector<SaveIoWorker::RequestState> queued;
    for (Step step : c.steps) {
      if (step == SyncNew) SaveIoWorker::WriteTextAtomicSync(target, std::string_view("sync"));
      if (step == QueueOld) queued.push_back(QueueText(target, "queued-old", "old"));
      if (step == QueueNewer) queued.push_back(QueueText(target, "queued-newer", "new"));
    }
    // Another target is never affected.
    auto other = QueueText(target + ".other", "other", "other");
    gate.Release();
    ASSERT_TRUE(SaveIoWorker::Flush(30000));
    EXPECT_EQ(Read(target), c.finalContent);
    ASSERT_EQ(queued.size(), c.skipped.size());
    for (std::size_t i = 0; i < queued.size(); ++i) {
      EXPECT_TRUE(queued[i]->Succeeded()) << i;
      EXPECT_EQ(queued[i]->Superseded(), c.skipped[i]) << i;
      if (c.skipped[i]) ++expectedSkips;
    }
    EXPECT_TRUE(other->Succeeded());
    EXPECT_FALSE(other->Superseded());
    EXPECT_EQ(SaveIoWorker::SupersededWriteCount(), expectedSkips);
    EXPECT_FALSE(Exists(target + ".tmp"));
  }
  EXPECT_TRUE(TakeFailures().empty());
}

// The worker thread never holds the process up; a normal exit still drains what is queued.
TEST_F(SaveWriter, ExitDrainsQueuedWorkWithABoundedWaitAndIsNeverHeldUp) {
  struct Case {
    const char* name;
    bool blockForever;
  } cases[] = {{"slow write drained", false}, {"stuck work abandoned", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string marker = dir / (std::string(c.name) + ".done");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      static auto* never = new engine::ManualResetEvent();  // outlives the exit the worker is stuck in
      if (c.blockForever) SaveIoWorker::Enqueue({.work = [] { never->Wait(); }, .tag = "stuck"});
      SaveIoWorker::Enqueue({.work = [] { ::usleep(200 * 1000); }, .tag = "slow"});
      // A plain write, not a durable one: a device sync on a busy disk can outlast the bounded
      // drain, and what is proven here is that queued work runs before the exit, not its sync.
      SaveIoWorker::Enqueue({.work = [marker] { std::ofstream(marker) << "done"; }, .tag = "marker"});
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Exists(marker), !c.blockForever);
  }
}

// ---- Families: tidying decided by write order when it runs ----

// Removes a stale file and its companions, as the save logic does; records what it was given.
struct StaleRemover {
  std::vector<std::string> removed;  // written by the worker only, read after Flush
  std::function<void(const std::string&)> Function() {
    return [this](const std::string& path) {
      removed.push_back(engine::Paths::GetFileName(path));
      for (const char* suffix : {"", ".bak", ".rollback"}) std::filesystem::remove(path + suffix);
    };
  }
};

// A tidying request queued while B was still one of the family's older files; B is then written
// again (synchronously, keeping its ".bak" companion), and A, queued before, commits after that.
// When the tidying runs, B is the newest commit: B and its companion stay, A and the older file go.
TEST_F(SaveWriter, TidyingKeepsTheFamilysNewestCommitAndWhatWasWrittenAfterItWasQueued) {
  const std::string a = Target("A.save"), b = Target("B.save"), old = Target("Old.save"), foreign = Target("X.save");
  session_test::Write(old, "old");
  session_test::Write(b, "b-previous");
  session_test::Write(foreign, "not of the family");
  StaleRemover remover;
  {
    Gate gate;
    gate.HoldWorker();
    ASSERT_TRUE(SaveIoWorker::Enqueue({.targetFilePath = a, .text = "a", .tag = "a", .family = "hero"}));
    ASSERT_TRUE(SaveIoWorker::Enqueue(
        {.tag = "tidy", .family = "hero", .staleCandidates = {old, b}, .removeStale = remover.Function()}));
    FileFaults::Inject(FileOp::Delete, "B.save.bak");
    SaveIoWorker::WriteTextAtomicSync(b, "b", "hero");
    FileFaults::Reset();
    ASSERT_TRUE(Exists(b + ".bak"));
    gate.Release();
    ASSERT_TRUE(SaveIoWorker::Flush(30000));
  }
  EXPECT_EQ(Read(b), "b");
  EXPECT_EQ(Read(b + ".bak"), "b-previous");
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(old));
  EXPECT_EQ(Read(foreign), "not of the family");
  std::sort(remover.removed.begin(), remover.removed.end());
  EXPECT_EQ(remover.removed, (std::vector<std::string>{"A.save", "Old.save"}));
  EXPECT_TRUE(TakeFailures().empty());
}

// A file whose write is still outstanding is left to that write's own order; nothing is removed
// while the newest commit is not on disk, or when the request's check raises; a file that cannot
// be removed is reported, one line each, and the others still go.
TEST_F(SaveWriter, TidyingLeavesOutstandingWritesAndStopsOnItsCheckAndReportsWhatStays) {
  StaleRemover remover;
  auto tidy = [&](std::vector<std::string> candidates, std::function<void()> check = {}) {
    return SaveIoWorker::Enqueue({.work = std::move(check),
                                  .tag = "tidy",
                                  .family = "hero",
                                  .staleCandidates = std::move(candidates),
                                  .removeStale = remover.Function()});
  };
  const std::string newest = Target("N.save"), later = Target("L.save"), stuck = Target("S.save");
  SaveIoWorker::WriteTextAtomicSync(newest, "n", "hero");
  session_test::Write(later, "l-previous");
  session_test::Write(stuck, "s");
  {
    Gate gate;
    gate.HoldWorker();
    tidy({later});  // L's write below is outstanding when this runs
    ASSERT_TRUE(SaveIoWorker::Enqueue({.targetFilePath = later, .text = "l", .tag = "l", .family = "hero"}));
    gate.Release();
    ASSERT_TRUE(SaveIoWorker::Flush(30000));
  }
  EXPECT_TRUE(remover.removed.empty());
  EXPECT_EQ(ReadText(later), "l");  // now the newest commit
  EXPECT_EQ(Read(newest), "n");

  auto refused = tidy({newest}, [] { throw std::runtime_error("main save did not commit"); });
  ASSERT_TRUE(SaveIoWorker::Flush(30000));
  EXPECT_FALSE(refused->Succeeded());
  EXPECT_TRUE(Exists(newest));

  std::filesystem::rename(later, later + ".moved");  // the newest commit is gone from the disk
  auto withoutNewest = tidy({newest});
  ASSERT_TRUE(SaveIoWorker::Flush(30000));
  EXPECT_TRUE(withoutNewest->Succeeded());
  EXPECT_TRUE(Exists(newest));
  std::filesystem::rename(later + ".moved", later);

  auto reported = SaveIoWorker::Enqueue({.tag = "tidy",
                                         .family = "hero",
                                         .staleCandidates = {stuck},
                                         .removeStale = [&remover](const std::string& path) {
                                           if (path.ends_with("S.save")) throw std::runtime_error("cannot delete S");
                                           remover.Function()(path);
                                         }});
  ASSERT_TRUE(SaveIoWorker::Flush(30000));
  EXPECT_FALSE(Exists(newest));  // N is no longer the newest: it went
  EXPECT_TRUE(Exists(stuck));
  EXPECT_EQ(reported->FailureMessage(), "[SaveIoWorker] tidy failed: IOError: cannot delete S");
  auto failures = TakeFailures();
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].details, "[SaveIoWorker] tidy failed: Error: main save did not commit");
  EXPECT_FALSE(failures[1].isCritical);
}

// ---- The writer's life with its runtime ----

// Set when the thread that armed it ends (its thread-local objects go at its very end).
struct ThreadEndWatch {
  std::shared_ptr<engine::ManualResetEvent> ended;  // alive until Set has returned
  ~ThreadEndWatch() {
    if (ended) ended->Set();
  }
};
thread_local ThreadEndWatch t_threadEnd;

// A runtime's end drains what it queued and ends its writer's thread; the next runtime's writer
// starts idle, without the last one's failures.
TEST(SaveWriterRuntime, TheEndOfTheRuntimeDrainsItsQueueAndEndsItsThread) {
  Scratch dir;
  const std::string target = dir / "Saves/Hero.save";
  engine::ManualResetEvent open;  // outlives the runtime: its end waits for the work using it
  auto threadEnded = std::make_shared<engine::ManualResetEvent>();
  SaveIoWorker::RequestState write;
  {
    engine::Runtime rt;
    ASSERT_TRUE(SaveIoWorker::Enqueue({.work =
                                           [&open, threadEnded] {
                                             t_threadEnd.ended = threadEnded;
                                             open.Wait();
                                           },
                                       .tag = "gate"}));
    write = QueueText(target, "content");
    ASSERT_TRUE(SaveIoWorker::Enqueue({.work = [] { throw std::runtime_error("boom"); }, .tag = "failing"}));
    open.Set();
  }
  ASSERT_TRUE(write->Completed());
  EXPECT_TRUE(write->Succeeded());
  EXPECT_EQ(Read(target), kBom + "content");
  EXPECT_TRUE(threadEnded->IsSet());  // joined, not left running

  engine::Runtime next;
  EXPECT_TRUE(SaveIoWorker::IsIdle());
  EXPECT_TRUE(TakeFailures().empty());
  EXPECT_EQ(SaveIoWorker::SupersededWriteCount(), 0);
}

// Work stuck past the bounded wait is left to finish on its own thread; what was queued behind it
// is dropped (its state failed), so nothing of the ended runtime writes later.
TEST(SaveWriterRuntime, WorkStuckPastTheDrainIsLeftAndWhatWaitsBehindItIsDropped) {
  Scratch dir;
  const std::string target = dir / "Saves/Hero.save";
  auto release = std::make_shared<engine::ManualResetEvent>();
  auto threadEnded = std::make_shared<engine::ManualResetEvent>();
  SaveIoWorker::RequestState stuck, behind;
  {
    engine::Runtime rt;
    stuck = SaveIoWorker::Enqueue({.work =
                                       [release, threadEnded] {
                                         t_threadEnd.ended = threadEnded;
                                         release->Wait();
                                       },
                                   .tag = "stuck"});
    behind = QueueText(target, "never", "behind");
  }  // waits kExitDrainTimeoutMs: the work is released only afterwards
  EXPECT_FALSE(stuck->Completed());
  ASSERT_TRUE(behind->Completed());
  EXPECT_FALSE(behind->Succeeded());
  EXPECT_EQ(behind->FailureMessage(), "[SaveIoWorker] behind failed: Abandoned: the writer stopped before it ran");
  release->Set();
  ASSERT_TRUE(threadEnded->Wait(10000));  // the left thread ends once its work returns
  EXPECT_TRUE(stuck->Succeeded());
  EXPECT_FALSE(Exists(target));
}

// A forked child finds its parent's writer busy (held here) and copied without its thread: it
// writes on a writer of its own, and its parent's queue goes on untouched.
TEST_F(SaveWriter, AForkedChildWritesOnAWriterOfItsOwn) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "ThreadSanitizer cannot start threads in the child of a multi-threaded fork";
#endif
  const std::string fromChild = Target("child.save");
  const std::string fromParent = Target("parent.save");
  Gate gate;
  gate.HoldWorker();
  auto parentWrite = QueueText(fromParent, "parent");
  // Fork only once the worker is parked: a thread caught starting up or allocating leaves the
  // allocator's lock held in the child, where nothing ever releases it (the sanitizer's allocator
  // takes no lock around a fork, as the C library's does).
  ASSERT_TRUE(gate.WaitUntilHeld());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool idle = SaveIoWorker::IsIdle();
    auto state = QueueText(fromChild, "child");
    const bool written = SaveIoWorker::Flush(30000) && state && state->Succeeded();
    std::_Exit(idle && written ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(fromChild), kBom + "child");
  EXPECT_FALSE(parentWrite->Completed());
  gate.Release();
  ASSERT_TRUE(SaveIoWorker::Flush(30000));
  EXPECT_EQ(Read(fromParent), kBom + "parent");
}

}  // namespace

// The background save writer: queue order, request states, failures, Flush, the atomic protocol's
// companions, and the write order per target (a held-back older write never replaces a newer one).
#include "session/SaveIoWorker.h"

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
  void HoldWorker() { ASSERT_TRUE(SaveIoWorker::EnqueueWork([this] { open_.Wait(); }, "gate", false)); }
  void Release() { open_.Set(); }
  ~Gate() { open_.Set(); }

 private:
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
    EXPECT_TRUE(SaveIoWorker::Flush(5000));
  }
  std::string Target(const std::string& name = "Hero.save") { return dir / ("Saves/" + name); }
  Scratch dir;
};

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
    auto state = SaveIoWorker::EnqueueAtomicTextTracked(target, std::string("{\"level\": 7}"), "player-save-x", true);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(SaveIoWorker::Flush(5000));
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
  ASSERT_TRUE(SaveIoWorker::EnqueueAtomicText(Target("a.save"), text, "a", true));
  SaveIoWorker::WriteTextAtomicSync(Target("b.save"), text);
  ASSERT_TRUE(SaveIoWorker::Flush(5000));
  EXPECT_EQ(Read(Target("a.save")), kBom + text);
  EXPECT_EQ(Read(Target("b.save")), text);
  EXPECT_EQ(engine::Files::ReadAllText(Target("a.save")), engine::Files::ReadAllText(Target("b.save")));
  EXPECT_FALSE(Exists(Target("b.save.tmp")));
}

TEST_F(SaveWriter, RefusedRequestsRecordTheirFailureAndQueueNothing) {
  const std::string path = Target();
  struct Case {
    std::function<bool()> enqueue;
    bool isCritical;
    std::string message;
  } cases[] = {
      {[] { return SaveIoWorker::EnqueueAtomicText("", std::string("x"), "t", true); }, true,
       "[SaveIoWorker] enqueue text failed: target path is null/empty"},
      {[&] { return SaveIoWorker::EnqueueAtomicText(path, std::nullopt, "t", false); }, false,
       "[SaveIoWorker] enqueue text failed: content is null for " + path},
      {[] { return SaveIoWorker::EnqueueAtomicBytes("", std::vector<std::uint8_t>{1}, "t", true); }, true,
       "[SaveIoWorker] enqueue bytes failed: target path is null/empty"},
      {[&] { return SaveIoWorker::EnqueueAtomicBytes(path, std::nullopt, "t", true); }, true,
       "[SaveIoWorker] enqueue bytes failed: content is null/empty for " + path},
      {[&] { return SaveIoWorker::EnqueueAtomicBytes(path, std::vector<std::uint8_t>{}, "t", false); }, false,
       "[SaveIoWorker] enqueue bytes failed: content is null/empty for " + path},
      {[] { return SaveIoWorker::EnqueueWork(nullptr, "t", true); }, true,
       "[SaveIoWorker] enqueue work failed: work callback is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_FALSE(c.enqueue());
    EXPECT_TRUE(SaveIoWorker::IsIdle());
    auto failures = TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].details, c.message);
    EXPECT_EQ(failures[0].isCritical, c.isCritical);
  }
  EXPECT_FALSE(Exists(path));
}

TEST_F(SaveWriter, EmptyTextIsAcceptedAndTheBytesAreTakenAtEnqueue) {
  Gate gate;
  gate.HoldWorker();
  ASSERT_TRUE(SaveIoWorker::EnqueueAtomicText(Target("empty.save"), std::string(), "empty", true));
  std::vector<std::uint8_t> bytes{1, 2, 3};
  ASSERT_TRUE(SaveIoWorker::EnqueueAtomicBytes(Target("bytes.save"), bytes, "bytes", true));
  bytes[0] = 9;
  bytes.push_back(4);
  gate.Release();
  ASSERT_TRUE(SaveIoWorker::Flush(5000));
  EXPECT_EQ(Read(Target("empty.save")), kBom);
  EXPECT_EQ(Read(Target("bytes.save")), std::string("\x01\x02\x03"));
  EXPECT_TRUE(TakeFailures().empty());
}

TEST_F(SaveWriter, AFailingRequestIsReportedAndTheNextOneRuns) {
  std::string target = Target();
  session_test::Write(target, "previous");
  FileFaults::Inject(FileOp::Write, ".tmp");
  auto failing = SaveIoWorker::EnqueueAtomicTextTracked(target, std::string("new"), "player-save-Hero", true);
  ASSERT_TRUE(SaveIoWorker::EnqueueWork([] { throw std::runtime_error("boom"); }, "", false));
  auto next = SaveIoWorker::EnqueueAtomicTextTracked(Target("Other.save"), std::string("other"), "next", true);
  ASSERT_TRUE(SaveIoWorker::Flush(5000));
  EXPECT_FALSE(SaveIoWorker::HasPendingWork());

  EXPECT_TRUE(failing->Completed());
  EXPECT_FALSE(failing->Succeeded());
  ASSERT_TRUE(failing->FailureMessage());
  EXPECT_EQ(failing->FailureMessage()->rfind("[SaveIoWorker] player-save-Hero failed: IOError: ", 0), 0u)
      << *failing->FailureMessage();
  EXPECT_TRUE(next->Succeeded());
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
  EXPECT_TRUE(SaveIoWorker::Flush(5000));
  EXPECT_TRUE(SaveIoWorker::IsIdle());
}

TEST_F(SaveWriter, WorkRunsInQueueOrderOnTheNamedThread) {
  std::vector<std::string> order;  // written by the worker only, read after Flush
  std::string threadName;
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(SaveIoWorker::EnqueueWork([&order, i] { order.push_back(std::to_string(i)); }, "order", false));
  ASSERT_TRUE(SaveIoWorker::EnqueueWork(
      [&threadName] {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        threadName = name;
      },
      "name", false));
  ASSERT_TRUE(SaveIoWorker::Flush(5000));
  EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(threadName, "SaveIoWorker");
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
      if (step == QueueOld)
        queued.push_back(SaveIoWorker::EnqueueAtomicTextTracked(target, std::string("queued-old"), "old", true));
      if (step == QueueNewer)
        queued.push_back(SaveIoWorker::EnqueueAtomicTextTracked(target, std::string("queued-newer"), "new", true));
    }
    // Another target is never affected.
    auto other = SaveIoWorker::EnqueueAtomicTextTracked(target + ".other", std::string("other"), "other", true);
    gate.Release();
    ASSERT_TRUE(SaveIoWorker::Flush(5000));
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
      if (c.blockForever) SaveIoWorker::EnqueueWork([] { never->Wait(); }, "stuck", false);
      SaveIoWorker::EnqueueWork([] { ::usleep(200 * 1000); }, "slow", false);
      SaveIoWorker::EnqueueAtomicText(marker, std::string("done"), "marker", true);
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Exists(marker), !c.blockForever);
  }
}

}  // namespace

// What survives a failing or interrupted save write: a fault at every step of the atomic protocol,
// and writers killed at random moments. The target must always hold one complete version.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/Files.h"
#include "session/SaveIoWorker.h"
#include "session/tests/SessionScratch.h"

namespace {

using engine::FileFailure;
using engine::FileFault;
using engine::FileFaults;
using engine::FileOp;
using game::SaveIoWorker;
using session_test::Exists;
using session_test::ReadText;
using session_test::Scratch;

enum class Holds { Previous, New, Nothing, PreviousAsRollback };

struct FaultCase {
  const char* step;
  bool targetExists;
  std::vector<FileFault> faults;  // paths: "T" stands for the exact target path
  Holds holds;
  bool failureRecorded;
  std::vector<std::string> companionsLeft;  // suffixes of the target
};

FileFault Fault(FileOp op, std::string path, FileFailure kind = FileFailure::Io, int skip = 0) {
  FileFault f;
  f.op = op;
  f.path = std::move(path);
  f.kind = kind;
  f.skip = skip;
  return f;
}

const FaultCase kFaultCases[] = {
    {"create the folder", false, {Fault(FileOp::CreateDirectory, "Saves")}, Holds::Nothing, true, {}},
    {"create the temporary file", true, {Fault(FileOp::Open, ".tmp")}, Holds::Previous, true, {}},
    {"write", true, {Fault(FileOp::Write, ".tmp")}, Holds::Previous, true, {}},
    {"flush to the device", true, {Fault(FileOp::Sync, ".tmp")}, Holds::Previous, true, {}},
    {"close", true, {Fault(FileOp::Close, ".tmp")}, Holds::Previous, true, {}},
    {"replace (I/O), fallback succeeds", true, {Fault(FileOp::Replace, "T")}, Holds::New, false, {}},
    {"replace (not supported), fallback succeeds",
     true,
     {Fault(FileOp::Replace, "T", FileFailure::NotSupported)},
     Holds::New,
     false,
     {}},
    {"replace (other), fallback succeeds", true, {Fault(FileOp::Replace, "T", FileFailure::Other)}, Holds::New, false,
     {}},
    {"rename the target aside",
     true,
     {Fault(FileOp::Replace, "T"), Fault(FileOp::Rename, ".rollback")},
     Holds::Previous,
     true,
     {}},
    {"rename the temporary file onto the target",
     true,
     {Fault(FileOp::Replace, "T"), Fault(FileOp::Rename, ".tmp")},
     Holds::Previous,
     true,
     {}},
    {"rename onto a new target", false, {Fault(FileOp::Rename, ".tmp")}, Holds::Nothing, true, {}},
    {"rename back from the rollback too",
     true,
     {Fault(FileOp::Replace, "T"), Fault(FileOp::Rename, ".tmp"), Fault(FileOp::Rename, ".rollback", FileFailure::Io, 1)},
     Holds::PreviousAsRollback,
     true,
     {".rollback"}},
    {"delete the companion", true, {Fault(FileOp::Delete, ".bak")}, Holds::New, false, {".bak"}},
    {"verify", true, {Fault(FileOp::Length, "T")}, Holds::New, true, {".bak"}},
    {"verify after the fallback",
     true,
     {Fault(FileOp::Replace, "T"), Fault(FileOp::Length, "T")},
     Holds::New,
     true,
     {".rollback"}},
};

class SaveWriterFaults : public ::testing::TestWithParam<bool> {
 protected:
  void TearDown() override { FileFaults::Reset(); }
  engine::Runtime rt;  // the queued path writes on the runtime's writer
};

// Every fault case, through the queued path (failure recorded for the next save) and the
// synchronous one (failure raised to the save logic).
TEST_P(SaveWriterFaults, AnySingleFailedStepLeavesOneCompleteVersion) {
  const bool queued = GetParam();
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(c.step);
    Scratch dir;
    const std::string target = dir / "Saves/Hero.save";
    const std::string previous = "{\"level\": 1, \"gold\": 10}";
    const std::string next = "{\"level\": 2, \"gold\": 250, \"items\": [1, 2, 3]}";
    if (c.targetExists) session_test::Write(target, previous);
    for (FileFault f : c.faults) {
      if (f.path == "T") {
        f.path = target;
        f.exactPath = true;
      }
      FileFaults::Add(f);
    }

    bool raised = false;
    if (queued) {
      auto state = SaveIoWorker::Enqueue(
          {.targetFilePath = target, .text = next, .tag = "player-save-Hero", .isCritical = true});
      ASSERT_NE(state, nullptr);
      ASSERT_TRUE(SaveIoWorker::Flush(5000));
      EXPECT_EQ(state->Succeeded(), !c.failureRecorded);
      std::string details;
      bool critical = false;
      bool recorded = SaveIoWorker::TryConsumeFailure(details, critical);
      EXPECT_EQ(recorded, c.failureRecorded);
      if (recorded) {
        EXPECT_EQ(details.rfind("[SaveIoWorker] player-save-Hero failed: ", 0), 0u) << details;
        EXPECT_TRUE(critical);
      }
    } else {
      try {
        SaveIoWorker::WriteTextAtomicSync(target, next);
      } catch (const std::exception&) {
        raised = true;
      }
      EXPECT_EQ(raised, c.failureRecorded);
    }
    EXPECT_EQ(FileFaults::TriggeredCount(), static_cast<int>(c.faults.size()));  // every step was reached
    FileFaults::Reset();

    switch (c.holds) {
      case Holds::Previous:
        EXPECT_EQ(ReadText(target), previous);
        break;
      case Holds::New:
        EXPECT_EQ(ReadText(target), next);
        break;
      case Holds::Nothing:
        EXPECT_FALSE(Exists(target));
        break;
      case Holds::PreviousAsRollback:
        EXPECT_FALSE(Exists(target));
        EXPECT_EQ(ReadText(target + ".rollback"), previous);
        break;
    }
    for (const char* suffix : {".tmp", ".bak", ".rollback"}) {
      bool expected = std::find(c.companionsLeft.begin(), c.companionsLeft.end(), suffix) != c.companionsLeft.end();
      EXPECT_EQ(Exists(target + suffix), expected) << suffix;
    }
    if (c.companionsLeft.size() == 1 && c.holds != Holds::PreviousAsRollback) {
      EXPECT_EQ(ReadText(target + c.companionsLeft[0]), previous);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveWriterFaults, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Queued" : "Synchronous"; });

// ---- Killed writers ----

// A save text that shows whether it is whole: its sequence decides its length and its letters.
std::string SaveText(std::uint64_t seq) {
  std::size_t length = 1000 + static_cast<std::size_t>(seq * 7919 % 60000);
  return "{\n    \"seq\": " + std::to_string(seq) + ",\n    \"payload\": \"" +
         std::string(length, static_cast<char>('a' + seq % 26)) + "\"\n}";
}

// The sequence of a whole save text; -1 for anything else.
long long WholeSaveSeq(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.contains("seq") || !j["seq"].is_number_unsigned()) return -1;
  auto seq = j["seq"].get<std::uint64_t>();
  return text == SaveText(seq) ? static_cast<long long>(seq) : -1;
}

// Writes saves until killed: queued and synchronous writes of one target, interleaved so that
// queued ones are also overtaken. With `fallback`, every replace takes the rename fallback.
// Tells the parent through `ready` once its first save is in, so that kills land among the
// writes however slowly the child starts (sanitizer builds).
[[noreturn]] void WriteSavesUntilKilled(const std::string& target, std::uint64_t firstSeq, bool fallback, int ready) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (fallback) FileFaults::Inject(FileOp::Replace, target, FileFailure::NotSupported, -1);
  engine::Runtime runtime;
  std::uint64_t seq = firstSeq;
  SaveIoWorker::WriteTextAtomicSync(target, SaveText(seq++));
  if (::write(ready, "w", 1) != 1) ::_exit(4);
  for (int round = 0; round < 2000; ++round) {
    SaveIoWorker::Enqueue({.targetFilePath = target, .text = SaveText(seq++), .tag = "player-save-Hero"});
    try {
      SaveIoWorker::WriteTextAtomicSync(target, SaveText(seq++));
    } catch (const std::exception&) {
      // A busy target: the save logic writes again later.
    }
    SaveIoWorker::Enqueue({.targetFilePath = target, .text = SaveText(seq++), .tag = "player-save-Hero"});
    SaveIoWorker::Flush(1000);
  }
  ::_exit(3);  // never reached in time: the parent kills long before
}

// What the start-up repair does: a lone ".rollback" goes back onto its target, ".tmp" files go.
// Answers whether a rollback was restored.
bool RepairSaveFolder(const std::string& folder) {
  bool restored = false;
  for (const std::string& rollback : engine::Directories::GetFiles(folder, "*.rollback")) {
    std::string target = rollback.substr(0, rollback.size() - 9);
    if (!engine::Files::Exists(target)) {
      engine::Files::Move(rollback, target);
      restored = true;
    }
  }
  for (const std::string& temp : engine::Directories::GetFiles(folder, "*.tmp")) engine::Files::Delete(temp);
  return restored;
}

TEST(SaveWriterCrash, WritersKilledAtRandomMomentsAlwaysLeaveAWholeSave) {
  constexpr int kKills = 240;
  Scratch dir;
  const std::string folder = dir / "Saves";
  const std::string target = folder + "/Hero_2_12_1_5_24_2_0.save";
  session_test::Write(target, SaveText(0));
  std::mt19937 random(0x5A7E5EEDu);
  std::uniform_int_distribution<int> delayUs(0, 12000);

  long long lastSeq = 0;
  int kills = 0;
  int interrupted = 0;  // kills that left a companion behind: they hit a write in progress
  int restored = 0;
  for (int i = 0; i < kKills; ++i) {
    const bool fallback = i % 3 == 2;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteSavesUntilKilled(target, static_cast<std::uint64_t>(i + 1) * 1'000'000, fallback, ready[1]);
    ::close(ready[1]);
    char started = 0;
    EXPECT_EQ(::read(ready[0], &started, 1), 1);
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;

    for (const char* suffix : {".tmp", ".bak", ".rollback"})
      if (Exists(target + suffix)) {
        ++interrupted;
        break;
      }
    if (RepairSaveFolder(folder)) ++restored;
    auto text = ReadText(target);
    ASSERT_TRUE(text) << "no save after kill " << i;
    long long seq = WholeSaveSeq(*text);
    ASSERT_GE(seq, 0) << "damaged save after kill " << i << " (" << text->size() << " bytes)";
    ASSERT_GE(seq, lastSeq) << "an older save came back after kill " << i;
    lastSeq = seq;
  }
  EXPECT_EQ(kills, kKills);
  // Many kills hit a write in progress (fewer in slow sanitizer builds, where making texts costs more).
  EXPECT_GT(interrupted, kKills / 8);
  RecordProperty("interrupted", interrupted);
  RecordProperty("restored_from_rollback", restored);
}

}  // namespace

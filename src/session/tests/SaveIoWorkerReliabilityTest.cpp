// What survives a failing or interrupted save write: a fault at every step of the atomic protocol,
// and writers killed inside their writes followed by the start-up repair. The target must always
// hold one complete version.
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
#include "engine/services/Json.h"
#include "session/GameData.h"
#include "session/SaveIoWorker.h"
#include "session/tests/SessionScratch.h"
#include "session/tests/SaveTestWorld.h"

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
    // The new file is in place but not durable: the write fails and is not confirmed.
    {"sync the folder after the replace", true, {Fault(FileOp::SyncDirectory, "Saves")}, Holds::New, true, {".bak"}},
    {"sync the folder after the rename onto a new target",
     false,
     {Fault(FileOp::SyncDirectory, "Saves", FileFailure::AccessDenied)},
     Holds::New,
     true,
     {}},
    {"verify after the fallback",
     true,
     {Fault(FileOp::Replace, "T"), Fault(FileOp::Length, "T")},
     Holds::New,
     true,
     {".rollback"}},
};

class SaveWriterFaults : public ::testing::TestWithParam<bool> {
 protected:
  engine::Runtime rt;  // the queued path writes on the runtime's writer; the faults end with it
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
      ASSERT_TRUE(SaveIoWorker::Flush(30000));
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
// Read unenciphered it is a record the start-up repair can load (no run of equal characters).
std::string SaveText(std::uint64_t seq) {
  std::size_t length = 1000 + static_cast<std::size_t>(seq * 7919 % 60000);
  std::string payload(length, ' ');
  for (std::size_t k = 0; k < length; ++k) payload[k] = static_cast<char>('a' + (seq + k) % 26);
  return "{\n    \"seq\": " + std::to_string(seq) + ",\n    \"payload\": \"" + payload + "\"\n}";
}

// The sequence of a whole save text; -1 for anything else.
long long WholeSaveSeq(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.contains("seq") || !j["seq"].is_number_unsigned()) return -1;
  auto seq = j["seq"].get<std::uint64_t>();
  return text == SaveText(seq) ? static_cast<long long>(seq) : -1;
}

// Writes saves of one target until stopped: queued and synchronous writes, interleaved so that
// queued ones are also overtaken. With `fallback`, every replace takes the rename fallback. `stop`
// ends the process at one step of the protocol, in whichever thread reaches it: what a kill at
// that moment leaves behind, while the other thread is wherever it happens to be.
[[noreturn]] void WriteSavesUntilStopped(const std::string& persistent, const std::string& target,
                                         std::uint64_t firstSeq, bool fallback, const FileFault& stop) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  FileFaults::Reset();
  FileFaults::Add(stop);  // ahead of the fallback rule, so that a replace reaches it first
  if (fallback) FileFaults::Inject(FileOp::Replace, target, FileFailure::NotSupported, -1);
  engine::RuntimeOptions options;
  options.persistentDataPath = persistent;
  engine::Runtime runtime(std::move(options));
  std::uint64_t seq = firstSeq;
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
  ::_exit(3);  // the step was never reached
}

// The steps of one write that change what is on disk, or read it back: every one is reached many
// times a round (a rename only on the fallback, where every write renames twice).
std::vector<FileOp> StopSteps(bool fallback) {
  std::vector<FileOp> steps{FileOp::Open, FileOp::Write, FileOp::Sync, FileOp::Close,
                            FileOp::Replace, FileOp::Delete, FileOp::Length};
  if (fallback) steps.push_back(FileOp::Rename);
  return steps;
}

// Writers stopped at scripted steps (a seeded draw of step and occurrence), then the production
// start-up repair: the target must hold one whole save, never an older one than before. Every
// stop lands inside a write by construction, however fast or slow the machine is.
TEST(SaveWriterCrash, WritersKilledInsideAWriteAlwaysLeaveAWholeSaveAfterTheRepair) {
  constexpr int kKills = 160;
  Scratch dir;
  const std::string folder = dir / "Saves";
  const std::string target = folder + "/Hero_2_12_1_5_24_2_0.save";
  session_test::Write(target, SaveText(0));
  std::mt19937 random(0x5A7E5EEDu);

  long long lastSeq = 0;
  int stoppedInsideAWrite = 0;
  int companionsLeft = 0;  // a ".tmp", ".bak" or ".rollback" was there for the repair
  int restored = 0;
  int rollbacksKept = 0;
  for (int i = 0; i < kKills; ++i) {
    const bool fallback = i % 3 == 2;
    const std::vector<FileOp> steps = StopSteps(fallback);
    FileFault stop;
    stop.op = steps[std::uniform_int_distribution<std::size_t>(0, steps.size() - 1)(random)];
    stop.path = target;
    stop.skip = std::uniform_int_distribution<int>(0, 23)(random);
    stop.stopProcess = true;
    SCOPED_TRACE("kill " + std::to_string(i) + ": op " + std::to_string(static_cast<int>(stop.op)) + ", skip " +
                 std::to_string(stop.skip) + (fallback ? ", fallback" : ""));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
      WriteSavesUntilStopped(dir.path(), target, static_cast<std::uint64_t>(i + 1) * 1'000'000, fallback, stop);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == FileFaults::kStoppedExitCode) ++stoppedInsideAWrite;

    for (const char* suffix : {".tmp", ".bak", ".rollback"})
      if (Exists(target + suffix)) {
        ++companionsLeft;
        break;
      }
    engine::LogCapture log;
    {
      // The game starts again: its start-up repair, which reads the texts unenciphered here.
      engine::Runtime runtime(save_test::OptionsFor(dir.path()));
      engine::SceneObject& holder = runtime.CreateObject("GameData");
      holder.SetActive(false);
      holder.AddComponent<game::GameData>().loadSaveAsUnencrypted = true;
      holder.SetActive(true);
    }
    if (log.ContainsSubstring(engine::LogLevel::Info, "Recovered save from rollback: ")) ++restored;
    // Nothing else is left beside the save, but a ".rollback" beside a save that is in place: the
    // repair keeps that one for the load recovery, and the next write of the save removes it.
    for (const std::string& name : session_test::FilesIn(folder)) {
      if (folder + "/" + name == target) continue;
      if (folder + "/" + name == target + ".rollback") {
        ++rollbacksKept;
        continue;
      }
      ADD_FAILURE() << "stray file after the repair: " << name;
    }
    auto text = ReadText(target);
    ASSERT_TRUE(text) << "no save after the repair";
    long long seq = WholeSaveSeq(*text);
    ASSERT_GE(seq, 0) << "damaged save after the repair (" << text->size() << " bytes)";
    ASSERT_GE(seq, lastSeq) << "an older save came back";
    lastSeq = seq;
  }
  EXPECT_EQ(stoppedInsideAWrite, kKills);
  RecordProperty("companions_left", companionsLeft);
  RecordProperty("restored_from_rollback", restored);
  RecordProperty("rollbacks_kept_beside_the_save", rollbacksKept);
}

}  // namespace

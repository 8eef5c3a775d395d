// Saves against power cuts, on the file layer's power-cut image (a file's data is durable after
// its fsync, a folder's entries after the folder's fsync): the clean-ups make their deletions
// durable, and a save cut at every step in turn, from an empty and from an existing data folder,
// never loses a confirmed save after the restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Files.h"
#include "engine/services/PowerCut.h"
#include "types/CustomConstants.h"
#include "session/GameData.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/GameSave.h"
#include "session/SaveIoWorker.h"
#include "session/tests/SaveTestWorld.h"
#include "session/tests/SessionScratch.h"

namespace game {
namespace {

using engine::PowerCut;
using session_test::Exists;
using session_test::Scratch;

// The mode is begun between runtimes (a restart runs on the same machine), so it is the test's
// to end. Faults end with the runtime they were set for; those set between runtimes (and their
// counts) would carry into the next test's runtime, so they end with the test too.
class PowerCutSave : public ::testing::Test {
 protected:
  void TearDown() override {
    PowerCut::End();
    engine::FileFaults::Reset();
  }
};

// ---- Clean-ups ----

struct CleanUp {
  const char* name;
  const char* folder;                // under the data folder
  std::vector<std::string> placed;   // files there before, durable
  std::vector<std::string> deleted;  // of those, the ones the clean-up removes
  std::function<void(const std::string& root)> run;
};

const std::string kHeroSave = "Hero_2_12_1_5_24_2_0.save";

// Each deletes files of one folder and then syncs that folder once: after a power cut the files
// stay gone (they would otherwise come back as strays for the start-up repair).
TEST_F(PowerCutSave, TheDeletionsOfACleanUpAreMadeDurableByOneFolderSync) {
  const CleanUp cleanUps[] = {
      {"older saves after a commit",
       "Saves",
       {kHeroSave, "Hero_2_11_1_5_24_2_0.save", "Hero_2_10_1_5_24_2_0.save"},
       {"Hero_2_11_1_5_24_2_0.save", "Hero_2_10_1_5_24_2_0.save"},
       [](const std::string& root) {
         GameSave::DeleteOlderSavesDirectly(
             {root + "/Saves/Hero_2_11_1_5_24_2_0.save", root + "/Saves/Hero_2_10_1_5_24_2_0.save"},
             "Hero_2_12_1_5_24_2_0");
       }},
      {"old backups",
       "backup_saves/Hero",
       {kHeroSave + "__1766050001", kHeroSave + "__1766050002", kHeroSave + "__1766050003", kHeroSave + "__1766050004",
        kHeroSave + "__1766050005"},
       {kHeroSave + "__1766050001", kHeroSave + "__1766050002"},
       [](const std::string& root) { GameSave::CleanupOldBackups(root + "/backup_saves/Hero"); }},
      {"stale temporary files at start-up",
       "Saves",
       {kHeroSave, kHeroSave + ".tmp", "Other_1_3_1_2_24_2_0.save.tmp"},
       {kHeroSave + ".tmp", "Other_1_3_1_2_24_2_0.save.tmp"},
       [](const std::string& root) {
         engine::Runtime runtime(save_test::OptionsFor(root));  // the repair works inside the data folder only
         GameData::CleanupStaleTmpFiles(root + "/Saves");
       }},
  };
  for (const CleanUp& c : cleanUps) {
    SCOPED_TRACE(c.name);
    Scratch dir;
    const std::string folder = dir / c.folder;
    // Placed in name order, so that "newest first" follows the names.
    for (const std::string& name : c.placed) session_test::Write(folder + "/" + name, "stored text of " + name);
    PowerCut::Begin(dir.path());
    c.run(dir.path());
    const std::vector<std::string> log = PowerCut::StepLog();
    PowerCut::RestoreDurableImage();

    for (const std::string& name : c.deleted) EXPECT_FALSE(Exists(folder + "/" + name)) << name << " came back";
    for (const std::string& name : c.placed)
      if (std::find(c.deleted.begin(), c.deleted.end(), name) == c.deleted.end()) {
        EXPECT_TRUE(Exists(folder + "/" + name)) << name;
      }

    // The last deletion of each file, then one sync of the folder, none between the deletions.
    std::size_t first = log.size(), last = 0;
    for (const std::string& name : c.deleted) {
      auto at = std::find(log.rbegin(), log.rend(), "unlink " + std::string(c.folder) + "/" + name);
      ASSERT_NE(at, log.rend()) << name << " was not deleted";
      const std::size_t index = static_cast<std::size_t>(log.rend() - at) - 1;
      first = std::min(first, index);
      last = std::max(last, index);
    }
    const std::string sync = "fsync-folder " + std::string(c.folder);
    EXPECT_EQ(std::count(log.begin() + static_cast<std::ptrdiff_t>(first),
                         log.begin() + static_cast<std::ptrdiff_t>(last), sync),
              0);
    EXPECT_EQ(std::count(log.begin() + static_cast<std::ptrdiff_t>(last), log.end(), sync), 1);
  }
}

// The companion a commit leaves is removed without a sync of its folder (a device sync would cost
// a third of the write): after a cut it may come back beside the committed save, and the start-up
// repair removes it once that save loads.
TEST_F(PowerCutSave, ACompanionThatACutBringsBackIsRemovedAtStartUp) {
  Scratch dir;
  std::string target;
  {
    save_test::World world(dir.path());
    target = world.PlaceSave(save_test::Hero("Hero", 12, 100));
  }
  PowerCut::Begin(dir.path());
  {
    save_test::World world(dir.path());
    SaveIoWorker::WriteTextAtomicSync(target, save_test::World::StoredText(save_test::Hero("Hero", 12, 200)));
    EXPECT_FALSE(Exists(target + ".bak"));
    const std::vector<std::string> log = PowerCut::StepLog();
    const auto removal = std::find(log.rbegin(), log.rend(), "unlink Saves/" + kHeroSave + ".bak");
    ASSERT_NE(removal, log.rend());
    EXPECT_EQ(std::find(log.rbegin(), removal, "fsync-folder Saves"), removal) << "the removal was synced";
  }
  PowerCut::RestoreDurableImage();
  ASSERT_TRUE(Exists(target + ".bak")) << "the cut brought nothing back: the case shows nothing";
  save_test::World restarted(dir.path());  // GameData's start-up repair
  EXPECT_FALSE(Exists(target + ".bak"));
  std::shared_ptr<IPlayerData> record = restarted.data().LoadPlayerData("Hero", false);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetMoney(), 200);
}

// The older saves are gone, but not durably: the clean-up reports that with the sync's kind.
TEST_F(PowerCutSave, OlderSavesWhoseDeletionCannotBeMadeDurableAreReportedWithTheKind) {
  Scratch dir;
  const std::string older = dir / "Saves/Hero_2_11_1_5_24_2_0.save";
  session_test::Write(older, "older");
  engine::FileFaults::Inject(engine::FileOp::SyncDirectory, dir / "Saves", engine::FileFailure::AccessDenied);
  try {
    GameSave::DeleteOlderSavesDirectly({older}, "Hero_2_12_1_5_24_2_0");
    ADD_FAILURE() << "the clean-up should fail";
  } catch (const engine::FileError& e) {
    EXPECT_EQ(e.kind(), engine::FileFailure::AccessDenied);
    EXPECT_EQ(std::string(e.what()).rfind("Could not make the deletion of older saves durable in: " + dir / "Saves", 0),
              0u)
        << e.what();
  }
  EXPECT_FALSE(Exists(older));
}

// ---- A save cut at every step ----

struct Round {
  const char* character;
  int level;
  int money;  // tells the saves apart
  SaveReason reason;
};

struct Install {
  const char* name;
  std::vector<Round> before;  // saved before the mode began: the existing data folder
  std::vector<Round> rounds;  // saved with the mode on
};

constexpr SaveReason kQueued = SaveReason::LEVEL_COMPLETED;
constexpr SaveReason kSynchronous = SaveReason::ON_APPLICATION_PAUSED;
constexpr std::int64_t kFirstSecond = 1766050000;

// A new install's first saves make the save, backup and character folders; on an existing one
// the older files and backups of the character go after each commit, and a new character gets
// its backup folder. Queued and synchronous saves, same file and level-up (a new file name).
const Install kInstalls[] = {
    {"empty data folder",
     {},
     {{"Hero", 12, 100, kQueued}, {"Hero", 13, 200, kSynchronous}, {"Hero", 13, 300, kQueued}}},
    {"existing data folder",
     {{"Hero", 10, 10, kQueued}, {"Hero", 11, 20, kQueued}, {"Mira", 5, 30, kQueued}, {"Hero", 12, 100, kQueued}},
     {{"Hero", 12, 200, kQueued}, {"Hero", 13, 300, kSynchronous}, {"Nova", 3, 400, kQueued}}},
};

std::vector<std::string> Characters(const Install& install) {
  std::vector<std::string> names;
  for (const auto* list : {&install.before, &install.rounds})
    for (const Round& round : *list)
      if (std::find(names.begin(), names.end(), round.character) == names.end()) names.push_back(round.character);
  return names;
}

// Takes the writer's recorded failures; true when one says the main write of `fileName` failed.
bool MainWriteFailed(const std::string& fileNameWithoutSuffix) {
  bool failed = false;
  std::string details;
  bool critical = false;
  while (SaveIoWorker::TryConsumeFailure(details, critical))
    if (critical && details.rfind("[SaveIoWorker] player-save-" + fileNameWithoutSuffix + " failed", 0) == 0)
      failed = true;
  return failed;
}

// Saves one round through the game's save path, as a frame of the game: the writer drained, the
// preferences written at the frame's end. True when the game was told the save is committed: a
// synchronous save clears the pending-write marker once its write is in, a queued one has
// committed unless the writer recorded the failure of its main write.
bool SaveRound(save_test::World& world, const Round& round, int index) {
  world.rt().manualClock()->SetUtcTicks(engine::DateTime::UnixEpochTicks +
                                        (kFirstSecond + index) * engine::TimeSpan::TicksPerSecond);
  auto record = save_test::Hero(round.character, round.level, round.money);
  world.data().SavePlayerData(record, round.reason);
  save_test::World::Drain();
  const bool mainWriteFailed =
      MainWriteFailed(engine::Paths::GetFileNameWithoutExtension(GameSave::CreateFileName(*record)));
  const bool committed = GameSave::RequiresSyncLocalSave(round.reason)
                             ? !GamePrefs::LoadBool(GamePrefKey::SAVE_IO_PENDING_FLUSH, true)
                             : !mainWriteFailed;
  world.rt().Step(1.0f / 60);
  return committed;
}

struct SavedRun {
  std::vector<std::string> steps;        // of the file layer, up to the cut
  std::map<std::string, int> confirmed;  // character: money of its newest confirmed save
  int confirmedRounds = 0;               // of the rounds saved with the mode on
};

// Makes the install, then saves its rounds with the mode on (cut at `cutAt`, the faults in
// force), stopping once the power is gone, and puts the durable image back for a restart.
SavedRun SaveThenCut(const std::string& root, const Install& install, int cutAt,
                     const std::vector<engine::FileFault>& faults = {}) {
  SavedRun run;
  int index = 0;
  PowerCut::Begin(root);  // not cut: the install as a restart finds it
  {
    save_test::World world(root);
    for (const Round& round : install.before) {
      EXPECT_TRUE(SaveRound(world, round, index++)) << "the install was not made";
      run.confirmed[round.character] = round.money;
    }
  }
  PowerCut::RestoreDurableImage();
  PowerCut::Begin(root, cutAt);
  for (const engine::FileFault& fault : faults) engine::FileFaults::Add(fault);
  {
    save_test::World world(root);
    for (const Round& round : install.rounds) {
      if (PowerCut::HasCut()) break;
      if (!SaveRound(world, round, index++)) continue;
      run.confirmed[round.character] = round.money;
      ++run.confirmedRounds;
    }
  }
  save_test::World::Drain();
  MainWriteFailed("");  // what failed after the cut is not for the next test
  run.steps = PowerCut::StepLog();
  PowerCut::RestoreDurableImage();
  return run;
}

// After the restart each character loads its newest confirmed save or a newer one it made, whole.
void ExpectNothingConfirmedLost(const std::string& root, const Install& install, const SavedRun& run,
                                const std::string& where) {
  PowerCut::Begin(root);  // never cut: only keeps this run's syncs off the device
  {
    save_test::World world(root);
    for (const std::string& character : Characters(install)) {
      SCOPED_TRACE(character);
      std::shared_ptr<IPlayerData> record = world.data().LoadPlayerData(character, false);
      save_test::World::Drain();
      auto confirmed = run.confirmed.find(character);
      if (confirmed != run.confirmed.end()) {
        ASSERT_NE(record, nullptr) << "a confirmed save was lost " << where;
        EXPECT_GE(record->GetMoney(), confirmed->second) << "an older save came back " << where;
      }
      if (!record) continue;
      bool made = false;
      for (const auto* list : {&install.before, &install.rounds})
        for (const Round& round : *list)
          made = made || (round.character == character && round.money == record->GetMoney() &&
                          round.level == record->GetPlayerLevel());
      EXPECT_TRUE(made) << "loaded a save never made: money " << record->GetMoney() << " " << where;
    }
  }
  MainWriteFailed("");
  PowerCut::End();
}

// The runs use one data folder, emptied before each, on a memory file system where there is one:
// the durable state is the power-cut image, and the runs make and remove many thousand files.
class PowerCutGame : public PowerCutSave {
 protected:
  void SetUp() override {
    std::error_code ec;
    const bool memory = std::filesystem::is_directory("/dev/shm", ec);
    Scratch probe = memory ? Scratch("/dev/shm") : Scratch();
    {
      save_test::World world(probe.path());
      root_ = engine::Paths::GetDirectoryName(std::string(CustomConstants::SAVE_FOLDER_PATH));
      ASSERT_EQ(engine::Paths::GetDirectoryName(std::string(CustomConstants::BACKUP_FOLDER_PATH)), root_);
    }
  }
  void TearDown() override {
    PowerCutSave::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // An empty data folder.
  const std::string& FreshRoot() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    std::filesystem::create_directories(root_);
    return root_;
  }

 private:
  std::string root_;
};

TEST_F(PowerCutGame, ASaveCutAtEveryStepLosesNothingConfirmed) {
  for (const Install& install : kInstalls) {
    SCOPED_TRACE(install.name);
    // The steps of the whole run, counted without a cut: the table of cut points.
    const std::string& uncut = FreshRoot();
    SavedRun whole = SaveThenCut(uncut, install, PowerCut::kNever);
    const std::vector<std::string> steps = whole.steps;
    EXPECT_EQ(whole.confirmedRounds, static_cast<int>(install.rounds.size()));
    ExpectNothingConfirmedLost(uncut, install, whole, "without a cut");
    ASSERT_GT(steps.size(), 40u);
    for (std::size_t cut = 0; cut < steps.size(); ++cut) {
      const std::string where = "(cut at step " + std::to_string(cut) + ": " + steps[cut] + ")";
      const std::string& root = FreshRoot();
      SavedRun run = SaveThenCut(root, install, static_cast<int>(cut));
      // The same steps up to the cut: the table above is the one cut here.
      ASSERT_EQ(run.steps,
                std::vector<std::string>(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(cut) + 1))
          << where;
      ExpectNothingConfirmedLost(root, install, run, where);
      if (HasFailure()) return;  // one cut point is enough to show the fault
    }
    RecordProperty(std::string("cut_points_") + (install.before.empty() ? "empty" : "existing"),
                   static_cast<int>(steps.size()));
  }
}

// With every folder sync failing nothing becomes durable, so no save may be confirmed either.
TEST_F(PowerCutGame, WhenNoFolderSyncSucceedsNoSaveIsConfirmed) {
  for (const Install& install : kInstalls) {
    SCOPED_TRACE(install.name);
    const std::string& root = FreshRoot();
    engine::FileFault everySync;
    everySync.op = engine::FileOp::SyncDirectory;
    everySync.path = root;
    everySync.count = -1;
    SavedRun run = SaveThenCut(root, install, PowerCut::kNever, {everySync});
    EXPECT_EQ(run.confirmedRounds, 0);
    ExpectNothingConfirmedLost(root, install, run, "with every folder sync failing");
  }
}

}  // namespace
}  // namespace game

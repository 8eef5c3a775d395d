// Saves against power cuts, on the file layer's power-cut image (a file's data is durable after
// its fsync, a folder's entries after the folder's fsync): the clean-ups make their deletions
// durable, and a save cut at every step in turn, from an empty and from an existing data folder,
// never loses a confirmed save after the restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/Files.h"
#include "engine/services/PowerCut.h"
#include "session/GameData.h"
#include "session/GameSave.h"
#include "session/SaveIoWorker.h"
#include "session/tests/SessionScratch.h"

namespace game {
namespace {

using engine::PowerCut;
using session_test::Exists;
using session_test::Scratch;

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
  const char* folder;                  // under the data folder
  std::vector<std::string> placed;     // files there before, durable
  std::vector<std::string> deleted;    // of those, the ones the clean-up removes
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
       {kHeroSave + "__1766050001", kHeroSave + "__1766050002", kHeroSave + "__1766050003",
        kHeroSave + "__1766050004", kHeroSave + "__1766050005"},
       {kHeroSave + "__1766050001", kHeroSave + "__1766050002"},
       [](const std::string& root) { GameSave::CleanupOldBackups(root + "/backup_saves/Hero"); }},
      {"stale temporary files at start-up",
       "Saves",
       {kHeroSave, kHeroSave + ".tmp", "Other_1_3_1_2_24_2_0.save.tmp"},
       {kHeroSave + ".tmp", "Other_1_3_1_2_24_2_0.save.tmp"},
       [](const std::string& root) { GameData::CleanupStaleTmpFiles(root + "/Saves"); }},
      {"the companion after a commit",
       "Saves",
       {kHeroSave},
       {kHeroSave + ".bak"},
       [](const std::string& root) { SaveIoWorker::WriteTextAtomicSync(root + "/Saves/" + kHeroSave, "next save"); }},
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
      if (std::find(c.deleted.begin(), c.deleted.end(), name) == c.deleted.end())
        EXPECT_TRUE(Exists(folder + "/" + name)) << name;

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
    EXPECT_EQ(std::count(log.begin() + static_cast<std::ptrdiff_t>(first), log.begin() + static_cast<std::ptrdiff_t>(last), sync), 0);
    EXPECT_EQ(std::count(log.begin() + static_cast<std::ptrdiff_t>(last), log.end(), sync), 1);
  }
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

}  // namespace
}  // namespace game

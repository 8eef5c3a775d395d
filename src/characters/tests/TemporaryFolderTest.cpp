// The quit step that empties the temporary folder: only the game's own folder under the data
// folder is ever touched, whatever path the configuration gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/tests/ScratchFolder.h"
#include "types/CustomConstants.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders as well, so callers can name nested files directly. A failed ASSERT
// leaves only this helper, not the test that called it.
void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("kept", f);
  std::fclose(f);
}

// A data folder with a save, a backup, a recovery file and a temporary folder with leftovers, a
// folder beside the data folder with a file of its own, and the hero, quitting.
struct QuitWorld {
  // The order of the members matters, as they are initialised from top to bottom: the paths need
  // the scratch folder, the runtime needs the data path, and the hero needs the runtime. In
  // reverse, the runtime is gone before the scratch folder is.
  engine::testing::ScratchFolder scratch;
  fs::path data = fs::path(scratch.path()) / "data";
  fs::path outside = fs::path(scratch.path()) / "outside";
  engine::Runtime rt{[&] {
    // The data folder is made before the runtime is given its path.
    fs::create_directories(data);
    engine::RuntimeOptions options;
    options.persistentDataPath = data.string();
    return options;
  }()};
  PlayerCharacter& hero = rt.CreateObject("Hero").AddComponent<PlayerCharacter>();

  fs::path Tmp() const { return data / "Tmp"; }
  fs::path Kept[4] = {data / "Saves/Hero_2_12_1_5_24_2_0.save", data / "backup_saves/Hero/Hero_1.save",
                      data / "Recovery/RecoveryFile", outside / "mine.txt"};

  QuitWorld() {
    for (const fs::path& file : Kept) Touch(file);
    Touch(Tmp() / "left/over.bin");
  }

  // Every entry under the scratch folder, links not followed.
  std::set<std::string> Entries() const {
    // Holds paths, not contents, so comparing two snapshots shows entries that were removed and
    // also any that were added.
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.path())) out.insert(entry.path().string());
    return out;
  }

  void ExpectAllKept() const {
    // This check follows links, so a save moved elsewhere still counts as kept while its old path
    // leads to it through a link.
    for (const fs::path& file : Kept) EXPECT_TRUE(fs::is_regular_file(file)) << file;
  }
};

TEST(TemporaryFolderAtQuit, TheGamesOwnFolderIsEmptiedAndMadeAgain) {
  // The hero's temporary path is left at its default here, which has to lead to the Tmp folder
  // under the data folder.
  QuitWorld w;
  engine::LogCapture log;
  w.rt.SendQuit();
  EXPECT_TRUE(fs::is_directory(w.Tmp()));
  EXPECT_TRUE(fs::is_empty(w.Tmp()));
  w.ExpectAllKept();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Clearing temporary path"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(TemporaryFolderAtQuit, AMissingFolderIsLeftMissingWithoutNoise) {
  QuitWorld w;
  fs::remove_all(w.Tmp());
  engine::LogCapture log;
  w.rt.SendQuit();
  // Clearing must not create the folder as a side effect when there was nothing to clear.
  EXPECT_FALSE(fs::exists(w.Tmp()));
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Info, "Clearing temporary path"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(TemporaryFolderAtQuit, AMisconfiguredPathDeletesNothing) {
  struct Row {
    const char* name;
    // Prepares the disk for the row where needed and returns the path to configure, so a row can
    // set up links or extra files of its own.
    std::function<std::string(QuitWorld&)> configure;
  } rows[] = {
      {"empty", [](QuitWorld&) { return std::string(); }},
      {"the data folder", [](QuitWorld& w) { return w.data.string(); }},
      {"the data folder, trailing slash", [](QuitWorld& w) { return w.data.string() + "/"; }},
      {"the saves folder", [](QuitWorld& w) { return (w.data / "Saves").string(); }},
      {"the backups folder", [](QuitWorld& w) { return (w.data / "backup_saves").string(); }},
      {"the recovery folder", [](QuitWorld& w) { return (w.data / "Recovery").string(); }},
      {"a parent of the data folder", [](QuitWorld& w) { return w.scratch.path(); }},
      {"the root", [](QuitWorld&) { return std::string("/"); }},
      {"a folder outside", [](QuitWorld& w) { return w.outside.string(); }},
      {"a folder named Tmp outside", [](QuitWorld& w) {
         // The name Tmp alone must not be enough. This file is not among the kept ones, so only
         // the comparison of entries guards it.
         Touch(w.outside / "Tmp/mine.txt");
         return (w.outside / "Tmp").string();
       }},
      {"climbing out of the temporary folder", [](QuitWorld& w) { return (w.Tmp() / "..").string(); }},
      {"a file", [](QuitWorld& w) { return w.Kept[0].string(); }},
      {"a link leading out", [](QuitWorld& w) {
         // By its spelling this path lies under the data folder, but it resolves to the folder
         // outside, so comparing the text of paths would not catch it.
         fs::create_directory_symlink(w.outside, w.data / "Out");
         return (w.data / "Out").string();
       }},
      {"the temporary folder as a link leading out", [](QuitWorld& w) {
         // The real folder has to go first, since a link cannot be created where an entry already
         // exists. The configured path is then exactly the usual one, and only what it resolves to
         // gives it away.
         fs::remove_all(w.Tmp());
         fs::create_directory_symlink(w.outside, w.Tmp());
         return w.Tmp().string();
       }},
      {"the temporary folder as a link to the saves", [](QuitWorld& w) {
         fs::remove_all(w.Tmp());
         fs::create_directory_symlink(w.data / "Saves", w.Tmp());
         return w.Tmp().string();
       }},
      {"a temporary folder holding the saves", [](QuitWorld& w) {
         // The saves folder is a link into the temporary folder: emptying it would take the saves.
         fs::rename(w.data / "Saves", w.Tmp() / "Saves");
         // The save's usual path now leads through this link into the temporary folder, so
         // ExpectAllKept would notice if it were emptied.
         fs::create_directory_symlink(w.Tmp() / "Saves", w.data / "Saves");
         return w.Tmp().string();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QuitWorld w;
    w.hero.temporaryFolderPath = row.configure(w);
    // Taken after configure, so that links and files made by the row belong to the expected state.
    const std::set<std::string> before = w.Entries();
    engine::LogCapture log;
    w.rt.SendQuit();
    w.ExpectAllKept();
    // Covers more than the kept files: the leftovers in the temporary folder must survive too, as
    // a refusal deletes nothing at all.
    EXPECT_EQ(w.Entries(), before);
    EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Info, "Clearing temporary path"));
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "Refused to clear temporary path"));
  }
}

TEST(TemporaryFolderAtQuit, AFailingClearIsLoggedAndTheQuitGoesOn) {
  QuitWorld w;
  engine::FileFaults::Inject(engine::FileOp::DeleteDirectory, "Tmp", engine::FileFailure::AccessDenied);
  engine::LogCapture log;
  w.rt.SendQuit();
  // Reset before the checks, so the injected failure does not reach into anything that runs later.
  // Getting here at all shows that the exception did not escape from the quit.
  engine::FileFaults::Reset();
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "Exception during clear of temporary path: "));
  w.ExpectAllKept();
}

}  // namespace
}  // namespace game

// The power-cut mode of the file layer: what its durable image keeps (data as of the last fsync,
// folder entries as of the folder's last fsync), the cut at a chosen step, and the image put back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "FailureKind.h"
#include "ScratchFolder.h"
#include "engine/core/Runtime.h"
#include "engine/services/Files.h"
#include "engine/services/PowerCut.h"

namespace engine {
namespace {

using testing::ScratchFolder;

// Placed without the file layer: what a folder held before the mode began.
void Place(const std::string& path, const std::string& text) {
  // The stream is a temporary, so it is flushed and closed at the end of the statement; a Place
  // before PowerCut::Begin therefore has its bytes in the file when the mode starts.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Reads past the file layer, so it shows what is really on disk whatever the mode answers. A
// missing file gives nullopt and an empty one "", a difference the image test relies on.
std::optional<std::string> Content(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the data durable but not the name: the folder itself is not synced here, so the new entry
// is lost in a cut unless a later step, such as a rename, syncs the folder.
void WriteSynced(const std::string& path, std::string_view text) {
  FileStream stream = Files::OpenExclusive(path);
  stream.Write(text);
  stream.Sync();
  stream.Close();
}

FileFailure FailureOf(const std::function<void()>& action) { return testing::FailureKind<FileError>(action); }

class PowerCutTest : public ::testing::Test {
 protected:
  // Declared before rt and so destroyed after it: the mode ends while its root folder still
  // exists.
  ScratchFolder dir;
  Runtime rt;  // the mode and the rules end with it
};

TEST_F(PowerCutTest, TheImageKeepsSyncedDataInSyncedFoldersOnly) {
  Place(dir / "kept", "durable before");
  Place(dir / "gone", "deleted, but the folder was not synced since");
  Place(dir / "sub/old", "in a folder that was never synced again");
  PowerCut::Begin(dir.path());

  Files::WriteAllText(dir / "kept", "changed without a sync");
  WriteSynced(dir / "data.tmp", "synced data");
  Files::WriteAllText(dir / "empty", "in a synced folder, its data never synced");
  // This is the dividing line for the folder's entries. "data" and "empty" are listed and "gone"
  // is still there, so all three come back; "lost" and the deletion of "gone" come later and do
  // not count.
  Files::Rename(dir / "data.tmp", dir / "data");  // the rename syncs the folder
  Files::WriteAllText(dir / "lost", "made after the folder's last sync");
  Files::Delete(dir / "gone");
  // A folder sync covers its own entries only, so the sync of dir does nothing for names inside
  // sub.
  WriteSynced(dir / "sub/new", "synced data in a folder not synced");
  ASSERT_EQ(Content(dir / "data"), "synced data");

  PowerCut::RestoreDurableImage();
  EXPECT_FALSE(PowerCut::Active());
  EXPECT_EQ(Content(dir / "kept"), "durable before");
  EXPECT_EQ(Content(dir / "data"), "synced data");
  // The entry was synced and the data was not, so the file returns with its name and no bytes.
  EXPECT_EQ(Content(dir / "empty"), "");
  EXPECT_EQ(Content(dir / "lost"), std::nullopt);
  EXPECT_EQ(Content(dir / "gone"), "deleted, but the folder was not synced since");
  EXPECT_EQ(Content(dir / "data.tmp"), std::nullopt);
  EXPECT_EQ(Content(dir / "sub/old"), "in a folder that was never synced again");
  EXPECT_EQ(Content(dir / "sub/new"), std::nullopt);
}

TEST_F(PowerCutTest, TheCutRefusesItsStepAndEverythingAfterIt) {
  Place(dir / "Hero.save", "previous");
  ScratchFolder elsewhere;
  // The second argument counts steps from zero: open is 0, write is 1, and fsync is 2, the one
  // refused. The refused step is still counted and logged, hence a count of 3.
  PowerCut::Begin(dir.path(), 2);
  FileStream stream = Files::OpenExclusive(dir / "Hero.save.tmp");
  stream.Write("next");
  EXPECT_FALSE(PowerCut::HasCut());
  EXPECT_EQ(FailureOf([&] { stream.Sync(); }), FileFailure::Io);
  EXPECT_TRUE(PowerCut::HasCut());
  EXPECT_EQ(PowerCut::StepCount(), 3);
  EXPECT_EQ(PowerCut::StepLog(),
            (std::vector<std::string>{"open Hero.save.tmp", "write Hero.save.tmp", "fsync Hero.save.tmp"}));

  // The machine is off: nothing under the root answers any more; other folders are not concerned.
  EXPECT_FALSE(Files::Exists(dir / "Hero.save"));
  EXPECT_EQ(FailureOf([&] { Files::ReadAllText(dir / "Hero.save"); }), FileFailure::Io);
  EXPECT_EQ(FailureOf([&] { Files::Rename(dir / "Hero.save.tmp", dir / "Hero.save"); }), FileFailure::Io);
  EXPECT_EQ(FailureOf([&] { Directories::GetFiles(dir.path()); }), FileFailure::Io);
  // Calls made after the cut fail without being counted or logged as steps.
  EXPECT_EQ(PowerCut::StepCount(), 3);
  Files::WriteAllText(elsewhere / "note", "still works");
  EXPECT_EQ(Files::ReadAllText(elsewhere / "note"), "still works");
  EXPECT_EQ(FailureOf([&] { stream.Close(); }), FileFailure::Io);  // refused, but the file is released
  EXPECT_FALSE(stream.IsOpen());

  PowerCut::RestoreDurableImage();
  // The temporary file's entry was never made durable, so only the earlier save is left in the
  // folder.
  EXPECT_EQ(Directories::GetFiles(dir.path()), std::vector<std::string>{dir / "Hero.save"});
  EXPECT_EQ(Content(dir / "Hero.save"), "previous");
}

TEST_F(PowerCutTest, AReplacedFileComesBackWithItsBackupLinkAndWriteTime) {
  Place(dir / "Hero.save", "old");
  PowerCut::Begin(dir.path());
  WriteSynced(dir / "Hero.save.tmp", "new");
  // As the log below shows, the old file is linked to the backup name before the rename takes over
  // its own name, so there is no moment without a Hero.save. One folder sync at the end makes both
  // names durable. The unlink is logged although no backup existed.
  Files::Replace(dir / "Hero.save.tmp", dir / "Hero.save", dir / "Hero.save.bak");
  // Both times must be read before the image is put back, since they are what the restored files
  // are compared with.
  const std::int64_t written = Files::GetLastWriteTimeUtc(dir / "Hero.save");
  const std::int64_t backupWritten = Files::GetLastWriteTimeUtc(dir / "Hero.save.bak");
  EXPECT_EQ(PowerCut::StepLog(),
            (std::vector<std::string>{"open Hero.save.tmp", "write Hero.save.tmp", "fsync Hero.save.tmp",
                                      "close Hero.save.tmp", "unlink Hero.save.bak", "link Hero.save -> Hero.save.bak",
                                      "rename Hero.save.tmp -> Hero.save", "fsync-folder ."}));

  PowerCut::RestoreDurableImage();
  EXPECT_EQ(Content(dir / "Hero.save"), "new");
  EXPECT_EQ(Content(dir / "Hero.save.bak"), "old");
  EXPECT_EQ(Files::GetLastWriteTimeUtc(dir / "Hero.save"), written);
  EXPECT_EQ(Files::GetLastWriteTimeUtc(dir / "Hero.save.bak"), backupWritten);
}

TEST_F(PowerCutTest, AFileThatGoesIsNotMistakenForANewFileOnItsInode) {
  Place(dir / "a/old", "the deleted file's data");
  Place(dir / "b/keep", "");
  PowerCut::Begin(dir.path());
  // The deletion is not durable; the system may give the next new file the same inode number.
  Files::Delete(dir / "a/old");
  // Folder b is synced by the rename below while a is not, so both files must come back. An image
  // that knew files by inode number alone could overwrite the record of a/old with this data.
  WriteSynced(dir / "b/new.tmp", "a new file's data");
  Files::Rename(dir / "b/new.tmp", dir / "b/new");

  PowerCut::RestoreDurableImage();
  EXPECT_EQ(Content(dir / "a/old"), "the deleted file's data");
  EXPECT_EQ(Content(dir / "b/new"), "a new file's data");
}

}  // namespace
}  // namespace engine

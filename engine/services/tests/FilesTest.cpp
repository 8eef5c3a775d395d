/*
 * Exercises path handling, folders and file operations on real files, each test in a scratch
 * folder of its own. Expected failures are compared by kind through FailureOf. The later tests add
 * rules to FileFaults that make a chosen step fail, or let PowerCut log the steps and then restore
 * what would have survived a power cut. Both keep state outside the test's own objects, so a test
 * either holds a Runtime, at whose end that state ends, or resets the rules itself. Rules are
 * added after the starting files are written, since the setup goes through the same file
 * functions.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "FailureKind.h"
#include "ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/services/Files.h"
#include "engine/services/PowerCut.h"

namespace engine {
namespace {

using testing::ScratchFolder;

// The folder of the prepared text files. The macro has to be defined by the build as a string, or
// this does not compile.
const std::string kData = DUNGEON_TEST_DATA;

std::string Read(const std::string& path) { return Files::ReadAllText(path); }

// Catches FileError alone; another exception type leaves the helper and fails the test. If nothing
// is raised, the helper records a test failure itself and returns a value-initialised kind, so a
// comparison that happens to match cannot hide the missing failure.
FileFailure FailureOf(const std::function<void()>& action) { return testing::FailureKind<FileError>(action); }

// ---- Paths -----------------------------------------------------------------------------

TEST(Paths, CombineLeavesExactlyOneSeparator) {
  struct Case {
    const char* a;
    const char* b;
    const char* joined;
  } cases[] = {
      {"Saves", "Hero.save", "Saves/Hero.save"},
      {"Saves/", "Hero.save", "Saves/Hero.save"},
      {"Saves", "/Hero.save", "Saves/Hero.save"},
      {"Saves//", "//Hero.save", "Saves/Hero.save"},
      {"", "Hero.save", "Hero.save"},
      {"Saves", "", "Saves"},
      {"/", "tmp", "/tmp"},
  };
  // An empty side adds no separator and gives the other side back unchanged, and a lone root slash
  // is kept, so "/" and "tmp" give /tmp.
  for (auto& c : cases) EXPECT_EQ(Paths::Combine(c.a, c.b), c.joined) << c.a << " + " << c.b;
  // With three parts the rule holds at each joint: the slashes that end the first two parts are
  // not doubled.
  EXPECT_EQ(Paths::Combine("data/", "backup_saves/", "Hero"), "data/backup_saves/Hero");
}

// The last dot of the file name splits it, so Hero.save.tmp has the extension .tmp and the stem
// Hero.save. A stamped backup such as Hero.save__1766050000 therefore does not have the extension
// .save. Dots in folder names do not count, a name that starts with its one dot has an empty stem,
// and a path that ends in a slash has an empty name.
TEST(Paths, NameParts) {
  struct Case {
    const char* path;
    const char* name;
    const char* withoutExtension;
    const char* extension;
    const char* directory;
  } cases[] = {
      {"Saves/Hero_2_12_1_5_24_2_0.save", "Hero_2_12_1_5_24_2_0.save", "Hero_2_12_1_5_24_2_0", ".save", "Saves"},
      {"Saves/Hero.save.tmp", "Hero.save.tmp", "Hero.save", ".tmp", "Saves"},
      {"b/Hero.save__1766050000", "Hero.save__1766050000", "Hero", ".save__1766050000", "b"},
      {"plain", "plain", "plain", "", ""},
      {"/root.txt", "root.txt", "root", ".txt", "/"},
      {"dir.d/noext", "noext", "noext", "", "dir.d"},
      {"a/b/", "", "", "", "a/b"},
      {"a/.hidden", ".hidden", "", ".hidden", "a"},
      {"a/trailing.", "trailing.", "trailing", "", "a"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Paths::GetFileName(c.path), c.name);
    EXPECT_EQ(Paths::GetFileNameWithoutExtension(c.path), c.withoutExtension);
    EXPECT_EQ(Paths::GetExtension(c.path), c.extension);
    EXPECT_EQ(Paths::GetDirectoryName(c.path), c.directory);
  }
}

TEST(Paths, DataFoldersComeFromTheRuntime) {
  ScratchFolder dir;
  RuntimeOptions options;
  options.persistentDataPath = dir.path();
  options.dataPath = "assets";
  // The options are moved from here, so the checks below compare with the scratch folder's own
  // path and a literal, not with the options.
  Runtime rt(std::move(options));
  EXPECT_EQ(Paths::PersistentDataPath(), dir.path());
  EXPECT_EQ(Paths::DataPath(), "assets");
}

// ---- Directories -----------------------------------------------------------------------

TEST(Directories, ListsTopLevelFilesByExactPattern) {
  ScratchFolder dir;
  for (const char* name : {"a.save", "a.save.tmp", "b.save.rollback", "c.rollback", "d.tmp", "e.SAVE", "save"})
    Files::WriteAllText(dir / name, "x");
  // A folder whose name fits *.save, with a fitting file inside: neither may appear among the
  // files, which shows that folders are left out and that the search does not go down into them.
  Directories::Create(dir / "f.save");
  Files::WriteAllText(dir / "f.save/inner.save", "x");

  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.save", {"a.save"}},
      {"*.rollback", {"b.save.rollback", "c.rollback"}},
      {"*.tmp", {"a.save.tmp", "d.tmp"}},
      {"*", {"a.save", "a.save.tmp", "b.save.rollback", "c.rollback", "d.tmp", "e.SAVE", "save"}},
      {"a.*", {"a.save", "a.save.tmp"}},
      {"?.tmp", {"d.tmp"}},
      {"*.bak", {}},
  };
  for (auto& c : cases) {
    std::vector<std::string> expected;
    for (auto& n : c.names) expected.push_back(dir / n);
    // The pattern has to fit the whole name, and case counts: *.save finds neither a.save.tmp nor
    // e.SAVE. The lists are compared as vectors, so the order of the results counts too, and each
    // result carries its folder.
    EXPECT_EQ(Directories::GetFiles(dir.path(), c.pattern), expected) << c.pattern;
  }
  EXPECT_EQ(Directories::GetDirectories(dir.path()), std::vector<std::string>{dir / "f.save"});
}

TEST(Directories, CreateAndDeleteRecursively) {
  ScratchFolder dir;
  const std::string deep = dir / "backup_saves/Hero/older";
  Directories::Create(deep);
  Directories::Create(deep);  // existing is fine
  Files::WriteAllText(deep + "/x.save", "x");
  EXPECT_TRUE(Directories::Exists(deep));

  Directories::Delete(dir / "backup_saves");
  EXPECT_FALSE(Directories::Exists(dir / "backup_saves"));
  EXPECT_TRUE(Directories::Exists(dir.path()));

  // Deleting a missing folder is a failure, unlike deleting a missing file, which passes quietly.
  EXPECT_EQ(FailureOf([&] { Directories::Delete(dir / "backup_saves"); }), FileFailure::Io);
  EXPECT_EQ(FailureOf([&] { Directories::GetFiles(dir / "missing"); }), FileFailure::Io);
  Files::WriteAllText(dir / "file", "x");
  // A regular file stands where the path needs a folder, so creation has to fail instead of
  // replacing the file.
  EXPECT_EQ(FailureOf([&] { Directories::Create(dir / "file/sub"); }), FileFailure::Io);
}

// ---- Reading text ----------------------------------------------------------------------

TEST(Files, ReadAllTextSkipsTheMarkAndReplacesInvalidBytes) {
  struct Case {
    const char* file;
    std::string text;
  } cases[] = {
      {"crlf.txt", "first line\r\nsecond line\r\n"},
      {"bom.txt", "marked \u00e9t\u00e9\n"},
      {"bom_only.txt", ""},
      {"no_trailing_newline.txt", "last line"},
      {"empty.txt", ""},
      // C3 '(' : lead without its continuation; E0 80: overlong lead, then a stray continuation;
      // a valid four-byte emoji; FF never starts a sequence; E2 82 truncated at the end.
      {"invalid_utf8.txt", "a\uFFFD(b\uFFFD\uFFFDc\U0001F600\uFFFD\uFFFD"},
  };
  // The sequence cut off at the end of the invalid file becomes one replacement character, not one
  // for each byte, while E0 80 becomes two. The expected text depends on that count.
  for (auto& c : cases) EXPECT_EQ(Read(kData + "/text/" + c.file), c.text) << c.file;

  auto raw = Files::ReadAllBytes(kData + "/text/invalid_utf8.txt");
  // Reading bytes changes nothing: invalid sequences keep their length, and the mark that the text
  // read drops is still there in the next check.
  EXPECT_EQ(raw.size(), 14u);
  EXPECT_EQ(Files::ReadAllBytes(kData + "/text/bom_only.txt"), (std::vector<std::uint8_t>{0xEF, 0xBB, 0xBF}));
}

TEST(Files, TextWithAndWithoutMarkReadsTheSame) {
  ScratchFolder dir;
  Files::WriteAllText(dir / "marked", "{\"a\":1}", true);
  Files::WriteAllText(dir / "plain", "{\"a\":1}");
  // The mark takes three bytes: 3 + 7 = 10.
  EXPECT_EQ(Files::Length(dir / "marked"), 10);
  EXPECT_EQ(Files::Length(dir / "plain"), 7);
  EXPECT_EQ(Read(dir / "marked"), Read(dir / "plain"));
}

// ---- File operations -------------------------------------------------------------------

TEST(Files, CopyMoveAndDelete) {
  ScratchFolder dir;
  const std::string a = dir / "a.save", b = dir / "b.save";
  Files::WriteAllText(a, "first");
  Files::WriteAllText(b, "second");

  // Without the overwrite flag an existing target is refused, and the read that follows proves
  // that it was not emptied first.
  EXPECT_EQ(FailureOf([&] { Files::Copy(a, b); }), FileFailure::Io);
  EXPECT_EQ(Read(b), "second");
  Files::Copy(a, b, true);
  EXPECT_EQ(Read(b), "first");
  EXPECT_EQ(FailureOf([&] { Files::Copy(a, a, true); }), FileFailure::Io);  // never truncates itself
  EXPECT_EQ(Read(a), "first");

  // The copy above made both files equal, so the target gets its own text back; otherwise a move
  // that wrongly went through could not be told from one that was refused.
  Files::WriteAllText(b, "second");
  EXPECT_EQ(FailureOf([&] { Files::Move(a, b); }), FileFailure::Io);
  EXPECT_EQ(Read(a), "first");
  EXPECT_EQ(Read(b), "second");
  Files::Move(a, dir / "c.save");
  EXPECT_FALSE(Files::Exists(a));
  EXPECT_EQ(Read(dir / "c.save"), "first");
  // The file was moved away just above, so this is a move with a missing source.
  EXPECT_EQ(FailureOf([&] { Files::Move(a, dir / "d.save"); }), FileFailure::Io);

  Files::Delete(b);
  Files::Delete(b);  // already gone: no failure
  EXPECT_FALSE(Files::Exists(b));
  EXPECT_FALSE(Files::Exists(dir.path()));  // a folder is no file
  EXPECT_EQ(FailureOf([&] { Files::Length(b); }), FileFailure::Io);
  EXPECT_EQ(FailureOf([&] { Files::ReadAllText(b); }), FileFailure::Io);
}

TEST(Files, TimesAreUtcDateTicks) {
  ScratchFolder dir;
  const std::string path = dir / "stamp.save";
  Files::WriteAllBytes(path, std::vector<std::uint8_t>{1, 2, 3});

  // 5 March 2024 14:07:09.123456789 UTC; ticks keep 100 ns.
  timespec times[2] = {{1709647629, 123456789}, {1709647629, 123456789}};
  // Sets the access and write times together, to a fraction finer than a tick, so the rounding can
  // be checked.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  // 123456789 ns are 1234567 whole ticks; the remaining 89 ns are dropped.
  EXPECT_EQ(Files::GetLastWriteTimeUtc(path), 638452444290000000LL + 1234567);

  // The birth time is now where the file system keeps it, else the last write time.
  auto since = std::chrono::system_clock::now().time_since_epoch();
  // The tick count of 1 January 1970, plus the microseconds since then at ten ticks each.
  std::int64_t nowTicks =
      621355968000000000LL + std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
  std::int64_t created = Files::GetCreationTimeUtc(path);
  // Where creation and write time are equal, the fallback was used and there is nothing more to
  // compare. Elsewhere the birth time must be close to now, although the write time was set back
  // to 2024.
  if (created != Files::GetLastWriteTimeUtc(path)) {
    // The tolerance of 600e7 ticks is ten minutes. Doubles of this size are 128 ticks apart, which
    // does not matter at that scale.
    EXPECT_NEAR(double(created), double(nowTicks), 600e7);
  }
  EXPECT_EQ(FailureOf([&] { Files::GetCreationTimeUtc(dir / "missing"); }), FileFailure::Io);
}

TEST(Files, ABoundedReadTakesOnlySmallRegularFilesAndNeverBlocks) {
  ScratchFolder dir;
  // The limit is inclusive: 16 bytes are read and 17 are refused. The number also appears in the
  // refusal texts of the table, so the two have to change together.
  constexpr std::size_t kCap = 16;
  Files::WriteAllText(dir / "small", "settings");
  Files::WriteAllText(dir / "exact", std::string(kCap, 'x'));
  Files::WriteAllText(dir / "one-over", std::string(kCap + 1, 'x'));
  Files::WriteAllText(dir / "empty", "");
  // Sparse: a gigabyte of size costs no disk.
  Files::WriteAllText(dir / "huge", "");
  std::filesystem::resize_file(dir / "huge", 1ull << 30);
  // No one writes to this pipe, so a plain blocking open for reading would wait forever and the
  // test would hang rather than fail.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  Directories::Create(dir / "folder");
  struct Case {
    std::string path;
    std::optional<std::string> bytes;  // none: refused
    std::string refusal;
  } cases[] = {
      {dir / "small", "settings", ""},
      {dir / "exact", std::string(kCap, 'x'), ""},
      {dir / "empty", "", ""},
      {dir / "one-over", std::nullopt, "larger than 16 bytes"},
      {dir / "huge", std::nullopt, "larger than 16 bytes"},
      {dir / "fifo", std::nullopt, "not a regular file"},
      {"/dev/zero", std::nullopt, "not a regular file"},
      {dir / "folder", std::nullopt, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string refusal;
    // A refusal is an empty result with a reason, not an exception. /dev/zero shows why the type
    // has to be checked as well as the size: reading it has no end.
    const auto read = Files::ReadBoundedBytes(c.path, kCap, &refusal);
    if (c.bytes) {
      ASSERT_TRUE(read.has_value()) << refusal;
      EXPECT_EQ(std::string(read->begin(), read->end()), *c.bytes);
    } else {
      EXPECT_FALSE(read.has_value());
      EXPECT_EQ(refusal, c.refusal);
    }
  }
  // A missing file is different from a refused one: it raises.
  EXPECT_EQ(FailureOf([&] { Files::ReadBoundedBytes(dir / "missing", kCap); }), FileFailure::Io);
}

TEST(Files, ExclusiveOpenRefusesASecondWriterWithoutTouchingTheFirst) {
  ScratchFolder dir;
  const std::string path = dir / "Hero.save.tmp";
  // Longer than what is written next, so a file that was not emptied on opening would show old
  // text after "new".
  Files::WriteAllText(path, "a much longer previous content");
  {
    FileStream first = Files::OpenExclusive(path);
    first.Write("new");
    // The refused open must not empty the file either: the first writer's text is read back in
    // full at the end of the block.
    EXPECT_EQ(FailureOf([&] { Files::OpenExclusive(path); }), FileFailure::Io);
    first.Sync();
    first.Close();
    EXPECT_FALSE(first.IsOpen());
    // Writing after the close is a misuse of the stream, not a disk error, and has a kind of its
    // own.
    EXPECT_EQ(FailureOf([&] { first.Write("late"); }), FileFailure::Other);
  }
  EXPECT_EQ(Read(path), "new");
  FileStream again = Files::OpenExclusive(path);  // free once closed
  again.Close();
  // Opening empties the file even when nothing is written afterwards, so the earlier "new" is
  // gone.
  EXPECT_EQ(Files::Length(path), 0);
}

TEST(Files, ReplaceKeepsThePreviousTargetAsBackup) {
  ScratchFolder dir;
  const std::string target = dir / "Hero.save", temp = target + ".tmp", backup = target + ".bak";
  Files::WriteAllText(target, "old");
  Files::WriteAllText(temp, "new");
  Files::WriteAllText(backup, "stale backup");

  // One call does three things: the new content takes the target's name, the old target becomes
  // the backup over the stale one, and the temporary name disappears.
  Files::Replace(temp, target, backup);
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Read(backup), "old");
  EXPECT_FALSE(Files::Exists(temp));

  Files::WriteAllText(temp, "newer");
  // An empty backup name means that none is kept. The backup from the first call stays as it was:
  // it still holds "old", not the "new" that was just replaced.
  Files::Replace(temp, target, "");
  EXPECT_EQ(Read(target), "newer");
  EXPECT_EQ(Read(backup), "old");
  EXPECT_EQ(Directories::GetFiles(dir.path()), (std::vector<std::string>{target, backup}));
}

TEST(Files, ReplaceFailuresLeaveTheTargetAndTellTheirKind) {
  ScratchFolder dir;
  const std::string target = dir / "Hero.save", temp = target + ".tmp";
  Files::WriteAllText(temp, "new");
  // Replace needs a target that exists; a first save has to use a move. The temporary file must
  // outlive this failure, since later calls use it again.
  EXPECT_EQ(FailureOf([&] { Files::Replace(temp, target, target + ".bak"); }), FileFailure::Io);  // no target
  Files::WriteAllText(target, "old");
  EXPECT_EQ(FailureOf([&] { Files::Replace(dir / "none.tmp", target, target + ".bak"); }), FileFailure::Io);
  // The target cannot be its own backup. This gets a different kind from the missing files above,
  // so a caller can tell the two apart.
  EXPECT_EQ(FailureOf([&] { Files::Replace(temp, target, target); }), FileFailure::Other);
  EXPECT_EQ(Read(target), "old");
  EXPECT_FALSE(Files::Exists(target + ".bak"));

  // Across file systems no rename can do it: the writer falls back to its own protocol.
  struct stat tmpfs {
  }, here{};
  // The check below needs two different devices. If /dev/shm is missing or lies on the scratch
  // folder's file system, a rename would work and there is nothing to test.
  if (::stat("/dev/shm", &tmpfs) != 0 || ::stat(dir.path().c_str(), &here) != 0 || tmpfs.st_dev == here.st_dev)
    GTEST_SKIP() << "no second file system to replace across";
  // This file lies outside the scratch folder, so the process number keeps test runs at the same
  // time apart, and the test deletes it itself.
  std::string elsewhere = "/dev/shm/engine-services-replace-" + std::to_string(::getpid());
  Files::WriteAllText(elsewhere, "new");
  EXPECT_EQ(FailureOf([&] { Files::Replace(elsewhere, target, target + ".bak"); }), FileFailure::NotSupported);
  Files::Delete(elsewhere);
  EXPECT_EQ(Read(target), "old");
}

// ---- Folder syncs ----------------------------------------------------------------------

// Each step that renames or creates an entry makes it durable with a sync of its folder; when
// that sync fails the step fails with the sync's kind, though the entry itself has changed.
TEST(FolderSync, AFailedFolderSyncFailsTheStepWithItsKind) {
  Runtime rt;  // the rules end with it
  struct Case {
    const char* step;
    std::function<void(const std::string& folder)> run;
  } cases[] = {
      {"rename", [](const std::string& f) { Files::Rename(f + "/Hero.save.tmp", f + "/Hero.save"); }},
      {"move", [](const std::string& f) { Files::Move(f + "/Hero.save.tmp", f + "/Hero.save"); }},
      {"replace",
       [](const std::string& f) { Files::Replace(f + "/Hero.save.tmp", f + "/Hero.save.old", f + "/Hero.save.bak"); }},
      {"atomic write", [](const std::string& f) { Files::WriteAtomic(f + "/Hero.save", std::vector<std::uint8_t>(9, 7)); }},
  };
  // Two kinds are tried so that a step which reports one fixed kind, rather than the one the sync
  // gave, fails in one of the rounds.
  for (FileFailure kind : {FileFailure::Io, FileFailure::AccessDenied}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(c.step) + ", " + FileFailureName(kind));
      ScratchFolder dir;
      const std::string folder = dir / "Saves";
      Directories::Create(folder);
      Files::WriteAllText(folder + "/Hero.save.tmp", "new");
      // Used by the replace alone, which needs an existing target; the other steps write to
      // Hero.save, which does not exist yet.
      Files::WriteAllText(folder + "/Hero.save.old", "old");
      // Clears the rules and also the counts, so that the check for exactly one trigger holds in
      // every round and not just in the first.
      FileFaults::Reset();
      FileFault fault;
      fault.op = FileOp::SyncDirectory;
      fault.path = folder;
      // Matches the Saves folder itself; without this, a path that merely contains the text would
      // match as well.
      fault.exactPath = true;
      fault.kind = kind;
      FileFaults::Add(fault);
      EXPECT_EQ(FailureOf([&] { c.run(folder); }), kind);
      // Proves that the failure came from the folder's sync and not from an earlier step of the
      // same kind.
      EXPECT_EQ(FileFaults::TriggeredCount(FileOp::SyncDirectory), 1);
    }
  }
}

// A folder the sync cannot even open (here: no descriptor left) is a failure too, not a skip.
TEST(FolderSync, AFolderThatCannotBeOpenedForItsSyncFailsTheRename) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' own checks need descriptors too";
#endif
  ScratchFolder dir;
  Files::WriteAllText(dir / "Hero.save.tmp", "new");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // A new descriptor gets the lowest free number, so opening and closing one tells where the next
  // would land. If 0 to 4 are in use, this gives 5, and a limit of 5 leaves those five usable but
  // allows no more.
  const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  // Starts from the saved values and lowers the soft limit alone. The hard limit stays, so the old
  // soft limit can be set again without privileges.
  struct rlimit none = saved;
  none.rlim_cur = static_cast<rlim_t>(lowestFree);  // every new descriptor is refused
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  // Keeps the error until the limit is restored. A fatal check before that would leave the test
  // early, and the whole process would go on without descriptors.
  std::optional<FileError> failure;
  try {
    Files::Rename(dir / "Hero.save.tmp", dir / "Hero.save");
  } catch (const FileError& e) {
    failure = e;
  }
  // Has to come before the other checks, which may themselves need to open files.
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->kind(), FileFailure::Io);
  EXPECT_EQ(failure->errorNumber(), EMFILE);
  // The error names the folder that could not be opened, not the file that was renamed.
  EXPECT_EQ(failure->path(), dir.path());
  EXPECT_TRUE(Files::Exists(dir / "Hero.save"));  // the rename itself happened
}

// A folder exists after a power cut only once its parent was synced after the folder was made.
class FolderCreation : public ::testing::Test {
 protected:
  // Declared before the Runtime and so destroyed after it: the rules and the power-cut mode end
  // while the folder still exists.
  ScratchFolder dir;
  Runtime rt;  // the mode and the rules end with it
};

TEST_F(FolderCreation, EveryFolderMadeOnThePathIsSyncedIntoItsParent) {
  PowerCut::Begin(dir.path());
  Directories::Create(dir / "backup_saves/Hero");
  Directories::Create(dir / "backup_saves/Hero");  // there already: nothing to do
  // Paths are logged relative to the folder given to Begin, with a dot for that folder itself.
  // Each new folder is followed by the sync of its parent before the next level is made. The
  // second Create adds no line to the log.
  EXPECT_EQ(PowerCut::StepLog(), (std::vector<std::string>{"mkdir backup_saves", "fsync-folder .",
                                                           "mkdir backup_saves/Hero", "fsync-folder backup_saves"}));
  Files::WriteAtomic(dir / "backup_saves/Hero/Hero.save__1766050000", std::vector<std::uint8_t>(40, 'h'));

  PowerCut::RestoreDurableImage();
  // The file can be found after the cut only if every level above it was made durable, so this
  // also tests both folder syncs.
  ASSERT_TRUE(Files::Exists(dir / "backup_saves/Hero/Hero.save__1766050000"));
  EXPECT_EQ(Files::ReadAllBytes(dir / "backup_saves/Hero/Hero.save__1766050000"), std::vector<std::uint8_t>(40, 'h'));
}

// A folder whose parent cannot be synced is reported with the sync's kind and removed again, so
// that the next attempt makes it and syncs it anew instead of writing into a folder that a power
// cut would take away.
TEST_F(FolderCreation, AFolderWhoseParentCannotBeSyncedIsReportedAndMadeAnewNextTime) {
  PowerCut::Begin(dir.path());
  FileFault fault;
  fault.op = FileOp::SyncDirectory;
  // The fault is set on the parent of the folder to be made, because the parent is what has to be
  // synced for the new entry to last.
  fault.path = dir.path();
  fault.exactPath = true;
  fault.kind = FileFailure::AccessDenied;
  FileFaults::Add(fault);
  EXPECT_EQ(FailureOf([&] { Directories::Create(dir / "Saves"); }), FileFailure::AccessDenied);
  EXPECT_FALSE(Directories::Exists(dir / "Saves"));

  // The rule was used up by the first attempt, so this one goes through. Had the folder been left
  // behind, Create would have found it there and skipped the sync, and the file would be lost
  // below.
  Directories::Create(dir / "Saves");
  Files::WriteAtomic(dir / "Saves/Hero.save", std::vector<std::uint8_t>(40, 'h'));
  PowerCut::RestoreDurableImage();
  EXPECT_TRUE(Files::Exists(dir / "Saves/Hero.save"));
}

// ---- Atomic writes under injected faults -----------------------------------------------

// The save writer's protocol: a synced temporary companion, then a replace that keeps a backup
// (or a move when there is no target yet); the companion is removed on failure.
void AtomicSave(const std::string& target, const std::string& content) {
  // The temporary file lies beside its target, which keeps both on one file system, as a rename
  // requires.
  const std::string temp = target + ".tmp";
  try {
    FileStream stream = Files::OpenExclusive(temp);
    stream.Write(content);
    // The content has to be durable before it takes the target's name; otherwise a power cut could
    // leave the new name with incomplete data. Closing before the replace also lets a failed close
    // be noticed while the old target is still in place.
    stream.Sync();
    stream.Close();
    // The two calls exclude each other: Replace fails without a target, and Move refuses one that
    // exists.
    if (Files::Exists(target))
      Files::Replace(temp, target, target + ".bak");
    else
      Files::Move(temp, target);
  } catch (const FileError&) {
    // The stream is already closed here by unwinding. A failure of the clean-up is swallowed so
    // that it cannot take the place of the first error.
    try {
      Files::Delete(temp);
    } catch (const FileError&) {
    }
    // The inner handler has ended, so this raises the original error again, with its kind and
    // path.
    throw;
  }
}

TEST(FileFaults, EveryStepOfAnAtomicWriteKeepsACompleteTarget) {
  Runtime rt;  // the rules end with it
  struct Case {
    FileOp op;
    FileFailure kind;
  } cases[] = {
      {FileOp::Open, FileFailure::AccessDenied},
      {FileOp::Write, FileFailure::Io},
      {FileOp::Sync, FileFailure::Io},
      {FileOp::Close, FileFailure::Io},
      {FileOp::Replace, FileFailure::NotSupported},
      {FileOp::Replace, FileFailure::AccessDenied},
      {FileOp::Replace, FileFailure::Other},
  };
  // The two contents differ in both letter and length, so a shortened or mixed file equals
  // neither.
  const std::string oldContent(5000, 'o'), newContent(7000, 'n');
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    ScratchFolder dir;
    const std::string target = dir / "Hero_2_12_1_5_24_2_0.save";
    // Runs before the rule is added and finds no target, so it goes through the move. The saves
    // after it go through the replace.
    AtomicSave(target, oldContent);
    FileFaults::Reset();
    // The name is matched as contained text, so the rule also catches the steps on the companion,
    // whose path is the same name with .tmp added.
    FileFaults::Inject(c.op, "Hero_2_12_1_5_24_2_0.save", c.kind);

    EXPECT_EQ(FailureOf([&] { AtomicSave(target, newContent); }), c.kind);
    EXPECT_EQ(FileFaults::TriggeredCount(c.op), 1);
    EXPECT_EQ(Read(target), oldContent);
    EXPECT_FALSE(Files::Exists(target + ".tmp"));

    AtomicSave(target, newContent);  // the fault was used up
    EXPECT_EQ(Read(target), newContent);
    // The failed attempt must not have used up the backup: after the repeat it holds the content
    // from before both attempts.
    EXPECT_EQ(Read(target + ".bak"), oldContent);
  }
}

TEST(FileFaults, WriteAtomicKeepsTheOldFileOnEveryFailure) {
  Runtime rt;  // the rules end with it
  // The first entry fails the operation as a whole, the others fail single steps inside it. The
  // result has to be the same wherever it stops.
  for (FileOp op : {FileOp::WriteAtomic, FileOp::Open, FileOp::Write, FileOp::Sync, FileOp::Close, FileOp::Rename}) {
    SCOPED_TRACE(static_cast<int>(op));
    ScratchFolder dir;
    const std::string path = dir / "prefs.dat";
    Files::WriteAtomic(path, std::vector<std::uint8_t>(300, 1));
    FileFaults::Reset();
    FileFaults::Inject(op, "prefs.dat", FileFailure::Io);
    EXPECT_EQ(FailureOf([&] { Files::WriteAtomic(path, std::vector<std::uint8_t>(500, 2)); }), FileFailure::Io);
    EXPECT_EQ(Files::ReadAllBytes(path), std::vector<std::uint8_t>(300, 1));
    // The folder holds the old file and nothing else, so no temporary file is left behind by a
    // failure at any step.
    EXPECT_EQ(Directories::GetFiles(dir.path()), std::vector<std::string>{path});
  }
}

TEST(FileFaults, RulesMatchByPathCountAndSkip) {
  ScratchFolder dir;
  const std::string save = dir / "a.save", temp = dir / "a.save.tmp";
  Files::WriteAllText(save, "x");
  Files::WriteAllText(temp, "x");

  FileFault exact;
  exact.op = FileOp::ReadText;
  exact.path = save;
  exact.exactPath = true;
  // A count of -1 does not run out: the three reads below all fail, and the rule stays in force
  // until the reset at the end.
  exact.count = -1;
  exact.message = "disk on fire";
  FileFaults::Add(exact);
  EXPECT_EQ(Read(temp), "x");  // contains the text, but is not the path
  for (int i = 0; i < 3; ++i) {
    try {
      Read(save);
      ADD_FAILURE() << "read should fail";
    } catch (const FileError& e) {
      // The rule's own message is followed by the path in quotes, and the path can also be read
      // from the error by itself.
      EXPECT_EQ(std::string(e.what()), "disk on fire '" + save + "'");
      EXPECT_EQ(e.path(), save);
    }
  }

  FileFault later;
  later.op = FileOp::Length;
  later.path = ".save";
  // Matching calls are counted across paths, since both names contain .save. The first passes, the
  // next two fail whichever file they name, and the fourth passes again.
  later.skip = 1;
  later.count = 2;
  FileFaults::Add(later);
  EXPECT_EQ(Files::Length(save), 1);  // skipped
  EXPECT_EQ(FailureOf([&] { Files::Length(temp); }), FileFailure::Io);
  EXPECT_EQ(FailureOf([&] { Files::Length(save); }), FileFailure::Io);
  EXPECT_EQ(Files::Length(save), 1);  // used up

  FileFaults::Inject(FileOp::Exists, "a.save");
  EXPECT_FALSE(Files::Exists(save));  // a question answers false
  EXPECT_TRUE(Files::Exists(save));
  // Three failed reads, two failed lengths and one Exists make 6. The skipped call and those after
  // a rule ran out do not count, and the sum assumes that the count started at zero.
  EXPECT_EQ(FileFaults::TriggeredCount(), 6);
  // No Runtime is held here to end the rules, so they are cleared by hand; the unlimited read rule
  // would otherwise stay in force after this test.
  FileFaults::Reset();
  EXPECT_EQ(Read(save), "x");
}

}  // namespace
}  // namespace engine

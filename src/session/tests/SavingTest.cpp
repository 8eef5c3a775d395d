// Saving a character: synchronous and queued writes by reason, the unchanged-content skip and
// what blocks it, backups and their trimming, the removal of older files after the commit (only
// this character's, only whole save names), refused names, and the cloud hand-off whose "upload
// owed" flag is cleared only by a successful upload.
#include <gtest/gtest.h>

#include "engine/services/Crypto.h"
#include "engine/services/JsonDiff.h"
#include "engine/services/PreferenceStore.h"

#include <future>
#include <set>
#include <string_view>

#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/tests/FullHeroRecord.h"
#include "session/tests/SaveTestWorld.h"

namespace game {
namespace {

using engine::LogLevel;
using save_test::Hero;
using session_test::Exists;
using session_test::ReadText;

// Both flags live in the preferences and read as false when nothing was stored. The first marks a
// local write not yet known to be committed, the second an upload not yet known to have succeeded.
bool PendingFlush() { return GamePrefs::LoadBool(GamePrefKey::SAVE_IO_PENDING_FLUSH, false); }
bool UploadOwed() { return GamePrefs::LoadBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, false); }

// Holds the writer until released, so that a queued save is still pending when SaveFile returns.
class WriterGate {
 public:
  // Queues a task that blocks on a future, so whatever is queued afterwards stays behind it. The
  // task holds its own copy of the shared future and does not refer to the gate object.
  WriterGate() {
    auto opened = opened_.get_future().share();
    SaveIoWorker::Enqueue({.work = [opened] { opened.wait(); }, .tag = "test-gate"});
  }
  // Leaving the scope releases the writer, also when a failed ASSERT returns early. Without this,
  // the writer would stay blocked and a later drain would run into its time limit.
  ~WriterGate() { Open(); }
  void Open() {
    // A promise accepts one value and throws on a second, and Open can run twice: once by hand and
    // once from the destructor.
    if (!isOpen_) opened_.set_value();
    isOpen_ = true;
  }

 private:
  std::promise<void> opened_;
  bool isOpen_ = false;
};

// Sets the manual clock from Unix seconds. Backup names end in these seconds, so a save at
// 1766050000 gets a backup named "...save__1766050000".
void SetUtcSeconds(engine::Runtime& rt, std::int64_t unixSeconds) {
  rt.manualClock()->SetUtcTicks(engine::DateTime::UnixEpochTicks + unixSeconds * engine::TimeSpan::TicksPerSecond);
}

TEST(Saving, ReasonsDecideSynchronousWritingCloudUploadAndWaiting) {
  struct Row {
    SaveReason reason;
    const char* text;  // as logged and handed to the cloud layer
    bool sync;
    bool suppressesCloud;
    int timeoutMs;
  };
  // EXIT_GAME is the one synchronous reason here that still allows a cloud upload. Other tests use
  // it to get a committed file and a started upload from a single call.
  const Row rows[] = {
      {SaveReason::ON_APPLICATION_PAUSED, "ON_APPLICATION_PAUSED", true, true, -1},
      {SaveReason::ON_APPLICATION_QUIT, "ON_APPLICATION_QUIT", true, true, -1},
      {SaveReason::EXIT_GAME, "EXIT_GAME", true, false, -1},
      {SaveReason::RESUME_PENDING_SAVE_IO_FLUSH, "RESUME_PENDING_SAVE_IO_FLUSH", true, true, -1},
      {SaveReason::LEVEL_RESTARTED, "LEVEL_RESTARTED", false, false, 1000},
      {SaveReason::LEVEL_COMPLETED, "LEVEL_COMPLETED", false, false, -1},
      {SaveReason::TUTORIAL_LEVEL_STARTED_FIRST_TIME, "TUTORIAL_LEVEL_STARTED_FIRST_TIME", false, false, -1},
      {SaveReason::RESAVE_FILE_NEWER_VERSION, "RESAVE_FILE_NEWER_VERSION", false, false, -1},
      {SaveReason::GEMS_SET_CURRENT_COUNT, "GEMS_SET_CURRENT_COUNT", false, false, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ToString(row.reason), row.text);
    EXPECT_EQ(GameSave::RequiresSyncLocalSave(row.reason), row.sync);
    EXPECT_EQ(GameSave::SuppressesCloudUpload(row.reason), row.suppressesCloud);
    EXPECT_EQ(GameSave::GetLifecycleFlushTimeoutMs(row.reason), row.timeoutMs);
  }
  // One row per reason, each with a text of its own; everything after the first five rows is an
  // ordinary queued save.
  std::set<std::string_view> texts;
  for (const SaveReasonTraits& row : kSaveReasons) {
    EXPECT_FALSE(row.text.empty());
    // insert reports false for a text already in the set, so two reasons sharing one text fail
    // here.
    EXPECT_TRUE(texts.insert(row.text).second) << row.text;
    // The check goes by the numeric order of the enum. A reason declared after LEVEL_RESTARTED
    // that writes synchronously, suppresses the upload, waits or is silent breaks it.
    if (static_cast<int>(row.reason) > static_cast<int>(SaveReason::LEVEL_RESTARTED)) {
      EXPECT_EQ(row.write, SaveWrite::QUEUED) << row.text;
      EXPECT_FALSE(row.suppressesCloudUpload) << row.text;
      EXPECT_EQ(row.flushWaitMs, -1) << row.text;
      EXPECT_FALSE(row.silent) << row.text;
    }
  }
}

TEST(Saving, PauseWritesAtOnceWithABackupAndNoCloudCall) {
  save_test::World world;
  CloudSaveManager& cloud = world.AddCloud();
  engine::LogCapture log;
  auto hero = Hero();
  // The two flags ask for the cloud and for no backup, and the pause reason overrides both: the
  // upload is suppressed and a backup is written all the same.
  world.data().SavePlayerData(hero, true, false, SaveReason::ON_APPLICATION_PAUSED);
  // Written on the calling thread: there without waiting for the writer.
  const std::string path = world.SavePath("Hero_2_12_1_5_24_2_0.save");
  EXPECT_EQ(ReadText(path), save_test::World::StoredText(hero));
  EXPECT_EQ(engine::Directories::GetFiles(world.BackupFolder("Hero")).size(), 1u);  // even without saveToBackup
  EXPECT_FALSE(PendingFlush());
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "Game saved! localCommitConfirmed: True (sync lifecycle path, reason: ON_APPLICATION_PAUSED)"));
  EXPECT_TRUE(cloud.startedUploads().empty());
  EXPECT_TRUE(cloud.sharedDataUploadReasons().empty());
  // Despite its name, lastSaveHash holds the whole stored text and not a digest of it, which is
  // why it can be compared with StoredText directly.
  EXPECT_EQ(world.data().lastSaveHash, save_test::World::StoredText(hero));
  EXPECT_EQ(engine::JsonDiff(hero->ToJson(true), world.data().lastSaveJsonContent), "");
}

// The bytes a level-99 save leaves on disk, by digest: whatever the save path does to be quick,
// the files it writes and the texts it keeps stay exactly these. The queued writer puts a
// byte-order mark before the digit text, the synchronous one writes the text alone.
TEST(Saving, ALevel99SaveStoresTheSameBytesOnEitherWritePath) {
  constexpr std::string_view kJson = "293845b89b3d769cc224177ed4086ade080443bb083458e2c9a482a95befc37f";
  constexpr std::string_view kStored = "fc5dbec8c84713b43208c18e11ae2a0b33ce47f8ecb74967c5f89d1002c9b2f0";
  constexpr std::string_view kStoredWithMark = "6acb46df8720d062ff6c1cbc2fbf938cb41c0b8195d3bf8afaa44f2222b37168";
  const struct {
    SaveReason reason;
    std::string_view fileDigest;
  } cases[] = {{SaveReason::LEVEL_COMPLETED, kStoredWithMark}, {SaveReason::ON_APPLICATION_PAUSED, kStored}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.reason));
    save_test::World world;
    // The clock is fixed before the save is made, because the backup looked up below carries these
    // seconds in its name.
    SetUtcSeconds(world.rt(), 1766050000);
    GameSave save(save_test::FullHero("Hero"));
    EXPECT_EQ(save.jsonContent.size(), 22190u);
    EXPECT_EQ(engine::Sha256::Hex(save.jsonContent), kJson);
    EXPECT_EQ(save.encryptedFileContent.size(), 66576u);
    EXPECT_EQ(engine::Sha256::Hex(save.encryptedFileContent), kStored);
    // The cloud flag is off, so the comparison with the last save cannot skip the write. The
    // backup flag is on, so that two files can be checked for each path.
    ASSERT_TRUE(save.SaveFile(false, true, c.reason));
    ASSERT_TRUE(world.Drain());
    // Read returns the raw bytes, including the byte-order mark of a queued write. ReadText would
    // not do here, since it compares equal to the plain stored text for queued files too.
    const auto file = session_test::Read(world.SavePath("Hero_3_99_15_23_24_2_0.save"));
    const auto backup = session_test::Read(
        engine::Paths::Combine(world.BackupFolder("Hero"), "Hero_3_99_15_23_24_2_0.save__1766050000"));
    ASSERT_TRUE(file && backup);
    EXPECT_EQ(engine::Sha256::Hex(*file), c.fileDigest);
    EXPECT_EQ(engine::Sha256::Hex(*backup), c.fileDigest);
    // The save keeps its texts, and the next save compares with the same stored text.
    EXPECT_EQ(engine::Sha256::Hex(save.jsonContent), kJson);
    EXPECT_EQ(engine::Sha256::Hex(save.encryptedFileContent), kStored);
    ASSERT_TRUE(world.data().lastSaveHash);
    // The remembered text has no mark even when the file on disk has one. A later save is compared
    // with this text in memory, so the two write paths can follow each other without a false
    // difference.
    EXPECT_EQ(engine::Sha256::Hex(world.data().lastSaveHash->str()), kStored);
    EXPECT_EQ(engine::Sha256::Hex(world.data().lastSaveEncryptedContent.str()), kStored);
    EXPECT_EQ(engine::Sha256::Hex(world.data().lastSaveJsonContent), kJson);
  }
}

TEST(Saving, UnchangedContentIsSkippedOnlyWhenNothingIsPending) {
  save_test::World world;
  auto hero = Hero();
  // A synchronous save followed by a drain leaves the content on disk and no write in flight,
  // which is the state in which an equal save may be skipped.
  world.data().SavePlayerData(hero, true, true, SaveReason::EXIT_GAME);
  ASSERT_TRUE(world.Drain());
  {
    engine::LogCapture log;
    GameSave again(hero);
    // A skip returns false, just as a refusal does, so the log line below is needed to tell the
    // two apart.
    EXPECT_FALSE(again.SaveFile(true, true, SaveReason::LEVEL_COMPLETED));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Saving to file skipped, hash is the same."));
  }
  {
    // Without the cloud the hash does not count: the save is written.
    engine::LogCapture log;
    GameSave again(hero);
    EXPECT_TRUE(again.SaveFile(false, true, SaveReason::LEVEL_COMPLETED));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Saving to file skipped, hash is the same."));
  }
}

TEST(Saving, AQueuedSaveNotYetCommittedBlocksTheSkipAndDefersTheUpload) {
  save_test::World world;
  CloudSaveManager& cloud = world.AddCloud();
  auto hero = Hero();
  {
    // The gate goes in before the save, so the write is still waiting when SaveFile returns and
    // each check in this block sees an uncommitted save.
    WriterGate gate;
    engine::LogCapture log;
    GameSave save(hero);
    ASSERT_TRUE(save.SaveFile(true, true, SaveReason::LEVEL_COMPLETED));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Game saved! localCommitConfirmed: False"));
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Cloud upload deferred: local save not yet committed for reason: LEVEL_COMPLETED"));
    EXPECT_TRUE(PendingFlush());
    EXPECT_TRUE(UploadOwed());
    EXPECT_EQ(cloud.deferredUploads().size(), 1u);

    // The same content again: the pending write and the marker block the skip.
    log.Clear();
    // The remembered text already equals this content, but it is not on disk yet. Skipping now
    // would leave the character unsaved if the waiting write failed.
    GameSave again(hero);
    EXPECT_TRUE(again.SaveFile(true, true, SaveReason::LEVEL_COMPLETED));
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Hash skip blocked. hadPreviousIoFailure: False, hasPendingWork: True, "
                             "pendingFlushMarkerSet: True"));
  }
  ASSERT_TRUE(world.Drain());
  // Both saves were queued, so this file starts with a byte-order mark. ReadText leaves it out,
  // which makes the comparison with the stored text possible.
  EXPECT_EQ(ReadText(world.SavePath("Hero_2_12_1_5_24_2_0.save")), save_test::World::StoredText(hero));

  // Once the write committed the cloud layer uploads the latest tracked save only.
  world.rt().Step(0.02f);
  // Two saves were queued, yet one upload starts. It starts in a frame after the commit, not in
  // the SaveFile call.
  EXPECT_EQ(cloud.startedUploads().size(), 1u);
  EXPECT_TRUE(cloud.deferredUploads().empty());
  EXPECT_TRUE(UploadOwed());  // nothing has reached the cloud yet
  world.StepFrames(3);         // the saved game's open, then its write, reports back
  EXPECT_EQ(cloud.uploadsInFlight(), 0);
  EXPECT_FALSE(UploadOwed());
}

TEST(Saving, AQueuedSavesFrameWritesThePreferencesWhetherOrNotItsWriteFinished) {
  // The marker already set by an earlier save that was still in flight: the next queued save
  // stores it unchanged, and its frame still writes the file, as it does when the writer happens
  // to finish before the check. Otherwise the durable steps of a save follow the writer's timing.
  save_test::World world;
  GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_FLUSH, true);
  // This frame writes out the marker set above, so that write is not counted among those measured
  // in the loop.
  world.rt().Step(0.02f);
  for (int money : {100, 200}) {
    SCOPED_TRACE(money);
    // The count is taken anew in each round, so the check below asks for exactly one preference
    // write in the frame after the save.
    const int before = engine::Prefs::SaveCount();
    {
      WriterGate gate;
      GameSave save(Hero("Hero", 12, money));
      ASSERT_TRUE(save.SaveFile(false, true, SaveReason::LEVEL_COMPLETED));
      EXPECT_TRUE(PendingFlush());
      // The gate is still closed during this frame, so the local write cannot have finished. The
      // preferences must reach the disk without waiting for it.
      world.rt().Step(0.02f);
      EXPECT_EQ(engine::Prefs::SaveCount(), before + 1);
    }
    ASSERT_TRUE(world.Drain());
  }
}

TEST(Saving, TheUploadOwedFlagIsClearedOnlyByASuccessfulUpload) {
  save_test::World world;
  CloudSaveManager& cloud = world.AddCloud();
  GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, true);  // owed from an earlier run
  // Scripts a failure for the saved game's write, the last step of an upload. The upload therefore
  // starts normally and fails a few frames later.
  platform::SavedGames::StandIn().Script(platform::SavedGamesCall::Write, platform::SavedGamesCallScript::Failing("network error"));
  // The synchronous reason commits the file within the call, so the upload starts at once and no
  // frame is needed before it can be counted.
  world.data().SavePlayerData(Hero("Hero", 12, 100), true, true, SaveReason::EXIT_GAME);
  EXPECT_EQ(cloud.startedUploads().size(), 1u);
  EXPECT_EQ(cloud.sharedDataUploadReasons(), std::vector<std::string>{"EXIT_GAME"});
  EXPECT_TRUE(UploadOwed());  // handed over, not uploaded
  world.StepFrames(3);        // the write fails
  EXPECT_EQ(cloud.uploadsInFlight(), 0);
  EXPECT_TRUE(UploadOwed());

  // The changed money gives new content. With the same content the save could be skipped as
  // unchanged and no second upload would start.
  world.data().SavePlayerData(Hero("Hero", 12, 200), true, true, SaveReason::EXIT_GAME);
  world.StepFrames(3);
  EXPECT_EQ(cloud.uploadsInFlight(), 0);
  EXPECT_FALSE(UploadOwed());

  // Not signed in: nothing is uploaded, so nothing owed is forgiven.
  platform::MobileServices::StandIn().SignOut();
  // The successful upload above cleared the flag, so it is set again to show that a save without a
  // signed-in player leaves it alone.
  GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, true);
  world.data().SavePlayerData(Hero("Hero", 12, 300), true, true, SaveReason::EXIT_GAME);
  EXPECT_EQ(cloud.uploadsInFlight(), 0);
  EXPECT_TRUE(UploadOwed());
}

TEST(Saving, OlderFilesOfTheCharacterGoOnlyAfterTheNewOneCommitted) {
  save_test::World world;
  const std::string level12 = world.PlaceSave(Hero("Hero", 12));
  // The name differs in letter case and the level differs too, so the two files stay apart even on
  // a file system that ignores case. Both count as older saves of the same character.
  const std::string sameCharacterOtherCase = world.PlaceSave(Hero("hero", 11));

  // The write of the level-13 file fails: the older files stay.
  engine::FileFaults::Inject(engine::FileOp::Open, "Hero_2_13_1_5_24_2_0.save.tmp", engine::FileFailure::Io, -1);
  world.data().SavePlayerData(Hero("Hero", 13), SaveReason::LEVEL_COMPLETED);
  ASSERT_TRUE(world.Drain());
  engine::FileFaults::Reset();
  EXPECT_FALSE(Exists(world.SavePath("Hero_2_13_1_5_24_2_0.save")));
  EXPECT_TRUE(Exists(level12));
  EXPECT_TRUE(Exists(sameCharacterOtherCase));

  // The same record as in the failed attempt. That attempt must not count as saved, or this call
  // would be skipped and the older files would remain.
  world.data().SavePlayerData(Hero("Hero", 13), SaveReason::LEVEL_COMPLETED);
  ASSERT_TRUE(world.Drain());
  EXPECT_TRUE(Exists(world.SavePath("Hero_2_13_1_5_24_2_0.save")));
  EXPECT_FALSE(Exists(level12));
  EXPECT_FALSE(Exists(sameCharacterOtherCase));
}

// The character's primary saves in the save folder, by file name.
std::set<std::string> SaveNames(save_test::World& world) {
  std::set<std::string> names;
  // The pattern leaves out companions such as ".save.bak" and a leftover ".save.tmp", so the set
  // holds primary saves alone.
  for (const std::string& path : engine::Directories::GetFiles(world.SaveFolder(), "*.save"))
    names.insert(engine::Paths::GetFileName(path));
  return names;
}

// Lets a test make two saves of one level that go to different files, since the dungeon save and
// the city save are stored under separate names.
std::shared_ptr<PlayerData_24> HeroAt(CustomLocation location, int level = 13, int money = 100) {
  auto record = Hero("Hero", level, money);
  record->location = location;
  return record;
}

// A save held back on the writer commits after a later save of the same character started (and
// listed the files it would replace): whichever order the writes reach the disk in, the newest
// save is the one file left.
TEST(Saving, AnEarlierSaveThatCommitsAfterALaterOneStartedIsRemovedByWriteOrder) {
  struct Row {
    const char* name;
    SaveReason laterReason;
  } rows[] = {{"both queued", SaveReason::LEVEL_COMPLETED},
              {"the later one synchronous", SaveReason::ON_APPLICATION_PAUSED}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    save_test::World world;
    {
      // With a synchronous later save, level 13 is on disk while level 12 still waits. The file
      // list taken by the later save cannot contain the level-12 file, which appears once the gate
      // opens, so its removal has to follow the order of the saves and not that list.
      WriterGate gate;
      world.data().SavePlayerData(Hero("Hero", 12, 100), true, true, SaveReason::LEVEL_COMPLETED);
      world.data().SavePlayerData(Hero("Hero", 13, 200), true, true, row.laterReason);
    }
    ASSERT_TRUE(world.Drain());
    EXPECT_EQ(SaveNames(world), (std::set<std::string>{"Hero_2_13_1_5_24_2_0.save"}));
    EXPECT_EQ(ReadText(world.SavePath("Hero_2_13_1_5_24_2_0.save")),
              save_test::World::StoredText(Hero("Hero", 13, 200)));
  }
}

// The deletion of older files that a queued save decided on is still waiting when a synchronous
// save writes one of those very files again: that newer file, the newest save, stays.
TEST(Saving, AFileWrittenAgainAfterItsDeletionWasQueuedStays) {
  save_test::World world;
  const std::string city = world.PlaceSave(HeroAt(CustomLocation::CITY, 13, 100));
  {
    WriterGate gate;
    // This save finds the city file with money 100 to be older and queues its removal behind the
    // gate. The next save writes money 300 to the same path at once, so the waiting removal now
    // points at the newest save.
    world.data().SavePlayerData(HeroAt(CustomLocation::DUNGEON, 13, 200), true, true, SaveReason::LEVEL_COMPLETED);
    world.data().SavePlayerData(HeroAt(CustomLocation::CITY, 13, 300), true, true, SaveReason::ON_APPLICATION_PAUSED);
  }
  ASSERT_TRUE(world.Drain());
  EXPECT_EQ(ReadText(city), save_test::World::StoredText(HeroAt(CustomLocation::CITY, 13, 300)));
  // The dungeon save reaches the disk after the city save but was made before it, so it is the one
  // to go.
  EXPECT_EQ(SaveNames(world), (std::set<std::string>{engine::Paths::GetFileName(city)}));
}

TEST(Saving, OnlyWholeSaveNamesOfThisCharacterAreDeleted) {
  save_test::World world;
  const std::string own = world.PlaceSave(Hero("Hero", 12));
  // Files that the listing by "text before the first _" takes for Hero's.
  const std::string otherCharacter = world.PlaceFile(world.SavePath("Hero_Two_2_12_1_5_24.save"), "x");
  const std::string notASave = world.PlaceFile(world.SavePath("Hero_notes.save"), "x");
  const std::string otherFull = world.PlaceSave(Hero("Hero_Two", 30));
  auto listed = GameData::GetCurrentSaves("Hero");
  // The listing is wider than the deletion: of these three files just the level-12 save of Hero is
  // removed below. Deleting by the listing alone would take another character's file and a file
  // that is no save.
  EXPECT_EQ(listed.size(), 3u);  // own, otherCharacter, notASave

  world.data().SavePlayerData(Hero("Hero", 13), true, true, SaveReason::EXIT_GAME);
  ASSERT_TRUE(world.Drain());
  EXPECT_FALSE(Exists(own));
  EXPECT_TRUE(Exists(otherCharacter));
  EXPECT_TRUE(Exists(notASave));
  EXPECT_TRUE(Exists(otherFull));
}

TEST(Saving, ABlankPlayerNameWritesAndDeletesNothing) {
  save_test::World world;
  // The loaded name stands in for a blank one. It must not be used to delete, because no new file
  // is written for a blank name and Hero's single save would be lost.
  world.data().loadedCharacterName = "Hero";
  const std::string own = world.PlaceSave(Hero("Hero", 12));
  engine::LogCapture log;
  world.data().SavePlayerData(Hero("  ", 13), true, true, SaveReason::EXIT_GAME);
  ASSERT_TRUE(world.Drain());
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "GameData.SavePlayerData - loaded character name was empty, using backup: Hero"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "GameData.SavePlayerData - the record's player name is blank, older saves of Hero are kept"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Save File path is null or empty."));
  EXPECT_TRUE(Exists(own));
  EXPECT_EQ(engine::Directories::GetFiles(world.SaveFolder()).size(), 1u);
}

TEST(Saving, NamesThatWouldLeaveTheFolderAreRefused) {
  save_test::World world;
  // The names cover climbing out of the folder, the parent folder itself, a separator within the
  // name and a control character.
  for (const char* name : {"../../outside", "..", "a/b", "tab\there"}) {
    SCOPED_TRACE(name);
    engine::LogCapture log;
    world.data().SavePlayerData(Hero(name, 13), true, true, SaveReason::EXIT_GAME);
    ASSERT_TRUE(world.Drain());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Refused unsafe save path: "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Save File path is null or empty."));
  }
  // Nothing was written anywhere under the persistent folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(world.path()))
    EXPECT_FALSE(entry.is_regular_file() && entry.path().filename() != "prefs.dat") << entry.path();
}

TEST(Saving, AFourthBackupRemovesTheOldest) {
  save_test::World world;
  for (int i = 0; i < 4; ++i) {
    // Each save gets its own second, because two backups of one save file within the same second
    // would have the same name. The money changes as well, so no save repeats the content before
    // it.
    SetUtcSeconds(world.rt(), 1766050000 + i);
    world.data().SavePlayerData(Hero("Hero", 12, 100 + i), SaveReason::LEVEL_COMPLETED);
    ASSERT_TRUE(world.Drain());
  }
  auto backups = engine::Directories::GetFiles(world.BackupFolder("Hero"));
  ASSERT_EQ(backups.size(), 3u);
  // Four saves give the suffixes 1766050000 to 1766050003, and three backups are kept, so the
  // first one is gone. The suffixes have equal length, so order by name is also order by age.
  EXPECT_EQ(engine::Paths::GetFileName(backups.front()), "Hero_2_12_1_5_24_2_0.save__1766050001");
  EXPECT_EQ(engine::Paths::GetFileName(backups.back()), "Hero_2_12_1_5_24_2_0.save__1766050003");
  EXPECT_EQ(ReadText(backups.back()), save_test::World::StoredText(Hero("Hero", 12, 103)));
}

TEST(Saving, TrimmingBackupsTouchesOnlyThisCharactersBackups) {
  save_test::World world;
  const std::string folder = world.BackupFolder("Hero");
  // Files the game did not write, and the backups of "hero": a file system that ignores letter
  // case keeps both names in one folder.
  const std::vector<std::string> others = {
      world.PlaceFile(folder + "/readme.txt", "mine"),
      world.PlaceFile(folder + "/Hero_2_12_1_5_24_2_0.save__later", "mine"),
      world.PlaceFile(folder + "/Hero_notes.save__1766040000", "mine"),
      world.PlaceFile(folder + "/Other_2_12_1_5_24_2_0.save__1766040000", "mine"),
      world.PlaceFile(folder + "/hero_2_11_1_5_24_2_0.save__1766040000", "hero's"),
      world.PlaceFile(folder + "/hero_2_11_1_5_24_2_0.save__1766040001", "hero's"),
  };
  for (int i = 0; i < 5; ++i) {
    SetUtcSeconds(world.rt(), 1766050000 + i);
    world.data().SavePlayerData(Hero("Hero", 12, 100 + i), SaveReason::LEVEL_COMPLETED);
    ASSERT_TRUE(world.Drain());
  }
  std::set<std::string> heroBackups;
  // The start of the suffix keeps "__later" out of the set. Five saves with three kept leave the
  // seconds 1766050002 to 1766050004.
  for (const std::string& path : engine::Directories::GetFiles(folder))
    if (engine::Paths::GetFileName(path).starts_with("Hero_2_12_1_5_24_2_0.save__17")) heroBackups.insert(path);
  EXPECT_EQ(heroBackups, (std::set<std::string>{folder + "/Hero_2_12_1_5_24_2_0.save__1766050002",
                                                folder + "/Hero_2_12_1_5_24_2_0.save__1766050003",
                                                folder + "/Hero_2_12_1_5_24_2_0.save__1766050004"}));
  for (const std::string& path : others) EXPECT_TRUE(Exists(path)) << path;
}

TEST(Saving, NothingIsTrimmedThroughABackupFolderLinkedOutOfTheDataFolder) {
  session_test::Scratch outside;
  std::vector<std::string> unrelated;
  for (int i = 0; i < 6; ++i) {
    unrelated.push_back(outside / ("file" + std::to_string(i)));
    session_test::Write(unrelated.back(), "not the game's");
  }
  // Its name is that of a real backup of Hero and its time is older than the saves below, so
  // trimming would pick it first if it followed the link.
  const std::string stale = outside / "Hero_2_12_1_5_24_2_0.save__1766040000";
  session_test::Write(stale, "a backup name, in somebody else's folder");
  save_test::World world;
  // The parent folder has to exist before the link can be made, and the link has to be there
  // before the first save looks for the character's folder.
  std::filesystem::create_directories(game::CustomConstants::BACKUP_FOLDER_PATH.str());
  std::filesystem::create_directory_symlink(outside.path(), world.BackupFolder("Hero"));
  // Four saves are one more than the three backups kept, enough to make trimming remove something
  // in an ordinary folder.
  for (int i = 0; i < 4; ++i) {
    SetUtcSeconds(world.rt(), 1766050000 + i);
    world.data().SavePlayerData(Hero("Hero", 12, 100 + i), SaveReason::LEVEL_COMPLETED);
    ASSERT_TRUE(world.Drain());
  }
  for (const std::string& path : unrelated) EXPECT_TRUE(Exists(path)) << path;
  EXPECT_TRUE(Exists(stale));
}

// Every file below a folder, by its path relative to the folder.
std::set<std::string> FilesBelow(const std::string& folder) {
  std::set<std::string> names;
  // The iterator yields subfolders as well as files, so a folder created by mistake shows up too.
  // By default it does not descend into linked folders.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.insert(std::filesystem::relative(entry.path(), folder).string());
  return names;
}

TEST(Saving, NoBackupIsWrittenThroughALinkOutOfTheDataFolder) {
  enum class Link { HeroFolderOut, AllBackupsOut, Dangling, InsideData };
  const struct Case {
    const char* name;
    Link link;
  } cases[] = {{"the character's folder links out", Link::HeroFolderOut},
               {"the folder of all backups links out", Link::AllBackupsOut},
               {"a link to nowhere", Link::Dangling},
               {"a link that stays in the data folder", Link::InsideData}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session_test::Scratch outside;
    session_test::Write(outside / "file", "not the game's");
    save_test::World world;
    const std::string all = CustomConstants::BACKUP_FOLDER_PATH;
    const std::string inside = world.path() + "/elsewhere";
    std::filesystem::create_directories(inside);
    // When the folder of all backups is itself the link, it must not exist yet, because creating a
    // link over an existing folder throws.
    if (c.link != Link::AllBackupsOut) std::filesystem::create_directories(all);
    switch (c.link) {
      case Link::HeroFolderOut: std::filesystem::create_directory_symlink(outside.path(), world.BackupFolder("Hero")); break;
      case Link::AllBackupsOut: std::filesystem::create_directory_symlink(outside.path(), all); break;
      // The target does not exist, but its parent is the outside folder. If the game created the
      // missing target, "gone" would show up in the outside listing below.
      case Link::Dangling: std::filesystem::create_directory_symlink(outside / "gone", world.BackupFolder("Hero")); break;
      case Link::InsideData: std::filesystem::create_directory_symlink(inside, world.BackupFolder("Hero")); break;
    }
    engine::LogCapture log;
    SetUtcSeconds(world.rt(), 1766050000);
    // The pause save writes on the calling thread and the next one on the writer, so both paths
    // meet the link. The two seconds give the two backups different names.
    world.data().SavePlayerData(Hero("Hero", 12, 100), true, false, SaveReason::ON_APPLICATION_PAUSED);
    SetUtcSeconds(world.rt(), 1766050001);
    world.data().SavePlayerData(Hero("Hero", 12, 101), SaveReason::LEVEL_COMPLETED);
    ASSERT_TRUE(world.Drain());
    // A refused backup does not stop the save itself: the primary file holds the newer content in
    // each of the cases.
    EXPECT_EQ(ReadText(world.SavePath("Hero_2_12_1_5_24_2_0.save")), save_test::World::StoredText(Hero("Hero", 12, 101)));
    EXPECT_EQ(FilesBelow(outside.path()), (std::set<std::string>{"file"}));
    const bool refused = c.link != Link::InsideData;
    EXPECT_EQ(log.ContainsSubstring(LogLevel::Warning,
                                    "Backup refused, the backup folder is a link that leads out of the data folder: "),
              refused);
    // The link that stays in the data folder is followed, and the two saves leave two backups
    // behind it. In the other cases this folder stays empty.
    EXPECT_EQ(FilesBelow(inside).size(), refused ? 0u : 2u);
  }
}

TEST(Saving, OlderSavesAreKeptWhenTheSaveFolderLinksOutOfTheDataFolder) {
  session_test::Scratch outside;
  save_test::World world;
  // The whole save folder is a link here, so saves are written through it. What is held back is
  // the deletion of older files behind it.
  std::filesystem::create_directory_symlink(outside.path(), world.SaveFolder());
  const std::string level12 = world.PlaceSave(Hero("Hero", 12));
  // Checked by the real path, to make sure that the placed save did go through the link.
  ASSERT_TRUE(Exists(outside / "Hero_2_12_1_5_24_2_0.save"));
  world.data().SavePlayerData(Hero("Hero", 13), SaveReason::LEVEL_COMPLETED);
  ASSERT_TRUE(world.Drain());
  EXPECT_TRUE(Exists(outside / "Hero_2_12_1_5_24_2_0.save"));
  // Told at the next save, as every writer failure is.
  engine::LogCapture log;
  world.data().SavePlayerData(Hero("Hero", 13, 200), SaveReason::LEVEL_COMPLETED);
  ASSERT_TRUE(world.Drain());
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning,
                                    "Kept older save reached through a link that leaves the data folder: " + level12));
}

TEST(Saving, DeletingAnOlderSaveDeletesItsCompanions) {
  save_test::World world;
  const std::string level12 = world.PlaceSave(Hero("Hero", 12));
  // The companions are the save's name with ".bak" or ".rollback" added. They have to go with the
  // save, while the ".bak" of the other character stays.
  world.PlaceFile(level12 + ".bak", "previous content");
  world.PlaceFile(level12 + ".rollback", "previous content");
  const std::string other = world.PlaceSave(Hero("Other", 12));
  world.PlaceFile(other + ".bak", "previous content");
  world.data().SavePlayerData(Hero("Hero", 13), SaveReason::LEVEL_COMPLETED);
  ASSERT_TRUE(world.Drain());
  std::set<std::string> left;
  // Listed without a pattern, unlike SaveNames, so that leftover companions are seen.
  for (const std::string& path : engine::Directories::GetFiles(world.SaveFolder()))
    left.insert(engine::Paths::GetFileName(path));
  EXPECT_EQ(left, (std::set<std::string>{"Hero_2_13_1_5_24_2_0.save", "Other_2_12_1_5_24_2_0.save",
                                         "Other_2_12_1_5_24_2_0.save.bak"}));
}

TEST(Saving, WriterFailuresAreReportedAtTheNextSaveAndForceAFullWrite) {
  save_test::World world;
  auto hero = Hero();
  // The fault hits a queued write, so the failure happens on the writer after the call. The drain
  // below has to come before the reset, or the write could run without the fault.
  engine::FileFaults::Inject(engine::FileOp::Write, "Hero_2_12_1_5_24_2_0.save.tmp");
  world.data().SavePlayerData(hero, true, false, SaveReason::LEVEL_COMPLETED);
  ASSERT_TRUE(world.Drain());
  engine::FileFaults::Reset();
  // The marker outlives the failed write and tells later saves that the disk may lack the
  // remembered content.
  EXPECT_TRUE(PendingFlush());

  engine::LogCapture log;
  GameSave again(hero);
  EXPECT_TRUE(again.SaveFile(true, false, SaveReason::LEVEL_COMPLETED));  // same content, written again
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error,
                                    "Save IO prior failure: [SaveIoWorker] player-save-Hero_2_12_1_5_24_2_0 failed: "));
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "Hash skip blocked. hadPreviousIoFailure: True"));
  ASSERT_TRUE(world.Drain());
  EXPECT_EQ(ReadText(world.SavePath("Hero_2_12_1_5_24_2_0.save")), save_test::World::StoredText(hero));
}

TEST(Saving, AFailedSynchronousWriteKeepsThePreviousFileAndTheMarker) {
  save_test::World world;
  const std::string path = world.PlaceSave(Hero("Hero", 12, 100));
  // Any value other than the empty string will do: it makes the clearing checked below visible.
  world.data().lastSaveHash = "something";
  // The fault comes at the sync of the temporary file, after its content was written. The real
  // file must not be replaced before that sync has succeeded.
  engine::FileFaults::Inject(engine::FileOp::Sync, "Hero_2_12_1_5_24_2_0.save.tmp");
  engine::LogCapture log;
  GameSave save(Hero("Hero", 12, 999));
  EXPECT_FALSE(save.SaveFile(true, true, SaveReason::ON_APPLICATION_QUIT));
  engine::FileFaults::Reset();
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "GameSave.SaveFile - Encrypted file content length: "));
  EXPECT_TRUE(PendingFlush());
  // The cleared text cannot equal the next save's content, so a retry with the same record is not
  // skipped as unchanged.
  EXPECT_EQ(world.data().lastSaveHash, "");
  // The file still holds money 100 and nothing of the failed save with 999.
  EXPECT_EQ(ReadText(path), save_test::World::StoredText(Hero("Hero", 12, 100)));
  EXPECT_FALSE(Exists(path + ".tmp"));
}

TEST(Saving, UnusableContentIsRefused) {
  save_test::World world;
  struct Row {
    const char* name;
    std::string json;
    std::string stored;
    const char* error;
  };
  const Row rows[] = {
      {"empty JSON", "", "123", "Saving to data failed! The content was empty or corrupted!"},
      {"repetitive JSON", std::string(200, 'a'), "123", "Saving to data failed! The content was empty or corrupted!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameSave save(Hero());
    // The constructor makes valid texts from the record, so the unusable ones are put in
    // afterwards and SaveFile has to find them itself.
    save.jsonContent = row.json;
    save.encryptedFileContent = row.stored;
    engine::LogCapture log;
    EXPECT_FALSE(save.SaveFile(true, true, SaveReason::LEVEL_COMPLETED));
    EXPECT_TRUE(log.Contains(LogLevel::Error, row.error));
  }
  // An unusable stored text is encoded again from the JSON.
  GameSave save(Hero());
  save.encryptedFileContent = std::string(150, '0');
  // The reason writes synchronously, so the file can be read without a drain. The flags ask for
  // neither cloud nor backup.
  EXPECT_TRUE(save.SaveFile(false, false, SaveReason::EXIT_GAME));
  EXPECT_EQ(ReadText(save.filePath), save_test::World::StoredText(Hero()));
  EXPECT_TRUE(engine::Directories::GetFiles(world.SaveFolder()).size() == 1);
}

}  // namespace
}  // namespace game

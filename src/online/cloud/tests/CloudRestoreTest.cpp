// Restores from the cloud: the shared record's restore cycle (merge, corruption, time-outs, late
// payloads, old cycles), the recovery offer and the restore of characters on a fresh device, the
// one-time upload of local saves the cloud lacks, and the shared record's local backup on iOS.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "online/cloud/tests/CloudTestWorld.h"
#include "platform/services/DeviceFacts.h"
#include "session/tests/SessionScratch.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSettingsService.h"

namespace {

using engine::LogLevel;
using game::CloudSaveManager;
using game::GamePrefKey;
using game::GamePrefs;
using Script = platform::SavedGamesCallScript;
using cloud_test::Device;

// A shared save under a name other than the device's own, as another device would leave it.
const char* kOtherShared = "SHARED_DATA_01_01_2020_00_00_00";

// An encrypted shared record with a single gem operation, so the wallet's total shows directly
// whether this payload was merged.
std::vector<std::uint8_t> LedgerPayload(const char* stamp, int value) {
  return Device::Encrypt(std::string(R"({"gemOperations":[{"dateUTCKey":")") + stamp + R"(","value":)" +
                         std::to_string(value) + "}]}");
}

// Dates a file `hoursAgo` back.
void SetWriteTime(const std::string& path, int hoursAgo) {
  // Uses the file clock, the one last_write_time works with, so the age is exact relative to other
  // files' times.
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
}

// Past the first minute of play, so that an empty inventory does not stop the cycle.
void PlayedAWhile() { GamePrefs::SaveLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 600); }

TEST(SharedRestore, TwoSharedSavesOneCorruptMergeTheGoodOneReportTheCorruptionAndDeleteNothing) {
  Device device;
  PlayedAWhile();
  auto& store = Device::SavedGames();
  store.Put(kOtherShared, LedgerPayload("02_02_2020_00_00_00", 40), kOtherShared);
  // The unreadable bytes sit under the device's own name, so the good record can only come from
  // the other save.
  store.Put(device.cloud().NewSharedDataFileName(), {0x42, 0x42, 0x42}, "corrupt");
  engine::LogCapture log;
  device.cloud().RestoreSharedDataFromCloud(false);
  EXPECT_TRUE(device.cloud().cloudSaveCheckInProgress);
  device.Step(4);  // fetch, opens, reads, the follow-up upload
  EXPECT_FALSE(device.cloud().cloudSaveCheckInProgress);
  // The 40 gems come from the readable record alone; the corrupt one neither adds to them nor
  // stops the merge.
  EXPECT_EQ(device.wallet().GetTotalOperationGemCount(), 40);
  EXPECT_EQ(game::InAppPurchaseManager::GetCurrentGemCount(), 40);
  EXPECT_TRUE(device.cloud().SharedRestoreHadCorruption());
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "PHASE: SharedRestore finalized: source=cloud. Save allowed. deleteOldSharedAllowed=False, "
                           "hadCorruption=True"));
  EXPECT_EQ(device.cloud().sharedDataUploadReasons().back(), "RESTORE_CLOUD_SAVE_SHARED_DATA");
  // Further steps give a deletion the chance to happen, so the checks below do not pass merely
  // because they come too early.
  device.Step(3);
  EXPECT_TRUE(store.Exists(kOtherShared));  // nothing deleted after a corrupt cycle
  EXPECT_EQ(store.CountCalls(std::string("delete ") + kOtherShared), 0);
  EXPECT_TRUE(device.cloud().canSaveSharedData);
  // The device's own saved game now holds the merged record (the old entry as its month's bucket).
  EXPECT_NE(Device::Decrypt(*store.Data(device.cloud().NewSharedDataFileName())).find("01_02_2020_00_00_00"),
            std::string::npos);
}

// The counterpart of the corrupt cycle: with every record readable the other save is removed, and
// its 40 gems must be in the wallet by then.
TEST(SharedRestore, AGoodCycleLetsTheNextUploadDeleteOlderSharedSaves) {
  Device device;
  PlayedAWhile();
  auto& store = Device::SavedGames();
  store.Put(kOtherShared, LedgerPayload("02_02_2020_00_00_00", 40), kOtherShared);
  device.cloud().RestoreSharedDataFromCloud(false);
  // Enough steps for the cycle, the upload that follows it and the deletion after that upload.
  device.Step(8);
  EXPECT_FALSE(store.Exists(kOtherShared));
  EXPECT_EQ(device.wallet().GetTotalOperationGemCount(), 40);
}

TEST(SharedRestore, AReadThatNeverCompletesTimesOutAndItsLateDataIsStillMerged) {
  Device device;
  PlayedAWhile();
  auto& store = Device::SavedGames();
  store.Put(kOtherShared, LedgerPayload("02_02_2020_00_00_00", 40), kOtherShared);
  // The read is held back: the call is made, but its completion waits for ReleaseHeld.
  store.Script(platform::SavedGamesCall::Read, Script::Held());
  device.cloud().RestoreSharedDataFromCloud(false);
  device.Step(3);
  EXPECT_EQ(device.cloud().OutstandingSharedReads(), 1u);
  engine::LogCapture log;
  // Simulated time, long enough for the outstanding read to be given up.
  device.StepSeconds(46.0f);
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "Reason: timed out waiting for shared read"));
  EXPECT_EQ(device.cloud().OutstandingSharedReads(), 0u);
  // The cycle closes without the data: saving is allowed again although the 40 gems are still
  // missing.
  EXPECT_TRUE(device.cloud().canSaveSharedData);
  EXPECT_EQ(device.wallet().GetTotalOperationGemCount(), 0);
  // The late completion is merged within this call; no step follows before the total is checked.
  ASSERT_TRUE(store.ReleaseHeld());
  EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("PHASE: SharedRestore applying late payload: ") + kOtherShared));
  EXPECT_EQ(device.wallet().GetTotalOperationGemCount(), 40);
}

TEST(SharedRestore, AFetchThatNeverCompletesTimesOutAndFinalises) {
  Device device;
  // Here the hold sits one stage earlier, at the fetch of the inventory, so the cycle has no save
  // to open at all.
  Device::SavedGames().Script(platform::SavedGamesCall::Fetch, Script::Held());
  device.cloud().RestoreSharedDataFromCloud(false);
  engine::LogCapture log;
  device.StepSeconds(46.0f);
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "PHASE: SharedRestore fetch timed out; treating restoration as incomplete."));
  EXPECT_FALSE(device.cloud().cloudSaveCheckInProgress);
  EXPECT_TRUE(device.cloud().canSaveSharedData);
  // A new cycle makes the old fetch harmless.
  device.cloud().RestoreSharedDataFromCloud(false);
  // Asserted, because the log check below means something only if a held fetch was really let go.
  // It belongs to the first cycle and comes back while the second is running.
  ASSERT_TRUE(Device::SavedGames().ReleaseHeld());
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "Shared restore fetch callback ignored: belongs to an older restore cycle."));
}

// PlayedAWhile is left out on purpose: with no play time stored, an empty inventory stops the
// cycle instead of finalising it.
TEST(SharedRestore, AnEmptyInventoryInTheFirstMinuteStopsTheCycleAndSettingsGoUpLater) {
  Device device;
  engine::LogCapture log;
  device.cloud().RestoreSharedDataFromCloud(false);
  device.Step(2);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "PHASE: First minute, stop save restore... no saves"));
  EXPECT_TRUE(device.cloud().initialFetchFailed);
  // Saving stays closed, since an empty answer this early is not taken as proof that the cloud
  // holds nothing.
  EXPECT_FALSE(device.cloud().canSaveSharedData);
  // Leaves a settings change waiting for upload, which is the reason for which saving is opened
  // later.
  game::ControlSettingsService::Instance().CommitSensitivity(4);
  game::ControlSettingsService::Instance().FinishSession("test");
  device.StepSeconds(50.0f);
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "PHASE: Cloud inventory stayed empty; enabling shared saves for pending settings."));
  EXPECT_TRUE(device.cloud().canSaveSharedData);
}

// ---- Characters ----

struct CloudCharacters {
  // The only thing the two devices share. It is a member, so it outlives the first device, which
  // is gone when Upload returns.
  session_test::Scratch cloudFolder;
  // Puts characters into the cloud from a first device; the second device is made by the test.
  void Upload(const std::vector<std::shared_ptr<game::PlayerData_24>>& heroes,
              const std::vector<std::string>& deadIds) {
    Device first(cloudFolder.path());
    PlayedAWhile();
    for (const auto& hero : heroes) {
      first.cloud().SaveToCloud(game::GameSave(hero), "EXIT_GAME");
      // Gives each character's upload its steps before the next one is started.
      first.Step(2);
    }
    // Stored before the shared upload below, because the list of the dead travels to the second
    // device inside the shared record.
    if (!deadIds.empty()) GamePrefs::SaveStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST, deadIds);
    first.wallet().AddGems(25, true, game::GemPurpose::BOUGHT);
    // Opened by hand, because no restore cycle has run on this device to allow shared saves.
    first.cloud().canSaveSharedData = true;
    first.cloud().SaveSharedDataToCloud("TEST");
    first.Step(3);
    // A failed ASSERT leaves only Upload; the calling test is marked as failed but goes on.
    ASSERT_TRUE(save_test::World::Drain());
  }
};

TEST(CharacterRestore, AFreshDeviceIsOfferedTheRestoreWhichWritesTheLivingAndDropsTheDead) {
  CloudCharacters cloud;
  auto living = save_test::Hero("Living", 20, 500);
  auto dead = save_test::Hero("Fallen", 9, 50);
  // Together with the id in the dead list, this makes Fallen a character that must not come back.
  dead->hardcore = true;
  cloud.Upload({living, dead}, {"id-Fallen"});

  Device fresh(cloud.cloudFolder.path());
  PlayedAWhile();
  CloudSaveManager& manager = fresh.cloud();
  manager.RestoreSharedDataFromCloud(true);
  fresh.Step(4);
  EXPECT_TRUE(manager.showRecoverSavesButton);
  EXPECT_TRUE(manager.showCloudSaveDialog);
  // The 25 gems that Upload added arrive with the shared record, before any character is restored.
  EXPECT_EQ(fresh.wallet().GetTotalOperationGemCount(), 25);
  EXPECT_EQ(GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST), std::vector<std::string>{"id-Fallen"});

  engine::LogCapture log;
  manager.RestoreSaves();
  EXPECT_TRUE(manager.showLoadingCircle);
  // Every turn moves the cloud calls on and then lets the queued file writes finish, as the
  // restore needs both. The limit of 10 turns makes a restore that hangs fail at the check below
  // instead of looping for ever.
  for (int i = 0; i < 10 && manager.showLoadingCircle; ++i) {
    fresh.Step();
    save_test::World::Drain();
  }
  EXPECT_FALSE(manager.showLoadingCircle);
  EXPECT_FALSE(manager.showCloudSaveDialog);
  EXPECT_TRUE(manager.refreshLoadedSaves);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "PHASE: Skipping restore of dead HC character: Fallen"));
  // Both saves are requested, but the dead character is dropped before queuing, so only one is
  // queued, committed and found on disk.
  EXPECT_TRUE(log.Contains(
      LogLevel::Info, "PlayerRestore summary: requested=2 queued=1 committed=1 failed=0 pending=0 localFilesNow=1"));
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::CLOUD_SAVES_ALREADY_RESTORED, false));
  EXPECT_EQ(session_test::FilesIn(game::CustomConstants::SAVE_FOLDER_PATH),
            std::set<std::string>{game::GameSave(living).fileName});
  // The saved game of the dead character is removed from the cloud after the restore, so it takes
  // further steps to see it gone.
  fresh.Step(2);
  EXPECT_FALSE(Device::SavedGames().Exists("Fallen"));
  EXPECT_TRUE(Device::SavedGames().Exists("Living"));
}

TEST(CharacterRestore, ARecordNewerThanTheBuildIsNotRestored) {
  CloudCharacters cloud;
  // No characters go up, only the shared record, so Future is the one character save the fresh
  // device can find.
  cloud.Upload({}, {});
  Device fresh(cloud.cloudFolder.path());
  // Version 99 stands for a record written by a later build; it decrypts and parses, so the
  // version alone is what rules it out.
  Device::SavedGames().Put("Future", Device::Encrypt(R"({"dataVersion":99,"playerName":"Future"})"), "Future");
  engine::LogCapture log;
  fresh.cloud().RestoreSaves();
  fresh.Step(4);
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "PlayerRestore failure for Future."));
  EXPECT_TRUE(fresh.cloud().restoreSavesFailed);
  // A failed restore must not be recorded as done, and nothing of the refused record may reach the
  // save folder.
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::CLOUD_SAVES_ALREADY_RESTORED, false));
  EXPECT_TRUE(session_test::FilesIn(game::CustomConstants::SAVE_FOLDER_PATH).empty());
}

// Several local files of one character that the cloud lacks go up once, as the newest of them.
TEST(CharacterRestore, LocalSavesMissingInTheCloudGoUpOncePerCharacterAsTheNewestFile) {
  Device device;
  PlayedAWhile();
  const std::string older = device.world().PlaceSave(save_test::Hero("Hero", 10, 1));
  const std::string newer = device.world().PlaceSave(save_test::Hero("Hero", 11, 2));
  // The two files are written moments apart, so their ages are set explicitly: 20 hours against 10
  // makes the second clearly the newest.
  SetWriteTime(older, 20);
  SetWriteTime(newer, 10);
  // Keeps the inventory from being empty while matching no local character, so Hero counts as
  // missing in the cloud.
  Device::SavedGames().Put("Elsewhere", {1}, "Elsewhere");
  device.cloud().RestoreSharedDataFromCloud(true);
  device.Step(4);
  ASSERT_EQ(device.cloud().startedUploads().size(), 1u);
  EXPECT_EQ(device.cloud().startedUploads()[0].reason, "SAVE_LOCAL_SAVES_TO_CLOUD");
  // The expected text is built afresh from the same values as the newer file, which shows that the
  // older one was not the one sent.
  EXPECT_EQ(device.cloud().startedUploads()[0].jsonContent,
            std::string(game::GameSave(save_test::Hero("Hero", 11, 2)).jsonContent));
  EXPECT_FALSE(device.cloud().showCloudSaveDialog);
  // Only once per run.
  device.cloud().RestoreSharedDataFromCloud(true);
  device.Step(4);
  EXPECT_EQ(device.cloud().startedUploads().size(), 1u);
}

// ---- The local backup, iOS only ----

struct IOSDevice {
  // Members are built before the constructor's body runs, so the device has already started when
  // the profile changes to iOS. Its start-up therefore does not run under this setting; the last
  // test sets the profile earlier for that purpose.
  IOSDevice() { platform::DeviceFacts::StandIn().profile = platform::PlatformProfile::IOS; }
  Device device;
  std::string RecoveryFile() const {
    return engine::Paths::Combine(game::CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH.str(),
                                  game::CustomConstants::SHARED_DATA_RECOVERY_FILE_NAME);
  }
};

TEST(SharedBackup, OnIOSTheRecordIsKeptAndMergedBackFromTheNewestReadableFile) {
  IOSDevice ios;
  ios.device.wallet().AddGems(30, true, game::GemPurpose::BOUGHT);
  ASSERT_TRUE(ios.device.cloud().SaveSharedDataToLocalBackup(ios.device.SharedJson(), false));
  // The backup is written in the background, so the queue has to be drained before the file can be
  // looked for.
  ASSERT_TRUE(save_test::World::Drain());
  ASSERT_TRUE(engine::Files::Exists(ios.RecoveryFile()));
  // A stale file and a broken one beside it: only the newest readable one counts.
  const std::string folder = game::CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH;
  engine::Files::WriteAllBytes(engine::Paths::Combine(folder, "Older"), LedgerPayload("02_02_2020_00_00_00", 5));
  // Broken is written last and keeps its fresh date, so it is the newest file but unreadable; the
  // restore has to pass over it to the recovery file.
  engine::Files::WriteAllBytes(engine::Paths::Combine(folder, "Broken"), std::vector<std::uint8_t>{7, 7, 7});
  SetWriteTime(engine::Paths::Combine(folder, "Older"), 48);
  // Empties the local ledger, so the 30 gems found afterwards can only have come from the backup.
  GamePrefs::DeleteKey(GamePrefKey::MONETIZATION_GEM_OPERATIONS);
  EXPECT_TRUE(ios.device.cloud().RestoreSharedDataFromLocalBackup(false));
  // One entry, not two: the 5 gems in Older are not merged in as well.
  EXPECT_EQ(ios.device.wallet().LoadGemOperationsFromPrefs().size(), 1u);
  EXPECT_EQ(ios.device.wallet().LoadGemOperationsFromPrefs()[0].value, 30);
}

TEST(SharedBackup, ARollbackCompanionBecomesTheRecoveryFileBeforeTheRestore) {
  IOSDevice ios;
  const std::string folder = game::CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH;
  engine::Directories::Create(folder);
  // Only the companion exists, with no recovery file beside it, so the 12 gems show that it was
  // moved into place and then read.
  engine::Files::WriteAllBytes(ios.RecoveryFile() + ".rollback", LedgerPayload("02_02_2020_00_00_00", 12));
  engine::LogCapture log;
  EXPECT_TRUE(ios.device.cloud().RestoreSharedDataFromLocalBackup(false));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Recovered shared backup from rollback: " + ios.RecoveryFile() +
                                               ".rollback -> " + ios.RecoveryFile()));
  EXPECT_TRUE(engine::Files::Exists(ios.RecoveryFile()));
  EXPECT_EQ(ios.device.wallet().GetTotalOperationGemCount(), 12);
}

TEST(SharedBackup, OnIOSAFreshInstallationRestoresTheBackupAtStartUp) {
  session_test::Scratch data;
  save_test::World world(data.path());
  // Set before AddCloud, since the restore under test happens while the cloud manager starts.
  platform::DeviceFacts::StandIn().profile = platform::PlatformProfile::IOS;
  world.AddWallet();
  const std::string folder = game::CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH;
  engine::Directories::Create(folder);
  engine::Files::WriteAllBytes(engine::Paths::Combine(folder, "RecoveryFile"), LedgerPayload("02_02_2020_00_00_00", 9));
  // No restore is called for by the test; adding the manager must be enough to bring the 9 gems
  // back, and the wallet is there already to receive them.
  world.AddCloud();
  EXPECT_EQ(game::InAppPurchaseManager::GetCurrentGemCount(), 9);
}

}  // namespace

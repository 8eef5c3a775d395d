// The shared record's uploads: refusals and their outcomes, one upload in flight with later
// requests folded into one follow-up, time-outs and late writes with their repair, the retry
// pause, and the merge of conflicting versions.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "online/cloud/SharedUploadTracker.h"
#include "online/cloud/tests/CloudTestWorld.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSettingsService.h"

namespace {

using engine::LogLevel;
using game::CloudSaveManager;
using game::GamePrefKey;
using game::GamePrefs;
using game::SharedUploadTracker;
using Outcome = CloudSaveManager::SharedSaveOutcome;
using Script = platform::SavedGamesCallScript;
using cloud_test::Device;

// A device whose restore has allowed shared uploads and whose ledger holds one entry.
struct Ready {
  Device device;
  Ready() {
    device.cloud().canSaveSharedData = true;
    device.wallet().AddGems(10, true, game::GemPurpose::BOUGHT);
    device.Step(3);  // that upload lands
    Device::SavedGames().Calls();
  }
  CloudSaveManager& cloud() { return device.cloud(); }
  const std::string& name() { return device.cloud().NewSharedDataFileName(); }
};

TEST(SharedUpload, RefusalsComeInOrderWithTheirOutcome) {
  Device device;
  CloudSaveManager& cloud = device.cloud();
  engine::LogCapture log;
  EXPECT_EQ(cloud.SaveSharedDataToCloud("A"), Outcome::NotReady);  // no restore has allowed it
  cloud.canSaveSharedData = true;
  EXPECT_EQ(cloud.SaveSharedDataToCloud("B"), Outcome::InvalidPayload);  // nothing worth uploading
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "PHASE: SaveSharedDataToCloud skipped: nothing to upload yet (no gem operations or settings "
                           "records). Cloud write was not attempted."));
  platform::MobileServices::StandIn().SignOut();
  EXPECT_EQ(cloud.SaveSharedDataToCloud("C"), Outcome::NotAuthenticated);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Can't use cloud save feature, user not authenticated."));
  platform::MobileServices::StandIn().SignIn("player-1", "Player One");

  // Settings alone wait for the restore to complete.
  game::ControlSettingsService::Instance().CommitSensitivity(7);
  game::ControlSettingsService::Instance().FinishSession("test");
  Device::SavedGames().Script(platform::SavedGamesCall::Fetch, Script::Failing("offline"));
  cloud.RestoreSharedDataFromCloud(false);  // the fetch fails: the restore is not complete
  device.Step();
  EXPECT_TRUE(cloud.SharedRestoreIncomplete());
  EXPECT_EQ(cloud.SaveSharedDataToCloud("D"), Outcome::NotReady);
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "Settings-only shared upload deferred: shared restoration has not completed."));
  EXPECT_EQ(Device::SavedGames().CountCalls("open " + cloud.NewSharedDataFileName()), 0);
}

TEST(SharedUpload, TheRecordLandsUnderTheInstallationsNameAsTheEncipheredJson) {
  Ready ready;
  const auto data = Device::SavedGames().Data(ready.name());
  ASSERT_TRUE(data);
  EXPECT_EQ(Device::SavedGames().Description(ready.name()), ready.name());
  const std::string json = Device::Decrypt(*data);
  EXPECT_NE(json.find("\"gemOperations\""), std::string::npos);
  EXPECT_EQ(ready.cloud().SharedUploadInFlight(), nullptr);
}

TEST(SharedUpload, RequestsWhileOneIsInFlightGiveOneFollowUpWithTheLastReason) {
  Ready ready;
  auto& store = Device::SavedGames();
  const int before = store.CountCalls("open " + ready.name());
  EXPECT_EQ(ready.cloud().SaveSharedDataToCloud("FIRST"), Outcome::Started);
  for (const char* reason : {"SECOND", "THIRD", "FOURTH"})
    EXPECT_EQ(ready.cloud().SaveSharedDataToCloud(reason), Outcome::Coalesced);
  ready.device.Step(2);  // the first open and write
  ASSERT_NE(ready.cloud().SharedUploadInFlight(), nullptr);
  EXPECT_EQ(ready.cloud().SharedUploadInFlight()->reason, "FOURTH");
  ready.device.Step(2);
  EXPECT_EQ(ready.cloud().SharedUploadInFlight(), nullptr);
  EXPECT_EQ(store.CountCalls("open " + ready.name()) - before, 2);
}

TEST(SharedUpload, FailuresInARowPauseThePollLongerEachTimeUntilASuccess) {
  Ready ready;
  auto& store = Device::SavedGames();
  const float expected[] = {15, 30, 60, 120, 240, 300, 300};
  for (float pause : expected) {
    store.Script(platform::SavedGamesCall::Open, Script::Failing("offline"));
    ASSERT_EQ(ready.cloud().SaveSharedDataToCloud("RETRY"), Outcome::Started);  // direct requests are not held back
    ready.device.Step();
    EXPECT_NEAR(ready.cloud().SharedUploadNextAttemptAt() - engine::Time::unscaledTime(), pause, 0.05f);
  }
  EXPECT_EQ(ready.cloud().SharedUploadFailureCount(), 7);
  ready.cloud().SaveSharedDataToCloud("GOOD");
  ready.device.Step(2);
  EXPECT_EQ(ready.cloud().SharedUploadFailureCount(), 0);
  EXPECT_EQ(ready.cloud().SharedUploadNextAttemptAt(), 0.0f);
}

// The settings store's upload request brings the poll forward: the upload follows on the next
// frames instead of at the next five-second poll.
TEST(SharedUpload, ChangedSettingsGoUpOnTheFramesAfterTheirChange) {
  Ready ready;
  CloudSaveManager::InstallAsSettingsUploadRequester();
  game::ControlSettingsService::Instance().CommitSensitivity(9);
  game::ControlSettingsService::Instance().FinishSession("SETTINGS_MENU_CLOSE");
  ready.device.Step(3);
  EXPECT_EQ(ready.cloud().sharedDataUploadReasons().back(), "SETTINGS_PENDING");
  EXPECT_FALSE(game::ControlSettingsService::Instance().HasPendingUpload());
}

// An upload whose write never reports is given up after 180 s; when that write lands after a
// newer upload started, the latest state is written again, and the need survives a restart.
TEST(SharedUpload, ALateWriteAfterANewerUploadIsRepaired) {
  Ready ready;
  auto& store = Device::SavedGames();
  store.Script(platform::SavedGamesCall::Write, Script::Held());
  EXPECT_EQ(ready.cloud().SaveSharedDataToCloud("SLOW"), Outcome::Started);
  ready.device.Step();  // open done, write issued and held
  ASSERT_NE(ready.cloud().SharedUploadInFlight(), nullptr);
  EXPECT_TRUE(ready.cloud().SharedUploadInFlight()->writeIssued);
  engine::LogCapture log;
  ready.device.StepSeconds(181.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Shared upload timed out without a completion callback."));
  EXPECT_TRUE(ready.cloud().UploadTracker().RepairPending());
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::SHARED_UPLOAD_REPAIR_PENDING, false));

  // The poll's repair upload runs once the retry pause is over, and the late write lands after it.
  store.Script(platform::SavedGamesCall::Write, Script::Held());
  ready.device.StepSeconds(20.0f);
  ASSERT_NE(ready.cloud().SharedUploadInFlight(), nullptr);
  EXPECT_EQ(ready.cloud().SharedUploadInFlight()->reason, "LATE_SHARED_WRITE_REPAIR");
  ASSERT_TRUE(store.ReleaseHeld());  // the abandoned write reports success after all
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "PHASE: Abandoned shared write finished after a newer upload; rewriting latest state."));
  EXPECT_TRUE(ready.cloud().UploadTracker().RepairPending());
  ASSERT_TRUE(store.ReleaseHeld());  // the repair upload's own write
  ready.device.Step(3);              // and the follow-up
  EXPECT_FALSE(ready.cloud().UploadTracker().RepairPending());
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::SHARED_UPLOAD_REPAIR_PENDING, true));
}

TEST(SharedUpload, TheDelayedRetryRunsOnlyWhenNoNewerRequestCame) {
  Ready ready;
  Device::SavedGames().Script(platform::SavedGamesCall::Open, Script::Failing("offline"));
  ready.cloud().SaveSharedDataToCloud("FIRST");
  ready.device.Step();
  engine::LogCapture log;
  ready.cloud().StartSharedDataSaveRetry();
  ready.device.StepSeconds(11.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Shared data save retry executing for reason: FIRST"));
  ready.cloud().StartSharedDataSaveRetry();
  ready.cloud().SaveSharedDataToCloud("NEWER");
  ready.device.StepSeconds(11.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Shared data save retry skipped — superseded by newer save request."));
}

TEST(SharedUploadTracker, LateWritesDecideTheRepair) {
  std::vector<bool> persisted;
  SharedUploadTracker tracker(false, [&](bool pending) { persisted.push_back(pending); });
  // A slow write that is still the newest: dropped once it reports back.
  EXPECT_EQ(tracker.NextToken(), 1);
  tracker.OnWriteAbandoned(1);
  EXPECT_TRUE(tracker.RepairUploadNeeded());
  EXPECT_EQ(tracker.OnAbandonedWrite(1, true), SharedUploadTracker::LateWriteResult::SlowSuccess);
  EXPECT_FALSE(tracker.RepairPending());
  // A failed late write is ignored.
  tracker.OnWriteAbandoned(tracker.NextToken());
  EXPECT_EQ(tracker.OnAbandonedWrite(2, false), SharedUploadTracker::LateWriteResult::Ignored);
  // A late success after a newer upload: owed until an upload started after it succeeds.
  tracker.OnWriteAbandoned(tracker.NextToken());   // token 3
  const std::int32_t newer = tracker.NextToken();  // 4
  EXPECT_EQ(tracker.OnAbandonedWrite(3, true), SharedUploadTracker::LateWriteResult::RepairNeeded);
  tracker.OnUploadSucceeded(newer);  // started before the late landing
  EXPECT_TRUE(tracker.RepairPending());
  tracker.OnUploadSucceeded(tracker.NextToken());
  EXPECT_FALSE(tracker.RepairPending());
  EXPECT_EQ(persisted, (std::vector<bool>{true, false, true, false, true, false}));

  // A stored need survives a restart and the first good upload settles it.
  SharedUploadTracker restarted(true, [](bool) {});
  EXPECT_TRUE(restarted.RepairUploadNeeded());
  restarted.OnUploadSucceeded(restarted.NextToken());
  EXPECT_FALSE(restarted.RepairPending());

  // Old files: never while a restore runs, never for an upload started before it finished.
  SharedUploadTracker cleanup(false, [](bool) {});
  const std::int32_t early = cleanup.NextToken();
  cleanup.RestoreStarted();
  const std::int32_t during = cleanup.NextToken();
  EXPECT_FALSE(cleanup.MayDeleteOldFiles(during, false));
  cleanup.RestoreFinalized();
  EXPECT_FALSE(cleanup.MayDeleteOldFiles(early, false));
  EXPECT_FALSE(cleanup.MayDeleteOldFiles(during, false));
  const std::int32_t after = cleanup.NextToken();
  EXPECT_TRUE(cleanup.MayDeleteOldFiles(after, false));
  EXPECT_FALSE(cleanup.MayDeleteOldFiles(after, true));
}

// ---- Conflicts ----

TEST(SharedConflict, EveryReadableVersionIsMergedAndTheAnswerFollowsWhatCouldBeRead) {
  struct Row {
    const char* name;
    bool baseReadable, remoteReadable;
    platform::ConflictStrategy answer;
  };
  const Row rows[] = {
      {"both readable", true, true, platform::ConflictStrategy::UseBase},
      {"only the remote readable", false, true, platform::ConflictStrategy::UseRemote},
      {"only the base readable", true, false, platform::ConflictStrategy::UseBase},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ready ready;
    CloudSaveManager& cloud = ready.cloud();
    const std::vector<std::uint8_t> good =
        Device::Encrypt(R"({"gemOperations":[{"dateUTCKey":"01_01_2020_00_00_00","value":70}]})");
    const std::vector<std::uint8_t> base =
        row.baseReadable ? Device::Encrypt(ready.device.SharedJson()) : std::vector<std::uint8_t>{1, 2, 3};
    const std::vector<std::uint8_t> remote = row.remoteReadable ? good : std::vector<std::uint8_t>{9, 9};
    auto handle = std::make_shared<platform::SavedGame>(platform::SavedGame{ready.name(), ""});
    EXPECT_EQ(cloud.SharedDataConflictResolution(handle, &base, handle, &remote), row.answer);
    EXPECT_EQ(ready.device.wallet().GetTotalOperationGemCount(), row.remoteReadable ? 80 : 10);
    EXPECT_EQ(game::InAppPurchaseManager::GetCurrentGemCount(), row.remoteReadable ? 80 : 10);
  }
}

TEST(SharedConflict, AnotherInstallationsRecordGivesOnlyItsSettings) {
  Ready ready;
  const std::vector<std::uint8_t> remote =
      Device::Encrypt(R"({"gemOperations":[{"dateUTCKey":"01_01_2020_00_00_00","value":70}]})");
  auto other = std::make_shared<platform::SavedGame>(platform::SavedGame{"SHARED_DATA_01_01_2020_00_00_00", ""});
  EXPECT_EQ(ready.cloud().SharedDataConflictResolution(other, &remote, other, &remote),
            platform::ConflictStrategy::UseBase);
  EXPECT_EQ(ready.device.wallet().GetTotalOperationGemCount(), 10);
}

TEST(SharedConflict, AnUploadMeetingAConflictWritesTheRecordRebuiltAfterTheMerge) {
  Ready ready;
  Device::SavedGames().ScriptConflict(
      ready.name(), Device::Encrypt(R"({"gemOperations":[{"dateUTCKey":"01_01_2020_00_00_00","value":70}]})"));
  engine::LogCapture log;
  EXPECT_EQ(ready.cloud().SaveSharedDataToCloud("CONFLICTED"), Outcome::Started);
  ready.device.Step(3);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "CloudSaveGame " + ready.name() + " CONFLICT - merging"));
  const std::string written = Device::Decrypt(*Device::SavedGames().Data(ready.name()));
  EXPECT_NE(written.find("01_01_2020_00_00_00"), std::string::npos);  // the remote's entry went up too
  EXPECT_EQ(game::InAppPurchaseManager::GetCurrentGemCount(), 80);
}

}  // namespace

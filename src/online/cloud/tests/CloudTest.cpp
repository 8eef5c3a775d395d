// The cloud layer on its own: saved-game names, the shared name at start-up, the copies of
// character saves in the platform's saved games with their outcomes, deletes, the backup off iOS,
// and the leaderboard's level bonus.
#include <gtest/gtest.h>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/cloud/CurrentPlayerPlaceDisplay.h"
#include "online/cloud/tests/CloudTestWorld.h"
#include "platform/scheduler/Scheduler.h"
#include "session/GamePrefs.h"
#include "session/tests/SaveTestWorld.h"
#include "types/GamePrefKey.h"
#include "ui/screens/dialogs/UIIngameMenu.h"

namespace {

using engine::LogLevel;
using game::CloudSavedGame;
using game::CloudSaveManager;
using game::GamePrefKey;
using game::GamePrefs;
using game::GameSave;

// A runtime over a fresh persistent folder, so no stored preference of another test shows.
struct Scene {
  session_test::Scratch scratch;
  engine::Runtime rt{save_test::OptionsFor(scratch.path())};
};

bool UploadOwed() { return GamePrefs::LoadBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, false); }

TEST(CloudSaveName, NamesReadTheSameForEveryPart) {
  const CloudSavedGame named{"Hero"}, unnamed{""};
  EXPECT_EQ(CloudSaveManager::CloudSaveName(&named), "Hero");
  EXPECT_EQ(CloudSaveManager::CloudSaveName(&unnamed), "null");
  EXPECT_EQ(CloudSaveManager::CloudSaveName(static_cast<const CloudSavedGame*>(nullptr)), "null");
  EXPECT_EQ(CloudSaveManager::CloudSaveName(platform::SavedGameRef{}), "null");
  struct Row {
    const char* name;
    bool usable, shared;
  };
  const Row rows[] = {
      {"", false, false},          {"null", false, false},         {"NuLL", false, false},
      {"nulls", true, false},      {"Hero", true, false},          {"SHARED_DATA_01_01_2026_00_00_00", true, true},
      {"SHARED_DATA", true, true}, {"shared_data_x", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CloudSaveManager::HasUsableCloudSaveName(row.name), row.usable);
    EXPECT_EQ(CloudSaveManager::IsSharedCloudSaveName(row.name), row.shared);
  }
}

TEST(CloudStartUp, TheSharedNameIsMadeOnceAndKeptAcrossStarts) {
  session_test::Scratch scratch;
  std::string first;
  {
    save_test::World world(scratch.path());
    world.rt().manualClock()->SetUtcTicks(engine::DateTime(2026, 3, 4, 5, 6, 7, engine::DateTimeKind::Utc).Ticks());
    engine::LogCapture log;
    first = world.AddCloud().NewSharedDataFileName();
    EXPECT_EQ(first, "SHARED_DATA_04_03_2026_05_06_07");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "No shared filename found, creating new shared filename: " + first));
    ASSERT_TRUE(save_test::World::Drain());
  }
  save_test::World world(scratch.path());
  engine::LogCapture log;
  EXPECT_EQ(world.AddCloud().NewSharedDataFileName(), first);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Shared filename found, using old shared filename: " + first));
}

TEST(CloudUploads, ACharacterSaveLandsAsTheEncipheredJsonNamedAndDescribedByTheCharacter) {
  cloud_test::Device device;
  CloudSaveManager& cloud = device.cloud();
  const GameSave save(save_test::Hero("First"));
  cloud.SaveToCloud(save, "LEVEL_COMPLETED");
  EXPECT_TRUE(cloud.savingInProgress);
  ASSERT_EQ(cloud.startedUploads().size(), 1u);
  EXPECT_EQ(cloud.startedUploads()[0].reason, "LEVEL_COMPLETED");
  device.Step(2);  // open, then write
  EXPECT_FALSE(cloud.savingInProgress);
  auto& store = cloud_test::Device::SavedGames();
  ASSERT_TRUE(store.Data("First"));
  EXPECT_EQ(*store.Data("First"), cloud_test::Device::Encrypt(save.jsonContent));
  EXPECT_EQ(store.Description("First"), "First");
  EXPECT_EQ(cloud_test::Device::Decrypt(*store.Data("First")), std::string(save.jsonContent));
}

// The game stops all its scheduled routines before it loads a scene (leaving a floor): an upload
// whose open or write answer is still on its way lands all the same and ends, so nothing waits on
// it and the cloud copy is there.
TEST(CloudUploads, AnUploadInFlightLandsWhenTheGameStopsItsRoutinesForASceneLoad) {
  for (const int framesBeforeTheStop : {0, 1}) {  // before the open's answer, before the write's
    SCOPED_TRACE(framesBeforeTheStop);
    cloud_test::Device device;
    CloudSaveManager& cloud = device.cloud();
    const GameSave save(save_test::Hero("First"));
    cloud.SaveToCloud(save, "LEVEL_COMPLETED");
    device.Step(framesBeforeTheStop);
    platform::Scheduler::KillAll();
    device.Step(2);
    EXPECT_EQ(cloud.uploadsInFlight(), 0);
    EXPECT_FALSE(cloud.savingInProgress);
    const auto stored = cloud_test::Device::SavedGames().Data("First");
    ASSERT_TRUE(stored);
    EXPECT_EQ(cloud_test::Device::Decrypt(*stored), std::string(save.jsonContent));
  }
}

// One flag for all character uploads, counted: it stays up while any upload is still running.
TEST(CloudUploads, SavingStaysInProgressUntilTheLastUploadEnds) {
  cloud_test::Device device;
  CloudSaveManager& cloud = device.cloud();
  auto& store = cloud_test::Device::SavedGames();
  store.Script(platform::SavedGamesCall::Write, {});
  store.Script(platform::SavedGamesCall::Write, platform::SavedGamesCallScript::Held());
  cloud.SaveToCloud(GameSave(save_test::Hero("First")), "EXIT_GAME");
  cloud.SaveToCloud(GameSave(save_test::Hero("Second")), "EXIT_GAME");
  EXPECT_EQ(cloud.uploadsInFlight(), 2);
  device.Step(3);
  EXPECT_EQ(cloud.uploadsInFlight(), 1);
  EXPECT_TRUE(cloud.savingInProgress);  // the second write is still running
  ASSERT_TRUE(store.ReleaseHeld());
  EXPECT_EQ(cloud.uploadsInFlight(), 0);
  EXPECT_FALSE(cloud.savingInProgress);
}

// The pause menu's exit asks the cloud manager itself whether an upload still runs, and leaves
// once the last one has ended (polled each half second of real time).
TEST(CloudUploads, ThePauseMenusExitWaitsForTheRunningUpload) {
  cloud_test::Device device;
  auto& store = cloud_test::Device::SavedGames();
  store.Script(platform::SavedGamesCall::Write, platform::SavedGamesCallScript::Held());
  device.cloud().SaveToCloud(GameSave(save_test::Hero("First")), "EXIT_GAME");
  device.Step(2);
  ASSERT_TRUE(device.cloud().savingInProgress);
  engine::SceneObject& menuObject = device.rt().CreateObject("PauseMenu");
  game::UIIngameMenu& menu = menuObject.AddComponent<game::UIIngameMenu>();
  for (auto* dialog : {&menu.savingToCloudDialog, &menu.exitInProgressDialog}) {
    engine::SceneObject& object = device.rt().CreateObject("Dialog");
    object.SetActive(false);
    *dialog = &object;
  }
  menu.ExitGame();
  EXPECT_TRUE(menu.savingToCloudDialog->activeSelf());
  device.StepSeconds(3.0f);
  EXPECT_FALSE(menu.exitAndLoadMainMenuRequested) << "left while the upload ran";
  ASSERT_TRUE(store.ReleaseHeld());
  device.StepSeconds(0.6f);
  EXPECT_TRUE(menu.exitAndLoadMainMenuRequested);
  EXPECT_FALSE(menu.savingToCloudDialog->activeSelf());
}

TEST(CloudUploads, FailuresEndTheUploadAndLeaveItOwed) {
  struct Row {
    const char* name;
    platform::SavedGamesCall call;
    platform::SavedGamesCallScript script;
    const char* warning;
  };
  const Row rows[] = {
      {"open error", platform::SavedGamesCall::Open, platform::SavedGamesCallScript::Failing("offline"),
       "CloudSaveGame wasn't opened. CloudSave was null Reason: offline"},
      {"no saved game", platform::SavedGamesCall::Open, platform::SavedGamesCallScript::Missing(),
       "CloudSaveGame wasn't opened. CloudSave was null Reason: "},
      {"write error", platform::SavedGamesCall::Write, platform::SavedGamesCallScript::Failing("quota"),
       "CloudSaveGame wasn't saved to cloud. CloudSave: Hero Reason: quota"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cloud_test::Device device;
    cloud_test::Device::SavedGames().Script(row.call, row.script);
    engine::LogCapture log;
    device.cloud().SaveToCloud(GameSave(save_test::Hero()), "EXIT_GAME");
    device.Step(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, row.warning));
    EXPECT_FALSE(device.cloud().savingInProgress);
    EXPECT_TRUE(UploadOwed());
    EXPECT_FALSE(cloud_test::Device::SavedGames().Exists("Hero"));
  }
}

TEST(CloudUploads, ASaveWithoutACharacterNameIsOwedInsteadOfUploaded) {
  cloud_test::Device device;
  CloudSaveManager& cloud = device.cloud();
  GameSave save(save_test::Hero());
  save.filenameData.characterName.clear();
  engine::LogCapture log;
  cloud.SaveToCloud(save, "EXIT_GAME");
  EXPECT_EQ(cloud.uploadsInFlight(), 0);
  EXPECT_TRUE(UploadOwed());
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "CloudSaveGame wasn't opened. characterName is null/empty."));

  cloud.TrackDeferredCloudUpload(nullptr, nullptr, "LEVEL_COMPLETED");
  EXPECT_TRUE(cloud.deferredUploads().empty());
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "Deferred cloud upload failed: save snapshot is null. reason: LEVEL_COMPLETED"));
}

TEST(CloudUploads, OnlyTheNewestDeferredUploadOfACharacterGoesUpOnceItsWriteCommitted) {
  cloud_test::Device device;
  CloudSaveManager& cloud = device.cloud();
  auto older = std::make_shared<game::SaveIoWorker::SaveIoRequestState>();
  auto newer = std::make_shared<game::SaveIoWorker::SaveIoRequestState>();
  auto failed = std::make_shared<game::SaveIoWorker::SaveIoRequestState>();
  const GameSave first(save_test::Hero("Hero", 12, 100)), second(save_test::Hero("Hero", 13, 200));
  const GameSave other(save_test::Hero("Other"));
  cloud.TrackDeferredCloudUpload(&first, older, "LEVEL_COMPLETED");
  cloud.TrackDeferredCloudUpload(&second, newer, "EXIT_GAME");
  cloud.TrackDeferredCloudUpload(&other, failed, "EXIT_GAME");
  device.Step();
  EXPECT_EQ(cloud.deferredUploads().size(), 3u);  // nothing committed yet

  engine::LogCapture log;
  older->MarkSucceeded();
  failed->MarkFailed("disk full");
  device.Step();
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "Deferred cloud upload stale skipped. character=Hero sequence=1 "
                           "latestSequence=2 reason=LEVEL_COMPLETED"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Deferred cloud upload failed for character: Other. reason: EXIT_GAME, "
                           "local write failure: disk full"));
  EXPECT_TRUE(cloud.startedUploads().empty());
  newer->MarkSucceeded();
  device.Step(3);
  EXPECT_TRUE(log.Contains(
      LogLevel::Info, "Deferred cloud upload committed. Uploading now. character=Hero reason=EXIT_GAME sequence=2"));
  ASSERT_EQ(cloud.startedUploads().size(), 1u);
  EXPECT_EQ(cloud_test::Device::Decrypt(*cloud_test::Device::SavedGames().Data("Hero")),
            std::string(second.jsonContent));
  EXPECT_EQ(cloud.sharedDataUploadReasons(), std::vector<std::string>{"EXIT_GAME"});
  EXPECT_TRUE(cloud.deferredUploads().empty());
}

TEST(CloudDeletes, OnlyANamedSaveWhileSignedInAndAMissingOneIsMadeAndRemoved) {
  cloud_test::Device device;
  auto& store = cloud_test::Device::SavedGames();
  store.Put("Hero", {1, 2, 3}, "Hero");
  platform::MobileServices::StandIn().SignOut();
  device.cloud().DeleteSave(std::string("Hero"));
  device.Step(2);
  EXPECT_TRUE(store.Exists("Hero"));
  platform::MobileServices::StandIn().SignIn("player-1", "Player One");
  device.cloud().DeleteSave(std::nullopt);
  device.cloud().DeleteSave(std::string("Hero"));
  device.cloud().DeleteSave(std::string("Nobody"));
  device.Step(2);
  EXPECT_FALSE(store.Exists("Hero"));
  EXPECT_EQ(store.CountCalls("delete Nobody"), 1);
  EXPECT_TRUE(store.Names().empty());
}

// A delete while the character's upload is still running, or while its upload waits for the local
// write, keeps the copy deleted: the running upload is followed by a second delete, the waiting
// one is dropped; another character's upload goes on.
TEST(CloudDeletes, AnUploadStillToComeDoesNotBringTheDeletedCopyBack) {
  cloud_test::Device device;
  CloudSaveManager& cloud = device.cloud();
  auto& store = cloud_test::Device::SavedGames();
  store.Put("Hero", {1, 2, 3}, "Hero");
  store.Script(platform::SavedGamesCall::Write, platform::SavedGamesCallScript::Held());
  cloud.SaveToCloud(GameSave(save_test::Hero("Hero")), "LOAD_MAIN_MENU");
  device.Step(3);  // opened, its write held
  ASSERT_EQ(store.HeldCount(), 1u);
  auto waiting = std::make_shared<game::SaveIoWorker::SaveIoRequestState>();
  auto other = std::make_shared<game::SaveIoWorker::SaveIoRequestState>();
  const GameSave later(save_test::Hero("Hero", 13, 200)), another(save_test::Hero("Other"));
  cloud.TrackDeferredCloudUpload(&later, waiting, "EXIT_GAME");
  cloud.TrackDeferredCloudUpload(&another, other, "EXIT_GAME");

  cloud.DeleteSave(std::string("Hero"));
  device.Step(2);
  EXPECT_FALSE(store.Exists("Hero"));
  ASSERT_TRUE(store.ReleaseHeld());  // the running upload lands
  device.Step(2);
  EXPECT_FALSE(store.Exists("Hero")) << "the running upload brought the deleted copy back";
  EXPECT_EQ(store.CountCalls("delete Hero"), 2);
  waiting->MarkSucceeded();
  other->MarkSucceeded();
  device.Step(3);
  EXPECT_FALSE(store.Exists("Hero")) << "the waiting upload brought the deleted copy back";
  EXPECT_TRUE(store.Exists("Other"));
  EXPECT_EQ(cloud.uploadsInFlight(), 0);
  EXPECT_FALSE(cloud.savingInProgress);
}

// Only iOS keeps the shared record's local copy: here the developer round trip writes and restores
// nothing, and leaves the log switch as it found it.
TEST(CloudSharedBackup, OffIOSTheDeveloperRoundTripTouchesNoFile) {
  save_test::World world;
  CloudSaveManager& cloud = world.AddCloud();
  EXPECT_FALSE(cloud.SaveSharedDataToLocalBackup("{\"dataVersion\":1}", true));
  EXPECT_FALSE(cloud.RestoreSharedDataFromLocalBackup(true));
  const bool logEnabled = engine::Log::IsEnabled();
  for (const bool enabled : {false, true}) {
    engine::Log::SetEnabled(enabled);
    cloud.TestSharedDataLocalBackup();
    EXPECT_EQ(engine::Log::IsEnabled(), enabled);
  }
  engine::Log::SetEnabled(logEnabled);
  ASSERT_TRUE(save_test::World::Drain());
  EXPECT_TRUE(session_test::FilesIn(game::CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH).empty());
}

// The character registry with a hero in it.
game::PlayerCharacter& PlaceHero(engine::Runtime& rt) {
  rt.CreateObject("CharacterManager").AddComponent<game::CharacterManager>();
  engine::SceneObject& o = rt.CreateObject("Hero");
  o.SetTag("Player");
  return o.AddComponent<game::PlayerCharacter>();
}

// The level bonus grows with the hero's power level and doubles for a hardcore hero; it is
// rounded half away from zero and added to the running bonus.
TEST(LeaderboardBonus, PowerLevelAndHardcoreRaiseTheLevelBonus) {
  struct Case {
    std::int32_t powerLevelIndex;
    bool hardcore;
    std::int64_t bonus, added;
  };
  const Case cases[] = {
      {2, false, 100, 100},  // the default level changes nothing
      {0, false, 5, 3},      // -30 %: -1.5 rounds to -2
      {1, false, 10, 7},     // -25 %: -2.5 rounds to -3
      {3, false, 15, 17},    // +10 %: 1.5 rounds to 2
      {2, true, 100, 200},   // hardcore: +100 %
      {4, true, 100, 220},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.powerLevelIndex << " hardcore " << c.hardcore);
    Scene scene;
    engine::Runtime& rt = scene.rt;
    auto& hero = PlaceHero(rt);
    hero.enemyPowerLevelIndex = c.powerLevelIndex;
    hero.hardcore = c.hardcore;
    GamePrefs::SaveLong(GamePrefKey::USER_SCORE_BONUS, 1000);
    EXPECT_EQ(game::CurrentPlayerPlaceDisplay::AddBonusScore(c.bonus), c.added);
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0), 1000 + c.added);
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::USER_SCORE_LEVEL_BONUS, 0), c.added);
  }
}

// The power level is the average of the floor's kills when there were any; the worked example of
// ten points at 25 %: 2.5 rounds to 3, and the preferences grow by 13.
TEST(LeaderboardBonus, TheKillsAveragePowerLevelDecidesAndTheAdditionIsLogged) {
  Scene scene;
  engine::Runtime& rt = scene.rt;
  auto& hero = PlaceHero(rt);
  hero.enemyPowerLevelIndex = 2;
  hero.enemyPowerLevelIndexesOnKill = {0, 1, 1, 2};  // averages 1: -25 %
  engine::LogCapture log;
  EXPECT_EQ(game::CurrentPlayerPlaceDisplay::AddBonusScore(10), 7);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CUR|18 Adding score bonus: 7 to the current bonus: 0 power level "
                                                   "bonus: -3 hardcore: False leaderboardId: LEADERBOARD_SEASON_2"));
}

TEST(LeaderboardBonus, WithoutAHeroTheBonusIsAddedAsItIs) {
  Scene scene;
  EXPECT_EQ(game::CurrentPlayerPlaceDisplay::AddBonusScore(40), 40);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0), 40);
}

}  // namespace

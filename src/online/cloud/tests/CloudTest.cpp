// The cloud layer on its own: the copies of character saves handed to the platform's saved games
// with their outcome, deletes, and the leaderboard's level bonus.
#include <gtest/gtest.h>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/cloud/CurrentPlayerPlaceDisplay.h"
#include "session/GamePrefs.h"
#include "session/tests/SaveTestWorld.h"
#include "types/GamePrefKey.h"

namespace {

using engine::LogLevel;
using game::CloudSaveManager;
using game::CloudSavedGame;
using game::GamePrefKey;
using game::GamePrefs;
using game::GameSave;

// A runtime over a fresh persistent folder, so no stored preference of another test shows.
struct Scene {
  session_test::Scratch scratch;
  engine::Runtime rt{save_test::OptionsFor(scratch.path())};
};

bool UploadOwed() { return GamePrefs::LoadBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, false); }

TEST(CloudSaveName, NoneOrAnEmptyNameReadsNull) {
  const CloudSavedGame named{"Hero"}, unnamed{""};
  EXPECT_EQ(CloudSaveManager::CloudSaveName(&named), "Hero");
  EXPECT_EQ(CloudSaveManager::CloudSaveName(&unnamed), "null");
  EXPECT_EQ(CloudSaveManager::CloudSaveName(nullptr), "null");
}

TEST(CloudUploads, OutcomesArriveInOrderAndOnlyASuccessWithNothingElseInFlightClearsTheDebt) {
  save_test::World world;
  CloudSaveManager& cloud = world.AddCloud();
  EXPECT_FALSE(cloud.CompleteUpload(true));  // nothing in flight

  GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_CLOUD_UPLOAD, true);
  cloud.SaveToCloud(GameSave(save_test::Hero("First")), "LEVEL_COMPLETED");
  cloud.SaveToCloud(GameSave(save_test::Hero("Second")), "EXIT_GAME");
  ASSERT_EQ(cloud.startedUploads().size(), 2u);
  EXPECT_EQ(cloud.startedUploads()[0].characterName, "First");
  EXPECT_EQ(cloud.startedUploads()[1].reason, "EXIT_GAME");
  EXPECT_EQ(cloud.currentSaves().count("Second"), 1u);

  engine::LogCapture log;
  ASSERT_TRUE(cloud.CompleteUpload(false));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cloud upload failed for First reason: LEVEL_COMPLETED"));
  EXPECT_TRUE(UploadOwed());
  ASSERT_TRUE(cloud.CompleteUpload(true));  // the second, the last in flight
  EXPECT_FALSE(UploadOwed());
  EXPECT_EQ(cloud.uploadsInFlight(), 0u);
}

TEST(CloudUploads, ASaveWithoutACharacterNameIsOwedInsteadOfUploaded) {
  save_test::World world;
  CloudSaveManager& cloud = world.AddCloud();
  GameSave save(save_test::Hero());
  save.filenameData.characterName.clear();
  engine::LogCapture log;
  cloud.SaveToCloud(save, "EXIT_GAME");
  EXPECT_EQ(cloud.uploadsInFlight(), 0u);
  EXPECT_TRUE(UploadOwed());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SaveToCloud - save without a character name, upload owed: EXIT_GAME"));

  cloud.TrackDeferredCloudUpload(nullptr, nullptr, "LEVEL_COMPLETED");
  EXPECT_TRUE(cloud.deferredUploads().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "TrackDeferredCloudUpload - nothing to track, upload owed: LEVEL_COMPLETED"));
}

TEST(CloudDeletes, OnlyANamedSaveWhileSignedIn) {
  save_test::World world;
  CloudSaveManager& cloud = world.AddCloud(false);
  cloud.DeleteSave(std::string("Hero"));
  EXPECT_TRUE(cloud.deletedSaves().empty());
  platform::MobileServices::StandIn().SignIn("player-1", "Player One");
  cloud.DeleteSave(std::nullopt);
  cloud.DeleteSave(std::string("Hero"));
  EXPECT_EQ(cloud.deletedSaves(), std::vector<std::string>{"Hero"});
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
    rt.CreateObject("CharacterManager").AddComponent<game::CharacterManager>();
    engine::SceneObject& o = rt.CreateObject("Hero");
    o.SetTag("Player");
    auto& hero = o.AddComponent<game::PlayerCharacter>();
    hero.enemyPowerLevelIndex = c.powerLevelIndex;
    hero.hardcore = c.hardcore;
    GamePrefs::SaveLong(GamePrefKey::USER_SCORE_BONUS, 1000);
    EXPECT_EQ(game::CurrentPlayerPlaceDisplay::AddBonusScore(c.bonus), c.added);
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0), 1000 + c.added);
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::USER_SCORE_LEVEL_BONUS, 0), c.added);
  }
}

TEST(LeaderboardBonus, WithoutAHeroTheBonusIsAddedAsItIs) {
  Scene scene;
  EXPECT_EQ(game::CurrentPlayerPlaceDisplay::AddBonusScore(40), 40);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0), 40);
}

}  // namespace

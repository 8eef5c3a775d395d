// The outside services on their own: the analytics sender's events and last action, the remote
// configuration's typed reads over delivered values.
#include <gtest/gtest.h>

#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/services/tests/ServicesTestRuntime.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "session/GamePrefs.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"

namespace {

using game::CustomAnalyticsSender;
using game::CustomLocation;
using game::DungeonFloor;
using game::GamePrefs;
using game::RemoteConfigManager;


using Scene = services_testing::FreshRuntime;

TEST(Analytics, EventsAreKeptWithTheirRuntimeAndTheLastOneIsTheLastAction) {
  {
    Scene scene;
    // Moves the clock off zero, so that the time recorded with the action cannot match a field
    // that was merely left at its initial value.
    scene.rt.Step(0.5f);
    CustomAnalyticsSender::SendLevelStart();
    // The first argument may be null: the event still goes out, under the name level_end.
    CustomAnalyticsSender::SendLevelFailOnDeath(nullptr, "Goblin");
    CustomAnalyticsSender::RecordAction("quit_button");  // an action, not an event
    const CustomAnalyticsSender::RuntimeState& s = CustomAnalyticsSender::State();
    // Two names for three calls: RecordAction replaces the last action but adds no event.
    EXPECT_EQ(platform::AnalyticsService::StandIn().EventNames(), (std::vector<std::string>{"level_start", "level_end"}));
    EXPECT_EQ(s.lastAction, "quit_button");
    EXPECT_DOUBLE_EQ(s.lastActionRealtime, scene.rt.realtimeSinceStartup());
  }
  // Without a runtime nothing is recorded, and a new runtime starts empty.
  CustomAnalyticsSender::SendGameOver();
  // SendGameOver was called between the two runtimes. The empty event list and the action "none"
  // show that neither that call nor the first runtime's state reaches this one.
  Scene next;
  EXPECT_TRUE(platform::AnalyticsService::StandIn().events.empty());
  EXPECT_EQ(CustomAnalyticsSender::State().lastAction, "none");
  EXPECT_FALSE(CustomAnalyticsSender::State().floorActive);
}

TEST(Analytics, BossStatisticsNeedABossRoomAndTheHeroTheFirstBossOncePerInstallation) {
  Scene scene;
  engine::LogCapture log;
  const DungeonFloor actEnd = game::LevelManager::ACT_1_LAST_FLOOR;
  // Three refusals follow, each for its own reason: the right floor but not its boss room, a boss
  // room on a floor that is not an act's end, and a call without a hero.
  CustomAnalyticsSender::SendCharacterStatsAfterBossFloor(actEnd, CustomLocation::DUNGEON, game::Difficulty::NORMAL);
  CustomAnalyticsSender::SendCharacterStatsAfterBossFloor(DungeonFloor::HALLS_2, CustomLocation::DUNGEON_BOSS,
                                                          game::Difficulty::NORMAL);
  CustomAnalyticsSender::SendCharacterStatsAfterBossFloor(DungeonFloor::HALLS_3, CustomLocation::DUNGEON_BOSS,
                                                          game::Difficulty::NORMAL);  // no hero
  CustomAnalyticsSender::SendFirstBossIfDue(actEnd, CustomLocation::DUNGEON);
  EXPECT_TRUE(platform::AnalyticsService::StandIn().events.empty());
  // A refused call must not set the flag, since the flag would block the real first boss for the
  // rest of the installation.
  EXPECT_FALSE(GamePrefs::LoadBool(game::GamePrefKey::ANALYTICS_FIRST_BOSS_DONE, false));

  // The first boss is the first act's first boss room, measured from a tracked install.
  GamePrefs::SaveLong(game::GamePrefKey::ANALYTICS_FIRST_LAUNCH_UTC, engine::DateTime::UtcNow().ToUnixTimeSeconds());
  // Being in a boss room is not enough: the last floor of the act is refused, and the flag stays
  // clear for MINES_2.
  CustomAnalyticsSender::SendFirstBossIfDue(actEnd, CustomLocation::DUNGEON_BOSS);
  EXPECT_FALSE(GamePrefs::LoadBool(game::GamePrefKey::ANALYTICS_FIRST_BOSS_DONE, false));
  CustomAnalyticsSender::SendFirstBossIfDue(DungeonFloor::MINES_2, CustomLocation::DUNGEON_BOSS);
  // The same call again: the first one set the flag, so this one must add no line to the log.
  CustomAnalyticsSender::SendFirstBossIfDue(DungeonFloor::MINES_2, CustomLocation::DUNGEON_BOSS);
  int firstBossLines = 0;
  for (const std::string& line : log.Texts(engine::LogLevel::Info))
    firstBossLines += line.starts_with("ANALYTICS: SendFirstBoss:");
  EXPECT_EQ(firstBossLines, 1);
  EXPECT_TRUE(GamePrefs::LoadBool(game::GamePrefKey::ANALYTICS_FIRST_BOSS_DONE, false));
}

TEST(RemoteConfig, BeforeTheServiceThePreferenceOrTheDefaultAfterItTheDeliveredValue) {
  Scene scene;
  auto& config = scene.rt.CreateObject("RemoteConfig").AddComponent<RemoteConfigManager>();
  // The values are already with the service while the manager is not yet initialised, and no frame
  // is stepped. The initialized flag alone therefore decides which source answers.
  platform::RemoteConfig::StandIn().ApplyTexts({{"BOOSTER_ENABLED", "false"},
                                                {"COUNT", "12"},
                                                {"BIG", "4294967296"},
                                                {"BROKEN", "twelve"},
                                                {"DIFFICULTY_HARD_DAMAGE", "1.5"}});
  GamePrefs::SaveBool("WEB_STEAM_ENABLED", true);
  EXPECT_TRUE(config.GetBool("BOOSTER_ENABLED", true));  // not yet initialised: the default
  EXPECT_TRUE(config.GetBool("WEB_STEAM_ENABLED", false));  // ... or the stored entry
  // The service already holds 12 for this key, yet the caller's 3 is the answer.
  EXPECT_EQ(config.GetInt("COUNT", 3), 3);
  EXPECT_FLOAT_EQ(config.GetDifficultyDamageModifier(game::Difficulty::HARD, 1.0f), 1.0f);

  // Set by hand instead of running a fetch, which switches the same manager to the delivered
  // values.
  config.initialized = true;
  EXPECT_FALSE(config.GetBool("BOOSTER_ENABLED", true));
  // The stored entry is false, so the earlier read, which answered true, left nothing behind. An
  // entry made then would have kept its first value.
  EXPECT_FALSE(GamePrefs::LoadBool("BOOSTER_ENABLED", true));  // stored where no entry was
  EXPECT_EQ(config.GetInt("COUNT", 3), 12);
  // 4294967296 is 2 to the power of 32, and cutting it to 32 bits would give 0. The integer read
  // gives the caller's 3 instead, while the 64-bit read below returns the whole number.
  EXPECT_EQ(config.GetInt("BIG", 3), 3);  // outside 32 bits
  EXPECT_EQ(config.GetLong("BIG", 3), 4294967296LL);
  // Text that is not a number counts like a missing key: the caller's default is returned, here
  // and in the float read below.
  EXPECT_EQ(config.GetInt("BROKEN", 3), 3);
  EXPECT_EQ(config.GetInt("MISSING", 3), 3);
  EXPECT_FLOAT_EQ(config.GetDifficultyDamageModifier(game::Difficulty::HARD, 1.0f), 1.5f);
  EXPECT_FLOAT_EQ(config.GetFloat("BROKEN", 2.0f), 2.0f);
}

}  // namespace

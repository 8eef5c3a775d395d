// Remote values: the preference mirror over three runs, the rewrite and uncached rules, the key
// families and every key's default.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/CustomPlatformUtils.h"
#include "online/services/tests/RemoteConfigTestScene.h"
#include "platform/services/PlatformBridge.h"
#include "session/GamePrefs.h"
#include "types/Difficulty.h"

namespace {

using game::Difficulty;
using game::EnemyId;
using game::GamePrefs;
using Bridge = platform::PlatformBridgeStandIn;
using rctest::GameRun;
using rctest::Scene;

// Three runs share one folder, and each run gets a different server state: 6, then 9, then none.
// The live answer follows the server once loaded, while the stored preference keeps the first
// value, 6. That is why the last run answers 6 rather than 9.
TEST(RemoteValues, AMirroredKeyKeepsTheFirstValueItSawAcrossRuns) {
  engine::testing::ScratchFolder folder;
  {
    // The inner braces end this run and its runtime before the next one starts over the same path.
    // The folder is declared outside them, so what was stored outlives each run.
    GameRun run(folder.path());
    run.service().serverValues = {{"BOOSTER_DIALOG_LEVEL", 6}};
    game::RemoteConfigManager& rc = run.Create();
    EXPECT_EQ(rc.GetBoosterDialogLevel(), 3);  // before loading: the default, nothing stored
    EXPECT_FALSE(GamePrefs::HasKey("BOOSTER_DIALOG_LEVEL"));
    run.Advance(1.0f);
    // Stops here if the load did not happen, because the reads below would then only exercise the
    // path before loading.
    ASSERT_TRUE(rc.initialized);
    EXPECT_EQ(rc.GetBoosterDialogLevel(), 6);
    EXPECT_EQ(GamePrefs::LoadInt("BOOSTER_DIALOG_LEVEL", 0), 6);
    // The next run shares nothing with this one but the folder, so the stored 6 has to be written
    // out before this runtime goes.
    GamePrefs::FlushPendingSave();
  }
  {
    GameRun run(folder.path());
    run.service().serverValues = {{"BOOSTER_DIALOG_LEVEL", 9}};
    game::RemoteConfigManager& rc = run.Create();
    // Nothing has been stepped yet, so the server's 9 is not in play. The answer is the 6 mirrored
    // by the first run, which takes precedence over the default of 3.
    EXPECT_EQ(rc.GetBoosterDialogLevel(), 6);
    run.Advance(1.0f);
    ASSERT_TRUE(rc.initialized);
    EXPECT_EQ(rc.GetBoosterDialogLevel(), 9);
    EXPECT_EQ(GamePrefs::LoadInt("BOOSTER_DIALOG_LEVEL", 0), 6);  // the remote change does not reach it
    GamePrefs::FlushPendingSave();
  }
  {
    GameRun run(folder.path());
    // This run sets no server values and steps no time, so 6 can only come from the preference. A
    // 9 would mean the second run overwrote the mirror, and a 3 would mean the entry was lost.
    EXPECT_EQ(run.Create().GetBoosterDialogLevel(), 6);
  }
}

// Covers three storage rules in turn: keys whose stored entry is replaced by the remote value,
// absent keys whose default is stored once, and uncached keys that leave no entry.
TEST(RemoteValues, AbsentKeysMirrorTheirDefaultAndTheRewriteKeysFollowTheRemoteValue) {
  Scene scene;
  GameRun& run = scene.run;
  // Both stored values differ from the remote ones (8 against 7, true against false), so each
  // later read shows which source answered.
  GamePrefs::SaveInt("CONTROL_SCHEME_DEFAULT_V2", 8);
  GamePrefs::SaveBool("SETTINGS__AGE_SIGNALS_ENABLED", true);
  run.service().serverValues = {{"CONTROL_SCHEME_DEFAULT_V2", 7}, {"SETTINGS__AGE_SIGNALS_ENABLED", false}};
  game::RemoteConfigManager& rc = run.Create();
  EXPECT_EQ(rc.GetDefaultControlScheme(), 8);
  EXPECT_TRUE(rc.GetAgeSignalsEnabled());
  run.Advance(1.0f);
  ASSERT_TRUE(rc.initialized);
  EXPECT_EQ(rc.GetDefaultControlScheme(), 7);
  // Here the existing entry does change, from 8 to 7. A key with the first-value rule, such as
  // BOOSTER_DIALOG_LEVEL, would have kept the 8.
  EXPECT_EQ(GamePrefs::LoadInt("CONTROL_SCHEME_DEFAULT_V2", 0), 7);
  EXPECT_FALSE(rc.GetAgeSignalsEnabled());
  // The fallback passed in is the opposite of the expected value, so a missing entry would fail
  // this check instead of passing by accident.
  EXPECT_FALSE(GamePrefs::LoadBool("SETTINGS__AGE_SIGNALS_ENABLED", true));

  EXPECT_EQ(rc.GetReviewDialogLevel(), 5);  // absent remotely: the default, stored once
  EXPECT_EQ(GamePrefs::LoadInt("SETTINGS__REVIEW_DIALOG_LEVEL", 0), 5);
  // The service's value now changes during the run. The getter follows it to 8, but the preference
  // keeps the default of 5 that the earlier read stored.
  run.service().SetApplied("SETTINGS__REVIEW_DIALOG_LEVEL", 8);
  EXPECT_EQ(rc.GetReviewDialogLevel(), 8);
  EXPECT_EQ(GamePrefs::LoadInt("SETTINGS__REVIEW_DIALOG_LEVEL", 0), 5);

  // Uncached defaults: no preference either way; a blank caller's key answers the default.
  run.service().SetApplied("SETTINGS__AUTO_ROTATE_CAMERA_IN_COMBAT_DEFAULT", false);
  // The default of this key is true, so a false answer proves that the remote value was used.
  EXPECT_FALSE(rc.GetAutoRotateCameraInCombatDefault());
  EXPECT_FALSE(GamePrefs::HasKey("SETTINGS__AUTO_ROTATE_CAMERA_IN_COMBAT_DEFAULT"));
  run.service().SetApplied("PROMO_PANEL_VISIBLE", true);
  // The spaces and the tab around the key are ignored for the lookup. The caller's default is
  // false, so true can only come from the service.
  EXPECT_TRUE(rc.GetBoolForKey("  PROMO_PANEL_VISIBLE \t", false));
  // A key of blanks alone names nothing, so the caller's default comes back, and the next check
  // makes sure that no entry was stored under the blank text.
  EXPECT_FALSE(rc.GetBoolForKey("   ", false));
  EXPECT_FALSE(GamePrefs::HasKey("   "));
}

// The specific and the general keys hold different numbers throughout, so each result tells which
// key in the fallback chain supplied it.
TEST(RemoteValues, CountryBossAndDifficultyKeysFallBackToTheirBaseKeyOrTheCallersDefault) {
  Scene scene;
  GameRun& run = scene.run;
  // The country arrives in lower case, while the key carries it in upper case: "de" leads to the
  // suffix _DE.
  platform::PlatformBridge::StandIn().networkCountry = Bridge::Value("de");
  run.service().serverValues = {{"INTERSTITIAL_FORCED_TEST_GROUPS", 3},
                                {"INTERSTITIAL_FORCED_TEST_GROUPS_DE", 4},
                                {"BOSS_3_HITS_TO_BE_KILLED_HELL_2", 12.5},
                                {"BOSS_3_HITS_TO_BE_KILLED", 7.0},
                                {"DIFFICULTY_HELL_HEALTH_2", 2.5},
                                {"DIFFICULTY_NORMAL_RESIST", 0.5}};
  game::RemoteConfigManager& rc = run.Load();
  std::string resolved;
  // On success the second argument receives the key to read. Both the base key and the _DE key
  // exist here, and the country key wins.
  EXPECT_TRUE(rc.TryResolveCountryKey("INTERSTITIAL_FORCED_TEST_GROUPS", resolved));
  EXPECT_EQ(resolved, "INTERSTITIAL_FORCED_TEST_GROUPS_DE");
  // The three possible sources differ: 4 from the country key, 3 from the base key and 2 from the
  // caller.
  EXPECT_EQ(rc.GetCountryInt("INTERSTITIAL_FORCED_TEST_GROUPS", 2), 4);
  EXPECT_EQ(GamePrefs::LoadInt("INTERSTITIAL_FORCED_TEST_GROUPS_DE", 0), 4);  // mirrored under the country key
  // With neither a country key nor a base key delivered the answer is false, but the output is
  // still written: it held the _DE key and now holds the base name that was asked for.
  EXPECT_FALSE(rc.TryResolveCountryKey("MISSING", resolved));
  EXPECT_EQ(resolved, "MISSING");

  // The boss key is tried with its difficulty suffix first, giving 12.5 for HELL_2. HELL_3 has no
  // key of its own, so the base key answers 7.0. GOBLIN_GREEN finds neither and gets the caller's
  // 1.0.
  EXPECT_FLOAT_EQ(rc.GetEnemyHitsToBeKilled(EnemyId::SPIDER_BOSS, Difficulty::HELL_2, 1.0f), 12.5f);
  EXPECT_FLOAT_EQ(rc.GetEnemyHitsToBeKilled(EnemyId::SPIDER_BOSS, Difficulty::HELL_3, 1.0f), 7.0f);
  EXPECT_FLOAT_EQ(rc.GetEnemyHitsToBeKilled(EnemyId::GOBLIN_GREEN, Difficulty::HELL_2, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(rc.GetEnemyHitsToKillPlayer(EnemyId::DRAGON_RED, Difficulty::NORMAL, 4.0f), 4.0f);
  EXPECT_FLOAT_EQ(rc.GetDifficultyHealthModifier(Difficulty::HELL_2, 1.0f), 2.5f);
  EXPECT_FLOAT_EQ(rc.GetDifficultyResistModifier(Difficulty::NORMAL, 1.0f), 0.5f);
  // Neither number has a damage key, so the key lookup returns null. The getter has to answer the
  // caller's 3.0 in that case and not use the null as a key.
  for (int value : {0, 16}) {
    const auto difficulty = static_cast<Difficulty>(value);
    EXPECT_FLOAT_EQ(rc.GetDifficultyDamageModifier(difficulty, 3.0f), 3.0f);
    EXPECT_EQ(game::RemoteConfigManager::DifficultyDamageKey(difficulty), nullptr);
  }
  // The tier number comes last, after the name of the statistic: HELL_10 gives HELL_DAMAGE_10, not
  // HELL_10_DAMAGE. A difficulty without tiers has no number.
  EXPECT_STREQ(game::RemoteConfigManager::DifficultyDamageKey(Difficulty::HELL_10), "DIFFICULTY_HELL_DAMAGE_10");
  EXPECT_STREQ(game::RemoteConfigManager::DifficultyResistKey(Difficulty::IMPOSSIBLE), "DIFFICULTY_IMPOSSIBLE_RESIST");
}

// "ZZ" stands for an unknown country and must not be treated as a country suffix. The _ZZ key is
// delivered on purpose, as a plain suffix lookup would find it and resolve to it.
TEST(RemoteValues, AnUnknownCountryReadsTheBaseKeyEvenWhenAZzKeyExists) {
  Scene scene;
  GameRun& run = scene.run;
  rctest::UnknownCountry();
  run.service().serverValues = {{"INTERSTITIAL_FORCED", true}, {"INTERSTITIAL_FORCED_ZZ", false}};
  game::RemoteConfigManager& rc = run.Load();
  // This precondition matters: with another country code the base key would be chosen simply
  // because no key for that country exists.
  ASSERT_EQ(game::RemoteConfigManager::GetBestEffortIso2Upper(), "ZZ");
  std::string resolved;
  EXPECT_TRUE(rc.TryResolveCountryKey("INTERSTITIAL_FORCED", resolved));
  EXPECT_EQ(resolved, "INTERSTITIAL_FORCED");
}

TEST(RemoteValues, VersionChecksAndTheirTexts) {
  Scene scene;
  GameRun& run = scene.run;
  game::RemoteConfigManager& rc = run.Load();
  EXPECT_FALSE(rc.CheckShowDeveloperInfoDialog());  // absent: both off
  EXPECT_FALSE(rc.CheckShowAppUpdateRequiredDialog());
  EXPECT_EQ(rc.GetAppVersionDesc(), "");
  EXPECT_EQ(rc.GetAppDownloadLink(), std::nullopt);
  EXPECT_EQ(rc.GetDevloperInfo(), std::nullopt);
  // The reads above ran while the keys were absent, and the version code is a key that mirrors its
  // default. Deleting both entries lets the applied values be read with nothing stored.
  GamePrefs::DeleteKey("SETTINGS__APP_BUNDLE_VERSION_CODE");
  GamePrefs::DeleteKey("SETTINGS__APP_BUNDLE_VERSION_DESC");
  // The remote version is taken from the running build, so the two are equal whatever the build
  // number is. Equality turns the developer dialog on but does not demand an update.
  const auto build = static_cast<std::int64_t>(game::CustomPlatformUtils::GetGameBuildNumberVersion());
  run.service().Apply({{"SETTINGS__APP_BUNDLE_VERSION_CODE", build}, {"SETTINGS__APP_BUNDLE_VERSION_DESC", "1.2"}});
  EXPECT_TRUE(rc.CheckShowDeveloperInfoDialog());
  EXPECT_FALSE(rc.CheckShowAppUpdateRequiredDialog());
  EXPECT_EQ(rc.GetAppVersionDesc(), "(1.2)");
  EXPECT_TRUE(run.log.Contains(engine::LogLevel::Info, "Current remote app version: " + std::to_string(build)));
}

// Every key of the table with its default, read after a successful fetch of an empty configuration.
TEST(RemoteKeyTable, AnEmptyConfigurationAnswersEveryDefaultAndMirrorsTheLookedUpKeysOnce) {
  Scene scene;
  GameRun& run = scene.run;
  game::RemoteConfigManager& rc = run.Load();
  ASSERT_TRUE(rc.initialized);
  using Read = std::function<std::string(game::RemoteConfigManager&)>;
  // Wraps a getter so that its result becomes text. Flags, numbers and strings can then share one
  // expected column in the table.
  auto b = [](bool (game::RemoteConfigManager::*get)()) {
    return Read([get](game::RemoteConfigManager& m) { return std::string((m.*get)() ? "true" : "false"); });
  };
  auto i = [](std::int32_t (game::RemoteConfigManager::*get)()) {
    return Read([get](game::RemoteConfigManager& m) { return std::to_string((m.*get)()); });
  };
  using M = game::RemoteConfigManager;
  struct Row {
    const char* key;
    Read read;
    std::string expected;
    // Whether a read must leave a preference entry under the key. False marks the uncached keys.
    bool mirrored;
  };
  // The rows run from top to bottom on one manager and one preference store. The last two getters
  // take their default from the caller, so the expected text is built from the same 9.0f and 1.5f
  // with std::to_string, which gives "9.000000" and "1.500000".
  const std::vector<Row> rows = {
      {"SETTINGS__APP_BUNDLE_VERSION_CODE", b(&M::CheckShowDeveloperInfoDialog), "false", true},
      {"SETTINGS__AUTOSEND_BUGREPORTS", b(&M::GetAutosendBugreport), "false", true},
      {"SETTINGS__LOG_BUG_FINDING_AS_ERROR", b(&M::GetLogBugFindingAsError), "false", true},
      {"SETTINGS__DEBUG_CONSOLE_ENABLED", b(&M::GetDebugConsoleEnabled), "false", true},
      {"SETTINGS__AGE_SIGNALS_ENABLED", b(&M::GetAgeSignalsEnabled), "true", true},
      {"SETTINGS__REVIEW_DIALOG_LEVEL", i(&M::GetReviewDialogLevel), "5", true},
      {"WEB_TWITTER_ENABLED", b(&M::GetWebTwitterEnabled), "false", true},
      {"WEB_DISCORD_ENABLED", b(&M::GetWebDiscordEnabled), "false", true},
      {"WEB_YOUTUBE_ENABLED", b(&M::GetWebYoutubeEnabled), "false", true},
      {"WEB_FACEBOOK_ENABLED", b(&M::GetWebFacebookEnabled), "false", true},
      {"WEB_STEAM_ENABLED", b(&M::GetWebSteamEnabled), "false", true},
      {"CONTROL_SCHEME_DEFAULT_V2", i(&M::GetDefaultControlScheme), "8", true},
      {"CHOOSE_CONTROLS_WINDOW_ENABLED", b(&M::GetChooseControlsWindowEnabled), "true", true},
      {"SETTINGS__AUTO_ROTATE_CAMERA_IN_COMBAT_DEFAULT", b(&M::GetAutoRotateCameraInCombatDefault), "true", false},
      {"SETTINGS__AUTO_ROTATE_CAMERA_WHEN_IDLE_DEFAULT", b(&M::GetAutoRotateCameraWhenIdleDefault), "true", false},
      {"SETTINGS__AD_REQUEST_TEST_DEVICE_ID_ENABLED", b(&M::GetAdRequestTestDeviceIdEnabled), "false", true},
      {"SETTINGS__REAL_AD_UNIT_ID_ENABLED", b(&M::GetRealAdUnitIdEnabled), "true", true},
      {"SETTINGS__AD_MEDIATION_ENABLED", b(&M::GetAdMediationEnabled), "false", true},
      {"SETTINGS__AD_SHOW_ONLY_WHEN_FILL", b(&M::GetAdShowOnlyWhenFill), "true", true},
      {"REWARDED_AD_HIGH_FLOOR_ENABLED", b(&M::GetRewardedAdHighFloorEnabled), "false", true},
      {"AFTER_TUTORIAL_WATCH_AD_OPTION_ENABLED", b(&M::GetAfterTutorialWatchAdOptionEnabled), "false", true},
      {"UMP_GDPR_REQUEST", b(&M::GetUMPGDPRRequestEnabled), "true", true},
      {"OLD_ATT_DIALOG", b(&M::GetOLDATTRequestEnabled), "false", true},
      {"WATCH_AD_GEM_REPEAT_TIMER_MS",
       Read([](M& m) { return std::to_string(m.GetWatchAdGemRepeatTimerMs()); }), "240000", true},
      {"WATCH_AD_GEM_REPEAT_COUNT", i(&M::GetWatchAdGemRepeaCount), "5", true},
      {"WATCH_AD_GEM_REPEAT_COUNT_OPEN_BETA", i(&M::GetWatchAdGemRepeaCountOpenBeta), "5", true},
      {"INAPP_GEM_PRODUCT_VISIBLE_1200",
       Read([](M& m) { return std::string(m.GetGemInappProductVisible(1200) ? "true" : "false"); }), "true", true},
      {"STARTER_PACK_ENABLED", b(&M::GetStarterPackEnabled), "true", true},
      {"NEXT_PURCHASE_BONUS_ENABLED", b(&M::GetNextPurchaseBonusEnabled), "true", true},
      {"BOOSTER_ENABLED", b(&M::GetBoosterEnabled), "true", true},
      {"BOOSTER_DIALOG_LEVEL", i(&M::GetBoosterDialogLevel), "3", true},
      {"INTERSTITIAL_ALLOWED_BEFORE_BOSS", b(&M::GetInterstitialAllowedBeforeBoss), "false", true},
      {"INTERSTITIAL_FORCED", b(&M::GetInterstitialForced), "true", true},
      {"INTERSTITIAL_FORCED_FIRST_ALLOWED_BUILD_NUMBER",
       Read([](M& m) { return std::to_string(m.GetInterstitialForcedFirstAllowedBuildNumber()); }), "100365", true},
      {"INTERSTITIAL_FORCED_ALLOWED_BEFORE_BOSS", b(&M::GetInterstitialForcedAllowedBeforeBoss), "false", true},
      {"INTERSTITIAL_FORCED_MIN_FLOOR_TO_SHOW_FIRST", i(&M::GetInterstitialForcedMinimumFloorToShowFirst), "3", true},
      // Forced interstitials are on by default, so the spacing getters read their forced keys.
      {"INTERSTITIAL_FORCED_MIN_TIME_BETWEEN_ADS_SEC", i(&M::GetInterstitialMinTimeBetweenAds), "180", true},
      {"INTERSTITIAL_FORCED_MIN_FINISHED_FLOORS_BETWEEN_ADS", i(&M::GetInterstitialMinFinishedFloorsBetweenAds), "1",
       true},
      {"INTERSTITIAL_FORCED_TEST_NEW_INSTALLS", Read([](M& m) { return m.GetForcedAdsTestLabel(); }), "off", true},
      {"SAVE_TO_CLOUD_ON_PAUSE", b(&M::GetSaveToCloudOnPauseEnabled), "false", true},
      {"SAVE_TO_CLOUD_ON_EXIT", b(&M::GetSaveToCloudOnExitEnabled), "false", true},
      {"SAVE_TO_CLOUD_ON_TUTORIAL", b(&M::GetSaveToCloudOnTutorialEnabled), "false", true},
      {"SAVE_TO_CLOUD_ON_RESTART", b(&M::GetSaveToCloudOnRestartEnabled), "false", true},
      {"SETTINGS__AD_ROUTING_MODE", Read([](M& m) { return game::ToString(m.GetAdRoutingMode()); }), "ForcedLevelPlay",
       false},
      {"BOSS_1_HITS_TO_BE_KILLED",
       Read([](M& m) { return std::to_string(m.GetEnemyHitsToBeKilled(EnemyId::CAVE_TROLL, Difficulty::HARD, 9.0f)); }),
       std::to_string(9.0f), true},
      {"DIFFICULTY_HELL_DAMAGE_5",
       Read([](M& m) { return std::to_string(m.GetDifficultyDamageModifier(Difficulty::HELL_5, 1.5f)); }),
       std::to_string(1.5f), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(row.read(rc), row.expected);
    // Checked in both directions: a mirrored key must now have an entry even though the server
    // sent nothing, and an uncached key must have none. The check directly follows the row's own
    // read.
    EXPECT_EQ(GamePrefs::HasKey(row.key), row.mirrored);
  }
  // The enrolment's test keys were read on the way, under their base keys.
  for (const char* key : {"INTERSTITIAL_FORCED_TEST_FIRST_BUILD", "INTERSTITIAL_FORCED_TEST_LAST_BUILD",
                          "INTERSTITIAL_FORCED_TEST_ID", "INTERSTITIAL_FORCED_TEST_GROUPS"})
    EXPECT_TRUE(GamePrefs::HasKey(key)) << key;
  // The routing mode was read in the table above, so this also shows that the read left no entry
  // under the alternative key.
  EXPECT_FALSE(GamePrefs::HasKey("SETTINGS__AD_ROUTING_MODE_ALT"));
}

}  // namespace

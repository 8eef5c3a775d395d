// Ad routing mode resolution and forced interstitials with the forced-ads test enrolment.
#include <gtest/gtest.h>

#include "engine/services/Crypto.h"
#include "foundation/BuildSettings.h"
#include "foundation/CustomPlatformUtils.h"
#include "engine/services/Text.h"
#include "online/monetization/AdMobUtility.h"
#include "online/services/CohortManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/tests/RemoteConfigTestScene.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/MobileServices.h"
#include "platform/services/PlatformBridge.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace {

using game::AdRoutingMode;
using game::GamePrefKey;
using game::GamePrefs;
using game::RemoteConfigManager;
using Bridge = platform::PlatformBridgeStandIn;
using Lines = std::vector<std::string>;
using rctest::GameRun;
using rctest::Scene;

// Computes the expected device suffix on its own: the MD5 of the id as 32 hexadecimal digits in
// upper case.
std::string DeviceHash(const std::string& androidId) {
  return engine::Text::ToUpperInvariant(engine::Md5::Hex(androidId));
}

// Each run of other characters becomes one underscore, none is left at either end, and letters are
// upper-cased. In "Model x-1 (b)" the space, the hyphen and the pair " (" each give one underscore
// and the final bracket gives none, hence MODEL_X_1_B. The two bytes of the accented letter and
// the blank after it form a single run, hence PIXEL_9. When nothing usable remains, the result is
// no suffix, not an empty one.
TEST(AdRouting, SuffixesKeepLettersAndDigitsJoinedBySingleUnderscores) {
  const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases = {
      {"Model x-1 (b)", "MODEL_X_1_B"}, {"  Tab 7 Pro  ", "TAB_7_PRO"}, {" - -- ", std::nullopt},
      {"", std::nullopt},               {std::nullopt, std::nullopt},  {"__a__b", "A_B"},
      {"Pixel\xC3\xA9 9", "PIXEL_9"},   {"0123ABCDEF", "0123ABCDEF"}};
  for (const auto& [raw, expected] : cases) {
    SCOPED_TRACE(raw.value_or("(none)"));
    EXPECT_EQ(RemoteConfigManager::SanitizeAdRoutingModeKeySuffix(raw), expected);
  }
}

// The order of the list is the order of precedence, from the narrowest key to the widest. Only the
// country and global keys have a variant ending in _ALT, placed just before the plain form and
// left out when the argument is false.
TEST(AdRouting, CandidatesRunFromDeviceToModelToCountryToGlobalWithCohortVariantsFirst) {
  {
  // The braces end this scene before the second one is built, so the two runs do not overlap.
  Scene scene;
  platform::PlatformBridge::StandIn().networkCountry = Bridge::Value("DE");
  platform::PlatformBridge::StandIn().androidId = Bridge::Value("a1b2c3");
  platform::DeviceFacts::StandIn().deviceModel = "Model x-1 (b)";
  RemoteConfigManager& rc = scene.run.Create();
  const std::string device = "SETTINGS__AD_ROUTING_MODE_DEVICE_" + DeviceHash("a1b2c3");
  // The routing key and the ad test device id use the same hash, so the id a tester sees can be
  // used directly as the key's suffix.
  EXPECT_EQ(game::AdMobUtility::GetTestDeviceId(), DeviceHash("a1b2c3"));
  EXPECT_EQ(rc.BuildAdRoutingModeCandidateKeys(true),
            (Lines{device, "SETTINGS__AD_ROUTING_MODE_MODEL_MODEL_X_1_B", "SETTINGS__AD_ROUTING_MODE_DE_ALT",
                   "SETTINGS__AD_ROUTING_MODE_DE", "SETTINGS__AD_ROUTING_MODE_ALT", "SETTINGS__AD_ROUTING_MODE"}));
  EXPECT_EQ(rc.BuildAdRoutingModeCandidateKeys(false),
            (Lines{device, "SETTINGS__AD_ROUTING_MODE_MODEL_MODEL_X_1_B", "SETTINGS__AD_ROUTING_MODE_DE",
                   "SETTINGS__AD_ROUTING_MODE"}));

  }
  // No device id, a model of blanks and dashes and no country: the global key alone.
  Scene unknown;
  rctest::UnknownCountry();
  // A failing id lookup must not break the list: the device key is left out, a warning is logged
  // and the wider keys still follow.
  platform::PlatformBridge::StandIn().androidId = Bridge::Fails();
  platform::DeviceFacts::StandIn().deviceModel = " - - ";
  EXPECT_EQ(unknown.run.Create().BuildAdRoutingModeCandidateKeys(true),
            (Lines{"SETTINGS__AD_ROUTING_MODE_ALT", "SETTINGS__AD_ROUTING_MODE"}));
  EXPECT_TRUE(unknown.run.log.ContainsSubstring(engine::LogLevel::Warning, "Failed to build ad routing device key: "));
}

// The country key holds 1 and the global key 3. While the country value is valid it wins with
// ForcedAdmob; once it is replaced by 0, 4 or -1 the search goes on to the global key, and 3 gives
// GeoBased.
TEST(AdRouting, TheFirstValidCandidateDecidesAndInvalidNumbersAreSkipped) {
  Scene scene;
  GameRun& run = scene.run;
  platform::PlatformBridge::StandIn().networkCountry = Bridge::Value("DE");
  run.service().serverValues = {{"SETTINGS__AD_ROUTING_MODE", 3}, {"SETTINGS__AD_ROUTING_MODE_DE", 1}};
  RemoteConfigManager& rc = run.Create();
  EXPECT_EQ(rc.GetAdRoutingModeResolvedKey(), "ADS_RC_FALLBACK");  // before loading, nothing stored
  EXPECT_EQ(rc.GetAdRoutingMode(), AdRoutingMode::ForcedLevelPlay);
  run.Advance(1.0f);
  ASSERT_TRUE(rc.initialized);
  EXPECT_EQ(rc.GetAdRoutingMode(), AdRoutingMode::ForcedAdmob);
  EXPECT_EQ(rc.GetAdRoutingModeResolvedKey(), "SETTINGS__AD_ROUTING_MODE_DE");
  // Resolving a loaded value also stores it in the preferences under the same key, which is what a
  // later run can read before it has loaded anything.
  EXPECT_EQ(GamePrefs::LoadInt("SETTINGS__AD_ROUTING_MODE_DE", 0), 1);

  for (int invalid : {0, 4, -1}) {
    run.service().SetApplied("SETTINGS__AD_ROUTING_MODE_DE", invalid);
    // The valid 1 stored earlier has to go, or it could stand in for the invalid value. Clearing
    // the log next ties the warning to this round of the loop.
    GamePrefs::DeleteKey("SETTINGS__AD_ROUTING_MODE_DE");
    run.log.Clear();
    EXPECT_EQ(rc.GetAdRoutingMode(), AdRoutingMode::GeoBased);
    EXPECT_EQ(rc.GetAdRoutingModeResolvedKey(), "SETTINGS__AD_ROUTING_MODE");
    EXPECT_TRUE(run.log.Contains(engine::LogLevel::Warning, "Invalid ad routing mode. key: SETTINGS__AD_ROUTING_MODE_DE raw: " +
                                                                std::to_string(invalid) + ". Falling back."));
  }
}

// Two runs share one folder. The first stores the raw 7 although it rejects it; the second never
// loads, so the 7 named in its warning can only come from the stored preferences. Validity is
// therefore checked at each reading and not when the value is stored.
TEST(AdRouting, AnInvalidRemoteValueIsMirroredAndSkippedAgainInTheNextRun) {
  engine::testing::ScratchFolder folder;
  {
    // This run has to end before the next one opens the same folder, and the flush below makes
    // sure the stored value is on disk by then.
    GameRun run(folder.path());
    run.service().serverValues = {{"SETTINGS__AD_ROUTING_MODE", 7}};
    RemoteConfigManager& rc = run.Load();
    EXPECT_EQ(rc.GetAdRoutingMode(), AdRoutingMode::ForcedLevelPlay);
    EXPECT_EQ(GamePrefs::LoadInt("SETTINGS__AD_ROUTING_MODE", 0), 7);
    GamePrefs::FlushPendingSave();
  }
  GameRun run(folder.path());
  RemoteConfigManager& rc = run.Create();
  EXPECT_EQ(rc.GetAdRoutingMode(), AdRoutingMode::ForcedLevelPlay);
  EXPECT_EQ(rc.GetAdRoutingModeResolvedKey(), "ADS_RC_FALLBACK");
  EXPECT_TRUE(run.log.ContainsSubstring(engine::LogLevel::Warning, "key: SETTINGS__AD_ROUTING_MODE raw: 7"));
}

// Four calls give two lines. The key and mode are the same throughout; only the initialized flag
// changes between the second and the third call, and that alone is enough for a new line.
TEST(AdRouting, TheSameAnswerIsLoggedOnceBeforeAndOnceAfterLoading) {
  Scene scene;
  GameRun& run = scene.run;
  RemoteConfigManager& rc = run.Create();
  // Keeps only the lines that report a decision, so other information logged during loading does
  // not disturb the comparison.
  auto usingLines = [&] {
    Lines lines;
    for (const std::string& t : run.log.Texts(engine::LogLevel::Info))
      if (t.rfind("Using ad routing mode.", 0) == 0) lines.push_back(t);
    return lines;
  };
  rc.GetAdRoutingMode();
  rc.GetAdRoutingMode();
  run.Advance(1.0f);
  rc.GetAdRoutingMode();
  rc.GetAdRoutingMode();
  EXPECT_EQ(usingLines(), (Lines{"Using ad routing mode. key: ADS_RC_FALLBACK mode: ForcedLevelPlay initialized: False",
                                 "Using ad routing mode. key: ADS_RC_FALLBACK mode: ForcedLevelPlay initialized: True"}));
  const std::string guid = RemoteConfigManager::GetOrCreateAdRoutingModeInstallGuid();
  // 32 characters is a GUID without hyphens. The second call must return the stored one and not
  // create another.
  EXPECT_EQ(guid.size(), 32u);
  EXPECT_EQ(RemoteConfigManager::GetOrCreateAdRoutingModeInstallGuid(), guid);
}

// ---- Forced-ads test ----

TEST(ForcedAdsEnrolment, StoredTextsParseOnlyInTheirExactForm) {
  struct Case {
    std::optional<std::string> text;
    bool valid;
    std::string id, group;
    std::int64_t build;
  };
  // The form is id, group and build, separated by bars, with exactly three fields. The id may be
  // empty or hold up to eight upper-case letters and digits, so ABCD1234 passes and ABCD12345
  // fails. The group is a single letter from A to D, and the build is a number above 0.
  const std::vector<Case> cases = {
      {"T7|B|100663", true, "T7", "B", 100663}, {"|A|100365", true, "", "A", 100365},
      {"ABCD1234|D|1", true, "ABCD1234", "D", 1}, {"t7|B|100365", false, "", "", 0},
      {"T7|E|100365", false, "", "", 0},          {"T7|B|0", false, "", "", 0},
      {"T7|B|x", false, "", "", 0},               {"T7|B|100365|1", false, "", "", 0},
      {"T7|B", false, "", "", 0},                 {"", false, "", "", 0},
      {std::nullopt, false, "", "", 0},           {"T-7|B|5", false, "", "", 0},
      {"ABCD12345|A|5", false, "", "", 0},        {"T7|BB|5", false, "", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("(none)"));
    std::optional<std::string> id, group;
    // Starts at -1 so that the expected 0 on failure proves that the parser resets the build and
    // does not just leave it alone.
    std::int64_t build = -1;
    EXPECT_EQ(RemoteConfigManager::TryParseForcedAdsEnrolment(c.text, id, group, build), c.valid);
    EXPECT_EQ(build, c.build);
    // Only a valid text fills the id and the group, so they are dereferenced here alone.
    // Formatting them again must give back the very same text.
    if (c.valid) {
      EXPECT_EQ(id, c.id);
      EXPECT_EQ(group, c.group);
      EXPECT_EQ(RemoteConfigManager::FormatForcedAdsEnrolment(*id, *group, build), *c.text);
    }
  }
  // An empty id is legal. It drops the separator from the label, giving "A", while the key suffix
  // keeps its leading underscore, "_A".
  EXPECT_EQ(RemoteConfigManager::GetForcedTestLabel(std::string(), "A"), "A");
  EXPECT_EQ(RemoteConfigManager::GetForcedTestKeySuffix(std::string(), "A"), "_A");
  EXPECT_EQ(RemoteConfigManager::GetForcedTestLabel(std::string("T7"), "B"), "T7_B");
}

// Two kinds of missing id differ: absent or blank text gives the empty id, which is a usable test
// without a name, whereas text that is too long or holds other characters gives no id at all.
TEST(ForcedAdsEnrolment, TestIdsGroupCountsAndTheBuildWindow) {
  EXPECT_EQ(RemoteConfigManager::SanitizeForcedTestId(std::string(" t7 ")), "T7");
  EXPECT_EQ(RemoteConfigManager::SanitizeForcedTestId(std::string("TOOLONG99")), std::nullopt);
  EXPECT_EQ(RemoteConfigManager::SanitizeForcedTestId(std::string("T-7")), std::nullopt);
  EXPECT_EQ(RemoteConfigManager::SanitizeForcedTestId(std::nullopt), "");
  EXPECT_EQ(RemoteConfigManager::SanitizeForcedTestId(std::string("   ")), "");
  const std::vector<std::pair<int, int>> counts = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {9, 4}};
  // Counts are clamped to 2 through 4, which matches the letters A to D: 0 and 1 become 2, while 5
  // and 9 become 4.
  for (const auto& [raw, clamped] : counts) EXPECT_EQ(RemoteConfigManager::ClampForcedTestGroupCount(raw), clamped);
  // first played, first build, last build -> admitted
  const std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t, bool>> window = {
      {100663, 0, 0, false},      {100663, 100600, 0, true},      {100663, 100663, 100663, true},
      {100599, 100600, 0, false}, {100700, 100600, 100650, false}, {100620, 100600, 100500, false}};
  // Both bounds are inclusive. A first build of 0 admits nobody, a last build of 0 means no upper
  // limit, and a last build below the first admits nobody: 100620 fails the range from 100600 to
  // 100500.
  for (const auto& [played, first, last, admitted] : window)
    EXPECT_EQ(RemoteConfigManager::IsFirstPlayedBuildInForcedAdsTest(played, first, last), admitted)
        << played << " " << first << " " << last;
}

// Both server values say true and the enrolment is intact, since 100363 is not below its build
// 100300. The answer is still false, so the first played build outranks the group key and the
// plain key. The time between ads then follows the unforced setting too.
TEST(ForcedAdsEnrolment, AFirstPlayedBuildBelowTheFirstAllowedOneSwitchesForcedInterstitialsOff) {
  Scene scene;
  GameRun& run = scene.run;
  GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, 100363);
  GamePrefs::SaveString(GamePrefKey::EXP_FORCED_ADS_ENROLMENT, "T7|B|100300");
  run.service().serverValues = {{"INTERSTITIAL_FORCED", true}, {"INTERSTITIAL_FORCED_T7_B", true}};
  RemoteConfigManager& rc = run.Load();
  EXPECT_FALSE(rc.GetInterstitialForced());
  EXPECT_EQ(rc.GetInterstitialMinTimeBetweenAds(), 180);  // the unforced key
  EXPECT_TRUE(GamePrefs::HasKey("INTERSTITIAL_MIN_TIME_BETWEEN_ADS_SEC"));
}

TEST(ForcedAdsEnrolment, TheGroupKeyWinsOverTheCountryKeyAndTheLabelReachesAnalytics) {
  Scene scene;
  GameRun& run = scene.run;
  GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, 100663);
  // The first played build 100663 is not below 100365, so this enrolment survives loading and its
  // group key INTERSTITIAL_FORCED_T7_B is consulted first.
  GamePrefs::SaveString(GamePrefKey::EXP_FORCED_ADS_ENROLMENT, "T7|B|100365");
  run.service().serverValues = {{"INTERSTITIAL_FORCED", true}, {"INTERSTITIAL_FORCED_T7_B", false},
                                {"INTERSTITIAL_FORCED_MIN_FLOOR_TO_SHOW_FIRST", 5}};
  RemoteConfigManager& rc = run.Load();
  EXPECT_FALSE(rc.GetInterstitialForced());
  EXPECT_EQ(rc.GetForcedAdsTestLabel(), "T7_B");
  EXPECT_TRUE(rc.IsForcedAdsTestRunning());
  EXPECT_EQ(rc.GetInterstitialForcedMinimumFloorToShowFirst(), 5);  // no group key: the country key
  // The two properties are independent: forced_ads reports the resulting answer, here off, while
  // exp_forced_ads names the group even though that group sees no forced ads.
  game::CustomAnalyticsSender::SetForcedAdsUserProperty();
  const auto& properties = platform::AnalyticsService::StandIn().userProperties;
  EXPECT_EQ(properties.at("forced_ads"), "off");
  EXPECT_EQ(properties.at("exp_forced_ads"), "T7_B");
  EXPECT_TRUE(run.log.Contains(engine::LogLevel::Info, "ANALYTICS: exp_forced_ads: T7_B"));

  // Without the group key the country form of the plain key decides.
  run.service().Apply({{"INTERSTITIAL_FORCED", false}});
  // Removes the stored copy so that the answer comes from the value just applied. The same is done
  // before the next reading.
  GamePrefs::DeleteKey("INTERSTITIAL_FORCED");
  EXPECT_FALSE(rc.GetInterstitialForced());
  run.service().Apply({{"INTERSTITIAL_FORCED", true}});
  GamePrefs::DeleteKey("INTERSTITIAL_FORCED");
  EXPECT_TRUE(rc.GetInterstitialForced());
}

// Before loading the label is "off" and the preference stays empty, because the test's settings
// are not known yet. After loading, the id " t7 " is cleaned to T7 and three groups allow A, B or
// C.
TEST(ForcedAdsEnrolment, EnrolsOnceLoadedAndNothingIsWrittenBefore) {
  Scene scene;
  GameRun& run = scene.run;
  GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, 100663);
  run.service().serverValues = {{"INTERSTITIAL_FORCED_TEST_NEW_INSTALLS", true},
                                {"INTERSTITIAL_FORCED_TEST_FIRST_BUILD", 100600},
                                {"INTERSTITIAL_FORCED_TEST_ID", " t7 "},
                                {"INTERSTITIAL_FORCED_TEST_GROUPS", 3}};
  RemoteConfigManager& rc = run.Create();
  EXPECT_EQ(rc.GetForcedAdsTestLabel(), "off");
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::EXP_FORCED_ADS_ENROLMENT, ""), "");
  run.Advance(1.0f);
  ASSERT_TRUE(rc.initialized);
  // The letter depends on the player, so the test asks the same function for it and fixes only its
  // range, the label and the stored text.
  const std::string group = game::CohortManager::ResolveForcedAdsTestGroup("T7", 3);
  ASSERT_TRUE(group == "A" || group == "B" || group == "C");
  EXPECT_EQ(rc.GetForcedAdsTestLabel(), "T7_" + group);
  // The stored build is the first admitted build from the configuration, 100600, and not the
  // player's own 100663. Later checks compare the first played build with this number.
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::EXP_FORCED_ADS_ENROLMENT, ""), "T7|" + group + "|100600");
  EXPECT_TRUE(run.log.Contains(engine::LogLevel::Info, "Forced ads test: enrolled as T7_" + group));
  EXPECT_EQ(game::CohortManager::ResolveForcedAdsTestGroup("T7", 3), group);  // the same player, the same letter
}

// An enrolment holds while the first played build is not below its stored build. 100700 against
// 100663 keeps T7_B although the configuration now names U2. At 100300 it is dropped, and as
// 100300 is still above the first build 100000, the same call enrols the player in U2.
TEST(ForcedAdsEnrolment, ALowerFirstPlayedBuildDropsTheEnrolmentAndReEnrolsAtOnceWhenAdmitted) {
  Scene scene;
  GameRun& run = scene.run;
  GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, 100700);
  GamePrefs::SaveString(GamePrefKey::EXP_FORCED_ADS_ENROLMENT, "T7|B|100663");
  run.service().serverValues = {{"INTERSTITIAL_FORCED_TEST_NEW_INSTALLS", true},
                                {"INTERSTITIAL_FORCED_TEST_FIRST_BUILD", 100000},
                                {"INTERSTITIAL_FORCED_TEST_ID", "U2"}};
  RemoteConfigManager& rc = run.Load();
  EXPECT_EQ(rc.GetForcedAdsTestLabel(), "T7_B");  // configuration changes do not touch an enrolment
  GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, 100300);
  const std::string label = rc.GetForcedAdsTestLabel();
  EXPECT_TRUE(run.log.Contains(engine::LogLevel::Info,
                               "Forced ads test: enrolment dropped, first played build 100300 < 100663"));
  // No group count is configured here, and the expected letter is the one for two groups.
  const std::string group = game::CohortManager::ResolveForcedAdsTestGroup("U2", 2);
  EXPECT_EQ(label, "U2_" + group);
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::EXP_FORCED_ADS_ENROLMENT, ""), "U2|" + group + "|100000");

  // Not admitted again: the stored text stays empty.
  GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, 99999);
  EXPECT_EQ(rc.GetForcedAdsTestLabel(), "off");
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::EXP_FORCED_ADS_ENROLMENT, "none"), "none");
}

// The override needs a developer build, and the test also signs in with a listed developer
// account. The value 2 then answers B in place of the stored C.
TEST(ForcedAdsEnrolment, TheDeveloperCohortOverrideChangesOnlyTheAnswerAndOnlyInADeveloperBuild) {
  Scene scene;
  GameRun& run = scene.run;
  game::BuildSettings::Override(game::CustomPlatformUtils::DEVELOPER_ACCOUNT_IDS_SETTING, "dev-1");
  platform::MobileServices::StandIn().SignIn("dev-1", "Developer");
  auto& data = run.rt.CreateObject("GameData").AddComponent<game::GameData>();
  data.developmentCohortOverride = 2;
  GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, 100663);
  GamePrefs::SaveString(GamePrefKey::EXP_FORCED_ADS_ENROLMENT, "T7|C|100365");
  RemoteConfigManager& rc = run.Load();
#ifdef DUNGEON_DEVELOPER_BUILD
  EXPECT_EQ(rc.GetForcedAdsTestLabel(), "T7_B");
  EXPECT_EQ(game::CohortManager::GetDevelopmentOverrideDebugLabel(), "ForceB");
#else
  EXPECT_EQ(rc.GetForcedAdsTestLabel(), "T7_C");
  EXPECT_EQ(game::CohortManager::GetDevelopmentOverrideDebugLabel(), "Disabled");
#endif
  // Checked in both kinds of build: the override changes what is answered and must never be
  // written back, or the player would stay in the forced group after it is switched off.
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::EXP_FORCED_ADS_ENROLMENT, ""), "T7|C|100365");
}

}  // namespace

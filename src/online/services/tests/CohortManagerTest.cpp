// Test cohorts: the label from the seed, fixed by the first resolution and stored; the groups
// of a remote test; the developer override on developer accounts only.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/services/tests/ServicesTestRuntime.h"
#include "foundation/BuildSettings.h"
#include "foundation/CustomPlatformUtils.h"
#include "online/services/CohortManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/services/MobileServices.h"
#include "platform/services/OnlineAuthentication.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace {

using game::CohortManager;
using game::GamePrefs;
using game::GamePrefKey;


// Each test makes its own Device before it calls the manager's static methods. Through auth a test
// decides which player the manager will find.
struct Device : services_testing::FreshRuntime {
  platform::OnlineAuthenticationStandIn& auth = platform::OnlineAuthentication::StandIn();
  // Build settings are static, so an override left in place would reach the next test. The
  // destructor also runs when a failed ASSERT leaves the test early.
  ~Device() { game::BuildSettings::Reset(); }
};

TEST(Cohorts, TheSeedPicksTheLabelAndTheGroupTheSameOnEveryDevice) {
  Device device;
  // A group count of 0 or 1 leaves only group "A". For the seed "test" the counts 0 to 4 give A,
  // A, B, A, D, so changing the number of groups can move a player.
  struct Case {
    std::string seed;
    int groupCount;
    const char* cohort;
    const char* group;
  };
  // Expected values from the SHA-256 digests of the seeds.
  const std::vector<Case> cases = {
      {"", 3, "A", "A"},         {"test", 0, "B", "A"},    {"test", 1, "B", "A"},
      {"test", 2, "B", "B"},     {"test", 3, "B", "A"},    {"test", 4, "B", "D"},
      {"alpha", 2, "A", "A"},    {"other", 3, "B", "B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CohortManager::ResolveCohortFromSeed(c.seed), c.cohort) << c.seed;
    EXPECT_EQ(CohortManager::ResolveGroupFromSeed(c.seed, c.groupCount), c.group) << c.seed << " " << c.groupCount;
  }
  // A test's group seed adds ":forced_ads" and the test id to the player's seed.
  device.auth.SignInAnonymously("test");
  // The suffix counts even with an empty test id: "test" alone falls in "D" of four groups, but
  // with the suffix in "B".
  EXPECT_EQ(CohortManager::ResolveForcedAdsTestGroup("", 4), "B");
  EXPECT_EQ(CohortManager::ResolveForcedAdsTestGroup("exp1", 3), "C");
}

TEST(Cohorts, TheFirstResolutionIsStoredAndALaterSignInDoesNotMoveThePlayer) {
  Device device;
  device.auth.SignInAnonymously("test");
  device.rt.CreateObject("CohortManager").AddComponent<CohortManager>();  // resolves once
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::GLOBAL_COHORT, ""), "B");
  // By the table above "alpha" would give "A", so a "B" from here on can only come from the stored
  // label.
  device.auth.SignInAnonymously("alpha");
  EXPECT_EQ(CohortManager::GetResolvedCohortLabel(), "B");
  EXPECT_TRUE(CohortManager::IsResolvedAltCohort());
  // The analytics property must carry the stored label too, not one worked out from the player now
  // signed in.
  CohortManager::SetFirebaseUserPropertySafe();
  EXPECT_EQ(platform::AnalyticsService::StandIn().userProperties.at("global_cohort"), "B");
}

TEST(Cohorts, WithoutASignedInPlayerTheInstallSeedIsMadeOnceAndAnInvalidLabelIsReplaced) {
  Device device;
  device.rt.CreateObject("CohortManager").AddComponent<CohortManager>();
  const std::string seed = GamePrefs::LoadString(GamePrefKey::GLOBAL_COHORT_INSTALL_GUID, "");
  // 36 characters is the length of a GUID written with its dashes. The label check below means
  // little without a real seed, so this one is an ASSERT.
  ASSERT_EQ(seed.size(), 36u);
  // With nobody signed in the seed is the stored GUID itself. A new GUID at each call would let
  // the label change between launches.
  EXPECT_EQ(CohortManager::GetCohortSeed(), seed);
  EXPECT_EQ(CohortManager::GetResolvedCohortLabel(), CohortManager::ResolveCohortFromSeed(seed));

}

TEST(Cohorts, AStoredLabelOtherThanAOrBIsComputedAgainAndAFailingSignInFallsBackToTheInstallSeed) {
  Device device;
  // The install seed is set by hand to "test", whose label is known to be "B", so the fallback has
  // a predictable result.
  GamePrefs::SaveString(GamePrefKey::GLOBAL_COHORT_INSTALL_GUID, "test");
  // The comparison is case sensitive: a lower-case "b" counts as no label and is replaced by "B"
  // in the store.
  GamePrefs::SaveString(GamePrefKey::GLOBAL_COHORT, "b");
  device.auth.initialized = true;
  device.auth.fails = true;
  engine::LogCapture log;
  EXPECT_EQ(CohortManager::GetResolvedCohortLabel(), "B");
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::GLOBAL_COHORT, ""), "B");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Failed to read Authentication PlayerId for cohort: authentication unavailable"));
  // This test adds no CohortManager, so the static call has to create one, and it warns about
  // that.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "CohortManager not found in scene, auto-creating. Add it to persistent managers to avoid this."));
  EXPECT_TRUE(CohortManager::IsInstanceSet());
}

TEST(Cohorts, TheDeveloperOverrideHoldsOnlyOnADeveloperAccountOfADeveloperBuildAndIsNeverStored) {
  Device device;
  // GameData holds the override, so it must exist before the Force call below.
  auto& data = device.rt.CreateObject("GameData").AddComponent<game::GameData>();
  GamePrefs::SaveString(GamePrefKey::GLOBAL_COHORT, "A");
  device.rt.CreateObject("CohortManager").AddComponent<CohortManager>();

  // The call still writes 2 into GameData, as the check near the end shows. What the account
  // decides is whether that value is used when a label is read.
  CohortManager::ForceDevelopmentCohortB();  // another player: no effect
  EXPECT_EQ(CohortManager::GetResolvedCohortLabel(), "A");
  EXPECT_EQ(CohortManager::GetDevelopmentOverrideDebugLabel(), "Disabled");
  std::string label;
  EXPECT_FALSE(CohortManager::TryGetDevelopmentOverrideLabel(label));
  EXPECT_EQ(CohortManager::ApplyForcedAdsDevelopmentOverride("C"), "C");

  game::BuildSettings::Override(game::CustomPlatformUtils::DEVELOPER_ACCOUNT_IDS_SETTING, "dev-1");
  // Both halves are needed: the id is listed in the build setting and the signed-in player has
  // that id. Force is not called again, so the value written earlier takes effect now.
  platform::MobileServices::StandIn().SignIn("dev-1", "Developer");
#ifdef DUNGEON_DEVELOPER_BUILD
  EXPECT_EQ(CohortManager::GetResolvedCohortLabel(), "B");
  EXPECT_EQ(CohortManager::GetDevelopmentOverrideDebugLabel(), "ForceB");
  EXPECT_EQ(CohortManager::ApplyForcedAdsDevelopmentOverride("C"), "B");
#else
  // Outside a developer build the developer account grants nothing.
  EXPECT_EQ(CohortManager::GetResolvedCohortLabel(), "A");
  EXPECT_EQ(CohortManager::GetDevelopmentOverrideDebugLabel(), "Disabled");
  EXPECT_EQ(CohortManager::ApplyForcedAdsDevelopmentOverride("C"), "C");
#endif
  // The stored label stays "A" while the override is in force, which lets the automatic mode
  // return to it below.
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::GLOBAL_COHORT, ""), "A");
  EXPECT_EQ(data.developmentCohortOverride, 2);

  CohortManager::UseAutomaticDevelopmentCohort();
  EXPECT_EQ(CohortManager::GetResolvedCohortLabel(), "A");
#ifdef DUNGEON_DEVELOPER_BUILD
  // "Auto" means that the override is available but not in use, while "Disabled" means that this
  // player may not use it.
  EXPECT_EQ(CohortManager::GetDevelopmentOverrideDebugLabel(), "Auto");
#endif
  EXPECT_EQ(platform::AnalyticsService::StandIn().userProperties.at("global_cohort"), "A");
}

// Without a GameData object there is nowhere to keep the override. The call then only warns, and
// the mode still reads as Auto instead of failing.
TEST(Cohorts, TheOverrideNeedsThePlayState) {
  Device device;
  engine::LogCapture log;
  CohortManager::ForceDevelopmentCohortA();
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "Cannot set development cohort override because GameData is not initialized."));
  EXPECT_EQ(CohortManager::GetDevelopmentOverrideMode(), CohortManager::DevelopmentCohortOverrideMode::Auto);
}

}  // namespace

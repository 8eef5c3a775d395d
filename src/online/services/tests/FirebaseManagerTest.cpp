// The analytics and crash-report start-up: the dependency check, the start-up user properties
// on the first frame after it, the ad consent kept in step with age assurance, and the crash
// reporter switched off on a store pre-launch test device.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/services/tests/ServicesTestRuntime.h"
#include "online/services/AgeAssurance.h"
#include "online/services/FirebaseManager.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "session/ApplicationManager.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace {

using game::AgeAssurance;
using game::FirebaseManager;
using game::GamePrefs;
using game::GamePrefKey;
using platform::ConsentStatus;

constexpr float kDelta = 1.0f / 64.0f;


struct Startup : services_testing::FreshRuntime {
  platform::AnalyticsServiceStandIn& analytics = platform::AnalyticsService::StandIn();
  platform::CrashReportsStandIn& crashes = platform::CrashReports::StandIn();
  engine::LogCapture log;

  FirebaseManager& Create() { return rt.CreateObject("Firebase").AddComponent<FirebaseManager>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kDelta);
  }
  // Age assurance settled from a stored answer: restricted or not.
  void ResolveAge(bool restricted) {
    // With a tier already stored, Begin settles at once, without a frame. A failed ASSERT only
    // leaves this helper and the calling test goes on, so read its failure first.
    GamePrefs::SaveInt(GamePrefKey::AGE_TIER, static_cast<int>(restricted ? game::AgeTier::Minor : game::AgeTier::Adult));
    AgeAssurance::Begin();
    ASSERT_TRUE(AgeAssurance::IsResolved());
    ASSERT_EQ(AgeAssurance::IsRestricted(), restricted);
  }
};

TEST(FirebaseStartup, WhenTheServiceIsReadyThePropertiesAreSetOnceOnTheNextFrame) {
  Startup s;
  GamePrefs::SaveInt(GamePrefKey::TOTAL_CONSUMABLE_BUYS, 2);
  auto& remote = s.rt.CreateObject("RemoteConfig").AddComponent<game::RemoteConfigManager>();
  FirebaseManager& manager = s.Create();
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Info, "PHASE: Initializing Firebase for mobile platform."));
  // Collection, the log level and the launch count are set during creation, before the dependency
  // answer is in.
  EXPECT_EQ(s.analytics.collectionEnabled, std::optional<bool>(true));
  EXPECT_TRUE(s.analytics.debugLogLevel);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_LAUNCH_COUNT, 0), 1);
  EXPECT_FALSE(manager.HasApp());  // the answer reaches the main thread with the next frame
  // Two frames are needed: one brings the answer, the next sets the properties.
  s.Frames(2);
  EXPECT_TRUE(manager.HasApp());
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Info, "PHASE: Firebase initialized."));
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Info, "Crashlytics enabled: True"));
  // Comparing the whole list checks the number of calls as well as the value: exactly one call,
  // with true.
  EXPECT_EQ(s.crashes.collectionCalls, std::vector<bool>{true});
  for (const char* property : {"global_cohort", "controls", "payer", "forced_ads", "exp_forced_ads"})
    EXPECT_EQ(s.analytics.UserPropertySets(property), 1) << property;
  s.Frames(3);
  EXPECT_EQ(s.analytics.UserPropertySets("controls"), 1);
  // A later load of the remote configuration sets the forced-ads properties again.
  remote.ConfigurationLoaded.Raise();
  // Only the two forced-ads properties depend on the remote configuration, so they go from 1 to 2
  // while "controls" stays at 1.
  EXPECT_EQ(s.analytics.UserPropertySets("forced_ads"), 2);
  EXPECT_EQ(s.analytics.UserPropertySets("exp_forced_ads"), 2);
  EXPECT_EQ(s.analytics.UserPropertySets("controls"), 1);
}

TEST(FirebaseStartup, AFailedDependencyCheckLeavesEverythingElseAlone) {
  Startup s;
  s.analytics.dependencyStatus = platform::DependencyStatus::UnavailableMissing;
  // A restricted player would normally cause a consent denial, so the empty consent list below
  // shows that the failed check held it back.
  s.ResolveAge(true);
  s.Create();
  s.Frames(3);
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Info, "PHASE: Firebase NOT initialized!"));
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_TRUE(s.analytics.userPropertyCalls.empty());
  EXPECT_TRUE(s.analytics.consentCalls.empty());
  EXPECT_TRUE(s.crashes.collectionCalls.empty());
}

TEST(FirebaseStartup, ARestrictionKnownBeforeReadinessIsAppliedOnTheFirstFrameAfter) {
  Startup s;
  // The answer is held back so that the restriction is known first. For three frames the denial
  // has to wait, and it must not be lost.
  s.analytics.holdDependencyAnswer = true;
  s.ResolveAge(true);
  s.Create();
  s.Frames(3);
  EXPECT_TRUE(s.analytics.consentCalls.empty());
  ASSERT_TRUE(s.analytics.AnswerDependencies());
  s.Frames(2);
  const platform::AdConsent denied{ConsentStatus::Denied, ConsentStatus::Denied, ConsentStatus::Denied};
  EXPECT_EQ(s.analytics.consentCalls, std::vector<platform::AdConsent>{denied});
  // The denial is remembered so that a later launch knows there is something to grant back. The
  // default is false, so only a stored true passes.
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::AGE_FIREBASE_AD_CONSENT_DENIED, false));
}

TEST(FirebaseStartup, ConsentIsGrantedBackOnlyAfterADenial) {
  for (const bool deniedBefore : {true, false}) {
    Startup s;
    // True stands for a denial sent by an earlier launch, false for a player who was never
    // restricted.
    GamePrefs::SaveBool(GamePrefKey::AGE_FIREBASE_AD_CONSENT_DENIED, deniedBefore);
    s.ResolveAge(false);
    s.Create();
    s.Frames(3);
    if (deniedBefore) {
      const platform::AdConsent granted{};
      EXPECT_EQ(s.analytics.consentCalls, std::vector<platform::AdConsent>{granted});
      // The default is true here, so the check passes only if false was really written. A flag
      // left set would send the grant again at each launch.
      EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::AGE_FIREBASE_AD_CONSENT_DENIED, true));
    } else {
      // Without an earlier denial there is nothing to undo, so no consent call is made at all.
      EXPECT_TRUE(s.analytics.consentCalls.empty());
    }
  }
}

TEST(FirebaseStartup, APreLaunchTestDeviceCollectsNoCrashReports) {
  Startup s;
  game::ApplicationManager::State().isPreLaunchReportDevice = true;
  s.Create();
  s.Frames(2);
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Info, "Crashlytics enabled: False"));
  // Crash collection is switched off by an explicit call with false. Making no call would leave
  // the reporter at its own default.
  EXPECT_EQ(s.crashes.collectionCalls, std::vector<bool>{false});
  EXPECT_EQ(s.analytics.UserPropertySets("controls"), 0);  // nothing is sent from such a device
}

}  // namespace

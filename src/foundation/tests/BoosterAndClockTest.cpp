// The build variant, the ad booster's cached state, and the stored clock stamps with their
// consistency check.
#include <gtest/gtest.h>

#include "engine/services/DateTime.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "TextsTestWorld.h"

namespace {

using game::CustomUtils;
using game::GamePrefKey;
using game::GamePrefs;
using platform::NetworkStatus;
using texts_test::World;

// The three managers are components on scene objects inside rt. The base World is built first, so
// rt exists when these member initialisers run, and the constructor body may call Remote only
// because the remote member is bound by then. A test that needs a manager to be missing has to
// start from the plain World.
struct BoosterWorld : World {
  game::InAppPurchaseManager& purchases = rt.CreateObject("Store").AddComponent<game::InAppPurchaseManager>();
  game::RemoteConfigManager& remote = rt.CreateObject("Remote").AddComponent<game::RemoteConfigManager>();
  game::MultiAdManager& ads = rt.CreateObject("Ads").AddComponent<game::MultiAdManager>();

  // Forced interstitials are on by default; these tests switch them off unless they say otherwise.
  BoosterWorld() { Remote("INTERSTITIAL_FORCED", "False"); }

  // Marks the manager as initialised on each call, so a value set here counts as fetched
  // configuration. The value goes in as text, also for booleans ("True", "False") and numbers.
  void Remote(const std::string& key, const std::string& value) {
    remote.initialized = true;
    platform::RemoteConfig::StandIn().SetApplied(key, std::string(value));
  }
  // Unscaled running time of the application, in whole frames of 0.5 s.
  void RunFor(float seconds) { rt.StepSeconds(seconds, 0.5f); }
};

TEST(BuildVariant, ParityAndTheAnnouncedBuild) {
  World w;
  EXPECT_TRUE(CustomUtils::VersionWithInapps());
  EXPECT_FALSE(CustomUtils::VersionWithoutInapps());
  EXPECT_FALSE(CustomUtils::IsLatestVersion());  // no remote configuration at all

  auto& remote = w.rt.CreateObject("Remote").AddComponent<game::RemoteConfigManager>();
  remote.initialized = true;
  // Zero, a negative number and text that is no number never count as an announced build. Of the
  // usable codes, 90000, 100663 and 100665 leave this build the latest, while 100666 does not, so
  // the boundary lies between the last two.
  const std::pair<const char*, bool> cases[] = {
      {"0", false}, {"-4", false}, {"100663", true}, {"100665", true}, {"100666", false}, {"90000", true}, {"garbage", false},
  };
  // One world serves the whole table, so these expectations hold only while IsLatestVersion reads
  // the announced code afresh on each call.
  for (auto [announced, latest] : cases) {
    platform::RemoteConfig::StandIn().SetApplied("SETTINGS__APP_BUNDLE_VERSION_CODE", std::string(announced));
    EXPECT_EQ(CustomUtils::IsLatestVersion(), latest) << announced;
  }
}

// Covers both halves of the cache: with no refresh requested the cached flag is the answer, and
// with one requested the answer is worked out again and written back.
TEST(Booster, TheCachedAnswerHoldsUntilARefreshIsRequested) {
  BoosterWorld w;
  w.Network(NetworkStatus::Verified);
  w.purchases.boosterRefreshCacheRequired = false;
  w.purchases.boosterActiveCached = true;
  EXPECT_TRUE(CustomUtils::IsBoosterActive());
  w.purchases.boosterActiveCached = false;
  // The stored activation now disagrees with the cached false. The answer below stays false, which
  // shows that preferences are not consulted while the cache is valid.
  GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, true);
  EXPECT_FALSE(CustomUtils::IsBoosterActive());

  // The recomputation finds a verified network, a stored activation and forced interstitials off,
  // so it yields true. It must also clear the request and store its result, or later calls would
  // repeat the work or return the old false.
  w.purchases.boosterRefreshCacheRequired = true;
  EXPECT_TRUE(CustomUtils::IsBoosterActive());
  EXPECT_FALSE(w.purchases.boosterRefreshCacheRequired);
  EXPECT_TRUE(w.purchases.boosterActiveCached);
}

// Ownership of "No Ads" wins over conditions that would otherwise refuse the booster: here the
// device is offline and the feature is switched off remotely.
TEST(Booster, ANoAdsOwnerHasItOfflineAndDisabled) {
  BoosterWorld w;
  w.Network(NetworkStatus::Offline);
  w.Remote("BOOSTER_ENABLED", "False");
  w.purchases.storeInitialized = true;
  w.purchases.ownedProducts = {"No Ads"};
  engine::LogCapture log;
  EXPECT_TRUE(CustomUtils::IsBoosterActive(true));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Booster is active: ownsNoAds is true."));
  // Asking while the store is initialised also writes the ownership to preferences. The second
  // half of the test depends on that stored copy.
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS));

  // Later, with the store not yet initialised, the cached ownership still counts.
  w.purchases.storeInitialized = false;
  // Without this request the answer cached by the first call could satisfy the check, and the
  // stored ownership would not be tested.
  w.purchases.boosterRefreshCacheRequired = true;
  EXPECT_TRUE(CustomUtils::IsBoosterActive());
}

// A scene without the remote configuration's manager (or the ads facade) has no booster: a
// refresh asked for by a loot change answers false instead of failing.
TEST(Booster, WithoutTheRemoteConfigurationManagerNoBoosterRuns) {
  // BoosterWorld would add the remote and ads managers, so this test takes the plain World and
  // creates only the store.
  World w;
  w.Network(NetworkStatus::Verified);
  auto& purchases = w.rt.CreateObject("Store").AddComponent<game::InAppPurchaseManager>();
  GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, true);
  purchases.boosterRefreshCacheRequired = true;
  // Starting from true shows that the false below was computed and written, not left over.
  purchases.boosterActiveCached = true;
  EXPECT_FALSE(CustomUtils::IsBoosterActive());
  EXPECT_FALSE(purchases.boosterRefreshCacheRequired);
  EXPECT_FALSE(purchases.boosterActiveCached);
  // Forced interstitials read the ads facade, which may be missing too.
  auto& remote = w.rt.CreateObject("Remote").AddComponent<game::RemoteConfigManager>();
  remote.initialized = true;
  platform::RemoteConfig::StandIn().SetApplied("INTERSTITIAL_FORCED", std::string("True"));
  // The first call cleared the request, so it is set again. Otherwise the cached false would
  // answer and the forced branch would not be reached.
  purchases.boosterRefreshCacheRequired = true;
  EXPECT_FALSE(CustomUtils::IsBoosterActive());
}

// Checks the waiting time that follows a stored deactivation or offline moment, and how the forced
// mode replaces both that wait and the stored activation.
TEST(Booster, TheDeactivationTimeoutAfterAnOfflineMoment) {
  struct Case {
    const char* name;
    std::int64_t last;
    float runningSeconds;
    bool forced;
    bool seenAd;
    bool activated;
    bool expected;
  };
  // Elapsed time is running time minus the stored moment, in seconds. 150 - 100 = 50 is too soon,
  // while 190 - 100 = 90 already passes, so the limit of 90 is inclusive. In forced mode 110 - 100
  // = 10 does not matter: a seen ad gives true without activation, and no seen ad gives false
  // despite it.
  const Case cases[] = {
      {"never deactivated", 0, 0, false, false, true, true},
      {"50 s after going offline", 100, 150, false, false, true, false},
      {"90 s after going offline", 100, 190, false, false, true, true},
      {"not activated", 0, 0, false, false, false, false},
      {"forced: the timeout does not matter, a seen ad activates", 100, 110, true, true, false, true},
      {"forced without a seen ad", 0, 0, true, false, true, false},
  };
  // Each case gets a new world, so the running time starts again from zero and no cached answer or
  // preference carries over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoosterWorld w;
    w.Network(NetworkStatus::Verified);
    w.Remote("INTERSTITIAL_FORCED", c.forced ? "True" : "False");
    w.ads.seenAnyAdLastFloor = c.seenAd;
    GamePrefs::SaveLong(GamePrefKey::BOOSTER_LAST_DEACTIVATE_OR_OFFLINE_TIME, c.last);
    GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, c.activated);
    w.RunFor(c.runningSeconds);
    EXPECT_EQ(CustomUtils::IsBoosterActive(), c.expected);
  }
}

// The debug form does not stop at the first obstacle: each failed condition adds its own line
// before the final verdict.
TEST(Booster, TheDebugFormLogsEveryFailingReason) {
  BoosterWorld w;
  w.Network(NetworkStatus::Offline);
  w.Remote("BOOSTER_ENABLED", "False");
  GamePrefs::SaveLong(GamePrefKey::BOOSTER_LAST_DEACTIVATE_OR_OFFLINE_TIME, -1);
  // With -1 stored as the last moment, 100 seconds of running time give an elapsed time of 100 -
  // (-1) = 101, the figure in the expected lines.
  w.RunFor(100);
  (void)game::CustomPlatformUtils::GetBestEffortIso2();  // the forced switch's country key, worked out once
  engine::LogCapture log;
  EXPECT_FALSE(CustomUtils::IsBoosterActive(true));
  const std::vector<std::string> expected = {
      "Online Status Changed:Offline",
      "deactivateLastTime: -1, elapsedTime: 101, isOnline: False, boosterActive: False",
      "Booster is not active: Booster is not enabled.",
      "Booster is not active: Booster is not activated.",
      "Booster is not active: Device is not online.",
      "Booster is not active: deactivateLastTime is -1.",
      "Booster is not active: Elapsed time 101 is greater than the deactivation timeout 90.",
      "Booster is not active.",
  };
  // Compares the complete list, so an added, missing or reordered info line fails the test. That
  // is why the capture starts only after the setup.
  EXPECT_EQ(log.Texts(engine::LogLevel::Info), expected);
}

// No manager exists here, not even the store. The store is the one that cannot be absent: with it
// present and the remote manager missing, the same call answers false.
TEST(Booster, MissingManagersRaiseTheirMissingSingletonError) {
  World w;
  EXPECT_THROW(CustomUtils::IsBoosterActive(), std::runtime_error);
}

// ---- Clock stamps ----------------------------------------------------------------------------

void StorePair(std::int64_t network, std::int64_t local) {
  // Writes raw ticks without consulting a clock, so tests can also store markers such as 0 and -1.
  GamePrefs::SaveLong(GamePrefKey::LAST_CHECKED_NETWORK_TIME, network);
  GamePrefs::SaveLong(GamePrefKey::LAST_CHECKED_LOCAL_TIME, local);
}

TEST(ClockCheck, SeventyMinutesApartIsTheLimit) {
  World w;
  const std::int64_t base = engine::DateTime(2025, 6, 1, 12, 0, 0, engine::DateTimeKind::Utc).Ticks();
  const std::int64_t seventy = 70 * engine::TimeSpan::TicksPerMinute;
  struct Case {
    std::int64_t network;
    std::int64_t local;
    bool tripped;
  };
  // Exactly seventy minutes apart is accepted and a single tick more trips the check. A network
  // stamp of 0 or -1, or a local stamp of -1, means there is nothing to compare: the fourth case
  // answers false however far apart the numbers are.
  const Case cases[] = {
      {base + seventy, base, false},
      {base + seventy + 1, base, true},
      {base, base + seventy + 1, true},  // either direction
      {0, base + 2 * seventy, false},
      {-1, base, false},
      {base, -1, false},
  };
  for (const Case& c : cases) {
    StorePair(c.network, c.local);
    EXPECT_EQ(CustomUtils::DetectNetworkLocalTimeDiffManipulation(), c.tripped) << c.network - c.local;
  }
}

TEST(ClockCheck, ATrippedCheckLogsTheSpanAndBothStamps) {
  World w;
  const std::int64_t local = engine::DateTime(2025, 6, 1, 12, 0, 0, engine::DateTimeKind::Utc).Ticks();
  // One day, 2 hours, 30 minutes and 15 seconds make 1440 + 120 + 30 = 1590 minutes and a quarter,
  // or 86400 + 7200 + 1800 + 15 = 95415 seconds.
  const std::int64_t network = local + engine::TimeSpan(1, 2, 30, 15).Ticks();
  StorePair(network, local);
  engine::LogCapture log;
  EXPECT_TRUE(CustomUtils::DetectNetworkLocalTimeDiffManipulation());
  auto info = log.Texts(engine::LogLevel::Info);
  // An ASSERT, because the indexed reads below would run past the end of a shorter list.
  ASSERT_EQ(info.size(), 8u);
  // Only the start is compared, since 95415 / 86400 = 1.1043... has a long fraction.
  EXPECT_EQ(info[0].rfind("TotalDays: 1.10", 0), 0u) << info[0];
  EXPECT_EQ(info[2], "TotalMinutes: 1590.25");
  EXPECT_EQ(info[3], "TotalsSeconds: 95415");
  EXPECT_EQ(info[4], "Days: 1");
  EXPECT_EQ(info[5], "Hours: 2");
  EXPECT_EQ(info[6], "Minutes: 30");
  EXPECT_EQ(info[7], "Seconds: 15");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Network time: " + CustomUtils::DateTimeToUTCString(network) +
                                                          " differs too much from local time: " +
                                                          CustomUtils::DateTimeToUTCString(local)));
}

TEST(ClockCheck, SavingThePairOnlineAndTheFallbackOffline) {
  World w;
  // The manual clock is pinned, so the stamp saved below can be compared for equality with UtcNow.
  w.rt.manualClock()->SetUtcTicks(engine::DateTime(2025, 6, 1, 12, 0, 0, engine::DateTimeKind::Utc).Ticks());
  EXPECT_FALSE(CustomUtils::IsNetworkAndLocalTimeSet());

  w.Network(NetworkStatus::Verified);
  engine::LogCapture log;
  CustomUtils::SaveCurrentNetworkAndLocalTime(false);
  std::int64_t network = GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_NETWORK_TIME, -1);
  std::int64_t local = GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_LOCAL_TIME, -1);
  EXPECT_EQ(network, engine::DateTime::UtcNow().Ticks());
  EXPECT_EQ(local, network);  // the network clock is the device clock
  EXPECT_TRUE(CustomUtils::IsNetworkAndLocalTimeSet());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "SET NETWORK TIME: " + CustomUtils::DateTimeToUTCString(network)));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "SET LOCAL TIME: " + CustomUtils::DateTimeToUTCString(local)));
  EXPECT_FALSE(CustomUtils::DetectNetworkLocalTimeDiffManipulation());

  w.Network(NetworkStatus::Offline);
  CustomUtils::SaveCurrentNetworkAndLocalTime(true);  // keeps the stored pair
  // The same message appears although the argument true keeps the stamps, so the log alone does
  // not tell whether they were wiped.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CLEARING NETWORK AND LOCAL TIME"));
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_NETWORK_TIME, -1), network);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_LOCAL_TIME, -1), local);

  // Offline and with false, both stamps are overwritten with -1, which IsNetworkAndLocalTimeSet
  // then treats as not set.
  CustomUtils::SaveCurrentNetworkAndLocalTime(false);
  // The fallback passed here is 0, so reading -1 proves that -1 was really stored and is not just
  // the default coming back.
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_NETWORK_TIME, 0), -1);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_LOCAL_TIME, 0), -1);
  EXPECT_FALSE(CustomUtils::IsNetworkAndLocalTimeSet());
}

TEST(ClockCheck, WithoutAVerifierTheFallbackPairIsStored) {
  World w;
  // No network status is set in this world. The two small values differ, so a swapped pair would
  // show up below.
  StorePair(5, 6);
  engine::LogCapture log;
  CustomUtils::SaveCurrentNetworkAndLocalTime(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CLEARING NETWORK AND LOCAL TIME"));
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_NETWORK_TIME), 5);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_LOCAL_TIME), 6);
}

}  // namespace

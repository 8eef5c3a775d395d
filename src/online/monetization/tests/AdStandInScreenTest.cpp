// The stand-in networks' answers as the game places them with the ads facade: each network starts,
// fills (or not), and a shown rewarded ad covers the screen until it has run its time, then grants
// its reward and closes, through whichever network the session is routed to.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/AdStandInScreen.h"
#include "online/monetization/AdsScene.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/monetization/tests/AdsTestSupport.h"
#include "online/services/AgeAssurance.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/ConsentService.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/PlatformBridge.h"
#include "platform/services/RemoteConfigService.h"

namespace game {
namespace {

using adstest::InFolder;
using adstest::kDelta;

struct PlacedAds {
  // Declaration order matters: the runtime takes the folder's path, and the components are created
  // in the runtime. Destruction runs in reverse, so the runtime goes before its folder.
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  engine::LogCapture log;
  platform::NetworkReachabilityVerifier& network =
      rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();
  RemoteConfigManager& remote = rt.CreateObject("RemoteConfig").AddComponent<RemoteConfigManager>();
  InAppPurchaseManager& store = rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();

  explicit PlacedAds(AdRoutingMode routing) {
    network.SetStatus(platform::NetworkStatus::Verified);
    platform::RemoteConfigServiceStandIn& values = platform::RemoteConfig::StandIn();
    values.SetApplied("UMP_GDPR_REQUEST", true);
    values.SetApplied(AgeAssurance::SWITCH_KEY, false);
    values.SetApplied(RemoteConfigManager::SETTINGS__AD_ROUTING_MODE, static_cast<std::int64_t>(routing));
    values.nextFetch.never = true;
    platform::PlatformBridge::StandIn().androidId = platform::PlatformBridgeStandIn::Value("9774d56d682e549c");
    remote.initialized = true;
    AgeAssurance::ForceResolved();
    platform::ConsentService::StandIn().SetStatus(platform::ConsentStatus::Obtained);
    platform::ConsentService::StandIn().SetCanRequestAds(true);
    AddAdManagers();
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kDelta);
  }
  // Looks the screen up on each call and dereferences the result unchecked, so it may be used only
  // once the ad managers have been added.
  AdStandInScreen& Screen() { return *rt.FindFirst<AdStandInScreen>(); }
  MultiAdManager& Ads() { return MultiAdManager::Instance(); }
};

TEST(AdStandInScreen, EachNetworkStartsFillsAndShowsARewardedAdThatPaysWhenItHasRun) {
  const struct Case {
    AdRoutingMode routing;
    const char* provider;
  } cases[] = {{AdRoutingMode::ForcedAdmob, "AdMob"}, {AdRoutingMode::ForcedLevelPlay, "LevelPlay"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.provider);
    // A new scene per network, so the screen's counters start afresh.
    PlacedAds p(c.routing);
    ASSERT_NE(p.rt.FindFirst<AdStandInScreen>(), nullptr) << "placed with the facade";
    p.Ads().InitializeAdmob();
    p.Frames(10);
    p.Ads().RequestAllAdsIfNotLoaded();
    p.Frames(10);
    // A failed ASSERT leaves the whole test, so the dereference below is not reached with null.
    ASSERT_NE(p.Ads().LockedProvider(), nullptr);
    EXPECT_EQ(p.Ads().LockedProvider()->ProviderName(), c.provider);
    ASSERT_TRUE(p.Ads().IsLoadedRewardedVideo());
    // Cleared first, so that a reward seen later comes from this show.
    p.Ads().ResetRewardReceived();
    p.Ads().ShowRewardedVideo("test");
    p.Frames(2);
    ASSERT_TRUE(p.Screen().AdOnScreen());
    EXPECT_TRUE(p.rt.FindByName("AdScreen") != nullptr);
    EXPECT_FALSE(p.Ads().WasRewardReceived()) << "nothing is paid before the ad has run";
    // At 1/64 second a frame, each second of the ad takes 64 steps. The cast drops a fraction of a
    // frame; the four extra steps cover that and the closing.
    p.Frames(static_cast<int>(AdStandInScreen::AD_SECONDS / kDelta) + 4);
    EXPECT_FALSE(p.Screen().AdOnScreen());
    EXPECT_EQ(p.rt.FindByName("AdScreen"), nullptr) << "the cover is hidden";
    EXPECT_TRUE(p.Ads().WasRewardReceived());
    EXPECT_TRUE(p.Ads().WasCloseReceived());
    EXPECT_EQ(p.Screen().rewardedShown, 1);
    EXPECT_FALSE(p.Ads().IsShowAdInProgress());
  }
}

TEST(AdStandInScreen, WithoutFillNoAdLoadsOrShows) {
  for (const AdRoutingMode routing : {AdRoutingMode::ForcedAdmob, AdRoutingMode::ForcedLevelPlay}) {
    SCOPED_TRACE(ToString(routing));
    PlacedAds p(routing);
    // Switched off before the networks are initialized, so that the requests below meet a screen
    // without fill.
    p.Screen().fill = false;
    p.Ads().InitializeAdmob();
    p.Frames(10);
    p.Ads().RequestAllAdsIfNotLoaded();
    p.Frames(10);
    EXPECT_FALSE(p.Ads().IsLoadedRewardedVideo());
    EXPECT_FALSE(p.Ads().IsLoadedInterstitialAd());
    p.Ads().ShowRewardedVideo("test");
    p.Frames(10);
    EXPECT_FALSE(p.Screen().AdOnScreen());
    // The counter also catches an ad that opened and closed within the ten frames, which the check
    // above would miss.
    EXPECT_EQ(p.Screen().adsShown, 0);
  }
}

}  // namespace
}  // namespace game

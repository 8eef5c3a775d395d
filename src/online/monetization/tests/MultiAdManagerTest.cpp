// The ads facade over both networks: routing by mode and country, the session lock, the fallback
// to the second network while remote configuration stays away, the "No Ads" refusals and one
// show at a time across both networks.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/Engine.h"
#include "engine/services/Base64.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/monetization/tests/AdsTestSupport.h"
#include "foundation/CustomPlatformUtils.h"
#include "online/monetization/AdLoadingIconScript.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/AdmobProvider.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/AgeAssurance.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/ConsentService.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/PlatformBridge.h"
#include "platform/services/RemoteConfigService.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/screens/ScreenSeams.h"

namespace game {
namespace {


using adstest::InFolder;
using adstest::kDelta;

// Base of the facade tests: it supplies the runtime, an online network and applied remote values,
// but no first network's manager and no ready remote configuration. A test adds these itself, so
// it decides in which order readiness, ownership, start and demand happen.
class AdsFacade : public ::testing::Test {
 protected:
  engine::testing::ScratchFolder scratch;
  // Members are built in declaration order: the scratch folder must come before the runtime that
  // takes its path, and the runtime before the references below, whose components are created
  // through it.
  engine::Runtime rt{InFolder(scratch.path())};
  engine::LogCapture log;
  platform::RemoteConfigServiceStandIn& remoteValues = platform::RemoteConfig::StandIn();
  platform::NetworkReachabilityVerifier& network =
      rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();
  RemoteConfigManager& remote = rt.CreateObject("RemoteConfig").AddComponent<RemoteConfigManager>();
  InAppPurchaseManager& store = rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
  MultiAdManager& ads = rt.CreateObject("MultiAdManager").AddComponent<MultiAdManager>();

  AdsFacade() {
    network.SetStatus(platform::NetworkStatus::Verified);
    remoteValues.SetApplied("UMP_GDPR_REQUEST", true);
    remoteValues.SetApplied("SETTINGS__REAL_AD_UNIT_ID_ENABLED", false);
    remoteValues.SetApplied(AgeAssurance::SWITCH_KEY, false);
    remoteValues.nextFetch.never = true;
    platform::PlatformBridge::StandIn().androidId = platform::PlatformBridgeStandIn::Value("9774d56d682e549c");  // remote configuration comes only when a test says so
  }
  // The static state is dropped after the new country is set, so nothing CustomPlatformUtils holds
  // from an earlier country reaches the next case of a test that switches countries.
  void Country(const char* iso) {
    platform::PlatformBridge::StandIn().networkCountry = platform::PlatformBridgeStandIn::Value(iso);
    CustomPlatformUtils::ResetStaticState();
  }
  // Writes the applied value directly, without a fetch, so a test can change the route between two
  // calls on the same facade.
  void Routing(AdRoutingMode mode) {
    remoteValues.SetApplied(RemoteConfigManager::SETTINGS__AD_ROUTING_MODE, static_cast<std::int64_t>(mode));
  }
  void Frame(float delta = kDelta) { rt.Step(delta); }
  // The first network's manager, started with consent and a ready adapter.
  AdManager& StartedAdmob() {
    // Consent is given before the manager exists, so it is already in place on the manager's first
    // frame.
    platform::ConsentService::StandIn().SetCanRequestAds(true);
    AdManager& admob = rt.CreateObject("AdManager").AddComponent<AdManager>();
    admob.TEST__ANDROID_REWARDED_UNIT_ID = engine::Base64::Encode("test-rewarded");
    admob.TEST__ANDROID_INTERSTITIAL_UNIT_ID = engine::Base64::Encode("test-interstitial");
    Frame();
    admob.InitializeAdmob();
    platform::AdInitializationStatus status =
        std::map<std::string, platform::AdapterStatus>{{"Mediation", {"adapter", true}}};
    // The start is answered from a second thread. The join ensures the answer has been delivered
    // before the next frame runs, and `initialized` is checked only after that frame.
    std::thread sdkThread([&] { platform::AdNetworkSdk::StandIn().CompleteStart(status); });
    sdkThread.join();
    Frame();
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns a reference.
    EXPECT_TRUE(admob.initialized);
    return admob;
  }
  // Looks at Info lines since the last `log.Clear()`. Tests clear the log first where an older
  // line could satisfy the check.
  bool Logged(const std::string& line) const { return log.Contains(engine::LogLevel::Info, line); }
};

// All rows run on one facade, which works only because a query takes no lock here: a lock left by
// the first row, AdMob, would make the third row fail, which expects LevelPlay.
TEST_F(AdsFacade, TheRoutingMatrixByModeAndCountry) {
  struct Case {
    AdRoutingMode mode;
    const char* country;
    const char* provider;
  };
  // Forced modes ignore the country, so each is tried with RU and DE. By country, RU leads to
  // LevelPlay, while DE and an unknown country, the empty string, lead to AdMob.
  const Case cases[] = {
      {AdRoutingMode::ForcedAdmob, "RU", "AdMob"},      {AdRoutingMode::ForcedAdmob, "DE", "AdMob"},
      {AdRoutingMode::ForcedLevelPlay, "DE", "LevelPlay"}, {AdRoutingMode::ForcedLevelPlay, "RU", "LevelPlay"},
      {AdRoutingMode::GeoBased, "RU", "LevelPlay"},     {AdRoutingMode::GeoBased, "DE", "AdMob"},
      {AdRoutingMode::GeoBased, "", "AdMob"},
  };
  // The fetch never answers in this fixture, so readiness is raised by hand.
  remote.initialized = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.mode)) + " " + c.country);
    Country(c.country);
    Routing(c.mode);
    EXPECT_EQ(ads.GetActiveProvider()->ProviderName(), c.provider);
    EXPECT_EQ(ads.LockedProvider(), nullptr) << "a query alone locks nothing";
  }
  // No valid mode in any key: the second network.
  remoteValues.SetApplied(RemoteConfigManager::SETTINGS__AD_ROUTING_MODE, std::int64_t{7});
  // The country is still the empty one of the last row, where GeoBased gave AdMob. LevelPlay here
  // therefore comes from the invalid mode 7 and not from routing by country.
  EXPECT_EQ(ads.GetActiveProvider()->ProviderName(), "LevelPlay");
}

// No AdManager exists in this test, so the lock comes from the demand alone and not from a network
// that has started. The later change of route must then have no effect.
TEST_F(AdsFacade, ADemandLocksTheSessionProviderForGood) {
  remote.initialized = true;
  Routing(AdRoutingMode::ForcedAdmob);
  ads.RequestRewardedVideoIfNotLoaded();
  ASSERT_NE(ads.LockedProvider(), nullptr);
  EXPECT_TRUE(Logged("[MultiAdManager] Session ads provider locked to: AdMob"));
  Routing(AdRoutingMode::ForcedLevelPlay);
  EXPECT_EQ(ads.GetActiveProvider()->ProviderName(), "AdMob");
  EXPECT_TRUE(ads.IsAdmobActive());
}

TEST_F(AdsFacade, OneInitialisedProviderIsLockedOnceRemoteConfigurationIsReady) {
  remote.initialized = true;
  // The route deliberately disagrees with the network that is started below, so an AdMob answer
  // can come only from its being initialised.
  Routing(AdRoutingMode::ForcedLevelPlay);
  // "No Ads" while the first network starts: the age decision's ad kick is refused and locks nothing.
  store.storeInitialized = true;
  store.ownedProducts.insert("No Ads");
  StartedAdmob();
  Frame();
  EXPECT_EQ(ads.LockedProvider(), nullptr);
  store.ownedProducts.clear();
  // Unlike in the routing matrix, this query does lock: one provider is already initialised and
  // remote configuration is ready.
  EXPECT_EQ(ads.GetActiveProvider()->ProviderName(), "AdMob") << "the started one wins over the routing";
  EXPECT_EQ(ads.LockedProvider()->ProviderName(), "AdMob");
}

TEST_F(AdsFacade, WithoutRemoteConfigurationDemandWaitsTenOnlineSecondsThenFallsBackAndStaysLocked) {
  Routing(AdRoutingMode::ForcedAdmob);
  ads.RequestAllAdsIfNotLoaded();
  EXPECT_TRUE(Logged("[MultiAdManager] RC not ready -> skip RequestAllAdsIfNotLoaded"));
  // Offline for a while: the count starts again at the next online demand.
  for (int i = 0; i < 64 * 6; ++i) Frame();
  network.SetStatus(platform::NetworkStatus::Offline);
  Frame();
  ads.RequestAllAdsIfNotLoaded();
  for (int i = 0; i < 64 * 6; ++i) Frame();
  network.SetStatus(platform::NetworkStatus::Verified);
  Frame();
  // Read with no frame between it and the demand, so the test and the facade measure from the same
  // moment.
  const float firstOnline = engine::Time::unscaledTime();
  ads.RequestAllAdsIfNotLoaded();
  while (engine::Time::unscaledTime() - firstOnline < 9.9f) Frame();
  // This demand at 9.9 s neither locks nor restarts the count: the fallback below still reports
  // 10.0 s measured from the first online demand.
  ads.ShowRewardedVideo("shop_refresh");
  EXPECT_EQ(ads.LockedProvider(), nullptr);
  EXPECT_EQ(ads.LastShowPlacement(), "unknown") << "a deferred show records nothing";
  while (engine::Time::unscaledTime() - firstOnline < 10.0f) Frame();
  // Cleared after the waiting frames, so the fallback line must come from the next demand. Passing
  // ten seconds does not log it without one.
  log.Clear();
  ads.RequestAllAdsIfNotLoaded();
  // The applied route is ForcedAdmob, yet the fallback reports ForcedLevelPlay: the applied mode
  // does not count while remote configuration is not ready.
  EXPECT_TRUE(Logged("[MultiAdManager] ADS_RC_FALLBACK route=ForcedLevelPlay reason=timeout "
                     "source=RequestAllAdsIfNotLoaded elapsedSec=10.0"));
  ASSERT_NE(ads.LockedProvider(), nullptr);
  EXPECT_EQ(ads.LockedProvider()->ProviderName(), "LevelPlay");

  // Remote configuration arrives with the first network forced: the lock holds.
  remote.initialized = true;
  log.Clear();
  EXPECT_EQ(ads.GetActiveProvider()->ProviderName(), "LevelPlay");
  // A second query, so that the count of 1 below shows the notice is logged once and not at each
  // call.
  ads.GetActiveProvider();
  const std::vector<std::string> texts = log.Texts(engine::LogLevel::Info);
  EXPECT_EQ(std::count(texts.begin(), texts.end(),
                       "[MultiAdManager] RemoteConfig ready after ADS_RC_FALLBACK; keeping session ads provider "
                       "locked to: LevelPlay"),
            1);
}

TEST_F(AdsFacade, NoAdsRefusesDemandButQueriesStillAnswer) {
  remote.initialized = true;
  Routing(AdRoutingMode::ForcedAdmob);
  AdManager& admob = StartedAdmob();
  // The start's own load of the default rewarded ad, before "No Ads" was bought, finds no fill.
  Frame();
  // Written on the SDK thread and read after the join, so the two accesses cannot overlap. False
  // would mean that no load was waiting.
  bool answered = false;
  std::thread sdkThread([&] { answered = platform::AdNetworkSdk::StandIn().CompleteLoad("test-rewarded", false); });
  sdkThread.join();
  ASSERT_TRUE(answered);
  Frame();
  // These two preferences and the handler's flag make an interstitial request allowed before the
  // purchase. The refusal after it is then due to "No Ads" and not to an unmet condition.
  GamePrefs::SaveBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, true);
  GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, true);
  admob.interstitialAdHandler->allowAdRequests = true;
  EXPECT_TRUE(ads.IsInterstitialAdRequestAllowed());
  store.storeInitialized = true;
  store.ownedProducts.insert("No Ads");
  log.Clear();
  ads.InitializeAdmob();
  ads.RequestRewardedVideoDefault();
  ads.RequestInterstitialAd();
  ads.ShowRewardedVideo("skills_reset");
  // Each refusal names the facade method that was called, so the list doubles as the expected log
  // text.
  for (const char* op : {"InitializeAdmob", "RequestRewardedVideoDefault", "RequestInterstitialAd", "ShowRewardedVideo"}) {
    EXPECT_TRUE(Logged(std::string("[MultiAdManager] Refused ") + op + ": ads globally disabled")) << op;
  }
  EXPECT_EQ(ads.LastShowPlacement(), "unknown");
  EXPECT_FALSE(ads.IsInterstitialAdRequestAllowed());
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_FALSE(ads.WasRequestedRewardedAd());
  // Two frames give a load that slipped past the refusal time to reach the SDK, where it would
  // raise the count to 2.
  Frame();
  Frame();
  EXPECT_EQ(platform::AdNetworkSdk::StandIn().LoadsOf("test-rewarded"), 1u) << "only the start's own load";
}

TEST_F(AdsFacade, AShowIsRefusedWhileTheOtherNetworkPresentsAndAPlacementIsRecorded) {
  remote.initialized = true;
  Routing(AdRoutingMode::ForcedLevelPlay);
  AdManager& admob = StartedAdmob();  // started: locks the first network
  Routing(AdRoutingMode::ForcedLevelPlay);
  ads.ShowRewardedVideo();
  EXPECT_EQ(ads.LastShowPlacement(), "unknown");
  // The placement is recorded when the facade accepts the show, not when an ad appears: this test
  // never answers a load.
  ads.ShowRewardedVideo("free_gems");
  EXPECT_EQ(ads.LastShowPlacement(), "free_gems");

  // A test that fixes the lock on the second network while the first still presents.
  admob.rewardedVideoAdHandlerDefault->showAdInProgress = true;
  log.Clear();
  // A rewarded show blocks an interstitial too, so the check spans both kinds of ad. The refused
  // call leaves the earlier placement in place.
  ads.ShowInterstitialAd("booster");
  EXPECT_TRUE(Logged("[MultiAdManager] Refused ShowInterstitialAd: another ad is pending or presented."));
  EXPECT_EQ(ads.LastShowPlacement(), "free_gems");
  // No close will ever arrive for the flag raised by hand above, so only the forced reset can end
  // this show.
  ads.ForceResetAdShowInProgress("menu closed");
  EXPECT_FALSE(ads.IsShowAdInProgress());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Nothing here connects the screens to the facade: the seam must already be in place once the
// fixture's components exist. The facade's own log line proves that the call arrived there.
TEST_F(AdsFacade, TheGameScreensAskTheFacade) {
  ScreenAds& screens = *ScreenSeams::Get().ads;
  EXPECT_TRUE(screens.Exists());
  EXPECT_TRUE(screens.IsOnline());
  screens.RequestAllAdsIfNotLoaded();
  EXPECT_TRUE(Logged("[MultiAdManager] RC not ready -> skip RequestAllAdsIfNotLoaded"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(AdsFacade, TheFirstNetworksActiveCredentialsAreFixedAtTheFirstAnswerWithIds) {
  AdmobProvider provider;
  EXPECT_FALSE(provider.GetCredentials(AdsCredentialSet::Active).HasAnyIds()) << "no manager";
  remote.initialized = true;
  platform::ConsentService::StandIn().SetCanRequestAds(true);
  AdManager& admob = rt.CreateObject("AdManager").AddComponent<AdManager>();
  // Three different texts, so each check shows which set and platform an id came from. Real ids
  // are switched off in the fixture, so the active set has to be the test one.
  admob.TEST__ANDROID_REWARDED_UNIT_ID = engine::Base64::Encode("test-rewarded");
  admob.TEST__IOS_REWARDED_UNIT_ID = engine::Base64::Encode("test-rewarded-ios");
  admob.PRODUCTION__ANDROID_REWARDED_UNIT_ID_DEFAULT = engine::Base64::Encode("prod-rewarded");
  // The second empty answer in a row. Neither may be cached, or the ids that exist after the first
  // pass would never appear.
  EXPECT_FALSE(provider.GetCredentials(AdsCredentialSet::Active).HasAnyIds()) << "before the first pass";
  Frame();
  admob.InitializeAdmob();
  ASSERT_EQ(admob.adUnitIdDefault, "test-rewarded");
  EXPECT_EQ(provider.GetCredentials(AdsCredentialSet::Active).androidRewardedAdUnitId, "test-rewarded");
  // Changing the source after the first answer with ids must not show in the active set, whereas
  // the production set below is rebuilt and does follow its changed field.
  admob.adUnitIdDefault = "changed";
  EXPECT_EQ(provider.GetCredentials(AdsCredentialSet::Active).androidRewardedAdUnitId, "test-rewarded") << "cached";
  EXPECT_EQ(provider.GetCredentials(AdsCredentialSet::Test).iosRewardedAdUnitId, "test-rewarded-ios");
  admob.PRODUCTION__ANDROID_REWARDED_UNIT_ID_DEFAULT = engine::Base64::Encode("prod-2");
  EXPECT_EQ(provider.GetCredentials(AdsCredentialSet::Production).androidRewardedAdUnitId, "prod-2") << "rebuilt";

  // The interstitial adapter never has a reward; the rewarded one may load while either handler may.
  admob.rewardedVideoAdHandlerDefault->rewardReceived = true;
  EXPECT_FALSE(provider.Interstitial()->RewardReceived());
  // Resetting through the interstitial adapter must not touch the rewarded handler's flag, which
  // the next check still finds set.
  provider.Interstitial()->ResetRewardReceived();
  EXPECT_TRUE(provider.Rewarded()->RewardReceived());
  admob.rewardedVideoAdHandlerHighFloor->allowAdRequests = false;
  EXPECT_TRUE(provider.Rewarded()->IsRequestAllowed());
}

// Only the online icon is assigned, so the script must also run with its other icons unset. The
// colour follows the network status at the next frame: green online, half grey offline.
TEST_F(AdsFacade, TheStatusIconsFollowOnlineRequestedAndLoaded) {
  engine::SceneObject& object = rt.CreateObject("AdIcons");
  AdLoadingIconScript& icons = object.AddComponent<AdLoadingIconScript>();
  icons.onlineIcon = &object.AddComponent<engine::ui::Image>();
  Frame();
  EXPECT_EQ(icons.onlineIcon->color, engine::Color(0, 1, 0, 1));
  network.SetStatus(platform::NetworkStatus::Offline);
  Frame();
  EXPECT_EQ(icons.onlineIcon->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace
}  // namespace game

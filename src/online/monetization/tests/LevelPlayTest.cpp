// The second network's provider and handlers over its scripted SDK: the start and its restart,
// the main-thread runner, load retries and the no-fill code, the request limit, a show before
// the load, a reward after the close, and the facade refusing a show while the other network
// presents.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "foundation/BuildSettings.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/LevelPlayProvider.h"
#include "online/monetization/MultiAdManager.h"
#include "online/monetization/tests/AdsTestSupport.h"
#include "online/services/AgeAssurance.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/ConsentService.h"
#include "platform/services/PlatformBridge.h"
#include "platform/services/LevelPlaySdk.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/RemoteConfigService.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {
namespace {

using adstest::InFolder;
using adstest::kDelta;

// The scripted SDK answers only when a test tells it to, and the provider's work waits in a queue
// that a frame drains. Tests therefore alternate between a call, a frame and an SDK answer.
// Members are destroyed in reverse order, so the provider goes before the runtime and the scratch
// folder goes last.
class LevelPlay : public ::testing::Test {
 protected:
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  engine::LogCapture log;
  platform::LevelPlaySdkStandIn& sdk = platform::LevelPlaySdk::StandIn();
  platform::RemoteConfigServiceStandIn& remoteValues = platform::RemoteConfig::StandIn();
  // Has three states: allowed, refused and, when empty, not yet decided.
  std::optional<bool> consent = true;
  std::unique_ptr<LevelPlayProvider> provider;

  void SetUp() override {
    BuildSettings::Override(LevelPlayProvider::APP_KEY_ANDROID, "k1");
    BuildSettings::Override(LevelPlayProvider::REWARDED_AD_UNIT_ID_ANDROID, "lp-rewarded");
    BuildSettings::Override(LevelPlayProvider::INTERSTITIAL_AD_UNIT_ID_ANDROID, "lp-interstitial");
    rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>().SetStatus(
        platform::NetworkStatus::Verified);
    // The fetch never answers, so the remote values stay exactly those a test applies.
    remoteValues.nextFetch.never = true;
    remoteValues.SetApplied("INTERSTITIAL_FORCED", false);
    // Marks the configuration as ready by hand, since no fetch will finish to do it.
    rt.CreateObject("RemoteConfig").AddComponent<RemoteConfigManager>().initialized = true;
    rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
  }
  // The overrides are set through static calls and belong to no fixture object, so they are
  // cleared here before they can reach the next test.
  void TearDown() override { BuildSettings::Reset(); }
  void Frame(float delta = kDelta) { rt.Step(delta); }
  void Seconds(float seconds) { adstest::Seconds(rt, seconds); }
  template <typename F>
  void FromSdk(F fire) {
    // Tests check the outcome right after this returns, with no frame of their own in between.
    adstest::FromSdk(rt, fire);
  }
  LevelPlayProvider& Make() {
    // The callback reads the fixture's field at each call, so a test can change the consent after
    // the provider is made. Making a new provider destroys the one before it.
    provider = std::make_unique<LevelPlayProvider>([this] { return consent; }, nullptr);
    return *provider;
  }
  LevelPlayProvider& Started() {
    // The start is only queued by the first call. The frame hands it to the SDK, and only then is
    // there a start for the SDK to complete.
    Make().InitializeIfNeeded();
    Frame();
    FromSdk([this] { sdk.CompleteInit(true); });
    EXPECT_TRUE(provider->IsInitialized());
    return *provider;
  }
  // Returns the newest ad for the unit, or null when there is none. The search runs to the end
  // because a handler may replace its ad object, and the older ones stay in the list.
  std::shared_ptr<platform::LevelPlayAd> Ad(const std::string& unitId) const {
    std::shared_ptr<platform::LevelPlayAd> last;
    for (const auto& ad : sdk.Ads()) {
      if (ad->unitId == unitId) last = ad;
    }
    return last;
  }
  bool Logged(const std::string& line) const { return log.Contains(engine::LogLevel::Info, line); }
  bool Warned(const std::string& line) const { return log.Contains(engine::LogLevel::Warning, line); }
};

TEST_F(LevelPlay, TheStartWaitsForConsentAndRestartsAfterFifteenSilentSeconds) {
  consent.reset();
  Make().InitializeIfNeeded();
  EXPECT_TRUE(Logged("[LevelPlayProvider] InitializeIfNeeded: consent not decided yet -> skip"));
  EXPECT_FALSE(provider->InitStarted());
  // The frame proves that the skipped start left nothing in the queue either.
  Frame();
  EXPECT_EQ(sdk.Inits(), 0u);

  // A refusal is a decision too: the start goes ahead and passes it on. Only an undecided consent
  // holds it back.
  consent = false;
  const float startedAt = engine::Time::realtimeSinceStartup();
  provider->InitializeIfNeeded();
  Frame();
  EXPECT_EQ(sdk.Inits(), 1u);
  EXPECT_EQ(sdk.Consent(), std::optional<bool>(false));
  EXPECT_TRUE(Logged("[LevelPlayProvider] SetConsent(False)"));
  while (engine::Time::realtimeSinceStartup() - startedAt < 15.0f) Frame();
  // Clearing the log makes sure that the line expected next comes from the call at the 15 s mark.
  log.Clear();
  provider->InitializeIfNeeded();
  EXPECT_TRUE(Logged("[LevelPlayProvider] InitializeIfNeeded: init already started -> skip")) << "exactly 15 s";
  while (engine::Time::realtimeSinceStartup() - startedAt < 15.1f) Frame(0.05f);
  // The limit must be exceeded: at 15 s the call was still skipped, at 15.1 s the silent start is
  // given up and a new one is queued.
  provider->InitializeIfNeeded();
  EXPECT_TRUE(Warned("[LevelPlayProvider] InitializeIfNeeded: init was started but no callback for 15.1s -> "
                     "resetting initStarted and retrying"));
  Frame();
  EXPECT_EQ(sdk.Inits(), 2u);
}

TEST_F(LevelPlay, WithoutAConsentCallbackTheStartLeavesTheNetworksFlagAlone) {
  // A missing callback differs from one that gives no decision: the start runs, and the SDK's
  // consent is never set.
  provider = std::make_unique<LevelPlayProvider>(nullptr, nullptr);
  // Asking for ads before the start skips the loading but begins the start, as the count after the
  // frame shows.
  provider->RequestAllAdsIfNotLoaded();
  EXPECT_TRUE(Logged("[LevelPlayProvider] RequestAllAdsIfNotLoaded: not initialized yet -> skip"));
  Frame();
  EXPECT_EQ(sdk.Inits(), 1u);
  EXPECT_FALSE(sdk.Consent().has_value());
  // A start failure lets the next call start again at once.
  FromSdk([this] { sdk.CompleteInit(false); });
  EXPECT_FALSE(provider->InitStarted());
  // A reported failure clears the started mark, so there is no 15 s wait as there is after
  // silence.
  provider->InitializeIfNeeded();
  Frame();
  EXPECT_EQ(sdk.Inits(), 2u);
}

TEST_F(LevelPlay, TheStartCreatesBothAdsAndLoadsInTheSameDrainAndTheTestSuiteWaitsForIt) {
  // Asking for the test suite early does two things: it remembers the request and begins the
  // start. Nothing else in this test starts the provider.
  Make().LaunchTestSuite();
  EXPECT_TRUE(provider->PendingLaunchTestSuite());
  Frame();
  FromSdk([this] { sdk.CompleteInit(true); });
  ASSERT_NE(Ad("lp-rewarded"), nullptr);
  ASSERT_NE(Ad("lp-interstitial"), nullptr);
  // The loads are already counted although no further frame was run, so creating the ads and
  // loading them happen together with the start's answer.
  EXPECT_EQ(Ad("lp-rewarded")->Loads(), 1u);
  EXPECT_EQ(Ad("lp-interstitial")->Loads(), 0u) << "interstitials wait until forced or allowed";
  EXPECT_EQ(sdk.TestSuites(), 1u);
  // The request is cleared once served, so the suite does not open again.
  EXPECT_FALSE(provider->PendingLaunchTestSuite());
}

TEST_F(LevelPlay, AThrowingQueuedActionDoesNotHoldBackTheOthers) {
  Make();
  int ran = 0;
  // Queued first so that the exception comes ahead of the other action. It ends up as a warning,
  // and the drain goes on.
  LevelPlayProvider::ExecuteInUpdateSafe([] { throw std::runtime_error("boom"); });
  LevelPlayProvider::ExecuteInUpdateSafe([&] {
    ++ran;
    LevelPlayProvider::ExecuteInUpdateSafe([&] { ++ran; });  // posted in the drain: the same drain
  });
  Frame();
  // The outer action and the one it posted both ran within a single frame.
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(Warned("[LevelPlayProvider] MainThreadRunner action exception: boom"));
  // The second call of a wrapped action does nothing, so the count goes from 2 to 3 and not to 4.
  auto once = LevelPlayProvider::WrapOnce([&] { ++ran; });
  once();
  once();
  EXPECT_EQ(ran, 3);
}

TEST_F(LevelPlay, AdInformationInLogLines) {
  EXPECT_EQ(LevelPlayProvider::DescribeAdInfo(std::nullopt), "adInfo=null");
  platform::LevelPlayAdInfo info{"net", "", "place", "unit", std::nullopt, "exact"};
  EXPECT_EQ(LevelPlayProvider::DescribeAdInfo(info), "network=net instance=null placement=place adUnitId=unit precision=exact");
  // Revenue has its place between the unit and the precision and is left out of the line while it
  // has no value.
  info.revenue = 0.25;
  EXPECT_EQ(LevelPlayProvider::DescribeAdInfo(info),
            "network=net instance=null placement=place adUnitId=unit revenue=0.25 precision=exact");
}

TEST_F(LevelPlay, ALoadRetriesTwiceThenFailsWithTheNoFillCodeAndFiveFailuresStopRequests) {
  Started();
  LevelPlayRewardedHandler& handler = provider->RewardedHandler();
  auto failAll = [&] {
    std::vector<float> at;
    // The iteration limit ends the loop when an expected load never comes, so the test fails
    // instead of hanging.
    for (int i = 0; i < 64 * 20 && at.size() < 3; ++i) {
      auto ad = Ad("lp-rewarded");
      // One entry is recorded per answered load, so a higher load count means that a load is
      // waiting for its answer.
      if (ad->Loads() > at.size()) {
        at.push_back(engine::Time::unscaledTime());
        FromSdk([ad] { ad->AnswerLoad(false, 509); });
      } else {
        Frame();
      }
    }
    return at;
  };
  const std::vector<float> at = failAll();
  ASSERT_EQ(at.size(), 3u);
  // One load and two retries make three attempts, with waits of 3 s and then 6 s.
  EXPECT_NEAR(at[1] - at[0], 3.0f, 0.05f);
  EXPECT_NEAR(at[2] - at[1], 6.0f, 0.05f);
  EXPECT_TRUE(handler.FailureReceived());
  EXPECT_EQ(handler.LastFailureCode(), 3) << "the network's no fill as the game's code";
  // All three failed attempts together count as one unsuccessful load, so the limit of five is
  // reached after five such rounds.
  EXPECT_EQ(handler.UnsuccessfulLoadAdCount(), 1);
  for (int round = 2; round <= 5; ++round) {
    // The failure mark of the last round is cleared before the next request, as a caller would do
    // after reading it.
    handler.ResetFailureReceived();
    ASSERT_TRUE(handler.RequestIfNotLoaded()) << round;
    Frame();
    auto ad = Ad("lp-rewarded");
    // The new request has made a load that is still open, so everything but the last one counts as
    // answered.
    std::size_t answered = ad->Loads() - 1;
    for (int i = 0; i < 64 * 20 && handler.WasRequested(); ++i) {
      if (ad->Loads() > answered) {
        ++answered;
        FromSdk([ad] { ad->AnswerLoad(false, 509); });
      } else {
        Frame();
      }
    }
  }
  EXPECT_EQ(handler.UnsuccessfulLoadAdCount(), 5);
  EXPECT_FALSE(handler.AllowAdRequests());
  EXPECT_TRUE(Warned("[LevelPlayProvider] Disabling Rewarded requests after 5 consecutive load failures (limit=5)"));
  // Past the limit even an explicit request is turned down, so failures cannot go on without end.
  EXPECT_FALSE(handler.RequestIfNotLoaded());
  EXPECT_TRUE(Logged("[LevelPlayProvider] Rewarded RequestIfNotLoaded: allowAdRequests=false"));
}

TEST_F(LevelPlay, AShowBeforeTheLoadTimesOutWithoutAnAd) {
  Started();
  LevelPlayRewardedHandler& handler = provider->RewardedHandler();
  // The start's load is still unanswered, so the show is accepted and waits for it. The SDK never
  // answers, so the code -1 below is the handler's own and not the network's.
  EXPECT_TRUE(handler.TryShow());
  EXPECT_TRUE(handler.ShowInProgress());
  Seconds(10.5f);
  EXPECT_FALSE(handler.ShowInProgress());
  EXPECT_TRUE(handler.FailureReceived());
  EXPECT_EQ(handler.LastFailureCode(), -1);
  EXPECT_TRUE(Warned("[LevelPlayProvider] Rewarded show aborted: timeout waiting for load code=-1"));
}

TEST_F(LevelPlay, ARewardAfterTheCloseCountsAndTheAdObjectIsReplaced) {
  Started();
  LevelPlayRewardedHandler& handler = provider->RewardedHandler();
  // The first round delivers the reward one second after the close, the second delivers none. Both
  // begin with a fresh ad object.
  for (bool late : {true, false}) {
    SCOPED_TRACE(late ? "reward 1 s after the close" : "no reward");
    // The shared pointer keeps the object usable after the handler has destroyed it, so a late
    // event can still be fired at it below.
    auto ad = Ad("lp-rewarded");
    ASSERT_NE(ad, nullptr);
    FromSdk([ad] { ad->AnswerLoad(true); });
    ASSERT_TRUE(handler.IsLoaded());
    ASSERT_TRUE(handler.TryShow());
    Frame();
    ASSERT_EQ(ad->Shows(), 1u);
    EXPECT_TRUE(handler.ShowSubmittedToSdk());
    FromSdk([ad] { ad->FireDisplayed(); });
    EXPECT_TRUE(handler.AdStarted());
    FromSdk([ad] { ad->FireClosed(); });
    const float closedAt = engine::Time::unscaledTime();
    Seconds(1.0f);
    // The close is held back because the reward may follow it. Reporting it at once would make a
    // watched ad look unrewarded.
    EXPECT_FALSE(handler.CloseReceived());
    if (late) FromSdk([ad] { ad->FireRewarded(platform::LevelPlayReward{"Coins", 1}); });
    while (!handler.CloseReceived() && engine::Time::unscaledTime() - closedAt < 4.0f) Frame();
    EXPECT_TRUE(handler.CloseReceived());
    EXPECT_EQ(handler.RewardReceived(), late);
    if (!late) {
      // Without a reward the handler waits two seconds after the close before it reports the ad as
      // finished.
      EXPECT_NEAR(engine::Time::unscaledTime() - closedAt, 2.0f, 0.05f);
    }
    EXPECT_TRUE(ad->IsDestroyed());
    // An event of the destroyed object changes nothing.
    FromSdk([ad] { ad->FireDisplayFailed(1); });
    EXPECT_FALSE(handler.FailureReceived());
    // Both marks stay set until they are reset, and the next round expects to begin without them.
    handler.ResetCloseReceived();
    handler.ResetRewardReceived();
    ASSERT_TRUE(handler.RequestIfNotLoaded()) << "a fresh ad object for the next ad";
    Frame();
  }
}

TEST_F(LevelPlay, NoAdsBoughtBeforeTheStartActionRunsStartsNothing) {
  Make().InitializeIfNeeded();
  // The start is marked as begun while its action still waits in the queue. The purchase falls
  // into that gap, so the action has to check again when it runs.
  EXPECT_TRUE(provider->InitStarted());
  InAppPurchaseManager& store = InAppPurchaseManager::Instance();
  store.storeInitialized = true;
  store.ownedProducts.insert("No Ads");
  Frame();
  EXPECT_EQ(sdk.Inits(), 0u);
  // The action withdraws the mark when it gives up, so the provider does not look as if it were
  // still waiting for an answer.
  EXPECT_FALSE(provider->InitStarted());
  EXPECT_FALSE(provider->IsInitialized());
  EXPECT_TRUE(Logged("[LevelPlayProvider] InitializeIfNeeded(Update): AreAdsGloballyDisabled=true -> skip init"));
}

TEST_F(LevelPlay, OneFormatOnScreenRefusesTheOtherAndAResetSparesASubmittedShow) {
  Started();
  LevelPlayInterstitialHandler& interstitial = provider->InterstitialHandler();
  LevelPlayRewardedHandler& rewarded = provider->RewardedHandler();
  // Interstitials are not requested by the start unless they are forced, so the handler has to be
  // allowed first.
  interstitial.SetAdRequestsAllowed(true);
  ASSERT_TRUE(interstitial.RequestIfNotLoaded());
  Frame();
  auto ad = Ad("lp-interstitial");
  FromSdk([ad] { ad->AnswerLoad(true); });
  ASSERT_TRUE(interstitial.TryShow());
  Frame();
  ASSERT_TRUE(interstitial.ShowSubmittedToSdk());
  // Shows of both formats exclude each other, even though separate handlers run them.
  EXPECT_FALSE(rewarded.TryShow());
  EXPECT_TRUE(Logged("[LevelPlayProvider] Rewarded TryShow: another ad is pending/in progress"));
  // A show already handed to the SDK cannot be taken back, so the reset leaves it running until
  // its close arrives.
  provider->ForceResetAdShowInProgress("menu closed");
  EXPECT_TRUE(interstitial.ShowInProgress()) << "the presentation on screen goes on";
  FromSdk([ad] { ad->FireClosed(); });
  // An interstitial has no reward to wait for, so its close is reported at once, unlike that of a
  // rewarded ad.
  EXPECT_TRUE(interstitial.CloseReceived());
  EXPECT_FALSE(interstitial.ShowInProgress());

  // A show that waits for its load is cancelled without a failure.
  ASSERT_TRUE(rewarded.TryShow());
  EXPECT_TRUE(rewarded.ShowInProgress());
  provider->ForceResetAdShowInProgress("menu closed");
  EXPECT_FALSE(rewarded.ShowInProgress());
  // Long enough for the wait for a load to time out, so a timer left over from the cancelled show
  // would report its failure here.
  Seconds(11.0f);
  EXPECT_FALSE(rewarded.FailureReceived());
}

TEST_F(LevelPlay, AForcedInterstitialOnScreenCountsAndMarksTheInstallationOnce) {
  // Applied before the start, because the start decides whether interstitials load right away.
  remoteValues.SetApplied("INTERSTITIAL_FORCED", true);
  GamePrefs::DeleteKey("INTERSTITIAL_FORCED");
  rt.CreateObject("MultiAdManager").AddComponent<MultiAdManager>();  // the booster state asks it
  Started();
  LevelPlayInterstitialHandler& interstitial = provider->InterstitialHandler();
  EXPECT_TRUE(interstitial.AllowAdRequests()) << "forced interstitials may load from the start";
  auto ad = Ad("lp-interstitial");
  ASSERT_EQ(ad->Loads(), 1u);
  // Both rounds use the same ad object. The counter reaches 1 and then 2, while the mark on the
  // installation is simply true from the first show on.
  for (int show = 1; show <= 2; ++show) {
    FromSdk([ad] { ad->AnswerLoad(true); });
    ASSERT_TRUE(interstitial.TryShow());
    Frame();
    FromSdk([ad] { ad->FireDisplayed(); });
    EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::USER_PROPERTY__FORCED_ADS_INTERSTITIAL_SHOWN, false));
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_WATCH_FORCED_INTERSTITIAL_ADS, 0), show);
    FromSdk([ad] { ad->FireClosed(); });
    EXPECT_TRUE(interstitial.CloseReceived());
    interstitial.ResetCloseReceived();
  }
  EXPECT_FALSE(ad->IsDestroyed()) << "the interstitial object lives for the run";
}

// A restricted player's start: consent false with the age entries, the child ones for a child.
class LevelPlayAge : public LevelPlay, public ::testing::WithParamInterface<int> {};

TEST_P(LevelPlayAge, ARestrictedPlayersStartCarriesTheAgeEntries) {
  const bool child = GetParam() == 3;
  // The tier is saved before the age check begins, so the check finds it. The assertion below
  // makes sure that the player really counts as restricted.
  GamePrefs::SaveInt(GamePrefKey::AGE_TIER, GetParam());
  AgeAssurance::Begin();
  Frame();
  ASSERT_TRUE(AgeAssurance::IsRestricted());
  consent = false;
  Make().InitializeIfNeeded();
  Frame();
  ASSERT_EQ(sdk.Inits(), 1u);
  EXPECT_EQ(sdk.Consent(), std::optional<bool>(false));
  const std::map<std::string, std::string> entries = sdk.MetaData();
  EXPECT_EQ(entries.at("do_not_sell"), "true");
  EXPECT_EQ(entries.at("AdMob_TFUA"), "true");
  // Tier 3 gets the G rating and tier 2 the T rating.
  EXPECT_EQ(entries.at("AdMob_MaxContentRating"), child ? "MAX_AD_CONTENT_RATING_G" : "MAX_AD_CONTENT_RATING_T");
  // For tier 2 the child entries are left out altogether, not sent with the value false.
  EXPECT_EQ(entries.count("is_child_directed"), child ? 1u : 0u);
  EXPECT_EQ(entries.count("AdMob_TFCD"), child ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(MinorAndChild, LevelPlayAge, ::testing::Values(2, 3));

TEST_F(LevelPlay, TheFacadeRefusesAShowWhileTheOtherNetworkPresents) {
  // The routing is forced before the facade is made, so its first request settles on this
  // provider.
  remoteValues.SetApplied(RemoteConfigManager::SETTINGS__AD_ROUTING_MODE,
                          static_cast<std::int64_t>(AdRoutingMode::ForcedLevelPlay));
  MultiAdManager& ads = rt.CreateObject("MultiAdManager").AddComponent<MultiAdManager>();
  platform::PlatformBridge::StandIn().androidId = platform::PlatformBridgeStandIn::Value("9774d56d682e549c");
  platform::ConsentService::StandIn().SetCanRequestAds(true);
  remoteValues.SetApplied("UMP_GDPR_REQUEST", true);
  remoteValues.SetApplied(AgeAssurance::SWITCH_KEY, false);
  AdManager& admob = rt.CreateObject("AdManager").AddComponent<AdManager>();
  Frame();
  admob.InitializeAdmob();  // the handlers of the configuration pass, without a start
  ASSERT_NE(admob.rewardedVideoAdHandlerDefault, nullptr);
  // The first request fixes the provider the facade uses, which the next line relies on.
  ads.RequestRewardedVideoDefault();
  ASSERT_EQ(ads.LockedProvider()->ProviderName(), "LevelPlay");
  EXPECT_FALSE(ads.IsShowAdInProgress());
  // The mark is set directly on the other network's handler, so the facade has to look beyond its
  // own provider to notice it.
  admob.interstitialAdHandler->showAdInProgress = true;  // the first network presents
  log.Clear();
  ads.ShowRewardedVideo("free_gems");
  EXPECT_TRUE(Logged("[MultiAdManager] Refused ShowRewardedVideo: another ad is pending or presented."));
  // The refusal comes before the placement is recorded, so "free_gems" leaves no trace.
  EXPECT_EQ(ads.LastShowPlacement(), "unknown");
}

}  // namespace
}  // namespace game

// The first network's ads manager over the scripted SDK, consent service and remote values: the
// ad gate, the start and its completion from the SDK's thread, the unit ids that the remote
// values pick, the request configuration that follows the age, and a second start while the
// first is pending.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/Engine.h"
#include "engine/services/Base64.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/monetization/tests/AdsTestSupport.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/AgeAssurance.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/ConsentService.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/PlatformBridge.h"
#include "platform/services/RemoteConfigService.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "types/ScopedConstantOverride.h"

namespace game {
namespace {

// The pair belongs together: a start turns kDevice into the deviceId kDeviceHash, which is also
// the entry expected in the list of test devices.
const char* const kDevice = "9774d56d682e549c";
const char* const kDeviceHash = "CF95DC53F383F9A836FD749F3EF439CD";

using adstest::InFolder;
using adstest::kDelta;

// Holds the engine, the log and the scripted services for one test. No manager exists at first,
// because the remote values, consent and age that a test sets must be in place before the manager
// is created and started. The usual order is: set values, CreateManager, Frame, InitializeAdmob,
// CompleteStart.
class AdsManager : public ::testing::Test {
 protected:
  // Declared before the runtime, which is built from its path; members are destroyed in reverse
  // order, so the folder also outlives the runtime.
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  engine::LogCapture log;
  platform::AdNetworkSdkStandIn& sdk = platform::AdNetworkSdk::StandIn();
  platform::ConsentServiceStandIn& consentService = platform::ConsentService::StandIn();
  platform::RemoteConfigServiceStandIn& remoteValues = platform::RemoteConfig::StandIn();
  // Null until CreateManager runs. The reward test in AdsShow relies on that to start the manager
  // just once for its two cases.
  AdManager* ads = nullptr;
  platform::ConsentServiceStandIn& service() { return consentService; }

  // Defaults for all tests: the remote consent request and mediation are on, and test unit ids are
  // in use. A test that needs something else overrides the value before it creates the manager.
  void SetUp() override {
    platform::PlatformBridge::StandIn().androidId = platform::PlatformBridgeStandIn::Value(kDevice);
    rt.CreateObject("RemoteConfig").AddComponent<RemoteConfigManager>().initialized = true;
    remoteValues.SetApplied("UMP_GDPR_REQUEST", true);
    remoteValues.SetApplied("SETTINGS__REAL_AD_UNIT_ID_ENABLED", false);
    remoteValues.SetApplied("SETTINGS__AD_REQUEST_TEST_DEVICE_ID_ENABLED", false);
    remoteValues.SetApplied("SETTINGS__AD_MEDIATION_ENABLED", true);
  }
  // Age switch off: the decision is made at once, without an age.
  void AgeResolvedWithoutAge() { remoteValues.SetApplied(AgeAssurance::SWITCH_KEY, false); }
  // The ids go in as Base64 and are expected in plain text on the handlers. With the test set both
  // rewarded handlers get the unit "test-rewarded", so a load count for that id does not tell them
  // apart; tests that need this switch to production ids.
  void CreateManager() {
    ads = &rt.CreateObject("AdManager").AddComponent<AdManager>();
    ads->PRODUCTION__ANDROID_REWARDED_UNIT_ID_DEFAULT = engine::Base64::Encode("prod-rewarded");
    ads->PRODUCTION__ANDROID_REWARDED_UNIT_ID_HIGH_FLOOR = engine::Base64::Encode("prod-rewarded-high");
    ads->PRODUCTION__ANDROID_INTERSTITIAL_UNIT_ID_BOOSTER = engine::Base64::Encode("prod-interstitial");
    ads->TEST__ANDROID_REWARDED_UNIT_ID = engine::Base64::Encode("test-rewarded");
    ads->TEST__ANDROID_INTERSTITIAL_UNIT_ID = engine::Base64::Encode("test-interstitial");
  }
  // Calls AgeAssurance::Begin after the step, so the age decision moves on with the frames. Code
  // that calls rt.Step directly leaves that out.
  void Frame(float delta = kDelta) {
    rt.Step(delta);
    AgeAssurance::Begin();
  }
  void Online() {
    rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>().SetStatus(
        platform::NetworkStatus::Verified);
  }
  // The SDK answers the handler's pending load from its own thread; the answer lands next frame.
  void AnswerLoad(const AbstractAdmobAdHandler& handler, bool fill) {
    // Joining the thread before the check makes the capture by reference valid and the order
    // fixed: the answer has been given, but its effect waits for the Frame below. A failed ASSERT
    // leaves just this helper, not the calling test.
    bool completed = false;
    std::thread sdkThread([&] { completed = sdk.CompleteLoad(handler.adUnitId, fill); });
    sdkThread.join();
    ASSERT_TRUE(completed) << "no load of " << handler.adUnitId << " waits";
    Frame();
  }
  // The request needs a frame of its own to reach the SDK; without it AnswerLoad would find no
  // waiting load and fail.
  void Load(AbstractAdmobAdHandler& handler) {
    handler.RequestAd();
    Frame();
    AnswerLoad(handler, true);
  }
  // Online, consent given and the age decided: the start asked of the SDK, its completion not yet.
  void StartRequested() {
    Online();
    AgeResolvedWithoutAge();
    consentService.SetCanRequestAds(true);
    CreateManager();
    // This frame lets the age be decided; without it the gate would still be closed and
    // InitializeAdmob would not reach the SDK.
    Frame();
    ads->InitializeAdmob();
  }
  // Started, with a ready adapter.
  void Started() {
    StartRequested();
    CompleteStart(true);
    ASSERT_TRUE(ads->initialized);
  }
  // Answers the pending start from another thread. `ready` sets the state of the mediation
  // adapter: with false the start still completes, but the manager stays uninitialized and may be
  // started again.
  void CompleteStart(bool ready) {
    platform::AdInitializationStatus status = std::map<std::string, platform::AdapterStatus>{
        {"", {"skipped", true}}, {"Mediation", {"adapter", ready}}};
    bool completed = false;
    std::thread sdkThread([&] { completed = sdk.CompleteStart(status); });
    sdkThread.join();
    ASSERT_TRUE(completed);
    // Checked between the answer and the next step, so this helper fits only a manager that is not
    // initialized yet.
    EXPECT_FALSE(ads->initialized) << "the completion waits for the main thread";
    rt.Step(kDelta);
  }
};

// Opens the two conditions one after the other: first neither holds, then consent alone, then
// consent and age. Only the last call may reach the SDK, so the start count goes 0, 0, 1.
TEST_F(AdsManager, TheGateStaysClosedUntilConsentAndAgeAreResolved) {
  CreateManager();
  Frame();
  EXPECT_FALSE(AgeAssurance::IsResolved());
  // With no consent the call asks for a consent update instead of starting the SDK.
  ads->InitializeAdmob();
  EXPECT_FALSE(ads->IsAdGateOpen());
  EXPECT_EQ(sdk.Starts(), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PHASE: InitializeAdmob consent update called"));

  consentService.SetCanRequestAds(true);
  ads->InitializeAdmob();
  EXPECT_EQ(sdk.Starts(), 0u) << "consent alone does not open the gate";

  // The platform never answers: the age decision is made at its time-out.
  const int frames = static_cast<int>(AgeAssurance::RESOLVE_TIMEOUT_SECONDS / kDelta) + 2;
  // The division is cut to whole frames and two are added, so the loop surely ends past the
  // time-out.
  for (int i = 0; i < frames; ++i) Frame();
  ASSERT_TRUE(AgeAssurance::IsResolved());
  EXPECT_TRUE(ads->IsAdGateOpen());
  ads->InitializeAdmob();
  EXPECT_EQ(sdk.Starts(), 1u);
  EXPECT_EQ(ads->deviceId, kDeviceHash);
}

// With the remote consent request off, the consent service's permission is not enough. What counts
// is that a choice is stored, not which one: saving false for personalized ads already makes
// IsConsentLoaded true.
TEST_F(AdsManager, WithoutTheRemoteConsentRequestTheStoredChoiceCountsAsConsent) {
  remoteValues.SetApplied("UMP_GDPR_REQUEST", false);
  AgeResolvedWithoutAge();
  CreateManager();
  consentService.SetCanRequestAds(true);
  EXPECT_FALSE(ads->IsConsentLoaded());
  GamePrefs::SaveBool(GamePrefKey::PERSONALIZED_ADS, false);
  EXPECT_TRUE(ads->IsConsentLoaded());
}

// One row of remote values with the ids and test devices expected from them. The expected columns
// of the row without a device id are not read, since the test returns before it compares them.
struct IdsCase {
  const char* name;
  bool real;
  bool testDevice;
  bool deviceHasId;
  const char* rewarded;
  const char* highFloor;
  const char* interstitial;
  std::vector<std::string> testDevices;
};

class UnitIds : public AdsManager, public ::testing::WithParamInterface<IdsCase> {};

// Traced for ProductionOnATestDevice: real ids are on, so the handlers get the three "prod-" ids,
// and the test device switch fills the list with "SIMULATOR" and the hash of this device. In the
// Test row both switches are off, so both rewarded handlers share one id and the list stays empty.
TEST_P(UnitIds, TheConfigurationPassPicksIdsByTheRemoteValues) {
  const IdsCase& c = GetParam();
  remoteValues.SetApplied("SETTINGS__REAL_AD_UNIT_ID_ENABLED", c.real);
  remoteValues.SetApplied("SETTINGS__AD_REQUEST_TEST_DEVICE_ID_ENABLED", c.testDevice);
  // Replaces the id that SetUp put in place, and has to happen before the start, which reads it.
  if (!c.deviceHasId) platform::PlatformBridge::StandIn().androidId = platform::PlatformBridgeStandIn::Fails();
  AgeResolvedWithoutAge();
  consentService.SetCanRequestAds(true);
  CreateManager();
  Frame();
  ads->InitializeAdmob();
  if (!c.deviceHasId) {
    // No id: the start fails in its step and may be tried again.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AdMob initilaized failed."));
    EXPECT_EQ(sdk.Starts(), 0u);
    // A start that fails midway must clear this flag, or the next call would take it for one still
    // pending.
    EXPECT_FALSE(ads->initStarted);
    return;
  }
  // An ASSERT, because the lines below go through the handler pointers.
  ASSERT_NE(ads->rewardedVideoAdHandlerDefault, nullptr);
  EXPECT_EQ(ads->rewardedVideoAdHandlerDefault->adUnitId, c.rewarded);
  EXPECT_EQ(ads->rewardedVideoAdHandlerHighFloor->adUnitId, c.highFloor);
  EXPECT_EQ(ads->interstitialAdHandler->adUnitId, c.interstitial);
  EXPECT_EQ(ads->requestConfigurationTestDeviceIds, c.testDevices);
  // One start applies the request configuration exactly once.
  ASSERT_EQ(sdk.RequestConfigurations().size(), 1u);
  EXPECT_EQ(sdk.RequestConfigurations().back().testDeviceIds, c.testDevices);
  // The effective credentials follow the remote switch, while the lookup by set gives the named
  // set whatever the switch says; so the next two lines expect the same ids in every row that gets
  // here.
  EXPECT_EQ(ads->GetEffectiveAdmobCredentials().androidRewardedAdUnitId, c.rewarded);
  EXPECT_EQ(ads->GetAdmobCredentialsBySet(AdsCredentialSet::Production).androidRewardedAdUnitId, "prod-rewarded");
  EXPECT_EQ(ads->GetAdmobCredentialsBySet(AdsCredentialSet::Test).androidInterstitialAdUnitId, "test-interstitial");
}

INSTANTIATE_TEST_SUITE_P(
    RemoteValues, UnitIds,
    ::testing::Values(
        IdsCase{"Production", true, false, true, "prod-rewarded", "prod-rewarded-high", "prod-interstitial", {}},
        IdsCase{"Test", false, false, true, "test-rewarded", "test-rewarded", "test-interstitial", {}},
        IdsCase{"ProductionOnATestDevice", true, true, true, "prod-rewarded", "prod-rewarded-high", "prod-interstitial",
                {"SIMULATOR", kDeviceHash}},
        IdsCase{"NoDeviceId", true, true, false, "", "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored age tier and the request configuration expected from it.
struct AgeCase {
  const char* name;
  int storedTier;  // -1: no age signals at all
  bool child;
  bool underAge;
  platform::MaxAdContentRating rating;
};

class RequestConfiguration : public AdsManager, public ::testing::WithParamInterface<AgeCase> {};

// The protection grows with the tier: 1 leaves the tags off and the rating unspecified, 2 sets the
// under-age tag and rating T, 3 adds the child-directed tag and lowers the rating to G. Without
// any age the result is the same as for an adult.
TEST_P(RequestConfiguration, FollowsTheAge) {
  const AgeCase& c = GetParam();
  // Two ways to have the age decided within one frame: the switch turned off, or a tier already
  // stored in the preferences.
  if (c.storedTier < 0) AgeResolvedWithoutAge();
  else GamePrefs::SaveInt(GamePrefKey::AGE_TIER, c.storedTier);
  consentService.SetCanRequestAds(true);
  CreateManager();
  Frame();
  ASSERT_TRUE(AgeAssurance::IsResolved());
  ads->InitializeAdmob();
  ASSERT_FALSE(sdk.RequestConfigurations().empty());
  const platform::AdRequestConfiguration applied = sdk.RequestConfigurations().back();
  EXPECT_EQ(applied.tagForChildDirectedTreatment, c.child);
  EXPECT_EQ(applied.tagForUnderAgeOfConsent, c.underAge);
  EXPECT_EQ(applied.maxAdContentRating, c.rating);
}

INSTANTIATE_TEST_SUITE_P(
    Ages, RequestConfiguration,
    ::testing::Values(AgeCase{"NoAge", -1, false, false, platform::MaxAdContentRating::Unspecified},
                      AgeCase{"Adult", 1, false, false, platform::MaxAdContentRating::Unspecified},
                      AgeCase{"Minor", 2, false, true, platform::MaxAdContentRating::T},
                      AgeCase{"Child", 3, true, true, platform::MaxAdContentRating::G}),
    [](const auto& info) { return std::string(info.param.name); });

// A repeated InitializeAdmob must neither start the SDK again nor rebuild the handlers, since a
// new handler would lose the ad that the old one has already loaded.
TEST_F(AdsManager, ASecondStartDuringTheFirstKeepsTheHandlers) {
  remoteValues.SetApplied("UMP_GDPR_REQUEST", false);
  GamePrefs::SaveBool(GamePrefKey::PERSONALIZED_ADS, true);
  AgeResolvedWithoutAge();
  consentService.SetCanRequestAds(true);
  CreateManager();
  Frame();
  ads->InitializeAdmob();
  ASSERT_EQ(sdk.Starts(), 1u);
  // Kept as a raw pointer to compare identity later: equal addresses show that the handler was not
  // replaced.
  AbstractAdmobAdHandler* handler = ads->rewardedVideoAdHandlerDefault.get();
  Online();
  Load(*handler);  // an ad loaded while the start is pending
  ASSERT_TRUE(handler->IsLoadedAd());
  ads->InitializeAdmob();
  Frame();
  ads->InitializeAdmob();
  EXPECT_EQ(sdk.Starts(), 1u);
  EXPECT_EQ(ads->rewardedVideoAdHandlerDefault.get(), handler);
  EXPECT_TRUE(ads->rewardedVideoAdHandlerDefault->IsLoadedAd());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "InitializeAdmob start pending, waiting"));

  CompleteStart(true);
  EXPECT_TRUE(ads->initialized);
  // The pending flag ends with the completion; from here on it is `initialized` that stops another
  // start.
  EXPECT_FALSE(ads->initStarted);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Network: Mediation Adapter: adapter initialized: True"));
  ads->InitializeAdmob();
  EXPECT_EQ(sdk.Starts(), 1u);
  EXPECT_EQ(ads->rewardedVideoAdHandlerDefault.get(), handler);
}

// One situation at the moment the start completes, with the number of loads that the SDK should
// then have seen for each unit.
struct StartLoadsCase {
  const char* name;
  bool ready;                // a mediation adapter reports ready
  bool interstitialAllowed;  // an ad loaded once and the booster on
  bool noAds;
  bool consentWithdrawn;     // before the completion arrives
  bool adsSwitchedOff;       // before the completion arrives
  std::size_t rewarded, interstitial;
};

class StartLoads : public AdsManager, public ::testing::WithParamInterface<StartLoadsCase> {};

// The conditions are checked when the completion arrives, not only when the start was asked for.
// Consent or ads taken away in between leave the manager initialized but load nothing: the
// ConsentWithdrawn row expects initialized true with 0 rewarded and 0 interstitial loads.
TEST_P(StartLoads, TheStartsCompletionLoadsWhatIsMissing) {
  const StartLoadsCase& c = GetParam();
  // Production ids: each handler loads a unit of its own.
  remoteValues.SetApplied("SETTINGS__REAL_AD_UNIT_ID_ENABLED", true);
  rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
  // Ownership is given through the cached preference. It stops the rewarded load at the start as
  // well as the interstitial, so that row expects 0 and 0 although an interstitial would otherwise
  // be allowed.
  if (c.noAds) GamePrefs::SaveBool(GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, true);
  if (c.interstitialAllowed) {
    GamePrefs::SaveBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, true);
    GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, true);
  }
  StartRequested();
  ASSERT_NE(ads->interstitialAdHandler, nullptr);
  // With the handler's own switch on, a missing interstitial load has to come from one of the
  // other conditions.
  ads->interstitialAdHandler->allowAdRequests = true;
  EXPECT_EQ(sdk.LoadsOf("prod-rewarded"), 0u) << "nothing loads before the completion";
  if (c.consentWithdrawn) consentService.SetCanRequestAds(false);
  // The optional lets the override exist in one case only and keeps it alive to the end of the
  // test, past the completion and the frames after it.
  std::optional<ScopedConstantOverride<bool>> adsOff;
  if (c.adsSwitchedOff) adsOff.emplace(CustomConstants::ENABLE_ADS, false);
  CompleteStart(c.ready);
  // The completion has landed in CompleteStart; these frames let the loads it asked for reach the
  // SDK.
  Frame();
  Frame();
  // Depends on the adapter alone; consent, purchases and the ads switch affect the loads but not
  // this flag.
  EXPECT_EQ(ads->initialized, c.ready);
  EXPECT_FALSE(ads->initStarted);
  EXPECT_EQ(sdk.LoadsOf("prod-rewarded"), c.rewarded);
  EXPECT_EQ(sdk.LoadsOf("prod-rewarded-high"), 0u) << "the high floor is off in the build";
  EXPECT_EQ(sdk.LoadsOf("prod-interstitial"), c.interstitial);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PHASE: AdManager Initialization complete end"));
}

INSTANTIATE_TEST_SUITE_P(
    Completions, StartLoads,
    ::testing::Values(StartLoadsCase{"RewardedOnly", true, false, false, false, false, 1, 0},
                      StartLoadsCase{"RewardedAndInterstitial", true, true, false, false, false, 1, 1},
                      StartLoadsCase{"NoAdsOwned", true, true, true, false, false, 0, 0},
                      StartLoadsCase{"ConsentWithdrawn", true, true, false, true, false, 0, 0},
                      StartLoadsCase{"AdsSwitchedOff", true, true, false, false, true, 0, 0},
                      StartLoadsCase{"NoReadyAdapter", false, true, false, false, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Two ways for a start to end without success. One that reports no ready adapter frees the way at
// once, and one that never reports blocks further starts until INIT_START_TIMEOUT_SECONDS has
// passed. The start count therefore goes 1, 2, 3.
TEST_F(AdsManager, AStartWithoutAReadyAdapterOrLostPastItsTimeOutMayRunAgain) {
  AgeResolvedWithoutAge();
  consentService.SetCanRequestAds(true);
  CreateManager();
  Frame();
  ads->InitializeAdmob();
  CompleteStart(false);
  EXPECT_FALSE(ads->initialized);
  EXPECT_FALSE(ads->initStarted);
  ads->InitializeAdmob();
  EXPECT_EQ(sdk.Starts(), 2u);

  // The second start never completes: past the time-out a third may run.
  const int frames = static_cast<int>(AdManager::INIT_START_TIMEOUT_SECONDS / kDelta) + 2;
  for (int i = 0; i < frames; ++i) Frame();
  ads->InitializeAdmob();
  EXPECT_EQ(sdk.Starts(), 3u);
}

// InitializeAdmob is not called here, so a recorded configuration could only come from the age
// decision itself.
TEST_F(AdsManager, AnAgeDecisionBeforeTheFirstPassAppliesNoConfiguration) {
  consentService.SetCanRequestAds(true);
  AgeResolvedWithoutAge();
  CreateManager();
  Frame();
  ASSERT_TRUE(AgeAssurance::IsResolved());
  EXPECT_TRUE(sdk.RequestConfigurations().empty());
}

TEST_F(AdsManager, AnSdkThatFailsToStartIsReportedAndTriedAgain) {
  AgeResolvedWithoutAge();
  consentService.SetCanRequestAds(true);
  CreateManager();
  Frame();
  sdk.SetInitializeFails(true);
  ads->InitializeAdmob();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AdMob initilaized failed."));
  EXPECT_FALSE(ads->initStarted);
  sdk.SetInitializeFails(false);
  ads->InitializeAdmob();
  EXPECT_EQ(sdk.Starts(), 1u);
}

// The policy's input, the ad provider's own answer and the expected decision.
struct PolicyCase {
  InterstitialPolicy::Context ctx;
  bool providerAllowed;
  bool allowed;
};

// The rows show the rule by position. Either of the first two flags refuses when true, the third
// must be true, and one of the last two is enough. Row one passes with the fourth flag, row two
// with the fifth, and row three has neither and is refused. The last row meets every condition of
// the context but lacks the provider's permission.
TEST(InterstitialPolicyRule, NeedsProviderNoPurchaseAnAdLoadedOnceAndForcedOrBooster) {
  const PolicyCase cases[] = {
      {{false, false, true, true, false}, true, true},
      {{false, false, true, false, true}, true, true},
      {{false, false, true, false, false}, true, false},
      {{false, false, false, true, true}, true, false},
      {{true, false, true, true, true}, true, false},
      {{false, true, true, true, true}, true, false},
      {{false, false, true, true, true}, false, false},
  };
  for (const PolicyCase& c : cases) EXPECT_EQ(InterstitialPolicy::IsAllowed(c.ctx, c.providerAllowed), c.allowed);
}

// Removes the obstacles one at a time: no handler before the start, then no ad ever loaded, then
// allowed, and at last refused again through the handler's switch.
TEST_F(AdsManager, AnInterstitialBeforeAnyAdLoadedIsRefusedWithItsReasons) {
  AgeResolvedWithoutAge();
  consentService.SetCanRequestAds(true);
  CreateManager();
  EXPECT_FALSE(ads->IsInterstitialAdRequestAllowed());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "Interstitial Ad Request not allowed: Handler is null or request not allowed. handler not null?: False"));
  Frame();
  ads->InitializeAdmob();
  GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, true);
  // Emptied so that the comparison below can demand exactly one message: the reason that remains,
  // and no other.
  log.Clear();
  EXPECT_FALSE(ads->IsInterstitialAdRequestAllowed());
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            std::vector<std::string>{"Interstitial Ad Request not allowed: No ad has ever been loaded."});
  GamePrefs::SaveBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, true);
  EXPECT_TRUE(ads->IsInterstitialAdRequestAllowed());
  // The result says whether there was a handler to switch, not the new state; that is why
  // switching off returns true here.
  EXPECT_TRUE(ads->SetIntestitialAdLoaidingAllowed(false));
  EXPECT_FALSE(ads->IsInterstitialAdRequestAllowed());
}

// The manager answers for its handlers as a group. Before the start there are none, and the calls
// must still give neutral results: -1 for no failure, false for the flags.
TEST_F(AdsManager, FlagsAndFailureCodesAcrossTheHandlers) {
  AgeResolvedWithoutAge();
  CreateManager();
  EXPECT_EQ(ads->LastFailureCode(), -1);
  EXPECT_FALSE(ads->WasRewardReceived());
  EXPECT_FALSE(ads->SetIntestitialAdLoaidingAllowed(true));
  consentService.SetCanRequestAds(true);
  Frame();
  ads->InitializeAdmob();
  ASSERT_NE(ads->interstitialAdHandler, nullptr);
  // The codes are set from the lowest priority to the highest. The answer moves from 3 to 2 to 1,
  // so a high-floor failure hides one of the default handler, which in turn hides one of the
  // interstitial.
  ads->interstitialAdHandler->lastFailureErrorCode = 3;
  EXPECT_EQ(ads->LastFailureCode(), 3);
  ads->rewardedVideoAdHandlerDefault->lastFailureErrorCode = 2;
  EXPECT_EQ(ads->LastFailureCode(), 2);
  ads->rewardedVideoAdHandlerHighFloor->lastFailureErrorCode = 1;
  EXPECT_EQ(ads->LastFailureCode(), 1);
  ads->ResetLastFailureCode();
  EXPECT_EQ(ads->LastFailureCode(), -1);

  ads->rewardedVideoAdHandlerHighFloor->rewardReceived = true;
  ads->interstitialAdHandler->closeReceived = true;
  EXPECT_TRUE(ads->WasRewardReceived());
  // The query leaves the interstitial out, yet ResetCloseReceived below clears its flag too.
  EXPECT_FALSE(ads->WasCloseReceived()) << "only the rewarded handlers answer";
  ads->ResetRewardReceived();
  ads->ResetCloseReceived();
  EXPECT_FALSE(ads->WasRewardReceived());
  EXPECT_FALSE(ads->interstitialAdHandler->closeReceived);
  ads->interstitialAdHandler->showAdInProgress = true;
  EXPECT_TRUE(ads->IsShowAdInProgress());
  // The high floor is off in the build: the default handler alone serves.
  Online();
  // Both rewarded handlers use the same test unit, so this load is requested and answered before
  // the default handler asks for its own.
  Load(*ads->rewardedVideoAdHandlerHighFloor);
  ASSERT_TRUE(ads->IsLoadedRewardedVideoHighFloor());
  EXPECT_FALSE(ads->IsLoadedRewardedVideo());
  Load(*ads->rewardedVideoAdHandlerDefault);
  EXPECT_TRUE(ads->IsLoadedRewardedVideo());
}

// With a minimum of 0 an ad watched at this very moment must not block the next one: the time
// passed is 0, equal to the minimum, and that is enough. The first check takes another path, as no
// ad has been watched yet.
TEST_F(AdsManager, AnyAdSeenWithAZeroMinimumAllowsTheNextInterstitial) {
  remoteValues.SetApplied("INTERSTITIAL_MIN_TIME_BETWEEN_ADS_SEC", 0);
  remoteValues.SetApplied("INTERSTITIAL_FORCED_MIN_TIME_BETWEEN_ADS_SEC", 0);
  CreateManager();
  EXPECT_TRUE(ads->CanWatchAdInterstitialAgain());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CanWatchAdAgain true - not watched any ads yet"));
  ads->lastAdWatchTime = engine::Time::unscaledTime();
  EXPECT_TRUE(ads->CanWatchAdInterstitialAgain());
}

// Each consent update is answered with an error, so the manager keeps asking, and the gaps between
// its requests are measured.
TEST_F(AdsManager, ConsentPreparationBacksOffWhileNoConsentArrives) {
  constexpr float kStep = 0.25f;
  rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>().SetStatus(
      platform::NetworkStatus::Verified);
  RemoteConfigManager::Instance().adInitKickDone = true;
  AgeResolvedWithoutAge();
  CreateManager();
  ASSERT_EQ(service().UpdateRequests().size(), 1u) << "the start-up asks once";
  // The start-up request is answered first and is left out of the measured times, since `seen`
  // begins at 1.
  std::thread first([this] { service().CompleteUpdate(platform::ConsentError{2, "network"}); });
  first.join();
  std::vector<float> requestTimes;
  std::size_t seen = 1;
  while (engine::Time::unscaledTime() < 205.0f) {
    rt.Step(kStep);
    const std::size_t now = service().UpdateRequests().size();
    // Only a step that brought a new request is recorded. It is then failed at once, so that an
    // unanswered update does not hold up the next one.
    if (now == seen) continue;
    seen = now;
    requestTimes.push_back(engine::Time::unscaledTime());
    std::thread serviceThread([this] { service().CompleteUpdate(platform::ConsentError{2, "network"}); });
    serviceThread.join();
  }
  ASSERT_FALSE(requestTimes.empty());
  std::vector<float> intervals;
  for (std::size_t i = 1; i < requestTimes.size(); ++i) intervals.push_back(requestTimes[i] - requestTimes[i - 1]);
  // The wait doubles from 5 s and is capped: after 40 comes 60 instead of 80. The gaps add up to
  // 195 s, which fits the 205 s of the loop. Exact comparison works because steps of 0.25 s add up
  // without rounding.
  EXPECT_EQ(intervals, (std::vector<float>{5, 10, 20, 40, 60, 60})) << "first request at " << requestTimes.front();
  // Six gaps mean seven requests; the one made at start-up is not counted as an attempt.
  EXPECT_EQ(ads->consentPrepareAttempts, 7);
}

// A round is one request with its two retries, and it counts as a single failure however many
// loads it took. Five failed rounds switch off the high-floor handler, and one good default load
// clears the count and switches it back on.
TEST_F(AdsManager, TheDefaultHandlerRetriesAfterThreeAndSixSecondsThenCountsOneFailure) {
  constexpr float kStep = 0.25f;
  Started();
  AbstractAdmobAdHandler& handler = *ads->rewardedVideoAdHandlerDefault;
  std::vector<float> loadTimes;
  auto failEveryLoad = [&](int rounds) {
    for (int round = 0; round < rounds; ++round) {
      handler.RequestAd();
      for (int i = 0; i < 80; ++i) {  // 20 s: more than both retries
        Frame(kStep);
        // Polls at every step, so the time noted is that of the step in which the load reached the
        // SDK.
        if (sdk.PendingLoadsOf(handler.adUnitId) == 0) continue;
        loadTimes.push_back(engine::Time::unscaledTime());
        AnswerLoad(handler, false);
      }
    }
  };
  failEveryLoad(1);
  ASSERT_EQ(loadTimes.size(), 3u);
  // The extra kDelta is the frame inside AnswerLoad: the failure lands one frame after the noted
  // time, and the 3 s wait begins there.
  EXPECT_FLOAT_EQ(loadTimes[1] - loadTimes[0], 3.0f + kDelta);
  EXPECT_FLOAT_EQ(loadTimes[2] - loadTimes[1], 6.0f + kDelta);
  EXPECT_EQ(handler.unsuccessfulLoadAdCount, 1);
  // Back at 0 after the last retry, so the next round gets both retries again.
  EXPECT_EQ(handler.loadRetryCount, 0);
  EXPECT_EQ(handler.lastFailureErrorCode, AbstractAdmobAdHandler::ERROR_CODE_NO_FILL);
  EXPECT_FALSE(handler.wasRequested);

  // Together with the first round this makes five failures.
  failEveryLoad(4);
  EXPECT_EQ(handler.unsuccessfulLoadAdCount, 5);
  EXPECT_FALSE(ads->rewardedVideoAdHandlerHighFloor->allowAdRequests);
  Load(handler);
  EXPECT_TRUE(handler.IsLoadedAd());
  EXPECT_EQ(handler.unsuccessfulLoadAdCount, 0);
  EXPECT_TRUE(ads->rewardedVideoAdHandlerHighFloor->allowAdRequests) << "a default load switches it on again";
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, false));
}

// Unlike the default handler, a restricted one counts a failed load at once and leaves the next
// try to the caller, who is refused until more than 60 s have passed since the last request.
TEST_F(AdsManager, RestrictedHandlersNeverRetryAndRefuseARequestWithinSixtySeconds) {
  constexpr float kStep = 0.25f;
  // Production ids: the default handler's load at the start has a unit of its own.
  remoteValues.SetApplied("SETTINGS__REAL_AD_UNIT_ID_ENABLED", true);
  Started();
  AbstractAdmobAdHandler& handler = *ads->rewardedVideoAdHandlerHighFloor;
  handler.RequestAd();
  const float requestedAt = engine::Time::unscaledTime();
  Frame(kStep);
  AnswerLoad(handler, false);
  EXPECT_EQ(handler.unsuccessfulLoadAdCount, 1) << "counted at once, no retry";
  while (engine::Time::unscaledTime() - requestedAt < 60.0f) Frame();
  // Exact equality is needed to test the limit itself. It holds because the frame lengths used so
  // far add up to 60 without rounding.
  ASSERT_EQ(engine::Time::unscaledTime() - requestedAt, 60.0f);
  EXPECT_EQ(sdk.LoadsOf(handler.adUnitId), 1u) << "no automatic retry";
  handler.RequestAd();
  Frame(kStep);
  EXPECT_EQ(sdk.PendingLoadsOf(handler.adUnitId), 0u) << "exactly 60 s is still refused";
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "Requesting ad skipped due to time request restriction ad 60"));
  // The step before moved the clock to 60.25 s after the first request, so this one is accepted.
  handler.RequestAd();
  Frame(kStep);
  EXPECT_EQ(sdk.PendingLoadsOf(handler.adUnitId), 1u);
}

// Two loads of the same unit are in flight, and only the newer one may fill the handler. The late
// ad of the older load must be destroyed, as the handler will not keep it.
TEST_F(AdsManager, ALoadResultOfAnOlderLoadIsDroppedAndItsAdDestroyed) {
  constexpr float kStep = 0.25f;
  Started();
  AbstractAdmobAdHandler& handler = *ads->interstitialAdHandler;
  handler.allowAdRequests = true;
  handler.RequestAd();
  Frame();
  ASSERT_EQ(sdk.PendingLoadsOf(handler.adUnitId), 1u);
  // No answer for more than 10 s: the next request counts the first as stuck and loads anew.
  for (int i = 0; i < 41; ++i) Frame(kStep);
  while (engine::Time::unscaledTime() - handler.lastRequestTime <= 60.0f) Frame(kStep);
  // Two limits have to be behind us: 41 steps of 0.25 s make 10.25 s, enough to call the load
  // stuck, and the second loop gets past the 60 s between requests that this handler also keeps.
  handler.RequestAd();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Ad request seems stuck (no callback). Resetting wasRequested so we can retry: InterstitialMediumFloor"));
  Frame();
  ASSERT_EQ(sdk.PendingLoadsOf(handler.adUnitId), 2u);
  AnswerLoad(handler, true);  // the older load answers first
  ASSERT_EQ(sdk.DeliveredAds().size(), 1u);
  EXPECT_TRUE(sdk.DeliveredAds()[0]->IsDestroyed());
  EXPECT_FALSE(handler.IsLoadedAd());
  AnswerLoad(handler, true);
  EXPECT_TRUE(handler.IsLoadedAd());
  // The second answer belongs to the current load, so its ad stays alive in the handler.
  EXPECT_FALSE(sdk.DeliveredAds()[1]->IsDestroyed());
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::AT_LEAST_ONE_INTERSTITIAL_AD_LOADED_EVER, false));
}

// Follows one manager from offline through the start to loaded ads. At each stage a request may do
// just what is possible by then and must not ask twice for an ad that is loading or loaded.
TEST_F(AdsManager, RequestsWaitForTheNetworkAndTheStartThenLoadWhatIsMissing) {
  AgeResolvedWithoutAge();
  consentService.SetCanRequestAds(true);
  CreateManager();
  Frame();
  auto& network = rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();
  network.SetStatus(platform::NetworkStatus::Offline);
  ads->RequestAllAdsIfNotLoaded();
  EXPECT_EQ(sdk.Starts(), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "AdMob isOnline: False"));

  network.SetStatus(platform::NetworkStatus::Verified);
  ads->RequestAllAdsIfNotLoaded();
  EXPECT_EQ(sdk.Starts(), 1u) << "not started: the request starts the SDK and stops";
  Frame();
  // The request that started the SDK is not remembered as a load; the start's completion asks for
  // the ad instead.
  EXPECT_EQ(sdk.LoadsOf("test-rewarded"), 0u);
  CompleteStart(true);
  // The start's completion loads the default rewarded ad (the high floor is off in the build);
  // no interstitial loads before some ad has loaded once.
  Frame();
  EXPECT_EQ(sdk.PendingLoadsOf("test-rewarded"), 1u);
  EXPECT_EQ(sdk.LoadsOf("test-interstitial"), 0u);

  // These two preferences and the handler's switch are what the interstitial still lacked; the
  // next request can therefore load it.
  GamePrefs::SaveBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, true);
  GamePrefs::SaveBool(GamePrefKey::BOOSTER_ACTIVATED, true);
  ads->interstitialAdHandler->allowAdRequests = true;
  ads->RequestAllAdsIfNotLoaded();
  EXPECT_EQ(sdk.LoadsOf("test-interstitial"), 0u) << "posted to the next frame";
  Frame();
  Frame();
  EXPECT_EQ(sdk.LoadsOf("test-rewarded"), 1u) << "the rewarded load in flight is not asked again";
  EXPECT_EQ(sdk.PendingLoadsOf("test-interstitial"), 1u);
  AnswerLoad(*ads->rewardedVideoAdHandlerDefault, true);
  ads->RequestRewardedVideoIfNotLoaded();
  Frame();
  Frame();
  EXPECT_EQ(sdk.LoadsOf("test-rewarded"), 1u) << "a loaded rewarded ad is not requested again";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Showing: the wait for the ad and the foreground, the SDK's events from its own thread, and a
// rewarded close that waits for a reward reported after it.
class AdsShow : public AdsManager {
 protected:
  // The base set-up runs first, so the remote values are in place before these managers are
  // created.
  void SetUp() override {
    AdsManager::SetUp();
    rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
    rt.CreateObject("MultiAdManager").AddComponent<MultiAdManager>();
  }
  // Runs `fire` on a thread of the SDK's, then lets the posted answer land.
  template <typename F>
  void FromSdk(F fire) {
    // Events fired in one call all arrive before the frame, so they land together and in the order
    // they were fired.
    std::thread sdkThread(fire);
    sdkThread.join();
    Frame();
  }
  // Returns shared ownership, so a test can still ask the ad about Shows() and IsDestroyed() after
  // the handler has let go of it.
  std::shared_ptr<platform::AdObject> LoadedRewarded() {
    Load(*ads->rewardedVideoAdHandlerDefault);
    return ads->rewardedVideoAdHandlerDefault->ad;
  }
  // Accepted, waited for nothing, handed to the SDK and opened on screen.
  std::shared_ptr<platform::AdObject> OnScreen() {
    auto ad = LoadedRewarded();
    ads->ShowRewardedVideo();
    Frame();
    EXPECT_EQ(ad->Shows(), 1u);
    FromSdk([ad] {
      ad->FireOpened();
      ad->FireImpression();
    });
    return ad;
  }
  AbstractAdmobAdHandler& Default() { return *ads->rewardedVideoAdHandlerDefault; }
};

// The manager refuses a show without a loaded ad, but the handler called directly accepts it and
// waits for one. The SDK never answers the load, so the show has to end by its own time limit,
// about 11 s after it was accepted. The 20 s in the loop only keep a failing test from running on.
TEST_F(AdsShow, AShowWithNothingLoadedRequestsOnceThenGivesUpAsNotLoaded) {
  Started();
  ads->ShowRewardedVideo();  // nothing loaded: the manager does not start a show
  EXPECT_FALSE(ads->IsShowAdInProgress());
  Default().ShowAd();
  EXPECT_TRUE(ads->IsShowAdInProgress());
  Frame();
  Frame();
  EXPECT_EQ(sdk.LoadsOf(Default().adUnitId), 1u);
  const float acceptedAt = engine::Time::unscaledTime();
  while (ads->IsShowAdInProgress() && engine::Time::unscaledTime() - acceptedAt < 20.0f) Frame(0.25f);
  EXPECT_NEAR(engine::Time::unscaledTime() - acceptedAt, 11.0f, 0.5f);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "Ad show canceled: RewardedVideoDefault attempt=1 reason=ad not loaded"));
  Frame();
  EXPECT_TRUE(Default().failureReceived);
  // Giving up counts as a failed load, and the request mark below is cleared so that a later
  // request is not taken for a repeat.
  EXPECT_EQ(Default().unsuccessfulLoadAdCount, 1);
  EXPECT_FALSE(Default().wasRequested);
}

TEST_F(AdsShow, ARewardAfterTheCloseIsCountedWithinTwoForegroundSeconds) {
  struct Case {
    const char* name;
    float rewardAfter;  // seconds after the close; negative: none
    bool rewarded;
  };
  for (const Case& c : {Case{"reward 1 s after the close", 1.0f, true}, Case{"no reward", -1.0f, false}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one manager, so the flags are reset at the end of each round and the total
    // after the loop covers both shows.
    if (!ads) Started();
    auto ad = OnScreen();
    EXPECT_TRUE(ads->WasAdStarted());
    EXPECT_TRUE(ads->lastAdWatchTime != AdManager::AD_NOT_WATCHED_TIME);
    FromSdk([ad] { ad->FireClosed(); });
    const float closedAt = engine::Time::unscaledTime();
    // The SDK may report the close before the reward, so the close is held back; passing it on at
    // once would make a rewarded view look unrewarded.
    EXPECT_FALSE(ads->WasCloseReceived()) << "the close waits for the reward";
    bool rewardSent = false;
    while (!ads->WasCloseReceived() && engine::Time::unscaledTime() - closedAt < 5.0f) {
      if (!rewardSent && c.rewardAfter >= 0.0f && engine::Time::unscaledTime() - closedAt >= c.rewardAfter) {
        rewardSent = true;
        // FromSdk runs a frame itself, which is why the loop steps only in the other branch.
        FromSdk([ad] { ad->GrantReward(platform::AdReward{"Gems", 1.0}); });
      } else {
        Frame();
      }
    }
    EXPECT_TRUE(ads->WasCloseReceived());
    EXPECT_EQ(ads->WasRewardReceived(), c.rewarded);
    if (!c.rewarded) {
      // Without a reward the close is released when the two seconds are over.
      EXPECT_NEAR(engine::Time::unscaledTime() - closedAt, 2.0f, 0.05f);
    }
    EXPECT_FALSE(ads->IsShowAdInProgress());
    EXPECT_TRUE(ad->IsDestroyed());
    EXPECT_EQ(ads->seenRewardedLastFloor, c.rewarded);
    EXPECT_TRUE(ads->seenAnyAdLastFloor);
    ads->ResetCloseReceived();
    ads->ResetRewardReceived();
    ads->seenRewardedLastFloor = false;
  }
  // Counts the views, not the rewards: two shows ran and one of them was rewarded.
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_WATCH_REWARDED_ADS, 0), 2);
}

// Once a show has been handed to the SDK, it blocks other shows and outlives a forced reset; it
// ends with an event from the SDK, here a display failure.
TEST_F(AdsShow, OneShowAtATimeAndACancelSparesASubmittedShow) {
  Started();
  auto ad = OnScreen();
  log.Clear();
  ads->ShowInterstitialAd();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ShowInterstitialAd skipped: another ad show is pending or active."));
  ads->ForceResetAdShowInProgress("leaving");
  EXPECT_TRUE(ads->IsShowAdInProgress()) << "the presentation on screen goes on";
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "Preserving native ad presentation: RewardedVideoDefault"));
  // A preload while the ad is on screen is deferred without an SDK call.
  const std::size_t loads = sdk.LoadsOf(Default().adUnitId);
  Default().RequestAd();
  Frame();
  EXPECT_EQ(sdk.LoadsOf(Default().adUnitId), loads);
  // A show failure ends it, with the SDK's code.
  FromSdk([ad] { ad->FireShowFailed(platform::AdLoadError{1, "Invalid request."}); });
  EXPECT_FALSE(ads->IsShowAdInProgress());
  EXPECT_TRUE(Default().WasDisplayFailureReceived());
  EXPECT_EQ(ads->LastFailureCode(), 1);
  EXPECT_TRUE(ad->IsDestroyed());
}

// Covers three ends of a show that is accepted in the background: shown on return, failed after
// too long a wait, and cancelled before it was handed over.
TEST_F(AdsShow, APendingShowWaitsForTheForegroundAndACancelInvalidatesIt) {
  Started();
  auto ad = LoadedRewarded();
  rt.SendPause(true);
  ads->ShowRewardedVideo();
  for (int i = 0; i < 64 * 5; ++i) Frame();
  EXPECT_EQ(ad->Shows(), 0u) << "no show in the background";
  rt.SendPause(false);
  Frame();
  EXPECT_EQ(ad->Shows(), 1u);
  // Closed without a reward, so the handler first waits its two seconds; the frames that follow
  // have to outlast them before the next show can begin.
  FromSdk([ad] { ad->FireClosed(); });
  for (int i = 0; i < 64 * 3; ++i) Frame();
  ASSERT_FALSE(ads->IsShowAdInProgress());

  // Background for more than the time-out: the show fails.
  auto second = LoadedRewarded();
  rt.SendPause(true);
  ads->ShowRewardedVideo();
  for (int i = 0; i < 64 * 11; ++i) Frame();
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "ShowAd - Foreground wait timed out: RewardedVideoDefault"));
  EXPECT_TRUE(Default().failureReceived);
  EXPECT_FALSE(ads->IsShowAdInProgress());
  rt.SendPause(false);

  // Cancelled before submission: the routine changes nothing afterwards.
  ads->ResetFailureReceived();
  rt.SendPause(true);
  ads->ShowRewardedVideo();
  // Cancelled while still waiting for the foreground, so unlike an ad on screen this show ends
  // immediately.
  ads->ForceResetAdShowInProgress("menu closed");
  EXPECT_FALSE(ads->IsShowAdInProgress());
  rt.SendPause(false);
  for (int i = 0; i < 64 * 2; ++i) Frame();
  // Coming back to the foreground must not revive the cancelled show, and the cancel must not be
  // reported as a failure either.
  EXPECT_EQ(second->Shows(), 0u);
  EXPECT_FALSE(Default().failureReceived);
}

}  // namespace
}  // namespace game

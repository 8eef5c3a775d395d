/*
 * Brings the ad network up in stages and then routes load and show requests to three handlers.
 * InitializeAdmob needs consent and a settled age decision; it builds the handlers, starts the
 * SDK, and the completion posted to the main thread sets the initialized flag and loads the first
 * ads. Until that flag is set, the two "if not loaded" requests only try the start again. Update
 * asks for consent information in the background with growing pauses. Work that runs later looks
 * the manager up again instead of keeping a pointer to it, so it does nothing once the singleton
 * is gone.
 */
#include "online/monetization/AdManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/AdMobUtility.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/AgeAssurance.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/ConsentService.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

RemoteConfigManager& Remote() { return RemoteConfigManager::Instance(); }

}  // namespace

void AdManager::InitializeSingleton() {
  if (!umpConsentScript) umpConsentScript = std::make_unique<UMPConsentScript>();
  lastAdWatchTime = AD_NOT_WATCHED_TIME;
  if (!CustomConstants::ENABLE_ADS) {
    CustomUtils::LogImportantProgramPhase("Skipped initialization of ad manager. Ads not enabled.");
    return;
  }
  // Consent information is requested early only when the platform form is in use and neither
  // consent nor a loaded form is there yet.
  if (!IsConsentLoaded() && Remote().GetUMPGDPRRequestEnabled() && !umpConsentScript->IsConsentFormLoaded()) {
    umpConsentScript->UpdateConsentInfo();
  }
  // Dropping an earlier subscription first keeps a repeated initialization from leaving two
  // callbacks registered. Zero means not subscribed.
  if (ageSubscription_ != 0) AgeAssurance::RemoveOnChanged(ageSubscription_);
  ageSubscription_ = AgeAssurance::AddOnChanged([] {
    if (AdManager* self = AdManager::InstanceIfSet()) self->HandleAgeAssuranceChanged();
  });
  // Called after subscribing, so a change announced during this call already reaches the manager.
  AgeAssurance::Begin();
}

void AdManager::OnDestroy() {
  if (ageSubscription_ != 0) AgeAssurance::RemoveOnChanged(ageSubscription_);
  ageSubscription_ = 0;
  Singleton<AdManager>::OnDestroy();
}

// Which source counts depends on the remote switch: the platform's consent service when it is on,
// the game's own stored choice when it is off. For the stored choice the key's presence is enough;
// its value is not read, so a refusal counts as an answer too.
bool AdManager::IsConsentLoaded() const {
  if (!CustomConstants::ENABLE_ADS) return false;
  if (Remote().GetUMPGDPRRequestEnabled()) return platform::ConsentService::Get().CanRequestAds();
  return GamePrefs::HasKey(GamePrefKey::PERSONALIZED_ADS);
}

// Consent alone does not open the gate; the age decision must be settled as well. The call to
// Begin makes this more than a plain query.
bool AdManager::IsAdGateOpen() const {
  AgeAssurance::Begin();
  return IsConsentLoaded() && AgeAssurance::IsResolved();
}

// True for less than 30 unscaled seconds after a start. With a start at 100, a call at 129 still
// waits, while one at 130 may start again. Unscaled time keeps the limit independent of the game's
// time scale.
bool AdManager::StartPending() const {
  return initStarted && engine::Time::unscaledTime() - initStartedAt < INIT_START_TIMEOUT_SECONDS;
}

// Takes one step per call, depending on what is known. With consent it starts the SDK; without it,
// and with the remote switch on, it shows a loaded form if one is required, or else asks for
// consent information. It does not wait for the outcome, so callers have to call again to get
// further.
void AdManager::InitializeAdmob() {
  if (!CustomConstants::ENABLE_ADS) {
    initialized = false;
    return;
  }
  try {
    if (!umpConsentScript) umpConsentScript = std::make_unique<UMPConsentScript>();
    if (IsConsentLoaded()) {
      // Returning here once initialized also protects the handlers: going on would rebuild them
      // and lose their loaded ads.
      if (initialized || !IsAdGateOpen()) return;
      if (StartPending()) {
        engine::Log::Info("InitializeAdmob start pending, waiting");
        return;
      }
      // Marked before any SDK call, so that a call arriving while the completion is outstanding is
      // turned away by StartPending.
      initStarted = true;
      initStartedAt = engine::Time::unscaledTime();
      try {
        CustomUtils::LogImportantProgramPhase("InitializeAdmob start");
        platform::IAdNetworkSdk& sdk = platform::AdNetworkSdk::Get();
        sdk.SetiOSAppPauseOnBackground(true);
        // Must come before SetAdUnitIdAndConfiguration, which reads deviceId to choose between the
        // test device and the test units.
        deviceId = AdMobUtility::GetTestDeviceId();
        // Handlers and request configuration are set up before the SDK starts, because the
        // completion handler requests ads through them.
        SetAdUnitIdAndConfiguration();
        if (!Remote().GetAdMediationEnabled()) {
          engine::Log::Info("Disabling ad mediation");
          // Has to precede Initialize, as it changes what that start brings up.
          sdk.DisableMediationInitialization();
        }
        sdk.Initialize([](const platform::AdInitializationStatus& status) {
          // The completion is moved to the main thread, where the handlers are used. The status is
          // captured by value because the reference is only good during the callback.
          engine::MainThread::Post([status] {
            if (AdManager* self = AdManager::InstanceIfSet()) self->HandleInitCompleteAction(status);
          });
        });
        CustomUtils::LogImportantProgramPhase("InitializeAdmob end");
      } catch (const std::exception& e) {
        engine::Log::Warning(e.what());
        engine::Log::Warning("AdMob initilaized failed.");
        initStarted = false;  // nothing will complete this start
      }
      return;
    }
    // With the remote switch off the menu's own dialog asks; the platform's form stays unshown.
    if (!Remote().GetUMPGDPRRequestEnabled()) return;
    if (umpConsentScript->IsConsentFormLoaded()) {
      if (umpConsentScript->IsConsentFormRequired()) {
        CustomUtils::LogImportantProgramPhase("InitializeAdmob ShowConsentForm called");
        umpConsentScript->ShowConsentFormIfRequired();
      }
    } else {
      CustomUtils::LogImportantProgramPhase("InitializeAdmob consent update called");
      umpConsentScript->UpdateConsentInfo();
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    CustomUtils::LogImportantProgramPhase("AdMob initilaized failed.");
    initialized = false;
  }
}

// Ends the pending start whether or not it succeeded. Without a status or a ready adapter,
// initialized keeps its value, and the next request may start again without waiting for the
// time-out.
void AdManager::HandleInitCompleteAction(const platform::AdInitializationStatus& status) {
  CustomUtils::LogImportantProgramPhase("AdManager Initialization complete start.");
  if (status) {
    for (const auto& [network, adapter] : *status) {
      // Entries lacking a name or description are passed over before the ready test, so they
      // cannot mark the SDK as initialized.
      if (network.empty() || adapter.description.empty()) continue;
      engine::Log::Info("Network: " + network + " Adapter: " + adapter.description +
                        " initialized: " + TrueFalse(adapter.ready));
      if (adapter.ready) {
        initialized = true;
        // One ready adapter is enough; the remaining ones are neither examined nor logged.
        break;
      }
    }
  }
  // A ready start loads what is missing at once, so the first offer finds an ad; each
  // handler's own request still applies its tests (No Ads owned, restriction, in flight).
  if (initialized && IsConsentLoaded()) {
    // A missing handler also leads into the request method, which checks for null itself. The
    // default handler is called directly and is therefore tested here.
    if (!rewardedVideoAdHandlerHighFloor || !rewardedVideoAdHandlerHighFloor->IsLoadedAd()) {
      RequestRewardedVideoHighFloor();
    }
    if (rewardedVideoAdHandlerDefault && !rewardedVideoAdHandlerDefault->IsLoadedAd()) {
      rewardedVideoAdHandlerDefault->RequestAd();
    }
    if (!interstitialAdHandler || !interstitialAdHandler->IsLoadedAd()) RequestInterstitialAd();
  }
  initStarted = false;
  CustomUtils::LogImportantProgramPhase("AdManager Initialization complete end");
}

// Replaces all three handlers, so ads held by the previous ones are gone afterwards. Ids are
// settled first, since each handler receives its id when constructed.
void AdManager::SetAdUnitIdAndConfiguration() {
  try {
    const bool real = Remote().GetRealAdUnitIdEnabled();
    engine::Log::Info(std::string("Initializing AdMob with REAL_AD_UNIT_ID: ") + TrueFalse(real));
    // The two rewarded handlers share one test id; there is no separate high-floor test unit.
    auto useTestIds = [this] {
      adUnitIdDefault = CustomUtils::DecodeFromBase64(TEST__ANDROID_REWARDED_UNIT_ID);
      adUnitIdHighFloor = adUnitIdDefault;
      adUnitIdInterstitial = CustomUtils::DecodeFromBase64(TEST__ANDROID_INTERSTITIAL_UNIT_ID);
      engine::Log::Info("using TEST ad unit Id Default: " + adUnitIdDefault);
      engine::Log::Info("using TEST ad unit Id High Floor: " + adUnitIdHighFloor);
      engine::Log::Info("using TEST interstitial ad unit Id Medium Floor: " + adUnitIdInterstitial);
    };
    if (real) {
      engine::Log::Info("using production ads");
      adUnitIdDefault = CustomUtils::DecodeFromBase64(PRODUCTION__ANDROID_REWARDED_UNIT_ID_DEFAULT);
      adUnitIdHighFloor = CustomUtils::DecodeFromBase64(PRODUCTION__ANDROID_REWARDED_UNIT_ID_HIGH_FLOOR);
      adUnitIdInterstitial = CustomUtils::DecodeFromBase64(PRODUCTION__ANDROID_INTERSTITIAL_UNIT_ID_BOOSTER);
    } else {
      useTestIds();
    }
    if (Remote().GetAdRequestTestDeviceIdEnabled()) {
      testDeviceId = deviceId;
      // Overrides the choice made above: with test devices requested but no id for this one, even
      // production ids are replaced by test units.
      if (testDeviceId.empty()) {
        engine::Log::Info("No test device id, using test rewarded ad unit instead");
        useTestIds();
      }
    }
    rewardedVideoAdHandlerDefault =
        std::make_unique<AdmobRewardedAdHandler>(*this, adUnitIdDefault, REWARDED_AD_DEFAULT_NAME, -1.0f);
    rewardedVideoAdHandlerHighFloor = std::make_unique<AdmobRewardedAdHandler>(
        *this, adUnitIdHighFloor, REWARDED_AD_HIGH_FLOOR_NAME, REQUEST_TIME_RESTRICTION_REWARDED_HIGH_FLOOR);
    interstitialAdHandler = std::make_unique<AdmobInterstitialAdHandler>(
        *this, adUnitIdInterstitial, INTERSTITIAL_AD_DEFAULT_NAME, REQUEST_TIME_RESTRICTION_INTERSTITIAL);
    if (!testDeviceId.empty()) {
      engine::Log::Info("Adding test device id to mobile configuration: " + testDeviceId);
      // The list is kept in a member because ApplyRequestConfiguration sends it again whenever the
      // player's age decision changes.
      requestConfigurationTestDeviceIds = {"SIMULATOR", testDeviceId};
    } else {
      engine::Log::Info("Setting mobile configuration");
      requestConfigurationTestDeviceIds.clear();
    }
    // Set before the call, so a later age change applies the configuration again even if this
    // attempt throws inside.
    requestConfigurationApplied = true;
    ApplyRequestConfiguration();
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    engine::Log::Warning("Loading of ad unit id failed.");
  }
}

// Builds the whole configuration anew from the current age state. A child gets rating G, a
// restricted player who is not a child gets T, and for others the rating is left unset. The child
// test comes first, so a player who is both gets the stricter G. Exceptions end here and are only
// logged.
void AdManager::ApplyRequestConfiguration() {
  try {
    const bool child = AgeAssurance::IsChild();
    const bool restricted = AgeAssurance::IsRestricted();
    platform::AdRequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = child;
    configuration.tagForUnderAgeOfConsent = restricted;
    if (child) configuration.maxAdContentRating = platform::MaxAdContentRating::G;
    else if (restricted) configuration.maxAdContentRating = platform::MaxAdContentRating::T;
    configuration.testDeviceIds = requestConfigurationTestDeviceIds;
    platform::AdNetworkSdk::Get().SetRequestConfiguration(configuration);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ApplyRequestConfiguration failed: ") + e.what());
  }
}

// Before the first configuration there is nothing to refresh; the coming start reads the current
// age state itself.
void AdManager::HandleAgeAssuranceChanged() {
  if (requestConfigurationApplied) ApplyRequestConfiguration();
}

AdsProviderCredentials AdManager::GetEffectiveAdmobCredentials() const {
  return AdsProviderCredentials("", "", adUnitIdDefault, "", adUnitIdInterstitial, "");
}

// Active gives the ids now in use, which may be test ids even with the production switch on.
// Production leaves the switch and shares the final return with any value outside the enum. The
// rewarded id there is the default one, not the high-floor one.
AdsProviderCredentials AdManager::GetAdmobCredentialsBySet(AdsCredentialSet set) const {
  switch (set) {
    case AdsCredentialSet::Test:
      return AdsProviderCredentials("", "", CustomUtils::DecodeFromBase64(TEST__ANDROID_REWARDED_UNIT_ID),
                                    CustomUtils::DecodeFromBase64(TEST__IOS_REWARDED_UNIT_ID),
                                    CustomUtils::DecodeFromBase64(TEST__ANDROID_INTERSTITIAL_UNIT_ID),
                                    CustomUtils::DecodeFromBase64(TEST__IOS_INTERSTITIAL_UNIT_ID));
    case AdsCredentialSet::Active: return GetEffectiveAdmobCredentials();
    case AdsCredentialSet::Production: break;
  }
  return AdsProviderCredentials("", "", CustomUtils::DecodeFromBase64(PRODUCTION__ANDROID_REWARDED_UNIT_ID_DEFAULT),
                                CustomUtils::DecodeFromBase64(PRODUCTION__IOS_REWARDED_UNIT_ID_DEFAULT),
                                CustomUtils::DecodeFromBase64(PRODUCTION__ANDROID_INTERSTITIAL_UNIT_ID_BOOSTER),
                                CustomUtils::DecodeFromBase64(PRODUCTION__IOS_INTERSTITIAL_UNIT_ID_BOOSTER));
}

}  // namespace game

namespace game {

// Reads everything afresh on each call, so a purchase or a remote change counts at the next
// request. Purchases are disregarded for development accounts, but owning "No Ads" is not. If the
// purchase manager is not set, both purchase facts are false.
InterstitialPolicy::Context InterstitialPolicy::BuildContext() {
  Context ctx;
  ctx.BoughtAnything = InAppPurchaseManager::IsInstanceSet() && InAppPurchaseManager::BoughtAnything() &&
                       !CustomPlatformUtils::IsDevelopmentOrMyAccount();
  ctx.HasNoAdsProduct = InAppPurchaseManager::IsInstanceSet() &&
                        InAppPurchaseManager::Instance().IsOwnedProduct("No Ads", GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS);
  ctx.AdLoadedEver = GamePrefs::LoadBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, false);
  ctx.ForcedAds = Remote().GetInterstitialForced();
  ctx.BoosterActivated = GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, false);
  return ctx;
}

// The policy alone decides; the tests after it only log reasons, and several may be logged for one
// refusal. For example, a player with no purchases and the booster active is still refused until
// some ad has been loaded once.
bool AdManager::IsInterstitialAdRequestAllowed() const {
  const bool providerAllowed = interstitialAdHandler && interstitialAdHandler->allowAdRequests;
  const InterstitialPolicy::Context ctx = InterstitialPolicy::BuildContext();
  if (InterstitialPolicy::IsAllowed(ctx, providerAllowed)) return true;
  if (!providerAllowed) {
    engine::Log::Info(
        std::string("Interstitial Ad Request not allowed: Handler is null or request not allowed. handler not null?: ") +
        TrueFalse(interstitialAdHandler != nullptr));
  }
  if (ctx.BoughtAnything) engine::Log::Info("Interstitial Ad Request not allowed: User has made purchases.");
  if (ctx.HasNoAdsProduct) {
    engine::Log::Info(std::string("Interstitial Ad Request not allowed: User owns 'No Ads' product. noAdsOwnedCache: ") +
                      TrueFalse(GamePrefs::LoadBool(GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, false)));
  }
  if (!ctx.AdLoadedEver) engine::Log::Info("Interstitial Ad Request not allowed: No ad has ever been loaded.");
  if (!ctx.BoosterActivated && !ctx.ForcedAds) {
    engine::Log::Info("Interstitial Ad Request not allowed: Neither booster activated nor interstitial forced by config.");
  }
  return false;
}

// The result tells whether a handler was there to take the setting, not whether loading is
// allowed. The setting lives in the handler and is not carried over when the handlers are rebuilt.
bool AdManager::SetIntestitialAdLoaidingAllowed(bool allow) {
  if (!interstitialAdHandler) {
    engine::Log::Info("SetIntestitialAdLoaidingAllowed handler null");
    return false;
  }
  engine::Log::Info(std::string("SetIntestitialAdLoaidingAllowed: ") + TrueFalse(allow));
  interstitialAdHandler->allowAdRequests = allow;
  return true;
}

// The build constant can only switch it off. While remote configuration is absent or not yet
// initialized the answer is true; after that the remote value decides.
bool AdManager::IsHighFloorEnabled() {
  if (!CustomConstants::DEFAULT_REWARDED_AD_HIGH_FLOOR_ENABLED) return false;
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  return !(remote && remote->initialized) || remote->GetRewardedAdHighFloorEnabled();
}

// Binds as (enabled and high floor loaded) ? true : default loaded. A loaded high-floor ad is thus
// not counted while that floor is disabled, matching what ShowRewardedVideo would show.
bool AdManager::IsLoadedRewardedVideo() const {
  return IsHighFloorEnabled() && IsLoadedRewardedVideoHighFloor() ? true : IsLoadedRewardedVideoDefault();
}

// Empty before the first configuration. The pointers are borrowed from the unique_ptr members and
// dangle once the handlers are rebuilt, so use them at once and do not store them.
std::vector<AbstractAdmobAdHandler*> AdManager::Handlers() const {
  std::vector<AbstractAdmobAdHandler*> all;
  for (AbstractAdmobAdHandler* h : {static_cast<AbstractAdmobAdHandler*>(rewardedVideoAdHandlerDefault.get()),
                                    static_cast<AbstractAdmobAdHandler*>(rewardedVideoAdHandlerHighFloor.get()),
                                    static_cast<AbstractAdmobAdHandler*>(interstitialAdHandler.get())}) {
    if (h) all.push_back(h);
  }
  return all;
}

bool AdManager::IsShowAdInProgress() const {
  for (const AbstractAdmobAdHandler* h : Handlers()) {
    if (h->showAdInProgress) return true;
  }
  return false;
}

// One show of any format blocks another. The high-floor ad goes first and the default is the
// fallback; if neither is loaded, nothing happens and nothing is logged.
void AdManager::ShowRewardedVideo() {
  if (IsShowAdInProgress()) {
    engine::Log::Info("ShowRewardedVideo skipped: another ad show is pending or active.");
    return;
  }
  if (IsHighFloorEnabled() && IsLoadedRewardedVideoHighFloor()) {
    rewardedVideoAdHandlerHighFloor->ShowAd();
  } else if (IsLoadedRewardedVideoDefault()) {
    rewardedVideoAdHandlerDefault->ShowAd();
  }
}

void AdManager::ShowInterstitialAd() {
  if (IsShowAdInProgress()) {
    engine::Log::Info("ShowInterstitialAd skipped: another ad show is pending or active.");
    return;
  }
  if (IsLoadedInterstitialAd()) interstitialAdHandler->ShowAd();
}

// Reaches every existing handler, not just one with a show in progress.
void AdManager::ForceResetAdShowInProgress(const std::string& reason) {
  engine::Log::Info("ForceResetAdShowInProgress: " + reason);
  for (AbstractAdmobAdHandler* h : Handlers()) h->CancelPendingShow(reason);
}

// Tests before waiting, so in the foreground the action runs without losing a frame. It also runs
// if the manager disappears, so the action must not assume that the manager exists. Taking the
// function by value keeps it alive in the coroutine across frames.
engine::Routine AdManager::WaitForForegroundThenExecute(std::function<void()> action) {
  while (true) {
    AdManager* self = AdManager::InstanceIfSet();
    if (!self || self->isAppInForeground) break;
    co_await engine::NextFrame();
  }
  if (action) action();
}

// The two flags are independent: a rewarded call leaves the any-ad flag alone. Both are mirrored
// to the facade when there is one.
void AdManager::MarkAdSeen(bool rewarded) {
  MultiAdManager* facade = MultiAdManager::InstanceIfSet();
  if (rewarded) {
    seenRewardedLastFloor = true;
    if (facade) facade->seenRewardedLastFloor = true;
  } else {
    seenAnyAdLastFloor = true;
    if (facade) facade->seenAnyAdLastFloor = true;
  }
}

// Takes a pointer to a member flag, so one body serves all the "was received" queries. The
// interstitial is left out, whereas ClearOnAll does reset its flag.
bool AdManager::AnyRewarded(bool AbstractAdmobAdHandler::*flag) const {
  return (rewardedVideoAdHandlerHighFloor && (*rewardedVideoAdHandlerHighFloor).*flag) ||
         (rewardedVideoAdHandlerDefault && (*rewardedVideoAdHandlerDefault).*flag);
}

void AdManager::ClearOnAll(bool AbstractAdmobAdHandler::*flag) {
  for (AbstractAdmobAdHandler* h : Handlers()) h->*flag = false;
}

void AdManager::ResetRewardReceived() {
  if (rewardedVideoAdHandlerDefault) rewardedVideoAdHandlerDefault->rewardReceived = false;
  if (rewardedVideoAdHandlerHighFloor) rewardedVideoAdHandlerHighFloor->rewardReceived = false;
}

// -1 stands for no failure. With high floor at -1 and default at 3 the result is 3; the
// interstitial's code is used only when both rewarded handlers are missing or at -1.
int AdManager::LastFailureCode() const {
  for (const AbstractAdmobAdHandler* h : {static_cast<const AbstractAdmobAdHandler*>(rewardedVideoAdHandlerHighFloor.get()),
                                          static_cast<const AbstractAdmobAdHandler*>(rewardedVideoAdHandlerDefault.get())}) {
    if (h && h->lastFailureErrorCode != -1) return h->lastFailureErrorCode;
  }
  return interstitialAdHandler ? interstitialAdHandler->lastFailureErrorCode : -1;
}

void AdManager::ResetLastFailureCode() {
  for (AbstractAdmobAdHandler* h : Handlers()) h->lastFailureErrorCode = -1;
}

// Compares unscaled seconds since the last ad with the remote minimum. With a minimum of 60 and
// the last ad at 100, the answer is false at 150 and true from 160. The first test handles the
// "not watched" marker, which is no real time.
bool AdManager::CanWatchAdInterstitialAgain() const {
  if (!SeenAnyAd()) {
    engine::Log::Info("CanWatchAdAgain true - not watched any ads yet");
    return true;
  }
  const int minimum = Remote().GetInterstitialMinTimeBetweenAds();
  const float now = engine::Time::unscaledTime();
  const float elapsed = now - lastAdWatchTime;
  const bool can = elapsed >= static_cast<float>(minimum);
  engine::Log::Info(engine::Format("CanWatchAdAgain: currentTime: {0}, lastAdWatchTime: {1}, timeSinceLastAd: {2}, CanWatch: {3}",
                                   now, lastAdWatchTime, elapsed, TrueFalse(can)));
  return can;
}

void AdManager::Update() {
  const float now = engine::Time::unscaledTime();
  if (now < nextConsentPrepareTime) return;
  // Set before the attempt, so a failure also waits the normal 5 seconds;
  // PrepareConsentInBackground may move it further out.
  nextConsentPrepareTime = now + CONSENT_PREPARE_INTERVAL;
  try {
    PrepareConsentInBackground();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("PrepareConsentInBackground failed: ") + e.what());
  }
}

// Keeps asking for consent information, backing off, while none has come.
void AdManager::PrepareConsentInBackground() {
  if (!CustomConstants::ENABLE_ADS || !isAppInForeground) return;
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  // Background requests hold back until the first ad start has been kicked off and the age is
  // settled. Losing either condition disarms, so the wait begins again.
  if (!remote || !remote->adInitKickDone || !AgeAssurance::IsResolved()) {
    consentPrepareArmed = false;
    return;
  }
  // The first pass that meets the conditions only arms; the request comes on a later pass, at
  // least 5 seconds on, leaving the regular start time to ask first.
  if (!consentPrepareArmed) {
    consentPrepareArmed = true;
    return;
  }
  if (!remote->GetUMPGDPRRequestEnabled()) return;
  if (umpConsentScript && !umpConsentScript->showFormInProgress && !umpConsentScript->IsConsentFormLoaded() &&
      CustomUtils::IsOnline() && !IsConsentLoaded()) {
    // Waits grow 5, 10, 20, 40 and then stay at 60, as 5 * 16 = 80 is cut by the maximum. Limiting
    // the exponent to 4 keeps the shift in range however many attempts are made.
    const int attempts = consentPrepareAttempts++;
    const float wait = std::min(CONSENT_PREPARE_INTERVAL * static_cast<float>(1 << std::min(attempts, 4)),
                                CONSENT_PREPARE_MAX_INTERVAL);
    nextConsentPrepareTime = engine::Time::unscaledTime() + wait;
    umpConsentScript->UpdateConsentInfo();
  } else {
    // Any pass with nothing to ask, including one made offline or with a form on screen, resets
    // the pauses, so the next series starts at 5 seconds.
    consentPrepareAttempts = 0;
  }
}

// A failed connectivity check counts as offline, which makes the request methods give up quietly.
bool AdManager::IsOnline() const {
  try {
    const bool online = CustomUtils::IsOnline();
    engine::Log::Info(std::string("AdMob isOnline: ") + TrueFalse(online));
    return online;
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    return false;
  }
}

// Requests are handed to the next frame, as the SDK's dispatcher does; a handler replaced
// meanwhile is not reached.
namespace {

void PostRequest(void (AdManager::*request)()) {
  engine::MainThread::Post([request] {
    if (AdManager* self = AdManager::InstanceIfSet()) (self->*request)();
  });
}

}  // namespace

// Any usable rewarded ad is enough here, and only the default handler is asked for a new one.
// Before initialization the call goes into the start instead, whose completion loads the ads.
void AdManager::RequestRewardedVideoIfNotLoaded() {
  if (!IsOnline()) return;
  if (!initialized) {
    InitializeAdmob();
    return;
  }
  if (!IsLoadedRewardedVideo() && IsAdGateOpen()) PostRequest(&AdManager::RequestRewardedVideoDefault);
}

void AdManager::RequestAllAdsIfNotLoaded() {
  if (!IsOnline()) return;
  if (!initialized) {
    InitializeAdmob();
    return;
  }
  if (!IsAdGateOpen()) return;
  // Unlike the method above, each handler is judged by itself: a loaded high-floor ad does not
  // stop the default from loading.
  const bool highFloorLoaded = IsLoadedRewardedVideoHighFloor();
  const bool defaultLoaded = IsLoadedRewardedVideoDefault();
  if (!highFloorLoaded) PostRequest(&AdManager::RequestRewardedVideoHighFloor);
  if (!defaultLoaded) PostRequest(&AdManager::RequestRewardedVideoDefault);
  if (!IsLoadedInterstitialAd()) PostRequest(&AdManager::RequestInterstitialAd);
}

void AdManager::RequestRewardedVideoDefault() {
  if (rewardedVideoAdHandlerDefault) rewardedVideoAdHandlerDefault->RequestAd();
}

// At 20 unsuccessful loads the handler's own switch is turned off, so it stays off until something
// sets it again or the handler is rebuilt. At 19 a request still goes out if the build constant,
// that switch and, once initialized, remote configuration all allow it.
void AdManager::RequestRewardedVideoHighFloor() {
  bool allowed = CustomConstants::DEFAULT_REWARDED_AD_HIGH_FLOOR_ENABLED;
  AbstractAdmobAdHandler* handler = rewardedVideoAdHandlerHighFloor.get();
  if (handler) {
    if (handler->unsuccessfulLoadAdCount < UNSUCCESSFUL_AD_LOAD_HIGH_FLOOR_LIMIT) {
      allowed = allowed && handler->allowAdRequests;
    } else {
      engine::Log::Info("Disabling HighFloor ads... default not lodaed and we are above high floor limit");
      handler->allowAdRequests = false;
      allowed = false;
    }
  }
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  if (remote && remote->initialized) allowed = allowed && remote->GetRewardedAdHighFloorEnabled();
  if (allowed && handler) handler->RequestAd();
}

// The policy is checked when the posted request runs, so a purchase made in between still stops
// the load.
void AdManager::RequestInterstitialAd() {
  if (interstitialAdHandler && IsInterstitialAdRequestAllowed()) interstitialAdHandler->RequestAd();
}

}  // namespace game

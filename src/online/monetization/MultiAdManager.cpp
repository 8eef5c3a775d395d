/*
 * Routes the game's ad calls to one of two networks, the first behind AdManager and the second
 * behind LevelPlayProvider, and holds the session to the one it settled on. Initialization,
 * requests and shows pass through Demand, which applies the refusals, picks the provider and locks
 * it; most status queries and resets ask GetActiveProvider and take the same fork without those
 * refusals. Until the remote configuration is ready, demands are put off, and after a long enough
 * wait online the second network is used instead. AdManager may be absent, so code that needs it
 * checks for null and has its own answer for that case. A few optional fields, once set, replace
 * the networks' answers.
 */
#include "online/monetization/MultiAdManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/AdmobProvider.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/LevelPlayProvider.h"
#include "online/services/AgeAssurance.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/ConsentService.h"
#include "types/CustomConstants.h"
#include "ui/screens/ScreenSeams.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

const char* const kPrefix = "[MultiAdManager] ";

void Info(const std::string& text) { engine::Log::Info(kPrefix + text); }

// May be null, so each caller chooses what a missing manager means: "no" for a loaded ad, but
// "yes" for being in the foreground.
AdManager* Admob() { return AdManager::InstanceIfSet(); }

// The game screens' view of the ads, answered by the facade while it exists.
class FacadeScreenAds : public ScreenAds {
 public:
  // The view keeps no pointer to the facade and looks it up on every call, so it may outlive the
  // facade: the yes/no answers that depend on it then turn false and the requests do nothing.
  bool Exists() const override { return Facade() != nullptr; }
  bool IsOnline() const override { return Facade() && Facade()->IsOnline(); }
  bool IsInitialized() const override { return Facade() && Facade()->initialized(); }
  bool IsLoadedRewardedVideo() const override { return Facade() && Facade()->IsLoadedRewardedVideo(); }
  bool WasRequestedRewardedAd() const override { return Facade() && Facade()->WasRequestedRewardedAd(); }
  bool IsConsentLoaded() const override { return Facade() && Facade()->IsConsentLoaded(); }
  // Goes straight to the consent service, so this answer does not depend on the facade or on
  // AdManager.
  bool ConsentNotRequired() const override {
    return platform::ConsentService::Get().Status() == platform::ConsentStatus::NotRequired;
  }
  // Read from AdManager, not from the facade; 0 is also what a caller gets while there is no
  // manager.
  int EeaRegionStatus() const override {
    const AdManager* admob = Admob();
    return admob ? admob->eeaRegionStatus : 0;
  }
  void RequestAllAdsIfNotLoaded() override {
    if (MultiAdManager* ads = Facade()) ads->RequestAllAdsIfNotLoaded();
  }
  void RequestRewardedVideoDefault() override {
    if (MultiAdManager* ads = Facade()) ads->RequestRewardedVideoDefault();
  }

 private:
  static MultiAdManager* Facade() { return MultiAdManager::InstanceIfSet(); }
};

std::string OneDecimal(float value) { return engine::Format("{0:0.0}", value); }

}  // namespace

// Constructor and destructor are defined here, where both provider types are complete; a
// unique_ptr cannot destroy a type that is only declared.
MultiAdManager::MultiAdManager() = default;
MultiAdManager::~MultiAdManager() = default;

// The providers come first, then the screens' view, which replaces whatever view ScreenSeams held
// before.
void MultiAdManager::InitializeSingleton() {
  EnsureProviders();
  ScreenSeams::Get().ads = std::make_unique<FacadeScreenAds>();
}

// Creates each provider on first need and never replaces one that exists, so the raw pointer in
// lockedProvider and those handed to callers stay valid as long as the providers live. It is const
// because queries call it too, before or after InitializeSingleton.
void MultiAdManager::EnsureProviders() const {
  if (!admobProvider) admobProvider = std::make_unique<AdmobProvider>();
  if (!levelPlayProvider) {
    // Both callbacks are static functions, so the provider holds no pointer back to this object.
    levelPlayProvider = std::make_unique<LevelPlayProvider>(&MultiAdManager::GetLevelPlayConsentGrantedOrNull,
                                                            &MultiAdManager::ShouldEnableLevelPlayTestSuite);
  }
}

// Undecided until the ad gate opens; then granted unless the player is age-restricted.
std::optional<bool> MultiAdManager::GetLevelPlayConsentGrantedOrNull() {
  const AdManager* admob = Admob();
  // A missing manager counts as undecided, just like a closed gate. Empty and false must stay
  // distinct: empty means no decision yet, false means the decision is made and consent is not
  // granted.
  if (!admob || !admob->IsAdGateOpen()) return std::nullopt;
  return !AgeAssurance::IsRestricted();
}

bool MultiAdManager::ShouldEnableLevelPlayTestSuite() { return false; }

void MultiAdManager::LaunchLevelPlayTestSuite() {
  EnsureProviders();
  levelPlayProvider->LaunchTestSuite();
}

// Null until EnsureProviders has run. Callers compare it with the routed provider to tell the
// networks apart, after a call that has already created both.
IAdsProvider* MultiAdManager::AdmobProviderBase() const { return admobProvider.get(); }

// ---- Refusals ----

bool MultiAdManager::AreAdsGloballyDisabled() {
  // No store yet, or a store that throws, counts as "No Ads not owned", so ads stay enabled in
  // both cases.
  try {
    InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet();
    return store && store->IsOwnedProduct("No Ads", GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, false);
  } catch (const std::exception&) {
    return false;
  }
}

void MultiAdManager::LogRefused(const std::string& operation, const std::string& reason) {
  Info("Refused " + operation + ": " + reason);
}

// A missing manager is treated the same as one that has not finished initializing.
bool MultiAdManager::IsRemoteConfigReady() {
  const RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  return remote && remote->initialized;
}

// The flag stays set once raised; the fallback ends because the configuration becomes ready, at
// which point this turns false by itself.
bool MultiAdManager::IsRemoteConfigFallbackActive() const {
  return remoteConfigFallbackToLevelPlayActive && !IsRemoteConfigReady();
}

// True when there is neither a ready configuration nor an active fallback. Unlike
// ShouldDeferAdsForDemand it changes nothing, so queries can call it without starting the wait or
// nudging the configuration.
bool MultiAdManager::ShouldDeferAds() const { return !IsRemoteConfigReady() && !IsRemoteConfigFallbackActive(); }

// Decides whether a demand has to wait for the remote configuration, and also drives the fallback.
// No timer runs: the wait is measured when a demand arrives, so the fallback starts with the first
// online demand after the delay has passed, not at the moment it passes.
bool MultiAdManager::ShouldDeferAdsForDemand(const std::string& source) {
  if (IsRemoteConfigReady()) return false;
  const float now = engine::Time::unscaledTime();
  if (CustomUtils::IsOnline()) {
    // A negative value means no wait is being counted. If the first online demand comes at 40.0 s,
    // 40.0 is stored; a demand at 47.5 s leaves it alone and gets an elapsed time of 7.5 s.
    if (firstAdDemandRealtime < 0.0f) firstAdDemandRealtime = now;
    NudgeRemoteConfigRetry(source);
    const float elapsed = now - firstAdDemandRealtime;
    // The fallback must be active before false is returned, because LockProviderIfUnset asks
    // ShouldDeferAds again and would otherwise refuse the lock.
    if (elapsed >= ADS_RC_FALLBACK_DELAY_SECONDS) {
      ActivateRemoteConfigFallback(source, elapsed);
      return false;
    }
    return true;
  }
  // Time offline starts the count again.
  firstAdDemandRealtime = -1.0f;
  NudgeRemoteConfigRetry(source);
  return true;
}

// The demand's name becomes part of the reason, as in ADS_RC_NOT_READY_ShowRewardedVideo, so the
// configuration manager is told which call was waiting.
void MultiAdManager::NudgeRemoteConfigRetry(const std::string& source) const {
  if (RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet()) {
    remote->EnsureInitializationRequestedNow("ADS_RC_NOT_READY_" + source);
  }
}

// May run again for later demands while the configuration is still missing; the flag is simply set
// again and the log line appears once.
void MultiAdManager::ActivateRemoteConfigFallback(const std::string& source, float elapsed) {
  remoteConfigFallbackToLevelPlayActive = true;
  if (remoteConfigFallbackLogged) return;
  remoteConfigFallbackLogged = true;
  Info("ADS_RC_FALLBACK route=ForcedLevelPlay reason=timeout source=" + source + " elapsedSec=" + OneDecimal(elapsed));
}

// ---- Routing and the session lock ----

IAdsProvider* MultiAdManager::DecideProviderFromRouting() const {
  EnsureProviders();
  // Comes before the routing mode, so an active fallback wins over whatever mode the configuration
  // manager would report.
  if (IsRemoteConfigFallbackActive()) return levelPlayProvider.get();
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  // With no configuration manager the second network is the default, the same choice the fallback
  // makes.
  const AdRoutingMode mode = remote ? remote->GetAdRoutingMode() : AdRoutingMode::ForcedLevelPlay;
  switch (mode) {
    case AdRoutingMode::ForcedAdmob: return admobProvider.get();
    case AdRoutingMode::ForcedLevelPlay: return levelPlayProvider.get();
    case AdRoutingMode::GeoBased: break;
  }
  // Reached for geographic routing: the country RU gets the second network and all others the
  // first.
  if (CustomPlatformUtils::IsBestEffortCountry("RU")) return levelPlayProvider.get();
  return admobProvider.get();
}

// The provider calls go to now: the locked one if there is one, else the one network that is up,
// else the routing rules. Although const, it can set the lock and write a log line, so even a
// plain query may settle the session's network.
IAdsProvider* MultiAdManager::GetActiveProvider() const {
  EnsureProviders();
  if (lockedProvider) {
    // The fallback locked the session before the configuration arrived. The lock is kept whatever
    // the configuration now says, so requests and shows do not get split between two networks;
    // this is logged once.
    if (remoteConfigFallbackToLevelPlayActive && IsRemoteConfigReady() && !remoteConfigReadyAfterFallbackLogged) {
      remoteConfigReadyAfterFallbackLogged = true;
      Info("RemoteConfig ready after ADS_RC_FALLBACK; keeping session ads provider locked to: " +
           lockedProvider->ProviderName());
    }
    return lockedProvider;
  }
  // Without a ready configuration the choice is provisional, so nothing is locked here and a later
  // call may get another answer.
  if (!IsRemoteConfigReady()) return DecideProviderFromRouting();
  const bool admobUp = admobProvider->IsInitialized();
  const bool levelPlayUp = levelPlayProvider->IsInitialized();
  // Exactly one network is up, so it is used and locked even if the routing rules name the other.
  // With both up, or neither, this tells nothing and the rules decide.
  if (admobUp != levelPlayUp) {
    IAdsProvider* up = admobUp ? static_cast<IAdsProvider*>(admobProvider.get())
                               : static_cast<IAdsProvider*>(levelPlayProvider.get());
    LockProviderIfUnset(up);
    return up;
  }
  return DecideProviderFromRouting();
}

// The first lock wins and later calls change nothing. This function never clears or moves a lock.
void MultiAdManager::LockProviderIfUnset(IAdsProvider* provider) const {
  if (!provider || lockedProvider) return;
  // Keeps a provisional choice from becoming final. A demand that got past ShouldDeferAdsForDemand
  // has a ready configuration or an active fallback, so it is not stopped here.
  if (ShouldDeferAds()) {
    Info("RemoteConfig not ready -> not locking provider yet");
    return;
  }
  lockedProvider = provider;
  Info("Session ads provider locked to: " + provider->ProviderName());
}

// The common gate for initialization, requests and shows. A null result means the demand was
// refused and logged, and the caller must do nothing more; otherwise the provider returned is the
// one to use.
IAdsProvider* MultiAdManager::Demand(const std::string& name, Operation operation, const std::string& placement) {
  EnsureProviders();
  // Checked first, so a second show leaves without starting the configuration wait, touching
  // lastShowPlacement or locking a provider.
  if (operation == Operation::Show && IsShowAdInProgress()) {
    Info("Refused " + name + ": another ad is pending or presented.");
    return nullptr;
  }
  if (AreAdsGloballyDisabled()) {
    LogRefused(name, "ads globally disabled");
    return nullptr;
  }
  if (ShouldDeferAdsForDemand(name)) {
    if (operation == Operation::Initialize) {
      Info("RemoteConfig NOT ready -> skipping InitializeAdmob now (RC will call it after fetch).");
    } else {
      Info("RC not ready -> skip " + name);
    }
    return nullptr;
  }
  // Comes after the deferral check, because the permission check also says no while ads are
  // deferred and the log would then give the wrong reason.
  if (operation == Operation::RequestInterstitial && !IsInterstitialAdRequestAllowed()) {
    LogRefused(name, "interstitial request not allowed");
    return nullptr;
  }
  // Stored after all refusals, so a refused show does not overwrite the placement of the ad
  // already on screen. An empty placement is kept as "unknown".
  if (operation == Operation::Show) lastShowPlacement = placement.empty() ? "unknown" : placement;
  IAdsProvider* provider = GetActiveProvider();
  LockProviderIfUnset(provider);
  return provider;
}

// ---- Demand operations ----

void MultiAdManager::InitializeAdmob() {
  ++initializeAdmobCalls;
  IAdsProvider* provider = Demand("InitializeAdmob", Operation::Initialize);
  if (!provider) return;
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  // Records the routing mode, not the provider chosen; the two can differ during the fallback or
  // when the session is locked to another network.
  adProviderStarts.push_back(static_cast<int>(remote ? remote->GetAdRoutingMode() : AdRoutingMode::ForcedLevelPlay));
  if (provider == AdmobProviderBase()) {
    if (AdManager* admob = Admob()) admob->InitializeAdmob();
    return;
  }
  // The consent flow goes first because the second network waits for the ad gate. If the gate is
  // still closed, this call ends without starting the network, and it takes a later call to get
  // past this point.
  EnsureConsentFlowOnly();
  AdManager* admob = Admob();
  if (!admob || !admob->IsAdGateOpen()) return;
  levelPlayInitStarted = true;
  levelPlayProvider->InitializeIfNeeded();
  levelPlayProvider->RequestAllAdsIfNotLoaded();
  levelPlayInitStarted = false;
}

// The second network still needs the consent information that the first one's consent form
// gathers.
void MultiAdManager::EnsureConsentFlowOnly() {
  try {
    AdManager* admob = Admob();
    if (!admob) return;
    if (!admob->umpConsentScript) admob->umpConsentScript = std::make_unique<UMPConsentScript>();
    if (admob->IsConsentLoaded()) return;
    RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
    if (remote && !remote->GetUMPGDPRRequestEnabled()) return;  // the menu's dialog asks instead
    UMPConsentScript& consent = *admob->umpConsentScript;
    if (consent.IsConsentFormLoaded()) {
      if (consent.IsConsentFormRequired()) consent.ShowConsentFormIfRequired();
    } else {
      consent.UpdateConsentInfo();
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string(kPrefix) + "EnsureConsentFlowOnly failed: " + e.what());
  }
}

void MultiAdManager::RequestRewardedVideoIfNotLoaded() {
  IAdsProvider* provider = Demand("RequestRewardedVideoIfNotLoaded", Operation::Request);
  if (!provider) return;
  // On the first network the call goes to AdManager rather than to the provider's handler, as in
  // the other requests and shows below.
  if (provider == AdmobProviderBase()) {
    if (AdManager* admob = Admob()) admob->RequestRewardedVideoIfNotLoaded();
  } else if (IAdHandler* h = RewardedOf(provider)) {
    h->RequestIfNotLoaded();
  }
}

void MultiAdManager::RequestAllAdsIfNotLoaded() {
  IAdsProvider* provider = Demand("RequestAllAdsIfNotLoaded", Operation::Request);
  if (!provider) return;
  if (provider == AdmobProviderBase()) {
    if (AdManager* admob = Admob()) admob->RequestAllAdsIfNotLoaded();
  } else {
    provider->RequestAllAdsIfNotLoaded();
  }
}

// On the second network this does the same as RequestRewardedVideoIfNotLoaded, as there is one
// rewarded handler to ask; on the first, AdManager has a separate call for each.
void MultiAdManager::RequestRewardedVideoDefault() {
  IAdsProvider* provider = Demand("RequestRewardedVideoDefault", Operation::Request);
  if (!provider) return;
  if (provider == AdmobProviderBase()) {
    if (AdManager* admob = Admob()) admob->RequestRewardedVideoDefault();
  } else if (IAdHandler* h = RewardedOf(provider)) {
    h->RequestIfNotLoaded();
  }
}

void MultiAdManager::RequestInterstitialAd() {
  // Has its own operation kind so that Demand also asks IsInterstitialAdRequestAllowed, which the
  // other requests skip.
  IAdsProvider* provider = Demand("RequestInterstitialAd", Operation::RequestInterstitial);
  if (!provider) return;
  if (provider == AdmobProviderBase()) {
    if (AdManager* admob = Admob()) admob->RequestInterstitialAd();
  } else if (IAdHandler* h = InterstitialOf(provider)) {
    h->RequestIfNotLoaded();
  }
}

void MultiAdManager::ShowRewardedVideo(const std::string& placement) {
  // With a value set, the show ends here: Demand is not called, so no refusal check runs, no
  // provider is locked and no network is reached.
  if (adShowInProgress) {  // answers set by a test
    if (*adShowInProgress) return;
    lastShowPlacement = placement.empty() ? "unknown" : placement;
    adShowInProgress = true;
    return;
  }
  IAdsProvider* provider = Demand("ShowRewardedVideo", Operation::Show, placement);
  if (!provider) return;
  if (provider == AdmobProviderBase()) {
    if (AdManager* admob = Admob()) admob->ShowRewardedVideo();
  } else if (IAdHandler* h = RewardedOf(provider)) {
    h->TryShow();
  }
}

void MultiAdManager::ShowInterstitialAd(const std::string& placement) {
  if (adShowInProgress) {  // answers set by a test
    if (*adShowInProgress) {
      Info("Refused ShowInterstitialAd: another ad is pending or presented.");
      return;
    }
    // Just the shows accepted on this branch are listed, with the placement as given;
    // lastShowPlacement turns an empty one into "unknown".
    shownInterstitialPlacements.push_back(placement);
    lastShowPlacement = placement.empty() ? "unknown" : placement;
    adShowInProgress = true;
    return;
  }
  IAdsProvider* provider = Demand("ShowInterstitialAd", Operation::Show, placement);
  if (!provider) return;
  if (provider == AdmobProviderBase()) {
    if (AdManager* admob = Admob()) admob->ShowInterstitialAd();
  } else if (IAdHandler* h = InterstitialOf(provider)) {
    h->TryShow();
  }
}

// ---- Queries ----

bool MultiAdManager::IsInitialized() const {
  IAdsProvider* provider = GetActiveProvider();
  return provider && provider->IsInitialized();
}

bool MultiAdManager::initialized() const {
  if (IsAdmobActive()) {
    const AdManager* admob = Admob();
    return admob && admob->initialized;
  }
  return levelPlayProvider && levelPlayProvider->IsInitialized();
}

// Has no effect while the second network is active, because its state is read from
// LevelPlayProvider and cannot be set from here.
void MultiAdManager::SetInitialized(bool value) {
  if (!IsAdmobActive()) return;
  if (AdManager* admob = Admob()) admob->initialized = value;
}

bool MultiAdManager::initStarted() const {
  if (IsAdmobActive()) {
    const AdManager* admob = Admob();
    return admob && admob->initStarted;
  }
  return levelPlayInitStarted;
}

void MultiAdManager::SetInitStarted(bool value) {
  if (!IsAdmobActive()) {
    levelPlayInitStarted = value;
  } else if (AdManager* admob = Admob()) {
    admob->initStarted = value;
  }
}

// One routed query: the first network's manager on its path, else the active provider's handler.
#define ROUTED(admobExpr, handlerOf, handlerExpr, fallback) \
  do {                                                      \
    IAdsProvider* provider = GetActiveProvider();           \
    if (provider == AdmobProviderBase()) {                  \
      AdManager* admob = Admob();                           \
      if (!admob) return fallback;                          \
      return admobExpr;                                     \
    }                                                       \
    IAdHandler* h = handlerOf(provider);                    \
    if (!h) return fallback;                                \
    return handlerExpr;                                     \
  } while (false)

// ROUTED declares provider, admob and h in its own block, and the expressions passed to it use
// those names, so renaming them in the macro breaks every use. All its paths return, which is why
// nothing follows it. A missing manager or handler gives the last argument.
bool MultiAdManager::WasRequestedInterstitialAd() const {
  ROUTED(admob->WasRequestedInterstitialAd(), InterstitialOf, h->WasRequested(), false);
}
bool MultiAdManager::WasRequestedRewardedAd() const {
  ROUTED(admob->WasRequestedRewardedAd(), RewardedOf, h->WasRequested(), false);
}
bool MultiAdManager::IsLoadedRewardedVideo() const {
  ROUTED(admob->IsLoadedRewardedVideoDefault(), RewardedOf, h->IsLoaded(), false);
}
bool MultiAdManager::IsLoadedInterstitialAd() const {
  // A set value answers before routing, so this call cannot lock a provider either.
  if (interstitialLoaded) return *interstitialLoaded;
  ROUTED(admob->IsLoadedInterstitialAd(), InterstitialOf, h->IsLoaded(), false);
}
bool MultiAdManager::WasRewardReceived() const {
  ROUTED(admob->WasRewardReceived(), RewardedOf, h->RewardReceived(), false);
}
bool MultiAdManager::WasFailureReceivedRewardedDefault() const {
  ROUTED(admob->WasFailureReceivedRewardedDefault(), RewardedOf, h->FailureReceived(), false);
}
// Concerns a handler that the first network alone has, so the answer on the second network is a
// plain false.
bool MultiAdManager::WasFailureReceivedRewardedHighFloor() const {
  IAdsProvider* provider = GetActiveProvider();
  if (provider != AdmobProviderBase()) return false;
  const AdManager* admob = Admob();
  return admob && admob->rewardedVideoAdHandlerHighFloor &&
         admob->rewardedVideoAdHandlerHighFloor->WasDisplayFailureReceived();
}
bool MultiAdManager::WasFailureReceivedInterstitialAd() const {
  ROUTED(admob->WasFailureReceivedInterstitialAd(), InterstitialOf, h->FailureReceived(), false);
}
// On the second network this reads the rewarded handler; the interstitial's close mark is not
// consulted.
bool MultiAdManager::WasCloseReceived() const {
  ROUTED(admob->WasCloseReceived(), RewardedOf, h->CloseReceived(), false);
}
bool MultiAdManager::WasAdStarted() const { ROUTED(admob->WasAdStarted(), RewardedOf, h->AdStarted(), false); }

// -1 stands for "no failure received". On the second network a rewarded failure hides an
// interstitial one: if both have failed, the rewarded code is returned.
int MultiAdManager::LastFailureCode() const {
  IAdsProvider* provider = GetActiveProvider();
  if (provider == AdmobProviderBase()) {
    const AdManager* admob = Admob();
    return admob ? admob->LastFailureCode() : -1;
  }
  if (!provider) return -1;
  if (IAdHandler* h = provider->Rewarded(); h && h->FailureReceived()) return h->LastFailureCode();
  if (IAdHandler* h = provider->Interstitial(); h && h->FailureReceived()) return h->LastFailureCode();
  return -1;
}

int MultiAdManager::LastRewardedFailureCode() const {
  IAdsProvider* provider = GetActiveProvider();
  if (provider == AdmobProviderBase()) {
    const AdManager* admob = Admob();
    if (!admob) return -1;
    const AbstractAdmobAdHandler* high = admob->rewardedVideoAdHandlerHighFloor.get();
    // The high-floor handler is asked first and counts if its failure was one of display. If it
    // holds code 3 from such a failure and the default handler failed with 1, the result is 3;
    // without the display failure it is 1.
    if (high && high->WasDisplayFailureReceived()) return high->lastFailureErrorCode;
    const AbstractAdmobAdHandler* low = admob->rewardedVideoAdHandlerDefault.get();
    if (low && low->failureReceived) return low->lastFailureErrorCode;
    return -1;
  }
  IAdHandler* h = RewardedOf(provider);
  return h && h->FailureReceived() ? h->LastFailureCode() : -1;
}

// ---- Resets ----

// One routed command: the first network's manager on its path, else the active provider's handlers.
#define ROUTED_DO(admobStmt, otherStmt)           \
  do {                                            \
    IAdsProvider* provider = GetActiveProvider(); \
    if (provider == AdmobProviderBase()) {        \
      if (AdManager* admob = Admob()) admobStmt;  \
      return;                                     \
    }                                             \
    IAdHandler* rewarded = RewardedOf(provider);  \
    IAdHandler* interstitial = InterstitialOf(provider); \
    (void)rewarded;                               \
    (void)interstitial;                           \
    otherStmt;                                    \
  } while (false)

// Does not consult the route, so unlike the resets below it cannot lock a provider as a side
// effect.
void MultiAdManager::ResetWasRequestedRewardedAdDefault() {
  // The second network clears its own request marks on every outcome; the first one's is cleared.
  if (AdManager* admob = Admob()) admob->ResetWasRequestedRewardedAdDefault();
}
// ROUTED_DO offers admob, rewarded and interstitial to its arguments. A comma outside parentheses
// would split an argument, braces do not prevent that. The (void)0 means the second network has
// nothing to reset here.
void MultiAdManager::ResetWasRequestedRewardedAdHighFloor() {
  ROUTED_DO(admob->ResetWasRequestedRewardedAdHighFloor(), (void)0);
}
void MultiAdManager::ResetWasRequestedInterstitialAd() {
  ROUTED_DO(admob->ResetWasRequestedInterstitialAd(), if (interstitial) interstitial->ResetWasRequested());
}
void MultiAdManager::ResetRewardReceived() {
  ROUTED_DO(admob->ResetRewardReceived(), if (rewarded) rewarded->ResetRewardReceived());
}
// Clears both handlers on the second network because LastFailureCode looks at both; the narrower
// resets below clear one of them.
void MultiAdManager::ResetFailureReceived() {
  ROUTED_DO(admob->ResetFailureReceived(), {
    if (rewarded) rewarded->ResetFailureReceived();
    if (interstitial) interstitial->ResetFailureReceived();
  });
}
void MultiAdManager::ResetFailureReceivedRewardedDefault() {
  ROUTED_DO(admob->ResetFailureReceivedRewardedDefault(), if (rewarded) rewarded->ResetFailureReceived());
}
void MultiAdManager::ResetFailureReceivedRewardedHighFloor() {
  ROUTED_DO(admob->ResetFailureReceivedRewardedHighFloor(), (void)0);
}
void MultiAdManager::ResetFailureReceivedInterstitialAd() {
  ROUTED_DO(admob->ResetFailureReceivedInterstitialAd(), if (interstitial) interstitial->ResetFailureReceived());
}
void MultiAdManager::ResetCloseReceived() {
  ROUTED_DO(admob->ResetCloseReceived(), {
    if (rewarded) rewarded->ResetCloseReceived();
    if (interstitial) interstitial->ResetCloseReceived();
  });
}
void MultiAdManager::ResetAdStarted() {
  ROUTED_DO(admob->ResetAdStarted(), {
    if (rewarded) rewarded->ResetAdStarted();
    if (interstitial) interstitial->ResetAdStarted();
  });
}
void MultiAdManager::ResetLastFailureCode() {
  ROUTED_DO(admob->ResetLastFailureCode(), {
    if (rewarded) rewarded->ResetLastFailureCode();
    if (interstitial) interstitial->ResetLastFailureCode();
  });
}

#undef ROUTED
#undef ROUTED_DO

// Each call is recorded before routing, even if it reaches no handler. On the second network true
// means the setting was passed on, not that loading is now allowed; on the first it is AdManager's
// own answer.
bool MultiAdManager::SetIntestitialAdLoaidingAllowed(bool allow) {
  interstitialLoadingAllowedCalls.push_back(allow);
  IAdsProvider* provider = GetActiveProvider();
  if (provider == AdmobProviderBase()) {
    AdManager* admob = Admob();
    return admob && admob->SetIntestitialAdLoaidingAllowed(allow);
  }
  IAdHandler* h = InterstitialOf(provider);
  if (!h) return false;
  h->SetAdRequestsAllowed(allow);
  return true;
}

bool MultiAdManager::IsInterstitialAdRequestAllowed() const {
  if (interstitialRequestAllowed) return *interstitialRequestAllowed;
  // Returns before GetActiveProvider, so asking while ads are disabled or deferred does not pick a
  // provider.
  if (AreAdsGloballyDisabled() || ShouldDeferAds()) return false;
  IAdHandler* h = InterstitialOf(GetActiveProvider());
  // The provider's permission is one input; InterstitialPolicy has the last word. A missing
  // handler counts as not permitted.
  const bool providerAllowed = h && h->IsRequestAllowed();
  return InterstitialPolicy::IsAllowed(InterstitialPolicy::BuildContext(), providerAllowed);
}

// Looks at both networks before the route, since an ad on either must block a new show even if the
// session has since moved to the other provider.
bool MultiAdManager::IsShowAdInProgress() const {
  if (adShowInProgress) return *adShowInProgress;
  EnsureProviders();
  const AdManager* admob = Admob();
  if (admob && admob->IsShowAdInProgress()) return true;
  if (levelPlayProvider->IsAnyShowInProgress()) return true;
  IAdsProvider* provider = GetActiveProvider();
  if (provider == AdmobProviderBase()) return admob && admob->IsShowAdInProgress();
  if (!provider) return false;
  IAdHandler* rewarded = provider->Rewarded();
  if (rewarded && rewarded->ShowInProgress()) return true;
  IAdHandler* interstitial = provider->Interstitial();
  return interstitial && interstitial->ShowInProgress();
}

void MultiAdManager::ForceResetAdShowInProgress(const std::string& reason) {
  forcedResetReasons.push_back(reason);
  // A set answer becomes false rather than empty, so later calls go on using it instead of asking
  // the networks.
  if (adShowInProgress) adShowInProgress = false;
  engine::Log::Info("ForceResetAdShowInProgress: " + reason);
  // Both networks are reset whatever the route, matching IsShowAdInProgress: a mark left on the
  // inactive one would go on blocking shows.
  if (AdManager* admob = Admob()) admob->ForceResetAdShowInProgress(reason);
  EnsureProviders();
  levelPlayProvider->ForceResetAdShowInProgress(reason);
}

// ---- The first network's manager, whatever the route ----

bool MultiAdManager::IsOnline() const {
  const AdManager* admob = Admob();
  return admob ? admob->IsOnline() : CustomUtils::IsOnline();
}
bool MultiAdManager::IsConsentLoaded() const {
  const AdManager* admob = Admob();
  return admob && admob->IsConsentLoaded();
}
// Without a manager there is no limit to apply, so the answer is yes.
bool MultiAdManager::CanWatchAdInterstitialAgain() const {
  const AdManager* admob = Admob();
  return !admob || admob->CanWatchAdInterstitialAgain();
}
bool MultiAdManager::SeenAnyAd() const {
  if (seenAnyAd) return *seenAnyAd;
  const AdManager* admob = Admob();
  return admob && admob->SeenAnyAd();
}
// A missing manager counts as being in the foreground, in line with WaitForForegroundThenExecute,
// which then runs the action without waiting.
bool MultiAdManager::IsAppInForeground() const {
  const AdManager* admob = Admob();
  return !admob || admob->isAppInForeground;
}
engine::Routine MultiAdManager::WaitForForegroundThenExecute(std::function<void()> action) const {
  AdManager* admob = Admob();
  if (admob) return admob->WaitForForegroundThenExecute(std::move(action));
  // The action is a parameter and not a capture: a coroutine keeps its parameters in its own
  // frame, while captures would go with the temporary lambda before the routine runs. An empty
  // action is skipped.
  return [](std::function<void()> run) -> engine::Routine {
    if (run) run();
    co_return;
  }(std::move(action));
}
// AdManager keeps ownership. Null means there is no manager or the script has not been created
// yet; EnsureConsentFlowOnly creates it when it is missing.
UMPConsentScript* MultiAdManager::umpConsentScript() const {
  AdManager* admob = Admob();
  return admob ? admob->umpConsentScript.get() : nullptr;
}

}  // namespace game

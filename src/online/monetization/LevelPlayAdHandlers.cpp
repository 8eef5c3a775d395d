/*
 * Loads and shows interstitial and rewarded ads through the LevelPlay SDK and tracks where each
 * one stands. The abstract handler owns the gate checks, the load retries and the show state,
 * while the two concrete handlers own the SDK ad object and turn its events into calls on that
 * shared logic. A show goes from TryShow, if needed through a wait for the load, to
 * BeginImmediateShow, and ends with a close or failure event. Delayed work holds only a weak
 * pointer to its handler. Two counters, loadRequestVersion and showAttemptVersion, let delayed
 * retries and shows notice that they have been superseded.
 */
#include "online/monetization/LevelPlayAdHandlers.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Text.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/AdReports.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/LevelPlayProvider.h"
#include "online/services/RemoteConfigManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "foundation/EnumUtils.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

const char* const kPrefix = "[LevelPlayProvider] ";
// Pause between two looks at IsLoaded while a show waits for its ad.
constexpr float kWaitStep = 0.25f;
// How long a closed rewarded ad waits for a reward event that arrives after the close.
constexpr float kSettleSeconds = 2.0f;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }
// Unscaled, so time-outs keep running while the game's time scale is zero.
float Now() { return engine::Time::unscaledTime(); }
std::string Floor() { return LoadedFloorName(); }
std::string Location() { return LoadedLocationName(); }
using Weak = std::weak_ptr<AbstractLevelPlayAdHandler*>;

}  // namespace

// self_ is a shared box around the raw this pointer. Deferred work keeps a weak pointer to the
// box, which expires with the handler, so late callbacks find nothing instead of a dangling
// pointer. The box does not keep the handler itself alive.
AbstractLevelPlayAdHandler::AbstractLevelPlayAdHandler(LevelPlayProvider* provider_)
    : provider(provider_), self_(std::make_shared<AbstractLevelPlayAdHandler*>(this)) {}

AbstractLevelPlayAdHandler::~AbstractLevelPlayAdHandler() = default;

// Queues work for the update loop and drops it silently if the handler is gone by the time it
// runs.
void AbstractLevelPlayAdHandler::Post(std::function<void(AbstractLevelPlayAdHandler&)> work) const {
  Weak weak = self_;
  LevelPlayProvider::ExecuteInUpdateSafe([weak, work = std::move(work)] {
    if (auto self = weak.lock()) work(**self);
  });
}

// A negative showStartedAt means that no show is running, and gives 0. Log the elapsed time before
// the state is reset, or it reads as zero.
float AbstractLevelPlayAdHandler::SinceShowStart() const { return showStartedAt < 0.0f ? 0.0f : Now() - showStartedAt; }

// Maps the SDK's no-fill code to the project's shared one; other codes pass through unchanged.
int AbstractLevelPlayAdHandler::NormalizeLevelPlayErrorCode(int sdkCode) {
  return sdkCode == LEVELPLAY_ERROR_NO_FILL ? EnumUtils::ERROR_CODE_NO_FILL : sdkCode;
}

void AbstractLevelPlayAdHandler::LogSkip(const std::string& method, const std::string& reason) const {
  if (engine::Log::IsEnabled()) engine::Log::Info(kPrefix + AdLoggingName() + " " + method + ": " + reason);
}

// Falls back step by step: AdManager first, then CustomUtils if AdManager is absent or throws. If
// that throws as well, the device counts as online, so a failing check does not block ads.
bool AbstractLevelPlayAdHandler::IsOnlineSafe() {
  try {
    if (const AdManager* admob = AdManager::InstanceIfSet()) return admob->IsOnline();
  } catch (const std::exception&) {
  }
  try {
    return CustomUtils::IsOnline();
  } catch (const std::exception&) {
    return true;
  }
}

bool AbstractLevelPlayAdHandler::IsConsentReadySafe() {
  try {
    const AdManager* admob = AdManager::InstanceIfSet();
    return !admob || admob->IsAdGateOpen();
  } catch (const std::exception&) {
    return true;
  }
}

// Without an AdManager the app counts as being in the foreground; otherwise a show would wait for
// a state that nobody reports.
bool AbstractLevelPlayAdHandler::IsAppInForegroundSafe() {
  const AdManager* admob = AdManager::InstanceIfSet();
  return !admob || admob->isAppInForeground;
}

// Each format looks at the opposite one, so that a second fullscreen ad is not started over the
// first.
bool AbstractLevelPlayAdHandler::IsOtherAdShowInProgress() const {
  if (!provider) return false;
  const IAdHandler* other = Format() == AdFormat::Rewarded ? provider->Interstitial() : provider->Rewarded();
  return other && other->ShowInProgress();
}

// Forgets the request but keeps the ad object. Raising loadRequestVersion makes a retry that is
// still waiting give up, and the far-past time stands for "no request yet".
void AbstractLevelPlayAdHandler::ResetWasRequested() {
  wasRequested = false;
  isLoading = false;
  ++loadRequestVersion;
  lastRequestTime = -1e8f;
}

// Turning requests back on does not clear unsuccessfulLoadAdCount. If the count is already at its
// limit, the next final load failure turns them off again; only a successful load resets it.
void AbstractLevelPlayAdHandler::SetAdRequestsAllowed(bool allowed) {
  allowAdRequests = allowed;
  engine::Log::Info(kPrefix + AdLoggingName() + " SetAdRequestsAllowed(" + TrueFalse(allowed) + ")");
}

// The same gates as in RequestIfNotLoaded, but without logging, without starting the provider and
// without creating the ad. The retry path uses it to decide whether another attempt makes sense.
bool AbstractLevelPlayAdHandler::IsRequestAllowed() const {
  return provider && CustomConstants::ENABLE_ADS && !LevelPlayProvider::AreAdsGloballyDisabled() && IsOnlineSafe() &&
         IsConsentReadySafe() && provider->IsInitialized() && allowAdRequests;
}

// ---- Loading ----

bool AbstractLevelPlayAdHandler::RequestIfNotLoaded() {
  // Returns true when a load has been queued, not when an ad is ready. Each refusal uses the comma
  // operator to log its reason and return false in one statement.
  const char* method = "RequestIfNotLoaded";
  if (!provider) return LogSkip(method, "no provider"), false;
  if (!CustomConstants::ENABLE_ADS) return LogSkip(method, "provider not available"), false;
  if (LevelPlayProvider::AreAdsGloballyDisabled()) return LogSkip(method, "ads globally disabled"), false;
  if (!IsOnlineSafe()) return LogSkip(method, "offline"), false;
  if (!IsConsentReadySafe()) return LogSkip(method, "consent not loaded"), false;
  // Asked for before the check below, so the first call may do no more than start the
  // initialization; the caller then has to request again later.
  provider->InitializeIfNeeded();
  if (!provider->IsInitialized()) return LogSkip(method, "not initialized"), false;
  if (!allowAdRequests) return LogSkip(method, "allowAdRequests=false"), false;
  if (!EnsureAdCreated()) return LogSkip(method, "ad object not created"), false;
  // Must run before the test of wasRequested: a request whose callback never came would otherwise
  // block new ones for good.
  UnstickIfTimedOut();
  if (IsLoaded()) return LogSkip(method, "already loaded"), false;
  if (wasRequested || isLoading) return LogSkip(method, "already requested/loading"), false;
  wasRequested = true;
  isLoading = true;
  lastRequestTime = Now();
  loadRetryCount = 0;
  ++loadRequestVersion;
  engine::Log::Info(kPrefix + AdLoggingName() + " LoadAd()");
  SubmitLoad();
  return true;
}

// Frees a request that has had no callback for longer than TIMEOUT. During a retry delay
// lastRequestTime lies in the future, so the time-out counts from the planned retry and not from
// the failure.
void AbstractLevelPlayAdHandler::UnstickIfTimedOut() {
  if (!wasRequested || IsLoaded() || Now() - lastRequestTime <= TIMEOUT) return;
  engine::Log::Warning(kPrefix + AdLoggingName() +
                       " request seems stuck (no callback). Resetting wasRequested so we can retry.");
  wasRequested = false;
  isLoading = false;
  ++loadRequestVersion;
  lastRequestTime = -1e8f;
  // A show still waiting for this load is cancelled with it, and the new attempt number ends its
  // coroutine at the next check. A show already handed to the SDK is left alone, because its own
  // events will finish it.
  if (!showSubmittedToSdk && (showInProgress || showPending)) {
    showInProgress = false;
    showPending = false;
    ++showAttemptVersion;
    showStartedAt = -1.0f;
  }
}

// The task may run much later, once the app is back in the foreground, so the main gates are
// checked again. If one has closed, nothing is loaded and the request flags stay set until
// UnstickIfTimedOut or a reset clears them.
void AbstractLevelPlayAdHandler::SubmitLoad() {
  Weak weak = self_;
  LevelPlayProvider::ExecuteInUpdateWhenForeground([weak] {
    auto alive = weak.lock();
    if (!alive) return;
    AbstractLevelPlayAdHandler& self = **alive;
    if (self.provider && !LevelPlayProvider::AreAdsGloballyDisabled() && self.allowAdRequests && IsOnlineSafe() &&
        IsConsentReadySafe()) {
      self.LoadAdInternal();
    }
  });
}

// Clears the load state and both failure counters but leaves the show flags alone, since a show
// may be waiting for this very load.
void AbstractLevelPlayAdHandler::HandleAdLoadedCommon() {
  loadRetryCount = 0;
  unsuccessfulLoadAdCount = 0;
  isLoading = false;
  wasRequested = false;
  failureReceived = false;
  lastFailureCode = -1;
  engine::Log::Info("atLeastOneAdLoadedOnce - atLeastOneAdLoadedOnce = true");
  GamePrefs::SaveBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, true);
}

// Either schedules a retry, with wasRequested and isLoading still set so that no second request
// starts, or records a final failure. With three delays, the first failure uses index 0 and the
// fourth is final. While a show is waiting there are no retries, so the player learns of the
// failure at once.
void AbstractLevelPlayAdHandler::HandleAdLoadFailedCommon(int errorCode) {
  const int retries = static_cast<int>(LOAD_RETRY_DELAYS.size());
  if (wasRequested && !showInProgress && !showPending && !showSubmittedToSdk && loadRetryCount < retries &&
      IsRequestAllowed()) {
    lastFailureCode = errorCode;
    const float delay = LOAD_RETRY_DELAYS[static_cast<std::size_t>(loadRetryCount)];
    ++loadRetryCount;
    ++loadRequestVersion;
    // Set to the time of the retry: a failure at 100 s with a delay of 10 s gives 110, so the wait
    // itself does not count towards TIMEOUT.
    lastRequestTime = Now() + delay;
    engine::Log::Info(engine::Format("{0}{1} load failed (code={2}), load retry {3}/{4} in {5}s", kPrefix,
                                     AdLoggingName(), errorCode, loadRetryCount, retries, delay));
    LevelPlayProvider::StartCoroutineSafe(RetryLoadAfter(delay, loadRequestVersion));
    return;
  }
  ++unsuccessfulLoadAdCount;
  loadRetryCount = 0;
  lastFailureCode = errorCode;
  isLoading = false;
  wasRequested = false;
  failureReceived = true;
  // A show that was waiting for this load ends here, and the raised attempt number stops its
  // coroutine. An ad already on screen keeps its state.
  if (!showSubmittedToSdk) {
    if (showInProgress || showPending) ++showAttemptVersion;
    showInProgress = false;
    showPending = false;
    showStartedAt = -1.0f;
  }
  // Only final failures count, not the retries in between, and a limit below 1 means no limit. The
  // warning appears only when requests go from allowed to disabled.
  const int limit = UnsuccessfulLoadLimit();
  if (limit >= 1 && unsuccessfulLoadAdCount >= limit) {
    if (allowAdRequests) {
      engine::Log::Warning(engine::Format("{0}Disabling {1} requests after {2} consecutive load failures (limit={3})",
                                          kPrefix, AdLoggingName(), unsuccessfulLoadAdCount, limit));
    }
    allowAdRequests = false;
  }
}

// The weak pointer is taken before the wait; afterwards the handler is reached only through it. A
// retry goes ahead only if its version is still the latest, the request still stands, and no ad
// has been loaded or handed to the SDK meanwhile.
engine::Routine AbstractLevelPlayAdHandler::RetryLoadAfter(float delay, int requestVersion) {
  Weak weak = self_;
  co_await engine::WaitForSecondsRealtime(delay);
  auto alive = weak.lock();
  if (!alive) co_return;
  AbstractLevelPlayAdHandler& self = **alive;
  if (requestVersion != self.loadRequestVersion || !self.wasRequested || self.showSubmittedToSdk || self.IsLoaded()) {
    co_return;
  }
  if (self.IsRequestAllowed() && self.EnsureAdCreated()) {
    self.lastRequestTime = Now();
    engine::Log::Info(engine::Format("{0}{1} LoadAd() retry {2}/{3}", kPrefix, self.AdLoggingName(), self.loadRetryCount,
                                     LOAD_RETRY_DELAYS.size()));
    self.SubmitLoad();
  } else {
    // Marks the retries as used up, which forces HandleAdLoadFailedCommon into its final branch
    // instead of scheduling yet another retry.
    self.loadRetryCount = static_cast<int>(LOAD_RETRY_DELAYS.size());
    self.HandleAdLoadFailedCommon(self.lastFailureCode);
  }
}

// ---- Showing ----

bool AbstractLevelPlayAdHandler::TryShow() {
  // True means that the show was accepted, not that an ad appeared; the outcome arrives later in
  // flags such as closeReceived and failureReceived. allowAdRequests is not checked here, so an ad
  // that is already loaded can be shown even after requests were turned off.
  const char* method = "TryShow";
  if (!provider) return LogSkip(method, "no provider"), false;
  if (!provider->IsInitialized()) return LogSkip(method, "not initialized"), false;
  if (LevelPlayProvider::AreAdsGloballyDisabled()) return LogSkip(method, "ads globally disabled"), false;
  if (!IsOnlineSafe()) return LogSkip(method, "offline"), false;
  if (!IsConsentReadySafe()) return LogSkip(method, "consent not loaded"), false;
  if (!EnsureAdCreated()) return LogSkip(method, "ad object not created"), false;
  if (showInProgress || showPending || IsOtherAdShowInProgress()) {
    return LogSkip(method, "another ad is pending/in progress"), false;
  }
  showStartedAt = Now();
  ++showAttemptVersion;
  CustomUtils::LogImportantProgramPhase(
      engine::Format("LevelPlay ad show accepted: {0} attempt={1} provider=LevelPlay floor={2} location={3} foreground={4}",
                     AdLoggingName(), showAttemptVersion, Floor(), Location(), TrueFalse(IsAppInForegroundSafe())));
  if (IsLoaded()) {
    // Set before the call because BeginImmediateShow counts a new attempt when no show is pending,
    // and this attempt was already counted above.
    showPending = true;
    BeginImmediateShow();
    return true;
  }
  // A load already under way is reused. If the new request is refused, for example because
  // allowAdRequests is false, the show still waits until it times out or is cancelled.
  if (!wasRequested && !isLoading) RequestIfNotLoaded();
  showPending = true;
  showInProgress = true;
  LevelPlayProvider::StartCoroutineSafe(WaitForLoadThenShowCoroutine(showAttemptVersion));
  return true;
}

engine::Routine AbstractLevelPlayAdHandler::WaitForLoadThenShowCoroutine(int attemptVersion) {
  Weak weak = self_;
  // Gives the handler only while it is alive and this attempt is still the current one. It has to
  // be called again after each wait, because the earlier pointer may be stale by then.
  const auto current = [weak, attemptVersion]() -> AbstractLevelPlayAdHandler* {
    auto alive = weak.lock();
    return alive && (*alive)->showAttemptVersion == attemptVersion ? *alive : nullptr;
  };
  AbstractLevelPlayAdHandler* self = current();
  if (!self) co_return;
  const float deadline = Now() + TIMEOUT;
  if (!IsOnlineSafe()) {
    self->FailShowPending(-1, "offline");
    co_return;
  }
  while (!self->IsLoaded() && Now() < deadline) {
    // Checked on each step, so losing the connection or consent ends the wait at once instead of
    // at the deadline.
    if (!self->provider || LevelPlayProvider::AreAdsGloballyDisabled() || !IsConsentReadySafe() || !IsOnlineSafe()) {
      self->FailShowPending(-1, "gated during wait");
      co_return;
    }
    // Game time: the wait stands still while the game is paused; the deadline does not.
    co_await engine::WaitForSeconds(kWaitStep);
    self = current();
    if (!self) co_return;
  }
  if (!self->IsLoaded()) {
    self->FailShowPending(-1, "timeout waiting for load");
    co_return;
  }
  // The foreground wait has its own TIMEOUT, so both waits together can last about twice that
  // long.
  const float foregroundStart = Now();
  while (!IsAppInForegroundSafe() && Now() - foregroundStart < TIMEOUT) {
    co_await engine::NextFrame();
    self = current();
    if (!self) co_return;
  }
  if (!IsAppInForegroundSafe()) {
    self->FailShowPending(-1, "timeout waiting for foreground");
  } else {
    self->BeginImmediateShow();
  }
}

// Ends a show that never reached the SDK. Clearing wasRequested also stops a waiting load retry,
// which checks that flag, and leaves the way open for a fresh request.
void AbstractLevelPlayAdHandler::FailShowPending(int errorCode, const std::string& reason) {
  engine::Log::Warning(kPrefix + AdLoggingName() + " show aborted: " + reason + " code=" + std::to_string(errorCode));
  showPending = false;
  showInProgress = false;
  isLoading = false;
  wasRequested = false;
  lastFailureCode = errorCode;
  showStartedAt = -1.0f;
  failureReceived = true;
}

// Resets the results of the previous show and queues the hand-over to the SDK. TryShow and the
// waiting coroutine arrive with showPending set and keep their attempt number; any other caller
// starts a new attempt.
void AbstractLevelPlayAdHandler::BeginImmediateShow() {
  if (!showPending) ++showAttemptVersion;
  const int attempt = showAttemptVersion;
  lastFailureCode = -1;
  lastRequestTime = -1e8f;
  showSubmittedToSdk = rewardReceived = closeReceived = adStarted = wasRequested = failureReceived = isLoading = false;
  showPending = true;
  showInProgress = true;
  // Makes a load retry that is still waiting give up, as an ad is about to be shown.
  ++loadRequestVersion;
  engine::Log::Info(kPrefix + AdLoggingName() + " ShowAd()");
  Weak weak = self_;
  LevelPlayProvider::ExecuteInUpdateWhenForeground([weak, attempt] {
    auto alive = weak.lock();
    if (!alive) return;
    AbstractLevelPlayAdHandler& self = **alive;
    // The task waits for the foreground, and in the meantime the show may have been reset or
    // replaced. The gates are checked again below for the same reason.
    if (attempt != self.showAttemptVersion || !self.showInProgress || self.showSubmittedToSdk) {
      self.LogSkip("ShowAd", "attempt canceled before SDK submission");
      return;
    }
    if (!self.provider) return self.FailShowPending(-1, "provider unavailable before SDK submission");
    if (LevelPlayProvider::AreAdsGloballyDisabled()) {
      return self.FailShowPending(-1, "ads globally disabled before SDK submission");
    }
    if (!IsOnlineSafe()) return self.FailShowPending(-1, "offline before SDK submission");
    if (!IsConsentReadySafe()) return self.FailShowPending(-1, "consent unavailable before SDK submission");
    if (self.ShouldMuteMusicOnShow()) {
      if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->MuteMusic();
    }
    // Switched before the SDK call: from here on resets leave the presentation alone, and the
    // close and failure handlers accept events, which they ignore while showSubmittedToSdk is
    // false.
    self.showPending = false;
    self.showSubmittedToSdk = true;
    ReportAdShowStarted(self.AdFormatName(), self.loadedAdNetwork);
    CustomUtils::LogImportantProgramPhase(
        engine::Format("LevelPlay native show submitted: {0} attempt={1} elapsed={2:0.00} floor={3} location={4}",
                       self.AdLoggingName(), attempt, self.SinceShowStart(), Floor(), Location()));
    // If the SDK call throws, there may be no event to end the show. Without this clean-up,
    // showInProgress would stay set and block both formats.
    try {
      self.ShowAdInternal();
    } catch (const std::exception& e) {
      engine::Log::Warning(kPrefix + self.AdLoggingName() + " SDK show call threw: " + e.what());
      CustomUtils::LogImportantProgramPhase("LevelPlay ad show submission failed: " + self.AdLoggingName() +
                                            " attempt=" + std::to_string(attempt));
      // Skipped if the submission was already cleared during the call.
      if (self.showSubmittedToSdk) {
        self.rewardReceived = self.showInProgress = self.showPending = self.showSubmittedToSdk = self.isLoading = false;
        self.lastFailureCode = -1;
        self.showStartedAt = -1.0f;
        self.wasRequested = false;
        self.failureReceived = true;
      }
    }
  });
}

void AbstractLevelPlayAdHandler::HandleAdDisplayedCommon() {
  adStarted = true;
  if (AdManager* admob = AdManager::InstanceIfSet()) admob->lastAdWatchTime = Now();
}

// Ignored unless a show is with the SDK, so a late event cannot disturb a newer request. The
// outcome is reported through failureReceived, and closeReceived stays false.
void AbstractLevelPlayAdHandler::HandleAdDisplayFailedCommon(int errorCode) {
  if (!showSubmittedToSdk) return;
  lastFailureCode = errorCode;
  rewardReceived = showInProgress = showPending = showSubmittedToSdk = isLoading = wasRequested = false;
  showStartedAt = -1.0f;
  failureReceived = true;
}

// rewardReceived is deliberately not among the flags cleared, so whoever sees closeReceived can
// still tell whether the reward was earned. The next BeginImmediateShow resets both.
void AbstractLevelPlayAdHandler::HandleAdClosedCommon() {
  if (!showSubmittedToSdk) return;
  showInProgress = isLoading = showPending = showSubmittedToSdk = wasRequested = false;
  closeReceived = true;
  showStartedAt = -1.0f;
}

// Cancels a show that has not reached the SDK. A submitted one is kept, because the native ad is
// outside the game's control and its close event still needs the current state.
void AbstractLevelPlayAdHandler::ForceResetShowState(const std::string& reason) {
  engine::Log::Info(kPrefix + AdLoggingName() + " ForceResetShowState: " + reason);
  if (showSubmittedToSdk) {
    engine::Log::Info(engine::Format("{0}{1} preserving native presentation during reset; attempt={2} elapsed={3:0.00}",
                                     kPrefix, AdLoggingName(), showAttemptVersion, SinceShowStart()));
    return;
  }
  const bool waiting = showInProgress || showPending;
  const int attempt = showAttemptVersion;
  showInProgress = showPending = false;
  showStartedAt = -1.0f;
  // Both the waiting coroutine and a hand-over already queued compare this number, so either one
  // stops.
  ++showAttemptVersion;
  showSubmittedToSdk = false;
  // Without a waiting show, a load in progress carries on; with one, its load request is dropped
  // as well.
  if (!waiting) return;
  engine::Log::Info(kPrefix + AdLoggingName() + " canceled pending show attempt=" + std::to_string(attempt) +
                    " reason=" + reason);
  wasRequested = isLoading = false;
  ++loadRequestVersion;
  lastRequestTime = -1e8f;
}

namespace {

// What both formats do when the ad is on screen.
void Displayed(const std::string& format) {
  ReportAdShown(format);
  // False for both formats at this point; a rewarded ad passes true later, once OnAdRewarded has
  // recorded the reward.
  if (AdManager* admob = AdManager::InstanceIfSet()) admob->MarkAdSeen(false);
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) store->boosterRefreshCacheRequired = true;
  CustomUtils::IsBoosterActive();
}

std::string NetworkOf(const std::optional<platform::LevelPlayAdInfo>& info) { return info ? info->adNetwork : ""; }

// Impression data goes to analytics as it comes, without any check.
std::function<void(const std::optional<platform::LevelPlayAdInfo>&)> ImpressionReporter(std::string format) {
  // format and info are captured by value because the queued task runs after the SDK's callback
  // has returned. No handler is involved, so an impression is reported even if the handler is
  // gone.
  return [format](const std::optional<platform::LevelPlayAdInfo>& info) {
    LevelPlayProvider::ExecuteInUpdateSafe([format, info] {
      ReportAdImpression(info ? info->adNetwork : "", format, info ? info->adUnitId : "",
                         info ? info->revenue : std::nullopt);
    });
  };
}

// Without a RemoteConfigManager, interstitials count as not forced.
bool InterstitialsForced() {
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  return remote && remote->GetInterstitialForced();
}

}  // namespace

// ---- Interstitial ----

LevelPlayInterstitialHandler::LevelPlayInterstitialHandler(LevelPlayProvider* provider_)
    : AbstractLevelPlayAdHandler(provider_) {
  // Read once, at construction: interstitial requests start switched off unless the remote config
  // forces them, and a later config change does not alter allowAdRequests by itself.
  allowAdRequests = InterstitialsForced();
}

int LevelPlayInterstitialHandler::UnsuccessfulLoadLimit() const { return AdManager::UNSUCCESSFUL_AD_LOAD_INTERSTITIAL_LIMIT; }

// Asks the SDK each time instead of keeping a flag, so an ad that is no longer ready is noticed.
bool LevelPlayInterstitialHandler::IsLoaded() const { return interstitialAd && interstitialAd->IsAdReady(); }

bool LevelPlayInterstitialHandler::EnsureAdCreated() {
  // The same ad object serves repeated loads and shows, unlike the rewarded one, which is replaced
  // after each show.
  if (interstitialAd) return provider != nullptr;
  if (!provider) return false;
  const std::string unitId = provider->GetInterstitialAdUnitId();
  engine::Log::Info(std::string(kPrefix) + "Interstitial EnsureAdCreated: adUnitId=" + unitId);
  if (unitId.empty()) return false;
  interstitialAd = platform::LevelPlaySdk::Get().CreateAd(platform::LevelPlayAdKind::Interstitial, unitId);
  Weak weak = self_;
  // Wraps a member function as an SDK callback: the arguments are copied, the call moves to the
  // update loop, and it is dropped if the handler is gone. The static_cast holds because self_ was
  // filled by this same object.
  auto on = [weak](auto handler) {
    return [weak, handler](auto... args) {
      LevelPlayProvider::ExecuteInUpdateSafe([weak, handler, args...] {
        if (auto self = weak.lock()) (static_cast<LevelPlayInterstitialHandler*>(*self)->*handler)(args...);
      });
    };
  };
  platform::LevelPlayAdEvents events;
  events.loaded = on(&LevelPlayInterstitialHandler::OnAdLoaded);
  events.loadFailed = on(&LevelPlayInterstitialHandler::OnAdLoadFailed);
  events.displayed = on(&LevelPlayInterstitialHandler::OnAdDisplayed);
  // Written out because the event brings the ad info as well, which OnAdDisplayFailed does not
  // take.
  events.displayFailed = [weak](const std::optional<platform::LevelPlayAdInfo>&,
                                const std::optional<platform::LevelPlayError>& error) {
    LevelPlayProvider::ExecuteInUpdateSafe([weak, error] {
      if (auto self = weak.lock()) static_cast<LevelPlayInterstitialHandler*>(*self)->OnAdDisplayFailed(error);
    });
  };
  events.closed = on(&LevelPlayInterstitialHandler::OnAdClosed);
  events.impression = ImpressionReporter("interstitial");
  // Attached before the object is returned to the load path, so no event of the first load is
  // missed.
  interstitialAd->SetEvents(std::move(events));
  return true;
}

void LevelPlayInterstitialHandler::LoadAdInternal() {
  if (interstitialAd) interstitialAd->Load();
}
void LevelPlayInterstitialHandler::ShowAdInternal() {
  if (interstitialAd) interstitialAd->ShowAd();
}

void LevelPlayInterstitialHandler::OnAdLoaded(const std::optional<platform::LevelPlayAdInfo>& info) {
  LevelPlayProvider::DebugLogAdInfo("Interstitial OnAdLoaded", info);
  // Kept for ReportAdShowStarted, which runs before the display event brings its own info.
  loadedAdNetwork = NetworkOf(info);
  HandleAdLoadedCommon();
  engine::Log::Info("atLeastOneInterstitialAdLoadedOnce - atLeastOneInterstitialAdLoadedOnce = true");
  GamePrefs::SaveBool(GamePrefKey::AT_LEAST_ONE_INTERSTITIAL_AD_LOADED_EVER, true);
}

// A missing error becomes -1. The log shows the raw code next to the normalized one, while the
// shared logic sees only the normalized code.
void LevelPlayInterstitialHandler::OnAdLoadFailed(const std::optional<platform::LevelPlayError>& error) {
  const int raw = error ? error->code : -1;
  const int code = NormalizeLevelPlayErrorCode(raw);
  engine::Log::Warning(engine::Format("{0}Interstitial OnAdLoadFailed: code={1} (raw={2}) msg={3}", kPrefix, code, raw,
                                      error ? error->message : std::string("null")));
  HandleAdLoadFailedCommon(code);
}

void LevelPlayInterstitialHandler::OnAdDisplayed(const std::optional<platform::LevelPlayAdInfo>& info) {
  LevelPlayProvider::DebugLogAdInfo("Interstitial OnAdDisplayed", info);
  ReportAdNetwork(NetworkOf(info));
  CustomUtils::LogImportantProgramPhase(
      engine::Format("LevelPlay ad displayed: {0} attempt={1} provider={2} elapsed={3:0.00} floor={4} location={5}",
                     AdLoggingName(), showAttemptVersion, LevelPlayProvider::DescribeAdInfo(info), SinceShowStart(),
                     Floor(), Location()));
  HandleAdDisplayedCommon();
  IncrementWatchAdsLikeAdmob();
  Displayed("interstitial");
  MarkForcedInterstitialShownOnce();
}

// Adds one to the overall count and one to either the forced or the optional count, as the remote
// config stands when the ad appears.
void LevelPlayInterstitialHandler::IncrementWatchAdsLikeAdmob() {
  GamePrefs::IncrementLong(GamePrefKey::TOTAL_WATCH_ADS);
  GamePrefs::IncrementLong(InterstitialsForced() ? GamePrefKey::TOTAL_WATCH_FORCED_INTERSTITIAL_ADS
                                                 : GamePrefKey::TOTAL_WATCH_OPTIONAL_INTERSTITIAL_ADS);
}

void LevelPlayInterstitialHandler::OnAdDisplayFailed(const std::optional<platform::LevelPlayError>& error) {
  const int code = error ? error->code : -1;
  engine::Log::Warning(engine::Format("{0}Interstitial OnAdDisplayFailed: code={1} msg={2}", kPrefix, code,
                                      error ? error->message : std::string("null")));
  HandleAdDisplayFailedCommon(code);
}

// The log line comes first because HandleAdClosedCommon clears showStartedAt, after which the
// elapsed time would read 0. A close without a submitted show is logged but not reported.
void LevelPlayInterstitialHandler::OnAdClosed(const std::optional<platform::LevelPlayAdInfo>& info) {
  LevelPlayProvider::DebugLogAdInfo("Interstitial OnAdClosed", info);
  CustomUtils::LogImportantProgramPhase(
      engine::Format("LevelPlay ad closed: {0} attempt={1} provider={2} elapsed={3:0.00} floor={4} location={5}",
                     AdLoggingName(), showAttemptVersion, LevelPlayProvider::DescribeAdInfo(info), SinceShowStart(),
                     Floor(), Location()));
  if (showSubmittedToSdk) {
    ReportAdClosed("interstitial", false);
    HandleAdClosedCommon();
  }
}

// ---- Rewarded ----

int LevelPlayRewardedHandler::UnsuccessfulLoadLimit() const { return AdManager::UNSUCCESSFUL_AD_LOAD_DEFAULT_LIMIT; }

bool LevelPlayRewardedHandler::IsLoaded() const { return rewardedAd && rewardedAd->IsAdReady(); }

// While an ad is being shown its object must stay as it is; the next load waits until the close or
// failure has removed it.
bool LevelPlayRewardedHandler::RequestIfNotLoaded() {
  if (showSubmittedToSdk) return false;
  return AbstractLevelPlayAdHandler::RequestIfNotLoaded();
}

// Each event carries the ad object it was subscribed on: events of an older object are ignored.
bool LevelPlayRewardedHandler::EnsureAdCreated() {
  // DestroyRewardedAd empties rewardedAd after a close, a display failure or a throwing show call,
  // so the next request builds a new object with fresh event subscriptions.
  if (rewardedAd) return true;
  if (!provider) return false;
  const std::string unitId = provider->GetRewardedAdUnitId();
  engine::Log::Info(std::string(kPrefix) + "Rewarded EnsureAdCreated: adUnitId=" + unitId);
  if (unitId.empty()) return false;
  rewardedAd = platform::LevelPlaySdk::Get().CreateAd(platform::LevelPlayAdKind::Rewarded, unitId);
  Weak weak = self_;
  // Weak, because the ad stores these callbacks itself: a strong pointer would make it own itself
  // and never be freed. For an ad already freed, lock gives null.
  const std::weak_ptr<platform::LevelPlayAd> source = rewardedAd;
  auto on = [weak, source](auto handler) {
    return [weak, source, handler](auto... args) {
      LevelPlayProvider::ExecuteInUpdateSafe([weak, source, handler, args...] {
        if (auto self = weak.lock()) (static_cast<LevelPlayRewardedHandler*>(*self)->*handler)(source.lock(), args...);
      });
    };
  };
  platform::LevelPlayAdEvents events;
  events.loaded = on(&LevelPlayRewardedHandler::OnAdLoaded);
  events.loadFailed = on(&LevelPlayRewardedHandler::OnAdLoadFailed);
  events.displayed = on(&LevelPlayRewardedHandler::OnAdDisplayed);
  events.displayFailed = [weak, source](const std::optional<platform::LevelPlayAdInfo>&,
                                        const std::optional<platform::LevelPlayError>& error) {
    LevelPlayProvider::ExecuteInUpdateSafe([weak, source, error] {
      if (auto self = weak.lock()) static_cast<LevelPlayRewardedHandler*>(*self)->OnAdDisplayFailed(source.lock(), error);
    });
  };
  events.closed = on(&LevelPlayRewardedHandler::OnAdClosed);
  events.rewarded = on(&LevelPlayRewardedHandler::OnAdRewarded);
  events.impression = ImpressionReporter("rewarded");
  rewardedAd->SetEvents(std::move(events));
  return true;
}

void LevelPlayRewardedHandler::LoadAdInternal() {
  // Checked again because a queued load may run only after a show has been submitted.
  if (rewardedAd && !showSubmittedToSdk) rewardedAd->Load();
}

void LevelPlayRewardedHandler::ShowAdInternal() {
  if (!rewardedAd) return;
  // The ad object is discarded after a failed show call, and the exception is passed on so that
  // the task in BeginImmediateShow can reset the show flags.
  try {
    rewardedAd->ShowAd();
  } catch (...) {
    DestroyRewardedAd();
    throw;
  }
}

void LevelPlayRewardedHandler::OnAdLoaded(const Source& source, const std::optional<platform::LevelPlayAdInfo>& info) {
  if (!IsCurrent(source)) return;
  LevelPlayProvider::DebugLogAdInfo("Rewarded OnAdLoaded", info);
  loadedAdNetwork = NetworkOf(info);
  HandleAdLoadedCommon();
}

void LevelPlayRewardedHandler::OnAdLoadFailed(const Source& source, const std::optional<platform::LevelPlayError>& error) {
  // A load failure that arrives during a show is ignored; it must not count against the limit or
  // clear the flags of the running show.
  if (!IsCurrent(source) || showSubmittedToSdk) return;
  const int raw = error ? error->code : -1;
  const int code = NormalizeLevelPlayErrorCode(raw);
  engine::Log::Warning(engine::Format("{0}Rewarded OnAdLoadFailed: code={1} (raw={2}) msg={3}", kPrefix, code, raw,
                                      error ? error->message : std::string("null")));
  HandleAdLoadFailedCommon(code);
}

void LevelPlayRewardedHandler::OnAdDisplayed(const Source& source, const std::optional<platform::LevelPlayAdInfo>& info) {
  if (!IsCurrent(source) || !showSubmittedToSdk) return;
  LevelPlayProvider::DebugLogAdInfo("Rewarded OnAdDisplayed", info);
  ReportAdNetwork(NetworkOf(info));
  CustomUtils::LogImportantProgramPhase(
      engine::Format("LevelPlay ad displayed: {0} attempt={1} provider={2} elapsed={3:0.00} floor={4} location={5}",
                     AdLoggingName(), showAttemptVersion, LevelPlayProvider::DescribeAdInfo(info), SinceShowStart(),
                     Floor(), Location()));
  HandleAdDisplayedCommon();
  GamePrefs::IncrementLong(GamePrefKey::TOTAL_WATCH_ADS);
  GamePrefs::IncrementLong(GamePrefKey::TOTAL_WATCH_REWARDED_ADS);
  Displayed("rewarded");
}

void LevelPlayRewardedHandler::OnAdDisplayFailed(const Source& source, const std::optional<platform::LevelPlayError>& error) {
  // Once a close is being settled, a late display failure must not overwrite its outcome.
  if (!IsCurrent(source) || !showSubmittedToSdk || closePending) return;
  const int code = error ? error->code : -1;
  engine::Log::Warning(engine::Format("{0}Rewarded OnAdDisplayFailed: code={1} msg={2}", kPrefix, code,
                                      error ? error->message : std::string("null")));
  HandleAdDisplayFailedCommon(code);
  DestroyRewardedAd();
}

// Does not finish the show, since the reward event may come after the close event.
// showSubmittedToSdk stays true while SettleClose waits, so rewards are still accepted and new
// loads refused; closePending keeps a second close event from starting another wait.
void LevelPlayRewardedHandler::OnAdClosed(const Source& source, const std::optional<platform::LevelPlayAdInfo>& info) {
  if (!IsCurrent(source) || !showSubmittedToSdk || closePending) return;
  CustomUtils::LogImportantProgramPhase(
      LevelPlayProvider::FormatAdInfoMessage("HandleAdClosed event received: LevelPlay Rewarded", info));
  CustomUtils::LogImportantProgramPhase(
      engine::Format("LevelPlay ad closed: {0} attempt={1} provider={2} elapsed={3:0.00} floor={4} location={5}",
                     AdLoggingName(), showAttemptVersion, LevelPlayProvider::DescribeAdInfo(info), SinceShowStart(),
                     Floor(), Location()));
  closePending = true;
  LevelPlayProvider::StartCoroutineSafe(SettleClose(source));
}

void LevelPlayRewardedHandler::OnAdRewarded(const Source& source, const std::optional<platform::LevelPlayAdInfo>& info,
                                            const std::optional<platform::LevelPlayReward>& reward) {
  // At most one reward is recorded per show; BeginImmediateShow clears the flag for the next one.
  // The reward's amount is only logged, and what counts for the outcome is rewardReceived.
  if (!IsCurrent(source) || !showSubmittedToSdk || rewardReceived) return;
  rewardReceived = true;
  wasRequested = false;
  const std::string described = LevelPlayProvider::DescribeAdInfo(info);
  if (reward) {
    CustomUtils::LogImportantProgramPhase(engine::Format(
        "HandleRewardBasedVideoRewarded received REWARD event received for {0} ({1})", reward->amount, described));
  } else {
    CustomUtils::LogImportantProgramPhase(
        "HandleRewardBasedVideoRewarded received REWARD event received for null or invalid reward (" + described + ")");
  }
  if (AdManager* admob = AdManager::InstanceIfSet()) admob->MarkAdSeen(true);
  CustomUtils::LogImportantProgramPhase(
      "LevelPlay rewarded callback: reward recorded while fullscreen presentation remains active until close.");
}

// Only frames in the foreground for the second frame running count towards the 2 s.
engine::Routine LevelPlayRewardedHandler::SettleClose(Source source) {
  Weak weak = self_;
  // The strong pointer is given up before the first wait, so this coroutine does not keep a
  // destroyed ad alive.
  const std::weak_ptr<platform::LevelPlayAd> settling = source;
  source.reset();
  float elapsed = 0.0f;
  bool wasForeground = false;
  while (true) {
    auto alive = weak.lock();
    if (!alive) co_return;
    auto& self = *static_cast<LevelPlayRewardedHandler*>(*alive);
    // If the ad was destroyed or replaced during the wait, this close has nothing left to settle.
    if (!self.rewardedAd || self.rewardedAd != settling.lock()) co_return;
    // A reward ends the wait at once. Without one, and with frames of 0.5 s in the foreground, the
    // first frame adds nothing, the next four bring elapsed to 2.0, and the pass after that closes
    // the ad as unrewarded.
    if (self.rewardReceived || elapsed >= kSettleSeconds) {
      ReportAdClosed("rewarded", self.rewardReceived);
      self.HandleAdClosedCommon();
      self.DestroyRewardedAd();
      co_return;
    }
    const bool foreground = IsAppInForegroundSafe();
    // The first frame back in the foreground is not counted, as its delta may include time spent
    // in the background.
    if (foreground && wasForeground) elapsed += engine::Time::unscaledDeltaTime();
    wasForeground = foreground;
    // Released before the wait: the box holds only a raw pointer, so keeping it would let lock
    // succeed after the handler is destroyed.
    alive.reset();
    co_await engine::NextFrame();
  }
}

void LevelPlayRewardedHandler::DestroyRewardedAd() {
  // The member is emptied first, so code that runs during Destroy already finds no current ad.
  // closePending is cleared too, or the next ad's close event would be ignored.
  std::shared_ptr<platform::LevelPlayAd> ad = std::move(rewardedAd);
  rewardedAd.reset();
  closePending = false;
  if (ad) {
    // Callbacks are detached before Destroy so that tearing the ad down sends no more events to
    // this handler.
    ad->SetEvents({});
    ad->Destroy();
  }
}

}  // namespace game

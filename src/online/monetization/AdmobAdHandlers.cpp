/*
 * Loads, shows and closes one ad per handler, through coroutines run by the AdManager and SDK
 * callbacks posted to the main thread. RequestAd leads through LoadRoutine and LoadAdCall to
 * HandleAdLoaded, which keeps the ad and attaches its events. ShowAd starts ShowRoutine, which
 * waits for that ad and hands it to the SDK; a close or show-failed event then ends the
 * presentation. Raising loadAttemptVersion or showAttemptVersion outdates earlier callbacks and
 * routines, which drop out when they compare numbers. While showSubmittedToSdk is set, new loads
 * and cancellations leave the handler alone.
 */
#include "online/monetization/AdmobAdHandlers.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/services/Text.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/AdReports.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/services/AgeAssurance.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/ConsentService.h"
#include "session/ApplicationManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

void Phase(const std::string& text) { CustomUtils::LogImportantProgramPhase(text); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

std::string LoadedFloor() { return LoadedFloorName(); }
std::string LoadedLocation() { return LoadedLocationName(); }

using WeakHandler = std::weak_ptr<AbstractAdmobAdHandler*>;

// Runs `work` on the main thread in a later frame, unless the handler is gone by then.
void PostTo(const WeakHandler& weak, std::function<void(AbstractAdmobAdHandler&)> work) {
  engine::MainThread::Post([weak, work = std::move(work)] {
    if (auto self = weak.lock()) work(**self);
  });
}

}  // namespace

// A negative restriction means no time limit between requests. The same flag governs retries: with
// -1 a failed load is retried, with 30 requests are spaced by more than 30 s and a failure is not
// retried. self_ boxes the raw pointer so that callbacks can hold weak references to it; locking
// one keeps the box alive, not the handler, so a lock must not be held across a wait.
AbstractAdmobAdHandler::AbstractAdmobAdHandler(AdManager& manager, std::string adUnitId_, std::string adLoggingName_,
                                               float requestTimeRestrictionSeconds, platform::AdKind kind_)
    : adManager(manager),
      adUnitId(std::move(adUnitId_)),
      adLoggingName(std::move(adLoggingName_)),
      kind(kind_),
      requestTimeRestrictionAllowed(requestTimeRestrictionSeconds >= 0.0f),
      timeRequestRestriction(requestTimeRestrictionSeconds),
      self_(std::make_shared<AbstractAdmobAdHandler*>(this)) {}

// Events are cleared before Destroy, so nothing the SDK fires while destroying the ad comes back
// here.
AbstractAdmobAdHandler::~AbstractAdmobAdHandler() {
  if (ad) {
    ad->ClearEvents();
    ad->Destroy();
  }
}

AdmobInterstitialAdHandler::AdmobInterstitialAdHandler(AdManager& manager, std::string unitId, std::string name,
                                                       float restriction)
    : AbstractAdmobAdHandler(manager, std::move(unitId), std::move(name), restriction, platform::AdKind::Interstitial) {
  // Interstitial requests start out allowed only if the remote configuration forces interstitials
  // at this moment.
  allowAdRequests = RemoteConfigManager::Instance().GetInterstitialForced();
}

bool AbstractAdmobAdHandler::IsDefaultRewarded() const { return adLoggingName == AdManager::REWARDED_AD_DEFAULT_NAME; }

// The same test as IsLoadedAd without its log lines, for the internal checks. An exception from
// the SDK counts as not loaded.
bool AbstractAdmobAdHandler::IsLoadedQuiet() const {
  try {
    return ad && ad->CanShowAd();
  } catch (const std::exception&) {
    return false;
  }
}

bool AbstractAdmobAdHandler::IsLoadedAd() const {
  try {
    const bool loaded = ad && ad->CanShowAd();
    engine::Log::Info(std::string("Is Loaded ad: ") + TrueFalse(loaded) + " name: " + adLoggingName);
    return loaded;
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    engine::Log::Warning("Is Loaded ad failed.");
    return false;
  }
}

void AbstractAdmobAdHandler::Post(std::function<void(AbstractAdmobAdHandler&)> work) { PostTo(self_, std::move(work)); }

void AbstractAdmobAdHandler::RequestAd() {
  // A new load begins by destroying the current ad, which here is the one on screen. Nothing is
  // queued: the caller has to ask again after the close.
  if (showSubmittedToSdk) {
    Phase("Ad preload deferred while native presentation is active: " + adLoggingName +
          " attempt=" + std::to_string(showAttemptVersion));
    return;
  }
  // Until consent is loaded, the handler keeps the value it already has.
  if (adManager.IsConsentLoaded()) personalizedAds = GamePrefs::LoadBool(GamePrefKey::PERSONALIZED_ADS, true);
  if (!allowAdRequests) return;
  if (ApplicationManager::State().isPreLaunchReportDevice) return;
  try {
    if (InAppPurchaseManager::IsInstanceSet() &&
        InAppPurchaseManager::Instance().IsOwnedProduct("No Ads", GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, false)) {
      return;
    }
    const float now = engine::Time::unscaledTime();
    if (wasRequested) {
      // A request that has brought no ad after more than TIMEOUT seconds is given up, together
      // with a show that waits for it. If an ad is loaded, wasRequested stays set and the call is
      // skipped below.
      if (!IsLoadedQuiet() && now - lastRequestTime > TIMEOUT) {
        engine::Log::Warning("Ad request seems stuck (no callback). Resetting wasRequested so we can retry: " +
                             adLoggingName);
        wasRequested = false;
        CancelPendingShow("load request timed out");
        // Puts the last request far in the past, so the time restriction further down lets this
        // same call go on. CancelPendingShow does so only if a show was pending.
        lastRequestTime = -1e8f;
      }
      if (wasRequested) {
        Phase("Requesting personalized ad - SKIPPED - already requested: " + adLoggingName);
        return;
      }
    }
    // Example with a restriction of 30 s and a last request at 100 s: a call at 130 s is still
    // skipped, one at 131 s goes through.
    if (requestTimeRestrictionAllowed && now - lastRequestTime <= timeRequestRestriction) {
      Phase(engine::Format("Requesting ad skipped due to time request restriction ad {0} - SKIPPED - already requested: {1}",
                           timeRequestRestriction, adLoggingName));
      return;
    }
    adManager.InitializeAdmob();
    // Set before the routine starts, so calls made while it waits for foreground and network are
    // skipped.
    wasRequested = true;
    lastRequestTime = now;
    adManager.StartRoutine(LoadRoutine());
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    Phase("Request for ad failed: " + adLoggingName);
    // Left set, the flag would block further requests until the time-out. The request time is
    // kept, so a time restriction still applies.
    wasRequested = false;
  }
}

// Waits (at most the time-out) for the foreground and the network; offline, the load goes anyway.
engine::Routine AbstractAdmobAdHandler::LoadRoutine() {
  // The routine can outlive the handler, so after each wait it goes through this weak reference
  // instead of the members.
  std::weak_ptr<AbstractAdmobAdHandler*> weak = self_;
  float elapsed = 0.0f;
  while (elapsed < TIMEOUT) {
    if (weak.expired()) co_return;
    AbstractAdmobAdHandler& self = **weak.lock();
    if (self.adManager.IsAppInForeground() && CustomUtils::IsOnline()) break;
    co_await engine::WaitForSeconds(0.1f);
    // Counts the waits, not the clock: each round adds 0.1, so a TIMEOUT of 10 s means about 100
    // rounds.
    elapsed += 0.1f;
  }
  auto alive = weak.lock();
  if (!alive) co_return;
  AbstractAdmobAdHandler& self = **alive;
  if (self.adManager.IsAppInForeground()) {
    engine::Log::Info("Requesting ad: " + self.adLoggingName);
    self.LoadAdCall();
  } else {
    engine::Log::Info("App was in background, so LoadAdCall was not triggered: " + self.adLoggingName);
    // No load is under way, so the flag is cleared and the next request can start at once.
    self.wasRequested = false;
  }
}

void AbstractAdmobAdHandler::LoadAdCall() {
  ResetAdSetup();
  // ResetAdSetup has already raised the version once. From 4 it goes to 5 there and to 6 here; an
  // answer that still carries 4 is dropped in HandleAdLoaded.
  const int attempt = ++loadAttemptVersion;
  platform::AdRequest request;
  // With this switch on, the stored preference does not set "npa" and the consent status is only
  // logged.
  if (RemoteConfigManager::Instance().GetUMPGDPRRequestEnabled()) {
    Phase(engine::Format("Requesting personalized ad: {0} ConsentInformation.ConsentStatus: {1}", adLoggingName,
                         platform::ConsentStatusName(platform::ConsentService::Get().Status())));
  } else if (!personalizedAds) {
    request.extras["npa"] = "1";
    Phase("Requesting non-personalized ad: " + adLoggingName);
  } else {
    Phase("Requesting personalized ad: " + adLoggingName);
  }
  // Applies on top of each branch above: a restricted user gets non-personalized ads and
  // restricted data processing whatever the preference says.
  if (AgeAssurance::IsRestricted()) {
    request.extras["npa"] = "1";
    request.extras["rdp"] = "1";
  }
  std::weak_ptr<AbstractAdmobAdHandler*> weak = self_;
  platform::AdNetworkSdk::Get().Load(
      kind, adUnitId, request,
      [weak, attempt](std::shared_ptr<platform::AdObject> loaded, const std::optional<platform::AdLoadError>& error) {
        // The handler is looked up when the posted work runs, not when the SDK answers, so one
        // destroyed in between is noticed.
        engine::MainThread::Post([weak, attempt, loaded, error] {
          if (auto self = weak.lock()) {
            (*self)->HandleAdLoaded(loaded, error, attempt);
          } else if (loaded) {
            loaded->Destroy();  // its handler was replaced meanwhile
          }
        });
      });
}

void AbstractAdmobAdHandler::HandleAdLoaded(std::shared_ptr<platform::AdObject> loaded,
                                            const std::optional<platform::AdLoadError>& error, int attemptVersion) {
  // An answer to an outdated load frees its ad and changes nothing else, as the flags now belong
  // to the newer load.
  if (attemptVersion != loadAttemptVersion) {
    if (loaded) loaded->Destroy();
    return;
  }
  // No error but no ad either is handled as a failure too.
  if (error || !loaded) {
    HandleAdFailedToLoad(error);
    return;
  }
  // The limits below count failures in a row, so one success starts the count again.
  unsuccessfulLoadAdCount = 0;
  // wasRequested stays set while the ad waits to be shown, which keeps RequestAd from replacing
  // it.
  ad = std::move(loaded);
  AttachEvents(ad);
  if (IsInterstitial()) {
    Phase("HandleAdLoaded event received - interstitial ad loaded: " + adLoggingName);
  } else {
    Phase("HandleAdLoaded event received - ad loaded: " + adLoggingName);
    loadRetryCount = 0;
    AbstractAdmobAdHandler* highFloor = adManager.rewardedVideoAdHandlerHighFloor.get();
    // A loaded default rewarded ad switches the high-floor handler back on, unless that handler
    // has itself reached its failure limit. HandleAdFailedToLoad holds the opposite step.
    if (IsDefaultRewarded() && highFloor &&
        highFloor->unsuccessfulLoadAdCount < AdManager::UNSUCCESSFUL_AD_LOAD_HIGH_FLOOR_LIMIT) {
      engine::Log::Info("Allowing HighFloor ads... default lodaed and we are below limit");
      highFloor->allowAdRequests = true;
    }
  }
  engine::Log::Info("atLeastOneAdLoadedOnce - atLeastOneAdLoadedOnce = true");
  GamePrefs::SaveBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, true);
  if (IsInterstitial()) {
    engine::Log::Info("atLeastOneInterstitialAdLoadedOnce - atLeastOneInterstitialAdLoadedOnce = true");
    GamePrefs::SaveBool(GamePrefKey::AT_LEAST_ONE_INTERSTITIAL_AD_LOADED_EVER, true);
  }
}

void AbstractAdmobAdHandler::HandleAdFailedToLoad(const std::optional<platform::AdLoadError>& error) {
  displayFailureReceived = false;
  if (error) {
    Phase(engine::Format("HandleAdFailedToLoad event received with message: {0} : {1} errorCode:{2}", error->message,
                         adLoggingName, error->code));
    lastFailureErrorCode = error->code;
  } else {
    Phase("HandleAdFailedToLoad event received with message: null: " + adLoggingName);
  }
  const bool canRetry = CanRetryLoad();
  // Only a failure that gets no retry counts. With three retry delays, for example, four failed
  // loads in a row raise the count by one.
  if (!canRetry) ++unsuccessfulLoadAdCount;
  // Repeated failures of the default unit switch off the high-floor unit, not the default one,
  // which goes on requesting.
  if (IsDefaultRewarded() && unsuccessfulLoadAdCount >= AdManager::UNSUCCESSFUL_AD_LOAD_DEFAULT_LIMIT &&
      adManager.rewardedVideoAdHandlerHighFloor) {
    engine::Log::Info("Disabling HighFloor ads... default not lodaed and we are above default limit");
    adManager.rewardedVideoAdHandlerHighFloor->allowAdRequests = false;
  }
  if (IsInterstitial() && unsuccessfulLoadAdCount >= AdManager::UNSUCCESSFUL_AD_LOAD_INTERSTITIAL_LIMIT) {
    engine::Log::Info("Disabling Interstitial ads... default not lodaed and we are above default limit");
    adManager.SetIntestitialAdLoaidingAllowed(false);
  }
  // An ad already handed to the SDK is kept: the failed load must not destroy what is on screen.
  if (!showSubmittedToSdk) ResetAdSetup();
  wasRequested = false;
  // A show was waiting for this load. Raising its version makes ShowRoutine end at its next check,
  // and clearing the flags lets a new show be accepted.
  if (!showSubmittedToSdk && (showPending || showAdInProgress)) {
    ++showAttemptVersion;
    showPending = false;
    showAdInProgress = false;
  }
  if (!canRetry) {
    loadRetryCount = 0;
    return;
  }
  // CanRetryLoad has checked that the count is below the number of delays, so the index is valid.
  // The first retry takes entry 0 and is logged as retry 1.
  const float delay = LOAD_RETRY_DELAYS[static_cast<std::size_t>(loadRetryCount)];
  ++loadRetryCount;
  Phase(engine::Format("Ad load retry {0}/{1} in {2}s: {3}", loadRetryCount, LOAD_RETRY_DELAYS.size(), delay,
                       adLoggingName));
  adManager.StartRoutine(RetryRoutine(delay));
}

bool AbstractAdmobAdHandler::CanRetryLoad() const {
  // A handler with a time restriction never retries by itself, as the restriction already spaces
  // its requests.
  return !requestTimeRestrictionAllowed && allowAdRequests && !showSubmittedToSdk &&
         loadRetryCount < static_cast<int>(LOAD_RETRY_DELAYS.size()) && CustomUtils::IsOnline();
}

engine::Routine AbstractAdmobAdHandler::RetryRoutine(float delay) {
  std::weak_ptr<AbstractAdmobAdHandler*> weak = self_;
  // Waits in real time, so a paused game does not hold up the retry.
  co_await engine::WaitForSecondsRealtime(delay);
  auto alive = weak.lock();
  if (!alive) co_return;
  AbstractAdmobAdHandler& self = **alive;
  // During the wait another request, a show or a loaded ad may have made the retry needless.
  if (self.wasRequested || self.showSubmittedToSdk || self.IsLoadedQuiet()) co_return;
  if (self.allowAdRequests && CustomUtils::IsOnline() && self.adManager.IsInitialized() && self.adManager.IsAdGateOpen()) {
    self.RequestAd();
  } else {
    // The series ends here; the next failure starts again with the first delay.
    self.loadRetryCount = 0;
  }
}

// Drops the current ad and outdates a load still under way, whose ad is then destroyed on arrival.
// Late events of the dropped ad no longer match the ad member, so their handlers refuse them.
void AbstractAdmobAdHandler::ResetAdSetup() {
  closePending = false;
  if (ad) {
    ad->ClearEvents();
    ad->Destroy();
  }
  ad.reset();
  ++loadAttemptVersion;
}

// ---- Showing ----

bool AbstractAdmobAdHandler::RequestAdIfNotLoaded() {
  // The result says whether the manager is online and initialized. It is also true when an ad is
  // already loaded or the ad gate is closed and no request is posted.
  if (!adManager.IsOnline() || !adManager.initialized) return false;
  if (!IsLoadedQuiet() && adManager.IsAdGateOpen()) Post([](AbstractAdmobAdHandler& self) { self.RequestAd(); });
  return true;
}

bool AbstractAdmobAdHandler::OtherHandlerShowing() const {
  for (const AbstractAdmobAdHandler* other : adManager.Handlers()) {
    // The flag covers the waiting phase as well, so a handler still waiting for its ad blocks the
    // others too.
    if (other != this && other->showAdInProgress) return true;
  }
  return false;
}

void AbstractAdmobAdHandler::ShowAd() {
  if (ApplicationManager::State().isPreLaunchReportDevice) return;
  if (showAdInProgress || OtherHandlerShowing()) {
    engine::Log::Info("Skipping overlapping ad show: " + adLoggingName);
    return;
  }
  try {
    engine::Log::Info("Start Show ad coroutine: " + adLoggingName);
    // showAdInProgress holds from here to the close or failure, showPending until the hand-over to
    // the SDK, and showSubmittedToSdk from then on. They are set before the routine starts, so a
    // second call in the same frame is refused.
    showAdInProgress = true;
    showPending = true;
    showSubmittedToSdk = false;
    showStartedAt = engine::Time::unscaledTime();
    // A routine left over from an earlier show sees the new number and ends.
    ++showAttemptVersion;
    Phase(engine::Format("Ad show accepted: {0} attempt={1} provider=AdMob adUnit={2} floor={3} location={4} foreground={5}",
                         adLoggingName, showAttemptVersion, adUnitId, LoadedFloor(), LoadedLocation(),
                         TrueFalse(adManager.isAppInForeground)));
    adManager.StartRoutine(ShowRoutine(showAttemptVersion));
  } catch (const std::exception& e) {
    showAdInProgress = false;
    showPending = false;
    engine::Log::Warning(e.what());
    engine::Log::Warning("Show ad failed: " + adLoggingName);
  }
}

// Waits for the ad (about 11 s in 1 s steps of game time) and then for the foreground (10 s),
// then hands the show to the SDK. Every step first checks that its attempt is still current.
engine::Routine AbstractAdmobAdHandler::ShowRoutine(int attempt) {
  WeakHandler weak = self_;
  // Gives null once the handler is gone or another attempt has begun. It must be called again
  // after each co_await, since the plain pointer from before the wait may dangle.
  const auto current = [weak, attempt]() -> AbstractAdmobAdHandler* {
    auto alive = weak.lock();
    return alive && (*alive)->showAttemptVersion == attempt ? *alive : nullptr;
  };
  AbstractAdmobAdHandler* self = current();
  if (!self) co_return;
  const float deadline = engine::Time::unscaledTime() + TIMEOUT;
  float now = engine::Time::unscaledTime();
  if (!self->adManager.IsOnline()) {
    self->FinishPendingShow(attempt, "offline");
    self->HandleLoadAdFailed();
    co_return;
  }
  // This only posts the request; the ad, if it comes, is picked up by the loop below.
  if (!self->wasRequested) self->RequestAdIfNotLoaded();
  while (!self->IsLoadedAd() && deadline > now) {
    // Read before the wait, so the loop's test lags one round behind. With a deadline 10 s ahead,
    // rounds start at 0, 1, ... 10 s; the last one ends the loop at about 11 s.
    now = engine::Time::unscaledTime();
    co_await engine::WaitForSeconds(1.0f);
    self = current();
    if (!self) co_return;
  }
  // Cleared for both outcomes: a loaded ad is about to be used up, and a failed wait must not
  // block the next request.
  self->wasRequested = false;
  if (!self->IsLoadedAd()) {
    Phase("Ad was not loaded: " + self->adLoggingName);
    self->HandleLoadAdFailed();
    self->wasRequested = false;
    self->FinishPendingShow(attempt, "ad not loaded");
    engine::Log::Info("Show ad coroutine ended: " + self->adLoggingName);
    co_return;
  }
  AdManager& manager = self->adManager;
  // Clears the earlier results of all handlers, not just this one, so what is polled afterwards
  // belongs to this show. HandleReward also relies on it, as it ignores a reward while
  // rewardReceived is set.
  for (AbstractAdmobAdHandler* h : manager.Handlers()) {
    h->failureReceived = false;
    h->lastFailureErrorCode = -1;
    if (!h->IsInterstitial()) h->rewardReceived = false;
  }
  const float start = engine::Time::unscaledTime();
  while (!self->adManager.isAppInForeground && engine::Time::unscaledTime() - start < TIMEOUT) {
    co_await engine::NextFrame();
    self = current();
    if (!self) co_return;
  }
  if (!self->adManager.isAppInForeground) {
    Phase("ShowAd - Foreground wait timed out: " + self->adLoggingName);
    self->HandleLoadAdFailed();
    self->FinishPendingShow(attempt, "foreground timeout");
    co_return;
  }
  // The flags may have changed during the waits; a show canceled or already handed over goes no
  // further.
  if (!self->showAdInProgress || self->showSubmittedToSdk) co_return;
  Phase("Show ad: " + self->adLoggingName);
  try {
    if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->MuteMusic();
    // Switched before the SDK call: the reward handler and a rewarded ad's close handler accept
    // events only while showSubmittedToSdk is set.
    self->showPending = false;
    self->showSubmittedToSdk = true;
    ReportAdShowStarted(self->AdFormatName(), "admob");
    Phase(engine::Format("Ad native show submitted: {0} attempt={1} adUnit={2} elapsed={3:0.00} floor={4} location={5}",
                         self->adLoggingName, attempt, self->adUnitId,
                         engine::Time::unscaledTime() - self->showStartedAt, LoadedFloor(), LoadedLocation()));
    self->ShowAdCall();
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    Phase("Show ad failed: " + self->adLoggingName);
    // Must come before FinishPendingShow, which returns at once while the show counts as submitted
    // and would leave showAdInProgress set.
    self->showSubmittedToSdk = false;
    self->ResetAdSetup();
    self->HandleLoadAdFailed();
    self->FinishPendingShow(attempt, "show exception");
  }
  engine::Log::Info("Show ad coroutine ended: " + self->adLoggingName);
}

void AbstractAdmobAdHandler::ShowAdCall() {
  // ShowRoutine catches this and ends the attempt as a failed show.
  if (!ad) throw std::runtime_error("no ad object to show");
  if (IsInterstitial()) {
    ad->Show(nullptr);
    return;
  }
  // Held weakly so that the callback does not keep the ad alive. For a destroyed ad the lock gives
  // null, which HandleReward ignores.
  const std::weak_ptr<platform::AdObject> shown = ad;
  const int attempt = showAttemptVersion;
  for (AbstractAdmobAdHandler* h : adManager.Handlers()) h->closeReceived = false;
  WeakHandler weak = self_;
  ad->Show([weak, shown, attempt](const std::optional<platform::AdReward>& reward) {
    PostTo(weak, [shown, attempt, reward](AbstractAdmobAdHandler& self) { self.HandleReward(shown.lock(), attempt, reward); });
  });
}

// The show routine's own failures (offline, not loaded, foreground lost, a throwing show call).
void AbstractAdmobAdHandler::HandleLoadAdFailed() {
  // Posted, so failureReceived appears only in a later frame, when the calling routine has already
  // released its flags. The failure adds to the same count as failed loads.
  Post([](AbstractAdmobAdHandler& self) {
    ++self.unsuccessfulLoadAdCount;
    Phase("Handle load ad failed: " + self.adLoggingName);
    self.failureReceived = true;
    self.displayFailureReceived = false;
  });
}

void AbstractAdmobAdHandler::FinishPendingShow(int attempt, const std::string& reason) {
  // A newer attempt owns the flags, and a submitted show is ended by its events. The version is
  // not raised here, because the calling routine ends by itself.
  if (attempt != showAttemptVersion || showSubmittedToSdk) return;
  const float elapsed = showStartedAt < 0.0f ? 0.0f : engine::Time::unscaledTime() - showStartedAt;
  Phase(engine::Format("Ad show canceled: {0} attempt={1} reason={2} elapsed={3:0.00}", adLoggingName, attempt, reason,
                       elapsed));
  showAdInProgress = false;
  showPending = false;
  wasRequested = false;
}

void AbstractAdmobAdHandler::CancelPendingShow(const std::string& reason) {
  // An ad handed to the SDK cannot be withdrawn; its flags stay until its close or failure event
  // arrives.
  if (showSubmittedToSdk) {
    Phase(engine::Format("Preserving native ad presentation: {0} attempt={1} reason={2}", adLoggingName,
                         showAttemptVersion, reason));
    return;
  }
  if (!showPending && !showAdInProgress) return;
  const int attempt = showAttemptVersion;
  showAdInProgress = false;
  showPending = false;
  wasRequested = false;
  // Unlike FinishPendingShow, this acts on a routine that is still waiting: the new number makes
  // it stop at its next check. Example: attempt 7 is canceled, the version becomes 8, and the
  // routine of 7 finds no match.
  ++showAttemptVersion;
  // Lifts the time restriction, so the canceled show does not delay the next request.
  lastRequestTime = -1e8f;
  Phase(engine::Format("Canceled pending ad show: {0} attempt={1} reason={2}", adLoggingName, attempt, reason));
}

// ---- The ad object's events: each only posts to the main thread ----

void AbstractAdmobAdHandler::AttachEvents(const std::shared_ptr<platform::AdObject>& loaded) {
  WeakHandler weak = self_;
  // The ad owns these callbacks; a strong pointer to it inside them would be a cycle that keeps it
  // alive.
  const std::weak_ptr<platform::AdObject> from = loaded;
  platform::AdEvents events;
  events.opened = [weak] { PostTo(weak, [](AbstractAdmobAdHandler& self) { self.HandleAdOpened(); }); };
  events.closed = [weak, from] {
    PostTo(weak, [from](AbstractAdmobAdHandler& self) { self.HandleAdClosedFrom(from.lock()); });
  };
  events.impression = [weak] { PostTo(weak, [](AbstractAdmobAdHandler& self) { self.HandleAdImpressionRecorded(); }); };
  events.clicked = [weak] {
    PostTo(weak, [](AbstractAdmobAdHandler& self) {
      engine::Log::Info("HandleAdAdClicked event received: " + self.adLoggingName);
    });
  };
  events.showFailed = [weak, from](const std::optional<platform::AdLoadError>& error) {
    PostTo(weak, [from, error](AbstractAdmobAdHandler& self) { self.HandleAdFailedToShowFrom(from.lock(), error); });
  };
  events.paid = [weak](std::optional<long long> value, const std::string& currency) {
    PostTo(weak, [value, currency](AbstractAdmobAdHandler& self) {
      if (value) {
        Phase(engine::Format("HandleAdPaidEvent event received: {0} (currency: {1}, value: {2})", self.adLoggingName,
                             currency, *value));
      } else {
        Phase("HandleAdPaidEvent event received: " + self.adLoggingName);
      }
    });
  };
  loaded->SetEvents(std::move(events));
}

void AbstractAdmobAdHandler::HandleAdOpened() {
  Phase(engine::Format("Ad displayed: {0} attempt={1} adUnit={2} elapsed={3:0.00} floor={4} location={5}",
                       adLoggingName, showAttemptVersion, adUnitId,
                       showStartedAt < 0.0f ? 0.0f : engine::Time::unscaledTime() - showStartedAt, LoadedFloor(),
                       LoadedLocation()));
  // Set at opening, so an ad that is closed early still moves the time.
  adManager.lastAdWatchTime = engine::Time::unscaledTime();
  adStarted = true;
  if (!IsInterstitial()) return;
  Post([](AbstractAdmobAdHandler&) { MarkForcedInterstitialShownOnce(); });
}

void AbstractAdmobAdHandler::IncrementWatchAds() {
  // Each impression raises the total and exactly one of the three finer counters; a forced
  // interstitial, for instance, raises the total and the forced count. It runs on the impression,
  // so neither a reward nor a full watch is needed.
  GamePrefs::IncrementLong(GamePrefKey::TOTAL_WATCH_ADS);
  if (!IsInterstitial()) {
    GamePrefs::IncrementLong(GamePrefKey::TOTAL_WATCH_REWARDED_ADS);
  } else if (RemoteConfigManager::Instance().GetInterstitialForced()) {
    GamePrefs::IncrementLong(GamePrefKey::TOTAL_WATCH_FORCED_INTERSTITIAL_ADS);
  } else {
    GamePrefs::IncrementLong(GamePrefKey::TOTAL_WATCH_OPTIONAL_INTERSTITIAL_ADS);
  }
}

void AbstractAdmobAdHandler::HandleAdImpressionRecorded() {
  engine::Log::Info("HandleAdAdImpressionRecorded event received: " + adLoggingName);
  IncrementWatchAds();
  ReportAdShown(AdFormatName());
  // A rewarded ad that pays out calls this twice: with false here and with true in HandleReward.
  adManager.MarkAdSeen(false);
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) store->boosterRefreshCacheRequired = true;
  CustomUtils::IsBoosterActive();
}

void AbstractAdmobAdHandler::HandleAdClosedCommon() {
  // Reported first, because the lines below clear the flag it tests. rewardReceived itself stays
  // set after the close.
  if (showSubmittedToSdk) ReportAdClosed(AdFormatName(), !IsInterstitial() && rewardReceived);
  Phase(engine::Format("Ad closed: {0} attempt={1} elapsed={2:0.00}", adLoggingName, showAttemptVersion,
                       showStartedAt < 0.0f ? 0.0f : engine::Time::unscaledTime() - showStartedAt));
  showAdInProgress = false;
  wasRequested = false;
  showPending = false;
  showSubmittedToSdk = false;
  closeReceived = true;
  // A negative start means that no show is running; the log lines then print 0 as the elapsed
  // time.
  showStartedAt = -1.0f;
}

void AbstractAdmobAdHandler::HandleAdClosedFrom(const std::shared_ptr<platform::AdObject>& from) {
  if (IsInterstitial()) {
    // The close of the current ad ends the show at once, as there is no reward to wait for. The
    // close of an older ad only frees that ad and leaves the flags alone.
    if (from && from == ad) {
      HandleAdClosedCommon();
      ResetAdSetup();
    } else if (from) {
      from->ClearEvents();
      from->Destroy();
    }
    return;
  }
  // closePending lets a single settling routine run per ad, so a repeated close event is ignored.
  // ResetAdSetup clears it.
  if (!from || from != ad || !showSubmittedToSdk || closePending) return;
  closePending = true;
  adManager.StartRoutine(SettleCloseRoutine(showAttemptVersion, ad));
}

// A reward the SDK reports just after the close still counts: the close is settled once the
// reward is in or after 2 s of foreground time (frames in the foreground twice running).
engine::Routine AbstractAdmobAdHandler::SettleCloseRoutine(int attempt, std::shared_ptr<platform::AdObject> settling) {
  WeakHandler weak = self_;
  const std::weak_ptr<platform::AdObject> settled = settling;
  // Drops the parameter's ownership, so the routine does not keep the ad alive while it waits.
  settling.reset();
  float elapsed = 0.0f;
  bool wasForeground = false;
  while (true) {
    auto alive = weak.lock();
    if (!alive) co_return;
    AbstractAdmobAdHandler& self = **alive;
    // A new attempt, or an ad dropped or replaced meanwhile (by a load, for example), leaves
    // nothing to settle.
    if (self.showAttemptVersion != attempt || !self.ad || self.ad != settled.lock()) co_return;
    // A reward that came before the close settles it in the first pass, without any wait.
    if (self.rewardReceived || elapsed >= 2.0f) {
      self.HandleAdClosedCommon();
      self.ResetAdSetup();
      co_return;
    }
    const bool foreground = self.adManager.isAppInForeground;
    // The first frame back in the foreground can carry the whole absence in its delta. After 30 s
    // away, counting it would use up the 2 s at once, before a late reward could arrive.
    if (foreground && wasForeground) elapsed += engine::Time::unscaledDeltaTime();
    wasForeground = foreground;
    // Released before the wait: held across it, the lock would keep the box alive and hide the
    // handler's destruction from the next pass.
    alive.reset();
    co_await engine::NextFrame();
  }
}

void AbstractAdmobAdHandler::HandleAdFailedToShowFrom(const std::shared_ptr<platform::AdObject>& from,
                                                      const std::optional<platform::AdLoadError>& error) {
  // A rewarded ad's failure counts only between hand-over and close; once a close is being settled
  // it is ignored.
  const bool current = IsInterstitial() ? from && from == ad : from && from == ad && showSubmittedToSdk && !closePending;
  if (!current) {
    if (IsInterstitial() && from) {
      from->ClearEvents();
      from->Destroy();
    }
    return;
  }
  if (error) {
    Phase(engine::Format("HandleAdFailedToShow event received with message: {0} : {1} errorCode:{2}", error->message,
                         adLoggingName, error->code));
    lastFailureErrorCode = error->code;
  } else {
    Phase("HandleAdFailedToShow event received with message: null: " + adLoggingName);
    lastFailureErrorCode = -1;
  }
  wasRequested = false;
  showSubmittedToSdk = false;
  showAdInProgress = false;
  showPending = false;
  // A failed show pays nothing. Both failure flags go up here, whereas a failed load clears
  // displayFailureReceived, so the two cases can be told apart.
  rewardReceived = false;
  displayFailureReceived = true;
  failureReceived = true;
  ResetAdSetup();
}

void AbstractAdmobAdHandler::HandleReward(const std::shared_ptr<platform::AdObject>& from, int attempt,
                                          const std::optional<platform::AdReward>& reward) {
  // Takes one reward per show, from the current ad and attempt only. closePending is not tested,
  // so a reward that arrives while the close is being settled still counts; after that the ad is
  // dropped and the reward is refused.
  if (!from || from != ad || attempt != showAttemptVersion || !showSubmittedToSdk || rewardReceived) return;
  rewardReceived = true;
  wasRequested = false;
  const float elapsed = showStartedAt < 0.0f ? 0.0f : engine::Time::unscaledTime() - showStartedAt;
  // A missing reward object or an empty type changes only the log line; the reward is already
  // recorded.
  if (reward && !reward->type.empty()) {
    Phase(engine::Format("Ad reward recorded: {0} attempt={1} adUnit={2} elapsed={3:0.00} amount={4} type={5}; "
                         "presentation remains active until close.",
                         adLoggingName, attempt, adUnitId, elapsed, reward->amount, reward->type));
  } else {
    Phase("Ad reward recorded: " + adLoggingName + " attempt=" + std::to_string(attempt) +
          " with null or invalid reward; presentation remains active until close.");
  }
  adManager.MarkAdSeen(true);
}

}  // namespace game

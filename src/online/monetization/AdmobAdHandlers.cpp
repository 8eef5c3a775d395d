#include "online/monetization/AdmobAdHandlers.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/services/Text.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/services/AgeAssurance.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/ConsentService.h"
#include "session/ApplicationManager.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

void Phase(const std::string& text) { CustomUtils::LogImportantProgramPhase(text); }

}  // namespace

AbstractAdmobAdHandler::AbstractAdmobAdHandler(AdManager& manager, std::string adUnitId_, std::string adLoggingName_,
                                               float requestTimeRestrictionSeconds, platform::AdKind kind_)
    : adManager(manager),
      adUnitId(std::move(adUnitId_)),
      adLoggingName(std::move(adLoggingName_)),
      kind(kind_),
      requestTimeRestrictionAllowed(requestTimeRestrictionSeconds >= 0.0f),
      timeRequestRestriction(requestTimeRestrictionSeconds),
      self_(std::make_shared<AbstractAdmobAdHandler*>(this)) {}

AbstractAdmobAdHandler::~AbstractAdmobAdHandler() {
  if (ad) ad->Destroy();
}

AdmobInterstitialAdHandler::AdmobInterstitialAdHandler(AdManager& manager, std::string unitId, std::string name,
                                                       float restriction)
    : AbstractAdmobAdHandler(manager, std::move(unitId), std::move(name), restriction, platform::AdKind::Interstitial) {
  allowAdRequests = RemoteConfigManager::Instance().GetInterstitialForced();
}

bool AbstractAdmobAdHandler::IsDefaultRewarded() const { return adLoggingName == AdManager::REWARDED_AD_DEFAULT_NAME; }

bool AbstractAdmobAdHandler::IsLoadedAd() const { return ad && ad->CanShowAd(); }

void AbstractAdmobAdHandler::RequestAd() {
  if (showSubmittedToSdk) {
    Phase("Ad preload deferred while native presentation is active: " + adLoggingName +
          " attempt=" + std::to_string(showAttemptVersion));
    return;
  }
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
      if (!IsLoadedAd() && now - lastRequestTime > TIMEOUT) {
        engine::Log::Warning("Ad request seems stuck (no callback). Resetting wasRequested so we can retry: " +
                             adLoggingName);
        wasRequested = false;
        lastRequestTime = -1e8f;
      }
      if (wasRequested) {
        Phase("Requesting personalized ad - SKIPPED - already requested: " + adLoggingName);
        return;
      }
    }
    if (requestTimeRestrictionAllowed && now - lastRequestTime <= timeRequestRestriction) {
      Phase(engine::Format("Requesting ad skipped due to time request restriction ad {0} - SKIPPED - already requested: {1}",
                           timeRequestRestriction, adLoggingName));
      return;
    }
    adManager.InitializeAdmob();
    wasRequested = true;
    lastRequestTime = now;
    adManager.StartRoutine(LoadRoutine());
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    Phase("Request for ad failed: " + adLoggingName);
    wasRequested = false;
  }
}

// Waits (at most the time-out) for the foreground and the network; offline, the load goes anyway.
engine::Routine AbstractAdmobAdHandler::LoadRoutine() {
  std::weak_ptr<AbstractAdmobAdHandler*> weak = self_;
  float elapsed = 0.0f;
  while (elapsed < TIMEOUT) {
    if (weak.expired()) co_return;
    AbstractAdmobAdHandler& self = **weak.lock();
    if (self.adManager.IsAppInForeground() && CustomUtils::IsOnline()) break;
    co_await engine::WaitForSeconds(0.1f);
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
    self.wasRequested = false;
  }
}

void AbstractAdmobAdHandler::LoadAdCall() {
  ResetAdSetup();
  const int attempt = ++loadAttemptVersion;
  platform::AdRequest request;
  if (RemoteConfigManager::Instance().GetUMPGDPRRequestEnabled()) {
    Phase(engine::Format("Requesting personalized ad: {0} ConsentInformation.ConsentStatus: {1}", adLoggingName,
                         platform::ConsentStatusName(platform::ConsentService::Get().Status())));
  } else if (!personalizedAds) {
    request.extras["npa"] = "1";
    Phase("Requesting non-personalized ad: " + adLoggingName);
  } else {
    Phase("Requesting personalized ad: " + adLoggingName);
  }
  if (AgeAssurance::IsRestricted()) {
    request.extras["npa"] = "1";
    request.extras["rdp"] = "1";
  }
  std::weak_ptr<AbstractAdmobAdHandler*> weak = self_;
  platform::AdNetworkSdk::Get().Load(
      kind, adUnitId, request,
      [weak, attempt](std::shared_ptr<platform::AdObject> loaded, const std::optional<platform::AdLoadError>& error) {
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
  if (attemptVersion != loadAttemptVersion) {
    if (loaded) loaded->Destroy();
    return;
  }
  if (error || !loaded) {
    HandleAdFailedToLoad(error);
    return;
  }
  unsuccessfulLoadAdCount = 0;
  ad = std::move(loaded);
  if (IsInterstitial()) {
    Phase("HandleAdLoaded event received - interstitial ad loaded: " + adLoggingName);
  } else {
    Phase("HandleAdLoaded event received - ad loaded: " + adLoggingName);
    loadRetryCount = 0;
    AbstractAdmobAdHandler* highFloor = adManager.rewardedVideoAdHandlerHighFloor.get();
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
  if (!canRetry) ++unsuccessfulLoadAdCount;
  if (IsDefaultRewarded() && unsuccessfulLoadAdCount >= AdManager::UNSUCCESSFUL_AD_LOAD_DEFAULT_LIMIT &&
      adManager.rewardedVideoAdHandlerHighFloor) {
    engine::Log::Info("Disabling HighFloor ads... default not lodaed and we are above default limit");
    adManager.rewardedVideoAdHandlerHighFloor->allowAdRequests = false;
  }
  if (IsInterstitial() && unsuccessfulLoadAdCount >= AdManager::UNSUCCESSFUL_AD_LOAD_INTERSTITIAL_LIMIT) {
    engine::Log::Info("Disabling Interstitial ads... default not lodaed and we are above default limit");
    adManager.SetIntestitialAdLoaidingAllowed(false);
  }
  if (!showSubmittedToSdk) ResetAdSetup();
  wasRequested = false;
  if (!showSubmittedToSdk && (showPending || showAdInProgress)) {
    ++showAttemptVersion;
    showPending = false;
    showAdInProgress = false;
  }
  if (!canRetry) {
    loadRetryCount = 0;
    return;
  }
  const float delay = LOAD_RETRY_DELAYS[static_cast<std::size_t>(loadRetryCount)];
  ++loadRetryCount;
  Phase(engine::Format("Ad load retry {0}/{1} in {2}s: {3}", loadRetryCount, LOAD_RETRY_DELAYS.size(), delay,
                       adLoggingName));
  adManager.StartRoutine(RetryRoutine(delay));
}

bool AbstractAdmobAdHandler::CanRetryLoad() const {
  return !requestTimeRestrictionAllowed && allowAdRequests && !showSubmittedToSdk &&
         loadRetryCount < static_cast<int>(LOAD_RETRY_DELAYS.size()) && CustomUtils::IsOnline();
}

engine::Routine AbstractAdmobAdHandler::RetryRoutine(float delay) {
  std::weak_ptr<AbstractAdmobAdHandler*> weak = self_;
  co_await engine::WaitForSecondsRealtime(delay);
  auto alive = weak.lock();
  if (!alive) co_return;
  AbstractAdmobAdHandler& self = **alive;
  if (self.wasRequested || self.showSubmittedToSdk || self.IsLoadedAd()) co_return;
  if (self.allowAdRequests && CustomUtils::IsOnline() && self.adManager.IsInitialized() && self.adManager.IsAdGateOpen()) {
    self.RequestAd();
  } else {
    self.loadRetryCount = 0;
  }
}

void AbstractAdmobAdHandler::ResetAdSetup() {
  if (ad) ad->Destroy();
  ad.reset();
  ++loadAttemptVersion;
}

}  // namespace game

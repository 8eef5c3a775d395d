#pragma once
// The first ad network's side of the ads layer: starts the SDK once consent is known and the age
// decision made, picks production or test unit ids from remote configuration, applies the request
// configuration that follows the player's age, and owns the three ad handlers.
//
// A start stays pending from the SDK call until the SDK's completion (or a time-out): a second
// start meanwhile does nothing, so the handlers and the ads they loaded survive it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "foundation/Singleton.h"
#include "online/monetization/AdProviders.h"
#include "online/monetization/AdmobAdHandlers.h"
#include "online/monetization/UMPConsentScript.h"
#include "platform/services/AdNetworkSdk.h"

namespace game {

// Whether interstitial ads may be loaded at all.
struct InterstitialPolicy {
  struct Context {
    bool BoughtAnything = false;
    bool HasNoAdsProduct = false;
    bool AdLoadedEver = false;
    bool ForcedAds = false;
    bool BoosterActivated = false;
  };
  static Context BuildContext();
  static bool IsAllowed(const Context& ctx, bool providerRequestAllowed) {
    return providerRequestAllowed && !ctx.BoughtAnything && !ctx.HasNoAdsProduct && ctx.AdLoadedEver &&
           (ctx.ForcedAds || ctx.BoosterActivated);
  }
};

class AdManager : public Singleton<AdManager> {
 public:
  static constexpr int UNSUCCESSFUL_AD_LOAD_DEFAULT_LIMIT = 5;
  static constexpr int UNSUCCESSFUL_AD_LOAD_HIGH_FLOOR_LIMIT = 20;
  static constexpr int UNSUCCESSFUL_AD_LOAD_INTERSTITIAL_LIMIT = 20;
  static constexpr float REQUEST_TIME_RESTRICTION_INTERSTITIAL = 60.0f;
  static constexpr float REQUEST_TIME_RESTRICTION_REWARDED_HIGH_FLOOR = 60.0f;
  static constexpr const char* REWARDED_AD_DEFAULT_NAME = "RewardedVideoDefault";
  static constexpr const char* REWARDED_AD_HIGH_FLOOR_NAME = "RewardedVideoHighFloor";
  static constexpr const char* INTERSTITIAL_AD_DEFAULT_NAME = "InterstitialMediumFloor";
  static constexpr float AD_NOT_WATCHED_TIME = -1e11f;
  // A start whose completion has not come by then counts as lost; the next start may run.
  static constexpr float INIT_START_TIMEOUT_SECONDS = 30.0f;
  static constexpr float CONSENT_PREPARE_INTERVAL = 5.0f;
  static constexpr float CONSENT_PREPARE_MAX_INTERVAL = 60.0f;

  // Base64 text of the unit ids (settings of the scene object).
  std::string PRODUCTION__ANDROID_REWARDED_UNIT_ID_DEFAULT;
  std::string PRODUCTION__ANDROID_REWARDED_UNIT_ID_HIGH_FLOOR;
  std::string PRODUCTION__IOS_REWARDED_UNIT_ID_DEFAULT;
  std::string PRODUCTION__IOS_REWARDED_UNIT_ID_HIGH_FLOOR;
  std::string PRODUCTION__ANDROID_INTERSTITIAL_UNIT_ID_BOOSTER;
  std::string PRODUCTION__IOS_INTERSTITIAL_UNIT_ID_BOOSTER;
  std::string TEST__ANDROID_REWARDED_UNIT_ID;
  std::string TEST__IOS_REWARDED_UNIT_ID;
  std::string TEST__ANDROID_INTERSTITIAL_UNIT_ID;
  std::string TEST__IOS_INTERSTITIAL_UNIT_ID;

  std::string deviceId;  // hashed
  std::string adUnitIdDefault, adUnitIdHighFloor, adUnitIdInterstitial;
  std::string testDeviceId;
  std::vector<std::string> requestConfigurationTestDeviceIds;
  bool requestConfigurationApplied = false;
  bool initialized = false;
  bool initStarted = false;
  float initStartedAt = -1.0f;  // unscaled seconds
  float lastAdWatchTime = AD_NOT_WATCHED_TIME;
  bool atLeastOncePlayClicked = false;
  bool seenRewardedLastFloor = false;
  bool seenAnyAdLastFloor = false;
  std::unique_ptr<AdmobRewardedAdHandler> rewardedVideoAdHandlerDefault;
  std::unique_ptr<AdmobRewardedAdHandler> rewardedVideoAdHandlerHighFloor;
  std::unique_ptr<AdmobInterstitialAdHandler> interstitialAdHandler;
  std::unique_ptr<UMPConsentScript> umpConsentScript;
  int eeaRegionStatus = 0;  // unknown 0, inside the EEA 1, outside 2
  bool isAppInForeground = true;
  float nextConsentPrepareTime = 0.0f;
  bool consentPrepareArmed = false;
  int consentPrepareAttempts = 0;

  void InitializeAdmob();
  bool IsInitialized() const { return initialized; }
  bool IsConsentLoaded() const;
  bool IsAdGateOpen() const;
  bool IsAppInForeground() const { return isAppInForeground; }
  // Logs each answer.
  bool IsOnline() const;
  void RequestRewardedVideoIfNotLoaded();
  void RequestAllAdsIfNotLoaded();
  void RequestRewardedVideoDefault();
  void RequestRewardedVideoHighFloor();
  void RequestInterstitialAd();
  bool IsInterstitialAdRequestAllowed() const;
  bool SetIntestitialAdLoaidingAllowed(bool allow);
  // The high-floor handler serves only while the build and, once loaded, remote configuration
  // enable it.
  static bool IsHighFloorEnabled();
  bool IsLoadedRewardedVideo() const;
  bool IsLoadedRewardedVideoDefault() const { return Loaded(rewardedVideoAdHandlerDefault.get()); }
  bool IsLoadedRewardedVideoHighFloor() const { return Loaded(rewardedVideoAdHandlerHighFloor.get()); }
  bool IsLoadedInterstitialAd() const { return Loaded(interstitialAdHandler.get()); }
  bool IsShowAdInProgress() const;
  // Refused (logged) while another show is pending or on screen.
  void ShowRewardedVideo();
  void ShowInterstitialAd();
  void ForceResetAdShowInProgress(const std::string& reason);
  // Runs the action in the first frame in which the application is in the foreground.
  engine::Routine WaitForForegroundThenExecute(std::function<void()> action);
  // An impression (any format) or a granted reward; the facade keeps the floor's flags too.
  void MarkAdSeen(bool rewarded);
  bool WasRequestedRewardedAdDefault() const { return Flag(rewardedVideoAdHandlerDefault.get(), &AbstractAdmobAdHandler::wasRequested); }
  bool WasRequestedRewardedAdHighFloor() const { return Flag(rewardedVideoAdHandlerHighFloor.get(), &AbstractAdmobAdHandler::wasRequested); }
  bool WasRequestedInterstitialAd() const { return Flag(interstitialAdHandler.get(), &AbstractAdmobAdHandler::wasRequested); }
  void ResetWasRequestedRewardedAdDefault() { Clear(rewardedVideoAdHandlerDefault.get(), &AbstractAdmobAdHandler::wasRequested); }
  void ResetWasRequestedRewardedAdHighFloor() { Clear(rewardedVideoAdHandlerHighFloor.get(), &AbstractAdmobAdHandler::wasRequested); }
  void ResetWasRequestedInterstitialAd() { Clear(interstitialAdHandler.get(), &AbstractAdmobAdHandler::wasRequested); }
  bool WasFailureReceivedRewardedDefault() const { return Flag(rewardedVideoAdHandlerDefault.get(), &AbstractAdmobAdHandler::failureReceived); }
  bool WasFailureReceivedRewardedHighFloor() const { return Flag(rewardedVideoAdHandlerHighFloor.get(), &AbstractAdmobAdHandler::failureReceived); }
  bool WasFailureReceivedInterstitialAd() const { return Flag(interstitialAdHandler.get(), &AbstractAdmobAdHandler::failureReceived); }
  void ResetFailureReceivedRewardedDefault() { Clear(rewardedVideoAdHandlerDefault.get(), &AbstractAdmobAdHandler::failureReceived); }
  void ResetFailureReceivedRewardedHighFloor() { Clear(rewardedVideoAdHandlerHighFloor.get(), &AbstractAdmobAdHandler::failureReceived); }
  void ResetFailureReceivedInterstitialAd() { Clear(interstitialAdHandler.get(), &AbstractAdmobAdHandler::failureReceived); }
  bool WasRequestedRewardedAd() const { return AnyRewarded(&AbstractAdmobAdHandler::wasRequested); }
  bool WasRewardReceived() const { return AnyRewarded(&AbstractAdmobAdHandler::rewardReceived); }
  bool WasFailureReceived() const { return AnyRewarded(&AbstractAdmobAdHandler::failureReceived); }
  bool WasCloseReceived() const { return AnyRewarded(&AbstractAdmobAdHandler::closeReceived); }
  bool WasAdStarted() const { return AnyRewarded(&AbstractAdmobAdHandler::adStarted); }
  void ResetRewardReceived();
  void ResetFailureReceived() { ClearOnAll(&AbstractAdmobAdHandler::failureReceived); }
  void ResetCloseReceived() { ClearOnAll(&AbstractAdmobAdHandler::closeReceived); }
  void ResetAdStarted() { ClearOnAll(&AbstractAdmobAdHandler::adStarted); }
  // The first code other than -1 of high floor, then default; else the interstitial's.
  int LastFailureCode() const;
  void ResetLastFailureCode();
  bool CanWatchAdInterstitialAgain() const;
  bool SeenAnyAd() const { return lastAdWatchTime != AD_NOT_WATCHED_TIME; }
  AdsProviderCredentials GetEffectiveAdmobCredentials() const;
  AdsProviderCredentials GetAdmobCredentialsBySet(AdsCredentialSet set) const;

  // The handlers that exist: default, high floor, interstitial.
  std::vector<AbstractAdmobAdHandler*> Handlers() const;

  // The SDK's start completion, on the main thread.
  void HandleInitCompleteAction(const platform::AdInitializationStatus& status);

 protected:
  void InitializeSingleton() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override { isAppInForeground = focused; }
  void OnApplicationPause(bool paused) override { isAppInForeground = !paused; }

 private:
  bool StartPending() const;
  void PrepareConsentInBackground();
  static bool Loaded(const AbstractAdmobAdHandler* handler) { return handler && handler->IsLoadedAd(); }
  static bool Flag(const AbstractAdmobAdHandler* handler, bool AbstractAdmobAdHandler::*flag) {
    return handler && handler->*flag;
  }
  static void Clear(AbstractAdmobAdHandler* handler, bool AbstractAdmobAdHandler::*flag) {
    if (handler) handler->*flag = false;
  }
  bool AnyRewarded(bool AbstractAdmobAdHandler::*flag) const;
  void ClearOnAll(bool AbstractAdmobAdHandler::*flag);
  void SetAdUnitIdAndConfiguration();
  void ApplyRequestConfiguration();
  void HandleAgeAssuranceChanged();

  long long ageSubscription_ = 0;
};

}  // namespace game

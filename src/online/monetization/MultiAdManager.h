#pragma once
// The one entry through which the game asks for ads. It owns a provider per ad network, chooses
// one for the session from the remote routing mode and the player's country, locks that choice
// for the rest of the session and forwards every start, request, show, query and flag reset to
// it. It refuses ad work while "No Ads" is owned, holds demand back while remote configuration
// has not arrived (falling back to the second network after 10 s of online demand), and refuses a
// show while an ad of either network is pending or on screen.
//
// Refusals are log lines and silent returns; callers poll the flags.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "foundation/Singleton.h"
#include "online/monetization/AdProviders.h"

namespace game {

class AdmobProvider;
class LevelPlayProvider;
class UMPConsentScript;

class MultiAdManager : public Singleton<MultiAdManager> {
 public:
  static constexpr float ADS_RC_FALLBACK_DELAY_SECONDS = 10.0f;

  MultiAdManager();
  ~MultiAdManager() override;

  // Any ad, a rewarded ad, was shown during the last finished floor.
  bool seenAnyAdLastFloor = false;
  bool seenRewardedLastFloor = false;
  // Play was pressed at least once this run: the consent form waits for it.
  bool atLeastOncePlayClicked = false;

  // ---- Demand: the refusal chain first ----
  void InitializeAdmob();
  void RequestRewardedVideoIfNotLoaded();
  void RequestAllAdsIfNotLoaded();
  void RequestRewardedVideoDefault();
  void RequestRewardedVideoHighFloor() { RequestRewardedVideoDefault(); }
  void RequestInterstitialAd();
  // An empty placement is recorded as "unknown".
  void ShowRewardedVideo(const std::string& placement = "");
  void ShowInterstitialAd(const std::string& placement = "");

  // ---- Queries and resets, routed to the active provider ----
  bool IsInitialized() const;
  bool initialized() const;
  void SetInitialized(bool value);
  bool initStarted() const;
  void SetInitStarted(bool value);
  bool WasRequestedInterstitialAd() const;
  bool WasRequestedRewardedAd() const;
  bool WasRequestedRewardedAdDefault() const { return WasRequestedRewardedAd(); }
  bool WasRequestedRewardedAdHighFloor() const { return WasRequestedRewardedAd(); }
  void ResetWasRequestedRewardedAdDefault();
  void ResetWasRequestedRewardedAdHighFloor();
  void ResetWasRequestedInterstitialAd();
  bool SetIntestitialAdLoaidingAllowed(bool allow);
  bool SetIntestitialAdLoadingAllowed(bool allow) { return SetIntestitialAdLoaidingAllowed(allow); }
  bool IsInterstitialAdRequestAllowed() const;
  bool IsLoadedRewardedVideo() const;
  bool IsLoadedRewardedVideoDefault() const { return IsLoadedRewardedVideo(); }
  bool IsLoadedRewardedVideoHighFloor() const { return IsLoadedRewardedVideo(); }
  bool IsLoadedInterstitialAd() const;
  // Either network, whichever is locked.
  bool IsShowAdInProgress() const;
  void ResetRewardReceived();
  bool WasRewardReceived() const;
  void ResetFailureReceived();
  void ResetFailureReceivedRewardedDefault();
  void ResetFailureReceivedRewardedHighFloor();
  void ResetFailureReceivedInterstitialAd();
  bool WasFailureReceivedRewardedDefault() const;
  bool WasFailureReceivedRewardedHighFloor() const;
  bool WasFailureReceivedInterstitialAd() const;
  bool WasFailureReceivedRewarded() const { return WasFailureReceivedRewardedDefault() || WasFailureReceivedRewardedHighFloor(); }
  bool WasFailureReceived() const { return WasFailureReceivedRewardedDefault() || WasFailureReceivedInterstitialAd(); }
  void ResetCloseReceived();
  bool WasCloseReceived() const;
  void ResetAdStarted();
  bool WasAdStarted() const;
  void ResetLastFailureCode();
  int LastFailureCode() const;
  int LastRewardedFailureCode() const;
  // Gives up a show that has not reached a network yet, on both networks.
  void ForceResetAdShowInProgress(const std::string& reason);

  // ---- Always the first network's manager ----
  bool IsOnline() const;
  bool IsConsentLoaded() const;
  bool CanWatchAdInterstitialAgain() const;
  bool SeenAnyAd() const;
  bool IsAppInForeground() const;
  engine::Routine WaitForForegroundThenExecute(std::function<void()> action) const;
  UMPConsentScript* umpConsentScript() const;

  // Placement of the last show request that passed the refusals.
  std::string LastShowPlacement() const { return lastShowPlacement; }
  // The provider chosen for the session, null until locked.
  IAdsProvider* LockedProvider() const { return lockedProvider; }
  IAdsProvider* GetActiveProvider() const;
  bool IsAdmobActive() const { return GetActiveProvider() == AdmobProviderBase(); }
  // The second network's provider.
  LevelPlayProvider* LevelPlay() const { EnsureProviders(); return levelPlayProvider.get(); }
  // For the mobile-services start-up's mediation test suite, whichever provider is active.
  void LaunchLevelPlayTestSuite();
  static bool AreAdsGloballyDisabled();
  static bool IsRemoteConfigReady();
  bool IsRemoteConfigFallbackActive() const;

  // ---- Answers set by tests in place of the providers (unset: the providers answer) ----
  std::optional<bool> seenAnyAd;
  std::optional<bool> interstitialRequestAllowed;
  std::optional<bool> interstitialLoaded;
  // Set: shows are only recorded, and an ad shown stays in progress until the test ends it.
  std::optional<bool> adShowInProgress;
  std::vector<std::string> shownInterstitialPlacements;
  // Observations of the calls.
  std::vector<bool> interstitialLoadingAllowedCalls;
  int initializeAdmobCalls = 0;
  std::vector<int> adProviderStarts;  // the routing mode of every start past the refusals
  std::vector<std::string> forcedResetReasons;

 protected:
  void InitializeSingleton() override;

 private:
  enum class Operation { Initialize, Request, RequestInterstitial, Show };
  void EnsureProviders() const;
  static std::optional<bool> GetLevelPlayConsentGrantedOrNull();
  static bool ShouldEnableLevelPlayTestSuite();
  IAdsProvider* AdmobProviderBase() const;
  bool ShouldDeferAds() const;
  bool ShouldDeferAdsForDemand(const std::string& source);
  void NudgeRemoteConfigRetry(const std::string& source) const;
  void ActivateRemoteConfigFallback(const std::string& source, float elapsed);
  IAdsProvider* DecideProviderFromRouting() const;
  void LockProviderIfUnset(IAdsProvider* provider) const;
  // The refusal chain; the provider to forward to, or null when refused.
  IAdsProvider* Demand(const std::string& name, Operation operation, const std::string& placement = "");
  void EnsureConsentFlowOnly();
  static void LogRefused(const std::string& operation, const std::string& reason);
  IAdHandler* RewardedOf(IAdsProvider* provider) const { return provider ? provider->Rewarded() : nullptr; }
  IAdHandler* InterstitialOf(IAdsProvider* provider) const { return provider ? provider->Interstitial() : nullptr; }

  mutable std::unique_ptr<AdmobProvider> admobProvider;
  mutable std::unique_ptr<LevelPlayProvider> levelPlayProvider;
  bool levelPlayInitStarted = false;
  mutable IAdsProvider* lockedProvider = nullptr;
  float firstAdDemandRealtime = -1.0f;
  bool remoteConfigFallbackToLevelPlayActive = false;
  bool remoteConfigFallbackLogged = false;
  mutable bool remoteConfigReadyAfterFallbackLogged = false;
  std::string lastShowPlacement = "unknown";
};

}  // namespace game

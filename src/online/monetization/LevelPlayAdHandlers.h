#pragma once
// The second network's ad handlers, one per format over one ad object of the network. A load
// retries twice (after 3 s and 6 s) and a run of final failures stops requests; a show is
// accepted before its ad has loaded and then waits up to 10 s for the load and 10 s for the
// foreground; every show attempt is numbered, so stale routines and late events change nothing.
// The rewarded handler makes a fresh ad object for every ad it shows and, after a close, waits up
// to 2 s of foreground time for a reward that comes after it.
//
// Network events only post to the provider's main-thread runner; every field is touched on the
// main thread.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "online/monetization/AdProviders.h"
#include "platform/services/LevelPlaySdk.h"

namespace game {

class LevelPlayProvider;

class AbstractLevelPlayAdHandler : public IAdHandler {
 public:
  static constexpr int LEVELPLAY_ERROR_NO_FILL = 509;
  static constexpr float TIMEOUT = 10.0f;
  static constexpr std::array<float, 2> LOAD_RETRY_DELAYS{3.0f, 6.0f};

  explicit AbstractLevelPlayAdHandler(LevelPlayProvider* provider_);
  ~AbstractLevelPlayAdHandler() override;
  AbstractLevelPlayAdHandler(const AbstractLevelPlayAdHandler&) = delete;
  AbstractLevelPlayAdHandler& operator=(const AbstractLevelPlayAdHandler&) = delete;

  // ---- IAdHandler ----
  bool WasRequested() const override { return wasRequested; }
  bool ShowInProgress() const override { return showInProgress; }
  bool FailureReceived() const override { return failureReceived; }
  int LastFailureCode() const override { return lastFailureCode; }
  bool CloseReceived() const override { return closeReceived; }
  bool AdStarted() const override { return adStarted; }
  bool RewardReceived() const override { return rewardReceived; }
  void ResetWasRequested() override;
  void SetAdRequestsAllowed(bool allowed) override;
  bool IsRequestAllowed() const override;
  bool RequestIfNotLoaded() override;
  bool TryShow() override;
  void ResetRewardReceived() override { rewardReceived = false; }
  void ResetFailureReceived() override { failureReceived = false; }
  void ResetCloseReceived() override { closeReceived = false; }
  void ResetAdStarted() override { adStarted = false; }
  void ResetLastFailureCode() override { lastFailureCode = -1; }

  virtual bool EnsureAdCreated() = 0;
  // Gives up an attempt that has not reached the network; a submitted show goes on.
  void ForceResetShowState(const std::string& reason);
  static int NormalizeLevelPlayErrorCode(int sdkCode);

  // Read by tests.
  bool ShowPending() const { return showPending && !showSubmittedToSdk; }
  bool ShowSubmittedToSdk() const { return showSubmittedToSdk; }
  int ShowAttemptVersion() const { return showAttemptVersion; }
  int UnsuccessfulLoadAdCount() const { return unsuccessfulLoadAdCount; }
  bool AllowAdRequests() const { return allowAdRequests; }

 protected:
  virtual int UnsuccessfulLoadLimit() const { return -1; }
  virtual std::string AdLoggingName() const { return Format() == AdFormat::Rewarded ? "Rewarded" : "Interstitial"; }
  virtual std::string AdFormatName() const { return "unknown"; }
  virtual bool ShouldMuteMusicOnShow() const { return true; }
  virtual void LoadAdInternal() = 0;
  virtual void ShowAdInternal() = 0;

  static bool IsOnlineSafe();
  static bool IsConsentReadySafe();
  static bool IsAppInForegroundSafe();
  void LogSkip(const std::string& method, const std::string& reason) const;
  bool IsOtherAdShowInProgress() const;
  void UnstickIfTimedOut();
  void SubmitLoad();
  void BeginImmediateShow();
  void FailShowPending(int errorCode, const std::string& reason);
  void HandleAdLoadedCommon();
  void HandleAdLoadFailedCommon(int errorCode);
  void HandleAdDisplayedCommon();
  void HandleAdDisplayFailedCommon(int errorCode);
  void HandleAdClosedCommon();
  // Runs `work` on the main thread, unless the handler is gone by then.
  void Post(std::function<void(AbstractLevelPlayAdHandler&)> work) const;
  float SinceShowStart() const;

  LevelPlayProvider* provider;
  bool wasRequested = false;
  bool failureReceived = false;
  int lastFailureCode = -1;
  bool closeReceived = false;
  bool adStarted = false;
  bool rewardReceived = false;
  bool showInProgress = false;
  bool isLoading = false;
  bool allowAdRequests = true;
  int unsuccessfulLoadAdCount = 0;
  float lastRequestTime = -1e8f;
  int loadRetryCount = 0;
  int loadRequestVersion = 0;
  bool showPending = false;
  int showAttemptVersion = 0;
  bool showSubmittedToSdk = false;
  float showStartedAt = -1.0f;
  std::string loadedAdNetwork;
  std::shared_ptr<AbstractLevelPlayAdHandler*> self_;

 private:
  engine::Routine RetryLoadAfter(float delay, int requestVersion);
  engine::Routine WaitForLoadThenShowCoroutine(int attemptVersion);
};

class LevelPlayInterstitialHandler : public AbstractLevelPlayAdHandler {
 public:
  explicit LevelPlayInterstitialHandler(LevelPlayProvider* provider_);
  AdFormat Format() const override { return AdFormat::Interstitial; }
  bool IsLoaded() const override;
  bool EnsureAdCreated() override;
  std::shared_ptr<platform::LevelPlayAd> interstitialAd;

 protected:
  int UnsuccessfulLoadLimit() const override;
  std::string AdFormatName() const override { return "interstitial"; }
  void LoadAdInternal() override;
  void ShowAdInternal() override;

 private:
  void OnAdLoaded(const std::optional<platform::LevelPlayAdInfo>& info);
  void OnAdLoadFailed(const std::optional<platform::LevelPlayError>& error);
  void OnAdDisplayed(const std::optional<platform::LevelPlayAdInfo>& info);
  void OnAdDisplayFailed(const std::optional<platform::LevelPlayError>& error);
  void OnAdClosed(const std::optional<platform::LevelPlayAdInfo>& info);
  void IncrementWatchAdsLikeAdmob();
};

class LevelPlayRewardedHandler : public AbstractLevelPlayAdHandler {
 public:
  explicit LevelPlayRewardedHandler(LevelPlayProvider* provider_) : AbstractLevelPlayAdHandler(provider_) {}
  AdFormat Format() const override { return AdFormat::Rewarded; }
  bool IsLoaded() const override;
  bool EnsureAdCreated() override;
  bool RequestIfNotLoaded() override;
  std::shared_ptr<platform::LevelPlayAd> rewardedAd;
  bool closePending = false;

 protected:
  int UnsuccessfulLoadLimit() const override;
  std::string AdFormatName() const override { return "rewarded"; }
  void LoadAdInternal() override;
  void ShowAdInternal() override;

 private:
  using Source = std::shared_ptr<platform::LevelPlayAd>;
  bool IsCurrent(const Source& source) const { return source && source == rewardedAd; }
  void OnAdLoaded(const Source& source, const std::optional<platform::LevelPlayAdInfo>& info);
  void OnAdLoadFailed(const Source& source, const std::optional<platform::LevelPlayError>& error);
  void OnAdDisplayed(const Source& source, const std::optional<platform::LevelPlayAdInfo>& info);
  void OnAdDisplayFailed(const Source& source, const std::optional<platform::LevelPlayError>& error);
  void OnAdClosed(const Source& source, const std::optional<platform::LevelPlayAdInfo>& info);
  void OnAdRewarded(const Source& source, const std::optional<platform::LevelPlayAdInfo>& info,
                    const std::optional<platform::LevelPlayReward>& reward);
  engine::Routine SettleClose(Source source);
  void DestroyRewardedAd();
};

}  // namespace game

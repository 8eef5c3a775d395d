#pragma once
// The first network's ad handlers: each owns one ad unit. A handler asks the SDK for an ad,
// keeps the loaded ad object, retries failed loads (the default rewarded handler only, after 3 s
// and 6 s) and counts the failures that switch a format off. Load results come on the SDK's
// thread and are moved to the main thread; a result of an older load is dropped and its ad
// destroyed.
//
// A show is accepted at once and then waits (at most the time-out each) for the ad and for the
// foreground before the SDK's show call; every acceptance and cancellation numbers the attempt,
// so a routine or callback of an older attempt changes nothing. A rewarded close waits up to 2 s
// of foreground time for a reward the SDK reports after it.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "platform/services/AdNetworkSdk.h"

namespace game {

class AdManager;

class AbstractAdmobAdHandler {
 public:
  static constexpr int ERROR_CODE_INTERNAL_ERROR = 0;
  static constexpr int ERROR_CODE_INVALID_REQUEST = 1;
  static constexpr int ERROR_CODE_NETWORK_ERROR = 2;
  static constexpr int ERROR_CODE_NO_FILL = 3;
  static constexpr std::array<float, 2> LOAD_RETRY_DELAYS{3.0f, 6.0f};
  static constexpr float TIMEOUT = 10.0f;

  // A negative interval switches the request-time restriction off.
  AbstractAdmobAdHandler(AdManager& manager, std::string adUnitId_, std::string adLoggingName_,
                         float requestTimeRestrictionSeconds, platform::AdKind kind);
  virtual ~AbstractAdmobAdHandler();
  AbstractAdmobAdHandler(const AbstractAdmobAdHandler&) = delete;
  AbstractAdmobAdHandler& operator=(const AbstractAdmobAdHandler&) = delete;

  AdManager& adManager;
  const std::string adUnitId;
  const std::string adLoggingName;
  const platform::AdKind kind;
  bool allowAdRequests = true;
  bool showAdInProgress = false;
  bool showPending = false;
  bool showSubmittedToSdk = false;
  int showAttemptVersion = 0;
  int unsuccessfulLoadAdCount = 0;
  int loadRetryCount = 0;
  bool wasRequested = false;
  bool personalizedAds = false;
  // Outcomes of the last show, kept until the manager's resets.
  bool rewardReceived = false;
  bool failureReceived = false;
  bool displayFailureReceived = false;
  int lastFailureErrorCode = -1;
  bool closeReceived = false;
  bool adStarted = false;
  const bool requestTimeRestrictionAllowed;
  const float timeRequestRestriction;
  float lastRequestTime = -1e8f;
  float showStartedAt = -1.0f;  // unscaled seconds
  int loadAttemptVersion = 0;
  bool closePending = false;  // rewarded: a close is being settled
  std::shared_ptr<platform::AdObject> ad;

  bool ShowSubmittedToSdk() const { return showSubmittedToSdk; }
  bool WasDisplayFailureReceived() const { return failureReceived && displayFailureReceived; }
  const char* AdFormatName() const { return IsInterstitial() ? "interstitial" : "rewarded"; }

  void RequestAd();
  bool RequestAdIfNotLoaded();
  void ShowAd();
  void CancelPendingShow(const std::string& reason);
  // Logs each answer.
  bool IsLoadedAd() const;
  bool IsDefaultRewarded() const;
  bool IsInterstitial() const { return kind == platform::AdKind::Interstitial; }

  // The SDK's load answer, on the main thread.
  void HandleAdLoaded(std::shared_ptr<platform::AdObject> loaded, const std::optional<platform::AdLoadError>& error,
                      int attemptVersion);

 private:
  engine::Routine LoadRoutine();
  engine::Routine RetryRoutine(float delay);
  engine::Routine ShowRoutine(int attempt);
  engine::Routine SettleCloseRoutine(int attempt, std::shared_ptr<platform::AdObject> settling);
  void LoadAdCall();
  void HandleAdFailedToLoad(const std::optional<platform::AdLoadError>& error);
  bool CanRetryLoad() const;
  void ResetAdSetup();
  bool IsLoadedQuiet() const;
  bool OtherHandlerShowing() const;
  void AttachEvents(const std::shared_ptr<platform::AdObject>& loaded);
  void ShowAdCall();
  void HandleLoadAdFailed();
  void FinishPendingShow(int attempt, const std::string& reason);
  void HandleAdOpened();
  void HandleAdImpressionRecorded();
  void HandleAdClosedFrom(const std::shared_ptr<platform::AdObject>& from);
  void HandleAdClosedCommon();
  void HandleAdFailedToShowFrom(const std::shared_ptr<platform::AdObject>& from,
                                const std::optional<platform::AdLoadError>& error);
  void HandleReward(const std::shared_ptr<platform::AdObject>& from, int attempt,
                    const std::optional<platform::AdReward>& reward);
  void IncrementWatchAds();
  // Runs `work` on the main thread in a later frame, unless this handler is gone by then.
  void Post(std::function<void(AbstractAdmobAdHandler&)> work);

  std::shared_ptr<AbstractAdmobAdHandler*> self_;
};

class AdmobRewardedAdHandler : public AbstractAdmobAdHandler {
 public:
  AdmobRewardedAdHandler(AdManager& manager, std::string unitId, std::string name, float restriction)
      : AbstractAdmobAdHandler(manager, std::move(unitId), std::move(name), restriction, platform::AdKind::Rewarded) {}
};

class AdmobInterstitialAdHandler : public AbstractAdmobAdHandler {
 public:
  AdmobInterstitialAdHandler(AdManager& manager, std::string unitId, std::string name, float restriction);
};

}  // namespace game

#pragma once
// The first network's ad handlers: each owns one ad unit. A handler asks the SDK for an ad,
// keeps the loaded ad object, retries failed loads (the default rewarded handler only, after 3 s
// and 6 s) and counts the failures that switch a format off. Load results come on the SDK's
// thread and are moved to the main thread; a result of an older load is dropped and its ad
// destroyed. Shows build on these fields.
#include <array>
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
  int loadAttemptVersion = 0;
  std::shared_ptr<platform::AdObject> ad;

  void RequestAd();
  bool IsLoadedAd() const;
  bool IsDefaultRewarded() const;
  bool IsInterstitial() const { return kind == platform::AdKind::Interstitial; }

  // The SDK's load answer, on the main thread.
  void HandleAdLoaded(std::shared_ptr<platform::AdObject> loaded, const std::optional<platform::AdLoadError>& error,
                      int attemptVersion);

 private:
  engine::Routine LoadRoutine();
  engine::Routine RetryRoutine(float delay);
  void LoadAdCall();
  void HandleAdFailedToLoad(const std::optional<platform::AdLoadError>& error);
  bool CanRetryLoad() const;
  void ResetAdSetup();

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

#pragma once
// The first network's ad handlers: each owns one ad unit. So far they carry their identity and
// the sticky flags the manager reads; loading, retries and shows build on these fields.
#include <string>

namespace game {

class AdManager;

class AbstractAdmobAdHandler {
 public:
  AbstractAdmobAdHandler(AdManager& manager, std::string adUnitId_, std::string adLoggingName_,
                         float requestTimeRestrictionSeconds, bool automaticLoadRetries)
      : adManager(manager),
        adUnitId(std::move(adUnitId_)),
        adLoggingName(std::move(adLoggingName_)),
        requestTimeRestriction(requestTimeRestrictionSeconds),
        loadRetries(automaticLoadRetries) {}
  virtual ~AbstractAdmobAdHandler() = default;
  AbstractAdmobAdHandler(const AbstractAdmobAdHandler&) = delete;
  AbstractAdmobAdHandler& operator=(const AbstractAdmobAdHandler&) = delete;

  AdManager& adManager;
  const std::string adUnitId;
  const std::string adLoggingName;
  const float requestTimeRestriction;  // seconds between two load requests; -1 = none
  const bool loadRetries;
  bool allowAdRequests = true;
  bool showAdInProgress = false;
  bool wasRequested = false;
  bool adLoaded = false;
  int unsuccessfulLoadAdCount = 0;
  // Outcomes of the last show, kept until the manager's resets.
  bool rewardReceived = false;
  bool failureReceived = false;
  bool closeReceived = false;
  bool adStarted = false;
  int lastFailureErrorCode = -1;

  bool IsLoadedAd() const { return adLoaded; }
};

class AdmobRewardedAdHandler : public AbstractAdmobAdHandler {
 public:
  using AbstractAdmobAdHandler::AbstractAdmobAdHandler;
};

class AdmobInterstitialAdHandler : public AbstractAdmobAdHandler {
 public:
  using AbstractAdmobAdHandler::AbstractAdmobAdHandler;
};

}  // namespace game

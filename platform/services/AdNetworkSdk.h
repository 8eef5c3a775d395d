#pragma once
// The first ad network's SDK as the ads manager uses it to start: the start with its adapter
// table, the global request configuration and two start options. The SDK answers the start on
// its own thread.
//
// The stand-in is scripted: a start waits until the test completes it, from any thread, and a
// start call may be scripted to fail.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

struct AdapterStatus {
  std::string description;
  bool ready = false;
};
// Adapter states by network name; none when the SDK gave no status object.
using AdInitializationStatus = std::optional<std::map<std::string, AdapterStatus>>;
using AdInitializationDone = std::function<void(const AdInitializationStatus&)>;

enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

struct AdRequestConfiguration {
  bool tagForChildDirectedTreatment = false;
  bool tagForUnderAgeOfConsent = false;
  MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
  std::vector<std::string> testDeviceIds;
};

struct AdLoadError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string type;
  double amount = 0.0;
};

// What a shown ad reports; the SDK may call any of them on its own thread.
struct AdEvents {
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void(const std::optional<AdLoadError>&)> showFailed;
  std::function<void(std::optional<long long> value, const std::string& currency)> paid;
};
// The reward of a rewarded show; none when the SDK gave a null or invalid one.
using AdRewardDone = std::function<void(const std::optional<AdReward>&)>;

// A loaded ad as the SDK hands it out; the game destroys the ones it no longer needs.
// The stand-in's events are fired by the test, from any thread.
class AdObject {
 public:
  AdObject(int id_, std::string unitId_) : id(id_), unitId(std::move(unitId_)) {}
  const int id;
  const std::string unitId;
  void Destroy();
  bool IsDestroyed() const;
  bool CanShowAd() const;
  void SetEvents(AdEvents events);
  void ClearEvents();
  // Throws when scripted to.
  void Show(AdRewardDone onReward);

  // ---- Scripting ----
  void SetShowThrows(bool throws);
  std::size_t Shows() const;
  bool HasEvents() const;
  void FireOpened();
  void FireImpression();
  void FireClosed();
  void FireShowFailed(const std::optional<AdLoadError>& error);
  // False when no show waits for a reward.
  bool GrantReward(const std::optional<AdReward>& reward);

 private:
  mutable std::mutex mutex_;
  bool destroyed_ = false;
  bool showThrows_ = false;
  std::size_t shows_ = 0;
  AdEvents events_;
  AdRewardDone onReward_;
};

// The ad, or the error, or neither.
using AdLoadDone = std::function<void(std::shared_ptr<AdObject>, const std::optional<AdLoadError>&)>;

enum class AdKind { Rewarded = 0, Interstitial = 1 };

struct AdRequest {
  std::map<std::string, std::string> extras;
};

class IAdNetworkSdk {
 public:
  virtual ~IAdNetworkSdk() = default;
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void DisableMediationInitialization() = 0;
  virtual void Initialize(AdInitializationDone done) = 0;
  virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
  virtual void Load(AdKind kind, const std::string& unitId, const AdRequest& request, AdLoadDone done) = 0;
};

class AdNetworkSdkStandIn : public IAdNetworkSdk {
 public:
  void SetiOSAppPauseOnBackground(bool pause) override;
  void DisableMediationInitialization() override;
  void Initialize(AdInitializationDone done) override;
  void SetRequestConfiguration(const AdRequestConfiguration& configuration) override;
  void Load(AdKind kind, const std::string& unitId, const AdRequest& request, AdLoadDone done) override;

  // Answers the oldest pending load of a unit on the calling thread: an ad (fill), or the SDK's
  // no-fill error. False when none waits.
  bool CompleteLoad(const std::string& unitId, bool fill);
  std::size_t LoadsOf(const std::string& unitId) const;
  std::size_t PendingLoadsOf(const std::string& unitId) const;
  // The units of the pending loads, oldest first.
  std::vector<std::string> PendingLoadUnits() const;
  // Every ad handed out, in order.
  std::vector<std::shared_ptr<AdObject>> DeliveredAds() const;

  // ---- Scripting (thread-safe) ----
  void SetInitializeFails(bool fails);
  // Completes the oldest pending start on the calling thread; false when none waits.
  bool CompleteStart(const AdInitializationStatus& status);

  // ---- Observation ----
  std::size_t Starts() const;
  std::size_t PendingStarts() const;
  bool MediationDisabled() const;
  std::vector<AdRequestConfiguration> RequestConfigurations() const;

 private:
  mutable std::mutex mutex_;
  bool initializeFails_ = false;
  bool mediationDisabled_ = false;
  std::size_t starts_ = 0;
  std::vector<AdInitializationDone> pendingStarts_;
  std::vector<AdRequestConfiguration> configurations_;
  struct PendingLoad {
    std::string unitId;
    AdLoadDone done;
  };
  std::vector<PendingLoad> pendingLoads_;
  std::vector<std::string> loads_;
  std::vector<std::shared_ptr<AdObject>> delivered_;
};

using AdNetworkSdk = ServiceAccess<IAdNetworkSdk, AdNetworkSdkStandIn>;

}  // namespace platform

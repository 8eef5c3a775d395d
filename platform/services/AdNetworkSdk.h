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

class IAdNetworkSdk {
 public:
  virtual ~IAdNetworkSdk() = default;
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void DisableMediationInitialization() = 0;
  virtual void Initialize(AdInitializationDone done) = 0;
  virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
};

class AdNetworkSdkStandIn : public IAdNetworkSdk {
 public:
  void SetiOSAppPauseOnBackground(bool pause) override;
  void DisableMediationInitialization() override;
  void Initialize(AdInitializationDone done) override;
  void SetRequestConfiguration(const AdRequestConfiguration& configuration) override;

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
};

using AdNetworkSdk = ServiceAccess<IAdNetworkSdk, AdNetworkSdkStandIn>;

}  // namespace platform

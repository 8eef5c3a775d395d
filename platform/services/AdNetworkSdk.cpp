#include "platform/services/AdNetworkSdk.h"

#include <stdexcept>

namespace platform {

void AdNetworkSdkStandIn::SetiOSAppPauseOnBackground(bool) {}

void AdNetworkSdkStandIn::DisableMediationInitialization() {
  std::lock_guard lock(mutex_);
  mediationDisabled_ = true;
}

void AdNetworkSdkStandIn::Initialize(AdInitializationDone done) {
  std::lock_guard lock(mutex_);
  if (initializeFails_) throw std::runtime_error("the ad SDK failed to start");
  ++starts_;
  pendingStarts_.push_back(std::move(done));
}

void AdNetworkSdkStandIn::SetRequestConfiguration(const AdRequestConfiguration& configuration) {
  std::lock_guard lock(mutex_);
  configurations_.push_back(configuration);
}

void AdNetworkSdkStandIn::SetInitializeFails(bool fails) {
  std::lock_guard lock(mutex_);
  initializeFails_ = fails;
}

bool AdNetworkSdkStandIn::CompleteStart(const AdInitializationStatus& status) {
  AdInitializationDone done;
  {
    std::lock_guard lock(mutex_);
    if (pendingStarts_.empty()) return false;
    done = std::move(pendingStarts_.front());
    pendingStarts_.erase(pendingStarts_.begin());
  }
  if (done) done(status);
  return true;
}

std::size_t AdNetworkSdkStandIn::Starts() const {
  std::lock_guard lock(mutex_);
  return starts_;
}
std::size_t AdNetworkSdkStandIn::PendingStarts() const {
  std::lock_guard lock(mutex_);
  return pendingStarts_.size();
}
bool AdNetworkSdkStandIn::MediationDisabled() const {
  std::lock_guard lock(mutex_);
  return mediationDisabled_;
}
std::vector<AdRequestConfiguration> AdNetworkSdkStandIn::RequestConfigurations() const {
  std::lock_guard lock(mutex_);
  return configurations_;
}

}  // namespace platform

#include "platform/services/NetworkReachability.h"

#include <stdexcept>

#include "engine/core/Runtime.h"

namespace platform {

std::string NetworkStatusName(NetworkStatus status) {
  switch (status) {
    case NetworkStatus::Offline: return "Offline";
    case NetworkStatus::PendingVerification: return "PendingVerification";
    case NetworkStatus::Error: return "Error";
    case NetworkStatus::Mismatch: return "Mismatch";
    case NetworkStatus::Verified: return "Verified";
  }
  return "Unknown";
}

bool HasNetworkReachability() {
  return engine::Runtime::HasCurrent() && engine::Runtime::Current().FindFirst<INetworkReachability>() != nullptr;
}

INetworkReachability& FindNetworkReachability() {
  INetworkReachability* found =
      engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindFirst<INetworkReachability>() : nullptr;
  if (!found) throw std::runtime_error("No NetworkReachabilityVerifier found in the scene!");
  return *found;
}

void NetworkReachabilityVerifier::SetStatus(NetworkStatus status) {
  if (status == status_) return;
  status_ = status;
  statusChanged.Raise(status);
}

}  // namespace platform

#pragma once
// Network reachability: a scene component that reports whether the network is really reachable
// (not just whether an interface is up). The game reads only the status and its name through
// INetworkReachability; the headless verifier below never probes, its status is set from outside
// (tests, or a binding that does probe).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace platform {

enum class NetworkStatus : int {
  Offline = 0,
  PendingVerification = 1,
  Error = 2,
  Mismatch = 3,  // something answered, but not what the probe expected (a captive portal)
  Verified = 4,
};

// "Offline", "PendingVerification", "Error", "Mismatch", "Verified"; "Unknown" otherwise.
std::string NetworkStatusName(NetworkStatus status);

class INetworkReachability {
 public:
  virtual ~INetworkReachability() = default;
  virtual NetworkStatus status() const = 0;
  std::string statusName() const { return NetworkStatusName(status()); }
};

// The verifier placed in the loaded scenes (the first component implementing the interface).
// Throws std::runtime_error "No NetworkReachabilityVerifier found in the scene!" when there is none,
// the same failure as any other missing scene singleton.
INetworkReachability& FindNetworkReachability();
bool HasNetworkReachability();

class NetworkReachabilityVerifier : public engine::Component, public INetworkReachability {
 public:
  // Each verifier is counted while it exists: with one alone and awake, FindNetworkReachability
  // asks whether a search reaches it instead of walking every object of the loaded scenes.
  NetworkReachabilityVerifier();
  NetworkReachabilityVerifier(const NetworkReachabilityVerifier& other);  // a copy is not awake yet
  NetworkReachabilityVerifier& operator=(const NetworkReachabilityVerifier&) = delete;
  ~NetworkReachabilityVerifier() override;
  bool awake() const { return awake_; }
  NetworkStatus status() const override { return status_; }
  // Raises statusChanged when the status differs.
  void SetStatus(NetworkStatus status);
  engine::Event<NetworkStatus> statusChanged;

 protected:
  void Awake() override;

 private:
  NetworkStatus status_ = NetworkStatus::PendingVerification;
  bool awake_ = false;
};

}  // namespace platform

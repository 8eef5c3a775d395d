#include "platform/services/NetworkReachability.h"

#include <stdexcept>
#include <vector>

#include "engine/core/LiveList.h"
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

namespace {

engine::LiveList<NetworkReachabilityVerifier>& Existing() {
  static engine::LiveList<NetworkReachabilityVerifier> verifiers;
  return verifiers;
}

// What FindFirst<INetworkReachability> finds. It walks every object of the loaded scenes (the
// persistent scene, where the game keeps its verifier, last); with a single verifier in the
// process the answer is that one when a search reaches it, else none (one not awake yet may have
// no object, and is looked for the long way). The verifier is the only implementation of the
// interface.
INetworkReachability* First() {
  if (!engine::Runtime::HasCurrent()) return nullptr;
  engine::Runtime& runtime = engine::Runtime::Current();
  bool answered = false;
  INetworkReachability* found = Existing().With([&](const std::vector<const NetworkReachabilityVerifier*>& all) {
    INetworkReachability* only = nullptr;
    if (all.size() == 1 && all.front()->awake()) {
      answered = true;
      const engine::SceneObject& object = all.front()->sceneObject();
      if (runtime.ReachedBySearch(object) && all.front()->IsAlive())
        only = object.GetComponent<INetworkReachability>();
    }
    return only;
  });
  return answered ? found : runtime.FindFirst<INetworkReachability>();
}

}  // namespace

NetworkReachabilityVerifier::NetworkReachabilityVerifier() { Existing().Add(this); }

NetworkReachabilityVerifier::NetworkReachabilityVerifier(const NetworkReachabilityVerifier& other)
    : engine::Component(other), INetworkReachability(other), statusChanged(other.statusChanged),
      status_(other.status_) {
  Existing().Add(this);
}

void NetworkReachabilityVerifier::Awake() { awake_ = true; }

NetworkReachabilityVerifier::~NetworkReachabilityVerifier() {
  Existing().Remove(this);
}

bool HasNetworkReachability() { return First() != nullptr; }

INetworkReachability& FindNetworkReachability() {
  INetworkReachability* found = First();
  if (!found) throw std::runtime_error("No NetworkReachabilityVerifier found in the scene!");
  return *found;
}

void NetworkReachabilityVerifier::SetStatus(NetworkStatus status) {
  if (status == status_) return;
  status_ = status;
  statusChanged.Raise(status);
}

}  // namespace platform

#include "platform/services/NetworkReachability.h"

#include <mutex>
#include <stdexcept>
#include <vector>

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

// The verifiers that exist, in every runtime of the process (a runtime's end destroys its own).
struct Verifiers {
  std::mutex mutex;
  std::vector<const NetworkReachabilityVerifier*> all;
};

Verifiers& Existing() {
  static Verifiers verifiers;
  return verifiers;
}

void Count(const NetworkReachabilityVerifier* verifier) {
  Verifiers& v = Existing();
  const std::lock_guard<std::mutex> lock(v.mutex);
  v.all.push_back(verifier);
}

// What FindFirst<INetworkReachability> finds. It walks every object of the loaded scenes (the
// persistent scene, where the game keeps its verifier, last); with a single verifier in the
// process the answer is that one when a search reaches it, else none (one not awake yet may have
// no object, and is looked for the long way). The verifier is the only implementation of the
// interface.
INetworkReachability* First() {
  if (!engine::Runtime::HasCurrent()) return nullptr;
  engine::Runtime& runtime = engine::Runtime::Current();
  {
    Verifiers& v = Existing();
    const std::lock_guard<std::mutex> lock(v.mutex);  // held so that the verifier cannot end meanwhile
    if (v.all.size() == 1 && v.all.front()->awake()) {
      const NetworkReachabilityVerifier& only = *v.all.front();
      const engine::SceneObject& object = only.sceneObject();
      if (!runtime.ReachedBySearch(object) || !only.IsAlive()) return nullptr;
      return object.GetComponent<INetworkReachability>();
    }
  }
  return runtime.FindFirst<INetworkReachability>();
}

}  // namespace

NetworkReachabilityVerifier::NetworkReachabilityVerifier() { Count(this); }

NetworkReachabilityVerifier::NetworkReachabilityVerifier(const NetworkReachabilityVerifier& other)
    : engine::Component(other), INetworkReachability(other), statusChanged(other.statusChanged),
      status_(other.status_) {
  Count(this);
}

void NetworkReachabilityVerifier::Awake() { awake_ = true; }

NetworkReachabilityVerifier::~NetworkReachabilityVerifier() {
  Verifiers& v = Existing();
  const std::lock_guard<std::mutex> lock(v.mutex);
  std::erase(v.all, this);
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

/*
 * Imitates an ad SDK whose answers come when a test asks for them. Initialize and Load only queue
 * their callbacks; CompleteStart and CompleteLoad later take one from the queue and call it, and a
 * filled load creates an AdObject. On that object Show stores the reward callback, and the Fire
 * functions and GrantReward play the SDK's events. Both classes guard their state with a mutex and
 * release it before calling a callback, so a callback may call back into the same object.
 */
#include "platform/services/AdNetworkSdk.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

void AdObject::Destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
}
bool AdObject::IsDestroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}
// Takes no lock itself, because IsDestroyed does and a std::mutex must not be locked twice by one
// thread.
bool AdObject::CanShowAd() const { return !IsDestroyed(); }
void AdObject::SetEvents(AdEvents events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}
// The reward callback goes too, so GrantReward returns false until the next Show.
void AdObject::ClearEvents() {
  std::lock_guard lock(mutex_);
  events_ = AdEvents{};
  onReward_ = nullptr;
}
void AdObject::Show(AdRewardDone onReward) {
  std::lock_guard lock(mutex_);
  // Thrown before anything changes: a failed show is not counted and leaves the earlier reward
  // callback in place.
  if (showThrows_) throw std::runtime_error("the ad SDK failed to show");
  ++shows_;
  onReward_ = std::move(onReward);
}
void AdObject::SetShowThrows(bool throws) {
  std::lock_guard lock(mutex_);
  showThrows_ = throws;
}
std::size_t AdObject::Shows() const {
  std::lock_guard lock(mutex_);
  return shows_;
}
bool AdObject::HasEvents() const {
  std::lock_guard lock(mutex_);
  return events_.opened || events_.closed || events_.showFailed;
}

namespace {

// Calls an event outside the lock, as the SDK does from its own thread.
template <typename F, typename... A>
void Fire(std::mutex& mutex, const F& slot, const A&... args) {
  F copy;
  {
    std::lock_guard lock(mutex);
    copy = slot;
  }
  if (copy) copy(args...);
}

}  // namespace

void AdObject::FireOpened() { Fire(mutex_, events_.opened); }
void AdObject::FireImpression() { Fire(mutex_, events_.impression); }
void AdObject::FireClosed() { Fire(mutex_, events_.closed); }
void AdObject::FireShowFailed(const std::optional<AdLoadError>& error) { Fire(mutex_, events_.showFailed, error); }
// Returns whether a callback was there to run. The callback is copied, not taken, so a second
// grant after one Show calls it again; an empty reward is passed on as it is.
bool AdObject::GrantReward(const std::optional<AdReward>& reward) {
  AdRewardDone done;
  {
    std::lock_guard lock(mutex_);
    done = onReward_;
  }
  if (!done) return false;
  done(reward);
  return true;
}

void AdNetworkSdkStandIn::SetiOSAppPauseOnBackground(bool) {}

void AdNetworkSdkStandIn::DisableMediationInitialization() {
  std::lock_guard lock(mutex_);
  mediationDisabled_ = true;
}

void AdNetworkSdkStandIn::Initialize(AdInitializationDone done) {
  std::lock_guard lock(mutex_);
  // A failing start throws before it is counted or queued, so Starts and PendingStarts stay as
  // they were.
  if (initializeFails_) throw std::runtime_error("the ad SDK failed to start");
  ++starts_;
  pendingStarts_.push_back(std::move(done));
}

void AdNetworkSdkStandIn::SetRequestConfiguration(const AdRequestConfiguration& configuration) {
  std::lock_guard lock(mutex_);
  configurations_.push_back(configuration);
}

// The ad kind and the request are ignored; a load is later matched by its unit id alone. loads_
// keeps the full history while pendingLoads_ shrinks: after two loads of one unit and one
// completion, LoadsOf gives 2 and PendingLoadsOf gives 1.
void AdNetworkSdkStandIn::Load(AdKind, const std::string& unitId, const AdRequest&, AdLoadDone done) {
  std::lock_guard lock(mutex_);
  loads_.push_back(unitId);
  pendingLoads_.push_back({unitId, std::move(done)});
}

// Answers the oldest pending load of the unit, with an ad or with a no-fill error. False means
// that none was pending; a load with an empty callback still counts as completed.
bool AdNetworkSdkStandIn::CompleteLoad(const std::string& unitId, bool fill) {
  AdLoadDone done;
  std::shared_ptr<AdObject> ad;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(pendingLoads_.begin(), pendingLoads_.end(),
                           [&unitId](const PendingLoad& p) { return p.unitId == unitId; });
    if (it == pendingLoads_.end()) return false;
    done = std::move(it->done);
    // Removed before the callback runs, so a callback that loads the same unit again queues a new
    // entry and does not meet the old one.
    pendingLoads_.erase(it);
    if (fill) {
      // Ads are numbered from 1 in order of delivery. The number is taken from the list size under
      // the lock, so no two ads share one.
      ad = std::make_shared<AdObject>(static_cast<int>(delivered_.size()) + 1, unitId);
      delivered_.push_back(ad);
    }
  }
  if (!done) return true;
  if (ad) done(ad, std::nullopt);
  else done(nullptr, AdLoadError{3, "No fill."});
  return true;
}

std::size_t AdNetworkSdkStandIn::LoadsOf(const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count(loads_.begin(), loads_.end(), unitId));
}
std::size_t AdNetworkSdkStandIn::PendingLoadsOf(const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(pendingLoads_.begin(), pendingLoads_.end(),
                                                [&unitId](const PendingLoad& p) { return p.unitId == unitId; }));
}
// Lists units in the order they were requested; a unit with two pending loads appears twice.
std::vector<std::string> AdNetworkSdkStandIn::PendingLoadUnits() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> units;
  for (const PendingLoad& p : pendingLoads_) units.push_back(p.unitId);
  return units;
}
std::vector<std::shared_ptr<AdObject>> AdNetworkSdkStandIn::DeliveredAds() const {
  std::lock_guard lock(mutex_);
  return delivered_;
}

void AdNetworkSdkStandIn::SetInitializeFails(bool fails) {
  std::lock_guard lock(mutex_);
  initializeFails_ = fails;
}

// Starts are answered one per call, oldest first. The entry leaves the queue before its callback
// runs, and false means that no start was waiting.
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

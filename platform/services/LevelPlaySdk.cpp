/*
 * Counts what the provider asks for and lets the test raise the matching events. Load and Init
 * only add to counters; AnswerLoad and CompleteInit later settle one request each and run the
 * handler on the calling thread. Every ad and the SDK object guard their state with a mutex of
 * their own, which is released before a handler runs.
 */
#include "platform/services/LevelPlaySdk.h"

#include <stdexcept>

namespace platform {

void LevelPlayAd::SetEvents(LevelPlayAdEvents events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}
// Returns a copy so that a handler can be called without holding mutex_. The mutex is not
// recursive, so a handler that calls Load or SetEvents under the lock would deadlock. A copy taken
// just before SetEvents replaces the handlers can still be called afterwards.
LevelPlayAdEvents LevelPlayAd::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}
void LevelPlayAd::Load() {
  std::lock_guard lock(mutex_);
  ++loads_;
}
bool LevelPlayAd::IsAdReady() const {
  std::lock_guard lock(mutex_);
  // Destruction wins over readiness: a fill answered after Destroy sets ready_, yet the ad still
  // reports not ready.
  return ready_ && !destroyed_;
}
void LevelPlayAd::ShowAd() {
  std::lock_guard lock(mutex_);
  // Thrown before any change, so a failed show is not counted and the ad stays ready.
  if (showThrows_) throw std::runtime_error("the mediation SDK failed to show");
  ++shows_;
  // One fill serves one show. No event is raised here; displayed, closed and rewarded come from
  // the Fire methods.
  ready_ = false;
}
void LevelPlayAd::Destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
}
std::size_t LevelPlayAd::Loads() const {
  std::lock_guard lock(mutex_);
  return loads_;
}
std::size_t LevelPlayAd::Shows() const {
  std::lock_guard lock(mutex_);
  return shows_;
}
bool LevelPlayAd::IsDestroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}
void LevelPlayAd::SetShowThrows(bool throws) {
  std::lock_guard lock(mutex_);
  showThrows_ = throws;
}

namespace {
LevelPlayAdInfo InfoOf(const std::string& unitId) { return {"mediated", "instance", "", unitId, 0.01, "exact"}; }
}  // namespace

bool LevelPlayAd::LoadPending() const {
  std::lock_guard lock(mutex_);
  // Two loads and one answer still leave one pending, as 2 > 1.
  return loads_ > answers_;
}
void LevelPlayAd::AnswerLoad(bool fill, int errorCode) {
  {
    std::lock_guard lock(mutex_);
    ++answers_;
  }
  if (fill) {
    {
      // Set before the loaded event is raised, so its handler already finds the ad ready and can
      // show it at once.
      std::lock_guard lock(mutex_);
      ready_ = true;
    }
    if (auto loaded = Events().loaded) loaded(InfoOf(unitId));
  } else if (auto failed = Events().loadFailed) {
    // A failed load leaves ready_ alone, so an earlier fill that was not shown stays available.
    failed(LevelPlayError{errorCode, "No ads to show"});
  }
}
void LevelPlayAd::FireDisplayed() {
  if (auto displayed = Events().displayed) displayed(InfoOf(unitId));
}
void LevelPlayAd::FireDisplayFailed(int code) {
  if (auto failed = Events().displayFailed) failed(InfoOf(unitId), LevelPlayError{code, "Show failed"});
}
void LevelPlayAd::FireClosed() {
  if (auto closed = Events().closed) closed(InfoOf(unitId));
}
void LevelPlayAd::FireRewarded(std::optional<LevelPlayReward> reward) {
  if (auto rewarded = Events().rewarded) rewarded(InfoOf(unitId), reward);
}

void LevelPlaySdkStandIn::SetConsent(bool consent) {
  std::lock_guard lock(mutex_);
  consent_ = consent;
}
void LevelPlaySdkStandIn::SetMetaData(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  // Checked before the write, so a refused entry leaves the stored metadata unchanged.
  if (metaDataThrows) throw std::runtime_error("metadata refused");
  metaData_[key] = value;
}
void LevelPlaySdkStandIn::SetInitEvents(std::function<void()> succeeded,
                                        std::function<void(const std::optional<LevelPlayError>&)> failed) {
  std::lock_guard lock(mutex_);
  succeeded_ = std::move(succeeded);
  failed_ = std::move(failed);
}
void LevelPlaySdkStandIn::Init(const std::string&) {
  std::lock_guard lock(mutex_);
  ++inits_;
  // Unlike inits_, this goes down with each answer, so two starts need two CompleteInit calls.
  ++pendingInits_;
}
void LevelPlaySdkStandIn::LaunchTestSuite() {
  std::lock_guard lock(mutex_);
  ++testSuites_;
}
std::shared_ptr<LevelPlayAd> LevelPlaySdkStandIn::CreateAd(LevelPlayAdKind kind, const std::string& unitId) {
  std::lock_guard lock(mutex_);
  // The list shares ownership, so a test can still reach an ad after the provider has dropped it.
  ads_.push_back(std::make_shared<LevelPlayAd>(kind, unitId));
  return ads_.back();
}
bool LevelPlaySdkStandIn::CompleteInit(bool success) {
  // Filled under the lock and called after it is released, so a handler may call Init or CreateAd
  // on this object.
  std::function<void()> succeeded;
  std::function<void(const std::optional<LevelPlayError>&)> failed;
  {
    std::lock_guard lock(mutex_);
    if (pendingInits_ == 0) return false;
    --pendingInits_;
    succeeded = succeeded_;
    failed = failed_;
  }
  // The waiting start is used up even when no handler is set for its outcome.
  if (success && succeeded) succeeded();
  if (!success && failed) failed(LevelPlayError{508, "init failed"});
  return true;
}
std::size_t LevelPlaySdkStandIn::PendingInits() const {
  std::lock_guard lock(mutex_);
  return pendingInits_;
}
// Empty until SetConsent is called, which tells "not set" apart from "refused".
std::optional<bool> LevelPlaySdkStandIn::Consent() const {
  std::lock_guard lock(mutex_);
  return consent_;
}
std::map<std::string, std::string> LevelPlaySdkStandIn::MetaData() const {
  std::lock_guard lock(mutex_);
  return metaData_;
}
std::size_t LevelPlaySdkStandIn::Inits() const {
  std::lock_guard lock(mutex_);
  return inits_;
}
std::size_t LevelPlaySdkStandIn::TestSuites() const {
  std::lock_guard lock(mutex_);
  return testSuites_;
}
std::vector<std::shared_ptr<LevelPlayAd>> LevelPlaySdkStandIn::Ads() const {
  std::lock_guard lock(mutex_);
  return ads_;
}

}  // namespace platform

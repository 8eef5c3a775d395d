/*
 * Plays the consent service by queueing the completion of each asynchronous call until a scripting
 * call takes the oldest one and runs it on its own thread. Updates, form loads, form shows and
 * privacy forms wait in separate queues, so they can be completed independently of one another.
 * One mutex guards the queues, counters and scripted answers. Completing a call changes none of
 * those answers: status, form availability and permission to request ads move only through their
 * setters.
 */
#include "platform/services/ConsentService.h"

namespace platform {

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
    // Leaves the switch for the shared return, which also covers a value outside the enumerators.
    case ConsentStatus::Unknown: break;
  }
  return "Unknown";
}

// The stand-in's form: showing it waits for the test's dismissal.
class ConsentServiceStandIn::Form : public IConsentForm {
 public:
  // Keeps only a reference, so the service must outlive every form it delivers.
  explicit Form(ConsentServiceStandIn& service) : service_(service) {}
  void Show(ConsentCompletion onDismissed) override {
    std::lock_guard lock(service_.mutex_);
    ++service_.formShows_;
    // Each show queues its own entry, so showing one form twice needs two dismissals.
    service_.pendingShows_.push_back(std::move(onDismissed));
  }

 private:
  ConsentServiceStandIn& service_;
};

void ConsentServiceStandIn::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                                     ConsentCompletion done) {
  std::lock_guard lock(mutex_);
  updateRequests_.push_back(parameters);
  pendingUpdates_.push_back(std::move(done));
}

ConsentStatus ConsentServiceStandIn::Status() const {
  std::lock_guard lock(mutex_);
  return status_;
}
bool ConsentServiceStandIn::IsConsentFormAvailable() const {
  std::lock_guard lock(mutex_);
  return formAvailable_;
}
bool ConsentServiceStandIn::CanRequestAds() const {
  std::lock_guard lock(mutex_);
  return canRequestAds_;
}

void ConsentServiceStandIn::LoadConsentForm(ConsentFormLoaded done) {
  std::lock_guard lock(mutex_);
  ++loadRequests_;
  pendingLoads_.push_back(std::move(done));
}

void ConsentServiceStandIn::ShowPrivacyOptionsForm(ConsentCompletion onDismissed) {
  std::lock_guard lock(mutex_);
  ++privacyShows_;
  pendingPrivacy_.push_back(std::move(onDismissed));
}

void ConsentServiceStandIn::SetStatus(ConsentStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}
void ConsentServiceStandIn::SetFormAvailable(bool available) {
  std::lock_guard lock(mutex_);
  formAvailable_ = available;
}
void ConsentServiceStandIn::SetCanRequestAds(bool can) {
  std::lock_guard lock(mutex_);
  canRequestAds_ = can;
}

// Moves the oldest entry out under the lock and leaves `out` untouched when the queue is empty. It
// is a template because load completions have a different signature from the others.
template <class F>
bool ConsentServiceStandIn::TakeFirst(std::mutex& mutex, std::vector<F>& pending, F& out) {
  std::lock_guard lock(mutex);
  if (pending.empty()) return false;
  out = std::move(pending.front());
  pending.erase(pending.begin());
  return true;
}

// Completions run outside the lock: they may call the service again.
bool ConsentServiceStandIn::CompleteFirst(std::vector<ConsentCompletion>& pending, const ConsentOutcome& outcome) {
  ConsentCompletion done;
  if (!TakeFirst(mutex_, pending, done)) return false;
  // An empty completion is skipped, yet its call still counts as completed and the result is true.
  if (done) done(outcome);
  return true;
}
bool ConsentServiceStandIn::CompleteUpdate(const ConsentOutcome& outcome) { return CompleteFirst(pendingUpdates_, outcome); }
bool ConsentServiceStandIn::CompleteLoad(const ConsentOutcome& outcome) {
  ConsentFormLoaded done;
  if (!TakeFirst(mutex_, pendingLoads_, done)) return false;
  std::shared_ptr<IConsentForm> form;
  // An outcome holds a value only on error, so an empty one means success and creates a new form;
  // otherwise the callback gets a null form with the error.
  if (!outcome) form = std::make_shared<Form>(*this);
  if (done) done(std::move(form), outcome);
  return true;
}
bool ConsentServiceStandIn::DismissForm(const ConsentOutcome& outcome) { return CompleteFirst(pendingShows_, outcome); }
bool ConsentServiceStandIn::DismissPrivacyOptions(const ConsentOutcome& outcome) {
  return CompleteFirst(pendingPrivacy_, outcome);
}

// Returns a copy, so the caller can go through it without the lock while other threads add
// requests.
std::vector<ConsentRequestParameters> ConsentServiceStandIn::UpdateRequests() const {
  std::lock_guard lock(mutex_);
  return updateRequests_;
}
std::size_t ConsentServiceStandIn::LoadRequests() const {
  std::lock_guard lock(mutex_);
  return loadRequests_;
}
// A running total that dismissals never lower; the pending count is the one that falls when a form
// is dismissed.
std::size_t ConsentServiceStandIn::FormShows() const {
  std::lock_guard lock(mutex_);
  return formShows_;
}
std::size_t ConsentServiceStandIn::PrivacyOptionsShows() const {
  std::lock_guard lock(mutex_);
  return privacyShows_;
}
std::size_t ConsentServiceStandIn::PendingUpdates() const {
  std::lock_guard lock(mutex_);
  return pendingUpdates_.size();
}

std::size_t ConsentServiceStandIn::PendingLoads() const {
  std::lock_guard lock(mutex_);
  return pendingLoads_.size();
}
std::size_t ConsentServiceStandIn::PendingShows() const {
  std::lock_guard lock(mutex_);
  return pendingShows_.size();
}
std::size_t ConsentServiceStandIn::PendingPrivacyOptions() const {
  std::lock_guard lock(mutex_);
  return pendingPrivacy_.size();
}

}  // namespace platform

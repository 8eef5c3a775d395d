/*
 * Plays a sign-in service and a notification scheduler with preset outcomes. Initialize settles
 * the sign-in inside the call or leaves it waiting for AnswerSignIn; both store the player before
 * raising the login handlers, so a handler can already read the signed-in state. Scheduled
 * notifications go into a history and a pending list, and cancelling shortens only the pending
 * one.
 */
#include "platform/services/MobileServices.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

std::string MobileServicesStandIn::UserName() const {
  if (userNameFails_) throw std::runtime_error("game services: the user name is not available");
  return signedIn_ ? userName_ : std::string();
}

void MobileServicesStandIn::Initialize() {
  // Thrown before any state changes, so a failed start does not count as a sign-in attempt.
  if (initializeFails_) throw std::runtime_error("game services: the service could not start");
  initialized_ = true;
  ++signInAttempts_;
  switch (signInOutcome_) {
    case SignInOutcome::Succeeds:
      SignIn(signInPlayerId_, signInUserName_);
      return RaiseLogin(true);
    case SignInOutcome::Fails:
      return RaiseLogin(false);
    case SignInOutcome::NeverAnswers:
      // A count rather than a flag: two unanswered starts take two AnswerSignIn calls.
      ++waitingSignIns_;
      return;
  }
}

bool MobileServicesStandIn::AnswerSignIn(bool success) {
  if (waitingSignIns_ == 0) return false;
  // Lowered before the handlers run, so a handler that calls AnswerSignIn cannot answer the same
  // attempt twice.
  --waitingSignIns_;
  if (success) SignIn(signInPlayerId_, signInUserName_);
  RaiseLogin(success);
  return true;
}

void MobileServicesStandIn::AddLoginHandlers(const void* owner, std::function<void()> succeeded,
                                             std::function<void()> failed) {
  loginHandlers_.push_back({owner, std::move(succeeded), std::move(failed)});
}

void MobileServicesStandIn::RemoveLoginHandlers(const void* owner) {
  // Drops every pair registered under this owner; an unknown owner changes nothing.
  loginHandlers_.erase(std::remove_if(loginHandlers_.begin(), loginHandlers_.end(),
                                      [owner](const LoginHandlers& h) { return h.owner == owner; }),
                       loginHandlers_.end());
}

void MobileServicesStandIn::RaiseLogin(bool success) {
  // Handlers may add or remove handlers, which would invalidate a loop over the live list. One
  // removed during the round is still called in it, and one added waits for the next.
  const std::vector<LoginHandlers> snapshot = loginHandlers_;
  for (const LoginHandlers& h : snapshot) {
    const auto& handler = success ? h.succeeded : h.failed;
    if (handler) handler();
  }
}

void MobileServicesStandIn::SignIn(std::string playerId, std::string userName) {
  signedIn_ = true;
  playerId_ = std::move(playerId);
  userName_ = std::move(userName);
}

void MobileServicesStandIn::SignOut() {
  signedIn_ = false;
  playerId_.clear();
  userName_.clear();
}

std::string MobileServicesStandIn::ScheduleNotification(const LocalNotification& notification) {
  LocalNotification made = notification;
  // A preset id serves one notification and does not move the counter: if the last generated id
  // was 4, the next generated one is still 5.
  if (nextId_) {
    made.id = *nextId_;
    nextId_.reset();
  } else {
    made.id = std::to_string(++idCounter_);
  }
  scheduled_.push_back(made);
  pending_.push_back(made);
  return made.id;
}

void MobileServicesStandIn::CancelNotification(const std::string& id) {
  // Thrown first, so a failed cancel is not recorded and the notification stays pending.
  if (cancelFails_) throw std::runtime_error("game services: cancelling the notification failed");
  // Recorded even when no pending notification has this id.
  cancelled_.push_back(id);
  std::erase_if(pending_, [&](const LocalNotification& n) { return n.id == id; });
}

const LocalNotification* MobileServicesStandIn::FindPending(const std::string& id) const {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const LocalNotification& n) { return n.id == id; });
  // Points into pending_, so scheduling or cancelling can invalidate it; copy what has to be kept.
  return it == pending_.end() ? nullptr : &*it;
}

}  // namespace platform

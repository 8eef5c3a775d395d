#include "platform/services/MobileServices.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

std::string MobileServicesStandIn::UserName() const {
  if (userNameFails_) throw std::runtime_error("game services: the user name is not available");
  return signedIn_ ? userName_ : std::string();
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
  if (cancelFails_) throw std::runtime_error("game services: cancelling the notification failed");
  cancelled_.push_back(id);
  std::erase_if(pending_, [&](const LocalNotification& n) { return n.id == id; });
}

const LocalNotification* MobileServicesStandIn::FindPending(const std::string& id) const {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const LocalNotification& n) { return n.id == id; });
  return it == pending_.end() ? nullptr : &*it;
}

}  // namespace platform

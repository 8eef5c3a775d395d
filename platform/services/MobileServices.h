#pragma once
// The mobile-services wrapper over the platform's game services, as far as the game uses it so
// far: the signed-in player, local notifications and achievements. The headless stand-in keeps
// everything in memory and can be told to fail, so every path of the callers can be tested.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

struct LocalNotification {
  std::string id;
  std::string title;
  std::string body;
  std::string smallIcon;
  std::string largeIcon;
  std::int64_t delayMs = 0;
};

class IMobileServices {
 public:
  virtual ~IMobileServices() = default;

  // ---- Signed-in player of the game services ----
  virtual bool IsSignedIn() const = 0;
  // The stable id of the signed-in player; empty when nobody is signed in.
  virtual std::string PlayerId() const = 0;
  // Display name of the signed-in player; raises when the services cannot tell it.
  virtual std::string UserName() const = 0;

  // ---- Local notifications ----
  virtual bool NotificationsInitialized() const = 0;
  // The package's own default large icon.
  virtual std::string DefaultLargeIcon() const = 0;
  // Schedules one notification; returns the id the platform assigns (may be blank).
  virtual std::string ScheduleNotification(const LocalNotification& notification) = 0;
  // Cancels a pending notification; may raise.
  virtual void CancelNotification(const std::string& id) = 0;

  // ---- Achievements ----
  virtual void UnlockAchievement(const std::string& achievementId) = 0;
};

class MobileServicesStandIn : public IMobileServices {
 public:
  static constexpr const char* kDefaultLargeIcon = "default_large_icon";

  bool IsSignedIn() const override { return signedIn_; }
  std::string PlayerId() const override { return signedIn_ ? playerId_ : std::string(); }
  std::string UserName() const override;

  bool NotificationsInitialized() const override { return notificationsInitialized_; }
  std::string DefaultLargeIcon() const override { return kDefaultLargeIcon; }
  std::string ScheduleNotification(const LocalNotification& notification) override;
  void CancelNotification(const std::string& id) override;

  void UnlockAchievement(const std::string& achievementId) override { unlocked_.push_back(achievementId); }

  // ---- Scripting ----
  void SignIn(std::string playerId, std::string userName);
  void SignOut();
  void SetUserNameFails(bool fails) { userNameFails_ = fails; }
  void SetNotificationsInitialized(bool initialized) { notificationsInitialized_ = initialized; }
  // The id handed out by the next scheduling (once); otherwise ids count up from "1".
  void SetNextNotificationId(std::string id) { nextId_ = std::move(id); }
  void SetCancelFails(bool fails) { cancelFails_ = fails; }

  // ---- Observation ----
  // Scheduled and not cancelled, in scheduling order.
  const std::vector<LocalNotification>& pending() const { return pending_; }
  const std::vector<LocalNotification>& scheduled() const { return scheduled_; }  // all, in order
  const std::vector<std::string>& cancelled() const { return cancelled_; }      // ids, in order
  const std::vector<std::string>& unlockedAchievements() const { return unlocked_; }
  const LocalNotification* FindPending(const std::string& id) const;

 private:
  bool signedIn_ = false;
  std::string playerId_;
  std::string userName_;
  bool userNameFails_ = false;
  bool notificationsInitialized_ = true;
  std::optional<std::string> nextId_;
  int idCounter_ = 0;
  bool cancelFails_ = false;
  std::vector<LocalNotification> pending_;
  std::vector<LocalNotification> scheduled_;
  std::vector<std::string> cancelled_;
  std::vector<std::string> unlocked_;
};

using MobileServices = ServiceAccess<IMobileServices, MobileServicesStandIn>;

}  // namespace platform

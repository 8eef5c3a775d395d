#pragma once
// The platform's runtime permissions (storage, notifications, ...): a request shows the system's
// prompt and answers Denied, Granted or ShouldAsk (the prompt was dismissed without an answer, so
// the game may ask again). A denied permission is only granted from the application's system
// settings, which the game can open.
//
// The stand-in answers each permission from a script: answers queued per permission, taken one a
// request, then a standing answer (ShouldAsk unless set: a player who never answers). It keeps
// every request it was asked, the permissions granted so far and how often the settings opened.
// A run's settings script it with lines "permission <name> = granted|denied|ask[, ...]".
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

enum class PermissionAnswer { Denied = 0, Granted = 1, ShouldAsk = 2 };

// "denied", "granted" or "ask" (never answered); none for anything else.
std::optional<PermissionAnswer> ParsePermissionAnswer(const std::string& text);

class IRuntimePermissions {
 public:
  virtual ~IRuntimePermissions() = default;
  virtual bool HasPermission(const std::string& permission) const = 0;
  // Asks the player (unless granted already) and gives the answer.
  virtual PermissionAnswer RequestPermission(const std::string& permission) = 0;
  virtual void OpenApplicationSettings() = 0;
};

class RuntimePermissionsStandIn : public IRuntimePermissions {
 public:
  bool HasPermission(const std::string& permission) const override;
  PermissionAnswer RequestPermission(const std::string& permission) override;
  void OpenApplicationSettings() override { ++settingsOpened; }

  // ---- Scripting ----
  // The next answers to requests of the permission, in order.
  void QueueAnswers(const std::string& permission, const std::vector<PermissionAnswer>& answers);
  // The answer once the queue of the permission is empty.
  void SetStandingAnswer(const std::string& permission, PermissionAnswer answer);
  // Granted without a prompt, as after the player allowed it in the settings.
  void Grant(const std::string& permission) { granted_[permission] = true; }
  // One line of a run's settings: "permission <name> = <answer>[, <answer> ...]"; the last answer
  // also stands for every later request. Why the line is refused, none when taken.
  std::optional<std::string> Configure(const std::string& line);

  // ---- Observation ----
  std::vector<std::string> requests;  // every permission asked, in order (granted ones too)
  int settingsOpened = 0;

 private:
  std::map<std::string, std::deque<PermissionAnswer>> queued_;
  std::map<std::string, PermissionAnswer> standing_;
  std::map<std::string, bool> granted_;
};

using RuntimePermissions = ServiceAccess<IRuntimePermissions, RuntimePermissionsStandIn>;

}  // namespace platform

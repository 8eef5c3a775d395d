#pragma once
// The mobile-services wrapper over the platform's game services, as far as the game uses it so
// far: the signed-in player, local notifications and achievements. The headless stand-in keeps
// everything in memory and can be told to fail, so every path of the callers can be tested.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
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

  // ---- Start-up and silent sign-in ----
  // The wrapper's own runtime; started once before anything else.
  virtual void InitializeRuntime() = 0;
  // Whether the wrapper's settings object is there; without it the service cannot start.
  virtual bool SettingsLoaded() const = 0;
  virtual bool IsInitialized() const = 0;
  // Starts the service and signs in without a prompt; the outcome arrives later through the
  // login events, on the main thread. May raise.
  virtual void Initialize() = 0;
  // Subscribers pass themselves as owner and remove their handlers before they go.
  virtual void AddLoginHandlers(const void* owner, std::function<void()> succeeded, std::function<void()> failed) = 0;
  virtual void RemoveLoginHandlers(const void* owner) = 0;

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

  // ---- The service's own screens and the sign-in a player asked for ----
  // Initialises as Initialize does, marked as started by a button press.
  virtual void InitializeFromButton() = 0;
  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
  virtual void ShowAchievementsUI() = 0;
  // The saved-games list: the player's choice (a name, or an error text) reaches the callback.
  struct SavedGamesList {
    std::string title;
    int maxShown = 0;
    bool allowCreate = false;
    bool allowDelete = false;
  };
  using SavedGameChoice = std::function<void(const std::string& savedGameName, const std::string& error)>;
  virtual void ShowSavedGamesUI(const SavedGamesList& list, SavedGameChoice choice) = 0;
};

class MobileServicesStandIn : public IMobileServices {
 public:
  static constexpr const char* kDefaultLargeIcon = "default_large_icon";

  bool IsSignedIn() const override { return signedIn_; }
  std::string PlayerId() const override { return signedIn_ ? playerId_ : std::string(); }
  std::string UserName() const override;

  // How a silent sign-in ends.
  enum class SignInOutcome { Succeeds = 0, Fails = 1, NeverAnswers = 2 };

  void InitializeRuntime() override { ++runtimeInitializations_; }
  bool SettingsLoaded() const override { return settingsLoaded_; }
  bool IsInitialized() const override { return initialized_; }
  void Initialize() override;
  void AddLoginHandlers(const void* owner, std::function<void()> succeeded, std::function<void()> failed) override;
  void RemoveLoginHandlers(const void* owner) override;

  bool NotificationsInitialized() const override { return notificationsInitialized_; }
  std::string DefaultLargeIcon() const override { return kDefaultLargeIcon; }
  std::string ScheduleNotification(const LocalNotification& notification) override;
  void CancelNotification(const std::string& id) override;

  void UnlockAchievement(const std::string& achievementId) override { unlocked_.push_back(achievementId); }

  void InitializeFromButton() override {
    ++buttonSignIns_;
    Initialize();
  }
  void ShowLeaderboardUI(const std::string& leaderboardId) override { screens_.push_back("leaderboard " + leaderboardId); }
  void ShowAchievementsUI() override { screens_.push_back("achievements"); }
  void ShowSavedGamesUI(const SavedGamesList& list, SavedGameChoice choice) override {
    screens_.push_back("saved-games " + list.title);
    savedGamesList_ = list;
    savedGameChoice_ = std::move(choice);
  }
  // The player picks in the saved-games list shown last (a name, or an error); false when none is shown.
  bool ChooseSavedGame(const std::string& savedGameName, const std::string& error = {}) {
    if (!savedGameChoice_) return false;
    auto choice = std::move(savedGameChoice_);
    savedGameChoice_ = nullptr;
    choice(savedGameName, error);
    return true;
  }

  // ---- Scripting ----
  // The next silent sign-ins end this way (the player of a success: "player-1", "Player One",
  // unless SetSignInPlayer names another).
  void SetSignInOutcome(SignInOutcome outcome) { signInOutcome_ = outcome; }
  void SetSignInPlayer(std::string playerId, std::string userName) {
    signInPlayerId_ = std::move(playerId);
    signInUserName_ = std::move(userName);
  }
  void SetSettingsLoaded(bool loaded) { settingsLoaded_ = loaded; }
  void SetInitializeFails(bool fails) { initializeFails_ = fails; }
  // Answers the oldest silent sign-in still waiting; false when none waits.
  bool AnswerSignIn(bool success);
  void SignIn(std::string playerId, std::string userName);
  void SignOut();
  void SetUserNameFails(bool fails) { userNameFails_ = fails; }
  void SetNotificationsInitialized(bool initialized) { notificationsInitialized_ = initialized; }
  // The id handed out by the next scheduling (once); otherwise ids count up from "1".
  void SetNextNotificationId(std::string id) { nextId_ = std::move(id); }
  void SetCancelFails(bool fails) { cancelFails_ = fails; }

  // ---- Observation ----
  int SignInAttempts() const { return signInAttempts_; }
  int RuntimeInitializations() const { return runtimeInitializations_; }
  // Scheduled and not cancelled, in scheduling order.
  const std::vector<LocalNotification>& pending() const { return pending_; }
  const std::vector<LocalNotification>& scheduled() const { return scheduled_; }  // all, in order
  const std::vector<std::string>& cancelled() const { return cancelled_; }      // ids, in order
  const std::vector<std::string>& unlockedAchievements() const { return unlocked_; }
  const LocalNotification* FindPending(const std::string& id) const;
  // The service screens opened, in order: "leaderboard ID", "achievements", "saved-games TITLE".
  const std::vector<std::string>& screensShown() const { return screens_; }
  const SavedGamesList& savedGamesList() const { return savedGamesList_; }
  int ButtonSignIns() const { return buttonSignIns_; }

 private:
  struct LoginHandlers {
    const void* owner;
    std::function<void()> succeeded, failed;
  };
  void RaiseLogin(bool success);

  SignInOutcome signInOutcome_ = SignInOutcome::Succeeds;
  std::string signInPlayerId_ = "player-1";
  std::string signInUserName_ = "Player One";
  bool settingsLoaded_ = true;
  bool initialized_ = false;
  bool initializeFails_ = false;
  int signInAttempts_ = 0;
  int waitingSignIns_ = 0;
  int runtimeInitializations_ = 0;
  std::vector<LoginHandlers> loginHandlers_;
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
  std::vector<std::string> screens_;
  SavedGamesList savedGamesList_;
  SavedGameChoice savedGameChoice_;
  int buttonSignIns_ = 0;
};

using MobileServices = ServiceAccess<IMobileServices, MobileServicesStandIn>;

}  // namespace platform

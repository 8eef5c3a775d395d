#pragma once
// The main menu's start of the platform's game services: starts the wrapper, signs in without a
// prompt when that is allowed, holds the start-up ticket "platform-services" until sign-in has
// finished or given up (10 s at most), and on sign-in kicks the leaderboard reporter and starts
// the shared record's cloud restore with its retries.
//
// The flags that last for the run (a sign-in tried, the one retry on coming online) are kept per
// runtime, so they survive scene loads and end with the run.
#include <string>

#include "engine/core/Routine.h"
#include "session/StartupWorkCoordinator.h"

namespace game {

class MobileServicesInitializer : public engine::Component {
 public:
  static constexpr const char* STARTUP_WORK_NAME = "platform-services";
  static constexpr float STARTUP_DELAY_SECONDS = 0.2f;
  static constexpr float LOGIN_DEADLINE_SECONDS = 10.0f;
  static constexpr float LOGIN_POLL_SECONDS = 0.25f;
  static constexpr float OFFLINE_POLL_SECONDS = 2.0f;
  static constexpr int OFFLINE_POLL_COUNT = 11;
  static constexpr float RESTORE_RETRY_SECONDS = 10.0f;

  // The main menu calls this before it leaves: starts the routine now unless it has started.
  void EnsureStartupKickoffNow(const std::string& reason);
  // Starts the start-up routine once; later calls do nothing.
  void StartStartupKickoff(const std::string& reason);
  // ---- Button actions (no other component calls them) ----
  void RestoreSaves();
  void InitializeGameServices();
  // The service's saved-games list (10 at most, none made here, deleting allowed); the choice is
  // only logged.
  void ShowGPGSSavedGameUI();
  // Two gem notifications in about a minute and the did-not-play reminder, its hero's class
  // taking turns by the count of test notifications sent.
  void SendTestNotification();
  void TestReview();
  // The second ad network's test suite (opened once that network has started).
  void ShowMediationTestSuite();
  engine::Routine RestoreSharedDataFromCloud();

  bool initialized = false;
  bool startupKickoffStarted = false;
  bool startupLoginFinished = false;
  bool newOnlineState = false;
  bool lastOnlineState = false;
  float slowUpdateRate = 1.0f;
  std::string localSaveFolderPath;

  // The flags of the run.
  static bool SignInAlreadyTried();
  static bool AutoSignOnOnlineStateTried();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartupRoutine();
  engine::Routine InitGooglePlayGames();
  // Steps 3 to 6 of a sign-in, shared by start-up and the retry on coming online; true when a
  // sign-in was requested.
  bool RequestSilentSignIn(const std::string& prefix);
  // Initialises the service, which signs in without a prompt; false when it could not start
  // (no settings, or it raised), which counts as a finished login.
  bool StartSilentSignIn(const std::string& prefix);
  void OnLoginSucceeded();
  void OnLoginFailed();
  void SlowUpdate();
  void CompleteTicket();

  StartupWorkCoordinator::Ticket startupPlatformTicket;
};

}  // namespace game

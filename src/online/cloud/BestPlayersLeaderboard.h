#pragma once
// The top-players panel of the seasonal leaderboard: the six best players with the signed-in
// player's own row (CurrentPlayerPlaceDisplay) beneath. It follows the online and signed-in
// states, offers sign-in, opens the service's leaderboard and achievements screens, and loads
// scores and profiles with 10 s time-outs, so that it always ends in the list, the no-players
// view, the offline text or the sign-in text. It also names the game's one leaderboard, which
// every other leaderboard operation and preference key takes from here.
//
// The service's answers may come from any thread: they wait for the panel's frame.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform/services/Leaderboards.h"
#include "session/StartupWorkCoordinator.h"

namespace engine {
class SceneObject;
}

namespace game {

class CurrentPlayerPlaceDisplay;
class LeaderboardUser;

class BestPlayersLeaderboard : public engine::Component {
 public:
  static std::string GetLeaderboardName() { return "LEADERBOARD_SEASON_2"; }

  static constexpr const char* STARTUP_WORK_NAME = "leaderboard-initial-load";
  static constexpr const char* HEADER_PHRASE = "menu__leaderboard__season_2";
  static constexpr const char* LOAD_LEADERBOARD_TAG = "LOAD_LEADERBOARD";
  static constexpr int ROW_COUNT = 6;
  static constexpr float SCORES_TIMEOUT_SECONDS = 10.0f;
  static constexpr float USERS_TIMEOUT_SECONDS = 10.0f;
  // How long the score load waits before it says so: twice the remote call limit.
  static constexpr float SCORES_WAIT_SECONDS = 9.8f;

  // ---- Scene references (editor-made; any may be absent) ----
  engine::SceneObject *signInButton = nullptr, *leaderboardButton = nullptr, *achievementsButton = nullptr,
                      *cloudSaveButton = nullptr;
  engine::SceneObject *leaderboardGUI = nullptr, *leaderboardNoUsers = nullptr, *overlayImage = nullptr,
                      *offlineText = nullptr, *signInText = nullptr, *leaderboardAndroidTutorialDialog = nullptr;
  engine::SceneObject* internetRequiredDialog = nullptr;
  engine::SceneObject* loadingCircle = nullptr;
  CurrentPlayerPlaceDisplay* currentPlayerPlace = nullptr;
  std::array<LeaderboardUser*, ROW_COUNT> rows{};  // userFirstPlace to userSixthPlace
  // The header as its three texts show it.
  std::string headerText;

  // ---- State ----
  std::string leaderboardName;
  std::string currentUserId;
  std::vector<LeaderboardUser*> users;  // filled by the current load, in rank order, each player once
  bool leaderboardLoaded = false;
  bool loadLeaderboardRequested = false;
  bool showUsers = false;
  bool usersShown = false;
  bool newOnlineState = false, lastOnlineState = false;
  bool newAuthenticatedState = false, lastAuthenticatedState = false;
  bool loadAtStart = true;
  float slowUpdateRate = 0.5f;
  bool userScoreCallbackCalled = false;
  bool loadUsersCallbackCalled = false;

  // The first leaderboard click of the run shows the tutorial dialog (kept per runtime).
  static bool AndroidLeaderboardTutorialConsumedThisSession();

  void LoadBestPlayerLeaderboard();
  void ShowGui();
  void HideGui();
  bool IsGuiShown() const;
  void ShowAchievements();
  void OnLeaderboardClicked();
  void ShowLeaderboardUI();
  void OnSignInClicked();
  // Stops the load's time-outs and the score wait.
  void StopTask();
  bool IsTaskCanceled() const { return taskCanceled_; }
  // "LEADERBOARD: NAME [[row]\n...]"
  std::string ToString() const;

  // Answers of the service (the panel takes them on its frame; visible for tests).
  void OnUserScoresLoaded(const std::string& name, const std::vector<platform::LeaderboardScore>* scores);
  void OnUsersLoaded(const std::vector<platform::LeaderboardProfile>* profiles);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  struct Inbox;

  void SlowUpdate();
  void LoadLeaderboard(const std::string& name);
  void NoPlayersEnd();
  void ShowUserRows();
  void ClearRows();
  void CompleteLoad();
  void CompleteTicket();
  void SetHeader();
  void ShowLoadingCircle(bool shown);
  void ShowOfflineText(bool shown);
  void ShowSignInText(bool shown);
  void UpdateOverlay();
  bool Shown(const engine::SceneObject* object) const;
  engine::Routine QuietInitialization();
  engine::Routine InteractiveInitialization();

  StartupWorkCoordinator::Ticket startupLeaderboardTicket;
  // One per request: an answer to a request the panel has moved on from is dropped with it.
  std::shared_ptr<Inbox> scoresAnswer_;
  std::shared_ptr<Inbox> usersAnswer_;
  bool taskCanceled_ = false;
  bool scoresAwaited_ = false;
};

}  // namespace game

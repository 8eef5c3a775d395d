#pragma once
// The signed-in player's own row on the seasonal leaderboard, fed by the score reporter's
// current-user state. It never waits forever: a provisional row, a placeholder row or the
// unknown-rank view appears after fixed time-outs and is replaced when fresh data arrives.
// Signing out clears it. Also the static entry through which finished levels add points.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "session/StartupWorkCoordinator.h"

namespace engine {
class SceneObject;
}

namespace platform {
struct LeaderboardProfile;
}

namespace game {

class BestPlayersLeaderboard;
class LeaderboardUser;
struct LeaderboardCurrentUserState;

class CurrentPlayerPlaceDisplay : public engine::Component {
 public:
  static constexpr float CURRENT_USER_STATE_WAIT_TIMEOUT_SECONDS = 10.0f;
  static constexpr float CURRENT_USER_PROFILE_WAIT_TIMEOUT_SECONDS = 10.0f;
  static constexpr const char* STARTUP_WORK_NAME = "leaderboard-initial-load";

  // Adds the bonus raised by the hero's power-level percentage (and the hardcore gain for a
  // hardcore hero), rounded half away from zero, to USER_SCORE_BONUS; the amount added is kept in
  // USER_SCORE_LEVEL_BONUS. Returns that amount.
  static std::int64_t AddBonusScore(std::int64_t bonus);
  // The last level's points while they are unreported or the level-complete screen is up.
  static std::int64_t GetDisplayLevelBonus();

  // ---- Scene references ----
  engine::SceneObject* unknownRank = nullptr;
  engine::SceneObject* loadingCircle = nullptr;
  engine::SceneObject* loadedData = nullptr;
  LeaderboardUser* currentUser = nullptr;
  std::string bonusText;
  BestPlayersLeaderboard* bestPlayersLeaderboard = nullptr;  // may be absent
  engine::SceneObject* showPlayerInLeaderboardsDialog = nullptr;  // may be absent

  // ---- State ----
  std::string leaderboardName;
  std::string currentUserId;
  bool loadLeaderboardRequested = false;
  bool currentPlayerLoaded = false;
  bool showUser = false;
  bool newOnlineState = false, lastOnlineState = false;
  bool newAuthenticatedState = false, lastAuthenticatedState = false;
  float slowUpdateRate = 0.5f;
  bool waitingForCurrentUserState = false;
  double currentUserStateRequestedAt = 0.0;
  bool currentUserStateTimeoutHandled = false;
  bool currentUserLoadingStateApplied = false;
  std::string currentUserStateDeferredSource;
  bool currentUserProfileLoadRequested = false;
  bool waitingForCurrentUserProfile = false;
  double currentUserProfileRequestedAt = 0.0;

  void Load() { loadLeaderboardRequested = true; }
  // A reload button: the player-in-leaderboards dialog when the rank is unknown, then (online and
  // signed in) a new load of the hidden row, else of the hidden panel.
  void ReloadBothLeaderboards();
  // Opens the game service's own screen of the seasonal leaderboard.
  void ShowLeaderboard();
  void LoadLeaderboard(const std::string& name);
  // The panel found the signed-in player among the top scores.
  void TryApplyTopLeaderboardFallback(const std::string& userId, std::int64_t scoreValue, int rank);
  bool HasPreparedScoreRow() const;
  bool UnknownRankShown() const;
  std::string ToString() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  // Takes a profile answer that has arrived.
  void Update() override;

 private:
  void SlowUpdate();
  void TryApplyCurrentUserState();
  // A state still loading but with a score: shown once while the fresh one is awaited.
  void ApplyProvisionalStateOnce(const LeaderboardCurrentUserState& state);
  void ApplyCurrentUserState(const LeaderboardCurrentUserState& state, const std::string& sourceTag,
                             bool keepWaitingForFreshState);
  void ShowCurrentUserPlaceholderRow(const std::string& reason, const std::string& scoreText, int rank,
                                     bool requestProfileLoad);
  void HandleStateTimeout();
  void HandleProfileTimeout();
  // Once per row load: the cached profiles when they hold the player, else the service's.
  void RequestCurrentUserProfileLoad();
  void OnCurrentUserLoaded(const std::vector<platform::LeaderboardProfile>* users);
  void CompleteCurrentUserProfileFallback(const std::string& reason);
  bool MayShowRow() const;
  void TryShowCurrentUserNow();
  void ClearRow();
  void ShowUnknownRank();
  void ShowLoadingCircle();
  void ShowLoadedData();
  void CompleteTicket();
  void CompleteTicketUnlessStateAwaited();

  StartupWorkCoordinator::Ticket startupCurrentPlayerTicket;
  // Profile answers wait here for the main thread; one made per request, so an answer to a
  // cleared row is dropped with its generation.
  struct ProfileInbox;
  std::shared_ptr<ProfileInbox> profileInbox_;
};

}  // namespace game

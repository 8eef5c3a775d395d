#pragma once
// The signed-in player's own row on the seasonal leaderboard, fed by the score reporter's
// current-user state. It never waits forever: a provisional row, a placeholder row or the
// unknown-rank view appears after fixed time-outs and is replaced when fresh data arrives.
// Signing out clears it. Also the static entry through which finished levels add points.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "session/StartupWorkCoordinator.h"

namespace engine {
class SceneObject;
}

namespace game {

class LeaderboardUser;
struct LeaderboardCurrentUserState;

class CurrentPlayerPlaceDisplay : public engine::Component {
 public:
  static constexpr float CURRENT_USER_STATE_WAIT_TIMEOUT_SECONDS = 10.0f;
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

  void Load() { loadLeaderboardRequested = true; }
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

 private:
  void SlowUpdate();
  void TryApplyCurrentUserState();
  // A state still loading but with a score: shown once while the fresh one is awaited.
  void ApplyProvisionalStateOnce(const LeaderboardCurrentUserState& state);
  void ApplyCurrentUserState(const LeaderboardCurrentUserState& state, const std::string& sourceTag,
                             bool keepWaitingForFreshState);
  void ShowCurrentUserPlaceholderRow(const std::string& reason, const std::string& scoreText, int rank);
  void HandleStateTimeout();
  void TryShowCurrentUserNow();
  void ClearRow();
  void ShowUnknownRank();
  void ShowLoadingCircle();
  void ShowLoadedData();
  void CompleteTicket();

  StartupWorkCoordinator::Ticket startupCurrentPlayerTicket;
};

}  // namespace game

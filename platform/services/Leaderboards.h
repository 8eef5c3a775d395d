#pragma once
// The leaderboard client of the platform's game services: report a score, load the signed-in
// player's own score, load the top scores and load player profiles. Completions may arrive on
// any thread, and a report to an unknown board or without a signed-in player fails inside the
// call; callers move every completion to their own thread.
//
// The headless stand-in keeps the boards in memory (the best score per player and board) and
// answers as the player signed in to the mobile-services stand-in. Tests script each call: at
// once inside the call, from a worker thread (joined before the call returns, so no thread
// outlives it), on the next frame (the default), held until released, never, or failing.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

struct LeaderboardScore {
  std::string userId;
  std::int64_t value = 0;
  int rank = 0;  // 1 for the best; 0 when unknown
};

struct LeaderboardProfile {
  std::string id;
  std::string userName;
  std::string avatar;
};

using LeaderboardReportCallback = std::function<void(bool success)>;
// The id of the board that answered and the own score, none when the player has none.
using LeaderboardOwnScoreCallback =
    std::function<void(const std::string& leaderboardId, const std::optional<LeaderboardScore>& score)>;
// The best scores, best first; empty on failure.
using LeaderboardScoresCallback = std::function<void(const std::vector<LeaderboardScore>& scores)>;
using LeaderboardProfilesCallback = std::function<void(const std::vector<LeaderboardProfile>& profiles)>;

class ILeaderboards {
 public:
  virtual ~ILeaderboards() = default;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, LeaderboardReportCallback callback) = 0;
  virtual void LoadOwnScore(const std::string& leaderboardId, LeaderboardOwnScoreCallback callback) = 0;
  virtual void LoadScores(const std::string& leaderboardId, int count, LeaderboardScoresCallback callback) = 0;
  virtual void LoadProfiles(const std::vector<std::string>& userIds, LeaderboardProfilesCallback callback) = 0;
};

enum class LeaderboardCall { Report = 0, LoadOwn = 1, LoadScores = 2, LoadProfiles = 3 };

enum class LeaderboardDelivery {
  NextFrame = 0,   // on the main thread, one frame later
  Inline = 1,      // inside the call
  WorkerThread = 2,  // from another thread, before the call returns
  Held = 3,        // kept until ReleaseHeld
  Never = 4,       // the completion is dropped
};

struct LeaderboardCallScript {
  LeaderboardDelivery delivery = LeaderboardDelivery::NextFrame;
  bool fails = false;  // a refused report, a load with no result
};

class LeaderboardsStandIn : public ILeaderboards {
 public:
  void ReportScore(std::int64_t score, const std::string& leaderboardId, LeaderboardReportCallback callback) override;
  void LoadOwnScore(const std::string& leaderboardId, LeaderboardOwnScoreCallback callback) override;
  void LoadScores(const std::string& leaderboardId, int count, LeaderboardScoresCallback callback) override;
  void LoadProfiles(const std::vector<std::string>& userIds, LeaderboardProfilesCallback callback) override;

  // ---- Setting ----
  // Boards the service knows; a report or load of another board fails inside the call.
  void AddBoard(const std::string& leaderboardId) { boards_[leaderboardId]; }
  // A score on the board as the service holds it (kept only when better).
  void PutScore(const std::string& leaderboardId, const std::string& userId, std::int64_t value);
  void PutProfile(LeaderboardProfile profile) { profiles_[profile.id] = std::move(profile); }

  // ---- Scripting: the next call of that kind takes the oldest script queued for it ----
  void Script(LeaderboardCall call, LeaderboardCallScript script) { scripts_[call].push_back(script); }
  // Completes the oldest held call, on a worker thread when asked; false when none is held.
  bool ReleaseHeld(bool onWorkerThread = false);
  std::size_t HeldCount() const { return held_.size(); }

  // ---- Observation ----
  std::optional<std::int64_t> ScoreOf(const std::string& leaderboardId, const std::string& userId) const;
  // "report SCORE BOARD", "load-own BOARD", "load-scores BOARD", "load-profiles N"
  const std::vector<std::string>& Calls() const { return calls_; }
  int CountCalls(const std::string& prefix) const;

 private:
  void Deliver(LeaderboardCall call, std::function<void(bool fails)> complete);
  bool Knows(const std::string& leaderboardId) const { return boards_.count(leaderboardId) != 0; }
  std::vector<LeaderboardScore> Ranked(const std::string& leaderboardId) const;

  std::map<std::string, std::map<std::string, std::int64_t>> boards_;
  std::map<std::string, LeaderboardProfile> profiles_;
  std::map<LeaderboardCall, std::deque<LeaderboardCallScript>> scripts_;
  std::deque<std::function<void()>> held_;
  std::vector<std::string> calls_;
};

using Leaderboards = ServiceAccess<ILeaderboards, LeaderboardsStandIn>;

}  // namespace platform

#pragma once
// The top-players panel of the seasonal leaderboard. For now only the board's id, which every
// leaderboard operation and preference key takes from here.
#include <string>

namespace game {

class BestPlayersLeaderboard {
 public:
  BestPlayersLeaderboard() = delete;
  static std::string GetLeaderboardName() { return "LEADERBOARD_SEASON_2"; }
};

}  // namespace game

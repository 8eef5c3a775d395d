#pragma once
// One row of the leaderboard panels: the player's id, score text and rank, filled from a score
// and optionally a profile (name and avatar).
#include <string>

#include "engine/core/Component.h"

namespace game {

class LeaderboardUser : public engine::Component {
 public:
  std::string userId;
  std::string scoreText;
  int rank = 0;
  std::string userName;
  bool initialized = false;

  // The rank as shown: "?" below 1.
  std::string RankText() const { return rank < 1 ? "?" : std::to_string(rank); }
  void InitializeUser(const std::string& name = std::string()) {
    userName = name;
    initialized = true;
  }
  void ClearUser() {
    userId.clear();
    scoreText.clear();
    rank = 0;
    userName.clear();
    initialized = false;
  }
  std::string ToString() const { return userId + " " + scoreText + " #" + RankText(); }
};

}  // namespace game

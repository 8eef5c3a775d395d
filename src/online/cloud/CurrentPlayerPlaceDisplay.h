#pragma once
// The player's place on the leaderboard. So far only the bonus points of finished levels are
// here; the place shown and the score upload join it with the leaderboards.
#include <cstdint>

namespace game {

class CurrentPlayerPlaceDisplay {
 public:
  CurrentPlayerPlaceDisplay() = delete;

  // Adds the bonus raised by the hero's power-level percentage (and the hardcore gain for a
  // hardcore hero), rounded half away from zero, to USER_SCORE_BONUS; the amount added is kept in
  // USER_SCORE_LEVEL_BONUS. Returns that amount.
  static std::int64_t AddBonusScore(std::int64_t bonus);
};

}  // namespace game

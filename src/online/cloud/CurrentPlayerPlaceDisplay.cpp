#include "online/cloud/CurrentPlayerPlaceDisplay.h"

#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "types/GamePrefKey.h"

namespace game {

std::int64_t CurrentPlayerPlaceDisplay::AddBonusScore(std::int64_t bonus) {
  std::int64_t percentage = 0;
  if (const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr) {
    percentage = RPGConst::GetPowerLevelLeaderboardPointsBonusPercentage(hero->enemyPowerLevelIndex);
    if (hero->hardcore) percentage += RPGConst::HARDCORE_BONUS_LEADERBOARD_PERCENTAGE_GAIN;
  }
  const std::int64_t added =
      bonus + std::llround(static_cast<double>(bonus) * static_cast<double>(percentage) / 100.0);
  GamePrefs::SaveLong(GamePrefKey::USER_SCORE_BONUS, GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0) + added);
  GamePrefs::SaveLong(GamePrefKey::USER_SCORE_LEVEL_BONUS, added);
  return added;
}

}  // namespace game

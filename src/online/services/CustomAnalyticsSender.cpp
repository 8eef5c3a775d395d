#include "online/services/CustomAnalyticsSender.h"

#include "dungeon/LevelManager.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

void CustomAnalyticsSender::SendCharacterStatsAfterBossFloor(DungeonFloor floor, CustomLocation location,
                                                             Difficulty difficulty) {
  if (location != CustomLocation::DUNGEON_BOSS || !LevelManager::IsLastFloorForAct(floor)) return;
  Send("character_stats_after_boss:" + ToString(floor) + ":" + ToString(difficulty));
}

void CustomAnalyticsSender::SendFirstBossIfDue(DungeonFloor floor, CustomLocation location) {
  if (location != CustomLocation::DUNGEON_BOSS || GamePrefs::LoadBool(GamePrefKey::ANALYTICS_FIRST_BOSS_DONE, false))
    return;
  GamePrefs::SaveBool(GamePrefKey::ANALYTICS_FIRST_BOSS_DONE, true);
  Send("first_boss:" + ToString(floor));
}

}  // namespace game

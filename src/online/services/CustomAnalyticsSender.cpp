#include "online/services/CustomAnalyticsSender.h"

#include "dungeon/LevelManager.h"
#include "online/services/RemoteConfigManager.h"
#include "session/ApplicationManager.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

void CustomAnalyticsSender::SetForcedAdsUserProperty() {
  if (!RemoteConfigManager::IsInstanceSet()) return;
  try {
    RemoteConfigManager& remote = RemoteConfigManager::Instance();
    const std::string value = remote.GetInterstitialForced() ? "on" : "off";
    engine::Log::Info("ANALYTICS: SetForcedAdsUserProperty: " + value);
    const std::string label = remote.GetForcedAdsTestLabel();
    engine::Log::Info("ANALYTICS: exp_forced_ads: " + label);
    if (ApplicationManager::State().isPreLaunchReportDevice) return;
    State().userProperties[AnalyticsUserPropertyNames::USER_PROPERTY__FORCED_ADS] = value;
    State().userProperties[AnalyticsUserPropertyNames::USER_PROPERTY__EXP_FORCED_ADS] = label;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Failed to set forced ads user property: ") + e.what());
  }
}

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

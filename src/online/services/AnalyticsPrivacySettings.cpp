/*
 * Keeps one stored flag and pushes it to the collectors: a change made through SetAnalyticsEnabled
 * reaches both, while ApplyEngineAnalyticsPreference replays the stored flag to the engine's
 * analytics alone.
 */
#include "online/services/AnalyticsPrivacySettings.h"

#include "foundation/CustomPlatformUtils.h"
#include "platform/analytics/AnalyticsService.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

void ApplyToEngine(bool enabled) {
  platform::IEngineAnalytics& engineAnalytics = platform::EngineAnalytics::Get();
  engineAnalytics.SetEnabled(enabled);
  // Once DeferEngineAnalyticsUntilChoice has turned off the start-up initialization, this call is
  // what lets it go on; a choice of off does not get here.
  if (enabled) engineAnalytics.ResumeInitialization();
}

}  // namespace

bool AnalyticsPrivacySettings::IsAnalyticsEnabled() {
  return GamePrefs::LoadBool(GamePrefKey::ANALYTICS_COLLECTION_ENABLED, true);
}

void AnalyticsPrivacySettings::SetAnalyticsEnabled(bool enabled) {
  GamePrefs::SaveBool(GamePrefKey::ANALYTICS_COLLECTION_ENABLED, enabled);
  ApplyToEngine(enabled);
  if (CustomPlatformUtils::IsMobile() && !CustomPlatformUtils::IsEditor())
    platform::AnalyticsService::Get().SetAnalyticsCollectionEnabled(enabled);
}

void AnalyticsPrivacySettings::DeferEngineAnalyticsUntilChoice() {
  platform::EngineAnalytics::Get().SetInitializeOnStartup(false);
}

void AnalyticsPrivacySettings::ApplyEngineAnalyticsPreference() { ApplyToEngine(IsAnalyticsEnabled()); }

}  // namespace game

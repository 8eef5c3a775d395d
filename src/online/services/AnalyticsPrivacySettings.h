#pragma once
// The player's choice about analytics collection (on unless switched off).
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

struct AnalyticsPrivacySettings {
  static bool IsAnalyticsEnabled() { return GamePrefs::LoadBool(GamePrefKey::ANALYTICS_COLLECTION_ENABLED, true); }
};

}  // namespace game

#pragma once
// Remote configuration with typed defaults. So far only the reads the foundation makes are here,
// over the values the service delivered; fetching, environments and the key families join them
// with the remote configuration service.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/NumberFormat.h"
#include "types/CustomConstants.h"
#include "foundation/Singleton.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"

namespace game {

class RemoteConfigManager : public Singleton<RemoteConfigManager> {
 public:
  bool initialized = false;
  bool showNewUpdateDialog = false;
  // The values the service delivered, by key.
  std::map<std::string, std::string> remoteValues;

  // Before the service is initialised: the preference entry of the key when there is one, else the
  // default. Afterwards: the service's value (or the default), also stored in the preference entry
  // when none exists yet.
  bool GetBool(const std::string& remoteConfigKey, bool defaultValue) {
    if (!initialized) return GamePrefs::HasKey(remoteConfigKey) ? GamePrefs::LoadBool(remoteConfigKey, defaultValue)
                                                                : defaultValue;
    bool value = defaultValue;
    if (auto it = remoteValues.find(remoteConfigKey); it != remoteValues.end()) engine::TryParseBool(it->second, value);
    if (!GamePrefs::HasKey(remoteConfigKey)) GamePrefs::SaveBool(remoteConfigKey, value);
    return value;
  }

  bool GetSaveToCloudOnTutorialEnabled() {
    return GetBool("SAVE_TO_CLOUD_ON_TUTORIAL", CustomConstants::DEFAULT_SAVE_TO_CLOUD_ON_TUTORIAL);
  }
  bool GetSaveToCloudOnRestartEnabled() {
    return GetBool("SAVE_TO_CLOUD_ON_RESTART", CustomConstants::DEFAULT_SAVE_TO_CLOUD_ON_RESTART);
  }
  bool GetSaveToCloudOnExitEnabled() {
    return GetBool("SAVE_TO_CLOUD_ON_EXIT", CustomConstants::DEFAULT_SAVE_TO_CLOUD_ON_EXIT);
  }
  // Repairs of detected inconsistencies are logged as errors rather than information lines.
  bool GetLogBugFindingAsError() {
    return GetBool("SETTINGS__LOG_BUG_FINDING_AS_ERROR", CustomConstants::DEFAULT_LOG_BUG_FINDING_AS_ERROR);
  }
  bool GetWebTwitterEnabled() { return GetBool("WEB_TWITTER_ENABLED", CustomConstants::DEFAULT_WEB_TWITTER_ENABLED); }
  bool GetWebYoutubeEnabled() { return GetBool("WEB_YOUTUBE_ENABLED", CustomConstants::DEFAULT_WEB_YOUTUBE_ENABLED); }
  bool GetWebFacebookEnabled() { return GetBool("WEB_FACEBOOK_ENABLED", CustomConstants::DEFAULT_WEB_FACEBOOK_ENABLED); }
  bool GetWebDiscordEnabled() { return GetBool("WEB_DISCORD_ENABLED", CustomConstants::DEFAULT_WEB_DISCORD_ENABLED); }
  bool GetWebSteamEnabled() { return GetBool("WEB_STEAM_ENABLED", CustomConstants::DEFAULT_WEB_STEAM_ENABLED); }

  bool GetBoosterEnabled() { return GetBool("BOOSTER_ENABLED", CustomConstants::DEFAULT_BOOSTER_ENABLED); }
  bool GetInterstitialForced() { return GetBool("INTERSTITIAL_FORCED", RPGConst::DEFAULT_INTERSTITIAL_FORCED); }

  // A whole number of the service's values; the default until the service is initialised or when
  // the value is missing or not a number.
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) {
    const std::int64_t value = GetAppSettingLong(key, defaultValue);
    return value < INT32_MIN || value > INT32_MAX ? defaultValue : static_cast<std::int32_t>(value);
  }
  std::int32_t GetInterstitialForcedMinimumFloorToShowFirst() {
    return GetInt("INTERSTITIAL_FORCED_MIN_FLOOR_TO_SHOW_FIRST", RPGConst::DEFAULT_INTERSTITIAL_FORCED_MIN_FLOOR_TO_SHOW_FIRST);
  }
  std::int32_t GetInterstitialMinFinishedFloorsBetweenAds() {
    return GetInt(GetInterstitialForced() ? "INTERSTITIAL_FORCED_MIN_FINISHED_FLOORS_BETWEEN_ADS"
                                          : "INTERSTITIAL_MIN_FINISHED_FLOORS_BETWEEN_ADS",
                  RPGConst::DEFAULT_INTERSTITIAL_MIN_FINISHED_FLOORS_BETWEEN_ADS);
  }
  std::int32_t GetReviewDialogLevel() {
    return GetInt("SETTINGS__REVIEW_DIALOG_LEVEL", RPGConst::DEFAULT_REVIEW_DIALOG_LEVEL);
  }

  // A number of the service's values ("DIFFICULTY_HARD_DAMAGE" and the like), read directly; the
  // default until the service is initialised or when the value is missing or not a number.
  float GetFloat(const std::string& key, float defaultValue) {
    if (!initialized) return defaultValue;
    auto it = remoteValues.find(key);
    float value = defaultValue;
    if (it != remoteValues.end() && !engine::TryParseFloat(it->second, value, engine::NumberStyles::Float,
                                                           engine::Culture::Invariant()))
      value = defaultValue;
    return value;
  }
  float GetDifficultyDamageModifier(const std::string& difficultyName, float defaultValue) {
    return GetFloat("DIFFICULTY_" + difficultyName + "_DAMAGE", defaultValue);
  }

  // A whole number of the service's application settings, read directly (no preference entry).
  std::int64_t GetAppSettingLong(const std::string& key, std::int64_t defaultValue) {
    if (!initialized) return defaultValue;
    auto it = remoteValues.find(key);
    std::int64_t value = defaultValue;
    if (it != remoteValues.end() && !engine::TryParseInt64(it->second, value, engine::NumberStyles::Integer,
                                                           engine::Culture::Invariant()))
      value = defaultValue;
    return value;
  }

  // The control scheme of a player who chose none; `unconfigured` without a remote value. Once
  // the service is initialised its value is also kept in the preference of the same name.
  std::int32_t GetDefaultControlScheme(std::int32_t unconfigured) {
    const std::string key = "CONTROL_SCHEME_DEFAULT_V2";
    const std::int32_t value = GetInt(key, unconfigured);
    if (initialized && GamePrefs::LoadInt(key, unconfigured) != value) GamePrefs::SaveInt(key, value);
    return value;
  }

  // The camera auto-rotation defaults of the control settings, read fresh each time; true before
  // the service is initialised, without a value, and for a value that is no bool.
  bool GetAutoRotateCameraInCombatDefault() { return GetFreshBoolOrTrue("SETTINGS__AUTO_ROTATE_CAMERA_IN_COMBAT_DEFAULT"); }
  bool GetAutoRotateCameraWhenIdleDefault() { return GetFreshBoolOrTrue("SETTINGS__AUTO_ROTATE_CAMERA_WHEN_IDLE_DEFAULT"); }

 private:
  bool GetFreshBoolOrTrue(const std::string& key) const {
    if (!initialized) return true;
    auto it = remoteValues.find(key);
    if (it == remoteValues.end()) return true;
    bool value = true;
    if (engine::TryParseBool(it->second, value)) return value;
    engine::Log::Warning("Could not read " + key + " from Remote Config: not a bool: " + it->second);
    return true;
  }
};

}  // namespace game

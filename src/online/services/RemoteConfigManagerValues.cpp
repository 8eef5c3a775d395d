// The remote configuration's value side: the typed lookups with their preference mirror, the key
// families and the named getters.
#include <array>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "session/ApplicationManager.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "types/Difficulty.h"

namespace game {

namespace {

// The service is looked up on each call rather than kept, so the functions below work with
// whatever the platform returns at that moment.
platform::IRemoteConfigService& Service() { return platform::RemoteConfig::Get(); }

// Before loading the preference of the key (or the default); after loading the remote value,
// which becomes the preference only while none is stored.
template <class T, class Load, class Read, class Save>
T MirroredLookup(bool initialized, const std::string& key, T defaultValue, Load load, Read read, Save save) {
  // Nothing is written on this path. A default handed back here must not become the stored
  // preference, because the save below is skipped once a preference exists.
  if (!initialized) return GamePrefs::HasKey(key) ? load(key, defaultValue) : defaultValue;
  T value = read(key, defaultValue);
  // With default 5, no preference and a remote value of 8, the caller gets 8 and 8 is stored. If
  // the remote value later becomes 9, the caller gets 9 while the preference stays 8, so a lookup
  // before the next initialisation answers 8. Getters that need the preference to follow the
  // remote value do that themselves, as GetDefaultControlScheme does.
  if (!GamePrefs::HasKey(key)) save(key, value);
  return value;
}

// Empty text counts as blank, since the loop then finds nothing to reject.
bool IsBlank(const std::string& text) {
  // The characters are read as unsigned char because std::isspace is undefined for negative
  // values, which a plain char can hold for bytes above 127.
  for (unsigned char c : text)
    if (!std::isspace(c)) return false;
  return true;
}

// The order is the contract here: the entry at index n belongs to the Difficulty whose numeric
// value is n + 1. Value 6 reads index 5, DIFFICULTY_HELL_DAMAGE, and value 7 reads
// DIFFICULTY_HELL_DAMAGE_2. Reordering the enum or this list on its own would silently attach
// values to the wrong difficulty.
constexpr std::array<const char*, 15> kDamageKeys = {
    "DIFFICULTY_NORMAL_DAMAGE",    "DIFFICULTY_HARD_DAMAGE",    "DIFFICULTY_INSANE_DAMAGE",
    "DIFFICULTY_IMPOSSIBLE_DAMAGE", "DIFFICULTY_NIGHTMARE_DAMAGE", "DIFFICULTY_HELL_DAMAGE",
    "DIFFICULTY_HELL_DAMAGE_2",    "DIFFICULTY_HELL_DAMAGE_3",  "DIFFICULTY_HELL_DAMAGE_4",
    "DIFFICULTY_HELL_DAMAGE_5",    "DIFFICULTY_HELL_DAMAGE_6",  "DIFFICULTY_HELL_DAMAGE_7",
    "DIFFICULTY_HELL_DAMAGE_8",    "DIFFICULTY_HELL_DAMAGE_9",  "DIFFICULTY_HELL_DAMAGE_10"};
// Keeps the same order as the damage table, because TableKey applies one index rule to both.
constexpr std::array<const char*, 15> kHealthKeys = {
    "DIFFICULTY_NORMAL_HEALTH",    "DIFFICULTY_HARD_HEALTH",    "DIFFICULTY_INSANE_HEALTH",
    "DIFFICULTY_IMPOSSIBLE_HEALTH", "DIFFICULTY_NIGHTMARE_HEALTH", "DIFFICULTY_HELL_HEALTH",
    "DIFFICULTY_HELL_HEALTH_2",    "DIFFICULTY_HELL_HEALTH_3",  "DIFFICULTY_HELL_HEALTH_4",
    "DIFFICULTY_HELL_HEALTH_5",    "DIFFICULTY_HELL_HEALTH_6",  "DIFFICULTY_HELL_HEALTH_7",
    "DIFFICULTY_HELL_HEALTH_8",    "DIFFICULTY_HELL_HEALTH_9",  "DIFFICULTY_HELL_HEALTH_10"};
// Follows the order of the two tables above. A new difficulty needs an entry in each table, the
// new array sizes and a wider range check in TableKey.
constexpr std::array<const char*, 15> kResistKeys = {
    "DIFFICULTY_NORMAL_RESIST",    "DIFFICULTY_HARD_RESIST",    "DIFFICULTY_INSANE_RESIST",
    "DIFFICULTY_IMPOSSIBLE_RESIST", "DIFFICULTY_NIGHTMARE_RESIST", "DIFFICULTY_HELL_RESIST",
    "DIFFICULTY_HELL_RESIST_2",    "DIFFICULTY_HELL_RESIST_3",  "DIFFICULTY_HELL_RESIST_4",
    "DIFFICULTY_HELL_RESIST_5",    "DIFFICULTY_HELL_RESIST_6",  "DIFFICULTY_HELL_RESIST_7",
    "DIFFICULTY_HELL_RESIST_8",    "DIFFICULTY_HELL_RESIST_9",  "DIFFICULTY_HELL_RESIST_10"};

// Returns null for a difficulty outside the tables, so callers must test the result before they
// use it as a key.
const char* TableKey(const std::array<const char*, 15>& table, Difficulty difficulty) {
  const auto value = static_cast<std::int32_t>(difficulty);
  // Values 1 to 15 map to indexes 0 to 14. The range is tested before the subtraction and the cast
  // to an unsigned index, so 0 or a negative value does not turn into a huge index.
  return value >= 1 && value <= 15 ? table[static_cast<std::size_t>(value - 1)] : nullptr;
}

}  // namespace

// ---- Typed lookups -------------------------------------------------------------------------------------

bool RemoteConfigManager::GetBool(const std::string& key, bool defaultValue) {
  // The preference functions are passed directly, while the service call is wrapped in a lambda
  // because it needs the service object. The lambda runs only after initialisation, so an early
  // lookup does not reach the service through this path.
  return MirroredLookup<bool>(
      initialized, key, defaultValue, GamePrefs::LoadBool,
      [](const std::string& k, bool d) { return Service().GetBool(k, d); }, GamePrefs::SaveBool);
}

std::int32_t RemoteConfigManager::GetInt(const std::string& key, std::int32_t defaultValue) {
  return MirroredLookup<std::int32_t>(
      initialized, key, defaultValue, GamePrefs::LoadInt,
      [](const std::string& k, std::int32_t d) { return Service().GetInt(k, d); }, GamePrefs::SaveInt);
}

std::int64_t RemoteConfigManager::GetLong(const std::string& key, std::int64_t defaultValue) {
  return MirroredLookup<std::int64_t>(
      initialized, key, defaultValue, GamePrefs::LoadLong,
      [](const std::string& k, std::int64_t d) { return Service().GetLong(k, d); }, GamePrefs::SaveLong);
}

float RemoteConfigManager::GetFloat(const std::string& key, float defaultValue) {
  return MirroredLookup<float>(
      initialized, key, defaultValue, GamePrefs::LoadFloat,
      [](const std::string& k, float d) { return Service().GetFloat(k, d); }, GamePrefs::SaveFloat);
}

// Does not use MirroredLookup because "no value" is an answer of its own here, while the
// preference store holds plain strings. An empty stored string therefore stands for a missing
// value.
std::optional<std::string> RemoteConfigManager::GetString(const std::string& key,
                                                          const std::optional<std::string>& defaultValue) {
  if (!initialized) {
    if (!GamePrefs::HasKey(key)) return defaultValue;
    std::string stored = GamePrefs::LoadString(key, defaultValue.value_or(std::string()));
    // The caller's default decides how an empty preference reads: with no default it means "no
    // value", with a default the empty string itself is returned.
    if (stored.empty() && !defaultValue) return std::nullopt;
    return stored;
  }
  platform::IRemoteConfigService& service = Service();
  // HasKey is asked first so that a missing remote key yields the caller's default, including
  // nullopt. Reading the string directly would lose the difference between missing and empty.
  std::optional<std::string> value = service.HasKey(key) ? std::optional<std::string>(service.GetString(key, {}))
                                                         : defaultValue;
  // A missing value is stored as an empty string. An early lookup with no default later reads that
  // back and turns it into nullopt again, so the round trip keeps its meaning.
  if (!GamePrefs::HasKey(key)) GamePrefs::SaveString(key, value.value_or(std::string()));
  return value;
}

// ---- Key operations ----------------------------------------------------------------------------------

bool RemoteConfigManager::HasConfigKeyAvailable(const std::string& key) {
  // An empty key is answered without asking either store.
  if (key.empty()) return false;
  // Follows the same switch as the typed lookups: preferences before initialisation, the remote
  // service afterwards.
  return initialized ? Service().HasKey(key) : GamePrefs::HasKey(key);
}

// For keys that may be blank or padded with spaces, such as a key name held in a configurable
// field. A blank key gives the default without a lookup, so no preference is created under an
// empty name.
bool RemoteConfigManager::GetBoolForKey(const std::string& key, bool defaultValue) {
  if (IsBlank(key)) return defaultValue;
  return GetBool(engine::Text::Trim(key), defaultValue);
}

// Gives an upper-case country code or ISO_UNKNOWN, so callers can compare against that constant
// and need no separate test for an empty code.
std::string RemoteConfigManager::GetBestEffortIso2Upper() {
  std::string code = CustomPlatformUtils::GetBestEffortIso2();
  return code.empty() ? std::string(CustomPlatformUtils::ISO_UNKNOWN) : engine::Text::ToUpperInvariant(code);
}

// The return value tells whether the service knows the chosen key. resolvedKey is filled in either
// case, which lets callers ignore the result and still make a valid lookup.
bool RemoteConfigManager::TryResolveCountryKey(const std::string& baseKey, std::string& resolvedKey) {
  resolvedKey = baseKey;
  const std::string code = GetBestEffortIso2Upper();
  // An unknown country skips the suffixed key, so the ISO_UNKNOWN marker does not end up in a key
  // name.
  if (code != CustomPlatformUtils::ISO_UNKNOWN) {
    std::string candidate = baseKey + "_" + code;
    // The country key wins only if the service has it. With base key SHOP and code DE, SHOP_DE is
    // tried first and SHOP remains the answer when SHOP_DE is missing.
    if (Service().HasKey(candidate)) {
      resolvedKey = std::move(candidate);
      return true;
    }
  }
  return Service().HasKey(baseKey);
}

bool RemoteConfigManager::GetCountryBool(const std::string& key, bool defaultValue) {
  std::string resolved;
  // The result is not needed: if neither key exists, resolved holds the base key and GetBool falls
  // back to its default.
  TryResolveCountryKey(key, resolved);
  return GetBool(resolved, defaultValue);
}

std::int32_t RemoteConfigManager::GetCountryInt(const std::string& key, std::int32_t defaultValue) {
  std::string resolved;
  TryResolveCountryKey(key, resolved);
  // The preference is mirrored under the resolved key, so a country value and the base value
  // occupy separate entries and do not overwrite each other.
  return GetInt(resolved, defaultValue);
}

std::int64_t RemoteConfigManager::GetCountryLong(const std::string& key, std::int64_t defaultValue) {
  std::string resolved;
  TryResolveCountryKey(key, resolved);
  return GetLong(resolved, defaultValue);
}

bool RemoteConfigManager::GetBoolPreferIosV2(const std::string& /*v2Key*/, const std::string& legacyKey,
                                             bool defaultValue) {
  // The lookup uses legacyKey alone; a value under the first key has no influence on the answer.
  return GetBool(legacyKey, defaultValue);
}

// ---- Named getters --------------------------------------------------------------------------------------

std::int64_t RemoteConfigManager::GetWatchAdGemRepeatTimerMs() {
  return GetLong("WATCH_AD_GEM_REPEAT_TIMER_MS", RPGConst::DEFAULT_GEM_DAILY_WATCH_AD_REPEAT_TIMER);
}
std::int32_t RemoteConfigManager::GetWatchAdGemRepeaCount() {
  return GetInt("WATCH_AD_GEM_REPEAT_COUNT", RPGConst::DEFAULT_GEM_DAILY_WATCH_AD_COUNT_PRODUCTION);
}
// The open beta count has its own key and its own default, so changing one count leaves the other
// as it is. The caller picks the one that applies.
std::int32_t RemoteConfigManager::GetWatchAdGemRepeaCountOpenBeta() {
  return GetInt("WATCH_AD_GEM_REPEAT_COUNT_OPEN_BETA", RPGConst::DEFAULT_GEM_DAILY_WATCH_AD_COUNT_OPEN_BETA);
}

std::int32_t RemoteConfigManager::GetDefaultControlScheme() {
  return GetDefaultControlScheme(RPGConst::DEFAULT_CONTROL_SCHEME_V2);
}

// unconfigured is the answer when neither the service nor the preferences supply a value. The
// overload without arguments passes the built-in scheme.
std::int32_t RemoteConfigManager::GetDefaultControlScheme(std::int32_t unconfigured) {
  static constexpr const char* kKey = "CONTROL_SCHEME_DEFAULT_V2";
  const std::int32_t value = GetInt(kKey, unconfigured);
  // GetInt stores a value only while none exists, so a changed remote scheme has to be written
  // here. With 1 stored and 2 remote, GetInt returns 2 and leaves 1, and this line saves 2 for the
  // next start. After a first store both values already agree and no second write happens. Before
  // initialisation the preference is left alone.
  if (initialized && GamePrefs::LoadInt(kKey, unconfigured) != value) GamePrefs::SaveInt(kKey, value);
  return value;
}

bool RemoteConfigManager::GetChooseControlsWindowEnabled() {
  return GetBool("CHOOSE_CONTROLS_WINDOW_ENABLED", CustomConstants::DEFAULT_CHOOSE_CONTROLS_WINDOW_ENABLED);
}
bool RemoteConfigManager::GetAutosendBugreport() { return GetBool("SETTINGS__AUTOSEND_BUGREPORTS", false); }
bool RemoteConfigManager::GetAdRequestTestDeviceIdEnabled() {
  return GetBool("SETTINGS__AD_REQUEST_TEST_DEVICE_ID_ENABLED", CustomConstants::DEFAULT_ADD_TEST_DEVICE_ID);
}
bool RemoteConfigManager::GetAdShowOnlyWhenFill() {
  return GetBool("SETTINGS__AD_SHOW_ONLY_WHEN_FILL", CustomConstants::DEFAULT_AD_SHOW_ONLY_WHEN_FILL);
}
bool RemoteConfigManager::GetDebugConsoleEnabled() {
  return GetBool("SETTINGS__DEBUG_CONSOLE_ENABLED", CustomConstants::DEFAULT_ENABLE_DEBUG_CONSOLE);
}
bool RemoteConfigManager::GetRealAdUnitIdEnabled() {
  return GetBool("SETTINGS__REAL_AD_UNIT_ID_ENABLED", CustomConstants::DEFAULT_REAL_AD_UNIT_ID);
}
bool RemoteConfigManager::GetAdMediationEnabled() {
  return GetBool("SETTINGS__AD_MEDIATION_ENABLED", CustomConstants::DEFAULT_AD_MEDIATION_ENABLED);
}

// Keeps the preference in step with the remote value, unlike a plain GetBool, which would keep the
// first stored answer. Without a stored preference the early answer is true.
bool RemoteConfigManager::GetAgeSignalsEnabled() {
  static constexpr const char* kKey = "SETTINGS__AGE_SIGNALS_ENABLED";
  if (!initialized) return GamePrefs::HasKey(kKey) ? GamePrefs::LoadBool(kKey, true) : true;
  const bool value = Service().GetBool(kKey, true);
  // The HasKey test is needed besides the comparison: LoadBool answers true for a missing key, so
  // a remote true would look unchanged and would not be stored.
  if (!GamePrefs::HasKey(kKey) || GamePrefs::LoadBool(kKey, true) != value) GamePrefs::SaveBool(kKey, value);
  return value;
}

bool RemoteConfigManager::GetLogBugFindingAsError() {
  return GetBool("SETTINGS__LOG_BUG_FINDING_AS_ERROR", CustomConstants::DEFAULT_LOG_BUG_FINDING_AS_ERROR);
}
bool RemoteConfigManager::GetWebTwitterEnabled() {
  return GetBool("WEB_TWITTER_ENABLED", CustomConstants::DEFAULT_WEB_TWITTER_ENABLED);
}
bool RemoteConfigManager::GetWebDiscordEnabled() {
  return GetBool("WEB_DISCORD_ENABLED", CustomConstants::DEFAULT_WEB_DISCORD_ENABLED);
}
bool RemoteConfigManager::GetWebYoutubeEnabled() {
  return GetBool("WEB_YOUTUBE_ENABLED", CustomConstants::DEFAULT_WEB_YOUTUBE_ENABLED);
}
bool RemoteConfigManager::GetWebFacebookEnabled() {
  return GetBool("WEB_FACEBOOK_ENABLED", CustomConstants::DEFAULT_WEB_FACEBOOK_ENABLED);
}
bool RemoteConfigManager::GetWebSteamEnabled() {
  return GetBool("WEB_STEAM_ENABLED", CustomConstants::DEFAULT_WEB_STEAM_ENABLED);
}
std::int32_t RemoteConfigManager::GetReviewDialogLevel() {
  return GetInt("SETTINGS__REVIEW_DIALOG_LEVEL", RPGConst::DEFAULT_REVIEW_DIALOG_LEVEL);
}
bool RemoteConfigManager::GetRewardedAdHighFloorEnabled() {
  return GetBool("REWARDED_AD_HIGH_FLOOR_ENABLED", CustomConstants::DEFAULT_REWARDED_AD_HIGH_FLOOR_ENABLED);
}
bool RemoteConfigManager::GetBoosterEnabled() {
  return GetBool("BOOSTER_ENABLED", CustomConstants::DEFAULT_BOOSTER_ENABLED);
}
std::int32_t RemoteConfigManager::GetBoosterDialogLevel() {
  return GetInt("BOOSTER_DIALOG_LEVEL", RPGConst::DEFAULT_BOOSTER_DIALOG_LEVEL);
}
bool RemoteConfigManager::GetInterstitialAllowedBeforeBoss() {
  return GetBool("INTERSTITIAL_ALLOWED_BEFORE_BOSS", RPGConst::DEFAULT_INTERSTITIAL_ALLOWED_BEFORE_BOSS);
}
bool RemoteConfigManager::GetStarterPackEnabled() {
  return GetBool("STARTER_PACK_ENABLED", CustomConstants::DEFAULT_STARTER_PACK_ENABLED);
}
bool RemoteConfigManager::GetNextPurchaseBonusEnabled() {
  return GetBool("NEXT_PURCHASE_BONUS_ENABLED", CustomConstants::DEFAULT_NEXT_PURCHASE_BONUS_ENABLED);
}
bool RemoteConfigManager::GetAfterTutorialWatchAdOptionEnabled() {
  return GetBool("AFTER_TUTORIAL_WATCH_AD_OPTION_ENABLED", false);
}
bool RemoteConfigManager::GetUMPGDPRRequestEnabled() {
  // With ads disabled by the constant, the remote value cannot switch the request on, and no
  // preference is written for the key.
  if (!CustomConstants::ENABLE_ADS) return false;
  return GetBool("UMP_GDPR_REQUEST", CustomConstants::DEFAULT_UMP_GDPR_REQUEST);
}
bool RemoteConfigManager::GetOLDATTRequestEnabled() {
  return GetBool("OLD_ATT_DIALOG", CustomConstants::DEFAULT_OLD_ATT_DIALOG);
}
bool RemoteConfigManager::GetSaveToCloudOnPauseEnabled() {
  return GetBool("SAVE_TO_CLOUD_ON_PAUSE", CustomConstants::DEFAULT_SAVE_TO_CLOUD_ON_PAUSE);
}
bool RemoteConfigManager::GetSaveToCloudOnExitEnabled() {
  return GetBool("SAVE_TO_CLOUD_ON_EXIT", CustomConstants::DEFAULT_SAVE_TO_CLOUD_ON_EXIT);
}
bool RemoteConfigManager::GetSaveToCloudOnTutorialEnabled() {
  return GetBool("SAVE_TO_CLOUD_ON_TUTORIAL", CustomConstants::DEFAULT_SAVE_TO_CLOUD_ON_TUTORIAL);
}
bool RemoteConfigManager::GetSaveToCloudOnRestartEnabled() {
  return GetBool("SAVE_TO_CLOUD_ON_RESTART", CustomConstants::DEFAULT_SAVE_TO_CLOUD_ON_RESTART);
}

bool RemoteConfigManager::GetAutoRotateCameraInCombatDefault() {
  return GetUncachedAutoRotateDefault("SETTINGS__AUTO_ROTATE_CAMERA_IN_COMBAT_DEFAULT");
}
bool RemoteConfigManager::GetAutoRotateCameraWhenIdleDefault() {
  return GetUncachedAutoRotateDefault("SETTINGS__AUTO_ROTATE_CAMERA_WHEN_IDLE_DEFAULT");
}

// Reads the service without touching the preferences in either direction, so a changed remote
// default takes effect at once and no old answer is kept. Before initialisation, and when the read
// throws, the answer is true.
bool RemoteConfigManager::GetUncachedAutoRotateDefault(const std::string& key) {
  if (!initialized) return true;
  try {
    return Service().GetBool(key, true);
  } catch (const std::exception& e) {
    engine::Log::Warning("Reading the remote default " + key + " failed: " + e.what());
    return true;
  }
}

bool RemoteConfigManager::GetGemInappProductVisible(std::int32_t gemCount) {
  // The gem count is appended to the key prefix, so each pack size has its own switch. A size
  // without a configured value follows ENABLE_INAPPS.
  return GetBool(INAPP_GEM_PRODUCT_VISIBLE + std::to_string(gemCount), CustomConstants::ENABLE_INAPPS);
}

// ---- Balance keys -------------------------------------------------------------------------------------

std::optional<int> RemoteConfigManager::BossNumber(EnemyId enemyId) {
  // These numbers are part of the remote key names, BOSS_1 to BOSS_5. Changing one would make the
  // lookup read another boss's values.
  switch (enemyId) {
    case EnemyId::CAVE_TROLL: return 1;
    case EnemyId::HOBGOBLIN_RED: return 2;
    case EnemyId::SPIDER_BOSS: return 3;
    case EnemyId::NECROMANCER: return 4;
    case EnemyId::DRAGON_RED: return 5;
    // An enemy without a number has no remote entry, and GetBossHits then returns its caller's
    // default.
    default: return std::nullopt;
  }
}

// Prefers a value for the exact difficulty and falls back to the boss's general value. The
// fallback chain is suffixed key, base key, defaultValue.
float RemoteConfigManager::GetBossHits(EnemyId enemyId, const char* what, Difficulty difficulty, float defaultValue) {
  const std::optional<int> boss = BossNumber(enemyId);
  if (!boss) return defaultValue;
  // what brings its own leading underscore, so CAVE_TROLL with "_HITS_TO_BE_KILLED" gives
  // BOSS_1_HITS_TO_BE_KILLED.
  const std::string base = "BOSS_" + std::to_string(*boss) + what;
  const auto value = static_cast<std::int32_t>(difficulty);
  // ToString is called only for values 1 to 15, the same range the difficulty tables accept.
  const std::string name = value >= 1 && value <= 15 ? ToString(difficulty) : std::string();
  const std::string suffixed = CustomUtils::Concat({base, "_", name});
  // Only the existence of the suffixed key is tested here. If it is missing, GetFloat is asked for
  // the base key and applies the default itself.
  return GetFloat(Service().HasKey(suffixed) ? suffixed : base, defaultValue);
}

float RemoteConfigManager::GetEnemyHitsToBeKilled(EnemyId enemyId, Difficulty difficulty, float defaultValue) {
  return GetBossHits(enemyId, "_HITS_TO_BE_KILLED", difficulty, defaultValue);
}
float RemoteConfigManager::GetEnemyHitsToKillPlayer(EnemyId enemyId, Difficulty difficulty, float defaultValue) {
  return GetBossHits(enemyId, "_HITS_TO_KILL_PLAYER", difficulty, defaultValue);
}

// This function and the two below return null when the difficulty lies outside 1 to 15.
const char* RemoteConfigManager::DifficultyDamageKey(Difficulty difficulty) { return TableKey(kDamageKeys, difficulty); }
const char* RemoteConfigManager::DifficultyHealthKey(Difficulty difficulty) { return TableKey(kHealthKeys, difficulty); }
const char* RemoteConfigManager::DifficultyResistKey(Difficulty difficulty) { return TableKey(kResistKeys, difficulty); }

float RemoteConfigManager::GetDifficultyDamageModifier(Difficulty difficulty, float defaultValue) {
  const char* key = DifficultyDamageKey(difficulty);
  // The null test has to come first, because GetFloat takes a std::string and building one from a
  // null pointer is undefined behaviour.
  return key ? GetFloat(key, defaultValue) : defaultValue;
}
float RemoteConfigManager::GetDifficultyHealthModifier(Difficulty difficulty, float defaultValue) {
  const char* key = DifficultyHealthKey(difficulty);
  return key ? GetFloat(key, defaultValue) : defaultValue;
}
float RemoteConfigManager::GetDifficultyResistModifier(Difficulty difficulty, float defaultValue) {
  const char* key = DifficultyResistKey(difficulty);
  return key ? GetFloat(key, defaultValue) : defaultValue;
}

// ---- Derived answers -------------------------------------------------------------------------------------

bool RemoteConfigManager::CheckShowAppUpdateRequiredDialog() {
  // Devices flagged for pre-launch reports get false before anything is looked up or logged.
  if (ApplicationManager::State().isPreLaunchReportDevice) return false;
  const std::int32_t remote = GetInt("SETTINGS__APP_BUNDLE_VERSION_CODE", 0);
  engine::Log::Info("Current remote app version: " + std::to_string(remote));
  // 0 is the default passed above, so a missing remote version, like a negative one, shows no
  // dialog.
  if (remote <= 0) return false;
  const std::int64_t build = CustomPlatformUtils::GetGameBuildNumberVersion();
  // An equal build is up to date. With remote 120, build 119 returns true and build 120 returns
  // false. The build number is 64 bits wide, so the comparison widens the remote value instead of
  // cutting the build down.
  if (build >= remote) return false;
  engine::Log::Info("Current app version: " + std::to_string(build) +
                    " is lower than newest app version: " + std::to_string(remote));
  return true;
}

// The counterpart of the update check: with the same positive remote version and build, on a
// device not flagged for pre-launch reports, exactly one of the two returns true.
bool RemoteConfigManager::CheckShowDeveloperInfoDialog() {
  if (ApplicationManager::State().isPreLaunchReportDevice) return false;
  const std::int32_t remote = GetInt("SETTINGS__APP_BUNDLE_VERSION_CODE", 0);
  engine::Log::Info("Current remote app version: " + std::to_string(remote));
  if (remote <= 0) return false;
  const std::int64_t build = CustomPlatformUtils::GetGameBuildNumberVersion();
  // Equality belongs to this side: with remote 120, builds 120 and 121 both return true.
  if (build < remote) return false;
  engine::Log::Info("Current app version: " + std::to_string(build) +
                    " is higher than remote app version: " + std::to_string(remote));
  return true;
}

// Looks for a text for the player's country first and then for the general one. key keeps the last
// name tried, so the log line shows where the text came from.
std::optional<std::string> RemoteConfigManager::GetDevloperInfo() {
  const std::string code = CustomPlatformUtils::GetBestEffortIso2();
  std::string key;
  std::optional<std::string> text;
  if (!code.empty() && code != CustomPlatformUtils::ISO_UNKNOWN) {
    // Keys are built with upper-case codes, so a code of "de" reads SETTINGS__DEVELOPER_INFO_DE.
    key = "SETTINGS__DEVELOPER_INFO_" + engine::Text::ToUpperInvariant(code);
    text = GetString(key, std::nullopt);
  }
  // A country text made only of spaces counts as missing and falls back as well. This also covers
  // an unknown country, where no first lookup took place. The general text is returned as it is,
  // without a further blank test.
  if (!text || IsBlank(*text)) {
    key = "SETTINGS__DEVELOPER_INFO";
    text = GetString(key, std::nullopt);
  }
  engine::Log::Info("Developer info for country: " + code + " usedKey: " + key + " info: " + text.value_or(""));
  return text;
}

std::optional<std::string> RemoteConfigManager::GetAppDownloadLink() {
  std::optional<std::string> link = GetString("SETTINGS__DOWNLOAD_LINK", std::nullopt);
  engine::Log::Info("Download link: " + link.value_or(""));
  return link;
}

std::string RemoteConfigManager::GetAppVersionDesc() {
  std::optional<std::string> desc = GetString("SETTINGS__APP_BUNDLE_VERSION_DESC", std::nullopt);
  engine::Log::Info("AppVersion desc: " + desc.value_or(""));
  // A description of 1.2 comes back as (1.2). With no value the result is an empty string without
  // brackets, so it can be appended to other text directly.
  return desc ? "(" + *desc + ")" : std::string();
}

}  // namespace game

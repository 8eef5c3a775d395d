#pragma once
// Remote configuration: the manager that takes the platform's remote-configuration service from
// nothing fetched to loaded, and every remote setting of the game as a typed getter.
//
// Lifecycle: one attempt initialises the services core, signs in anonymously, starts the store
// client, wires the fetch-completed handler, waits for verified reachability, fetches and guards
// the fetch with a watchdog. Nothing retries on a timer: only requests and the device coming
// online again start an attempt, at most one per 5 s. The manager holds the start-up tickets
// "remote-config-and-purchases" (through its first attempt) and "ad-network-initialization"
// (after a first success, until the ads layer was started).
//
// Values: before the run's first successful fetch a getter answers from the preference stored
// under the very same key, or from its default; afterwards the remote value, stored under the key
// only while no entry exists yet (so a mirrored key keeps the first value it saw).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/Singleton.h"
#include "session/StartupWorkCoordinator.h"
#include "types/DifficultyFwd.h"
#include "types/EnemyId.h"

namespace platform {
enum class ConfigRequestStatus : int;
}

namespace game {

// Which ad network serves ads. There is no 0; any other number is invalid.
enum class AdRoutingMode : std::int32_t { ForcedAdmob = 1, ForcedLevelPlay = 2, GeoBased = 3 };
std::string ToString(AdRoutingMode mode);

class RemoteConfigManager : public Singleton<RemoteConfigManager> {
 public:
  // ---- Lifecycle (unscaled seconds) ----
  static constexpr float RC_RETRY_COOLDOWN_SECONDS = 5.0f;
  static constexpr float RC_ONLINE_EDGE_POLL_INTERVAL_SECONDS = 1.0f;
  static constexpr float RC_REACHABILITY_PENDING_TIMEOUT_SECONDS = 10.0f;
  static constexpr float RC_FETCH_CALLBACK_TIMEOUT_SECONDS = 20.0f;
  // The build settings naming the two remote-configuration environments.
  static constexpr const char* PRODUCTION_ANDROID_ENVIRONMENT_ID = "remote_config_production_environment_id";
  static constexpr const char* OPEN_BETA_ANDROID_ENVIRONMENT_ID = "remote_config_open_beta_environment_id";
  static constexpr const char* STARTUP_WORK_NAME = "remote-config-and-purchases";
  static constexpr const char* STARTUP_AD_WORK_NAME = "ad-network-initialization";

  // The attribute records passed with a fetch (no fields).
  struct userAttributes {};
  struct appAttributes {};

  // Set by each successful completion; the main menu's application manager reads and clears it.
  bool showNewUpdateDialog = false;
  // Loaded: a fetch completed successfully; never cleared.
  bool initialized = false;
  // The post-fetch ad start step has run.
  bool adInitKickDone = false;
  // Raised by each successful completion, for handlers subscribed at that moment.
  engine::Event<> ConfigurationLoaded;

  void Initialize() { TryStartInitialization("DIRECT_CALL"); }
  void EnsureInitializationRequestedNow(const std::string& reason) { TryStartInitialization(reason); }
  bool IsRetryThrottled() const;
  float GetRetryCooldownRemainingSeconds() const;

  // Visible for testing.
  int InitializeAttemptCounter() const { return initializeAttemptCounter; }
  bool InitializeStarted() const { return initializeStarted; }
  bool FetchRequestInFlight() const { return fetchRequestInFlight; }
  bool FetchWatchdogActive() const { return fetchWatchdogActive; }
  const StartupWorkCoordinator::Ticket& StartupWorkTicket() const { return startupWorkTicket; }
  const StartupWorkCoordinator::Ticket& StartupAdInitializationTicket() const { return startupAdInitializationTicket; }

  // ---- Typed lookups ----
  bool GetBool(const std::string& key, bool defaultValue);
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue);
  std::int64_t GetLong(const std::string& key, std::int64_t defaultValue);
  float GetFloat(const std::string& key, float defaultValue);
  std::optional<std::string> GetString(const std::string& key, const std::optional<std::string>& defaultValue);

  // ---- Key operations ----
  bool HasConfigKeyAvailable(const std::string& key);
  // A key held as data by the caller, trimmed; blank gives the default.
  bool GetBoolForKey(const std::string& key, bool defaultValue);
  bool TryResolveCountryKey(const std::string& baseKey, std::string& resolvedKey);
  bool GetCountryBool(const std::string& key, bool defaultValue);
  std::int32_t GetCountryInt(const std::string& key, std::int32_t defaultValue);
  std::int64_t GetCountryLong(const std::string& key, std::int64_t defaultValue);
  static std::string GetBestEffortIso2Upper();
  // This platform reads the legacy key only.
  bool GetBoolPreferIosV2(const std::string& v2Key, const std::string& legacyKey, bool defaultValue);

  // ---- Named getters ----
  static constexpr const char* INAPP_GEM_PRODUCT_VISIBLE = "INAPP_GEM_PRODUCT_VISIBLE_";
  static constexpr const char* SETTINGS__AD_ROUTING_MODE_DEVICE_PREFIX = "SETTINGS__AD_ROUTING_MODE_DEVICE_";
  static constexpr const char* SETTINGS__AD_ROUTING_MODE_MODEL_PREFIX = "SETTINGS__AD_ROUTING_MODE_MODEL_";
  static constexpr const char* SETTINGS__AD_ROUTING_MODE = "SETTINGS__AD_ROUTING_MODE";
  static constexpr const char* ADS_RC_FALLBACK = "ADS_RC_FALLBACK";

  std::int64_t GetWatchAdGemRepeatTimerMs();
  std::int32_t GetWatchAdGemRepeaCount();
  std::int32_t GetWatchAdGemRepeaCountOpenBeta();
  std::int32_t GetDefaultControlScheme();
  // The same with the default of a player who chose none when the service holds no value.
  std::int32_t GetDefaultControlScheme(std::int32_t unconfigured);
  bool GetChooseControlsWindowEnabled();
  bool GetAutosendBugreport();
  bool GetAdRequestTestDeviceIdEnabled();
  bool GetAdShowOnlyWhenFill();
  bool GetDebugConsoleEnabled();
  bool GetRealAdUnitIdEnabled();
  bool GetAdMediationEnabled();
  bool GetAgeSignalsEnabled();
  // Repairs of detected inconsistencies are logged as errors rather than information lines.
  bool GetLogBugFindingAsError();
  bool GetWebTwitterEnabled();
  bool GetWebDiscordEnabled();
  bool GetWebYoutubeEnabled();
  bool GetWebFacebookEnabled();
  bool GetWebSteamEnabled();
  std::int32_t GetReviewDialogLevel();
  bool GetRewardedAdHighFloorEnabled();
  bool GetBoosterEnabled();
  std::int32_t GetBoosterDialogLevel();
  bool GetInterstitialAllowedBeforeBoss();
  bool GetStarterPackEnabled();
  bool GetNextPurchaseBonusEnabled();
  bool GetAfterTutorialWatchAdOptionEnabled();
  bool GetUMPGDPRRequestEnabled();
  bool GetOLDATTRequestEnabled();
  bool GetSaveToCloudOnPauseEnabled();
  bool GetSaveToCloudOnExitEnabled();
  bool GetSaveToCloudOnTutorialEnabled();
  bool GetSaveToCloudOnRestartEnabled();
  bool GetAutoRotateCameraInCombatDefault();
  bool GetAutoRotateCameraWhenIdleDefault();
  bool GetUncachedAutoRotateDefault(const std::string& key);
  bool GetGemInappProductVisible(std::int32_t gemCount);
  float GetEnemyHitsToBeKilled(EnemyId enemyId, Difficulty difficulty, float defaultValue);
  float GetEnemyHitsToKillPlayer(EnemyId enemyId, Difficulty difficulty, float defaultValue);
  float GetDifficultyDamageModifier(Difficulty difficulty, float defaultValue);
  float GetDifficultyHealthModifier(Difficulty difficulty, float defaultValue);
  float GetDifficultyResistModifier(Difficulty difficulty, float defaultValue);
  // The difficulty tables: entry difficulty - 1; none outside 1 to 15.
  static const char* DifficultyDamageKey(Difficulty difficulty);
  static const char* DifficultyHealthKey(Difficulty difficulty);
  static const char* DifficultyResistKey(Difficulty difficulty);
  // The boss number of the remote boss keys (1 to 5); none for any other enemy.
  static std::optional<int> BossNumber(EnemyId enemyId);

  bool CheckShowAppUpdateRequiredDialog();
  bool CheckShowDeveloperInfoDialog();
  std::optional<std::string> GetDevloperInfo();
  std::optional<std::string> GetAppDownloadLink();
  std::string GetAppVersionDesc();

  // ---- Ad routing ----
  AdRoutingMode GetAdRoutingMode();
  std::string GetAdRoutingModeResolvedKey();
  std::optional<std::string> GetAdRoutingModeDeviceKey();
  std::optional<std::string> GetAdRoutingModeModelKey();
  std::optional<std::string> GetAdRoutingModeDeviceKeySuffix();
  static std::optional<std::string> SanitizeAdRoutingModeKeySuffix(const std::optional<std::string>& raw);
  std::vector<std::string> BuildAdRoutingModeCandidateKeys(bool altCohort);
  static void AddAdRoutingModeCandidateKeys(std::vector<std::string>& candidateKeys,
                                            const std::optional<std::string>& baseKey, bool altCohort);
  bool TryResolveAdRoutingModeFromKeys(const std::vector<std::string>* candidateKeys, AdRoutingMode& mode,
                                       std::optional<std::string>& resolvedKey);
  bool TryGetAdRoutingModeFromExistingKey(const std::string& key, AdRoutingMode& mode);
  static bool TryParseAdRoutingMode(std::int32_t raw, AdRoutingMode& mode);
  void LogAdRoutingModeIfChanged(const std::string& key, AdRoutingMode mode);
  static std::string GetOrCreateAdRoutingModeInstallGuid();

  // ---- Forced interstitials and the forced-ads test ----
  static constexpr int FORCED_TEST_MIN_GROUPS = 2;
  static constexpr int FORCED_TEST_MAX_GROUPS = 4;
  static constexpr std::size_t FORCED_TEST_ID_MAX_LENGTH = 8;

  bool GetInterstitialForced();
  bool GetInterstitialForcedAllowedBeforeBoss();
  std::int32_t GetInterstitialForcedMinimumFloorToShowFirst();
  std::int64_t GetInterstitialForcedFirstAllowedBuildNumber();
  std::int32_t GetInterstitialMinTimeBetweenAds();
  std::int32_t GetInterstitialMinFinishedFloorsBetweenAds();
  std::string GetForcedAdsTestLabel();
  bool IsForcedAdsTestRunning();
  bool TryGetForcedTestGroupKey(const std::string& baseKey, std::optional<std::string>& groupKey);
  bool TryGetForcedAdsEnrolment(std::optional<std::string>& testId, std::optional<std::string>& group);
  void TryEnrolInForcedAdsTest(std::int64_t firstPlayedBuildNumber);
  bool LoadForcedAdsTestConfig();
  static bool TryParseForcedAdsEnrolment(const std::optional<std::string>& saved, std::optional<std::string>& testId,
                                         std::optional<std::string>& group, std::int64_t& firstBuild);
  static std::string FormatForcedAdsEnrolment(const std::string& testId, const std::string& group,
                                              std::int64_t firstBuild);
  static bool IsFirstPlayedBuildInForcedAdsTest(std::int64_t firstPlayedBuildNumber, std::int64_t firstBuild,
                                                std::int64_t lastBuild);
  static std::optional<std::string> SanitizeForcedTestId(const std::optional<std::string>& rawTestId);
  static bool IsValidForcedTestGroup(const std::optional<std::string>& group);
  static std::int32_t ClampForcedTestGroupCount(std::int32_t groupCount);
  static std::string GetForcedTestLabel(const std::optional<std::string>& testId, const std::string& group);
  static std::string GetForcedTestKeySuffix(const std::optional<std::string>& testId, const std::string& group);

 protected:
  void InitializeSingleton() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void DelayedInitialize() { Initialize(); }
  void TryStartInitialization(const std::string& reason);
  engine::Routine InitializeAsync(std::string reason);
  engine::Routine InitializeBackendServices();
  engine::Routine InitializeAuthenticationAnonymous();
  void InitializeRemoteConfig();
  engine::Routine FetchConfigs();
  void StartFetchWatchdog();
  engine::Routine FetchWatchdog();
  void StopFetchWatchdog();
  void ConfigurationLoadCompleted(platform::ConfigRequestStatus status);
  engine::Routine InitializeAdmobCoroutine();
  void FailInitializationAttempt(const std::string& reason);
  void CompleteStartupWork();
  void CompleteAdStartupWork();
  void PollOnlineEdge();
  static void LogRc(const std::string& message);
  static float Now();
  // The first-played build, recorded on the first read of a fresh install.
  static std::int64_t FirstPlayedBuild();
  // The plain key while forced interstitials are off; else the forced key's test group form or the
  // forced key itself.
  std::int32_t GetInterstitialSpacing(const char* plainKey, const char* forcedKey, std::int32_t defaultValue);
  float GetBossHits(EnemyId enemyId, const char* what, Difficulty difficulty, float defaultValue);

  bool firstInitSet = false;
  bool initializeStarted = false;
  float lastRetryRequestTime = -999.0f;
  float lastOnlineEdgePollTime = -999.0f;
  bool onlineEdgeStateInitialized = false;
  bool lastOnlineState = false;
  bool fetchRequestInFlight = false;
  bool fetchWatchdogActive = false;
  engine::RoutineHandle fetchWatchdogHandle;
  std::int32_t initializeAttemptCounter = 0;
  StartupWorkCoordinator::Ticket startupWorkTicket;
  StartupWorkCoordinator::Ticket startupAdInitializationTicket;
  engine::EventToken fetchCompletedToken = 0;
  bool fetchCompletedSubscribed = false;

  // Ad routing log memory.
  std::string lastResolvedAdRoutingModeKey;
  bool hasLoggedAdRoutingMode = false;
  std::string lastLoggedAdRoutingModeKey;
  AdRoutingMode lastLoggedAdRoutingMode = AdRoutingMode::ForcedAdmob;
  bool lastLoggedAdRoutingModeInitialized = false;

  // Forced-ads test.
  bool forcedAdsTestConfigCached = false;
  bool forcedAdsTestSwitchOn = false;
  std::int64_t forcedAdsTestFirstBuild = 0;
  std::int64_t forcedAdsTestLastBuild = 0;
  std::optional<std::string> forcedAdsTestId;
  std::int32_t forcedAdsTestGroupCount = 0;
  bool forcedAdsEnrolmentLoaded = false;
  std::optional<std::string> enrolledForcedAdsTestId;
  std::optional<std::string> enrolledForcedAdsGroup;
  std::int64_t enrolledForcedAdsFirstBuild = 0;
};

}  // namespace game

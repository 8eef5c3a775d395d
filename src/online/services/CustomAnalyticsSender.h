#pragma once
// The game's single door to the analytics service: its static operations turn game moments into
// events (names and parameter order are what the analytics dashboards key on), measure the
// current dungeon floor, remember the player's last action for the exit events, and set the
// "controls" and "payer" user properties. Placed on a scene object it is also a small component
// that sends one configured event when its trigger happens.
//
// Nothing is sent on a store pre-launch test device; actions and floor counters are still kept.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "platform/analytics/AnalyticsService.h"
#include "types/CharacterClass.h"
#include "types/ControlScheme.h"
#include "types/CustomLocation.h"
#include "types/DifficultyFwd.h"
#include "types/DungeonFloor.h"
#include "types/GemPurpose.h"

namespace game {

class PlayerCharacter;

// What makes the component send its event.
enum class CustomEventType : std::int32_t {
  NONE = 0,
  AWAKE = 1,
  START = 2,
  ENABLE = 3,
  DISABLE = 4,
  APPLICATION_PAUSE = 5,
  APPLICATION_RESUME = 6,
  DESTROY = 7,
  BUTTON_CLICK = 8,
};
std::string ToString(CustomEventType type);

class CustomAnalyticsSender : public engine::Component {
 public:
  static constexpr const char* GOOGLE_BILLING_CODE_MARKER = "BillingResponseCode =";
  static constexpr std::size_t FAILURE_REASON_MAX_LENGTH = 100;

  // What the sender remembers lives with the runtime; without one nothing is recorded or sent.
  static constexpr double CLOUD_SETTLE_FALLBACK_SECONDS = 90.0;
  static constexpr double NEW_INSTALL_MAX_PLAYED_SECONDS = 300.0;
  static constexpr float FLOOR_TICK_MAX_DT = 0.5f;
  static constexpr double AD_OPEN_MARKER_MIN_SECONDS = 5.0;
  // Away times beyond 90 days are a broken clock, not a return.
  static constexpr std::int64_t MAX_AWAY_SECONDS = 7776000;
  // A background period longer than this starts a new session.
  static constexpr double NEW_SESSION_AWAY_SECONDS = 1800.0;

  struct RuntimeState {
    std::string lastAction = "none";
    double lastActionRealtime = -1.0;  // -1: no action this run
    std::int64_t lastActionUtcSeconds = 0;
    // The ad being or last shown, and its timing (-1 / 0: none this run).
    std::string lastAdFormat;
    std::string lastAdPlacement;
    double lastAdShowStartedTime = -1.0;
    double lastAdClosedRealtime = -1.0;
    std::int64_t lastAdClosedUtc = 0;
    bool adOpenMarkerSet = false;
    // The previous run's ad-open marker was consumed; no marker is written before that.
    bool adQuitChecked = false;
    double sessionStartRealtime = 0.0;
    double backgroundAt = 0.0;
    bool backgroundSentSinceResume = false;
    bool exitStoredWithoutPause = false;
    // Onboarding steps waiting for both readiness signals, with their seconds since start.
    std::vector<std::string> pendingOnboardingSteps;
    std::vector<std::int64_t> pendingOnboardingLoadSec;
    bool floorActive = false;
    float floorActiveSec = 0.0f;
    std::int32_t floorFrames = 0;
    std::int32_t floorDeaths = 0;
    std::optional<ControlScheme> lastSentControlScheme;
    bool payerPropertySent = false;
    std::string lastAdNetwork;
    bool launchCounted = false;
    std::int64_t launchNo = 0;  // this run's number
    bool analyticsServiceReady = false;
    // SetForcedAdsUserProperty follows the remote configuration's loads.
    bool forcedAdsSubscribed = false;
    // The cloud restore has settled (the first MarkCloudRestoreSettled of the run).
    bool cloudRestoreSettled = false;
  };
  static RuntimeState& State() { return engine::Runtime::Current().Service<RuntimeState>(); }

  // An ad network's impression report.
  struct AdImpression {
    std::string adNetwork;
    std::string adFormat;
    std::string mediationAdUnitName;
    std::optional<double> revenue;
  };
  // The store's product record and its metadata, as the store client hands them over.
  struct StoreProduct {
    std::string definitionId;
  };
  struct ProductMetadata {
    double localizedPrice = 0.0;
    std::string isoCurrencyCode;
  };

  // ---- Helpers ----
  // The first call marks the cloud restore as settled; later calls do nothing.
  static void MarkCloudRestoreSettled();
  static void RecordAction(const std::string& action);
  static std::string CurrentControlSchemeName();
  static void BeginFloor();
  static void AddFloorParameters(platform::AnalyticsParameters& parameters);
  // -1 below one second of play on the floor, else frames per second rounded half to even.
  static std::int64_t FloorAvgFps();
  // Per-frame work with the unscaled frame time: the floor's seconds and frames.
  static void Tick(float unscaledDeltaTime);
  // "Purchase failed: BillingResponseCode = 7, item already owned" gives "Purchase failed/7".
  static std::string NormalizePurchaseFailureReason(const std::string& reason);
  // The network of the ad being shown, reported with its display; an empty name changes nothing.
  static void RecordAdNetwork(const std::string& network);

  // ---- Events ----
  static void SendCompleteLevelChooseWatchAdEvent(bool pickedWatchAd);
  static void SendChooseControls(bool modern);
  static void SendBoosterDialogEvent(bool activate);
  static void SendATTConsentEvent(const std::string& status);
  static void SendCrossPromoGameClicked(const std::string& gameId, const std::string& gameTitle,
                                        const std::string& dialogOrigin);
  static void SendLogin();
  static void SendPostScore(std::int64_t score);
  static void SendTutorialBegin();
  static void SendTutorialSkipped();
  static void SendTutorialComplete();
  static void SendLevelStart();
  static void SendLevelComplete();
  static void SendLevelUp(PlayerCharacter* player);
  static void SendGameOver();
  static void SendLevelFailOnDeath(PlayerCharacter* player, const std::string& attackerName);
  static void SendClassPicked(CharacterClass characterClass);
  static void GemsReceived(GemPurpose purpose, std::int64_t amount);
  static void GemsSpent(GemPurpose purpose, std::int64_t amount);
  static void SendAdStart();
  static void SendAdOffer(const std::string& placement);
  static void SendAdSkip(const std::string& placement);
  static void SendAdShown(const std::string& format);
  static void SendAdImpressionRevenue(const AdImpression* impression);
  static void SendAdLoadFailed();
  static void SendObbLoadFailed(const std::string& obbIssueType);
  static void SendNextPurchaseOfferUsed(std::int32_t package);
  static void SendCharacterStatsAfterBossFloor(DungeonFloor floor, CustomLocation location, Difficulty difficulty);
  static void SendCustomEvent(const std::string& name);
  static void InAppProductPurchaseFailed(const std::string& productName, const std::string& reason);
  // `product` and `metadata` may be missing.
  static void InAppProductBought(const StoreProduct* product, const ProductMetadata* metadata, bool wasPayerBefore,
                                 bool userInitiated);

  // ---- User properties ----
  static void SetControlsUserProperty(ControlScheme scheme, bool force = false);
  static void SetPayerUserProperty() { SetPayerUserProperty(false); }
  static void SetPayerUserProperty(bool force);
  static void SetStartupUserProperties();
  // The forced-interstitial switch ("on" or "off") and the forced-ads test label as the user
  // properties "forced_ads" and "exp_forced_ads"; nothing without remote configuration, and no
  // property on a store pre-launch test device. A failure is only a warning.
  static void SetForcedAdsUserProperty();

  // ---- Session bookkeeping: the launch count and readiness; the exit, return and ad-quit events
  // join them with the session events ----
  // Once per run adds 1 to ANALYTICS_LAUNCH_COUNT and remembers the number.
  static void CountLaunch();
  static void MarkAnalyticsServiceReady();
  static void SendAdQuitIfDue();
  static void SendReturnIfDue(bool coldStart);
  static void OnFocusRegained();
  static void StoreExitContext();
  static void SendAppBackground();
  static void OnAppResumed();

  // ---- Ads: the show start, the displayed network, the close and the ad-open marker ----
  static void RecordAdShowStarted(const std::string& format, const std::string& network);
  static void SendAdClosed(const std::string& format, bool rewardGranted);
  static void StoreAdOpenMarker();
  static void ClearAdOpenMarker();
  static bool IsAdOpen();

  // ---- Onboarding, the install decision and the milestones ----
  // Steps wait in memory until the cloud restore has settled and the service is ready.
  static void SendOnboardingStep(const std::string& step);
  static void ProcessOnboardingStep(const std::string& step, std::int64_t loadSec);
  static void LogOnboardingStep(const std::string& step, std::int64_t loadSec);
  static void FlushPendingOnboardingSteps();
  static void TryRunStartupDecisions();
  static void InitCampaignSignals();
  // Hours since a tracked install; false without one or with the clock before it.
  static bool TryGetHoursSinceInstall(double& hours);
  static void CheckReturnD1();
  // Once per installation, after the first boss room.
  static void SendFirstBossIfDue(DungeonFloor floor, CustomLocation location);
  // "tut_open_sarcophagus", "tip_city__take_quest", "tip_42".
  static std::string TipStepName(std::int32_t id);
  static void SendTutorialStep(std::int32_t id, bool done);
  static void SendLevelAbandon(const std::string& reason, bool endsFloor);

  // ---- The scene component ----
  std::string customEventName;
  CustomEventType triggerBy = CustomEventType::BUTTON_CLICK;
  engine::Ref<engine::ui::Button> button;
  std::string paramFirstName;
  std::string paramFirstValue;

 protected:
  void Awake() override;
  void Start() override { Trigger(CustomEventType::START); }
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override {
    Trigger(paused ? CustomEventType::APPLICATION_PAUSE : CustomEventType::APPLICATION_RESUME);
  }
  void OnDestroy() override { Trigger(CustomEventType::DESTROY); }

 private:
  engine::EventToken clickToken_{};
  bool clickSubscribed_ = false;
  void Trigger(CustomEventType type);
};

}  // namespace game

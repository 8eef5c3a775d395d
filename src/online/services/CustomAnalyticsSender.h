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
  struct RuntimeState {
    std::string lastAction;
    double lastActionRealtime = 0.0;
    std::int64_t lastActionUtcSeconds = 0;
    bool floorActive = false;
    float floorActiveSec = 0.0f;
    std::int32_t floorFrames = 0;
    std::int32_t floorDeaths = 0;
    std::optional<ControlScheme> lastSentControlScheme;
    bool payerPropertySent = false;
    std::string lastAdNetwork;
    std::int64_t launchCount = 0;  // this run's number, counted once
    bool firebaseReady = false;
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
  static void MarkFirebaseReady();
  static void SendAdQuitIfDue() {}
  static void SendReturnIfDue(bool /*coldStart*/) {}
  static void OnFocusRegained() {}
  static void StoreExitContext() {}
  static void SendAppBackground() {}
  static void OnAppResumed() {}

  // ---- Events of the onboarding and the first boss, kept as log lines until they are sent ----
  static void SendOnboardingStep(const std::string& step);
  // A tutorial tip was shown or done; `step` is the tip's name in lower case.
  static void SendTutorialStep(const std::string& step, bool done);
  // Once per installation, after the first boss room.
  static void SendFirstBossIfDue(DungeonFloor floor, CustomLocation location);

  // ---- The scene component ----
  std::string customEventName;
  CustomEventType triggerBy = CustomEventType::NONE;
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

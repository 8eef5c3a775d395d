#include "online/services/CustomAnalyticsSender.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "engine/services/Text.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/FirebaseConst.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/DeviceFacts.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/ApplicationManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "stats/PlayerStats.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSchemeRuntime.h"

namespace game {

namespace {

using platform::AnalyticsParameter;
using platform::AnalyticsParameters;

AnalyticsParameter Text(const char* name, std::string value) { return {name, std::move(value)}; }
AnalyticsParameter Int(const char* name, std::int64_t value) { return {name, value}; }
AnalyticsParameter Real(const char* name, double value) { return {name, value}; }
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The shortest text that reads back as the same number ("4.99", "-1").
std::string NumberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A store pre-launch test device sends nothing.
bool Quiet() { return ApplicationManager::State().isPreLaunchReportDevice; }

void Send(const std::string& name, const AnalyticsParameters& parameters = {}) {
  platform::AnalyticsService::Get().LogEvent(name, parameters);
}

void Info(const std::string& text) { engine::Log::Info("ANALYTICS: " + text); }

std::int64_t LoadedFloorNumber() {
  const GameData* data = GameData::InstanceIfSet();
  return static_cast<std::int64_t>(data ? data->loadFloorNumber : DungeonFloor::NONE);
}
std::string LoadedFloorName() {
  const GameData* data = GameData::InstanceIfSet();
  return ToString(data ? data->loadFloorNumber : DungeonFloor::NONE);
}
std::string LoadedDifficultyName() {
  const GameData* data = GameData::InstanceIfSet();
  return data ? ToString(data->loadDifficulty) : std::string();
}
// A hero without statistics yet is on its first level.
std::int64_t HeroLevel(PlayerCharacter& hero) {
  const PlayerStats* stats = hero.Stats();
  return stats ? stats->CurrentLevel() : 1;
}

DungeonFloor CurrentFloor() {
  const LevelManager* level = LevelManager::InstanceIfSet();
  return level ? level->currentFloor : DungeonFloor::NONE;
}

// The events that carry only the active control scheme.
void SendWithControlScheme(const char* operation, const char* event, const char* action) {
  if (!engine::Runtime::HasCurrent()) return;
  Info(operation);
  CustomAnalyticsSender::RecordAction(action);
  if (Quiet()) return;
  Send(event, {Text("control_scheme", CustomAnalyticsSender::CurrentControlSchemeName())});
}

// The events with one text parameter whose failures are only logged.
void SendPlacementEvent(const char* operation, const char* event, const char* action, const std::string& placement) {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    const std::string value = placement.empty() ? "unknown" : placement;
    Info(std::string(operation) + ": placement: " + value);
    CustomAnalyticsSender::RecordAction(action);
    if (Quiet()) return;
    Send(event, {Text("ad_placement", value)});
  } catch (const std::exception& e) {
    engine::Log::Warning("ANALYTICS: " + std::string(operation) + " failed: " + e.what());
  }
}

}  // namespace

std::string ToString(CustomEventType type) {
  switch (type) {
    case CustomEventType::NONE: return "NONE";
    case CustomEventType::AWAKE: return "AWAKE";
    case CustomEventType::START: return "START";
    case CustomEventType::ENABLE: return "ENABLE";
    case CustomEventType::DISABLE: return "DISABLE";
    case CustomEventType::APPLICATION_PAUSE: return "APPLICATION_PAUSE";
    case CustomEventType::APPLICATION_RESUME: return "APPLICATION_RESUME";
    case CustomEventType::DESTROY: return "DESTROY";
    case CustomEventType::BUTTON_CLICK: return "BUTTON_CLICK";
  }
  return std::to_string(static_cast<int>(type));
}

// ---- Helpers ----

void CustomAnalyticsSender::RecordAction(const std::string& action) {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  s.lastAction = action;
  s.lastActionRealtime = engine::Runtime::Current().realtimeSinceStartup();
  s.lastActionUtcSeconds = engine::DateTime::UtcNow().ToUnixTimeSeconds();
}

// Reading the scheme stores its default where none is stored; an event must leave the
// preferences as they were (a quit sends one after the last save).
std::string CustomAnalyticsSender::CurrentControlSchemeName() {
  return ToString(GamePrefs::HasKey(GamePrefKey::CONTROL_SCHEME) ? ControlSchemeRuntime::GetActive()
                                                                  : ControlSchemeRuntime::DEFAULT_SCHEME);
}

void CustomAnalyticsSender::BeginFloor() {
  RuntimeState& s = State();
  s.floorActive = true;
  s.floorActiveSec = 0.0f;
  s.floorFrames = 0;
  s.floorDeaths = 0;
}

void CustomAnalyticsSender::AddFloorParameters(AnalyticsParameters& parameters) {
  const RuntimeState& s = State();
  if (!s.floorActive) return;
  parameters.push_back(Int("floor_sec", static_cast<std::int64_t>(s.floorActiveSec)));
  parameters.push_back(Int("avg_fps", FloorAvgFps()));
  parameters.push_back(Int("deaths_floor", s.floorDeaths));
}

std::int64_t CustomAnalyticsSender::FloorAvgFps() {
  const RuntimeState& s = State();
  if (s.floorActiveSec < 1.0f) return -1;
  // The default rounding mode takes halves to the even number.
  return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(s.floorFrames) / s.floorActiveSec));
}

void CustomAnalyticsSender::Tick(float unscaledDeltaTime) {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  // A frame of half a second or more is a stall (loading, a dialog of the system), not play.
  if (s.floorActive && unscaledDeltaTime > 0.0f && unscaledDeltaTime < 0.5f) {
    s.floorActiveSec += unscaledDeltaTime;
    ++s.floorFrames;
  }
}

std::string CustomAnalyticsSender::NormalizePurchaseFailureReason(const std::string& reason) {
  if (reason.empty()) return "unknown";
  const std::size_t colon = reason.find(':');
  std::string result = engine::Text::Trim(colon == std::string::npos ? reason : reason.substr(0, colon));
  if (const std::size_t marker = reason.find(GOOGLE_BILLING_CODE_MARKER); marker != std::string::npos) {
    std::string tail = engine::Text::Trim(reason.substr(marker + std::string_view(GOOGLE_BILLING_CODE_MARKER).size()));
    tail = tail.substr(0, tail.find_first_of(" ,;\n\r"));
    if (!tail.empty()) result += "/" + tail;
  }
  if (result.empty()) return "unknown";
  return result.size() > FAILURE_REASON_MAX_LENGTH ? result.substr(0, FAILURE_REASON_MAX_LENGTH) : result;
}

void CustomAnalyticsSender::RecordAdNetwork(const std::string& network) {
  if (engine::Runtime::HasCurrent() && !network.empty()) State().lastAdNetwork = network;
}

// ---- Events ----

void CustomAnalyticsSender::SendCompleteLevelChooseWatchAdEvent(bool pickedWatchAd) {
  if (!engine::Runtime::HasCurrent()) return;
  Info(std::string("SendCompleteLevelChooseWatchAdEvent: pickedWatchAd: ") + TrueFalse(pickedWatchAd));
  if (Quiet()) return;
  Send("complete_level_dialog_choose", {Text("choose_watch_ad", TrueFalse(pickedWatchAd))});
}

void CustomAnalyticsSender::SendChooseControls(bool modern) {
  if (!engine::Runtime::HasCurrent()) return;
  const char* choice = modern ? "modern" : "old_school";
  Info(std::string("SendChooseControls: ") + choice);
  RecordAction("controls_chosen");
  if (Quiet()) return;
  Send("choose_controls", {Text("control_choice", choice)});
}

void CustomAnalyticsSender::SendBoosterDialogEvent(bool activate) {
  if (!engine::Runtime::HasCurrent()) return;
  Info(std::string("SendBoosterDialogEvent: activate: ") + TrueFalse(activate));
  if (Quiet()) return;
  Send("booster_dialog_choose", {Text("booster_activation", TrueFalse(activate))});
}

void CustomAnalyticsSender::SendATTConsentEvent(const std::string& status) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendATTConsentEvent: result: " + status);
  if (Quiet()) return;
  Send("att_consent", {Text("att_consent_result", status)});
}

void CustomAnalyticsSender::SendCrossPromoGameClicked(const std::string& gameId, const std::string& gameTitle,
                                                      const std::string& dialogOrigin) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendCrossPromoGameClicked: " + gameId + " (" + gameTitle + ") from " + dialogOrigin);
  if (Quiet()) return;
  Send("cross_promo_game_clicked",
       {Text("game_id", gameId), Text("game_title", gameTitle), Text("dialog_origin", dialogOrigin)});
}

void CustomAnalyticsSender::SendLogin() {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendLogin");
  if (Quiet()) return;
  Send("login", {Text("method", "GooglePlayServices")});
}

void CustomAnalyticsSender::SendPostScore(std::int64_t score) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendPostScore");
  if (Quiet()) return;
  Send("post_score", {Int("score", score)});
}

void CustomAnalyticsSender::SendTutorialBegin() {
  SendWithControlScheme("SendTutorialBegin", "tutorial_begin", "tutorial_begin");
}
void CustomAnalyticsSender::SendTutorialSkipped() {
  SendWithControlScheme("SendTutorialSkipped", "tutorial_skipped", "tutorial_skipped");
}
void CustomAnalyticsSender::SendTutorialComplete() {
  SendWithControlScheme("SendTutorialComplete", "tutorial_complete", "tutorial_complete");
}

void CustomAnalyticsSender::SendLevelStart() {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendLevelStart");
  RecordAction("level_start");
  BeginFloor();
  if (Quiet()) return;
  Send("level_start", {Int("level", LoadedFloorNumber()), Text("level_name", LoadedFloorName()),
                       Text("difficulty", LoadedDifficultyName()), Text("control_scheme", CurrentControlSchemeName())});
}

void CustomAnalyticsSender::SendLevelComplete() {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendLevelComplete");
  RecordAction("level_complete");
  const GameData* data = GameData::InstanceIfSet();
  if (!Quiet() && !(data && data->levelRepeated)) {
    AnalyticsParameters parameters{Int("level", LoadedFloorNumber()), Int("success", 1),
                                   Text("level_name", LoadedFloorName()), Text("difficulty", LoadedDifficultyName()),
                                   Text("control_scheme", CurrentControlSchemeName())};
    AddFloorParameters(parameters);
    Send("level_end", parameters);
  }
  State().floorActive = false;
}

void CustomAnalyticsSender::SendLevelUp(PlayerCharacter* player) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendLevelUp");
  if (Quiet() || !player) return;
  Send("level_up", {Int("level", HeroLevel(*player)), Text("character", ToString(player->characterClass))});
}

void CustomAnalyticsSender::SendGameOver() {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendGameOver");
  RecordAction("game_over");
  if (!Quiet()) {
    AnalyticsParameters parameters{Int("level", static_cast<std::int64_t>(CurrentFloor())),
                                   Text("control_scheme", CurrentControlSchemeName())};
    AddFloorParameters(parameters);
    Send("game_over", parameters);
  }
  State().floorActive = false;
}

void CustomAnalyticsSender::SendLevelFailOnDeath(PlayerCharacter* player, const std::string& attackerName) {
  if (!engine::Runtime::HasCurrent()) return;
  CustomUtils::LogFormatImportantProgramPhase("ANALYTICS: SendLevelFailOnDeath: {0}", attackerName);
  RecordAction("death");
  ++State().floorDeaths;
  if (Quiet()) return;
  const DungeonFloor floor = CurrentFloor();
  AnalyticsParameters parameters{Int("level", static_cast<std::int64_t>(floor)),
                                 Int("success", 0),
                                 Text("level_name", ToString(floor)),
                                 Text("difficulty", LoadedDifficultyName()),
                                 Text("killed_by", attackerName),
                                 Text("character_class", player ? ToString(player->characterClass) : std::string()),
                                 Text("control_scheme", CurrentControlSchemeName())};
  AddFloorParameters(parameters);
  Send("level_end", parameters);
}

void CustomAnalyticsSender::SendClassPicked(CharacterClass characterClass) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendClassPicked");
  RecordAction("class_picked");
  if (Quiet()) return;
  Send("select_content", {Text("content_type", "class_picked"), Text("value", ToString(characterClass))});
}

void CustomAnalyticsSender::MarkCloudRestoreSettled() {
  if (!engine::Runtime::HasCurrent() || State().cloudRestoreSettled) return;
  State().cloudRestoreSettled = true;
  Info("cloud restore settled");
}

void CustomAnalyticsSender::GemsReceived(GemPurpose purpose, std::int64_t amount) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("GemsReceived");
  if (Quiet()) return;
  Send("earn_virtual_currency",
       {Text("virtual_currency_name", "GEM"), Text("gem_purpose", ToString(purpose)), Int("value", amount)});
}

void CustomAnalyticsSender::GemsSpent(GemPurpose purpose, std::int64_t amount) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("GemsUsed");
  if (Quiet()) return;
  Send("spend_virtual_currency", {Text("virtual_currency_name", "GEM"), Text("gem_purpose", ToString(purpose)),
                                  Text("item_name", ToString(purpose)), Int("value", amount)});
}

void CustomAnalyticsSender::SendAdStart() {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendAdStart");
  if (Quiet()) return;
  Send("ad_start");
}

void CustomAnalyticsSender::SendAdOffer(const std::string& placement) {
  SendPlacementEvent("SendAdOffer", "qf_ad_offer", "ad_offer", placement);
}

void CustomAnalyticsSender::SendAdSkip(const std::string& placement) {
  SendPlacementEvent("SendAdSkip", "qf_ad_skip", "ad_skip", placement);
}

void CustomAnalyticsSender::SendAdShown(const std::string& format) {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    const MultiAdManager* ads = MultiAdManager::InstanceIfSet();
    const std::string placement =
        ads && !ads->shownInterstitialPlacements.empty() ? ads->shownInterstitialPlacements.back() : "unknown";
    Info("SendAdShown: format: " + format + " placement: " + placement);
    RecordAction("ad_shown");
    if (Quiet()) return;
    AnalyticsParameters parameters{Text("ad_format", format), Text("ad_placement", placement),
                                   Text("ad_network", State().lastAdNetwork),
                                   Text("control_scheme", CurrentControlSchemeName())};
    if (GameData::IsInstanceSet()) parameters.push_back(Int("level", LoadedFloorNumber()));
    Send("qf_ad_shown", parameters);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ANALYTICS: SendAdShown failed: ") + e.what());
  }
}

void CustomAnalyticsSender::SendAdImpressionRevenue(const AdImpression* impression) {
  if (!engine::Runtime::HasCurrent() || !impression || !impression->revenue) return;
  try {
    Info("SendAdImpressionRevenue: network: " + impression->adNetwork + " format: " + impression->adFormat +
         " revenue: " + NumberText(*impression->revenue));
    if (Quiet()) return;
    Send("ad_impression", {Text("ad_platform", "ironSource"), Text("ad_source", impression->adNetwork),
                           Text("ad_format", impression->adFormat),
                           Text("ad_unit_name", impression->mediationAdUnitName), Text("currency", "USD"),
                           Real("value", *impression->revenue)});
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ANALYTICS: SendAdImpressionRevenue failed: ") + e.what());
  }
}

void CustomAnalyticsSender::SendAdLoadFailed() {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendAdLoadFailed");
  if (Quiet()) return;
  Send("ad_load_failed", {Text("online", TrueFalse(CustomUtils::IsOnline()))});
}

void CustomAnalyticsSender::SendObbLoadFailed(const std::string& obbIssueType) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendObbLoadFailed");
  if (Quiet()) return;
  Send("obb_load_failed", {Text("device_model", platform::DeviceFacts::Get().DeviceName()),
                           Text("obb_issue_type", obbIssueType)});
}

void CustomAnalyticsSender::SendNextPurchaseOfferUsed(std::int32_t package) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendNextPurchaseOfferUsed");
  if (Quiet()) return;
  Send("next_purchase_bonus_used", {Int("next_purchase_package", package)});
}

void CustomAnalyticsSender::SendCharacterStatsAfterBossFloor(DungeonFloor floor, CustomLocation location,
                                                             Difficulty difficulty) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendCharacterStatsAfterBossFloor");
  if (location != CustomLocation::DUNGEON_BOSS) return;
  const char* base = nullptr;
  switch (floor) {
    case DungeonFloor::MINES_2: base = "stats_after_first_boss"; break;
    case DungeonFloor::HALLS_3: base = "stats_after_second_boss"; break;
    case DungeonFloor::CAVES_3: base = "stats_after_third_boss"; break;
    case DungeonFloor::CRYPTS_3: base = "stats_after_fourth_boss"; break;
    case DungeonFloor::MOLTEN_CORE_3: base = "stats_after_fifth_boss"; break;
    default: return;
  }
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  if (!hero || Quiet()) return;
  const PlayerController* controller = hero->Controller();
  const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  const auto minutes = static_cast<std::int64_t>(static_cast<float>(hero->GetCharPlayedTimeInSeconds()) / 60.0f);
  Send(std::string(base) + "_" + ToString(difficulty),
       {Int("TIME_PLAYED_IN_MINUTES", minutes), Text("character_class", ToString(hero->characterClass)),
        Int("GEMS_BOUGHT", hero->charGemsBought), Int("WATCH_ADS", hero->charWatchAds),
        Int("INAPPS_PURCHASED", hero->charPermanentBuys + hero->charLongTermConsumableBuys + hero->charConsumableBuys),
        Text("control_scheme", controls ? ToString(controls->controlScheme) : std::string())});
}

void CustomAnalyticsSender::SendCustomEvent(const std::string& name) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendCustomEvent: " + name);
  if (Quiet()) return;
  Send(name);
}

void CustomAnalyticsSender::InAppProductPurchaseFailed(const std::string& productName, const std::string& reason) {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    Info("InAppProductPurchaseFailed");
    RecordAction("purchase_failed");
    if (Quiet()) return;
    Send("purchase_failed",
         {Text("product_name", productName), Text("failure_reason", NormalizePurchaseFailureReason(reason))});
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ANALYTICS: InAppProductPurchaseFailed failed: ") + e.what());
  }
}

void CustomAnalyticsSender::InAppProductBought(const StoreProduct* product, const ProductMetadata* metadata,
                                               bool wasPayerBefore, bool userInitiated) {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    RecordAction("purchase");
    GamePrefs::RefreshTotalPlayedTime();
    const bool first = userInitiated && !wasPayerBefore;
    const std::string productId = product ? product->definitionId : std::string();
    const std::string origin = userInitiated ? "user" : "restore_or_redelivery";
    const double price = metadata ? metadata->localizedPrice : -1.0;
    const std::string currency = metadata ? metadata->isoCurrencyCode : std::string();
    Info("InAppProductBought context: product: " + productId + " price: " + NumberText(price) + " " + currency +
         " first: " + TrueFalse(first) + " origin: " + origin);
    if (Quiet()) return;
    const auto minutes = static_cast<std::int64_t>(
        static_cast<float>(GamePrefs::LoadLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 0)) / 60.0f);
    AnalyticsParameters parameters{Text("product_id", productId),
                                   Real("price", price),
                                   Text("currency", currency),
                                   Text("control_scheme", CurrentControlSchemeName()),
                                   Int("TOTAL_TIME_PLAYED_IN_MINUTES", minutes),
                                   Int("TOTAL_WATCH_ADS", GamePrefs::LoadLong(GamePrefKey::TOTAL_WATCH_ADS, 0)),
                                   Int("is_first_purchase", first ? 1 : 0),
                                   Text("purchase_origin", origin)};
    if (GameData::IsInstanceSet()) {
      parameters.push_back(Int("level", LoadedFloorNumber()));
      if (CharacterManager::IsInstanceSet())
        if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter())
          parameters.push_back(Int("char_level", HeroLevel(*hero)));
    }
    Send("qf_iap_context", parameters);
    SetPayerUserProperty(false);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("ANALYTICS: InAppProductBought failed: ") + e.what());
  }
}

// ---- User properties ----

void CustomAnalyticsSender::SetControlsUserProperty(ControlScheme scheme, bool force) {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  if (!force && s.lastSentControlScheme == scheme) return;
  Info("SetControlsUserProperty: " + ToString(scheme));
  if (Quiet()) return;
  try {
    platform::AnalyticsService::Get().SetUserProperty(FirebaseConst::USER_PROPERTY__CONTROLS, ToString(scheme));
    s.lastSentControlScheme = scheme;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Failed to set controls user property: ") + e.what());
  }
}

void CustomAnalyticsSender::SetPayerUserProperty(bool force) {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  if (!force && s.payerPropertySent) return;
  Info("SetPayerUserProperty: yes");
  if (Quiet()) return;
  try {
    platform::AnalyticsService::Get().SetUserProperty(FirebaseConst::USER_PROPERTY__PAYER, "yes");
    s.payerPropertySent = true;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Failed to set payer user property: ") + e.what());
  }
}

void CustomAnalyticsSender::SetStartupUserProperties() {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    SetControlsUserProperty(ControlSchemeRuntime::GetActive(), true);
    // The store client's answer reads the same purchase totals whether it exists or not.
    if (InAppPurchaseManager::BoughtAnything()) SetPayerUserProperty(true);
    SetForcedAdsUserProperty();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Failed to set Firebase startup user properties: ") + e.what());
  }
}

void CustomAnalyticsSender::SetForcedAdsUserProperty() {
  if (!engine::Runtime::HasCurrent() || !RemoteConfigManager::IsInstanceSet()) return;
  try {
    RemoteConfigManager& remote = RemoteConfigManager::Instance();
    const std::string value = remote.GetInterstitialForced() ? "on" : "off";
    Info("SetForcedAdsUserProperty: " + value);
    const std::string label = remote.GetForcedAdsTestLabel();
    Info("exp_forced_ads: " + label);
    if (Quiet()) return;
    platform::IAnalyticsService& service = platform::AnalyticsService::Get();
    service.SetUserProperty(FirebaseConst::USER_PROPERTY__FORCED_ADS, value);
    service.SetUserProperty(FirebaseConst::USER_PROPERTY__EXP_FORCED_ADS, label);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Failed to set forced ads user property: ") + e.what());
  }
}

// ---- Session bookkeeping ----

void CustomAnalyticsSender::CountLaunch() {
  if (!engine::Runtime::HasCurrent() || State().launchCount > 0) return;
  try {
    State().launchCount = GamePrefs::IncrementLong(GamePrefKey::ANALYTICS_LAUNCH_COUNT);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ANALYTICS: CountLaunch failed: ") + e.what());
  }
}

void CustomAnalyticsSender::MarkFirebaseReady() {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  s.firebaseReady = true;
  // Each later load of the remote configuration sets the forced-ads properties again.
  if (s.forcedAdsSubscribed) return;
  if (RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet()) {
    remote->ConfigurationLoaded.Add([] { SetForcedAdsUserProperty(); });
    s.forcedAdsSubscribed = true;
  }
}

// ---- Onboarding and first boss ----

void CustomAnalyticsSender::SendOnboardingStep(const std::string& step) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendOnboardingStep: " + step);
}

void CustomAnalyticsSender::SendTutorialStep(const std::string& step, bool done) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendTutorialStep: " + step + (done ? " done" : " shown"));
}

void CustomAnalyticsSender::SendFirstBossIfDue(DungeonFloor floor, CustomLocation location) {
  if (!engine::Runtime::HasCurrent() || location != CustomLocation::DUNGEON_BOSS ||
      GamePrefs::LoadBool(GamePrefKey::ANALYTICS_FIRST_BOSS_DONE, false))
    return;
  GamePrefs::SaveBool(GamePrefKey::ANALYTICS_FIRST_BOSS_DONE, true);
  Info("SendFirstBossIfDue: " + ToString(floor));
}

// ---- The scene component ----

void CustomAnalyticsSender::Awake() {
  button = engine::Ref<engine::ui::Button>(sceneObject().GetComponent<engine::ui::Button>());
  Trigger(CustomEventType::AWAKE);
}

void CustomAnalyticsSender::OnEnable() {
  Trigger(CustomEventType::ENABLE);
  if (engine::ui::Button* b = button.Get(); b && !clickSubscribed_) {
    clickToken_ = b->onClick.Add([this] { Trigger(CustomEventType::BUTTON_CLICK); }, this);
    clickSubscribed_ = true;
  }
}

void CustomAnalyticsSender::OnDisable() {
  Trigger(CustomEventType::DISABLE);
  if (engine::ui::Button* b = button.Get(); b && clickSubscribed_) b->onClick.Remove(clickToken_);
  clickSubscribed_ = false;
}

void CustomAnalyticsSender::Trigger(CustomEventType type) {
  if (type != triggerBy || !engine::Runtime::HasCurrent() || Quiet()) return;
  engine::Log::Info("Sending custom event: " + customEventName + " called by " + ToString(type));
  if (engine::Text::Trim(paramFirstName).empty()) {
    Send(customEventName);
  } else {
    Send(customEventName, {Text(paramFirstName.c_str(), paramFirstValue)});
  }
}

}  // namespace game

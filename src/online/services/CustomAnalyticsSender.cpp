/*
 * Turns game moments such as floors, deaths, ads, purchases and onboarding into analytics events
 * and user properties, and keeps the session state they draw on. A typical event method returns
 * without an engine runtime, logs, updates the shared RuntimeState, stops on a quiet device and
 * then calls Send. What must outlive the process (exit context, ad-open marker, milestone flags)
 * goes to GamePrefs and is read back on a resume or a later run. Start-up decisions wait for both
 * the cloud restore and the analytics service. The scene component at the end sends one configured
 * event on a chosen trigger.
 */
#include "online/services/CustomAnalyticsSender.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <string_view>

#include "engine/services/Text.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/CustomEvent.h"
#include "online/services/FirebaseConst.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/DeviceFacts.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/ApplicationManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "stats/PlayerStats.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"
#include "types/TipId.h"
#include "ui/framework/ControlSchemeRuntime.h"

namespace game {

namespace {

using platform::AnalyticsParameter;
using platform::AnalyticsParameters;

// The builder picked at the call fixes the type on the wire: text, whole number or real. Keep a
// parameter on the same builder in each event that carries it, or its values no longer compare.
AnalyticsParameter Text(const char* name, std::string value) { return {name, std::move(value)}; }
AnalyticsParameter Int(const char* name, std::int64_t value) { return {name, value}; }
AnalyticsParameter Real(const char* name, double value) { return {name, value}; }
// These words go out as event values as well as into the log, so their capitals are part of the
// data. Other yes/no parameters are sent as 1 or 0 through Int instead.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The shortest text that reads back as the same number ("4.99", "-1").
std::string NumberText(double value) {
  // The shortest form of a double needs at most 24 characters, so 32 bytes hold any value.
  // to_chars writes no terminating zero, which is why the string is built from result.ptr.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A store pre-launch test device sends nothing.
bool Quiet() { return ApplicationManager::State().isPreLaunchReportDevice; }

// Does not look at Quiet itself: each caller has to check it first, after the bookkeeping that
// must also run on a quiet device.
void Send(const std::string& name, const AnalyticsParameters& parameters = {}) {
  platform::AnalyticsService::Get().LogEvent(name, parameters);
}

void Info(const std::string& text) { engine::Log::Info("ANALYTICS: " + text); }

// Without a GameData instance this gives the number of DungeonFloor::NONE. Ad and purchase events
// test IsInstanceSet first and leave "level" out, while the level start and end events send the
// NONE value.
std::int64_t LoadedFloorNumber() {
  const GameData* data = GameData::InstanceIfSet();
  return static_cast<std::int64_t>(data ? data->loadFloorNumber : DungeonFloor::NONE);
}
std::string LoadedFloorName() {
  const GameData* data = GameData::InstanceIfSet();
  return ToString(data ? data->loadFloorNumber : DungeonFloor::NONE);
}
// Empty text, not a default difficulty, when no GameData exists, so such events stay apart from
// real difficulties.
std::string LoadedDifficultyName() {
  const GameData* data = GameData::InstanceIfSet();
  return data ? ToString(data->loadDifficulty) : std::string();
}
// A hero without statistics yet is on its first level.
std::int64_t HeroLevel(PlayerCharacter& hero) {
  const PlayerStats* stats = hero.Stats();
  return stats ? stats->CurrentLevel() : 1;
}

// "unknown" stands in when the ad manager does not exist; the ad events then still carry a
// placement.
std::string LastShowPlacement() {
  const MultiAdManager* ads = MultiAdManager::InstanceIfSet();
  return ads ? ads->LastShowPlacement() : "unknown";
}

// Seconds on the clock of this run. They serve durations within the run; anything compared after a
// restart uses UtcSecondsNow, because this clock begins again with the process.
double RealNow() { return engine::Runtime::Current().realtimeSinceStartup(); }
std::int64_t UtcSecondsNow() { return engine::DateTime::UtcNow().ToUnixTimeSeconds(); }

// Minutes and hours on the wire: one decimal, halves to the even digit (the default rounding mode).
double OneDecimal(double value) { return std::nearbyint(value * 10.0) / 10.0; }

void Warn(const char* operation, const std::exception& e) {
  engine::Log::Warning(std::string("ANALYTICS: ") + operation + " failed: " + e.what());
}

// The instance test has to come first: InCity is asked only when a LevelManager exists.
bool InDungeon() { return LevelManager::IsInstanceSet() && !LevelManager::InCity(); }

// The floor the LevelManager holds now, as opposed to the floor GameData has loaded. Death, game
// over and abandon events use this one.
DungeonFloor CurrentFloor() {
  const LevelManager* level = LevelManager::InstanceIfSet();
  return level ? level->currentFloor : DungeonFloor::NONE;
}

// The events that carry only the active control scheme.
void SendWithControlScheme(const char* operation, const char* event, const char* action) {
  // Everything below needs the runtime, since RecordAction reads its clock.
  if (!engine::Runtime::HasCurrent()) return;
  Info(operation);
  // Recorded ahead of the quiet check, so the last action stays right in the stored exit context
  // even where no event is sent.
  CustomAnalyticsSender::RecordAction(action);
  if (Quiet()) return;
  Send(event, {Text(CustomEvent::PARAMETER__CONTROL_SCHEME, CustomAnalyticsSender::CurrentControlSchemeName())});
}

// The events with one text parameter whose failures are only logged.
void SendPlacementEvent(const char* operation, const char* event, const char* action, const std::string& placement) {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    // An empty placement becomes "unknown" before both the log line and the event, so the two
    // agree.
    const std::string value = placement.empty() ? "unknown" : placement;
    Info(std::string(operation) + ": placement: " + value);
    CustomAnalyticsSender::RecordAction(action);
    if (Quiet()) return;
    Send(event, {Text(CustomEvent::PARAMETER__AD_PLACEMENT, value)});
  } catch (const std::exception& e) {
    engine::Log::Warning("ANALYTICS: " + std::string(operation) + " failed: " + e.what());
  }
}

}  // namespace

// Names used in the log line of Trigger. A value outside the enumerators falls out of the switch
// and comes back as its number, so 42 would give "42".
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
  // The action is stamped on two clocks. SendAppBackground subtracts the realtime stamp within
  // this run, while StoreExitContext saves the UTC stamp so that SendReturnIfDue can use it after
  // a restart.
  s.lastActionRealtime = RealNow();
  s.lastActionUtcSeconds = UtcSecondsNow();
}

// Reading the scheme stores its default where none is stored; an event must leave the
// preferences as they were (a quit sends one after the last save).
std::string CustomAnalyticsSender::CurrentControlSchemeName() {
  // The HasKey test is what keeps this a pure read: GetActive is reached only when a scheme is
  // already stored.
  return ToString(GamePrefs::HasKey(GamePrefKey::CONTROL_SCHEME) ? ControlSchemeRuntime::GetActive()
                                                                  : ControlSchemeRuntime::DEFAULT_SCHEME);
}

// Starts the count for a new floor. All three counters are reset together, because
// AddFloorParameters reports them as one set and a leftover value would mix two floors.
void CustomAnalyticsSender::BeginFloor() {
  RuntimeState& s = State();
  s.floorActive = true;
  s.floorActiveSec = 0.0f;
  s.floorFrames = 0;
  s.floorDeaths = 0;
}

// Adds play time, frame rate and deaths of the running floor, or nothing when no floor is active.
// Callers that end a floor must therefore call it before they clear floorActive. Seconds are cut,
// not rounded: 59.9 is sent as 59.
void CustomAnalyticsSender::AddFloorParameters(AnalyticsParameters& parameters) {
  const RuntimeState& s = State();
  if (!s.floorActive) return;
  parameters.push_back(Int(CustomEvent::PARAMETER__FLOOR_SEC, static_cast<std::int64_t>(s.floorActiveSec)));
  parameters.push_back(Int(CustomEvent::PARAMETER__AVG_FPS, FloorAvgFps()));
  parameters.push_back(Int(CustomEvent::PARAMETER__DEATHS_FLOOR, s.floorDeaths));
}

// Average over the counted frames of the floor, or -1 while less than one second has been counted,
// where a quotient would say little and zero seconds would divide by zero. Example: 1830 frames in
// 30.5 seconds give 60, and 125 frames in 2 seconds give 62.5, sent as 62.
std::int64_t CustomAnalyticsSender::FloorAvgFps() {
  const RuntimeState& s = State();
  if (s.floorActiveSec < 1.0f) return -1;
  // The default rounding mode takes halves to the even number.
  return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(s.floorFrames) / s.floorActiveSec));
}

// Per-frame upkeep: floor time, a leftover ad marker and the cloud fallback. The marker is dropped
// only when it is older than AD_OPEN_MARKER_MIN_SECONDS and no show is in progress, so a show that
// has started but is not yet reported as running keeps it.
void CustomAnalyticsSender::Tick(float unscaledDeltaTime) {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  // A frame of half a second or more is a stall (loading, a dialog of the system), not play.
  if (s.floorActive && unscaledDeltaTime > 0.0f && unscaledDeltaTime < FLOOR_TICK_MAX_DT) {
    // Time and frames grow together or not at all; skipping a stall in only one of them would bend
    // the average of FloorAvgFps.
    s.floorActiveSec += unscaledDeltaTime;
    ++s.floorFrames;
  }
  // A show that ended or failed without a close report must not read as a quit next run.
  if (s.adOpenMarkerSet && RealNow() - s.lastAdShowStartedTime > AD_OPEN_MARKER_MIN_SECONDS && !IsAdOpen())
    ClearAdOpenMarker();
  // If nobody reports the cloud restore in time, it counts as settled here. Otherwise the
  // onboarding steps would stay queued and the install decision would never be taken in this run.
  if (!s.cloudRestoreSettled && RealNow() > CLOUD_SETTLE_FALLBACK_SECONDS) MarkCloudRestoreSettled();
}

// Reduces a free-form store message to a short, groupable code: the text before the first colon,
// plus "/" and the billing code if the marker occurs. "UserCancelled: dialog closed" gives
// "UserCancelled"; if the marker followed by " 3, retry" stood in the message too, the result
// would be "UserCancelled/3".
std::string CustomAnalyticsSender::NormalizePurchaseFailureReason(const std::string& reason) {
  if (reason.empty()) return "unknown";
  const std::size_t colon = reason.find(':');
  std::string result = engine::Text::Trim(colon == std::string::npos ? reason : reason.substr(0, colon));
  // The marker is searched in the whole reason, not in the shortened result, because it may stand
  // after the colon where the text was cut.
  if (const std::size_t marker = reason.find(GOOGLE_BILLING_CODE_MARKER); marker != std::string::npos) {
    std::string tail = engine::Text::Trim(reason.substr(marker + std::string_view(GOOGLE_BILLING_CODE_MARKER).size()));
    // The code ends at the first separator. Without one, find_first_of gives npos and substr keeps
    // the whole tail.
    tail = tail.substr(0, tail.find_first_of(" ,;\n\r"));
    if (!tail.empty()) result += "/" + tail;
  }
  // Tested a second time because a reason such as ": text" is not empty but leaves nothing before
  // its colon.
  if (result.empty()) return "unknown";
  return result.size() > FAILURE_REASON_MAX_LENGTH ? result.substr(0, FAILURE_REASON_MAX_LENGTH) : result;
}

void CustomAnalyticsSender::RecordAdNetwork(const std::string& network) {
  // An empty name leaves the last known network in place, unlike RecordAdShowStarted, which stores
  // whatever it is given.
  if (engine::Runtime::HasCurrent() && !network.empty()) State().lastAdNetwork = network;
}

// ---- Events ----

void CustomAnalyticsSender::SendCompleteLevelChooseWatchAdEvent(bool pickedWatchAd) {
  if (!engine::Runtime::HasCurrent()) return;
  Info(std::string("SendCompleteLevelChooseWatchAdEvent: pickedWatchAd: ") + TrueFalse(pickedWatchAd));
  if (Quiet()) return;
  Send(CustomEvent::COMPLETE_LEVEL_DIALOG_CHOOSE, {Text(CustomEvent::PARAMETER__CHOOSE_WATCH_AD, TrueFalse(pickedWatchAd))});
}

void CustomAnalyticsSender::SendChooseControls(bool modern) {
  if (!engine::Runtime::HasCurrent()) return;
  const char* choice = modern ? "modern" : "old_school";
  Info(std::string("SendChooseControls: ") + choice);
  RecordAction(CustomEvent::LastAction::CONTROLS_CHOSEN);
  if (Quiet()) return;
  Send(CustomEvent::CHOOSE_CONTROLS, {Text(CustomEvent::PARAMETER__CONTROL_CHOICE, choice)});
}

void CustomAnalyticsSender::SendBoosterDialogEvent(bool activate) {
  if (!engine::Runtime::HasCurrent()) return;
  Info(std::string("SendBoosterDialogEvent: activate: ") + TrueFalse(activate));
  if (Quiet()) return;
  Send(CustomEvent::BOOSTER_DIALOG_CHOOSE, {Text(CustomEvent::PARAMETER__BOOSTER_ACTIVATION, TrueFalse(activate))});
}

void CustomAnalyticsSender::SendATTConsentEvent(const std::string& status) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendATTConsentEvent: result: " + status);
  if (Quiet()) return;
  Send(CustomEvent::ATT_CONSENT, {Text(CustomEvent::PARAMETER__ATT_CONSENT_RESULT, status)});
}

void CustomAnalyticsSender::SendCrossPromoGameClicked(const std::string& gameId, const std::string& gameTitle,
                                                      const std::string& dialogOrigin) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendCrossPromoGameClicked: " + gameId + " (" + gameTitle + ") from " + dialogOrigin);
  if (Quiet()) return;
  Send(CustomEvent::CROSS_PROMO_GAME_CLICKED,
       {Text(CustomEvent::PARAMETER__CROSS_PROMO_GAME_ID, gameId), Text(CustomEvent::PARAMETER__CROSS_PROMO_GAME_TITLE, gameTitle), Text(CustomEvent::PARAMETER__CROSS_PROMO_DIALOG_ORIGIN, dialogOrigin)});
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
  SendWithControlScheme("SendTutorialBegin", "tutorial_begin", CustomEvent::LastAction::TUTORIAL_BEGIN);
}
void CustomAnalyticsSender::SendTutorialSkipped() {
  SendWithControlScheme("SendTutorialSkipped", "tutorial_skipped", CustomEvent::LastAction::TUTORIAL_SKIPPED);
}
void CustomAnalyticsSender::SendTutorialComplete() {
  SendWithControlScheme("SendTutorialComplete", "tutorial_complete", CustomEvent::LastAction::TUTORIAL_COMPLETE);
}

// Starts the floor count and reports the floor that GameData has loaded. BeginFloor stands before
// the quiet check, so the floor state used by Tick and SendLevelAbandon is the same on each
// device.
void CustomAnalyticsSender::SendLevelStart() {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendLevelStart");
  RecordAction(CustomEvent::LastAction::LEVEL_START);
  BeginFloor();
  if (Quiet()) return;
  Send("level_start", {Int("level", LoadedFloorNumber()), Text("level_name", LoadedFloorName()),
                       Text(CustomEvent::PARAMETER__DIFFICULTY, LoadedDifficultyName()), Text(CustomEvent::PARAMETER__CONTROL_SCHEME, CurrentControlSchemeName())});
}

// Reports a finished floor as level_end with success 1; SendLevelFailOnDeath uses the same event
// with success 0.
void CustomAnalyticsSender::SendLevelComplete() {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendLevelComplete");
  RecordAction(CustomEvent::LastAction::LEVEL_COMPLETE);
  const GameData* data = GameData::InstanceIfSet();
  // A repeated floor sends no level_end, but the method does not return here: the floor still has
  // to be closed below.
  if (!Quiet() && !(data && data->levelRepeated)) {
    AnalyticsParameters parameters{Int("level", LoadedFloorNumber()), Int("success", 1),
                                   Text("level_name", LoadedFloorName()), Text(CustomEvent::PARAMETER__DIFFICULTY, LoadedDifficultyName()),
                                   Text(CustomEvent::PARAMETER__CONTROL_SCHEME, CurrentControlSchemeName())};
    AddFloorParameters(parameters);
    Send("level_end", parameters);
  }
  // Cleared only after AddFloorParameters has read the counters. From here on Tick stops counting
  // and SendLevelAbandon does nothing until the next SendLevelStart.
  State().floorActive = false;
}

void CustomAnalyticsSender::SendLevelUp(PlayerCharacter* player) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendLevelUp");
  // Without a hero there is neither level nor class to report, so nothing goes out.
  if (Quiet() || !player) return;
  Send("level_up", {Int("level", HeroLevel(*player)), Text("character", ToString(player->characterClass))});
}

// Ends the floor like SendLevelComplete, but under its own event name and with the floor from the
// LevelManager. The floor counters go along if a floor was active.
void CustomAnalyticsSender::SendGameOver() {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendGameOver");
  RecordAction(CustomEvent::LastAction::GAME_OVER);
  if (!Quiet()) {
    AnalyticsParameters parameters{Int("level", static_cast<std::int64_t>(CurrentFloor())),
                                   Text(CustomEvent::PARAMETER__CONTROL_SCHEME, CurrentControlSchemeName())};
    AddFloorParameters(parameters);
    Send(CustomEvent::GAME_OVER, parameters);
  }
  State().floorActive = false;
}

// Reports a death as a failed level_end and leaves floorActive set, so time and deaths keep adding
// up if play goes on. A floor with three deaths sends three such events, with a death count of 1,
// 2 and 3 if the floor was active throughout.
void CustomAnalyticsSender::SendLevelFailOnDeath(PlayerCharacter* player, const std::string& attackerName) {
  if (!engine::Runtime::HasCurrent()) return;
  CustomUtils::LogFormatImportantProgramPhase("ANALYTICS: SendLevelFailOnDeath: {0}", attackerName);
  RecordAction(CustomEvent::LastAction::DEATH);
  // Raised before the parameters are built, so the event counts the death it reports.
  ++State().floorDeaths;
  if (Quiet()) return;
  const DungeonFloor floor = CurrentFloor();
  AnalyticsParameters parameters{Int("level", static_cast<std::int64_t>(floor)),
                                 Int("success", 0),
                                 Text("level_name", ToString(floor)),
                                 Text(CustomEvent::PARAMETER__DIFFICULTY, LoadedDifficultyName()),
                                 Text(CustomEvent::PARAMETER__KILLED_BY, attackerName),
                                 Text(CustomEvent::PARAMETER__CHARACTER_CLASS, player ? ToString(player->characterClass) : std::string()),
                                 Text(CustomEvent::PARAMETER__CONTROL_SCHEME, CurrentControlSchemeName())};
  AddFloorParameters(parameters);
  Send("level_end", parameters);
}

void CustomAnalyticsSender::SendClassPicked(CharacterClass characterClass) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendClassPicked");
  RecordAction(CustomEvent::LastAction::CLASS_PICKED);
  if (Quiet()) return;
  Send("select_content", {Text("content_type", CustomEvent::CLASS_PICKED), Text("value", ToString(characterClass))});
}

// Opens one of the two gates of TryRunStartupDecisions. The flag makes it work once per run,
// whether the call comes from a finished restore or from the fallback in Tick; a later call
// returns at once.
void CustomAnalyticsSender::MarkCloudRestoreSettled() {
  if (!engine::Runtime::HasCurrent() || State().cloudRestoreSettled) return;
  State().cloudRestoreSettled = true;
  Info("cloud restore settled");
  TryRunStartupDecisions();
}

void CustomAnalyticsSender::GemsReceived(GemPurpose purpose, std::int64_t amount) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("GemsReceived");
  if (Quiet()) return;
  Send("earn_virtual_currency",
       {Text("virtual_currency_name", CustomEvent::VIRTUAL_CURRENCY_GEM), Text(CustomEvent::PARAMETER__GEM_PURPOSE, ToString(purpose)), Int("value", amount)});
}

// Mirror of GemsReceived. The purpose is sent twice, as the game's own parameter and as item_name.
void CustomAnalyticsSender::GemsSpent(GemPurpose purpose, std::int64_t amount) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("GemsUsed");
  if (Quiet()) return;
  Send("spend_virtual_currency", {Text("virtual_currency_name", CustomEvent::VIRTUAL_CURRENCY_GEM), Text(CustomEvent::PARAMETER__GEM_PURPOSE, ToString(purpose)),
                                  Text("item_name", ToString(purpose)), Int("value", amount)});
}

void CustomAnalyticsSender::SendAdStart() {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendAdStart");
  if (Quiet()) return;
  Send(CustomEvent::AD_START);
}

void CustomAnalyticsSender::SendAdOffer(const std::string& placement) {
  SendPlacementEvent("SendAdOffer", CustomEvent::QF_AD_OFFER, CustomEvent::LastAction::AD_OFFER, placement);
}

void CustomAnalyticsSender::SendAdSkip(const std::string& placement) {
  SendPlacementEvent("SendAdSkip", CustomEvent::QF_AD_SKIP, CustomEvent::LastAction::AD_SKIP, placement);
}

// The placement comes from the ad manager at this moment, but the network comes from the recorded
// state. RecordAdNetwork or RecordAdShowStarted therefore has to run first, or the event names the
// network of an earlier ad.
void CustomAnalyticsSender::SendAdShown(const std::string& format) {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    const std::string placement = LastShowPlacement();
    Info("SendAdShown: format: " + format + " placement: " + placement);
    RecordAction(CustomEvent::LastAction::AD_SHOWN);
    if (Quiet()) return;
    AnalyticsParameters parameters{Text(CustomEvent::PARAMETER__AD_FORMAT_QF, format), Text(CustomEvent::PARAMETER__AD_PLACEMENT, placement),
                                   Text(CustomEvent::PARAMETER__AD_NETWORK, State().lastAdNetwork),
                                   Text(CustomEvent::PARAMETER__CONTROL_SCHEME, CurrentControlSchemeName())};
    // "level" is left out, not sent as a placeholder, when no game is loaded.
    if (GameData::IsInstanceSet()) parameters.push_back(Int("level", LoadedFloorNumber()));
    Send(CustomEvent::QF_AD_SHOWN, parameters);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ANALYTICS: SendAdShown failed: ") + e.what());
  }
}

void CustomAnalyticsSender::SendAdImpressionRevenue(const AdImpression* impression) {
  // The pointer and the revenue are both optional. An impression without a revenue is dropped and
  // not sent as 0, which would read as a real amount.
  if (!engine::Runtime::HasCurrent() || !impression || !impression->revenue) return;
  try {
    Info("SendAdImpressionRevenue: network: " + impression->adNetwork + " format: " + impression->adFormat +
         " revenue: " + NumberText(*impression->revenue));
    if (Quiet()) return;
    Send("ad_impression", {Text("ad_platform", "ironSource"), Text("ad_source", impression->adNetwork),
                           Text(CustomEvent::PARAMETER__AD_FORMAT_QF, impression->adFormat),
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
  Send(CustomEvent::AD_LOAD_FAILED, {Text(CustomEvent::PARAMETER__ONLINE, TrueFalse(CustomUtils::IsOnline()))});
}

void CustomAnalyticsSender::SendObbLoadFailed(const std::string& obbIssueType) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendObbLoadFailed");
  if (Quiet()) return;
  Send(CustomEvent::OBB_LOAD_FAILED, {Text(CustomEvent::PARAMETER__DEVICE_MODEL, platform::DeviceFacts::Get().DeviceName()),
                           Text(CustomEvent::PARAMETER__OBB_ISSUE_TYPE, obbIssueType)});
}

void CustomAnalyticsSender::SendNextPurchaseOfferUsed(std::int32_t package) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendNextPurchaseOfferUsed");
  if (Quiet()) return;
  Send(CustomEvent::NEXT_PURCHASE_BONUS_USED, {Int(CustomEvent::PARAMETER__NEXT_PURCHASE_PACKAGE, package)});
}

// Sends the state of the hero after one of the five boss floors listed in the switch. The event
// name joins the boss and the difficulty, so each pair is an event of its own and a new boss floor
// needs its own case.
void CustomAnalyticsSender::SendCharacterStatsAfterBossFloor(DungeonFloor floor, CustomLocation location,
                                                             Difficulty difficulty) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendCharacterStatsAfterBossFloor");
  // The floor alone is not enough: another location on the same floor passes the switch but is no
  // boss fight.
  if (location != CustomLocation::DUNGEON_BOSS) return;
  const char* base = nullptr;
  switch (floor) {
    case DungeonFloor::MINES_2: base = CustomEvent::STATS_AFTER_FIRST_BOSS; break;
    case DungeonFloor::HALLS_3: base = CustomEvent::STATS_AFTER_SECOND_BOSS; break;
    case DungeonFloor::CAVES_3: base = CustomEvent::STATS_AFTER_THIRD_BOSS; break;
    case DungeonFloor::CRYPTS_3: base = CustomEvent::STATS_AFTER_FOURTH_BOSS; break;
    case DungeonFloor::MOLTEN_CORE_3: base = CustomEvent::STATS_AFTER_FIFTH_BOSS; break;
    default: return;
  }
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  if (!hero || Quiet()) return;
  const PlayerController* controller = hero->Controller();
  // A hero without a controller or controls still gets its event; the control scheme is then empty
  // text. This scheme is the one the controls hold, not the stored preference.
  const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  // Whole minutes, cut down: 150 seconds are 2.5 and are sent as 2.
  const auto minutes = static_cast<std::int64_t>(static_cast<float>(hero->GetCharPlayedTimeInSeconds()) / 60.0f);
  Send(std::string(base) + "_" + ToString(difficulty),
       {Int(CustomEvent::PARAMETER__TIME_PLAYED_IN_MINUTES, minutes), Text(CustomEvent::PARAMETER__CHARACTER_CLASS, ToString(hero->characterClass)),
        Int(CustomEvent::PARAMETER__CHARACTER_GEMS_BOUGHT, hero->charGemsBought), Int(CustomEvent::PARAMETER__CHARACTER_WATCH_ADS, hero->charWatchAds),
        Int(CustomEvent::PARAMETER__CHARACTER_INAPPS_PURCHASED, hero->charPermanentBuys + hero->charLongTermConsumableBuys + hero->charConsumableBuys),
        Text(CustomEvent::PARAMETER__CONTROL_SCHEME, controls ? ToString(controls->controlScheme) : std::string())});
}

void CustomAnalyticsSender::SendCustomEvent(const std::string& name) {
  if (!engine::Runtime::HasCurrent()) return;
  Info("SendCustomEvent: " + name);
  if (Quiet()) return;
  Send(name);
}

// The raw reason is shortened by NormalizePurchaseFailureReason before it is sent, which keeps the
// number of distinct values small. An exception ends in a warning and does not reach the purchase
// flow.
void CustomAnalyticsSender::InAppProductPurchaseFailed(const std::string& productName, const std::string& reason) {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    Info("InAppProductPurchaseFailed");
    RecordAction(CustomEvent::LastAction::PURCHASE_FAILED);
    if (Quiet()) return;
    Send(CustomEvent::PURCHASE_FAILED,
         {Text(CustomEvent::PARAMETER__PRODUCT_NAME, productName), Text(CustomEvent::PARAMETER__FAILURE_REASON, NormalizePurchaseFailureReason(reason))});
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ANALYTICS: InAppProductPurchaseFailed failed: ") + e.what());
  }
}

void CustomAnalyticsSender::InAppProductBought(const StoreProduct* product, const ProductMetadata* metadata,
                                               bool wasPayerBefore, bool userInitiated) {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    RecordAction(CustomEvent::LastAction::PURCHASE);
    // Brings the stored play time up to date before it is read further down; without it the
    // minutes in the event could lag behind.
    GamePrefs::RefreshTotalPlayedTime();
    // A restored or redelivered product is never a first purchase, even for a player who had not
    // paid before. The caller passes wasPayerBefore, so it must be read before this purchase
    // enters the totals.
    const bool first = userInitiated && !wasPayerBefore;
    const std::string productId = product ? product->definitionId : std::string();
    const std::string origin = userInitiated ? "user" : "restore_or_redelivery";
    // -1 marks a missing price, which keeps it apart from a product that costs 0. The currency is
    // then empty.
    const double price = metadata ? metadata->localizedPrice : -1.0;
    const std::string currency = metadata ? metadata->isoCurrencyCode : std::string();
    Info("InAppProductBought context: product: " + productId + " price: " + NumberText(price) + " " + currency +
         " first: " + TrueFalse(first) + " origin: " + origin);
    if (Quiet()) return;
    const auto minutes = static_cast<std::int64_t>(
        static_cast<float>(GamePrefs::LoadLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 0)) / 60.0f);
    AnalyticsParameters parameters{Text(CustomEvent::PARAMETER__PRODUCT_ID, productId),
                                   Real(CustomEvent::PARAMETER__PRICE, price),
                                   Text(CustomEvent::PARAMETER__CURRENCY, currency),
                                   Text(CustomEvent::PARAMETER__CONTROL_SCHEME, CurrentControlSchemeName()),
                                   Int(CustomEvent::PARAMETER__TOTAL_TIME_PLAYED_IN_MINUTES, minutes),
                                   Int(CustomEvent::PARAMETER__TOTAL_WATCH_ADS, GamePrefs::LoadLong(GamePrefKey::TOTAL_WATCH_ADS, 0)),
                                   Int(CustomEvent::PARAMETER__IS_FIRST_PURCHASE, first ? 1 : 0),
                                   Text(CustomEvent::PARAMETER__PURCHASE_ORIGIN, origin)};
    if (GameData::IsInstanceSet()) {
      parameters.push_back(Int("level", LoadedFloorNumber()));
      // The hero's level is added only if the manager exists and has a hero. Both tests are
      // needed, since a game can be loaded before there is a hero.
      if (CharacterManager::IsInstanceSet())
        if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter())
          parameters.push_back(Int(CustomEvent::PARAMETER__CHAR_LEVEL, HeroLevel(*hero)));
    }
    Send(CustomEvent::QF_IAP_CONTEXT, parameters);
    // Unforced, so a second purchase in the same run does not send the property again once it has
    // gone out.
    SetPayerUserProperty(false);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("ANALYTICS: InAppProductBought failed: ") + e.what());
  }
}

// ---- User properties ----

void CustomAnalyticsSender::SetControlsUserProperty(ControlScheme scheme, bool force) {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  // Skips a scheme that was already sent in this run; force sends it regardless, as the start-up
  // call does.
  if (!force && s.lastSentControlScheme == scheme) return;
  Info("SetControlsUserProperty: " + ToString(scheme));
  if (Quiet()) return;
  try {
    platform::AnalyticsService::Get().SetUserProperty(FirebaseConst::USER_PROPERTY__CONTROLS, ToString(scheme));
    // Remembered only after the service took the call. A throw or a quiet device leaves the old
    // value, so the next change notice tries again.
    s.lastSentControlScheme = scheme;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Failed to set controls user property: ") + e.what());
  }
}

void CustomAnalyticsSender::SetPayerUserProperty(bool force) {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  // The property only ever turns to "yes", so one successful send per run is enough unless the
  // caller forces another.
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
    // Forced, so each start sends the properties again even if the scheme has not changed.
    // GetActive is called directly here, so this call is not bound to leave the preferences
    // untouched as CurrentControlSchemeName is.
    SetControlsUserProperty(ControlSchemeRuntime::GetActive(), true);
    // The store client's answer reads the same purchase totals whether it exists or not.
    if (InAppPurchaseManager::BoughtAnything()) SetPayerUserProperty(true);
    SetForcedAdsUserProperty();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Failed to set Firebase startup user properties: ") + e.what());
  }
}

// Sends the two forced-ads properties from the current remote configuration. Does nothing until a
// RemoteConfigManager exists. MarkAnalyticsServiceReady subscribes it to later loads, so the
// values follow the configuration.
void CustomAnalyticsSender::SetForcedAdsUserProperty() {
  if (!engine::Runtime::HasCurrent() || !RemoteConfigManager::IsInstanceSet()) return;
  try {
    RemoteConfigManager& remote = RemoteConfigManager::Instance();
    const std::string value = remote.GetInterstitialForced() ? "on" : "off";
    Info("SetForcedAdsUserProperty: " + value);
    // Both values are read before either is sent, so a failing read leaves no half-updated pair at
    // the service.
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
  if (!engine::Runtime::HasCurrent() || State().launchCounted) return;
  // Set first, so a failure is not retried in this run.
  State().launchCounted = true;
  try {
    // Kept in the state because each onboarding event carries it. The launch has to be counted
    // before the queued steps are flushed, or they go out with the number from before the count.
    State().launchNo = GamePrefs::IncrementLong(GamePrefKey::ANALYTICS_LAUNCH_COUNT);
  } catch (const std::exception& e) {
    Warn("CountLaunch", e);
  }
}

// Opens the second gate of TryRunStartupDecisions and hooks up the remote configuration. It may be
// called again: the start-up work repeats without sending a step twice, and the subscription is
// guarded by its own flag.
void CustomAnalyticsSender::MarkAnalyticsServiceReady() {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  s.analyticsServiceReady = true;
  TryRunStartupDecisions();
  // Each later load of the remote configuration sets the forced-ads properties again.
  if (s.forcedAdsSubscribed) return;
  try {
    if (RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet()) {
      remote->ConfigurationLoaded.Add([] { SetForcedAdsUserProperty(); });
      // Set only when the manager existed and Add succeeded, so a call made too early leaves the
      // subscription to a later call.
      s.forcedAdsSubscribed = true;
    }
  } catch (const std::exception& e) {
    Warn("MarkAnalyticsServiceReady", e);
  }
}

// ---- Ads ----

bool CustomAnalyticsSender::IsAdOpen() {
  const MultiAdManager* ads = MultiAdManager::InstanceIfSet();
  return ads && ads->IsShowAdInProgress();
}

// Keeps what the later ad and background events need, since they are not given the network or
// start time themselves. The fields have to be filled before StoreAdOpenMarker, which copies them
// into the preferences.
void CustomAnalyticsSender::RecordAdShowStarted(const std::string& format, const std::string& network) {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  s.lastAdFormat = format;
  s.lastAdNetwork = network;
  s.lastAdPlacement = LastShowPlacement();
  s.lastAdShowStartedTime = RealNow();
  RecordAction(CustomEvent::LastAction::AD_SHOW_STARTED);
  StoreAdOpenMarker();
}

// Leaves a trace on disk that a show is open. If the process dies during the ad, ClearAdOpenMarker
// never runs and SendAdQuitIfDue finds the trace on the next start.
void CustomAnalyticsSender::StoreAdOpenMarker() {
  // Until the previous run's marker is consumed, a new one would overwrite its report.
  if (!CustomPlatformUtils::IsMobile() || !State().adQuitChecked) return;
  try {
    const RuntimeState& s = State();
    GamePrefs::SaveString(GamePrefKey::ANALYTICS_AD_OPEN_FORMAT, s.lastAdFormat);
    GamePrefs::SaveString(GamePrefKey::ANALYTICS_AD_OPEN_PLACEMENT, s.lastAdPlacement);
    GamePrefs::SaveString(GamePrefKey::ANALYTICS_AD_OPEN_NETWORK, s.lastAdNetwork);
    // -1 says that no game was loaded, and it is also the default when the value is read back.
    GamePrefs::SaveLong(GamePrefKey::ANALYTICS_AD_OPEN_LEVEL, GameData::IsInstanceSet() ? LoadedFloorNumber() : -1);
    // The time goes last: it alone says a marker is present.
    GamePrefs::SaveLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC, UtcSecondsNow());
    State().adOpenMarkerSet = true;
  } catch (const std::exception& e) {
    Warn("StoreAdOpenMarker", e);
  }
}

void CustomAnalyticsSender::ClearAdOpenMarker() {
  if (!engine::Runtime::HasCurrent() || !State().adOpenMarkerSet) return;
  // Cleared before the write: a failed write is reported by the next run, not retried now.
  State().adOpenMarkerSet = false;
  try {
    // Zero in the time is enough to remove the marker. The other fields stay stored but are not
    // read while the time is below 1.
    GamePrefs::SaveLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC, 0);
  } catch (const std::exception& e) {
    Warn("ClearAdOpenMarker", e);
  }
}

void CustomAnalyticsSender::SendAdClosed(const std::string& format, bool rewardGranted) {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  // A negative start time means that no show was recorded, and -1 is sent instead of a duration.
  // Otherwise whole seconds: started at 100.0 and closed at 131.8 gives 31.
  const std::int64_t openSec =
      s.lastAdShowStartedTime >= 0.0 ? static_cast<std::int64_t>(RealNow() - s.lastAdShowStartedTime) : -1;
  const std::string placement = LastShowPlacement();
  try {
    Info("SendAdClosed: format: " + format + " placement: " + placement + " open sec: " + std::to_string(openSec) +
         " reward: " + TrueFalse(rewardGranted));
    if (!Quiet()) {
      AnalyticsParameters parameters{Text(CustomEvent::PARAMETER__AD_FORMAT_QF, format),
                                     Text(CustomEvent::PARAMETER__AD_PLACEMENT, placement),
                                     Text(CustomEvent::PARAMETER__AD_NETWORK, s.lastAdNetwork),
                                     Int(CustomEvent::PARAMETER__AD_OPEN_SEC, openSec),
                                     Int(CustomEvent::PARAMETER__REWARD_GRANTED, rewardGranted ? 1 : 0),
                                     Text(CustomEvent::PARAMETER__CONTROL_SCHEME, CurrentControlSchemeName())};
      if (GameData::IsInstanceSet()) parameters.push_back(Int("level", LoadedFloorNumber()));
      Send(CustomEvent::QF_AD_CLOSED, parameters);
    }
  } catch (const std::exception& e) {
    Warn("SendAdClosed", e);
  }
  // The close is recorded even when the event failed.
  RecordAction(CustomEvent::LastAction::AD_CLOSED);
  // Both clocks again: the realtime stamp feeds the seconds since the last ad in
  // SendAppBackground, the UTC stamp goes into the stored exit context.
  s.lastAdClosedRealtime = RealNow();
  s.lastAdClosedUtc = UtcSecondsNow();
  ClearAdOpenMarker();
}

void CustomAnalyticsSender::SendAdQuitIfDue() {
  if (!engine::Runtime::HasCurrent() || State().adQuitChecked) return;
  // Set before the work, so the check runs once per run even if it fails. It also allows
  // StoreAdOpenMarker to write from now on.
  State().adQuitChecked = true;
  try {
    const std::int64_t openUtc = GamePrefs::LoadLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC, 0);
    if (openUtc < 1) return;
    const std::int64_t away = UtcSecondsNow() - openUtc;
    const std::string format = GamePrefs::LoadString(GamePrefKey::ANALYTICS_AD_OPEN_FORMAT, "");
    const std::string network = GamePrefs::LoadString(GamePrefKey::ANALYTICS_AD_OPEN_NETWORK, "");
    Info("SendAdQuitIfDue: format: " + format + " network: " + network + " away sec: " + std::to_string(away));
    // A negative span means the clock was set back, and one above MAX_AWAY_SECONDS is too old to
    // tell much. Neither is sent, but both fall through to the line that removes the marker.
    if (away >= 0 && away <= MAX_AWAY_SECONDS && !Quiet()) {
      Send(CustomEvent::QF_AD_QUIT,
           {Text(CustomEvent::PARAMETER__AD_FORMAT_QF, format),
            Text(CustomEvent::PARAMETER__AD_PLACEMENT, GamePrefs::LoadString(GamePrefKey::ANALYTICS_AD_OPEN_PLACEMENT, "")),
            Text(CustomEvent::PARAMETER__AD_NETWORK, network),
            Int("level", GamePrefs::LoadLong(GamePrefKey::ANALYTICS_AD_OPEN_LEVEL, -1)),
            Real(CustomEvent::PARAMETER__AWAY_MIN, OneDecimal(static_cast<double>(away) / 60.0))});
    }
    // Reached whether or not an event was sent. If reading or sending threw, it is skipped and the
    // marker remains for the next start.
    GamePrefs::SaveLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC, 0);
  } catch (const std::exception& e) {
    Warn("SendAdQuitIfDue", e);
  }
}

// ---- Focus, background and return ----

void CustomAnalyticsSender::StoreExitContext() {
  if (!engine::Runtime::HasCurrent() || !CustomPlatformUtils::IsMobile()) return;
  try {
    RuntimeState& s = State();
    const bool adOpen = IsAdOpen();
    // "none" replaces an empty action here, so the return event never carries blank text for a
    // missing action.
    GamePrefs::SaveString(GamePrefKey::ANALYTICS_EXIT_LAST_ACTION, s.lastAction.empty() ? "none" : s.lastAction);
    GamePrefs::SaveLong(GamePrefKey::ANALYTICS_EXIT_ACTION_UTC, s.lastActionUtcSeconds);
    GamePrefs::SaveLong(GamePrefKey::ANALYTICS_EXIT_BACKGROUND_UTC, UtcSecondsNow());
    GamePrefs::SaveLong(GamePrefKey::ANALYTICS_EXIT_AD_OPEN, adOpen ? 1 : 0);
    GamePrefs::SaveString(GamePrefKey::ANALYTICS_EXIT_LAST_AD_FORMAT, s.lastAdFormat);
    GamePrefs::SaveString(GamePrefKey::ANALYTICS_EXIT_LAST_AD_NETWORK, s.lastAdNetwork);
    GamePrefs::SaveLong(GamePrefKey::ANALYTICS_EXIT_AD_CLOSED_UTC, s.lastAdClosedUtc);
    // True if no pause event has gone out since the last resume, which means that so far only the
    // focus was lost. The order of pause and focus loss does not matter: SendAppBackground clears
    // this flag, and if it ran first the flag becomes false here.
    s.exitStoredWithoutPause = !s.backgroundSentSinceResume;
  } catch (const std::exception& e) {
    Warn("StoreExitContext", e);
  }
}

void CustomAnalyticsSender::OnFocusRegained() {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  // A focus loss that no pause followed (a system dialog) is no absence.
  if (!s.exitStoredWithoutPause || s.backgroundSentSinceResume) return;
  try {
    // Withdraws the stored context: with a background time of 0, SendReturnIfDue finds nothing to
    // report. After a real pause the guard above leaves the context alone for OnAppResumed.
    s.exitStoredWithoutPause = false;
    GamePrefs::SaveLong(GamePrefKey::ANALYTICS_EXIT_BACKGROUND_UTC, 0);
  } catch (const std::exception& e) {
    Warn("OnFocusRegained", e);
  }
}

// Reports one departure per pause, with the last action, the last ad and the running floor. It
// does not write the exit context; StoreExitContext has to be called for that.
void CustomAnalyticsSender::SendAppBackground() {
  if (!engine::Runtime::HasCurrent() || !CustomPlatformUtils::IsMobile()) return;
  RuntimeState& s = State();
  if (s.backgroundSentSinceResume) return;
  try {
    // Set at once, so repeated pause notices send one event until OnAppResumed clears the flag. It
    // also holds on a quiet device and after a failure.
    s.backgroundSentSinceResume = true;
    s.exitStoredWithoutPause = false;
    // One reading of the clock serves all spans below, so they refer to the same moment. With the
    // last action at 40.0 and now at 52.7, the event says 12 seconds.
    const double now = RealNow();
    s.backgroundAt = now;
    const bool adOpen = IsAdOpen();
    const std::int64_t secSinceAction =
        s.lastActionRealtime >= 0.0 ? static_cast<std::int64_t>(now - s.lastActionRealtime) : -1;
    Info("SendAppBackground: last action: " + s.lastAction + " sec: " + std::to_string(secSinceAction) +
         " ad open: " + TrueFalse(adOpen));
    if (Quiet()) return;
    const std::int64_t secSinceAd =
        s.lastAdClosedRealtime >= 0.0 ? static_cast<std::int64_t>(now - s.lastAdClosedRealtime) : -1;
    // Measured from the start of the session, which OnAppResumed moves after a long absence, and
    // not from the start of the process. 150 seconds are sent as 2 minutes.
    const float sessionMin = static_cast<float>(now - s.sessionStartRealtime) / 60.0f;
    AnalyticsParameters parameters{Text(CustomEvent::PARAMETER__LAST_ACTION, s.lastAction.empty() ? "none" : s.lastAction),
                                   Int(CustomEvent::PARAMETER__SEC_SINCE_ACTION, secSinceAction),
                                   Int(CustomEvent::PARAMETER__AD_OPEN, adOpen ? 1 : 0),
                                   Text(CustomEvent::PARAMETER__LAST_AD_FORMAT, s.lastAdFormat),
                                   Text(CustomEvent::PARAMETER__LAST_AD_PLACEMENT, s.lastAdPlacement),
                                   Text(CustomEvent::PARAMETER__LAST_AD_NETWORK, s.lastAdNetwork),
                                   Int(CustomEvent::PARAMETER__SEC_SINCE_AD, secSinceAd),
                                   Int(CustomEvent::PARAMETER__IN_DUNGEON, InDungeon() ? 1 : 0),
                                   Int(CustomEvent::PARAMETER__SESSION_MIN, static_cast<std::int64_t>(sessionMin)),
                                   Text(CustomEvent::PARAMETER__CONTROL_SCHEME, CurrentControlSchemeName())};
    if (GameData::IsInstanceSet()) parameters.push_back(Int("level", LoadedFloorNumber()));
    AddFloorParameters(parameters);
    Send(CustomEvent::QF_APP_BACKGROUND, parameters);
  } catch (const std::exception& e) {
    Warn("SendAppBackground", e);
  }
}

void CustomAnalyticsSender::OnAppResumed() {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  // Cleared first and in any case, so the next pause is reported even if the rest of this method
  // returns early.
  s.backgroundSentSinceResume = false;
  const double now = RealNow();
  // A long absence starts a new session, a short one continues the old. backgroundAt is 0 or less
  // until a pause was recorded, and then no span can be formed.
  if (s.backgroundAt > 0.0 && now - s.backgroundAt > NEW_SESSION_AWAY_SECONDS) s.sessionStartRealtime = now;
  // Before the service is ready the stored context waits for the start-up check (cold start).
  if (!s.analyticsServiceReady) return;
  // false marks a return to a process that was still alive. Both calls run on each resume; their
  // stored values keep them from reporting the same thing twice.
  SendReturnIfDue(false);
  CheckReturnD1();
}

void CustomAnalyticsSender::SendReturnIfDue(bool coldStart) {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    const std::int64_t bg = GamePrefs::LoadLong(GamePrefKey::ANALYTICS_EXIT_BACKGROUND_UTC, 0);
    // Zero means that no departure is stored: it was already reported, withdrawn by
    // OnFocusRegained, or never happened.
    if (bg < 1) return;
    const std::int64_t actionUtc = GamePrefs::LoadLong(GamePrefKey::ANALYTICS_EXIT_ACTION_UTC, 0);
    const std::string lastAction = GamePrefs::LoadString(GamePrefKey::ANALYTICS_EXIT_LAST_ACTION, "none");
    const std::int64_t adOpen = GamePrefs::LoadLong(GamePrefKey::ANALYTICS_EXIT_AD_OPEN, 0);
    const std::int64_t adClosedUtc = GamePrefs::LoadLong(GamePrefKey::ANALYTICS_EXIT_AD_CLOSED_UTC, 0);
    const std::int64_t away = UtcSecondsNow() - bg;
    if (away >= 0 && away <= MAX_AWAY_SECONDS) {
      Info("SendReturnIfDue: prev action: " + lastAction + " away sec: " + std::to_string(away) +
           " ad open: " + std::to_string(adOpen));
      // A quiet device skips the event but not the clean-up, so it does not carry old contexts
      // along.
      if (!Quiet()) {
        Send(CustomEvent::QF_RETURN,
             {Text(CustomEvent::PARAMETER__PREV_LAST_ACTION, lastAction),
              Int(CustomEvent::PARAMETER__PREV_AD_OPEN, adOpen != 0 ? 1 : 0),
              Int(CustomEvent::PARAMETER__PREV_SEC_SINCE_ACTION, actionUtc < 1 ? -1 : std::max<std::int64_t>(0, bg - actionUtc)),
              Real(CustomEvent::PARAMETER__AWAY_MIN, OneDecimal(static_cast<double>(away) / 60.0)),
              Text(CustomEvent::PARAMETER__LAST_AD_FORMAT, GamePrefs::LoadString(GamePrefKey::ANALYTICS_EXIT_LAST_AD_FORMAT, "")),
              Text(CustomEvent::PARAMETER__LAST_AD_NETWORK, GamePrefs::LoadString(GamePrefKey::ANALYTICS_EXIT_LAST_AD_NETWORK, "")),
              Int(CustomEvent::PARAMETER__PREV_SEC_SINCE_AD, adClosedUtc < 1 ? -1 : std::max<std::int64_t>(0, bg - adClosedUtc)),
              Int(CustomEvent::PARAMETER__COLD_START, coldStart ? 1 : 0)});
      }
    }
    // Consumes the context, so one departure gives at most one return event. A span out of range
    // is consumed too; if Send threw, the context stays for a later call.
    GamePrefs::SaveLong(GamePrefKey::ANALYTICS_EXIT_BACKGROUND_UTC, 0);
    GamePrefs::SaveLong(GamePrefKey::ANALYTICS_EXIT_ACTION_UTC, 0);
  } catch (const std::exception& e) {
    Warn("SendReturnIfDue", e);
  }
}

// ---- Onboarding, install decision and milestones ----

void CustomAnalyticsSender::SendOnboardingStep(const std::string& step) {
  if (!engine::Runtime::HasCurrent()) return;
  RecordAction(step);
  try {
    // Taken when the step happens and not when it is sent, so waiting in the queue does not make
    // the step look slower.
    const auto loadSec = static_cast<std::int64_t>(RealNow());
    RuntimeState& s = State();
    // Both gates must be open. Before the cloud restore settles, the stored levels and sent steps
    // may still change, and a step judged too early could be sent for an old player.
    if (s.cloudRestoreSettled && s.analyticsServiceReady) {
      ProcessOnboardingStep(step, loadSec);
    } else {
      s.pendingOnboardingSteps.push_back(step);
      s.pendingOnboardingLoadSec.push_back(loadSec);
    }
  } catch (const std::exception& e) {
    Warn("SendOnboardingStep", e);
  }
}

// Sends each step at most once per set of preferences, and only while no level has been finished.
// Steps come here directly from SendOnboardingStep or later from the queue.
void CustomAnalyticsSender::ProcessOnboardingStep(const std::string& step, std::int64_t loadSec) {
  // The funnel closes for good with the first finished level.
  if (GamePrefs::LoadLong(GamePrefKey::TOTAL_LEVELS_FINISHED, 0) > 0) return;
  const std::string sent = GamePrefs::LoadString(GamePrefKey::ANALYTICS_ONBOARDING_SENT, "|");
  // The bars on both sides make whole names match: with "|tut_10|" stored, "tut_1" is still new.
  // The list starts as "|", so adding "menu" gives "|menu|".
  if (sent.find("|" + step + "|") != std::string::npos) return;
  // Stored before sending: a refused send still counts the step as sent.
  GamePrefs::SaveString(GamePrefKey::ANALYTICS_ONBOARDING_SENT, sent + step + "|");
  LogOnboardingStep(step, loadSec);
}

void CustomAnalyticsSender::LogOnboardingStep(const std::string& step, std::int64_t loadSec) {
  Info("SendOnboardingStep: " + step + " sec since launch: " + std::to_string(loadSec));
  if (Quiet()) return;
  Send(CustomEvent::QF_ONBOARDING, {Text(CustomEvent::PARAMETER__STEP, step), Int(CustomEvent::PARAMETER__LOAD_SEC, loadSec),
                                    Int(CustomEvent::PARAMETER__LAUNCH_NO, State().launchNo)});
}

void CustomAnalyticsSender::FlushPendingOnboardingSteps() {
  RuntimeState& s = State();
  // The two lists run in parallel, one entry each per queued step, so they must be filled and
  // cleared together.
  for (std::size_t i = 0; i < s.pendingOnboardingSteps.size(); ++i)
    ProcessOnboardingStep(s.pendingOnboardingSteps[i], s.pendingOnboardingLoadSec[i]);
  // Reached only if no step threw. After a failure the queue stays, and a later pass skips the
  // steps that are already in the stored list.
  s.pendingOnboardingSteps.clear();
  s.pendingOnboardingLoadSec.clear();
}

void CustomAnalyticsSender::TryRunStartupDecisions() {
  const RuntimeState& s = State();
  // Each gate calls this method as it opens, and only the one that opens last gets past this line,
  // whichever that is.
  if (!s.cloudRestoreSettled || !s.analyticsServiceReady) return;
  try {
    FlushPendingOnboardingSteps();
  } catch (const std::exception& e) {
    Warn("FlushPendingOnboardingSteps", e);
  }
  // Runs even if the flush failed, because the install decision does not depend on the queued
  // steps.
  InitCampaignSignals();
}

// Decides once whether this is a new install and stores the answer under
// ANALYTICS_FIRST_LAUNCH_UTC: the current time for a new one, -1 for an old one. 0 means
// undecided. It must follow the cloud restore, since restored play time or levels show an old
// player.
void CustomAnalyticsSender::InitCampaignSignals() {
  try {
    if (GamePrefs::LoadLong(GamePrefKey::ANALYTICS_FIRST_LAUNCH_UTC, 0) == 0) {
      const bool tracked = static_cast<double>(GamePrefs::LoadLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 0)) <
                               NEW_INSTALL_MAX_PLAYED_SECONDS &&
                           GamePrefs::LoadLong(GamePrefKey::TOTAL_LEVELS_FINISHED, 0) == 0;
      GamePrefs::SaveLong(GamePrefKey::ANALYTICS_FIRST_LAUNCH_UTC, tracked ? UtcSecondsNow() : -1);
      Info(std::string("InitCampaignSignals: tracked install: ") + TrueFalse(tracked));
    }
  } catch (const std::exception& e) {
    Warn("InitCampaignSignals", e);
    // Nothing is known about the install time here, so the check below is left out. If the value
    // was not saved, the next pass decides again.
    return;
  }
  CheckReturnD1();
}

// Gives the hours since a tracked install. False for an undecided install (0), an untracked one
// (-1) and a clock that now stands before the install; only on true may the caller use the hours.
bool CustomAnalyticsSender::TryGetHoursSinceInstall(double& hours) {
  hours = -1.0;
  const std::int64_t first = GamePrefs::LoadLong(GamePrefKey::ANALYTICS_FIRST_LAUNCH_UTC, 0);
  if (first < 1) return false;
  hours = static_cast<double>(UtcSecondsNow() - first) / 3600.0;
  return hours >= 0.0;
}

void CustomAnalyticsSender::CheckReturnD1() {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    if (GamePrefs::LoadBool(GamePrefKey::ANALYTICS_RETURN_D1_DONE, false)) return;
    double hours = -1.0;
    // Too early leaves the done flag unset, so a later resume or start checks again.
    if (!TryGetHoursSinceInstall(hours) || hours < 24.0) return;
    // Stored before the upper limit is tested, so a missed window closes the question as well.
    // With 30 hours the event is sent; with 50 it is not, and neither is tried again.
    GamePrefs::SaveBool(GamePrefKey::ANALYTICS_RETURN_D1_DONE, true);
    if (hours >= 48.0) return;  // the window was missed
    Info("SendReturnD1: hours: " + NumberText(hours));
    if (Quiet()) return;
    Send(CustomEvent::QF_RETURN_D1, {Real(CustomEvent::PARAMETER__HOURS_SINCE_INSTALL, OneDecimal(hours))});
  } catch (const std::exception& e) {
    Warn("CheckReturnD1", e);
  }
}

// Sends the hours from install to the first defeat of the MINES_2 boss, once. Other floors and
// locations are turned away before the preferences are read.
void CustomAnalyticsSender::SendFirstBossIfDue(DungeonFloor floor, CustomLocation location) {
  if (!engine::Runtime::HasCurrent() || floor != DungeonFloor::MINES_2 || location != CustomLocation::DUNGEON_BOSS)
    return;
  try {
    if (GamePrefs::LoadBool(GamePrefKey::ANALYTICS_FIRST_BOSS_DONE, false)) return;
    double hours = -1.0;
    // Returns without setting the flag, so an untracked install is simply asked again on the next
    // call.
    if (!TryGetHoursSinceInstall(hours)) return;
    GamePrefs::SaveBool(GamePrefKey::ANALYTICS_FIRST_BOSS_DONE, true);
    Info("SendFirstBoss: hours: " + NumberText(hours));
    if (Quiet()) return;
    Send(CustomEvent::QF_FIRST_BOSS, {Real(CustomEvent::PARAMETER__HOURS_SINCE_INSTALL, OneDecimal(hours)),
                                      Text(CustomEvent::PARAMETER__CONTROL_SCHEME, CurrentControlSchemeName())});
  } catch (const std::exception& e) {
    Warn("SendFirstBossIfDue", e);
  }
}

// Builds the step name from the enumerator in lower case: TUTORIAL__X becomes "tut_x" and any
// other Y becomes "tip_y". Renaming an enumerator therefore changes the names in the reports.
std::string CustomAnalyticsSender::TipStepName(std::int32_t id) {
  std::string name = ToString(static_cast<TipId>(id));
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  constexpr std::string_view kTutorial = "tutorial__";
  if (name.starts_with(kTutorial)) return "tut_" + name.substr(kTutorial.size());
  return "tip_" + name;
}

void CustomAnalyticsSender::SendTutorialStep(std::int32_t id, bool done) {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    const std::string step = TipStepName(id);
    // Only showing a tip counts as the last action; finishing it leaves the earlier action in
    // place.
    if (!done) RecordAction(step);
    if (Quiet()) return;
    AnalyticsParameters parameters{Text(CustomEvent::PARAMETER__STEP, step),
                                   Text(CustomEvent::PARAMETER__STATE, done ? "done" : "shown"),
                                   Text(CustomEvent::PARAMETER__CONTROL_SCHEME, CurrentControlSchemeName())};
    AddFloorParameters(parameters);
    Send(CustomEvent::QF_TUTORIAL_STEP, parameters);
  } catch (const std::exception& e) {
    Warn("SendTutorialStep", e);
  }
}

void CustomAnalyticsSender::SendLevelAbandon(const std::string& reason, bool endsFloor) {
  // Needs a counted floor and a dungeon. In the city, or after the floor was completed or lost,
  // leaving is no abandon.
  if (!engine::Runtime::HasCurrent() || !State().floorActive || !InDungeon()) return;
  try {
    RuntimeState& s = State();
    Info("SendLevelAbandon: " + reason + " floor sec: " + NumberText(s.floorActiveSec) +
         " deaths: " + std::to_string(s.floorDeaths));
    RecordAction(CustomEvent::LastAction::LEVEL_ABANDON);
    if (!Quiet()) {
      AnalyticsParameters parameters{Int("level", static_cast<std::int64_t>(CurrentFloor())),
                                     Text(CustomEvent::PARAMETER__REASON, reason),
                                     Text(CustomEvent::PARAMETER__DIFFICULTY, LoadedDifficultyName()),
                                     Text(CustomEvent::PARAMETER__CONTROL_SCHEME, CurrentControlSchemeName())};
      AddFloorParameters(parameters);
      Send(CustomEvent::QF_LEVEL_ABANDON, parameters);
    }
    // With endsFloor false the floor stays open, for instance when play may go on, and its
    // counters keep running. The flag is cleared after the counters were read above.
    if (endsFloor) s.floorActive = false;
  } catch (const std::exception& e) {
    Warn("SendLevelAbandon", e);
  }
}

// ---- The scene component ----

void CustomAnalyticsSender::Awake() {
  // The component also works on an object without a button: later uses test the reference before
  // they touch it.
  button = engine::Ref<engine::ui::Button>(sceneObject().GetComponent<engine::ui::Button>());
  Trigger(CustomEventType::AWAKE);
}

void CustomAnalyticsSender::OnEnable() {
  Trigger(CustomEventType::ENABLE);
  // The flag keeps a second enable from adding a second handler, which would send each click
  // twice.
  if (engine::ui::Button* b = button.Get(); b && !clickSubscribed_) {
    clickToken_ = b->onClick.Add([this] { Trigger(CustomEventType::BUTTON_CLICK); }, this);
    clickSubscribed_ = true;
  }
}

// Takes the click handler away again, so a disabled component sends nothing on a click. The
// handler holds this, so it should not stay on a button that outlives the component.
void CustomAnalyticsSender::OnDisable() {
  Trigger(CustomEventType::DISABLE);
  if (engine::ui::Button* b = button.Get(); b && clickSubscribed_) b->onClick.Remove(clickToken_);
  // Cleared even if the button is already gone, so that the next OnEnable subscribes afresh.
  clickSubscribed_ = false;
}

void CustomAnalyticsSender::Trigger(CustomEventType type) {
  // Each life-cycle method reports its own type, and only the configured one gets through. A
  // component therefore sends for one kind of trigger.
  if (type != triggerBy || !engine::Runtime::HasCurrent() || Quiet()) return;
  engine::Log::Info("Sending custom event: " + customEventName + " called by " + ToString(type));
  // The optional parameter is dropped when its name is empty or only blanks. The trimmed text
  // serves this test alone; the name is sent as it was entered.
  if (engine::Text::Trim(paramFirstName).empty()) {
    Send(customEventName);
  } else {
    Send(customEventName, {Text(paramFirstName.c_str(), paramFirstValue)});
  }
}

}  // namespace game

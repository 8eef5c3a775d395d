/*
 * Decides when the two timed gem slots of the shop pay out, pays them and keeps their countdown
 * labels current. Both copy their times from GamePrefs into fields, with -1 for not set, so the
 * fields have to be loaded before CanBuy gives a useful answer. For the daily gems, Update draws
 * the label, and drawing the countdown can itself deliver gems. For the ad slot, Update first
 * closes a finished period, CanBuy opens the claim, and Buy pays it and records time and count.
 * Deliveries, claims and resets end by asking for a cloud upload.
 */
#include "online/monetization/CustomDailyGemsProduct.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "online/services/RemoteConfigManager.h"
#include "session/ApplicationManager.h"
#include "session/GameData.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

namespace {

std::int64_t NowTicks() { return engine::DateTime::UtcNow().Ticks(); }
std::int64_t TicksToMs(std::int64_t ticks) { return ticks / engine::TimeSpan::TicksPerMillisecond; }
// Milliseconds since a stored time, held at the ends of the range for times from elsewhere.
std::int64_t MsSince(std::int64_t ticks) {
  std::int64_t elapsed = 0;
  // Now is positive, so the subtraction can overflow only for a far negative stored time, which
  // then counts as the longest possible wait. The plain -1 of an unset time does not overflow: it
  // gives an elapsed time of some two thousand years.
  if (__builtin_sub_overflow(NowTicks(), ticks, &elapsed)) elapsed = ticks < 0 ? INT64_MAX : INT64_MIN;
  return TicksToMs(elapsed);
}
// A stored time as a local date; stored times come back from other devices too, so one outside
// the calendar is held at its ends instead of raising.
engine::DateTime LocalDate(std::int64_t utcTicks) {
  // The unset value -1 is clamped to 0 here, so it becomes the first date of the calendar. Callers
  // that must tell unset from old have to test the ticks, not the date.
  const std::int64_t ticks = std::clamp<std::int64_t>(utcTicks, 0, engine::DateTime::MaxTicks);
  return engine::DateTime(ticks, engine::DateTimeKind::Utc).ToLocalTime();
}
int LocalDayOfYear(std::int64_t utcTicks) { return LocalDate(utcTicks).DayOfYear(); }
// Start of tomorrow in local time. It is a fixed moment once stored, so SecondsUntil turns
// negative when the day changes and the holder has to fetch a new one.
engine::DateTime NextLocalMidnight() { return engine::DateTime::Today().AddDays(1); }
double SecondsUntil(const engine::DateTime& localDate) { return (localDate - engine::DateTime::Now()).TotalSeconds(); }

void RequestUpload(const char* reason) {
  if (CloudSaveManager::IsInstanceSet()) CloudSaveManager::Instance().SaveSharedDataToCloud(reason);
}

std::string Colored(const char* color, const std::string& text, const char* size) {
  return std::string("<color=#") + color + "><size=" + size + ">" + text + "</size></color>";
}

void SetWatchAdMarker(bool shown) {
  GuiManager* gui = GuiManager::InstanceIfSet();
  UISwitchMenu* tabs = gui ? gui->characterTabs.Get() : nullptr;
  // The screen, the tabs and the marker may each be absent, in which case nothing is switched.
  if (engine::SceneObject* marker = tabs ? tabs->gemWatchAdImportant.Get() : nullptr) marker->SetActive(shown);
}

// The change counter of the watch-ad count: -1 (never changed) becomes 1.
std::int64_t Advanced(std::int64_t counter) { return counter == -1 ? 1 : counter + 1; }

}  // namespace

// ---- Daily gems ----

CustomDailyGemsProduct::CustomDailyGemsProduct()
    : msToRebuy(static_cast<std::int64_t>(RPGConst::GEM_DAILY_NUMBER_OF_DAYS) * kMsPerDay) {
  productName = InAppPurchaseManager::kDailyGemsProduct;
  // Gems per delivery, not for the whole offer; the message, the payout and the description take
  // it from here.
  gemCount = 100;
}

void CustomDailyGemsProduct::EnablingRefresh() {
  CustomProduct::EnablingRefresh();
  if (!unitWords.loaded) unitWords.Load();
  ReloadStoredTimes();
}

// GamePrefs holds the record and these fields are a copy. A missing key reads as -1, which the
// tests for below 0 and for at least 1 both take as not set. The midnight is renewed as well,
// which restarts the countdown after a delivery.
void CustomDailyGemsProduct::ReloadStoredTimes() {
  firstBuyLocalTime = GamePrefs::LoadLong(GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_LOCAL_TIME, -1);
  firstBuyNetworkTime = GamePrefs::LoadLong(GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_NETWORK_TIME, -1);
  lastReceivedLocalTime = GamePrefs::LoadLong(GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_LOCAL_TIME, -1);
  lastReceivedNetworkTime = GamePrefs::LoadLong(GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_NETWORK_TIME, -1);
  dayOfYearLastReceived = GamePrefs::LoadLong(GamePrefKey::MONETIZATION_DAILY_GEMS_DAY_OF_YEAR_LAST_RECEIVED, -1);
  todayMidnight = NextLocalMidnight();
}

std::int64_t CustomDailyGemsProduct::RemainingMs() const {
  // Falls to 0 and below once the period has passed. With an unset start the elapsed time is huge
  // and the result far below 0, so IsOwned tests the start separately.
  return msToRebuy - MsSince(OfferStart());
}

bool CustomDailyGemsProduct::CanBuy() {
  if (!CustomConstants::ENABLE_INAPPS) return false;
  // A period of 0 is tested first, which keeps the offer open whatever start is stored. Otherwise
  // it opens when there was no purchase or the period has run out.
  return msToRebuy == 0 || OfferStart() < 0 || RemainingMs() <= 0;
}

bool CustomDailyGemsProduct::IsOwned() { return OfferStart() >= 0 && RemainingMs() > 0; }

std::int32_t CustomDailyGemsProduct::GetRemainingDaysTillTheEnd() {
  // Integer division drops the started day: 129,600,000 ms, a day and a half, gives 1, and
  // anything under a full day gives 0. GetRemainingTimeTillTheEnd then leaves out its suffix.
  return static_cast<std::int32_t>(RemainingMs() / 1000 / 86400);
}

std::string CustomDailyGemsProduct::GetRemainingTimeTillTheEnd() {
  const std::int32_t days = GetRemainingDaysTillTheEnd();
  return days >= 1 ? " (" + std::to_string(days) + unitWords.days + ")" : std::string();
}

// Besides building the text this delivers the gems when the countdown runs out while the slot is
// being updated. Calling it therefore can change the gem balance and the stored times.
std::string CustomDailyGemsProduct::GetRemainingTimeToBuy() {
  double seconds;
  if (useMsToRewardAgain) {
    const std::int64_t last = firstBuyNetworkTime >= 1 ? lastReceivedNetworkTime : lastReceivedLocalTime;
    seconds = (static_cast<double>(msToRewardAgain) - static_cast<double>(MsSince(last))) / 1000.0;
  } else {
    seconds = SecondsUntil(todayMidnight);
  }
  // The stored times were loaded earlier, so they are not read again here. The flag stops a second
  // delivery while the countdown is still below 0; it is cleared once a new countdown is running.
  if (seconds < 0 && !gemsTodayAlreadyAwarded) ReceiveDailyGems(false);
  if (seconds > 0) gemsTodayAlreadyAwarded = false;
  return unitWords.Format(seconds) + GetRemainingTimeTillTheEnd();
}

void CustomDailyGemsProduct::RefreshWatchCount() {
  if (CanBuy()) {
    // CanBuy comes first because buyable and owned exclude each other. With in-app purchases off
    // and no running offer neither branch applies, and the label keeps its text.
    SetText(price, GetLocalizedPrice());
  } else if (IsOwned()) {
    SetText(price, Colored("008000ff", TomeLocalization::GetTranslationText("inapp__product__price__owned") + "\n" +
                                           GetRemainingTimeToBuy(),
                           "100%"));
  }
}

bool CustomDailyGemsProduct::ShouldAwardDailyGems(bool reloadStoreTimes) {
  if (reloadStoreTimes) ReloadStoredTimes();
  // Network times are used only when both are stored. Otherwise both come from the local pair, so
  // the purchase and the last delivery are taken from the same kind of record.
  const bool network = firstBuyNetworkTime >= 1 && lastReceivedNetworkTime >= 1;
  const std::int64_t firstBuy = network ? firstBuyNetworkTime : firstBuyLocalTime;
  const std::int64_t lastReceived = network ? lastReceivedNetworkTime : lastReceivedLocalTime;
  if (firstBuy < 0 || lastReceived < 0) {
    engine::Log::Info("Last buy or received time not found. Skipping check of award of daily gems.");
    return false;
  }
  const std::int64_t now = NowTicks();
  // The end of the period is exclusive: at exactly first purchase plus msToRebuy nothing more is
  // delivered.
  if (TicksToMs(now) >= TicksToMs(firstBuy) + msToRebuy) return false;
  if (now < lastReceived) {
    engine::Log::Warning("Daily gems not delivered: the clock stands before the last delivery (" +
                         std::to_string(lastReceived) + ", now " + std::to_string(now) + ").");
    return false;
  }
  // With an interval set, the calendar plays no part: at 86,400,000 ms a delivery at 18:00 is
  // followed by one at 18:00 the next day, not at midnight.
  if (useMsToRewardAgain) return TicksToMs(now - lastReceived) >= msToRewardAgain;
  // Days are compared for being different, not for being later, so the turn of the year works:
  // last received on day 365 and now day 1 is due. An unset day refuses.
  return dayOfYearLastReceived != -1 && dayOfYearLastReceived != engine::DateTime::Now().DayOfYear();
}

// Checks, pays, then stores the moment of delivery. That stored moment is what makes the next
// ShouldAwardDailyGems refuse, so a new way out between payout and saving would allow the same day
// to be paid twice.
void CustomDailyGemsProduct::ReceiveDailyGems(bool reloadStoreTimes) {
  if (!ShouldAwardDailyGems(reloadStoreTimes)) return;
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    gui->ShowImportantMessage("inapp__product03__daily_receive", GuiManager::Duration::LONG,
                              GuiManager::Priority::HIGH, {gemCount});
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet())
    store->AddGems(gemCount, true, GemPurpose::DAILY);
  gemsTodayAlreadyAwarded = true;
  std::int64_t delivered;
  int dayOfYear;
  try {
    delivered = CustomUtils::DateTimeUTCCurrentFromNetwork().Ticks();
    // The day is derived from the same moment that is saved as the delivery time, converted to
    // local time because ShouldAwardDailyGems compares it with the local day.
    dayOfYear = LocalDayOfYear(delivered);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Exception in getting network time in receive daily gems. ") + e.what());
    delivered = NowTicks();
    dayOfYear = engine::DateTime::Now().DayOfYear();
  }
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_LOCAL_TIME, delivered);
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_NETWORK_TIME, delivered);
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_DAILY_GEMS_DAY_OF_YEAR_LAST_RECEIVED, dayOfYear);
  // Brings the fields in line with what was just saved; the countdown calls this method without
  // reloading and would otherwise judge by the old delivery.
  ReloadStoredTimes();
  RequestUpload("RECEIVED_DAILY_GEMS");
  // With fewer than two full days left no reminder is scheduled, as a further delivery might fall
  // outside the offer by the time it appears. At the default delay of one day, 2 days left still
  // leaves a day after the reminder.
  if (GetRemainingDaysTillTheEnd() >= 2)
    CustomUtils::ScheduleAndCancelPreviouslyScheduledNotification(
        "notification__daily_gems__title", "notification__daily_gems__description", msToRewardAgain, "", "",
        GamePrefKey::NOTIFICATION_DAILY_GEMS_ID);
}

void CustomDailyGemsProduct::Reset() {
  for (const char* key :
       {GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_LOCAL_TIME, GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_NETWORK_TIME,
        GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_LOCAL_TIME,
        GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_NETWORK_TIME,
        GamePrefKey::MONETIZATION_DAILY_GEMS_DAY_OF_YEAR_LAST_RECEIVED})
    if (GamePrefs::HasKey(key)) GamePrefs::SaveLong(key, -1);
  if (GamePrefs::HasKey(GamePrefKey::BOOSTER_DIALOG_OFFERED)) GamePrefs::SaveBool(GamePrefKey::BOOSTER_DIALOG_OFFERED, false);
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) store->boosterRefreshCacheRequired = true;
  // The label refresh below reads the fields and not GamePrefs, so they have to be cleared too. A
  // start of -1 makes CanBuy see no purchase.
  firstBuyLocalTime = firstBuyNetworkTime = lastReceivedLocalTime = lastReceivedNetworkTime = -1;
  dayOfYearLastReceived = -1;
  RefreshWatchCount();
  RequestUpload("DAILY_GEMS_RESET");
}

std::string CustomDailyGemsProduct::GetSelectedButtonText() {
  return CanBuy() ? CustomProduct::GetSelectedButtonText()
                  : TomeLocalization::GetTranslationText("inapp__product__price__owned");
}

std::string CustomDailyGemsProduct::GetDescription() {
  // With 100 gems per delivery the second value is 3000.
  return TomeLocalization::GetTranslationText(descriptionKey, {gemCount, 30 * gemCount, GetLocalizedPrice()});
}

// ---- Gems for a rewarded ad ----

CustomWatchAdProduct::CustomWatchAdProduct() : msToRebuy(RPGConst::DEFAULT_GEM_DAILY_WATCH_AD_REPEAT_TIMER) {}

void CustomWatchAdProduct::Awake() {
  if (!CustomConstants::ENABLE_ADS || !RemoteConfigManager::IsInstanceSet()) return;
  RemoteConfigManager& remote = RemoteConfigManager::Instance();
  // Without ads or remote settings the method has already returned, and the limit of 4 and the
  // default cool-down stay in force.
  maxWatchLimit = CustomUtils::VersionWithInapps() ? remote.GetWatchAdGemRepeaCount()
                                                   : remote.GetWatchAdGemRepeaCountOpenBeta();
  msToRebuy = remote.GetWatchAdGemRepeatTimerMs();
}

// The general refresh runs first because it writes its own title and price, which
// RefreshWatchCount then replaces. Count, times and midnight must be loaded before that call,
// since its CanBuy and countdown depend on them.
void CustomWatchAdProduct::EnablingRefresh() {
  CustomProduct::EnablingRefresh();
  debugEnabled = GamePrefs::LoadBool(GamePrefKey::DEBUG_LOGGING, CustomConstants::DEFAULT_LOGGING);
  if (!unitWords.loaded) unitWords.Load();
  currentWatchCount = GamePrefs::LoadInt(GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT, 0);
  currentWatchCountIncrementCheck = GamePrefs::LoadLong(GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_INCREMENT_CHECK, -1);
  lastBoughtLocalTime = GamePrefs::LoadLong(GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_LOCAL_TIME, -1);
  lastBoughtNetworkTime = GamePrefs::LoadLong(GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_NETWORK_TIME, -1);
  lastBoughtLocalDate = LocalDate(lastBoughtLocalTime);
  lastBoughtNetworkDate = LocalDate(lastBoughtNetworkTime);
  todayMidnight = NextLocalMidnight();
  RefreshOwnsPremiumProduct();
  RefreshWatchCount();
  SetWatchAdMarker(CanBuy());
}

void CustomWatchAdProduct::RefreshOwnsPremiumProduct() {
  InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet();
  // Without a store the player counts as not owning the product, so the slot behaves as for a
  // viewer of ads.
  const bool owned = store && store->IsNoAdsOwned();
  if (owned != hasNoAdsBought) {
    hasNoAdsBought = owned;
    RefreshWatchCount();
  }
  Show(rybbon, !hasNoAdsBought);
}

bool CustomWatchAdProduct::ClockWentBack() {
  const std::int64_t base = ClaimBase();
  // Without a recorded claim there is nothing to compare with. Once the clock has caught up, the
  // log flag is released so that a later step back is reported again.
  if (base < 1 || NowTicks() >= base) {
    clockBackLogged_ = false;
    return false;
  }
  if (!clockBackLogged_) {
    clockBackLogged_ = true;
    engine::Log::Warning("Watch-ad gems refused: the clock stands before the last claim (" + std::to_string(base) +
                         ", now " + std::to_string(NowTicks()) + ").");
  }
  return true;
}

// Unset claim times make the elapsed time huge, so the result is far below 0 and the claim is
// open.
double CustomWatchAdProduct::RemainingSeconds() const {
  const double elapsedMs = static_cast<double>(MsSince(ClaimBase()));
  if (useMsToRebuyAfterLimit) {
    // After the last claim of the period the longer wait applies; before that the ordinary
    // cool-down.
    const std::int64_t wait = IsWatchCountLimitReached() ? msToRebuyAfterLimit : msToRebuy;
    return (static_cast<double>(wait) - elapsedMs) / 1000.0;
  }
  const double e = (static_cast<double>(msToRebuy) - elapsedMs) / 1000.0;
  const double d = SecondsUntil(todayMidnight);
  // A running cool-down is cut short by midnight: with 7200 s of cool-down and 1800 s to midnight
  // the answer is 1800. A cool-down that is over gives its negative value, whatever the time to
  // midnight, since that is what opens the claim.
  return (d > 0 && e >= 0 && e != 0 && d < e) ? d : e;
}

bool CustomWatchAdProduct::CanBuy() {
  if (ApplicationManager::State().isPreLaunchReportDevice) return false;
  // The limit is tested before the shortcut for a zero cool-down, so it holds even when claims
  // need no wait between them.
  if (IsWatchCountLimitReached()) return false;
  if (msToRebuy == 0 || lastBoughtLocalTime < 1) return true;
  if (ClockWentBack()) return false;
  // At exactly 0 the claim is still closed.
  return RemainingSeconds() < 0;
}

bool CustomWatchAdProduct::InitAndCheckCanBuy() {
  sceneObject().SetActive(true);
  EnablingRefresh();
  // Update has to run before the question is asked: a count left at its limit from an earlier day
  // would make CanBuy refuse until the period is reset.
  Update();
  return CanBuy();
}

std::string CustomWatchAdProduct::GetRemainingTimeToBuy() {
  double seconds = RemainingSeconds();
  // At the limit the cool-down may be long over while the slot stays closed, so the time shown is
  // the one to midnight, when the count can start again.
  if (!useMsToRebuyAfterLimit && IsWatchCountLimitReached()) seconds = SecondsUntil(todayMidnight);
  return unitWords.Format(seconds);
}

void CustomWatchAdProduct::Update() {
  if (engine::DateTime::Today().AddDays(1).DayOfYear() != todayMidnight.DayOfYear()) {
    todayMidnight = NextLocalMidnight();
    engine::Log::Info("DateTime changed, changing midnight: " + todayMidnight.ToString());
  }
  // A count without any claim time belongs to no period and could not run out by the tests below,
  // so it is cleared at once.
  if (lastBoughtLocalTime == -1 && lastBoughtNetworkTime == -1 && currentWatchCount != 0) {
    ResetWatchCount();
    return;
  }
  // The clock test guards the reset: a clock set to the day before would also show a different day
  // of the year and would clear the count.
  if (currentWatchCount > 0 && !ClockWentBack()) {
    const std::int64_t base = ClaimBase();
    // By calendar, a claim at 23:50 on day 200 ends its period ten minutes later on day 201. By
    // interval, the full wait since the last claim has to pass.
    const bool newPeriod = useMsToRebuyAfterLimit ? MsSince(base) > msToRebuyAfterLimit
                                                  : LocalDayOfYear(base) != engine::DateTime::Now().DayOfYear();
    if (newPeriod) {
      ResetWatchCount();
      return;
    }
  }
  RefreshWatchCount();
}

void CustomWatchAdProduct::ResetWatchCount() {
  // Offline the count stays as it is, and a reached limit goes on refusing. Update comes back here
  // until a connection is found.
  if (CustomUtils::IsOnline()) {
    currentWatchCount = 0;
    GamePrefs::SaveInt(GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT, 0);
    IncrementWatchCountCheck();
    RefreshWatchCount();
    RequestUpload("RESET_WATCH_AD_COUNT");
    return;
  }
  RefreshWatchCount();
}

void CustomWatchAdProduct::IncrementWatchCountCheck() {
  // The counter rises even when the watch count falls back to 0, so it tells that a change took
  // place where the count alone would look smaller.
  currentWatchCountIncrementCheck = Advanced(currentWatchCountIncrementCheck);
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_INCREMENT_CHECK, currentWatchCountIncrementCheck);
}

void CustomWatchAdProduct::RefreshWatchCount() {
  const std::int32_t left = maxWatchLimit - currentWatchCount;
  std::int32_t shownCount;
  std::int32_t titleGems;
  // An owner claims the rest at once. With a limit of 4, one claim made and 5 gems each, the owner
  // sees 15 gems and 1x, others 5 gems and 3x. At the limit the owner's title shows the full 20
  // gems.
  if (hasNoAdsBought) {
    titleGems = left > 0 ? left * gemCount : maxWatchLimit * gemCount;
    shownCount = left > 0 ? 1 : left;
  } else {
    titleGems = gemCount;
    shownCount = left;
  }
  SetText(productTitle, TomeLocalization::GetTranslationText(titleKey, {titleGems, 30 * gemCount, FieldText(price)}));
  const std::string count = " (" + std::to_string(shownCount) + "x)";
  if (CanBuy()) {
    SetText(price, TomeLocalization::GetTranslationText("inapp__product__price__free") + count);
  } else {
    // At the limit the shown count is 0 or less, and the label is the bare countdown.
    SetText(price, Colored("AB4949FF", GetRemainingTimeToBuy(), "120%") + (shownCount > 0 ? count : ""));
  }
}

void CustomWatchAdProduct::Buy() {
  // Only the clock is tested here. Limit and cool-down are judged by CanBuy, which has to be asked
  // beforehand.
  if (ClockWentBack()) return;
  InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet();
  // Ownership is read afresh because it decides both the amount here and how far
  // IncreaseWatchCount moves the count; the two must agree. The amount is worked out before the
  // count rises, for then nothing would be left.
  hasNoAdsBought = store && store->IsNoAdsOwned();
  const std::int32_t amount = hasNoAdsBought ? gemCount * (maxWatchLimit - currentWatchCount) : gemCount;
  lastGemCount = amount;
  if (store) store->AddGems(amount, true, hasNoAdsBought ? GemPurpose::NO_AD : GemPurpose::WATCH_AD);
  FinishBuyAfterSteps();
}

void CustomWatchAdProduct::FinishBuyAfterSteps() {
  lastBoughtLocalTime = NowTicks();
  // Clears the stored network time first. If the request below fails, the reload at the end finds
  // -1 and ClaimBase falls back to the device time of this claim instead of the network time of an
  // earlier one.
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_NETWORK_TIME, -1);
  try {
    const std::int64_t network = CustomUtils::DateTimeUTCCurrentFromNetwork().Ticks();
    lastBoughtLocalTime = lastBoughtNetworkTime = network;
    GamePrefs::SaveLong(GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_NETWORK_TIME, network);
    lastBoughtNetworkDate = LocalDate(network);
    if (debugEnabled) engine::Log::Info("BUY NETWORK TIME: " + lastBoughtNetworkDate.ToString());
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Exception in getting network time. ") + e.what());
  }
  // Saved after the attempt, so it holds the network time on success and the device time on
  // failure.
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_LOCAL_TIME, lastBoughtLocalTime);
  lastBoughtLocalDate = LocalDate(lastBoughtLocalTime);
  IncreaseWatchCount();
  todayMidnight = NextLocalMidnight();
  if (IsWatchCountLimitReached())
    CustomUtils::ScheduleLocalDelayedNotification("notification__watch_ad_gems__title",
                                                  "notification__watch_ad_gems__description",
                                                  useMsToRebuyAfterLimit ? msToRebuyAfterLimit
                                                                         : CustomDailyGemsProduct::kMsPerDay);
  if (GameData::IsInstanceSet()) GameData::Instance().dontShowGemWatchAdImportant = false;
  RequestUpload("WATCH_AD_PRODUCT_FINISHED");
  // Reloads the fields from what was just saved, then redraws labels and marker; the slot is
  // selected after that, with its new state.
  EnablingRefresh();
  Select();
}

void CustomWatchAdProduct::IncreaseWatchCount() {
  // A claim on a full count starts a new round from 0, which counts as a change of its own.
  if (IsWatchCountLimitReached()) {
    currentWatchCount = 0;
    currentWatchCountIncrementCheck = Advanced(currentWatchCountIncrementCheck);
  }
  if (!hasNoAdsBought) {
    ++currentWatchCount;
    currentWatchCountIncrementCheck = Advanced(currentWatchCountIncrementCheck);
  } else {
    // An owner's claim uses up the remaining places, and the counter moves once for each: count 1
    // and counter 5 with a limit of 4 become count 4 and counter 8.
    for (; currentWatchCount < maxWatchLimit; ++currentWatchCount)
      currentWatchCountIncrementCheck = Advanced(currentWatchCountIncrementCheck);
  }
  GamePrefs::SaveInt(GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT, currentWatchCount);
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_INCREMENT_CHECK, currentWatchCountIncrementCheck);
  RefreshWatchCount();
}

void CustomWatchAdProduct::Reset() {
  lastBoughtLocalTime = lastBoughtNetworkTime = -1;
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_LOCAL_TIME, -1);
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_NETWORK_TIME, -1);
  currentWatchCount = 0;
  GamePrefs::SaveInt(GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT, 0);
  IncrementWatchCountCheck();
  lastGemCount = 0;
  RefreshWatchCount();
  RequestUpload("WATCH_AD_RESET");
}

std::string CustomWatchAdProduct::GetDescription() {
  if (hasNoAdsBought) {
    Show(rybbon, false);
    const std::int32_t left = maxWatchLimit - currentWatchCount;
    // With nothing left to claim the text names the gems of a full period instead of 0.
    const std::int32_t gems = left > 0 ? left * gemCount : maxWatchLimit * gemCount;
    return TomeLocalization::GetTranslationText("inapp__product02__alternate_description",
                                                {gems, 30 * gemCount, FieldText(price)});
  }
  return TomeLocalization::GetTranslationText(descriptionKey, {gemCount, maxWatchLimit});
}

std::string CustomWatchAdProduct::RewardText(std::int32_t gems) {
  return TomeLocalization::GetTranslationText("main__tabs__inapp__ad_connection_dialog__reward_gems", {gems});
}

// Uses the amount kept by Buy; the count has been raised since, so the amount can no longer be
// worked out from it.
std::string CustomWatchAdProduct::SuccessText() { return RewardText(lastGemCount); }

std::string CustomWatchAdProduct::GetSelectedButtonText() {
  if (!CanBuy()) return "<size=150%>" + GetRemainingTimeToBuy() + "</size>";
  const std::int32_t left = maxWatchLimit - currentWatchCount;
  // Past the CanBuy test the limit is not reached, so at least one claim is left and the owner's
  // amount is not 0.
  return TomeLocalization::GetTranslationText(buttonKey, {hasNoAdsBought ? left * gemCount : gemCount});
}

}  // namespace game

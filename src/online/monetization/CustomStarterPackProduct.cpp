/*
 * Decides when the gem store's two timed offers may first appear, runs their time window and draws
 * their cards. An offer lives in stored preferences: an offer time in UTC ticks and a used flag,
 * from which the shared base works out whether it can still be bought. The CanShowFirstOffer check
 * comes first, then FirstOffer, which stamps the time and opens the window; after that Refresh
 * redraws or hides the card each frame. Both offers share the store manager's once-per-visit flag,
 * so presenting one holds back the other. The resets return this state to its never-offered
 * values.
 */
#include "online/monetization/CustomStarterPackProduct.h"

#include <regex>
#include <typeinfo>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/services/DateTime.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/CustomEvent.h"
#include "online/services/RemoteConfigManager.h"
#include "session/GameData.h"
#include "session/SharedData_1.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

// 24 h x 60 min x 60 s x 1000 ms; the reminder delay is counted in milliseconds, while stored
// offer times are in ticks.
constexpr std::int64_t kMsPerDay = 86'400'000;

std::int64_t UtcNowTicks() { return engine::DateTime::UtcNow().Ticks(); }

PlayerCharacter* Hero() { return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr; }

// Logs the reason and returns false, so that a check can refuse in a single return statement.
bool Refuse(const std::string& line) {
  engine::Log::Info(line);
  return false;
}

// Either sign is enough: the manager's own flag or the client's answer. Without a manager the
// store counts as not ready.
bool StoreInitialized() {
  InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet();
  return store && (store->storeInitialized || platform::StoreClient::Get().IsInitialized());
}

bool OfferShownThisVisit() {
  InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet();
  return store && store->offerAlreadyShownThisVisit;
}

// Takes the getter as a member pointer, so the config instance is touched only after it is known
// to exist; until then the built-in default decides.
bool RemoteSwitch(bool (RemoteConfigManager::*getter)(), bool fallback) {
  return RemoteConfigManager::IsInstanceSet() ? (RemoteConfigManager::Instance().*getter)() : fallback;
}

void RequestUpload(const char* reason) {
  if (CloudSaveManager::IsInstanceSet()) CloudSaveManager::Instance().SaveSharedDataToCloud(reason);
}

// Removes the entry altogether, so later loads fall back on the default their caller passes.
void DeleteIfStored(const char* key) {
  if (GamePrefs::HasKey(key)) GamePrefs::DeleteKey(key);
}

}  // namespace

// ---- Both offers ----

double TimedOfferProduct::RemaningTotalSeconds() const {
  // The window is never stored as an end time; it is worked out afresh from the offer time and the
  // day count. With a window of three days and an offer made one day ago, this gives -86400 +
  // 259200 = 172800 seconds.
  const std::int64_t offered = GamePrefs::LoadLong(offeredTimeKey_, 0);
  // Zero is both the default and what the resets write, so it stands for never offered.
  if (offered <= 0) return -1;
  // In seconds as doubles: a stored time from another device may lie anywhere.
  const double remaining = static_cast<double>(offered - UtcNowTicks()) / engine::TimeSpan::TicksPerSecond +
                           static_cast<double>(dayCount_) * 86400.0;
  // Exactly zero also becomes -1, so callers need only tell positive from not positive.
  return remaining > 0 ? remaining : -1;
}

// Replaces the base test without calling it: purchases enabled, not used yet, window still open.
// An offer that was never made fails on the last condition.
bool TimedOfferProduct::CanBuy() {
  return CustomConstants::ENABLE_INAPPS && !GamePrefs::LoadBool(usedKey_, false) && RemaningTotalSeconds() > 0;
}

std::string TimedOfferProduct::RemainingTimeText() {
  if (IsTimesUp()) return "??";
  // The shop's offer button asks a card the gem store may never have shown, whose words are not
  // loaded yet.
  if (!unitWords.loaded) unitWords.Load();
  return unitWords.Format(RemaningTotalSeconds());
}

// The localized price is put into a translated sentence, which may carry line breaks.
std::string TimedOfferProduct::GetPriceText() {
  std::string text = TomeLocalization::GetTranslationText(priceTextKey, {GetLocalizedPrice()});
  // The pattern takes a CR LF pair as one match, so a Windows line break becomes one space and not
  // two.
  if (removeEnterFromPrice) text = std::regex_replace(text, std::regex("\\r\\n?|\\n"), " ");
  return text;
}

// Anything that cannot be bought gets the owned text, which includes an offer that has run out or
// was never made.
std::string TimedOfferProduct::GetSelectedButtonText() {
  return CanBuy() ? CustomProduct::GetSelectedButtonText()
                  : TomeLocalization::GetTranslationText("inapp__product__price__owned");
}

// Runs from Update and after a starter pack or bonus reset. A card that is neither buyable nor
// used, with disableWhenCanBuyFalse off, is left as it stands.
void TimedOfferProduct::Refresh() {
  if (CanBuy()) {
    SetText(price, GetPriceText());
    SetText(rybbonText, TomeLocalization::GetTranslationText(rybbonKey, {RemainingTimeText()}));
    return;
  }
  // A used offer is hidden whatever disableWhenCanBuyFalse says; that switch matters only for a
  // window that is over or never opened.
  if (GamePrefs::LoadBool(usedKey_, false)) {
    sceneObject().SetActive(false);
  } else if (sceneObject().activeSelf() && disableWhenCanBuyFalse && IsTimesUp()) {
    // The panel must drop the selection before the card goes, or it would keep showing details of
    // a hidden product.
    UIInaAppPurchasePanel* panel = parentWindow.Get();
    if (panel && panel->lastSelectedProduct.Get() == this) panel->SetSelectedProduct(nullptr);
    sceneObject().SetActive(false);
  }
}

// Static, so the offer can be stamped without a card in the scene; the keys and day count passed
// here must be the ones the offer's constructor uses, or the card would read another window.
void TimedOfferProduct::MarkOffered(const char* offeredTimeKey, std::int32_t dayCount, const char* title,
                                    const char* body, const char* notificationKey, const char* event) {
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) store->offerAlreadyShownThisVisit = true;
  GamePrefs::SaveLong(offeredTimeKey, UtcNowTicks());
  // The reminder falls one day before the end: a three-day window gives 2 x 86,400,000 =
  // 172,800,000 ms. A one-day window gives 0, and no reminder is scheduled.
  const std::int64_t delay = static_cast<std::int64_t>(dayCount - 1) * kMsPerDay;
  if (delay > 0)
    CustomUtils::ScheduleAndCancelPreviouslyScheduledNotification(title, body, delay, "", "", notificationKey);
  CustomAnalyticsSender::SendCustomEvent(event);
}

// ---- Starter pack ----

CustomStarterPackProduct::CustomStarterPackProduct()
    : TimedOfferProduct(GamePrefKey::STARTER_PACK_OFFERED_TIME, GamePrefKey::STARTER_PACK_BOUGHT,
                        RPGConst::STARTER_PACK_OFFER_DAY_COUNT),
      goldCount(RPGConst::STARTER_PACK_GOLD_COUNT) {}

// The base refresh runs before the pack's own values and texts are set, so what is written here is
// what remains on the card. A pack that cannot be bought is switched off first, yet its fields are
// still filled.
void CustomStarterPackProduct::EnablingRefresh() {
  if (!unitWords.loaded) unitWords.Load();
  if (!CanBuy()) sceneObject().SetActive(false);
  CustomProduct::EnablingRefresh();
  // The constants replace whatever the scene holds, and must be in place before the title and
  // description, which insert both counts.
  goldCount = RPGConst::STARTER_PACK_GOLD_COUNT;
  gemCount = RPGConst::STARTER_PACK_GEM_COUNT;
  SetText(productTitle, TomeLocalization::GetTranslationText(titleKey, {goldCount, gemCount, rybbonPercent}));
  SetText(goldCountText, CustomTextUtils::GoldText(goldCount));
  SetText(gemCountText, std::to_string(gemCount));
  SetText(rybbonText, TomeLocalization::GetTranslationText(rybbonKey, {RemainingTimeText()}));
  SetText(descriptionText, GetDescription());
}

std::string CustomStarterPackProduct::GetDescription() {
  return TomeLocalization::GetTranslationText(descriptionKey, {goldCount, gemCount, rybbonPercent});
}

// EnablingRefresh asks CanBuy again, so the card disappears once the bought flag is stored. Then
// the selection is cleared, since this pack cannot be bought twice.
void CustomStarterPackProduct::OnPurchaseCompleted() {
  EnablingRefresh();
  if (UIInaAppPurchasePanel* panel = parentWindow.Get()) panel->SetSelectedProduct(nullptr);
}

// Tests nothing itself: calling it again would restart the window with a new offer time, so
// CanShowFirstOffer has to be asked first.
void CustomStarterPackProduct::FirstOffer() {
  MarkOffered(GamePrefKey::STARTER_PACK_OFFERED_TIME, RPGConst::STARTER_PACK_OFFER_DAY_COUNT,
              "notification__starter_pack__title", "notification__starter_pack__description",
                    GamePrefKey::NOTIFICATION_STARTER_PACK_ID, CustomEvent::STARTER_PACK_OFFERED);
}

// Reads state and changes none, so it can be asked repeatedly. The tests run in order and only the
// first that fails is logged.
bool CustomStarterPackProduct::CanShowFirstOffer() {
  if (!CustomConstants::ENABLE_INAPPS) return Refuse("Cannot show Starter Pack, inapps not enabled");
  if (!StoreInitialized()) return Refuse("Cannot show Starter Pack, store not initialized");
  if (!RemoteSwitch(&RemoteConfigManager::GetStarterPackEnabled, CustomConstants::DEFAULT_STARTER_PACK_ENABLED))
    return Refuse("Cannot show Starter Pack, disabled remotely");
  if (OfferShownThisVisit()) return Refuse("Cannot show Starter Pack, some offer already shown this visit.");
  if (GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_BOUGHT, false))
    return Refuse("Cannot show Starter Pack, already bought");
  const std::int64_t offered = GamePrefs::LoadLong(GamePrefKey::STARTER_PACK_OFFERED_TIME, 0);
  // A stored time blocks the offer even long after its window has closed; only a reset to 0 allows
  // a new first offer.
  if (offered >= 1) return Refuse("Cannot show Starter Pack, already offered: " + std::to_string(offered));
  if (!CustomUtils::IsOnline()) return Refuse("Cannot show Starter Pack, we are not online");
  // The game language serves as the sign of the region here. One ad ever loaded on record lifts
  // the refusal.
  if (TomeLocalization::CurrentLanguage() == "Russian" &&
      !GamePrefs::LoadBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, false))
    return Refuse("Cannot show Starter Pack, in Russia and no ads working, so possibly no inapps too.");
  PlayerCharacter* hero = Hero();
  if (!hero) return Refuse("Cannot show Starter Pack, no player loaded");
  // A hero without stats counts as level 1 and is therefore refused by the next test.
  const std::int32_t level = hero->Stats() ? hero->Stats()->CurrentLevel() : 1;
  if (level < 3) return Refuse("Cannot show Starter Pack, player level too low");
  // Levels 3 to 6 must have bought an item, and on another floor than the present one: bought on
  // floor 4, the offer is refused there and allowed on floor 5. From level 7 on, neither condition
  // applies.
  if (level <= 6) {
    const std::int32_t boughtOn = GamePrefs::LoadInt(GamePrefKey::STARTER_PACK_LAST_FLOOR_ITEM_BOUGHT_ON, -1);
    if (boughtOn == -1) return Refuse("Cannot show Starter Pack, player hasn't yet bought any item previously");
    // Without a level manager the floor is -1, which cannot equal boughtOn, because -1 was refused
    // just above.
    const int currentFloor =
        LevelManager::IsInstanceSet() ? static_cast<int>(LevelManager::Instance().currentFloor) : -1;
    if (boughtOn == currentFloor)
      return Refuse("Cannot show Starter Pack, player bought item on the current floor, allowed only next floor");
  }
  engine::Log::Info("Showing Starter Pack, all conditions met.");
  return true;
}

// Changes only the record in memory; sending it to the cloud is left to the caller.
void CustomStarterPackProduct::ForceClearOfferStateInCurrentSharedData() {
  ISharedData* shared = GameData::IsInstanceSet() ? GameData::Instance().GetCurrentSharedData() : nullptr;
  // A cast from null yields null, so a missing record and one of another type both end at the
  // warning below.
  if (auto* record = dynamic_cast<SharedData_1*>(shared)) {
    // Each entry is replaced by a new one holding the never-offered value, under the same
    // preference key.
    record->monetizationStarterPackFirstOfferTime =
        std::make_shared<GamePrefSharedDataLong>(GamePrefKey::STARTER_PACK_OFFERED_TIME, 0);
    record->monetizationNextPurchaseBonusFirstOfferTime =
        std::make_shared<GamePrefSharedDataLong>(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, 0);
    record->monetizationStarterPackBought =
        std::make_shared<GamePrefSharedDataBool>(GamePrefKey::STARTER_PACK_BOUGHT, false);
    record->monetizationNextPurchaseBonusUsed =
        std::make_shared<GamePrefSharedDataBool>(GamePrefKey::NEXT_PURCHASE_BONUS_USED, false);
    engine::Log::Info("STARTER_PACK_RESET: force-cleared Starter Pack / Next Purchase shared-data state in memory.");
    return;
  }
  std::string type = "null";
  if (shared) {
    // typeid on a reference to a polymorphic object names its actual class, so the log shows which
    // record type was met.
    const ISharedData& record = *shared;
    type = typeid(record).name();
  }
  engine::Log::Warning("STARTER_PACK_RESET: shared-data force clear skipped. Unsupported shared data type: " + type);
}

// Writes neutral values instead of deleting keys. The bought flag, both offer times and the last
// purchase floor are written only where already stored; the others are written regardless.
void CustomStarterPackProduct::ResetStarterAndNextOfferState(bool syncToCloud) {
  if (GamePrefs::HasKey(GamePrefKey::STARTER_PACK_BOUGHT)) GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_BOUGHT, false);
  if (GamePrefs::HasKey(GamePrefKey::STARTER_PACK_OFFERED_TIME))
    GamePrefs::SaveLong(GamePrefKey::STARTER_PACK_OFFERED_TIME, 0);
  // -1 means no item bought yet, which CanShowFirstOffer refuses for levels 3 to 6.
  if (GamePrefs::HasKey(GamePrefKey::STARTER_PACK_LAST_FLOOR_ITEM_BOUGHT_ON))
    GamePrefs::SaveInt(GamePrefKey::STARTER_PACK_LAST_FLOOR_ITEM_BOUGHT_ON, -1);
  if (GamePrefs::HasKey(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME))
    GamePrefs::SaveLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, 0);
  GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_PRESELECT, false);
  GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, false);
  GamePrefs::SaveString(GamePrefKey::STARTER_PACK_PENDING_PLAYER_ID, "");
  GamePrefs::SaveString(GamePrefKey::STARTER_PACK_PENDING_CHARACTER_NAME, "");
  GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, false);
  GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_APPLY_ON_SUCCESS, false);
  // These flags live in the manager and not in the preferences, so without this step the visit
  // would still count as having shown an offer.
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) {
    store->offerAlreadyShownThisVisit = false;
    store->boosterRefreshCacheRequired = true;
  }
  // Must come before the upload request, so that the record is already cleared when it is asked to
  // be saved.
  ForceClearOfferStateInCurrentSharedData();
  if (syncToCloud) RequestUpload("STARTER_PACK_RESET");
}

// Also forgets the booster dialog and its activation, then resets both timed offers, not just the
// starter pack, and requests an upload.
void CustomStarterPackProduct::ResetDialogDevelopment() {
  DeleteIfStored(GamePrefKey::BOOSTER_DIALOG_OFFERED);
  DeleteIfStored(GamePrefKey::BOOSTER_ACTIVATED);
  ResetStarterAndNextOfferState(true);
}

// After the reset the pack is neither bought nor offered, so Refresh hides the card only if
// disableWhenCanBuyFalse is set.
void CustomStarterPackProduct::Reset() {
  ResetDialogDevelopment();
  Refresh();
}

// ---- Next-purchase bonus ----

NextPurchaseBonusProduct::NextPurchaseBonusProduct()
    : TimedOfferProduct(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, GamePrefKey::NEXT_PURCHASE_BONUS_USED,
                        RPGConst::NEXT_PURCHASE_BONUS_DAY_COUNT) {}

// Skips the base refresh and does not hide the card; Refresh takes care of that each frame.
void NextPurchaseBonusProduct::EnablingRefresh() {
  if (!unitWords.loaded) unitWords.Load();
  SetText(descriptionText,
          TomeLocalization::GetTranslationText(descriptionKey, {RPGConst::NEXT_PURCHASE_BONUS_GEM_PERCENTAGE}));
  // For this offer gemCount carries the bonus percentage, not a number of gems. It is set before
  // the title is requested.
  gemCount = RPGConst::NEXT_PURCHASE_BONUS_GEM_PERCENTAGE;
  SetText(productTitle, GetProductTitle());
}

std::string NextPurchaseBonusProduct::GetDescription() {
  return TomeLocalization::GetTranslationText(descriptionKey, {RPGConst::NEXT_PURCHASE_BONUS_GEM_PERCENTAGE});
}

void NextPurchaseBonusProduct::FirstOffer() {
  MarkOffered(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, RPGConst::NEXT_PURCHASE_BONUS_DAY_COUNT,
              "notification__first_purchase_bonus__title", "notification__first_purchase_bonus__description",
                    GamePrefKey::NOTIFICATION_NEXT_PURCHASE_BONUS_ID, CustomEvent::NEXT_PURCHASE_BONUS_OFFERED);
}

// Unlike the starter pack's check, this one can write: an offer older than the waiting time is
// wiped here, and stays wiped even if a later test refuses.
bool NextPurchaseBonusProduct::CanShowFirstOffer() {
  if (!CustomConstants::ENABLE_INAPPS) return Refuse("Cannot show Next Purchase Bonus, inapps not enabled");
  if (!StoreInitialized()) return Refuse("Cannot show Next Purchase Bonus, store not initialized");
  if (!RemoteSwitch(&RemoteConfigManager::GetNextPurchaseBonusEnabled,
                    CustomConstants::DEFAULT_NEXT_PURCHASE_BONUS_ENABLED))
    return Refuse("Cannot show Next Purchase Bonus, disabled remotely");
  if (OfferShownThisVisit()) return Refuse("Cannot show Next Purchase Bonus, some offer already shown this visit.");
  const std::int64_t offered = GamePrefs::LoadLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, 0);
  if (offered > 0) {
    // Offered 12 days ago is refused, and so is exactly 20 days; 21 days ago goes on to the wipe.
    if (UtcNowTicks() - offered <= kReofferAfterTicks)
      return Refuse("Cannot show Next Purchase Bonus, offered less than 20 days ago: " + std::to_string(offered));
    engine::Log::Info("More than 20 days passed, offer of Next Purchase Bonus allowed again: " +
                      std::to_string(offered));
    // The used flag has to be cleared before it is tested below, or a player who once used the
    // bonus would never get it again.
    GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, false);
    GamePrefs::SaveLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, 0);
  }
  if (GamePrefs::LoadBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, false))
    return Refuse("Cannot show Next Purchase Bonus, already bought");
  if (!CustomUtils::IsOnline()) return Refuse("Cannot show Next Purchase Bonus, we are not online");
  // One earlier purchase of any of these kinds is enough.
  const bool boughtBefore = GamePrefs::LoadLong(GamePrefKey::TOTAL_LONG_TERM_CONSUMABLE_BUYS, 0) != 0 ||
                            GamePrefs::LoadLong(GamePrefKey::TOTAL_PERMANENT_BUYS, 0) != 0 ||
                            GamePrefs::LoadLong(GamePrefKey::TOTAL_LOW_PACKAGE_BUYS, 0) != 0 ||
                            GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_BOUGHT, false);
  if (!boughtBefore)
    return Refuse(
        "Cannot show Next Purchase Bonus, did not buy any LOW PACKAGE GEMS, NO ADS, DAILY GEMS or STARTER PACK.");
  // Exactly 300 gems still passes; development accounts skip this limit.
  if (InAppPurchaseManager::GetCurrentGemCount() > 300 && !CustomPlatformUtils::IsDevelopmentOrMyAccount())
    return Refuse("Cannot show Next Purchase Bonus, enough gems available > 300");
  // The hero only has to exist; there is no level condition as for the starter pack.
  if (!Hero()) return Refuse("Cannot show Next Purchase Bonus, no player loaded");
  engine::Log::Info("Showing Next Purchase Bonus, all conditions met.");
  return true;
}

// Touches only the stored preferences: the shared record, the visit flag and the cloud are left
// alone.
void NextPurchaseBonusProduct::ResetDialogDevelopment() {
  GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, false);
  GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_APPLY_ON_SUCCESS, false);
  GamePrefs::SaveLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, 0);
}

// The upload is requested last, after the preferences have their reset values.
void NextPurchaseBonusProduct::Reset() {
  ResetDialogDevelopment();
  Refresh();
  RequestUpload("NEXT_PURCHASE_RESET");
}

// Calls the panel's enabling step directly and leaves the scrolling to it; without a panel nothing
// happens.
void NextPurchaseBonusProduct::SetScrollToTheEnd() {
  if (UIInaAppPurchasePanel* panel = parentWindow.Get()) panel->OnEnable();
}

}  // namespace game

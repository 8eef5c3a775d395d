/*
 * Fills and runs a slot of the in-app shop: it looks up the store data, builds title, price,
 * description and bonus ribbon, and starts the purchase. EnablingRefresh does the full redraw,
 * while Update switches the labels when the bonus for the next purchase comes or goes. Buy records
 * the gem total and hands over to the store; OnPurchaseCompleted redraws and selects the slot. The
 * cached gem total is shared by title and button text, so it has to be renewed before they are
 * built. Gold paid for with gems and permanently owned products replace parts of this further
 * down.
 */
#include "online/monetization/CustomProduct.h"

#include <cmath>

#include "engine/core/Math.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/CustomStarterPackProduct.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/scheduler/Scheduler.h"
#include "session/ApplicationManager.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/screens/GuiManager.h"

namespace game {

void TimeUnitWords::Load() {
  days = TomeLocalization::GetTranslationText("general_time_days_small");
  hours = TomeLocalization::GetTranslationText("general_time_hours_small");
  minutes = TomeLocalization::GetTranslationText("general_time_minutes_small");
  seconds = TomeLocalization::GetTranslationText("general_time_seconds_small");
  // Callers test this flag and load once, so the words stay in the language that was active at
  // that time.
  loaded = true;
}

std::string TimeUnitWords::Format(double totalSeconds) const {
  // A float holds whole seconds exactly up to 16,777,216, about 194 days; longer times are
  // rounded.
  return CustomUtils::GetFormattedDateTimeFromSeconds(static_cast<float>(totalSeconds), days, hours, minutes, seconds);
}

void CustomProduct::SetText(const engine::Ref<engine::ui::Text>& field, const std::string& text) {
  // A slot need not have every label. An empty reference is passed over, so callers set texts
  // without testing.
  if (engine::ui::Text* t = field.Get()) t->text = text;
}

std::string CustomProduct::FieldText(const engine::Ref<engine::ui::Text>& field) {
  const engine::ui::Text* t = field.Get();
  return t ? t->text : std::string();
}

void CustomProduct::Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

std::int32_t CustomProduct::CalculateNearestPercentageBonus(std::int32_t packageGems, float packagePrice) {
  // How much more a dollar buys here than at the reference rate, in percent. A package with 1.27
  // times the reference gems per dollar gives 27, shown as 20.
  const float x = (static_cast<float>(packageGems) / packagePrice - kReferenceGemsPerDollar) /
                  kReferenceGemsPerDollar * 100.0f;
  // Float to int truncates toward zero, and so does the remainder by ten; a price of 0 gives no
  // finite value, and no ribbon value.
  if (!std::isfinite(x)) return 0;
  return AdjustToNearestLowerMultipleOfTen(engine::Mathf::TruncToInt(x));
}

bool CustomProduct::IsNextPurchaseBonusAvailable() {
  if (!allowNextPurchaseBonus) return false;
  UIInaAppPurchasePanel* panel = parentWindow.Get();
  // Asked anew at each call, through the panel. A slot without a panel, or a panel without a bonus
  // product, has no bonus.
  NextPurchaseBonusProduct* bonus = panel ? panel->nextPurchaseBonusProduct.Get() : nullptr;
  return bonus && bonus->CanBuy();
}

std::int32_t CustomProduct::TotalGemCount() {
  if (!IsNextPurchaseBonusAvailable()) return gemCount;
  // The bonus is cut to whole gems: at 25 percent, 110 gems bring 27 more, 137 in all.
  return gemCount + static_cast<std::int32_t>(static_cast<float>(RPGConst::NEXT_PURCHASE_BONUS_GEM_PERCENTAGE) /
                                              100.0f * static_cast<float>(gemCount));
}

// Puts the old and new amounts side by side with padding that depends on their digits: 800 and
// 1200 are parted by two spaces, 1000 and 1500 by one, and 9000 with 10800 also gets a space in
// front.
std::string CustomProduct::BonusCountText(std::int32_t gems, std::int32_t total) {
  const std::string g = std::to_string(gems), t = std::to_string(total);
  if (gems < 1000) return g + "  " + t + (total < 1000 ? " " : "");
  if (total > 9999) return " " + g + " " + t;
  return g + " " + t;
}

std::string CustomProduct::ReplaceSpaceAfterStringWithNewLine(const std::string& inputText,
                                                              const std::string& specificString) {
  const std::size_t at = inputText.find(specificString);
  if (at == std::string::npos) return inputText;
  // The search starts behind the whole text found, so spaces inside it are kept: in "1000 1500
  // Gems" the break goes before "Gems" and the two numbers stay on one line. Without a match or a
  // later space the text is returned as it is.
  const std::size_t space = inputText.find(' ', at + specificString.size());
  if (space == std::string::npos) return inputText;
  std::string result = inputText;
  result[space] = '\n';
  return result;
}

// Also switches the strike-through mark to match the title. The cached total is read here, so
// callers renew it first.
std::string CustomProduct::GetProductTitle() {
  const std::string priceText = FieldText(price);
  if (!IsNextPurchaseBonusAvailable()) {
    Show(strikeThrough, false);
    return TomeLocalization::GetTranslationText(titleKey, {gemCount, 30 * cachedTotalGemCount, priceText});
  }
  Show(strikeThrough, true);
  const std::string count = BonusCountText(gemCount, TotalGemCount());
  return ReplaceSpaceAfterStringWithNewLine(
      TomeLocalization::GetTranslationText(titleKey, {count, 30 * cachedTotalGemCount, priceText}), count);
}

std::string CustomProduct::GetLocalizedPrice() {
  return productMetadata ? productMetadata->localizedPriceString : std::string("??");
}

void CustomProduct::LoadProductData() {
  InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet();
  const platform::StoreProductDefinition* found = store ? store->GetProduct(productName) : nullptr;
  const platform::StoreProductDefinition* data = store ? store->GetProductMetadata(productName) : nullptr;
  // The slot keeps copies, not pointers into the store. A product that is not found clears the
  // copy, so no data of an earlier lookup remains.
  product = found ? std::optional(*found) : std::nullopt;
  productMetadata = data ? std::optional(*data) : std::nullopt;
}

void CustomProduct::EnablingRefresh() {
  Show(inDevelopmentOverlay, !CustomConstants::ENABLE_INAPPS);
  description = GetDescription();
  LoadProductData();
  // A slot without a product name is not meant to be found in the store and gives no warning.
  if (!product && !productName.empty()) engine::Log::Warning("Product not found! name: " + productName);
  if (rybbonText.Get())
    SetText(rybbonText, TomeLocalization::GetTranslationText(
                            rybbonKey, {CalculateNearestPercentageBonus(TotalGemCount(), usdPrice)}));
  // Must come before the title, which multiplies this value.
  cachedTotalGemCount = TotalGemCount();
  SetText(productTitle, GetProductTitle());
  SetText(price, GetPriceText());
  bool visible = !(hideIfInappsDisabled && !CustomConstants::ENABLE_INAPPS);
  if (checkRemoteVisible && RemoteConfigManager::IsInstanceSet() &&
      !RemoteConfigManager::Instance().GetGemInappProductVisible(gemCount))
    visible = false;
  // Visibility is only taken away here. A slot switched off has to be activated from elsewhere,
  // even if the settings later allow it.
  if (!visible) sceneObject().SetActive(false);
}

void CustomProduct::Update() {
  if (!nextPurchaseBonusRybbon.Get()) return;
  const bool applies = IsNextPurchaseBonusAvailable();
  if (applies) {
    // The flag limits the redraw to the moment the bonus appears. The two ribbons replace each
    // other.
    if (!bonusRibbonShown_) {
      bonusRibbonShown_ = true;
      Show(rybbon, false);
      Show(nextPurchaseBonusRybbon, true);
      cachedTotalGemCount = TotalGemCount();
      SetText(productTitle, GetProductTitle());
    }
    UIInaAppPurchasePanel* panel = parentWindow.Get();
    if (NextPurchaseBonusProduct* bonus = panel ? panel->nextPurchaseBonusProduct.Get() : nullptr) {
      // Repeated at each update while the bonus lasts, because its text is copied from the bonus
      // product and may change meanwhile.
      bonus->Refresh();
      SetText(nextPurchaseRybbonText, FieldText(bonus->rybbonText));
    }
  } else if (bonusRibbonShown_) {
    bonusRibbonShown_ = false;
    cachedTotalGemCount = TotalGemCount();
    SetText(productTitle, GetProductTitle());
    Show(nextPurchaseBonusRybbon, false);
    Show(rybbon, true);
  }
}

void CustomProduct::Select() {
  if (UIInaAppPurchasePanel* panel = parentWindow.Get()) panel->SetSelectedProduct(this);
}

bool CustomProduct::CanBuy() {
  return CustomConstants::ENABLE_INAPPS && !ApplicationManager::State().isPreLaunchReportDevice;
}

void CustomProduct::Buy() {
  // A slot that names no store product has nothing to buy: the store would be asked for nothing.
  if (productName.empty()) {
    engine::Log::Warning("No store product to buy for this slot");
    return;
  }
  // The bought total is kept apart from the cached one: a refresh after the purchase may find the
  // bonus gone, and the success text still has to name what was bought.
  cachedTotalGemCount = cachedTotalGemCountBought = TotalGemCount();
  // Stored before the purchase starts, since the store is called afterwards and the result may
  // come much later.
  if (IsNextPurchaseBonusAvailable()) GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_APPLY_ON_SUCCESS, true);
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) store->Purchase(productName);
}

void CustomProduct::BuyMock() {
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->SetLoadingCircleEnabled(productName, true);
  platform::Scheduler::RunBound(MockPurchase(), sceneObject(), platform::Segment::SlowUpdate);
}

engine::Routine CustomProduct::MockPurchase() {
  co_await platform::Scheduler::WaitForSeconds(kMockPurchaseSeconds);
  // The store and the panel are looked up after the wait, not before it, as either may have gone
  // in the meantime. The product is booked first, then the dialog and the redraw follow.
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) store->ProductBought(productName);
  if (UIInaAppPurchasePanel* panel = parentWindow.Get()) panel->ShowSuccessDialogWithoutAd();
  OnPurchaseCompleted();
}

void CustomProduct::OnPurchaseCompleted() {
  EnablingRefresh();
  Select();
}

std::string CustomProduct::SuccessText() {
  return TomeLocalization::GetTranslationText(successTextKey, {cachedTotalGemCountBought});
}

std::string CustomProduct::GetDescription() {
  const std::int32_t total = TotalGemCount();
  // The percentage is worked out from the total with the bonus, so it rises while a bonus is on
  // offer.
  return TomeLocalization::GetTranslationText(
      descriptionKey, {std::to_string(total), FieldText(price), CalculateNearestPercentageBonus(total, usdPrice)});
}

std::string CustomProduct::GetSelectedButtonText() {
  return TomeLocalization::GetTranslationText(buttonKey, {cachedTotalGemCount});
}

// ---- Gold for gems ----

void CustomBuyForGemProduct::EnablingRefresh() {
  // Does not run the general refresh: this slot is paid in gems, so there is no store product to
  // look up and the price is a plain gem count.
  description = GetDescription();
  SetText(rybbonText, TomeLocalization::GetTranslationText(rybbonKey, {rybbonPercent}));
  SetText(productTitle, TomeLocalization::GetTranslationText(titleKey, {goldCount}));
  SetText(price, std::to_string(gemCount));
}

bool CustomBuyForGemProduct::CanBuy() { return InAppPurchaseManager::HasEnoughGems(gemCount); }

void CustomBuyForGemProduct::Buy() {
  PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  // The panel offers this slot in play only: without a hero there is nobody to take the gold.
  if (!equipment) {
    engine::Log::Warning("Gold for gems needs a hero");
    return;
  }
  // Reached only with a hero's equipment at hand, so no gems are taken when nobody can receive the
  // gold. The gem balance is not tested here; CanBuy does that beforehand.
  equipment->ReceiveMoney(goldCount);
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet())
    store->RemoveGems(gemCount, false, GemPurpose::GOLD);
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("MONEY_ACTION");
}

void CustomBuyForGemProduct::OnPurchaseCompleted() {
  EnablingRefresh();
  Select();
}

std::string CustomBuyForGemProduct::SuccessText() {
  return TomeLocalization::GetTranslationText(successTextKey, {goldCount});
}

std::string CustomBuyForGemProduct::GetDescription() {
  return TomeLocalization::GetTranslationText(descriptionKey, {goldCount, gemCount});
}

std::string CustomBuyForGemProduct::GetSelectedButtonText() {
  return TomeLocalization::GetTranslationText(buttonKey, {goldCount});
}

// ---- No Ads ----

bool CustomPermanentProduct::IsOwned() {
  InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet();
  // Ownership is asked of the store each time and not kept in the slot. Without a store the
  // product counts as not owned, and price and button show the normal offer.
  return store && store->IsOwnedProduct(productName, gamePrefCacheKey);
}

namespace {
std::string OwnedLabel() {
  return "<color=#008000ff><size=120%>" + TomeLocalization::GetTranslationText("inapp__product__price__owned") +
         "</size></color>";
}
}  // namespace

std::string CustomPermanentProduct::GetPriceText() { return IsOwned() ? OwnedLabel() : GetLocalizedPrice(); }

std::string CustomPermanentProduct::GetSelectedButtonText() {
  // Price and button use the same label once the product is owned, so both change together.
  return IsOwned() ? OwnedLabel() : CustomProduct::GetSelectedButtonText();
}

std::string CustomPermanentProduct::GetDescription() {
  // The description names the two booster bonuses from the game constants, so a change there shows
  // up in the text without touching the slot.
  return TomeLocalization::GetTranslationText(descriptionKey,
                                              {RPGConst::BOOSTER_GOLD_FIND_BONUS, RPGConst::BOOSTER_MAGIC_FIND_BONUS});
}

}  // namespace game

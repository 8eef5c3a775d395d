/*
 * Draws purchase prices and, for shop items, starts the purchase through
 * UIItemDescription::BuySelectedItem, so the item bought is the one selected there. In the
 * discount dialog control runs from the slider through DiscountChanged to RefreshPrices, which
 * recomputes the percentage, the gold price and the gem price together; BuySelectedItem then
 * passes those fields on unchanged. The gold and gem balances are read afresh at each use, and a
 * missing manager or hero counts as an empty purse.
 */
#include "ui/screens/inventory/UIBuyDialogs.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "items/CustomItem.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/screens/inventory/UIItemDescription.h"

namespace game {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

std::int64_t Gems() { return InAppPurchaseManager::IsInstanceSet() ? InAppPurchaseManager::GetCurrentGemCount() : 0; }

// The first shop purchase of a hero with the starter pack on offer is remembered with its floor.
void RecordFirstShopPurchase() {
  // -1 is both the default and the mark for nothing recorded yet, so once a floor is saved, 0
  // included, later purchases leave it alone.
  if (GamePrefs::LoadInt(GamePrefKey::STARTER_PACK_LAST_FLOOR_ITEM_BOUGHT_ON, -1) != -1) return;
  const int floor = GameData::IsInstanceSet() ? static_cast<int>(GameData::Instance().loadFloorNumber) : 0;
  GamePrefs::SaveInt(GamePrefKey::STARTER_PACK_LAST_FLOOR_ITEM_BOUGHT_ON, floor);
  engine::Log::Info("Starter Pack - first item bought on floor: " + std::to_string(floor));
}

CustomSellingItemType ShopKind() {
  return GuiManager::IsInstanceSet() ? GuiManager::Instance().shopItemTypeToShow : CustomSellingItemType::NONE;
}

}  // namespace

void UIDialogBase::Open() {
  inventory::PlaySound("INVENTORY_NEXT");
  sceneObject().SetActive(true);
}

void UIDialogBase::Hide() {
  inventory::PlaySound("INVENTORY_NEXT");
  sceneObject().SetActive(false);
}

// ---- Price confirmation ----

void UIBuyDescriptionDialog::Show(std::int64_t cost, bool forGems) {
  buyForGems = forGems;
  priceValue = cost;
  if (engine::ui::Text* label = price.Get()) label->text = std::to_string(cost);
  SetActive(gemPanel, forGems);
  SetActive(gemIcon, forGems);
  SetActive(moneyIcon, !forGems);
  SetActive(moneyPanel, !forGems);
  Open();
}

// ---- Full price ----

void UIBuyDialog::Show(const std::shared_ptr<CustomItem>& item, bool forGems) {
  buyForGems = forGems;
  if (UIItemDescription* description = itemDescription.Get()) description->SelectItem(item);
  if (engine::ui::Text* label = price.Get(); label && item)
    label->text = std::to_string(forGems ? item->GemPrice() : item->price);
  SetActive(gemIcon, forGems);
  SetActive(moneyIcon, !forGems);
  Open();
}

void UIBuyDialog::BuySelectedItem() {
  UIItemDescription* description = itemDescription.Get();
  if (!description || !description->selectedItem) return;
  description->BuySelectedItem(ShopKind(), buyForGems);
  RecordFirstShopPurchase();
  sceneObject().SetActive(false);
}

// ---- Discount ----

std::int32_t UIBuyDiscountDialog::GetGemCostPerRarity(CustomRarity rarity) {
  // Cost of one step: 0 to 11 give r + 1, so 0 costs 1 and 11 costs 12; 12 also costs 12, and 13
  // to 15 cost their own number. UNIQUE is tested after these ranges, so its line matters only
  // when its number lies outside them. Anything else costs 3.
  const auto r = static_cast<std::int32_t>(rarity);
  if (r >= 0 && r <= 11) return r + 1;
  if (r == 12) return 12;
  if (r >= 13 && r <= 15) return r;
  if (rarity == CustomRarity::UNIQUE) return 15;
  return 3;
}

// Surcharge on top of the rarity's base cost. Steps 2 and 3 use row 0, 4 and 5 row 1, later ones
// row 2; rarities 4 to 9 use column 1, 10 to 13 column 2, higher ones column 3. Step 4 at rarity
// 10 thus adds 2 + 1 = 3 gems, while the first step and rarities up to 3 add nothing.
std::int32_t UIBuyDiscountDialog::GemCostExtraPerDiscountStep(std::int32_t step, CustomRarity rarity) {
  const auto r = static_cast<std::int32_t>(rarity);
  if (step <= 1 || r <= 3) return 0;
  const std::int32_t row = step <= 3 ? 0 : (step <= 5 ? 1 : 2);
  const std::int32_t column = r <= 9 ? 1 : (r <= 13 ? 2 : 3);
  return column + row;
}

// Buys steps one by one until the next would overdraw the balance. At rarity 4 the steps cost 5,
// 6, 6 and 7, so 18 gems pay for three (17) and the fourth would need 24, as long as
// MAX_BUY_DISCOUNT_STEPS allows three.
std::int32_t UIBuyDiscountDialog::AffordableSteps(CustomRarity rarity, std::int64_t gems) {
  const std::int32_t perStep = GetGemCostPerRarity(rarity);
  std::int64_t sum = 0;
  std::int32_t steps = 0;
  while (steps < RPGConst::MAX_BUY_DISCOUNT_STEPS) {
    const std::int64_t next = perStep + GemCostExtraPerDiscountStep(steps + 1, rarity);
    if (sum + next > gems) break;
    sum += next;
    ++steps;
  }
  return steps;
}

// Must add up the same per-step costs as AffordableSteps, or the slider could offer a step whose
// price exceeds the balance. Three steps at rarity 4 give 5 + 6 + 6 = 17.
std::int32_t UIBuyDiscountDialog::GemCostOfSteps(CustomRarity rarity, std::int32_t steps) {
  std::int32_t sum = 0;
  for (std::int32_t step = 1; step <= steps; ++step)
    sum += GetGemCostPerRarity(rarity) + GemCostExtraPerDiscountStep(step, rarity);
  return sum;
}

// A price of 25 at 50 percent leaves 12.5 and becomes 12.
std::int32_t UIBuyDiscountDialog::DiscountedPrice(std::int32_t price, std::int32_t percent) {
  const float off = static_cast<float>(percent) / 100.0f * static_cast<float>(price);
  return static_cast<std::int32_t>(static_cast<float>(price) - off);
}

std::int32_t UIBuyDiscountDialog::GetCheapestPriceWithMaxDiscount(const CustomItem& item) {
  // One step is worth 10 percent, the same factor RefreshPrices applies to the slider value; the
  // two have to change together.
  return DiscountedPrice(item.price, AffordableSteps(item.GetRarity(), Gems()) * 10);
}

void UIBuyDiscountDialog::ListenToSlider() {
  engine::ui::Slider* slider = discountSlider.Get();
  // Show runs this each time, so a slider already listened to is left alone; adding again would
  // refresh the prices twice per move.
  if (!slider || slider == listenedSlider_.Get()) return;
  if (engine::ui::Slider* previous = listenedSlider_.Get()) previous->onValueChanged.RemoveOwner(this);
  listenedSlider_ = slider;
  slider->onValueChanged.Add([this](float) { DiscountChanged(); }, this);
}

// A slider that outlives the dialog must not call into it.
void UIBuyDiscountDialog::OnDestroy() {
  if (engine::ui::Slider* slider = listenedSlider_.Get()) slider->onValueChanged.RemoveOwner(this);
}

std::int32_t UIBuyDiscountDialog::Gold() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  const PlayerCharacter* hero = player.Get();
  const PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr;
  // Capped at INT32_MAX before the cast, so a huge purse does not wrap to a negative amount.
  return gear ? static_cast<std::int32_t>(std::min<std::int64_t>(gear->money, INT32_MAX)) : 0;
}

bool UIBuyDiscountDialog::GoldCoversCharge() { return Gold() >= moneyBuyPrice; }

void UIBuyDiscountDialog::Show(const std::shared_ptr<CustomItem>& item) {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  ListenToSlider();
  inventory::PlaySound("INVENTORY_NEXT");
  // The item must be selected before RefreshPrices, which reads it back from the description and
  // returns early without one. The slider is reset silently because that refresh follows anyway.
  if (UIItemDescription* description = itemDescription.Get()) description->SelectItem(item);
  if (engine::ui::Slider* slider = discountSlider.Get()) slider->SetValueWithoutNotify(0);
  RefreshPrices();
  if (engine::Transform* parent = transform().parent()) {
    transform().SetParent(nullptr, false);
    transform().SetParent(parent, false);
  }
  sceneObject().SetActive(true);
}

// Not a plain getter: it also sets the slider's maximum to the steps the gems pay for, and pulls
// the value down when the balance has shrunk below it.
std::int32_t UIBuyDiscountDialog::GemDiscountPrice(CustomRarity rarity) {
  const std::int32_t steps = AffordableSteps(rarity, Gems());
  engine::ui::Slider* slider = discountSlider.Get();
  if (!slider) return 0;
  slider->maxValue = static_cast<float>(steps);
  // A notifying SetValue can lead back into RefreshPrices through the listener; the value then
  // equals the maximum, so the inner pass does not correct it again.
  if (slider->value() > static_cast<float>(steps)) slider->SetValue(static_cast<float>(steps));
  return GemCostOfSteps(rarity, static_cast<std::int32_t>(slider->value()));
}

void UIBuyDiscountDialog::RefreshPrices() {
  const UIItemDescription* description = itemDescription.Get();
  const CustomItem* item = description ? description->selectedItem.get() : nullptr;
  if (!item) return;
  const engine::ui::Slider* slider = discountSlider.Get();
  // Slider value 3 becomes 30 percent. Without a slider the discount is 0, matching the 0 gems
  // GemDiscountPrice returns in that case.
  discountPercentage = static_cast<std::int32_t>((slider ? slider->value() : 0.0f) * 10.0f);
  if (engine::ui::Text* label = discountPercentageText.Get())
    label->text = discountPercentage < 1 ? CustomUtils::PercentageString(0, "%")
                                         : "-" + CustomUtils::PercentageString(discountPercentage, "%");
  moneyBuyPrice = DiscountedPrice(item->price, discountPercentage);
  if (engine::ui::Text* label = moneyPriceText.Get()) {
    label->text = CustomTextUtils::GoldText(moneyBuyPrice);
    label->color = inventory::HexColor(Gold() < moneyBuyPrice ? UNAFFORDABLE_COLOR : AFFORDABLE_COLOR);
  }
  gemBuyPrice = GemDiscountPrice(item->GetRarity());
  if (engine::ui::Text* label = gemPriceText.Get()) label->text = std::to_string(gemBuyPrice);
  if (engine::ui::Button* button = buyButton.Get())
    button->interactable = Gold() >= moneyBuyPrice && (gemBuyPrice < 1 || Gems() >= gemBuyPrice);
  SetActive(gemPanel, gemBuyPrice > 0);
}

void UIBuyDiscountDialog::BuySelectedItem() {
  UIItemDescription* description = itemDescription.Get();
  const engine::ui::Button* button = buyButton.Get();
  // The button's state comes from the last RefreshPrices, so a call that does not come from a
  // click is refused as well when the balances fell short.
  if (!description || !description->selectedItem || (button && !button->interactable)) return;
  description->BuySelectedItem(ShopKind(), moneyBuyPrice, gemBuyPrice);
  RecordFirstShopPurchase();
  sceneObject().SetActive(false);
}

// ---- Not enough ----

void UINotEnoughGemsDialog::Show(std::int64_t cost) {
  shownCost = cost;
  if (TomeLocalizedTextArgs* label = text.Get()) label->SetArg(cost, 0);
  Open();
}

void UINotEnoughGemsDialog::GetMoreGems() {
  sceneObject().SetActive(false);
  if (GuiManager::IsInstanceSet())
    if (UISwitchMenu* tabs = GuiManager::Instance().characterTabs.Get()) tabs->ShowInAppTab();
}

void UINotEnoughGoldDialog::Show(std::int64_t cost, bool showGetMoreGold) {
  shownCost = cost;
  if (TomeLocalizedTextArgs* label = text.Get()) label->SetArg(cost, 0);
  if (engine::ui::Button* button = getMoreGoldButton.Get()) button->sceneObject().SetActive(showGetMoreGold);
  Open();
}

// Leads to the same in-app tab as the gem dialog, and closes even when no tab menu can be opened.
void UINotEnoughGoldDialog::GetMoreGold() {
  sceneObject().SetActive(false);
  if (GuiManager::IsInstanceSet())
    if (UISwitchMenu* tabs = GuiManager::Instance().characterTabs.Get()) tabs->ShowInAppTab();
}

}  // namespace game

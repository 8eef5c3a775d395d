/*
 * Fills and clears the item panel, and runs its trades against the hero's PlayerEquipment.
 * SelectItem stores the item and writes icon, texts and prices, then RefreshButtons works out from
 * that item which buttons are visible. The sell and buy operations read selectedItem and finish
 * with Deselect, so a refused trade leaves the selection in place. A second instance,
 * scrollItemDescription, displays the enchant scroll of the selected equipment while the icon is
 * touched.
 */
#include "ui/screens/inventory/UIItemDescription.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/CustomBag.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/screens/inventory/UIInventorySlot.h"

namespace game {

namespace {

constexpr const char* kNameColor = "#8E8E8EFF";

PlayerEquipment* GearOf(PlayerCharacter* hero) { return hero ? hero->equipment.Get() : nullptr; }

// True for a unique scroll itself and for equipment holding one. A null item gives false, because
// dynamic_cast on a null pointer yields null.
bool CarriesUniqueScroll(const CustomItem* item) {
  if (const auto* scroll = dynamic_cast<const CustomEnchantScroll*>(item))
    return scroll->GetRarity() == CustomRarity::UNIQUE;
  const auto* equipment = dynamic_cast<const CustomEquipment*>(item);
  return equipment && equipment->enchantItem && equipment->enchantItem->GetRarity() == CustomRarity::UNIQUE;
}

bool IsWorn(const CustomItem* item) {
  const auto* equipment = dynamic_cast<const CustomEquipment*>(item);
  return equipment && equipment->assignedSlotType != CustomSlotType::NONE;
}

}  // namespace

// The hero is looked up again as long as the reference is empty, so a panel enabled before the
// CharacterManager exists still finds him on a later call. The result can be null.
PlayerCharacter* UIItemDescription::FetchHero() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  return player.Get();
}

void UIItemDescription::OnEnable() {
  FetchHero();
  ScrollToTop();
}

void UIItemDescription::ScrollToTop() {
  if (engine::ui::ScrollRect* scroll = scrollTransform.Get()) scroll->normalizedPosition = {0.0f, 1.0f};
}

bool UIItemDescription::Shown(const engine::Ref<engine::ui::Button>& button) {
  const engine::ui::Button* b = button.Get();
  return b && b->sceneObject().activeSelf();
}

// A button the panel lacks is skipped, and SetActive runs only when the state really changes.
void UIItemDescription::SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (engine::ui::Button* b = button.Get(); b && b->sceneObject().activeSelf() != shown) b->sceneObject().SetActive(shown);
}

engine::ui::Text* UIItemDescription::SellValueText() const {
  const engine::ui::Button* sell = sellButton.Get();
  engine::Transform* value = sell ? sell->transform().Find("Value") : nullptr;
  return value ? value->sceneObject().GetComponent<engine::ui::Text>() : nullptr;
}

// A null item or the default bag returns early and leaves the displayed item alone; clearing the
// panel is the job of Deselect.
void UIItemDescription::SelectItem(const std::shared_ptr<CustomItem>& item, UISlotBase* slotBase) {
  selectedSlot = slotBase;
  OnIconTouchUp();
  if (!item) return;
  if (const auto* bag = dynamic_cast<const CustomBag*>(item.get()); bag && bag->defaultBag) return;
  // Deselect hides the direct children, so they are switched on again here. This has to come
  // before RefreshButtons, which then hides the buttons that do not fit the item.
  for (engine::Transform* child : transform().children()) child->sceneObject().SetActive(true);
  selectedItem = item;
  const ItemManager* items = ItemManager::InstanceIfSet();
  if (engine::ui::Image* icon = selectedItemIcon.Get()) {
    icon->sprite = inventory::ItemSprite(*item);
    if (engine::ui::Image* element = selectedItemElementIcon.Get()) {
      element->sprite = GuiManager::GetElementIconColor(item.get());
      element->SetEnabled(element->sprite != nullptr);
    }
    engine::ui::Image* scrollIcon = selectedItemScrollIcon.Get();
    // The badge's container is the parent of the scroll icon, or null when the icon or its parent
    // is missing.
    inventory::DrawEnchantBadge(item.get(), scrollIcon ? scrollIcon->transform().parent() ? &scrollIcon->transform().parent()->sceneObject() : nullptr : nullptr,
                                scrollIcon, selectedItemScrollIconBorder.Get());
    // Quest items take the quest colour whatever their rarity. Without an ItemManager the border
    // keeps its previous colour.
    if (engine::ui::Image* border = selectedItemBorder.Get(); border && items)
      border->color = item->IsQuestItem() ? items->questItemColor : items->GetRarityColor(item->GetRarity());
  }
  if (engine::ui::Text* name = selectedItemName.Get()) {
    name->text = item->ItemName();
    name->color = item->IsQuestItem() && items ? items->questItemColor : inventory::HexColor(kNameColor);
  }
  if (engine::ui::Text* text = selectedItemDescription.Get())
    text->text = CustomTextUtils::TrimNewLine(showOnlyItemEffects ? item->ItemEffects() : item->Description());
  if (engine::ui::Text* buy = selectedItemBuyPrice.Get()) buy->text = std::to_string(item->price);
  if (engine::ui::Text* value = SellValueText()) value->text = std::to_string(item->SellPrice());
  // The warning counts per selection, so a newly selected unique scroll has to be confirmed again.
  uniqueConfirmationShown = false;
  RefreshButtons();
}

// With no item left, RefreshButtons turns off equip, unequip, sell and take. Buy-back depends on
// the gear alone and may be turned on even though nothing is selected.
void UIItemDescription::Deselect() {
  selectedItem = nullptr;
  uniqueConfirmationShown = false;
  for (engine::Transform* child : transform().children()) child->sceneObject().SetActive(false);
  RefreshButtons();
}

// For a worn, sellable sword, equip and sell are hidden while unequip and take are shown. For an
// unworn sword the hero can use, equip is shown and take is hidden.
void UIItemDescription::RefreshButtons() {
  const CustomItem* item = selectedItem.get();
  const bool worn = IsWorn(item);
  const auto* equipment = dynamic_cast<const CustomEquipment*>(item);
  const bool elixir = dynamic_cast<const CustomPermanentStatElixir*>(item) != nullptr;
  // Elixirs get this button without the CanUse check that equipment must pass.
  SetShown(equipButton, (equipment && !worn && item->CanUse()) || elixir);
  if (engine::ui::Button* equip = equipButton.Get())
    if (engine::Transform* label = equip->transform().GetChild(0))
      if (auto* text = label->sceneObject().GetComponent<engine::ui::Text>())
        text->text = TomeLocalization::GetTranslationText(elixir ? USE_BUTTON_KEY : EQUIP_BUTTON_KEY);
  SetShown(unequipButton, worn);
  SetShown(sellButton, item && !worn && item->IsSellable() && !LevelManager::IsStartLevel());
  // Reads the equip button's state, so it must run after that button was set above. A panel
  // without an equip button offers take for any item.
  SetShown(takeButton, item && !Shown(equipButton));
  RefreshBuyBackButton();
  ScrollToTop();
  if (UIInventoryWindow* window = inventoryWindow.Get()) window->UpdateAllBagSlotsSelectedState();
}

// Looks only at the last entry, the one BuyBackLastItem would return. If its SellPrice is 50, the
// button is hidden at 49 gold and shown at 50.
void UIItemDescription::RefreshBuyBackButton() {
  PlayerEquipment* gear = GearOf(FetchHero());
  if (!gear || !buyBackButton) return;
  SetShown(buyBackButton, !gear->buyBackItems.empty() && gear->money >= gear->buyBackItems.back()->SellPrice());
}

// Returns true only when the item was sold. With a unique scroll involved, the first call just
// shows the warning and returns false; a second call on the same selection sells.
bool UIItemDescription::SellSelectedItem() {
  PlayerEquipment* gear = GearOf(FetchHero());
  if (!gear || !selectedItem) return false;
  if (!uniqueConfirmationShown && CarriesUniqueScroll(selectedItem.get())) {
    uniqueConfirmationShown = true;
    if (GuiManager* gui = GuiManager::InstanceIfSet())
      gui->ShowImportantMessageButtonDisable(UNIQUE_SCROLL_WARNING_KEY, GuiManager::Duration::NORMAL,
                                             GuiManager::Priority::HIGH, sellButton.Get());
    return false;
  }
  const std::shared_ptr<CustomItem> sold = selectedItem;
  gear->Sell(sold);
  // Appending makes this sale the back() entry, which the refresh below and BuyBackLastItem both
  // use.
  gear->buyBackItems.push_back(sold);
  RefreshBuyBackButton();
  Deselect();
  return true;
}

std::shared_ptr<CustomItem> UIItemDescription::BuyBackLastItem() {
  PlayerEquipment* gear = GearOf(FetchHero());
  if (!gear || gear->buyBackItems.empty()) return nullptr;
  // A copy of the pointer, not a reference, because pop_back destroys the list's own entry before
  // the item is returned.
  const std::shared_ptr<CustomItem> item = gear->buyBackItems.back();
  // Refused when the gold does not cover it: the item stays for a later try.
  if (!gear->BuyBack(item)) return nullptr;
  gear->buyBackItems.pop_back();
  RefreshBuyBackButton();
  Deselect();
  return item;
}

void UIItemDescription::BuySelectedItem(CustomSellingItemType itemSellingType, bool buyForGems) {
  PlayerEquipment* gear = GearOf(FetchHero());
  if (!gear || !selectedItem) return;
  // Spending the last coin is allowed: a price of 100 passes with 100 gold and is refused with 99.
  if (buyForGems ? !PlayerEquipment::HasEnoughGems(selectedItem->GemPrice()) : gear->money - selectedItem->price < 0)
    return;
  gear->Buy(selectedItem, itemSellingType, buyForGems);
  Deselect();
}

// Takes explicit prices instead of the item's own. A price of 0 skips the check for that currency,
// and a negative one is refused. With moneyPrice 0 and gemPrice 5, only the gems are checked.
void UIItemDescription::BuySelectedItem(CustomSellingItemType itemSellingType, std::int32_t moneyPrice,
                                        std::int32_t gemPrice) {
  PlayerEquipment* gear = GearOf(FetchHero());
  if (!gear || !selectedItem) return;
  if (gemPrice != 0 && (gemPrice < 1 || !PlayerEquipment::HasEnoughGems(gemPrice))) return;
  if (moneyPrice != 0 && (moneyPrice < 1 || gear->money < moneyPrice)) return;
  gear->Buy(selectedItem, itemSellingType, moneyPrice, gemPrice);
  Deselect();
}

// Hands the item to Sell without adding it to buyBackItems here and without the unique scroll
// warning.
void UIItemDescription::EnchantWithSelectedItem() {
  PlayerEquipment* gear = GearOf(FetchHero());
  if (!gear || !selectedItem) return;
  gear->Sell(selectedItem);
  RefreshBuyBackButton();
  Deselect();
}

// Only equipment with an enchant has something to show. The second panel is filled before it
// becomes visible.
void UIItemDescription::OnIconTouchDown() {
  UIItemDescription* scroll = scrollItemDescription.Get();
  const auto* equipment = dynamic_cast<const CustomEquipment*>(selectedItem.get());
  if (!scroll || !equipment || !equipment->enchantItem) return;
  scroll->SelectItem(equipment->enchantItem);
  scroll->sceneObject().SetActive(true);
}

// Also called by SelectItem and OnDisable, so it must cope with a second panel that is absent or
// already hidden.
void UIItemDescription::OnIconTouchUp() {
  UIItemDescription* scroll = scrollItemDescription.Get();
  if (!scroll || !scroll->sceneObject().activeSelf()) return;
  scroll->Deselect();
  scroll->sceneObject().SetActive(false);
}

}  // namespace game

// Buying, selling, selling the loot list, buying back, and enchanting on the hero.
#include <algorithm>

#include "characters/PlayerCharacter.h"
#include "foundation/AudioManager.h"
#include "foundation/EnumUtils.h"
#include "items/PlayerEquipment.h"
#include "engine/services/DateTime.h"
#include "items/CustomItemGenerator.h"
#include "items/ItemManager.h"
#include "items/SellAllRule.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/GamePrefs.h"
#include "stats/PlayerStats.h"
#include "types/GamePrefKey.h"
#include "ui/screens/GuiManager.h"

namespace game {

namespace {

// Trades items for gold or gems, sells the loot, enchants and disenchants equipment, and fills and
// arranges the shop lists. A purchase first passes its price checks, then delivers the item, takes
// it off the shop list and last charges the price. Bought items go to the inventory or, when that
// is full, to the loot. Gold changes are announced through OnMoneyChange, and gem charges go to
// the purchase manager.
void PlayMoneySound() {
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("MONEY_ACTION");
}

// Without the purchase manager the balance is 0, so a purchase priced at one gem or more is
// refused.
std::int64_t GemBalance() {
  return InAppPurchaseManager::IsInstanceSet() ? InAppPurchaseManager::GetCurrentGemCount() : 0;
}

}  // namespace

// The item must not be null. A full inventory does not stop the purchase: the item lands in the
// loot, and the player is told if the GUI exists.
void PlayerEquipment::CarryBought(const ItemPtr& item) {
  if (GetEmptyInventorySlotCount() >= 1) {
    item->inventorySlot = CustomItem::SLOT_NOT_ASSIGNED;
    AddItemToInventory(item);
    return;
  }
  AddLoot(item);
  if (!GuiManager::IsInstanceSet()) return;
  GuiManager::Instance().ShowInventoryIsFullUnusableEquipmentErrorMessage();
}

// Picks one currency and passes 0 for the other, which the overload below takes as nothing to pay.
bool PlayerEquipment::Buy(const ItemPtr& shopItem, CustomSellingItemType itemSellingType, bool buyForGems) {
  if (!shopItem) return false;
  if (buyForGems) return Buy(shopItem, itemSellingType, 0, shopItem->GemPrice());
  return Buy(shopItem, itemSellingType, shopItem->price, 0);
}

bool PlayerEquipment::Buy(const ItemPtr& shopItem, CustomSellingItemType itemSellingType, std::int32_t moneyPrice,
                          std::int32_t gemPrice) {
  if (!shopItem) return false;
  // The ankh is sold for gems only; a gem price below 1 is answered with a message and a refusal.
  if (dynamic_cast<const CustomAnkhOfResurrection*>(shopItem.get()) && gemPrice < 1) {
    if (GuiManager::IsInstanceSet())
      GuiManager::Instance().ShowMessage("main__tabs__not_enough_gems_dialog_description",
                                         InfoPanelScript::InfoPanelMessageDuration::LONG,
                                         InfoPanelScript::InfoPanelMessagePriority::HIGH, {2000});
    return false;
  }
  // A caller that skips the screen's checks must not drive the purse or the wallet below zero.
  if (moneyPrice > 0 && money < moneyPrice) return false;
  if (gemPrice >= 1 && GemBalance() < gemPrice) return false;
  PlayMoneySound();
  // The elixir is delivered as a separate copy, while shopItem stays the offer object, which the
  // erase from the shop list below has to match.
  ItemPtr bought = shopItem;
  if (const auto* elixir = dynamic_cast<const CustomPermanentStatElixir*>(shopItem.get()))
    bought = elixir->CreateBoughtCopy();
  CarryBought(bought);
  // NONE skips the shop lists. An elixir offer made for display is not in any list, so the erase
  // finds nothing and does no harm.
  if (itemSellingType != CustomSellingItemType::NONE) std::erase(GetShopItems(itemSellingType), shopItem);
  if (moneyPrice > 0) {
    money -= moneyPrice;
    OnMoneyChange.Raise(this, MoneyChangedEventArgs{-moneyPrice});
  }
  MarkSave();
  // Only purchases without a gem price ask for a cloud save here; the others go on to RemoveGems.
  if (gemPrice < 1) {
    if (InAppPurchaseManager::IsInstanceSet())
      InAppPurchaseManager::Instance().SaveGameToCloud(false, SaveReason::SHOP_ITEM_BOUGHT);
  } else {
    const GemPurpose purpose =
        itemSellingType == CustomSellingItemType::SCROLLS_OTHER ? GemPurpose::SCROLL : GemPurpose::ITEM_DISCOUNT;
    // The instance needs no check: without it GemBalance would have returned 0 and the price of at
    // least 1 would have been refused above.
    InAppPurchaseManager::Instance().RemoveGems(gemPrice, false, purpose);
  }
  return true;
}

// Works for looted and carried items alike, as each list ignores an item it does not hold. Null
// only marks the save.
void PlayerEquipment::Sell(const ItemPtr& item) {
  if (!item) {
    MarkSave();
    return;
  }
  PlayMoneySound();
  const std::int32_t sellPrice = item->SellPrice();
  money += sellPrice;
  if (auto it = std::find(lootedItems.begin(), lootedItems.end(), item); it != lootedItems.end()) {
    lootedItems.erase(it);
    OnLootedItemsChange.Raise(this, nullptr);
  }
  RemoveItemFromInventory(item);
  if (sellPrice != 0) OnMoneyChange.Raise(this, MoneyChangedEventArgs{sellPrice});
  MarkSave();
}

// Gold passes even if it is not sellable, because selling all also collects it; unique items are
// always held back.
bool SoldBySellAll(const CustomItem& item) {
  return item.GetRarity() != CustomRarity::UNIQUE && (item.IsSellable() || item.itemType == CustomItemType::MONEY);
}

// Sorts each looted item into sold, credited, carried or kept. With 40 gold, a sword worth 25, a
// key and a unique ring, money grows by 65, the sword can be bought back, the key goes to the
// inventory and the ring stays in the loot.
void PlayerEquipment::SellAll() {
  PlayMoneySound();
  std::list<ItemPtr> kept, keys;
  std::int64_t gold = 0, gems = 0;
  for (const ItemPtr& item : lootedItems) {
    if (!item) continue;
    if (SoldBySellAll(*item)) {
      money += item->SellPrice();
      gold += item->SellPrice();
      // Gold itself is not offered for buying back, only the items sold for it.
      if (item->itemType != CustomItemType::MONEY) buyBackItems.push_back(item);
    } else if (item->itemType == CustomItemType::GEM) {
      ++gems;
    } else if (EnumUtils::IsKey(item->itemType)) {
      keys.push_back(item);
    } else {
      kept.push_back(item);
    }
  }
  lootedItems = std::move(kept);
  // The keys wait until the walk is over and the new list is in place, since Take edits
  // lootedItems and raises its event.
  for (const ItemPtr& key : keys) Take(key);
  OnLootedItemsChange.Raise(this, nullptr);
  OnMoneyChange.Raise(this, MoneyChangedEventArgs{static_cast<std::int32_t>(gold)});
  CreditGems(gems);
  MarkSave();
}

// Charges the same SellPrice that a sale pays out, and like a purchase it falls back to the loot
// when the bags are full.
bool PlayerEquipment::BuyBack(const ItemPtr& buyBackItem) {
  if (!buyBackItem) return false;
  const std::int32_t price = buyBackItem->SellPrice();
  // The same refusal as buying: the purse never goes below zero by a buy-back.
  if (price > 0 && money < price) return false;
  money -= price;
  CarryBought(buyBackItem);
  if (price != 0) OnMoneyChange.Raise(this, MoneyChangedEventArgs{-price});
  MarkSave();
  return true;
}

// Uses up the scroll. The result does not tell whether the enchanting worked, but whether worn
// items had to come off afterwards.
bool PlayerEquipment::Enchant(const EquipmentPtr& equipment, const std::shared_ptr<CustomEnchantScroll>& scroll) {
  if (!equipment || !scroll) return false;
  // Every modifier family leaves and rejoins the hero: the scroll may change any of them, and may
  // replace a modifier object that the hero's stat would otherwise keep.
  const CustomSlotType worn = WornSlotOf(equipment.get());
  // NONE means the equipment is not worn, so the hero's modifiers have nothing to leave or rejoin.
  if (worn != CustomSlotType::NONE) WornItemModifiers(worn, equipment.get(), false);
  scroll->EnchantItem(*equipment);
  if (worn != CustomSlotType::NONE) WornItemModifiers(worn, equipment.get(), true);
  RemoveItemFromInventory(scroll);
  if (!Hero()) return false;
  // The modifiers may have changed what the hero can use, so the worn items are checked again once
  // the new ones are in force.
  const bool removed = UnequipNonUsableItems();
  MarkSave();
  return removed;
}

// Takes the modifiers off and on in the same way as Enchant, and uses up the disenchant scroll.
std::shared_ptr<CustomEnchantScroll> PlayerEquipment::Disenchant(const EquipmentPtr& equipment,
                                                                 const std::shared_ptr<CustomDisenchantScroll>& disenchantScroll) {
  if (!equipment || !disenchantScroll) return nullptr;
  const CustomSlotType worn = WornSlotOf(equipment.get());
  if (worn != CustomSlotType::NONE) WornItemModifiers(worn, equipment.get(), false);
  std::shared_ptr<CustomEnchantScroll> scroll = equipment->Disenchant();
  if (worn != CustomSlotType::NONE) WornItemModifiers(worn, equipment.get(), true);
  RemoveItemFromInventory(disenchantScroll);
  // A recovered scroll joins the inventory unplaced, without a test for free slots, and is also
  // returned to the caller.
  if (scroll) AddItemToInventory(scroll);
  if (Hero()) {
    UnequipNonUsableItems();
    MarkSave();
  }
  return scroll;
}

// ---- Shop lists ----

void PlayerEquipment::GenerateNewShopItems(bool specialOffer) {
  ++shopGenerationCount;
  // Today's local midnight: the shops change at the first level start after the next one.
  GamePrefs::SaveLong(GamePrefKey::LAST_GENERATE_NEW_ITEMS_TIME,
                      engine::DateTime::Today().ToUniversalTime().Ticks());
  for (CustomSellingItemType category : kShopCategories) GenerateNewShopCategory(category, specialOffer);
  MarkSave();
}

void PlayerEquipment::GenerateNewShopCategory(CustomSellingItemType category, bool specialOffer) {
  const CustomItemGenerator* generator =
      ItemManager::IsInstanceSet() ? ItemManager::Instance().generator.Get() : nullptr;
  // The address comparison catches a category without its own list; filling the shared empty list
  // would make its items appear for such categories.
  if (!generator || &GetShopItems(category) == &noShopItems_) return;
  PlayerCharacter* hero = Hero();
  // Without a hero or stats the shop is generated for level 1.
  const int level = hero && hero->Stats() ? hero->Stats()->CurrentLevel() : 1;
  GetShopItems(category) = generator->GenerateNewShopItems(category, specialOffer, level, hero);
  MarkSave();
}

// Renews only the category that the GUI is set to show at the moment of the call.
void PlayerEquipment::GenerateSelectedShopItems(bool specialOffer) {
  if (!GuiManager::IsInstanceSet()) return;
  GenerateNewShopCategory(GuiManager::Instance().shopItemTypeToShow, specialOffer);
}

bool PlayerEquipment::IsShopDayOver() {
  // The default -1 stands for no stored time and counts as over. With a stamp of Monday midnight,
  // Monday evening is too early, and the first tick after Tuesday midnight is enough.
  const std::int64_t stamp = GamePrefs::LoadLong(GamePrefKey::LAST_GENERATE_NEW_ITEMS_TIME, -1);
  // Exactly one day is not enough.
  return stamp == -1 || engine::DateTime::UtcNow().Ticks() - stamp > engine::TimeSpan::TicksPerDay;
}

// Null entries are skipped, so a seed's index may differ from its item's index in the list.
std::vector<std::string> PlayerEquipment::GetShopItemSeeds(CustomSellingItemType sellingItemType) {
  std::vector<std::string> seeds;
  for (const ItemPtr& item : GetShopItems(sellingItemType))
    if (item) seeds.push_back(item->GetSeed());
  return seeds;
}

// From level 90 on, elixirs appear among accessories and potions while gold prices are shown, and
// among scrolls while gem prices are shown.
bool PlayerEquipment::ShouldOfferElixirs(int level, CustomSellingItemType type, bool showGemPrice) {
  return level >= 90 && ((type == CustomSellingItemType::ACCESSORY_OR_POTION_ITEM && !showGemPrice) ||
                         (type == CustomSellingItemType::SCROLLS_OTHER && showGemPrice));
}

// Without the purchase manager the answer is false, even for 0 gems.
bool PlayerEquipment::HasEnoughGems(std::int64_t gems) {
  return InAppPurchaseManager::IsInstanceSet() && InAppPurchaseManager::GetCurrentGemCount() >= gems;
}

bool PlayerEquipment::CanAffordElixir(CustomSellingItemType type) const {
  if (type == CustomSellingItemType::SCROLLS_OTHER) return HasEnoughGems(1000);
  // Whole gold amounts make this the same as having at least 5000000.
  if (type == CustomSellingItemType::ACCESSORY_OR_POTION_ITEM) return money > 4999999;
  return false;
}

// Builds a separate list for display and leaves the stored items alone. At most one ankh is shown,
// and elixir offers are created anew on each call.
std::vector<PlayerEquipment::ItemPtr> PlayerEquipment::GetShopDisplayItems(CustomSellingItemType type,
                                                                           bool showGemPrice) {
  const std::vector<ItemPtr>& items = GetShopItems(type);
  PlayerCharacter* hero = Hero();
  const int level = hero && hero->Stats() ? hero->Stats()->CurrentLevel() : 1;
  const bool elixirs = ShouldOfferElixirs(level, type, showGemPrice);
  const auto isAnkh = [](const ItemPtr& item) { return dynamic_cast<const CustomAnkhOfResurrection*>(item.get()); };
  // Nothing needs rearranging without elixirs or an ankh, so the stored order is returned as it
  // is.
  if (!elixirs && std::none_of(items.begin(), items.end(), isAnkh)) return items;
  std::vector<ItemPtr> ankhs, others;
  for (const ItemPtr& item : items) (isAnkh(item) ? ankhs : others).push_back(item);
  // An ankh already carried or looted hides the shop's one.
  ItemPtr ankh = ankhs.empty() || HasItemType(CustomItemType::ANKH_OF_RESURRECTION) ? nullptr : ankhs.front();
  std::vector<ItemPtr> offers;
  if (elixirs)
    for (CustomItemType elixir : CustomPermanentStatElixir::AllElixirTypes())
      offers.push_back(CustomPermanentStatElixir::CreateShopOffer(elixir));
  // The ankh and the elixirs are placed by separate decisions. With only the ankh first, the order
  // is ankh, others, elixirs; with neither first, it is others, elixirs, ankh.
  const bool ankhFirst = ShouldShowPremiumOfferFirst(HasEnoughGems(2000));
  const bool offersFirst = !offers.empty() && ShouldShowPremiumOfferFirst(CanAffordElixir(type));
  std::vector<ItemPtr> shown;
  if (ankh && ankhFirst) shown.push_back(ankh);
  const auto append = [&](const std::vector<ItemPtr>& part) { shown.insert(shown.end(), part.begin(), part.end()); };
  if (offersFirst) {
    append(offers);
    append(others);
  } else {
    append(others);
    append(offers);
  }
  if (ankh && !ankhFirst) shown.push_back(ankh);
  return shown;
}

}  // namespace game

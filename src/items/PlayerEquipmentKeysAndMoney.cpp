// Gold, the loot list, gems from the loot, keys and the search and removal of items by type.
#include <algorithm>

#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "foundation/AudioManager.h"
#include "foundation/EnumUtils.h"
#include "foundation/Probability.h"
#include "items/CustomItemGenerator.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/ProgressLedger.h"
#include "world/LevelInteractables.h"

namespace game {

namespace {

// Moves gold, gems, keys and other items out of the loot list into the purse, the gem wallet or
// the inventory, and finds or removes items by type. OnLootedItemsChange carries the item when one
// arrives and null when entries leave, which lets a listener tell the two apart. Gold is added to
// money directly, while gems go through CreditGems to the purchase manager. Lookups return the
// first match, and removals work on that exact object.
void PlayMoneySound() {
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("MONEY_ACTION");
}

template <class Items>
std::shared_ptr<CustomItem> FirstOfType(const Items& items, CustomItemType type) {
  auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item && item->itemType == type; });
  return it == items.end() ? nullptr : *it;
}

bool IsGold(const CustomItem& item) { return item.itemType == CustomItemType::MONEY; }
bool IsGem(const CustomItem& item) { return item.itemType == CustomItemType::GEM; }

}  // namespace

// A zero amount raises no event but still marks the save.
void PlayerEquipment::ReceiveMoney(std::int64_t amount) {
  money += amount;
  if (amount != 0) OnMoneyChange.Raise(this, MoneyChangedEventArgs{static_cast<std::int32_t>(amount)});
  MarkSave();
}

// Does nothing during a replay or without the purchase manager. Take, LootAll and
// TakeGemsAndMoneyFromLoot remove the gem from the loot either way.
void PlayerEquipment::CreditGems(std::int64_t gems) {
  if (ProgressLedger::IsReplayNow() || !InAppPurchaseManager::IsInstanceSet()) return;
  InAppPurchaseManager::Instance().AddGems(gems, true, GemPurpose::PLAY);
}

void PlayerEquipment::AddLoot(const ItemPtr& item) {
  if (!item) return;
  // The newest loot stands first, and it is in the list before the event, so a listener that reads
  // the list finds it there.
  lootedItems.push_front(item);
  const ItemDropEventArgs args{item};
  // The arguments live on the stack, so a listener must copy the item and not keep the pointer.
  OnLootedItemsChange.Raise(this, &args);
  MarkSave();
}

// Raises one event per item, because an event can carry just one and the quest handler needs to
// see each; the save is marked once at the end. A later item ends up in front of an earlier one.
void PlayerEquipment::AddLoot(const std::vector<ItemPtr>& items) {
  for (const ItemPtr& item : items) {
    if (!item) continue;
    lootedItems.push_front(item);
    const ItemDropEventArgs args{item};
    OnLootedItemsChange.Raise(this, &args);
  }
  MarkSave();
}

void PlayerEquipment::LootItemToInventoryOrLoot(const ItemPtr& item) {
  if (!item) return;
  // The full-bag path returns at once because AddLoot raises the event itself; going on would
  // announce the item twice.
  if (GetEmptyInventorySlotCount() < 1) {
    AddLoot(item);
    return;
  }
  AddItemToInventory(item);
  const ItemDropEventArgs args{item};
  // The loot list has not changed here, but the handler that advances quests listens to this
  // event, so an item that goes straight to the bags must be announced too.
  OnLootedItemsChange.Raise(this, &args);
}

void PlayerEquipment::Take(const ItemPtr& lootedItem) {
  if (!lootedItem) return;
  // Gold and gems share the CustomMoney class, so the class test picks out ordinary items first
  // and the item type then separates the two currencies.
  if (!dynamic_cast<const CustomMoney*>(lootedItem.get())) {
    AddItemToInventory(lootedItem);
  } else if (IsGem(*lootedItem)) {
    CreditGems(1);
  } else if (IsGold(*lootedItem)) {
    const std::int32_t amount = lootedItem->SellPrice();
    money += amount;
    if (amount != 0) OnMoneyChange.Raise(this, MoneyChangedEventArgs{amount});
  }
  // An item missing from the loot is accepted: SellAll hands over keys it has already taken off
  // the list. The erase comes after the last use of lootedItem, which may be a reference to the
  // very entry that goes away.
  if (auto it = std::find(lootedItems.begin(), lootedItems.end(), lootedItem); it != lootedItems.end())
    lootedItems.erase(it);
  OnLootedItemsChange.Raise(this, nullptr);
  MarkSave();
}

// Empties the loot without asking for free slots, so items beyond the bag space are carried as
// unplaced. OnMoneyChange is raised in the middle of the walk, and its listeners must not remove
// loot entries.
void PlayerEquipment::LootAll() {
  for (const ItemPtr& item : lootedItems) {
    if (!item) continue;
    if (!dynamic_cast<const CustomMoney*>(item.get())) {
      AddItemToInventory(item);
    } else if (IsGem(*item)) {
      CreditGems(1);
    } else if (IsGold(*item) && item->SellPrice() >= 1) {
      money += item->SellPrice();
      OnMoneyChange.Raise(this, MoneyChangedEventArgs{item->SellPrice()});
    }
  }
  lootedItems.clear();
  OnLootedItemsChange.Raise(this, nullptr);
  MarkSave();
}

// Overwrites both outputs and raises no events, which is left to the callers. Loot of 30 gold, a
// gem, a sword and 20 gold gives gold 50 and gems 1, and leaves the sword. Order is preserved, and
// null entries stay.
void PlayerEquipment::SplitOffGoldAndGems(std::int64_t& gold, std::int64_t& gems) {
  gold = 0;
  gems = 0;
  std::list<ItemPtr> kept;
  for (const ItemPtr& item : lootedItems) {
    if (item && IsGold(*item))
      gold += item->SellPrice();
    else if (item && IsGem(*item))
      ++gems;
    else
      kept.push_back(item);
  }
  lootedItems = std::move(kept);
}

// Plays the sound and raises the loot event even if there was nothing to take, unlike
// CollectGemsAndMoneyFromLoot.
void PlayerEquipment::TakeGemsAndMoneyFromLoot() {
  PlayMoneySound();
  std::int64_t gold = 0, gems = 0;
  SplitOffGoldAndGems(gold, gems);
  // The purse is filled before either event, so listeners see the new list and the new sum
  // together.
  money += gold;
  OnLootedItemsChange.Raise(this, nullptr);
  if (gold != 0) OnMoneyChange.Raise(this, MoneyChangedEventArgs{static_cast<std::int32_t>(gold)});
  CreditGems(gems);
  MarkSave();
}

void PlayerEquipment::CollectGemsAndMoneyFromLoot() {
  // Without the purchase manager the gems could not be credited, so everything stays in the loot.
  if (lootedItems.empty() || !InAppPurchaseManager::IsInstanceSet()) return;
  const std::size_t before = lootedItems.size();
  std::int64_t gold = 0, gems = 0;
  SplitOffGoldAndGems(gold, gems);
  // The size comparison also notices gold worth 0, which the sum alone would miss.
  if (gems == 0 && lootedItems.size() == before) return;
  OnLootedItemsChange.Raise(this, nullptr);
  if (gold != 0) {
    money += gold;
    OnMoneyChange.Raise(this, MoneyChangedEventArgs{static_cast<std::int32_t>(gold)});
  }
  PlayMoneySound();
  if (gems > 0) CreditGems(gems);
  MarkSave();
}

// Null or an item not in the loot changes nothing, which RemoveItemByType relies on. With notify
// false no listener learns of the removal.
void PlayerEquipment::RemoveItemFromLoot(const ItemPtr& item, bool notify) {
  if (!item) return;
  auto it = std::find(lootedItems.begin(), lootedItems.end(), item);
  if (it == lootedItems.end()) return;
  lootedItems.erase(it);
  if (notify) OnLootedItemsChange.Raise(this, nullptr);
  MarkSave();
}

// The bags add up to a single roll: if the effect is worth 10, two bags with it roll once at 20.
// Without such a bag no roll is made.
bool PlayerEquipment::TestDoubleMoneyChance() const {
  int chance = 0;
  for (const CustomBag* bag : {bag1.get(), bag2.get(), bag3.get()})
    if (bag && bag->HasItemWithItemEffectEquipped(CustomItemEffect::DOUBLE_MONEY_CHANCE))
      chance += EnumUtils::GetCustomItemEffectValue(CustomItemEffect::DOUBLE_MONEY_CHANCE, 0);
  return chance != 0 && Probability::Roll(chance);
}

// On success an additional pile of the same count goes to the loot; the result tells the caller
// whether that happened.
bool PlayerEquipment::TestDoubleMoneyChanceAndDropIt(std::int32_t moneyCountToDrop) {
  const bool doubled = TestDoubleMoneyChance();
  if (doubled) AddLoot(CustomItemGenerator::GenerateMoney(CustomItemType::MONEY, moneyCountToDrop));
  return doubled;
}

PlayerEquipment::ItemPtr PlayerEquipment::GetLootItemByType(CustomItemType itemType) const {
  return FirstOfType(lootedItems, itemType);
}

PlayerEquipment::ItemPtr PlayerEquipment::GetInventoryItemByType(CustomItemType itemType) const {
  return FirstOfType(inventoryItems, itemType);
}

// Searches the loot before the bags, the reverse of the order UnlockInteractable uses.
PlayerEquipment::ItemPtr PlayerEquipment::GetItemByType(CustomItemType itemType) const {
  if (ItemPtr looted = GetLootItemByType(itemType)) return looted;
  return GetInventoryItemByType(itemType);
}

// Takes at most one item from each list, so with one looted and two carried items of the type, one
// carried item remains.
void PlayerEquipment::RemoveItemByType(CustomItemType itemType) {
  RemoveItemFromLoot(GetLootItemByType(itemType), true);
  if (ItemPtr carried = GetInventoryItemByType(itemType)) RemoveItemFromInventory(carried);
  MarkSave();
}

void PlayerEquipment::RemoveAllQuestItems() {
  engine::Log::Info("Removing all quest items");
  using T = CustomItemType;
  for (T type : {T::QUEST_CHRONICLE_PAGE, T::QUEST_DWARVEN_CHRONICLE, T::QUEST_POWER_CRYSTAL, T::QUEST_BONE_SKULL,
                 T::QUEST_ORB_EMPTY, T::QUEST_ORB_LIVING_FLAME, T::QUEST_NECRO_SCROLL, T::QUEST_DRAGON_HEART,
                 T::QUEST_MOLTEN_CORE, T::QUEST_STONE_SHARD, T::QUEST_CYCLOPS_EYE, T::QUEST_CYCLOPS_EYE_CAPSULE,
                 T::QUEST_TEMPLE_MAP, T::QUEST_CUP_OF_BLOOD, T::QUEST_HORN_OF_MINOTAUR, T::QUEST_BLOOD_TALISMAN})
    RemoveItemByType(type);
  MarkSave();
}

void PlayerEquipment::RemoveAllKeys() {
  engine::Log::Info("RemoveAllKeys");
  const auto isKey = [](const ItemPtr& item) { return item && EnumUtils::IsKey(item->itemType); };
  std::erase_if(lootedItems, isKey);
  std::erase_if(inventoryItems, isKey);
  // Needed because the keys are erased from the list directly, past RemoveItemFromInventory, which
  // would have marked it.
  MarkInventoryDirty();
  OnLootedItemsChange.Raise(this, nullptr);
  MarkSave();
}

// Spends one key per lock, a carried one before a looted one. If the lock is already open the
// result is false and the key is kept.
bool PlayerEquipment::UnlockInteractable(LockableInteractable& interactable) {
  ItemPtr key = GetInventoryItemByType(interactable.requiredKeyType);
  const bool fromLoot = !key;
  if (fromLoot) key = GetLootItemByType(interactable.requiredKeyType);
  if (!key || !interactable.locked) return false;
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("UNLOCK");
  interactable.locked = false;
  // Take moves the key from the loot to the inventory and tells the loot listeners; the removal
  // below then consumes it the same way as a carried key.
  if (fromLoot) Take(key);
  RemoveItemFromInventory(key);
  return true;
}

}  // namespace game

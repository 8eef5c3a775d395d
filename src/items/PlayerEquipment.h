#pragma once
// The hero's gold and worn items. So far: the slots and the queries the stats and hit resolution
// ask; bags, inventory, loot and shops join it with the items subsystem.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "items/EquipmentKinds.h"
#include "types/CustomItemEffect.h"
#include "types/CustomSellingItemType.h"

namespace game {

class PlayerEquipment : public engine::Component {
 public:
  std::int64_t money = 0;
  // Items taken off because the hero no longer meets their requirements land here.
  std::vector<std::shared_ptr<CustomItem>> inventory;

  // Puts a wearable item into its slot, replacing what was there.
  void EquipItem(const std::shared_ptr<CustomEquipment>& item);
  std::shared_ptr<CustomEquipment> UnequipItem(CustomSlotType slotType);
  CustomEquipment* EquippedItem(CustomSlotType slotType) const;
  CustomWeapon* GetMainWeapon() const;
  CustomWeapon* GetRangedWeapon() const;
  bool IsMainWeaponTwoHanded() const;
  // One of the worn items is enchanted with the given effect.
  bool HasEnchantedItemWithItemEffectEquipped(CustomItemEffect itemEffect) const;
  // Takes off every worn item whose attribute requirements the hero no longer meets; true when
  // at least one was taken off.
  bool UnequipNonUsableItems();
  // Adds gold; a non-zero amount marks the hero as changed.
  void ReceiveMoney(std::int64_t amount);
  // Keys never outlive a floor: every key item leaves the inventory; marks the hero as changed.
  void RemoveAllKeys();

  // ---- Inventory, loot and shops (so far the calls the tutorial grant makes) ----
  std::vector<std::shared_ptr<CustomItem>> loot;  // newest first
  std::int32_t reloadShopItemCount = 0;
  int shopGenerationCount = 0;  // how often the shop lists were generated
  // False for none or an item already in the inventory; otherwise appended unplaced.
  bool AddItemToInventory(const std::shared_ptr<CustomItem>& item);
  // Puts the item first in the loot list.
  void AddLoot(const std::shared_ptr<CustomItem>& item);
  void GenerateNewShopItems(bool specialOffer);

  // ---- Queries of the loot tables and the shop generator; the shops on the hero grow them ----
  // The four shop lists, by category.
  std::vector<std::shared_ptr<CustomItem>> shopWeaponsOrShields, shopArmor, shopAccessoryOrPotions, scrollsOrOther;
  // The live list of the category; for NONE and any other value a fresh empty list, so changes
  // to it are lost.
  std::vector<std::shared_ptr<CustomItem>>& GetShopItems(CustomSellingItemType itemSellingType);
  // An item of the type lies in the inventory or the loot list.
  bool HasItemType(CustomItemType requiredItemType) const;
  // As HasItemType, or any item is worn in the slot.
  bool HasItemTypeOrEquipped(CustomItemType requiredItemType, CustomSlotType equippedSlotType) const;
  // An item in the inventory, the loot list or a worn slot is enchanted.
  bool HasEnchantedItem() const;
  // The inventory holds fewer items than its bag has slots.
  bool HasEmptyInventorySlot() const;
  // Takes off every worn item and sells it.
  void ClearEquipment();
  // The highest rarity other than UNIQUE that at least 5 worn, looted or carried items share
  // (enchant scrolls not counted); BASIC when none does.
  CustomRarity GetMaxRarityToShowInShop() const;
  // The item effects a new unique scroll may carry: those of the hero's class that no carried
  // scroll or enchanted item has yet; all of the class when every one is taken.
  std::vector<CustomItemEffect> GetAvailableItemEffects() const;
  // Slots of the built-in inventory bag.
  static constexpr std::size_t INVENTORY_BAG_SLOTS = 20;

 private:
  std::map<CustomSlotType, std::shared_ptr<CustomEquipment>> equipped_;
  std::vector<std::shared_ptr<CustomItem>> noShopItems_;
};

}  // namespace game

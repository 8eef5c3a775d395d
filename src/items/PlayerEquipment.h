#pragma once
// The hero's gold and worn items. So far: the slots and the queries the stats and hit resolution
// ask; bags, inventory, loot and shops join it with the items subsystem.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "items/EquipmentKinds.h"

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

 private:
  std::map<CustomSlotType, std::shared_ptr<CustomEquipment>> equipped_;
};

}  // namespace game

// Gold, keys, the loot list and selling: so far the calls the tutorial grant, the floor's end and
// the clearing of the equipment make.
#include <algorithm>

#include "foundation/AudioManager.h"
#include "foundation/EnumUtils.h"
#include "items/PlayerEquipment.h"

namespace game {

void PlayerEquipment::ReceiveMoney(std::int64_t amount) {
  money += amount;
  if (amount != 0) MarkSave();
}

void PlayerEquipment::RemoveAllKeys() {
  std::erase_if(inventoryItems,
                [](const std::shared_ptr<CustomItem>& item) { return item && EnumUtils::IsKey(item->itemType); });
  MarkInventoryDirty();
  MarkSave();
}

void PlayerEquipment::AddLoot(const ItemPtr& item) {
  if (item) lootedItems.push_front(item);
}

void PlayerEquipment::Sell(const ItemPtr& item) {
  if (!item) {
    MarkSave();
    return;
  }
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("MONEY_ACTION");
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

void PlayerEquipment::GenerateNewShopItems(bool /*specialOffer*/) { ++shopGenerationCount; }

}  // namespace game

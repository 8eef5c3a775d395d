#pragma once
// A bag: extra item slots for the inventory. The hero's built-in bag is the default bag.
#include <cstdint>

#include "items/CustomEquipment.h"

namespace game {

class CustomBag : public CustomEquipment {
 public:
  CustomBag() { itemType = CustomItemType::BAG; slotType = CustomSlotType::BAG; }
  CustomBag(CustomRarity itemRarity, std::optional<ItemBonuses> itemBonuses, std::int32_t itemPrice, int slots,
            std::int32_t slotIndex = SLOT_NOT_ASSIGNED)
      : CustomEquipment(CustomItemType::BAG, CustomSlotType::BAG, CustomArmorType::NONE, itemRarity,
                        std::move(itemBonuses), itemPrice, slotIndex),
        slotCount(slots) {}
  int slotCount = 0;
  bool defaultBag = false;
};

}  // namespace game

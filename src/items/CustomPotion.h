#pragma once
// A healing potion: an amount healed at once, or over a few seconds.
#include <cstdint>

#include "items/CustomEquipment.h"

namespace game {

class CustomPotion : public CustomEquipment {
 public:
  CustomPotion() { itemType = CustomItemType::POTION; slotType = CustomSlotType::POTION; }
  CustomPotion(std::int32_t heal, bool overTime, std::int32_t seconds, CustomRarity itemRarity,
               std::optional<ItemBonuses> itemBonuses, std::int32_t itemPrice,
               std::int32_t slotIndex = SLOT_NOT_ASSIGNED)
      : CustomEquipment(CustomItemType::POTION, CustomSlotType::POTION, CustomArmorType::NONE, itemRarity,
                        std::move(itemBonuses), itemPrice, slotIndex),
        healAmount(heal),
        duration(seconds),
        healOverTime(overTime) {}
  std::int32_t healAmount = 0;
  std::int32_t duration = 0;
  bool healOverTime = false;
};

}  // namespace game

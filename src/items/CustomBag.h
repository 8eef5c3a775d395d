#pragma once
// A bag: extra item slots for the inventory. The hero's built-in bag is the default bag.
#include <cstdint>

#include "items/CustomEquipment.h"

namespace game {

class CustomBag : public CustomEquipment {
 public:
  CustomBag() { itemType = CustomItemType::BAG; slotType = CustomSlotType::BAG; }
  int slotCount = 0;
  bool defaultBag = false;
};

}  // namespace game

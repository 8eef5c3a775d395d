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
      : CustomBag(CustomItemType::BAG, CustomSlotType::BAG, CustomArmorType::NONE, itemRarity, std::move(itemBonuses),
                  itemPrice, slotIndex, slots) {}
  CustomBag(CustomItemType type, CustomSlotType slot, CustomArmorType armor, CustomRarity itemRarity,
            std::optional<ItemBonuses> itemBonuses, std::int32_t itemPrice, std::int32_t slotIndex, int slots)
      : CustomEquipment(type, slot, armor, itemRarity, std::move(itemBonuses), itemPrice, slotIndex),
        slotCount(slots) {}
  int slotCount = 0;
  bool defaultBag = false;

  // No requirements; the slot count follows the enchant part.
  std::string GetSeed() const override;
  static std::shared_ptr<CustomBag> CreateBagFromSeed(const std::string& seed);

  // Small, medium or large by slot count, then the suffix; blue when enchanted.
  std::string ItemName() const override;
  // An enchanted bag is named after its scroll, not after its own bonuses.
  std::string GetSuffix() const override;
  std::string Description() const override;
  virtual std::string SlotCountToString() const;
};

}  // namespace game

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
      : CustomPotion(heal, overTime, seconds, CustomItemType::POTION, CustomSlotType::POTION, CustomArmorType::NONE,
                     itemRarity, std::move(itemBonuses), itemPrice, slotIndex) {}
  CustomPotion(std::int32_t heal, bool overTime, std::int32_t seconds, CustomItemType type, CustomSlotType slot,
               CustomArmorType armor, CustomRarity itemRarity, std::optional<ItemBonuses> itemBonuses,
               std::int32_t itemPrice, std::int32_t slotIndex)
      : CustomEquipment(type, slot, armor, itemRarity, std::move(itemBonuses), itemPrice, slotIndex),
        healAmount(heal),
        duration(seconds),
        healOverTime(overTime) {}
  std::int32_t healAmount = 0;
  std::int32_t duration = 0;
  bool healOverTime = false;

  std::string GetSeed() const override;
  static std::shared_ptr<CustomPotion> CreatePotionFromSeed(const std::string& seed);

  // The duration's prefix (long 5, short 3, instant 0), the name and the suffix.
  std::string ItemName() const override;
  std::string Description() const override;
  // The heal and duration lines, then the bonus lines.
  std::string ItemEffects() const override;
  // Both compare with another potion the hero wears.
  std::string HealAmountToString() const;
  std::string HealDurationToString() const;
};

}  // namespace game

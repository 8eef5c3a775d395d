#pragma once
// Wearable items and the enchant scroll that can be applied to them. So far what the stats and
// hit resolution read: rarity, slot, requirements, the enchantment and the weapons' values.
#include <cstdint>
#include <memory>

#include "types/AttackDamageType.h"
#include "types/CustomArmorType.h"
#include "items/CustomItem.h"
#include "types/CustomItemEffect.h"
#include "types/CustomSlotType.h"

namespace game {

class CustomEnchantScroll : public CustomItem {
 public:
  CustomEnchantScroll() : CustomItem(CustomItemType::ENCHANT_SCROLL, 0) {}
  CustomRarity rarity = CustomRarity::COMMON;
  CustomItemEffect itemEffect = CustomItemEffect::NONE;
  CustomRarity GetRarity() const override { return rarity; }
};

class CustomEquipment : public CustomItem {
 public:
  CustomArmorType armorType = CustomArmorType::NONE;
  CustomSlotType slotType = CustomSlotType::NONE;
  CustomRarity rarity = CustomRarity::COMMON;
  // The applied enchant scroll; an item is enchanted exactly when this is set.
  std::shared_ptr<CustomEnchantScroll> enchantItem;
  std::int32_t requiredStrength = 0;
  std::int32_t requiredDexterity = 0;
  std::int32_t requiredIntelligence = 0;

  CustomRarity GetRarity() const override { return rarity; }
  bool IsEnchanted() const { return enchantItem != nullptr; }
  bool HasItemEffect(CustomItemEffect effect) const { return enchantItem && enchantItem->itemEffect == effect; }
};

class CustomWeapon : public CustomEquipment {
 public:
  std::int32_t minDamage = 0;
  std::int32_t maxDamage = 0;
  // Percent of the damage dealt returned as health.
  std::int32_t lifesteal = 0;
  bool twoHanded = false;
  AttackDamageType damageType = AttackDamageType::PHYSICAL;
};

}  // namespace game

#pragma once
// Wearable items and the enchant scroll that can be applied to them. Equipment turns its bonuses
// into stat modifiers, computes its requirements and writes its texts against the item the hero
// wears in the same slot.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "items/CustomItem.h"
#include "types/CustomEnchantRestriction.h"
#include "items/ItemBonuses.h"
#include "stats/RPGStatModifier.h"
#include "types/AttackDamageType.h"
#include "types/CustomArmorType.h"
#include "types/CustomItemEffect.h"
#include "types/CustomSlotType.h"
#include "types/RPGStatType.h"

namespace game {

class CustomEquipment;
class PlayerCharacter;

using StatValues = std::vector<std::pair<RPGStatType, std::int32_t>>;

// The stats whose values read as percents: critical chance, dodge, magic resistance, magic and
// gold find.
bool IsPercentStat(RPGStatType statType);

// Held by a shared pointer: enchanting records the scroll object itself on the item.
class CustomEnchantScroll : public CustomItem, public std::enable_shared_from_this<CustomEnchantScroll> {
 public:
  CustomEnchantScroll() : CustomItem(CustomItemType::ENCHANT_SCROLL, 0) {}
  // The item effect is set afterwards; NONE for a bonus scroll.
  CustomEnchantScroll(ItemBonuses scrollBonuses, CustomRarity scrollRarity, CustomItemType type,
                      std::int32_t itemPrice, std::int32_t slot = SLOT_NOT_ASSIGNED)
      : CustomItem(type, itemPrice, slot), rarity(scrollRarity), bonuses(std::move(scrollBonuses)) {}
  CustomRarity rarity = CustomRarity::COMMON;
  ItemBonuses bonuses;
  CustomItemEffect itemEffect = CustomItemEffect::NONE;
  CustomRarity GetRarity() const override { return rarity; }
  // The scroll's own text; also nested, after a length, in the equipment it enchants.
  std::string GetSeed() const override;
  static std::shared_ptr<CustomEnchantScroll> CreateEnchantScrollFromSeed(const std::string& seed);

  // The translated name and the suffix.
  std::string ItemName() const override;
  // Rarity, the bonus and effect lines, the kinds it fits and the description phrase.
  std::string Description() const override;
  // A line per positive bonus in description order, then the effect text of an effect scroll.
  std::string ItemEffects() const override;
  // Appends (stat, bonus) for maximum and minimum damage, absorb, armour, critical chance, magic
  // resistance, energy, dodge, strength, dexterity, intelligence, vitality, magic and gold find;
  // lifesteal and elemental damage are never listed.
  virtual StatValues& DescriptionOrder(StatValues& values) const;
  virtual std::int32_t GetBonusByStatType(RPGStatType statType) const { return bonuses.Get(statType); }
  // "<stat> +<bonus>" and a line end, in blue.
  std::string StatToString(RPGStatType statType, CustomItemType type) const;
  // The greatest bonus above 0, ties to the earlier stat in table order; None without one.
  RPGStatType GetHighestBonusStatType() const;
  // The suffix the scroll gives an item of the type: its effect's, else its largest bonus's.
  std::string GetAppliedSuffix(CustomItemType targetItemType) const;
  virtual std::string GetSuffix() const { return GetAppliedSuffix(itemType); }
  // The kinds of equipment the scroll fits: its effect's, else those of its first positive
  // bonus in table order; none for a scroll without either.
  std::vector<CustomEnchantRestriction> GetEnchantRestrictions() const;
  bool CanEnchant(const CustomEquipment* targetItem) const;
  bool HasAnyNonZeroBonusOrEffect() const;
  // Carries nothing: the record loader drops such scrolls.
  bool IsZeroScroll() const { return !HasAnyNonZeroBonusOrEffect(); }

  // Takes the item's old scroll off, adds this scroll's bonuses to the item's bonus fields and
  // modifiers, and records this scroll as the item's enchantment. The caller takes worn items'
  // modifiers off the hero before and puts them back after.
  void EnchantItem(CustomEquipment& equipment);
  // Subtracts the bonuses of the item's current scroll from fields still above 0; keeps the scroll.
  static void RemoveOriginalBonuses(CustomEquipment& equipment);
};

// The comparison part of a value line: green "+d" for a gain, grey "+0", red "d" for a loss.
std::string ItemDifferenceText(std::int32_t difference, bool percentSign);

using StatModifierPtr = std::shared_ptr<RPGStatModBaseAdd>;

class CustomEquipment : public CustomItem {
 public:
  // A bare piece for tests and callers that fill the fields themselves: no table, no modifiers.
  CustomEquipment() = default;
  // Copies the bonuses into the fields, makes a modifier for every bonus of at least 1 and
  // computes the requirements from rarity, slot, type and armour weight.
  CustomEquipment(CustomItemType type, CustomSlotType slot, CustomArmorType armor, CustomRarity itemRarity,
                  std::optional<ItemBonuses> itemBonuses, std::int32_t itemPrice,
                  std::int32_t slotIndex = SLOT_NOT_ASSIGNED);

  CustomArmorType armorType = CustomArmorType::NONE;
  CustomSlotType slotType = CustomSlotType::NONE;
  // The slot it is worn in now; NONE when not worn.
  CustomSlotType assignedSlotType = CustomSlotType::NONE;
  CustomRarity rarity = CustomRarity::COMMON;
  // The applied enchant scroll; an item is enchanted exactly when this is set.
  std::shared_ptr<CustomEnchantScroll> enchantItem;
  std::int32_t strengthBonus = 0;
  std::int32_t dexterityBonus = 0;
  std::int32_t vitalityBonus = 0;
  std::int32_t intelligenceBonus = 0;
  std::int32_t criticalChanceBonus = 0;
  std::int32_t energyBonus = 0;
  std::int32_t dodgeBonus = 0;
  std::int32_t magicResistanceBonus = 0;
  std::int32_t requiredStrength = 0;
  std::int32_t requiredDexterity = 0;
  std::int32_t requiredIntelligence = 0;
  std::int32_t magicFindBonus = 0;
  std::int32_t goldFindBonus = 0;
  StatModifierPtr strengthModifier, dexterityModifier, vitalityModifier, intelligenceModifier,
      criticalChanceModifier, energyModifier, dodgeModifier, magicResistanceModifier, magicFindModifier,
      goldFindModifier;
  // The table the item was made from; none for an item made without one.
  std::optional<ItemBonuses> bonuses;

  CustomRarity GetRarity() const override { return rarity; }
  bool IsEnchanted() const override { return enchantItem != nullptr; }
  // Amulets and rings; the other kinds write their own values between the shared fields.
  std::string GetSeed() const override;
  // Reads the amulet and ring layout into a plain piece; the dispatcher never uses it.
  static std::shared_ptr<CustomEquipment> CreateEquipmentFromSeed(const std::string& seed);
  bool HasItemEffect(CustomItemEffect effect) const { return enchantItem && enchantItem->itemEffect == effect; }
  bool HasItemWithItemEffectEquipped(CustomItemEffect effect) const { return HasItemEffect(effect); }

  virtual std::int32_t GetBonusByStatType(RPGStatType statType) const;
  // Appends (stat, value) in the order of the description's bonus lines.
  virtual StatValues& DescriptionOrder(StatValues& values) const;
  virtual bool HasBonuses(StatValues& values) const;
  static StatValues& SortBonuses(StatValues& values);
  static bool IsGenericStatType(RPGStatType statType);
  bool IsWeapon() const;
  bool IsArmor() const;
  static bool IsArmorSlot(CustomSlotType slot);

  // The item effect's suffix when enchanted with one, else the suffix of the largest bonus.
  virtual std::string GetSuffix() const;
  virtual std::string GetSuffix(AttackDamageType damageType) const;
  // The stat the name suffix follows: the largest non-generic bonus, else the largest of all;
  // ties keep the earlier key.
  RPGStatType SuffixStat() const;

  std::string ItemName() const override;
  bool CanUse() const override;
  std::string Description() const override;
  std::string ItemEffects() const override;
  std::int32_t SellPrice() const override;
  std::string RarityToString(CustomRarity rarity) const override;
  std::string StatToString(RPGStatType statType, CustomItemType type) const;
  std::string RequiredStrengthToString() const;
  std::string RequiredDexterityToString() const;
  std::string RequiredIntelligenceToString() const;

  // Takes the scroll and its bonuses back off; none when not enchanted.
  std::shared_ptr<CustomEnchantScroll> Disenchant();
  void AssignEnchantScroll(std::shared_ptr<CustomEnchantScroll> scroll) { enchantItem = std::move(scroll); }

 protected:
  // The hero from the character registry; none outside a level.
  static PlayerCharacter* Hero();
  // The item the hero wears in this item's slot; may be this item itself.
  const CustomEquipment* WornCounterpart() const;
  // Everything the frame shows between the rarity line and the bonus lines (armour, absorb).
  virtual std::string ValueLines() const { return {}; }
  // The bonus lines: stats of at least 1, the item effect, then the stats it lacks.
  std::string BonusLines(const StatValues& order, std::string (CustomEquipment::*line)(RPGStatType) const) const;
  std::string StatLine(RPGStatType statType) const { return StatToString(statType, itemType); }
  std::string ItemEffectLines() const;
};

}  // namespace game

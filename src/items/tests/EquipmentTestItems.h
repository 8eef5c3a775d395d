/*
 * Builds weapons, armor, shields, accessories and bags from a short list of stat bonuses, so a
 * test states only the values it checks. Each equipment builder turns the list into a bonus table,
 * constructs the item with fixed rarity and price, and zeroes its strength, dexterity and
 * intelligence requirements before returning it. Nothing is equipped or carried here; the test
 * hands the item to PlayerEquipment itself. Two helpers work on the hero instead: one counts stat
 * modifiers for before-and-after comparisons, the other fills the built-in bag.
 */
#pragma once
// Items for the equipment tests: made from bonus tables like generated items, with every
// requirement cleared so a test sets only the ones it is about.
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

#include "items/CustomBag.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "stats/CharacterStats.h"

namespace game::test::items {

using Bonuses = std::initializer_list<std::pair<RPGStatType, int>>;

inline ItemBonuses Table(Bonuses values) {
  ItemBonuses table;
  for (const auto& [stat, value] : values) table.Set(stat, value);
  return table;
}

// Changes the item in place and returns the same pointer with its concrete type, so callers can
// still reach weapon or shield fields. A test that needs a requirement sets it afterwards.
template <class Item>
std::shared_ptr<Item> NoRequirements(std::shared_ptr<Item> item) {
  item->requiredStrength = item->requiredDexterity = item->requiredIntelligence = 0;
  return item;
}

inline std::shared_ptr<CustomAccessory> Accessory(CustomItemType type, CustomSlotType slot, Bonuses values) {
  return NoRequirements(
      std::make_shared<CustomAccessory>(type, slot, CustomArmorType::NONE, CustomRarity::RARE, Table(values), 100));
}

inline std::shared_ptr<CustomArmor> ArmorPiece(CustomSlotType slot, int armor, Bonuses values) {
  // The item type follows from the slot: BOOTS gives boots, and a slot other than helmet, boots or
  // gloves falls through to ARMOR.
  const CustomItemType type = slot == CustomSlotType::HELMET   ? CustomItemType::HELMET
                              : slot == CustomSlotType::BOOTS  ? CustomItemType::BOOTS
                              : slot == CustomSlotType::GLOVES ? CustomItemType::GLOVES
                                                               : CustomItemType::ARMOR;
  return NoRequirements(
      std::make_shared<CustomArmor>(armor, type, slot, CustomArmorType::HEAVY, CustomRarity::RARE, Table(values), 120));
}

inline std::shared_ptr<CustomShield> Shield(int absorb, int armor, Bonuses values) {
  return NoRequirements(std::make_shared<CustomShield>(absorb, armor, CustomItemType::SHIELD, CustomSlotType::OFFHAND,
                                                       CustomArmorType::HEAVY, CustomRarity::RARE, Table(values), 150));
}

inline std::shared_ptr<CustomWeapon> Weapon(CustomSlotType slot, bool twoHanded, int minDamage, int maxDamage,
                                            int absorb, Bonuses values) {
  // The ranged slot is tested first, so a ranged weapon is a BOW even with twoHanded set; the flag
  // itself is still passed on.
  const CustomItemType type = slot == CustomSlotType::RANGED_WEAPON ? CustomItemType::BOW
                              : twoHanded                           ? CustomItemType::TWO_HANDED_SWORD
                                                                    : CustomItemType::SWORD;
  return NoRequirements(std::make_shared<CustomWeapon>(WeaponRecipe{.type = type,
                                                                    .slot = slot,
                                                                    .rarity = CustomRarity::RARE,
                                                                    .bonuses = Table(values),
                                                                    .price = 200,
                                                                    .twoHanded = twoHanded,
                                                                    .minDamage = minDamage,
                                                                    .maxDamage = maxDamage,
                                                                    .attackSpeed = 110,
                                                                    .absorb = absorb}));
}

inline std::shared_ptr<CustomBag> Bag(int slots, Bonuses values) {
  return NoRequirements(std::make_shared<CustomBag>(CustomRarity::RARE, Table(values), 90, slots));
}

// How many modifiers every stat of the hero holds.
inline std::map<RPGStatType, std::size_t> ModifierCounts(CharacterStats& stats) {
  std::map<RPGStatType, std::size_t> counts;
  // A stat that is not modifiable gets no entry, while one without modifiers is entered as 0.
  // Comparing two maps therefore compares counts, not modifier values.
  for (RPGStatType type : kAllRPGStatTypes)
    if (auto* stat = stats.GetStat<RPGStatModifiable>(type)) counts[type] = stat->ModifierCount();
  return counts;
}

// Every slot of the built-in bag holds a placed item.
inline void FillInventoryBag(PlayerEquipment& gear) {
  for (int slot = 0; slot < gear.inventoryBag->slotCount; ++slot) {
    auto item = std::make_shared<CustomItem>(CustomItemType::QUEST_BONE_SKULL, 0);
    // Adding resets inventorySlot to unassigned, so the slot must be written after this call.
    gear.AddItemToInventory(item);
    item->inventorySlot = slot;
  }
  // The slots were written directly, which leaves the cached free counts stale until this call.
  gear.MarkInventoryDirty();
}

}  // namespace game::test::items

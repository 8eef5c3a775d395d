// What the loot tables and the shop generator ask of the hero's equipment.
#include <algorithm>
#include <array>
#include <map>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "items/PlayerEquipment.h"

namespace game {

namespace {

template <class Items>
bool HasType(const Items& items, CustomItemType type) {
  return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item && item->itemType == type; });
}

}  // namespace

std::vector<std::shared_ptr<CustomItem>>& PlayerEquipment::GetShopItems(CustomSellingItemType itemSellingType) {
  switch (itemSellingType) {
    case CustomSellingItemType::WEAPON_OR_SHIELD_ITEM: return shopWeaponsOrShields;
    case CustomSellingItemType::ARMOR_ITEM: return shopArmor;
    case CustomSellingItemType::ACCESSORY_OR_POTION_ITEM: return shopAccessoryOrPotions;
    case CustomSellingItemType::SCROLLS_OTHER: return scrollsOrOther;
    default:
      noShopItems_.clear();
      return noShopItems_;
  }
}

bool PlayerEquipment::HasItemType(CustomItemType requiredItemType) const {
  return HasType(inventoryItems, requiredItemType) || HasType(lootedItems, requiredItemType);
}

CustomRarity PlayerEquipment::GetMaxRarityToShowInShop() const {
  std::map<CustomRarity, int> counts;
  const auto count = [&](const CustomItem* item) {
    if (item && !dynamic_cast<const CustomEnchantScroll*>(item)) ++counts[item->GetRarity()];
  };
  for (const auto& item : WornItems()) count(item.get());
  for (const auto& item : lootedItems) count(item.get());
  for (const auto& item : inventoryItems) count(item.get());
  CustomRarity best = CustomRarity::BASIC;
  for (const auto& [rarity, n] : counts) {
    const auto value = static_cast<std::int32_t>(rarity);
    if (n >= 5 && value >= 0 && value <= static_cast<std::int32_t>(CustomRarity::DIVINE_5) &&
        value > static_cast<std::int32_t>(best))
      best = rarity;
  }
  return best;
}

std::vector<CustomItemEffect> PlayerEquipment::GetAvailableItemEffects() const {
  using E = CustomItemEffect;
  std::vector<E> byClass;
  for (int value = static_cast<int>(E::CRITICAL_DAMAGE); value <= static_cast<int>(E::SUMMON_DAMAGE); ++value)
    byClass.push_back(static_cast<E>(value));
  std::vector<E> classForbids;
  const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  if (hero && hero->IsCharacterClass(CharacterClass::RANGER))
    classForbids = {E::POWER_ATTACK_ABSORB, E::IMPROVED_ATTACK_SPEED};
  else if (hero && hero->IsCharacterClass(CharacterClass::WARDEN))
    classForbids = {E::POWER_ATTACK_RANGED, E::SUMMON_DAMAGE};
  else if (hero && hero->IsCharacterClass(CharacterClass::MAGE))
    classForbids = {E::POWER_ATTACK_MELEE, E::POWER_ATTACK_ABSORB, E::IMPROVED_ATTACK_SPEED};
  std::erase_if(byClass, [&](E e) { return std::find(classForbids.begin(), classForbids.end(), e) != classForbids.end(); });

  // An effect already carried, on an item or as a scroll, is not offered again.
  std::vector<E> taken;
  const auto visit = [&](const CustomItem* item) {
    if (const auto* equipment = dynamic_cast<const CustomEquipment*>(item); equipment && equipment->enchantItem)
      taken.push_back(equipment->enchantItem->itemEffect);
    else if (const auto* scroll = dynamic_cast<const CustomEnchantScroll*>(item); scroll && scroll->itemEffect != E::NONE)
      taken.push_back(scroll->itemEffect);
  };
  for (const auto& item : inventoryItems) visit(item.get());
  for (const auto& item : lootedItems) visit(item.get());
  for (const auto& item : WornItems()) visit(item.get());
  std::vector<E> available = byClass;
  std::erase_if(available, [&](E e) { return std::find(taken.begin(), taken.end(), e) != taken.end(); });
  return available.empty() ? byClass : available;
}

}  // namespace game

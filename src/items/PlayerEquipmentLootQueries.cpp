// What the loot tables and the shop generator ask of the hero's equipment.
#include <algorithm>
#include <array>
#include <map>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "items/CustomItemGenerator.h"
#include "items/PlayerEquipment.h"

namespace game {

namespace {

// Answers what the hero already owns, so that loot and shops can pick rarities and enchant effects
// to match, and hands out the list behind each shop category. GetAvailableItemEffects starts from
// an effect range, drops what the hero's class cannot use and then what GetForbiddenItemEffects
// reports as taken. These queries read the worn, carried and looted items afresh on each call and
// cache nothing.
template <class Items>
bool HasType(const Items& items, CustomItemType type) {
  return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item && item->itemType == type; });
}

}  // namespace

// The reference lets callers replace or erase the stored items. A category without a list gets the
// shared noShopItems_, emptied on each such call; GenerateNewShopCategory compares its address to
// recognise that case.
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

// Worn items are not searched, only carried and looted ones.
bool PlayerEquipment::HasItemType(CustomItemType requiredItemType) const {
  return HasType(inventoryItems, requiredItemType) || HasType(lootedItems, requiredItemType);
}

// Finds the highest rarity of which the hero owns at least five items, counting each rarity by
// itself. With 7, 5 and 4 items in three rising rarities the second is chosen, as the 4 do not
// qualify. BASIC is the answer when none does.
CustomRarity PlayerEquipment::GetMaxRarityToShowInShop() const {
  std::map<CustomRarity, int> counts;
  const auto count = [&](const CustomItem* item) {
    // Enchant scrolls are left out, so a pile of them cannot raise the shop's rarity.
    if (item && !dynamic_cast<const CustomEnchantScroll*>(item)) ++counts[item->GetRarity()];
  };
  for (const auto& item : WornItems()) count(item.get());
  for (const auto& item : lootedItems) count(item.get());
  for (const auto& item : inventoryItems) count(item.get());
  CustomRarity best = CustomRarity::BASIC;
  for (const auto& [rarity, n] : counts) {
    const auto value = static_cast<std::int32_t>(rarity);
    // Rarities numbered above DIVINE_5 are counted but can never be the result.
    if (n >= 5 && value >= 0 && value <= static_cast<std::int32_t>(CustomRarity::DIVINE_5) &&
        value > static_cast<std::int32_t>(best))
      best = rarity;
  }
  return best;
}

std::vector<CustomItemEffect> PlayerEquipment::GetForbiddenItemEffects() const {
  using E = CustomItemEffect;
  std::vector<E> forbidden;
  std::map<E, int> onBags;
  // Keeps the result free of repeats, since the same effect may be met on several items.
  const auto forbid = [&](E effect) {
    if (std::find(forbidden.begin(), forbidden.end(), effect) == forbidden.end()) forbidden.push_back(effect);
  };
  const auto fitsBags = [](E effect) {
    const auto restrictions = CustomItemGenerator::GetEnchantRestrictions(effect);
    return std::find(restrictions.begin(), restrictions.end(), CustomEnchantRestriction::BAG) != restrictions.end();
  };
  // Up to three bags may carry one effect; any other item only one.
  const auto visit = [&](const CustomItem* item, bool bagPlace) {
    // Null is allowed here, because both casts then fail. A bag lying in the inventory or loot is
    // not in a bag place, so its effect is blocked at once like that of any other item.
    if (const auto* equipment = dynamic_cast<const CustomEquipment*>(item); equipment && equipment->enchantItem) {
      const E effect = equipment->enchantItem->itemEffect;
      if (bagPlace)
        ++onBags[effect];
      else
        forbid(effect);
    } else if (const auto* scroll = dynamic_cast<const CustomEnchantScroll*>(item);
               scroll && scroll->itemEffect != E::NONE) {
      forbid(scroll->itemEffect);
      if (fitsBags(scroll->itemEffect)) ++onBags[scroll->itemEffect];
    }
  };
  for (const auto& item : inventoryItems) visit(item.get(), false);
  for (const auto& item : lootedItems) visit(item.get(), false);
  for (const auto& item : WornItems()) visit(item.get(), false);
  for (const CustomBag* bag : {bag1.get(), bag2.get(), bag3.get()}) visit(bag, true);
  // Must follow all visits, when the counts are complete. An effect on two worn bags may still be
  // offered for the third; on three it is blocked.
  for (const auto& [effect, count] : onBags)
    if (count >= 3 && fitsBags(effect)) forbid(effect);
  return forbidden;
}

std::vector<CustomItemEffect> PlayerEquipment::GetAvailableItemEffects() const {
  using E = CustomItemEffect;
  std::vector<E> byClass;
  // The effects are taken by number, so a new one is offered only if its value lies between these
  // two.
  for (int value = static_cast<int>(E::CRITICAL_DAMAGE); value <= static_cast<int>(E::SUMMON_DAMAGE); ++value)
    byClass.push_back(static_cast<E>(value));
  std::vector<E> classForbids;
  // Without a manager or a hero no class limit applies, and the full range is the starting point.
  const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  if (hero && hero->IsCharacterClass(CharacterClass::RANGER))
    classForbids = {E::POWER_ATTACK_ABSORB, E::IMPROVED_ATTACK_SPEED};
  else if (hero && hero->IsCharacterClass(CharacterClass::WARDEN))
    classForbids = {E::POWER_ATTACK_RANGED, E::SUMMON_DAMAGE};
  else if (hero && hero->IsCharacterClass(CharacterClass::MAGE))
    classForbids = {E::POWER_ATTACK_MELEE, E::POWER_ATTACK_ABSORB, E::IMPROVED_ATTACK_SPEED};
  std::erase_if(byClass, [&](E e) { return std::find(classForbids.begin(), classForbids.end(), e) != classForbids.end(); });

  const std::vector<E> taken = GetForbiddenItemEffects();
  std::vector<E> available = byClass;
  std::erase_if(available, [&](E e) { return std::find(taken.begin(), taken.end(), e) != taken.end(); });
  // When every effect the class can use is taken, the class list is returned whole: a repeated
  // effect is preferred to an empty choice.
  return available.empty() ? byClass : available;
}

}  // namespace game

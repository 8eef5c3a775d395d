// Shop lists: how many offers a category gets at a hero level, the rarity of each position, the
// kind of the first positions, repeats made again and the order the shop shows.
#include <algorithm>
#include <map>
#include <typeinfo>
#include <utility>

#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "foundation/Probability.h"
#include "items/CustomBag.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "session/GameData.h"

namespace game {

namespace {

using Category = CustomSellingItemType;
using ItemList = std::vector<std::shared_ptr<CustomItem>>;

// Turns a rarity into its place in the enum, so every comparison in these lists relies on better
// rarities having larger values.
int Value(CustomRarity rarity) { return static_cast<int>(rarity); }

bool IsClass(CharacterClass cls) { return GameData::IsInstanceSet() && GameData::IsCharacterClass(cls); }

bool IsEquipmentCategory(Category category) {
  return category == Category::WEAPON_OR_SHIELD_ITEM || category == Category::ARMOR_ITEM ||
         category == Category::ACCESSORY_OR_POTION_ITEM;
}

// Which rarity a position of a list takes.
enum class Tier { Higher, Base, Lesser, Random, LessTwo, LessThree };

// Positions count from 1. A plain list takes one Higher, two Base and one Lesser before the Random
// rest; a special offer gives each of those three tiers three positions, so an 11-offer list that
// starts at 1 ends with two Random ones.
Tier EquipmentTier(int i, bool specialOffer) {
  if (specialOffer) {
    if (i <= 3) return Tier::Higher;
    if (i <= 6) return Tier::Base;
    if (i <= 9) return Tier::Lesser;
    return Tier::Random;
  }
  if (i == 1) return Tier::Higher;
  if (i <= 3) return Tier::Base;
  if (i == 4) return Tier::Lesser;
  return Tier::Random;
}

// Longer lists grow at the low end: 12 positions stop at Lesser, 15 add the LessTwo band and 18
// add LessThree.
Tier ScrollTier(int i) {
  if (i <= 4) return Tier::Higher;
  if (i <= 8) return Tier::Base;
  if (i <= 12) return Tier::Lesser;
  if (i <= 15) return Tier::LessTwo;
  if (i <= 18) return Tier::LessThree;
  return Tier::Random;
}

// Counts generated positions only; GenerateNewShopItems adds the disenchant scroll and the ankh on
// top. A special offer takes precedence over the level 2 case and changes nothing outside the
// equipment categories.
int ListLength(Category category, bool specialOffer, int level) {
  if (IsEquipmentCategory(category)) return specialOffer ? 11 : level == 2 ? 5 : 8;
  if (category == Category::SCROLLS_OTHER) {
    if (level < 7) return 9;
    if (level <= 10) return 12;
    if (level <= 15) return 15;
    return 18;
  }
  return 5;
}

// Rarity groups in descending value (UNIQUE first); inside one, item kinds by their dearest
// offer; inside a kind, dearer first. Equal keys keep the order of generation.
void SortShopList(ItemList& list) {
  if (list.size() < 2) return;
  using Key = std::pair<int, CustomItemType>;
  // Within one rarity, swords at 100 and 40 and a bow at 70 give the groups 100 and 70. The order
  // is then 100, 40, 70: the cheap sword stays beside the dear one.
  std::map<Key, std::pair<std::int32_t, std::size_t>> groups;  // dearest price, first position
  for (std::size_t n = 0; n < list.size(); ++n) {
    const Key key{Value(list[n]->GetRarity()), list[n]->itemType};
    auto [it, added] = groups.try_emplace(key, list[n]->price, n);
    if (!added) it->second.first = std::max(it->second.first, list[n]->price);
  }
  std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
    const int ra = Value(a->GetRarity()), rb = Value(b->GetRarity());
    if (ra != rb) return ra > rb;
    const auto& ga = groups.at({ra, a->itemType});
    const auto& gb = groups.at({rb, b->itemType});
    if (ga.first != gb.first) return ga.first > gb.first;
    // Two kinds with the same dearest price are told apart by where each first appeared. Without
    // this step their offers would mix by price and the kinds would no longer stand together.
    if (ga.second != gb.second) return ga.second < gb.second;
    return a->price > b->price;
  });
}

bool AnyEquals(const ItemList& list, const CustomItem& offer) {
  return std::any_of(list.begin(), list.end(), [&](const auto& item) { return item && item->CompareStatsTo(&offer); });
}

bool AnySameOffer(const ItemList& list, const CustomItem& offer) {
  return std::any_of(list.begin(), list.end(),
                     [&](const auto& item) { return CustomItemGenerator::HaveSameShopStats(item.get(), &offer); });
}

}  // namespace

std::shared_ptr<CustomItem> CustomItemGenerator::GenerateShopItem(CustomSellingItemType itemType, bool specialOffer,
                                                                  CustomRarity rarity, int i) const {
  const bool mage = IsClass(CharacterClass::MAGE);
  const bool ranger = IsClass(CharacterClass::RANGER);
  const bool warden = IsClass(CharacterClass::WARDEN);
  switch (itemType) {
    case Category::WEAPON_OR_SHIELD_ITEM:
      // A mage gets wand, wand, book; a ranger bow, melee weapon, shield; a warden two-handed
      // weapon, melee weapon, shield. With no known class these positions give null, which the
      // caller leaves out of the list.
      if (specialOffer && i >= 1 && i <= 3) {
        if (!mage && !ranger && !warden) return nullptr;
        if (i == 1) return ranger ? GenerateBow(rarity) : warden ? GenerateRandom2hMeleeWeapon(rarity) : GenerateWand(rarity);
        if (i == 2) return mage ? GenerateWand(rarity) : GenerateRandomMeleeWeapon(rarity);
        return mage ? std::shared_ptr<CustomItem>(GenerateBook(rarity)) : GenerateShield(rarity);
      }
      return GenerateRandomWeaponOrShield(false, rarity);
    case Category::ARMOR_ITEM: return GenerateRandomArmor(i == 1 || i == 2, rarity);
    case Category::ACCESSORY_OR_POTION_ITEM:
      if (specialOffer && i == 1) return GenerateAmulet(rarity);
      if (specialOffer && i == 2) return GenerateRing(rarity);
      if (specialOffer && i == 3) return GeneratePotion(rarity);
      return GenerateRandomAccessoryOrPotion(false, rarity);
    case Category::SCROLLS_OTHER:
      // Positions 1, 5, 9, 13 and 17 ask for bags, so a walk from 1 to 12 asks for three bags and
      // nine scrolls.
      if ((i - 1) % 4 == 0) return GenerateBag(rarity);
      return GenerateRandomScroll(false, rarity);
    default: engine::Log::Warning("incorrect type"); return nullptr;
  }
}

// Fixes the rarity steps first, then walks the positions, checking each offer against the new list
// and, on a bought reload, the replaced one. A null player is allowed: the static rarity alone
// then sets the steps, and no ankh is added.
std::vector<std::shared_ptr<CustomItem>> CustomItemGenerator::GenerateNewShopItems(CustomSellingItemType itemType,
                                                                                   bool specialOffer,
                                                                                   int currentPlayerLevel,
                                                                                   PlayerCharacter* player) const {
  PlayerEquipment* equipment = player ? player->equipment.Get() : nullptr;
  // A bought reload is measured against the list it replaces.
  const bool hasPrevious = specialOffer && equipment;
  const ItemList previous = hasPrevious ? equipment->GetShopItems(itemType) : ItemList{};

  const CustomRarity s = GetStaticRarity();
  CustomRarity maxShown = CustomItemUtils::GetHigherRarity(s);
  if (equipment && Value(equipment->GetMaxRarityToShowInShop()) > Value(maxShown))
    maxShown = equipment->GetMaxRarityToShowInShop();
  CustomRarity base = s;
  CustomRarity higher = CustomItemUtils::GetHigherRarity(base);
  // From level 16 a hero whose items outgrow the static rarity sees everything a step higher.
  if (currentPlayerLevel >= 16 && Value(maxShown) > Value(higher)) {
    // With steps numbered one by one, a static rarity of 3 and a maximum of 5 turn base into 4 and
    // higher into 5; a maximum of 4 leaves them at 3 and 4.
    base = higher;
    higher = CustomItemUtils::GetHigherRarity(base);
  }
  const CustomRarity lesser = CustomItemUtils::GetLesserRarity(base);
  // Counted from the static rarity, not from base, so the shift above moves Lesser but leaves the
  // two lowest scroll tiers where they were.
  const CustomRarity lessTwo = CustomItemUtils::GetLesserRarity(CustomItemUtils::GetLesserRarity(s));
  const CustomRarity lessThree = CustomItemUtils::GetLesserRarity(lessTwo);
  const auto rarityOf = [&](Tier tier) {
    switch (tier) {
      case Tier::Higher: return higher;
      case Tier::Base: return base;
      case Tier::Lesser: return lesser;
      case Tier::LessTwo: return lessTwo;
      case Tier::LessThree: return lessThree;
      case Tier::Random: break;
    }
    // Random positions mix two rolls: base or a random rarity, then perhaps one step down. The
    // result is drawn once per pass, so rerolls inside a pass keep it, while a repeated position
    // draws again.
    CustomRarity rarity = Probability::RollFifty() ? base : GetRandomRarity();
    if (Probability::RollFifty()) rarity = CustomItemUtils::GetLesserRarity(rarity);
    return rarity;
  };

  const int n = ListLength(itemType, specialOffer, currentPlayerLevel);
  // At level 2 the walk starts past the positions with fixed tiers and kinds: a plain equipment
  // list covers 6 to 10, all of them Random.
  const int first = currentPlayerLevel == 2 ? 6 : 1;
  const int last = first + n - 1;
  ItemList list;
  // One budget serves the whole list, and both moving on and trying again cost a pass. It has to
  // cover at least the steps between positions, or the list ends early.
  int passesLeft = SHOP_GENERATION_PASSES;
  for (int i = first;;) {
    const Tier tier = itemType == Category::SCROLLS_OTHER ? ScrollTier(i) : EquipmentTier(i, specialOffer);
    const CustomRarity rarity = rarityOf(tier);
    std::shared_ptr<CustomItem> offer = GenerateShopItem(itemType, specialOffer, rarity, i);
    if (hasPrevious) {
      // Prefer an offer new to both lists, else one at least new to this list.
      std::shared_ptr<CustomItem> kept;
      // Makes at most SHOP_REROLL_CHECKS checks with one reroll fewer: a limit of 4 allows 4
      // checks and 3 rerolls. The constant must be at least 1, because the exit tests for equality
      // after counting. A reroll that gives null also ends the loop, and kept then restores the
      // last offer that was new to this list.
      for (int k = 0; offer;) {
        if (!AnyEquals(list, *offer)) {
          kept = offer;
          if (!AnySameOffer(previous, *offer)) break;
        }
        if (k <= SHOP_REROLL_CHECKS - 2) offer = GenerateShopItem(itemType, specialOffer, rarity, i);
        if (++k == SHOP_REROLL_CHECKS) break;
      }
      if (kept) offer = kept;
    }
    bool repeat = false;
    if (offer) {
      if (AnyEquals(list, *offer))
        repeat = true;
      else
        list.push_back(offer);
    }
    // A missing offer is no repeat, so its position is passed over and the list comes out shorter.
    // A repeat holds i in place, even at the last position, until the passes run out.
    if (!repeat && i == last) break;
    if (passesLeft == 0) break;
    --passesLeft;
    if (!repeat) ++i;
  }
  SortShopList(list);

  if (itemType == Category::SCROLLS_OTHER) {
    // Added after sorting, so the disenchant scroll stays last and the ankh first whatever their
    // rarity and price.
    list.push_back(GenerateDisenchantScroll());
    if (player && player->hardcore && !(equipment && equipment->HasItemType(CustomItemType::ANKH_OF_RESURRECTION)))
      list.insert(list.begin(), GenerateAnkhOfResurrection());
  }
  if (hasPrevious) {
    const auto different = std::count_if(list.begin(), list.end(), [&](const auto& item) { return !AnySameOffer(previous, *item); });
    engine::Log::Info("[ShopRefresh] category=" + ToString(itemType) + " previous=" + std::to_string(previous.size()) +
                      " current=" + std::to_string(list.size()) + " different=" + std::to_string(different));
  }
  return list;
}

// Price is not compared, so the same stats at another price count as the same offer. The exact
// type check comes first because the static_casts of the second item below depend on it.
bool CustomItemGenerator::HaveSameShopStats(const CustomItem* first, const CustomItem* second) {
  if (!first || !second || typeid(*first) != typeid(*second) || first->itemType != second->itemType ||
      first->GetRarity() != second->GetRarity())
    return false;
  if (const auto* a = dynamic_cast<const CustomEquipment*>(first)) {
    const auto* b = static_cast<const CustomEquipment*>(second);
    if (a->slotType != b->slotType || a->armorType != b->armorType) return false;
    for (RPGStatType stat : kAllRPGStatTypes)
      if (a->GetBonusByStatType(stat) != b->GetBonusByStatType(stat)) return false;
    if (const auto* wa = dynamic_cast<const CustomWeapon*>(a)) {
      const auto* wb = static_cast<const CustomWeapon*>(b);
      return wa->minDamage == wb->minDamage && wa->maxDamage == wb->maxDamage && wa->attackSpeed == wb->attackSpeed &&
             wa->damageType == wb->damageType && wa->twoHanded == wb->twoHanded && wa->absorbAmount == wb->absorbAmount;
    }
    if (const auto* aa = dynamic_cast<const CustomArmor*>(a)) {
      if (aa->armor != static_cast<const CustomArmor*>(b)->armor) return false;
      if (const auto* sa = dynamic_cast<const CustomShield*>(a))
        return sa->absorbAmount == static_cast<const CustomShield*>(b)->absorbAmount;
      return true;
    }
    if (const auto* ba = dynamic_cast<const CustomBag*>(a)) return ba->slotCount == static_cast<const CustomBag*>(b)->slotCount;
    if (const auto* pa = dynamic_cast<const CustomPotion*>(a)) {
      const auto* pb = static_cast<const CustomPotion*>(b);
      return pa->healAmount == pb->healAmount && pa->duration == pb->duration && pa->healOverTime == pb->healOverTime;
    }
    return true;
  }
  if (const auto* sa = dynamic_cast<const CustomEnchantScroll*>(first)) {
    const auto* sb = static_cast<const CustomEnchantScroll*>(second);
    // Equal sizes make the one-way search enough: Vitality 5 alone would be found inside Vitality
    // 5 plus Armor 2, but the sizes 1 and 2 already tell them apart.
    if (sa->itemEffect != sb->itemEffect || sa->bonuses.Entries().size() != sb->bonuses.Entries().size()) return false;
    return std::all_of(sa->bonuses.begin(), sa->bonuses.end(), [&](const ItemBonuses::Entry& entry) {
      return sb->bonuses.Contains(entry.first) && sb->bonuses.Get(entry.first) == entry.second;
    });
  }
  return true;
}

}  // namespace game

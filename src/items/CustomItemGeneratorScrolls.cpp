// Enchant scrolls and the kinds of equipment their bonus or effect may go to.
#include <algorithm>

#include "foundation/Probability.h"
#include "items/CustomBag.h"
#include "items/CustomItemGenerator.h"
#include "items/EquipmentKinds.h"
#include "items/ItemManager.h"

namespace game {

namespace {

using Restriction = CustomEnchantRestriction;
using S = RPGStatType;
using Effect = CustomItemEffect;

// Upper bound for GenerateAllRandomUniqueScrolls. An effect numbered after this one gets no scroll
// there until the constant is moved.
constexpr int kLastItemEffect = static_cast<int>(Effect::SUMMON_DAMAGE);

// Which bonus list stands for which restriction, in the order restrictions are listed.
struct StatList {
  Restriction restriction;
  std::vector<S> stats;
};

// Asks the generator for the pool of one sample item per restriction, so changes to those pools
// carry over to scrolls. A helmet stands in for the other armor slots because the armor pool
// depends on the weight class alone.
const std::vector<StatList>& StatLists() {
  using Gen = CustomItemGenerator;
  // Built on the first call and kept. Being local to the function, it does not read the
  // generator's pools before someone asks for them, which matters because those vectors are
  // themselves initialized at startup.
  static const std::vector<StatList> lists = {
      {Restriction::WEAPON, Gen::GetPossibleBonuses(CustomItemType::SWORD, CustomSlotType::MAIN_WEAPON, CustomArmorType::NONE, false)},
      {Restriction::TWO_HANDED_WEAPON,
       Gen::GetPossibleBonuses(CustomItemType::TWO_HANDED_AXE, CustomSlotType::MAIN_WEAPON, CustomArmorType::NONE, true)},
      {Restriction::RANGED_WEAPON,
       Gen::GetPossibleBonuses(CustomItemType::BOW, CustomSlotType::RANGED_WEAPON, CustomArmorType::NONE, false)},
      {Restriction::OFFHAND, Gen::GetPossibleBonuses(CustomItemType::SHIELD, CustomSlotType::OFFHAND, CustomArmorType::NONE, false)},
      {Restriction::LIGHT_ARMOR, Gen::GetPossibleBonuses(CustomItemType::HELMET, CustomSlotType::HELMET, CustomArmorType::LIGHT, false)},
      {Restriction::MEDIUM_ARMOR, Gen::GetPossibleBonuses(CustomItemType::HELMET, CustomSlotType::HELMET, CustomArmorType::MEDIUM, false)},
      {Restriction::HEAVY_ARMOR, Gen::GetPossibleBonuses(CustomItemType::HELMET, CustomSlotType::HELMET, CustomArmorType::HEAVY, false)},
      {Restriction::ACCESSORY, Gen::GetPossibleBonuses(CustomItemType::RING, CustomSlotType::RING, CustomArmorType::NONE, false)},
      // Enchant bonuses of potions: the attributes only.
      {Restriction::POTION, {S::Strength, S::Dexterity, S::Intelligence}},
      {Restriction::BAG, Gen::GetPossibleBonuses(CustomItemType::BAG, CustomSlotType::BAG, CustomArmorType::NONE, false)},
  };
  return lists;
}

Restriction EffectRestriction(Effect effect) {
  // Gives an effect a single home. An effect without a case yields NONE, which
  // GetEnchantRestrictions turns into an empty list.
  switch (effect) {
    case Effect::CRITICAL_DAMAGE: return Restriction::HELMET;
    case Effect::DAMAGE_DECREASE: return Restriction::SHOULDERS;
    case Effect::CHEAT_DEATH: return Restriction::CHEST;
    case Effect::ENERGY_RECOVERY: return Restriction::BELT;
    case Effect::DOT_CHANCE_DECREASE: return Restriction::BOOTS;
    case Effect::STUN_CHANCE:
    case Effect::SUMMON_DAMAGE: return Restriction::GLOVES;
    case Effect::COOLDOWN_REDUCTION: return Restriction::RING;
    case Effect::SKILL_DAMAGE: return Restriction::AMULET;
    case Effect::ABSORB_DAMAGE_REDUCTION: return Restriction::OFFHAND;
    case Effect::POWER_ATTACK_MELEE: return Restriction::WEAPON;
    case Effect::POWER_ATTACK_RANGED: return Restriction::RANGED_WEAPON;
    case Effect::POWER_ATTACK_ABSORB:
    case Effect::IMPROVED_ATTACK_SPEED: return Restriction::TWO_HANDED_WEAPON;
    case Effect::REMOVE_NEGATIVE_EFFECT: return Restriction::POTION;
    case Effect::DOUBLE_MONEY_CHANCE: return Restriction::BAG;
    default: return Restriction::NONE;
  }
}

bool IsTwoHandedMainWeapon(const CustomEquipment& item) {
  // An item that is not a CustomWeapon gives a null cast and counts as not two-handed, so in the
  // main weapon slot it would match WEAPON.
  const auto* weapon = dynamic_cast<const CustomWeapon*>(&item);
  return weapon && weapon->twoHanded;
}

bool Matches(const CustomEquipment& item, Restriction restriction) {
  const CustomSlotType slot = item.slotType;
  switch (restriction) {
    // NONE in a list admits every item, which is the opposite of an empty list: that one admits
    // nothing.
    case Restriction::NONE: return true;
    // One-handed and two-handed weapons exclude each other here. A stat that suits both, such as
    // vitality, therefore carries both restrictions.
    case Restriction::WEAPON: return slot == CustomSlotType::MAIN_WEAPON && !IsTwoHandedMainWeapon(item);
    case Restriction::TWO_HANDED_WEAPON: return slot == CustomSlotType::MAIN_WEAPON && IsTwoHandedMainWeapon(item);
    case Restriction::RANGED_WEAPON: return slot == CustomSlotType::RANGED_WEAPON;
    case Restriction::OFFHAND: return slot == CustomSlotType::OFFHAND;
    case Restriction::POTION: return slot == CustomSlotType::POTION;
    case Restriction::AMULET: return slot == CustomSlotType::AMULET;
    case Restriction::RING: return slot == CustomSlotType::RING;
    case Restriction::HELMET: return slot == CustomSlotType::HELMET;
    case Restriction::BOOTS: return slot == CustomSlotType::BOOTS;
    case Restriction::GLOVES: return slot == CustomSlotType::GLOVES;
    case Restriction::BELT: return slot == CustomSlotType::BELT;
    case Restriction::SHOULDERS: return slot == CustomSlotType::SHOULDERS;
    case Restriction::CHEST: return slot == CustomSlotType::ARMOR;
    // Covers two slots, while AMULET and RING above name one each: a strength scroll fits both
    // kinds, a cooldown scroll just rings.
    case Restriction::ACCESSORY: return slot == CustomSlotType::AMULET || slot == CustomSlotType::RING;
    // The three armor restrictions compare the weight class and do not look at the slot.
    case Restriction::LIGHT_ARMOR: return item.armorType == CustomArmorType::LIGHT;
    case Restriction::MEDIUM_ARMOR: return item.armorType == CustomArmorType::MEDIUM;
    case Restriction::HEAVY_ARMOR: return item.armorType == CustomArmorType::HEAVY;
    case Restriction::BAG: {
      // The hero's built-in bag is never enchanted.
      const auto* bag = dynamic_cast<const CustomBag*>(&item);
      return bag && slot == CustomSlotType::BAG && !bag->defaultBag;
    }
    default: return false;
  }
}

}  // namespace

std::shared_ptr<CustomEnchantScroll> CustomItemGenerator::GenerateEnchantScroll(CustomRarity rarity,
                                                                                std::vector<RPGStatType>* predefined,
                                                                                CustomItemEffect itemEffect) {
  auto scroll = std::make_shared<CustomEnchantScroll>();
  // The look is drawn before the bonus.
  if (ItemManager::IsInstanceSet())
    scroll->setItemIconModel(
        ItemManager::Instance().GetRandomIconModel(CustomItemType::ENCHANT_SCROLL, CustomArmorType::NONE, rarity).get());
  // A scroll with an effect and no predefined list gets no stat bonus. A non-null list asks for
  // one even next to an effect, and even when it is empty, in which case the stat is drawn at
  // random. GenerateBonuses removes the stats it takes from the caller's list.
  if (predefined || itemEffect == Effect::NONE)
    scroll->bonuses = GenerateBonuses(rarity, CustomSlotType::NONE, CustomItemType::ENCHANT_SCROLL,
                                      CustomArmorType::NONE, false, predefined, nullptr);
  scroll->rarity = rarity;
  scroll->price = GetEnchantScrollPricePerRarity(rarity);
  scroll->itemEffect = itemEffect;
  return scroll;
}

std::shared_ptr<CustomEnchantScroll> CustomItemGenerator::GenerateRandomUniqueScroll(
    const std::vector<CustomItemEffect>& availableEffects) {
  // An empty list falls back to NONE, so nothing is drawn from an empty vector.
  const Effect effect = availableEffects.empty() ? Effect::NONE : Probability::GetRandomItem(availableEffects);
  return GenerateEnchantScroll(CustomRarity::UNIQUE, effect);
}

std::vector<std::shared_ptr<CustomEnchantScroll>> CustomItemGenerator::GenerateAllRandomUniqueScrolls() {
  std::vector<std::shared_ptr<CustomEnchantScroll>> scrolls;
  // Walks the effect numbers from 1 up to and including the last, one scroll each and in that
  // order. The enum has to be free of gaps in this range, or a scroll would get a number that
  // names no effect.
  for (int value = 1; value <= kLastItemEffect; ++value)
    scrolls.push_back(GenerateEnchantScroll(CustomRarity::UNIQUE, static_cast<Effect>(value)));
  return scrolls;
}

std::vector<CustomEnchantRestriction> CustomItemGenerator::GetEnchantRestrictions(RPGStatType rpgStatType) {
  std::vector<CustomEnchantRestriction> restrictions;
  // Results follow the order of StatLists. Strength gives ACCESSORY and POTION; vitality gives the
  // weapon, offhand and armor restrictions and BAG. A stat on no list, such as minimum damage,
  // gives an empty result.
  for (const StatList& list : StatLists())
    if (std::find(list.stats.begin(), list.stats.end(), rpgStatType) != list.stats.end())
      restrictions.push_back(list.restriction);
  return restrictions;
}

std::vector<CustomEnchantRestriction> CustomItemGenerator::GetEnchantRestrictions(CustomItemEffect itemEffect) {
  const Restriction restriction = EffectRestriction(itemEffect);
  // NONE must not be passed on as a list entry, because Matches would then accept any equipment.
  // The empty list makes IsAllowedInRestrictions refuse instead.
  if (restriction == Restriction::NONE) return {};
  return {restriction};
}

bool CustomItemGenerator::IsAllowedInRestrictions(const CustomEquipment* equipment,
                                                  const std::vector<CustomEnchantRestriction>* enchantRestrictions) {
  // A missing item or list means not allowed, not unrestricted.
  if (!equipment || !enchantRestrictions) return false;
  // One matching restriction is enough. A ring passes {ACCESSORY, POTION} through ACCESSORY, while
  // a helmet matches neither and is refused; an empty list refuses everything.
  return std::any_of(enchantRestrictions->begin(), enchantRestrictions->end(),
                     [&](Restriction restriction) { return Matches(*equipment, restriction); });
}

}  // namespace game

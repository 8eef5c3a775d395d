// The item makers: random items for the loaded class and the typed makers of every kind.
#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomBag.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/ItemManager.h"
#include "session/GameData.h"
#include "stats/CharacterStats.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"

namespace game {

namespace {

using W = WeaponSpeedUtils;

// Tests the instance first, so the class is never asked for while no game data exists; without it
// the answer is false for every class.
bool IsClass(CharacterClass cls) { return GameData::IsInstanceSet() && GameData::IsCharacterClass(cls); }
// False both without game data and for a loaded class other than these three. The weapon and
// accessory rolls use it as a guard and return null when it fails.
bool IsKnownClass() {
  return IsClass(CharacterClass::RANGER) || IsClass(CharacterClass::WARDEN) || IsClass(CharacterClass::MAGE);
}

// Null while no character manager exists, so callers test the pointer before they use it.
PlayerCharacter* Hero() { return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr; }

// Turns a rarity into an index for the 17-entry tables below. Values 0 to 15 map to themselves,
// UNIQUE takes the last index 16 when its own number lies outside that range, and everything else
// gives -1. Callers must check for the negative result before indexing.
int Tier(CustomRarity rarity) {
  const auto value = static_cast<std::int32_t>(rarity);
  if (value >= 0 && value <= 15) return value;
  return rarity == CustomRarity::UNIQUE ? 16 : -1;
}

// Indexed by Tier, as are the three tables after it. A new tier needs an entry in all four and a
// matching change in Tier, or the lookups run out of step.
constexpr std::int32_t kAbsorbAmount[17] = {35,  60,  100, 115, 130, 145, 160, 175, 190,
                                            205, 220, 250, 280, 310, 340, 400, 440};
// Rating of a whole set including the offhand in the heaviest weight; GetArmorRating hands out a
// slot's share of it.
constexpr float kArmorRatingBase[17] = {250.0f, 300.0f, 350.0f, 400.0f, 450.0f, 500.0f, 550.0f, 600.0f, 650.0f,
                                        700.0f, 750.0f, 800.0f, 850.0f, 900.0f, 950.0f, 1000.0f, 1050.0f};
// Base heal before the bonus that GeneratePotion adds for healing over time.
constexpr std::int32_t kHealAmount[17] = {50, 60, 70, 100, 150, 200, 250, 300, 350, 400, 450, 500, 525, 550, 575, 600, 700};
// Index 0 gives no slots, the same answer GetBagSlotCount has for a rarity without a tier. The two
// top tiers share the maximum of 20.
constexpr std::int32_t kBagSlots[17] = {0, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 20};

// The rarity tiers tried from the top down with their minimum level and the chance at level L.
struct RarityTier {
  // Rarity returned when this entry's roll succeeds.
  CustomRarity rarity;
  // Checked only while ItemDropByLevel is on; otherwise the entry is rolled at any level.
  std::int32_t minLevel;
  std::int32_t fixedChance;  // 0: the chance grows with the level
  // Multiplied by the player level when fixedChance is 0; entries with a fixed chance never read
  // it.
  std::int32_t levelFactor;
};
// The order is part of the odds: GetRandomRarity stops at the first success, so an entry is only
// rolled after all rarer ones above it have failed or been skipped. Moving the frequent entries at
// the bottom further up would starve those placed after them.
constexpr RarityTier kRandomTiers[] = {
    {CustomRarity::DIVINE_5, CustomItemGenerator::PLAYER_LEVEL_DROP_DIVINE_5, 6, 0},
    {CustomRarity::DIVINE_4, CustomItemGenerator::PLAYER_LEVEL_DROP_DIVINE_4, 7, 0},
    {CustomRarity::DIVINE_3, CustomItemGenerator::PLAYER_LEVEL_DROP_DIVINE_3, 8, 0},
    {CustomRarity::DIVINE_2, CustomItemGenerator::PLAYER_LEVEL_DROP_DIVINE_2, 9, 0},
    {CustomRarity::DIVINE, CustomItemGenerator::PLAYER_LEVEL_DROP_DIVINE, 10, 0},
    {CustomRarity::HEROIC, CustomItemGenerator::PLAYER_LEVEL_DROP_HEROIC, 0, 1},
    {CustomRarity::LEGENDARY, CustomItemGenerator::PLAYER_LEVEL_DROP_LEGENDARY, 0, 1},
    {CustomRarity::EPIC, CustomItemGenerator::PLAYER_LEVEL_DROP_EPIC, 0, 1},
    {CustomRarity::ELITE, CustomItemGenerator::PLAYER_LEVEL_DROP_ELITE, 0, 1},
    {CustomRarity::MASTER, CustomItemGenerator::PLAYER_LEVEL_DROP_MASTER, 0, 2},
    {CustomRarity::EXCEPTIONAL, CustomItemGenerator::PLAYER_LEVEL_DROP_EXCEPTIONAL, 0, 2},
    {CustomRarity::OUTSTANDING, CustomItemGenerator::PLAYER_LEVEL_DROP_OUTSTANDING, 0, 3},
    {CustomRarity::RARE, CustomItemGenerator::PLAYER_LEVEL_DROP_RARE, 0, 4},
};

// Shared by the absorb of two-handed weapons and by larger money amounts, so changing it moves
// both.
constexpr int kRoundingStep = 10;

// Gives a new item a random look of its rarity; without an item manager the item keeps none.
template <class Item>
std::shared_ptr<Item> WithRandomLook(std::shared_ptr<Item> item, CustomArmorType armorType, CustomRarity rarity) {
  // The lookup reads itemType from the finished item, so the item has to be constructed before its
  // look can be chosen.
  if (ItemManager::IsInstanceSet())
    item->setItemIconModel(ItemManager::Instance().GetRandomIconModel(item->itemType, armorType, rarity).get());
  // Hands back the same pointer, which lets the makers wrap make_shared and return in one
  // expression.
  return item;
}

// Gives a new item the look of its type with a known index.
template <class Item>
std::shared_ptr<Item> WithLook(std::shared_ptr<Item> item) {
  // Armor type, rarity and index are fixed here, so the look depends on the item type alone and no
  // random choice is made.
  if (ItemManager::IsInstanceSet())
    item->setItemIconModel(
        ItemManager::Instance().GetIconModel(item->itemType, CustomArmorType::NONE, CustomRarity::COMMON, 0).get());
  return item;
}

}  // namespace

// Takes the current player level and leaves the choice to the overload that accepts a level.
CustomRarity CustomItemGenerator::GetStaticRarity() const {
  return GetStaticRarity(CharacterManager::GetPlayerCharacterLevel());
}

// Walks the tiers from rarest to most common and returns the first that succeeds. At level 10 with
// every gate open, the DIVINE entries roll with 6 to 10, HEROIC with 1 * 10 = 10, OUTSTANDING with
// 3 * 10 = 30 and RARE with 4 * 10 = 40. What is left falls to UNCOMMON or COMMON.
CustomRarity CustomItemGenerator::GetRandomRarity() const {
  const std::int32_t level = CharacterManager::GetPlayerCharacterLevel();
  for (const RarityTier& tier : kRandomTiers) {
    // Skips the entry without rolling, so the odds of the lower tiers are not reduced by rarities
    // the player cannot get yet.
    if (ItemDropByLevel && level < tier.minLevel) continue;
    // The level still drives the growing chances when ItemDropByLevel is off; that switch only
    // lifts the minimum levels.
    const std::int32_t chance = tier.fixedChance > 0 ? tier.fixedChance : tier.levelFactor * level;
    if (Probability::Roll(chance)) return tier.rarity;
  }
  // With the level gates off, UNCOMMON is the floor and COMMON is never returned.
  if (!ItemDropByLevel) return CustomRarity::UNCOMMON;
  // The chance passed on grows by 5 per level, for example 25 at level 5 and 100 at level 20.
  if (level >= PLAYER_LEVEL_DROP_UNCOMMON && Probability::Roll(5 * level)) return CustomRarity::UNCOMMON;
  return CustomRarity::COMMON;
}

// A rarity without a tier gives 0 rather than an error, as in the heal and slot lookups that
// follow.
std::int32_t CustomItemGenerator::GetAbsorbAmount(CustomRarity rarity) {
  const int i = Tier(rarity);
  return i < 0 ? 0 : kAbsorbAmount[i];
}

std::int32_t CustomItemGenerator::GenerateHealAmount(CustomRarity rarity) {
  const int i = Tier(rarity);
  return i < 0 ? 0 : kHealAmount[i];
}

// Only looks the number up; GenerateBag takes its slot count from its caller, so whoever wants
// this size has to pass it in.
std::int32_t CustomItemGenerator::GetBagSlotCount(CustomRarity rarity) {
  const int i = Tier(rarity);
  return i < 0 ? 0 : kBagSlots[i];
}

// Rating is slot share times weight factor times the tier's base, with the fraction dropped once
// at the end. A MEDIUM helmet at tier index 0 gets 3/21 * 250 = 35.71, times 0.87 = 31.07, so 31.
// A slot without a share, an unlisted armor type or a rarity without a tier each make the product
// 0.
std::int32_t CustomItemGenerator::GetArmorRating(CustomRarity rarity, CustomSlotType slotType,
                                                 CustomArmorType armorType) {
  // The shares are parts of 21: helmet 3, chest 5, offhand 4, shoulders 4, gloves 2, boots 2 and
  // belt 1 add up to the full base. Changing one share alone makes a complete set drift away from
  // kArmorRatingBase.
  float share = 0.0f;
  switch (slotType) {
    case CustomSlotType::HELMET: share = 3.0f / 21.0f; break;
    case CustomSlotType::ARMOR: share = 5.0f / 21.0f; break;
    case CustomSlotType::OFFHAND:
    case CustomSlotType::SHOULDERS: share = 4.0f / 21.0f; break;
    case CustomSlotType::GLOVES:
    case CustomSlotType::BOOTS: share = 2.0f / 21.0f; break;
    case CustomSlotType::BELT: share = 1.0f / 21.0f; break;
    // Weapons, jewelry, potions and bags keep a share of 0 and so carry no armor.
    default: break;
  }
  float weight = 0.0f;
  switch (armorType) {
    case CustomArmorType::LIGHT: weight = 0.75f; break;
    case CustomArmorType::MEDIUM: weight = 0.87f; break;
    case CustomArmorType::HEAVY: weight = 1.0f; break;
    // An offhand without an armor type counts at full weight; any other slot without one gets no
    // rating.
    case CustomArmorType::NONE: weight = slotType == CustomSlotType::OFFHAND ? 1.0f : 0.0f; break;
    default: break;
  }
  const int i = Tier(rarity);
  const float base = i < 0 ? 0.0f : kArmorRatingBase[i];
  // Kept as a separate step because float products depend on grouping: a value close to a whole
  // number can end up on the other side of it once truncated.
  const float product = share * base;
  return TruncToInt(weight * product);
}

// Picks one of three item groups, then leaves the exact kind to that group's roll. The result can
// be null, since the weapon and accessory groups give nothing without a known class, while the
// armor group always yields an item. Callers have to check.
std::shared_ptr<CustomItem> CustomItemGenerator::GenerateRandomDrop(bool characterSpecificEquipOnly,
                                                                    CustomRarity rarity) const {
  switch (Probability::RandomFromRange(0, 2)) {
    // The flag makes no difference here: the callee ignores it and goes by the loaded class in any
    // case.
    case 0: return GenerateRandomWeaponOrShield(false, rarity);
    case 1: return GenerateRandomArmor(characterSpecificEquipOnly, rarity);
    default: return GenerateRandomAccessoryOrPotion(characterSpecificEquipOnly, rarity);
  }
}

// The unnamed flag is ignored, because the loaded class decides the weapon kind. A RANGER gets a
// bow, one-handed melee weapon or shield, a WARDEN the same with a two-handed weapon for the bow,
// and a MAGE a wand or a book. Returns null when the class is not one of these.
std::shared_ptr<CustomEquipment> CustomItemGenerator::GenerateRandomWeaponOrShield(bool, CustomRarity rarity) {
  const bool mage = IsClass(CharacterClass::MAGE);
  if (!IsKnownClass()) return nullptr;
  // The shorter range for a mage keeps the shield arm out of reach, as a mage's offhand is the
  // book from case 1.
  switch (Probability::RandomFromRange(0, mage ? 1 : 2)) {
    case 0:
      if (IsClass(CharacterClass::RANGER)) return GenerateBow(rarity);
      if (IsClass(CharacterClass::WARDEN)) return GenerateRandom2hMeleeWeapon(rarity);
      // Only a mage gets this far: the guard above let three classes through and the other two
      // have just returned.
      return GenerateWand(rarity);
    case 1:
      if (mage) return GenerateBook(rarity);
      return GenerateRandomMeleeWeapon(rarity);
    default: return GenerateShield(rarity);
  }
}

// Slot and weight are drawn independently, the slot first. The weight uses up a random draw only
// when GetRandomArmorType cannot take it from the character, so the flag also changes the sequence
// of later random numbers.
std::shared_ptr<CustomArmor> CustomItemGenerator::GenerateRandomArmor(bool characterSpecificEquipOnly,
                                                                      CustomRarity rarity) {
  const int slot = Probability::RandomFromRange(0, 5);
  const CustomArmorType weight = GetRandomArmorType(characterSpecificEquipOnly);
  switch (slot) {
    case 0: return GenerateHelmet(rarity, weight);
    case 1: return GenerateChest(rarity, weight);
    case 2: return GenerateGloves(rarity, weight);
    case 3: return GenerateBelt(rarity, weight);
    case 4: return GenerateBoots(rarity, weight);
    default: return GenerateShoulders(rarity, weight);
  }
}

// The flag is ignored, and the choice is the same for all three classes. The class still matters
// as a guard: without a known one the result is null.
std::shared_ptr<CustomEquipment> CustomItemGenerator::GenerateRandomAccessoryOrPotion(bool, CustomRarity rarity) {
  if (!IsKnownClass()) return nullptr;
  switch (Probability::RandomFromRange(1, 3)) {
    case 1: return GenerateRing(rarity);
    case 2: return GeneratePotion(rarity);
    default: return GenerateAmulet(rarity);
  }
}

// With the flag set, the weight follows the live player character: HEAVY for WARDEN, MEDIUM for
// RANGER, LIGHT for MAGE. Without the flag, without a character or for another class, control
// falls through to the random choice, so there is always a weight.
CustomArmorType CustomItemGenerator::GetRandomArmorType(bool characterSpecificEquip) {
  // The pointer is null when the flag is off, which skips the class checks without asking for the
  // character at all.
  if (PlayerCharacter* hero = characterSpecificEquip ? Hero() : nullptr) {
    if (hero->IsCharacterClass(CharacterClass::WARDEN)) return CustomArmorType::HEAVY;
    if (hero->IsCharacterClass(CharacterClass::RANGER)) return CustomArmorType::MEDIUM;
    if (hero->IsCharacterClass(CharacterClass::MAGE)) return CustomArmorType::LIGHT;
  }
  switch (Probability::RandomFromRange(0, 2)) {
    case 0: return CustomArmorType::HEAVY;
    case 1: return CustomArmorType::MEDIUM;
    default: return CustomArmorType::LIGHT;
  }
}

// The one-handed makers differ only in type, speed and base damage range, here 12 to 16. Those
// numbers are unscaled; GenerateMeleeWeapon applies the rarity. The stat list p is handed on
// untouched to GenerateBonuses.
std::shared_ptr<CustomWeapon> CustomItemGenerator::GenerateMace(CustomRarity r, std::vector<RPGStatType>* p) {
  return GenerateMeleeWeapon(r, CustomItemType::MACE, false, W::MACE_ATTACK_SPEED, 12, 16, p);
}
// Widest spread of the one-handed kinds: its 10 is the lowest minimum and its 20 the highest
// maximum.
std::shared_ptr<CustomWeapon> CustomItemGenerator::GenerateAxe(CustomRarity r, std::vector<RPGStatType>* p) {
  return GenerateMeleeWeapon(r, CustomItemType::AXE, false, W::AXE_ATTACK_SPEED, 10, 20, p);
}
std::shared_ptr<CustomWeapon> CustomItemGenerator::GenerateSword(CustomRarity r, std::vector<RPGStatType>* p) {
  return GenerateMeleeWeapon(r, CustomItemType::SWORD, false, W::SWORD_ATTACK_SPEED, 12, 14, p);
}
// The true flag does more than mark the weapon: it brings in the two-handed damage modifier, gives
// the weapon an absorb value and is passed to the price and bonus calculations.
std::shared_ptr<CustomWeapon> CustomItemGenerator::GenerateTwoHandedHammer(CustomRarity r, std::vector<RPGStatType>* p) {
  return GenerateMeleeWeapon(r, CustomItemType::TWO_HANDED_HAMMER, true, W::TWO_HANDED_HAMMER_ATTACK_SPEED, 16, 22, p);
}
std::shared_ptr<CustomWeapon> CustomItemGenerator::GenerateTwoHandedAxe(CustomRarity r, std::vector<RPGStatType>* p) {
  return GenerateMeleeWeapon(r, CustomItemType::TWO_HANDED_AXE, true, W::TWO_HANDED_AXE_ATTACK_SPEED, 16, 26, p);
}
std::shared_ptr<CustomWeapon> CustomItemGenerator::GenerateTwoHandedSword(CustomRarity r, std::vector<RPGStatType>* p) {
  return GenerateMeleeWeapon(r, CustomItemType::TWO_HANDED_SWORD, true, W::TWO_HANDED_SWORD_ATTACK_SPEED, 12, 23, p);
}
// Base values go to GenerateRangedWeapon, where the two-handed flag affects the price and the item
// but not the damage.
std::shared_ptr<CustomWeapon> CustomItemGenerator::GenerateBow(CustomRarity r, std::vector<RPGStatType>* p) {
  return GenerateRangedWeapon(r, CustomItemType::BOW, true, W::BOW_ATTACK_SPEED, 10, 20, p);
}
std::shared_ptr<CustomWeapon> CustomItemGenerator::GenerateWand(CustomRarity r, std::vector<RPGStatType>* p) {
  return GenerateRangedWeapon(r, CustomItemType::WAND, true, W::WAND_ATTACK_SPEED, 8, 16, p);
}

// Used for both RANGER and WARDEN in the random drop; p reaches whichever maker is drawn.
std::shared_ptr<CustomWeapon> CustomItemGenerator::GenerateRandomMeleeWeapon(CustomRarity r, std::vector<RPGStatType>* p) {
  switch (Probability::RandomFromRange(0, 2)) {
    case 0: return GenerateMace(r, p);
    case 1: return GenerateAxe(r, p);
    default: return GenerateSword(r, p);
  }
}

std::shared_ptr<CustomWeapon> CustomItemGenerator::GenerateRandom2hMeleeWeapon(CustomRarity r,
                                                                               std::vector<RPGStatType>* p) {
  switch (Probability::RandomFromRange(0, 2)) {
    case 0: return GenerateTwoHandedHammer(r, p);
    case 1: return GenerateTwoHandedAxe(r, p);
    default: return GenerateTwoHandedSword(r, p);
  }
}

// Rolls the bonuses first, because damage type and absorb are read from them, then scales the base
// damage and builds the item. With a rarity modifier of 1.5, a one-handed base of 12 to 14 becomes
// 18 to 21. A two-handed weapon is scaled once more by its own modifier and also gets absorb.
std::shared_ptr<CustomWeapon> CustomItemGenerator::GenerateMeleeWeapon(CustomRarity rarity, CustomItemType itemType,
                                                                       bool twoHanded, std::int32_t attackSpeed,
                                                                       std::int32_t minBaseDamage,
                                                                       std::int32_t maxBaseDamage,
                                                                       std::vector<RPGStatType>* predefined) {
  const ItemBonuses bonuses = GenerateBonuses(rarity, CustomSlotType::MAIN_WEAPON, itemType, CustomArmorType::NONE,
                                              twoHanded, predefined, nullptr);
  // A factor of 1 leaves one-handed damage unchanged, so both kinds can share the formula below.
  const float hands = twoHanded ? GetRarityTwoHandedDamageModifier(rarity) : 1.0f;
  const float modifier = GetRarityModifier(rarity);
  // Only the presence of an elemental bonus matters for the type; its amount stays in the bonuses.
  const AttackDamageType damageType = GenerateElementalDamageType(bonuses.Get(RPGStatType::ElementalDamage));
  // Stays 0 for one-handed weapons, even if their bonuses hold an Absorb value.
  std::int32_t absorb = 0;
  if (twoHanded) {
    // Two-handed weapons get 80 percent of the tier's absorb, rounded up to a multiple of ten:
    // index 0 gives 35 * 0.8 = 28, then 30.
    absorb = TruncToInt(static_cast<float>(GetAbsorbAmount(rarity)) * 0.8f);
    absorb = CustomUtils::ToNearestMultiple(absorb, kRoundingStep, CustomUtils::ROUNDING::UP);
    // Added after the rounding, so the bonus counts in full and the total need not be a multiple
    // of ten. A BASIC weapon keeps the plain value.
    if (rarity != CustomRarity::BASIC) absorb += bonuses.Get(RPGStatType::Absorb);
  }
  // Left as float until the two-handed factor is applied, so the fraction is dropped once and not
  // at each step.
  const float minScaled = modifier * static_cast<float>(minBaseDamage);
  const float maxScaled = modifier * static_cast<float>(maxBaseDamage);
  const std::int32_t price = GetItemPrice(rarity, CustomSlotType::MAIN_WEAPON, CustomArmorType::NONE, twoHanded);
  return WithRandomLook(
      std::make_shared<CustomWeapon>(WeaponRecipe{.type = itemType,
                                                  .slot = CustomSlotType::MAIN_WEAPON,
                                                  .rarity = rarity,
                                                  .bonuses = bonuses,
                                                  .price = price,
                                                  .twoHanded = twoHanded,
                                                  .minDamage = TruncToInt(hands * minScaled),
                                                  .maxDamage = TruncToInt(hands * maxScaled),
                                                  .attackSpeed = attackSpeed,
                                                  .damageType = damageType,
                                                  .absorb = absorb}),
      CustomArmorType::NONE, rarity);
}

// Like the melee maker, but without the two-handed damage modifier and with absorb left at the
// recipe's default, since none is set.
std::shared_ptr<CustomWeapon> CustomItemGenerator::GenerateRangedWeapon(CustomRarity rarity, CustomItemType itemType,
                                                                        bool twoHanded, std::int32_t attackSpeed,
                                                                        std::int32_t minBaseDamage,
                                                                        std::int32_t maxBaseDamage,
                                                                        std::vector<RPGStatType>* predefined) {
  // Bonuses are rolled as for a one-handed weapon whatever twoHanded says; the flag is used only
  // for the price and the finished item.
  const ItemBonuses bonuses = GenerateBonuses(rarity, CustomSlotType::RANGED_WEAPON, itemType, CustomArmorType::NONE,
                                              false, predefined, nullptr);
  const float modifier = GetRarityModifier(rarity);
  const AttackDamageType damageType = GenerateElementalDamageType(bonuses.Get(RPGStatType::ElementalDamage));
  const std::int32_t price = GetItemPrice(rarity, CustomSlotType::RANGED_WEAPON, CustomArmorType::NONE, twoHanded);
  return WithRandomLook(
      std::make_shared<CustomWeapon>(WeaponRecipe{.type = itemType,
                                                  .slot = CustomSlotType::RANGED_WEAPON,
                                                  .rarity = rarity,
                                                  .bonuses = bonuses,
                                                  .price = price,
                                                  .twoHanded = twoHanded,
                                                  .minDamage = TruncToInt(modifier * static_cast<float>(minBaseDamage)),
                                                  .maxDamage = TruncToInt(modifier * static_cast<float>(maxBaseDamage)),
                                                  .attackSpeed = attackSpeed,
                                                  .damageType = damageType}),
      CustomArmorType::NONE, rarity);
}

// A bonus of 0 or less means PHYSICAL. From 1 up, one of the five elements is drawn, and the size
// of the bonus has no influence on which.
AttackDamageType CustomItemGenerator::GenerateElementalDamageType(std::int32_t elementalBonus) {
  if (elementalBonus < 1) return AttackDamageType::PHYSICAL;
  static constexpr AttackDamageType kElements[] = {AttackDamageType::FIRE, AttackDamageType::LIGHTNING,
                                                   AttackDamageType::ARCANE, AttackDamageType::WATER,
                                                   AttackDamageType::POISON};
  return Probability::GetRandomItem(kElements);
}

// Common path of all six armor pieces. The armor type is used four times, for the rating, the
// bonuses, the price and the look, so it must be the same value in each.
std::shared_ptr<CustomArmor> CustomItemGenerator::GenerateArmor(CustomRarity rarity, CustomArmorType armorType,
                                                                CustomSlotType slotType, CustomItemType itemType,
                                                                std::vector<RPGStatType>* predefined,
                                                                const std::vector<RPGStatType>* forbidden) {
  const std::int32_t armor = GetArmorRating(rarity, slotType, armorType);
  // Not const, because the bonuses are moved into the item below; anything that needs to read them
  // has to do so before that.
  ItemBonuses bonuses = GenerateBonuses(rarity, slotType, itemType, armorType, false, predefined, forbidden);
  const std::int32_t price = GetItemPrice(rarity, slotType, armorType);
  return WithRandomLook(
      std::make_shared<CustomArmor>(armor, itemType, slotType, armorType, rarity, std::move(bonuses), price),
      armorType, rarity);
}

// The six piece makers only fix the slot and item type. They pass null for the predefined stats
// and hand on the forbidden list f, so a caller can rule stats out but not choose them.
std::shared_ptr<CustomArmor> CustomItemGenerator::GenerateHelmet(CustomRarity r, CustomArmorType a,
                                                                 const std::vector<RPGStatType>* f) {
  return GenerateArmor(r, a, CustomSlotType::HELMET, CustomItemType::HELMET, nullptr, f);
}
// The chest uses the slot and item type called ARMOR, which has the largest share in
// GetArmorRating.
std::shared_ptr<CustomArmor> CustomItemGenerator::GenerateChest(CustomRarity r, CustomArmorType a,
                                                                const std::vector<RPGStatType>* f) {
  return GenerateArmor(r, a, CustomSlotType::ARMOR, CustomItemType::ARMOR, nullptr, f);
}
std::shared_ptr<CustomArmor> CustomItemGenerator::GenerateGloves(CustomRarity r, CustomArmorType a,
                                                                 const std::vector<RPGStatType>* f) {
  return GenerateArmor(r, a, CustomSlotType::GLOVES, CustomItemType::GLOVES, nullptr, f);
}
std::shared_ptr<CustomArmor> CustomItemGenerator::GenerateBelt(CustomRarity r, CustomArmorType a,
                                                               const std::vector<RPGStatType>* f) {
  return GenerateArmor(r, a, CustomSlotType::BELT, CustomItemType::BELT, nullptr, f);
}
std::shared_ptr<CustomArmor> CustomItemGenerator::GenerateBoots(CustomRarity r, CustomArmorType a,
                                                                const std::vector<RPGStatType>* f) {
  return GenerateArmor(r, a, CustomSlotType::BOOTS, CustomItemType::BOOTS, nullptr, f);
}
std::shared_ptr<CustomArmor> CustomItemGenerator::GenerateShoulders(CustomRarity r, CustomArmorType a,
                                                                    const std::vector<RPGStatType>* f) {
  return GenerateArmor(r, a, CustomSlotType::SHOULDERS, CustomItemType::SHOULDERS, nullptr, f);
}

// Gives the item both armor and absorb. At tier index 5 a HEAVY offhand has 4/21 * 500 = 95 armor
// and 145 absorb; with an Absorb bonus of 20 the absorb becomes 165 and the price also rises by
// 20. Unlike on two-handed weapons, the tier's absorb is neither reduced nor rounded.
std::shared_ptr<CustomShield> CustomItemGenerator::GenerateOffhand(CustomRarity rarity, CustomArmorType armorType,
                                                                   CustomItemType itemType,
                                                                   std::vector<RPGStatType>* predefined,
                                                                   const std::vector<RPGStatType>* forbidden) {
  const std::int32_t armor = GetArmorRating(rarity, CustomSlotType::OFFHAND, armorType);
  ItemBonuses bonuses =
      GenerateBonuses(rarity, CustomSlotType::OFFHAND, itemType, armorType, false, predefined, forbidden);
  // Read before the bonuses are moved into the shield. BASIC items count no bonus, which keeps
  // both their absorb and their price at the base value.
  const std::int32_t absorbBonus = rarity == CustomRarity::BASIC ? 0 : bonuses.Get(RPGStatType::Absorb);
  const std::int32_t absorb = GetAbsorbAmount(rarity) + absorbBonus;
  const std::int32_t price = GetItemPrice(rarity, CustomSlotType::OFFHAND, armorType) + absorbBonus;
  return WithRandomLook(std::make_shared<CustomShield>(absorb, armor, itemType, CustomSlotType::OFFHAND, armorType,
                                                      rarity, std::move(bonuses), price),
                        armorType, rarity);
}

std::shared_ptr<CustomShield> CustomItemGenerator::GenerateShield(CustomRarity r, std::vector<RPGStatType>* p,
                                                                  const std::vector<RPGStatType>* f) {
  return GenerateOffhand(r, CustomArmorType::HEAVY, CustomItemType::SHIELD, p, f);
}
// A book is built as a CustomShield with LIGHT weight, so it has 0.75 of a shield's armor, 71
// against 95 at tier index 5, but the same base absorb.
std::shared_ptr<CustomShield> CustomItemGenerator::GenerateBook(CustomRarity r, std::vector<RPGStatType>* p,
                                                                const std::vector<RPGStatType>* f) {
  return GenerateOffhand(r, CustomArmorType::LIGHT, CustomItemType::BOOK, p, f);
}

// Shared by rings and amulets, which have no armor type, so bonuses, price and look are all asked
// for with NONE.
std::shared_ptr<CustomAccessory> CustomItemGenerator::GenerateAccessory(CustomRarity rarity, CustomSlotType slotType,
                                                                        CustomItemType itemType,
                                                                        std::vector<RPGStatType>* predefined) {
  ItemBonuses bonuses = GenerateBonuses(rarity, slotType, itemType, CustomArmorType::NONE, false, predefined, nullptr);
  const std::int32_t price = GetItemPrice(rarity, slotType, CustomArmorType::NONE);
  return WithRandomLook(
      std::make_shared<CustomAccessory>(itemType, slotType, CustomArmorType::NONE, rarity, std::move(bonuses), price),
      CustomArmorType::NONE, rarity);
}

std::shared_ptr<CustomAccessory> CustomItemGenerator::GenerateRing(CustomRarity rarity) {
  return GenerateAccessory(rarity, CustomSlotType::RING, CustomItemType::RING, nullptr);
}
std::shared_ptr<CustomAccessory> CustomItemGenerator::GenerateAmulet(CustomRarity rarity) {
  return GenerateAccessory(rarity, CustomSlotType::AMULET, CustomItemType::AMULET, nullptr);
}

// Half of the potions heal at once with the table amount; the rest heal over time and get more for
// the wait. For a base of 525, a duration of 3 gives 577 (577.5 with the fraction dropped) and 5
// gives 630. Duration stays 0 for an instant potion.
std::shared_ptr<CustomPotion> CustomItemGenerator::GeneratePotion(CustomRarity rarity,
                                                                 std::vector<RPGStatType>* predefined) {
  ItemBonuses bonuses = GenerateBonuses(rarity, CustomSlotType::POTION, CustomItemType::POTION, CustomArmorType::NONE,
                                        false, predefined, nullptr);
  // Stays null without an item manager, and is held in a local so that the raw pointer passed on
  // below is still valid at that point.
  ItemIconModelPtr look;
  if (ItemManager::IsInstanceSet())
    look = ItemManager::Instance().GetRandomIconModel(CustomItemType::POTION, CustomArmorType::NONE, rarity);
  std::int32_t heal = GenerateHealAmount(rarity);
  const bool overTime = Probability::RollFifty();
  std::int32_t duration = 0;
  if (overTime) {
    duration = GenerateHealDuration();
    // Tests for the exact value 5, so this line depends on the two durations GenerateHealDuration
    // can return; a new duration would fall under the 1.1 factor.
    heal = static_cast<std::int32_t>(static_cast<double>(heal) * (duration == 5 ? 1.2 : 1.1));
  }
  const std::int32_t price = GetItemPrice(rarity, CustomSlotType::POTION, CustomArmorType::NONE);
  auto potion = std::make_shared<CustomPotion>(heal, overTime, duration, rarity, std::move(bonuses), price);
  potion->setItemIconModel(look.get());
  return potion;
}

std::int32_t CustomItemGenerator::GenerateHealDuration() { return Probability::RollFifty() ? 3 : 5; }

// Sets both fields after the potion is made, overriding the rolls inside GeneratePotion, so a
// basic potion always heals over time with a duration of 5.
std::shared_ptr<CustomPotion> CustomItemGenerator::GenerateBasicPotion() {
  auto potion = GeneratePotion(CustomRarity::BASIC);
  potion->healOverTime = true;
  potion->duration = 5;
  return potion;
}

// The slot count is used as passed and the price depends on rarity alone, so a larger bag of the
// same rarity costs no more.
std::shared_ptr<CustomBag> CustomItemGenerator::GenerateBag(CustomRarity rarity, std::vector<RPGStatType>* predefined,
                                                            std::int32_t slotCount, bool defaultBag) {
  ItemBonuses bonuses =
      GenerateBonuses(rarity, CustomSlotType::BAG, CustomItemType::BAG, CustomArmorType::NONE, false, predefined, nullptr);
  auto bag = std::make_shared<CustomBag>(rarity, std::move(bonuses), GetBagPricePerRarity(rarity), slotCount);
  bag->defaultBag = defaultBag;
  if (ItemManager::IsInstanceSet()) {
    const ItemManager& manager = ItemManager::Instance();
    // The default bag prefers the manager's dedicated look and falls back to a random bag look
    // when that is not set. The temporary returned by the random lookup lives until the call ends,
    // so its raw pointer is valid while it is passed.
    bag->setItemIconModel(defaultBag && manager.inventoryBag
                              ? manager.inventoryBag.get()
                              : manager.GetRandomIconModel(CustomItemType::BAG, CustomArmorType::NONE, rarity).get());
  }
  return bag;
}

std::shared_ptr<CustomBag> CustomItemGenerator::GenerateDefaultInventoryBag() {
  // Equals the largest entry of kBagSlots, although the bag itself is only COMMON.
  constexpr std::int32_t kBuiltInBagSlots = 20;
  return GenerateBag(CustomRarity::COMMON, nullptr, kBuiltInBagSlots, true);
}

// Keys have their own lookup by item type, so neither of the look helpers above is used. Without
// an item manager the key is still returned, just with no look.
std::shared_ptr<CustomItem> CustomItemGenerator::GenerateKey(CustomItemType itemType) {
  auto key = std::make_shared<CustomItem>(itemType, 0);
  if (ItemManager::IsInstanceSet()) key->setItemIconModel(ItemManager::Instance().GetKeyIconModel(itemType).get());
  return key;
}
std::shared_ptr<CustomItem> CustomItemGenerator::GenerateQuestItem(CustomItemType itemType) {
  return WithLook(std::make_shared<CustomQuestItem>(itemType, 0));
}
// Takes the count as final; the random spread and gold find belong to GenerateMoneyCount, which
// has to be called beforehand.
std::shared_ptr<CustomMoney> CustomItemGenerator::GenerateMoney(CustomItemType itemType, std::int32_t count) {
  return WithLook(std::make_shared<CustomMoney>(itemType, count));
}

// Applies spread, gold find and rounding in that order. A base of 95 that rolls the 1.1 factor
// becomes 104; with a gold find of 10 that is 10.4 + 104 = 114.4, so 114, and rounding up to a
// multiple of ten gives 120.
std::int32_t CustomItemGenerator::GenerateMoneyCount(std::int32_t moneyDropBase) {
  std::int32_t count = moneyDropBase;
  // Two fifty-fifty rolls: half of the time the base stays as it is, a quarter of the time it
  // gains a tenth and a quarter of the time it loses one.
  if (Probability::RollFifty()) count = TruncToInt(static_cast<float>(count) * (Probability::RollFifty() ? 1.1f : 0.9f));
  if (PlayerCharacter* hero = Hero()) {
    CharacterStats* stats = hero->Stats();
    // A character without stats counts as having no gold find, which leaves the amount unchanged.
    const std::int32_t goldFind = stats ? stats->GoldFindStat()->Value() : 0;
    // Gold find is a percentage on top: 25 with a count of 80 gives 20 + 80 = 100.
    count = TruncToInt(static_cast<float>(goldFind * count) / 100.0f + static_cast<float>(count));
  }
  // Amounts up to 100 stay exact; from 101 on they go up to the next multiple of ten, so 101
  // becomes 110.
  if (count >= 101) count = CustomUtils::ToNearestMultiple(count, kRoundingStep, CustomUtils::ROUNDING::UP);
  return count;
}

// The look is drawn at random among those for a COMMON scroll, while the ankh below always gets
// the one at index 0.
std::shared_ptr<CustomItem> CustomItemGenerator::GenerateDisenchantScroll() {
  return WithRandomLook(std::make_shared<CustomDisenchantScroll>(RPGConst::GEM_COST_DISENCHANT_SCROLL),
                        CustomArmorType::NONE, CustomRarity::COMMON);
}
std::shared_ptr<CustomItem> CustomItemGenerator::GenerateAnkhOfResurrection() {
  return WithLook(std::make_shared<CustomAnkhOfResurrection>(RPGConst::GEM_COST_ANKH_OF_RESURRECTION));
}

// The caller chooses the weight; GetArmorTypeBasedOnClass gives the one that fits the loaded
// class.
std::shared_ptr<CustomEquipment> CustomItemGenerator::GenerateBasicBoots(CustomArmorType armorType) const {
  return GenerateBoots(CustomRarity::BASIC, armorType);
}

std::shared_ptr<CustomEquipment> CustomItemGenerator::GenerateBasicGloves(CustomArmorType armorType) const {
  return GenerateGloves(CustomRarity::BASIC, armorType);
}

// Decides from the class stored in the game data and not from the live character, so it works
// before a character exists, and it never rolls. MAGE, NONE and any other class all end at LIGHT.
CustomArmorType CustomItemGenerator::GetArmorTypeBasedOnClass() {
  const CharacterClass cls = GameData::IsInstanceSet() ? GameData::Instance().loadCharacterClass : CharacterClass::NONE;
  if (cls == CharacterClass::WARDEN) return CustomArmorType::HEAVY;
  if (cls == CharacterClass::RANGER) return CustomArmorType::MEDIUM;
  return CustomArmorType::LIGHT;
}

}  // namespace game

// Random bonuses, requirements and prices of generated items.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "foundation/Probability.h"
#include "items/CustomEquipment.h"
#include "items/CustomItemGenerator.h"
#include "stats/StatMath.h"

namespace game {

namespace {

using S = RPGStatType;

// Index of a rarity on the BASIC..DIVINE_5 ladder, 16 for UNIQUE, -1 for anything else.
int Tier(CustomRarity rarity) {
  // The cast relies on the enum numbering the ladder 0 to 15 in order, since the result indexes
  // the tables below directly.
  const auto value = static_cast<std::int32_t>(rarity);
  if (value >= 0 && value <= 15) return value;
  if (rarity == CustomRarity::UNIQUE) return 16;
  return -1;
}

// Taking the array by reference fixes its length at 17, so a table with another number of entries
// does not compile. A rarity outside the ladder reads as 0 and never reaches the array.
std::int32_t Column(const std::int32_t (&column)[17], CustomRarity rarity) {
  const int i = Tier(rarity);
  return i < 0 ? 0 : column[i];
}

// Attributes, critical chance and other stats without a case of their own in GenerateBonus use
// this row. It is not monotonic: index 6 gives 4 and index 7 gives 3, so a higher rarity can carry
// a smaller bonus per pick.
constexpr std::int32_t kDefaultValue[17] = {0, 0, 1, 1, 2, 3, 4, 3, 4, 5, 4, 5, 4, 5, 5, 6, 7};
constexpr std::int32_t kEnergy[17] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 6, 6, 6, 6, 7};
constexpr std::int32_t kAbsorb[17] = {0, 25, 40, 55, 70, 85, 100, 115, 130, 145, 160, 185, 200, 215, 230, 245, 300};
constexpr std::int32_t kMagicResistance[17] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5, 5, 5, 6};
constexpr std::int32_t kLifesteal[17] = {0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 7, 8};
constexpr std::int32_t kElemental[17] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8};
constexpr std::int32_t kArmor[17] = {0, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85};
// Maps an index to itself, so the bonus equals the tier: 5 gives 5 and UNIQUE gives 16. Going
// through Column still turns an unknown rarity into 0 rather than -1.
constexpr std::int32_t kRarityNumber[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// Points that GenerateBonuses hands out on top of the rolled bonuses of amulets and rings.
constexpr std::int32_t kAccessoryExtra[17] = {0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4};

// These vectors are filled during dynamic initialization, so a static initializer in another
// source file must not depend on them through GetPossibleBonuses.
const std::vector<S> kEnchantScrollBonuses = {S::CriticalChance, S::MagicResistance, S::Energy,   S::Strength,
                                              S::Dexterity,      S::Intelligence,    S::Vitality, S::MaxDamage,
                                              S::Absorb,         S::Armor,           S::GoldFind, S::MagicFind};
const std::vector<S> kWeaponBonuses = {S::Vitality, S::CriticalChance, S::Lifesteal, S::ElementalDamage, S::MaxDamage};
const std::vector<S> kTwoHandedWeaponBonuses = {S::Vitality,        S::CriticalChance, S::Lifesteal,
                                                S::ElementalDamage, S::MaxDamage,      S::Absorb};
const std::vector<S> kRangedWeaponBonuses = {S::Vitality,  S::Energy,          S::CriticalChance,
                                             S::Lifesteal, S::ElementalDamage, S::MaxDamage};
const std::vector<S> kOffhandBonuses = {S::Vitality, S::Energy, S::Armor, S::Absorb, S::MagicResistance};
const std::vector<S> kLightArmorBonuses = {S::Vitality, S::Energy, S::Dodge, S::Armor, S::MagicResistance};
// Holds the same five stats as the light list in another order, so both armor types can roll the
// same bonuses.
const std::vector<S> kMediumArmorBonuses = {S::Vitality, S::Dodge, S::Energy, S::Armor, S::MagicResistance};
const std::vector<S> kHeavyArmorBonuses = {S::Vitality, S::Armor, S::MagicResistance};
const std::vector<S> kAccessoryBonuses = {S::Strength, S::Dexterity, S::Intelligence, S::CriticalChance};
const std::vector<S> kBagBonuses = {S::Energy, S::Vitality, S::MagicFind, S::GoldFind};

// The two pick limits count every draw, accepted or rejected; the two pass limits further down
// bound the handing out of accessory points.
constexpr int kRelaxAfterPicks = 500;
constexpr int kGiveUpAfterPicks = 1000;
constexpr int kStackablePasses = 100;
constexpr int kAllPasses = 200;

// Requirement base per rarity: COMMON 10, then 5 more a step; UNIQUE 85.
float RequirementBase(CustomRarity rarity) {
  // BASIC and unknown rarities give 0, which removes the requirement whatever the factors are.
  // Index 5 gives 10 + 5 * 4 = 30.
  const int i = Tier(rarity);
  if (i <= 0) return 0.0f;
  return i == 16 ? 85.0f : 10.0f + 5.0f * static_cast<float>(i - 1);
}

// The fraction is dropped, not rounded: COMMON medium boots need 0.7 * (0.7 * 10) = 4.9, which
// becomes 4. Keep the order of the products, because a float result next to a whole number can
// land on either side of it.
std::int32_t Requirement(float factor, float slotFactor, CustomRarity rarity) {
  return TruncToInt(factor * (slotFactor * RequirementBase(rarity)));
}

}  // namespace

std::vector<RPGStatType> CustomItemGenerator::GetPossibleBonuses(CustomItemType itemType, CustomSlotType slotType,
                                                                 CustomArmorType armorType, bool twoHanded) {
  // Scrolls must be handled before the slot is looked at: GenerateEnchantScroll passes slot NONE,
  // which has no list below.
  if (itemType == CustomItemType::ENCHANT_SCROLL) return kEnchantScrollBonuses;
  if (CustomEquipment::IsArmorSlot(slotType)) {
    switch (armorType) {
      case CustomArmorType::LIGHT: return kLightArmorBonuses;
      case CustomArmorType::MEDIUM: return kMediumArmorBonuses;
      case CustomArmorType::HEAVY: return kHeavyArmorBonuses;
      // An armor slot without a weight class has no pool, and GenerateBonuses then returns its
      // starting table untouched.
      default: return {};
    }
  }
  switch (slotType) {
    case CustomSlotType::RANGED_WEAPON: return kRangedWeaponBonuses;
    // The flag picks the list here, while GenerateLifestealBonus looks at the item type. Callers
    // have to keep the two in agreement.
    case CustomSlotType::MAIN_WEAPON: return twoHanded ? kTwoHandedWeaponBonuses : kWeaponBonuses;
    case CustomSlotType::OFFHAND: return kOffhandBonuses;
    case CustomSlotType::AMULET:
    case CustomSlotType::RING:
    case CustomSlotType::POTION: return kAccessoryBonuses;
    case CustomSlotType::BAG: return kBagBonuses;
    default: return {};
  }
}

std::int32_t CustomItemGenerator::GenerateEnchantBonus(CustomRarity rarity) { return Column(kRarityNumber, rarity); }
std::int32_t CustomItemGenerator::GenerateEnergyBonus(CustomRarity rarity, CustomSlotType) { return Column(kEnergy, rarity); }
std::int32_t CustomItemGenerator::GenerateDodgeBonus(CustomRarity rarity, CustomSlotType) { return Column(kRarityNumber, rarity); }
std::int32_t CustomItemGenerator::GenerateArmorBonus(CustomRarity rarity, CustomSlotType) { return Column(kArmor, rarity); }
std::int32_t CustomItemGenerator::GenerateAbsorbBonus(CustomRarity rarity, CustomSlotType) { return Column(kAbsorb, rarity); }
std::int32_t CustomItemGenerator::GenerateMagicResistanceBonus(CustomRarity rarity, CustomSlotType) {
  return Column(kMagicResistance, rarity);
}
std::int32_t CustomItemGenerator::GenerateLifestealBonus(CustomRarity rarity, CustomItemType itemType) {
  // The 3 is added after the lookup, so it also applies where the column holds 0: a COMMON
  // two-handed axe gets 3 and a COMMON sword 0. For UNIQUE it is 11 against 8.
  const std::int32_t value = Column(kLifesteal, rarity);
  return IsTwoHandedWeapon(itemType) ? value + 3 : value;
}
std::int32_t CustomItemGenerator::GenerateElementDamageBonus(CustomRarity rarity) { return Column(kElemental, rarity); }
std::int32_t CustomItemGenerator::GenerateMinDamageBonus(CustomRarity rarity) { return Column(kRarityNumber, rarity); }
std::int32_t CustomItemGenerator::GenerateMaxDamageBonus(CustomRarity rarity) { return Column(kRarityNumber, rarity); }
std::int32_t CustomItemGenerator::GenerateMagicFindBonus(CustomRarity rarity) { return Column(kRarityNumber, rarity); }
std::int32_t CustomItemGenerator::GenerateGoldFindBonus(CustomRarity rarity) { return Column(kRarityNumber, rarity); }
std::int32_t CustomItemGenerator::GetAccessoryAdditionalBonus(CustomRarity rarity) { return Column(kAccessoryExtra, rarity); }

bool CustomItemGenerator::IsTwoHandedWeapon(CustomItemType itemType) {
  return itemType == CustomItemType::TWO_HANDED_AXE || itemType == CustomItemType::TWO_HANDED_HAMMER ||
         itemType == CustomItemType::TWO_HANDED_SWORD;
}

std::int32_t CustomItemGenerator::GenerateBonus(RPGStatType bonusType, CustomRarity rarity, CustomSlotType slotType,
                                                CustomItemType itemType) {
  // On a scroll most stats are worth the plain tier number instead of their equipment column:
  // magic resistance at UNIQUE is 16 here and 6 on equipment. Armor, absorb and dodge fall through
  // to the switch and keep their own columns.
  if (itemType == CustomItemType::ENCHANT_SCROLL && bonusType != S::Armor && bonusType != S::Absorb &&
      bonusType != S::Dodge)
    return GenerateEnchantBonus(rarity);
  switch (bonusType) {
    case S::Absorb: return GenerateAbsorbBonus(rarity, slotType);
    case S::Energy: return GenerateEnergyBonus(rarity, slotType);
    case S::MagicResistance: return GenerateMagicResistanceBonus(rarity, slotType);
    case S::Lifesteal: return GenerateLifestealBonus(rarity, itemType);
    case S::ElementalDamage: return GenerateElementDamageBonus(rarity);
    case S::Armor: return GenerateArmorBonus(rarity, slotType);
    case S::Dodge: return GenerateDodgeBonus(rarity, slotType);
    case S::MinDamage: return GenerateMinDamageBonus(rarity);
    case S::MaxDamage: return GenerateMaxDamageBonus(rarity);
    case S::MagicFind: return GenerateMagicFindBonus(rarity);
    case S::GoldFind: return GenerateGoldFindBonus(rarity);
    default:
      // COMMON amulets and rings get 1 where the column would say 0. On other slots the pick is
      // worth 0, yet GenerateBonuses still counts it as an accepted bonus.
      if (rarity == CustomRarity::COMMON)
        return slotType == CustomSlotType::AMULET || slotType == CustomSlotType::RING ? 1 : 0;
      return Column(kDefaultValue, rarity);
  }
}

bool CustomItemGenerator::IsStackable(RPGStatType bonus) {
  // Stats not listed, such as the attributes, energy, critical chance and magic resistance, count
  // as stackable, so a new stat is stackable unless it is added here.
  switch (bonus) {
    case S::Absorb:
    case S::Dodge:
    case S::MinDamage:
    case S::MaxDamage:
    case S::Armor:
    case S::Lifesteal:
    case S::ElementalDamage:
    case S::MagicFind:
    case S::GoldFind: return false;
    default: return true;
  }
}

bool CustomItemGenerator::CanAddNonStackableBonus(const ItemBonuses& bonuses) {
  // Looks at the whole item, not at one stat: armor of 10 also blocks dodge. An entry of 0 does
  // not block, so a COMMON sword that rolled lifesteal worth 0 can still take max damage.
  return std::none_of(bonuses.begin(), bonuses.end(),
                      [](const ItemBonuses::Entry& entry) { return !IsStackable(entry.first) && entry.second >= 1; });
}

ItemBonuses CustomItemGenerator::GenerateBonuses(CustomRarity rarity, CustomSlotType slotType,
                                                 CustomItemType itemType, CustomArmorType armorType, bool twoHanded,
                                                 std::vector<RPGStatType>* predefinedBonuses,
                                                 const std::vector<RPGStatType>* forbiddenBonuses) {
  const std::int32_t count = GenerateBonusCount(rarity, slotType);
  std::vector<RPGStatType> possible = GetPossibleBonuses(itemType, slotType, armorType, twoHanded);
  // The filter trims the local copy of the pool and applies to random draws alone; stats from
  // predefinedBonuses are not checked against it.
  if (forbiddenBonuses)
    std::erase_if(possible, [&](RPGStatType stat) {
      return std::find(forbiddenBonuses->begin(), forbiddenBonuses->end(), stat) != forbiddenBonuses->end();
    });
  ItemBonuses table = GenerateEmptyBonuses();
  // Returning here keeps GetRandomItem from being called on an empty pool. It also means
  // predefined stats are left unused when the item has no possible bonus.
  if (possible.empty()) return table;

  // A scroll carries one bonus whatever the count says.
  const std::int32_t target = itemType == CustomItemType::ENCHANT_SCROLL ? 1 : count;
  int picks = 0;
  bool relaxed = false;
  // The loop advances on acceptance, not on each draw, so a pool that cannot fill the target would
  // spin forever without the pick limits. A target of 0 skips it.
  for (std::int32_t accepted = 0; accepted < target;) {
    // After 500 picks the cap on repeated stackable stats is lifted, which lets a small pool fill
    // the target. Non-stackable stats stay limited to one per item.
    if (picks >= kRelaxAfterPicks && !relaxed) {
      engine::Log::Warning("Workaround for loop DETECTED in CustomItemGenerator.GenerateBonuses for itemType: " +
                           ToString(itemType) + " Allow higher stacking = true");
      relaxed = true;
    }
    // Tested before the increment, so at most 1000 picks are made. Reaching the limit is not
    // fatal: the item keeps the bonuses accepted so far. This can happen when the remaining pool
    // holds non-stackable stats alone and more than one bonus is wanted.
    if (picks == kGiveUpAfterPicks) {
      engine::Log::Error("Infinite loop DETECTED in CustomItemGenerator.GenerateBonuses for itemType: " +
                         ToString(itemType) + " end.");
      break;
    }
    ++picks;
    RPGStatType stat;
    if (predefinedBonuses && !predefinedBonuses->empty()) {
      // Predefined stats are taken from the back and removed from the caller's vector, so the last
      // one is tried first and the caller sees a shorter list afterwards. A rejected one is lost,
      // and later picks go on with the rest and then with random stats.
      stat = predefinedBonuses->back();
      predefinedBonuses->pop_back();
    } else {
      stat = Probability::GetRandomItem(possible);
    }
    const std::int32_t value = GenerateBonus(stat, rarity, slotType, itemType);
    // With a value of 3, the first pick finds 0 and sets 3, the second finds 3 and sets 6, and the
    // third finds 6 > 3 and is rejected.
    const std::int32_t current = table.Get(stat);
    // A stackable stat may be taken a second time at most (until relaxed); a non-stackable one
    // only while the item has none.
    const bool rejected = IsStackable(stat) ? current < 0 || (current > value && !relaxed)
                                            : !CanAddNonStackableBonus(table);
    if (rejected) continue;
    table.Set(stat, current + value);
    ++accepted;
  }

  if (slotType == CustomSlotType::AMULET || slotType == CustomSlotType::RING) {
    std::int32_t extra = GetAccessoryAdditionalBonus(rarity);
    // The stats are copied out first because the passes below write to the table while they walk
    // over them.
    std::vector<RPGStatType> keys;
    for (const auto& [stat, value] : table) keys.push_back(stat);
    // Points go round robin, one per stat and pass. A ring of tier 7 has 2 extra points: strength
    // 3 and dexterity 3 become 4 and 4, while strength alone becomes 5. The pass limit ends the
    // loop when no stat qualifies.
    for (int pass = 1; pass <= kAllPasses && extra > 0; ++pass)
      for (RPGStatType stat : keys) {
        if (extra <= 0) break;
        const std::int32_t value = table.Get(stat);
        // Extra points raise bonuses the item already has and add no new stat. Non-stackable ones
        // get their turn from pass 101 on, which is reached only if no stackable stat has a value,
        // since at most 4 points are handed out.
        if (value < 1 || (pass <= kStackablePasses && !IsStackable(stat))) continue;
        table.Set(stat, value + 1);
        --extra;
      }
  }
  return table;
}

std::int32_t CustomItemGenerator::GenerateRequiredStrength(CustomRarity rarity, CustomSlotType slotType,
                                                           CustomItemType itemType, CustomArmorType armorType) {
  // Slots and weapon types not listed keep factor 0 and so need no strength, among them ranged
  // weapons and amulets.
  float slotFactor = 0.0f;
  switch (slotType) {
    case CustomSlotType::HELMET: slotFactor = 0.9f; break;
    case CustomSlotType::ARMOR: slotFactor = 1.0f; break;
    case CustomSlotType::GLOVES:
    case CustomSlotType::BELT:
    case CustomSlotType::BOOTS: slotFactor = 0.7f; break;
    case CustomSlotType::SHOULDERS: slotFactor = 0.8f; break;
    // Books ask for intelligence instead, see GenerateRequiredIntelligence.
    case CustomSlotType::OFFHAND: slotFactor = itemType == CustomItemType::BOOK ? 0.0f : 0.7f; break;
    case CustomSlotType::MAIN_WEAPON:
      switch (itemType) {
        case CustomItemType::SWORD: slotFactor = 0.7f; break;
        case CustomItemType::AXE:
        case CustomItemType::TWO_HANDED_SWORD:
        case CustomItemType::TWO_HANDED_HAMMER:
        case CustomItemType::TWO_HANDED_AXE: slotFactor = 1.0f; break;
        case CustomItemType::MACE: slotFactor = 0.9f; break;
        default: break;
      }
      break;
    default: break;
  }
  float factor = 0.0f;
  // Items without a weight class, such as weapons, count in full like heavy armor. Light armor
  // falls to 0. At UNIQUE a heavy chest piece needs 85 strength, a medium one 59 (59.5 cut).
  switch (armorType) {
    case CustomArmorType::NONE:
    case CustomArmorType::HEAVY: factor = 1.0f; break;
    case CustomArmorType::MEDIUM: factor = 0.7f; break;
    default: break;
  }
  return Requirement(factor, slotFactor, rarity);
}

std::int32_t CustomItemGenerator::GenerateRequiredDexterity(CustomRarity rarity, CustomSlotType slotType,
                                                            CustomItemType itemType, CustomArmorType armorType) {
  float slotFactor = 0.0f;
  if (slotType == CustomSlotType::RANGED_WEAPON) slotFactor = itemType == CustomItemType::WAND ? 0.0f : 0.9f;
  if (slotType == CustomSlotType::MAIN_WEAPON) {
    // Swords of both sizes ask for strength as well: at UNIQUE a one-handed sword needs 59 of
    // each, a two-handed one 85 strength and 68 dexterity.
    if (itemType == CustomItemType::SWORD) slotFactor = 0.7f;
    if (itemType == CustomItemType::TWO_HANDED_SWORD) slotFactor = 0.8f;
  }
  // Anything with an armor weight class needs no dexterity, whatever its slot.
  return Requirement(armorType == CustomArmorType::NONE ? 1.0f : 0.0f, slotFactor, rarity);
}

std::int32_t CustomItemGenerator::GenerateRequiredIntelligence(CustomRarity rarity, CustomSlotType slotType,
                                                               CustomItemType itemType, CustomArmorType armorType) {
  float slotFactor = 0.0f;
  // Books and wands are the two kinds that need intelligence. They are zeroed in the strength or
  // dexterity rules, so a change here usually needs its counterpart there.
  if (slotType == CustomSlotType::OFFHAND && itemType == CustomItemType::BOOK) slotFactor = 0.8f;
  if (slotType == CustomSlotType::RANGED_WEAPON && itemType == CustomItemType::WAND) slotFactor = 1.0f;
  return Requirement(armorType == CustomArmorType::NONE ? 1.0f : 0.0f, slotFactor, rarity);
}

std::int32_t CustomItemGenerator::GetItemPrice(CustomRarity rarity, CustomSlotType slotType, CustomArmorType armorType,
                                               bool isTwoHanded) {
  // A slot without a case, such as BAG, is priced 0 here; bags have GetBagPricePerRarity.
  float slotFactor = 0.0f;
  switch (slotType) {
    case CustomSlotType::RANGED_WEAPON: slotFactor = 1.55f; break;
    case CustomSlotType::HELMET: slotFactor = 1.25f; break;
    case CustomSlotType::AMULET: slotFactor = 1.38f; break;
    case CustomSlotType::MAIN_WEAPON: slotFactor = 1.5f; break;
    case CustomSlotType::ARMOR: slotFactor = 1.6f; break;
    case CustomSlotType::OFFHAND: slotFactor = 1.35f; break;
    case CustomSlotType::GLOVES: slotFactor = 1.31f; break;
    case CustomSlotType::BELT: slotFactor = 1.2f; break;
    case CustomSlotType::BOOTS: slotFactor = 1.3f; break;
    case CustomSlotType::SHOULDERS: slotFactor = 1.4f; break;
    case CustomSlotType::RING: slotFactor = 1.35f; break;
    case CustomSlotType::POTION: slotFactor = 1.3f; break;
    default: break;
  }
  float weightFactor = 1.0f;
  if (armorType == CustomArmorType::LIGHT) weightFactor = 0.8f;
  if (armorType == CustomArmorType::MEDIUM) weightFactor = 0.9f;
  const float rarityPrice = static_cast<float>(GetItemPricePerRarity(rarity));
  // Single precision throughout: a COMMON belt is 121 because 1.2f * 100 lies above 120.
  const float product = slotFactor * rarityPrice;
  // Rounds up, so a fraction costs a full coin: a COMMON medium helmet is 0.9 * 125 = 112.5, hence
  // 113.
  std::int32_t price = static_cast<std::int32_t>(std::ceil(weightFactor * product));
  // The two-handed surcharge starts at rarity number 2, leaving out BASIC and COMMON. It works on
  // the already rounded price and rounds up again: 301 becomes 451.5, then 452.
  if (static_cast<std::int32_t>(rarity) >= 2 && slotType == CustomSlotType::MAIN_WEAPON && isTwoHanded) {
    const float raised = static_cast<float>(price) * 1.5f;
    price = static_cast<std::int32_t>(std::ceil(raised));
  }
  return price;
}

std::int32_t CustomItemGenerator::GetBagPricePerRarity(CustomRarity rarity) {
  // Starts from the sell price, not the list price. A sell price of 33 gives 66 for the two lowest
  // rarities and 24 (24.75 cut) for the others.
  const float value = static_cast<float>(GetItemSellPricePerRarity(rarity, GetItemPricePerRarity(rarity)));
  const bool cheap = rarity == CustomRarity::BASIC || rarity == CustomRarity::COMMON;
  return TruncToInt(value * (cheap ? 2.0f : 0.75f));
}

std::int32_t CustomItemGenerator::GetEnchantScrollPricePerRarity(CustomRarity rarity) {
  // UNIQUE scrolls have a fixed price; other rarities cost the same as a bag of that rarity.
  if (rarity == CustomRarity::UNIQUE) return TruncToInt(ITEM_PRICE_UNIQUE_SCROLL);
  return GetBagPricePerRarity(rarity);
}

}  // namespace game

/*
 * Builds a piece of equipment from its bonus table, judges and describes it against what the hero
 * wears in the same slot, and puts enchant scrolls on and off. The constructor copies the table
 * into plain fields and stat modifiers; enchanting later changes the fields and modifiers but not
 * the table. Comparisons and bonus lines therefore read the fields and include the scroll, while
 * the name suffix that follows the largest bonus reads the table. A scroll's bonuses can be taken
 * off only while the item still records that scroll, so removal comes before the record is
 * replaced or cleared.
 */
#include "items/CustomEquipment.h"

#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/CustomItemGenerator.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "stats/PlayerStats.h"
#include "stats/StatMath.h"

namespace game {

namespace {

using Text = CustomTextUtils;

// A bonus below 1 gets no modifier at all, so code that uses a modifier pointer must be ready for
// null.
StatModifierPtr ModifierFor(std::int32_t bonus) {
  return bonus >= 1 ? std::make_shared<RPGStatModBaseAdd>(static_cast<float>(bonus)) : nullptr;
}

std::string Tr(const std::string& key) { return TomeLocalization::GetTranslationText(key); }

// The search resumes behind the inserted text, so a replacement is not scanned again and cannot
// loop on itself. The searched text must not be empty, since an empty one matches at any position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The three attributes a requirement can name, with their phrase keys.
struct Requirement {
  // Shown when the requirement is met; only {0}, the required value, is filled in.
  const char* met;
  // Adds {1}, the hero's current value.
  const char* unmet;
  // Adds {2}, the part of the current value that comes from the worn item.
  const char* unmetWithBonus;
};
constexpr Requirement kStrength{"item__buff__requires_strength", "item__buff__requires_strength_current",
                                "item__buff__requires_strength_current_with_bonus"};
constexpr Requirement kDexterity{"item__buff__requires_dexterity", "item__buff__requires_dexterity_current",
                                 "item__buff__requires_dexterity_current_with_bonus"};
constexpr Requirement kIntelligence{"item__buff__requires_intelligence", "item__buff__requires_intelligence_current",
                                    "item__buff__requires_intelligence_current_with_bonus"};

// Gives 0 without a hero or stats, so in the texts a positive requirement then reads as unmet. The
// default case answers for intelligence, so pass only the three attributes that a requirement can
// name.
std::int32_t AttributeValue(PlayerCharacter* hero, RPGStatType stat) {
  PlayerStats* stats = hero ? hero->Stats() : nullptr;
  if (!stats) return 0;
  switch (stat) {
    case RPGStatType::Strength: return stats->StrengthStat()->Value();
    case RPGStatType::Dexterity: return stats->DexterityStat()->Value();
    default: return stats->IntelligenceStat()->Value();
  }
}

// Gives one finished line, or an empty string when there is nothing to tell. The colour carries
// meaning: Description looks for red to find the unmet requirements and put them on top.
std::string RequirementLine(const Requirement& keys, std::int32_t required, std::int32_t current,
                            const CustomEquipment* worn, std::int32_t wornBonus) {
  if (required <= 0) return {};
  if (worn && wornBonus > 0) {
    // The current value still contains the worn item's bonus, which goes away in a swap. With 20
    // required, 22 current and 5 from the worn item, only 17 remain, so the line is red although
    // 22 would be enough.
    if (current - wornBonus < required) {
      std::string text = Tr(keys.unmetWithBonus);
      ReplaceAll(text, "{0}", std::to_string(required));
      ReplaceAll(text, "{1}", std::to_string(current));
      ReplaceAll(text, "{2}", std::to_string(wornBonus));
      return Text::NormalRed(text + "\n");
    }
  } else if (current < required) {
    std::string text = Tr(keys.unmet);
    ReplaceAll(text, "{0}", std::to_string(required));
    ReplaceAll(text, "{1}", std::to_string(current));
    return Text::NormalRed(text + "\n");
  }
  // A met requirement of 10 or less is not worth a line; an unmet one has already returned above,
  // however small it is.
  if (required <= 10) return {};
  std::string text = Tr(keys.met);
  ReplaceAll(text, "{0}", std::to_string(required));
  return Text::SmallGrey(text + "\n");
}

// The bonus fields with the table key they are copied from and the modifier they make.
struct BonusField {
  RPGStatType stat;
  std::int32_t CustomEquipment::*field;
  StatModifierPtr CustomEquipment::*modifier;
};
// The constructor, EnchantItem and RemoveOriginalBonuses all walk this table, which keeps copying,
// adding and subtracting in step. A new shared bonus needs a row here and also a place in
// GetBonusByStatType and DescriptionOrder, or it would work without being shown.
const BonusField kBonusFields[] = {
    {RPGStatType::Strength, &CustomEquipment::strengthBonus, &CustomEquipment::strengthModifier},
    {RPGStatType::Dexterity, &CustomEquipment::dexterityBonus, &CustomEquipment::dexterityModifier},
    {RPGStatType::Vitality, &CustomEquipment::vitalityBonus, &CustomEquipment::vitalityModifier},
    {RPGStatType::Intelligence, &CustomEquipment::intelligenceBonus, &CustomEquipment::intelligenceModifier},
    {RPGStatType::CriticalChance, &CustomEquipment::criticalChanceBonus, &CustomEquipment::criticalChanceModifier},
    {RPGStatType::Energy, &CustomEquipment::energyBonus, &CustomEquipment::energyModifier},
    {RPGStatType::Dodge, &CustomEquipment::dodgeBonus, &CustomEquipment::dodgeModifier},
    {RPGStatType::MagicResistance, &CustomEquipment::magicResistanceBonus, &CustomEquipment::magicResistanceModifier},
    {RPGStatType::MagicFind, &CustomEquipment::magicFindBonus, &CustomEquipment::magicFindModifier},
    {RPGStatType::GoldFind, &CustomEquipment::goldFindBonus, &CustomEquipment::goldFindModifier},
};

}  // namespace

bool IsPercentStat(RPGStatType statType) {
  switch (statType) {
    case RPGStatType::CriticalChance:
    case RPGStatType::Dodge:
    case RPGStatType::MagicResistance:
    case RPGStatType::MagicFind:
    case RPGStatType::GoldFind: return true;
    default: return false;
  }
}

std::string ItemDifferenceText(std::int32_t difference, bool percentSign) {
  const std::string number = CustomItem::PercentageString(difference, percentSign);
  if (difference >= 1) return Text::NormalGreen("+" + number);
  if (difference == 0) return Text::NormalGrey("+" + CustomItem::PercentageString(0, percentSign));
  return Text::NormalRed(number);
}

CustomEquipment::CustomEquipment(CustomItemType type, CustomSlotType slot, CustomArmorType armor,
                                 CustomRarity itemRarity, std::optional<ItemBonuses> itemBonuses,
                                 std::int32_t itemPrice, std::int32_t slotIndex)
    : CustomItem(type, itemPrice, slotIndex),
      armorType(armor),
      slotType(slot),
      rarity(itemRarity),
      bonuses(std::move(itemBonuses)) {
  // Reads the member, not the parameter, which was moved from in the initializer list. Without a
  // table each field becomes 0 and each modifier null.
  for (const BonusField& bonus : kBonusFields) {
    this->*bonus.field = bonuses ? bonuses->Get(bonus.stat) : 0;
    this->*bonus.modifier = ModifierFor(this->*bonus.field);
  }
  // Requirements are never taken from outside: a rebuilt item gets them afresh.
  requiredStrength = CustomItemGenerator::GenerateRequiredStrength(rarity, slotType, itemType, armorType);
  requiredDexterity = CustomItemGenerator::GenerateRequiredDexterity(rarity, slotType, itemType, armorType);
  requiredIntelligence = CustomItemGenerator::GenerateRequiredIntelligence(rarity, slotType, itemType, armorType);
}

// Reads the live fields, so the bonuses of an applied scroll are included. A stat without a case
// gives 0, even if the table holds a value for it.
std::int32_t CustomEquipment::GetBonusByStatType(RPGStatType statType) const {
  switch (statType) {
    case RPGStatType::Energy: return energyBonus;
    case RPGStatType::Strength: return strengthBonus;
    case RPGStatType::Dexterity: return dexterityBonus;
    case RPGStatType::Vitality: return vitalityBonus;
    case RPGStatType::Intelligence: return intelligenceBonus;
    case RPGStatType::Dodge: return dodgeBonus;
    case RPGStatType::CriticalChance: return criticalChanceBonus;
    case RPGStatType::MagicResistance: return magicResistanceBonus;
    case RPGStatType::MagicFind: return magicFindBonus;
    case RPGStatType::GoldFind: return goldFindBonus;
    default: return 0;
  }
}

// Appends without clearing, and appends zeros too: BonusLines needs the zero entries to show what
// the item lacks compared with the worn one.
StatValues& CustomEquipment::DescriptionOrder(StatValues& values) const {
  for (RPGStatType stat : {RPGStatType::CriticalChance, RPGStatType::MagicResistance, RPGStatType::Energy,
                           RPGStatType::Dodge, RPGStatType::Strength, RPGStatType::Dexterity, RPGStatType::Intelligence,
                           RPGStatType::Vitality, RPGStatType::MagicFind, RPGStatType::GoldFind})
    values.emplace_back(stat, GetBonusByStatType(stat));
  return values;
}

// Also leaves the appended list with the caller. Entries already in the list count towards the
// answer, so pass an empty one to ask about this item alone.
bool CustomEquipment::HasBonuses(StatValues& values) const {
  DescriptionOrder(values);
  return std::any_of(values.begin(), values.end(), [](const auto& pair) { return pair.second >= 1; });
}

// Sorts in place from the greatest value down. The sort is stable, so equal values keep their
// order: critical chance 3, energy 5, dodge 3 becomes energy, critical chance, dodge.
StatValues& CustomEquipment::SortBonuses(StatValues& values) {
  std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return values;
}

// SuffixStat depends on this split: a stat not listed here counts as special and beats the listed
// ones, whatever their size.
bool CustomEquipment::IsGenericStatType(RPGStatType statType) {
  switch (statType) {
    case RPGStatType::Health:
    case RPGStatType::Energy:
    case RPGStatType::Strength:
    case RPGStatType::Dexterity:
    case RPGStatType::Vitality:
    case RPGStatType::Intelligence: return true;
    default: return false;
  }
}

// Decided by the slot and not by the class, so anything made for the off-hand slot counts.
bool CustomEquipment::IsWeapon() const {
  return slotType == CustomSlotType::RANGED_WEAPON || slotType == CustomSlotType::MAIN_WEAPON ||
         slotType == CustomSlotType::OFFHAND;
}

bool CustomEquipment::IsArmor() const { return IsArmorSlot(slotType); }

bool CustomEquipment::IsArmorSlot(CustomSlotType slot) {
  switch (slot) {
    case CustomSlotType::HELMET:
    case CustomSlotType::ARMOR:
    case CustomSlotType::GLOVES:
    case CustomSlotType::BELT:
    case CustomSlotType::BOOTS:
    case CustomSlotType::SHOULDERS: return true;
    default: return false;
  }
}

std::string CustomEquipment::GetSuffix() const {
  if (enchantItem && enchantItem->itemEffect != CustomItemEffect::NONE)
    return EnumUtils::GetItemSuffix(enchantItem->itemEffect);
  return GetSuffix(AttackDamageType::NONE);
}

// One pass keeps two leaders, the best special stat and the best of all. With strength 12 and
// dodge 3 the answer is dodge; with strength 12 and vitality 9 it is strength. Both start at 0 and
// need a strictly greater value, so ties stay with the earlier key and a table without a positive
// value gives None.
RPGStatType CustomEquipment::SuffixStat() const {
  if (!bonuses) return RPGStatType::None;
  RPGStatType special = RPGStatType::None, overall = RPGStatType::None;
  std::int32_t specialValue = 0, overallValue = 0;
  for (const auto& [stat, value] : *bonuses) {
    if (!IsGenericStatType(stat) && value > specialValue) {
      special = stat;
      specialValue = value;
    }
    if (value > overallValue) {
      overall = stat;
      overallValue = value;
    }
  }
  return special != RPGStatType::None ? special : overall;
}

std::string CustomEquipment::GetSuffix(AttackDamageType damageType) const {
  return EnumUtils::GetItemSuffix(SuffixStat(), damageType, itemType);
}

std::string CustomEquipment::ItemName() const {
  const std::string name = CustomItem::ItemName() + GetSuffix();
  return IsEnchanted() ? Text::Blue(name) : name;
}

PlayerCharacter* CustomEquipment::Hero() {
  return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
}

// Null without a hero, without equipment on the hero, or when the lookup gives nothing, so callers
// must check. It asks by the slot the item is made for, not by assignedSlotType.
const CustomEquipment* CustomEquipment::WornCounterpart() const {
  PlayerCharacter* hero = Hero();
  return hero && hero->equipment ? hero->equipment->EquippedItem(slotType) : nullptr;
}

// Judges the hero as if the worn counterpart were already off, because this item would take its
// place. With 20 required, a value of 24 and 5 of it from the worn item, 19 is left and the answer
// is no. When this item is itself the worn one, its own bonus does not help to meet its
// requirement.
bool CustomEquipment::CanUse() const {
  PlayerCharacter* hero = Hero();
  // Without a hero there is nobody to refuse.
  if (!hero) return true;
  const CustomEquipment* worn = WornCounterpart();
  const struct {
    std::int32_t required;
    RPGStatType stat;
  } checks[] = {{requiredStrength, RPGStatType::Strength},
                {requiredDexterity, RPGStatType::Dexterity},
                {requiredIntelligence, RPGStatType::Intelligence}};
  for (const auto& check : checks) {
    if (check.required <= 0) continue;
    const std::int32_t value = AttributeValue(hero, check.stat) - (worn ? worn->GetBonusByStatType(check.stat) : 0);
    if (value < check.required) return false;
  }
  return true;
}

// This and the two methods below differ only in phrase keys and attribute. They pass the worn
// item's live field, so a bonus from its scroll is also taken out of the current value.
std::string CustomEquipment::RequiredStrengthToString() const {
  const CustomEquipment* worn = WornCounterpart();
  return RequirementLine(kStrength, requiredStrength, AttributeValue(Hero(), RPGStatType::Strength), worn,
                         worn ? worn->strengthBonus : 0);
}

std::string CustomEquipment::RequiredDexterityToString() const {
  const CustomEquipment* worn = WornCounterpart();
  return RequirementLine(kDexterity, requiredDexterity, AttributeValue(Hero(), RPGStatType::Dexterity), worn,
                         worn ? worn->dexterityBonus : 0);
}

std::string CustomEquipment::RequiredIntelligenceToString() const {
  const CustomEquipment* worn = WornCounterpart();
  return RequirementLine(kIntelligence, requiredIntelligence, AttributeValue(Hero(), RPGStatType::Intelligence),
                         worn, worn ? worn->intelligenceBonus : 0);
}

// Compares the rarity passed in, not the member, with the worn item's. The mark relies on the enum
// values rising with rarity; equal rarities, or the item compared with itself, get no mark.
std::string CustomEquipment::RarityToString(CustomRarity itemRarity) const {
  const std::string head = Tr("item__rarity") + ": " + GetRarityValueTranslation(itemRarity);
  const CustomEquipment* worn = WornCounterpart();
  std::string mark;
  if (worn && worn != this) {
    const auto own = static_cast<std::int32_t>(itemRarity), other = static_cast<std::int32_t>(worn->rarity);
    if (own > other) mark = Text::NormalGreen("+");
    if (own < other) mark = Text::NormalRed("-");
  }
  if (mark.empty()) return Text::NormalWhite(head + "\n");
  return Text::NormalWhite(head + Text::NormalGrey(" (") + mark + Text::NormalGrey(")") + "\n");
}

// With 7 here and 4 on the worn item the line shows +7 and a gain of 3; with 0 here and 4 there it
// is small grey with a loss of 4. If the worn item lacks the stat, the whole value counts as gain
// and turns green. Zero on both sides gives an empty string, which BonusLines relies on.
std::string CustomEquipment::StatToString(RPGStatType statType, CustomItemType type) const {
  const std::int32_t own = GetBonusByStatType(statType);
  const bool percent = IsPercentStat(statType);
  const std::string name = EnumUtils::GetStatName(statType, type);
  const std::string value = " +" + PercentageString(own, percent);
  const CustomEquipment* worn = WornCounterpart();
  // The worn item itself is shown plainly, since a comparison would only report a difference of 0.
  if (worn == this) return own == 0 ? std::string() : Text::NormalBlue(name + value + "\n");
  const std::int32_t other = worn ? worn->GetBonusByStatType(statType) : 0;
  if (other == 0) return own == 0 ? std::string() : Text::NormalBlue(name) + Text::NormalGreen(value + "\n");
  const std::string difference = ItemDifferenceText(own - other, false);
  if (own == 0) return Text::SmallGrey(name + value + " (" + difference + ")\n");
  return Text::NormalBlue(name + value) + Text::NormalGrey(" (") + difference + Text::NormalGrey(")\n");
}

std::string CustomEquipment::ItemEffectLines() const {
  if (!enchantItem || enchantItem->itemEffect == CustomItemEffect::NONE) return {};
  return Text::NormalGreen(EnumUtils::GetCustomItemEffectDescription(enchantItem->itemEffect)) + "\n\n";
}

// The line writer is passed in, so another order of stats can be combined with another way to
// write them. The blank line after the first group appears only if that group wrote something. A
// negative value falls in neither pass and is not shown.
std::string CustomEquipment::BonusLines(const StatValues& order,
                                        std::string (CustomEquipment::*line)(RPGStatType) const) const {
  std::string text;
  for (const auto& [stat, value] : order)
    if (value >= 1) text += (this->*line)(stat);
  if (!text.empty()) text += "\n";
  text += ItemEffectLines();
  // The stats this item lacks show only where the worn counterpart has them.
  for (const auto& [stat, value] : order)
    if (value == 0) text += (this->*line)(stat);
  return text;
}

std::string CustomEquipment::ItemEffects() const {
  StatValues order;
  return BonusLines(DescriptionOrder(order), &CustomEquipment::StatLine);
}

std::string CustomEquipment::Description() const {
  // Each line is built once and then placed by colour: unmet requirements open the text, met ones
  // close it.
  const std::string requirements[] = {RequiredStrengthToString(), RequiredDexterityToString(),
                                      RequiredIntelligenceToString()};
  std::string text;
  for (const std::string& line : requirements)
    if (Text::ContainsRed(line)) text += line;
  text += RarityToString(rarity);
  text += ValueLines();
  text += ItemEffects();
  for (const std::string& line : requirements)
    if (!Text::ContainsRed(line)) text += line;
  return text;
}

// Takes a tenth of the rarity price and drops the fraction, so 57 gives 5. The scroll's own sell
// price is added afterwards and is not divided here.
std::int32_t CustomEquipment::SellPrice() const {
  const std::int32_t base =
      TruncToInt(static_cast<float>(CustomItemGenerator::GetItemSellPricePerRarity(rarity, price)) / 10.0f);
  return enchantItem ? base + enchantItem->SellPrice() : base;
}

// The bonuses must go first, because RemoveOriginalBonuses finds them through enchantItem; once
// the pointer is cleared, there would be nothing left to subtract. The caller receives the scroll,
// or null if the item had none.
std::shared_ptr<CustomEnchantScroll> CustomEquipment::Disenchant() {
  if (!enchantItem) return nullptr;
  // The scroll's bonuses leave the fields again (armour, absorb and damage included); the bonus
  // table never held them.
  CustomEnchantScroll::RemoveOriginalBonuses(*this);
  return std::exchange(enchantItem, nullptr);
}

// ---- Enchanting -------------------------------------------------------------------------------

namespace {

// A field of 3 with its modifier and a scroll bonus of 5 both become 8. A field of 0 becomes 5 and
// gets a new modifier object, even if an emptied one is still there.
void AddEnchantBonus(std::int32_t& field, StatModifierPtr& modifier, std::int32_t bonus) {
  if (bonus <= 0) return;
  if (field < 1 || !modifier) {
    field = field < 1 ? bonus : field + bonus;
    // This replaces the pointer, so a holder of the previous modifier does not see the new value.
    // That is why a worn item's modifiers must be off the hero during enchanting.
    modifier = std::make_shared<RPGStatModBaseAdd>(static_cast<float>(field));
    return;
  }
  field += bonus;
  // Here the object stays the same and only its value changes, so its holders keep the right
  // modifier.
  modifier->SetValue(static_cast<float>(field));
}

// Only fields still above 0 give the bonus back.
void RemoveEnchantBonus(std::int32_t& field, const StatModifierPtr& modifier, std::int32_t bonus) {
  if (bonus <= 0 || field <= 0) return;
  // The modifier follows the field but is not dropped: taking 5 from 5 leaves a modifier with
  // value 0 on the item.
  field -= bonus;
  if (modifier) modifier->SetValue(static_cast<float>(field));
}

// The kind-specific bonus fields a scroll reaches: maximum damage and absorb of weapons, armour
// of armour pieces and shields, absorb of shields.
template <class Step>
void ForKindBonuses(CustomEquipment& equipment, const ItemBonuses& scroll, Step step) {
  // These are separate checks, not an else chain, so a piece that matches more than one class gets
  // the step for each.
  if (auto* shield = dynamic_cast<CustomShield*>(&equipment))
    step(shield->absorbBonus, shield->absorbBonusModifier, scroll.Get(RPGStatType::Absorb));
  if (auto* weapon = dynamic_cast<CustomWeapon*>(&equipment))
    step(weapon->absorbBonus, weapon->absorbBonusModifier, scroll.Get(RPGStatType::Absorb));
  if (auto* armour = dynamic_cast<CustomArmor*>(&equipment))
    step(armour->armorBonus, armour->armorBonusModifier, scroll.Get(RPGStatType::Armor));
}

}  // namespace

// Takes only the numbers off and leaves the scroll recorded. A second call would subtract again,
// so the caller must replace or clear enchantItem next, as EnchantItem and Disenchant do.
void CustomEnchantScroll::RemoveOriginalBonuses(CustomEquipment& equipment) {
  const std::shared_ptr<CustomEnchantScroll> old = equipment.enchantItem;
  if (!old) return;
  for (const BonusField& bonus : kBonusFields)
    RemoveEnchantBonus(equipment.*bonus.field, equipment.*bonus.modifier, old->bonuses.Get(bonus.stat));
  if (auto* weapon = dynamic_cast<CustomWeapon*>(&equipment)) {
    const std::int32_t maxDamage = old->bonuses.Get(RPGStatType::MaxDamage);
    if (maxDamage > 0 && weapon->bonusMaxDamage > 0) {
      // The damage modifier is moved by the scroll's share, not set to the field, so whatever else
      // its value contains survives: a modifier of 30 with a share of 5 goes to 25.
      weapon->bonusMaxDamage -= maxDamage;
      if (weapon->maxDamageModifier)
        weapon->maxDamageModifier->SetValue(weapon->maxDamageModifier->Value() - static_cast<float>(maxDamage));
    }
  }
  ForKindBonuses(equipment, old->bonuses, RemoveEnchantBonus);
}

// Removing the old bonuses first keeps scrolls from piling up: a base of 3 with an old scroll of 5
// goes from 8 to 3, and a new scroll of 2 makes it 5. Applying the same scroll again ends at the
// same values. The scroll must already be owned by a shared pointer, or shared_from_this throws at
// the end, after the bonuses were added.
void CustomEnchantScroll::EnchantItem(CustomEquipment& equipment) {
  RemoveOriginalBonuses(equipment);
  for (const BonusField& bonus : kBonusFields)
    AddEnchantBonus(equipment.*bonus.field, equipment.*bonus.modifier, bonuses.Get(bonus.stat));
  if (auto* weapon = dynamic_cast<CustomWeapon*>(&equipment)) {
    const std::int32_t maxDamage = bonuses.Get(RPGStatType::MaxDamage);
    if (maxDamage > 0) {
      // The field grows even when the weapon has no damage modifier; unlike the shared bonuses,
      // none is created here.
      weapon->bonusMaxDamage += maxDamage;
      if (weapon->maxDamageModifier)
        weapon->maxDamageModifier->SetValue(weapon->maxDamageModifier->Value() + static_cast<float>(maxDamage));
    }
  }
  ForKindBonuses(equipment, bonuses, AddEnchantBonus);
  // The effect is not copied: it acts through the recorded scroll.
  equipment.enchantItem = shared_from_this();
}

}  // namespace game

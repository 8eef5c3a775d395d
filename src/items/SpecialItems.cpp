// Items with rules of their own: the permanent stat elixirs, the texts of potions and bags, and
// the suffix an enchant scroll lends the item it enchants.
#include <algorithm>

#include "characters/PlayerCharacter.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/CustomBag.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomPotion.h"
#include "items/ItemManager.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"

namespace game {

namespace {

using Text = CustomTextUtils;
using T = CustomItemType;

// Builds the texts of elixirs, enchant scrolls, bags and potions, and answers a few questions
// about elixirs and scrolls. Text flows upward: a description joins a rarity line, effect lines
// and a translated phrase, and a part that does not apply returns an empty string, so callers can
// join parts without checks. A scroll is read through its effect first and its bonus table second,
// for its suffix as well as for the equipment it fits. Potion texts also depend on the worn
// counterpart, against which healing and duration are compared. Nothing is cached, so each call
// reads the current fields and translations.
std::string Tr(const std::string& key) { return TomeLocalization::GetTranslationText(key); }

// The search resumes behind the inserted value, so a value that itself contains the placeholder is
// not replaced again and the loop ends. "{0} of {0}" with "5" becomes "5 of 5"; a text without the
// placeholder comes back unchanged.
std::string WithValue(std::string text, const std::string& value) {
  const std::string placeholder = "{0}";
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

// The translated description followed by a line end, in white; empty without a phrase.
std::string DescriptionLine(const std::string& descriptionKey) {
  // An empty key is never looked up. A key whose translation is empty gives no line either, so no
  // stray line break appears.
  const std::string text = descriptionKey.empty() ? std::string() : Tr(descriptionKey);
  return text.empty() ? std::string() : Text::NormalWhite(text) + "\n";
}

}  // namespace

// ---- Stat elixirs -----------------------------------------------------------------------------

CustomPermanentStatElixir::CustomPermanentStatElixir(CustomItemType elixirType, std::int32_t itemPrice,
                                                     std::int32_t slot)
    : CustomItem(elixirType, itemPrice, slot) {
  setItemIconModel(CreateIconModel(elixirType).get());
}

// Returns null when there is no item manager or it has no model for the type, so callers must
// allow for an elixir without a look.
std::shared_ptr<ItemIconModel> CustomPermanentStatElixir::CreateIconModel(CustomItemType itemType) {
  if (!ItemManager::IsInstanceSet()) return nullptr;
  const ItemIconModelPtr shared =
      ItemManager::Instance().GetIconModel(itemType, CustomArmorType::NONE, CustomRarity::UNIQUE, 0);
  if (!shared) return nullptr;
  // The manager's model is shared, so the elixir's index and text keys go onto a clone; writing
  // them to the shared model would change it for its other users.
  ItemIconModelPtr look = shared->Clone();
  look->iconIndex = 0;
  look->translationKey = NAME_KEY;
  look->descriptionKey = DESCRIPTION_KEY;
  return look;
}

bool CustomPermanentStatElixir::IsElixirType(CustomItemType itemType) {
  return itemType == T::ELIXIR_OF_DEXTERITY || itemType == T::ELIXIR_OF_STRENGTH ||
         itemType == T::ELIXIR_OF_INTELLIGENCE || itemType == T::ELIXIR_OF_VITALITY;
}

// Vitality is no class's favourite, and a class without a case gives NONE, which IsElixirType
// rejects. Check for NONE before creating an elixir from the result.
CustomItemType CustomPermanentStatElixir::GetFavoredElixirType(CharacterClass characterClass) {
  switch (characterClass) {
    case CharacterClass::RANGER: return T::ELIXIR_OF_DEXTERITY;
    case CharacterClass::MAGE: return T::ELIXIR_OF_INTELLIGENCE;
    case CharacterClass::WARDEN: return T::ELIXIR_OF_STRENGTH;
    default: return T::NONE;
  }
}

// The array is static, so the returned reference stays valid for the whole run.
const std::array<CustomItemType, 4>& CustomPermanentStatElixir::AllElixirTypes() {
  static constexpr std::array<CustomItemType, 4> kTypes = {T::ELIXIR_OF_STRENGTH, T::ELIXIR_OF_DEXTERITY,
                                                           T::ELIXIR_OF_VITALITY, T::ELIXIR_OF_INTELLIGENCE};
  return kTypes;
}

std::shared_ptr<CustomPermanentStatElixir> CustomPermanentStatElixir::CreateShopOffer(CustomItemType itemType) {
  return std::make_shared<CustomPermanentStatElixir>(itemType, SHOP_OFFER_PRICE, SLOT_NOT_ASSIGNED);
}

// A new object of the same type with price 0 and no slot; the shop's offer keeps its own price and
// is not changed.
std::shared_ptr<CustomPermanentStatElixir> CustomPermanentStatElixir::CreateBoughtCopy() const {
  return std::make_shared<CustomPermanentStatElixir>(itemType, 0, SLOT_NOT_ASSIGNED);
}

// A type that is no elixir gives None here, whereas StatName falls back to the intelligence name.
// Keep both switches in step when an elixir is added.
RPGStatType CustomPermanentStatElixir::StatType() const {
  switch (itemType) {
    case T::ELIXIR_OF_DEXTERITY: return RPGStatType::Dexterity;
    case T::ELIXIR_OF_STRENGTH: return RPGStatType::Strength;
    case T::ELIXIR_OF_INTELLIGENCE: return RPGStatType::Intelligence;
    case T::ELIXIR_OF_VITALITY: return RPGStatType::Vitality;
    default: return RPGStatType::None;
  }
}

std::string CustomPermanentStatElixir::StatName() const {
  switch (itemType) {
    case T::ELIXIR_OF_DEXTERITY: return Tr("item__buff__dexterity");
    case T::ELIXIR_OF_STRENGTH: return Tr("item__buff__strength");
    case T::ELIXIR_OF_VITALITY: return Tr("item__buff__vitality");
    default: return Tr("item__buff__intelligence");
  }
}

// False when there is no target or the target has no stats; otherwise the stats decide. The elixir
// itself is not removed or marked here, so the caller has to act on the result.
bool CustomPermanentStatElixir::Use(PlayerCharacter* target) const {
  PlayerStats* stats = target ? target->Stats() : nullptr;
  if (!stats) return false;
  return stats->IncreasePermanentStatElixirBonus(StatType());
}

std::string CustomPermanentStatElixir::ItemName() const {
  return TomeLocalization::GetTranslationText(NAME_KEY, {StatName()});
}

std::string CustomPermanentStatElixir::ItemEffects() const {
  return Text::NormalWhite(TomeLocalization::GetTranslationText(DESCRIPTION_KEY, {StatName()}));
}

std::string CustomPermanentStatElixir::Description() const {
  return RarityToString(GetRarity()) + ItemEffects() + "\n";
}

// ---- Enchant scroll texts ---------------------------------------------------------------------

std::string CustomEnchantScroll::ItemName() const { return CustomItem::ItemName() + GetSuffix(); }

// Appends to the caller's list and returns that same list, so it should start empty. The order
// written here is the order of the lines in the text. Zero bonuses are included, and ItemEffects
// drops them; a stat missing from this list gets no line.
StatValues& CustomEnchantScroll::DescriptionOrder(StatValues& values) const {
  using S = RPGStatType;
  for (S stat : {S::MaxDamage, S::MinDamage, S::Absorb, S::Armor, S::CriticalChance, S::MagicResistance, S::Energy,
                 S::Dodge, S::Strength, S::Dexterity, S::Intelligence, S::Vitality, S::MagicFind, S::GoldFind})
    values.emplace_back(stat, GetBonusByStatType(stat));
  return values;
}

// The plus sign is written whatever the value is, so this suits positive bonuses only; ItemEffects
// calls it for nothing else.
std::string CustomEnchantScroll::StatToString(RPGStatType statType, CustomItemType type) const {
  return Text::NormalBlue(EnumUtils::GetStatName(statType, type) + " +" +
                          PercentageString(GetBonusByStatType(statType), IsPercentStat(statType)) + "\n");
}

std::string CustomEnchantScroll::ItemEffects() const {
  StatValues order;
  std::string text;
  // The loop runs over the local list, because DescriptionOrder returns the reference it was
  // given; the list therefore outlives the loop.
  for (const auto& [stat, value] : DescriptionOrder(order))
    if (value > 0) text += StatToString(stat, itemType);
  if (itemEffect != CustomItemEffect::NONE)
    text += "\n" + Text::NormalGreen(EnumUtils::GetCustomItemEffectDescription(itemEffect)) + "\n";
  return text;
}

std::string CustomEnchantScroll::Description() const {
  return RarityToString(rarity) + ItemEffects() + "\n" +
         EnumUtils::GetEnchantRestrictionsDescription(GetEnchantRestrictions()) + CustomItem::Description();
}

// ---- Enchant scroll suffix --------------------------------------------------------------------

RPGStatType CustomEnchantScroll::GetHighestBonusStatType() const {
  // Only a strictly greater value replaces the best one, so on a tie the stat that comes first in
  // the table wins. Starting from 0 means that a table without a positive bonus gives None.
  RPGStatType highest = RPGStatType::None;
  std::int32_t best = 0;
  for (const auto& [stat, value] : bonuses)
    if (value > best) {
      highest = stat;
      best = value;
    }
  return highest;
}

std::string CustomEnchantScroll::GetAppliedSuffix(CustomItemType targetItemType) const {
  // An effect outranks the bonuses: a scroll with both lends the effect's suffix.
  if (itemEffect != CustomItemEffect::NONE) return EnumUtils::GetItemSuffix(itemEffect);
  return EnumUtils::GetItemSuffix(GetHighestBonusStatType(), AttackDamageType::NONE, targetItemType);
}

std::vector<CustomEnchantRestriction> CustomEnchantScroll::GetEnchantRestrictions() const {
  if (itemEffect != CustomItemEffect::NONE) return CustomItemGenerator::GetEnchantRestrictions(itemEffect);
  // The first bonus of at least 1 in table order decides, not the highest. With strength 1 and
  // vitality 4 the scroll fits what strength allows, while its suffix is named after vitality.
  for (const auto& [stat, value] : bonuses)
    if (value >= 1) return CustomItemGenerator::GetEnchantRestrictions(stat);
  // An empty list matches no equipment, so a scroll without effect or bonus can enchant nothing.
  return {};
}

bool CustomEnchantScroll::CanEnchant(const CustomEquipment* targetItem) const {
  if (!targetItem) return false;
  const std::vector<CustomEnchantRestriction> restrictions = GetEnchantRestrictions();
  return CustomItemGenerator::IsAllowedInRestrictions(targetItem, &restrictions);
}

// Uses the same threshold of 1 as GetEnchantRestrictions, so a false result means that the
// restriction list is empty too. Negative bonuses do not count.
bool CustomEnchantScroll::HasAnyNonZeroBonusOrEffect() const {
  if (itemEffect != CustomItemEffect::NONE) return true;
  return std::any_of(bonuses.begin(), bonuses.end(), [](const auto& entry) { return entry.second >= 1; });
}

// The sell price is a constant and ignores the price the scroll was created with.
std::int32_t CustomDisenchantScroll::SellPrice() const { return RPGConst::MONEY_SELL_PRICE_DISENCHANT_SCROLL; }

// Null is answered with false before the item is read.
bool CustomDisenchantScroll::CanDisenchant(const CustomEquipment* targetItem) {
  return targetItem && targetItem->IsEnchanted();
}

// ---- Bags -------------------------------------------------------------------------------------

std::string CustomBag::GetSuffix() const {
  // An enchanted bag takes the scroll's suffix in its wording for bags; without a scroll the
  // suffix comes from the equipment's own rules.
  if (enchantItem) return enchantItem->GetAppliedSuffix(CustomItemType::BAG);
  return CustomEquipment::GetSuffix();
}

std::string CustomBag::ItemName() const {
  const std::string name = EnumUtils::GetBagName(this) + GetSuffix();
  return IsEnchanted() ? Text::NormalBlue(name) : name;
}

std::string CustomBag::SlotCountToString() const {
  const std::string count = slotCount >= 1 ? Text::NormalBlue(slotCount) : Text::NormalWhite(slotCount);
  return Text::NormalWhite(Tr("item__buff__slot_count")) + ": " + Text::NormalGreen(count) + "\n";
}

std::string CustomBag::Description() const {
  return RarityToString(rarity) + SlotCountToString() + ItemEffects() + DescriptionLine(descriptionKey);
}

// ---- Potions ----------------------------------------------------------------------------------

std::string CustomPotion::ItemName() const {
  std::string prefix;
  // Only the durations 5, 3 and 0 have a prefix; any other gives a name without one. The prefix
  // brings its own trailing space, so such a name does not begin with a blank.
  switch (duration) {
    case 5: prefix = Tr("item__type__potion_prefix__long") + " "; break;
    case 3: prefix = Tr("item__type__potion_prefix__short") + " "; break;
    case 0: prefix = Tr("item__type__potion_prefix__instant") + " "; break;
    default: break;
  }
  const std::string name = prefix + Tr(nameKey) + GetSuffix();
  return IsEnchanted() ? Text::NormalBlue(name) : name;
}

std::string CustomPotion::HealAmountToString() const {
  const CustomEquipment* worn = WornCounterpart();
  // The cast gives null both when nothing is worn and when the worn item is no potion, so either
  // case skips the comparison.
  const auto* other = dynamic_cast<const CustomPotion*>(worn);
  // The worn potion is not compared with itself. The variable worn stays set, though, and still
  // selects the plain white text below.
  if (other == this) other = nullptr;
  const std::int32_t heal = healAmount;
  const std::string line = WithValue(Tr("item__buff__heal_amount"), std::to_string(heal));
  // A worn potion that heals nothing gives no comparison.
  if (other && other->healAmount != 0)
    return Text::NormalWhite(line) + " (" + ItemDifferenceText(heal - other->healAmount, false) + ")\n";
  // Must follow the comparison: a potion healing 0 against a worn one healing 30 still shows its
  // line with a difference of -30, and only without a comparison is the line dropped.
  if (heal == 0) return {};
  if (worn) return Text::NormalWhite(line + "\n");
  return WithValue(Tr("item__buff__heal_amount"), Text::NormalGreen(heal)) + "\n";
}

std::string CustomPotion::HealDurationToString() const {
  const CustomEquipment* worn = WornCounterpart();
  const auto* other = dynamic_cast<const CustomPotion*>(worn);
  if (other == this) other = nullptr;
  const std::int32_t own = duration;
  // An instant potion counts as lasting 0 seconds.
  const std::int32_t theirs = other && other->healOverTime ? other->duration : 0;
  // When both durations are 0 there is nothing to compare, and the check for 0 below then leaves
  // the line out.
  if (other && (theirs != 0 || own != 0)) {
    const std::int32_t difference = own - theirs;
    // Longer is worse: the heal comes later.
    std::string comparison;
    // Only the positive case needs a written plus sign, as a negative number brings its minus. Own
    // 5 against 3 shows a red +2, own 3 against 5 a green -2.
    if (difference >= 1) comparison = Text::NormalRed("+" + std::to_string(difference));
    else if (difference == 0) comparison = Text::NormalGrey("+0");
    else comparison = Text::NormalGreen(difference);
    const std::string main = healOverTime ? WithValue(Tr("item__buff__duration"), std::to_string(own))
                                          : Tr("item__buff__duration_instant");
    return Text::NormalWhite(main) + Text::NormalGrey(" (") + comparison + Text::NormalGrey(")\n");
  }
  if (own == 0) return {};
  if (healOverTime) {
    const std::string value = worn ? std::to_string(own) : Text::NormalGreen(own);
    return Text::NormalWhite(WithValue(Tr("item__buff__duration"), value) + "\n");
  }
  // Reached only with a nonzero duration and healOverTime off, since a duration of 0 has already
  // returned.
  const std::string instant = Tr("item__buff__duration_instant") + "\n";
  return worn ? Text::NormalWhite(instant) : Text::NormalGreen(instant);
}

std::string CustomPotion::ItemEffects() const {
  return HealAmountToString() + HealDurationToString() + CustomEquipment::ItemEffects();
}

std::string CustomPotion::Description() const {
  // Here the line break goes in front of the phrase and none follows it, the reverse of
  // DescriptionLine.
  const std::string text = descriptionKey.empty() ? std::string() : Tr(descriptionKey);
  return CustomEquipment::Description() + (text.empty() ? std::string() : "\n" + Text::NormalWhite(text));
}

}  // namespace game

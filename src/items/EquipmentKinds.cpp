/*
 * Turns the rolled values of weapons, armour and shields into stat modifiers and into the coloured
 * tooltip lines that compare an item with the one worn in its place. The constructors do the first
 * part once: they hand the bonuses to the base class, read them back from there and build the
 * modifiers. The text methods do the second part on each call, asking WornCounterpart for the
 * other item, which may be none, this very item or one of another kind. Armour and absorb share
 * one line builder, while damage, speed and lifesteal have their own rules.
 */
#include "items/EquipmentKinds.h"

#include <cmath>

#include "engine/services/NumberFormat.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/TomeLocalization.h"
#include "session/GameData.h"
#include "stats/StatMath.h"

namespace game {

namespace {

using Text = CustomTextUtils;

std::string Tr(const std::string& key) { return TomeLocalization::GetTranslationText(key); }

// Makes a modifier for any value, also for 0; use the variant below where 0 should add nothing.
StatModifierPtr AddModifier(std::int32_t value) { return std::make_shared<RPGStatModBaseAdd>(static_cast<float>(value)); }
// Gives null for 0 and less, so whoever reads a bonus modifier must expect none.
StatModifierPtr AddModifierIfPositive(std::int32_t value) { return value >= 1 ? AddModifier(value) : nullptr; }

// False for every class when no session is loaded: bows, wands and books are then refused, while a
// shield still passes its class test.
bool IsClass(CharacterClass characterClass) {
  return GameData::IsInstanceSet() && GameData::IsCharacterClass(characterClass);
}

// One decimal, halves to the even digit (the default rounding mode).
double RoundOneDecimal(double value) { return std::nearbyint(value * 10.0) / 10.0; }

// A total with its comparison against the worn item: armour, absorb.
std::string TotalLine(const std::string& phraseKey, std::int32_t total, std::int32_t bonusPart,
                      std::optional<std::int32_t> wornTotal, bool wornIsThis, bool greenValue) {
  // Blue marks a total that contains a rolled bonus. This colour is dropped below when there is
  // nothing to compare with, as the whole total then turns green.
  const std::string value = bonusPart >= 1 ? Text::NormalBlue(total) : Text::NormalWhite(total);
  const std::string head = Text::NormalWhite(Tr(phraseKey) + ": ");
  // The item is the worn one, so a difference would be 0 and is left out.
  if (wornIsThis) return head + (greenValue ? Text::NormalGreen(value) : value) + "\n";
  const std::int32_t other = wornTotal.value_or(0);
  // No worn item, one of another kind and one with a total of 0 all count alike: pure gain,
  // without a difference in brackets. With a total of 12 against a worn 9, the last line shows 12
  // and a difference of 3.
  if (other == 0) return head + Text::NormalGreen(total) + "\n";
  return head + value + Text::NormalGrey(" (") + ItemDifferenceText(total - other, false) + Text::NormalGrey(")\n");
}

}  // namespace

// The limits are tested from the top down and each belongs to the faster class, so the order of
// the tests matters. Anything under SLOW_SPEED is VERY_SLOW.
CustomWeaponSpeed WeaponSpeedUtils::GetWeaponSpeed(std::int32_t attackSpeed) {
  if (attackSpeed >= VERY_FAST_SPEED) return CustomWeaponSpeed::VERY_FAST;
  if (attackSpeed >= FAST_SPEED) return CustomWeaponSpeed::FAST;
  if (attackSpeed >= NORMAL_SPEED) return CustomWeaponSpeed::NORMAL;
  if (attackSpeed >= SLOW_SPEED) return CustomWeaponSpeed::SLOW;
  return CustomWeaponSpeed::VERY_SLOW;
}

// ---- Weapons ----------------------------------------------------------------------------------

CustomWeapon::CustomWeapon(WeaponRecipe recipe)
    : CustomEquipment(recipe.type, recipe.slot, recipe.armor, recipe.rarity, std::move(recipe.bonuses), recipe.price,
                      recipe.slotIndex) {
  // Read from the member, since the recipe's own bonuses were moved into the base class above. The
  // set must hold a value by now; the recipe's plain numbers can still be read.
  const ItemBonuses& itemBonuses = *bonuses;
  twoHanded = recipe.twoHanded;
  minDamage = recipe.minDamage;
  maxDamage = recipe.maxDamage;
  attackSpeed = recipe.attackSpeed;
  lifesteal = itemBonuses.Get(RPGStatType::Lifesteal);
  damageType = recipe.damageType;
  // Elemental damage widens both ends of the range.
  bonusMinDamage = itemBonuses.Get(RPGStatType::MinDamage) + itemBonuses.Get(RPGStatType::ElementalDamage);
  // With MinDamage 2, MaxDamage 6 and ElementalDamage 4, the bonuses become 6 and 10. The
  // elemental share is thus already inside both and must not be added again.
  bonusMaxDamage = itemBonuses.Get(RPGStatType::MaxDamage) + itemBonuses.Get(RPGStatType::ElementalDamage);
  absorbAmount = recipe.absorb;
  absorbBonus = itemBonuses.Get(RPGStatType::Absorb);
  // A weapon without an absorb bonus gets null here, while the base absorb below gets a modifier
  // even at 0.
  absorbBonusModifier = AddModifierIfPositive(absorbBonus);
  absorbModifier = AddModifier(absorbAmount);
  // The totals draw on the damage fields, so these two lines must stay after the bonus damage is
  // set.
  minDamageModifier = AddModifier(TotalMinDamage());
  maxDamageModifier = AddModifier(TotalMaxDamage());
  // A speed of 100 is neutral: 120 gives 0.2 and 85 gives -0.15. This is the item's own speed,
  // without the worn effect that AttackSpeed() adds.
  attackSpeedModifier =
      std::make_shared<RPGStatModTotalPercent>(static_cast<float>(attackSpeed - 100) / 100.0f);
}

std::int32_t CustomWeapon::AttackSpeed() const {
  // The effect may come from any equipped item the check finds, so the result can change while
  // this weapon stays the same.
  if (!HasItemWithItemEffectEquipped(CustomItemEffect::IMPROVED_ATTACK_SPEED)) return attackSpeed;
  const float percent = static_cast<float>(EnumUtils::GetCustomItemEffectValue(CustomItemEffect::IMPROVED_ATTACK_SPEED, 0));
  const float speed = static_cast<float>(attackSpeed);
  // The fraction is cut off, not rounded: an effect of 10 on a speed of 95 gives 104.5 and so 104.
  return TruncToInt(percent / 100.0f * speed + speed);
}

double CustomWeapon::DamagePerSecond() const {
  // Average damage times speed, where 100 means one hit a second. Damage 10 to 20 with bonuses 2
  // and 4 sums to 36, averages 18 and at speed 110 gives 19.8.
  const double sum = static_cast<double>(minDamage) + bonusMinDamage + maxDamage + bonusMaxDamage;
  return RoundOneDecimal(sum * 0.5 * static_cast<double>(AttackSpeed()) / 100.0);
}

bool CustomWeapon::CanUse() const {
  // The class tests come first and can only refuse; a weapon that passes them must still satisfy
  // the base rules.
  if (itemType == CustomItemType::BOW && !IsClass(CharacterClass::RANGER)) return false;
  if (itemType == CustomItemType::WAND && !IsClass(CharacterClass::MAGE)) return false;
  return CustomEquipment::CanUse();
}

std::string CustomWeapon::GetSuffix() const {
  // An enchantment with an effect names the weapon; otherwise the base class picks the suffix,
  // with the damage type as a further hint.
  if (enchantItem && enchantItem->itemEffect != CustomItemEffect::NONE)
    return EnumUtils::GetItemSuffix(enchantItem->itemEffect);
  return CustomEquipment::GetSuffix(damageType);
}

std::int32_t CustomWeapon::GetBonusByStatType(RPGStatType statType) const {
  switch (statType) {
    case RPGStatType::Absorb: return absorbBonus;
    // Both damage bonuses include the elemental share, so comparisons through this method count it
    // too.
    case RPGStatType::MinDamage: return bonusMinDamage;
    case RPGStatType::MaxDamage: return bonusMaxDamage;
    case RPGStatType::Lifesteal: return lifesteal;
    default: return CustomEquipment::GetBonusByStatType(statType);
  }
}

StatValues& CustomWeapon::DescriptionOrder(StatValues& values) const {
  // The weapon's own stats go in first and the base class appends to the same list, which sets the
  // order of the tooltip lines.
  values.emplace_back(RPGStatType::Lifesteal, lifesteal);
  values.emplace_back(RPGStatType::MinDamage, bonusMinDamage);
  values.emplace_back(RPGStatType::MaxDamage, bonusMaxDamage);
  return CustomEquipment::DescriptionOrder(values);
}

std::string CustomWeapon::Description() const { return CustomEquipment::Description(); }

std::string CustomWeapon::WeaponStatLine(RPGStatType statType) const {
  // Lifesteal needs its own line because it is a percentage and keeps a grey entry when the worn
  // item has some and this one has none.
  return statType == RPGStatType::Lifesteal ? LifestealToString() : StatToString(statType, itemType);
}

std::string CustomWeapon::ItemEffects() const {
  std::string text = DamageToString() + ElementTypeToString();
  // Bows show no speed line, and absorb appears just for two-handed weapons in the main slot.
  if (itemType != CustomItemType::BOW) text += AttackSpeedToString();
  if (slotType == CustomSlotType::MAIN_WEAPON && twoHanded) text += AbsorbAmountToString();
  StatValues order;
  DescriptionOrder(order);
  // BonusLines expects a method of the base class. The cast is valid because the call lands on
  // this object, which is a CustomWeapon.
  return text + BonusLines(order, static_cast<std::string (CustomEquipment::*)(RPGStatType) const>(
                                      &CustomWeapon::WeaponStatLine));
}

std::string CustomWeapon::DamageToString() const {
  const CustomEquipment* worn = WornCounterpart();
  std::string range;
  if (worn) {
    // Each end of the range is blue if it has a bonus of its own, and the dash only if both have
    // one.
    const auto part = [](bool blue, const engine::FormatArg& text) {
      return blue ? Text::NormalBlue(text) : Text::NormalWhite(text);
    };
    range = part(bonusMinDamage >= 1, TotalMinDamage()) + part(bonusMinDamage >= 1 && bonusMaxDamage >= 1, " - ") +
            part(bonusMaxDamage >= 1, TotalMaxDamage());
  } else {
    range = Text::NormalGreen(engine::ToString(TotalMinDamage()) + " - " + engine::ToString(TotalMaxDamage()));
  }
  // The cast gives null for no worn item and for one that is not a weapon. Those cases and the
  // item itself count as 0, which drops the comparison.
  const auto* other = dynamic_cast<const CustomWeapon*>(worn);
  const double theirs = other && other != this ? other->DamagePerSecond() : 0.0;
  if (theirs == 0.0) return Text::NormalWhite(Tr("item__buff__damage") + ": ") + range + "\n";
  // Rounded again, because subtracting two rounded doubles can leave a long binary tail, as 19.8
  // minus 17.5 does.
  const double difference = RoundOneDecimal(DamagePerSecond() - theirs);
  const std::string number = engine::ToString(difference);
  std::string differenceText;
  // A negative number brings its own minus sign, so a plus is added just for gains and for an even
  // result.
  if (difference > 0) differenceText = Text::NormalGreen("+" + number);
  else if (difference < 0) differenceText = Text::NormalRed(number);
  else differenceText = Text::NormalGrey("+" + number);
  return Text::NormalWhite(Tr("item__buff__damage") + ": " + range) + Text::NormalGrey(" (") + differenceText +
         Text::NormalGrey(" " + Tr("item__buff__damage_per_second") + ")\n");
}

std::string CustomWeapon::ElementTypeToString() const {
  if (damageType == AttackDamageType::PHYSICAL) return {};
  // The line break travels inside the argument, so the line ends where the phrase places the
  // damage type.
  return Text::NormalWhite(TomeLocalization::GetTranslationText(
      "item__damage__type", {Text::NormalBlue(EnumUtils::GetDamageTypeTranslation(damageType)) + "\n"}));
}

std::string CustomWeapon::SpeedToString() const {
  const std::int32_t speed = AttackSpeed();
  std::string key;
  switch (WeaponSpeedUtils::GetWeaponSpeed(speed)) {
    case CustomWeaponSpeed::VERY_SLOW: key = "item__buff__attack_speed__very_slow"; break;
    case CustomWeaponSpeed::SLOW: key = "item__buff__attack_speed__slow"; break;
    case CustomWeaponSpeed::NORMAL: key = "item__buff__attack_speed__normal"; break;
    case CustomWeaponSpeed::FAST: key = "item__buff__attack_speed__fast"; break;
    case CustomWeaponSpeed::VERY_FAST: key = "item__buff__attack_speed__very_fast"; break;
    default: return {};
  }
  // Blue means a worn effect has raised the speed. A small effect can vanish in the cut: 1 percent
  // on 95 gives 95.95, stays 95 and leaves the text plain.
  return speed > attackSpeed ? Text::NormalBlue(Tr(key)) : Tr(key);
}

std::string CustomWeapon::AttackSpeedToString() const {
  const CustomEquipment* worn = WornCounterpart();
  const auto* other = dynamic_cast<const CustomWeapon*>(worn);
  std::string speed = SpeedToString();
  if (!worn) {
    speed = Text::NormalGreen(speed);
  } else if (worn != this) {
    // A worn item that is not a weapon counts as speed 0. The numbers are compared, not the words,
    // so two weapons that both read as fast can still come out green or red.
    const std::int32_t theirs = other ? other->AttackSpeed() : 0;
    if (AttackSpeed() > theirs) speed = Text::NormalGreen(speed);
    else if (AttackSpeed() < theirs) speed = Text::NormalRed(speed);
    else speed = Text::NormalWhite(speed);
  }
  return Text::NormalWhite(Tr("item__buff__attack_speed") + ": ") + speed + "\n";
}

std::string CustomWeapon::LifestealToString() const {
  const CustomEquipment* worn = WornCounterpart();
  const std::string phrase = Tr("item__buff__lifesteal") + ": ";
  const std::string own = PercentageString(lifesteal, true);
  // The worn item shows its lifesteal without a comparison, and no line at all for 0.
  if (worn == this) return lifesteal == 0 ? std::string() : Text::NormalBlue(phrase + own + "\n");
  const std::int32_t other = worn ? worn->GetBonusByStatType(RPGStatType::Lifesteal) : 0;
  if (other == 0) return lifesteal == 0 ? std::string() : Text::NormalBlue(phrase + Text::NormalGreen(own) + "\n");
  // Here the worn item has lifesteal, so the line stays even when this one has none, greyed, to
  // show the loss. With 3 against 5 the difference is -2.
  const std::string head = lifesteal == 0 ? Text::SmallGrey(phrase + own) : Text::NormalBlue(phrase + own);
  return head + Text::NormalGrey(" (") + ItemDifferenceText(lifesteal - other, true) + Text::NormalGrey(")\n");
}

std::string CustomWeapon::AbsorbAmountToString() const {
  const CustomEquipment* worn = WornCounterpart();
  std::optional<std::int32_t> other;
  // A two-handed weapon may be measured against a shield as well as a weapon. At most one of the
  // two casts succeeds, as the classes lie on separate branches; with neither, TotalLine counts 0.
  if (const auto* weapon = dynamic_cast<const CustomWeapon*>(worn)) other = weapon->TotalAbsorb();
  if (const auto* shield = dynamic_cast<const CustomShield*>(worn)) other = shield->TotalAbsorb();
  return TotalLine("item__buff__absorb_damage", TotalAbsorb(), absorbBonus, other, worn == this, true);
}

// ---- Armour and shields -----------------------------------------------------------------------

CustomArmor::CustomArmor(std::int32_t armorValue, CustomItemType type, CustomSlotType slot, CustomArmorType weight,
                         CustomRarity itemRarity, std::optional<ItemBonuses> itemBonuses, std::int32_t itemPrice,
                         std::int32_t slotIndex)
    : CustomEquipment(type, slot, weight, itemRarity, std::move(itemBonuses), itemPrice, slotIndex) {
  armor = armorValue;
  // Unlike a weapon, armour may come without a bonus set, which counts as 0.
  armorBonus = bonuses ? bonuses->Get(RPGStatType::Armor) : 0;
  // Armour of 0 adds no modifier, in contrast to the absorb of weapons and shields.
  armorModifier = armor > 0 ? AddModifier(armor) : nullptr;
  armorBonusModifier = AddModifierIfPositive(armorBonus);
}

std::int32_t CustomArmor::GetBonusByStatType(RPGStatType statType) const {
  return statType == RPGStatType::Armor ? armorBonus : CustomEquipment::GetBonusByStatType(statType);
}

std::string CustomArmor::ArmorToString() const {
  const CustomEquipment* worn = WornCounterpart();
  std::optional<std::int32_t> other;
  // The cast also accepts a shield, which derives from CustomArmor.
  if (const auto* piece = dynamic_cast<const CustomArmor*>(worn)) other = piece->TotalArmor();
  return TotalLine("item__buff__armor", TotalArmor(), armorBonus, other, worn == this, false);
}

CustomShield::CustomShield(std::int32_t absorb, std::int32_t armorValue, CustomItemType type, CustomSlotType slot,
                           CustomArmorType weight, CustomRarity itemRarity, std::optional<ItemBonuses> itemBonuses,
                           std::int32_t itemPrice, std::int32_t slotIndex)
    : CustomArmor(armorValue, type, slot, weight, itemRarity, std::move(itemBonuses), itemPrice, slotIndex) {
  absorbAmount = absorb;
  // Taken from the member, because the parameter was moved on to CustomArmor, which has already
  // dealt with the armour part.
  absorbBonus = bonuses ? bonuses->Get(RPGStatType::Absorb) : 0;
  // Made always, also for an absorb of 0, so wearing a shield always joins the absorb stat.
  absorbModifier = AddModifier(absorbAmount);
  absorbBonusModifier = AddModifierIfPositive(absorbBonus);
}

bool CustomShield::CanUse() const {
  // Shield and book exclude each other: a Mage is refused the shield, everyone else the book.
  // ClassOffhand hands out quest rewards by the same split.
  if (itemType == CustomItemType::SHIELD && IsClass(CharacterClass::MAGE)) return false;
  if (itemType == CustomItemType::BOOK && !IsClass(CharacterClass::MAGE)) return false;
  return CustomEquipment::CanUse();
}

std::int32_t CustomShield::GetBonusByStatType(RPGStatType statType) const {
  // Absorb is answered here, armour one class up, and the rest by CustomEquipment.
  return statType == RPGStatType::Absorb ? absorbBonus : CustomArmor::GetBonusByStatType(statType);
}

std::string CustomShield::AbsorbAmountToString() const {
  const CustomEquipment* worn = WornCounterpart();
  std::optional<std::int32_t> other;
  // Mirror of the weapon's method, so a shield and a two-handed weapon can be compared in either
  // direction.
  if (const auto* shield = dynamic_cast<const CustomShield*>(worn)) other = shield->TotalAbsorb();
  if (const auto* weapon = dynamic_cast<const CustomWeapon*>(worn)) other = weapon->TotalAbsorb();
  return TotalLine("item__buff__absorb_damage", TotalAbsorb(), absorbBonus, other, worn == this, true);
}

}  // namespace game

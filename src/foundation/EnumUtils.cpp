/*
 * Maps enumeration values to translated names, icon names, scores and effect numbers through
 * switches and small tables, keeping no state between calls. Phrase keys are chosen or assembled
 * here and then looked up in TomeLocalization. For item effects, EffectKeyName supplies the stem
 * of the key and GetCustomItemEffectArguments the numbers, which serve both the description and
 * the modifiers. Difficulty and Skill are partly handled by comparing underlying values, so the
 * order of their members matters to this code.
 */
#include "foundation/EnumUtils.h"

#include <algorithm>

#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/services/Text.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/CustomBag.h"
#include "types/Difficulty.h"

namespace game {

namespace {

std::string T(const std::string& key) { return TomeLocalization::GetTranslationText(key); }

// Member names of the item effects in lower case, as their phrase keys use them.
const char* EffectKeyName(CustomItemEffect effect) {
  // There is no default, so a compiler that checks switches can report a member without a case. A
  // new effect needs a name here, phrases for its description and suffix, and, if it has numbers,
  // an entry in GetCustomItemEffectArguments.
  switch (effect) {
    case CustomItemEffect::CRITICAL_DAMAGE: return "critical_damage";
    case CustomItemEffect::DAMAGE_DECREASE: return "damage_decrease";
    case CustomItemEffect::CHEAT_DEATH: return "cheat_death";
    case CustomItemEffect::ENERGY_RECOVERY: return "energy_recovery";
    case CustomItemEffect::DOT_CHANCE_DECREASE: return "dot_chance_decrease";
    case CustomItemEffect::STUN_CHANCE: return "stun_chance";
    case CustomItemEffect::COOLDOWN_REDUCTION: return "cooldown_reduction";
    case CustomItemEffect::SKILL_DAMAGE: return "skill_damage";
    case CustomItemEffect::ABSORB_DAMAGE_REDUCTION: return "absorb_damage_reduction";
    case CustomItemEffect::POWER_ATTACK_RANGED: return "power_attack_ranged";
    case CustomItemEffect::POWER_ATTACK_MELEE: return "power_attack_melee";
    case CustomItemEffect::POWER_ATTACK_ABSORB: return "power_attack_absorb";
    case CustomItemEffect::REMOVE_NEGATIVE_EFFECT: return "remove_negative_effect";
    case CustomItemEffect::DOUBLE_MONEY_CHANCE: return "double_money_chance";
    case CustomItemEffect::IMPROVED_ATTACK_SPEED: return "improved_attack_speed";
    case CustomItemEffect::SUMMON_DAMAGE: return "summon_damage";
    case CustomItemEffect::NONE: break;
  }
  // Reached for NONE and for values outside the enumeration. Callers must test for null before
  // joining the name to a key, since building a string from a null pointer is undefined.
  return nullptr;
}

// Tests membership rather than counting, so a restriction listed twice still gives one line in the
// description.
bool Contains(const std::vector<CustomEnchantRestriction>& list, CustomEnchantRestriction r) {
  return std::find(list.begin(), list.end(), r) != list.end();
}

}  // namespace

// NONE gives an empty string, not a phrase, so a caller that puts the name into a sentence has to
// expect that.
std::string EnumUtils::GetClassName(CharacterClass characterClass) {
  switch (characterClass) {
    case CharacterClass::RANGER: return T("general__class_name__ranger");
    case CharacterClass::MAGE: return T("general__class_name__mage");
    case CharacterClass::WARDEN: return T("general__class_name__warden");
    case CharacterClass::NONE: break;
  }
  return "";
}

// Without a bag the result is the fixed word "Bag", which is not translated.
std::string EnumUtils::GetBagName(const CustomBag* bag) {
  if (!bag) return "Bag";
  // The larger limit must be tested first, because a bag with 20 slots passes both tests. 16 slots
  // and more are large, 8 to 15 medium, 7 and fewer small.
  if (bag->slotCount > 15) return T("item__type__bag_large");
  if (bag->slotCount > 7) return T("item__type__bag_medium");
  return T("item__type__bag_small");
}

// Returns names of icons, not phrase keys, so they don't pass through T. The large flag switches
// the prefix between "ic_large" and "ic_stat". A class without a case gets the general icon, so
// the result is not empty.
std::string EnumUtils::GetClassNotificationIconName(CharacterClass characterClass, bool large) {
  switch (characterClass) {
    case CharacterClass::RANGER: return large ? "ic_large_em_ranger" : "ic_stat_em_ranger";
    case CharacterClass::MAGE: return large ? "ic_large_em_mage" : "ic_stat_em_mage";
    case CharacterClass::WARDEN: return large ? "ic_large_em_warden" : "ic_stat_em_warden";
    case CharacterClass::NONE: break;
  }
  return large ? "ic_large_em_qf" : "ic_stat_em_qf";
}

Difficulty EnumUtils::GetNextDifficulty(Difficulty difficulty) {
  int value = static_cast<int>(difficulty);
  // Adding one to the underlying value yields the next step only while the members from NORMAL to
  // HELL_10 are numbered without gaps. HELL_10 is excluded here so that the addition can't leave
  // the range.
  if (value >= static_cast<int>(Difficulty::NORMAL) && value < static_cast<int>(Difficulty::HELL_10))
    return static_cast<Difficulty>(value + 1);
  // The highest difficulty is its own successor. Any value outside the range starts again at
  // NORMAL.
  if (difficulty == Difficulty::HELL_10) return Difficulty::HELL_10;
  return Difficulty::NORMAL;
}

std::string EnumUtils::GetDifficulty(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::NORMAL: return T("general__difficulty__normal");
    case Difficulty::HARD: return T("general__difficulty__hard");
    case Difficulty::INSANE: return T("general__difficulty__insane");
    case Difficulty::IMPOSSIBLE: return T("general__difficulty__impossible");
    case Difficulty::NIGHTMARE: return T("general__difficulty__nightmare");
    default: break;
  }
  int value = static_cast<int>(difficulty);
  int hell = static_cast<int>(Difficulty::HELL);
  // The hell steps share one phrase and are told apart by their distance from HELL. HELL itself
  // has distance 0 and shows "1"; a member two places higher shows "3".
  if (value >= hell && value <= static_cast<int>(Difficulty::HELL_10))
    return T("general__difficulty__hell") + " " + std::to_string(value - hell + 1);
  return "";
}

std::int64_t EnumUtils::GetDifficultyScore(Difficulty difficulty) {
  // Indexed by the distance from NORMAL, so the entries must follow the order of the enumeration,
  // with one for each member up to HELL_10. Scores rise by 10 up to 160 and by 5 from there to
  // 200.
  static constexpr std::int64_t kScores[] = {100, 110, 120, 130, 140, 150, 160, 165,
                                             170, 175, 180, 185, 190, 195, 200};
  int value = static_cast<int>(difficulty);
  // Guards the array access below: a value outside the table's range scores 0 instead of reading
  // past it.
  if (value < static_cast<int>(Difficulty::NORMAL) || value > static_cast<int>(Difficulty::HELL_10)) return 0;
  return kScores[value - static_cast<int>(Difficulty::NORMAL)];
}

// Returns achievement identifiers, which are not translated. Among the hell steps HELL alone has
// one; NORMAL and the higher hell steps give no value.
std::optional<std::string> EnumUtils::GetDifficultyAchievement(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::HARD: return "HARD_DIFFICULTY";
    case Difficulty::INSANE: return "INSANE_DIFFICULTY";
    case Difficulty::IMPOSSIBLE: return "IMPOSSIBLE_DIFFICULTY";
    case Difficulty::NIGHTMARE: return "NIGHTMARE_DIFFICULTY";
    case Difficulty::HELL: return "HELL_DIFFICULTY";
    default: return std::nullopt;
  }
}

bool EnumUtils::HasBossLevel(DungeonFloor floor) {
  // The labels share one return, and a floor that is not listed has no boss level. The mines are
  // listed with their second floor, the other areas with their third, so the floor number alone
  // can't decide this.
  switch (floor) {
    case DungeonFloor::MINES_2:
    case DungeonFloor::HALLS_3:
    case DungeonFloor::CAVES_3:
    case DungeonFloor::CRYPTS_3:
    case DungeonFloor::MOLTEN_CORE_3:
    case DungeonFloor::ROCKY_HILLS_3:
    case DungeonFloor::SWAMPS_3:
    case DungeonFloor::TEMPLE_3: return true;
    default: return false;
  }
}

std::string EnumUtils::GetRarity(CustomRarity rarity) {
  switch (rarity) {
    case CustomRarity::BASIC: return T("item__rarity__basic");
    case CustomRarity::COMMON: return T("item__rarity__common");
    case CustomRarity::UNCOMMON: return T("item__rarity__uncommon");
    case CustomRarity::RARE: return T("item__rarity__rare");
    case CustomRarity::OUTSTANDING: return T("item__rarity__outstanding");
    case CustomRarity::EXCEPTIONAL: return T("item__rarity__exceptional");
    case CustomRarity::MASTER: return T("item__rarity__master");
    case CustomRarity::ELITE: return T("item__rarity__elite");
    case CustomRarity::EPIC: return T("item__rarity__epic");
    case CustomRarity::LEGENDARY: return T("item__rarity__legendary");
    case CustomRarity::HEROIC: return T("item__rarity__heroic");
    case CustomRarity::DIVINE: return T("item__rarity__divine");
    // The higher divine steps reuse the phrase of DIVINE and add a number, so no phrases of their
    // own are needed. Plain DIVINE carries no number, unlike the first hell difficulty, which
    // shows "1".
    case CustomRarity::DIVINE_2: return T("item__rarity__divine") + " 2";
    case CustomRarity::DIVINE_3: return T("item__rarity__divine") + " 3";
    case CustomRarity::DIVINE_4: return T("item__rarity__divine") + " 4";
    case CustomRarity::DIVINE_5: return T("item__rarity__divine") + " 5";
    case CustomRarity::UNIQUE: return T("item__rarity__unique");
    case CustomRarity::NONE: break;
  }
  return "";
}

std::string EnumUtils::GetLevelName(CustomLocation location, DungeonFloor floor) {
  // At least two digits: 3 gives "03", 23 gives "23".
  std::string number = engine::ToStringInvariant(static_cast<int>(floor), "00");
  switch (location) {
    case CustomLocation::CITY:
      // For a city the floor decides between the names of the two cities and is not part of the
      // key.
      return LevelManager::IsAct2(floor) ? T("location__city_highcastle__name") : T("location__city__name");
    // Floor 3 gives the key "location__03_dungeon_name". The boss key below has two underscores
    // before "name", this one has a single one; keys must match the phrases exactly.
    case CustomLocation::DUNGEON: return T("location__" + number + "_dungeon_name");
    case CustomLocation::DUNGEON_BOSS: return T("location__" + number + "_dungeon_boss__name");
    case CustomLocation::NONE: break;
  }
  return "";
}

// Builds a red block with a heading and one line per allowed target. An empty list yields the
// heading alone.
std::string EnumUtils::GetEnchantRestrictionsDescription(const std::vector<CustomEnchantRestriction>& restrictions) {
  using R = CustomEnchantRestriction;
  std::string text = T("enchant_allowed_target__title") + ":\n";
  if (!restrictions.empty()) {
    // NONE overrides whatever else is in the list. The return comes before the colouring, so the
    // caller gets a truly empty string without markup.
    if (Contains(restrictions, R::NONE)) return "";
    // Appends a target's line if it is in the list. The order of the calls below therefore fixes
    // the order of the lines, whatever order the list has.
    auto line = [&](R target, const char* key) {
      if (Contains(restrictions, target)) text += " - " + T(key) + "\n";
    };
    line(R::WEAPON, "enchant_allowed_target__weapon");
    line(R::RANGED_WEAPON, "enchant_allowed_target__ranged_weapon");
    line(R::OFFHAND, "enchant_allowed_target__offhand");
    line(R::TWO_HANDED_WEAPON, "enchant_allowed_target__twoHandedWeapon");
    // The three kinds of armour are merged into one line when they are all present. With light and
    // heavy alone, for example, the else branch writes two separate lines.
    if (Contains(restrictions, R::LIGHT_ARMOR) && Contains(restrictions, R::MEDIUM_ARMOR) &&
        Contains(restrictions, R::HEAVY_ARMOR)) {
      text += " - " + T("enchant_allowed_target__all_armor") + "\n";
    } else {
      line(R::LIGHT_ARMOR, "enchant_allowed_target__light_armor");
      line(R::MEDIUM_ARMOR, "enchant_allowed_target__medium_armor");
      line(R::HEAVY_ARMOR, "enchant_allowed_target__heavy_armor");
    }
    line(R::ACCESSORY, "enchant_allowed_target__accessory");
    line(R::POTION, "enchant_allowed_target__potion");
    line(R::BAG, "enchant_allowed_target__bag");
    line(R::AMULET, "enchant_allowed_target__amulet");
    line(R::RING, "enchant_allowed_target__ring");
    line(R::HELMET, "enchant_allowed_target__helmet");
    line(R::CHEST, "enchant_allowed_target__chest");
    line(R::BOOTS, "enchant_allowed_target__boot");
    line(R::GLOVES, "enchant_allowed_target__glove");
    line(R::BELT, "enchant_allowed_target__belt");
    line(R::SHOULDERS, "enchant_allowed_target__shoulder");
    // Closes a list of targets with an empty line. This is skipped for an empty list, where the
    // text is just the heading.
    text += "\n";
  }
  return CustomTextUtils::NormalRed(text);
}

// The numbers serve as phrase arguments and as the values behind GetCustomItemEffectValue, so
// changing one here changes the text and the effect together. Their order is significant: for
// DAMAGE_DECREASE index 0 is 50 and index 1 is 25.
std::vector<int> EnumUtils::GetCustomItemEffectArguments(CustomItemEffect itemEffect) {
  switch (itemEffect) {
    case CustomItemEffect::CRITICAL_DAMAGE: return {25};
    case CustomItemEffect::DAMAGE_DECREASE: return {50, 25};
    case CustomItemEffect::ENERGY_RECOVERY: return {25};
    case CustomItemEffect::DOT_CHANCE_DECREASE: return {50};
    case CustomItemEffect::STUN_CHANCE: return {5, 2};
    case CustomItemEffect::COOLDOWN_REDUCTION: return {1};
    case CustomItemEffect::SKILL_DAMAGE: return {30};
    case CustomItemEffect::ABSORB_DAMAGE_REDUCTION: return {50};
    case CustomItemEffect::POWER_ATTACK_RANGED: return {30};
    case CustomItemEffect::POWER_ATTACK_MELEE: return {30};
    case CustomItemEffect::POWER_ATTACK_ABSORB: return {30, 30};
    case CustomItemEffect::DOUBLE_MONEY_CHANCE: return {25};
    case CustomItemEffect::IMPROVED_ATTACK_SPEED: return {20};
    case CustomItemEffect::SUMMON_DAMAGE: return {30};
    // Covers effects without numbers, such as CHEAT_DEATH, whose description is then looked up
    // with no arguments.
    default: return {};
  }
}

std::string EnumUtils::GetCustomItemEffectDescription(CustomItemEffect itemEffect) {
  const char* name = EffectKeyName(itemEffect);
  if (!name) return "";
  TextArgs args;
  // Keeps the order of the table, so the first number becomes the phrase's first argument.
  for (int n : GetCustomItemEffectArguments(itemEffect)) args.emplace_back(n);
  return TomeLocalization::GetTranslationText(std::string("item__effect__") + name, args);
}

int EnumUtils::GetCustomItemEffectValue(CustomItemEffect itemEffect, int argumentIndex) {
  std::vector<int> numbers = GetCustomItemEffectArguments(itemEffect);
  // The negative test has to precede the conversion to an unsigned index. An index the effect
  // doesn't have gives 0: CRITICAL_DAMAGE has one number, so index 1 returns 0.
  if (argumentIndex < 0 || argumentIndex >= static_cast<int>(numbers.size())) return 0;
  return numbers[static_cast<std::size_t>(argumentIndex)];
}

// Turns a percentage into a factor: for SKILL_DAMAGE the 30 becomes 1.3 as an increase and 0.7 as
// a decrease. An effect or index without a number yields 0 and so the neutral factor 1.0.
float EnumUtils::GetCustomItemEffectModifier(CustomItemEffect itemEffect, int argumentIndex, bool isIncrease) {
  int v = GetCustomItemEffectValue(itemEffect, argumentIndex);
  if (v < 0) return 1.0f;
  float fraction = static_cast<float>(v) / 100.0f;
  return isIncrease ? 1.0f + fraction : 1.0f - fraction;
}

std::string EnumUtils::GetItemSuffix(CustomItemEffect itemEffect) {
  const char* name = EffectKeyName(itemEffect);
  if (!name) return "";
  // The leading space lets the suffix be appended directly to an item's name. An effect without a
  // name returns an empty string above, so no stray space is added.
  return " " + T(std::string("item__suffix__") + name);
}

// The element takes precedence over the stat: an item with FIRE damage gets the fire suffix even
// if its highest bonus is Strength.
std::string EnumUtils::GetItemSuffix(RPGStatType highestBonusStatType, AttackDamageType damageType,
                                     CustomItemType itemType) {
  const char* key = nullptr;
  switch (damageType) {
    case AttackDamageType::FIRE: key = "item__suffix__element_fire"; break;
    case AttackDamageType::LIGHTNING: key = "item__suffix__element_lightning"; break;
    case AttackDamageType::WATER: key = "item__suffix__element_water"; break;
    case AttackDamageType::ARCANE: key = "item__suffix__element_arcane"; break;
    case AttackDamageType::POISON: key = "item__suffix__element_poison"; break;
    default: break;
  }
  // The key is still null when the damage type is none of the five elements, and then the stat
  // decides.
  if (!key) {
    bool wand = itemType == CustomItemType::WAND;
    switch (highestBonusStatType) {
      case RPGStatType::Health: key = "item__suffix__health"; break;
      case RPGStatType::Absorb: key = "item__suffix__absorb"; break;
      case RPGStatType::Energy: key = "item__suffix__energy"; break;
      case RPGStatType::Strength: key = "item__suffix__strength"; break;
      case RPGStatType::Dexterity: key = "item__suffix__dexterity"; break;
      case RPGStatType::Vitality: key = "item__suffix__vitality"; break;
      case RPGStatType::Intelligence: key = "item__suffix__intelligence"; break;
      case RPGStatType::Dodge: key = "item__suffix__dodge"; break;
      case RPGStatType::CriticalChance: key = "item__suffix__critical_chance"; break;
      // Plain and melee damage share one suffix, while ranged damage has its own.
      case RPGStatType::MinMeleeDamage:
      case RPGStatType::MinDamage: key = "item__suffix__min_damage"; break;
      case RPGStatType::MaxMeleeDamage:
      case RPGStatType::MaxDamage: key = "item__suffix__max_damage"; break;
      case RPGStatType::MinRangedDamage:
        // Wands carry their damage in the ranged stats, so the same stat is worded as magic damage
        // for them.
        key = wand ? "item__suffix__min_magic_damage" : "item__suffix__min_ranged_damage";
        break;
      case RPGStatType::MaxRangedDamage:
        key = wand ? "item__suffix__max_magic_damage" : "item__suffix__max_ranged_damage";
        break;
      case RPGStatType::AttackSpeed: key = "item__suffix__attack_speed"; break;
      case RPGStatType::Armor: key = "item__suffix__armor"; break;
      case RPGStatType::Lifesteal: key = "item__suffix__lifesteal"; break;
      case RPGStatType::MagicResistance: key = "item__suffix__magic_resistance"; break;
      case RPGStatType::MagicFind: key = "item__suffix__magic_find"; break;
      case RPGStatType::GoldFind: key = "item__suffix__gold_find"; break;
      default: break;
    }
  }
  // A stat without a case leaves the key null and gives an empty string, again without the
  // separating space.
  return key ? " " + T(key) : "";
}

std::string EnumUtils::GetStatName(RPGStatType statType, CustomItemType itemType) {
  bool wand = itemType == CustomItemType::WAND;
  const char* key = nullptr;
  switch (statType) {
    case RPGStatType::Absorb: key = "item__buff__absorb"; break;
    case RPGStatType::Energy: key = "item__buff__energy"; break;
    case RPGStatType::Strength: key = "item__buff__strength"; break;
    case RPGStatType::Dexterity: key = "item__buff__dexterity"; break;
    case RPGStatType::Vitality: key = "item__buff__vitality"; break;
    case RPGStatType::Intelligence: key = "item__buff__intelligence"; break;
    case RPGStatType::Dodge: key = "item__buff__dodge"; break;
    case RPGStatType::CriticalChance: key = "item__buff__critical_chance"; break;
    // Plain damage is shown under the melee phrase here, whereas GetItemSuffix uses a key without
    // "melee" for both.
    case RPGStatType::MinMeleeDamage:
    case RPGStatType::MinDamage: key = "item__buff__min_melee_damage"; break;
    case RPGStatType::MaxMeleeDamage:
    case RPGStatType::MaxDamage: key = "item__buff__max_melee_damage"; break;
    case RPGStatType::MinRangedDamage: key = wand ? "item__buff__min_magic_damage" : "item__buff__min_ranged_damage"; break;
    case RPGStatType::MaxRangedDamage: key = wand ? "item__buff__max_magic_damage" : "item__buff__max_ranged_damage"; break;
    case RPGStatType::Armor: key = "item__buff__armor"; break;
    case RPGStatType::MagicResistance: key = "item__buff__magic_resistance"; break;
    case RPGStatType::MagicFind: key = "item__buff__magic_find"; break;
    case RPGStatType::GoldFind: key = "item__buff__gold_find"; break;
    default: break;
  }
  // A stat without a case, Health for example, returns its enumeration name behind a fixed prefix
  // instead of an empty string or a phrase.
  if (!key) return "RPGStatType: " + ToString(statType);
  return T(key);
}

// Key items are recognized by this list alone, so a new kind of key has to be added to it.
bool EnumUtils::IsKey(CustomItemType itemType) {
  return itemType == CustomItemType::KEY_EXIT || itemType == CustomItemType::KEY_GOLD ||
         itemType == CustomItemType::KEY_SILVER || itemType == CustomItemType::KEY_BRONZE;
}

std::string EnumUtils::GetAdLoadingErrorMessage(int errorCode, bool isOnline) {
  std::string text = T("main__general__connection_dialog__load_failure");
  std::string reason;
  // Being offline is tested first and outranks the code, so a request that failed with "no fill"
  // while offline is still explained as a network error.
  if (!isOnline || errorCode == ERROR_CODE_NETWORK_ERROR) {
    reason = "ad_connection_dialog__load_failure_reason__network_error";
  } else if (errorCode == ERROR_CODE_NO_FILL) {
    reason = "ad_connection_dialog__load_failure_reason__no_fill";
  } else if (errorCode == ERROR_CODE_INVALID_REQUEST) {
    reason = "ad_connection_dialog__load_failure_reason__invalid_request";
  } else {
    // An unknown code is logged, and its number is appended to the first line of the message, so
    // it can be read from the dialog as well.
    engine::Log::Warning("AdLoading error code: " + std::to_string(errorCode));
    text += std::to_string(errorCode);
    reason = "ad_connection_dialog__load_failure_reason__internal_error";
  }
  return text + "\n" + T(reason);
}

// Covers the five elements that also have a suffix in GetItemSuffix. Other damage types give an
// empty string.
std::string EnumUtils::GetDamageTypeTranslation(AttackDamageType damageType) {
  switch (damageType) {
    case AttackDamageType::FIRE: return T("item__damage__type__fire");
    case AttackDamageType::LIGHTNING: return T("item__damage__type__lightning");
    case AttackDamageType::WATER: return T("item__damage__type__water");
    case AttackDamageType::ARCANE: return T("item__damage__type__arcane");
    case AttackDamageType::POISON: return T("item__damage__type__poison");
    default: return "";
  }
}

std::string EnumUtils::GetPurchaseFailureReasonTranslation(const std::optional<std::string>& failureReason) {
  // A missing reason becomes an empty string, matches no entry of the table and ends as the
  // "unknown" phrase.
  std::string reason = failureReason.value_or(std::string());
  std::size_t colon = reason.find(':');
  // Drops the details behind the first colon, so "PaymentDeclined: card expired" is compared as
  // "PaymentDeclined".
  if (colon != std::string::npos) reason.resize(colon);
  // Trimming comes after the cut, so that a space in front of the colon is removed too.
  reason = engine::Text::Trim(reason);
  struct Entry {
    const char* name;
    const char* key;
  };
  static constexpr Entry kReasons[] = {
      {"SignatureInvalid", "inapp__purchase_failed_reason__signature_invalid"},
      {"ExistingPurchasePending", "inapp__purchase_failed_reason__existing_purchase_pending"},
      {"ProductUnavailable", "inapp__purchase_failed_reason__product_unavailable"},
      {"PurchasingUnavailable", "inapp__purchase_failed_reason__purchasing_unavailable"},
      {"UserCancelled", "inapp__purchase_failed_reason__user_cancelled"},
      {"PaymentDeclined", "inapp__purchase_failed_reason__payment_declined"},
      {"DuplicateTransaction", "inapp__purchase_failed_reason__duplicate_transaction"},
  };
  // The comparison is exact and case-sensitive: "usercancelled" would not be found and falls
  // through to the unknown reason.
  for (const Entry& e : kReasons)
    if (reason == e.name) return T(e.key);
  return T("inapp__purchase_failed_reason__unknown");
}

std::string EnumUtils::GetShrineBuffTranslation(ShrineBuffType shrineBuff) {
  switch (shrineBuff) {
    case ShrineBuffType::DAMAGE: return T("shrine_buff__damage");
    case ShrineBuffType::CRITICAL_CHANCE: return T("shrine_buff__critical_chance");
    case ShrineBuffType::HEALTH: return T("shrine_buff__health");
    case ShrineBuffType::ENERGY: return T("shrine_buff__energy");
  }
  // Reached when the value matches none of the four buffs, for example after a cast from a number.
  return "";
}

// Relies on the mage skills lying side by side in the enumeration, with both limits included. A
// member inserted between them counts as a mage skill, and one placed outside does not, whatever
// its name says.
bool EnumUtils::IsMageSkill(Skill skill) {
  int value = static_cast<int>(skill);
  return value >= static_cast<int>(Skill::MAGE__BLINK) && value <= static_cast<int>(Skill::MAGE__FASTER_REFRESH);
}

}  // namespace game

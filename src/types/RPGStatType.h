#pragma once
// Every kind of stat a character collection or an item bonus can name. The numbers are stored in
// saves and item strings, so they never change; numbers between them are not members.
#include <cstdint>
#include <string>

namespace game {

enum class RPGStatType : std::int32_t {
  None = 0,
  Health = 1,
  Absorb = 2,
  Energy = 3,
  Strength = 5,
  Dexterity = 6,
  Vitality = 7,
  Intelligence = 8,
  Parry = 12,
  Dodge = 13,
  CriticalChance = 14,
  MinMeleeDamage = 19,
  MaxMeleeDamage = 20,
  MinRangedDamage = 21,
  MaxRangedDamage = 22,
  AttackSpeed = 23,
  MinDamage = 24,
  MaxDamage = 25,
  Armor = 30,
  Lifesteal = 31,
  ElementalDamage = 32,
  MagicResistance = 33,
  MagicFind = 34,
  GoldFind = 35,
};

// Every member in ascending numeric order.
inline constexpr RPGStatType kAllRPGStatTypes[] = {
    RPGStatType::None,           RPGStatType::Health,          RPGStatType::Absorb,
    RPGStatType::Energy,         RPGStatType::Strength,        RPGStatType::Dexterity,
    RPGStatType::Vitality,       RPGStatType::Intelligence,    RPGStatType::Parry,
    RPGStatType::Dodge,          RPGStatType::CriticalChance,  RPGStatType::MinMeleeDamage,
    RPGStatType::MaxMeleeDamage, RPGStatType::MinRangedDamage, RPGStatType::MaxRangedDamage,
    RPGStatType::AttackSpeed,    RPGStatType::MinDamage,       RPGStatType::MaxDamage,
    RPGStatType::Armor,          RPGStatType::Lifesteal,       RPGStatType::ElementalDamage,
    RPGStatType::MagicResistance, RPGStatType::MagicFind,      RPGStatType::GoldFind,
};

// The member name; an undefined value prints as its number.
std::string ToString(RPGStatType type);

}  // namespace game

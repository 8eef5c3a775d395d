/*
 * Turns words read from content files into the shared attack enumerations by exact lookup in short
 * inline tables. The typed functions each hand their own table to one search template, which
 * returns the matching value or passes the unknown name to the reader's Fail. The reader is a
 * template parameter, so a const Fail that takes a string is the one thing it must offer. No state
 * is kept between calls.
 */
#pragma once
// The names the content files give the shared attack enumerations, read through a content reader
// (foundation/ContentReader.h): an unknown name fails on the reader's file and line.
#include <initializer_list>
#include <string>
#include <utility>

#include "types/AttackDamageType.h"
#include "types/AttackType.h"
#include "types/HitEffectType.h"

namespace game {

// Callers spell out E because it cannot be deduced from the nested braces of the table.
template <class E, class Reader>
E EnumByName(const Reader& r, const std::string& what, const std::string& name,
             std::initializer_list<std::pair<const char*, E>> values) {
  // The comparison is by content and case, so "fire" does not match "FIRE".
  for (const auto& [n, v] : values)
    if (name == n) return v;
  // Nothing is returned after this call, so the reader's Fail must throw, as ContentReader's does;
  // returning from it would run off the end of a non-void function.
  r.Fail("unknown " + what + " \"" + name + "\"");
}

template <class Reader>
AttackDamageType DamageTypeByName(const Reader& r, const std::string& name) {
  // An enumerator becomes readable from content only through an entry here.
  return EnumByName<AttackDamageType>(
      r, "damage type", name,
      {{"NONE", AttackDamageType::NONE}, {"PHYSICAL", AttackDamageType::PHYSICAL}, {"BLEED", AttackDamageType::BLEED},
       {"FIRE", AttackDamageType::FIRE}, {"LIGHTNING", AttackDamageType::LIGHTNING}, {"WATER", AttackDamageType::WATER},
       {"ARCANE", AttackDamageType::ARCANE}, {"HEAL", AttackDamageType::HEAL}, {"POISON", AttackDamageType::POISON}});
}

template <class Reader>
AttackType AttackTypeByName(const Reader& r, const std::string& name) {
  return EnumByName<AttackType>(r, "attack type", name,
                                {{"RANGED_SPELL", AttackType::RANGED_SPELL},
                                 {"RANGED_SPELL_PENETRATION", AttackType::RANGED_SPELL_PENETRATION},
                                 {"RANGED_PROJECTILE", AttackType::RANGED_PROJECTILE},
                                 {"MELEE_ATTACK", AttackType::MELEE_ATTACK},
                                 {"MELEE_ATTACK_SPECIAL", AttackType::MELEE_ATTACK_SPECIAL},
                                 {"MELEE_ATTACK_PENETRATION", AttackType::MELEE_ATTACK_PENETRATION},
                                 {"MELEE_ATTACK_SPECIAL_BLOCK_BREAK", AttackType::MELEE_ATTACK_SPECIAL_BLOCK_BREAK}});
}

// `what` names the setting in the message ("hit effect", "hit type").
template <class Reader>
HitEffectType HitEffectByName(const Reader& r, const std::string& what, const std::string& name) {
  return EnumByName<HitEffectType>(r, what, name,
                                   {{"NONE", HitEffectType::NONE}, {"SLASH", HitEffectType::SLASH},
                                    {"BLUE", HitEffectType::BLUE}, {"RED", HitEffectType::RED},
                                    {"GREEN", HitEffectType::GREEN}, {"WHITE", HitEffectType::WHITE},
                                    {"YELLOW", HitEffectType::YELLOW}, {"SCRATCH", HitEffectType::SCRATCH}});
}

}  // namespace game

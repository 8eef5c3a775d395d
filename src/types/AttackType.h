#pragma once
// Kind of attack: decides whether a hit may be dodged or blocked and whether it counts as ranged.
// Stored and compared as the number.
#include <cstdint>

namespace game {

enum class AttackType : std::int32_t {
  RANGED_SPELL = 0,
  RANGED_SPELL_PENETRATION = 1,
  RANGED_PROJECTILE = 2,
  MELEE_ATTACK = 3,
  MELEE_ATTACK_SPECIAL = 4,
  MELEE_ATTACK_PENETRATION = 5,
  DAMAGE_OVER_TIME = 6,
  MELEE_ATTACK_SPECIAL_BLOCK_BREAK = 7,
};

}  // namespace game

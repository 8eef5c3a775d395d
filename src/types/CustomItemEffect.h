#pragma once
// The special effect an enchant scroll can carry. Stored in item save strings as the number.
#include <cstdint>

namespace game {

enum class CustomItemEffect : std::int32_t {
  NONE = 0,
  CRITICAL_DAMAGE = 1,
  DAMAGE_DECREASE = 2,
  CHEAT_DEATH = 3,
  ENERGY_RECOVERY = 4,
  DOT_CHANCE_DECREASE = 5,
  STUN_CHANCE = 6,
  COOLDOWN_REDUCTION = 7,
  SKILL_DAMAGE = 8,
  ABSORB_DAMAGE_REDUCTION = 9,
  POWER_ATTACK_RANGED = 10,
  POWER_ATTACK_MELEE = 11,
  POWER_ATTACK_ABSORB = 12,
  REMOVE_NEGATIVE_EFFECT = 13,
  DOUBLE_MONEY_CHANCE = 14,
  IMPROVED_ATTACK_SPEED = 15,
  SUMMON_DAMAGE = 16,
};

}  // namespace game

#pragma once
// Static rules over attack results and attack types.
#include <cstdint>

#include "types/AttackResult.h"
#include "types/AttackType.h"

namespace game {

struct AttackUtils {
  AttackUtils() = delete;

  // The hit reached its target's health: HIT, CRITICAL_HIT, KILLING_BLOW or BLOCK_BROKEN.
  static bool Hit(AttackResult result) {
    return result == AttackResult::HIT || result == AttackResult::CRITICAL_HIT ||
           result == AttackResult::KILLING_BLOW || result == AttackResult::BLOCK_BROKEN;
  }
  // The blow touched the target: a hit, a block or a parry (not DODGED, NONE or an unknown value).
  static bool HitContact(AttackResult result) {
    return Hit(result) || result == AttackResult::BLOCKED || result == AttackResult::PARRIED;
  }
  // BLOCKED, DODGED, PARRIED and NONE.
  static bool Missed(AttackResult result) {
    return result == AttackResult::BLOCKED || result == AttackResult::DODGED || result == AttackResult::PARRIED ||
           result == AttackResult::NONE;
  }
  // The damage bonus in percent of the energy put into a power attack: twice the energy up to
  // 100, then 100 more than the energy (both give 200 at 100).
  static std::int32_t CalculatePowerAttackBonusPercentage(std::int32_t energyUsed) {
    return energyUsed <= 100 ? 2 * energyUsed : energyUsed + 100;
  }
  // Only the three ranged types; a damage-over-time tick does not count here.
  static bool IsRanged(AttackType attackType) {
    return attackType == AttackType::RANGED_SPELL || attackType == AttackType::RANGED_SPELL_PENETRATION ||
           attackType == AttackType::RANGED_PROJECTILE;
  }
};

}  // namespace game

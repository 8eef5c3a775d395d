#pragma once
// Static rules over attack results and attack types.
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
  // Anything but DODGED and NONE touched the target.
  static bool HitContact(AttackResult result) {
    return result != AttackResult::DODGED && result != AttackResult::NONE;
  }
  // Only the three ranged types; a damage-over-time tick does not count here.
  static bool IsRanged(AttackType attackType) {
    return attackType == AttackType::RANGED_SPELL || attackType == AttackType::RANGED_SPELL_PENETRATION ||
           attackType == AttackType::RANGED_PROJECTILE;
  }
};

}  // namespace game

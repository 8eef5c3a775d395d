// The whirlwind's reach under free movement: whom a spinning hero strikes.
#include "characters/CustomCharacter.h"
#include "foundation/CustomUtils.h"

namespace game {

bool CustomUtils::IsWithinSchemeEightWhirlwindReach(const CustomCharacter* attacker, const CustomCharacter* target) {
  return IsWithinSchemeEightMeleeReach(attacker, target, 0.0f);
}

}  // namespace game

// The free-movement direct melee target test (the charge's capsule tests live with its aim).
#include <algorithm>
#include <cmath>

#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"

namespace game {

bool PlayerController::IsSchemeEightDirectMeleeTargetEligible(const CustomCharacter* target) const {
  const auto* hero = CustomCharacter::HeroOf(character.Get());
  return hero && target && target->isAlive && !target->deathStarted && CustomUtils::IsCharacterAttackable(hero, target) &&
         CustomUtils::IsSchemeEightMeleeTargetInRange(hero, target);
}

}  // namespace game

// The capsule tests of the hero's scheme-eight charge dash. The dash moves the free-movement
// capsule and stops at the first level or character body or enemy ring ahead; water and holes on
// its route come with the charge route and answer "nothing" so far.
#include <algorithm>
#include <cmath>

#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"

namespace game {

bool PlayerController::IsSchemeEightChargePositionClear(engine::CapsuleCollider* capsule) {
  return IsCharacterColliderPoseClear(capsule);
}

bool PlayerController::TryGetSchemeEightChargeHazard(engine::CapsuleCollider* /*capsule*/, engine::Vec3 /*movement*/,
                                                    float& hazardDistance) {
  hazardDistance = 0.0f;
  return false;
}

bool PlayerController::IsSchemeEightDirectMeleeTargetEligible(const CustomCharacter* target) const {
  const auto* hero = dynamic_cast<const PlayerCharacter*>(character.Get());
  return hero && target && target->isAlive && !target->deathStarted && CustomUtils::IsCharacterAttackable(hero, target) &&
         CustomUtils::IsSchemeEightMeleeTargetInRange(hero, target);
}

}  // namespace game

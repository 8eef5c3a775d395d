// Tap targeting: the screen tap, the widened enemy tap, the pointer attack and the hover kind.
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"

namespace game {

// Not resolved yet: every tap meets nothing it can use, so it is a ground tap.
bool PlayerController::ProcessSchemeEightScreenTarget(engine::Vec2, engine::Component*& targeted) {
  targeted = nullptr;
  schemeEightOffscreenTapCandidate = nullptr;
  return false;
}

void PlayerController::QueueSchemeEightPointerAttack(engine::Component*) {}

bool CustomUtils::SetCameraCenteredTargetFromPointer(PlayerCharacter*, engine::Component*) { return false; }

}  // namespace game

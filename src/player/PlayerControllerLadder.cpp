/*
 * Lets a ladder teleport transition begin only for a living hero with no action under way, and
 * notes when the combat ladder message was shown to a hero fighting in the left-free joystick
 * scheme.
 */
#include "characters/CustomCharacter.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCameraTurns.h"

namespace game {

bool PlayerController::BeginLadderTeleportTransition() {
  const CustomCharacter* hero = character.Get();
  if (ladderTeleportTransitionActive || !hero || !hero->isAlive) return false;
  if (hero->movementStarted || hero->turning || hero->teleportRequested || hero->teleportInProgress ||
      hero->attackStarted || hero->rangedAttackStarted || hero->chargeRequested || hero->IsBlockStarted() ||
      hero->IsBlocking())
    return false;
  cameraTurns().ResetSchemeEightStopTracking();
  // MoveForward and StartQueuedTurn refuse to start while this is set.
  ladderTeleportTransitionActive = true;
  return true;
}

void PlayerController::OnSchemeEightCombatLadderMessageShown() {
  const CustomCharacter* hero = character.Get();
  if (hero && hero->inCombat && controls && controls->controlScheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE)
    schemeEightCombatLadderSpent = true;
}

}  // namespace game

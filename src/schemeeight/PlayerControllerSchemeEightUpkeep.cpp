// The hero controller's scheme-eight services that the grid frame and the actions call. Under
// every other scheme they do nothing; their free-movement behaviour comes with scheme eight.
#include "characters/PlayerCharacter.h"
#include "player/PlayerController.h"

namespace game {

namespace {

bool SchemeEight(const PlayerController& controller) {
  const PlayerControls* c = controller.controls.Get();
  return c && c->IsSchemeEight();
}

}  // namespace

void PlayerController::UpdateSchemeEightPostAttackWalkLimit() {
  if (!SchemeEight(*this)) {
    schemeEightAttackWasActive = false;
    schemeEightPostAttackWalkUntil = 0.0f;
  }
}

void PlayerController::UpdateSchemeEightCharacterColliderModes() {}

void PlayerController::RefreshSchemeEightCameraFacingInteractable(bool /*force*/) {}

bool PlayerController::TryGetSchemeEightHeldMovementDirection(engine::Vec3& direction) const {
  direction = {};
  return false;
}

engine::Vec3 PlayerController::GetSchemeEightHeldMovementDirection() const { return {}; }

void PlayerController::UpdateFreeMovementOrientation() {}

void PlayerController::StopFreeMovementAnimationIfActionOwnsPlayer(bool /*actionDone*/) {
  if (!SchemeEight(*this)) freeMovementAnimationActive = false;
}

void PlayerController::OnSchemeEightAttackStarted(bool, engine::Component*, bool) {}

void PlayerController::BeginSchemeEightOffensiveSkillFacing() {}

void PlayerController::BeginSchemeEightDirectMeleeSkillFacing(Skill) {}

void PlayerController::BeginSchemeEightRangedActionFacing() {}

engine::Vec3 PlayerController::GetSchemeEightMeleeCameraDirection() const { return {}; }

}  // namespace game

// The hero controller's scheme-eight upkeep that the frame, the actions, the HUD and the touch
// joysticks call: the facing lifecycles, the post-attack walk limit, the collider modes of the
// hero and the enemies, the camera turning by mouse and stick and the frame's touch upkeep. Under
// every other scheme they do nothing.
#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/LightningHandsAction.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "player/Joystick.h"
#include "schemeeight/SchemeEightState.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameManager.h"
#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"
#include "player/PlayerController.h"
#include "world/AbstractInteractable.h"

namespace game {

namespace {

bool SchemeEight(const PlayerController& controller) {
  const PlayerControls* c = controller.controls.Get();
  return c && c->IsSchemeEight();
}

}  // namespace

void PlayerController::UpdateSchemeEightMeleeFacingLifecycle() {
  const bool s8 = SchemeEight(*this);
  const CustomCharacter* ch = character.Get();
  auto gone = [](const CustomCharacter* c) {
    return !c || !c->isAlive || c->deathStarted || c->interrupted || c->teleportRequested || c->teleportInProgress;
  };
  if (schemeEightDirectMeleeSkillFacing) {
    if (!s8 || gone(ch)) EndSchemeEightDirectMeleeSkillFacing();
    if (!s8 && (schemeEightBasicMeleeFacing || schemeEightMeleeFallbackCaptured)) ClearSchemeEightMeleeFacing();
  }
  const bool free = CustomUtils::IsFreeMovement(player.Get());
  if (schemeEightBasicMeleeFacing) {
    const PlayerControls* c = controls.Get();
    const bool held = ch && (ch->attackStarted || (c && c->IsSchemeEightMeleeAttackInputLatched()));
    if (!free || gone(ch) || !held) ClearSchemeEightMeleeFacing();
  }
  if (!free && schemeEightMeleeFallbackCaptured) ClearSchemeEightMeleeFacing();
}

void PlayerController::UpdateSchemeEightHeldActionFacingLifecycle() {
  const CustomCharacter* ch = character.Get();
  if (!SchemeEight(*this) || !ch || !ch->isAlive || ch->deathStarted || ch->interrupted || ch->teleportRequested ||
      ch->teleportInProgress) {
    ClearSchemeEightSteering();
    ClearSchemeEightLightningHandsFacing();
    return;
  }
  if (!ch->blockStarted) ClearSchemeEightSteering();
  if (schemeEightLightningHandsFacing) {
    const auto* action = dynamic_cast<const LightningHandsAction*>(schemeEightLightningHandsAction.Get());
    if (!action || !action->IsSchemeEightFacingActive()) ClearSchemeEightLightningHandsFacing();
  }
}

bool PlayerController::IsSchemeEightMeleeTargetSelectionFrozen() const {
  const CustomCharacter* ch = character.Get();
  return SchemeEight(*this) && schemeEightMeleeFallbackCaptured &&
         ((schemeEightBasicMeleeFacing && ch && ch->attackStarted) || schemeEightDirectMeleeSkillFacing);
}

bool PlayerController::IsDirectMeleeSkillRequested(const engine::Component* button, Skill skill, bool requested,
                                                   InputEntryType entry) const {
  if (!button) return false;
  if (skill != Skill::WARDEN__CRUSHING_BLOW && skill != Skill::WARDEN__SHIELD_BASH && skill != Skill::WARDEN__ASSAULT)
    return false;
  const PlayerControls* c = controls.Get();
  return requested || (c && c->IsAttackQueued(entry));
}

void PlayerController::UpdateSchemeEightPostAttackWalkLimit() {
  const CustomCharacter* ch = character.Get();
  const AbstractInteractable* blocking = schemeEightMovementBlockingInteraction.Get();
  if (SchemeEight(*this) && ch && ch->isAlive && schemeEightInteractionStartFrame != engine::Time::frameCount() &&
      !(blocking && blocking->isActiveAndEnabled() && blocking->interactionInProgress)) {
    // A ranged attack just ended: walk, without running, for a second.
    if (!ch->rangedAttackStarted && schemeEightAttackWasActive)
      schemeEightPostAttackWalkUntil = engine::Time::time() + SchemeEightPostAttackWalkDuration;
    schemeEightAttackWasActive = ch->rangedAttackStarted;
    return;
  }
  schemeEightAttackWasActive = false;
  schemeEightPostAttackWalkUntil = 0.0f;
}

void PlayerController::UpdateSchemeEightCharacterColliderModes() {
  const PlayerCharacter* hero = player.Get();
  const CustomCharacter* ch = character.Get();
  if (!hero || !ch || !controls) return;
  SchemeEightState& s = schemeEightState();
  const bool on = SchemeEight(*this) && ch->isAlive;
  bool failed = !TrySetSchemeEightCharacterColliderMode(on);
  if (CharacterManager::IsInstanceSet()) {
    if (!on && !s.schemeEightCharacterColliderModeWasActive) return;
    for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
      EnemyCharacter* enemy = ref.Get();
      CustomController* ctl = enemy ? enemy->controller.Get() : nullptr;
      if (!ctl) continue;
      if (enemy->isAlive) {
        if (!ctl->TrySetSchemeEightCharacterColliderMode(on && ShouldUseSchemeEightEnemyCapsule(enemy))) failed = true;
      } else {
        ctl->DisableCharacterColliders();
      }
    }
  }
  s.schemeEightCharacterColliderModeWasActive = failed || on;
}

void PlayerController::UpdateSchemeEightCameraRotation() {
  PlayerCharacter* hero = player.Get();
  engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  PlayerControls* c = controls.Get();
  if (!SchemeEight(*this) || !rig || !c) return;
  auto turnRig = [&](float degrees) {
    CancelSchemeEightQuickTurn(true);
    rig->transform().SetRotation(engine::Quat::AngleAxis(degrees, engine::Vec3::up()) * rig->transform().rotation());
    if (!CustomConstants::SCHEME_EIGHT_ROTATION_SKIPS_TILE_REFRESH) hero->tileRefreshRequired = true;
  };
  if (const float degrees = GetSchemeEightMouseLookDegrees(); degrees != 0.0f) turnRig(degrees);
  float zone = 0.0f;
  if (const Joystick* turnZone = c->turnZoneJoystick.Get();
      turnZone && turnZone->isActiveAndEnabled() && !HasPendingTurnZoneTap())
    zone = turnZone->Horizontal();
  float axis = c->GetAxis("Turn Horizontal");
  // A quick turn started by key keeps the stick from fighting it; the turn driver clears the
  // latch when it ends, until then it clears once the stick is back.
  SchemeEightState& s = schemeEightState();
  if (s.schemeEightQuickTurnStickLatch) {
    if (std::fabs(axis) > 0.1f) axis = 0.0f;
    else s.schemeEightQuickTurnStickLatch = false;
  }
  const float turn = std::clamp(zone + axis, -1.0f, 1.0f);
  if (std::fabs(turn) <= 0.1f) return;
  // The camera sensitivity setting comes with the camera settings window; until then it is 1.
  turnRig(turn * 240.0f * engine::Time::deltaTime());
}

// The release of a tap's touch, the "Quick Turn" key, the camera turns and the hold promotion.
void PlayerController::UpdateTargetTouches() {
  PlayerControls* c = controls.Get();
  if (!c) return;
  const CustomCharacter* hero = character.Get();
  const bool focused = engine::Application::isFocused() || AutoTestVirtualActions::IsEnabled();
  if (GameManager::IsGamePaused() || !c->IsSchemeEight() || !focused || !hero || !hero->isAlive) {
    CancelAllTargetTouches();
    return;
  }
  ReleaseSchemeEightTapTouchIfDue();
  UpdateSchemeEightQuickTurnKey();
  UpdateSchemeEightCameraTurns();
  PromoteSchemeEightHeldTouch();
}

}  // namespace game

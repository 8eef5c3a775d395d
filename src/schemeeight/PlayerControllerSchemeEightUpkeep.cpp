// The hero controller's scheme-eight services that the grid frame, the actions, the HUD and the
// touch joysticks call. Under every other scheme they do nothing (refuse no interaction, record no
// touch); their free-movement behaviour comes with scheme eight.
#include <algorithm>

#include "characters/PlayerCharacter.h"
#include "engine/ui/EventSystem.h"
#include "player/PlayerController.h"
#include "world/AbstractInteractable.h"

namespace game {

namespace {

// How far, horizontally, a free-moving hero may stand from an object's interaction point to use it.
constexpr float kSchemeEightInteractionReach = 2.5f;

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

// ---- Interaction and touch targeting ----

AbstractInteractable* PlayerController::GetInteractionTarget() const {
  const CustomCharacter* hero = character.Get();
  auto* candidate = hero ? dynamic_cast<AbstractInteractable*>(hero->facingInteractable.Get()) : nullptr;
  if (!candidate || !SchemeEight(*this)) return candidate;
  if (!CanOfferInteraction(candidate) || !candidate->enabled() || !candidate->sceneObject().activeInHierarchy())
    return nullptr;
  engine::Vec3 apart = candidate->InteractionPosition() - hero->transform().position();
  apart.y = 0.0f;
  return apart.x * apart.x + apart.z * apart.z <= kSchemeEightInteractionReach * kSchemeEightInteractionReach
             ? candidate
             : nullptr;
}

bool PlayerController::CanShowSchemeEightInteractionPrompt() const {
  const CustomCharacter* hero = character.Get();
  return hero && hero->isAlive && hero->spawned && !IsSchemeEightInteractionMovementBlocked();
}

bool PlayerController::PrepareSchemeEightInteraction(CustomInteractable* target) {
  if (!target) return false;
  if (!SchemeEight(*this)) return true;
  // The interaction starts this frame; the free-moving hero does not walk on into the object.
  schemeEightInteractionStartFrame = engine::Time::frameCount();
  return true;
}

void PlayerController::FaceCharacterTowardsInteractable(CustomInteractable* target) {
  CustomCharacter* hero = character.Get();
  auto* object = dynamic_cast<AbstractInteractable*>(target);
  if (!hero || !object || !SchemeEight(*this)) return;
  engine::Vec3 towards = object->InteractionPosition() - hero->transform().position();
  towards.y = 0.0f;
  if (towards.x * towards.x + towards.z * towards.z < 1e-6f) return;
  hero->transform().SetRotation(engine::Quat::LookRotation(towards));
}

void PlayerController::BeginTargetTouch(engine::ui::PointerEventData* event, bool fromTurnZone) {
  if (!event || !SchemeEight(*this)) return;
  CancelTargetTouch(event->pointerId);
  schemeEightTargetTouches.push_back(
      {.pointerId = event->pointerId, .fromTurnZone = fromTurnZone, .pressPosition = event->position,
       .position = event->position});
}

void PlayerController::MoveTargetTouch(engine::ui::PointerEventData* event) {
  if (!event) return;
  for (SchemeEightTargetTouch& touch : schemeEightTargetTouches)
    if (touch.pointerId == event->pointerId) touch.position = event->position;
}

void PlayerController::EndTargetTouch(engine::ui::PointerEventData* event) {
  if (event) CancelTargetTouch(event->pointerId);
}

void PlayerController::CancelTargetTouch(int pointerId) {
  std::erase_if(schemeEightTargetTouches, [pointerId](const SchemeEightTargetTouch& t) { return t.pointerId == pointerId; });
}

}  // namespace game

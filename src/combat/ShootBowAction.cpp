/*
 * Fills in the bow's own steps of the shared ranged attack and flies its arrows. Each draw clears
 * projectileLaunched, and a release that finds a projectile component sets it; the end of the shot
 * and disabling read it to settle an attack that sent nothing off. ShootArrow copies the arrow in
 * the hand, gives the copy a body, a tilt and a push, and then hands body and launch point to the
 * projectile. The model and zoom shifts are left out under free movement.
 */
#include "combat/ShootBowAction.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "combat/ArrowProjectile.h"
#include "combat/WardenCharacter.h"
#include "engine/Engine.h"
#include "engine/render/TrailRenderer.h"
#include "engine/services/Random.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "stats/Energy.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"
#include "world/ProtectCameraFromWallClip.h"

namespace game {

namespace {
// Degrees made positive, as the engine reports a rotation.
float Positive(float degrees) { return degrees < 0.0f ? degrees + 360.0f : degrees; }
}  // namespace

// False tells the caller that the name is none of the bow's three own events.
bool ShootBowAction::OnOwnAnimationEvent(const std::string& name) {
  if (name == "StartShootArrow") StartShootArrow();
  else if (name == "EndShootArrow") EndShootArrow();
  else if (name == "EndPutBowDown") EndPutBowDown();
  else return false;
  return true;
}

void ShootBowAction::OnDisable() {
  CancelLightningBurst(true);
  autoTargetRotationRoutineStarted = false;
  ResolveUnlaunchedStanceBonus();
  ShootRangedAction::OnDisable();
}

void ShootBowAction::OnDrawStart() {
  // A finished burst's beam may go on showing during the new draw; the next lightning release or
  // disabling clears it.
  CancelLightningBurst(false);
  projectileLaunched = false;
}

// Time the target has already been touched counts toward the hold. A touch longer than kHoldDelay
// gives zero, not a negative wait.
float ShootBowAction::FirstHoldWait() const {
  const PlayerController* controller = HeroController();
  return std::max(0.0f, kHoldDelay - (controller ? controller->SchemeEightTargetTouchDuration() : 0.0f));
}

// The whole-number division drops the rest: a maximum of 150 below the limit drains 7 a step, and
// one under 20 drains 0.
std::int32_t ShootBowAction::DrainStep(const Energy& energy) const {
  return std::min(energy.MaxEnergy(), Energy::POWER_ATTACK_ENERGY_LIMIT) / 20;
}

// The goal is relative to the model's current x, and ShiftModelBack adds the same amount again.
// From x 0 with a shift of 1 the model goes to -1 and, once there, back to 0.
void ShootBowAction::ShiftModelAtDraw() {
  if (FreeMovement() || !characterModel) return;
  const float x = characterModel->transform().localPosition().x;
  platform::Scheduler::RunBound(MoveModelRoutine(characterModel, x - moveModelToCenter, kDrawShiftSeconds),
                                sceneObject());
}

void ShootBowAction::ZoomAtDraw(float distance) {
  if (FreeMovement()) return;
  platform::Scheduler::RunBound(ZoomCameraRoutine(distance, zoomMoveCamera, kDrawShiftSeconds), sceneObject());
}

void ShootBowAction::ShiftModelBack() {
  // Not bound: the model goes back even when the bow goes first.
  if (FreeMovement() || !characterModel) return;
  const float x = characterModel->transform().localPosition().x;
  platform::Scheduler::Run(MoveModelRoutine(characterModel, x + moveModelToCenter, kPutDownSeconds));
}

bool ShootBowAction::ResetsZoomAtPutDown() const { return !FreeMovement(); }

void ShootBowAction::HideInHand(engine::SceneObject* object) const {
  if (object) object->SetActive(false);
}

void ShootBowAction::ResolveUnlaunchedStanceBonus() {
  if (projectileLaunched) return;
  if (PlayerCharacter* hero = player.Get()) hero->ResolvePreparedAttack(attack.get());
}

void ShootBowAction::EndShootArrow() {
  ResolveUnlaunchedStanceBonus();
  HideAllArrows();
}

void ShootBowAction::StartPutBowDown() { StartPutDown(); }

void ShootBowAction::EndPutBowDown() {
  if (PlayerCharacter* hero = player.Get()) hero->rangedAttackStarted = false;
  if (CustomConstants::BOW_CHARGED_SET_AT_DRAW_START)
    if (PlayerController* controller = HeroController()) controller->ClearBowCharged();
}

engine::SceneObject* ShootBowAction::ShootArrow(engine::SceneObject* arrowInHand, std::int32_t damageBonus,
                                                AttackDamageType attackDamageType,
                                                std::optional<engine::Vec3> untargetedAim) {
  if (!arrowInHand) return nullptr;
  PlayerCharacter* hero = player.Get();
  engine::SceneObject& copy = engine::Runtime::Current().Instantiate(*arrowInHand, &arrowInHand->transform());
  copy.SetActive(true);
  // The copy is made under the arrow in the hand, so it must be detached, keeping its world
  // placement, before HideInHand switches that arrow off; otherwise it would go inactive with its
  // parent.
  copy.transform().SetParent(nullptr, true);
  ArrowProjectile* projectile = ArmCopy<ArrowProjectile>(copy, damageBonus, attackDamageType);
  if (projectile) projectileLaunched = true;
  const bool free = FreeMovement();
  // Level flight needs both switches, free movement and a projectile component. It replaces the
  // upward push, while the pitch tilt below depends on the level switch and free movement alone.
  const bool levelFlight = CustomConstants::SCHEME_EIGHT_SHOT_LEVEL_FLIGHT &&
                           CustomConstants::SCHEME_EIGHT_SHOT_RANGE_FALLOFF && free && projectile;
  engine::Rigidbody& body = AddFlightBody(copy, !levelFlight);
  if (auto* trail = copy.GetComponentInChildren<engine::TrailRenderer>(true)) {
    trail->SetEnabled(true);
    const CustomWeapon* bow = hero && hero->equipment ? hero->equipment->GetRangedWeapon() : nullptr;
    if (bow) trail->color = GuiManager::GetTrailColor(bow);
  }
  const engine::Vec3 angles = arrowInHand->transform().eulerAngles();
  // A pitch of -10 becomes 350, and a tilt of 3 then makes it 353. The tilt turns the arrow's
  // body; the force below follows ShotDirection instead.
  engine::Vec3 euler{Positive(angles.x), Positive(angles.y), Positive(angles.z)};
  if (!(CustomConstants::SCHEME_EIGHT_SHOT_LEVEL_FLIGHT && free))
    euler.x += static_cast<float>(engine::Random::Range(0, 5));
  euler.z += static_cast<float>(engine::Random::Range(0, 5));
  copy.transform().SetEulerAngles(euler);
  HideInHand(arrowInHand);
  EnableBoxCollider(&copy);
  const engine::Vec3 at = copy.transform().position();
  const engine::Vec3 heroAt = hero ? hero->transform().position() : at;
  // The launch point takes the hero's x and z and the arrow's height: a hero at (2, 0, 3) with the
  // arrow at (2.4, 1.3, 3.5) gives (2, 1.3, 3). Without a hero it is the arrow's own position.
  const engine::Vec3 launchOrigin{heroAt.x, at.y, heroAt.z};
  const engine::Vec3 direction = ShotDirection(untargetedAim);
  body.AddForce(direction * static_cast<float>(ARROW_SPEED));
  if (!levelFlight) body.AddForce(transform().up() * static_cast<float>(arrowUpPush));
  // A copy without the component still flies, but projectileLaunched stays as it was, so
  // EndShootArrow can still settle the attack.
  if (!projectile) return &copy;
  projectile->rigidbodyScript = &body;
  // The reset comes before the level flag and the launch origin, so that both are written onto
  // fresh runtime state.
  projectile->ResetProjectileRuntimeState();
  if (levelFlight) projectile->SetLevelFlight();
  projectile->SetLaunchOrigin(launchOrigin);
  projectile->InitializeThinWallFlight(&body);
  // Tested after the thin-wall setup, so falloff is given just to a flight that is still running
  // then.
  if (CustomConstants::SCHEME_EIGHT_SHOT_RANGE_FALLOFF && free && !projectile->IsFlightFinished())
    projectile->ConfigureRangeFalloff(launchOrigin, heroAt.y, schemeEightReliableRange);
  return &copy;
}

}  // namespace game

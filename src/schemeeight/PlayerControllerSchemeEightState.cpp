// The hero controller's scheme-eight gates and memories: manual camera use and the camera-aim
// window, the motion snapshot enemies read, the enemies the hero fights, its own actions and its
// rotation under the camera rig. Every gate answers false, none or zero when what it needs is
// missing; nothing here logs.
#include <algorithm>
#include <cmath>

#include "characters/PlayerCharacter.h"
#include "combat/ShootBowAction.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCharge.h"
#include "schemeeight/SchemeEightFacing.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightState.h"
#include "session/GameData.h"
#include "types/CustomConstants.h"
#include "world/AbstractInteractable.h"

namespace game {

PlayerController::StateHolder::StateHolder() : state_(std::make_unique<SchemeEightState>()) {}
PlayerController::StateHolder::~StateHolder() = default;
PlayerController::StateHolder::StateHolder(const StateHolder&) : state_(std::make_unique<SchemeEightState>()) {}
PlayerController::StateHolder& PlayerController::StateHolder::operator=(const StateHolder&) {
  state_ = std::make_unique<SchemeEightState>();
  return *this;
}

namespace {

float Now() { return engine::Time::time(); }

}  // namespace

bool PlayerController::IsSchemeEightActive() const {
  const PlayerControls* c = controls.Get();
  return c && c->IsSchemeEight();
}

// ---- Skill and action flags ----

bool PlayerController::IsSchemeEightThrowSkillActive() const {
  const CustomCharacter* ch = character.Get();
  return ch && ch->attackStarted && ch->usedAttack && IsSchemeEightThrownSkill(ch->usedAttack->skill);
}

bool PlayerController::IsSchemeEightSkillActive() const {
  if (facing().schemeEightOffensiveSkillFacing || schemeEightDirectMeleeSkillFacing || schemeEightShockwaveFacing ||
      schemeEightLightningHandsFacing || IsSchemeEightSkillTargeting || IsSchemeEightThrowSkillActive() ||
      schemeEightChargePrepared || schemeEightChargeActive)
    return true;
  const CustomCharacter* ch = character.Get();
  if (!ch || !(ch->attackStarted || ch->rangedAttackStarted) || !ch->usedAttack) return false;
  const Skill s = ch->usedAttack->skill;
  return s != Skill::HEALING_POTION_INSTANT && s != Skill::BASIC_ATTACK;
}

bool PlayerController::IsSchemeEightIgnoringFoughtEnemy() const {
  const CustomCharacter* ch = character.Get();
  return ch && (ch->attackStarted || ch->rangedAttackStarted) && ch->usedAttack &&
         ch->usedAttack->skill == Skill::MAGE__CORPSE_EXPLOSION;
}

bool PlayerController::IsSchemeEightChargeInProgress() const {
  return schemeEightChargeActive ||
         (schemeEightChargePrepared &&
          Now() - charge().schemeEightChargePreparedTime < SchemeEightCharge::SchemeEightChargeWindUpAwarenessSeconds);
}

bool PlayerController::HasFreeMovementExternalActionState() const {
  const CustomCharacter* ch = character.Get();
  return !ch || !ch->isAlive || ch->movementStarted || ch->attackStarted || ch->rangedAttackStarted ||
         ch->blockStarted || ch->teleportRequested || ch->teleportInProgress;
}

// ---- Motion snapshot ----

PlayerController::SchemeEightMotionSnapshot PlayerController::SchemeEightMotion() const {
  const CustomCharacter* ch = character.Get();
  const bool readable = isActiveAndEnabled() && IsSchemeEightActive() && ch && ch->isAlive && !ch->rooted &&
                        !ch->stunned && !ch->frozen && !ch->idleNeeded && !ladderTeleportTransitionActive &&
                        !ch->teleportRequested && !ch->teleportInProgress &&
                        (IsSchemeEightWhirlwindGlide() || !HasFreeMovementExternalActionState());
  const int age = engine::Time::frameCount() - schemeEightMotion.Frame;
  if (!readable || age < 0 || age >= 2) return {};
  return schemeEightMotion;
}

// ---- Ladder transition and stop tracking ----

void PlayerController::ResetSchemeEightStopTracking() {
  SchemeEightState& s = schemeEightState();
  CancelSchemeEightStopTurn();
  s.schemeEightPendingNewTargetEnemy = nullptr;
  s.schemeEightLostEnemy = nullptr;
  s.schemeEightLastMarkedEnemy = nullptr;
  s.schemeEightTargetLost = false;
  s.schemeEightPendingCombatStopTime = -1.0f;
  CancelSchemeEightCombatEntryTurn();
  s.schemeEightWalkMoved = false;
  s.schemeEightPreviousMovementHeld = false;
  s.schemeEightMoveStartTime = -1.0f;
}

// ---- Manual camera and camera aim ----

void PlayerController::CancelSchemeEightQuickTurn(bool aims) {
  SchemeEightState& s = schemeEightState();
  s.quickTurn.Cancel();
  CancelSchemeEightStopTurn();
  s.schemeEightPendingNewTargetEnemy = nullptr;
  s.schemeEightPendingCombatStopTime = -1.0f;
  CancelSchemeEightCombatEntryTurn();
  s.schemeEightManualCameraFrame = engine::Time::frameCount();
  s.schemeEightLastManualCameraTime = Now();
  if (!aims) return;
  if (CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING) {
    s.schemeEightCameraAimUntil =
        IsSchemeEightMovementHeld() ? -100.0f : Now() + CustomConstants::SCHEME_EIGHT_TARGET_CAMERA_AIM_SECONDS;
  } else if (PlayerControls* c = controls.Get()) {
    c->ClearSchemeEightFocusLock();
  }
}

void PlayerController::CancelSchemeEightStopTurn() {
  SchemeEightState& s = schemeEightState();
  s.schemeEightPendingStopTime = -1.0f;
  s.schemeEightStopAfterFinalKill = false;
  if (s.schemeEightStopRecenterActive && s.quickTurn.IsAutomaticTurning()) s.quickTurn.Cancel();
  s.schemeEightStopRecenterActive = false;
}

void PlayerController::CancelSchemeEightCombatEntryTurn() {
  SchemeEightState& s = schemeEightState();
  s.schemeEightPendingCombatEntryEnemy = nullptr;
  if (IsSchemeEightCombatEntryTurning()) s.quickTurn.Cancel();
  s.schemeEightCombatEntryTurnActive = false;
}

bool PlayerController::IsSchemeEightMovementHeld() const {
  const PlayerControls* c = controls.Get();
  if (!c) return false;
  const engine::Vec2 a = c->GetFreeMovementAxes();
  return a.x * a.x + a.y * a.y > std::numeric_limits<float>::denorm_min();
}

void PlayerController::EndSchemeEightCameraAim() { schemeEightState().schemeEightCameraAimUntil = -100.0f; }

bool PlayerController::IsSchemeEightCameraAimActive() {
  SchemeEightState& s = schemeEightState();
  if (!CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING || Now() >= s.schemeEightCameraAimUntil) return false;
  if (IsSchemeEightMovementHeld()) {
    s.schemeEightCameraAimUntil = -100.0f;
    return false;
  }
  return true;
}

bool PlayerController::IsSchemeEightCameraTurnedByHand() const {
  const SchemeEightState& s = schemeEightState();
  return s.schemeEightCameraZoneHeld || Now() - s.schemeEightLastManualCameraTime <
                                            CustomConstants::SCHEME_EIGHT_MANUAL_CAMERA_TURN_ACTIVE_SECONDS;
}

void PlayerController::SetSchemeEightCameraZoneHeld(bool held) {
  schemeEightState().schemeEightCameraZoneHeld = held;
  if (held) CancelSchemeEightStopTurn();
}

bool PlayerController::ShouldSchemeEightAttackLockWhileAiming(bool flag, bool unified, bool cameraAim,
                                                              engine::Vec3 viewport) {
  if (unified && cameraAim && flag) return viewport.z > 0.0f && std::fabs(viewport.x - 0.5f) <= 0.15f;
  return !(unified && !cameraAim);
}

// ---- Run direction and speed ----

bool PlayerController::TryGetSchemeEightRunDirection(engine::Vec3& direction) const {
  const SchemeEightState& s = schemeEightState();
  direction = s.schemeEightRunDirection;
  return Now() - s.schemeEightRunDirectionTime < SchemeEightFreeMovement::SchemeEightRunDirectionFreshSeconds &&
         direction.SqrMagnitude() > 0.0f;
}

float PlayerController::FreeMovementFastRunScale() {
  return GameData::IsInstanceSet() && GameData::Instance().fastRun ? 3.0f : 1.0f;
}

// ---- Lightning-arrow burst ----

bool PlayerController::IsSchemeEightLightningArrowActive() const {
  const auto* bow = dynamic_cast<const ShootBowAction*>(schemeEightLightningArrowOwner.Get());
  return bow && bow->IsSchemeEightLightningBurstActive();
}

void PlayerController::BeginSchemeEightLightningArrowBurst(engine::Component* owner, engine::Vec3 direction,
                                                           bool lockFacing, bool suppressAutoTurn) {
  schemeEightLightningArrowOwner = owner;
  direction.y = 0.0f;
  schemeEightLightningArrowDirection = direction;
  schemeEightLightningArrowLocksFacing = lockFacing;
  schemeEightLightningArrowSuppressesAutoTurn = suppressAutoTurn;
  if (suppressAutoTurn && quickTurn().IsAutomaticTurning()) quickTurn().Cancel();
}

// ---- Own actions and hero rotation ----

void PlayerController::OnSchemeEightPlayerAction() {
  SchemeEightState& s = schemeEightState();
  s.schemeEightLastActionTime = Now();
  CancelSchemeEightStopTurn();
  s.schemeEightPendingCombatStopTime = -1.0f;
  if (CustomConstants::SCHEME_EIGHT_STOP_TURN_ENDS_ON_ATTACK && s.schemeEightRunFollowActive) {
    const PlayerControls* c = controls.Get();
    s.quickTurn.SoftRelease(c ? c->GetFreeMovementAxes() : engine::Vec2{},
                            CustomConstants::SCHEME_EIGHT_AUTO_TURN_RELEASE_DECEL);
  }
  s.schemeEightRunFollowActive = false;
}

void PlayerController::ApplySchemeEightPlayerRotation(engine::Quat rotation, float maxDegreesDelta) {
  PlayerCharacter* hero = player.Get();
  engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  if (!hero || !rig) return;
  const engine::Vec3 rigPosition = rig->transform().position();
  const engine::Quat rigRotation = rig->transform().rotation();
  const engine::Quat c = hero->transform().rotation();
  const float a = std::min(std::fabs(engine::Quat::Dot(c, rotation)), 1.0f);
  engine::Quat next = c;
  if (a > 0.999999f) {
    next = rotation;
  } else {
    const float angle = 2.0f * std::acos(a) * engine::Mathf::Rad2Deg;
    if (angle != 0.0f) next = engine::Quat::Slerp(c, rotation, std::min(1.0f, maxDegreesDelta / angle));
  }
  hero->transform().SetRotation(next);
  rig->transform().SetPositionAndRotation(rigPosition, rigRotation);
}

void PlayerController::UpdateFreeMovementOrientation() {
  CustomCharacter* ch = character.Get();
  if (!ch) return;
  const bool s8 = IsSchemeEightActive();
  const float yaw = ch->transform().eulerAngles().y;
  const Orientation o =
      s8 ? GetClosestFreeMovementOrientation(yaw) : OrientationMethods::GetOrientationByRotationDegree(yaw);
  if (o != ch->orientation) {
    ch->orientation = o;
    ch->targetOrientation = o;
  } else {
    if (!s8 || ch->targetOrientation == o) return;
    ch->targetOrientation = o;
  }
  if (DataModel::IsInstanceSet() && ch->lastCellPosition) ch->SetFacingObjects();
}

// ---- View camera and interaction lock ----

engine::Camera* PlayerController::GetPlayerViewCamera() {
  PlayerCharacter* hero = player.Get();
  engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  if (!rig) return nullptr;
  engine::Camera* cached = cachedPlayerViewCamera.Get();
  if (cachedPlayerViewCameraFrame == engine::Time::frameCount() && cached && cached->isActiveAndEnabled() &&
      cached->transform().IsChildOf(rig->transform()))
    return cached;
  engine::Camera* found = rig->GetComponentInChildren<engine::Camera>(true);
  cachedPlayerViewCamera = found;
  cachedPlayerViewCameraFrame = engine::Time::frameCount();
  return found;
}

bool PlayerController::IsSchemeEightInteractionMovementBlocked() {
  if (IsSchemeEightActive()) {
    if (schemeEightInteractionStartFrame == engine::Time::frameCount()) return true;
    const AbstractInteractable* blocking = schemeEightMovementBlockingInteraction.Get();
    if (blocking && blocking->isActiveAndEnabled() && blocking->interactionInProgress) return true;
  }
  schemeEightMovementBlockingInteraction = nullptr;
  schemeEightInteractionStartFrame = -1;
  return false;
}

}  // namespace game

// What the hero controller keeps of scheme eight itself: the holder of its scheme-eight state, the
// scheme test, the motion snapshot enemies read, the lightning-arrow burst, the hero's rotation
// under the camera rig, its grid orientation and the view camera. The collaborators hold the rest.
// Every gate answers false, none or zero when what it needs is missing; nothing here logs.
#include <algorithm>
#include <cmath>

#include "characters/PlayerCharacter.h"
#include "combat/ShootBowAction.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightState.h"

namespace game {

SchemeEightStateHolder::SchemeEightStateHolder() : state_(std::make_unique<SchemeEightState>()) {}
SchemeEightStateHolder::~SchemeEightStateHolder() = default;
SchemeEightStateHolder::SchemeEightStateHolder(const SchemeEightStateHolder&)
    : state_(std::make_unique<SchemeEightState>()) {}
SchemeEightStateHolder& SchemeEightStateHolder::operator=(const SchemeEightStateHolder&) {
  state_ = std::make_unique<SchemeEightState>();
  return *this;
}

bool PlayerController::IsSchemeEightActive() const {
  const PlayerControls* c = controls.Get();
  return c && c->IsSchemeEight();
}

// ---- Motion snapshot ----

PlayerController::SchemeEightMotionSnapshot PlayerController::SchemeEightMotion() const {
  const CustomCharacter* ch = character.Get();
  const bool readable = isActiveAndEnabled() && IsSchemeEightActive() && ch && ch->isAlive && !ch->rooted &&
                        !ch->stunned && !ch->frozen && !ch->idleNeeded && !ladderTeleportTransitionActive &&
                        !ch->teleportRequested && !ch->teleportInProgress &&
                        (IsSchemeEightWhirlwindGlide() || !freeMovement().HasFreeMovementExternalActionState());
  const int age = engine::Time::frameCount() - schemeEightMotion.Frame;
  if (!readable || age < 0 || age >= 2) return {};
  return schemeEightMotion;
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

// ---- View camera ----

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

}  // namespace game

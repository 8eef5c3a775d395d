// What the hero controller keeps of scheme eight itself: the holder of its scheme-eight state, the
// scheme test, the motion snapshot enemies read and the view camera; the collaborators hold the
// rest. Every gate answers false, none or zero when what it needs is missing; nothing here logs.
#include <memory>

#include "characters/PlayerCharacter.h"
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

// The lever that operates a linked interactable, and the teleporter volume.
#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "world/AbstractInteractable.h"
#include "world/InteractableDrawHint.h"

namespace game {

// ---- Lever ----

void ActivatorInteractable::Init() {
  // A tile's copy links its own door, a part of the tile beside the lever.
  if (engine::Transform* tile = transform().parent()) CustomUtils::TakeOwnPart(tile->sceneObject(), linkedInteractable);
  AbstractInteractable::Init();
  if (auto* door = dynamic_cast<DoorInteractable*>(linkedInteractable.Get())) door->externallyOperated = true;
}

void ActivatorInteractable::Interact() {
  StartActivationOrDeactivation([this] {
    // Before anything moves, the lever takes the open doorway so nobody walks in while the door
    // closes; the door takes its cell back once it has closed.
    if (auto* door = dynamic_cast<DoorInteractable*>(linkedInteractable.Get()); door && door->cell)
      if (DataModel* grid = DataModel::InstanceIfSet(); grid && !door->cell->IsOccupied())
        grid->SetCellOccupied(door->cell, this);
  });
}

void ActivatorInteractable::ActivationFinished() {
  // Without a linked object the lever never counts as switched.
  if (!linkedInteractable) return;
  platform::Scheduler::RunBound(SwitchLinked(true), sceneObject());
}

void ActivatorInteractable::DeactivationFinished() {
  if (!linkedInteractable) return;
  platform::Scheduler::RunBound(SwitchLinked(false), sceneObject());
}

engine::Routine ActivatorInteractable::SwitchLinked(bool on) {
  const engine::Ref<AbstractInteractable> linked = linkedInteractable;
  if (auto* lockable = dynamic_cast<LockableInteractable*>(linked.Get())) lockable->locked = false;
  // A moving door, or an open one that may not close now, is waited for.
  if (auto* door = dynamic_cast<DoorInteractable*>(linked.Get()))
    while (linked && !door->IsInteractable()) co_await platform::Scheduler::WaitForSeconds(LINK_POLL_SECONDS);
  if (!linked) co_return;
  on ? linked->Activate() : linked->Deactivate();
  while (linked && linked->interactionInProgress) co_await platform::Scheduler::WaitForSeconds(LINK_POLL_SECONDS);
  on ? AbstractInteractable::ActivationFinished() : AbstractInteractable::DeactivationFinished();
}

// ---- Teleporter ----

void Teleporter::Init() {
  if (initialized) return;
  CustomUtils::TakeOwnPart(sceneObject(), destinationTransform);
  AddLevelObjectDrawHint(sceneObject());
  if (const engine::Transform* destination = destinationTransform.Get()) destinationPosition = destination->position();
  initialized = true;
}

void Teleporter::OnTriggerStay(engine::Component& other) {
  const auto* collider = dynamic_cast<const engine::Collider*>(&other);
  auto* hero = CustomCharacter::HeroOf(collider ? CustomUtils::GetCharacter(collider) : nullptr);
  if (!hero) return;
  const PlayerController* controller = hero->Controller();
  if (hero->teleportRequested || hero->teleportInProgress ||
      (controller && controller->ladderTeleportTransitionActive))
    return;
  if (!destinationTransform) return;
  hero->teleportDestination = destinationTransform;
  hero->teleportRequested = true;
  hero->resetCombatAfterTeleport = true;
}

}  // namespace game

// Interruptible steps and teleports of the base controller.
#include <string>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/CustomStateMachine.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "foundation/VectorUtils.h"
#include "items/CustomLootTypeGenerator.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "ui/screens/GuiManager.h"

namespace game {

namespace {

// An empty string counts as blank too, because the search finds nothing.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

// The key a character carries, NONE for none (an enemy keeps its own).
CustomItemType CarriedKey(const CustomCharacter* c) {
  if (const auto* enemy = CustomCharacter::EnemyOf(c)) return enemy->dropKeyType;
  return c ? c->dropKeyType : CustomItemType::NONE;
}

}  // namespace

// ---- Interruptible steps ----

std::string CustomController::InterruptibleMovementRoutineTag() const {
  // The instance id keeps the tag unique to this controller, so killing it stops no other
  // character's step. Starting and interrupting must both take the tag from here.
  return "InterruptibleMovement_" + std::to_string(GetInstanceID());
}

// Marks the step as interruptible and runs it under this controller's tag.
// TryGetMovementInterruptionCell refuses while the flag is down, so a step started any other way
// cannot be cut short.
engine::RoutineHandle CustomController::StartInterruptibleMovement(engine::Routine routine) {
  interruptibleMovementActive = true;
  return platform::Scheduler::RunBound(std::move(routine), sceneObject(), platform::Segment::Update,
                                       InterruptibleMovementRoutineTag());
}

bool CustomController::IsAvailableMovementInterruptionCell(const Cell* cell) const {
  DataModel* grid = DataModel::InstanceIfSet();
  if (!grid || !cell || !cell->walkable || cell->blocked) return false;
  // The grid must still return this same cell for its position; a cell object the grid no longer
  // uses is rejected.
  if (grid->GetCellAtPosition(cell->GetPos()) != cell) return false;
  // A cell held by this character itself is still available, which is the usual case in the middle
  // of a step.
  return !cell->IsOccupiedByAnotherEntity(character.Get());
}

// Finds where a walking character can be set down at once. Only a plain step qualifies: turning,
// teleporting, charging, attacking or being dead rules it out. The cell is null whenever the
// result is false.
bool CustomController::TryGetMovementInterruptionCell(CellPtr& cell) {
  cell = nullptr;
  CustomCharacter* c = character.Get();
  if (!interruptibleMovementActive || !c || !DataModel::InstanceIfSet()) return false;
  if (!c->movementStarted || c->turning || c->teleportInProgress || c->chargeRequested || c->attackStarted ||
      c->rangedAttackStarted || !c->isAlive)
    return false;
  // The cell being left is preferred, and the cell being entered is used only if the first is not
  // available.
  CellPtr origin = c->lastOccupiedCell ? c->lastOccupiedCell : c->GetCellPosition();
  if (IsAvailableMovementInterruptionCell(origin)) cell = origin;
  else if (IsAvailableMovementInterruptionCell(c->targetCellPosition)) cell = c->targetCellPosition;
  return cell != nullptr;
}

// Ends a step early and places the character squarely on one cell, so that the character can then
// be relocated. A false result leaves the step running.
bool CustomController::InterruptMovementForTeleport() {
  CellPtr cell = nullptr;
  if (!TryGetMovementInterruptionCell(cell)) return false;
  CustomCharacter* c = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  // The claim comes before anything is stopped, so a failure here leaves the movement untouched.
  if (!grid->TrySetCellOccupied(cell, c)) return false;
  // The routine has to be stopped before the position is set below, or it could go on moving the
  // character afterwards.
  platform::Scheduler::KillTag(InterruptibleMovementRoutineTag());
  interruptibleMovementActive = false;
  if (CharacterModel* model = c->model.Get(); model && model->animator) {
    model->AnimationEnd(WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);
    model->AnimationEnd(model->A__WALK_BACKWARD);
    model->AnimationEnd(model->A__STRAFE_LEFT);
    model->AnimationEnd(model->A__STRAFE_RIGHT);
  }
  if (c->lastOccupiedCell) grid->RemoveOccupiedCell(c->lastOccupiedCell, c);
  // When both ends of the step are the same cell, its occupancy was already removed just above.
  if (c->targetCellPosition && !c->targetCellPosition->IsSameCell(c->lastOccupiedCell))
    grid->RemoveOccupiedCell(c->targetCellPosition, c);
  c->transform().SetPosition(cell->GetPos());
  // All three references must agree, otherwise later code would still see a step between two
  // cells.
  c->lastCellPosition = c->lastOccupiedCell = c->targetCellPosition = cell;
  c->lastVectorPosition = cell->GetPos();
  // Occupancy is set again because the chosen cell is one of the two step cells, and the removals
  // above may have dropped the claim.
  grid->SetCellOccupied(cell, c);
  c->movingForward = false;
  c->SetIdle(true);
  c->movementStarted = false;
  if (auto* hero = CustomCharacter::HeroOf(c)) {
    hero->tileRefreshRequired = true;
    hero->SetFacingObjects();
  }
  RecalculateEnemyPaths();
  return true;
}

// ---- Teleport entries ----

void CustomController::Teleport(engine::Transform* targetDestination, const std::string& soundName) {
  if (targetDestination) Teleport(targetDestination, soundName, TeleportCallback{});
}

bool CustomController::Teleport(engine::Transform* targetDestination, const std::string& soundName,
                                const TeleportCallback& onComplete) {
  if (!targetDestination) return false;
  return Teleport(targetDestination->position(), targetDestination->rotation(), soundName, onComplete);
}

void CustomController::Teleport(engine::Vec3 targetPosition, engine::Quat targetRotation, const std::string& soundName) {
  Teleport(targetPosition, targetRotation, soundName, TeleportCallback{});
}

// True means the teleport has started, not that it has arrived; the outcome comes through the
// callback. A refusal calls the callback with false before returning.
bool CustomController::Teleport(engine::Vec3 targetPosition, engine::Quat targetRotation, const std::string& soundName,
                                const TeleportCallback& onComplete) {
  CustomCharacter* c = character.Get();
  if (!c || !c->isAlive || c->teleportInProgress || c->movementStarted || c->turning || !DataModel::InstanceIfSet()) {
    if (onComplete) onComplete(false);
    return false;
  }
  OnPreTeleportReset();
  c->SetIdle(false);
  // Both flags go up before the routine is scheduled, so a second request is refused until
  // FinishTeleport clears them.
  c->movementStarted = true;
  c->teleportInProgress = true;
  c->teleportRequested = false;
  platform::Scheduler::RunBound(TeleportRoutine(targetPosition, targetRotation, soundName, onComplete), sceneObject());
  return true;
}

// ---- Occupants of the destination ----

bool CustomController::IsStationaryTeleportFallbackEnemy(const CustomCharacter* occupant) {
  // Describes an occupant that is alive and doing nothing. TeleportRoutine accepts only such an
  // enemy as one to be killed when no free cell exists.
  return occupant && occupant->isAlive && !occupant->movementStarted && !occupant->turning &&
         !occupant->teleportInProgress && !occupant->attackStarted && !occupant->rangedAttackStarted &&
         !occupant->chargeRequested;
}

// This is more than a query: an occupant in the middle of a step is interrupted and set on a cell.
// Call it only when the relocation is about to follow.
bool CustomController::CanSafelyRelocateTeleportOccupant(CustomCharacter* occupant) {
  if (!occupant || !occupant->isAlive || occupant->teleportInProgress || occupant->turning ||
      occupant->attackStarted || occupant->rangedAttackStarted || occupant->chargeRequested)
    return false;
  if (!occupant->movementStarted) return true;
  CustomController* own = occupant->controller.Get();
  return own && own->InterruptMovementForTeleport();
}

// Returns true without a grid claim in two cases: the destination is the character's own cell, or
// another entity still holds it. In the second case the caller must take the cell later.
bool CustomController::ReserveTeleportDestination(Cell* destination) {
  CustomCharacter* c = character.Get();
  if (destination->IsSameCell(c->lastOccupiedCell)) return true;
  c->targetCellPosition = destination;
  // A slot still held by a stationary occupant stays its own until it is killed on arrival.
  ICellOccupied* holder = destination->GetOccupiedEntity();
  if (holder && holder != c && holder->IsCellOccupied(destination)) return true;
  return DataModel::InstanceIfSet()->TrySetCellOccupied(destination, c);
}

// Undoes ReserveTeleportDestination after a failed teleport. The cell the character already stood
// on is left alone, since giving it up would leave the character without a cell.
void CustomController::ReleaseTeleportReservation(Cell* destination) {
  CustomCharacter* c = character.Get();
  if (!c || !destination || destination->IsSameCell(c->lastOccupiedCell)) return;
  if (DataModel* grid = DataModel::InstanceIfSet()) grid->RemoveOccupiedCell(destination, c);
  if (destination->IsSameCell(c->targetCellPosition)) c->targetCellPosition = c->lastOccupiedCell;
}

// ---- Teleport routine ----
//
// The destination is reserved for the travelling character before anything happens to whoever
// stands there, checked again after the one-frame wait, and an occupant is killed only in the same
// run that places the character, once nothing can stop the arrival. A killed occupant hands over
// the key it carries, so a teleport never makes a key vanish.

engine::Routine CustomController::TeleportRoutine(engine::Vec3 targetPosition, engine::Quat targetRotation,
                                                  std::string soundName, TeleportCallback onComplete) {
  CustomCharacter* c = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  // The requested point is rounded before the grid lookup, and the character later lands on the
  // position of the cell, not on the raw point.
  const engine::Vec3 destination = VectorUtils::Round(targetPosition);
  if (IsHeroController()) {
    engine::Log::Info("START TELEPORT TO : " + engine::ToString(destination));
    if (GuiManager::IsInstanceSet()) GuiManager::Instance().HideMessage();
  }
  Cell* cell = grid ? grid->GetCellAtPosition(destination) : nullptr;
  if (!c || !cell || !cell->walkable || !c->isAlive) {
    engine::Log::Info("Target cell is not walkable");
    FinishTeleport(false, onComplete);
    co_return;
  }
  c->ClearNextFacingInteractable();
  engine::Ref<CustomCharacter> doomed;  // a stationary occupant with nowhere to go
  bool waited = false;
  if (cell->IsOccupiedByAnotherEntity(c)) {
    auto* occupant = dynamic_cast<CustomCharacter*>(cell->GetOccupiedEntity());
    if (!occupant || occupant == c || !occupant->IsCellOccupied(cell)) {
      engine::Log::Info("Target cell is occupied, cancelling teleport");
      FinishTeleport(false, onComplete);
      co_return;
    }
    // Sampled before the next call, which may halt a walking occupant and make it look stationary.
    // Only one that was already idle may be killed.
    const bool stationary = IsStationaryTeleportFallbackEnemy(occupant);
    if (!CanSafelyRelocateTeleportOccupant(occupant)) {
      FinishTeleport(false, onComplete);
      co_return;
    }
    CellPtr occupantCell = occupant->GetCellPosition();
    // The search starts from the occupant's own cell where it has one, because an interrupted step
    // may have set it down somewhere other than the destination.
    if (Cell* free = grid->GetClosestAvailableCell(occupantCell ? occupantCell : cell)) {
      engine::Log::Info("Target cell is occupied by enemy, teleporting enemy to available cell");
      if (!occupant->SetNewPosition(free->GetPos(), occupant->transform().rotation())) {
        FinishTeleport(false, onComplete);
        co_return;
      }
      // The stored path began at the old cell and no longer fits the new position.
      if (auto* ai = CustomController::EnemyAIOf(occupant->controller.Get())) ai->path.clear();
    } else if (stationary && IsStationaryTeleportFallbackEnemy(occupant) && CustomCharacter::EnemyOf(occupant)) {
      // Only remembered here. The kill waits until the checks after the frame have confirmed that
      // the enemy is still there and still idle.
      doomed = occupant;
    } else {
      FinishTeleport(false, onComplete);
      co_return;
    }
    // Comes after the relocation, which should have vacated the cell. With a doomed occupant still
    // in place this succeeds without claiming the cell.
    if (!ReserveTeleportDestination(cell)) {
      engine::Log::Info("Target cell is occupied, cancelling teleport");
      FinishTeleport(false, onComplete);
      co_return;
    }
    co_await engine::NextFrame{};
    waited = true;
  } else if (!ReserveTeleportDestination(cell)) {
    engine::Log::Info("Target cell is occupied, cancelling teleport");
    FinishTeleport(false, onComplete);
    co_return;
  }

  // A free destination was reserved without suspending the routine, so nothing needs checking
  // again on that path.
  if (waited) {
    // The frame may have changed the cell, the occupant or the traveller.
    if (!engine::IsAlive(c) || !c->isAlive || !cell->walkable) {
      ReleaseTeleportReservation(cell);
      engine::Log::Info("Target cell is not walkable");
      FinishTeleport(false, onComplete);
      co_return;
    }
    CustomCharacter* occupant = doomed.Get();
    // An enemy that moved off or began to act during the frame is spared, and the cell then has to
    // be claimed like any other.
    const bool stillDoomed = occupant && occupant->IsCellOccupied(cell) && IsStationaryTeleportFallbackEnemy(occupant);
    if (!stillDoomed) doomed = nullptr;
    ICellOccupied* holder = cell->GetOccupiedEntity();
    // The doomed enemy is the only other holder tolerated. A reservation by another enemy or any
    // different occupant cancels the teleport.
    const bool heldByOther = EnemyAIController::IsSchemeEightCellReservedByAnother(cell, c) ||
                             (cell->IsOccupiedByAnotherEntity(c) && !(stillDoomed && holder == occupant));
    // With the doomed enemy still in place the claim is skipped here and made after its death.
    if (heldByOther || (!stillDoomed && !grid->TrySetCellOccupied(cell, c))) {
      ReleaseTeleportReservation(cell);
      engine::Log::Info("Target cell is occupied, cancelling teleport");
      FinishTeleport(false, onComplete);
      co_return;
    }
  }

  bool occupantKilled = false;
  if (CustomCharacter* victim = doomed.Get()) {
    engine::Log::Info("Target cell is occupied by enemy, killing enemy, no available cell");
    // The key is read before the kill, so the drop does not depend on what the victim still holds
    // afterwards.
    const CustomItemType key = CarriedKey(victim);
    victim->Kill();
    if (key != CustomItemType::NONE) CustomLootTypeGenerator::DropKey(key);
    occupantKilled = true;
    // The traveller becomes the holder right after the death, before it is placed on the cell.
    grid->SetCellOccupied(cell, c);
  }
  if (!IsBlank(soundName)) Play(soundName);
  if (!c->SetNewPosition(cell->GetPos(), targetRotation)) {
    ReleaseTeleportReservation(cell);
    engine::Log::Info("Can't set new teleport position");
    FinishTeleport(false, onComplete);
    co_return;
  }
  // Must follow the placement, so that enemies plan with the character's new position.
  RecalculateEnemyPaths();
  if (occupantKilled) Play("FINISH_HIT");
  // The request to leave combat applies to the hero and to one teleport only, so it is cleared
  // once used.
  if (IsHeroController() && c->resetCombatAfterTeleport) {
    if (CharacterManager::IsInstanceSet()) CharacterManager::Instance().ResetEnemyCombatStates();
    c->SetInCombat(false);
    c->resetCombatAfterTeleport = false;
  }
  TriggerMinimapRefresh();
  FinishTeleport(true, onComplete);
}

// The common end of every path through TeleportRoutine. The movement flags are cleared before the
// callback runs, so the callback may start another teleport. The callback is also called when the
// character is gone.
void CustomController::FinishTeleport(bool succeeded, const TeleportCallback& onComplete) {
  if (CustomCharacter* c = character.Get()) {
    c->movementStarted = false;
    c->teleportInProgress = false;
    // After a failure the request is dropped, or it would take effect on some later, unrelated
    // teleport.
    if (!succeeded && IsHeroController()) c->resetCombatAfterTeleport = false;
    // The animation a teleport cut short must not keep the character from idling later.
    if (c->state && c->state->currentState) c->state->currentState->skipIdleSetOnExit = false;
    if (c->isAlive) c->SetIdle(true);
  }
  if (onComplete) onComplete(succeeded);
}

}  // namespace game

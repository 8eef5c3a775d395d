// Free movement (control scheme 8): a monster's charge taken cell by cell, each cell a charge step
// holding the same reservations as a walking step; the charge movement moves the body itself and
// asks these operations before, during and after each cell.
#include <cmath>

#include "characters/CustomCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"

namespace game {

namespace {

// A negative yaw is folded into 0 to 360 before the lookup: a facing of -45 degrees becomes 315.
Orientation DirectionOf(engine::Quat facing) {
  float yaw = facing.EulerAngles().y;
  if (yaw < 0.0f) yaw += 360.0f;
  return EnemyAIController::GetClosestEightWayOrientation(yaw);
}

// Dereferences the cell unchecked, so callers rule out null first. The occupancy test is made on
// behalf of `c`, because a begun step already has `c` occupying its destination and must still
// pass here.
bool IsEnterable(const Cell* cell, const CustomCharacter* c) {
  return cell->walkable && !cell->blocked && !cell->IsOccupiedByAnotherEntity(c);
}

}  // namespace

// Asks about a step without reserving or occupying anything, so a true answer is no claim;
// BeginSchemeEightChargeStep tests again. The path is measured between cell positions rather than
// from the body.
bool EnemyAIController::IsSchemeEightChargeStepClear(CellPtr from, CellPtr to, engine::Quat facing) {
  if (!IsSchemeEightActive() || !from || !to) return false;
  CustomCharacter* c = character.Get();
  const Orientation d = DirectionOf(facing);
  // The connection is looked up by the facing alone, so `to` has to be the neighbour of `from` in
  // that direction.
  if (!from->HasSchemeEightConnection(d) || !IsEnterable(to, c) || IsSchemeEightReserved(to)) return false;
  if (const EnemyCharacter* enemy = Character(); enemy && !enemy->CanUseBatchedTileForGridMovement(to->GetPos()))
    return false;
  if (IsDiagonal(d)) {
    CellPtr sideA = nullptr, sideB = nullptr;
    GetSchemeEightSideCells(from, d, sideA, sideB);
    // A charge never squeezes past a standing enemy.
    if (!IsDiagonalSideFree(sideA) || !IsDiagonalSideFree(sideB) || IsSchemeEightReserved(sideA) ||
        IsSchemeEightReserved(sideB))
      return false;
  }
  return IsSchemeEightStepSegmentClear(GetSchemeEightCellPosition(from), GetSchemeEightCellPosition(to), true, facing,
                                       nullptr, nullptr);
}

// On success the character occupies both cells and holds the step reservation until the step is
// completed or rolled back. A second step is refused while one is held.
bool EnemyAIController::BeginSchemeEightChargeStep(CellPtr from, CellPtr to, engine::Quat facing) {
  if (!from || !to || hasSchemeEightStepReservation) return false;
  // Asked before anything is reserved, so a tile that is not ready yet leaves nothing to undo.
  if (EnemyCharacter* enemy = Character(); enemy && !enemy->PrepareProtectedStep(to)) return false;
  CustomCharacter* c = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!c || !grid) return false;
  const Orientation d = DirectionOf(facing);
  const bool diagonal = IsDiagonal(d);
  CellPtr sideA = nullptr, sideB = nullptr;
  GetSchemeEightSideCells(from, d, sideA, sideB);
  const engine::Vec3 p = c->transform().position();
  // The order matters: the tests come first, then the reservation, then the occupancy, so a failed
  // test stops the chain before any cell is taken. The segment starts at the body's real position,
  // which may be off the cell's centre.
  const bool begun = from->HasSchemeEightConnection(d) && IsEnterable(to, c) &&
                     (!diagonal || (IsDiagonalSideFree(sideA) && IsDiagonalSideFree(sideB))) &&
                     IsSchemeEightStepSegmentClear(p, GetSchemeEightCellPosition(to), true, facing, nullptr, nullptr) &&
                     TryReserveSchemeEightStep(from, to, sideA, sideB, diagonal, nullptr) &&
                     grid->TrySetCellOccupied(from, c) && grid->TrySetCellOccupied(to, c);
  if (!begun) {
    ReleaseSchemeEightReservations();
    return false;
  }
  // Recorded only once the step is held, so a refused step leaves the earlier start pose and cells
  // untouched.
  schemeEightStepStart = p;
  schemeEightStepStartRotation = c->transform().rotation();
  c->lastOccupiedCell = from;
  c->targetCellPosition = to;
  return true;
}

bool EnemyAIController::IsSchemeEightChargeMotionClear(engine::Vec3 nextPosition) {
  if (!hasSchemeEightStepReservation || !reservedOrigin || !OwnsSchemeEightStepCell(reservedDestination)) return false;
  CustomCharacter* c = character.Get();
  if (!c || !IsEnterable(reservedDestination, c)) return false;
  // A straight step may have no side cells, hence the null test.
  for (CellPtr side : {reservedSideA, reservedSideB})
    if (side && (!IsDiagonalSideFree(side) || IsSchemeEightReserved(side))) return false;
  return IsSchemeEightStepSegmentClear(c->transform().position(), nextPosition, true, std::nullopt, nullptr, nullptr);
}

bool EnemyAIController::CompleteSchemeEightChargeStep() {
  if (!hasSchemeEightStepReservation || !reservedOrigin || !OwnsSchemeEightStepCell(reservedDestination)) return false;
  CustomCharacter* c = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  // Passing the body's own position makes the segment zero length, so this mainly repeats the
  // tests of the destination and side cells.
  if (!c || !grid || !IsSchemeEightChargeMotionClear(c->transform().position())) return false;
  CellPtr destination = reservedDestination;
  // The destination is confirmed before the origin is given up; a failure returns with the
  // reservation still held, so the step can still be rolled back.
  if (!grid->TrySetCellOccupied(destination, c)) return false;
  c->transform().SetPosition(GetSchemeEightCellPosition(destination));
  grid->RemoveOccupiedCell(reservedOrigin, c);
  c->lastOccupiedCell = c->targetCellPosition = c->lastCellPosition = destination;
  c->lastVectorPosition = c->transform().position();
  ReleaseSchemeEightReservations();
  return true;
}

// Returns true when no step is held, so calling it again does no harm.
bool EnemyAIController::RollbackSchemeEightChargeStep() {
  if (!hasSchemeEightStepReservation) return true;
  CustomCharacter* c = character.Get();
  // A dead character stays where it fell and only gives up both cells; otherwise the origin has to
  // be restored.
  if (c && !c->isAlive) {
    if (DataModel* grid = DataModel::InstanceIfSet()) {
      if (reservedOrigin) grid->RemoveOccupiedCell(reservedOrigin, c);
      if (reservedDestination) grid->RemoveOccupiedCell(reservedDestination, c);
    }
  } else if (!RestoreSchemeEightStepOriginWithRotation(false)) {
    // The reservation is kept on failure, so a later call can retry, and no new charge step begins
    // meanwhile.
    return false;
  }
  ReleaseSchemeEightReservations();
  return true;
}

}  // namespace game

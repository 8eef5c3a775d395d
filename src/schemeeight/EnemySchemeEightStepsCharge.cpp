// Free movement (control scheme 8): a monster's charge taken cell by cell, each cell a charge step
// holding the same reservations as a walking step; the charge movement moves the body itself and
// asks these operations before, during and after each cell.
#include <cmath>

#include "characters/CustomCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "schemeeight/EnemySchemeEightStepSafety.h"
#include "schemeeight/EnemySchemeEightSteps.h"

namespace game {

namespace {

Orientation DirectionOf(engine::Quat facing) {
  // The yaw is brought into the range from 0 upwards before the lookup: a facing of -90 degrees is
  // passed on as 270, the same heading without the sign.
  float yaw = facing.EulerAngles().y;
  if (yaw < 0.0f) yaw += 360.0f;
  return EnemyAIController::GetClosestEightWayOrientation(yaw);
}

// The cell is dereferenced without a test, so callers must pass one that exists. The monster's own
// occupancy does not count, which matters because the motion check asks again about a destination
// that the begun step has already occupied.
bool IsEnterable(const Cell* cell, const CustomCharacter* c) {
  return cell->walkable && !cell->blocked && !cell->IsOccupiedByAnotherEntity(c);
}

}  // namespace

// Only answers a question: it reserves and occupies nothing, so a true result is no claim on the
// cell and the beginning of the step tests again.
bool EnemySchemeEightSteps::IsSchemeEightChargeStepClear(CellPtr from, CellPtr to, engine::Quat facing) {
  if (!ai_->IsSchemeEightActive() || !from || !to) return false;
  CustomCharacter* c = ai_->character.Get();
  const Orientation d = DirectionOf(facing);
  if (!from->HasSchemeEightConnection(d) || !IsEnterable(to, c) || IsSchemeEightReserved(to)) return false;
  if (const EnemyCharacter* enemy = ai_->Character(); enemy && !enemy->CanUseBatchedTileForGridMovement(to->GetPos()))
    return false;
  // Flank cells matter on a diagonal only; a straight charge passes between reserved or occupied
  // neighbours.
  if (IsDiagonal(d)) {
    CellPtr sideA = nullptr, sideB = nullptr;
    GetSchemeEightSideCells(from, d, sideA, sideB);
    // A charge never squeezes past a standing enemy.
    if (!ai_->IsDiagonalSideFree(sideA) || !ai_->IsDiagonalSideFree(sideB) || IsSchemeEightReserved(sideA) ||
        IsSchemeEightReserved(sideB))
      return false;
  }
  // Measured from centre to centre, whereas the beginning of the step measures from where the body
  // really stands.
  return ai_->IsSchemeEightStepSegmentClear(ai_->GetSchemeEightCellPosition(from), ai_->GetSchemeEightCellPosition(to),
                                            true, facing, nullptr, nullptr);
}

bool EnemySchemeEightSteps::BeginSchemeEightChargeStep(CellPtr from, CellPtr to, engine::Quat facing) {
  // One step at a time: a held step must be completed or rolled back first, and the refusal leaves
  // its reservations untouched.
  if (!from || !to || ai_->hasSchemeEightStepReservation) return false;
  // Asked before anything is reserved or occupied, so a refusal here leaves nothing to release.
  if (EnemyCharacter* enemy = ai_->Character(); enemy && !enemy->PrepareProtectedStep(to)) return false;
  CustomCharacter* c = ai_->character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!c || !grid) return false;
  const Orientation d = DirectionOf(facing);
  const bool diagonal = IsDiagonal(d);
  CellPtr sideA = nullptr, sideB = nullptr;
  GetSchemeEightSideCells(from, d, sideA, sideB);
  const engine::Vec3 p = c->transform().position();
  // The order of this chain matters. Tests that claim nothing run first, then the reservation,
  // then the occupancy of origin and destination; the first failure stops the chain and leads to
  // the release below.
  const bool begun =
      from->HasSchemeEightConnection(d) && IsEnterable(to, c) &&
      (!diagonal || (ai_->IsDiagonalSideFree(sideA) && ai_->IsDiagonalSideFree(sideB))) &&
      ai_->IsSchemeEightStepSegmentClear(p, ai_->GetSchemeEightCellPosition(to), true, facing, nullptr, nullptr) &&
      TryReserveSchemeEightStep(from, to, sideA, sideB, diagonal, nullptr) && grid->TrySetCellOccupied(from, c) &&
      grid->TrySetCellOccupied(to, c);
  if (!begun) {
    ReleaseSchemeEightReservations();
    return false;
  }
  // The actual pose, which may lie off the cell centre, is kept because a rollback puts the body
  // back exactly here.
  ai_->schemeEightStepStart = p;
  ai_->schemeEightStepStartRotation = c->transform().rotation();
  // While the step lasts the monster occupies both cells; these two fields record which one it
  // leaves and which one it enters.
  c->lastOccupiedCell = from;
  c->targetCellPosition = to;
  return true;
}

// Vets one piece of the movement without moving the body. Destination and flanks are tested again
// because another character may have taken them since the step began.
bool EnemySchemeEightSteps::IsSchemeEightChargeMotionClear(engine::Vec3 nextPosition) {
  if (!ai_->hasSchemeEightStepReservation || !ai_->reservedOrigin || !OwnsSchemeEightStepCell(ai_->reservedDestination))
    return false;
  CustomCharacter* c = ai_->character.Get();
  if (!c || !IsEnterable(ai_->reservedDestination, c)) return false;
  for (CellPtr side : {ai_->reservedSideA, ai_->reservedSideB})
    if (side && (!ai_->IsDiagonalSideFree(side) || IsSchemeEightReserved(side))) return false;
  return ai_->IsSchemeEightStepSegmentClear(c->transform().position(), nextPosition, true, std::nullopt, nullptr,
                                            nullptr);
}

bool EnemySchemeEightSteps::CompleteSchemeEightChargeStep() {
  if (!ai_->hasSchemeEightStepReservation || !ai_->reservedOrigin || !OwnsSchemeEightStepCell(ai_->reservedDestination))
    return false;
  CustomCharacter* c = ai_->character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  // The current position is passed as the next one, so this asks whether the step still holds
  // where the body stands now.
  if (!c || !grid || !IsSchemeEightChargeMotionClear(c->transform().position())) return false;
  CellPtr destination = ai_->reservedDestination;
  // The destination is secured before the origin is given up. A refusal therefore leaves the
  // origin occupied, and the step can still be rolled back.
  if (!grid->TrySetCellOccupied(destination, c)) return false;
  c->transform().SetPosition(ai_->GetSchemeEightCellPosition(destination));
  grid->RemoveOccupiedCell(ai_->reservedOrigin, c);
  c->lastOccupiedCell = c->targetCellPosition = c->lastCellPosition = destination;
  c->lastVectorPosition = c->transform().position();
  ReleaseSchemeEightReservations();
  return true;
}

// Returns true when no step is held, so a repeated call does nothing. On false the reservations
// are still held, because the release is reached only after a successful restore or a death.
bool EnemySchemeEightSteps::RollbackSchemeEightChargeStep() {
  if (!ai_->hasSchemeEightStepReservation) return true;
  CustomCharacter* c = ai_->character.Get();
  // A dead monster is not moved back; it just gives up both cells. A missing character takes the
  // other branch, where the restore fails.
  if (c && !c->isAlive) {
    if (DataModel* grid = DataModel::InstanceIfSet()) {
      if (ai_->reservedOrigin) grid->RemoveOccupiedCell(ai_->reservedOrigin, c);
      if (ai_->reservedDestination) grid->RemoveOccupiedCell(ai_->reservedDestination, c);
    }
  } else if (!RestoreSchemeEightStepOriginWithRotation(false)) {
    return false;
  }
  ReleaseSchemeEightReservations();
  return true;
}

// ---- The controller's forwards ----

bool EnemyAIController::IsSchemeEightChargeStepClear(CellPtr from, CellPtr to, engine::Quat facing) {
  return SchemeEightSteps().IsSchemeEightChargeStepClear(from, to, facing);
}
bool EnemyAIController::BeginSchemeEightChargeStep(CellPtr from, CellPtr to, engine::Quat facing) {
  return SchemeEightSteps().BeginSchemeEightChargeStep(from, to, facing);
}
bool EnemyAIController::IsSchemeEightChargeMotionClear(engine::Vec3 nextPosition) {
  return SchemeEightSteps().IsSchemeEightChargeMotionClear(nextPosition);
}
bool EnemyAIController::CompleteSchemeEightChargeStep() { return SchemeEightSteps().CompleteSchemeEightChargeStep(); }
bool EnemyAIController::RollbackSchemeEightChargeStep() { return SchemeEightSteps().RollbackSchemeEightChargeStep(); }

}  // namespace game

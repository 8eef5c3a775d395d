// What the free-movement routes ask of the step reservations: whether another controller's step
// holds a cell, who holds it, and whether a route may pass diagonally beside a standing monster.
// Until monsters take free-movement steps of their own nothing passes beside a standing monster.
#include "characters/CustomCharacter.h"
#include "enemies/EnemyAIController.h"

namespace game {

bool EnemyAIController::IsSchemeEightReserved(const Cell* cell) const {
  const SchemeEightStepReservations* table = SchemeEightStepReservations::Find();
  if (!table || table->cells.empty() || !cell) return false;
  auto it = table->cells.find(SchemeEightStepReservations::Key(*cell));
  if (it == table->cells.end()) return false;
  const ICellOccupied* holder = it->second.character;
  return holder && holder != static_cast<const ICellOccupied*>(character.Get());
}

EnemyAIController* EnemyAIController::GetSchemeEightCellReservationOwner(const Cell* cell) {
  const SchemeEightStepReservations* table = SchemeEightStepReservations::Find();
  if (!table || table->cells.empty() || !cell) return nullptr;
  auto it = table->cells.find(SchemeEightStepReservations::Key(*cell));
  if (it == table->cells.end() || (it->second.hasLife && !it->second.life)) return nullptr;
  auto* holder = dynamic_cast<CustomCharacter*>(it->second.character);
  return holder ? CustomController::EnemyAIOf(holder->controller.Get()) : nullptr;
}

bool EnemyAIController::CanPassStandingEnemySide(const Cell* /*from*/, const Cell* /*to*/, const Cell* /*side*/) const {
  return false;
}

}  // namespace game

#include "world/AbstractInteractable.h"

#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"

namespace game {

void AbstractInteractable::Init() {
  if (!DataModel::IsInstanceSet()) return;
  DataModel& grid = DataModel::Instance();
  cell = grid.GetCellAtPositionForInitable(transform().position());
  if (!cell) return;
  cell->cellType = cellType;
  grid.SetCellOccupied(cell, this);
  // The level definition finds the object by its cell (exit doors, chests to lock).
  if (LevelManager::IsInstanceSet())
    if (CustomLevel* level = LevelManager::Instance().dungeonLevel.Get()) level->AddInteractableCell(*cell, this);
}

engine::Vec3 AbstractInteractable::GetCheckPathPosition() {
  const engine::Vec3 own = transform().position();
  const engine::Transform* point = interactionPoint.Get();
  if (!point) return own;
  // The floor in front: 2 units beyond the interaction point, away from the object.
  const engine::Vec3 at = point->position();
  engine::Vec3 away = at - own;
  away.y = 0;
  return at + away.Normalized() * 2.0f;
}

bool DoorInteractable::OpenByEnemy(const engine::Component* opener) {
  if (!opener || !CanBeOpenedByEnemy()) return false;
  interactionInProgress = true;
  moving = true;
  manualInteractionAllowed = false;
  return true;
}

void DoorInteractable::ActivationFinished() {
  interactionInProgress = false;
  moving = false;
  open = true;
  if (!cell || !DataModel::IsInstanceSet()) return;
  DataModel& grid = DataModel::Instance();
  grid.RemoveOccupiedCell(cell, this);
  grid.SetCellBlockVisibility(cell, false);
}

}  // namespace game

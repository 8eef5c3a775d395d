// The character's cell on the grid: its cache, spawn cell, placement and occupancy.
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "foundation/VectorUtils.h"

namespace game {

namespace {

DataModel* Grid() { return DataModel::IsInstanceSet() ? &DataModel::Instance() : nullptr; }

bool SamePosition(engine::Vec3 a, engine::Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

bool IsOdd(float value) { return static_cast<std::int64_t>(CustomUtils::Round(value)) % 2 != 0; }

float Yaw(const engine::Transform& t) {
  float yaw = std::fmod(t.eulerAngles().y, 360.0f);
  return yaw < 0 ? yaw + 360.0f : yaw;
}

bool IsFreeMovingHero(const CustomCharacter* c) {
  const auto* hero = dynamic_cast<const PlayerCharacter*>(c);
  return hero && CustomUtils::IsFreeMovement(hero);
}

}  // namespace

CellPtr CustomCharacter::GetCellPosition() {
  DataModel* grid = Grid();
  const engine::Vec3 position = transform().position();
  if (lastCellPosition) {
    // Between two cell centres (mid-step) the cell left behind stays the answer.
    if (!grid || SamePosition(position, lastVectorPosition) || IsOdd(position.x) || IsOdd(position.z))
      return lastCellPosition;
  }
  if (!grid) return lastCellPosition;
  lastVectorPosition = position;
  lastCellPosition = grid->GetCellAtPosition(position, lastCellPosition);
  return lastCellPosition;
}

engine::Vec3 CustomCharacter::GetTargetOrCurrentCellPosition() {
  if (targetCellPosition) return targetCellPosition->GetPos();
  if (CellPtr current = GetCellPosition()) return current->GetPos();
  return transform().position();
}

void CustomCharacter::RemoveLastOccupiedCell() {
  DataModel* grid = Grid();
  for (CellPtr* held : {&lastOccupiedCell, &targetCellPosition, &lastCellPosition}) {
    if (!*held) continue;
    if (grid) grid->RemoveOccupiedCell(*held, this);
    *held = nullptr;
  }
}

bool CustomCharacter::IsCellOccupied(const Cell* c) {
  if (IsFreeMovingHero(this)) return false;
  if (!engine::IsAlive(this) || !sceneObject().activeInHierarchy() || deathStarted) return false;
  if (const CharacterModel* m = model.Get(); m && !m->sceneObject().activeInHierarchy())
    return false;
  if (!c || !isAlive) return false;
  if (!c->IsSameCell(lastCellPosition) && !c->IsSameCell(targetCellPosition)) return false;
  if (const auto* enemy = dynamic_cast<const EnemyCharacter*>(this)) return enemy->characterEnabled;
  return true;
}

void CustomCharacter::SetSpawnPosition(std::int32_t tileNumber) {
  const engine::Vec3 rounded = VectorUtils::Round(transform().position());
  lastVectorPosition = rounded;
  DataModel* grid = Grid();
  Cell* cell = grid ? grid->GetCellAtPosition(transform().position()) : nullptr;
  if (!cell)
    engine::Log::Error("Character: " + name + " - spawn cell set: null  tileNumber: " + std::to_string(tileNumber) +
                       " for transform position: " + engine::ToString(rounded) + " Check if it is %2.");
  spawnPosition = cell;
  spawnTileNumber = tileNumber;
  lastCellPosition = cell;
  targetCellPosition = cell;
  if (isAlive && grid && cell) grid->SetCellOccupied(cell, this);
  lastOccupiedCell = cell;
  // An enemy facing a free-moving hero keeps the nearest of eight headings.
  const float yaw = Yaw(transform());
  orientation = dynamic_cast<EnemyCharacter*>(this) && IsFreeMovingHero(CharacterManager::GetPlayerCharacter())
                    ? OrientationMethods::GetOrientationByRotationDegree(yaw)
                    : VectorUtils::getOrientation(yaw);
  targetOrientation = orientation;
  spawned = true;
}

void CustomCharacter::SetSpawnPosition() {
  const TileInfo* tile = LevelManager::GetTileByPos(transform().position());
  SetSpawnPosition(tile ? tile->tileNumber : -1);
}

bool CustomCharacter::SetNewPosition(engine::Vec3 targetPosition, engine::Quat targetRotation) {
  DataModel* grid = Grid();
  Cell* cell = grid ? grid->GetCellAtPosition(targetPosition) : nullptr;
  if (!cell || !cell->walkable || cell->IsOccupiedByAnotherEntity(this) || !isAlive) return false;
  auto* hero = dynamic_cast<PlayerCharacter*>(this);
  if (hero && LevelManager::IsInstanceSet())
    if (DungeonCreator* creator = LevelManager::Instance().dungeonCreator.Get())
      if (DungeonTileFactory* factory = creator->tileFactory.Get(); factory && factory->disableTileEnabled)
        factory->EnsureTileCollisionReady(LevelManager::GetTileByPos(targetPosition), true);
  lastVectorPosition = VectorUtils::Round(transform().position());
  lastOccupiedCell = GetCellPosition();
  targetCellPosition = cell;
  grid->SetCellOccupied(cell, this);
  transform().SetPositionAndRotation(targetPosition, targetRotation);
  if (lastOccupiedCell) grid->RemoveOccupiedCell(lastOccupiedCell, this);
  lastCellPosition = lastOccupiedCell = targetCellPosition = cell;
  lastVectorPosition = VectorUtils::Round(targetPosition);
  grid->SetCellOccupied(cell, this);
  orientation = targetOrientation = VectorUtils::getOrientation(Yaw(transform()));
  if (hero) hero->tileRefreshRequired = true;
  return true;
}

void CustomCharacter::SetFacingObjects() {
  DataModel* grid = Grid();
  facingCell = grid ? grid->GetNeighbourCell(lastCellPosition, orientation) : nullptr;
  if (idle && !movementStarted && !turning) ClearNextFacingInteractable();
}

void CustomCharacter::SetNextFacingObjects() {
  DataModel* grid = Grid();
  const bool leaves = targetCellPosition && !targetCellPosition->IsSameCell(lastCellPosition);
  if (leaves || targetOrientation != orientation) facingCell = nullptr;
  nextFacingCell = grid ? grid->GetNeighbourCell(targetCellPosition, targetOrientation) : nullptr;
}

}  // namespace game

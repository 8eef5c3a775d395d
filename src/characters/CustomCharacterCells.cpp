// The character's cell on the grid: its cache, spawn cell, placement and occupancy.
#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelManager.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/TileInfo.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "foundation/VectorUtils.h"
#include "player/ControlSchemeInputResolver.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "world/CustomInteractable.h"
#include "world/LevelInteractables.h"

namespace game {

namespace {

// The limit applies to the squared distance, so points count as the same only when they lie less
// than about 0.00001 units apart.
bool SamePosition(engine::Vec3 a, engine::Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

// The cell whose centre is the free-movement lookup point (the height aside: ramps).
bool IsOnLookup(const Cell* cell, engine::Vec3 lookup) {
  // Exact float equality is intended: a cell whose centre is even slightly off the snapped point
  // is treated as a neighbour, not as the lookup's own cell.
  return cell->position.x == lookup.x && cell->position.z == lookup.z;
}

// The value is rounded first, so 2.9 becomes 3 and counts as odd. The test is against 0 rather
// than 1 because the remainder of a negative odd number is -1.
bool IsOdd(float value) { return static_cast<std::int64_t>(CustomUtils::Round(value)) % 2 != 0; }

// The remainder from fmod keeps the sign of its input, so a yaw of -90 has to be lifted by a full
// turn to 270.
float Yaw(const engine::Transform& t) {
  float yaw = std::fmod(t.eulerAngles().y, 360.0f);
  return yaw < 0 ? yaw + 360.0f : yaw;
}

bool IsFreeMovingHero(const CustomCharacter* c) {
  const auto* hero = CustomCharacter::HeroOf(c);
  return hero && CustomUtils::IsFreeMovement(hero);
}

// Scheme 7 strafes freely but keeps the grid rules, looked up at the nearest cell centre.
bool IsFreeStrafingHero(const PlayerCharacter* hero) {
  // Each link of the chain may be null, and a hero without a controller or controls counts as not
  // strafing.
  const PlayerController* controller = hero ? hero->Controller() : nullptr;
  const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  return controls && ControlSchemeInputResolver::IsFreeMovementScheme(controls->controlScheme) &&
         !CustomUtils::IsFreeMovement(hero);
}

// Heights closer than the float precision of the larger one count as the same floor.
bool SameHeight(float a, float b) {
  // The tolerance grows with the heights: around 4 it is about 0.000004. The tiny lower bound
  // matters when both heights are 0, where a purely relative limit would be 0 and the strict
  // comparison would fail.
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * 1.17549435e-38f);
}

// The hero walks through an exit door it reaches; under free movement only through an opened,
// unlocked exit.
void UseExitDoorUnder(const Cell* cell, bool freeMoving) {
  if (!cell || cell->cellType != CellType::EXIT_DOOR || !LevelManager::IsInstanceSet()) return;
  const CustomLevel* level = LevelManager::Instance().dungeonLevel.Get();
  CustomInteractable* door = level ? level->GetInteractableCell(cell) : nullptr;
  if (!door || !door->IsInteractable()) return;
  if (freeMoving) {
    // Under free movement an interactable on the exit cell that is not an ExitDoorInteractable is
    // refused as well, because the cast then yields null.
    const auto* exit = dynamic_cast<const ExitDoorInteractable*>(door);
    if (!exit || !exit->IsActivated() || exit->locked) return;
  }
  door->Interact();
}

}  // namespace

// Only x and z are snapped to the nearest even number; the height passes through. For example
// (2.7, 0.5, 5.2) becomes (2, 0.5, 6).
engine::Vec3 CustomCharacter::GetFreeMovementCellLookupPosition(engine::Vec3 worldPosition) {
  return {CustomUtils::ClosestDivisibleByTwo(worldPosition.x), worldPosition.y,
          CustomUtils::ClosestDivisibleByTwo(worldPosition.z)};
}

// More than a getter: when the cached cell no longer answers, it looks the cell up again, stores
// it in lastCellPosition, and for the hero refreshes the facing objects and may use an exit door.
// The early returns skip all of that.
CellPtr CustomCharacter::GetCellPosition() {
  DataModel* grid = DataModel::InstanceIfSet();
  const engine::Vec3 position = transform().position();
  auto* hero = AsHero();
  const bool freeMoving = hero && CustomUtils::IsFreeMovement(hero);
  if (freeMoving) {
    const engine::Vec3 lookup = GetFreeMovementCellLookupPosition(position);
    if (!grid) return lastCellPosition;
    // The lookup's own cell holds for its whole square. Another one, nearest where the square was
    // entered (at a tie on its edge, or beside a wall), holds only while it is still nearest: the
    // hero may walk on to the far edge of the square.
    const bool kept = lastCellPosition && SamePosition(lookup, lastVectorPosition) && lastCellPosition->walkable;
    if (kept && IsOnLookup(lastCellPosition, lookup)) return lastCellPosition;
    CellPtr closest = GetClosestWalkableFreeMovementCell(position, lookup, lastCellPosition);
    if (kept && closest == lastCellPosition) return lastCellPosition;
    // Under free movement the snapped point is stored, not the real position, since the next call
    // compares its own snapped point with this one.
    lastVectorPosition = lookup;
    lastCellPosition = closest;
    // Without this call the cells the hero held before would remain marked as occupied by it.
    UpdateFreeMovementCellOccupancy(lastCellPosition);
  } else {
    // Between two cell centres (mid-step) the cell left behind stays the answer.
    if (lastCellPosition &&
        (!grid || SamePosition(position, lastVectorPosition) || IsOdd(position.x) || IsOdd(position.z)))
      return lastCellPosition;
    // Reached only when no cell is cached either, so the result here is null.
    if (!grid) return lastCellPosition;
    // Only positions that round to even coordinates get here once a cell is cached. Walking from x
    // = 2 to x = 4, the character keeps the old cell at 2.6, which rounds to 3, and looks up the
    // new one at 3.6, which rounds to 4.
    lastVectorPosition = IsFreeStrafingHero(hero) ? GetFreeMovementCellLookupPosition(position) : position;
    lastCellPosition = grid->GetCellAtPosition(lastVectorPosition, lastCellPosition);
  }
  if (hero) {
    SetFacingObjects();
    UseExitDoorUnder(lastCellPosition, freeMoving);
  }
  return lastCellPosition;
}

// Searches the lookup cell and its eight neighbours for the usable one nearest to the real
// position. If none is usable, the previous cell is returned provided it is still walkable and
// unblocked, otherwise null. Without a grid the previous cell comes back untested.
CellPtr CustomCharacter::GetClosestWalkableFreeMovementCell(engine::Vec3 worldPosition, engine::Vec3 lookupPosition,
                                                            CellPtr previousCell) {
  DataModel* grid = DataModel::InstanceIfSet();
  if (!grid) return previousCell;
  // When the previous cell lies at another height, a probe that finds nothing walkable is repeated
  // at that height, so neighbours on the previous cell's level are found too.
  const bool otherFloor = previousCell && !SameHeight(previousCell->GetPos().y, lookupPosition.y);
  Cell* best = nullptr;
  float bestDistance = 0.0f;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dz = -1; dz <= 1; ++dz) {
      engine::Vec3 probe = lookupPosition + engine::Vec3{2.0f * dx, 0.0f, 2.0f * dz};
      Cell* candidate = grid->GetCellAtPosition(probe, previousCell);
      if ((!candidate || !candidate->walkable) && otherFloor) {
        probe.y = previousCell->GetPos().y;
        candidate = grid->GetCellAtPosition(probe, previousCell);
      }
      if (!candidate || !candidate->walkable || candidate->blocked) continue;
      // Distance is measured from the real position, not from the snapped point. With the hero at
      // (4.9, 0, 4) and its own cell at (4, 0, 4) unwalkable, the cell at (6, 0, 4) scores 1.21
      // and beats the one at (4, 0, 2) with 4.81.
      const float distance = (candidate->GetPos() - worldPosition).SqrMagnitude();
      // The strict comparison lets the first probed cell win a tie, which is the one with the
      // lower x, then the lower z.
      if (!best || distance < bestDistance) best = candidate, bestDistance = distance;
    }
  }
  if (best) return best;
  return previousCell && previousCell->walkable && !previousCell->blocked ? previousCell : nullptr;
}

// Releases the cells held so far without occupying the new one, so a freely moving character
// blocks no cell. With no grid or a dead character, the fields stay as they were.
void CustomCharacter::UpdateFreeMovementCellOccupancy(CellPtr currentCell) {
  DataModel* grid = DataModel::InstanceIfSet();
  if (!grid || !isAlive) return;
  for (CellPtr held : {lastOccupiedCell, targetCellPosition, currentCell})
    if (held) grid->RemoveOccupiedCell(held, this);
  lastOccupiedCell = nullptr;
  // The target follows the current cell, so GetTargetOrCurrentCellPosition answers with it; a null
  // cell clears the target.
  targetCellPosition = currentCell;
}

engine::Vec3 CustomCharacter::GetTargetOrCurrentCellPosition() {
  if (targetCellPosition) return targetCellPosition->GetPos();
  if (CellPtr current = GetCellPosition()) return current->GetPos();
  return transform().position();
}

void CustomCharacter::RemoveLastOccupiedCell() {
  DataModel* grid = DataModel::InstanceIfSet();
  // The loop goes over the addresses of the fields so that each can be cleared in place. They are
  // cleared even when there is no grid to notify.
  for (CellPtr* held : {&lastOccupiedCell, &targetCellPosition, &lastCellPosition}) {
    if (!*held) continue;
    if (grid) grid->RemoveOccupiedCell(*held, this);
    *held = nullptr;
  }
}

bool CustomCharacter::IsCellOccupied(const Cell* c) {
  // The cell an enemy has reserved for its free-movement step is its own.
  if (c && AsEnemy() && CustomController::EnemyAIOf(controller.Get()) &&
      EnemyAIController::IsSchemeEightCellReserved(c) && !EnemyAIController::IsSchemeEightCellReservedByAnother(c, this))
    return true;
  // Matches UpdateFreeMovementCellOccupancy, which leaves a freely moving hero without an occupied
  // cell.
  if (IsFreeMovingHero(this)) return false;
  if (!engine::IsAlive(this) || !sceneObject().activeInHierarchy() || deathStarted) return false;
  if (const CharacterModel* m = model.Get(); m && !m->sceneObject().activeInHierarchy())
    return false;
  if (!c || !isAlive) return false;
  // Both cells count, so a character in the middle of a step occupies the one it leaves and the
  // one it enters.
  if (!c->IsSameCell(lastCellPosition) && !c->IsSameCell(targetCellPosition)) return false;
  if (const auto* enemy = AsEnemy()) return enemy->characterEnabled;
  return true;
}

void CustomCharacter::SetSpawnPosition(std::int32_t tileNumber) {
  const engine::Vec3 rounded = VectorUtils::Round(transform().position());
  lastVectorPosition = rounded;
  DataModel* grid = DataModel::InstanceIfSet();
  Cell* cell = grid ? grid->GetCellAtPosition(transform().position()) : nullptr;
  // A missing cell is only logged. The spawn still completes, with the cell fields null and the
  // tile number kept.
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
  orientation = AsEnemy() && IsFreeMovingHero(CharacterManager::GetPlayerCharacter())
                    ? OrientationMethods::GetOrientationByRotationDegree(yaw)
                    : VectorUtils::getOrientation(yaw);
  targetOrientation = orientation;
  spawned = true;
  if (AsHero()) SetFacingObjects();
}

// If no tile lies under the character, the current tile is left unchanged and -1 is passed on as
// the number.
void CustomCharacter::SetSpawnPosition() {
  TileInfo* tile = LevelManager::GetTileByPos(transform().position());
  if (tile) SetCurrentTile(tile);
  SetSpawnPosition(tile ? tile->tileNumber : -1);
}

// Moves the character at once. Every refusal comes before the first change, so a false result
// leaves position, cells and occupancy untouched.
bool CustomCharacter::SetNewPosition(engine::Vec3 targetPosition, engine::Quat targetRotation) {
  DataModel* grid = DataModel::InstanceIfSet();
  Cell* cell = grid ? grid->GetCellAtPosition(targetPosition) : nullptr;
  if (!cell || !cell->walkable || cell->IsOccupiedByAnotherEntity(this) || !isAlive) return false;
  auto* hero = AsHero();
  if (hero && LevelManager::IsInstanceSet())
    if (DungeonCreator* creator = LevelManager::Instance().dungeonCreator.Get())
      if (DungeonTileFactory* factory = creator->tileFactory.Get(); factory && factory->disableTileEnabled)
        factory->EnsureTileCollisionReady(LevelManager::GetTileByPos(targetPosition), true);
  lastVectorPosition = VectorUtils::Round(transform().position());
  lastOccupiedCell = GetCellPosition();
  targetCellPosition = cell;
  // The new cell is claimed before the transform moves, and the old one is released only
  // afterwards.
  grid->SetCellOccupied(cell, this);
  transform().SetPositionAndRotation(targetPosition, targetRotation);
  if (lastOccupiedCell) grid->RemoveOccupiedCell(lastOccupiedCell, this);
  lastCellPosition = lastOccupiedCell = targetCellPosition = cell;
  lastVectorPosition = VectorUtils::Round(targetPosition);
  // Needed when the character is placed on the cell it already held: the release above has then
  // just removed the claim made before the move.
  grid->SetCellOccupied(cell, this);
  // Reads the yaw after the transform was set, so the heading comes from the new rotation.
  orientation = targetOrientation = VectorUtils::getOrientation(Yaw(transform()));
  if (hero) {
    SetFacingObjects();
    hero->tileRefreshRequired = true;
  }
  return true;
}

}  // namespace game

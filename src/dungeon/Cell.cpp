/*
 * Gives a grid square its storage, its rounded place in the world, its eight link bits and its
 * occupancy answers. SetCellOccupied stores the occupant with a life reference, and the occupancy
 * tests combine that registration with the step reservations kept by EnemyAIController. A
 * registered occupant is asked at each test whether it blocks, so being registered does not by
 * itself make a cell occupied.
 */
#include "dungeon/Cell.h"

#include "enemies/EnemyAIController.h"
#include "engine/core/GroupedStorage.h"
#include "foundation/CustomUtils.h"
#include "world/MinimapObjectScript.h"

namespace game {

namespace {

engine::GroupedStorage& CellStorage() {
  // Allocated once and not deleted, so a cell destroyed during program exit still finds the
  // storage it must return its block to.
  static auto* storage = new engine::GroupedStorage;
  return *storage;
}

}  // namespace

void* Cell::operator new(std::size_t size) { return CellStorage().Allocate(size); }

void Cell::operator delete(void* block, std::size_t size) noexcept { CellStorage().Release(block, size); }

Cell::Cell(int x, int y, float wx, float wy, float wz, bool isWalkable) : walkable(isWalkable), dataX(x), dataY(y) {
  position = {CustomUtils::Round(wx), CustomUtils::Round(wy), CustomUtils::Round(wz)};
  // RoundToInt is the truncated Round.
  posX = engine::Mathf::TruncToInt(position.x);
  posY = engine::Mathf::TruncToInt(position.y);
  posZ = engine::Mathf::TruncToInt(position.z);
}

std::uint8_t Cell::SchemeEightDirectionBit(Orientation direction) {
  switch (direction) {
    case Orientation::NORTH: return 1;
    case Orientation::NORTHEAST: return 2;
    case Orientation::EAST: return 4;
    case Orientation::SOUTHEAST: return 8;
    case Orientation::SOUTH: return 16;
    case Orientation::SOUTHWEST: return 32;
    case Orientation::WEST: return 64;
    case Orientation::NORTHWEST: return 128;
    // An orientation without a bit yields 0, so testing it gives false and setting it changes
    // nothing.
    default: return 0;
  }
}

bool Cell::HasSchemeEightConnection(Orientation direction) const {
  return (schemeEightConnections & SchemeEightDirectionBit(direction)) != 0;
}

void Cell::SetSchemeEightConnection(Orientation direction, bool connected) {
  const std::uint8_t bit = SchemeEightDirectionBit(direction);
  schemeEightConnections = connected ? schemeEightConnections | bit : schemeEightConnections & ~bit;
}

void Cell::SetCellOccupied(ICellOccupied* entity) {
  occupiedEntity = entity;
  // An occupant that is also an engine object gets a life reference, and the lookups drop it once
  // destroyed. Another kind of occupant is held by plain pointer and must be unregistered before
  // it is deleted.
  auto* object = dynamic_cast<engine::Object*>(entity);
  occupantLife = object ? engine::Ref<engine::Object>(object) : engine::Ref<engine::Object>();
  occupantIsObject = object != nullptr;
}

bool Cell::IsOccupied() const {
  return EnemyAIController::IsSchemeEightCellReserved(this) || IsOccupantBlocking();
}

bool Cell::IsOccupiedByAnotherEntity(const ICellOccupied* entity) const {
  // Comes before the null test because a reservation holds the cell even when no entity is given.
  if (EnemyAIController::IsSchemeEightCellReservedByAnother(this, entity)) return true;
  if (!entity) return false;
  ICellOccupied* occupant = GetOccupiedEntity();
  return occupant && occupant != entity && occupant->IsCellOccupied(this);
}

std::string Cell::ToString() const {
  const MinimapObjectScript* marker = minimapObject.Get();
  return "Cell[" + std::to_string(dataX) + ", " + std::to_string(dataY) + "] - pos(" + std::to_string(posX) + ", " +
         std::to_string(posY) + ", " + std::to_string(posZ) +
         ") minimap: " + (marker ? (marker->visible ? "True" : "False") : "null");
}

}  // namespace game

#pragma once
// One square of a level's grid (2 by 2 world units). The grid owns its cells; level objects and
// characters hold plain pointers to the grid's own cells, and two cells are the same cell when
// their indices agree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "types/CellType.h"
#include "types/Orientation.h"

namespace game {

class Cell;
class MinimapObjectScript;

// Everything that registers itself as a cell's occupant: characters, interactables, doors, traps.
class ICellOccupied {
 public:
  virtual ~ICellOccupied() = default;
  // Whether the occupant blocks the cell at this moment.
  virtual bool IsCellOccupied(const Cell* c) = 0;
};

// Level objects that the grid build initialises.
class Initable {
 public:
  virtual ~Initable() = default;
  virtual void Init() = 0;
  // A start point of the reachability flood.
  virtual bool CheckPathOnDataModelCreation() = 0;
  virtual engine::Vec3 GetCheckPathPosition() = 0;
};

class Cell {
 private:
  // What path search reads of every cell it tries comes first: cells lie 112 bytes apart on
  // 16-byte boundaries, and an object's first 16 bytes never cross a cache line, where these
  // fields further in crossed one in every fourth cell.
  ICellOccupied* occupiedEntity = nullptr;
  bool occupantIsObject = false;  // then `occupantLife` tells whether it still exists

 public:
  // Closed to steps and path search whatever `walkable` says; the grid never sets it.
  bool blocked = false;
  bool walkable = false;
  bool blockVisibility = false;  // hides what lies behind it (a closed door)
  bool hasPathToSpawn = false;   // reachable from a start point
  // Link bits, clockwise from north (N 1, NE 2, E 4 ... NW 128): a free-moving body can pass
  // from this cell to that neighbour.
  std::uint8_t schemeEightConnections = 0;
  int dataX = 0;  // column, along world x
  int dataY = 0;  // row, along world z
  CellType cellType = CellType::NORMAL;
  engine::Vec3 position{};  // world centre, each coordinate rounded to a whole number
  bool minimapRevealed = false;
  bool minimapBoundaryRevealed = false;
  std::uint8_t minimapHintDistance = 0;  // 0 none, 1 or 2 steps from revealed floor
  bool minimapMainPath = false;
  int minimapExitDistance = -1;
  engine::Ref<MinimapObjectScript> minimapObject;
  int tileNumber = -1;
  int posX = 0, posY = 0, posZ = 0;

  Cell() = default;
  // Rounds each coordinate (halves to even) into `position` and the whole-number fields.
  Cell(int dataX, int dataY, float x, float y, float z, bool walkable);
  Cell(int dataX, int dataY, engine::Vec3 worldPosition, bool walkable = true)
      : Cell(dataX, dataY, worldPosition.x, worldPosition.y, worldPosition.z, walkable) {}

  // Same indices; position, flags and occupant play no part.
  bool Equals(const Cell* other) const { return other && other->dataX == dataX && other->dataY == dataY; }
  bool IsSameCell(const Cell* other) const { return Equals(other); }
  static bool Same(const Cell* a, const Cell* b) { return a == b || (a && a->Equals(b)); }

  engine::Vec3 GetPos() const { return position; }
  float GetPosX() const { return static_cast<float>(posX); }
  float GetPosY() const { return static_cast<float>(posY); }
  float GetPosZ() const { return static_cast<float>(posZ); }
  bool IsSameCellPosition(int x, int y, int z) const { return posX == x && posY == y && posZ == z; }

  // ---- Link bits ----
  // The bit of an orientation, 0 above SOUTHWEST (7).
  static std::uint8_t SchemeEightDirectionBit(Orientation direction);
  bool HasSchemeEightConnection(Orientation direction) const;
  void SetSchemeEightConnection(Orientation direction, bool connected);

  // ---- Occupancy ----
  // A registered occupant that says it blocks this cell (or an enemy's free-movement step
  // reservation of it).
  bool IsOccupied() const;
  // The registered occupant's part of IsOccupied, without the step reservations.
  bool IsOccupantBlocking() const {
    // The pointer first: most cells have none, and then nothing else of them is read.
    ICellOccupied* occupant = occupiedEntity;
    if (!occupant || (occupantIsObject && !occupantLife)) return false;
    return occupant->IsCellOccupied(this);
  }
  // An occupant was registered (it may be gone, or not block): false means IsOccupantBlocking is
  // false, in one load for the path search's tests.
  bool HasRegisteredOccupant() const { return occupiedEntity != nullptr; }
  // As IsOccupied, but never for `occupiedEntity` itself; false for no entity unless a
  // reservation holds the cell.
  bool IsOccupiedByAnotherEntity(const ICellOccupied* occupiedEntity) const;
  void SetCellOccupied(ICellOccupied* entity);
  // The registered occupant; none once an occupant that is a scene component was destroyed.
  // Inline: path search asks this of every cell it tries.
  ICellOccupied* GetOccupiedEntity() const { return occupantIsObject && !occupantLife ? nullptr : occupiedEntity; }

  std::string ToString() const;

  // A grid build makes thousands of cells and the next floor's build as many again: they come
  // from their own grouped storage, carved in the order the build makes them, not one heap
  // allocation each.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

 private:
  engine::Ref<engine::Object> occupantLife;  // set when the occupant is an engine object
};

// A non-owning pointer to a grid's own cell.
using CellPtr = Cell*;

}  // namespace game

#pragma once
// The level's grid map: the cells in columns (dataX) of rows (dataY). So far the cell array and
// the step to a neighbouring cell; the level builder fills the array.
#include <vector>

#include "dungeon/Cell.h"
#include "types/Orientation.h"
#include "foundation/Singleton.h"

namespace game {

class DataModel : public Singleton<DataModel> {
 public:
  // data[dataX][dataY]; entries may be absent.
  std::vector<std::vector<CellPtr>> data;

  // The cell one step from `cell` toward a compass orientation (NORTH column - 1, SOUTH column
  // + 1, EAST row + 1, WEST row - 1, diagonals both); none for a missing cell, a non-compass
  // orientation, a step off the grid or an empty slot.
  CellPtr GetNeighbourCell(const Cell* cell, Orientation orientation) const;
  // The grid's cell at the indices, none outside the grid or for an empty slot.
  CellPtr CellAt(int x, int y) const;
};

}  // namespace game

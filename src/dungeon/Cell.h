#pragma once
// One square of a level's grid (2 by 2 world units). Cells are shared records: the grid owns them
// and level objects and characters keep references to the ones they stand on.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace game {

class Cell {
 public:
  // Indices in DataModel::data: column, then row.
  int dataX = 0;
  int dataY = 0;
  engine::Vec3 position{};  // world position of the cell's centre

  Cell() = default;
  Cell(int x, int y, engine::Vec3 worldPosition) : dataX(x), dataY(y), position(worldPosition) {}

  // For error messages.
  std::string ToString() const;
};

using CellPtr = std::shared_ptr<Cell>;

}  // namespace game

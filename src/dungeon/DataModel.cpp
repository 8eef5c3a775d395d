#include "dungeon/DataModel.h"

namespace game {

std::string Cell::ToString() const {
  return "Cell[" + std::to_string(dataX) + "," + std::to_string(dataY) + "]";
}

CellPtr DataModel::CellAt(int x, int y) const {
  if (x < 0 || x >= static_cast<int>(data.size())) return nullptr;
  const auto& column = data[x];
  if (y < 0 || y >= static_cast<int>(column.size())) return nullptr;
  return column[y];
}

CellPtr DataModel::GetNeighbourCell(const Cell* cell, Orientation orientation) const {
  if (!cell) return nullptr;
  int dx = 0, dy = 0;
  switch (orientation) {
    case Orientation::NORTH: dx = -1; break;
    case Orientation::SOUTH: dx = 1; break;
    case Orientation::EAST: dy = 1; break;
    case Orientation::WEST: dy = -1; break;
    case Orientation::NORTHEAST: dx = -1, dy = 1; break;
    case Orientation::NORTHWEST: dx = -1, dy = -1; break;
    case Orientation::SOUTHEAST: dx = 1, dy = 1; break;
    case Orientation::SOUTHWEST: dx = 1, dy = -1; break;
    default: return nullptr;
  }
  return CellAt(cell->dataX + dx, cell->dataY + dy);
}

}  // namespace game

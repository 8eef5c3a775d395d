#pragma once
// Grids drawn as text, for tools, tests and benchmarks. Line i is column dataX = i (north at the
// top, as NORTH is column - 1) and character j is row dataY = j (east to the right):
//   '.' floor, '#' wall (a cell that is not walkable), ' ' no cell, 'x' blocked floor, 'o' floor
//   held by an occupant; any other capital letter is floor, any other small letter a wall, marked
//   with that letter.
// A path is drawn back onto the picture with '*' on its steps; the last step keeps its letter, or
// shows '@' on plain floor.
#include <map>
#include <string>
#include <vector>

#include "dungeon/Cell.h"

namespace game {

class DataModel;

class AsciiGrid {
 public:
  AsciiGrid() = delete;

  // An occupant that always holds its cell.
  class Blocker : public ICellOccupied {
   public:
    bool IsCellOccupied(const Cell*) override { return true; }
  };

  struct Marks {
    std::map<char, std::vector<Cell*>> cells;  // by letter, in reading order
    Cell* First(char letter) const {
      auto it = cells.find(letter);
      return it == cells.end() || it->second.empty() ? nullptr : it->second.front();
    }
  };

  // Replaces the grid's cells with the picture (cell (x, y) centred at world (2x, 0, 2y)), fills
  // the position table and gives the grid a search object. 'o' cells are held by `blocker`.
  static Marks Load(DataModel& grid, const std::string& picture, ICellOccupied* blocker);
  // Free-movement links between floor neighbours; a diagonal only where both side cells are
  // floor (a body fits past the corner).
  static void LinkOpenNeighbours(DataModel& grid);
  static std::string Draw(const std::string& picture, const std::vector<Cell*>& path);
  // A square picture of `size` by `size` floor cells with a wall around.
  static std::string WalledSquare(int size);
  // A maze of `size` by `size` with corridors a cell wide from a seeded depth-first walk over the
  // odd cells (on an even size the last row and column stay wall), so there is one route between
  // any two cells; with `loops`, that many walls between two corridors are taken out at random
  // afterwards, which opens other routes. 'S' in the first corner, 'G' the corridor cell in the
  // far one.
  static std::string Maze(int size, unsigned seed, int loops);
  // The world centres of the picture's '#' cells, where a level puts its wall blocks.
  static std::vector<engine::Vec3> WallCentres(const std::string& picture);
};

}  // namespace game

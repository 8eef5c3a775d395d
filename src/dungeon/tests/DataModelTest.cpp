// Steps between grid cells, with the grid's edges and gaps.
#include <gtest/gtest.h>

#include "dungeon/DataModel.h"
#include "engine/Engine.h"

namespace {

using game::Orientation;

TEST(DataModel, NeighbourCellsByCompassDirection) {
  engine::Runtime rt;
  auto& grid = rt.CreateObject("grid").AddComponent<game::DataModel>();
  grid.ResizeGrid(3, 4);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 4; ++y) grid.PutCell(x, y, true);
  grid.data[2][1] = nullptr;  // a gap
  const game::Cell& middle = *grid.data[1][1];
  struct Case {
    const game::Cell* from;
    Orientation to;
    int x, y;  // -1: none
  } cases[] = {
      {&middle, Orientation::NORTH, 0, 1},     {&middle, Orientation::SOUTH, -1, -1},  // the gap
      {&middle, Orientation::EAST, 1, 2},      {&middle, Orientation::WEST, 1, 0},
      {&middle, Orientation::NORTHEAST, 0, 2}, {&middle, Orientation::NORTHWEST, 0, 0},
      {&middle, Orientation::SOUTHEAST, 2, 2}, {&middle, Orientation::SOUTHWEST, 2, 0},
      {&middle, Orientation::CENTER, -1, -1},  {&middle, Orientation::VERTICAL, -1, -1},
      {grid.data[0][1].get(), Orientation::NORTH, -1, -1},  // off the first column
      {grid.data[1][3].get(), Orientation::EAST, -1, -1},   // off the last row
      {nullptr, Orientation::NORTH, -1, -1},
  };
  for (const auto& c : cases) {
    const game::Cell* n = grid.GetNeighbourCell(c.from, c.to);
    if (c.x < 0) {
      EXPECT_EQ(n, nullptr) << static_cast<int>(c.to);
    } else {
      ASSERT_NE(n, nullptr) << static_cast<int>(c.to);
      EXPECT_EQ(n->dataX, c.x);
      EXPECT_EQ(n->dataY, c.y);
    }
  }
  EXPECT_EQ(middle.ToString(), "Cell[1, 1] - pos(3, 0, 3) minimap: null");
}

// The next floor's grid on the same component: a place only the old grid had finds no cell (the
// old cells are gone), and the new cells are found where they lie.
TEST(DataModel, ARebuiltGridForgetsThePlacesOfTheOldCells) {
  engine::Runtime rt;
  auto& grid = rt.CreateObject("grid").AddComponent<game::DataModel>();
  grid.ResizeGrid(3, 3);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) grid.PutCell(x, y, true);
  grid.IndexPositions();
  const engine::Vec3 corner{grid.data[2][2]->posX, 0, grid.data[2][2]->posZ};
  ASSERT_NE(grid.GetCellAtPosition(corner), nullptr);
  grid.ResizeGrid(2, 2);
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) grid.PutCell(x, y, true);
  grid.IndexPositions();
  EXPECT_EQ(grid.GetCellAtPosition(corner), nullptr);
  const game::Cell* first = grid.data[0][0].get();
  EXPECT_EQ(grid.GetCellAtPosition({first->posX, 0, first->posZ}), first);
}

}  // namespace

// Steps between grid cells, with the grid's edges and gaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "dungeon/DataModel.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"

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
  const engine::Vec3 corner{grid.data[2][2]->GetPosX(), 0, grid.data[2][2]->GetPosZ()};
  ASSERT_NE(grid.GetCellAtPosition(corner), nullptr);
  grid.ResizeGrid(2, 2);
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) grid.PutCell(x, y, true);
  grid.IndexPositions();
  EXPECT_EQ(grid.GetCellAtPosition(corner), nullptr);
  const game::Cell* first = grid.data[0][0].get();
  EXPECT_EQ(grid.GetCellAtPosition({first->GetPosX(), 0, first->GetPosZ()}), first);
}

// The debug view: one flat box per cell, coloured by what the cell is, and none while its switch
// is off; the cast marker is a thin yellow box. No box has a collider, so none changes the grid.
TEST(DataModel, DebugViewBoxesPerCell) {
  engine::Runtime rt;
  auto& grid = rt.CreateObject("grid").AddComponent<game::DataModel>();
  grid.ResizeGrid(2, 3);
  game::Cell& wall = grid.PutCell(0, 0, false);
  game::Cell& floor = grid.PutCell(0, 1, true);
  game::Cell& door = grid.PutCell(0, 2, true);
  game::Cell& stray = grid.PutCell(1, 0, true);  // floor no start point reaches
  floor.hasPathToSpawn = door.hasPathToSpawn = true;
  door.blockVisibility = true;
  wall.hasPathToSpawn = true;  // a wall is red whatever the flood said
  // (1, 1) and (1, 2) stay empty: no box.
  auto boxes = [&] {
    std::vector<engine::SceneObject*> found;
    for (engine::MeshRenderer* r : rt.FindAll<engine::MeshRenderer>()) found.push_back(&r->sceneObject());
    return found;
  };
  grid.DisplayDataModel();
  EXPECT_TRUE(boxes().empty());

  grid.DrawDataModelInEditor = true;
  grid.actualTileSize = 1.0f;
  engine::LogCapture log;
  grid.DisplayDataModel();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Grid debug view: 4 cells"));
  struct Expected {
    const game::Cell* cell;
    engine::Color color;
    float height;
  } expected[] = {{&wall, engine::Color::red(), 0.2f},
                  {&floor, engine::Color::green(), 0.1f},
                  {&door, engine::Color::blue(), 0.1f},
                  {&stray, engine::Color{1, 0, 1, 1}, 0.1f}};
  const std::vector<engine::SceneObject*> made = boxes();
  ASSERT_EQ(made.size(), 4u);
  for (const Expected& e : expected) {
    const engine::Vec3 at{static_cast<float>(e.cell->posX), 0.1f, static_cast<float>(e.cell->posZ)};
    auto box = std::find_if(made.begin(), made.end(), [&](engine::SceneObject* o) { return o->transform().position() == at; });
    ASSERT_NE(box, made.end()) << e.cell->ToString();
    EXPECT_EQ((*box)->GetComponent<engine::MeshRenderer>()->material()->color(), e.color) << e.cell->ToString();
    EXPECT_EQ((*box)->transform().localScale(), (engine::Vec3{1.0f, e.height, 1.0f})) << e.cell->ToString();
    EXPECT_EQ((*box)->GetComponent<engine::Collider>(), nullptr);
  }

  engine::SceneObject& marker = game::DataModel::CreateYellowCube(5, 7, 0.1f);
  EXPECT_EQ(marker.transform().position(), (engine::Vec3{5, 0.01f, 7}));
  EXPECT_EQ(marker.transform().localScale(), (engine::Vec3{0.1f, 0.1f, 0.1f}));
  EXPECT_EQ(marker.GetComponent<engine::MeshRenderer>()->material()->color(), (engine::Color{1, 0.921568632f, 0.0156862754f, 1}));
  EXPECT_EQ(marker.GetComponent<engine::Collider>(), nullptr);
}

TEST(CellPositionIndex, FindsEveryKeyThroughGrowthReplacementAndClearing) {
  game::CellPositionIndex index;
  EXPECT_EQ(index.Find({0, 0, 0}), nullptr);  // an empty table has no slots yet
  // Far more keys than the first table holds, negative and positive, in a plane as the grid's.
  std::vector<std::unique_ptr<game::Cell>> cells;
  for (int x = -20; x < 20; ++x)
    for (int z = -20; z < 20; ++z) {
      cells.push_back(std::make_unique<game::Cell>(0, 0, static_cast<float>(x), 0.0f, static_cast<float>(z), true));
      index.Set(cells.back().get());
    }
  EXPECT_EQ(index.Size(), cells.size());
  for (const auto& cell : cells) EXPECT_EQ(index.Find({cell->posX, 0, cell->posZ}), cell.get());
  EXPECT_EQ(index.Find({20, 0, 0}), nullptr);
  EXPECT_EQ(index.Find({0, 1, 0}), nullptr);  // the height is part of the key
  // A cell at a position already there takes its place and is not counted twice.
  game::Cell other(0, 0, 3.0f, 0.0f, -4.0f, true);
  index.Set(&other);
  EXPECT_EQ(index.Size(), cells.size());
  EXPECT_EQ(index.Find({3, 0, -4}), &other);
  index.Clear();
  EXPECT_EQ(index.Size(), 0u);
  EXPECT_EQ(index.Find({3, 0, -4}), nullptr);
  index.Reserve(5000);
  game::Cell raised(0, 0, -7.0f, 2.0f, 9.0f, true);
  index.Set(&raised);
  EXPECT_EQ(index.Find({-7, 2, 9}), &raised);
  EXPECT_EQ(index.Find({-7, 0, 9}), nullptr);
  EXPECT_EQ(index.Find({3, 0, -4}), nullptr);
}

TEST(Cell, CellsMadeAndFreedByTheThousandNeverShareMemory) {
  // More cells than one pool chunk holds, half of them freed and made again: every live cell
  // keeps its own fields.
  std::vector<std::unique_ptr<game::Cell>> cells;
  for (int i = 0; i < 3000; ++i) cells.push_back(std::make_unique<game::Cell>(i, -i, static_cast<float>(i), 0.0f, 0.0f, true));
  for (std::size_t i = 0; i < cells.size(); i += 2) cells[i].reset();
  for (std::size_t i = 0; i < cells.size(); i += 2)
    cells[i] = std::make_unique<game::Cell>(static_cast<int>(i), -static_cast<int>(i), static_cast<float>(i), 0.0f, 0.0f, false);
  std::vector<const game::Cell*> addresses;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const game::Cell& cell = *cells[i];
    EXPECT_EQ(cell.dataX, static_cast<int>(i));
    EXPECT_EQ(cell.dataY, -static_cast<int>(i));
    EXPECT_EQ(cell.posX, static_cast<int>(i));
    EXPECT_EQ(cell.walkable, i % 2 == 1);
    addresses.push_back(&cell);
  }
  std::sort(addresses.begin(), addresses.end());
  for (std::size_t i = 1; i < addresses.size(); ++i)
    EXPECT_GE(reinterpret_cast<std::uintptr_t>(addresses[i]) - reinterpret_cast<std::uintptr_t>(addresses[i - 1]),
              sizeof(game::Cell));
}

}  // namespace

// Who holds which cell, the switches on cells, neighbour and free-cell queries, and the clipping
// of free movement to the existing cells.
#include <gtest/gtest.h>

#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "engine/Engine.h"
#include "world/AbstractInteractable.h"

namespace {

using engine::Vec3;
using game::Cell;
using game::DataModel;
using game::Orientation;

// A character-like occupant that holds its cell while alive.
struct Walker : game::ICellOccupied {
  bool alive = true;
  bool IsCellOccupied(const Cell*) override { return alive; }
};

class Occupancy : public testing::Test {
 protected:
  void SetUp() override {
    grid = &rt.CreateObject("grid").AddComponent<DataModel>();
    marks = game::AsciiGrid::Load(*grid, "#####\n#A.B#\n#...#\n#.C #\n#####\n", &blocker);
  }
  engine::Runtime rt;
  DataModel* grid = nullptr;
  game::AsciiGrid::Blocker blocker;
  game::AsciiGrid::Marks marks;
};

TEST_F(Occupancy, ClaimsReleasesAndNeverBlocksItself) {
  Cell* a = marks.First('A');
  Walker first, second;
  EXPECT_TRUE(grid->TrySetCellOccupied(a, &first));
  EXPECT_FALSE(a->IsOccupiedByAnotherEntity(&first));
  EXPECT_TRUE(a->IsOccupiedByAnotherEntity(&second));
  EXPECT_FALSE(grid->TrySetCellOccupied(a, &second));
  EXPECT_FALSE(DataModel::IsAvailable(a));
  first.alive = false;  // a dead character no longer blocks; the claim replaces it
  EXPECT_FALSE(a->IsOccupiedByAnotherEntity(&second));
  EXPECT_TRUE(grid->TrySetCellOccupied(a, &second));
  EXPECT_EQ(a->GetOccupiedEntity(), &second);
  // Clearing never removes someone else's registration; no entity clears whoever is there.
  grid->RemoveOccupiedCell(a, &first);
  EXPECT_EQ(a->GetOccupiedEntity(), &second);
  grid->RemoveOccupiedCell(a, nullptr);
  EXPECT_EQ(a->GetOccupiedEntity(), nullptr);
  EXPECT_FALSE(grid->TrySetCellOccupied(nullptr, &first));
  EXPECT_FALSE(grid->TrySetCellOccupied(a, nullptr));
  EXPECT_TRUE(DataModel::IsCellOccupied(nullptr));
}

TEST_F(Occupancy, ACopyOfACellWritesTheGridsOwnCellToo) {
  Cell* own = marks.First('B');
  Cell copy = *own;
  Walker w;
  EXPECT_TRUE(grid->TrySetCellOccupied(&copy, &w));
  EXPECT_EQ(own->GetOccupiedEntity(), &w);
  grid->RemoveWalkableCell(&copy);
  EXPECT_FALSE(own->walkable);
  EXPECT_FALSE(copy.walkable);
  grid->SetCellWalkable(&copy);
  EXPECT_TRUE(own->walkable);
  grid->SetCellBlockVisibility(&copy, true);
  EXPECT_TRUE(own->blockVisibility);
  // A cell outside the grid: nothing is written, except that RemoveWalkableCell closes it.
  Cell stray(9, 9, Vec3{}, true);
  grid->SetCellOccupied(&stray, &w);
  EXPECT_EQ(stray.GetOccupiedEntity(), nullptr);
  grid->RemoveWalkableCell(&stray);
  EXPECT_FALSE(stray.walkable);
}

TEST_F(Occupancy, DoorsHoldTheirCellWhileClosed) {
  Cell* b = marks.First('B');
  auto& door = rt.CreateObject("door").AddComponent<game::DoorInteractable>();
  grid->SetCellOccupied(b, &door);
  Walker w;
  EXPECT_FALSE(grid->TrySetCellOccupied(b, &w));
  door.activated = true;
  EXPECT_TRUE(grid->TrySetCellOccupied(b, &w));
  EXPECT_EQ(b->GetOccupiedEntity(), &w);
  // A destroyed occupant reads as none.
  auto& other = rt.CreateObject("door2").AddComponent<game::DoorInteractable>();
  grid->SetCellOccupied(b, &other);
  rt.DestroyImmediate(&other.sceneObject());
  EXPECT_EQ(b->GetOccupiedEntity(), nullptr);
  EXPECT_FALSE(b->IsOccupied());
}

TEST_F(Occupancy, StepReservationsComeFirst) {
  Cell* a = marks.First('A');
  Walker mover, other;
  game::EnemyAIController::ReserveSchemeEightCell(*a, &mover);
  EXPECT_TRUE(a->IsOccupied());
  EXPECT_FALSE(a->IsOccupiedByAnotherEntity(&mover));
  EXPECT_TRUE(a->IsOccupiedByAnotherEntity(&other));
  EXPECT_FALSE(grid->TrySetCellOccupied(a, &other));
  game::EnemyAIController::ReleaseSchemeEightCell(*a);
  EXPECT_FALSE(a->IsOccupied());
}

TEST_F(Occupancy, NeighboursDirectionsAndFreeCells) {
  const Cell* a = marks.First('A');  // (1, 1)
  const Cell* c = marks.First('C');  // (3, 2)
  EXPECT_EQ(grid->GetNeighbourCell(a, Orientation::EAST), grid->CellAt(1, 2));
  EXPECT_EQ(grid->GetNeighbourCell(grid->CellAt(0, 0), Orientation::NORTH), nullptr);
  EXPECT_EQ(grid->GetNeighbourCell(grid->CellAt(0, 4), Orientation::EAST), nullptr);
  const struct {
    int x, y;
    Orientation expected;
  } directions[] = {{1, 1, Orientation::CENTER},    {2, 1, Orientation::SOUTH},     {0, 1, Orientation::NORTH},
                    {1, 2, Orientation::EAST},      {1, 0, Orientation::WEST},      {3, 2, Orientation::SOUTHEAST},
                    {0, 3, Orientation::NORTHEAST}, {0, 0, Orientation::NORTHWEST}, {2, 0, Orientation::SOUTHWEST}};
  for (const auto& d : directions)
    EXPECT_EQ(DataModel::GetCellDirection(a, grid->CellAt(d.x, d.y)), d.expected) << d.x << "," << d.y;
  EXPECT_EQ(DataModel::GetCellDirection(nullptr, a), Orientation::CENTER);
  // Step tests: the wall and the missing slot east of C.
  EXPECT_TRUE(grid->CanMoveWithoutOccupyChecks(a, Orientation::EAST));
  EXPECT_FALSE(grid->CanMoveWithoutOccupyChecks(a, Orientation::NORTH));
  EXPECT_FALSE(grid->CanMoveWithoutOccupyChecks(c, Orientation::EAST));
  Walker w, me;
  grid->SetCellOccupied(grid->CellAt(1, 2), &w);
  EXPECT_FALSE(grid->CanMove(&me, a, Orientation::EAST));
  EXPECT_TRUE(grid->CanMove(&w, a, Orientation::EAST));
  // The nearest free cell tries N, S, E, W, then the diagonals; never the start itself.
  EXPECT_EQ(grid->GetClosestAvailableCell(a), grid->CellAt(2, 1));
  EXPECT_EQ(grid->GetClosestAvailableCell(nullptr), nullptr);
}

TEST(OccupancyWalk, TheNearestFreeCellMovesNorthWhenAllEightAreTaken) {
  engine::Runtime other;
  auto& g = other.CreateObject("grid").AddComponent<DataModel>();
  game::AsciiGrid::Blocker b;
  const auto m = game::AsciiGrid::Load(g, ".....\n.....\n.ooo.\n.oSo.\n.ooo.\n", &b);
  // North of the start is (2, 2), whose first free neighbour north is (1, 2).
  EXPECT_EQ(g.GetClosestAvailableCell(m.First('S')), g.CellAt(1, 2));
}

TEST_F(Occupancy, FreeMovementStaysOnExistingCells) {
  // Cells are 2 units wide, centred on even coordinates here; the slot east of C (3, 3) is empty.
  const Cell* c = marks.First('C');
  const Vec3 start = c->position;  // (6, 0, 4)
  const Vec3 clipped = grid->ClipMovementToExistingCells(start, {0, 0, 3});
  EXPECT_NEAR(clipped.z, 0.999f, 1e-5f);  // the edge lies 1 away, less the 0.001 back-off
  EXPECT_EQ(grid->ClipMovementToExistingCells(start, {-0.5f, 0, -0.5f}), (Vec3{-0.5f, 0, -0.5f}));
  EXPECT_EQ(grid->ClipMovementToExistingCells({6, 0, 6}, {1, 0, 0}), (Vec3{}));  // off the grid
}

TEST(OccupancyWalk, ADiagonalThroughACornerWithAMissingSideStopsThere) {
  engine::Runtime other;
  auto& g = other.CreateObject("grid").AddComponent<DataModel>();
  game::AsciiGrid::Blocker b;
  g.moveByHalfCell = false;
  game::AsciiGrid::Load(g, "..\n .\n", &b);
  const Vec3 diagonal = g.ClipMovementToExistingCells({0, 0, 0}, {2, 0, 2});
  EXPECT_NEAR(diagonal.x, 1.0f - 0.001f / std::sqrt(8.0f) * 2.0f, 1e-4f);
}

}  // namespace

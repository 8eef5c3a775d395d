// The grid build over placed geometry: one downward cast per slot, the start points' flood, the
// removal of unreachable cells, and the free-movement links under control scheme 8.
#include <gtest/gtest.h>

#include "dungeon/DataModel.h"
#include "dungeon/TileInfo.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "session/GamePrefs.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"
#include "types/GamePrefKey.h"
#include "world/AbstractInteractable.h"

namespace {

using engine::Vec3;
using game::Cell;
using game::DataModel;

class GridBuild : public testing::Test {
 protected:
  // The control scheme is the player's stored choice: every test starts on a grid scheme.
  void SetUp() override { game::ControlSettingsService::Instance().CommitScheme(2); }
  // A box whose top face lies at `top`, covering x0..x1 and z0..z1.
  engine::SceneObject& Box(const char* name, float x0, float x1, float z0, float z1, float top, const char* tag = "Untagged",
                           const char* layer = "Dungeon", float height = 1.0f) {
    auto& o = rt.CreateObject(name);
    o.SetLayer(engine::LayerMask::NameToLayer(layer));
    o.SetTag(tag);
    o.transform().SetPosition({(x0 + x1) / 2, top - height / 2, (z0 + z1) / 2});
    o.AddComponent<engine::BoxCollider>(Vec3{x1 - x0, height, z1 - z0});
    return o;
  }
  DataModel& Grid() {
    auto& grid = rt.CreateObject("grid").AddComponent<DataModel>();
    grid.MapStartPosition = {0, 0};
    grid.MapEndPosition = {20, 30};
    grid.DisallowedTags = {"Lava"};
    grid.IgnoreTags = {"Decor"};
    return grid;
  }
  void StartPointAt(Vec3 at) { rt.CreateObject("teleporter").AddComponent<game::Teleporter>().transform().SetPosition(at); }

  engine::Runtime rt;
};

TEST_F(GridBuild, CastsFloodsAndTrimsTheGrid) {
  Box("floor", 0, 10, 0, 10, 0);          // columns 0-4, rows 0-4
  Box("lava", 4.5f, 5.5f, 4.5f, 5.5f, 0.6f, "Lava");  // above the floor at slot (2, 2)
  Box("island", 14, 16, 20, 22, 0);       // slot (7, 10): far from everything
  Box("corner", 10.5f, 11.5f, 10.5f, 11.5f, 0);  // slot (5, 5): touches (4, 4) diagonally
  Box("decor", 6.5f, 7.5f, 16.5f, 17.5f, 0, "Decor");  // slot (3, 8): ignored
  // Slot (0, 4): a disallowed object above the floor closes the cell, more floor above it or not.
  Box("lava2", 0.5f, 1.5f, 8.5f, 9.5f, 0.2f, "Lava");
  Box("floor2", 0.5f, 1.5f, 8.5f, 9.5f, 0.8f);
  StartPointAt({1, 0, 1});
  DataModel& grid = Grid();
  engine::LogCapture log;
  engine::Log::SetLevel(engine::LogLevel::Debug);  // the extent lines are diagnostics
  grid.CreateDataModel();
  EXPECT_EQ(grid.columns, 10);
  EXPECT_EQ(grid.rows, 15);
  for (const char* line : {"startX: 0 endX: 20", "startZ: 0 endZ: 30", "WIDTH: 10", "HEIGHT: 15"})
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, line)) << line;
  ASSERT_TRUE(grid.CellAt(0, 0));
  EXPECT_EQ(grid.CellAt(0, 0)->position, (Vec3{1, 0, 1}));
  // The picture of the result: '.' reachable floor, '#' wall cell, ' ' no cell.
  std::string picture;
  for (int x = 0; x < 6; ++x) {
    for (int y = 0; y < 6; ++y) {
      const Cell* c = grid.CellAt(x, y);
      picture += !c ? ' ' : c->walkable ? '.' : '#';
    }
    picture += '\n';
  }
  EXPECT_EQ("\n" + picture, std::string("\n") +
                                "....# \n"
                                "..... \n"
                                "..#.. \n"
                                "..... \n"
                                "..... \n"
                                "     #\n");
  EXPECT_TRUE(grid.CellAt(1, 1)->hasPathToSpawn);
  EXPECT_FALSE(grid.CellAt(7, 10));  // unreachable, touching no reachable floor
  EXPECT_FALSE(grid.CellAt(3, 8));   // only ignored objects
  // Positions round halves to even; a height that rounds to 1 finds nothing.
  EXPECT_EQ(grid.GetCellAtPosition({2.6f, 0.4f, 3.4f}), grid.CellAt(1, 1));
  EXPECT_EQ(grid.GetCellAtPosition({3.0f, 0.6f, 3.0f}), nullptr);
  EXPECT_EQ(grid.GetCellAtPosition({3.4f, 0.0f, 0.6f}), grid.CellAt(1, 0));
  EXPECT_EQ(grid.GetCellAtPosition({0.5f, 0.0f, 1.0f}), nullptr);  // 0.5 goes to 0, not to the centre at 1
  // Without scheme 8 no link bit is measured.
  EXPECT_FALSE(grid.HasSchemeEightConnections());
  EXPECT_EQ(grid.CellAt(1, 1)->schemeEightConnections, 0);
}

TEST_F(GridBuild, SchemeEightLinksStopAtStaticWallsButNotAtDoors) {
  game::ControlSettingsService::Instance().CommitScheme(8);
  game::ControlSchemeRuntime::SetActive(game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  Box("floor", 0, 10, 0, 10, 0);
  // A thin pillar between (0, 0) and (0, 1); a door's collider between (2, 0) and (2, 1).
  Box("pillar", 0.9f, 1.1f, 1.9f, 2.1f, 2.0f, "Untagged", "Dungeon Wall", 2.0f);
  auto& door = Box("door", 4.9f, 5.1f, 1.9f, 2.1f, 2.0f, "Untagged", "Dungeon Wall", 2.0f);
  door.AddComponent<game::DoorInteractable>();
  StartPointAt({1, 0, 1});
  DataModel& grid = Grid();
  grid.CreateDataModel();
  ASSERT_TRUE(grid.HasSchemeEightConnections());
  const Cell& a = *grid.CellAt(0, 0);
  EXPECT_FALSE(a.HasSchemeEightConnection(game::Orientation::EAST));
  EXPECT_FALSE(grid.CellAt(0, 1)->HasSchemeEightConnection(game::Orientation::WEST));
  EXPECT_TRUE(a.HasSchemeEightConnection(game::Orientation::SOUTH));
  EXPECT_TRUE(grid.CellAt(2, 0)->HasSchemeEightConnection(game::Orientation::EAST));
  // The grid's edge: no neighbour, no bit.
  EXPECT_FALSE(a.HasSchemeEightConnection(game::Orientation::NORTH));
  EXPECT_EQ(Cell::SchemeEightDirectionBit(game::Orientation::NORTHWEST), 128);
  EXPECT_EQ(Cell::SchemeEightDirectionBit(game::Orientation::CENTER), 0);
}

TEST_F(GridBuild, TilesOwnTheirCellsFirstComeFirstServed) {
  Box("floor", 0, 10, 0, 10, 0);
  StartPointAt({1, 0, 1});
  DataModel& grid = Grid();
  grid.CreateDataModel();
  auto tile = [&](int number, Vec3 start, Vec3 end) {
    auto& t = rt.CreateObject("tile").AddComponent<game::TileInfo>();
    t.tileNumber = number;
    t.startPosition = start;
    t.endPosition = end;
    return &t;
  };
  game::TileInfo* first = tile(1, {0, 0, 0}, {5, 0, 10});
  game::TileInfo* second = tile(2, {5, 0, 0}, {10, 0, 10});
  grid.ReserveMinimapCellOwnership({first, second});
  EXPECT_EQ(grid.CellAt(0, 0)->tileNumber, 1);
  EXPECT_EQ(grid.CellAt(1, 4)->tileNumber, 1);  // x 3
  EXPECT_EQ(grid.CellAt(2, 0)->tileNumber, 1);  // x 5 lies on both tiles' edges: the first one keeps it
  EXPECT_EQ(grid.CellAt(3, 0)->tileNumber, 2);
  EXPECT_EQ(grid.CellAt(4, 4)->tileNumber, 2);
}

}  // namespace

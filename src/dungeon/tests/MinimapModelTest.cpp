// The minimap's model on the grid: reveal, boundary walls, hint distances, the main path from
// entry to exit (widened into short dead ends, joined by ladders), progress and ahead hints.
#include <gtest/gtest.h>

#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "engine/Engine.h"
#include "engine/render/Render.h"
#include "world/MinimapObjectScript.h"

namespace {

using game::Cell;
using game::DataModel;

class MinimapModel : public testing::Test {
 protected:
  void Load(const std::string& picture) {
    grid = &rt.CreateObject("grid").AddComponent<DataModel>();
    marks = game::AsciiGrid::Load(*grid, picture, &blocker);
    // E is the entry door, X the exit door, L a ladder.
    const std::pair<char, game::CellType> types[] = {
        {'E', game::CellType::ENTRY_DOOR}, {'X', game::CellType::EXIT_DOOR}, {'L', game::CellType::LADDER}};
    for (const auto& [letter, type] : types)
      if (Cell* c = marks.First(letter)) c->cellType = type;
    // Every cell gets a marker; walls are wall markers.
    for (auto& column : grid->data)
      for (auto& cell : column)
        if (cell) {
          engine::SceneObject& o = rt.CreateObject("marker");
          auto& marker = o.AddComponent<game::MinimapObjectScript>();
          auto& renderer = o.AddComponent<engine::MeshRenderer>();
          renderer.sharedMaterials = {engine::Material::Create("marker")};
          marker.meshRenderers.emplace_back(&renderer);
          marker.isWall = !cell->walkable;
          marker.isFloor = cell->walkable;
          marker.BindToCell(cell.get());
          cell->minimapObject = &marker;
        }
  }
  // Per cell: a digit for the hint distance, 'R' revealed, 'b' a revealed boundary, else the
  // floor or wall mark.
  std::string Hints() const {
    std::string text;
    for (const auto& column : grid->data) {
      for (const auto& c : column)
        text += !c                          ? ' '
                : c->minimapRevealed        ? 'R'
                : c->minimapBoundaryRevealed ? 'b'
                : c->minimapHintDistance    ? static_cast<char>('0' + c->minimapHintDistance)
                : c->walkable               ? '.'
                                            : '#';
      text += '\n';
    }
    return "\n" + text;
  }
  std::string MainPath() const {
    std::string text;
    for (const auto& column : grid->data) {
      for (const auto& c : column) text += !c ? ' ' : c->minimapMainPath ? 'm' : c->walkable ? '.' : '#';
      text += '\n';
    }
    return "\n" + text;
  }
  engine::Runtime rt;
  DataModel* grid = nullptr;
  game::AsciiGrid::Blocker blocker;
  game::AsciiGrid::Marks marks;
};

TEST_F(MinimapModel, RevealSpreadsHintsTwoStepsAndRevealsTheWallsAround) {
  Load("#########\n"
       "#.......#\n"
       "#...R...#\n"
       "#.......#\n"
       "#.......#\n"
       "#########\n");
  Cell* r = marks.First('R');
  grid->MarkMinimapCellRevealed(r, true);
  EXPECT_EQ(Hints(), "\n#########\n"
                     "#.21112.#\n"
                     "#.21R12.#\n"
                     "#.21112.#\n"
                     "#.22222.#\n"
                     "#########\n");
}

TEST_F(MinimapModel, DoorsAndCornersStopHintsAndASecondRevealOnlyClearsTheHint) {
  Load("#######\n"
       "#..D..#\n"
       "#.#R#.#\n"
       "#..#..#\n"
       "#######\n");
  Cell* door = marks.First('D');
  door->blockVisibility = true;  // a closed door
  Cell* r = marks.First('R');
  grid->MarkMinimapCellRevealed(r, true);
  // The door (D, shown as floor) gets no boundary flag and passes no hint; the walls around R
  // show as boundary; the floor diagonals behind two walls get no hint.
  EXPECT_EQ(Hints(), "\n#######\n"
                     "#.....#\n"
                     "#.bRb.#\n"
                     "#..b..#\n"
                     "#######\n");
  EXPECT_FALSE(door->minimapBoundaryRevealed);
  EXPECT_TRUE(grid->CellAt(2, 2)->minimapObject->boundaryShown);
  // Hints on floor that a later reveal reaches again are cleared on the revealed cell only.
  Cell* floor = grid->CellAt(1, 1);
  floor->minimapHintDistance = 2;
  grid->MarkMinimapCellRevealed(floor, true);
  grid->MarkMinimapCellRevealed(floor, true);
  EXPECT_EQ(floor->minimapHintDistance, 0);
  EXPECT_EQ(grid->CellAt(1, 2)->minimapHintDistance, 1);
  engine::Vec2 from, to;
  ASSERT_TRUE(grid->TryGetMinimapDiscoveredBounds(from, to));
  EXPECT_EQ(from, (engine::Vec2{0, 0}));  // the corner walls around (1, 1)
  EXPECT_EQ(to, (engine::Vec2{6, 8}));
}

TEST_F(MinimapModel, TheMainPathTakesShortDeadEndsAndLeavesLongerOpenings) {
  Load("###########\n"
       "#E.......X#\n"
       "###.####.##\n"
       "###.####..#\n"
       "###########\n");
  grid->MarkMinimapMainPath(marks.First('E'), marks.First('X'));
  EXPECT_EQ(MainPath(), "\n###########\n"
                        "#mmmmmmmmm#\n"
                        "###m####.##\n"
                        "###m####..#\n"
                        "###########\n");
  EXPECT_EQ(marks.First('E')->minimapExitDistance, 8);
  EXPECT_EQ(grid->CellAt(3, 9)->minimapExitDistance, 4);
  // Progress: the hero stands at the entry; a hint two cells ahead leads into unknown floor.
  grid->MarkMinimapCellRevealed(marks.First('E'), true);
  grid->AnchorMinimapProgressAt(marks.First('E')->position);
  EXPECT_EQ(grid->minimapMainPathProgress, 8);
  const game::MinimapObjectScript* ahead = grid->CellAt(1, 3)->minimapObject.Get();
  EXPECT_EQ(ahead->minimapHintDistance, 2);
  EXPECT_TRUE(ahead->minimapHintAhead);
  EXPECT_EQ(grid->minimapAheadHints.size(), 2u);  // (1, 2) and (1, 3)
  // Walking on: the progress falls and the hints behind no longer count as ahead.
  for (int y = 2; y <= 5; ++y) grid->MarkMinimapCellRevealed(grid->CellAt(1, y), true);
  EXPECT_EQ(grid->minimapMainPathProgress, 4);
  EXPECT_FALSE(grid->IsMinimapHintAheadOnMainPath(grid->CellAt(2, 3)));  // the alcove: behind
  EXPECT_TRUE(grid->IsMinimapHintAheadOnMainPath(grid->CellAt(1, 7)));
}

TEST_F(MinimapModel, ALadderJoinsThePathAndItsIconIsTintedWhileAhead) {
  Load("#######\n"
       "#E.L#.#\n"
       "###.#T#\n"
       "#####X#\n"
       "#######\n");
  auto& ladder = rt.CreateObject("ladder");
  ladder.transform().SetPosition(marks.First('L')->position);
  auto& destination = rt.CreateObject("top");
  destination.transform().SetPosition(marks.First('T')->position);
  auto& icon = rt.CreateObject("icon").AddComponent<engine::MeshRenderer>();
  icon.sharedMaterials = {engine::Material::Create("icon")};
  grid->minimapTeleportSources.emplace_back(&ladder.transform());
  grid->minimapTeleportDestinations.emplace_back(&destination.transform());
  grid->minimapTeleportIcons.push_back({&icon});
  grid->MarkMinimapMainPath(marks.First('E'), marks.First('X'));
  // The one-cell dead ends beside the ladder and the landing join the path.
  EXPECT_EQ(MainPath(), "\n#######\n"
                        "#mmm#m#\n"
                        "###m#m#\n"
                        "#####m#\n"
                        "#######\n");
  EXPECT_EQ(marks.First('L')->minimapExitDistance, 2);
  ASSERT_EQ(grid->minimapLinkHints.size(), 1u);
  EXPECT_TRUE(grid->minimapLinkHints[0].tinted);
  EXPECT_TRUE(grid->IsMinimapLinkIconTinted(&icon));
  // Once the progress passes the destination the icon loses its tint.
  grid->MarkMinimapCellRevealed(marks.First('T'), true);
  grid->AnchorMinimapProgressAt(marks.First('T')->position);
  EXPECT_EQ(grid->minimapMainPathProgress, 1);
  EXPECT_FALSE(grid->minimapLinkHints[0].tinted);
  EXPECT_FALSE(grid->IsMinimapLinkIconTinted(&icon));
}

}  // namespace

// Minimap markers: hint tints on shared materials, reveal clearing them, secret doors, upright
// icons and combat dots.
#include <gtest/gtest.h>

#include "characters/tests/CharacterTestLevel.h"
#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "engine/Engine.h"
#include "engine/render/Render.h"
#include "types/CustomConstants.h"
#include "world/MinimapObjectScript.h"

namespace game {
namespace {

using C = MinimapObjectScript;

// Each test loads a small picture as a level, marks cells on the grid and looks at what their
// markers would draw.
class MinimapHints : public testing::Test {
 protected:
  engine::Runtime rt;
  DataModel* grid = nullptr;
  AsciiGrid::Blocker blocker;
  AsciiGrid::Marks marks;

  // Every cell gets a marker whose renderer uses one shared material ("_Color" declared).
  engine::MaterialPtr shared = engine::Material::Create("floor");
  // The final step is part of the setup: markers take their renderers when they start, so hints
  // given earlier would have nothing to colour. Call it once, before any use of grid or marks.
  void Load(const std::string& picture) {
    grid = &rt.CreateObject("grid").AddComponent<DataModel>();
    marks = AsciiGrid::Load(*grid, picture, &blocker);
    for (auto& column : grid->data)
      for (auto& cell : column)
        if (cell) {
          engine::SceneObject& o = rt.CreateObject("marker");
          o.transform().SetPosition(cell->position);
          auto& marker = o.AddComponent<MinimapObjectScript>();
          // One material for all markers means a tint written into the material itself would
          // colour the whole map, and the tests would notice.
          o.AddComponent<engine::MeshRenderer>().sharedMaterials = {shared};
          marker.isWall = !cell->walkable;
          marker.isFloor = cell->walkable;
          marker.BindToCell(cell.get());
          // Drawn and the tests go from a cell to its marker through this field.
          cell->minimapObject = &marker;
        }
    rt.Step(1.0f / 60.0f);  // the markers start and take their renderers
  }
  // Reads the colour the renderer ends up with, including its own override, so it can differ from
  // the shared material's. The cell must exist and have a marker, as neither is checked.
  static engine::Color Drawn(const Cell* cell) {
    const auto* r = cell->minimapObject->GetComponent<engine::MeshRenderer>();
    return r->GetDrawnColor(0, "_Color");
  }
};

TEST_F(MinimapHints, HintsBesideRevealedFloorTakeTheirDistanceColoursAndARevealClearsThem) {
  Load("#######\n"
       "#.....#\n"
       "#.....#\n"
       "#######\n");
  Cell* seen = grid->CellAt(1, 1);
  grid->MarkMinimapCellRevealed(seen, true);
  // The arguments are row, then column: this cell is one step to the right of the revealed one and
  // the next is two steps away.
  Cell* one = grid->CellAt(1, 2);
  Cell* two = grid->CellAt(1, 3);
  EXPECT_EQ(Drawn(one), C::MINIMAP_FIRST_HINT_COLOR);
  EXPECT_EQ(Drawn(two), C::MINIMAP_SECOND_HINT_COLOR);
  EXPECT_TRUE(one->minimapObject->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(one->minimapObject->visible);  // a hint is not a reveal
  EXPECT_EQ(shared->color(), engine::Color::white());  // the shared material is untouched
  grid->MarkMinimapCellRevealed(one, false);
  // With the property block gone the marker draws in the material's own colour again, and a
  // distance of 0 means that no hint is left.
  EXPECT_FALSE(one->minimapObject->GetComponent<engine::MeshRenderer>()->HasPropertyBlock());
  EXPECT_EQ(one->minimapObject->minimapHintDistance, 0);
}

TEST_F(MinimapHints, HintsAheadOnTheMainPathShowInGreen) {
  Load("###########\n"
       "#E.......X#\n"
       "###########\n");
  grid->MarkMinimapMainPath(marks.First('E'), marks.First('X'));
  grid->MarkMinimapCellRevealed(marks.First('E'), true);
  // The hinted cells lie one and two steps from E, as in the plain test above. What changes their
  // colours is that they are on the marked path, between the anchor at E and the exit at X.
  grid->AnchorMinimapProgressAt(marks.First('E')->position);
  EXPECT_EQ(Drawn(grid->CellAt(1, 2)), C::MINIMAP_MAIN_PATH_FIRST_HINT_COLOR);
  EXPECT_EQ(Drawn(grid->CellAt(1, 3)), C::MINIMAP_MAIN_PATH_SECOND_HINT_COLOR);
}

TEST_F(MinimapHints, AWallBesideRevealedFloorShowsUnlessItBlocksVisibility) {
  Load("#####\n"
       "#...#\n"
       "#####\n");
  // Set before the reveal, because the walls around a floor are handled inside that call. No wall
  // is marked directly here.
  grid->CellAt(0, 1)->blockVisibility = true;  // a closed secret door in the wall
  grid->MarkMinimapCellRevealed(grid->CellAt(1, 2), true);
  EXPECT_TRUE(grid->CellAt(0, 2)->minimapObject->visible);
  EXPECT_FALSE(grid->CellAt(0, 1)->minimapBoundaryRevealed);
}

TEST_F(MinimapHints, SecretDoorsHideAndSwitchMarkersAndAFloorStaysAFloor) {
  Load("#####\n"
       "#...#\n"
       "#####\n");
  MinimapObjectScript& m = *grid->CellAt(1, 1)->minimapObject;
  m.SetHidden(true);
  EXPECT_FALSE(m.GetComponent<engine::MeshRenderer>()->enabled());
  // A mask of 0 leaves nothing that could block the ray, so the refusal is not down to a wall in
  // the way.
  EXPECT_FALSE(m.TryRevealFromMinimapRefresh({2, 0, 4}, {}, nullptr, 0, nullptr));
  m.SwitchToFloor();  // a floor already: nothing
  EXPECT_TRUE(m.isFloor);
  // The two flags change together: a marker that becomes a wall must stop being a floor.
  m.SwitchToWall();
  EXPECT_TRUE(m.isWall);
  EXPECT_FALSE(m.isFloor);
}

TEST(MinimapIcons, AnUprightIconKeepsItsStartRotationWhileTheMinimapDoesNotTurn) {
  engine::Runtime rt;
  engine::SceneObject& parent = rt.CreateObject("chest");
  engine::SceneObject& icon = rt.CreateObject("icon");
  icon.transform().SetParent(&parent.transform(), false);
  auto& north = icon.AddComponent<MinimapRotateNorth>();
  // The icon leaves its parent when it starts, so a chest that turns later cannot turn it along.
  rt.Step(1.0f / 60.0f);
  EXPECT_EQ(icon.transform().parent(), nullptr);  // unparented, placement kept
  const engine::Quat start = icon.transform().rotation();
  // The absolute value is needed because a quaternion and its negative are the same rotation.
  EXPECT_GT(std::fabs(engine::Quat::Dot(start, north.uprightRotation)), 0.99999f);
  rt.StepFrames(3, 1.0f / 60.0f);  // no hero: the minimap yaw is 0
  EXPECT_GT(std::fabs(engine::Quat::Dot(icon.transform().rotation(), start)), 0.99999f);
}

TEST(MinimapCombatDots, ADotShowsWhileItsCharacterFightsIsFriendlyOrConfusedAndNotOnceDead) {
  test::CharacterLevel level(test::kHall);
  EnemyCharacter& goblin = level.AddEnemy<test::IdleEnemyAI>("goblin", {2, 0, 8});
  engine::SceneObject& dot = level.rt.CreateObject("dot");
  dot.transform().SetParent(&goblin.transform(), false);
  auto& renderer = dot.AddComponent<engine::MeshRenderer>();
  renderer.sharedMaterials = {engine::Material::Create("dot")};
  auto& marker = dot.AddComponent<CharacterCombatMinimapMarker>();
  level.rt.Step(1.0f / 60.0f);
  // The goblin stands at height 0, so the marker has set this height itself when it started.
  EXPECT_FLOAT_EQ(dot.transform().position().y, 40.2f);
  EXPECT_FALSE(renderer.enabled());
  goblin.inCombat = true;
  // Writing the field tells nobody. The marker reacts to the event, so each change below is
  // followed by a raise.
  goblin.OnCombatStateChange.Raise(&goblin);
  EXPECT_TRUE(renderer.enabled());
  EXPECT_EQ(renderer.material()->color(), marker.enemyColor);
  goblin.inCombat = false;
  goblin.confused = true;
  // Both fields are set before the raise, since the marker judges the character as it is at that
  // moment. Confusion alone keeps the dot on, in the friendly colour even for an enemy.
  goblin.OnStateChange.Raise(&goblin);
  EXPECT_EQ(renderer.material()->color(), marker.friendlyColor);
  // The goblin is still confused, so this shows that death outweighs the reasons to show the dot.
  goblin.isAlive = false;
  goblin.OnStateChange.Raise(&goblin);
  EXPECT_FALSE(renderer.enabled());
}

}  // namespace
}  // namespace game

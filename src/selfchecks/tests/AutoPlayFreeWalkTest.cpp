// A hero moving freely (scheme eight) whose walk has stuck is walked by the driver along the steps
// the grid links for a free body: the cells beside a wall that juts out are the grid's, yet a body
// does not fit there, and a walk through them would push the hero into the wall for good. The
// plain walk, which a grid hero steps from centre to centre, goes through them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "combat/tests/ClassTestLevel.h"
#include "dungeon/DataModel.h"
#include "engine/Engine.h"
#include "selfchecks/AutoPlayGoals.h"
#include "types/Layers.h"

namespace game {
namespace {

// Line i is world x = 2i, character j world z = 2j: the hero (H) at z 2 and an enemy (E) at z 14
// along the hall's first line, the shortest walk between them.
constexpr const char* kHall =
    "#########\n"
    "#H.....E#\n"
    "#.......#\n"
    "#.......#\n"
    "#########\n";

// Steps of the walk from `start` that leave a cell without the link that way (the first step
// leaves the hero's own cell, which it may leave every way).
int UnlinkedSteps(const Cell* start, const AutoPlayPlan& plan) {
  int unlinked = 0;
  const Cell* from = start;
  for (const Cell* to : plan.path) {
    if (from != start && !from->HasSchemeEightConnection(DataModel::GetCellDirection(from, to))) ++unlinked;
    from = to;
  }
  return unlinked;
}

TEST(AutoPlayFreeWalk, TheFreeWalkKeepsToTheLinksWhereTheyReachTheGoalAndTheGridWalkDoesNot) {
  test::ClassLevel level(kHall);
  // The north wall juts out over z 4 to 12: a body of the first line there would stand in it.
  engine::SceneObject& ledge = level.rt.CreateObject("Ledge");
  ledge.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
  ledge.transform().SetPosition({0.9f, 0, 8});
  ledge.AddComponent<engine::BoxCollider>(engine::Vec3{1.8f, 4, 8}, engine::Vec3{0, 2, 0});
  level.AddGridEnemy("Enemy", level.Mark('E'));
  level.Frames(1);
  level.grid->BuildSchemeEightConnections();
  Cell* here = level.grid->GetCellAtPosition(level.Mark('H'));
  ASSERT_TRUE(here);
  const Cell* enemyCell = level.grid->GetCellAtPosition(level.Mark('E'));

  struct Case {
    bool freeWalk;
    bool keepsToTheLinks;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.freeWalk ? "free walk" : "grid walk");
    AutoPlayPlan plan;
    ASSERT_TRUE(PlanAutoPlayGoal(here, plan, {}, {}, c.freeWalk));
    EXPECT_EQ(plan.goal, AutoPlayGoal::Enemy);
    EXPECT_EQ(plan.target, enemyCell);
    ASSERT_FALSE(plan.path.empty());
    EXPECT_EQ(plan.face, enemyCell);
    const Cell* last = plan.path.back();
    EXPECT_EQ(std::abs(last->dataX - enemyCell->dataX) + std::abs(last->dataY - enemyCell->dataY), 1)
        << "the walk does not end beside the enemy";
    if (c.keepsToTheLinks)
      EXPECT_EQ(UnlinkedSteps(here, plan), 0);
    else
      EXPECT_GT(UnlinkedSteps(here, plan), 0) << "the fixture no longer holds cells a free body does not fit on";
  }
}

TEST(AutoPlayFreeWalk, WhereNoLinkedWalkReachesTheGoalTheFreeWalkTakesTheCells) {
  test::ClassLevel level(kHall);
  level.AddGridEnemy("Enemy", level.Mark('E'));
  level.Frames(1);
  // No links at all (a grid built under a grid scheme): the walk is the plain one.
  Cell* here = level.grid->GetCellAtPosition(level.Mark('H'));
  ASSERT_TRUE(here);
  AutoPlayPlan free, grid;
  ASSERT_TRUE(PlanAutoPlayGoal(here, free, {}, {}, true));
  ASSERT_TRUE(PlanAutoPlayGoal(here, grid, {}, {}, false));
  EXPECT_EQ(free.goal, AutoPlayGoal::Enemy);
  EXPECT_EQ(free.path.size(), grid.path.size());
  EXPECT_EQ(free.target, grid.target);
}

}  // namespace
}  // namespace game

// Characters on the grid: spawn cells and facing, the cell cache during a step, occupancy,
// placement, sight and line of fire against walls, and the combat timer.
#include <gtest/gtest.h>

#include "characters/tests/CharacterTestLevel.h"

namespace game::test {
namespace {

using engine::Vec3;

class CharacterCells : public HallTest {};

TEST_F(CharacterCells, SpawnTakesTheCellItsOccupancyAndTheFacingOfTheRotation) {
  struct Case {
    float yaw;
    Orientation facing;
  };
  int y = 1;
  for (const Case& c : {Case{0, Orientation::EAST}, Case{90, Orientation::SOUTH}, Case{180, Orientation::WEST},
                        Case{270, Orientation::NORTH}}) {
    SCOPED_TRACE(c.yaw);
    const Vec3 at{2, 0, 2.0f * (y += 2)};
    EnemyCharacter& enemy = level.AddEnemy("enemy", at, c.yaw);
    Cell* cell = CellAt(at);
    EXPECT_EQ(enemy.GetCellPosition(), cell);
    EXPECT_EQ(enemy.spawnPosition, cell);
    EXPECT_EQ(enemy.targetCellPosition, cell);
    EXPECT_EQ(enemy.spawnTileNumber, 1);
    EXPECT_TRUE(enemy.spawned);
    EXPECT_EQ(enemy.orientation, c.facing);
    EXPECT_EQ(enemy.targetOrientation, c.facing);
    EXPECT_EQ(cell->GetOccupiedEntity(), &enemy);
    EXPECT_TRUE(cell->IsOccupied());
  }
}

TEST_F(CharacterCells, SpawnOffTheGridLogsAndKeepsNoCell) {
  engine::LogCapture log;
  EnemyCharacter& lost = level.AddEnemy("lost", {40, 0, 40});
  EXPECT_TRUE(lost.spawned);
  EXPECT_EQ(lost.spawnPosition, nullptr);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "Character: lost - spawn cell set: null  tileNumber: 1 for transform position: "));
}

TEST_F(CharacterCells, HalfWayThroughAStepTheCellLeftBehindStays) {
  EnemyCharacter& enemy = level.AddEnemy("walker", {4, 0, 6});
  Cell* start = CellAt({4, 0, 6});
  enemy.transform().SetPosition({5, 0, 6});
  EXPECT_EQ(enemy.GetCellPosition(), start);
  enemy.transform().SetPosition({6, 0, 6});
  EXPECT_EQ(enemy.GetCellPosition(), CellAt({6, 0, 6}));
}

TEST_F(CharacterCells, OccupancyEndsWithDeathAndASwitchedOffEnemy) {
  EnemyCharacter& enemy = level.AddEnemy("enemy", {4, 0, 6});
  Cell* cell = CellAt({4, 0, 6});
  EXPECT_TRUE(enemy.IsCellOccupied(cell));
  EXPECT_FALSE(enemy.IsCellOccupied(CellAt({4, 0, 8})));
  EXPECT_FALSE(enemy.IsCellOccupied(nullptr));
  enemy.characterEnabled = false;  // a switched-off distant enemy does not block
  EXPECT_FALSE(enemy.IsCellOccupied(cell));
  enemy.characterEnabled = true;
  enemy.deathStarted = true;
  EXPECT_FALSE(enemy.IsCellOccupied(cell));
  enemy.deathStarted = false;
  enemy.RemoveLastOccupiedCell();
  EXPECT_EQ(cell->GetOccupiedEntity(), nullptr);
  EXPECT_EQ(enemy.lastCellPosition, nullptr);
}

TEST_F(CharacterCells, PlacementRefusesAHeldOrClosedCellAndMovesTheClaim) {
  PlayerCharacter& hero = level.AddHero({2, 0, 2});
  level.AddEnemy("enemy", {6, 0, 6});
  const Vec3 start{2, 0, 2};
  hero.tileRefreshRequired = false;  // a new hero asks for a first pass; a refused move asks nothing
  EXPECT_FALSE(hero.SetNewPosition({6, 0, 6}, engine::Quat::identity()));
  EXPECT_FALSE(hero.SetNewPosition({4, 0, 6}, engine::Quat::identity()));  // the wall
  EXPECT_EQ(hero.transform().position(), start);
  EXPECT_FALSE(hero.tileRefreshRequired);

  ASSERT_TRUE(hero.SetNewPosition({8, 0, 10}, engine::Quat::Euler({0, 90, 0})));
  EXPECT_EQ(hero.transform().position(), (Vec3{8, 0, 10}));
  EXPECT_EQ(hero.GetCellPosition(), CellAt({8, 0, 10}));
  EXPECT_EQ(CellAt({8, 0, 10})->GetOccupiedEntity(), &hero);
  EXPECT_EQ(CellAt(start)->GetOccupiedEntity(), nullptr);
  EXPECT_EQ(hero.orientation, Orientation::SOUTH);
  EXPECT_TRUE(hero.tileRefreshRequired);
  hero.isAlive = false;
  EXPECT_FALSE(hero.SetNewPosition({2, 0, 2}, engine::Quat::identity()));
}

class CharacterSight : public CharacterCells {};

TEST_F(CharacterSight, TheConeTheDistanceAndWalls) {
  // The watcher faces east (+z) from cell (1, 4).
  EnemyCharacter& watcher = level.AddEnemy("watcher", {2, 0, 8});
  EnemyCharacter& behind = level.AddEnemy("behind", {2, 0, 4});
  EXPECT_TRUE(watcher.CanSee(&behind));         // the full circle by default
  EXPECT_FALSE(watcher.CanSee(&behind, true));  // the front cone is 160 degrees
  EXPECT_FALSE(watcher.CanSee(nullptr));

  // Exactly 80 degrees off the forward direction lies outside the front cone.
  EnemyCharacter& side = level.AddEnemy("side", {8, 0, 2});
  const float rad = 80.0f * engine::Mathf::Deg2Rad;
  side.transform().SetPosition(Vec3{2, 0, 8} + Vec3{std::sin(rad), 0, std::cos(rad)} * 6.0f);
  EXPECT_FALSE(watcher.CanSee(&side, true));
  const float inside = 79.0f * engine::Mathf::Deg2Rad;
  side.transform().SetPosition(Vec3{2, 0, 8} + Vec3{std::sin(inside), 0, std::cos(inside)} * 6.0f);
  EXPECT_TRUE(watcher.CanSee(&side, true));

  // The view distance, measured in the open beside the hall.
  EnemyCharacter& far = level.AddEnemy("far", {8, 0, 20});
  watcher.transform().SetPosition({30, 0, 0});
  far.transform().SetPosition({30, 0, 20.1f});
  EXPECT_TRUE(watcher.CanSee(&far));
  far.transform().SetPosition({30, 0, 20.2f});
  EXPECT_FALSE(watcher.CanSee(&far));
  far.transform().SetPosition({2, 0, 8});
  watcher.transform().SetPosition({2, 0, 8 - 20.1f});  // outside, looking back in along the row
  far.transform().SetPosition({2, 0, -20.0f});
  watcher.transform().SetPosition({2, 0, -20.0f - 20.1f});
  EXPECT_TRUE(watcher.CanSee(&far));
  watcher.transform().SetPosition({2, 0, -20.0f - 20.2f});
  EXPECT_FALSE(watcher.CanSee(&far));

  // The wall at cell (2, 3) hides what stands behind it.
  EnemyCharacter& hidden = level.AddEnemy("hidden", {4, 0, 10});
  EnemyCharacter& lookout = level.AddEnemy("lookout", {4, 0, 2});
  EXPECT_FALSE(lookout.CanSee(&hidden));
  EXPECT_FALSE(lookout.CanSeeWithoutFacing(&hidden, {4, 1.5f, 2}));
  EXPECT_TRUE(lookout.CanSeeWithoutFacing(&hidden, {6, 1.5f, 10}));
}

TEST_F(CharacterSight, OnlyAStraightShotInRangeWithNothingBetween) {
  EnemyCharacter& archer = level.AddEnemy("archer", {8, 0, 2});
  EnemyCharacter& target = level.AddEnemy("target", {8, 0, 8});
  EXPECT_TRUE(archer.CanShoot(&target));
  target.transform().SetPosition({4, 0, 12});  // two cells to the side of the line
  EXPECT_FALSE(archer.CanShoot(&target));
  EXPECT_TRUE(archer.CanShootWithinAngle(&target, 45));
  target.transform().SetPosition({8, 0, 22});  // 20 eye to eye: range 18
  EXPECT_TRUE(archer.CanShoot(&target));
  target.transform().SetPosition({8, 0, 22.2f});
  EXPECT_FALSE(archer.CanShoot(&target));
  // A wall in the line of fire.
  EnemyCharacter& blocked = level.AddEnemy("blocked", {4, 0, 2});
  target.transform().SetPosition({4, 0, 12});
  EXPECT_FALSE(blocked.CanShoot(&target));
}

TEST_F(CharacterCells, CombatEndsOnlyAfterMoreThanTheLeaveTime) {
  EnemyCharacter& enemy = level.AddEnemy("enemy", {4, 0, 6});
  int changes = 0;
  enemy.OnCombatStateChange.Add([&](CustomCharacter*) { ++changes; });
  enemy.SetInCombat(true);
  level.rt.StepFrames(32, 0.25f);  // exactly 8 s
  EXPECT_TRUE(enemy.inCombat);
  enemy.SetInCombat(true);  // a refresh restarts the timer and announces nothing
  EXPECT_EQ(changes, 1);
  level.rt.StepFrames(32, 0.25f);
  EXPECT_TRUE(enemy.inCombat);
  level.rt.StepFrames(1, 0.25f);
  EXPECT_FALSE(enemy.inCombat);
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace game::test

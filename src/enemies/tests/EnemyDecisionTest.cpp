// The enemy controller on small grids, frame by frame: engaging a hero it sees, the decision
// distance, the chase one step or quarter turn per decision, patrol within its square and the
// confused walk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "enemies/tests/EnemyTestLevel.h"

namespace game::test {
namespace {

using State = EnemyAIController::State;

// Column x runs down (NORTH is up), row y across (EAST to the right).
constexpr const char* kRoom =
    "############\n"
    "#..........#\n"
    "#.M........#\n"
    "#..........#\n"
    "#.......H..#\n"
    "#..........#\n"
    "############\n";

TEST(EnemyDecision, PatrollingMonsterThatSeesTheHeroAttacksWithOneStateChange) {
  EnemyLevel level(kRoom);
  PlayerCharacter& hero = level.Hero(level.Mark('H'));
  EnemyCharacter& monster = level.Monster("goblin", level.Mark('M'));
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  int announced = 0;
  monster.OnStateChange.Add([&](CustomCharacter*) { ++announced; });
  ASSERT_EQ(ai.currentState, State::PATROLLING);

  std::vector<State> states{ai.currentState};
  for (int frame = 0; frame < 32 * 8; ++frame) {
    level.Frame();
    if (ai.currentState != states.back()) states.push_back(ai.currentState);
  }
  EXPECT_EQ(states, (std::vector<State>{State::PATROLLING, State::ATTACKING}));
  EXPECT_EQ(announced, 0);  // engaging is silent
  EXPECT_EQ(ai.targetCharacter.Get(), &hero);
  EXPECT_TRUE(monster.inCombat);
  EXPECT_TRUE(hero.inCombat);
  // It closed in: it stands beside the hero and faces it.
  Cell* own = monster.GetCellPosition();
  Cell* heroCell = hero.GetCellPosition();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(std::abs(own->dataX - heroCell->dataX) + std::abs(own->dataY - heroCell->dataY), 1);
  EXPECT_EQ(DataModel::GetCellDirection(own, heroCell), monster.orientation);
}

// A hero far off the grid along world z; the monster's patrol shows whether it decided.
TEST(EnemyDecision, DecidesOnlyWithinTheStopDistanceOfTheHero) {
  struct Case {
    float distance;
    bool decides;
  };
  for (Case c : {Case{57.0f, true}, Case{57.1f, false}, Case{20.0f, true}, Case{80.0f, false}}) {
    SCOPED_TRACE(c.distance);
    EnemyLevel level(kRoom);
    Cell* spot = level.Mark('M');
    EnemyCharacter& monster = level.Monster("goblin", spot);
    // Out of sight: the hero stands beyond the view distance, behind the east wall's line.
    engine::SceneObject& o = level.rt.CreateObject("Hero");
    o.SetTag("Player");
    o.transform().SetPosition(spot->GetPos() + engine::Vec3{0.0f, 0.0f, c.distance});
    auto& hero = o.AddComponent<PlayerCharacter>();
    level.registry->friendlyCharacters.emplace_back(&hero);
    EnemyAIController& ai = CharacterLevel::Ai(monster);
    level.Frame();
    EXPECT_EQ(ai.destination != nullptr, c.decides);
    EXPECT_EQ(monster.movementStarted, c.decides);
  }
}

// Every decision that starts something starts one grid step forward or one quarter turn.
TEST(EnemyDecision, ChaseTakesOneStepOrQuarterTurnPerDecision) {
  EnemyLevel level(kRoom);
  PlayerCharacter& hero = level.Hero(level.Mark('H'));
  EnemyCharacter& monster = level.Monster("goblin", level.Mark('M'), 180.0f);  // facing WEST, away
  int steps = 0, turns = 0;
  const Cell* lastCell = monster.GetCellPosition();
  Orientation lastFacing = monster.orientation;
  for (int frame = 0; frame < 32 * 10; ++frame) {
    level.Frame();
    const Cell* cell = monster.GetCellPosition();
    const bool stepped = cell != lastCell, turned = monster.orientation != lastFacing;
    EXPECT_FALSE(stepped && turned);
    if (stepped) {
      ++steps;
      EXPECT_EQ(std::abs(cell->dataX - lastCell->dataX) + std::abs(cell->dataY - lastCell->dataY), 1);
      EXPECT_EQ(DataModel::GetCellDirection(lastCell, cell), monster.orientation);  // forward only
    }
    if (turned) {
      ++turns;
      EXPECT_TRUE(monster.orientation == OrientationMethods::GetNext(lastFacing) ||
                  monster.orientation == OrientationMethods::GetPrevious(lastFacing));
    }
    lastCell = cell;
    lastFacing = monster.orientation;
  }
  const Cell* own = monster.GetCellPosition();
  const Cell* heroCell = hero.GetCellPosition();
  const int apart = std::abs(own->dataX - heroCell->dataX) + std::abs(own->dataY - heroCell->dataY);
  EXPECT_EQ(apart, 1);
  // From (2,2) to beside (4,8): 7 cells of the 8 between, and at least the turn around.
  EXPECT_EQ(steps, 7);
  EXPECT_GE(turns, 2);
  EXPECT_EQ(DataModel::GetCellDirection(own, heroCell), monster.orientation);
}

constexpr const char* kOpenHall =
    "###############\n"
    "#.............#\n"
    "#.............#\n"
    "#.............#\n"
    "#.............#\n"
    "#.............#\n"
    "#......M......#\n"
    "#.............#\n"
    "#.............#\n"
    "#.............#\n"
    "#.............#\n"
    "#.............#\n"
    "###############\n";

TEST(EnemyDecision, PatrolStaysWithinItsSquareAroundTheSpawnCell) {
  EnemyLevel level(kOpenHall);
  // The hero is within the stop distance but out of sight, so the monster patrols.
  engine::SceneObject& o = level.rt.CreateObject("Hero");
  o.SetTag("Player");
  o.transform().SetPosition({12.0f, 0.0f, 50.0f});
  level.registry->friendlyCharacters.emplace_back(&o.AddComponent<PlayerCharacter>());
  Cell* spawn = level.Mark('M');
  EnemyCharacter& monster = level.Monster("goblin", spawn);
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  std::set<std::pair<int, int>> visited;
  for (int frame = 0; frame < 32 * 120; ++frame) {
    level.Frame();
    const Cell* cell = monster.GetCellPosition();
    ASSERT_NE(cell, nullptr);
    visited.insert({cell->dataX, cell->dataY});
    ASSERT_LE(std::abs(cell->dataX - spawn->dataX), 2) << cell->ToString();
    ASSERT_LE(std::abs(cell->dataY - spawn->dataY), 2) << cell->ToString();
  }
  EXPECT_EQ(ai.currentState, State::PATROLLING);
  EXPECT_GT(visited.size(), 8u);  // it does walk about
}

// A monster in a dead end turns around; one walled in on all four sides goes home.
TEST(EnemyDecision, PatrolTurnsAroundInADeadEndAndGivesUpWhenWalledIn) {
  constexpr const char* kDeadEnd =
      "#######\n"
      "#.M####\n"
      "#######\n";
  {
    EnemyLevel level(kDeadEnd);
    level.AddHero({0.0f, 0.0f, 30.0f});
    EnemyCharacter& monster = level.Monster("goblin", level.Mark('M'));  // facing EAST into the wall
    EnemyAIController& ai = CharacterLevel::Ai(monster);
    level.Frame();
    EXPECT_TRUE(monster.turning);
    EXPECT_EQ(ai.destination, level.At(1, 1));
  }
  constexpr const char* kBox =
      "#####\n"
      "##M##\n"
      "#####\n";
  EnemyLevel level(kBox);
  level.AddHero({0.0f, 0.0f, 30.0f});
  EnemyCharacter& monster = level.Monster("goblin", level.Mark('M'));
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  int announced = 0;
  monster.OnStateChange.Add([&](CustomCharacter*) { ++announced; });
  level.Frame();
  EXPECT_EQ(ai.currentState, State::RETURNING);
  EXPECT_EQ(announced, 1);
}

// A confused monster with a target it does not see wanders: it turns to the cell behind it when
// that is open, else it walks ahead.
TEST(EnemyDecision, ConfusedMonsterTurnsBack) {
  struct Case {
    const char* picture;
    bool turns;
  };
  const Case cases[] = {
      {"##########\n"
       "#.M......#\n"
       "##########\n",
       true},
      {"##########\n"
       "##M......#\n"
       "##########\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    EnemyLevel level(c.picture);
    level.AddHero({0.0f, 0.0f, 50.0f});
    EnemyCharacter& monster = level.Monster("goblin", level.Mark('M'));  // facing EAST
    // Its confused target: another monster far out of sight.
    EnemyCharacter& other = level.AddEnemy("other", {0.0f, 0.0f, 60.0f});
    EnemyAIController& ai = CharacterLevel::Ai(monster);
    CharacterLevel::Ai(other).SetAggressive(false);
    monster.confused = true;
    monster.SetInCombat(true);
    ai.targetCharacter = &other;
    Cell* behind = level.At(1, 1);
    Cell* ahead = level.At(1, 3);
    level.Frame();
    EXPECT_EQ(ai.currentState, State::PATROLLING);
    EXPECT_EQ(monster.turning, c.turns);
    EXPECT_EQ(monster.movingForward, !c.turns);
    EXPECT_EQ(ai.destination, c.turns ? behind : ahead);
  }
}

}  // namespace
}  // namespace game::test

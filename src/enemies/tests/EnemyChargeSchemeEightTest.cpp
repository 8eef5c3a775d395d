// Monsters charging a freely moving hero (control scheme 8): the eight-way line toward the hero,
// the refusals before the start, the run cell by cell on reserved steps, the single blow, a hero
// who leaves the lane, a cell taken in the middle of the run and a charger frozen on its way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemies/tests/EnemyFreeMovementTestLevel.h"
#include "engine/core/Log.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"

namespace game::test {
namespace {

// Column x runs down (NORTH is up), row y across (EAST to the right).
constexpr const char* kHall =
    "##########\n"
    "#........#\n"
    "#........#\n"
    "#........#\n"
    "#........#\n"
    "#........#\n"
    "#........#\n"
    "#........#\n"
    "#........#\n"
    "##########\n";

// Thirteen by thirteen open cells, for runs near the nine-cell range.
std::string WideHall() {
  // The picture is 15 characters wide and 15 rows high with its walls, so the open cells run from
  // 1 to 13 on both axes. A hero at (1, 12) still fits, eleven cells from a charger at (1, 1).
  std::string picture = std::string(15, '#') + "\n";
  for (int i = 0; i < 13; ++i) picture += "#" + std::string(13, '.') + "#\n";
  return picture + std::string(15, '#') + "\n";
}

// Find may give null, which counts as nothing reserved, so a test can expect 0 whether the
// registry is absent or empty.
std::size_t ReservedCount() {
  const SchemeEightStepReservations* r = SchemeEightStepReservations::Find();
  return r ? r->cells.size() : 0;
}

// The blow is seen through its log line alone, and each exact match adds 1. If that text changes,
// the tests that expect one strike fail, but those that expect none go on passing.
int Strikes(const engine::LogCapture& log) {
  int strikes = 0;
  for (const std::string& text : log.Texts(engine::LogLevel::Info)) strikes += text == "Charge in interrupt";
  return strikes;
}

// Sets up one hero and one charger with a single charge ability. The three pointers are filled by
// the constructor, and the hero is handed to the AI as its target directly, so the tests can start
// a charge without waiting for the AI to find him.
class ChargeLevel : public FreeLevel {
 public:
  PlayerCharacter* hero = nullptr;
  EnemyCharacter* charger = nullptr;
  EnemyChargeAction* charge = nullptr;

  // With `triggers` naming the charge start the rush waits for the wind-up's StartCharge.
  ChargeLevel(int heroX, int heroY, int chargerX = 2, int chargerY = 2, const std::string& picture = kHall,
              const std::vector<std::string>& triggers = {})
      : FreeLevel(picture) {
    hero = &FreeHero(At(heroX, heroY), 180.0f);
    // The callback stores the ability it adds in `charge`, which gives the tests a direct handle
    // on the action they start.
    charger = &Caster("minotaur", At(chargerX, chargerY), 0.0f, triggers, [&](engine::SceneObject& o, EnemyCharacter&) {
      charge = &AddAction<EnemyChargeAction>(o, "Charge");
    });
    Equip(*charger);
    Ai().targetCharacter = hero;
    Frame();
  }

  // This overload hides the inherited Ai that takes a character, so the call inside has to be
  // qualified.
  EnemyAIController& Ai() { return CharacterLevel::Ai(*charger); }

  // The cells the run held as step destinations, in the order it took them.
  std::vector<Cell*> RunToTheEnd(const std::function<void()>& eachFrame = {}) {
    // Samples the held destination before each frame and records it when it differs from the last
    // one recorded, so a step lasting many frames appears once. The hook runs between the sample
    // and the frame, and therefore sees the same state that was sampled. A charger already at rest
    // gives an empty list.
    std::vector<Cell*> taken;
    // The limit of 200 frames turns a run that never ends into two failed expectations below
    // instead of a hang.
    for (int frame = 0; frame < 200 && (charger->movementStarted || !charger->idle); ++frame) {
      if (Cell* held = Ai().reservedDestination; held && (taken.empty() || taken.back() != held)) taken.push_back(held);
      if (eachFrame) eachFrame();
      Frame();
    }
    EXPECT_FALSE(charger->movementStarted);
    EXPECT_TRUE(charger->idle);
    return taken;
  }
};

// The line leaves out both end cells: from (2, 2) to a hero on (2, 7) it is (2, 3) to (2, 6), four
// steps, and the charger halts beside him. On the diagonal x and y both grow, which is down and to
// the right, hence SOUTHEAST.
TEST(EnemyChargeSchemeEight, AChargeRunsTheLineToTheHeroStopsOnItsDestinationAndStrikesOnce) {
  struct Case {
    const char* name;
    int heroX, heroY;
    Orientation heading;
    std::vector<std::pair<int, int>> line;
    std::size_t heldPerStep;  // origin and destination, and both flanks on a diagonal
  } cases[] = {
      {"along a row", 2, 7, Orientation::EAST, {{2, 3}, {2, 4}, {2, 5}, {2, 6}}, 2},
      {"along a column", 7, 2, Orientation::SOUTH, {{3, 2}, {4, 2}, {5, 2}, {6, 2}}, 2},
      {"along a diagonal", 7, 7, Orientation::SOUTHEAST, {{3, 3}, {4, 4}, {5, 5}, {6, 6}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChargeLevel level(c.heroX, c.heroY);
    Cell* origin = level.At(2, 2);
    Cell* destination = level.At(c.line.back().first, c.line.back().second);
    ASSERT_TRUE(level.charger->CanCharge());
    engine::LogCapture log;
    level.charge->StartAction();
    ASSERT_TRUE(level.charger->movementStarted);
    // No trigger was passed to the level, so there is no wind-up to wait for: the request is
    // already used up when StartAction returns.
    EXPECT_FALSE(level.charger->chargeRequested);
    EXPECT_EQ(level.charger->orientation, c.heading);
    EXPECT_EQ(level.Ai().chargePath.size(), c.line.size());
    // One step is reserved at a time, not the whole line. The first step along the row holds (2,
    // 2) and (2, 3); the diagonal one holds (2, 2), (3, 3) and the flanks (2, 3) and (3, 2).
    EXPECT_EQ(ReservedCount(), c.heldPerStep);

    const std::vector<Cell*> taken = level.RunToTheEnd();
    // The sizes must agree before the loop below indexes the expected line with positions of the
    // taken one.
    ASSERT_EQ(taken.size(), c.line.size());
    for (std::size_t i = 0; i < taken.size(); ++i)
      EXPECT_TRUE(Cell::Same(taken[i], level.At(c.line[i].first, c.line[i].second))) << i;
    EXPECT_EQ(level.charger->transform().position(), EnemyLevel::Pos(destination));
    EXPECT_TRUE(Cell::Same(level.charger->GetCellPosition(), destination));
    EXPECT_EQ(destination->GetOccupiedEntity(), level.charger);
    EXPECT_NE(origin->GetOccupiedEntity(), level.charger);
    // Occupation has to move along with the charger. A passed cell that still named it would look
    // taken to others after the run.
    for (auto [x, y] : c.line) {
      if (level.At(x, y) == destination) continue;
      EXPECT_NE(level.At(x, y)->GetOccupiedEntity(), level.charger) << x << "," << y;
    }
    EXPECT_EQ(ReservedCount(), 0u);
    EXPECT_EQ(Strikes(log), 1);
    EXPECT_EQ(level.charger->orientation, c.heading);
    EXPECT_FALSE(level.Ai().schemeEightEnemyChargeCommitted);
    EXPECT_TRUE(level.Ai().chargePath.empty());
  }
}

// The path stops one cell short of the hero, so its length is his distance less one. From (1, 1),
// a hero on (1, 11) is ten away and needs nine steps; on (1, 12) he needs ten, over the limit.
// Diagonally, (8, 8) needs six steps and passes, while (9, 9) needs seven and fails.
TEST(EnemyChargeSchemeEight, APlanRunsAtMostNineCellsAlongAnAxisAndSixDiagonallyAndNineCellsAway) {
  const std::string wide = WideHall();
  struct Case {
    const char* name;
    int heroX, heroY;
    bool rangeSwitch;
    int cells;  // 0: refused
  } cases[] = {
      {"ten cells along a row, out of range", 1, 11, true, 0},
      {"ten cells along a row, the range switch off", 1, 11, false, 9},
      {"eleven cells along a row: the nine steps run out", 1, 12, false, 0},
      {"six cells diagonally, in range", 7, 7, true, 5},
      {"seven cells diagonally, the range switch off", 8, 8, false, 6},
      {"eight cells diagonally: the six steps run out", 9, 9, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With the switch on, the distance to the hero is limited as well as the number of steps,
    // which is why the same hero on (1, 11) is refused in one case and reached in the next.
    ScopedConstantOverride range(CustomConstants::SCHEME_EIGHT_ENEMY_CHARGE_MATCH_PLAYER_RANGE, c.rangeSwitch);
    ChargeLevel level(c.heroX, c.heroY, 1, 1, wide);
    CellPtr destination = nullptr;
    // The planner is called directly, so nothing moves. A refusal must leave no partial result:
    // the path is empty and the destination stays null.
    EXPECT_EQ(level.Ai().TryCalculateSchemeEightEnemyChargePath(level.hero, destination), c.cells > 0);
    EXPECT_EQ(level.Ai().chargePath.size(), static_cast<std::size_t>(c.cells));
    EXPECT_EQ(destination, c.cells > 0 ? level.Ai().chargePath.back() : nullptr);
  }
}

// The attack choice of a monster fighting the hero from afar picks the charge and runs it.
TEST(EnemyChargeSchemeEight, AnAttackingMonsterChargesAFreelyMovingHero) {
  ChargeLevel level(6, 6);
  EnemyAIController& ai = level.Ai();
  // The flag and the state are set by hand so that the attack choice can be called at once,
  // without playing through the decisions that lead to it.
  ai.canCharge = true;
  ai.currentState = EnemyAIController::State::ATTACKING;
  engine::LogCapture log;
  ASSERT_TRUE(ai.AttackAction());
  EXPECT_TRUE(level.charger->movementStarted);
  EXPECT_EQ(level.charger->orientation, Orientation::SOUTHEAST);
  level.RunToTheEnd();
  EXPECT_TRUE(Cell::Same(level.charger->GetCellPosition(), level.At(5, 5)));
  EXPECT_EQ(Strikes(log), 1);
  EXPECT_FALSE(level.charge->CanUse());  // refreshing
}

// The commitment comes before the wind-up; a hero who has left the range by its end is not run at.
TEST(EnemyChargeSchemeEight, AfterTheWindUpTheRunStartsOnlyWhileTheCommittedHeroIsInRange) {
  struct Case {
    const char* name;
    int heroToY;
    bool runs;
  } cases[] = {
      {"the hero waits", 6, true},
      {"the hero has gone eleven cells away", 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChargeLevel level(1, 6, 1, 1, WideHall(), {"ChargeStart"});
    level.charge->StartAction();
    EXPECT_TRUE(level.charger->chargeRequested);
    EXPECT_TRUE(level.Ai().schemeEightEnemyChargeCommitted);
    EXPECT_FALSE(level.charger->movementStarted) << "rushed before its wind-up";
    // The hero moves between commitment and rush. On column 12 he is eleven cells from the
    // charger, so the range has to be checked again when the wind-up ends.
    ASSERT_TRUE(EnemyLevel::MoveHero(*level.hero, level.At(1, c.heroToY)));
    // The test makes this call itself in place of the wind-up's clip, which fixes the moment of
    // the rush.
    level.charge->StartCharge();
    EXPECT_EQ(level.charger->movementStarted, c.runs);
    EXPECT_FALSE(level.charger->chargeRequested);
    // A rush that does not start must also drop the commitment, or the charger would stay bound to
    // a charge that is over.
    EXPECT_EQ(level.Ai().schemeEightEnemyChargeCommitted, c.runs);
    level.RunToTheEnd();
    EXPECT_TRUE(Cell::Same(level.charger->GetCellPosition(), level.At(1, c.runs ? 5 : 1)));
  }
}

TEST(EnemyChargeSchemeEight, AWallABlockedOrAnOccupiedCellOnTheLineRefusesThePlan) {
  constexpr const char* kWalled =
      "##########\n"
      "#........#\n"
      "#..#.....#\n"
      "#........#\n"
      "#........#\n"
      "##########\n";
  struct Case {
    const char* name;
    const char* picture;
    std::function<void(ChargeLevel&)> spoil;
  } cases[] = {
      {"a wall", kWalled, [](ChargeLevel&) {}},
      {"a blocked cell", kHall, [](ChargeLevel& level) { level.At(2, 3)->blocked = true; }},
      {"a standing monster", kHall, [](ChargeLevel& level) { level.Melee<IdleEnemyAI>("orc", level.At(2, 4)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The hero is six cells away along a row, well within the nine, so a refusal here comes from
    // the obstacle and not from the distance. The obstacles lie on (2, 3) or (2, 4), not next to
    // the charger.
    ChargeLevel level(2, 7, 2, 1, c.picture);
    c.spoil(level);
    level.Frame();
    EXPECT_FALSE(level.charger->CanCharge());
    EXPECT_FALSE(level.charge->CanUse());
    // Started in spite of CanUse being false: the action has to refuse by itself and leave no
    // request, commitment or path behind.
    level.charge->StartAction();
    EXPECT_FALSE(level.charger->chargeRequested);
    EXPECT_FALSE(level.charger->movementStarted);
    EXPECT_FALSE(level.Ai().schemeEightEnemyChargeCommitted);
    EXPECT_TRUE(level.Ai().chargePath.empty());
    level.Run(0.5f);
    EXPECT_EQ(level.charger->transform().position(), EnemyLevel::Pos(level.At(2, 1)));
    EXPECT_EQ(ReservedCount(), 0u);
  }
}

TEST(EnemyChargeSchemeEight, AHeroWhoStepsOutOfTheLaneIsNotStruck) {
  struct Case {
    const char* name;
    int toX, toY;
    bool laneMiss;  // still on a cell ahead, but beside the lane
  } cases[] = {
      {"two cells aside", 4, 7, false},
      {"one cell aside", 3, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChargeLevel level(2, 7);
    engine::LogCapture log;
    level.charge->StartAction();
    ASSERT_TRUE(level.charger->movementStarted);
    level.Frame();
    // The run has already begun, and its path is not planned anew: the charger still ends on (2,
    // 6) in both cases, and the hero's place is judged for the blow there.
    ASSERT_TRUE(EnemyLevel::MoveHero(*level.hero, level.At(c.toX, c.toY)));
    level.RunToTheEnd();
    EXPECT_TRUE(Cell::Same(level.charger->GetCellPosition(), level.At(2, 6)));
    EXPECT_EQ(Strikes(log), 0);
    // One cell aside measures 2.00 units across the lane, over the 1.00 allowed. Two cells aside
    // he is on no cell ahead, so the lane test is not reached and nothing is logged.
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "Charge lane miss: lateral 2.00 > lane 1.00"), c.laneMiss);
    EXPECT_EQ(ReservedCount(), 0u);
  }
}

TEST(EnemyChargeSchemeEight, ACellTakenDuringTheRunRollsTheStepBackAndCancels) {
  struct Case {
    const char* name;
    int heroX, heroY;
    // `from` and `to` are the ends of the step to interrupt, and `taken` is the cell the orc
    // enters. In the diagonal case that is (3, 4), not the destination (4, 4): a lost flank is
    // enough to cancel.
    std::pair<int, int> from, to, taken;
  } cases[] = {
      {"the cell ahead", 2, 7, {2, 3}, {2, 4}, {2, 4}},
      {"a flank of a diagonal step", 7, 7, {3, 3}, {4, 4}, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChargeLevel level(c.heroX, c.heroY);
    EnemyCharacter& orc = level.Melee<IdleEnemyAI>("orc", level.At(8, 1));
    level.Frame();
    engine::LogCapture log;
    level.charge->StartAction();
    ASSERT_TRUE(level.charger->movementStarted);
    Cell* from = level.At(c.from.first, c.from.second);
    Cell* taken = level.At(c.taken.first, c.taken.second);
    bool stepped = false;
    level.RunToTheEnd([&] {
      // The orc steps in while the charger is half-way into the next cell.
      if (stepped || level.Ai().reservedDestination != level.At(c.to.first, c.to.second) ||
          engine::Vec3::Distance(level.charger->transform().position(), EnemyLevel::Pos(from)) < 0.5f)
        return;
      // The old cell is released while lastCellPosition still names it. The position and all three
      // cell fields then change together, so that the orc's own records agree with the grid.
      level.grid->RemoveOccupiedCell(orc.lastCellPosition, &orc);
      orc.transform().SetPosition(EnemyLevel::Pos(taken));
      orc.lastCellPosition = orc.targetCellPosition = orc.lastOccupiedCell = taken;
      level.grid->SetCellOccupied(taken, &orc);
      stepped = true;
    });
    // Had the orc never stepped in, the checks below would say nothing about a cell being taken.
    ASSERT_TRUE(stepped);
    EXPECT_EQ(level.charger->transform().position(), EnemyLevel::Pos(from));
    EXPECT_EQ(from->GetOccupiedEntity(), level.charger);
    EXPECT_EQ(taken->GetOccupiedEntity(), &orc);
    EXPECT_EQ(ReservedCount(), 0u);
    EXPECT_FALSE(level.Ai().hasSchemeEightStepReservation);
    EXPECT_EQ(Strikes(log), 0);
    EXPECT_FALSE(level.Ai().schemeEightEnemyChargeCommitted);
  }
}

// Frozen just as it enters a cell, the charger keeps that cell instead of walking back a cell.
TEST(EnemyChargeSchemeEight, AChargerFrozenOnACellBoundaryEndsItsRunOnThatCell) {
  ChargeLevel level(2, 7);
  engine::LogCapture log;
  level.charge->StartAction();
  ASSERT_TRUE(level.charger->movementStarted);
  Cell* boundary = level.At(2, 4);
  int frozenFrames = 0;
  level.RunToTheEnd([&] {
    // The zero count lets the freeze happen once; without it the charger would be frozen again on
    // the same spot after thawing.
    if (frozenFrames == 0 &&
        engine::Vec3::Distance(level.charger->transform().position(), EnemyLevel::Pos(boundary)) <= 0.02f)
      level.charger->frozen = true;
    // The count includes the frame of the freeze. It reaches 6 on the sixth call, which thaws the
    // charger, so at most five frames pass while it is frozen.
    if (level.charger->frozen && ++frozenFrames > 5) level.charger->frozen = false;
  });
  ASSERT_GT(frozenFrames, 0);
  EXPECT_EQ(level.charger->transform().position(), EnemyLevel::Pos(boundary));
  EXPECT_EQ(boundary->GetOccupiedEntity(), level.charger);
  EXPECT_NE(level.At(2, 3)->GetOccupiedEntity(), level.charger);
  EXPECT_EQ(ReservedCount(), 0u);
  EXPECT_EQ(Strikes(log), 0);
  // The message names (2, 5), the step that was given up, while the charger itself stays on (2,
  // 4).
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Break cancelCharge: " + level.At(2, 5)->ToString()));
}

}  // namespace
}  // namespace game::test

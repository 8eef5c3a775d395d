// Free movement: melee monsters walk to attack cells around their target, take a cell across a
// blocked corner only when it is clearly cheaper, queue behind a monster in the way instead of a
// long detour (and stop queueing behind a shooter that holds its ground), and never step through a
// wall corner.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "enemies/tests/EnemyFreeMovementTestLevel.h"
#include "foundation/CustomUtils.h"
#include "types/CustomConstants.h"

namespace game::test {
namespace {

using State = EnemyAIController::State;
using Key = std::pair<int, int>;
using Route = EnemyAIController::Route;

constexpr const char* kOpen = kOpenRoom;

// One corridor along row x = 1 past the hero; the way round runs along x = 3.
constexpr const char* kLoop =
    "##########\n"
    "#........#\n"
    "#.######.#\n"
    "#........#\n"
    "##########\n";

Key KeyOf(const Cell* cell) { return cell ? Key{cell->dataX, cell->dataY} : Key{-1, -1}; }

std::vector<Key> Keys(const Route& route) {
  std::vector<Key> keys;
  for (const Cell* c : route) keys.push_back(KeyOf(c));
  return keys;
}

// Every step of the route from `origin`, diagonal ones with both flanks open.
void ExpectNoCornerCut(const Cell* origin, const Route& route) {
  const Cell* from = origin;
  for (const Cell* to : route) {
    EXPECT_TRUE(EnemyAIController::IsSchemeEightCornerSafeStep(from, to))
        << KeyOf(from).first << "," << KeyOf(from).second << " -> " << KeyOf(to).first << "," << KeyOf(to).second;
    from = to;
  }
}

// A monster that decides only when the test calls it, aimed at the hero.
EnemyAIController& Aim(EnemyCharacter& monster, PlayerCharacter& hero) {
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ai.targetCharacter = &hero;
  ai.currentState = State::ATTACKING;
  return ai;
}

TEST(EnemySchemeEightMeleeRoute, RouteCostCountsStraightAndDiagonalStepsAndSkipsRepeats) {
  FreeLevel level(kOpen);
  const Cell* o = level.At(3, 3);
  struct Case {
    std::vector<Key> cells;
    int cost;
  };
  const Case cases[] = {
      {{}, 0},
      {{{3, 4}}, 10},
      {{{4, 4}}, 14},
      {{{3, 3}, {3, 4}, {3, 4}, {4, 5}}, 24},  // the origin and a repeated cell count nothing
      {{{3, 5}}, 10},                          // not neighbours: counted as one straight step
      {{{2, 2}, {1, 1}, {1, 2}}, 38},
  };
  for (const Case& c : cases) {
    Route route;
    for (const Key& k : c.cells) route.push_back(level.At(k.first, k.second));
    route.push_back(nullptr);
    EXPECT_EQ(EnemyAIController::SchemeEightRouteCost(o, route), c.cost) << c.cells.size();
  }
}

TEST(EnemySchemeEightMeleeRoute, AMonsterWalksToAnAttackCellTurnsToFaceAndStrikesOnlyFromThere) {
  FreeLevel level(kOpen);
  PlayerCharacter& hero = level.FreeHero(level.At(3, 5));
  EnemyCharacter& monster = level.Melee("goblin", level.At(3, 1), 90.0f);
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  bool struck = false;
  for (float t = 0.0f; t < 6.0f && !struck; t += kFrame) {
    level.Frame();
    if (!monster.attackStarted) continue;
    struck = true;
    EXPECT_EQ(KeyOf(FreeLevel::CellOf(monster)), Key(3, 4));
    EXPECT_TRUE(ai.IsSchemeEightEnemyBasicMeleeRange(&hero));
    const engine::Vec3 to = hero.transform().position() - monster.transform().position();
    EXPECT_GT(engine::Vec3::Dot(monster.transform().forward(), engine::Vec3{to.x, 0, to.z}.Normalized()),
              std::cos(5.0f * 3.14159265f / 180.0f));
    EXPECT_TRUE(ai.facingLocked);
  }
  EXPECT_TRUE(struck);
  EXPECT_FALSE(ai.IsSchemeEightApproachBlocked());
}

TEST(EnemySchemeEightMeleeRoute, FromADiagonalAttackCellTheMonsterStrikesOnceItFacesTheTarget) {
  FreeLevel level(kOpen);
  PlayerCharacter& hero = level.FreeHero(level.At(3, 5));
  EnemyCharacter& monster = level.Melee("goblin", level.At(1, 1), 0.0f);
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ASSERT_TRUE(level.RunUntil([&] { return monster.attackStarted; }, 5.0f));
  EXPECT_EQ(KeyOf(FreeLevel::CellOf(monster)), Key(2, 4));
  // Beyond the reach of its zone, but on a neighbouring cell: the monster geometry lets it hit.
  EXPECT_FALSE(CustomUtils::IsWithinBasicMeleeReach(&monster, &hero, 0.0f));
  EXPECT_TRUE(ai.IsSchemeEightEnemyBasicMeleeRange(&hero));
  const engine::Vec3 to = hero.transform().position() - monster.transform().position();
  EXPECT_GT(engine::Vec3::Dot(monster.transform().forward(), engine::Vec3{to.x, 0, to.z}.Normalized()),
            std::cos(5.0f * 3.14159265f / 180.0f));
}

TEST(EnemySchemeEightMeleeRoute, TheSecondMonsterForATakenSlotTakesTheNextFreeAttackCell) {
  FreeLevel level(kOpen);
  PlayerCharacter& hero = level.FreeHero(level.At(3, 5));
  EnemyCharacter& first = level.Melee<IdleEnemyAI>("goblin", level.At(3, 1));
  EnemyCharacter& second = level.Melee<IdleEnemyAI>("orc", level.At(2, 1));
  level.Frame();
  EnemyAIController& firstAi = Aim(first, hero);
  EnemyAIController& secondAi = Aim(second, hero);
  ASSERT_TRUE(firstAi.TryReplanSchemeEightMeleePosition());
  EXPECT_EQ(KeyOf(firstAi.schemeEightMeleeApproachDestination), Key(3, 4));
  // The first stands in its slot: the second's cheapest free attack cell is the one beside it.
  ASSERT_TRUE(first.SetNewPosition(FreeLevel::Pos(level.At(3, 4)), first.transform().rotation()));
  ASSERT_TRUE(second.SetNewPosition(FreeLevel::Pos(level.At(3, 1)), second.transform().rotation()));
  ASSERT_TRUE(secondAi.TryReplanSchemeEightMeleePosition());
  const Key slot = KeyOf(secondAi.schemeEightMeleeApproachDestination);
  EXPECT_TRUE(slot == Key(2, 4) || slot == Key(4, 4)) << slot.first << "," << slot.second;
  EXPECT_EQ(KeyOf(secondAi.path.back()), slot);
  EXPECT_EQ(EnemyAIController::SchemeEightRouteCost(level.At(3, 1), secondAi.path), 34);
  ExpectNoCornerCut(level.At(3, 1), secondAi.path);
  EXPECT_FALSE(secondAi.approachBlocked);
  // Once the slot is free again the next replan takes it.
  ASSERT_TRUE(first.SetNewPosition(FreeLevel::Pos(level.At(5, 1)), first.transform().rotation()));
  level.Run(0.5f);
  ASSERT_TRUE(secondAi.TryReplanSchemeEightMeleePosition());
  EXPECT_EQ(KeyOf(secondAi.schemeEightMeleeApproachDestination), Key(3, 4));
}

// Blocked cells (no wall body, so sight lines stay open) at (3, 5) and (4, 4) make (3, 4) a
// corner cell of the hero on (4, 5).
struct CornerRoom {
  FreeLevel level{kOpen};
  PlayerCharacter& hero = level.FreeHero(level.At(4, 5));
  CornerRoom() {
    level.At(3, 5)->blocked = true;
    level.At(4, 4)->blocked = true;
  }
};

TEST(EnemySchemeEightMeleeRoute, ACornerCellIsTakenOnlyWhenClearlyCheaperAndGrantsTheCornerHit) {
  CornerRoom room;
  // From (1, 4) the corner cell costs 20, the cheapest straight attack cell 44: 20 + 20 < 44.
  EnemyCharacter& monster = room.level.Melee<IdleEnemyAI>("goblin", room.level.At(1, 4));
  room.level.Frame();
  EnemyAIController& ai = Aim(monster, room.hero);
  ASSERT_TRUE(ai.TryReplanSchemeEightMeleePosition());
  EXPECT_EQ(KeyOf(ai.schemeEightMeleeApproachDestination), Key(3, 4));
  EXPECT_EQ(KeyOf(ai.path.back()), Key(3, 4));
  ExpectNoCornerCut(room.level.At(1, 4), ai.path);
  EXPECT_EQ(ai.schemeEightCornerAttackTarget.Get(), &room.hero);
  EXPECT_EQ(ai.schemeEightCornerAttackCellX, 4);
  EXPECT_EQ(ai.schemeEightCornerAttackCellY, 5);
  // From the corner cell the hit across the corner is allowed while the permission lasts.
  ASSERT_TRUE(monster.SetNewPosition(FreeLevel::Pos(room.level.At(3, 4)), monster.transform().rotation()));
  EXPECT_TRUE(ai.CanAttackFromCurrentSchemeEightCell());
  ai.SetSchemeEightCornerAttackAllowance(nullptr);
  EXPECT_FALSE(ai.CanAttackFromCurrentSchemeEightCell());

  // From (2, 7) the straight cell (4, 6) costs 24 and the corner cell (3, 6) 14: 14 + 20 >= 24.
  ASSERT_TRUE(monster.SetNewPosition(FreeLevel::Pos(room.level.At(2, 7)), monster.transform().rotation()));
  room.level.Run(0.5f);
  ASSERT_TRUE(ai.TryReplanSchemeEightMeleePosition());
  EXPECT_EQ(KeyOf(ai.schemeEightMeleeApproachDestination), Key(4, 6));
  EXPECT_EQ(ai.schemeEightCornerAttackTarget.Get(), nullptr);
  ExpectNoCornerCut(room.level.At(2, 7), ai.path);
}

struct LoopQueue {
  FreeLevel level{kLoop};
  PlayerCharacter& hero = level.FreeHero(level.At(1, 6));
  EnemyCharacter& blocker = level.Melee<IdleEnemyAI>("blocker", level.At(1, 3));
  EnemyCharacter& monster = level.Melee<IdleEnemyAI>("goblin", level.At(1, 1));
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  LoopQueue() {
    level.Frame();
    Aim(monster, hero);
  }
};

TEST(EnemySchemeEightMeleeRoute, BehindAMonsterInTheCorridorItQueuesInsteadOfTheLongWayRound) {
  LoopQueue q;
  ASSERT_TRUE(q.ai.TryReplanSchemeEightMeleePosition());
  // The way round would reach (1, 7); the corridor saves more than 40: it waits behind (1, 3).
  EXPECT_EQ(Keys(q.ai.path), (std::vector<Key>{{1, 2}}));
  EXPECT_EQ(KeyOf(q.ai.schemeEightMeleeApproachDestination), Key(1, 2));
  // Standing in the queue the approach counts as blocked: a ranged attack may come instead.
  ASSERT_TRUE(q.monster.SetNewPosition(FreeLevel::Pos(q.level.At(1, 2)), q.monster.transform().rotation()));
  EXPECT_TRUE(q.ai.IsSchemeEightApproachBlocked());
  EXPECT_TRUE(q.ai.IsSchemeEightRangedAllowed());
  // The monster in front leaves: the next replan (not before 0.5 s) takes the slot.
  ASSERT_TRUE(q.blocker.SetNewPosition(FreeLevel::Pos(q.level.At(3, 3)), q.blocker.transform().rotation()));
  EXPECT_FALSE(q.ai.TryReplanSchemeEightMeleePosition());
  q.level.Run(0.5f);
  ASSERT_TRUE(q.ai.TryReplanSchemeEightMeleePosition());
  EXPECT_EQ(Keys(q.ai.path), (std::vector<Key>{{1, 3}, {1, 4}, {1, 5}}));
  EXPECT_FALSE(q.ai.IsSchemeEightApproachBlocked());
}

TEST(EnemySchemeEightMeleeRoute, QueueingBehindAShooterThatHoldsItsGroundEndsAfterOneAndAHalfSeconds) {
  LoopQueue q;
  EnemyAIController& shooter = CharacterLevel::Ai(q.blocker);
  shooter.hasRangedAttack = true;
  shooter.rangedPreffered = true;
  ASSERT_TRUE(q.ai.TryReplanSchemeEightMeleePosition());
  EXPECT_EQ(Keys(q.ai.path), (std::vector<Key>{{1, 2}}));
  const float since = q.ai.queueSince;
  q.level.Run(1.0f);
  ASSERT_TRUE(q.ai.TryReplanSchemeEightMeleePosition());
  EXPECT_EQ(Keys(q.ai.path), (std::vector<Key>{{1, 2}}));
  EXPECT_TRUE(q.level.RunUntil([&] { return FreeLevel::Now() - since >= 1.5f; }, 1.0f));
  q.level.Run(0.1f);
  ASSERT_TRUE(q.ai.TryReplanSchemeEightMeleePosition());
  EXPECT_TRUE(q.ai.queueGaveUp);
  // The way round: down the first column, along x = 3 and up the last to the slot past the hero.
  ASSERT_FALSE(q.ai.path.empty());
  EXPECT_EQ(KeyOf(q.ai.path.back()), Key(1, 7));
  ExpectNoCornerCut(q.level.At(1, 1), q.ai.path);
  // Behind a melee monster it would have queued on.
  shooter.rangedPreffered = false;
  q.level.Run(0.5f);
  ASSERT_TRUE(q.ai.TryReplanSchemeEightMeleePosition());
  EXPECT_EQ(Keys(q.ai.path), (std::vector<Key>{{1, 2}}));
}

TEST(EnemySchemeEightMeleeRoute, ACellsBlockerIsItsOccupantElseTheMonsterThatReservedIt) {
  LoopQueue q;
  EXPECT_EQ(EnemyAIController::GetSchemeEightCellBlocker(q.level.At(1, 3)), &q.blocker);
  EXPECT_EQ(EnemyAIController::GetSchemeEightCellBlocker(q.level.At(1, 4)), nullptr);
  EXPECT_EQ(EnemyAIController::GetSchemeEightCellBlocker(nullptr), nullptr);
  CharacterLevel::Ai(q.blocker).ReserveSchemeEightCell(q.level.At(1, 4));
  EXPECT_EQ(EnemyAIController::GetSchemeEightCellBlocker(q.level.At(1, 4)), &q.blocker);
  EXPECT_EQ(EnemyAIController::GetSchemeEightCellReservationOwner(q.level.At(1, 4)), &CharacterLevel::Ai(q.blocker));
  EXPECT_TRUE(q.ai.IsSchemeEightReserved(q.level.At(1, 4)));
  EXPECT_FALSE(CharacterLevel::Ai(q.blocker).IsSchemeEightReserved(q.level.At(1, 4)));  // its own
  CharacterLevel::Ai(q.blocker).RemoveSchemeEightReservation(q.level.At(1, 4));
  EXPECT_FALSE(q.ai.IsSchemeEightReserved(q.level.At(1, 4)));
}

TEST(EnemySchemeEightMeleeRoute, AnImprovementMustSaveTwentyAndOnlyOneRunsPerFrame) {
  FreeLevel level(kOpen);
  PlayerCharacter& hero = level.FreeHero(level.At(3, 5));
  EnemyCharacter& monster = level.Melee<IdleEnemyAI>("goblin", level.At(3, 1));
  EnemyCharacter& other = level.Melee<IdleEnemyAI>("orc", level.At(5, 1));
  level.Frame();
  EnemyAIController& ai = Aim(monster, hero);
  EnemyAIController& otherAi = Aim(other, hero);
  // The best route costs 30; a current route of 48 saves 18, one of 50 saves 20.
  const auto route = [&](std::vector<Key> keys) {
    Route r;
    for (const Key& k : keys) r.push_back(level.At(k.first, k.second));
    return r;
  };
  ai.path = route({{3, 2}, {3, 3}, {2, 4}, {3, 3}});  // 10 + 10 + 14 + 14
  ASSERT_EQ(EnemyAIController::SchemeEightRouteCost(level.At(3, 1), ai.path), 48);
  EXPECT_FALSE(ai.TryImproveSchemeEightMeleeRoute());
  EXPECT_EQ(ai.path.size(), 4u);
  level.Run(1.5f);
  ai.path = route({{3, 2}, {3, 3}, {3, 2}, {3, 3}, {3, 4}});
  ASSERT_EQ(EnemyAIController::SchemeEightRouteCost(level.At(3, 1), ai.path), 50);
  otherAi.path = route({{5, 2}, {5, 3}, {5, 2}, {5, 3}, {5, 4}, {5, 3}, {4, 4}});
  ASSERT_TRUE(ai.TryImproveSchemeEightMeleeRoute());
  EXPECT_EQ(Keys(ai.path), (std::vector<Key>{{3, 2}, {3, 3}, {3, 4}}));
  EXPECT_FALSE(otherAi.TryImproveSchemeEightMeleeRoute());  // one improvement per frame for all
  level.Frame();
  EXPECT_TRUE(otherAi.TryImproveSchemeEightMeleeRoute());
}

TEST(EnemySchemeEightMeleeRoute, TheRememberedAttackCellLapsesWhenTheTargetMovesInsideItsCell) {
  FreeLevel level(kOpen);
  PlayerCharacter& hero = level.FreeHero(level.At(3, 5));
  EnemyCharacter& monster = level.Melee<IdleEnemyAI>("goblin", level.At(3, 1));
  level.Frame();
  EnemyAIController& ai = Aim(monster, hero);
  ASSERT_TRUE(ai.TryReplanSchemeEightMeleePosition());
  ASSERT_EQ(KeyOf(ai.GetSchemeEightMeleePathTarget()), Key(3, 4));
  hero.transform().SetPosition(FreeLevel::Pos(level.At(3, 5)) + engine::Vec3{0.0f, 0.0f, 0.24f});
  EXPECT_EQ(KeyOf(ai.GetSchemeEightMeleePathTarget()), Key(3, 4));
  hero.transform().SetPosition(FreeLevel::Pos(level.At(3, 5)) + engine::Vec3{0.0f, 0.0f, 0.3f});
  EXPECT_EQ(ai.GetSchemeEightMeleePathTarget(), nullptr);
  hero.transform().SetPosition(FreeLevel::Pos(level.At(3, 5)));
  EXPECT_EQ(ai.GetSchemeEightMeleePathTarget(), nullptr);  // forgotten until the next search
}

}  // namespace
}  // namespace game::test

// Free movement: a monster that loses sight of the hero tracks it for a moment, walks to where it
// was last known, searches a few cells around that place in the direction the hero went, and
// gives up; the route searches of all hunting monsters run one per frame.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "enemies/tests/EnemyFreeMovementTestLevel.h"

namespace game::test {
namespace {

using State = EnemyAIController::State;
using Key = std::pair<int, int>;

// Column x runs down (NORTH is up), row y across (EAST to the right). The room on the right is
// closed: a hero there is out of every monster's sight and reach.
constexpr const char* kHall =
    "############\n"
    "#M.....#...#\n"
    "#...#..#...#\n"
    "#...#..#...#\n"
    "#...#..#...#\n"
    "#......#...#\n"
    "############\n";

constexpr const char* kOpen = kOpenRoom;

Key KeyOf(const Cell* cell) { return cell ? Key{cell->dataX, cell->dataY} : Key{-1, -1}; }

// The hall with the hero seen at (1, 5) by a goblin on (1, 1).
struct HallHunt {
  FreeLevel level{kHall};
  PlayerCharacter& hero = level.FreeHero(level.At(1, 5));
  EnemyCharacter& monster = level.Melee("goblin", level.At(1, 1));
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  HallHunt() {
    level.Run(0.1f);
    EXPECT_EQ(ai.currentState, State::ATTACKING);
    EXPECT_EQ(ai.schemeEightPursuitTarget.Get(), &hero);
  }
};

TEST(EnemySchemeEightPursuit, TheHeroOutOfSightIsTrackedThroughThreeCellsThenHuntedSearchedForAndGivenUp) {
  HallHunt h;
  int stateEvents = 0;
  h.monster.OnStateChange.Add([&](CustomCharacter*) { ++stateEvents; });
  // Three cells down behind the wall, one each quarter second: tracking ends at the third.
  for (int x = 2; x <= 4; ++x) {
    ASSERT_TRUE(FreeLevel::MoveHero(h.hero, h.level.At(x, 5)));
    h.level.Run(0.25f);
    EXPECT_TRUE(h.ai.schemeEightLostSight);
    EXPECT_EQ(KeyOf(h.ai.schemeEightLastKnownPlayerCell), Key(x, 5));
    EXPECT_EQ(h.ai.schemeEightTrackingEnded, x == 4) << x;
  }
  EXPECT_EQ(h.ai.schemeEightTrackedCellTransitions, 3);
  // Out of tracking the hero goes where nobody sees it; the memory stays.
  ASSERT_TRUE(FreeLevel::MoveHero(h.hero, h.level.At(2, 9)));
  h.level.Frame();
  EXPECT_EQ(KeyOf(h.ai.schemeEightLastKnownPlayerCell), Key(4, 5));
  EXPECT_EQ(h.ai.currentState, State::SEARCHING);

  // It walks to the hero's last cell, then searches the cells beyond it, ahead first.
  std::vector<Key> searched;
  float searchStart = -1.0f, returned = -1.0f;
  for (float t = 0.0f; t < 12.0f && returned < 0.0f; t += kFrame) {
    h.level.Frame();
    if (h.ai.schemeEightSearchStarted && searchStart < 0.0f) {
      searchStart = FreeLevel::Now();
      EXPECT_EQ(KeyOf(FreeLevel::CellOf(h.monster)), Key(4, 5));
    }
    const Key dst = KeyOf(h.ai.schemeEightPursuitRouteDestination);
    if (h.ai.schemeEightSearchStarted && dst.first >= 0 && (searched.empty() || searched.back() != dst))
      searched.push_back(dst);
    if (h.ai.currentState == State::RETURNING) returned = FreeLevel::Now();
  }
  ASSERT_GT(searchStart, 0.0f);
  EXPECT_EQ(searched, (std::vector<Key>{{5, 5}, {5, 4}, {5, 6}}));
  ASSERT_GT(returned, 0.0f);
  EXPECT_NEAR(returned - searchStart, 5.0f, kFrame * 1.01f);
  EXPECT_EQ(stateEvents, 1);  // the hunt changes state silently; going home is announced
  EXPECT_EQ(h.ai.schemeEightPursuitTarget.Get(), nullptr);
  EXPECT_EQ(h.ai.targetCharacter.Get(), nullptr);
  EXPECT_FALSE(h.hero.inCombat);
  EXPECT_TRUE(h.level.RunUntil([&] { return h.ai.currentState == State::PATROLLING; }, 6.0f));
  EXPECT_EQ(KeyOf(FreeLevel::CellOf(h.monster)), Key(1, 1));
}

TEST(EnemySchemeEightPursuit, AHeroThatStopsBehindTheWallIsTrackedForTwoSecondsAndAttackedWhenSeenAgain) {
  HallHunt h;
  ASSERT_TRUE(FreeLevel::MoveHero(h.hero, h.level.At(2, 5)));
  h.level.Frame();
  ASSERT_TRUE(h.ai.schemeEightLostSight);
  // The first decision without sight (once the step under way ends) searches a route: to the
  // free cell nearest the hero's last position. The hero's body still stands on its cell, so no
  // step ends there; of the cells beside it the one round the near end of the wall has the
  // shortest route, not the one reached round the far end.
  ASSERT_TRUE(h.level.RunUntil([&] { return h.ai.schemeEightPursuitRouteDestination != nullptr; }, 0.5f));
  EXPECT_EQ(KeyOf(h.ai.schemeEightLastKnownPlayerCell), Key(2, 5));
  EXPECT_EQ(KeyOf(h.ai.schemeEightPursuitRouteDestination), Key(1, 5));
  EXPECT_EQ(KeyOf(h.ai.path.back()), Key(1, 5));
  EXPECT_EQ(h.ai.path.size(), 3u);
  EXPECT_EQ(h.ai.currentState, State::SEARCHING);
  // Held in place, the monster only remembers.
  h.monster.rooted = true;
  const float lost = h.ai.schemeEightLostSightTime;
  EXPECT_TRUE(h.level.RunUntil([&] { return h.ai.schemeEightTrackingEnded; }, 3.0f));
  EXPECT_NEAR(h.ai.schemeEightPursuitStartedTime - lost, 2.0f, kFrame * 1.01f);
  EXPECT_EQ(KeyOf(h.ai.schemeEightLastKnownPlayerCell), Key(2, 5));
  EXPECT_EQ(h.ai.currentState, State::SEARCHING);
  h.monster.rooted = false;

  // Seen again: the memory starts afresh and the monster attacks.
  ASSERT_TRUE(FreeLevel::MoveHero(h.hero, h.level.At(1, 4)));
  h.level.Frame();
  EXPECT_FALSE(h.ai.schemeEightLostSight);
  EXPECT_FALSE(h.ai.schemeEightTrackingEnded);
  EXPECT_EQ(h.ai.schemeEightPursuitRouteDestination, nullptr);
  EXPECT_EQ(KeyOf(h.ai.schemeEightLastKnownPlayerCell), Key(1, 4));
  EXPECT_EQ(h.ai.currentState, State::ATTACKING);
}

TEST(EnemySchemeEightPursuit, AJumpOfSeveralCellsIsNotFollowedAndAFarJumpEndsTheHunt) {
  {
    HallHunt h;
    h.monster.rooted = true;
    ASSERT_TRUE(FreeLevel::MoveHero(h.hero, h.level.At(2, 5)));
    h.level.Frame();
    ASSERT_TRUE(FreeLevel::MoveHero(h.hero, h.level.At(3, 5)));
    h.level.Frame();
    EXPECT_FALSE(h.ai.schemeEightTrackingEnded);
    // Two cells at once after two: more than three in all, so the memory stays and tracking ends.
    ASSERT_TRUE(FreeLevel::MoveHero(h.hero, h.level.At(5, 5)));
    h.level.Frame();
    EXPECT_EQ(KeyOf(h.ai.schemeEightLastKnownPlayerCell), Key(3, 5));
    EXPECT_EQ(h.ai.schemeEightTrackedCellTransitions, 3);
    EXPECT_TRUE(h.ai.schemeEightTrackingEnded);
  }
  {
    HallHunt h;
    h.monster.rooted = true;
    int stateEvents = 0;
    h.monster.OnStateChange.Add([&](CustomCharacter*) { ++stateEvents; });
    ASSERT_TRUE(FreeLevel::MoveHero(h.hero, h.level.At(2, 5)));
    h.level.Frame();
    // More than 6 units from where it was last tracked: the monster goes home at once.
    ASSERT_TRUE(FreeLevel::MoveHero(h.hero, h.level.At(2, 9)));
    h.level.Frame();
    EXPECT_EQ(h.ai.currentState, State::RETURNING);
    EXPECT_EQ(stateEvents, 1);
    EXPECT_EQ(h.ai.schemeEightPursuitTarget.Get(), nullptr);
    EXPECT_EQ(h.ai.targetCharacter.Get(), nullptr);
  }
}

TEST(EnemySchemeEightPursuit, UnseenTheMonsterFacesTheLastKnownPlaceNotTheHero) {
  HallHunt h;
  h.monster.rooted = true;
  ASSERT_TRUE(FreeLevel::MoveHero(h.hero, h.level.At(2, 5)));
  h.level.Frame();
  ASSERT_TRUE(FreeLevel::MoveHero(h.hero, h.level.At(3, 5)));
  h.level.Run(2.5f);  // tracking over at (3, 5)
  ASSERT_TRUE(h.ai.schemeEightTrackingEnded);
  ASSERT_TRUE(FreeLevel::MoveHero(h.hero, h.level.At(2, 9)));
  h.level.Run(2.0f);
  // From (1, 1) the route's end lies down and to the right; the hero far to the right.
  const Cell* aim = h.ai.schemeEightPursuitRouteDestination ? h.ai.schemeEightPursuitRouteDestination
                                                             : h.ai.schemeEightLastKnownPlayerCell;
  ASSERT_NE(aim, nullptr);
  const engine::Vec3 to = aim->GetPos() - h.monster.transform().position();
  const engine::Vec3 forward = h.monster.transform().forward();
  EXPECT_GT(engine::Vec3::Dot(forward, engine::Vec3{to.x, 0.0f, to.z}.Normalized()), 0.999f);
}

TEST(EnemySchemeEightPursuit, ThePursuitCellIsTheFreeCellNearestTheLastPlaceWithTiesToTheShorterRoute) {
  FreeLevel level(kOpen);
  level.FreeHero(level.At(5, 7));
  EnemyCharacter& monster = level.Melee<IdleEnemyAI>("goblin", level.At(3, 1));
  EnemyCharacter& other = level.Melee<IdleEnemyAI>("orc", level.At(2, 3));
  level.Frame();
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  CellPtr chosen = nullptr;
  EnemyAIController::Route route;
  // The hero was last seen on (2, 3), which another monster holds: the nearest free cell wins.
  ai.schemeEightLastKnownPlayerPosition = FreeLevel::Pos(level.At(2, 3)) + engine::Vec3{0.2f, 0.0f, 0.0f};
  ASSERT_TRUE(ai.TryFindSchemeEightPursuitRoute(level.At(2, 3), chosen, route));
  EXPECT_EQ(KeyOf(chosen), Key(3, 3));
  // Halfway between (3, 3) and (3, 4) both score alike: the shorter route wins.
  other.transform().SetPosition(FreeLevel::Pos(level.At(1, 7)));
  ai.schemeEightLastKnownPlayerPosition = (FreeLevel::Pos(level.At(3, 3)) + FreeLevel::Pos(level.At(3, 4))) * 0.5f;
  ASSERT_TRUE(ai.TryFindSchemeEightPursuitRoute(level.At(3, 3), chosen, route));
  EXPECT_EQ(KeyOf(chosen), Key(3, 3));
  ASSERT_EQ(route.size(), 2u);
  EXPECT_EQ(KeyOf(route.back()), Key(3, 3));
  // A cell another monster has reserved for its step is no candidate.
  EnemyAIController::ReserveSchemeEightCell(*level.At(3, 3), &other);
  ASSERT_TRUE(ai.TryFindSchemeEightPursuitRoute(level.At(3, 3), chosen, route));
  EXPECT_EQ(KeyOf(chosen), Key(3, 4));
  EnemyAIController::ReleaseSchemeEightCell(*level.At(3, 3));
  // Standing on one of the tied cells, the monster's own cell wins with an empty route.
  ASSERT_TRUE(monster.SetNewPosition(FreeLevel::Pos(level.At(3, 4)), monster.transform().rotation()));
  ASSERT_TRUE(ai.TryFindSchemeEightPursuitRoute(level.At(3, 3), chosen, route));
  EXPECT_EQ(KeyOf(chosen), Key(3, 4));
  EXPECT_TRUE(route.empty());
}

TEST(EnemySchemeEightPursuit, WithoutAKnownDirectionTheFirstCellOfTheInnerRingIsSearched) {
  FreeLevel level(kOpen);
  level.FreeHero(level.At(5, 7));
  EnemyCharacter& monster = level.Melee<IdleEnemyAI>("goblin", level.At(3, 6));
  level.Frame();
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ai.schemeEightLastKnownPlayerCell = level.At(3, 3);
  ai.schemeEightLastPlayerDirection = {};
  std::vector<Key> chosen;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ai.TryChooseSchemeEightSearchRoute());
    chosen.push_back(KeyOf(ai.schemeEightPursuitRouteDestination));
  }
  // All score alike: the smallest ring first (the memory cell itself), then the order of the
  // block (x from -2, then y from -2).
  EXPECT_EQ(chosen, (std::vector<Key>{{3, 3}, {2, 2}, {2, 3}}));
  EXPECT_EQ(ai.schemeEightSearchCellsVisited, 3);
  // With a direction the cells ahead of it go first: EAST of the memory cell.
  ai.schemeEightSearchedCells.clear();
  ai.schemeEightLastPlayerDirection = {0.0f, 0.0f, 1.0f};
  ASSERT_TRUE(ai.TryChooseSchemeEightSearchRoute());
  EXPECT_EQ(KeyOf(ai.schemeEightPursuitRouteDestination), Key(3, 4));
}

TEST(EnemySchemeEightPursuit, TenHuntingMonstersReplanOnePerFrameInTheOrderTheyAsked) {
  FreeLevel level(kHall);
  // The hero sits in the closed room: no monster sees it, none reaches it.
  PlayerCharacter& hero = level.FreeHero(level.At(3, 9));
  std::vector<EnemyAIController*> hunters;
  const Key cells[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}, {5, 1}};
  for (const Key& k : cells) {
    EnemyCharacter& m = level.Melee("goblin", level.At(k.first, k.second));
    m.rooted = true;
    hunters.push_back(&CharacterLevel::Ai(m));
  }
  level.Frame();
  for (EnemyAIController* ai : hunters) {
    ai->targetCharacter = &hero;
    ai->currentState = State::ATTACKING;
    ai->RememberSchemeEightPlayer(&hero);
  }
  std::map<EnemyAIController*, int> ranIn;
  int frame = 0;
  for (; frame < 40 && ranIn.size() < hunters.size(); ++frame) {
    level.Frame();
    for (EnemyAIController* ai : hunters)
      if (ai->schemeEightNextPursuitRepathTime > 0.0f && !ranIn.contains(ai)) ranIn[ai] = frame;
  }
  ASSERT_EQ(ranIn.size(), hunters.size());
  for (std::size_t i = 1; i < hunters.size(); ++i) EXPECT_EQ(ranIn[hunters[i]], ranIn[hunters[i - 1]] + 1) << i;
}

}  // namespace
}  // namespace game::test

// Free movement: a monster stands still for a cast or a shot it could make from where it is, a
// ranged keeper waits while its shot cools, a monster waits for a pet coming to fight it, the
// route it walked survives an attack from a hold, and every attack decision ends the same way.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/tests/EnemyFreeMovementTestLevel.h"

namespace game::test {
namespace {

using Hold = EnemyAIController::SchemeEightActionHoldKind;
using State = EnemyAIController::State;

// A wall at (3, 3) and (3, 4) hides (3, 5) from (3, 1).
constexpr const char* kRoom =
    "#########\n"
    "#.......#\n"
    "#.......#\n"
    "#..##...#\n"
    "#.......#\n"
    "#.......#\n"
    "#########\n";

struct HoldRoom {
  FreeLevel level{kRoom};
  PlayerCharacter& hero = level.FreeHero(level.At(1, 5));
  // Set while the caster is made: declared before it.
  EnemyShootSpellAction* bolt = nullptr;
  EnemyCastSpellAction* cast = nullptr;
  EnemyCharacter& caster;
  EnemyAIController& ai;

  explicit HoldRoom(bool withCast = false)
      : caster(level.Caster("caster", level.At(1, 1), 0.0f, {"Bolt", "Curse"},
                            [&](engine::SceneObject& o, EnemyCharacter&) {
                              bolt = &AbilityLevel::AddAction<EnemyShootSpellAction>(o, "Bolt");
                              if (withCast) cast = &AbilityLevel::AddAction<EnemyCastSpellAction>(o, "Curse");
                            })),
        ai(CharacterLevel::Ai(caster)) {
    level.Equip(caster);
    ai.hasRangedAttack = true;
    ai.targetCharacter = &hero;
    ai.currentState = State::ATTACKING;
  }
};

TEST(EnemySchemeEightHold, ARangedHoldKeepsTheMonsterStillForOneAndAHalfSecondsWhileItsShotStaysClear) {
  HoldRoom r;
  r.ai.rangedPreffered = true;
  ASSERT_TRUE(r.ai.UpdateSchemeEightActionHold());
  EXPECT_EQ(r.ai.actionHoldKind, Hold::Ranged);
  const float until = r.ai.actionHoldUntil;
  EXPECT_EQ(until, FreeLevel::Now() + EnemyAIController::SCHEME_EIGHT_ACTION_HOLD_SECONDS);
  // 1/32 s frames land exactly on the end of the hold: still valid there, not one frame later.
  while (FreeLevel::Now() < until) {
    r.level.Frame();
    EXPECT_TRUE(r.ai.UpdateSchemeEightActionHold());
  }
  EXPECT_EQ(FreeLevel::Now(), until);
  EXPECT_TRUE(r.ai.IsSchemeEightActionHoldValid());
  r.level.Frame();
  EXPECT_FALSE(r.ai.IsSchemeEightActionHoldValid());
  r.ai.ValidateSchemeEightActionHold();
  EXPECT_EQ(r.ai.actionHoldKind, Hold::None);

  // A new hold; the hero steps behind the wall: the check a quarter second later ends it.
  ASSERT_TRUE(r.ai.UpdateSchemeEightActionHold());
  ASSERT_TRUE(FreeLevel::MoveHero(r.hero, r.level.At(3, 5)));
  r.caster.transform().SetPosition(FreeLevel::Pos(r.level.At(3, 1)));
  int held = 0;
  while (r.ai.UpdateSchemeEightActionHold()) {
    ++held;
    r.level.Frame();
  }
  EXPECT_LE(held, 8);  // at most 0.25 s
  EXPECT_EQ(r.ai.actionHoldKind, Hold::None);
  EXPECT_FALSE(r.ai.UpdateSchemeEightActionHold());  // and no new one without a clear shot
}

TEST(EnemySchemeEightHold, ACastHoldEndedByTheTargetInMeleeRangeBlocksCastHoldsForOneAndAHalfSeconds) {
  HoldRoom r(true);
  ASSERT_TRUE(r.ai.UpdateSchemeEightActionHold());
  EXPECT_EQ(r.ai.actionHoldKind, Hold::Cast);  // a cast goes before a shot
  ASSERT_TRUE(FreeLevel::MoveHero(r.hero, r.level.At(1, 2)));
  ASSERT_TRUE(r.ai.IsSchemeEightEnemyBasicMeleeRange(&r.hero));
  r.ai.ValidateSchemeEightActionHold();
  EXPECT_EQ(r.ai.actionHoldKind, Hold::None);
  EXPECT_EQ(r.ai.actionNextCastHoldTime, FreeLevel::Now() + 1.5f);
  EXPECT_FALSE(r.ai.UpdateSchemeEightActionHold());  // in melee range: no hold at all
  ASSERT_TRUE(FreeLevel::MoveHero(r.hero, r.level.At(1, 5)));
  r.ai.rangedPreffered = true;
  ASSERT_TRUE(r.ai.UpdateSchemeEightActionHold());
  EXPECT_EQ(r.ai.actionHoldKind, Hold::Ranged);  // the cast still cools down
  r.ai.EndSchemeEightActionHold(false);
  r.level.Run(1.5f);
  ASSERT_TRUE(r.ai.UpdateSchemeEightActionHold());
  EXPECT_EQ(r.ai.actionHoldKind, Hold::Cast);
}

TEST(EnemySchemeEightHold, ASometimesRangedMonsterRollsForAHoldEveryOneAndAHalfToTwoAndAHalfSeconds) {
  HoldRoom r;
  r.ai.rangedSometimes = true;
  int rolls = 0, holds = 0;
  float lastRoll = -1.0f;
  while (rolls < 200) {
    const bool held = r.ai.UpdateSchemeEightActionHold();
    if (r.ai.actionNextRangedRollTime > FreeLevel::Now() && lastRoll != r.ai.actionNextRangedRollTime) {
      const float gap = r.ai.actionNextRangedRollTime - FreeLevel::Now();
      EXPECT_GE(gap, 1.5f);
      EXPECT_LE(gap, 2.5f);
      lastRoll = r.ai.actionNextRangedRollTime;
      ++rolls;
      holds += held ? 1 : 0;
    } else {
      EXPECT_FALSE(held) << "a hold without a roll";
    }
    r.ai.EndSchemeEightActionHold(false);
    r.level.Frame();
  }
  EXPECT_GT(holds, 50);  // about 35 percent of 200
  EXPECT_LT(holds, 90);
}

TEST(EnemySchemeEightHold, ARangedKeeperWaitsSixSecondsAtMostWhileItsShotCools) {
  HoldRoom r;
  r.ai.rangedPreffered = true;
  r.bolt->lastUsedTime = 100.0f;
  ASSERT_TRUE(r.ai.IsRangedKeeper());
  float waited = 0.0f;
  while (r.ai.ShouldHoldWhileShotCools() && waited < 10.0f) {
    r.level.Frame();
    waited += kFrame;
  }
  EXPECT_EQ(waited, 6.0f);
  r.ai.rangedHoldStartTime = -1.0f;  // the next attack starts the watch again
  EXPECT_TRUE(r.ai.ShouldHoldWhileShotCools());
  r.bolt->lastUsedTime = 0.0f;
  EXPECT_FALSE(r.ai.ShouldHoldWhileShotCools());  // ready: it shoots instead
}

TEST(EnemySchemeEightHold, AMonsterWaitsForAnApproachingPetOnlyWithinTwoCellsAndOnlyOnce) {
  FreeLevel level(kRoom);
  PlayerCharacter& hero = level.FreeHero(level.At(5, 7));
  EnemyCharacter& monster = level.Melee<IdleEnemyAI>("goblin", level.At(1, 1));
  EnemyCharacter& pet = level.AddEnemy<IdleEnemyAI>("wolf", FreeLevel::Pos(level.At(1, 3)), 180.0f, true);
  level.Equip(pet);
  pet.summonOwner = &hero;
  level.Frame();
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  EnemyAIController& petAi = CharacterLevel::Ai(pet);
  petAi.EnableSchemeEightMovementForFriendly();
  ai.targetCharacter = &pet;
  petAi.targetCharacter = &monster;
  petAi.path = {level.At(1, 2)};
  // Two cells away and coming: the monster waits 1.5 s, then not again for this approach.
  float waited = 0.0f;
  while (ai.ShouldHoldForApproachingPet() && waited < 5.0f) {
    level.Frame();
    waited += kFrame;
  }
  EXPECT_EQ(waited, 1.5f);
  level.Run(1.0f);
  EXPECT_FALSE(ai.ShouldHoldForApproachingPet());
  struct Case {
    const char* what;
    int petY;
    bool blocked;
    bool hold;
  };
  const Case cases[] = {{"two cells", 3, false, true}, {"three cells", 4, false, false}, {"blocked", 3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ai.schemeEightPetHoldSince = -1.0f;
    pet.transform().SetPosition(FreeLevel::Pos(level.At(1, c.petY)));
    // The pet arrived where its last search sent it, and that place does not reach the monster.
    petAi.approachBlocked = c.blocked;
    petAi.approachBlockedTarget = &monster;
    petAi.approachBlockedTargetCell = level.At(1, 1);
    petAi.approachBlockedTargetPosition = monster.transform().position();
    petAi.approachBlockedDestination = level.At(1, c.petY);
    EXPECT_EQ(ai.ShouldHoldForApproachingPet(), c.hold);
  }
}

TEST(EnemySchemeEightHold, TheRouteSurvivesAnAttackOnlyWhileItStillLeadsToItsAttackCellFromANeighbour) {
  FreeLevel level(kRoom);
  PlayerCharacter& hero = level.FreeHero(level.At(1, 6));
  EnemyCharacter& monster = level.Melee<IdleEnemyAI>("goblin", level.At(1, 1));
  level.Frame();
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ai.targetCharacter = &hero;
  ai.currentState = State::ATTACKING;
  ASSERT_TRUE(ai.TryReplanSchemeEightMeleePosition());
  ASSERT_EQ(ai.path.size(), 4u);  // (1, 2) to the attack cell (1, 5)
  EXPECT_TRUE(ai.IsSchemeEightRouteStillValid());
  // The route keep waits for the attack delay, then keeps the route.
  ai.routeKeepTarget = &hero;
  ai.lastAttackTime = FreeLevel::Now();
  ai.ResolveSchemeEightRouteKeep();
  EXPECT_EQ(ai.routeKeepTarget.Get(), &hero);
  level.Run(ai.attackDelay + kFrame);
  ai.ResolveSchemeEightRouteKeep();
  EXPECT_EQ(ai.routeKeepTarget.Get(), nullptr);
  EXPECT_EQ(ai.path.size(), 4u);
  // Knocked two cells off it, the route cannot go on with one step: it is dropped.
  ASSERT_TRUE(monster.SetNewPosition(FreeLevel::Pos(level.At(3, 1)), monster.transform().rotation()));
  EXPECT_FALSE(ai.IsSchemeEightRouteStillValid());
  ai.routeKeepTarget = &hero;
  ai.ResolveSchemeEightRouteKeep();
  EXPECT_TRUE(ai.path.empty());
}

TEST(EnemySchemeEightHold, EveryAttackDecisionEndsByLockingTheFacingAndTellingTheHero) {
  HoldRoom r;
  // A charge is not an attack start and leaves the walk running.
  EXPECT_TRUE(r.ai.CompleteSchemeEightAttackAction(true, true));
  EXPECT_FALSE(r.caster.attackStarted);
  EXPECT_TRUE(r.ai.facingLocked);
  r.ai.UnlockSchemeEightFacing();
  EXPECT_FALSE(r.ai.CompleteSchemeEightAttackAction(false, false));
  EXPECT_FALSE(r.ai.facingLocked);
  r.ai.attackedSinceRetreat = false;
  EXPECT_TRUE(r.ai.CompleteSchemeEightAttackAction(true, false));
  EXPECT_TRUE(r.caster.attackStarted);
  EXPECT_TRUE(r.ai.attackedSinceRetreat);
  EXPECT_TRUE(r.hero.Controller()->IsSchemeEightRecentAttacker(&r.caster));
  // A block does not count as an attack since the last retreat.
  r.ai.attackedSinceRetreat = false;
  r.caster.blocking = true;
  EXPECT_TRUE(r.ai.CompleteSchemeEightAttackAction(true, false));
  EXPECT_FALSE(r.ai.attackedSinceRetreat);
}

TEST(EnemySchemeEightHold, RangedAttacksOfMonstersThatAreNotOnlyRangedNeedAReason) {
  HoldRoom r;
  EXPECT_FALSE(r.ai.IsSchemeEightRangedAllowed());
  r.caster.rooted = true;
  EXPECT_TRUE(r.ai.IsSchemeEightRangedAllowed());
  r.caster.rooted = false;
  r.ai.rangedPreffered = true;
  EXPECT_TRUE(r.ai.IsSchemeEightRangedAllowed());
  r.ai.rangedPreffered = false;
  r.ai.rangedSometimes = true;
  EXPECT_FALSE(r.ai.IsSchemeEightRangedAllowed());  // only during a ranged hold
  r.ai.StartSchemeEightActionHold(Hold::Ranged, &r.hero);
  EXPECT_TRUE(r.ai.IsSchemeEightRangedAllowed());
  ASSERT_TRUE(FreeLevel::MoveHero(r.hero, r.level.At(1, 2)));
  EXPECT_FALSE(r.ai.IsSchemeEightRangedAllowed());  // the target stands in melee range
}

}  // namespace
}  // namespace game::test

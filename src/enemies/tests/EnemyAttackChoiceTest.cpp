// The attack choice: when a monster blocks, the wait after an attack, which cast goes first,
// the uniform pick among usable shots, the ranged keeper's retreat and the charge distances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "enemies/tests/EnemyAbilityTestLevel.h"

namespace game::test {
namespace {

// Column x runs down, row y across (EAST to the right). A long row for retreats.
constexpr const char* kLongHall =
    "################\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "################\n";

TEST(EnemyAttackChoice, BlockNeedsTheHitsTheRollAndTheTargetsFront) {
  struct Case {
    const char* name;
    int hits;
    bool waited;
    bool rooted;
    bool heroFacesMonster;
    int minOf400, maxOf400;
  } cases[] = {
      {"one hit", 1, true, false, true, 0, 0},
      {"two hits after a step", 2, false, false, true, 0, 0},
      {"two hits after a wait: the roll", 2, true, false, true, 150, 250},
      {"three hits: the roll", 3, false, false, true, 150, 250},
      {"rooted, no hits: always", 0, false, true, true, 400, 400},
      {"three hits behind the hero's back", 3, true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityLevel level(kLongHall);
    PlayerCharacter& hero = level.Hero(level.At(3, 5), c.heroFacesMonster ? 180.0f : 0.0f);
    EnemyCharacter& monster = level.Caster("orc", level.At(3, 4), 0.0f, {});
    EnemyAIController& ai = CharacterLevel::Ai(monster);
    ai.canBlock = true;
    ai.targetCharacter = &hero;
    monster.rooted = c.rooted;
    int blocks = 0;
    for (int i = 0; i < 400; ++i) {
      ai.hitReceivedCount = c.hits;
      ai.lastTimeWaiting = c.waited;
      if (ai.ShouldBlock()) ++blocks;
    }
    EXPECT_GE(blocks, c.minOf400);
    EXPECT_LE(blocks, c.maxOf400);
  }
}

TEST(EnemyAttackChoice, ABlockRaisesTheGuardAndItsEndClearsTheHits) {
  AbilityLevel level(kLongHall);
  PlayerCharacter& hero = level.Hero(level.At(3, 5), 180.0f);
  EnemyCharacter& monster = level.Caster("orc", level.At(3, 4), 0.0f, {"Block"});
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ai.canBlock = true;
  ai.targetCharacter = &hero;
  ai.hitReceivedCount = 3;
  ASSERT_TRUE(ai.Block());
  EXPECT_TRUE(monster.blocking);
  EXPECT_TRUE(monster.blockStarted);
  EXPECT_FALSE(monster.idle);
  EXPECT_EQ(monster.model->firedTriggers().back(), "Block");
  EXPECT_FALSE(ai.Block());  // busy
  ai.BlockEnded();
  EXPECT_EQ(ai.hitReceivedCount, 0);
  EXPECT_FALSE(monster.blocking);
}

// A heal of 8 s and a bolt of 2 s, the bolt first in component order: the long cast goes first.
TEST(EnemyAttackChoice, TheLongCooldownCastGoesFirstAndNothingStartsWithinTheDelay) {
  AbilityLevel level(kLongHall);
  PlayerCharacter& hero = level.Hero(level.At(3, 10), 180.0f);
  EnemyCastSpellAction* bolt = nullptr;
  EnemyHealSpellAction* heal = nullptr;
  EnemyCharacter& monster = level.Caster("shaman", level.At(3, 4), 0.0f, {"Bolt", "Heal"},
                                         [&](engine::SceneObject& o, EnemyCharacter&) {
                                           bolt = &AbilityLevel::AddAction<EnemyCastSpellAction>(o, "Bolt", 2.0f);
                                           heal = &AbilityLevel::AddAction<EnemyHealSpellAction>(o, "Heal", 8.0f);
                                         });
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ai.targetCharacter = &hero;
  AbilityLevel::SetHealth(monster, 50.0f);
  heal->attack->damagePercentage = 20;
  ASSERT_TRUE(bolt->CanUse(false));
  ASSERT_TRUE(heal->CanUse(false));

  // Within the attack delay after the last attack: a wait, and nothing starts.
  ai.lastAttackTime = EnemyLevel::Now() - 0.3f;
  EXPECT_TRUE(ai.AttackAction());
  EXPECT_TRUE(monster.idle);
  EXPECT_EQ(monster.usedAttack, nullptr);

  ai.lastAttackTime = EnemyLevel::Now() - 0.41f;
  EXPECT_TRUE(ai.AttackAction());
  EXPECT_EQ(monster.usedAttack, heal->attack);
  EXPECT_FALSE(monster.idle);
  EXPECT_TRUE(monster.rangedAttackStarted);
  EXPECT_EQ(monster.model->firedTriggers().back(), "Heal");
  // Without a spell the refresh starts with the cast; the heal itself comes with the clip.
  EXPECT_FLOAT_EQ(heal->lastUsedTime, 8.0f);
  heal->HealSelf();
  EXPECT_EQ(monster.Stats()->HealthStat()->CurrentHealth(), 70);

  // Back to idle (which stamps the attack time), past the delay: the bolt.
  monster.SetIdle();
  EXPECT_TRUE(ai.AttackAction());  // the delay again
  EXPECT_TRUE(monster.idle);
  level.Run(0.5f);
  EXPECT_TRUE(ai.AttackAction());
  EXPECT_EQ(monster.usedAttack, bolt->attack);
}

// A cast whose trigger the animator lacks would leave the caster busy for ever: it is not used.
TEST(EnemyAttackChoice, ACastWithoutItsAnimationTriggerIsNeverStarted) {
  AbilityLevel level(kLongHall);
  PlayerCharacter& hero = level.Hero(level.At(3, 10), 180.0f);
  EnemyCastSpellAction* cast = nullptr;
  EnemyCharacter& monster = level.Caster("shaman", level.At(3, 4), 0.0f, {"Other"},
                                         [&](engine::SceneObject& o, EnemyCharacter&) {
                                           cast = &AbilityLevel::AddAction<EnemyCastSpellAction>(o, "Bolt", 2.0f);
                                         });
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ai.targetCharacter = &hero;
  EXPECT_FALSE(cast->CanUse(false));
  EXPECT_FALSE(ai.AttackAction());
  cast->StartAction();
  EXPECT_TRUE(monster.idle);
  EXPECT_FALSE(monster.rangedAttackStarted);
}

TEST(EnemyAttackChoice, EveryUsableShotIsPickedInTurnByChance) {
  AbilityLevel level(kLongHall);
  EnemyShootProjectileAction *spear = nullptr, *rock = nullptr;
  EnemyShootSpellAction* bolt = nullptr;
  EnemyCharacter& monster = level.Caster("archer", level.At(3, 4), 0.0f, {"Spear", "Rock", "Bolt"},
                                         [&](engine::SceneObject& o, EnemyCharacter&) {
                                           spear = &AbilityLevel::AddAction<EnemyShootProjectileAction>(o, "Spear");
                                           rock = &AbilityLevel::AddAction<EnemyShootProjectileAction>(o, "Rock");
                                           bolt = &AbilityLevel::AddAction<EnemyShootSpellAction>(o, "Bolt");
                                           o.AddComponent<EnemyShockwaveAction>().attack = NamedAttack("Spear");
                                         });
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ASSERT_EQ(ai.projectileActions.size(), 3u);  // the wave is one of them, never chosen
  std::map<const CustomAttack*, int> picks;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(ai.RangedAttack(nullptr));
    ++picks[monster.usedAttack.get()];
    monster.SetIdle();
    for (EnemyAbilityBase* a : {static_cast<EnemyAbilityBase*>(spear), static_cast<EnemyAbilityBase*>(rock),
                                static_cast<EnemyAbilityBase*>(bolt)})
      a->lastUsedTime = 0.0f;
  }
  ASSERT_EQ(picks.size(), 3u);
  for (const auto& [attack, count] : picks) {
    SCOPED_TRACE(attack->name);
    EXPECT_NEAR(count, 1000, 120);
  }
  // A refreshing shot is not usable; with all refreshing nothing starts.
  for (EnemyAbilityBase* a : {static_cast<EnemyAbilityBase*>(spear), static_cast<EnemyAbilityBase*>(rock),
                              static_cast<EnemyAbilityBase*>(bolt)})
    a->lastUsedTime = 1.0f;
  EXPECT_FALSE(ai.RangedAttack(nullptr));
  EXPECT_TRUE(ai.IsShotOnlyCoolingDown());
}

// The hero at (3,3) looks EAST along the row; the keeper stands 2 cells ahead of it.
TEST(EnemyAttackChoice, ARangedKeeperBacksOffIntoTheBandTheHeroLooksAt) {
  struct Case {
    const char* name;
    int heroRow;
    bool retreats;
  } cases[] = {{"two cells away", 3, true}, {"three cells away", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityLevel level(kLongHall);
    PlayerCharacter& hero = level.Hero(level.At(3, c.heroRow - 1), 0.0f);
    EnemyCharacter& monster = level.Caster("archer", level.At(3, 5), 180.0f, {});
    EnemyAIController& ai = CharacterLevel::Ai(monster);
    ai.hasRangedAttack = true;
    ai.onlyRanged = true;
    ai.targetCharacter = &hero;
    ASSERT_TRUE(ai.IsRangedKeeper());
    ai.UpdateRangedPlayerApproach();
    ASSERT_TRUE(EnemyLevel::MoveHero(hero, level.At(3, c.heroRow)));
    level.Run(3.0f);
    ai.UpdateRangedPlayerApproach();
    EXPECT_EQ(ai.TryStartRangedRetreat(), c.retreats);
    EXPECT_EQ(ai.retreatActive, c.retreats);
    if (!c.retreats) {
      EXPECT_TRUE(ai.path.empty());
      continue;
    }
    ASSERT_FALSE(ai.path.empty());
    const Cell* end = ai.path.back();
    const Cell* heroCell = hero.GetCellPosition();
    const int distance = std::max(std::abs(end->dataX - heroCell->dataX), std::abs(end->dataY - heroCell->dataY));
    EXPECT_GE(distance, 4);
    EXPECT_LE(distance, 7);
    EXPECT_EQ(end->dataX, heroCell->dataX);  // on the hero's firing line
    EXPECT_GT(end->dataY, heroCell->dataY);  // in the direction it looks
    EXPECT_FALSE(ai.attackedSinceRetreat);
    // A second retreat needs an attack first; a hit ends this one.
    EXPECT_FALSE(ai.TryStartRangedRetreat());
    EnemyLevel::Hurt(monster, &hero);
    EXPECT_FALSE(ai.retreatActive);
    EXPECT_EQ(ai.retreatTarget.Get(), nullptr);
  }
}

TEST(EnemyAttackChoice, ABossIsNoRangedKeeper) {
  AbilityLevel level(kLongHall);
  EnemyCharacter& monster = level.Caster("lich", level.At(3, 5), 180.0f, {});
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ai.hasRangedAttack = true;
  ai.rangedPreffered = true;
  EXPECT_TRUE(ai.IsRangedKeeper());
  monster.characterType = CharacterType::BOSS;
  EXPECT_FALSE(ai.IsRangedKeeper());
}

TEST(EnemyAttackChoice, AChargeNeedsTheHeroThreeCellsAwayInEveryDirection) {
  struct Case {
    int dx, dy;
    bool beyond;
  } cases[] = {{2, 0, false}, {0, 2, false}, {2, 2, false}, {-2, 1, false}, {1, -2, false},
               {3, 0, true},  {0, 3, true},  {3, 3, true},  {-3, 1, true},  {2, -3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
    AbilityLevel level(kLongHall);
    level.Hero(level.At(3 + c.dx, 7 + c.dy), 180.0f);
    EnemyChargeAction* charge = nullptr;
    EnemyCharacter& monster = level.Caster("ogre", level.At(3, 7), 0.0f, {},
                                           [&](engine::SceneObject& o, EnemyCharacter&) {
                                             charge = &AbilityLevel::AddAction<EnemyChargeAction>(o, "Charge");
                                           });
    EXPECT_EQ(charge->IsPlayerBeyondMinimumDistance(), c.beyond);
    charge->StartAction();
    EXPECT_EQ(!monster.idle, c.beyond);  // refused: nothing changed
  }
}

// The charge runs along the row until the cell before the hero and ends idle.
TEST(EnemyAttackChoice, AStartedChargeRushesUpToTheHero) {
  AbilityLevel level(kLongHall);
  level.Hero(level.At(3, 11), 180.0f);
  EnemyChargeAction* charge = nullptr;
  EnemyCharacter& monster = level.Caster("ogre", level.At(3, 4), 0.0f, {},
                                         [&](engine::SceneObject& o, EnemyCharacter&) {
                                           charge = &AbilityLevel::AddAction<EnemyChargeAction>(o, "Charge");
                                         });
  charge->StartAction();
  EXPECT_TRUE(monster.movementStarted);
  EXPECT_FALSE(monster.chargeRequested);
  EXPECT_FLOAT_EQ(charge->lastUsedTime, 5.0f);
  ASSERT_TRUE(level.RunUntil([&] { return monster.idle && !monster.movementStarted; }, 5.0f));
  EXPECT_EQ(monster.GetCellPosition(), level.At(3, 10));
  EXPECT_FALSE(charge->CanUse());  // refreshing, and the hero is next to it
}

}  // namespace
}  // namespace game::test

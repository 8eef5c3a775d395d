// The enemy character's own rules: which tiles it protects, the end of its death visual, its
// return to idle after an attack, the minimap and its weapons' damage types.
#include <gtest/gtest.h>

#include <memory>

#include "characters/CharacterAnimations.h"
#include "combat/CustomAttack.h"
#include "enemies/tests/EnemyTestLevel.h"
#include "engine/animation/Animator.h"

namespace game::test {
namespace {

using State = EnemyAIController::State;

constexpr const char* kRoom =
    "#####\n"
    "#.M.#\n"
    "#####\n";

TEST(EnemyCharacterRules, ProtectsItsTilesWhileFightingSearchingReturningOrDying) {
  EnemyLevel level(kRoom);
  EnemyCharacter& enemy = level.Monster("goblin", level.Mark('M'));
  EnemyAIController& ai = CharacterLevel::Ai(enemy);
  ai.SetAggressive(false);
  struct Case {
    State state;
    bool inCombat;
    bool protects;
  };
  for (Case c : {Case{State::PATROLLING, false, false}, Case{State::STANDING, false, false},
                 Case{State::ATTACKING, false, true}, Case{State::SEARCHING, false, true},
                 Case{State::RETURNING, false, true}, Case{State::PATROLLING, true, true}}) {
    ai.currentState = c.state;
    enemy.inCombat = c.inCombat;
    EXPECT_EQ(enemy.ShouldProtectTile(), c.protects) << static_cast<int>(c.state);
  }
  enemy.inCombat = false;
  ai.currentState = State::PATROLLING;
  // Minimap: in combat, unless on its way home.
  EXPECT_FALSE(enemy.ShowOnMinimap());
  enemy.inCombat = true;
  EXPECT_TRUE(enemy.ShowOnMinimap());
  ai.currentState = State::RETURNING;
  EXPECT_FALSE(enemy.ShowOnMinimap());
  // A friendly creature never protects tiles.
  enemy.friendly = true;
  EXPECT_FALSE(enemy.ShouldProtectTile());
}

TEST(EnemyCharacterRules, ADeathThatStallsEndsItsVisualAfterFiveSeconds) {
  EnemyLevel level(kRoom);
  EnemyCharacter& enemy = level.Monster("goblin", level.Mark('M'));
  CharacterLevel::Ai(enemy).SetAggressive(false);
  // Without an animator the visual ends at once.
  enemy.deathStarted = true;
  level.Frame();
  EXPECT_TRUE(enemy.deathVisualComplete);
  EXPECT_FALSE(enemy.ShouldProtectTile());
  enemy.deathStarted = false;
  level.Frame();
  EXPECT_FALSE(enemy.deathVisualComplete);
  // With a running animator that never enters its death state: 5 s after the death started.
  auto& animator = enemy.sceneObject().AddComponent<engine::Animator>(
      CharacterAnimations::ForRuntime().controller(CharacterAnimations::ENEMY));
  enemy.model->animator = &animator;
  level.Frame();
  enemy.deathStarted = true;
  const float died = EnemyLevel::Now();
  ASSERT_TRUE(level.RunUntil([&] { return enemy.deathVisualComplete; }, 6.0f));
  EXPECT_GE(EnemyLevel::Now() - died, EnemyCharacter::DEATH_VISUAL_TIMEOUT_SECONDS - 0.05f);
  EXPECT_LE(EnemyLevel::Now() - died, EnemyCharacter::DEATH_VISUAL_TIMEOUT_SECONDS + 0.05f);
}

TEST(EnemyCharacterRules, ReturningToIdleAfterAnAttackStampsTheAttackTime) {
  EnemyLevel level(kRoom);
  EnemyCharacter& enemy = level.Monster("goblin", level.Mark('M'));
  EnemyAIController& ai = CharacterLevel::Ai(enemy);
  ai.SetAggressive(false);
  level.Run(0.5f);
  enemy.SetIdle(false);
  enemy.attackStarted = true;
  enemy.SetIdle();
  EXPECT_FALSE(enemy.attackStarted);
  EXPECT_FLOAT_EQ(ai.lastAttackTime, EnemyLevel::Now());
  // The attack delay holds the next action.
  ai.currentState = State::ATTACKING;
  EXPECT_TRUE(ai.AttackAction());
  level.Run(0.45f);
  EXPECT_FALSE(ai.AttackAction());
  // A dead enemy has its flags and facing lock reset too, but does not become idle.
  level.Run(0.5f);
  enemy.SetIdle(false);
  enemy.rangedAttackStarted = true;
  ai.facingLocked = true;
  enemy.isAlive = false;
  enemy.SetIdle();
  EXPECT_FALSE(enemy.rangedAttackStarted);
  EXPECT_FALSE(ai.facingLocked);
  EXPECT_FLOAT_EQ(ai.lastAttackTime, EnemyLevel::Now());
  EXPECT_FALSE(enemy.idle);
}

TEST(EnemyCharacterRules, WeaponDamageTypesComeFromItsAttacks) {
  EnemyLevel level(kRoom);
  EnemyCharacter& enemy = level.Monster("goblin", level.Mark('M'));
  EXPECT_EQ(enemy.GetMainWeaponDamageType(), AttackDamageType::PHYSICAL);
  EXPECT_EQ(enemy.GetRangedWeaponDamageType(), AttackDamageType::PHYSICAL);
  auto fire = std::make_shared<CustomAttack>();
  fire->attackDamageType = AttackDamageType::FIRE;
  auto poison = std::make_shared<CustomAttack>();
  poison->attackDamageType = AttackDamageType::POISON;
  enemy.controller->basicAttack = fire;
  enemy.controller->basicRangedAttack = poison;
  EXPECT_EQ(enemy.GetMainWeaponDamageType(), AttackDamageType::FIRE);
  EXPECT_EQ(enemy.GetRangedWeaponDamageType(), AttackDamageType::POISON);
}

}  // namespace
}  // namespace game::test

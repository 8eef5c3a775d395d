// The enemy character's own rules: which tiles it protects, the end of its death visual, its
// return to idle after an attack, the minimap, its weapons' damage types, and its switching off
// and on with a distant tile.
#include <gtest/gtest.h>

#include <memory>

#include "characters/CharacterAnimations.h"
#include "combat/CustomAttack.h"
#include "dungeon/tests/TileRowLevel.h"
#include "enemies/tests/EnemyTestLevel.h"
#include "engine/animation/Animator.h"
#include "items/ItemManager.h"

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

// Two tiles: the hero walks between them, and the refresh switches the second tile and its enemy.
class EnemySwitching : public testing::Test {
 protected:
  TileRow row{2};
  EnemyCharacter& enemy = row.AddEnemy("goblin", TileRow::Centre(2), 2);
  engine::SceneObject& body = enemy.transform().children().front()->sceneObject();
  engine::SceneObject& glow = row.rt.CreateObject("glow");

  void SetUp() override {
    row.ConnectLevel();
    glow.transform().SetParent(&enemy.transform(), false);
    glow.SetActive(false);
    TileRow::Ai(enemy).SetEnabled(false);  // only the test changes its state
    Leave();
    row.factory->InitializeFactory();
    row.Frames(20);
    // The refresh that hid the tile switched its enemy off.
    ASSERT_FALSE(row.On(2));
    ASSERT_FALSE(enemy.characterEnabled);
    ASSERT_FALSE(body.activeSelf());
    Visit();
    ASSERT_TRUE(enemy.characterEnabled);
  }
  // The hero on the second tile: it is shown and its enemy switched on.
  void Visit() {
    row.PutHero(2, {12, 0, 36});
    row.Frames(20);
  }
  // The hero back on the first tile: the second is hidden and its enemy asked off.
  void Leave() {
    row.PutHero(1, {2, 0, 12});
    row.Frames(20);
  }
};

TEST_F(EnemySwitching, ItWaitsWhileItCannotBeSwitchedOffAndLaterWakesOnlyItsActiveChildren) {
  enemy.SetIdle(false);  // busy: it may not go yet
  Leave();
  EXPECT_FALSE(row.WantedOn(2));
  EXPECT_TRUE(enemy.characterEnabled);
  EXPECT_TRUE(enemy.disableRoutineRunning);
  EXPECT_TRUE(body.activeSelf());
  enemy.SetIdle();
  row.Frames(1);
  EXPECT_FALSE(enemy.characterEnabled);
  EXPECT_FALSE(enemy.disableRoutineRunning);
  EXPECT_FALSE(enemy.disableRequested);
  EXPECT_FALSE(body.activeSelf());
  // Asked off again while off and settled: dropped at once.
  enemy.DisableCharacter();
  EXPECT_FALSE(enemy.disableRequested);
  EXPECT_FALSE(enemy.disableRoutineRunning);

  Visit();
  EXPECT_TRUE(enemy.characterEnabled);
  EXPECT_TRUE(body.activeSelf());
  EXPECT_FALSE(glow.activeSelf());  // it was off at the first switch-off
}

TEST_F(EnemySwitching, AnEnableRequestEndsTheWaitingDisable) {
  enemy.inCombat = true;  // its tile stays shown and it may not go
  Leave();
  enemy.DisableCharacter();
  row.Frames(10);
  EXPECT_TRUE(enemy.disableRoutineRunning);
  EXPECT_TRUE(enemy.characterEnabled);
  enemy.EnableCharacter();
  row.Frames(1);
  EXPECT_FALSE(enemy.disableRoutineRunning);
  EXPECT_TRUE(enemy.characterEnabled);
  EXPECT_TRUE(body.activeSelf());
  // An enable and a disable in one frame leave it asked off: a queued activation is refused.
  enemy.inCombat = false;
  enemy.EnableCharacter();
  enemy.DisableCharacter();
  EXPECT_FALSE(enemy.TryApplyQueuedActivation());
  row.Frames(20);
  EXPECT_FALSE(row.WantedOn(2));
  EXPECT_FALSE(enemy.characterEnabled);
}

TEST_F(EnemySwitching, AFinishedCorpseLosesItsModelAndKeepsItsRemains) {
  auto& items = row.rt.CreateObject("ItemManager").AddComponent<ItemManager>();
  items.corpseRemains = &row.rt.CreateAsset("Remains");
  engine::SceneObject& modelObject = row.rt.CreateObject("model");
  modelObject.transform().SetParent(&enemy.transform(), false);
  enemy.model = &modelObject.AddComponent<CharacterModel>();
  enemy.isAlive = false;
  enemy.deathStarted = enemy.deathFinished = true;
  row.Frames(1);  // without an animator its death visual ends at once: its tile is free to go
  ASSERT_TRUE(enemy.deathVisualComplete);

  Leave();
  EXPECT_FALSE(enemy.characterEnabled);
  EXPECT_FALSE(modelObject.activeSelf());
  engine::Ref<engine::SceneObject> remains = enemy.corpseRemains;
  ASSERT_NE(remains.Get(), nullptr);
  EXPECT_EQ(remains->transform().parent(), &enemy.transform());
  EXPECT_TRUE(remains->activeSelf());  // left on the first time

  Visit();
  EXPECT_TRUE(enemy.characterEnabled);
  EXPECT_TRUE(body.activeSelf());
  EXPECT_FALSE(modelObject.activeSelf());  // the corpse stays without its model
  // From the second switch-off on the remains are switched with the other children.
  Leave();
  EXPECT_TRUE(remains->activeSelf());
  Visit();
  Leave();
  EXPECT_FALSE(remains->activeSelf());
  EXPECT_FALSE(body.activeSelf());
}

}  // namespace
}  // namespace game::test

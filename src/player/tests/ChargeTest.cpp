// Charges on a corridor: the hero's grid charge takes 0.2 s up to 16 units and 1/3 s beyond,
// glides to the cell before the first enemy and strikes it once with an interrupting attack; a
// charge into nothing gives the Warden its energy and cooldown back; the enemies' run stops before
// the hero and strikes it; the whirlwind's grid step and its hold on the action state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/WardenSkills.h"
#include "combat/tests/ClassTestLevel.h"
#include "engine/core/Log.h"
#include "stats/Energy.h"
#include "stats/Health.h"

namespace game {
namespace {

using test::ClassLevel;
using test::HitRecordingEnemy;

// One corridor of 14 cells along +z (EAST), from z = 2 to z = 28.
constexpr const char* kCorridor =
    "################\n"
    "#..............#\n"
    "################\n";

engine::Vec3 CellZ(int row) { return {2.0f, 0.0f, 2.0f * static_cast<float>(row)}; }

class Charge : public ::testing::Test {
 protected:
  ClassLevel level{kCorridor};
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>(CellZ(1));
  PlayerController& controller = ClassLevel::ControllerOf(hero);

  // Frames from the start of the charge until the hero stands on `to`.
  int FramesUntilArrival(engine::Vec3 to, int limit = 60) {
    for (int frame = 0; frame <= limit; ++frame) {
      if ((hero.transform().position() - to).Magnitude() < 1e-4f) return frame;
      level.Frames(1);
    }
    return -1;
  }
};

struct DistanceCase {
  int enemyRow;
  float expectedSeconds;
};

class ChargeDistance : public Charge, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(ChargeDistance, GlidesToTheCellBeforeTheEnemyInItsTimeAndStrikesItOnce) {
  const DistanceCase c = GetParam();
  HitRecordingEnemy& enemy = level.AddGridEnemy("Enemy", CellZ(c.enemyRow));
  hero.chargeRequested = true;
  ASSERT_TRUE(controller.ChargeForward(true));
  EXPECT_FALSE(hero.chargeRequested);
  EXPECT_FALSE(hero.idle);
  const int frames = FramesUntilArrival(CellZ(c.enemyRow - 1));
  const int expected = static_cast<int>(std::lround(c.expectedSeconds / ClassLevel::kFrame));
  EXPECT_GE(frames, expected);
  EXPECT_LE(frames, expected + 1);
  level.Frames(5);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_TRUE(enemy.received[0].interrupts);
  EXPECT_FALSE(hero.usedAttack->interrupts);
  EXPECT_TRUE(hero.idle);
  EXPECT_FALSE(hero.movementStarted);
  // The hero holds its new cell, the cells it crossed are free again.
  EXPECT_TRUE(level.grid->GetCellAtPosition(CellZ(c.enemyRow - 1))->IsOccupied());
  EXPECT_FALSE(level.grid->GetCellAtPosition(CellZ(1))->IsOccupied());
  level.Frames(60);
  EXPECT_EQ(enemy.received.size(), 1u);
}

// 10 units: 0.2 s; 18 units: 1/3 s.
INSTANTIATE_TEST_SUITE_P(Distances, ChargeDistance,
                         ::testing::Values(DistanceCase{7, 0.2f}, DistanceCase{11, 1.0f / 3.0f}));

TEST_F(Charge, AChargeIntoNothingGivesTheWardenItsEnergyAndCooldownBack) {
  auto& skill = level.AddSkill<ChargeSkill>(hero, Skill::WARDEN__CHARGE, 1);
  skill.energyRequired = 15;
  Energy& energy = *hero.Stats()->EnergyStat();
  energy.regenerationEnabled = false;
  const std::int32_t full = energy.CurrentEnergy();
  ASSERT_TRUE(energy.UseEnergy(15));
  skill.SetOnCooldown();
  // A wall ends the corridor before anybody stands in it: the hero charges into the next cell.
  ASSERT_TRUE(controller.ChargeForward(true));
  const int frames = FramesUntilArrival(CellZ(2));
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 13);
  level.Frames(2);
  EXPECT_FALSE(skill.reloadingInProgress);
  EXPECT_EQ(energy.CurrentEnergy(), full);
  EXPECT_TRUE(hero.idle);
}

TEST_F(Charge, AChargeThatStrikesKeepsItsCostAndAFrozenHeroWaitsBeforeIdle) {
  auto& skill = level.AddSkill<ChargeSkill>(hero, Skill::WARDEN__CHARGE, 1);
  skill.energyRequired = 15;
  Energy& energy = *hero.Stats()->EnergyStat();
  energy.regenerationEnabled = false;
  ASSERT_TRUE(energy.UseEnergy(15));
  const std::int32_t spent = energy.CurrentEnergy();
  skill.SetOnCooldown();
  level.AddGridEnemy("Enemy", CellZ(3));
  ASSERT_TRUE(controller.ChargeForward(true));
  hero.stunned = true;
  level.Frames(30);
  EXPECT_TRUE(skill.reloadingInProgress);
  EXPECT_EQ(energy.CurrentEnergy(), spent);
  EXPECT_FALSE(hero.idle);
  hero.stunned = false;
  level.Frames(2);
  EXPECT_TRUE(hero.idle);
}

TEST_F(Charge, ARefusedStartChangesNothingWhileTheHeroSteps) {
  hero.movementStarted = true;
  hero.chargeRequested = true;
  EXPECT_FALSE(controller.ChargeForward(true));
  EXPECT_TRUE(hero.chargeRequested);
}

TEST_F(Charge, ThePlanEndsBeforeTheFirstOccupiedCellAndHasNoEndBeforeAWall) {
  EXPECT_EQ(controller.CalculateChargePath(), nullptr);
  EXPECT_EQ(controller.chargePath.size(), 13u);
  level.AddGridEnemy("Enemy", CellZ(4));
  Cell* end = controller.CalculateChargePath();
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(Cell::Same(end, level.grid->GetCellAtPosition(CellZ(3))));
  EXPECT_EQ(controller.chargePath.size(), 2u);
}

// An enemy's run: with the hero three cells ahead it stops next to it, strikes it and waits a
// second before it is idle again.
TEST(EnemyCharge, StopsBeforeTheHeroStrikesItAndWaitsASecond) {
  ClassLevel level{kCorridor};
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>(CellZ(5), 180.0f);
  HitRecordingEnemy& enemy = level.AddGridEnemy("Charger", CellZ(2));
  enemy.orientation = Orientation::EAST;
  auto attack = std::make_shared<CustomAttack>();
  enemy.usedAttack = attack;
  int heroHits = 0;
  hero.Stats()->HealthStat()->OnDamageReceived.Add([&](auto&&...) { ++heroHits; });
  CustomController& ai = *enemy.controller;
  ASSERT_TRUE(ai.ChargeForward(true));
  EXPECT_EQ(ai.chargePath.size(), 2u);
  level.Frames(20);
  EXPECT_NEAR(enemy.transform().position().z, CellZ(4).z, 1e-4f);
  EXPECT_EQ(heroHits, 1);
  EXPECT_FALSE(attack->interrupts);
  EXPECT_FALSE(enemy.idle);
  level.Frames(60);
  EXPECT_TRUE(enemy.idle);
  EXPECT_TRUE(level.grid->GetCellAtPosition(CellZ(4))->IsOccupied());
  EXPECT_FALSE(level.grid->GetCellAtPosition(CellZ(2))->IsOccupied());
}

TEST(EnemyCharge, TheLaneAroundTheChargeLineHasAHalfWidthOfAtLeastOneUnit) {
  ClassLevel level{kCorridor};
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>(CellZ(5));
  HitRecordingEnemy& enemy = level.AddGridEnemy("Charger", CellZ(2));
  CustomController& ai = *enemy.controller;
  engine::LogCapture log;
  hero.transform().SetPosition(CellZ(5) + engine::Vec3{1.4f, 0.0f, 0.0f});
  EXPECT_FALSE(ai.IsSchemeEightChargeTargetAheadOfTravel(enemy.transform().position(), Orientation::EAST, &hero));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Charge lane miss: lateral 1.40 > lane 1.00"));
  hero.transform().SetPosition(CellZ(5) + engine::Vec3{0.9f, 0.0f, 0.0f});
  EXPECT_TRUE(ai.IsSchemeEightChargeTargetAheadOfTravel(enemy.transform().position(), Orientation::EAST, &hero));
  EXPECT_FALSE(ai.IsSchemeEightChargeTargetAheadOfTravel(enemy.transform().position(), Orientation::WEST, &hero));
}

// ---- Whirlwind ----

class Whirlwind : public Charge {
 protected:
  void Spin() {
    auto attack = std::make_shared<CustomAttack>();
    attack->skill = Skill::WARDEN__WHIRLWIND;
    hero.usedAttack = attack;
    hero.attackStarted = true;
    hero.SetIdle(false);
  }
};

TEST_F(Whirlwind, OwnsTheActionStateAndStepsTheLatestPressedMoveKeepingTheFacing) {
  EXPECT_FALSE(controller.WhirlwindOwnsActionState());
  Spin();
  EXPECT_TRUE(controller.UsesGridWhirlwindMovement());
  EXPECT_TRUE(controller.WhirlwindOwnsActionState());
  EXPECT_TRUE(controller.IsGridWhirlwindStepAllowed());
  PlayerControls& controls = *controller.controls;
  // Equal press times: the later move in the order wins (strafe right after forward).
  controls.moveForwardLastTimePressed = controls.strafeRightLastTimePressed = 1.0f;
  // Heading EAST, the right-hand side is SOUTH: no cell there in a corridor.
  EXPECT_FALSE(controller.TryStartWhirlwindGridStep(true, false, false, true));
  controls.strafeRightLastTimePressed = 0.5f;
  ASSERT_TRUE(controller.TryStartWhirlwindGridStep(true, false, false, true));
  EXPECT_TRUE(controller.WhirlwindGridStepActive());
  EXPECT_TRUE(controller.DeferWhirlwindInteractionIfNeeded());
  EXPECT_TRUE(controls.interactQueued);
  level.Frames(40);
  EXPECT_NEAR(hero.transform().position().z, CellZ(2).z, 1e-4f);
  EXPECT_EQ(hero.orientation, Orientation::EAST);
  EXPECT_FALSE(controller.whirlwindGridStepInProgress);
  EXPECT_FALSE(hero.movementStarted);
  EXPECT_FALSE(level.grid->GetCellAtPosition(CellZ(1))->IsOccupied());
  hero.attackStarted = false;
  EXPECT_FALSE(controller.WhirlwindOwnsActionState());
  EXPECT_FALSE(controller.DeferWhirlwindInteractionIfNeeded());
  EXPECT_FALSE(controller.whirlwindInteractionQueued);
}

TEST_F(Whirlwind, NothingElseMayHoldTheHeroWhileItMoves) {
  Spin();
  EXPECT_TRUE(PlayerController::CanMoveDuringWhirlwind(&hero));
  for (bool CustomCharacter::*flag : {&CustomCharacter::frozen, &CustomCharacter::stunned, &CustomCharacter::rooted,
                                      &CustomCharacter::chargeRequested, &CustomCharacter::blockStarted,
                                      &CustomCharacter::turning, &CustomCharacter::rangedAttackStarted}) {
    hero.*flag = true;
    EXPECT_FALSE(PlayerController::CanMoveDuringWhirlwind(&hero));
    hero.*flag = false;
  }
  controller.controls->controlScheme = ControlScheme::JOYSTICK_STRAFING_LEFT_FREE;
  EXPECT_FALSE(controller.UsesGridWhirlwindMovement());
  EXPECT_FALSE(controller.WhirlwindOwnsActionState());
}

}  // namespace
}  // namespace game

// Under control scheme 8: the charge dash along its prepared direction stops at the first body in
// its way and strikes that enemy once with an interrupting attack, stands still while the game is
// paused, and the whirlwind's sectors hit an enemy standing between two of them once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "combat/WardenController.h"
#include "combat/WardenSkills.h"
#include "combat/tests/ClassTestLevel.h"
#include "combat/tests/HitZones.h"
#include "types/ScopedConstantOverride.h"

namespace game {
namespace {

using test::ClassLevel;
using test::HitRecordingEnemy;

constexpr const char* kHall =
    "################\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "################\n";

engine::Vec3 At(int x, int y) { return {2.0f * x, 0.0f, 2.0f * y}; }

class SchemeEight : public ::testing::Test {
 protected:
  ClassLevel level{kHall};
  WardenCharacter& warden =
      level.AddClassHero<WardenCharacter, WardenController>(At(2, 2), 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  WardenController& controller = ClassLevel::ControllerOf<WardenController>(warden);

  void SetUp() override {
    test::AddFourZones(level.rt, controller);
    test::AddBody(level.rt, warden);
    controller.SetSchemeEightCharacterColliderMode(true);
  }
  HitRecordingEnemy& Enemy(const std::string& name, engine::Vec3 at) {
    HitRecordingEnemy& enemy = level.AddGridEnemy(name, at);
    test::AddBody(level.rt, enemy);
    return enemy;
  }
  void Prepare(CustomCharacter* target, float distance) {
    controller.schemeEightChargePrepared = true;
    controller.schemeEightChargeDirection = {0, 0, 1};
    controller.schemeEightChargeDistance = distance;
    controller.schemeEightChargeStopDistance = distance;
    controller.schemeEightChargeTarget = target;
    controller.schemeEightChargeHadTarget = target != nullptr;
  }
};

TEST_F(SchemeEight, TheDashStopsAtTheEnemyAndStrikesItOnceWithAnInterruptingAttack) {
  HitRecordingEnemy& enemy = Enemy("Enemy", At(2, 6));
  level.Frames(2);
  Prepare(&enemy, 12.0f);
  ASSERT_TRUE(controller.ChargeForward(true));
  EXPECT_TRUE(controller.schemeEightChargeActive);
  EXPECT_FALSE(controller.ChargeForward(true));  // refused while the dash runs
  level.Frames(30);
  const float z = warden.transform().position().z;
  EXPECT_GT(z, At(2, 2).z + 4.0f);
  EXPECT_LT(z, At(2, 6).z - 0.9f);  // not inside the enemy's body
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_TRUE(enemy.received[0].interrupts);
  EXPECT_FALSE(warden.usedAttack->interrupts);
  EXPECT_FALSE(controller.schemeEightChargeActive);
  EXPECT_FALSE(controller.schemeEightChargePrepared);
  EXPECT_TRUE(warden.idle);
  level.Frames(30);
  EXPECT_EQ(enemy.received.size(), 1u);
}

TEST_F(SchemeEight, ThePausedDashStandsStillAndGoesOnAfterThePause) {
  level.Frames(2);
  Prepare(nullptr, 8.0f);
  ASSERT_TRUE(controller.ChargeForward(true));
  level.Frames(3);
  const float before = warden.transform().position().z;
  level.rt.SetTimeScale(0.0f);
  level.Frames(10);
  EXPECT_FLOAT_EQ(warden.transform().position().z, before);
  level.rt.SetTimeScale(1.0f);
  level.Frames(30);
  EXPECT_NEAR(warden.transform().position().z, At(2, 2).z + 8.0f, 0.05f);
  EXPECT_FALSE(controller.schemeEightChargeActive);
}

TEST_F(SchemeEight, AnAimedDashThatMeetsNothingCancelsTheChargeCast) {
  auto& charge = level.AddSkill<ChargeSkill>(warden, Skill::WARDEN__CHARGE, 1);
  level.Frames(2);
  charge.SetOnCooldown();
  HitRecordingEnemy& far = Enemy("Far", At(2, 12));
  level.Frames(2);
  // With the spacing stop the start measures the way to the enemy's ring again; without it the
  // dash keeps its 4 m and ends short of the enemy.
  ScopedConstantOverride fixedLength(CustomConstants::SCHEME_EIGHT_CHARGE_STOPS_AT_ENEMY_SPACING, false);
  Prepare(&far, 4.0f);
  controller.schemeEightChargeStopDistance = 4.0f;
  ASSERT_TRUE(controller.ChargeForward(true));
  level.Frames(30);
  EXPECT_TRUE(far.received.empty());
  EXPECT_FALSE(charge.reloadingInProgress);
}

TEST_F(SchemeEight, TheStartMeasuresTheStopAgainFromWhereTheEnemyStandsNow) {
  HitRecordingEnemy& enemy = Enemy("Enemy", At(2, 8));
  level.Frames(2);
  Prepare(&enemy, 4.0f);  // fixed when the enemy stood 4 m off; it is 12 m off now
  ASSERT_TRUE(controller.ChargeForward(true));
  // 12 m less both radii (0.5) and the 0.2 ring.
  EXPECT_NEAR(controller.schemeEightChargeStopDistance, 12.0f - 1.2f, 1e-4f);
}

TEST_F(SchemeEight, AnEnemyBetweenTwoWhirlwindSectorsIsHitOnce) {
  // 22.5 degrees off the front toward the right (+x), 1.8 units away.
  const float angle = 22.5f * 3.14159265f / 180.0f;
  HitRecordingEnemy& enemy = Enemy("Between", At(2, 2) + engine::Vec3{1.8f * std::sin(angle), 0, 1.8f * std::cos(angle)});
  level.Frames(2);
  auto attack = std::make_shared<CustomAttack>();
  attack->skill = Skill::WARDEN__WHIRLWIND;
  warden.usedAttack = attack;
  warden.attackStarted = true;
  EXPECT_EQ(controller.WhirlwindHitFront(), AttackResult::HIT);
  EXPECT_EQ(controller.WhirlwindHitFrontRight(), AttackResult::NONE);
  controller.WhirlwindHitRight();
  controller.WhirlwindHitBack();
  EXPECT_EQ(enemy.received.size(), 1u);
}

}  // namespace
}  // namespace game

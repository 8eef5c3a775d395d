// The bow from the draw to the put-down, driven as the animation drives it: the draw start, frames
// of the hold, the release when the draw is complete, the put-down.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/ArrowKinds.h"
#include "combat/ExplosionTrigger.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "combat/ShootBowAction.h"
#include "combat/tests/RangedShotTestLevel.h"
#include "world/ProtectCameraFromWallClip.h"

namespace game::test {
namespace {

// Runs ShootBowAction on a ranger's level and reads the result from the hits recorded by a target.
// The fixture keeps one bow on the hero's model. Draw prepares energy, arrow, attack and held
// input before it starts the draw, frames then let the energy drain, and BowShootIfCharged
// releases the arrow if the controller's charged mark is set. The attack has to be set before the
// draw starts, because a draw without one leaves the bow with nothing to shoot. Tests of skills,
// camera and blast set up the same steps by hand.
class PiercingArrow : public ArrowProjectile {
 public:
  // Ignores the chance it is given, so a test of piercing does not depend on luck.
  bool RollPierce(std::int32_t) override { return true; }
};

class BowTest : public testing::Test {
 protected:
  RangedShotLevel<RangerCharacter> level;
  // Declared after the level because its initializer uses level.model, and members are initialized
  // in the order of their declaration.
  ShootBowAction& bow = level.model->sceneObject().AddComponent<ShootBowAction>();

  // The class controller's release: only a complete draw shoots.
  void BowShootIfCharged() {
    // StartShootArrow sets this mark at once, so a release straight after the draw also shoots.
    // Clearing it after the shot makes a second call without a new draw do nothing.
    if (!level.controller->bowCharged) return;
    bow.ShootArrow();
    level.controller->ClearBowCharged();
  }
  // A basic-attack draw with the input held, 200 energy and an arrow of the kind in hand.
  template <class Kind = ArrowProjectile>
  void Draw() {
    // 200 is 50 more than the limit of 150, so a full drain ends at the limit and not because the
    // energy ran out.
    level.SetEnergy(200);
    bow.basicArrow = &level.InHand<Kind>("arrow").sceneObject();
    level.UseAttack(Skill::BASIC_ATTACK);
    level.Hold(true);
    bow.StartShootArrow();
  }
  // Searches the whole record, so it stays true after the animation has ended; IsAnimationStarted
  // tells whether it still runs.
  bool Started(const std::string& animation) const {
    const auto& record = level.model->animationRecord();
    return std::find(record.begin(), record.end(), "Start " + animation) != record.end();
  }
};

TEST_F(BowTest, AFullPowerShotSpendsTheLimitAndLeavesWithItsBonus) {
  ShotTarget& enemy = level.Target("Goblin", {6, 0, 12});
  Draw();
  EXPECT_TRUE(bow.basicArrow->activeSelf());
  EXPECT_TRUE(level.controller->bowCharged);
  // 21 steps of 7 take 147 and one more takes 3, so these frames must cover the draw time and then
  // 22 steps, about 0.66 s.
  level.Frames(90);
  EXPECT_TRUE(Started("BowHold"));
  // Steps of 7 (a twentieth of the 150 limit) every 0.03 s, then the 3 still missing.
  EXPECT_EQ(level.controller->energyUsed, Energy::POWER_ATTACK_ENERGY_LIMIT);
  EXPECT_EQ(level.HeroEnergy().CurrentEnergy(), 50);
  EXPECT_FALSE(level.HeroEnergy().regenerationEnabled);
  EXPECT_FALSE(level.model->IsAnimationStarted("BowHold"));
  BowShootIfCharged();
  EXPECT_FALSE(bow.basicArrow->activeSelf());
  EXPECT_TRUE(bow.projectileLaunched);
  // Stops at the first hit or after 60 frames. The size check that follows catches a miss before
  // received[0] is read.
  level.FramesUntil([&] { return !enemy.received.empty(); }, 60);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_EQ(enemy.received[0].bonus, 250);
  EXPECT_EQ(enemy.received[0].damageType, AttackDamageType::PHYSICAL);
}

TEST_F(BowTest, AReleaseBeforeTheDrawTimeDrainsNothingAndGetsNoBonus) {
  ShotTarget& enemy = level.Target("Goblin", {6, 0, 12});
  Draw();
  // Short enough to let go before the hold begins. The mark is set all the same, so the arrow
  // still flies, with bonus 0.
  level.Frames(10);
  level.Hold(false);
  level.Frames(30);
  EXPECT_FALSE(Started("BowHold"));
  EXPECT_EQ(level.controller->energyUsed, 0);
  EXPECT_EQ(level.HeroEnergy().CurrentEnergy(), 200);
  EXPECT_TRUE(level.HeroEnergy().regenerationEnabled);
  BowShootIfCharged();
  level.FramesUntil([&] { return !enemy.received.empty(); }, 60);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_EQ(enemy.received[0].bonus, 0);
}

TEST_F(BowTest, OnePressChargesOnePowerShot) {
  Draw();
  level.Frames(90);
  ASSERT_EQ(level.controller->energyUsed, 150);
  // The input stays held: the next draw of the same press drains nothing.
  bow.StartShootArrow();
  level.Frames(60);
  // The count goes from 150 back to 0 because the new draw starts its own, and the energy stays at
  // the 50 left by the first shot.
  EXPECT_EQ(level.controller->energyUsed, 0);
  EXPECT_EQ(level.HeroEnergy().CurrentEnergy(), 50);
}

TEST_F(BowTest, ThePierceRollsSecondEnemyTakesTheReducedPowerBonus) {
  level.Learn<PierceSkill>(Skill::RANGER__PIERCE, 1);
  ShotTarget& first = level.Target("First", {6, 0, 8});
  ShotTarget& second = level.Target("Second", {6, 0, 14});
  Draw<PiercingArrow>();
  level.Frames(90);
  BowShootIfCharged();
  // Both enemies stand on the arrow's line at x = 6, so waiting for the farther one covers the hit
  // on the nearer one too.
  level.FramesUntil([&] { return !second.received.empty(); }, 60);
  ASSERT_EQ(first.received.size(), 1u);
  ASSERT_EQ(second.received.size(), 1u);
  // The cut applies to the whole 350 percent, base included: 280 less 100 is 180. Cutting the
  // bonus alone would give 200.
  EXPECT_EQ(first.received[0].bonus, 250);
  // (250 + 100) x 80 / 100 - 100.
  EXPECT_EQ(second.received[0].bonus, 180);
}

TEST_F(BowTest, SkillShotsTakeTheirArrowBonusAndElement) {
  RapidFireSkill& rapid = level.Learn<RapidFireSkill>(Skill::RANGER__RAPID_FIRE, 1);
  struct Case {
    Skill skill;
    std::int32_t bonus;
    AttackDamageType type;
  };
  // The skill's percentage includes the base 100 and the recorded bonus does not, hence the
  // subtraction.
  for (const Case& c : {Case{Skill::RANGER__RAPID_FIRE, rapid.DamagePercentage() - 100, AttackDamageType::PHYSICAL},
                        Case{Skill::RANGER__FREEZING_SHOT, 0, AttackDamageType::WATER}}) {
    SCOPED_TRACE(static_cast<int>(c.skill));
    // Both arrows are in hand in each round, so the choice between them is left to the bow and the
    // attack's skill.
    bow.basicArrow = &level.InHand<ArrowProjectile>("arrow").sceneObject();
    bow.frostArrow = &level.InHand<ArrowProjectile>("frost").sceneObject();
    ShotTarget& enemy = level.Target("Goblin", {6, 0, 12});
    level.UseAttack(c.skill);
    bow.StartShootArrow();
    BowShootIfCharged();
    level.FramesUntil([&] { return !enemy.received.empty(); }, 60);
    ASSERT_EQ(enemy.received.size(), 1u);
    EXPECT_EQ(enemy.received[0].bonus, c.bonus);
    EXPECT_EQ(enemy.received[0].damageType, c.type);
    // Takes this goblin out of the way, since the next round puts another on the same spot.
    enemy.sceneObject().SetActive(false);
  }
}

TEST_F(BowTest, ADrawWithoutACurrentAttackShootsNothing) {
  bow.basicArrow = &level.InHand<ArrowProjectile>("arrow").sceneObject();
  ShotTarget& enemy = level.Target("Goblin", {6, 0, 12});
  level.UseAttack(Skill::BASIC_ATTACK);
  bow.StartShootArrow();
  bow.ShootArrow();
  level.Frames(30);
  // Shows that this setup does hit while an attack is set, so the missing second hit comes from
  // the missing attack.
  ASSERT_EQ(enemy.received.size(), 1u);
  level.hero->usedAttack = nullptr;
  // The direct release above went past BowShootIfCharged, so the mark is cleared here; otherwise
  // the check after the second draw could read the first one's.
  level.controller->ClearBowCharged();
  bow.StartShootArrow();
  EXPECT_EQ(bow.attack, nullptr);
  EXPECT_FALSE(bow.basicArrow->activeSelf());
  EXPECT_FALSE(level.controller->bowCharged);
  // Called without the charged check, to show that ShootArrow itself does nothing when the draw
  // took no attack.
  bow.ShootArrow();
  level.Frames(30);
  EXPECT_EQ(enemy.received.size(), 1u);
}

TEST_F(BowTest, TheDrawShiftsTheModelAndPullsTheCameraInThePutDownUndoesIt) {
  engine::SceneObject& camera = level.rt.CreateObject("camera");
  camera.transform().SetLocalPosition({0, 2, -3});
  auto& guard = camera.AddComponent<ProtectCameraFromWallClip>();
  bow.thirdPersonCamera = &camera;
  bow.zoomMoveCamera = 0.5f;
  level.Frames(1);
  EXPECT_FLOAT_EQ(guard.maxZoomDistance, 0.9f);
  level.UseAttack(Skill::BASIC_ATTACK);
  bow.StartShootArrow();
  // The camera stands 3 back and may come as near as 0.9, so it moves in by 2.1 and ends at z =
  // -0.9.
  EXPECT_FLOAT_EQ(bow.lastZoomIn, 2.1f);
  level.Frames(30);
  EXPECT_FLOAT_EQ(level.model->transform().localPosition().x, -0.25f);
  EXPECT_FLOAT_EQ(camera.transform().localPosition().z, -0.9f);
  EXPECT_FLOAT_EQ(camera.transform().localPosition().x, 0.5f);
  bow.StartPutBowDown();
  // Read before another frame runs: the guard's zoom is reset at once, while the model's shift is
  // given frames to go back.
  EXPECT_EQ(guard.zoomDistance, 0.0f);
  EXPECT_EQ(level.model->firedTriggers().back(), "PutBowDown");
  level.Frames(30);
  EXPECT_FLOAT_EQ(level.model->transform().localPosition().x, 0.0f);
  // Sets the mark by hand so that EndPutBowDown has one to clear.
  level.controller->BowCharged();
  bow.EndPutBowDown();
  EXPECT_FALSE(level.hero->rangedAttackStarted);
  EXPECT_FALSE(level.controller->bowCharged);
}

// The shot fire arrow is a copy of the one in hand and sets off its own blast where it strikes;
// the arrow in hand keeps its blast for the next shot.
TEST_F(BowTest, AShotFireArrowSetsOffItsOwnBlastAndTheArrowInHandKeepsIts) {
  ShotTarget& enemy = level.Target("Goblin", {6, 0, 12});
  FireArrowProjectile& inHand = level.InHand<FireArrowProjectile>("fire arrow");
  engine::SceneObject& blast = level.rt.CreateObject("FireExplosion");
  // The blast hangs under the arrow, so that a copy of the arrow brings a blast of its own.
  blast.transform().SetParent(&inHand.transform(), false);
  blast.AddComponent<engine::SphereCollider>(2.5f).SetIsTrigger(true);
  blast.AddComponent<ExplosionTrigger>();
  blast.SetActive(false);
  inHand.fireExplosion = &blast;
  bow.fireArrow = &inHand.sceneObject();
  level.UseAttack(Skill::RANGER__EXPLOSIVE_SHOT);
  bow.StartShootArrow();
  BowShootIfCharged();
  level.Frames(60);
  ASSERT_FALSE(enemy.received.empty()) << "the blast did not reach the enemy";
  // Had the shot used this blast and not the copy's, it would be detached or active now.
  EXPECT_EQ(blast.transform().parent(), &inHand.transform());
  EXPECT_FALSE(blast.activeSelf());
}

}  // namespace
}  // namespace game::test

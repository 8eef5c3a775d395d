// The lightning arrow's five pulses along the beam, fired from the bow under a grid scheme, and
// under scheme eight along a line locked at the release.
#include <gtest/gtest.h>

#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "combat/ShootBowAction.h"
#include "combat/tests/RangedShotTestLevel.h"
#include "schemeeight/SchemeEightQuickTurn.h"

namespace game::test {
namespace {

// The hall with a wall block at world (6, 10).
constexpr const char* kWalledHall =
    "################\n"
    "#..............#\n"
    "#..............#\n"
    "#....#.........#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "################\n";

class LightningArrowTest : public testing::Test {
 protected:
  explicit LightningArrowTest(const char* picture = ProjectileLevel::kOpenHall) : level(picture) {}

  RangedShotLevel<RangerCharacter> level;
  ShootBowAction& bow = level.model->sceneObject().AddComponent<ShootBowAction>();
  LightningArrowSkill& skill = level.Learn<LightningArrowSkill>(Skill::RANGER__LIGHTNING_ARROW, 1);
  engine::SceneObject* beam = nullptr;

  void SetUp() override {
    LightningArrowProjectile& arrow = level.InHand<LightningArrowProjectile>("lightning arrow");
    beam = &level.rt.CreateObject("beam");
    beam->transform().SetParent(&arrow.transform(), false);
    beam->SetActive(false);
    arrow.lightingEffect = beam;
    bow.lightningArrow = &arrow.sceneObject();
  }
  void Release() {
    level.UseAttack(Skill::RANGER__LIGHTNING_ARROW);
    bow.StartShootArrow();
    bow.ShootArrow();
  }
};

TEST_F(LightningArrowTest, TheFirstTargetTakesTheFullShareAndTheNextOnesTheFalloff) {
  ShotTarget& nearer = level.Target("Nearer", {6, 0, 8});
  ShotTarget& farther = level.Target("Farther", {6, 0, 12});
  ShotTarget& late = level.Target("Late", {10, 0, 16});
  Release();
  EXPECT_EQ(bow.lightningBurst, nullptr);
  EXPECT_TRUE(beam->activeSelf());
  EXPECT_FALSE(bow.lightningArrow->activeSelf());
  ASSERT_EQ(nearer.received.size(), 1u);
  ASSERT_EQ(farther.received.size(), 1u);
  EXPECT_EQ(nearer.received[0].percentage, skill.DamagePercentage());
  // 50 % of the first hit's 140 %.
  EXPECT_EQ(farther.received[0].percentage, 70);
  EXPECT_EQ(nearer.received[0].damageType, AttackDamageType::LIGHTNING);
  // Steps into the beam after the second pulse.
  level.Frames(8);
  EXPECT_TRUE(late.received.empty());
  late.transform().SetPosition({6, 0, 16});
  level.Frames(30);
  EXPECT_EQ(nearer.received.size(), 1u);
  EXPECT_EQ(farther.received.size(), 1u);
  ASSERT_EQ(late.received.size(), 1u);
  EXPECT_EQ(late.received[0].percentage, 70);
}

// Under scheme eight the burst locks its line at the release: the beam is left in the world along
// it, a target stepping onto the line is still hit after the hero turned away, and when the pulses
// are over the burst ends and the beam, once it goes out, returns to the arrow.
TEST_F(LightningArrowTest, UnderSchemeEightTheBurstLocksItsLineAndLeavesTheBeamAsItsTail) {
  level.controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  ShotTarget& ahead = level.Target("Ahead", {6, 0, 10});
  ShotTarget& late = level.Target("Late", {10, 0, 14});
  engine::Transform* arrow = beam->transform().parent();
  Release();
  ASSERT_NE(bow.lightningBurst, nullptr);
  EXPECT_TRUE(bow.lightningBurst->lockLine);
  EXPECT_TRUE(bow.lightningBurst->suppressAutoTurn);
  EXPECT_TRUE(bow.IsSchemeEightLightningBurstActive());
  EXPECT_EQ(beam->transform().parent(), nullptr);
  EXPECT_EQ(ahead.received.size(), 1u);
  level.hero->transform().SetRotation(engine::Quat::Euler(0, 90, 0));
  level.Frames(8);
  late.transform().SetPosition({6, 0, 14});
  level.Frames(30);
  EXPECT_EQ(ahead.received.size(), 1u);
  EXPECT_EQ(late.received.size(), 1u);
  EXPECT_EQ(bow.lightningBurst, nullptr);
  ASSERT_NE(bow.lightningVisualTail, nullptr);
  EXPECT_EQ(beam->transform().parent(), nullptr);
  beam->SetActive(false);
  level.Frames(1);
  EXPECT_EQ(bow.lightningVisualTail, nullptr);
  EXPECT_EQ(beam->transform().parent(), arrow);
}

// A new draw while a locked burst runs cancels it: no more pulses, the beam back on the arrow.
TEST_F(LightningArrowTest, UnderSchemeEightANewDrawCancelsTheBurst) {
  level.controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  ShotTarget& late = level.Target("Late", {10, 0, 14});
  engine::Transform* arrow = beam->transform().parent();
  Release();
  ASSERT_NE(bow.lightningBurst, nullptr);
  bow.StartShootArrow();
  EXPECT_EQ(bow.lightningBurst, nullptr);
  EXPECT_EQ(beam->transform().parent(), arrow);
  EXPECT_FALSE(beam->activeSelf());
  late.transform().SetPosition({6, 0, 14});
  level.Frames(40);
  EXPECT_TRUE(late.received.empty());
}

// The hero's controller holds the running burst (its owner, line and both flags) for the facing
// and the camera, and lets it go when the pulses are over.
TEST_F(LightningArrowTest, UnderSchemeEightTheControllerHoldsTheBurstWhileItRuns) {
  level.controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  level.Target("Ahead", {6, 0, 10});
  PlayerController& controller = *level.controller;
  Release();
  ASSERT_NE(bow.lightningBurst, nullptr);
  EXPECT_EQ(controller.schemeEightLightningArrowOwner.Get(), &bow);
  EXPECT_EQ(controller.schemeEightLightningArrowDirection, bow.lightningBurst->direction);
  EXPECT_EQ(controller.schemeEightLightningArrowDirection, (engine::Vec3{0, 0, 1}));
  EXPECT_TRUE(controller.schemeEightLightningArrowLocksFacing);
  EXPECT_TRUE(controller.schemeEightLightningArrowSuppressesAutoTurn);
  EXPECT_TRUE(controller.IsSchemeEightLightningArrowActive());
  level.Frames(40);
  EXPECT_EQ(bow.lightningBurst, nullptr);
  EXPECT_EQ(controller.schemeEightLightningArrowOwner.Get(), nullptr);
  EXPECT_FALSE(controller.schemeEightLightningArrowLocksFacing);
  EXPECT_FALSE(controller.IsSchemeEightLightningArrowActive());
}

// The line the controller holds has no vertical part even when the beam leaves the bow tilted,
// and an automatic camera turn running at the release stops, since the burst suppresses them.
TEST_F(LightningArrowTest, UnderSchemeEightTheHeldLineIsFlatAndARunningAutomaticTurnStops) {
  level.controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  level.Target("Ahead", {6, 0, 10});
  level.hero->cameraBack = &level.rt.CreateObject("camera rig");
  beam->transform().SetLocalRotation(engine::Quat::Euler(-20, 0, 0));
  PlayerController& controller = *level.controller;
  ASSERT_TRUE(controller.quickTurn().TryStartAutomaticYaw(level.hero, {}, 90.0f, 1.0f, 1.0f, false, 0.5f));
  Release();
  ASSERT_NE(bow.lightningBurst, nullptr);
  const engine::Vec3 line = bow.lightningBurst->direction;
  ASSERT_NE(line.y, 0.0f);
  EXPECT_EQ(controller.schemeEightLightningArrowDirection, (engine::Vec3{line.x, 0.0f, line.z}));
  EXPECT_FALSE(controller.quickTurn().IsAutomaticTurning());
}

class WalledLightningArrowTest : public LightningArrowTest {
 protected:
  WalledLightningArrowTest() : LightningArrowTest(kWalledHall) {}
};

TEST_F(WalledLightningArrowTest, AWallStopsTheBeamForEveryPulse) {
  ShotTarget& nearer = level.Target("Nearer", {6, 0, 8});
  ShotTarget& behind = level.Target("Behind", {6, 0, 14});
  Release();
  level.Frames(40);
  EXPECT_EQ(nearer.received.size(), 1u);
  EXPECT_TRUE(behind.received.empty());
}

}  // namespace
}  // namespace game::test

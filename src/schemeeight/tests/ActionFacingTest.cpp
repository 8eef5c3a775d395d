// The free-moving hero's facing for attacks, skills and blocks, stepped at 60 frames per second
// through the controller's own frame: follows turn at most 720 degrees per second, snaps turn at
// once, nothing turns without a target or an open camera-aim window, a direct melee skill's
// facing lasts while its own animation state runs, and a block faces incoming trap spears.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/CustomStateMachine.h"
#include "combat/LightningHandsAction.h"
#include "combat/ThrownProjectiles.h"
#include "combat/WardenCharacter.h"
#include "combat/tests/ClassTestLevel.h"
#include "combat/tests/HitZones.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "platform/input/InputMapping.h"
#include "player/PlayerController.h"
#include "schemeeight/IncomingTrapProjectileResolver.h"
#include "schemeeight/SchemeEightAimMemory.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/tests/FacingTestLevel.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "types/Layers.h"
#include "world/AbstractDestructable.h"

namespace game {
namespace {

using engine::Vec3;
using test::ClassLevel;
using test::Facing;
using test::HitRecordingEnemy;
using test::At;
using test::Off;

constexpr float kSnap = std::numeric_limits<float>::max();

TEST_F(Facing, AFollowFacesATargetBehindAfterAQuarterSecondAndASnapAtOnce) {
  HitRecordingEnemy& behind = Enemy("Behind", At(8, 2));
  hero->targetCharacter = &behind;
  hero->rangedAttackStarted = true;
  level.Frames(14);
  EXPECT_NEAR(Off(hero->transform(), {0, 0, -1}), 180.0f - 14 * 12.0f, 0.05f);
  level.Frames(1);  // 15 frames of 12 degrees: 0.25 s
  EXPECT_NEAR(Off(hero->transform(), {0, 0, -1}), 0.0f, 0.05f);
  // The camera rig stayed where it was.
  EXPECT_NEAR(Vec3::Dot(rig->transform().forward(), {0, 0, 1}), 1.0f, 1e-5f);

  // A shot released with its target behind the bow snaps the hero in the same frame.
  hero->transform().SetEulerAngles({0, 0, 0});
  const auto release = controller->PrepareSchemeEightRangedRelease(&hero->transform());
  EXPECT_FALSE(release.has_value());
  EXPECT_NEAR(Off(hero->transform(), {0, 0, -1}), 0.0f, 0.05f);
}

TEST_F(Facing, NoTargetAndNoAimWindowLeaveTheFacingAlone) {
  hero->transform().SetEulerAngles({0, 40, 0});
  controller->RotateSchemeEightTowardsTargetOrCamera(nullptr, kSnap);
  EXPECT_NEAR(hero->transform().eulerAngles().y, 40.0f, 1e-3f);
  // A target straight above gives no direction.
  HitRecordingEnemy& above = Enemy("Above", At(8, 8) + Vec3{0, 3, 0});
  controller->RotateSchemeEightTowardsTargetOrCamera(&above.transform(), kSnap);
  EXPECT_NEAR(hero->transform().eulerAngles().y, 40.0f, 1e-3f);
  // With the camera-aim window open the hero turns to the camera's flat forward.
  TurnRig(90.0f);
  controller->CancelSchemeEightQuickTurn(true);
  ASSERT_TRUE(controller->IsSchemeEightCameraAimActive());
  controller->RotateSchemeEightTowardsTargetOrCamera(nullptr, kSnap);
  EXPECT_NEAR(Off(hero->transform(), {1, 0, 0}), 0.0f, 0.05f);
  // A charge holds every turn.
  controller->schemeEightChargeActive = true;
  controller->RotateSchemeEightTowardsTargetOrCamera(&above.transform(), kSnap, {0, 0, -1});
  EXPECT_NEAR(Off(hero->transform(), {1, 0, 0}), 0.0f, 0.05f);
}

TEST_F(Facing, DirectMeleeFacingLastsWhileItsOwnStateRuns) {
  TurnRig(-90.0f);  // camera looks north
  controller->BeginSchemeEightDirectMeleeSkillFacing(Skill::WARDEN__SHIELD_BASH);
  ASSERT_TRUE(controller->schemeEightDirectMeleeSkillFacing);
  EXPECT_EQ(controller->schemeEightDirectMeleeSkillAnimationName, "ShieldBash");
  // No stick, no target, no remembered aim: the camera's flat forward.
  EXPECT_NEAR(Off(hero->transform(), {-1, 0, 0}), 0.0f, 0.05f);
  CustomStateBehavior own, other;
  own.animationStateName = "ShieldBash";
  other.animationStateName = "Idle";
  hero->state->OnAnimationStateEntered.Raise(&own);
  EXPECT_TRUE(controller->schemeEightDirectMeleeSkillFacing);
  hero->state->OnAnimationStateEntered.Raise(&other);
  EXPECT_FALSE(controller->schemeEightDirectMeleeSkillFacing);
  EXPECT_TRUE(controller->schemeEightDirectMeleeSkillAnimationName.empty());
  // Another skill ends a running facing and starts none.
  controller->BeginSchemeEightDirectMeleeSkillFacing(Skill::WARDEN__ASSAULT);
  ASSERT_TRUE(controller->schemeEightDirectMeleeSkillFacing);
  controller->BeginSchemeEightDirectMeleeSkillFacing(Skill::WARDEN__SHOCKWAVE);
  EXPECT_FALSE(controller->schemeEightDirectMeleeSkillFacing);
  EXPECT_TRUE(hero->state->OnAnimationStateEntered.Empty());  // the facing's hooks went with it
  EXPECT_TRUE(hero->OnStateChange.Empty());
}

TEST_F(Facing, TrapPlantingWithADirectionSnapsAndKeepsFollowingIt) {
  controller->BeginSchemeEightActionFacing({0, 0.5f, -2});
  EXPECT_NEAR(Off(hero->transform(), {0, 0, -1}), 0.0f, 0.05f);
  hero->transform().SetEulerAngles({0, 150, 0});
  level.Frames(1);
  EXPECT_NEAR(Off(hero->transform(), {0, 0, -1}), 18.0f, 0.05f);
  controller->EndSchemeEightActionFacing();
  level.Frames(1);
  EXPECT_NEAR(Off(hero->transform(), {0, 0, -1}), 18.0f, 0.05f);
}

TEST(AimMemory, ReadsForgetPastTheirLimits) {
  struct Case {
    const char* name;
    float age, camera;
    std::optional<float> recordedStick, stick;
    bool holds;
  };
  const Case cases[] = {
      {"fresh", 3.9f, 29.0f, std::nullopt, std::nullopt, true},
      {"too old", 4.01f, 0.0f, std::nullopt, std::nullopt, false},
      {"camera swung", 1.0f, -30.5f, std::nullopt, std::nullopt, false},
      {"stick released", 1.0f, 0.0f, 10.0f, std::nullopt, true},
      {"stick newly pressed", 1.0f, 0.0f, std::nullopt, 0.0f, false},
      {"stick within 45", 1.0f, 0.0f, 170.0f, -146.0f, true},
      {"stick past 45", 1.0f, 0.0f, 170.0f, -144.0f, false},
  };
  for (const Case& c : cases) {
    SchemeEightAimMemory m;
    m.Record(100.0f, 350.0f, c.recordedStick, 10.0f);
    float yaw = 0.0f;
    EXPECT_EQ(m.TryGet(10.0f + c.age, 350.0f + c.camera, c.stick, yaw), c.holds) << c.name;
    EXPECT_EQ(yaw, 100.0f) << c.name;
    EXPECT_EQ(m.recorded, c.holds) << c.name;
    EXPECT_EQ(m.lastTime, 10.0f) << c.name;  // reading never renews
  }
  EXPECT_FLOAT_EQ(SchemeEightAimMemory::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(SchemeEightAimMemory::DeltaAngle(10.0f, 350.0f), -20.0f);
}

TEST_F(Facing, ShotsKeepTheDeadTargetsDirectionUntilTheCameraTurns) {
  HitRecordingEnemy& target = Enemy("Target", At(14, 8));  // south of the hero
  hero->targetCharacter = &target;
  hero->rangedAttackStarted = true;
  level.Frames(10);
  ASSERT_NEAR(Off(hero->transform(), {1, 0, 0}), 0.0f, 0.05f);
  target.isAlive = false;
  hero->targetCharacter = nullptr;
  hero->transform().SetEulerAngles({0, 0, 0});
  level.Frames(10);
  EXPECT_NEAR(Off(hero->transform(), {1, 0, 0}), 0.0f, 0.05f);  // the remembered direction
  // Past 30 degrees of camera turn the shots follow the camera.
  TurnRig(-31.0f);
  level.Frames(15);
  EXPECT_NEAR(Off(hero->transform(), rig->transform().forward()), 0.0f, 0.05f);
  EXPECT_FALSE(controller->schemeEightState().schemeEightAimMemory.recorded);
}

TEST_F(Facing, ABlockedRememberedAimYieldsToAClearerCamera) {
  auto wall = [&](Vec3 at) {
    engine::SceneObject& o = level.rt.CreateObject("Pillar");
    o.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>(Vec3{0.5f, 4, 0.5f}, Vec3{0, 2, 0});
    engine::Physics::SyncTransforms();
    return &o;
  };
  const Vec3 south{1, 0, 0}, east{0, 0, 1};
  const Vec3 origin = hero->transform().position() + Vec3{0, 1.6f, 0};
  EXPECT_FLOAT_EQ(controller->GetSchemeEightClearShotDistance(origin, south, 5.0f), 5.0f);
  engine::SceneObject* near = wall(At(8 + 3 + 0.25f, 8));
  EXPECT_NEAR(controller->GetSchemeEightClearShotDistance(origin, south, 5.0f), 3.0f - 0.08f, 1e-3f);
  EXPECT_TRUE(controller->IsSchemeEightRememberedAimBlocked(south, east));
  level.Frames(7);  // past the 0.1 s cache
  wall(At(8, 8 + 2 + 0.25f));
  EXPECT_FALSE(controller->IsSchemeEightRememberedAimBlocked(south, east));
  // A destructible in the way never shortens the shot.
  level.rt.Destroy(near);
  level.Frames(1);
  engine::SceneObject& barrel = level.rt.CreateObject("Barrel");
  barrel.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
  barrel.transform().SetPosition(At(10, 8));
  barrel.AddComponent<engine::BoxCollider>(Vec3{1, 4, 1}, Vec3{0, 2, 0});
  barrel.AddComponent<ContainerDestructable>();
  engine::Physics::SyncTransforms();
  EXPECT_FLOAT_EQ(controller->GetSchemeEightClearShotDistance(origin, south, 5.0f), 5.0f);
}

// ---- Block ----

class BlockFacing : public Facing {
 protected:
  // The defend button held (or let go) on the screen; the frame then starts or ends the block.
  void HoldDefend(bool held) {
    PlayerControls& c = *controller->controls;
    if (!c.defendButton) c.defendButton = &level.rt.CreateObject("DefendButton");
    c.defenseUIButtonPressed = held;
  }
  // A trap spear at `at` flying along `direction`, its box half a metre wide.
  SpearProjectile& Spear(const std::string& name, Vec3 at, Vec3 direction, float speed = 10.0f) {
    engine::SceneObject& o = level.rt.CreateObject(name);
    o.transform().SetPosition(at + Vec3{0, 1, 0});
    o.AddComponent<engine::BoxCollider>(Vec3{0.5f, 0.5f, 0.5f}).SetIsTrigger(true);
    auto& spear = o.AddComponent<SpearProjectile>();
    spear.projectileSpeed = speed;
    spear.SetLaunchDirection(direction);
    engine::Physics::SyncTransforms();
    return spear;
  }
};

TEST_F(BlockFacing, ASpearFromTheSideIsFacedOneFromBehindIsIgnored) {
  SpearProjectile& side = Spear("Side", At(8, 13), {0, 0, -1});  // 5 m east, flying west
  ASSERT_TRUE(controller->TryFaceIncomingTrapProjectile());
  EXPECT_EQ(controller->schemeEightBlockProjectileTarget.Get(), &side);
  EXPECT_NEAR(Off(hero->transform(), {0, 0, 1}), 0.0f, 0.05f);

  level.rt.Destroy(&side.sceneObject());
  level.Frames(1);
  hero->transform().SetEulerAngles({0, 0, 0});
  Spear("Behind", At(8, 3), {0, 0, 1});  // west of a hero and a camera that both face east
  EXPECT_FALSE(controller->TryFaceIncomingTrapProjectile());
  Spear("Slow", At(8, 18), {0, 0, -1}, 5.0f);  // 10 m at 5 m/s: not within the second
  EXPECT_FALSE(controller->TryFaceIncomingTrapProjectile());
}

TEST_F(BlockFacing, EqualTimesGoToTheLowerIdAndWallsOrShootersHideASpear) {
  SpearProjectile& first = Spear("First", At(8, 13), {0, 0, -1});
  Spear("Second", At(13, 8), {-1, 0, 0});  // as far away from the south
  EXPECT_EQ(controller->SelectSchemeEightIncomingProjectile({0, 0, 1}, {1, 0, 0}), &first);

  level.rt.Destroy(&first.sceneObject());
  level.Frames(1);
  engine::SceneObject& wall = level.rt.CreateObject("Wall");
  wall.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
  wall.transform().SetPosition(At(11, 8));
  wall.AddComponent<engine::BoxCollider>(Vec3{0.5f, 4, 4}, Vec3{0, 2, 0});
  engine::Physics::SyncTransforms();
  EXPECT_EQ(controller->SelectSchemeEightIncomingProjectile({0, 0, 1}, {1, 0, 0}), nullptr);

  SpearProjectile& thrown = Spear("Thrown", At(8, 13), {0, 0, -1});
  HitRecordingEnemy& thrower = Enemy("Thrower", At(8, 16));
  thrown.sourceCharacter = &thrower;
  EXPECT_EQ(controller->SelectSchemeEightIncomingProjectile({0, 0, 1}, {1, 0, 0}), nullptr);
}

TEST(IncomingTrapProjectiles, EarliestAheadWithinTheWindow) {
  engine::Runtime rt;
  auto& a = rt.CreateObject("a");
  auto& b = rt.CreateObject("b");
  auto& c = rt.CreateObject("c");
  const std::vector<IncomingTrapProjectileCandidate> list = {
      {&a, {-1, 0, -1}, 0.1f},  // behind both forwards
      {&b, {1, 0, 0}, 0.4f},
      {&c, {0, 0, 1}, 0.4f},   // as early as b: the first one stays
  };
  EXPECT_EQ(IncomingTrapProjectileResolver::SelectEarliest(list, {0, 0, 1}, {1, 0, 0}, 1.0f), &b);
  EXPECT_EQ(IncomingTrapProjectileResolver::SelectEarliest(list, {0, 0, 1}, {1, 0, 0}, 0.3f), nullptr);
  EXPECT_EQ(IncomingTrapProjectileResolver::SelectEarliest(list, {0, 0, 1}, {1, 0, 0}, -1.0f), nullptr);
  EXPECT_TRUE(IncomingTrapProjectileResolver::IsEligibleBlocker(true, false, false, true));
  EXPECT_FALSE(IncomingTrapProjectileResolver::IsEligibleBlocker(true, false, false));
  EXPECT_FALSE(IncomingTrapProjectileResolver::IsInFrontHemisphere({0, 0, 1}, {}));
}

TEST_F(BlockFacing, ARecentAttackerIsFacedOverANearerEnemyThatOnlyTargetsTheHero) {
  HitRecordingEnemy& near = Enemy("Near", At(8, 12));
  HitRecordingEnemy& recent = Enemy("Recent", At(8, 16));
  auto* ai = static_cast<EnemyAIController*>(near.controller.Get());
  ai->targetCharacter = hero;
  ai->currentState = EnemyAIController::State::ATTACKING;
  EXPECT_EQ(controller->SelectSchemeEightBlockThreat(), &near);
  controller->RecordSchemeEightEnemyAttack(&recent);
  EXPECT_EQ(controller->SelectSchemeEightBlockThreat(), &recent);
  controller->BeginSchemeEightBlockFacing();
  EXPECT_EQ(controller->schemeEightBlockFacingTarget.Get(), &recent);
}

TEST_F(BlockFacing, TurningTheCameraThreeDegreesHandsTheBlockToTheCamera) {
  HitRecordingEnemy& ahead = Enemy("Ahead", At(8, 16));
  HitRecordingEnemy& aside = Enemy("Aside", At(14, 14));  // 45 degrees off the camera heading
  hero->targetCharacter = &ahead;
  HoldDefend(true);
  level.Frames(1);
  ASSERT_TRUE(hero->blockStarted);
  ASSERT_TRUE(controller->schemeEightBlockSteeringActive);
  EXPECT_EQ(controller->schemeEightBlockFacingTarget.Get(), &ahead);
  TurnRig(2.0f);
  level.Frames(3);
  EXPECT_EQ(controller->schemeEightBlockFacingTarget.Get(), &ahead);
  EXPECT_FALSE(controller->schemeEightBlockCameraSteeringActive);
  TurnRig(93.0f);  // the camera now looks south, toward neither enemy within 30 degrees
  level.Frames(1);
  EXPECT_TRUE(controller->schemeEightBlockCameraSteeringActive);
  EXPECT_EQ(controller->schemeEightBlockFacingTarget.Get(), nullptr);
  level.Frames(10);
  EXPECT_NEAR(Off(hero->transform(), controller->GetSchemeEightHeadingDirection(93.0f)), 0.0f, 0.05f);
  TurnRig(60.0f);  // within 30 degrees of the enemy at the side
  level.Frames(7);
  EXPECT_EQ(controller->schemeEightBlockFacingTarget.Get(), &aside);
  EXPECT_TRUE(controller->schemeEightBlockCameraSteeringActive);  // never back to fallback
  // Letting go ends the block and its steering.
  HoldDefend(false);
  level.Frames(2);
  EXPECT_FALSE(hero->blockStarted);
  EXPECT_FALSE(controller->schemeEightBlockSteeringActive);
}

TEST_F(BlockFacing, WithoutTheCameraTheBlockTargetStaysAndADeadOneLeavesTheFallback) {
  HitRecordingEnemy& target = Enemy("Target", At(12, 10));
  hero->targetCharacter = &target;
  HoldDefend(true);
  level.Frames(1);
  level.Frames(20);
  const Vec3 towards = target.transform().position() - hero->transform().position();
  EXPECT_NEAR(Off(hero->transform(), towards), 0.0f, 0.05f);
  Enemy("Closer", At(8, 10));  // nearer, but the block keeps its target
  level.Frames(5);
  EXPECT_EQ(controller->schemeEightBlockFacingTarget.Get(), &target);
  target.isAlive = false;
  level.Frames(1);
  EXPECT_EQ(controller->schemeEightBlockFacingTarget.Get(), nullptr);
  level.Frames(20);
  // The forward it had when the block began: the press turned it to the camera-centred target first.
  EXPECT_NEAR(Off(hero->transform(), towards), 0.0f, 0.05f);
}

TEST_F(BlockFacing, PerfectBlockOnlyInsideItsWindowAndDisarmedAfterABreak) {
  HoldDefend(true);
  level.Frames(1);
  ASSERT_TRUE(hero->blockStarted);
  controller->BlockStarted();  // the block animation began
  EXPECT_FALSE(controller->IsInPerfectBlockTimeFrame());  // the frame blocking began
  level.Frames(17);                                       // 0.283 s
  EXPECT_TRUE(controller->IsInPerfectBlockTimeFrame());
  controller->perfectBlockTime = engine::Time::time() - 0.3f;
  EXPECT_FALSE(controller->IsInPerfectBlockTimeFrame());
  // A broken block disarms it until defend is released.
  controller->SetPerfectBlockManualTouch(false);
  controller->BlockStarted();
  level.Frames(2);
  EXPECT_FALSE(controller->IsInPerfectBlockTimeFrame());
  HoldDefend(false);
  level.Frames(2);
  EXPECT_TRUE(controller->perfectBlockManualTouch);
  EXPECT_FALSE(controller->IsInPerfectBlockTimeFrame());
  HoldDefend(true);
  level.Frames(1);
  controller->BlockStarted();
  level.Frames(2);
  EXPECT_TRUE(controller->IsInPerfectBlockTimeFrame());
}

TEST_F(Facing, ShockwaveReachTurnsItsZonesToTheTargetAndFacesAValidOneOutOfReach) {
  // The skill's forward zone: a 1 x 2 x 1 box 1.5 ahead of the hero.
  engine::SceneObject& zoneObject = level.Child(hero->sceneObject(), "Shockwave zone");
  zoneObject.transform().SetLocalPosition({0, 1, 1.5f});
  auto& zone = zoneObject.AddComponent<engine::BoxCollider>(Vec3{1, 2, 1});
  zone.SetIsTrigger(true);
  HitRecordingEnemy& behind = Enemy("Behind", At(8, 6.5f));  // 1.5 m behind: reachable once turned
  HitRecordingEnemy& far = Enemy("Far", At(8, 14));
  engine::Physics::SyncTransforms();
  EXPECT_TRUE(controller->IsSchemeEightShockwaveTargetReachable(&behind, &zone, nullptr, nullptr));
  EXPECT_FALSE(controller->IsSchemeEightShockwaveTargetReachable(&far, nullptr, &zone, nullptr));
  behind.deathStarted = true;
  EXPECT_FALSE(controller->IsSchemeEightShockwaveTargetReachable(&behind, &zone, nullptr, nullptr));

  // Out of reach, the current target is still faced while it lives and may be attacked.
  auto attack = std::make_shared<CustomAttack>();
  attack->skill = Skill::WARDEN__SHOCKWAVE;
  hero->usedAttack = attack;
  hero->targetCharacter = &far;
  hero->transform().SetEulerAngles({0, 180, 0});
  controller->BeginSchemeEightShockwaveFacing(nullptr, &zone, nullptr, nullptr);
  EXPECT_TRUE(controller->schemeEightShockwaveFacing);
  EXPECT_EQ(controller->schemeEightShockwaveFacingTarget.Get(), &far);
  EXPECT_NEAR(Off(hero->transform(), {0, 0, 1}), 0.0f, 0.05f);
  EXPECT_FALSE(controller->IsSchemeEightSkillTargeting);  // lowered again after the refresh
  // With neither an attack running nor hits pending the facing ends.
  level.Frames(1);
  EXPECT_FALSE(controller->schemeEightShockwaveFacing);
}

TEST_F(Facing, LightningHandsFollowsItsStartHeadingUntilTheCameraTurnsThreeDegrees) {
  engine::SceneObject& cast = level.Child(hero->sceneObject(), "Lightning Hands");
  auto& hands = cast.AddComponent<LightningHandsAction>();
  hands.character = hero;
  auto attack = std::make_shared<CustomAttack>();
  attack->skill = Skill::MAGE__LIGHTNING_HANDS;
  hero->usedAttack = attack;
  hands.schemeEightActionActive = true;
  hero->attackStarted = true;
  TurnRig(90.0f);  // the camera looks south when the cast begins
  hero->transform().SetEulerAngles({0, 0, 0});
  controller->BeginSchemeEightLightningHandsFacing(&hands);
  ASSERT_TRUE(controller->IsSchemeEightLightningHandsFacing());
  EXPECT_NEAR(controller->schemeEightLightningHandsInitialCameraHeading, 90.0f, 1e-3f);
  EXPECT_EQ(controller->schemeEightLightningHandsFacingTarget.Get(), nullptr);  // nothing in reach
  level.Frames(10);
  EXPECT_NEAR(Off(hero->transform(), {1, 0, 0}), 0.0f, 0.05f);  // the heading the cast began with
  TurnRig(92.0f);
  level.Frames(2);
  EXPECT_FALSE(controller->schemeEightLightningHandsCameraSteeringActive);
  EXPECT_NEAR(Off(hero->transform(), {1, 0, 0}), 0.0f, 0.05f);
  TurnRig(93.1f);  // clear of the float noise of the rig's heading at exactly 3 degrees
  level.Frames(2);
  EXPECT_TRUE(controller->schemeEightLightningHandsCameraSteeringActive);
  EXPECT_NEAR(Off(hero->transform(), controller->GetSchemeEightHeadingDirection(93.1f)), 0.0f, 0.05f);
  // The cast ends: so does its facing; another action's end leaves it alone.
  controller->EndSchemeEightLightningHandsFacing(controller);
  EXPECT_TRUE(controller->IsSchemeEightLightningHandsFacing());
  hands.schemeEightActionActive = false;
  level.Frames(1);
  EXPECT_FALSE(controller->IsSchemeEightLightningHandsFacing());
  hero->attackStarted = false;
}

}  // namespace
}  // namespace game

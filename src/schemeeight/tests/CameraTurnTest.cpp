// Scheme eight's camera turns in a hall: the driver's timed and smooth turns over uneven frames,
// the quick turn, automatic turns into the screen band, the stop recentre after a run, ambushes,
// and the drag zone's centimetres on the glass. The camera hangs 4 m behind and 2 m above the
// hero under its rig; yaw 0 looks EAST (+z), +90 SOUTH (+x).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "combat/WardenCharacter.h"
#include "combat/tests/ClassTestLevel.h"
#include "combat/tests/HitZones.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "enemies/EnemyAIController.h"
#include "engine/render/Display.h"
#include "platform/input/InputMapping.h"
#include "platform/services/DeviceFacts.h"
#include "player/PlayerController.h"
#include "schemeeight/RotatePlayerCameraScript.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/tests/CameraHall.h"
#include "schemeeight/tests/FacingTestLevel.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "types/CustomConstants.h"
#include "types/Layers.h"
#include "types/ScopedConstantOverride.h"
#include "ui/frontend/CameraSensitivitySlider.h"

namespace game {
namespace {

using engine::Vec3;
using test::At;
using test::ClassLevel;
using test::HitRecordingEnemy;

using test::CameraHall;
using test::kUneven;
using test::YawOf;

// ---- The driver ----

TEST_F(CameraHall, ATimedTurnAppliesItsWholeAngleOverUnevenFrames) {
  struct Case {
    float degrees, duration, fraction;
    bool nudge;
  };
  for (Case c : {Case{90, 0.25f, 0, false}, Case{-90, 0.25f, 0, false}, Case{135, 0.4f, 0.2f, false},
                 Case{60, 0.9f, 0, true}}) {
    rig.transform().SetRotation(engine::Quat::identity());
    SchemeEightQuickTurn turn;
    ASSERT_TRUE(turn.TryStartAutomaticYaw(&hero, {}, c.degrees, 1.0f, c.duration, c.nudge, c.fraction));
    float time = 0.0f;
    for (std::size_t i = 0; turn.IsTurning(); ++i) {
      const float dt = kUneven[i % kUneven.size()];
      turn.Tick(&hero, dt);
      time += dt;
      ASSERT_LT(time, c.duration + 0.05f) << c.degrees;
    }
    EXPECT_GE(time, c.duration - 1e-5f);
    EXPECT_NEAR(turn.AppliedDegrees(), c.degrees, 1e-4f) << c.degrees;
    EXPECT_NEAR(RigYaw(), c.degrees, 1e-3f) << c.degrees;
  }
  // Every easing runs from exactly 0 to exactly 1; smoothstep passes 0.5 halfway.
  EXPECT_FLOAT_EQ(SchemeEightQuickTurn::Ease(1.0f, 0.2f), 1.0f);
  EXPECT_FLOAT_EQ(SchemeEightQuickTurn::Ease(0.5f, 0.0f), 0.5f);
  EXPECT_FLOAT_EQ(SchemeEightQuickTurn::NudgeEase(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(SchemeEightQuickTurn::NudgeEase(0.0f), 0.0f);
}

TEST_F(CameraHall, ASmoothRetargetTheOtherWayKeepsTurningTheWayItMoves) {
  SchemeEightQuickTurn turn;
  const SchemeEightQuickTurn::SmoothProfile band(110, 200, 140, 0.25f);
  ASSERT_TRUE(turn.TryStartAutomaticSmooth(&hero, {}, 120.0f, 1.0f, band, nullptr, false));
  for (int i = 0; i < 30; ++i) turn.Tick(&hero, kUneven[i % kUneven.size()]);
  ASSERT_GT(turn.Velocity(), 20.0f);
  // 170 degrees to the left: the turn goes on round to the right, 190 degrees, at its speed.
  ASSERT_TRUE(turn.TryStartAutomaticSmooth(&hero, {}, -170.0f, 1.0f, band, nullptr, false));
  EXPECT_FLOAT_EQ(turn.TotalDegrees(), 190.0f);
  EXPECT_GT(turn.Velocity(), 20.0f);
  EXPECT_EQ(turn.CommittedDirection(), 1.0f);
  // A small goal the other way brakes and reverses instead.
  ASSERT_TRUE(turn.TryStartAutomaticSmooth(&hero, {}, -20.0f, 1.0f, band, nullptr, false));
  EXPECT_FLOAT_EQ(turn.TotalDegrees(), -20.0f);
  // It settles on its goal, never faster than its profile allows.
  const float start = RigYaw();
  for (std::size_t i = 0; turn.IsTurning() && i < 2000; ++i) turn.Tick(&hero, kUneven[i % kUneven.size()]);
  EXPECT_FALSE(turn.IsTurning());
  EXPECT_NEAR(SchemeEightQuickTurn::WrapDegrees(RigYaw() - start), -20.0f, 0.06f);
  EXPECT_EQ(SchemeEightQuickTurn::KeepTurnDirection(-170.0f, 1.0f), 190.0f);
  EXPECT_EQ(SchemeEightQuickTurn::KeepTurnDirection(-150.0f, 1.0f), -150.0f);
}

TEST_F(CameraHall, TheQuickTurnNeedsTenDegreesWithoutAThreatAndTakesAnOffCentreThreat) {
  SchemeEightQuickTurn& turn = Driver();
  const float eight = 8.0f * engine::Mathf::Deg2Rad;
  EXPECT_FALSE(turn.TryStart(&hero, {}, {std::sin(eight), 0, std::cos(eight)}));
  EXPECT_TRUE(turn.TryStart(&hero, {}, {1, 0, 1}));
  EXPECT_NEAR(turn.TotalDegrees(), 45.0f, 1e-3f);
  turn.Cancel();
  // An enemy off to the right: the turn heads for it, whatever the run direction says.
  Enemy("Right", At(16, 6));
  EXPECT_TRUE(turn.TryStart(&hero, {}, {0, 0, 1}));
  EXPECT_NEAR(turn.TotalDegrees(), 90.0f, 1e-3f);
}

TEST_F(CameraHall, AMovementLockKeepsTheRunDirectionUntilTheStickSwingsPastTheReleaseAngle) {
  SchemeEightQuickTurn& turn = Driver();
  turn.ConfigureLockAbsorb(false, 90.0f, 0.3f);
  turn.ConfigureLockRelease(true, 45.0f);
  ASSERT_TRUE(turn.TryStartYaw(&hero, {0, 1}, 90.0f, 1.0f, 0.25f, 0.0f));
  for (int i = 0; i < 6; ++i) turn.Tick(&hero, kUneven[i]);
  const Vec3 live = rig.transform().forward();
  Vec3 meant = turn.GetMovementReferenceForward(live, {0, 1});
  EXPECT_NEAR(meant.z, 1.0f, 1e-4f);  // still east, the way the stick meant it
  // 50 degrees away: released, and a new lock starts from there while the turn runs.
  const float fifty = 50.0f * engine::Mathf::Deg2Rad;
  meant = turn.GetMovementReferenceForward(live, {std::sin(fifty), std::cos(fifty)});
  EXPECT_NEAR(Vec3::Dot(meant, live), 1.0f, 1e-5f);
  EXPECT_TRUE(turn.IsMovementLocked());
  EXPECT_FLOAT_EQ(turn.LockOffsetDegrees(), 0.0f);
}

TEST_F(CameraHall, UnderAnAbsorbingLockAStickFlickFadesTheOffsetOutOverThreeTenthsOfASecond) {
  SchemeEightQuickTurn& turn = Driver();
  turn.ConfigureLockAbsorb(true, 90.0f, 0.3f);
  turn.ConfigureLockRelease(true, 45.0f);
  ASSERT_TRUE(turn.TryStartAutomaticSmooth(&hero, {0, 1}, 60.0f, 1.0f, {110, 200, 140, 0.25f}, nullptr, true));
  for (int i = 0; i < 20; ++i) turn.Tick(&hero, kUneven[i % kUneven.size()]);
  const float offset = turn.LockOffsetDegrees();
  ASSERT_GT(offset, 5.0f);
  const Vec3 live = rig.transform().forward();
  // A thumb turning against the camera's turn eats the offset degree for degree.
  const float three = -3.0f * engine::Mathf::Deg2Rad;
  turn.GetMovementReferenceForward(live, {std::sin(three), std::cos(three)}, 10.0f);
  EXPECT_NEAR(turn.LockOffsetDegrees(), offset - 3.0f, 1e-3f);
  // A flick of 100 degrees: the rest fades out linearly.
  const float flick = 97.0f * engine::Mathf::Deg2Rad;
  const engine::Vec2 flicked{std::sin(flick), std::cos(flick)};
  turn.GetMovementReferenceForward(live, flicked, 10.0f);
  EXPECT_NEAR(turn.LockOffsetDegrees(), offset - 3.0f, 1e-3f);
  turn.GetMovementReferenceForward(live, flicked, 10.15f);
  EXPECT_NEAR(turn.LockOffsetDegrees(), (offset - 3.0f) / 2.0f, 1e-2f);
  EXPECT_TRUE(turn.IsMovementLocked());
  EXPECT_EQ(turn.GetMovementReferenceForward(live, flicked, 10.3f), live);
  EXPECT_FALSE(turn.IsMovementLocked());
}

TEST_F(CameraHall, BandSearchesFindTheSmallestTurnIntoTheBand) {
  // A point that moves 0.01 across the screen per degree of turn, 0.35 right of the centre now.
  auto view = [](float yaw) { return Vec3{0.85f - 0.01f * yaw, 0.5f, 5.0f}; };
  EXPECT_NEAR(SchemeEightQuickTurn::FindYawToEnterBand(40.0f, view, 0.15f, nullptr), 20.0f, 1e-3f);
  EXPECT_EQ(SchemeEightQuickTurn::FindYawToEnterBand(10.0f, view, 0.15f, nullptr), 10.0f);  // still outside
  auto inside = [](float) { return Vec3{0.6f, 0.5f, 5.0f}; };
  EXPECT_EQ(SchemeEightQuickTurn::FindYawToEnterBand(60.0f, inside, 0.15f, nullptr), 0.0f);
  bool found = false;
  const float yaw = SchemeEightQuickTurn::FindFirstAcceptedYaw(20.0f, -1.0f, 90.0f, 5.0f,
                                                               [](float y) { return y >= 32.0f; }, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(yaw, 35.0f);  // 20, 15, 25, 10, 30, 5, 35
}

// ---- Automatic turns ----

TEST_F(CameraHall, AnEnemyPastTheBandIsTurnedIntoItAndOneInsideCausesNoTurn) {
  HitRecordingEnemy& inside = Enemy("Inside", OnScreen(0.25f, 10.0f));
  ASSERT_NEAR(ScreenOffset(controller.GetSchemeEightTurnPoint(&inside)), 0.25f, 0.02f);
  EXPECT_FALSE(controller.StartSchemeEightAutoTurnToTarget(camera, &inside, "combat entry"));
  EXPECT_FALSE(Driver().IsTurning());
  inside.sceneObject().SetActive(false);

  HitRecordingEnemy& past = Enemy("Past", OnScreen(0.35f, 10.0f));
  ASSERT_TRUE(controller.StartSchemeEightAutoTurnToTarget(camera, &past, "combat entry"));
  Run(3.0f);
  EXPECT_FALSE(Driver().IsTurning());
  EXPECT_NEAR(ScreenOffset(controller.GetSchemeEightTurnPoint(&past)), 0.15f, 0.01f);
  EXPECT_LE(fastest, 110.0f + 1.0f);
}

TEST_F(CameraHall, NoAutomaticTurnWithinASecondOfADragNorWhileTheZoneIsHeld) {
  platform::DeviceFacts::StandIn().dpi = 254;  // 100 pixels a centimetre
  auto& zone = DragZone();
  HitRecordingEnemy& enemy = Enemy("Left", At(4, 6));
  engine::ui::PointerEventData touch = Finger(0, {500, 300});
  zone.OnPointerDown(&touch);
  touch.position = {560, 300};  // past the 30-pixel slop: the rotation starts, this event turns nothing
  zone.OnDrag(&touch);
  touch.position = {570, 300};
  zone.OnDrag(&touch);
  EXPECT_GT(RigYaw(), 1.0f);
  level.Frames(1);
  ASSERT_TRUE(zone.isTouching);
  EXPECT_FALSE(controller.CanStartSchemeEightAutoTurn(false, false, false));  // held
  zone.OnPointerUp(&touch);
  // The drag opened the camera-aim window too (1.5 s); here only the manual grace is measured.
  controller.EndSchemeEightCameraAim();
  Run(0.8f);
  EXPECT_FALSE(controller.CanStartSchemeEightAutoTurn(false, false, false));
  controller.OnSchemeEightEnemyAttackStarted(&enemy);
  EXPECT_FALSE(Driver().IsTurning());
  EXPECT_TRUE(controller.CanStartSchemeEightAutoTurn(true, true, false));  // an aimed out-of-view shot may
  Run(0.25f);
  EXPECT_TRUE(controller.CanStartSchemeEightAutoTurn(false, false, false));
  EXPECT_TRUE(controller.StartSchemeEightAutoTurnToTarget(camera, &enemy, "ambush"));
}

TEST_F(CameraHall, AnAmbushTurnsOncePerEnemyWithinItsMemory) {
  HitRecordingEnemy& enemy = Enemy("Ambusher", At(4, 6));
  controller.OnSchemeEightEnemyAttackStarted(&enemy);
  EXPECT_TRUE(Driver().IsAutomaticTurning());
  Driver().Cancel();
  Run(3.0f);
  controller.OnSchemeEightEnemyAttackStarted(&enemy);
  EXPECT_FALSE(Driver().IsTurning());
  Run(3.5f);  // 3.5 s after the last start, 6.5 s after the first: still remembered
  controller.OnSchemeEightEnemyAttackStarted(&enemy);
  EXPECT_FALSE(Driver().IsTurning());
  Run(6.2f);
  controller.OnSchemeEightEnemyAttackStarted(&enemy);
  EXPECT_TRUE(Driver().IsAutomaticTurning());
  // An enemy the camera shows plainly causes none.
  Driver().Cancel();
  HitRecordingEnemy& seen = Enemy("Seen", OnScreen(0.0f, 10.0f));
  controller.OnSchemeEightEnemyAttackStarted(&seen);
  EXPECT_FALSE(Driver().IsTurning());
}

// ---- Attack, combat-entry and new-target turns ----

TEST_F(CameraHall, AnAttackOnATargetOffScreenTurnsItIntoTheBandAndYieldsOnlyToAPlayerTurn) {
  HitRecordingEnemy& enemy = Enemy("Left", At(4, 6));
  hero.targetCharacter = &enemy;
  // A player turn running: the attack turn is refused.
  ASSERT_TRUE(Driver().TryStartYaw(&hero, {}, 30.0f, 1.0f, 0.25f, 0.0f));
  EXPECT_FALSE(controller.StartSchemeEightAttackTurnTo(camera, &enemy, false, true, false));
  Run(0.3f);
  ASSERT_FALSE(Driver().IsTurning());
  rig.transform().SetRotation(engine::Quat::identity());
  // A combat-entry turn running: the attack turn replaces it.
  ASSERT_TRUE(Driver().TryStartAutomaticSmooth(&hero, {}, 10.0f, 1.0f, {110, 200, 140, 0.25f}, nullptr, false));
  controller.schemeEightState().schemeEightCombatEntryTurnActive = true;
  Driver().AttackTurnTarget = &enemy;
  controller.OnSchemeEightAttackStarted(false, nullptr, false);
  EXPECT_TRUE(Driver().IsAutomaticTurning());
  EXPECT_EQ(Driver().AttackTurnTarget.Get(), &enemy);
  EXPECT_GT(std::fabs(Driver().TotalDegrees()), 45.0f);
  Run(4.0f);
  EXPECT_FALSE(Driver().IsTurning());
  EXPECT_NEAR(std::fabs(ScreenOffset(controller.GetSchemeEightTurnPoint(&enemy))), 0.15f, 0.01f);
  // Attacking it again, now in view: no turn.
  controller.OnSchemeEightAttackStarted(false, nullptr, false);
  EXPECT_FALSE(Driver().IsTurning());
}

class CombatHall : public CameraHall {
 protected:
  void SetUp() override {
    CameraHall::SetUp();
    Fight();
  }
  // The candidate build saw someone fight the hero just now.
  void Fight() {
    SchemeEightState& s = controller.schemeEightState();
    s.schemeEightIntentInCombat = true;
    s.schemeEightIntentLastCombatTime = engine::Time::time();
  }
  HitRecordingEnemy& Hunter(const std::string& name, Vec3 at) {
    HitRecordingEnemy& e = Enemy(name, at);
    e.Controller()->targetCharacter = &hero;
    e.Controller()->currentState = EnemyAIController::State::ATTACKING;
    return e;
  }
};

TEST_F(CombatHall, ACombatEntryTurnWaitsWhileTheHeroMovesAndStartsWhenItStops) {
  HitRecordingEnemy& enemy = Hunter("Entering", At(4, 6));
  Stick(0, 1);
  Run(0.2f);
  controller.OnSchemeEightCombatEntered(&enemy);
  Fight();
  Run(0.3f);
  EXPECT_FALSE(Driver().IsTurning());
  EXPECT_EQ(controller.schemeEightState().schemeEightPendingCombatEntryEnemy.Get(), &enemy);
  Stick(0, 0);
  Fight();
  Run(0.05f);
  EXPECT_TRUE(controller.IsSchemeEightCombatEntryTurning());
  EXPECT_EQ(Driver().AttackTurnTarget.Get(), &enemy);
  // The enemy turning back to its post ends the turn.
  enemy.Controller()->currentState = EnemyAIController::State::RETURNING;
  Fight();
  Run(0.05f);
  EXPECT_FALSE(Driver().IsTurning());
}

TEST_F(CombatHall, EnemiesReportTheFightTheyBeginAndTheAttacksTheyStart) {
  HitRecordingEnemy& enemy = Hunter("Reporting", At(4, 6));
  hero.SetInCombat(false);
  EnemyAIController::MarkTargetInCombat(&hero, &enemy);
  EXPECT_EQ(controller.schemeEightState().schemeEightPendingCombatEntryEnemy.Get(), &enemy);
  // Marking a hero already fighting tells nothing new.
  controller.CancelSchemeEightCombatEntryTurn();
  EnemyAIController::MarkTargetInCombat(&hero, &enemy);
  EXPECT_EQ(controller.schemeEightState().schemeEightPendingCombatEntryEnemy.Get(), nullptr);
  enemy.Controller()->CompleteSchemeEightAttackAction(true, false);
  EXPECT_TRUE(controller.IsSchemeEightRecentAttacker(&enemy));
  EXPECT_TRUE(Driver().IsAutomaticTurning());  // an ambush from the left
}

TEST_F(CombatHall, AfterTheMarkedEnemyDiesTheCameraTurnsToTheNextTarget) {
  HitRecordingEnemy& first = Hunter("First", OnScreen(0.0f, 8.0f));
  HitRecordingEnemy& next = Hunter("Next", At(4, 6));
  hero.targetCharacter = &first;
  Fight();
  Run(0.1f);
  first.isAlive = false;
  hero.targetCharacter = &next;
  Fight();
  Run(0.05f);
  EXPECT_TRUE(Driver().IsAutomaticTurning());
  EXPECT_EQ(Driver().AttackTurnTarget.Get(), &next);
  // A marked enemy lost while alive that comes back as the target causes no turn.
  Driver().Reset();
  hero.targetCharacter = nullptr;
  Fight();
  Run(0.05f);
  hero.targetCharacter = &next;
  Fight();
  Run(0.05f);
  EXPECT_FALSE(Driver().IsTurning());
}

TEST_F(CombatHall, TheThreatFinderPrefersAHiddenAttackerUnlessItMustBeSeen) {
  // A wall on the dungeon layer between the hero and the attacker 8 m to its right.
  engine::SceneObject& wall = level.rt.CreateObject("Pillar");
  wall.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
  wall.transform().SetPosition(At(14, 6));
  wall.AddComponent<engine::BoxCollider>(Vec3{2, 4, 2}, Vec3{0, 2, 0});
  HitRecordingEnemy& hidden = Hunter("Hidden", At(18, 6));
  HitRecordingEnemy& idle = Enemy("Idle", At(10, 8));
  engine::Physics::SyncTransforms();
  ASSERT_FALSE(CustomUtils::CanSeeEnemy(&hero, &hidden, 40.0f));
  EXPECT_EQ(SchemeEightQuickTurn::FindThreat(&hero, camera, false, false, false), &hidden);
  EXPECT_EQ(SchemeEightQuickTurn::FindThreat(&hero, camera, false, false, true), &idle);
  EXPECT_EQ(SchemeEightQuickTurn::FindThreat(&hero, camera, false, true, true), nullptr);
}

// ---- Stop recentre ----

TEST_F(CameraHall, AfterARunTheCameraSwingsBehindTheHerosFacing) {
  Stick(1, 0);  // right of the camera: the hero runs and faces south
  Run(2.0f);
  ASSERT_NEAR(RigYaw(), 0.0f, 1e-3f);
  ASSERT_NEAR(YawOf(hero.transform().forward()), 90.0f, 1.0f);
  Stick(0, 0);
  fastest = 0.0f;
  Run(3.0f);
  EXPECT_FALSE(Driver().IsTurning());
  // The facing was off screen when the hero stopped: it ends within 0.07 of the centre.
  const Vec3 eye = camera->transform().position();
  const float offset = ScreenOffset(eye + hero.transform().forward());
  EXPECT_LE(std::fabs(offset), 0.07f + 1e-3f);
  EXPECT_GT(std::fabs(offset), 0.05f);  // just inside, not centred
  EXPECT_LE(fastest, 180.0f + 1.0f);
  EXPECT_GT(fastest, 150.0f);
}

TEST_F(CameraHall, TheRunFollowDriftsAfterTheTravelDirectionSlowlyAndEndsWithTheStop) {
  ScopedConstantOverride follow(CustomConstants::SCHEME_EIGHT_RUN_FOLLOW, true);
  Stick(1, 1);  // 45 degrees right of the camera
  Run(0.55f);
  EXPECT_FALSE(Driver().IsTurning());  // not before 0.6 s of running
  Run(0.2f);
  EXPECT_TRUE(controller.schemeEightState().schemeEightRunFollowActive);
  fastest = 0.0f;
  Run(1.0f);
  EXPECT_GT(RigYaw(), 1.0f);
  EXPECT_LE(fastest, 20.0f + 0.5f);
  Stick(0, 0);
  Run(0.05f);
  EXPECT_FALSE(controller.schemeEightState().schemeEightRunFollowActive);
}

TEST_F(CameraHall, AStopSoonAfterAnOwnActionWaitsAndIsDroppedAfterFourSeconds) {
  Stick(1, 0);
  Run(1.0f);
  controller.OnSchemeEightPlayerAction();
  Run(0.5f);
  Stick(0, 0);
  Run(1.0f);  // 1.5 s after the action: deferred
  EXPECT_FALSE(Driver().IsTurning());
  EXPECT_GE(controller.schemeEightState().schemeEightPendingStopTime, 0.0f);
  Run(0.7f);  // past 2 s: it starts
  EXPECT_TRUE(controller.schemeEightState().schemeEightStopRecenterActive);

  // An attack that runs on keeps it deferred until 4 s have passed, then it is dropped.
  Driver().Reset();
  controller.CancelSchemeEightStopTurn();
  Stick(-1, 0);
  Run(1.0f);
  Stick(0, 0);
  hero.attackStarted = true;
  Run(4.1f);
  EXPECT_LT(controller.schemeEightState().schemeEightPendingStopTime, 0.0f);
  hero.attackStarted = false;
  Run(0.5f);
  EXPECT_FALSE(Driver().IsTurning());
}

TEST_F(CameraHall, MovingAgainEndsAnAutomaticTurnAndNotAPlayerTurn) {
  HitRecordingEnemy& enemy = Enemy("Left", At(4, 6));
  ASSERT_TRUE(controller.StartSchemeEightAutoTurnToTarget(camera, &enemy, "ambush"));
  Run(0.1f);
  Stick(0, 1);
  Run(0.05f);
  EXPECT_FALSE(Driver().IsTurning());
  Stick(0, 0);
  Run(0.1f);
  Driver().Reset();
  controller.CancelSchemeEightStopTurn();
  ASSERT_TRUE(Driver().TryStartYaw(&hero, {}, 90.0f, 1.0f, 0.25f, 0.0f));
  Stick(0, 1);
  Run(0.05f);
  EXPECT_TRUE(Driver().IsTurning());
}

// ---- Drag zone ----

TEST_F(CameraHall, TheDragTurnsByCentimetresOnTheGlass) {
  platform::DeviceFactsStandIn& facts = platform::DeviceFacts::StandIn();
  struct Case {
    float dpi;
    int renderWidth, nativeWidth;
    float effectiveDpi;
  };
  for (Case c : {Case{400, 1080, 2160, 200}, Case{400, 1080, 0, 400}, Case{0, 1080, 2160, 457.2f},
                 Case{1200, 1920, 1920, 812.8f}, Case{254, 0, 0, 254}, Case{NAN, 0, 1920, 0}}) {
    facts.dpi = c.dpi;
    engine::Display::Main().systemWidth = c.nativeWidth;
    EXPECT_NEAR(RotatePlayerCameraScript::GetEffectiveDpi(c.renderWidth), c.effectiveDpi, 1e-2f)
        << c.dpi << " dpi at " << c.renderWidth << " of " << c.nativeWidth;
  }
  // 400 dpi rendering at half the native width: 100 pixels are 1.27 cm, 160.02 degrees at
  // 120 degrees a centimetre with the mobile factor.
  facts.dpi = 400;
  engine::Screen::Current().width = 1080;
  engine::Display::Main().systemWidth = 2160;
  CameraSensitivitySlider::SetSensitivityMultiplier(1.0f);
  auto& zone = DragZone();
  engine::ui::PointerEventData touch = Finger(0, {300, 300});
  zone.OnPointerDown(&touch);
  EXPECT_TRUE(controller.schemeEightState().schemeEightCameraZoneHeld);
  touch.position = {340, 300};  // past the slop (about 23.6 pixels): starts, turns nothing
  zone.OnDrag(&touch);
  EXPECT_NEAR(RigYaw(), 0.0f, 1e-4f);
  touch.position = {440, 300};
  zone.OnDrag(&touch);
  EXPECT_NEAR(RigYaw(), 160.02f, 0.01f);
  EXPECT_EQ(RotatePlayerCameraScript::GetSwipeDiagnostics(),
            "Scheme8 samples=1, pixels=100.0, appliedDegrees=160.0, effectiveDpi=200.0, degreesPerCm=126.0");
  // A second finger on the zone is ignored while the first owns it.
  engine::ui::PointerEventData other = Finger(1, {100, 100});
  zone.OnPointerDown(&other);
  other.position = {400, 100};
  zone.OnDrag(&other);
  EXPECT_NEAR(RigYaw(), 160.02f, 0.01f);
  zone.OnPointerUp(&touch);
  EXPECT_FALSE(zone.isTouching);
  EXPECT_FALSE(controller.schemeEightState().schemeEightCameraZoneHeld);
}

TEST_F(CameraHall, ADragInsideTheTapSlopIsATapAndARotatedScreenEndsADrag) {
  platform::DeviceFacts::StandIn().dpi = 254;  // 0.3 cm = 30 pixels
  engine::Display::Main().systemWidth = engine::Screen::Current().width;
  auto& zone = DragZone();
  engine::ui::PointerEventData touch = Finger(0, {300, 300});
  zone.OnPointerDown(&touch);
  ASSERT_EQ(controller.targetTouches.size(), 1u);
  touch.position = {318, 320};  // 26.9 pixels away
  zone.OnDrag(&touch);
  EXPECT_FALSE(zone.schemeEightRotationStarted);
  EXPECT_NEAR(RigYaw(), 0.0f, 1e-5f);
  EXPECT_TRUE(controller.targetTouches.contains(0));  // still a tap
  zone.OnPointerUp(&touch);  // resolved by touch targeting as a tap
  EXPECT_TRUE(controller.targetTouches.empty());
  EXPECT_NEAR(RigYaw(), 0.0f, 1e-5f);

  touch.position = {300, 300};
  zone.OnPointerDown(&touch);
  touch.position = {400, 300};
  zone.OnDrag(&touch);
  ASSERT_TRUE(zone.schemeEightRotationStarted);
  engine::Screen::Current().width = 1080;
  engine::Screen::Current().height = 1920;
  level.Frames(1);
  EXPECT_FALSE(zone.isTouching);
  EXPECT_FALSE(controller.schemeEightState().schemeEightCameraZoneHeld);
}

}  // namespace
}  // namespace game

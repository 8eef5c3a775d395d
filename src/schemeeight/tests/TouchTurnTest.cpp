// Scheme eight's taps and holds on the drag zone and the movement stick, and the camera turns the
// player starts: the ground-tap turn, the turn toward a target into the tap band, the "Quick
// Turn" key, the quick turn's movement lock, the pending tap target and the stick re-anchor.
// Pointer events go to the drag zone's and the stick's handlers; frames are stepped.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/Display.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/input/InputMapping.h"
#include "session/GameData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/services/DeviceFacts.h"
#include "player/Joystick.h"
#include "schemeeight/RotatePlayerCameraScript.h"
#include "schemeeight/tests/CameraHall.h"
#include "types/CustomConstants.h"
#include "types/Layers.h"
#include "types/ScopedConstantOverride.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui::PointerEventData;
using engine::ui::RectTransform;
using test::At;
using test::HitRecordingEnemy;

// The hall with a drag zone and the movement stick on a canvas: 0.3 cm are 30 pixels.
class TouchHall : public test::CameraHall {
 protected:
  void SetUp() override {
    platform::DeviceFacts::StandIn().dpi = 254;
    engine::Display::Main().systemWidth = engine::Screen::Current().width;
    CameraHall::SetUp();
    auto& canvasObject = level.rt.CreateObject("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>();
    canvasObject.AddComponent<RectTransform>().SetSize({1000, 600});
    auto& stickObject = level.rt.CreateObject("Stick");
    stickObject.SetActive(false);
    stickObject.transform().SetParent(&canvasObject.transform(), false);
    stickObject.AddComponent<RectTransform>().SetSize({400, 400});
    stickObject.AddComponent<engine::ui::Image>();
    stick = &stickObject.AddComponent<GridJoystick>();
    auto& bg = level.rt.CreateObject("Background");
    bg.transform().SetParent(&stickObject.transform(), false);
    stick->background = &bg.AddComponent<RectTransform>();
    stick->background->SetSize({100, 100});
    auto& handle = level.rt.CreateObject("Handle");
    handle.transform().SetParent(&bg.transform(), false);
    stick->handle = &handle.AddComponent<RectTransform>();
    stickObject.SetActive(true);
    controller.controls->joystick = stick;
    zone = &DragZone();
  }
  // The hero faces `heroYaw` while the camera rig looks along `rigYaw`.
  void Pose(float heroYaw, float rigYaw) {
    Driver().Reset();
    hero.transform().SetRotation(engine::Quat::AngleAxis(heroYaw, Vec3::up()));
    TurnRig(rigYaw);
  }
  void TurnRig(float yaw) { rig.transform().SetRotation(engine::Quat::AngleAxis(yaw, Vec3::up())); }
  void Tap(Vec2 at) {
    PointerEventData e = Finger(0, at);
    zone->OnPointerDown(&e);
    zone->OnPointerUp(&e);
  }
  void PressKey(const char* action) {
    AutoTestVirtualActions::SetButton(action, true);
    level.Frames(1);
    AutoTestVirtualActions::SetButton(action, false);
  }
  // The camera swings behind the hero when that is at least 10 degrees away, else stays.
  void ExpectRecentres(const std::function<void()>& press) {
    struct Case {
      float heroYaw;
      float rigAfter;
    };
    for (Case c : {Case{90.0f, 90.0f}, Case{-120.0f, -120.0f}, Case{-45.0f, -45.0f}, Case{8.0f, 0.0f}}) {
      SCOPED_TRACE(c.heroYaw);
      Pose(c.heroYaw, 0.0f);
      press();
      Run(0.5f);
      EXPECT_NEAR(Wrapped(RigYaw() - c.rigAfter), 0.0f, 0.5f);
    }
  }
  float HeroYaw() const { return test::YawOf(hero.transform().forward()); }
  static float Wrapped(float a) { return SchemeEightQuickTurn::WrapDegrees(a); }

  RotatePlayerCameraScript* zone = nullptr;
  GridJoystick* stick = nullptr;
};

// ---- Touch life ----

TEST_F(TouchHall, AFingerMovedPastTheSlopIsNeitherATapNorAHold) {
  struct Case {
    const char* name;
    bool slop;
    Vec2 moved;
    bool staysTap;
  };
  for (Case c : {Case{"within 0.3 cm", true, {18, 20}, true}, Case{"past 0.3 cm", true, {31, 0}, false},
                 Case{"without the slop, within 10 pixels", false, {9, 0}, true},
                 Case{"without the slop, past 10 pixels", false, {11, 0}, false}}) {
    SCOPED_TRACE(c.name);
    ScopedConstantOverride slop(CustomConstants::SCHEME_EIGHT_TAP_SLOP, c.slop);
    // Released: a tap turns the camera behind the hero, who faces south.
    Pose(90.0f, 0.0f);
    PointerEventData e = Finger(0, {300, 300});
    zone->OnPointerDown(&e);
    e.position = e.position + c.moved;
    zone->OnDrag(&e);
    EXPECT_EQ(controller.targetTouches.contains(0), c.staysTap);
    zone->OnPointerUp(&e);
    EXPECT_EQ(Driver().IsTurning(), c.staysTap);
    EXPECT_EQ(controller.controls->schemeEightTouchAttackActive, c.staysTap);
    level.Frames(1);
    EXPECT_EQ(controller.activeTargetTouch, PlayerController::NoTargetTouch);  // released in the next frame
    EXPECT_FALSE(controller.controls->schemeEightTouchAttackActive);

    // Kept down: only a touch within the slop becomes the hold.
    Pose(0.0f, 0.0f);
    e = Finger(1, {300, 300});
    zone->OnPointerDown(&e);
    e.position = e.position + c.moved;
    zone->OnDrag(&e);
    Run(0.4f);
    EXPECT_EQ(controller.activeTargetTouch == 1, c.staysTap);
    zone->OnPointerUp(&e);
    level.Frames(1);
    EXPECT_TRUE(controller.targetTouches.empty());
    EXPECT_EQ(controller.activeTargetTouch, PlayerController::NoTargetTouch);
  }
}

TEST_F(TouchHall, AHoldOnTheDragZoneAttacksAndOneOnTheMovementStickDoesNot) {
  struct Case {
    const char* name;
    bool onStick;
    bool attacks;
  };
  for (Case c : {Case{"drag zone", false, true}, Case{"movement stick", true, false}}) {
    SCOPED_TRACE(c.name);
    PointerEventData e = Finger(2, {300, 100});
    if (c.onStick) stick->OnPointerDown(&e);
    else zone->OnPointerDown(&e);
    Run(0.25f);
    EXPECT_EQ(controller.activeTargetTouch, PlayerController::NoTargetTouch);  // not yet 0.3 s
    EXPECT_FALSE(controller.targetTouches.at(2).held);
    Run(0.1f);
    EXPECT_TRUE(controller.targetTouches.at(2).held);
    EXPECT_EQ(controller.activeTargetTouch == 2, c.attacks);
    EXPECT_EQ(controller.controls->schemeEightTouchAttackActive, c.attacks);
    const float first = controller.SchemeEightTargetTouchDuration();
    Run(0.2f);
    if (c.attacks) {
      EXPECT_GE(first, 0.3f);
      EXPECT_NEAR(controller.SchemeEightTargetTouchDuration() - first, 0.2f, 0.05f);
    } else {
      EXPECT_EQ(controller.SchemeEightTargetTouchDuration(), 0.0f);
    }
    if (c.onStick) stick->OnPointerUp(&e);
    else zone->OnPointerUp(&e);
    EXPECT_FALSE(Driver().IsTurning());  // a released hold is no tap
    level.Frames(1);
    EXPECT_EQ(controller.activeTargetTouch, PlayerController::NoTargetTouch);
    EXPECT_FALSE(controller.controls->schemeEightTouchAttackActive);
    EXPECT_EQ(controller.SchemeEightTargetTouchDuration(), 0.0f);
  }
}

// ---- Ground taps ----

TEST_F(TouchHall, AGroundTapTurnsTowardTheMarkedEnemyOrBackBehindTheHero) {
  // Nothing marked: behind the hero.
  ExpectRecentres([&] { Tap({400, 300}); });
  // With a marked enemy to the left the camera turns to it and the hero faces it.
  Pose(0.0f, 0.0f);
  HitRecordingEnemy& enemy = Enemy("Marked", At(5, 6));
  hero.targetCharacter = &enemy;
  Tap({400, 300});
  EXPECT_NEAR(HeroYaw(), -90.0f, 0.5f);
  EXPECT_EQ(controller.controls->schemeEightFocusLockTarget.Get(), &enemy);
  Run(0.6f);
  EXPECT_FALSE(Driver().IsTurning());
  EXPECT_LT(RigYaw(), -30.0f);
  EXPECT_LE(std::fabs(ScreenOffset(controller.GetSchemeEightTurnPoint(&enemy))), 0.3f + 0.01f);
}

TEST_F(TouchHall, ATurnTowardATargetEndsWithItInsideTheBandForItsDistance) {
  struct Case {
    float distance;
    float band;
  };
  for (Case c : {Case{2.5f, 0.4f}, Case{3.0f, 0.4f}, Case{4.5f, 0.5f}, Case{6.0f, 0.6f}, Case{7.5f, 0.6f}}) {
    SCOPED_TRACE(c.distance);
    Pose(0.0f, 0.0f);
    HitRecordingEnemy& enemy = Enemy("Left " + std::to_string(c.distance), At(10 - c.distance, 6));
    ASSERT_TRUE(controller.StartSchemeEightTurnToward(&enemy, true));
    EXPECT_NEAR(HeroYaw(), -90.0f, 0.5f);  // the stick rests: the hero faces it at once
    Run(0.6f);
    EXPECT_FALSE(Driver().IsTurning());
    // The smallest turn that brings it in: it stops at the band's edge.
    EXPECT_NEAR(std::fabs(ScreenOffset(controller.GetSchemeEightTurnPoint(&enemy))), c.band / 2.0f, 0.02f);
    enemy.sceneObject().SetActive(false);
  }
}

TEST_F(TouchHall, WithTheStickHeldATurnTowardATargetTurnsOnlyTheCamera) {
  HitRecordingEnemy& enemy = Enemy("Left", At(5, 6));
  Stick(0, 1);
  Run(0.1f);
  const float heading = HeroYaw();
  ASSERT_TRUE(controller.StartSchemeEightTurnToward(&enemy, true));
  EXPECT_NEAR(HeroYaw(), heading, 1e-3f);
  EXPECT_TRUE(Driver().IsTurning());
  // Without the camera turn the hero still faces it when the stick rests.
  Stick(0, 0);
  Run(0.6f);
  Pose(0.0f, 0.0f);
  EXPECT_FALSE(controller.StartSchemeEightTurnToward(&enemy, false));
  EXPECT_FALSE(Driver().IsTurning());
  EXPECT_NEAR(HeroYaw(), -90.0f, 1.0f);
}

TEST_F(TouchHall, ATappedTargetTurnsTheCameraOnlyForATouchAllowedToTurn) {
  HitRecordingEnemy& enemy = Enemy("Left", At(5, 6));
  struct Case {
    const char* name;
    bool fromTurnZone, isTouch, stickTapTurns, turns;
  };
  for (Case c : {Case{"finger on the drag zone", true, true, true, true}, Case{"mouse", true, false, true, false},
                 Case{"finger on the movement stick", false, true, true, true},
                 Case{"finger on the movement stick, its tap turn off", false, true, false, false}}) {
    SCOPED_TRACE(c.name);
    ScopedConstantOverride stickTurn(CustomConstants::SCHEME_EIGHT_MOVE_JOYSTICK_TAP_TURN, c.stickTapTurns);
    Pose(0.0f, 0.0f);
    controller.TurnSchemeEightTowardTappedTarget({.fromTurnZone = c.fromTurnZone, .isTouch = c.isTouch}, &enemy);
    EXPECT_EQ(Driver().IsTurning(), c.turns);
  }
}

// ---- The "Quick Turn" key ----

TEST_F(TouchHall, TheQuickTurnKeyRecentresWithoutAMarkedOrVisibleEnemy) {
  // A wall on the dungeon layer hides the enemy to the hero's right.
  engine::SceneObject& wall = level.rt.CreateObject("Pillar");
  wall.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
  wall.transform().SetPosition(At(13, 6));
  wall.AddComponent<engine::BoxCollider>(Vec3{1, 4, 3}, Vec3{0, 2, 0});
  Enemy("Hidden", At(16, 6));
  engine::Physics::SyncTransforms();
  ExpectRecentres([&] { PressKey(PlayerControls::ACTION_QUICK_TURN); });
  EXPECT_EQ(controller.schemeEightPendingTapTarget.Get(), nullptr);
}

TEST_F(TouchHall, TheQuickTurnKeyTurnsToAVisibleEnemyAndSelectsItWithoutAnAttack) {
  HitRecordingEnemy& enemy = Enemy("Seen", At(4, 8));
  Pose(0.0f, 0.0f);
  PressKey(PlayerControls::ACTION_QUICK_TURN);
  EXPECT_TRUE(Driver().IsTurning());
  // The found threat was the pending target; in sight, it is taken in the same frame.
  EXPECT_EQ(controller.schemeEightPendingTapTarget.Get(), nullptr);
  EXPECT_EQ(hero.targetCharacter.Get(), &enemy);
  EXPECT_FALSE(controller.schemeEightPendingTapAttacks);
  EXPECT_EQ(controller.controls->schemeEightPointerAttackTarget.Get(), nullptr);
  EXPECT_FALSE(hero.attackStarted);
  EXPECT_LT(HeroYaw(), -60.0f);
  // A marked enemy is turned to instead, with the focus lock.
  Run(0.6f);
  HitRecordingEnemy& marked = Enemy("Marked", At(16, 6));
  hero.targetCharacter = &marked;
  PressKey(PlayerControls::ACTION_QUICK_TURN);
  EXPECT_EQ(controller.controls->schemeEightFocusLockTarget.Get(), &marked);
  Run(0.6f);
  EXPECT_GT(RigYaw(), 30.0f);
}

// ---- Movement lock ----

TEST_F(TouchHall, AQuickTurnWhileRunningKeepsTheRunsWorldDirectionUntilTheStickSwingsPast45Degrees) {
  Enemy("Right", At(16, 6));  // the quick turn's off-centre threat
  Stick(0, 1);
  Run(0.5f);
  ASSERT_NEAR(HeroYaw(), 0.0f, 1.0f);
  ASSERT_TRUE(controller.StartSchemeEightQuickTurn(false));
  // The hero's travel over a few frames, as a yaw.
  auto travel = [&] {
    const Vec3 from = hero.transform().position();
    Run(0.1f);
    return test::YawOf(hero.transform().position() - from);
  };
  EXPECT_NEAR(travel(), 0.0f, 2.0f);
  Run(0.3f);
  ASSERT_FALSE(Driver().IsTurning());
  ASSERT_GT(RigYaw(), 60.0f);
  EXPECT_NEAR(travel(), 0.0f, 2.0f);  // still east, though the camera looks south now
  const float rigYaw = RigYaw();
  auto stickAt = [&](float degrees) {
    Stick(std::sin(degrees * engine::Mathf::Deg2Rad), std::cos(degrees * engine::Mathf::Deg2Rad));
  };
  stickAt(30.0f);
  Run(0.1f);
  EXPECT_NEAR(travel(), 30.0f, 3.0f);
  EXPECT_TRUE(Driver().IsMovementLocked());
  stickAt(50.0f);  // past 45 degrees: the stick means the camera's directions again
  Run(0.1f);
  EXPECT_NEAR(Wrapped(travel() - (rigYaw + 50.0f)), 0.0f, 3.0f);
  EXPECT_FALSE(Driver().IsMovementLocked());
}

// ---- Pending tap target ----

TEST_F(TouchHall, AnOffScreenTapTargetWaitsForTheTurnAndIsGivenUpOnceItEnds) {
  HitRecordingEnemy& behind = Enemy("Behind", At(10, 1));
  const PlayerController::TargetTouch finger{.start = {300, 300}, .time = 0.0f, .held = false,
                                             .fromTurnZone = true, .isTouch = true};
  // A mouse click outside the interface may not turn the camera: the candidate is dropped.
  PlayerController::TargetTouch mouse = finger;
  mouse.isTouch = false;
  controller.schemeEightOffscreenTapCandidate = &behind;
  controller.BeginSchemeEightOffscreenTapTarget(mouse);
  EXPECT_EQ(controller.schemeEightOffscreenTapCandidate.Get(), nullptr);
  EXPECT_EQ(controller.schemeEightPendingTapTarget.Get(), nullptr);
  EXPECT_FALSE(Driver().IsTurning());

  controller.schemeEightOffscreenTapCandidate = &behind;
  controller.schemeEightPendingTapAttacks = false;
  controller.BeginSchemeEightOffscreenTapTarget(finger);
  EXPECT_EQ(controller.schemeEightOffscreenTapCandidate.Get(), nullptr);
  EXPECT_EQ(controller.schemeEightPendingTapTarget.Get(), &behind);
  EXPECT_TRUE(controller.schemeEightPendingTapAttacks);
  ASSERT_TRUE(Driver().IsTurning());
  level.Frames(1);  // still behind the camera and turning: kept
  EXPECT_EQ(controller.schemeEightPendingTapTarget.Get(), &behind);
  Run(0.6f);
  EXPECT_FALSE(Driver().IsTurning());
  EXPECT_EQ(controller.schemeEightPendingTapTarget.Get(), nullptr);

  // A pending target that dies is dropped at once, turn or not.
  controller.schemeEightOffscreenTapCandidate = &behind;
  Pose(0.0f, 0.0f);
  controller.BeginSchemeEightOffscreenTapTarget(finger);
  ASSERT_EQ(controller.schemeEightPendingTapTarget.Get(), &behind);
  behind.isAlive = false;
  level.Frames(1);
  EXPECT_TRUE(Driver().IsTurning());
  EXPECT_EQ(controller.schemeEightPendingTapTarget.Get(), nullptr);
}

// ---- Stick re-anchor ----

TEST_F(TouchHall, AfterATapTurnUnderALockTheStickIsReanchoredWhenSwitchedOn) {
  HitRecordingEnemy& enemy = Enemy("Right", At(16, 3));
  hero.targetCharacter = &enemy;
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    ScopedConstantOverride reanchor(CustomConstants::SCHEME_EIGHT_TAP_TURN_REANCHOR_JOYSTICK, on);
    hero.transform().SetPosition(At(10, 4));
    Pose(0.0f, 0.0f);
    PointerEventData thumb = Finger(0, {300, 100});
    stick->OnPointerDown(&thumb);
    thumb.position = {300, 160};  // straight up
    stick->OnDrag(&thumb);
    ASSERT_NEAR(stick->input.y, 1.0f, 1e-4f);
    Run(0.2f);
    // A second finger taps the ground: the camera turns to the marked enemy on the right.
    PointerEventData tap = Finger(1, {600, 300});
    zone->OnPointerDown(&tap);
    zone->OnPointerUp(&tap);
    ASSERT_TRUE(Driver().IsTurning());
    ASSERT_TRUE(Driver().IsReanchorPending());
    Run(0.6f);
    ASSERT_FALSE(Driver().IsTurning());
    const float turned = RigYaw();
    ASSERT_GT(turned, 20.0f);
    if (on) {
      // The thumb stays; the stick now points the way the hero ran, relative to the new view.
      EXPECT_FALSE(Driver().IsMovementLocked());
      EXPECT_NEAR(SchemeEightQuickTurn::StickAngle(stick->input), Wrapped(-turned), 1.0f);
    } else {
      EXPECT_TRUE(Driver().IsMovementLocked());
      EXPECT_NEAR(stick->input.y, 1.0f, 1e-4f);
    }
    EXPECT_FALSE(Driver().IsReanchorPending());
    stick->OnPointerUp(&thumb);
    Run(0.1f);
  }
}

// ---- Taps and holds that pick a target ----

TEST_F(TouchHall, ATapOnAnEnemySelectsItQueuesTheMeleeAttackAndTurnsTheHeroAndTheCameraToIt) {
  Pose(0.0f, 0.0f);
  test::AddForwardMeleeZone(level.rt, hero, controller);
  // Ahead and to the right, within the Warden's reach.
  HitRecordingEnemy& enemy = Enemy("Goblin", hero.transform().position() + Vec3{0.8f, 0, 1.8f});
  level.Frames(1);
  ASSERT_TRUE(CustomUtils::IsSchemeEightMeleeTargetInRange(&hero, &enemy));
  const Vec3 on = camera->WorldToScreenPoint(enemy.transform().position() + Vec3{0, 1, 0});
  Tap({on.x, on.y});
  EXPECT_EQ(hero.targetCharacter.Get(), &enemy);
  EXPECT_EQ(controller.controls->schemeEightPointerAttackTarget.Get(), &enemy);
  EXPECT_FALSE(controller.controls->schemeEightPointerAttackUsesRanged);
  EXPECT_TRUE(controller.controls->attackUIButtonPressed);
  EXPECT_NEAR(HeroYaw(), test::YawOf(Vec3{0.8f, 0, 1.8f}), 1.0f);  // faced at once: the stick is free
  // The next frame swings at it and lets the tap's press go.
  level.Frames(1);
  EXPECT_TRUE(hero.attackStarted);
  EXPECT_FALSE(controller.controls->attackUIButtonPressed);
  EXPECT_EQ(controller.activeTargetTouch, PlayerController::NoTargetTouch);
  // The camera brings the enemy into the near band.
  Run(0.6f);
  EXPECT_LE(std::fabs(ScreenOffset(enemy.transform().position())), 0.2f + 1e-3f);
}

TEST_F(TouchHall, AHoldOnAnEnemyKeepsTheAttackPressedUntilTheFingerLifts) {
  Pose(0.0f, 0.0f);
  test::AddForwardMeleeZone(level.rt, hero, controller);
  HitRecordingEnemy& enemy = Enemy("Goblin", hero.transform().position() + Vec3{0.3f, 0, 1.6f});
  level.Frames(1);
  const Vec3 on = camera->WorldToScreenPoint(enemy.transform().position() + Vec3{0, 1, 0});
  PointerEventData e = Finger(0, {on.x, on.y});
  zone->OnPointerDown(&e);
  Run(0.35f);
  ASSERT_EQ(controller.activeTargetTouch, 0);
  EXPECT_EQ(hero.targetCharacter.Get(), &enemy);
  EXPECT_EQ(controller.controls->schemeEightPointerAttackTarget.Get(), &enemy);
  const float held = controller.SchemeEightTargetTouchDuration();
  Run(0.3f);
  EXPECT_TRUE(controller.controls->attackUIButtonPressed);
  EXPECT_GT(controller.SchemeEightTargetTouchDuration(), held + 0.25f);
  zone->OnPointerUp(&e);
  level.Frames(2);
  EXPECT_FALSE(controller.controls->attackUIButtonPressed);
  EXPECT_EQ(controller.SchemeEightTargetTouchDuration(), 0.0f);
}

TEST_F(TouchHall, AnOffScreenTapTargetIsSelectedOnceTheTurnBringsItIntoView) {
  Pose(0.0f, 0.0f);
  HitRecordingEnemy& behind = Enemy("Aside", At(4, 6));  // left of the view
  level.Frames(1);
  ASSERT_LT(camera->WorldToViewportPoint(behind.transform().position()).x, 0.0f);
  controller.schemeEightOffscreenTapCandidate = &behind;
  controller.BeginSchemeEightOffscreenTapTarget(
      {.start = {300, 300}, .time = 0.0f, .held = false, .fromTurnZone = true, .isTouch = true});
  ASSERT_EQ(controller.schemeEightPendingTapTarget.Get(), &behind);
  EXPECT_NE(hero.targetCharacter.Get(), &behind);
  Run(0.6f);
  EXPECT_EQ(controller.schemeEightPendingTapTarget.Get(), nullptr);
  EXPECT_EQ(hero.targetCharacter.Get(), &behind);
  // Out of reach, and the Warden has no ranged weapon: selected, not attacked.
  EXPECT_EQ(controller.controls->schemeEightPointerAttackTarget.Get(), nullptr);
  EXPECT_FALSE(hero.attackStarted);
}

TEST_F(TouchHall, OnTheDesktopTheLeftMouseButtonIsATapFromTheDragZone) {
  level.rt.CreateObject("GameData").AddComponent<GameData>().pcTest = true;
  CustomPlatformUtils::SetCursorVisible(true);
  platform::InputSystem& system = platform::InputSystem::Get();
  controller.input = system.GetPlayer(0);
  Pose(0.0f, 0.0f);
  test::AddForwardMeleeZone(level.rt, hero, controller);
  HitRecordingEnemy& enemy = Enemy("Goblin", hero.transform().position() + Vec3{0.3f, 0, 1.8f});
  level.Frames(1);
  const Vec3 on = camera->WorldToScreenPoint(enemy.transform().position() + Vec3{0, 1, 0});
  system.mouse().SetPosition({on.x, on.y});
  system.mouse().SetButton(0, true);
  level.Frames(1);
  EXPECT_TRUE(controller.schemeEightMouseWorldGesture);
  ASSERT_TRUE(controller.targetTouches.contains(-1));
  EXPECT_FALSE(controller.targetTouches.at(-1).isTouch);
  system.mouse().SetButton(0, false);
  level.Frames(1);
  EXPECT_FALSE(controller.schemeEightMouseWorldGesture);
  EXPECT_TRUE(controller.targetTouches.empty());
  EXPECT_EQ(hero.targetCharacter.Get(), &enemy);
  EXPECT_TRUE(hero.attackStarted);  // the click's attack was swung
  // A press that the interface takes is no world gesture.
  controller.HandleSchemeEightPointerClick(true);
  EXPECT_FALSE(controller.schemeEightMouseWorldGesture);
}

}  // namespace
}  // namespace game

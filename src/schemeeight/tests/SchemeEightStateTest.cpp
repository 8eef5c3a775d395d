// The hero controller's scheme-eight memories and gates, the game's rounding helpers, the spawn
// footprint of summoned creatures and the enemy standing in the hero's sight line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "characters/CharacterManager.h"
#include "combat/WardenCharacter.h"
#include "combat/tests/ClassTestLevel.h"
#include "combat/tests/HitZones.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "dungeon/LevelManager.h"
#include "platform/input/InputMapping.h"
#include "platform/services/DeviceFacts.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"
#include "types/GamePrefKey.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/tests/FacingTestLevel.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "types/CustomConstants.h"
#include "ui/frontend/CameraSensitivitySlider.h"

namespace game {
namespace {

using engine::Vec3;
using test::ClassLevel;
using test::HitRecordingEnemy;

constexpr const char* kRoom =
    "#######\n"
    "#.....#\n"
    "#.....#\n"
    "#.....#\n"
    "#######\n";

Vec3 At(float x, float z) { return {x, 0.0f, z}; }

class Gates : public ::testing::Test {
 protected:
  void SetUp() override {
    CustomUtils::ResetCachedLayerMasks();
    test::AddBody(level.rt, hero);
    rig.transform().SetParent(&hero.transform(), false);
    hero.cameraBack = &rig;
    level.Frames(1);
  }
  HitRecordingEnemy& Enemy(const std::string& name, Vec3 at) { return test::CapsuleEnemy(level, name, at); }
  void Seconds(float s) { level.Frames(static_cast<int>(std::lround(s / ClassLevel::kFrame))); }

  ClassLevel level{kRoom};
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>(At(4, 4), 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  PlayerController& controller = ClassLevel::ControllerOf(hero);
  engine::SceneObject& rig = level.rt.CreateObject("CameraRig");
};

TEST_F(Gates, AMotionSnapshotReadsWholeInItsFrameAndTheNextAndZeroAfterTwo) {
  struct Case {
    int framesLater;
    bool whole;
  };
  // The hero stays out of free movement's hands (not idle, not walking), so only the frame count
  // ages the snapshot.
  hero.idle = false;
  for (Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{5, false}}) {
    controller.schemeEightMotion = PlayerController::SchemeEightMotionSnapshot::Take({3, 0, 4});
    level.Frames(c.framesLater);
    const auto read = controller.SchemeEightMotion();
    EXPECT_EQ(read.Velocity, (c.whole ? Vec3{3, 0, 4} : Vec3{})) << c.framesLater;
  }
  // A snapshot the hero cannot own reads as zero: rooted, or another scheme.
  controller.schemeEightMotion = PlayerController::SchemeEightMotionSnapshot::Take({3, 0, 4});
  hero.rooted = true;
  EXPECT_EQ(controller.SchemeEightMotion().Velocity, Vec3{});
  hero.rooted = false;
  controller.controls->controlScheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  EXPECT_EQ(controller.SchemeEightMotion().Velocity, Vec3{});
}

TEST_F(Gates, AManualTurnOpensTheCameraAimWindowAndTheStickEndsItForGood) {
  controller.CancelSchemeEightQuickTurn();
  EXPECT_TRUE(controller.IsSchemeEightCameraAimActive());
  EXPECT_TRUE(controller.IsSchemeEightCameraTurnedByHand());
  Seconds(0.2f);
  EXPECT_FALSE(controller.IsSchemeEightCameraTurnedByHand());  // 0.15 s of hand turning
  Seconds(1.1f);
  EXPECT_TRUE(controller.IsSchemeEightCameraAimActive());
  Seconds(0.4f);  // 1.7 s after the turn: past the 1.5 s window
  EXPECT_FALSE(controller.IsSchemeEightCameraAimActive());

  // The stick ends an open window at once; letting go does not reopen it.
  AutoTestVirtualActions::Enable();
  platform::InputSystem::Get().DefineAction("Move Vertical", platform::InputActionType::Axis);
  controller.CancelSchemeEightQuickTurn();
  ASSERT_TRUE(controller.IsSchemeEightCameraAimActive());
  AutoTestVirtualActions::SetAxis("Move Vertical", 1.0f);
  level.Frames(1);
  EXPECT_FALSE(controller.IsSchemeEightCameraAimActive());
  AutoTestVirtualActions::SetAxis("Move Vertical", 0.0f);
  level.Frames(1);
  EXPECT_FALSE(controller.IsSchemeEightCameraAimActive());
  // A manual turn while the stick is held ends the aim instead of opening it.
  AutoTestVirtualActions::SetAxis("Move Vertical", 1.0f);
  level.Frames(1);
  controller.CancelSchemeEightQuickTurn();
  EXPECT_FALSE(controller.IsSchemeEightCameraAimActive());
  AutoTestVirtualActions::Disable();
}

TEST_F(Gates, TheFoughtEnemyExpiresAfterFiveSecondsAndOwnHitsHoldTheSlot) {
  HitRecordingEnemy& first = Enemy("First", At(4, 8));
  HitRecordingEnemy& second = Enemy("Second", At(8, 8));
  controller.RecordSchemeEightPlayerHit(&first);
  EXPECT_EQ(controller.SchemeEightFoughtEnemy(), &first);
  // Another enemy attacking does not take a slot the hero's own hit holds.
  controller.RecordSchemeEightFoughtAttacker(&second);
  EXPECT_EQ(controller.SchemeEightFoughtEnemy(), &first);
  // A hit on another enemy takes it unless the current target is a living other enemy.
  hero.targetCharacter = &first;
  controller.RecordSchemeEightPlayerHit(&second);
  EXPECT_EQ(controller.SchemeEightFoughtEnemy(), &first);
  hero.targetCharacter = nullptr;
  controller.RecordSchemeEightPlayerHit(&second);
  EXPECT_EQ(controller.SchemeEightFoughtEnemy(), &second);
  Seconds(4.5f);
  EXPECT_EQ(controller.SchemeEightFoughtEnemy(), &second);
  Seconds(1.0f);
  EXPECT_EQ(controller.SchemeEightFoughtEnemy(), nullptr);
  EXPECT_EQ(controller.schemeEightState().schemeEightFoughtEnemy.Get(), &second);  // the field stays
}

TEST_F(Gates, TheTapSlopComesFromTheScreensDensity) {
  platform::DeviceFactsStandIn& facts = platform::DeviceFacts::StandIn();
  // An unusable density falls back to a share of the rendered height, not of the native 2400.
  facts.nativeHeight = 2400;
  engine::Screen::Current().height = 1200;
  struct Case {
    float dpi;
    float centimetres;
    float pixels;
  };
  for (Case c : {Case{254, 0.3f, 30}, Case{400, 0.6f, 400 / 2.54f * 0.6f}, Case{0, 0.3f, 1200 * 0.02f},
                 Case{50, 0.6f, 1200 * 0.04f}, Case{1200, 0.3f, 24}, Case{NAN, 0.3f, 24}}) {
    facts.dpi = c.dpi;
    EXPECT_NEAR(PlayerController::SchemeEightTapSlopPixels(c.centimetres), c.pixels, 1e-3f) << c.dpi;
  }
  // Rendering below the display's native width scales a usable density down; a display without a
  // native width, or an unusable density, leaves it be.
  struct Scaled {
    float dpi;
    int renderWidth, nativeWidth;
    float pixels;  // for 0.3 cm
  };
  for (Scaled c : {Scaled{400, 1080, 2160, 200 / 2.54f * 0.3f}, Scaled{400, 1080, 0, 400 / 2.54f * 0.3f},
                   Scaled{254, 1920, 1920, 30}, Scaled{0, 1080, 2160, 24}}) {
    facts.dpi = c.dpi;
    engine::Screen::Current().width = c.renderWidth;
    engine::Display::Main().systemWidth = c.nativeWidth;
    EXPECT_NEAR(PlayerController::SchemeEightTapSlopPixels(0.3f), c.pixels, 1e-3f)
        << c.dpi << " dpi at " << c.renderWidth << " of " << c.nativeWidth;
  }
}

// Mouse look on the desktop version: the mouse's raw axis, or the pointer's movement on the screen
// when the axis reads nothing, clamped per frame and turned into degrees.
TEST_F(Gates, MouseLookReadsTheRawAxisAndFallsBackToThePointersMovement) {
  level.rt.CreateObject("GameData").AddComponent<GameData>().pcTest = true;
  level.rt.CreateObject("LevelManager").AddComponent<LevelManager>().currentLocation = CustomLocation::DUNGEON;
  level.rt.CreateObject("GameManager").AddComponent<GameManager>().UnpauseGame();
  ControlSettingsService::Instance().CommitScheme(static_cast<int>(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE));
  ControlSchemeRuntime::SetActive(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  platform::InputSystem& system = platform::InputSystem::Get();
  controller.input = system.GetPlayer(0);
  platform::Controller& mouse = system.mouse();
  level.Frames(1);
  controller.GetSchemeEightMouseLookDegrees();  // the first frame of mouse look turns nothing
  struct Case {
    float axis;
    float pointerMove;
    float degrees;
  };
  float pointer = 500.0f;
  // The camera sensitivity scales the degrees: the stored default's (0.9), the lowest and a high one.
  for (const float sensitivity : {CameraSensitivitySlider::SensitivityMultiplier(), 0.25f, 2.0f}) {
    CameraSensitivitySlider::SetSensitivityMultiplier(sensitivity);
    const float perPixel = CustomConstants::SCHEME_EIGHT_MOUSE_LOOK_DEGREES_PER_PIXEL * sensitivity;
    for (Case c : {Case{0.5f, 0, 0.5f * perPixel}, Case{0, 20, 20 * perPixel}, Case{0, -30, -30 * perPixel},
                   Case{0.25f, 20, 0.25f * perPixel}, Case{0, 0, 0}, Case{0, 400, 150 * perPixel}}) {
      pointer += c.pointerMove;
      mouse.SetAxis(0, c.axis);
      mouse.SetPosition({pointer, 300.0f});
      level.Frames(1);
      EXPECT_NEAR(controller.GetSchemeEightMouseLookDegrees(), c.degrees, 1e-4f)
          << c.axis << " " << c.pointerMove << " at " << sensitivity;
    }
  }
}

TEST_F(Gates, TheRotationHelperTurnsTheHeroAndLeavesTheRigsWorldPose) {
  rig.transform().SetLocalPosition({0, 3, -4});
  const Vec3 rigPosition = rig.transform().position();
  const engine::Quat rigRotation = rig.transform().rotation();
  const engine::Quat goal = engine::Quat::Euler(0, 90, 0);
  controller.ApplySchemeEightPlayerRotation(goal, 30.0f);
  EXPECT_NEAR(hero.transform().eulerAngles().y, 30.0f, 1e-3f);
  EXPECT_NEAR((rig.transform().position() - rigPosition).Magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(engine::Quat::Dot(rig.transform().rotation(), rigRotation)), 1.0f, 1e-6f);
  controller.ApplySchemeEightPlayerRotation(goal, std::numeric_limits<float>::max());
  EXPECT_NEAR(hero.transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR((rig.transform().position() - rigPosition).Magnitude(), 0.0f, 1e-5f);
}

TEST(SchemeEightRounding, HalvesGoToTheEvenNumberAndOddResultsToTheNearerEvenOne) {
  struct Case {
    float value, expected;
  };
  for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{-3.5f, -4}, Case{2.4f, 2}, Case{-2.6f, -3},
                 Case{7, 7}, Case{0.5f, 0}})
    EXPECT_EQ(CustomUtils::Round(c.value), c.expected) << c.value;
  for (Case c : {Case{3, 4}, Case{2.9f, 2}, Case{5.2f, 6}, Case{-3, -2}, Case{4, 4}, Case{-5.2f, -6}})
    EXPECT_EQ(CustomUtils::ClosestDivisibleByTwo(c.value), c.expected) << c.value;
}

// ---- Spawn footprint and the enemy in the way ----

TEST_F(Gates, ABoxBodyFootprintCoversItsSquareTurnedWithTheSpawn) {
  // A template creature whose only body is a 3 x 1 box (3 across, x); the room's other bodies are
  // the hero's and a probe enemy standing 1.8 m from the spawn point along x.
  engine::SceneObject& root = level.rt.CreateObject("Template");
  root.SetActive(false);
  auto& creature = root.AddComponent<HitRecordingEnemy>();
  auto& ai = root.AddComponent<test::StandingEnemyAI>();
  creature.controller = &ai;
  engine::SceneObject& bodyObject = level.rt.CreateObject("Template body");
  bodyObject.transform().SetParent(&root.transform(), false);
  ai.characterCollider = &bodyObject.AddComponent<engine::BoxCollider>(Vec3{3, 2, 1}, Vec3{0, 1, 0});
  HitRecordingEnemy& probe = Enemy("Probe", At(6, 8));
  // Probe body from x 5.5: the spawn at x 3.9 reaches 5.4 at yaw 0 (3 x 3), 6.02 at 45 degrees.
  const Vec3 spawn = At(3.9f, 8);
  EXPECT_TRUE(CustomUtils::IsSchemeEightSpawnFootprintClear(&root, spawn, engine::Quat::identity(), nullptr));
  EXPECT_FALSE(CustomUtils::IsSchemeEightSpawnFootprintClear(&root, spawn, engine::Quat::Euler(0, 45, 0), nullptr));
  // The ignored character (the one being raised) never blocks its own spot.
  EXPECT_TRUE(CustomUtils::IsSchemeEightSpawnFootprintClear(&root, At(6, 8), engine::Quat::identity(), &probe));
  EXPECT_FALSE(CustomUtils::IsSchemeEightSpawnFootprintClear(&root, At(6, 8), engine::Quat::identity(), nullptr));
}

TEST_F(Gates, TheNearerOfTwoEnemiesOnTheSightLineBlocksEvenBehindAWall) {
  HitRecordingEnemy& target = Enemy("Target", At(4, 10));
  HitRecordingEnemy& far = Enemy("Far", At(4, 8));
  HitRecordingEnemy& near = Enemy("Near", At(4, 6));
  engine::SceneObject& wall = level.rt.CreateObject("low wall");
  wall.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
  wall.transform().SetPosition(At(4, 5));
  wall.AddComponent<engine::BoxCollider>(Vec3{2, 3, 0.2f}, Vec3{0, 1.5f, 0});
  engine::Physics::SyncTransforms();
  EXPECT_EQ(CustomUtils::TryGetSchemeEightBlockingEnemy(&hero, &target), &near);
  near.friendly = true;
  EXPECT_EQ(CustomUtils::TryGetSchemeEightBlockingEnemy(&hero, &target), &far);
  far.isAlive = false;
  EXPECT_EQ(CustomUtils::TryGetSchemeEightBlockingEnemy(&hero, &target), nullptr);
}

TEST_F(Gates, BoxOnlyEnemiesNeverGetACapsule) {
  HitRecordingEnemy& wide = Enemy("Wide", At(8, 8));
  static_cast<engine::BoxCollider*>(wide.controller->characterCollider.Get())->SetSize({4.5f, 2, 1});
  HitRecordingEnemy& dragon = Enemy("Dragon", At(2, 8));
  dragon.id = EnemyId::DRAGON_RED;
  HitRecordingEnemy& goblin = Enemy("Goblin", At(6, 8));
  EXPECT_FALSE(PlayerController::ShouldUseSchemeEightEnemyCapsule(&wide));
  EXPECT_FALSE(PlayerController::ShouldUseSchemeEightEnemyCapsule(&dragon));
  EXPECT_TRUE(PlayerController::ShouldUseSchemeEightEnemyCapsule(&goblin));
  goblin.isAlive = false;
  EXPECT_FALSE(PlayerController::ShouldUseSchemeEightEnemyCapsule(&goblin));
}


}  // namespace
}  // namespace game

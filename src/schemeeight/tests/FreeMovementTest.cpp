// Free movement under scheme 8 on a headless hero capsule (radius 0.5, 2 high): walls stop a
// head-on move 0.02 short and shorten a slide to cos squared of its angle, characters give the
// plain projection; enemy rings keep 0.2 m, wedge the hero or let it squeeze through a gap; water
// pushes the hero back out; the corner assist nudges at most 1.5 radii once; no move leaves the
// cells; and a scripted stick walks a hero along a corridor and round its corner, its cell the one
// it stands on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "combat/WardenCharacter.h"
#include "combat/tests/ClassTestLevel.h"
#include "combat/tests/HitZones.h"
#include "engine/core/Time.h"
#include "platform/input/InputMapping.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/tests/FacingTestLevel.h"
#include "selfchecks/AutoTestVirtualActions.h"

namespace game {
namespace {

using engine::Vec3;
using test::At;
using test::ClassLevel;
using test::HitRecordingEnemy;

// Line i is world x = 2i, character j world z = 2j.
const std::string kHall = test::WalledRoom(5, 7);

class Capsule : public ::testing::Test {
 protected:
  explicit Capsule(const std::string& picture = kHall, Vec3 start = At(6, 8)) : level(picture), start_(start) {}
  void SetUp() override {
    hero = &level.AddClassHero<WardenCharacter>(start_, 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
    controller = &ClassLevel::ControllerOf(*hero);
    CustomUtils::ResetCachedLayerMasks();
    test::AddBody(level.rt, *hero);
    rig = &test::AddCameraRig(level.rt, *hero, false);
    level.Frames(1);  // the collider modes switch the hero and the enemies to capsules
    capsule = controller->GetSchemeEightMovementCollider();
    ASSERT_NE(capsule, nullptr);
  }
  HitRecordingEnemy& Enemy(const std::string& name, Vec3 at) { return test::CapsuleEnemy(level, name, at); }
  Vec3 Resolve(Vec3 move, bool* collided = nullptr) {
    engine::Physics::SyncTransforms();
    bool blocked = false;
    const Vec3 r = controller->ResolveSchemeEightMovementWithSpacingFallback(
        move, capsule, CustomUtils::GetDungeonOrCharacterMask(), blocked);
    if (collided) *collided = blocked;
    return r;
  }
  void Place(Vec3 at) {
    hero->transform().SetPosition(at);
    engine::Physics::SyncTransforms();
  }

  ClassLevel level;
  Vec3 start_;
  WardenCharacter* hero = nullptr;
  PlayerController* controller = nullptr;
  engine::SceneObject* rig = nullptr;
  engine::CapsuleCollider* capsule = nullptr;
};

// ---- Walls ----

TEST_F(Capsule, AHeadOnMoveStopsTheSkinShortOfTheWall) {
  // The east wall's face is at z = 15: the capsule's surface starts 6.5 m from it. Within 15
  // degrees of head-on the move ends there instead of sliding.
  for (float degrees : {0.0f, 10.0f, -14.0f}) {
    const float rad = degrees * engine::Mathf::Deg2Rad;
    const Vec3 d{std::sin(rad), 0, std::cos(rad)};
    bool collided = false;
    const Vec3 r = Resolve(d * 8.0f, &collided);
    EXPECT_TRUE(collided) << degrees;
    const float travel = 6.5f / d.z - 0.02f;
    EXPECT_NEAR(r.z, travel * d.z, 1e-3f) << degrees;
    EXPECT_NEAR(r.x, travel * d.x, 1e-3f) << degrees;
  }
}

// Sliding keeps the travel up to the contact and then |remaining| cos^2 along a wall, |remaining|
// cos along a character, at 30 degrees to the surface.
TEST_F(Capsule, AMoveAtThirtyDegreesSlidesAsTheSurfaceAllows) {
  const float l = 2.0f;
  const Vec3 d{std::sin(30.0f * engine::Mathf::Deg2Rad), 0, std::cos(30.0f * engine::Mathf::Deg2Rad)};
  // Wall: the south wall's face at x = 11, 0.5 from the capsule's surface at x = 10.
  Place(At(10, 4));
  const Vec3 wall = Resolve(d * l);
  const float travel = 0.5f / d.x - 0.02f;  // along the move until the skin
  const float remaining = l - travel;
  EXPECT_NEAR(wall.x, travel * d.x, 1e-3f);
  EXPECT_NEAR(wall.z, travel * d.z + remaining * 0.75f, 1e-3f);

  // Character: an enemy ring (0.5 + 0.5 + 0.2) met where its normal is 60 degrees from the move.
  Place(At(4, 2));
  const Vec3 e = At(4.0f + 1.2f * 0.8660254f, 4.0f);
  Enemy("Enemy", e);
  const Vec3 move = Vec3{0, 0, 1} * l;
  const Vec3 r = Resolve(move);
  // Contact when |h + t d - e| = 1.2 along d = +z.
  const float dx = 4.0f - e.x;
  const float t = (e.z - 4.0f + 2.0f) - std::sqrt(1.2f * 1.2f - dx * dx);
  const float rest = l - (t - 0.02f);
  EXPECT_NEAR(r.z, t - 0.02f + rest * 0.75f, 2e-3f);  // the slide's z part: rest cos30 * cos30
  EXPECT_NEAR(std::hypot(r.x, r.z - (t - 0.02f)), rest * 0.8660254f, 2e-3f);
}

TEST_F(Capsule, WalkingAtAnEnemyStopsAtItsRingAndAWedgeBecomesZero) {
  Enemy("Enemy", At(6, 12));
  // Enemy body 1 wide: its face at z = 11.5; the hero's surface stops 0.2 + 0.02 before it.
  const Vec3 r = Resolve({0, 0, 4});
  EXPECT_NEAR(8.0f + 0.5f + r.z, 11.5f - 0.22f, 1e-3f);

}

TEST_F(Capsule, AMoveWedgedBetweenTwoRingsBecomesZeroButTheHeroMayLeaveRingsItStartedIn) {
  Enemy("Left", At(6.0f - 1.1f, 9.0f));
  Enemy("Right", At(6.0f + 1.1f, 9.0f));
  Place(At(6, 8.7f));  // 1.14 from both, inside both 1.2 rings
  bool collided = false;
  EXPECT_EQ(controller->ResolveSchemeEightEnemySpacingOverlaps({0, 0, 1}, capsule, {}, collided, false, false, false),
            Vec3{});
  EXPECT_TRUE(collided);
  // The relaxed fallback ignores the rings the move began in; the bodies still stop it.
  const Vec3 r = Resolve({0, 0, 0.1f}, &collided);
  EXPECT_NEAR(r.z, 0.1f, 1e-4f);
  EXPECT_TRUE(collided);
}

TEST_F(Capsule, TheHeroSqueezesThroughAGapBetweenTwoEnemies) {
  // Bodies 1.17 to either side of the lane: the 1.2 rings close it, the 1.15 gap rings do not.
  Enemy("Left", At(6.0f - 1.17f, 10.0f));
  Enemy("Right", At(6.0f + 1.17f, 10.0f));
  Place(At(6, 9.7f));
  bool collided = false;
  controller->schemeEightState().schemeEightInitialSpacingOverlaps.clear();
  bool plain = false;
  const Vec3 ring = controller->ResolveSchemeEightMovementCollisions({0, 0, 0.5f}, capsule,
                                                                    CustomUtils::GetDungeonOrCharacterMask(), plain,
                                                                    false, false);
  EXPECT_LT(ring.z, 0.05f);
  EXPECT_TRUE(plain);
  const Vec3 r = Resolve({0, 0, 0.5f}, &collided);
  EXPECT_NEAR(r.z, 0.5f, 1e-4f);
  EXPECT_TRUE(collided);
}

TEST_F(Capsule, YawMapsToTheNearestOfEightOrientations) {
  struct Case {
    float yaw;
    Orientation expected;
  };
  for (Case c : {Case{0, Orientation::EAST}, Case{22.4f, Orientation::EAST}, Case{22.5f, Orientation::SOUTHEAST},
                 Case{90, Orientation::SOUTH}, Case{180, Orientation::WEST}, Case{-90, Orientation::NORTH},
                 Case{-45, Orientation::NORTHEAST}, Case{359, Orientation::EAST}, Case{720 + 135, Orientation::SOUTHWEST}})
    EXPECT_EQ(PlayerController::GetClosestFreeMovementOrientation(c.yaw), c.expected) << c.yaw;
}

TEST_F(Capsule, AFullOverlapBufferGrowsToHoldEveryBody) {
  // 40 thin posts around the hero on the dungeon layer; the buffer starts with 32 slots.
  for (int i = 0; i < 40; ++i) {
    engine::SceneObject& o = level.rt.CreateObject("post");
    o.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
    const float a = static_cast<float>(i) * 9.0f * engine::Mathf::Deg2Rad;
    o.transform().SetPosition(At(6.0f + 0.5f * std::sin(a), 8.0f + 0.5f * std::cos(a)));
    o.AddComponent<engine::BoxCollider>(Vec3{0.1f, 2, 0.1f}, Vec3{0, 1, 0});
  }
  engine::Physics::SyncTransforms();
  EXPECT_EQ(controller->GetSchemeEightOverlaps(capsule, {}, CustomUtils::GetDungeonMask()), 40);
  EXPECT_EQ(controller->SchemeEightOverlapHits().size(), 64u);
}

TEST_F(Capsule, WaterPushesTheHeroBackOutOnlyWhileTheStickPushesIn) {
  engine::SceneObject& water = level.rt.CreateObject("WaterCollider (3)");
  water.SetTag("Obst");
  water.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
  water.transform().SetPosition(At(6, 10));
  water.AddComponent<engine::BoxCollider>(Vec3{4, 1, 2}, Vec3{0, 0.5f, 0}).SetIsTrigger(true);
  Place(At(6, 8.7f));  // 0.2 m into the water's west side at z = 9
  engine::Physics::SyncTransforms();
  Vec3 recovery;
  const int mask = CustomUtils::GetDungeonOrCharacterMask();
  ASSERT_TRUE(controller->TryGetSchemeEightOverlapRecovery(capsule, mask, true, {0, 0, 0.1f}, recovery));
  EXPECT_NEAR(recovery.z, -0.12f, 1e-4f);  // 0.21 wanted, 0.12 per frame at most
  EXPECT_NEAR(recovery.x, 0.0f, 1e-5f);
  EXPECT_FALSE(controller->TryGetSchemeEightOverlapRecovery(capsule, mask, true, {0, 0, -0.1f}, recovery));
  EXPECT_FALSE(controller->TryGetSchemeEightOverlapRecovery(capsule, mask, false, {0, 0, 0.1f}, recovery));
}

// The hall open to the east: no wall there, only the end of the cells at z = 17.
constexpr const char* kOpenEast =
    "#########\n"
    "#........\n"
    "#........\n"
    "#........\n"
    "#........\n"
    "#........\n"
    "#########\n";

class OpenEast : public Capsule {
 protected:
  OpenEast() : Capsule(kOpenEast, At(6, 12)) {}
};

// Squeezing through a gap between two enemies at the hall's open end: the diagnostics name the gap,
// or the dungeon's boundary when the end of the cells shortened the move through it.
TEST_F(OpenEast, AGapMoveShortenedByTheCellsEndIsLabelledTheDungeonBoundary) {
  Enemy("Left", At(6.0f - 1.17f, 16.0f));
  Enemy("Right", At(6.0f + 1.17f, 16.0f));
  PlayerIdleDiagnosticHistory::SetEnabled(true);
  struct Case {
    float length;
    float travel;
    const char* gate;
  };
  for (Case c : {Case{0.5f, 0.5f, "enemy spacing gap"}, Case{1.5f, 17.0f - 0.001f - 15.7f, "dungeon boundary"}}) {
    Place(At(6, 15.7f));
    controller->movementDiagnosticGate = "pending";
    bool collided = false;
    const Vec3 r = Resolve({0, 0, c.length}, &collided);
    EXPECT_NEAR(r.z, c.travel, 1e-3f) << c.gate;
    EXPECT_TRUE(collided) << c.gate;
    EXPECT_EQ(controller->movementDiagnosticGate, c.gate);
  }
  PlayerIdleDiagnosticHistory::SetEnabled(false);
}

TEST_F(Capsule, MovesNeverLeaveTheExistingCells) {
  // The grid's cells (wall cells too) end at x = 13.
  Place(At(10, 8));
  const Vec3 r = controller->ClipSchemeEightMovementToDungeon({4, 0, 0.5f});
  EXPECT_NEAR(10.0f + r.x, 13.0f - 0.001f, 1e-3f);
  EXPECT_NEAR(r.z, 0.5f * r.x / 4.0f, 1e-4f);
  Place(At(40, 8));
  EXPECT_EQ(controller->ClipSchemeEightMovementToDungeon({1, 0, 0}), Vec3{});
}

// A pillar's face in the hero's way, its corner 0.1 m left of the hero's centre: the move stops
// head-on and the assist nudges the hero sideways, never faster than half a grid walk and at most
// 1.5 radii in all, until the ordinary slide round the corner takes over.
TEST_F(Capsule, ACornerNudgeIsAtMostOneAndAHalfRadiiUntilTheSlideTakesOver) {
  engine::SceneObject& pillar = level.rt.CreateObject("pillar");
  pillar.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
  pillar.transform().SetPosition(At(5.2f, 10.0f));
  pillar.AddComponent<engine::BoxCollider>(Vec3{1.2f, 2, 1}, Vec3{0, 1, 0});
  Place(At(5.7f, 8.98f));  // the pillar's face at z = 9.5, its corner at x = 5.8
  const int mask = CustomUtils::GetDungeonOrCharacterMask();
  const Vec3 requested{0, 0, 0.08f};
  Vec3 resolved;
  auto assist = [&](Vec3& assisted) {
    engine::Physics::SyncTransforms();
    bool blocked = false;
    resolved = controller->ResolveSchemeEightMovementWithSpacingFallback(requested, capsule, mask, blocked);
    return controller->TryGetSchemeEightCornerAssistMovement(requested, resolved, capsule, mask, blocked, assisted);
  };
  float sideways = 0.0f;
  int nudges = 0;
  Vec3 assisted;
  // Frames are not stepped: the frame's own free movement (no stick) would drop the assist.
  for (int frame = 0; frame < 60; ++frame) {
    if (!assist(assisted)) break;
    ++nudges;
    EXPECT_LE(assisted.Magnitude(), 2.0f * ClassLevel::kFrame + 1e-5f);
    EXPECT_GT(assisted.x, 0.0f);  // no stick: the first side tried is the move's right
    sideways += assisted.x;
    Place(hero->transform().position() + assisted);
  }
  EXPECT_GT(nudges, 0);
  EXPECT_LE(sideways, 1.5f * 0.5f + 1e-4f);
  EXPECT_GT(Vec3::Dot(resolved, {0, 0, 1}), 0.1f * 0.08f);  // the slide makes progress now
}

TEST_F(Capsule, ASpentAssistStartsAgainOnlyAfterTheDirectionTurns) {
  // Pushing straight into the flat east wall: no offset up to 1.5 radii frees the way.
  Place(At(6, 14.48f));
  const int mask = CustomUtils::GetDungeonOrCharacterMask();
  Vec3 assisted;
  EXPECT_FALSE(controller->TryGetSchemeEightCornerAssistMovement({0, 0, 0.08f}, {}, capsule, mask, true, assisted));
  // A pillar corner as above, with the assist marked spent for this direction.
  engine::SceneObject& pillar = level.rt.CreateObject("pillar");
  pillar.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
  pillar.transform().SetPosition(At(5.2f, 10.0f));
  pillar.AddComponent<engine::BoxCollider>(Vec3{1.2f, 2, 1}, Vec3{0, 1, 0});
  Place(At(5.7f, 8.98f));
  SchemeEightState& s = controller->schemeEightState();
  s.schemeEightCornerAssistSpent = true;
  s.schemeEightCornerAssistBody = capsule;
  s.schemeEightCornerAssistDirection = {0, 0, 1};
  EXPECT_FALSE(controller->TryGetSchemeEightCornerAssistMovement({0, 0, 0.08f}, {}, capsule, mask, true, assisted));
  EXPECT_TRUE(s.schemeEightCornerAssistSpent);
  // 10 degrees off: still spent. 20 degrees off: a new assist may start.
  const float r10 = 10.0f * engine::Mathf::Deg2Rad, r20 = -20.0f * engine::Mathf::Deg2Rad;
  EXPECT_FALSE(controller->TryGetSchemeEightCornerAssistMovement(Vec3{std::sin(r10), 0, std::cos(r10)} * 0.08f, {},
                                                                 capsule, mask, true, assisted));
  EXPECT_TRUE(s.schemeEightCornerAssistSpent);
  controller->TryGetSchemeEightCornerAssistMovement(Vec3{std::sin(r20), 0, std::cos(r20)} * 0.08f, {}, capsule, mask,
                                                    true, assisted);
  EXPECT_FALSE(s.schemeEightCornerAssistSpent);
}

// ---- Scripted stick through the virtual input source ----

constexpr const char* kCorner =
    "#######\n"
    "#.....#\n"
    "#####.#\n"
    "#####.#\n"
    "#######\n";

class Corridor : public Capsule {
 protected:
  Corridor() : Capsule(kCorner, At(2, 2)) {}
  void SetUp() override {
    platform::InputSystem& input = platform::InputSystem::Get();
    input.DefineAction("Move Horizontal", platform::InputActionType::Axis);
    input.DefineAction("Move Vertical", platform::InputActionType::Axis);
    AutoTestVirtualActions::Enable();
    Capsule::SetUp();
  }
  void TearDown() override { AutoTestVirtualActions::Disable(); }
  // Frames with the stick held; fails when the hero ever stands outside the cells.
  void Walk(float x, float y, int frames) {
    AutoTestVirtualActions::SetAxis("Move Horizontal", x);
    AutoTestVirtualActions::SetAxis("Move Vertical", y);
    for (int i = 0; i < frames; ++i) {
      level.Frames(1);
      // Standing in an existing cell: a small step from there is not clipped to nothing.
      ASSERT_NE(level.grid->ClipMovementToExistingCells(hero->transform().position(), {0, 0, 1e-3f}), Vec3{}) << i;
    }
  }
};

TEST_F(Corridor, TheStickWalksTheHeroAlongTheCorridorAndRoundTheCorner) {
  Walk(0.0f, 1.0f, 150);  // east along the corridor to its end wall at z = 11
  Vec3 at = hero->transform().position();
  EXPECT_NEAR(at.z, 11.0f - 0.5f - 0.02f, 0.02f);
  EXPECT_NEAR(at.x, 2.0f, 1e-3f);
  EXPECT_EQ(hero->orientation, Orientation::EAST);
  EXPECT_GT(controller->schemeEightMotion.Velocity.z, -1.0f);
  Walk(1.0f, 0.0f, 150);  // right of the camera: south, round the corner to the wall at x = 7
  at = hero->transform().position();
  EXPECT_NEAR(at.x, 7.0f - 0.5f - 0.02f, 0.02f);
  EXPECT_NEAR(at.z, 10.48f, 0.05f);
  EXPECT_EQ(hero->orientation, Orientation::SOUTH);
  // The camera rig kept its heading while the hero turned under it.
  EXPECT_NEAR(Vec3::Dot(rig->transform().forward(), {0, 0, 1}), 1.0f, 1e-4f);
  Walk(0.0f, 0.0f, 2);
  EXPECT_TRUE(hero->idle);
  EXPECT_FALSE(controller->freeMovementAnimationActive);
}

// A hero that stops on the edge between two cells (z = 5, as far from z = 4 as from z = 6) gets
// the cell behind it; walking on, its cell is the one it stands on, frame by frame, also before it
// crosses into the next cell's square. (The autoplay's walk reads the cell and stood still once
// it stayed the one behind.)
TEST_F(Corridor, TheCellFollowsAHeroThatWalksOnFromTheEdgeBetweenTwoCells) {
  Place(At(2, 5));
  level.Frames(1);
  ASSERT_EQ(hero->GetCellPosition(), level.grid->GetCellAtPosition(At(2, 4)));
  AutoTestVirtualActions::SetAxis("Move Vertical", 1.0f);
  for (int i = 0; i < 60 && hero->transform().position().z < 9.0f; ++i) {
    level.Frames(1);
    const float z = hero->transform().position().z;
    const Cell* cell = hero->lastCellPosition;  // as the frame's own move left it
    ASSERT_NE(cell, nullptr) << i;
    EXPECT_LE(std::fabs(cell->position.z - z), 1.0f) << "frame " << i << " at z = " << z;
  }
  EXPECT_GT(hero->transform().position().z, 7.0f);
}

TEST_F(Corridor, RunningFromStandstillTakesSevenTenthsOfASecond) {
  AutoTestVirtualActions::SetAxis("Move Vertical", 1.0f);
  level.Frames(1);
  EXPECT_NEAR(controller->schemeEightState().schemeEightCurrentMoveSpeed, 5.0f / 0.7f * ClassLevel::kFrame, 1e-4f);
  level.Frames(41);  // 42 frames = 0.7 s
  EXPECT_NEAR(controller->schemeEightState().schemeEightCurrentMoveSpeed, 5.0f, 1e-4f);
}



}  // namespace
}  // namespace game

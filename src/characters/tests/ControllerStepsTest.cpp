// Grid steps and turns of the base controller, frame by frame on a fixed time step: distance,
// duration, the cells claimed and released, the order of the refusals, freezing and death in
// mid-step, the hero's alignment onto the grid and the easing curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "characters/tests/CharacterTestLevel.h"
#include "combat/CustomAttack.h"
#include "combat/WardenCharacter.h"
#include "player/PlayerController.h"
#include "session/GameData.h"

namespace game::test {
namespace {

using engine::Vec3;

// 1/32 s is exact in binary and below the step's frame-time cap: a 0.5 s step is 16 frames.
constexpr float kDt = 1.0f / 32.0f;

// Column x runs down (world x = 2x), row y across (world z = 2y).
constexpr const char* kHall =
    "##########\n"
    "#........#\n"
    "#........#\n"
    "#........#\n"
    "#..#.....#\n"
    "##########\n";

// A controller that counts the turn ends and may pass a step test that the grid would refuse.
class SpyController : public CustomController {
 public:
  int turnRightEnds = 0, turnLeftEnds = 0;
  bool forceForward = false;
  void EndTurnRight() override { ++turnRightEnds; }
  void EndTurnLeft() override { ++turnLeftEnds; }
  bool CanMoveForward() override { return forceForward || CustomController::CanMoveForward(); }
};

class ControllerSteps : public testing::Test {
 protected:
  CharacterLevel level{kHall};

  void SetUp() override { level.rt.Step(kDt); }  // a first frame, so every frame time is kDt

  Cell* At(int x, int y) { return level.grid->CellAt(x, y); }
  static Vec3 Pos(int x, int y) { return {2.0f * x, 0.0f, 2.0f * y}; }

  // An enemy whose controller is a spy; yaw 0 faces EAST (row + 1).
  EnemyCharacter& AddSpied(const std::string& name, Vec3 at) { return level.AddEnemy<SpyController>(name, at); }
  static SpyController& Spy(EnemyCharacter& e) { return *static_cast<SpyController*>(e.controller.Get()); }
  static CustomController& Ctl(CustomCharacter& c) { return *c.controller.Get(); }

  PlayerCharacter& AddHeroWithController(Vec3 at, float yaw = 0.0f) {
    PlayerCharacter& hero = level.AddHero(at, yaw);
    auto& pc = hero.sceneObject().AddComponent<PlayerController>();
    pc.character = &hero;
    hero.controller = &pc;
    pc.controls = &hero.sceneObject().AddComponent<PlayerControls>();
    return hero;
  }

  // Frames until the character's movement ends (at most `limit`).
  int FramesUntilStill(CustomCharacter& c, int limit = 200) {
    int frames = 0;
    while (c.movementStarted && frames < limit) {
      level.rt.Step(kDt);
      ++frames;
    }
    return frames;
  }
};

TEST_F(ControllerSteps, ForwardStepCoversOneCellInHalfASecond) {
  EnemyCharacter& enemy = level.AddEnemy("walker", Pos(2, 2));
  CustomController& ctl = Ctl(enemy);
  ctl.turnOffWalkAtEnd = false;
  ASSERT_TRUE(ctl.MoveForward());
  for (int frame = 1; frame <= 15; ++frame) {
    level.rt.Step(kDt);
    SCOPED_TRACE(frame);
    ASSERT_TRUE(enemy.movementStarted);
    ASSERT_TRUE(enemy.movingForward);
    // Placed at elapsed / duration before the frame's time is added.
    EXPECT_FLOAT_EQ(enemy.transform().position().z, 4.0f + 2.0f * static_cast<float>(frame) / 16.0f);
    EXPECT_FLOAT_EQ(enemy.transform().position().x, 4.0f);
  }
  level.rt.Step(kDt);  // the 16th frame: 0.5 s
  EXPECT_FALSE(enemy.movementStarted);
  EXPECT_FALSE(enemy.movingForward);
  EXPECT_EQ(enemy.transform().position(), Pos(2, 3));
  EXPECT_EQ(enemy.GetCellPosition(), At(2, 3));
  EXPECT_EQ(enemy.lastOccupiedCell, At(2, 3));
  EXPECT_EQ(enemy.orientation, Orientation::EAST);
  EXPECT_TRUE(enemy.idle);
  EXPECT_FALSE(ctl.interruptibleMovementActive);
  auto* model = enemy.model.Get();
  EXPECT_EQ(model->animationRecord(), (std::vector<std::string>{"Start WalkForward"}));
}

TEST_F(ControllerSteps, ForwardStepClaimsItsTargetAtOnceAndReleasesItsOriginOnce) {
  EnemyCharacter& walker = level.AddEnemy("walker", Pos(2, 3));
  EnemyCharacter& follower = level.AddEnemy("follower", Pos(2, 2));  // right behind, same facing
  EnemyCharacter& crosser = level.AddEnemy("crosser", Pos(1, 4), 90.0f);  // faces SOUTH onto (2, 4)
  ASSERT_TRUE(Ctl(walker).MoveForward());
  // Before any frame has passed: the target is the walker's, so the crosser may not enter it...
  EXPECT_EQ(At(2, 4)->GetOccupiedEntity(), &walker);
  EXPECT_FALSE(Ctl(crosser).CanMoveForward());
  // ...and the origin is free already, so the follower may step into it.
  EXPECT_EQ(At(2, 3)->GetOccupiedEntity(), nullptr);
  level.rt.Step(kDt);
  ASSERT_TRUE(Ctl(follower).MoveForward());
  EXPECT_EQ(At(2, 3)->GetOccupiedEntity(), &follower);
  FramesUntilStill(walker);
  FramesUntilStill(follower);
  // The walker never released the origin a second time: the follower still holds it.
  EXPECT_EQ(At(2, 3)->GetOccupiedEntity(), &follower);
  EXPECT_TRUE(At(2, 3)->IsOccupied());
  EXPECT_EQ(At(2, 4)->GetOccupiedEntity(), &walker);
  EXPECT_EQ(At(2, 2)->GetOccupiedEntity(), nullptr);
}

TEST_F(ControllerSteps, AStepNeedsFifteenFramesAtTheFrameTimeCap) {
  EnemyCharacter& enemy = level.AddEnemy("walker", Pos(2, 2));
  ASSERT_TRUE(Ctl(enemy).MoveForward());
  int frames = 0;
  while (enemy.movementStarted && frames < 100) {
    level.rt.Step(0.25f);  // a hitch: only 1/30 s of each frame counts
    ++frames;
    if (enemy.movementStarted) EXPECT_LT(enemy.transform().position().z, 6.0f);
  }
  EXPECT_GE(frames, 15);
  EXPECT_LE(frames, 16);
  EXPECT_EQ(enemy.transform().position(), Pos(2, 3));
}

TEST_F(ControllerSteps, BackwardAndSidewaysStepsEndOnTheirCellIdle) {
  struct Case {
    const char* name;
    bool (CustomController::*start)();
    int x, y;  // the cell reached from (2, 4) facing EAST
    const char* animation;
  };
  // Facing EAST the left hand is NORTH (column - 1) and the right hand SOUTH (column + 1).
  for (const Case& c : {Case{"backward", &CustomController::MoveBackward, 2, 3, "WalkBackward"},
                        Case{"left", &CustomController::StrafeLeft, 1, 4, "StrafeLeft"},
                        Case{"right", &CustomController::StrafeRight, 3, 4, "StrafeRight"}}) {
    SCOPED_TRACE(c.name);
    EnemyCharacter& enemy = level.AddEnemy(c.name, Pos(2, 4));
    enemy.transform().SetLocalEulerAngles({0, 3, 0});  // a little off the yaw grid
    CustomController& ctl = Ctl(enemy);
    ASSERT_TRUE((ctl.*c.start)());
    EXPECT_EQ(At(c.x, c.y)->GetOccupiedEntity(), &enemy);
    EXPECT_EQ(FramesUntilStill(enemy), 16);
    EXPECT_EQ(enemy.transform().position(), Pos(c.x, c.y));
    EXPECT_EQ(enemy.GetCellPosition(), At(c.x, c.y));
    EXPECT_EQ(At(2, 4)->GetOccupiedEntity(), nullptr);
    EXPECT_TRUE(enemy.idle);
    EXPECT_FALSE(enemy.movingForward);
    EXPECT_EQ(enemy.orientation, Orientation::EAST);
    EXPECT_EQ(enemy.model->animationRecord(),
              (std::vector<std::string>{std::string("Start ") + c.animation, std::string("End ") + c.animation}));
    enemy.Kill();  // out of the way of the next case
  }
}

TEST_F(ControllerSteps, TurnTakesAFifthOfASecondAndEndsOnTheQuarter) {
  EnemyCharacter& enemy = AddSpied("turner", Pos(2, 4));
  SpyController& spy = Spy(enemy);
  ASSERT_TRUE(spy.TurnRight());
  EXPECT_TRUE(enemy.turning);
  EXPECT_EQ(enemy.targetOrientation, Orientation::SOUTH);
  // The first run counts the frame time already: 6 frames make 0.21875 s in all.
  level.rt.StepFrames(5, kDt);
  EXPECT_TRUE(enemy.turning);
  EXPECT_LT(enemy.transform().eulerAngles().y, 90.0f);
  level.rt.Step(kDt);
  EXPECT_TRUE(enemy.turning);  // done rotating, ends at its next frame
  EXPECT_NEAR(enemy.transform().eulerAngles().y, 90.0f, 1e-3f);
  level.rt.Step(kDt);
  EXPECT_FALSE(enemy.turning);
  EXPECT_FALSE(enemy.movementStarted);
  EXPECT_EQ(enemy.orientation, Orientation::SOUTH);
  EXPECT_EQ(spy.turnRightEnds, 1);
  EXPECT_EQ(spy.turnLeftEnds, 0);
  // A turn neither claims nor releases cells.
  EXPECT_EQ(At(2, 4)->GetOccupiedEntity(), &enemy);

  ASSERT_TRUE(spy.TurnLeft());
  FramesUntilStill(enemy);
  EXPECT_EQ(enemy.orientation, Orientation::EAST);
  EXPECT_EQ(spy.turnLeftEnds, 1);
}

TEST_F(ControllerSteps, HeroTurnsDoNotCallTheTurnEndsAndFastRunShortensOnlyTheHero) {
  PlayerCharacter& hero = AddHeroWithController(Pos(2, 4));
  hero.sceneObject().GetComponent<PlayerController>()->controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  EnemyCharacter& enemy = level.AddEnemy("enemy", Pos(4, 2));
  // It stands: its own decisions would walk it on after the step.
  CharacterLevel::Ai(enemy).SetAggressive(false);
  CharacterLevel::Ai(enemy).setDefaultState(EnemyAIController::State::STANDING);
  level.rt.CreateObject("GameData").AddComponent<GameData>().fastRun = true;
  ASSERT_TRUE(Ctl(hero).MoveBackward());
  ASSERT_TRUE(Ctl(enemy).MoveBackward());
  // A third of 0.5 s is 1/6 s: 6 frames of 1/32 s (0.1875 s), the first run counting one.
  const int heroFrames = FramesUntilStill(hero);
  EXPECT_GE(heroFrames, 5);
  EXPECT_LE(heroFrames, 6);
  EXPECT_TRUE(enemy.movementStarted);
  EXPECT_EQ(hero.transform().position(), Pos(2, 3));
  FramesUntilStill(enemy);
  EXPECT_EQ(enemy.transform().position(), Pos(4, 1));
}

TEST_F(ControllerSteps, StepTestsRefuseInTheirOrder) {
  struct Case {
    const char* name;
    void (*set)(EnemyCharacter&);
  };
  const Case cases[] = {
      {"teleport requested", [](EnemyCharacter& e) { e.teleportRequested = true; }},
      {"dead with an attack queued",
       [](EnemyCharacter& e) {
         e.isAlive = false;
         e.controller->anyAttackOrSkillQueued = true;
       }},
      {"frozen", [](EnemyCharacter& e) { e.frozen = true; }},
      {"stunned", [](EnemyCharacter& e) { e.stunned = true; }},
      {"rooted", [](EnemyCharacter& e) { e.rooted = true; }},
      {"attacking", [](EnemyCharacter& e) { e.attackStarted = true; }},
      {"shooting", [](EnemyCharacter& e) { e.rangedAttackStarted = true; }},
      {"must go idle", [](EnemyCharacter& e) { e.idleNeeded = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyCharacter& enemy = level.AddEnemy(c.name, Pos(2, 5));
    CustomController& ctl = Ctl(enemy);
    EXPECT_TRUE(ctl.CanMoveForward());
    c.set(enemy);
    EXPECT_FALSE(ctl.CanMoveForward());
    EXPECT_FALSE(ctl.CanMoveBackward());
    EXPECT_FALSE(ctl.CanStrafeLeft());
    EXPECT_FALSE(ctl.CanStrafeRight());
    enemy.RemoveLastOccupiedCell();
    enemy.sceneObject().SetActive(false);
  }
  // The grid has the last word: a wall ahead (cell (4, 3)), a character ahead.
  EnemyCharacter& facingWall = level.AddEnemy("facing wall", Pos(4, 2));
  EXPECT_FALSE(Ctl(facingWall).CanMoveForward());
  EXPECT_TRUE(Ctl(facingWall).CanMoveBackward());
  EnemyCharacter& blocked = level.AddEnemy("blocked", Pos(3, 2), 180.0f);  // faces WEST onto (3, 1)
  level.AddEnemy("in the way", Pos(3, 1));
  EXPECT_FALSE(Ctl(blocked).CanMoveForward());
}

TEST(ControllerStepsAtTheEdge, NoForwardCellRefusesTheStepTest) {
  CharacterLevel edge{"...\n"};
  EnemyCharacter& atEdge = edge.AddEnemy("at edge", {0, 0, 4});
  EXPECT_FALSE(atEdge.controller->CanMoveForward());
  EXPECT_TRUE(atEdge.controller->CanMoveBackward());
}

TEST_F(ControllerSteps, ATeleportRequestRefusesBeforeTheHeroIsAligned) {
  PlayerCharacter& hero = AddHeroWithController(Pos(2, 4));
  hero.transform().SetPosition({4.5f, 0, 8});  // half a unit off its cell
  hero.teleportRequested = true;
  EXPECT_FALSE(Ctl(hero).CanMoveForward());
  EXPECT_EQ(hero.transform().position(), Vec3(4.5f, 0, 8));
  // Rooted is tested after the alignment, which has put the hero back on its cell.
  hero.teleportRequested = false;
  hero.rooted = true;
  EXPECT_FALSE(Ctl(hero).CanMoveForward());
  EXPECT_EQ(hero.transform().position(), Pos(2, 4));
}

TEST_F(ControllerSteps, StepStartsRefuseWhileBusy) {
  EnemyCharacter& enemy = level.AddEnemy("busy", Pos(2, 4));
  CustomController& ctl = Ctl(enemy);
  enemy.idle = false;
  EXPECT_FALSE(ctl.MoveForward());
  EXPECT_FALSE(ctl.TurnLeft());
  enemy.idle = true;
  enemy.movementStarted = true;
  EXPECT_FALSE(ctl.StrafeLeft());
  EXPECT_FALSE(ctl.TurnRight());
  enemy.movementStarted = false;
  enemy.teleportRequested = true;
  EXPECT_FALSE(ctl.MoveBackward());
  EXPECT_FALSE(ctl.TurnRight());
  EXPECT_EQ(At(2, 5)->GetOccupiedEntity(), nullptr);
  EXPECT_EQ(At(2, 4)->GetOccupiedEntity(), &enemy);
}

TEST_F(ControllerSteps, ARefusedReTestStopsTheStep) {
  EnemyCharacter& enemy = level.AddEnemy("walker", Pos(2, 4));
  CustomController& ctl = Ctl(enemy);
  enemy.frozen = true;  // passes the start, refused by the routine's own test
  ASSERT_TRUE(ctl.MoveForward());
  EXPECT_FALSE(enemy.movementStarted);
  EXPECT_FALSE(ctl.interruptibleMovementActive);
  EXPECT_EQ(At(2, 5)->GetOccupiedEntity(), nullptr);
  EXPECT_FALSE(enemy.idle);  // a refused forward step leaves idle to the animation
  enemy.SetIdle(true);
  ASSERT_TRUE(ctl.MoveBackward());
  EXPECT_FALSE(enemy.movementStarted);
  EXPECT_TRUE(enemy.idle);
}

TEST(ControllerStepsAtTheEdge, AForwardStepWithNoForwardCellEndsTheWalkIdle) {
  CharacterLevel edge{"...\n"};
  edge.rt.Step(kDt);
  EnemyCharacter& enemy = edge.AddEnemy<SpyController>("at edge", {0, 0, 4});
  auto& spy = *static_cast<SpyController*>(enemy.controller.Get());
  spy.forceForward = true;
  ASSERT_TRUE(spy.MoveForward());
  EXPECT_FALSE(enemy.movementStarted);
  EXPECT_FALSE(enemy.movingForward);
  EXPECT_TRUE(enemy.idle);
  EXPECT_EQ(enemy.transform().position(), Vec3(0, 0, 4));
  EXPECT_EQ(enemy.model->animationRecord(), (std::vector<std::string>{"Start WalkForward", "End WalkForward"}));
}

TEST_F(ControllerSteps, ACharacterKilledMidStepHoldsNoCell) {
  struct Case {
    const char* name;
    bool (CustomController::*start)();
    int x, y;
  };
  for (const Case& c : {Case{"forward", &CustomController::MoveForward, 2, 5},
                        Case{"backward", &CustomController::MoveBackward, 2, 3},
                        Case{"right", &CustomController::StrafeRight, 3, 4}}) {
    SCOPED_TRACE(c.name);
    EnemyCharacter& enemy = level.AddEnemy(c.name, Pos(2, 4));
    ASSERT_TRUE((Ctl(enemy).*c.start)());
    level.rt.StepFrames(4, kDt);
    const Vec3 where = enemy.transform().position();
    enemy.isAlive = false;
    level.rt.StepFrames(20, kDt);
    EXPECT_EQ(enemy.transform().position(), where);
    EXPECT_EQ(At(2, 4)->GetOccupiedEntity(), nullptr);
    EXPECT_EQ(At(c.x, c.y)->GetOccupiedEntity(), nullptr);
    EXPECT_EQ(enemy.targetCellPosition, nullptr);
    EXPECT_FALSE(enemy.IsCellOccupied(At(c.x, c.y)));
    enemy.sceneObject().SetActive(false);
  }
}

TEST_F(ControllerSteps, AFrozenCharacterWaitsInPlaceAndFinishesAfterThawing) {
  EnemyCharacter& enemy = level.AddEnemy("walker", Pos(2, 2));
  ASSERT_TRUE(Ctl(enemy).MoveForward());
  level.rt.StepFrames(7, kDt);
  const Vec3 where = enemy.transform().position();
  enemy.frozen = true;
  level.rt.StepFrames(40, kDt);
  EXPECT_EQ(enemy.transform().position(), where);
  EXPECT_TRUE(enemy.movementStarted);
  enemy.frozen = false;
  // 8 of the 16 frames' time was used before the freeze.
  EXPECT_EQ(FramesUntilStill(enemy), 9);
  EXPECT_EQ(enemy.transform().position(), Pos(2, 3));
}

TEST_F(ControllerSteps, HeroIsAlignedOntoTheGridBeforeAStep) {
  PlayerCharacter& hero = AddHeroWithController(Pos(2, 4));
  CustomController& ctl = Ctl(hero);
  // 0.03 off: the cell under the aligned point is taken, the hero is not moved.
  hero.transform().SetPosition({4.03f, 0, 8});
  EXPECT_TRUE(ctl.EnsureLegacyPlayerGridAlignment());
  EXPECT_EQ(hero.transform().position(), Vec3(4.03f, 0, 8));
  EXPECT_EQ(hero.lastOccupiedCell, At(2, 4));
  // 0.5 off: pulled back onto the last occupied cell.
  hero.transform().SetPosition({4.5f, 0, 8});
  EXPECT_TRUE(ctl.EnsureLegacyPlayerGridAlignment());
  EXPECT_EQ(hero.transform().position(), Pos(2, 4));
  EXPECT_EQ(At(2, 4)->GetOccupiedEntity(), &hero);
  // Too far from the last cell: refused, and so is the step.
  hero.transform().SetPosition({5.5f, 0, 8});
  EXPECT_FALSE(ctl.EnsureLegacyPlayerGridAlignment());
  EXPECT_FALSE(ctl.MoveForward());
  // Free-movement schemes are never aligned.
  hero.sceneObject().GetComponent<PlayerController>()->controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  EXPECT_TRUE(ctl.EnsureLegacyPlayerGridAlignment());
  EXPECT_EQ(hero.transform().position(), Vec3(5.5f, 0, 8));
}

// Eased and linear turns side by side: the polynomial curves shape the turn, any other curve
// leaves it linear.
TEST_F(ControllerSteps, TurnEasingShapesOnlyThePolynomialCurves) {
  EnemyCharacter& linear = AddSpied("linear", Pos(1, 1));
  EnemyCharacter& quad = AddSpied("quad", Pos(1, 3));
  EnemyCharacter& bounce = AddSpied("bounce", Pos(1, 5));
  Ctl(quad).useTurnEasing = Ctl(bounce).useTurnEasing = true;
  Ctl(quad).turnEasing = TweenEasing::InQuad;
  Ctl(bounce).turnEasing = TweenEasing::OutBounce;
  for (EnemyCharacter* e : {&linear, &quad, &bounce}) ASSERT_TRUE(Ctl(*e).TurnRight());
  level.rt.StepFrames(2, kDt);
  const float t = linear.transform().eulerAngles().y / 90.0f;
  ASSERT_GT(t, 0.1f);
  ASSERT_LT(t, 0.9f);
  EXPECT_NEAR(quad.transform().eulerAngles().y, 90.0f * t * t, 1e-3f);
  EXPECT_NEAR(bounce.transform().eulerAngles().y, 90.0f * t, 1e-3f);
  for (EnemyCharacter* e : {&linear, &quad, &bounce}) {
    FramesUntilStill(*e);
    EXPECT_EQ(e->orientation, Orientation::SOUTH);
  }
}

// The turn curves are the shared tween curves; the rest of the table is linear for turns.
TEST(ControllerEase, TurnsShareThePolynomialTweenCurves) {
  for (int value = 0; value <= 32; ++value) {
    const auto easing = static_cast<TweenEasing>(value);
    SCOPED_TRACE(value);
    for (float t : {-0.2f, 0.0f, 0.3f, 0.5f, 0.8f, 1.0f, 1.4f}) {
      const float linear = std::clamp(t, 0.0f, 1.0f);
      const bool polynomial = value >= 2 && value <= 13;
      EXPECT_EQ(CustomController::Ease(easing, t), polynomial ? engine::Ease(easing, t) : linear);
    }
  }
}

// A Warden's unarmed skill swings no weapon, so the controller plays no swing for it.
TEST_F(ControllerSteps, AWardenFightingUnarmedMakesNoSwingSound) {
  engine::SceneObject& o = level.rt.CreateObject("Warden");
  o.transform().SetPosition(Pos(2, 2));
  auto& warden = o.AddComponent<WardenCharacter>();
  warden.name = "Warden";
  auto& ctl = o.AddComponent<CustomController>();
  ctl.character = &warden;
  warden.controller = &ctl;
  level.rt.Step(kDt);
  warden.usedAttack = std::make_shared<CustomAttack>();
  warden.usedAttack->skill = Skill::WARDEN__WHIRLWIND;
  ctl.Play("WEAPON_SWING");
  ctl.Play("ATTACK_VOICE");
  level.rt.Step(kDt);
  warden.usedAttack->skill = Skill::BASIC_ATTACK;
  ctl.Play("WEAPON_SWING");
  EXPECT_EQ(ctl.playedSounds(), (std::vector<std::string>{"ATTACK_VOICE", "WEAPON_SWING"}));
}

TEST(ControllerEase, CurvesAtKnownPoints) {
  struct Case {
    TweenEasing easing;
    float t, value;
  };
  for (const Case& c : {Case{TweenEasing::InOutQuad, 0.25f, 0.125f}, Case{TweenEasing::Linear, 1.7f, 1.0f},
                        Case{TweenEasing::Linear, -0.5f, 0.0f}, Case{TweenEasing::InQuad, 0.5f, 0.25f},
                        Case{TweenEasing::OutQuad, 0.5f, 0.75f}, Case{TweenEasing::InCubic, 0.5f, 0.125f},
                        Case{TweenEasing::OutCubic, 0.5f, 0.875f}, Case{TweenEasing::InOutCubic, 0.25f, 0.0625f},
                        Case{TweenEasing::InOutCubic, 0.75f, 0.9375f}, Case{TweenEasing::InQuart, 0.5f, 0.0625f},
                        Case{TweenEasing::OutQuart, 0.5f, 0.9375f}, Case{TweenEasing::InOutQuart, 0.25f, 0.03125f},
                        Case{TweenEasing::InQuint, 0.5f, 0.03125f}, Case{TweenEasing::OutQuint, 0.5f, 0.96875f},
                        Case{TweenEasing::InOutQuint, 0.25f, 0.015625f}, Case{TweenEasing::InOutQuint, 0.5f, 0.5f},
                        Case{TweenEasing::InOutQuint, 1.0f, 1.0f}, Case{TweenEasing::InSine, 0.3f, 0.3f},
                        Case{TweenEasing::OutBounce, 0.6f, 0.6f}, Case{TweenEasing::Swing, 0.4f, 0.4f}}) {
    SCOPED_TRACE(static_cast<int>(c.easing));
    EXPECT_FLOAT_EQ(CustomController::Ease(c.easing, c.t), c.value);
  }
}

}  // namespace
}  // namespace game::test

// Monsters stepping under free movement (control scheme 8): the cells a step holds, steps that
// complete, give up and walk back, the hero's predicted contact, charge steps cell by cell, the
// eight-way patrol, and a monster whose origin is taken while it walks back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "enemies/tests/EnemyTestLevel.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "foundation/SweepRegion.h"
#include "platform/scheduler/Scheduler.h"
#include "schemeeight/EnemySchemeEightStepSafety.h"

namespace game::test {
namespace {

// Column x runs down (NORTH is up), row y across (EAST to the right). The hero waits walled in
// at (7, 1), out of sight, unless a test moves it.
const std::string kRoom = std::string(kOpenRoom) +
                          "#.#######\n"
                          "#########\n";

// Cells are 2 units apart, so two bodies of this width on neighbouring cells have 1 unit of free
// space between them. The distances in the sweep tests below follow from it.
constexpr float kBodyWidth = 1.0f;

// fmod keeps the sign of its input, so a yaw of -90 is lifted to 270 and a check can name one
// value per direction.
float Yaw(const CustomCharacter& c) {
  float yaw = std::fmod(c.transform().eulerAngles().y, 360.0f);
  return yaw < 0.0f ? yaw + 360.0f : yaw;
}

// The registry may not exist before something has been reserved; that counts as zero cells.
std::size_t ReservedCount() {
  const SchemeEightStepReservations* r = SchemeEightStepReservations::Find();
  return r ? r->cells.size() : 0;
}

// A level whose hero plays free movement, so that its monsters take the scheme 8 branches.
// Characters get a box body on a child object, since steps are tested by sweeping that body. A
// step is a routine spread over frames: a test starts it through the controller, moves time on
// with Frame, Run or Finish, and looks at the grid, the reservations and the transform in between.
class StepLevel : public EnemyLevel {
 public:
  PlayerCharacter* hero = nullptr;

  explicit StepLevel(const std::string& picture = kRoom, int heroX = 7, int heroY = 1) : EnemyLevel(picture) {
    // Neighbours are linked before any character is added, so that steps and routes find the open
    // cells around them.
    AsciiGrid::LinkOpenNeighbours(*grid);
    hero = &AddHero(Pos(At(heroX, heroY)), 180.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
    hero->Controller()->characterCollider = &Body(*hero);
  }

  // The box is 2 high with its centre at 1, so it stands on the floor from 0 to 2. As a child of
  // the character it follows each move and turn.
  engine::BoxCollider& Body(CustomCharacter& c, float width = kBodyWidth) {
    engine::SceneObject& body = rt.CreateObject(c.name + " body");
    // Passing false keeps the local transform, so the body lands on the character and not at an
    // offset left from the world origin.
    body.transform().SetParent(&c.transform(), false);
    body.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
    return body.AddComponent<engine::BoxCollider>(engine::Vec3{width, 2.0f, width}, engine::Vec3{0, 1.0f, 0});
  }

  // A monster whose decisions do not run (Deciding: they do), with a body on the hit-box layer.
  template <class Controller = IdleEnemyAI>
  EnemyCharacter& Stepper(const std::string& name, const Cell* cell, float yaw = 0.0f, float width = kBodyWidth) {
    EnemyCharacter& e = AddEnemy<Controller>(name, Pos(cell), yaw);
    // Without this collider a monster could not step at all, because a sweep without a body
    // answers that nothing is clear.
    e.controller->characterCollider = &Body(e, width);
    return e;
  }
  EnemyCharacter& Deciding(const std::string& name, const Cell* cell, float yaw = 0.0f) {
    return Stepper<EnemyAIController>(name, cell, yaw);
  }

  // Two monsters with bodies after the frame in which the bodies settle, and the first one's
  // controller.
  struct Standing {
    EnemyCharacter& monster;
    EnemyCharacter& other;
    EnemyAIController& ai;
  };
  Standing Stand(const std::string& name, const Cell* cell, const std::string& otherName, const Cell* otherCell) {
    EnemyCharacter& monster = Stepper(name, cell);
    EnemyCharacter& other = Stepper(otherName, otherCell);
    // Bodies count in the sweeps from the frame after they are placed; a step asked for earlier
    // could be judged without them.
    Frame();
    return {monster, other, Ai(monster)};
  }
  // The frame that settles the bodies placed so far; the controller of the one to watch.
  EnemyAIController& Settle(EnemyCharacter& e) {
    Frame();
    return Ai(e);
  }

  // Takes `cell` for `other` on the grid, as a character standing there would.
  void Occupy(EnemyCharacter& other, Cell* cell) {
    // The old cell is given back first, or the character would stand on two cells at once. Its
    // last, target and occupied cells are then all set to the new one, so that its own bookkeeping
    // agrees with the grid.
    if (other.lastCellPosition) grid->RemoveOccupiedCell(other.lastCellPosition, &other);
    other.lastCellPosition = other.targetCellPosition = other.lastOccupiedCell = cell;
    grid->SetCellOccupied(cell, &other);
  }

  // A goblin on (3, 2) `seconds` into a step EAST.
  EnemyCharacter& GoblinStepping(float seconds = 0.25f) {
    EnemyCharacter& e = Stepper("goblin", At(3, 2));
    Frame();
    // The goblin already faces EAST at yaw 0, so no time goes into a turn. After the default
    // quarter second at 4 units per second it is 1 unit along, halfway between the two cells.
    EXPECT_TRUE(Ai(e).MoveSchemeEightStep(At(3, 3), Orientation::EAST));
    Run(seconds);
    return e;
  }

  // Returns false when the step is still under way at the limit, so a stuck monster fails the test
  // instead of hanging it.
  bool Finish(EnemyCharacter& e, float limit = 3.0f) {
    return RunUntil([&] { return !e.movementStarted; }, limit);
  }
};

// ---- Reservations ----

TEST(EnemyStepsSchemeEight, AStraightStepHoldsTwoCellsUntilItCompletesOnTheDestination) {
  StepLevel level;
  auto [monster, other, ai] = level.Stand("goblin", level.At(3, 2), "orc", level.At(1, 1));
  Cell* origin = level.At(3, 2);
  Cell* destination = level.At(3, 3);

  ASSERT_TRUE(ai.MoveSchemeEightStep(destination, Orientation::EAST));
  EXPECT_EQ(ReservedCount(), 2u);
  EXPECT_EQ(EnemyAIController::GetSchemeEightCellReservationOwner(origin), &ai);
  EXPECT_EQ(EnemyAIController::GetSchemeEightCellReservationOwner(destination), &ai);
  // The origin stays held too while the monster leaves it. Another one stepping in early would
  // take the place that a step given up has to return to.
  EXPECT_FALSE(CharacterLevel::Ai(other).CanReserveSchemeEightCell(origin));
  // The same cell gives two answers: taken for the orc, free for the goblin that reserved it.
  // Without that exception a monster would be blocked by its own step.
  EXPECT_TRUE(destination->IsOccupiedByAnotherEntity(&other));
  EXPECT_FALSE(destination->IsOccupiedByAnotherEntity(&monster));
  EXPECT_TRUE(monster.IsCellOccupied(origin));
  EXPECT_TRUE(monster.IsCellOccupied(destination));
  EXPECT_FALSE(monster.idle);

  // No turn: 2 units at 4 units per second.
  int frames = 0;
  // The frame limit ends the loop for a step that does not finish; the time check below then
  // fails.
  while (monster.movementStarted && frames < 64) {
    level.Frame();
    ++frames;
  }
  EXPECT_NEAR(frames * kFrame, 0.5f, 2 * kFrame);
  EXPECT_EQ(monster.transform().position(), EnemyLevel::Pos(destination));
  EXPECT_EQ(ReservedCount(), 0u);
  EXPECT_EQ(destination->GetOccupiedEntity(), &monster);
  EXPECT_NE(origin->GetOccupiedEntity(), &monster);
  EXPECT_TRUE(Cell::Same(monster.lastCellPosition, destination));
  EXPECT_EQ(monster.orientation, Orientation::EAST);
  EXPECT_TRUE(monster.idle);
  EXPECT_TRUE(ai.schemeEightWalkAnimationHandoffPending);
}

TEST(EnemyStepsSchemeEight, TheTurnAtThreeHundredSixtyDegreesASecondComesBeforeAnyMovement) {
  struct Case {
    float yaw;
    float stillFor;  // seconds at the origin after the start
  };
  // Turning at 360 degrees a second, 90 degrees take 0.25 s and 180 take 0.5 s. EAST is yaw 0, so
  // the first case has nothing to turn.
  for (Case c : {Case{0.0f, 0.0f}, Case{90.0f, 0.25f}, Case{180.0f, 0.5f}}) {
    StepLevel level;
    EnemyCharacter& monster = level.Stepper("goblin", level.At(3, 2), c.yaw);
    level.Frame();
    const engine::Vec3 origin = monster.transform().position();
    ASSERT_TRUE(CharacterLevel::Ai(monster).MoveSchemeEightStep(level.At(3, 3), Orientation::EAST));
    // The start runs the routine's first pass at once: without a turn the body moves already.
    if (c.stillFor > 0.0f) {
      // One frame short of the full turn the body must still be exactly on its origin. One more
      // frame ends the turn, and the one after that has to show movement.
      level.Run(c.stillFor - kFrame);
      EXPECT_EQ(monster.transform().position(), origin) << c.yaw;
      level.Frame();
    }
    level.Frame();
    EXPECT_GT(monster.transform().position().z, origin.z) << c.yaw;
    level.Finish(monster);
  }
}

TEST(EnemyStepsSchemeEight, AStepIsYieldedOnlyWhenWalkingBackLeadsAwayFromTheHero) {
  StepLevel level;
  EnemyCharacter& monster = level.GoblinStepping();
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  const engine::Vec3 origin = ai.schemeEightStepStart;
  const float speed = 4.0f;
  EXPECT_FALSE(ai.CanYieldSchemeEightStep(origin, speed));  // the hero is not looked up here
  // The controller does not find the hero by itself here, so the same question is asked once
  // without and then with one.
  ai.player = level.hero;
  level.hero->transform().SetPosition(EnemyLevel::Pos(level.At(3, 5)));  // ahead of the step
  EXPECT_TRUE(ai.CanYieldSchemeEightStep(origin, speed));
  // The step runs toward positive z, so this puts the hero 3 units behind its start. Walking back
  // would then lead straight into him, and the step is not yielded.
  level.hero->transform().SetPosition(origin - engine::Vec3{0, 0, 3.0f});  // behind the origin
  EXPECT_FALSE(ai.CanYieldSchemeEightStep(origin, speed));
  level.Finish(monster);
}

TEST(EnemyStepsSchemeEight, ADiagonalStepHoldsItsFlanksExceptOneWithAStandingEnemyItPasses) {
  struct Case {
    bool standingEnemy;
    std::size_t reserved;
  };
  // From (3, 3) to (2, 4) the flanks are (2, 3) and (3, 4). Free flanks are held with the two end
  // cells, making 4. A flank with the orc on it belongs to the orc and is left out, making 3.
  for (Case c : {Case{false, 4}, Case{true, 3}}) {
    StepLevel level;
    EnemyCharacter& monster = level.Stepper("goblin", level.At(3, 3));
    if (c.standingEnemy) level.Stepper("orc", level.At(2, 3));
    level.Frame();
    EnemyAIController& ai = CharacterLevel::Ai(monster);
    // Passing a standing enemy is allowed in combat only; a patrolling goblin would be refused the
    // second case.
    ai.currentState = EnemyAIController::State::ATTACKING;
    ASSERT_TRUE(ai.MoveSchemeEightStep(level.At(2, 4), Orientation::NORTHEAST)) << c.standingEnemy;
    EXPECT_EQ(ReservedCount(), c.reserved) << c.standingEnemy;
    EXPECT_EQ(EnemyAIController::GetSchemeEightCellReservationOwner(level.At(2, 3)) == &ai, !c.standingEnemy);
    EXPECT_EQ(EnemyAIController::GetSchemeEightCellReservationOwner(level.At(3, 4)), &ai);
    ASSERT_TRUE(level.Finish(monster));
    EXPECT_EQ(monster.transform().position(), EnemyLevel::Pos(level.At(2, 4)));
    EXPECT_EQ(ReservedCount(), 0u);
  }
}

TEST(EnemyStepsSchemeEight, TwoMonstersNeverHoldTheSameCell) {
  StepLevel level;
  EnemyCharacter& west = level.Stepper("west", level.At(3, 2));
  EnemyCharacter& east = level.Stepper("east", level.At(3, 4), 180.0f);
  level.Frame();
  Cell* middle = level.At(3, 3);
  // The route is filled in by hand so that its removal by the refused step can be seen.
  CharacterLevel::Ai(east).path = {middle};
  ASSERT_TRUE(CharacterLevel::Ai(west).MoveSchemeEightStep(middle, Orientation::EAST));
  EXPECT_FALSE(CharacterLevel::Ai(east).MoveSchemeEightStep(middle, Orientation::WEST));
  EXPECT_TRUE(CharacterLevel::Ai(east).path.empty());  // refused for good: a new route is asked for
  EXPECT_TRUE(CharacterLevel::Ai(east).recalculatePath);
  level.Finish(west);
}

TEST(EnemyStepsSchemeEight, PatrollingMonstersKeepTheirCellsAndBodiesApart) {
  StepLevel level;
  std::vector<EnemyCharacter*> monsters;
  const int spots[][2] = {{1, 1}, {1, 4}, {2, 6}, {3, 2}, {3, 5}, {4, 3}, {5, 1}, {5, 4}};
  // The yaws go round through 0, 90, 180 and 270, so that the monsters set off in different
  // directions and meet.
  for (const auto& s : spots)
    monsters.push_back(&level.Deciding("m" + std::to_string(monsters.size()), level.At(s[0], s[1]),
                                       90.0f * static_cast<float>(monsters.size() % 4)));
  int stepping = 0;
  for (int frame = 0; frame < 20 * 32; ++frame) {
    level.Frame();
    std::set<std::int64_t> claimed;
    for (EnemyCharacter* m : monsters) {
      EnemyAIController& ai = CharacterLevel::Ai(*m);
      // A monster may name one cell in several of these fields, for example as its target and its
      // reserved destination. They are gathered in its own set first, so a failed insert into the
      // shared set means that two different monsters claim the cell.
      std::set<std::int64_t> own;
      for (CellPtr cell : {m->lastCellPosition, m->targetCellPosition, ai.reservedOrigin, ai.reservedDestination,
                           ai.reservedSideA, ai.reservedSideB})
        if (cell) own.insert(EnemyAIController::SchemeEightCellKey(*cell));
      for (std::int64_t key : own) ASSERT_TRUE(claimed.insert(key).second) << m->name << " frame " << frame;
      // Adds one for each monster on the move in each frame. The total must exceed the 640 frames,
      // so on average more than one was stepping and the checks had something to catch.
      stepping += m->movementStarted;
    }
    for (std::size_t i = 0; i < monsters.size(); ++i)
      for (std::size_t j = i + 1; j < monsters.size(); ++j) {
        // Distances are taken on the floor plane, so a difference in height could not hide two
        // bodies standing in each other.
        const engine::Vec3 a = monsters[i]->transform().position(), b = monsters[j]->transform().position();
        // Boxes of this width that do not overlap keep their centres at least that far apart.
        ASSERT_GE(std::hypot(a.x - b.x, a.z - b.z), kBodyWidth - 1e-3f)
            << monsters[i]->name << " and " << monsters[j]->name << " frame " << frame;
      }
  }
  EXPECT_GT(stepping, 20 * 32);  // they did walk
}

// ---- Giving a step up ----

TEST(EnemyStepsSchemeEight, AStepWhoseDestinationIsTakenWalksBackAndIsNotRetriedForASecond) {
  StepLevel level;
  auto [monster, other, ai] = level.Stand("goblin", level.At(3, 2), "orc", level.At(1, 7));
  Cell* origin = level.At(3, 2);
  Cell* north = level.At(2, 2);
  ASSERT_TRUE(ai.MoveSchemeEightStep(north, Orientation::NORTH));
  // A quarter turn takes a quarter second before any movement.
  level.Run(0.25f - kFrame);
  EXPECT_EQ(monster.transform().position(), EnemyLevel::Pos(origin));
  level.Run(0.25f);
  EXPECT_NE(monster.transform().position(), EnemyLevel::Pos(origin));
  // The orc takes the cell while the goblin is already moving, which no check at the start of the
  // step could have seen.
  level.Occupy(other, north);
  ASSERT_TRUE(level.Finish(monster));

  EXPECT_EQ(monster.transform().position(), EnemyLevel::Pos(origin));
  EXPECT_NEAR(Yaw(monster), 270.0f, 1e-3f);  // it keeps the turn of the abandoned step
  EXPECT_EQ(monster.orientation, Orientation::NORTH);
  EXPECT_EQ(ReservedCount(), 0u);
  EXPECT_EQ(origin->GetOccupiedEntity(), &monster);
  EXPECT_EQ(north->GetOccupiedEntity(), &other);
  EXPECT_TRUE(monster.idle);

  // The orc leaves again, so the refusal that follows cannot come from an occupied cell. It comes
  // from the second for which an abandoned step is held back.
  level.Occupy(other, level.At(1, 7));
  EXPECT_FALSE(ai.MoveSchemeEightStep(north, Orientation::NORTH));
  level.Run(1.0f);
  EXPECT_TRUE(ai.MoveSchemeEightStep(north, Orientation::NORTH));
  level.Finish(monster);
}

TEST(EnemyStepsSchemeEight, AMonsterWhoseOriginIsTakenSettlesOnAFreeCellAndDecidesAgain) {
  StepLevel level;
  auto [monster, other, ai] = level.Stand("goblin", level.At(3, 2), "orc", level.At(1, 7));
  Cell* origin = level.At(3, 2);
  Cell* east = level.At(3, 3);
  ASSERT_TRUE(ai.MoveSchemeEightStep(east, Orientation::EAST));
  level.Run(0.25f);
  level.Occupy(other, east);  // the step is given up...
  // These frames let the step notice the loss and start walking back. Taking the origin any
  // earlier would not test the way back.
  level.Frame();
  level.Frame();
  level.Occupy(other, origin);  // ...and its origin taken while it walks back
  engine::LogCapture log;
  ASSERT_TRUE(level.Finish(monster));

  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "goblin could not restore its reserved origin cell. origin=Cell[3, 2]"));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "originOwner=orc@"));
  EXPECT_FALSE(ai.hasSchemeEightStepReservation);
  EXPECT_EQ(ReservedCount(), 0u);
  EXPECT_TRUE(monster.idle);
  Cell* settled = monster.GetCellPosition();
  ASSERT_NE(settled, nullptr);
  // The orc now owns the origin. The goblin has to end on some other cell, exactly on its centre
  // and entered in the grid, so that place and bookkeeping agree again.
  EXPECT_FALSE(Cell::Same(settled, origin));
  EXPECT_EQ(settled->GetOccupiedEntity(), &monster);
  EXPECT_EQ(monster.transform().position(), EnemyLevel::Pos(settled));
  EXPECT_EQ(origin->GetOccupiedEntity(), &other);
  // Free to decide: its patrol starts a new step.
  ai.UpdateAI();
  EXPECT_TRUE(monster.movementStarted);
  EXPECT_TRUE(ai.hasSchemeEightStepReservation);
  level.Finish(monster);
}

TEST(EnemyStepsSchemeEight, AMonsterDyingMidStepHoldsNothing) {
  StepLevel level;
  EnemyCharacter& monster = level.GoblinStepping();
  // Neither end of the step may stay with a dead monster: a cell left in its name would block the
  // others for good.
  monster.isAlive = false;
  level.Frame();
  level.Frame();
  EXPECT_EQ(ReservedCount(), 0u);
  EXPECT_NE(level.At(3, 2)->GetOccupiedEntity(), &monster);
  EXPECT_NE(level.At(3, 3)->GetOccupiedEntity(), &monster);
  EXPECT_FALSE(monster.movementStarted);
}

TEST(EnemyStepsSchemeEight, AFrozenMonsterStandsStillAndResumesItsStep) {
  StepLevel level;
  EnemyCharacter& monster = level.GoblinStepping();
  monster.frozen = true;
  const engine::Vec3 stopped = monster.transform().position();
  // Frozen for 0.5 s with only 0.25 s of the step left. If time went on counting, the goblin would
  // jump to the end when it thaws.
  level.Run(0.5f);
  EXPECT_EQ(monster.transform().position(), stopped);
  monster.frozen = false;
  // After the thaw the remaining quarter second is walked in full: one frame before its end the
  // step is still running.
  level.Run(0.25f - kFrame);
  EXPECT_TRUE(monster.movementStarted);
  ASSERT_TRUE(level.Finish(monster, 0.2f));
  EXPECT_EQ(monster.transform().position(), EnemyLevel::Pos(level.At(3, 3)));
}

TEST(EnemyStepsSchemeEight, DisablingDuringAnUnloadReleasesWithoutTouchingTheGrid) {
  StepLevel level;
  EnemyCharacter& monster = level.GoblinStepping(0.125f);
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  // Marks the scene as unloading before the controller goes off. Cells and characters may be going
  // away then, so only the reservations are dropped.
  EnemyAIController::PrepareSchemeEightSceneUnload(monster.sceneObject().scene());
  EXPECT_TRUE(ai.IsSchemeEightSceneUnloading());
  const engine::Vec3 midway = monster.transform().position();
  ai.SetEnabled(false);
  EXPECT_FALSE(EnemyAIController::IsSchemeEightCellReserved(level.At(3, 2)));
  EXPECT_FALSE(EnemyAIController::IsSchemeEightCellReserved(level.At(3, 3)));
  EXPECT_EQ(monster.transform().position(), midway);  // no restore during an unload
  // The grid still names the goblin on its destination, which shows that the release did not write
  // to it.
  EXPECT_EQ(level.At(3, 3)->GetOccupiedEntity(), &monster);
}

TEST(EnemyStepsSchemeEight, DisablingMidStepPutsALivingMonsterBackOnItsOrigin) {
  StepLevel level;
  EnemyCharacter& monster = level.GoblinStepping();
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  // The same switch without an unload. The goblin is set back from halfway to its origin, the grid
  // follows, and the destination is free for others.
  ai.SetEnabled(false);
  EXPECT_EQ(ReservedCount(), 0u);
  EXPECT_EQ(monster.transform().position(), EnemyLevel::Pos(level.At(3, 2)));
  EXPECT_EQ(level.At(3, 2)->GetOccupiedEntity(), &monster);
  EXPECT_NE(level.At(3, 3)->GetOccupiedEntity(), &monster);
  EXPECT_FALSE(monster.movementStarted);
}

TEST(EnemyStepsSchemeEight, ConsecutiveStepsWalkOnWithoutEndingTheWalk) {
  StepLevel level;
  EnemyCharacter& monster = level.Deciding("goblin", level.At(3, 4));
  const CharacterModel& model = *monster.model.Get();
  int completed = 0;
  bool wasMoving = false;
  std::size_t endsWhileWalking = 0;
  for (int frame = 0; frame < 4 * 32; ++frame) {
    // The record's length before the frame limits the search to entries this frame added. An end
    // of the walk written earlier, before the goblin set off, is not counted.
    const std::size_t before = model.animationRecord().size();
    level.Frame();
    // A step that completed and a next one begun in the same frame: no "End" in between.
    if (wasMoving && monster.movementStarted && monster.movingForward)
      for (std::size_t i = before; i < model.animationRecord().size(); ++i)
        endsWhileWalking += model.animationRecord()[i] == "End WalkForward";
    // A step that completes sets the repath time to the current moment, and that is how
    // completions are told from steps given up.
    if (wasMoving && CharacterLevel::Ai(monster).schemeEightNextMeleeRepathTime == EnemyLevel::Now()) ++completed;
    wasMoving = monster.movementStarted;
  }
  // At least two completed steps are needed, or the next check could pass without one step ever
  // following another.
  EXPECT_GE(completed, 2);
  EXPECT_EQ(endsWhileWalking, 0u);
}

TEST(EnemyStepsSchemeEight, ASmoothReturnSlidesOnAFifthOfAUnitAtMostAndBacksUpAtThreeQuartersSpeed) {
  StepLevel level;
  EnemyCharacter& monster = level.GoblinStepping();
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  const float abortedAt = monster.transform().position().z;
  // The start is moved to 1 unit behind the goblin, so the way back has a known length whatever
  // the step had covered.
  ai.schemeEightStepStart = monster.transform().position() - engine::Vec3{0, 0, 1.0f};
  // Drive the return routine alone, as the step does after an anticipated abort at full speed.
  platform::Scheduler::Kill(ai.schemeEightStepHandle);
  platform::Scheduler::RunBound(ai.SchemeEightSmoothReturnToOrigin(4.0f, EnemyLevel::Pos(level.At(3, 3))),
                                monster.sceneObject());
  // Tracks the furthest point reached and the highest speed backwards. The slide forward may add
  // 0.2 units at most, and the return may reach 3 units per second, three quarters of the 4 passed
  // in.
  float farthest = abortedAt, fastest = 0.0f, last = abortedAt;
  for (int i = 0; i < 64; ++i) {
    level.Frame();
    const float z = monster.transform().position().z;
    farthest = std::max(farthest, z);
    if (z < last) fastest = std::max(fastest, (last - z) / kFrame);
    last = z;
  }
  EXPECT_LE(farthest - abortedAt, 0.2f + 1e-4f);
  EXPECT_GT(farthest, abortedAt);
  EXPECT_LE(fastest, 3.0f + 1e-3f);
  EXPECT_FLOAT_EQ(last, ai.schemeEightStepStart.z);
  // The routine that would have ended the step was stopped, so its cells are given back by hand.
  ai.ReleaseSchemeEightReservations();
}

// ---- The hero ----

TEST(EnemyStepsSchemeEight, AStepThatWouldMeetTheHerosPredictedPositionIsRefusedAndTheRouteKept) {
  struct Case {
    float heroSpeed;  // along z: negative runs at the monster
    bool refused;
  };
  for (Case c : {Case{-8.0f, true}, Case{0.0f, false}, Case{8.0f, false}}) {
    StepLevel level;
    EnemyCharacter& monster = level.Stepper("goblin", level.At(3, 2));
    EnemyAIController& ai = level.Settle(monster);
    Cell* destination = level.At(3, 3);
    // The hero stands clear of the step's end; at 8 units per second it would meet it.
    PlayerCharacter& hero = *level.hero;
    // Two bodies 1 unit wide touch when their centres are 1 apart. From 1.4 the hero is 0.4 clear
    // of the step's end, which he covers in 0.05 s at 8 units per second. Standing still or
    // running away he does not meet it.
    hero.transform().SetPosition(EnemyLevel::Pos(destination) + engine::Vec3{0, 0, 1.4f});
    hero.idle = false;  // out of free movement's hands: the snapshot below stays as set
    hero.Controller()->schemeEightMotion = PlayerController::SchemeEightMotionSnapshot::Take({0, 0, c.heroSpeed});
    // One cell in the route shows whether a refusal empties it. It must not here, because the hero
    // moves on and the same route can serve again, unlike a cell held by another monster.
    ai.path = {destination};
    EXPECT_EQ(ai.MoveSchemeEightStep(destination, Orientation::EAST), !c.refused) << c.heroSpeed;
    EXPECT_EQ(ai.path.size(), 1u) << c.heroSpeed;  // a refusal about the hero keeps the route
    EXPECT_EQ(ai.hasSchemeEightStepReservation, !c.refused) << c.heroSpeed;
  }
}

TEST(EnemyStepsSchemeEight, TheHeroClosesInWithinTwoCellsAndSixtyDegrees) {
  const engine::Vec3 enemy{0, 0, 0};
  struct Case {
    float distance;
    float degreesOff;
    float speed;
    bool closing;
  };
  // The range passed in is 4 units, two cells: 3.9 counts and 4.1 does not. At 3 units, 59 degrees
  // off the line to the monster counts and 61 does not. A speed of 0.05 is too slow to be an
  // approach, and at a distance of almost nothing there is no direction to compare with.
  const Case cases[] = {{3.9f, 0, 4, true},  {4.1f, 0, 4, false}, {3.0f, 59, 4, true},
                        {3.0f, 61, 4, false}, {3.0f, 0, 0.05f, false}, {0.00005f, 0, 4, false}};
  for (const Case& c : cases) {
    // The hero stands on the negative z side, so a velocity with 0 degrees off points along
    // positive z, straight at the enemy.
    const engine::Vec3 hero{0, 0, -c.distance};
    const float r = c.degreesOff * engine::Mathf::Deg2Rad;
    const engine::Vec3 velocity{std::sin(r) * c.speed, 3.0f, std::cos(r) * c.speed};  // height does not count
    EXPECT_EQ(EnemyAIController::IsPlayerClosingIn(enemy, hero, velocity, 4.0f), c.closing)
        << c.distance << " " << c.degreesOff << " " << c.speed;
  }
}

TEST(EnemyStepsSchemeEight, AMonsterHoldsForAnApproachingHeroAtMostOneAndAHalfSeconds) {
  StepLevel level;
  EnemyCharacter& monster = level.Stepper("goblin", level.At(3, 2));
  EnemyAIController& ai = level.Settle(monster);
  PlayerCharacter& hero = *level.hero;
  // One unit beyond the neighbouring cell makes 3 units from the goblin, inside the two cells in
  // which an approach counts.
  hero.transform().SetPosition(EnemyLevel::Pos(level.At(3, 3)) + engine::Vec3{0, 0, 1.0f});
  hero.idle = false;
  ai.currentState = EnemyAIController::State::ATTACKING;
  ai.targetCharacter = &hero;
  PlayerController& controller = *hero.Controller();
  // The snapshot is taken anew after each frame, so that the next check again sees a hero running
  // at the monster at 4 units per second.
  const auto approach = [&] { controller.schemeEightMotion = PlayerController::SchemeEightMotionSnapshot::Take({0, 0, -4}); };

  approach();
  EXPECT_TRUE(ai.ShouldHoldForApproachingPlayer());
  EXPECT_FALSE(ai.MoveSchemeEightStep(level.At(2, 2), Orientation::NORTH));
  // A frame is 1/32 s. After 47 of them 1.47 s have passed and the goblin still waits; the 48th
  // makes 1.5 s and ends the wait.
  for (int i = 0; i < 47; ++i) {
    level.Frame();
    approach();
    EXPECT_TRUE(ai.ShouldHoldForApproachingPlayer()) << i;
  }
  level.Frame();
  approach();
  EXPECT_FALSE(ai.ShouldHoldForApproachingPlayer());  // 1.5 s: it steps anyway
  level.Frame();
  approach();
  // The approach goes on, but the window that ran out does not open again by itself. Otherwise a
  // hero circling close by could pin the monster for ever.
  EXPECT_FALSE(ai.ShouldHoldForApproachingPlayer());
  // A check without the approach ends the window; the next approach opens a new one.
  level.Frame();
  controller.schemeEightMotion = PlayerController::SchemeEightMotionSnapshot::Take({0, 0, 0});
  EXPECT_FALSE(ai.ShouldHoldForApproachingPlayer());
  approach();
  EXPECT_TRUE(ai.ShouldHoldForApproachingPlayer());
}

// ---- Body tests ----

TEST(EnemyStepsSchemeEight, BodySweepsAllowMovingOutOfAnOverlapButNotIntoOne) {
  StepLevel level;
  auto [monster, other, ai] = level.Stand("goblin", level.At(3, 2), "orc", level.At(3, 4));
  const engine::Vec3 here = monster.transform().position();
  const engine::Vec3 there = other.transform().position();
  EXPECT_TRUE(ai.IsSchemeEightStepSegmentClear(here, here + engine::Vec3{0, 3, 0}, true, std::nullopt, nullptr, nullptr));
  // The centres are 4 units apart and the bodies touch at 1, so 3 units are free. A move of 2.9
  // stops 0.1 short of contact, and one of 3.2 would end 0.2 inside the orc.
  EXPECT_TRUE(ai.IsSchemeEightStepSegmentClear(here, here + engine::Vec3{0, 0, 2.9f}, true, std::nullopt, nullptr,
                                               nullptr));
  EXPECT_FALSE(ai.IsSchemeEightStepSegmentClear(here, here + engine::Vec3{0, 0, 3.2f}, true, std::nullopt, nullptr,
                                                nullptr));
  // Ignoring the other body, or testing against a third one only, lets the move through.
  EXPECT_TRUE(ai.IsSchemeEightStepSegmentClear(here, here + engine::Vec3{0, 0, 3.2f}, true, std::nullopt, nullptr,
                                               other.controller->GetActiveCharacterCollider()));
  // Standing in the other's body: backing off is allowed, going deeper is not.
  monster.transform().SetPosition(there - engine::Vec3{0, 0, 0.8f});
  const engine::Vec3 inside = monster.transform().position();
  EXPECT_TRUE(ai.IsSchemeEightStepSegmentClear(inside, inside - engine::Vec3{0, 0, 0.5f}, true, std::nullopt, nullptr,
                                               nullptr));
  EXPECT_FALSE(ai.IsSchemeEightStepSegmentClear(inside, inside + engine::Vec3{0, 0, 0.3f}, true, std::nullopt,
                                                nullptr, nullptr));
  // Without a body nothing is clear.
  ai.DisableCharacterColliders();
  EXPECT_FALSE(ai.IsSchemeEightStepSegmentClear(here, here + engine::Vec3{2, 0, 0}, true, std::nullopt, nullptr,
                                                nullptr));
}

TEST(EnemyStepsSchemeEight, TwoBodiesPassOnADiagonalOnlyBelowTheirSummedWidth) {
  struct Case {
    float width;
    bool fits;
  };
  // The diagonal passes the orc's centre at 2 / sqrt(2) = 1.4142136 units, and two equal bodies
  // need their width in between. At 1.36 a little more than 0.05 is left and the goblin fits. At
  // 1.3642136 exactly 0.05 is left, which is no longer enough.
  for (Case c : {Case{1.36f, true}, Case{1.3642136f, false}}) {
    StepLevel level;
    EnemyCharacter& monster = level.Stepper("goblin", level.At(3, 3), 0.0f, c.width);
    EnemyCharacter& standing = level.Stepper("orc", level.At(2, 3), 0.0f, c.width);
    level.Frame();
    EXPECT_EQ(CharacterLevel::Ai(monster).FitsPastStandingEnemy(&standing), c.fits) << c.width;
  }
}

TEST(EnemyStepsSchemeEight, AStandingEnemyIsPassedOnlyInCombatAndNeverItsTargetOrAMovingOne) {
  StepLevel level;
  auto [monster, standing, ai] = level.Stand("goblin", level.At(3, 3), "orc", level.At(2, 3));
  // Receives the flank whose standing enemy was accepted, so that the step can leave that cell out
  // of its reservations.
  CellPtr accepted = nullptr;
  Cell* sideA = level.At(2, 3);
  Cell* sideB = level.At(3, 4);
  EXPECT_FALSE(ai.AreDiagonalSidesPassable(sideA, sideB, accepted));  // patrolling
  ai.currentState = EnemyAIController::State::ATTACKING;
  EXPECT_TRUE(ai.AreDiagonalSidesPassable(sideA, sideB, accepted));
  EXPECT_EQ(accepted, sideA);
  // From here on each condition is set alone and taken back before the next, so every refusal has
  // a single cause: a retreat, the enemy being the target, a step under way, or a friendly
  // creature.
  ai.retreatActive = true;
  EXPECT_FALSE(ai.AreDiagonalSidesPassable(sideA, sideB, accepted));
  ai.retreatActive = false;
  ai.targetCharacter = &standing;
  EXPECT_FALSE(ai.AreDiagonalSidesPassable(sideA, sideB, accepted));
  ai.targetCharacter = nullptr;
  standing.movementStarted = true;
  EXPECT_FALSE(ai.AreDiagonalSidesPassable(sideA, sideB, accepted));
  standing.movementStarted = false;
  standing.friendly = true;
  EXPECT_FALSE(ai.AreDiagonalSidesPassable(sideA, sideB, accepted));
  standing.friendly = false;
  EXPECT_TRUE(ai.CanPassStandingEnemySide(nullptr, nullptr, sideA));
}

TEST(EnemyStepsSchemeEight, RouteEdgesAreCachedPerSearchAndKeepClearOfHeldCells) {
  StepLevel level;
  auto [monster, other, ai] = level.Stand("goblin", level.At(3, 2), "orc", level.At(1, 5));
  Cell* from = level.At(3, 3);
  Cell* to = level.At(3, 4);
  EXPECT_TRUE(ai.CanTraverseSchemeEightPathStep(from, to));
  // The body of another monster moves into the edge: the cached answer stands until emptied.
  other.transform().SetPosition(EnemyLevel::Pos(to));
  // Physics learns of a moved transform only when it is synced. Without this the sweep could still
  // find the orc at its old place.
  engine::Physics::SyncTransforms();
  // The route search asks for the same edge many times, so the first answer is kept. It stays even
  // when it has become wrong, and a new search therefore has to start with an empty cache.
  EXPECT_TRUE(ai.CanTraverseSchemeEightPathStep(from, to));
  ai.schemeEightTraversalCache.clear();
  EXPECT_FALSE(ai.CanTraverseSchemeEightPathStep(from, to));
  // An edge from its own cell into a cell another monster holds for its step is refused; the
  // same cell further along the route is not judged by its reservation.
  other.transform().SetPosition(EnemyLevel::Pos(level.At(1, 5)));
  engine::Physics::SyncTransforms();
  ai.schemeEightTraversalCache.clear();
  EnemyCharacter& third = level.Stepper("troll", level.At(1, 3));
  ASSERT_TRUE(CharacterLevel::Ai(third).MoveSchemeEightStep(level.At(2, 3), Orientation::SOUTH));
  // This edge starts on the goblin's own cell, so it is the next step to take and the troll's hold
  // on (2, 3) counts. By the time a later edge is reached that hold will probably be gone, so
  // there it does not.
  EXPECT_FALSE(ai.CanTraverseSchemeEightPathStep(level.At(3, 2), level.At(2, 3)));
  EXPECT_TRUE(ai.CanTraverseSchemeEightPathStep(level.At(2, 2), level.At(2, 3)));
  level.Finish(third);
}

// The per-search answer words against a plain map of the same writes: cells met in any order
// (so the table grows by columns and by rows while it holds answers), a cell of negative
// indices, and clears between searches that must forget every answer.
TEST(EnemyStepsSchemeEight, SearchAnswerWordsKeepWhatAPlainMapKeeps) {
  // Both containers get the same writes, and after each write all cells are compared. That
  // includes cells not written yet, which must answer 0, and earlier ones, which must survive the
  // table growing.
  CellAnswerWords words;
  std::map<std::pair<int, int>, std::uint16_t> plain;
  const auto check = [&](const std::vector<Cell>& cells) {
    for (const Cell& cell : cells) {
      auto it = plain.find({cell.dataX, cell.dataY});
      EXPECT_EQ(words.Get(cell), it == plain.end() ? 0 : it->second) << cell.dataX << "," << cell.dataY;
    }
  };
  std::vector<Cell> cells;
  // (2, 3) and (9, 1) come twice, so that a second write has to add to the word found and not
  // replace it.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {2, 3}, {0, 0}, {9, 1}, {1, 12}, {2, 3}, {-1, 4}, {3, -2}, {15, 15}, {0, 14}, {9, 1}, {4, 0}})
    cells.emplace_back(x, y, static_cast<float>(x), 0.0f, static_cast<float>(y), true);
  for (int search = 0; search < 3; ++search) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // The first search leaves out entries 0, 3, 6 and 9, the next one others. An answer that
      // outlived a clear would show up in a cell the new search has not written.
      if ((i + static_cast<std::size_t>(search)) % 3 == 0) continue;  // each search meets other cells
      // Spreads the writes over all parts of the 16-bit word. In the second search entries 0 and
      // 4, both cell (2, 3), set bits 1 and 5, so its word must read 34.
      const auto bits = static_cast<std::uint16_t>(1u << ((i * 5 + static_cast<std::size_t>(search)) % 16));
      words.Word(cells[i]) |= bits;
      plain[{cells[i].dataX, cells[i].dataY}] |= bits;
      check(cells);
    }
    words.clear();
    plain.clear();
    check(cells);
  }
}

// The searches' edge sweeps answered through the listed region: every cell and direction of the
// room as the casts answer them, while bodies move unsynced, turn into triggers, leave the
// character layers, switch off, go, appear, and while the monster itself moves.
TEST(EnemyStepsSchemeEight, EdgeSweepsThroughTheListedRegionAnswerAsTheCastsDo) {
  StepLevel level;
  EnemyCharacter& goblin = level.Stepper("goblin", level.At(3, 2));
  EnemyCharacter& orc = level.Stepper("orc", level.At(2, 4));
  // A body 1.6 wide turned by 45 degrees: its bounding box is larger than the body itself, so
  // boxes that overlap do not yet mean contact.
  EnemyCharacter& troll = level.Stepper("troll", level.At(4, 6), 45.0f, 1.6f);
  EnemyAIController& ai = level.Settle(goblin);
  // One region serves all the states below. It is not rebuilt between them, so it has to notice
  // each change by itself.
  SweepRegion region;
  // The offsets and the orientations below share one index, and x grows to the SOUTH: entry 0 is
  // (-1, 0) with NORTH, entry 7 is (1, 1) with SOUTHEAST.
  constexpr int kDx[8] = {-1, 1, 0, 0, -1, -1, 1, 1}, kDy[8] = {0, 0, -1, 1, -1, 1, -1, 1};
  constexpr Orientation kWays[8] = {Orientation::NORTH,     Orientation::SOUTH,     Orientation::WEST,
                                    Orientation::EAST,      Orientation::NORTHWEST, Orientation::NORTHEAST,
                                    Orientation::SOUTHWEST, Orientation::SOUTHEAST};
  auto compareAll = [&](const std::string& state) {
    int blocked = 0, clear = 0;
    for (int x = 1; x <= 5; ++x)
      for (int y = 1; y <= 7; ++y)
        for (int i = 0; i < 8; ++i) {
          const Cell* from = level.At(x, y);
          const Cell* to = level.At(x + kDx[i], y + kDy[i]);
          if (!from || !to || !to->walkable) continue;
          const engine::Vec3 a = ai.GetSchemeEightCellPosition(from), b = ai.GetSchemeEightCellPosition(to);
          const engine::Quat facing =
              engine::Quat::Euler(0.0f, OrientationMethods::GetRotationDegree(kWays[i]), 0.0f);
          // Through the region first: a change not synced yet is its to find.
          const bool listed =
              ai.SchemeEightStepSafety().IsSchemeEightStepSegmentClear(a, b, false, facing, nullptr, nullptr, &region);
          // The same question without the region, answered by the casts alone. It has to come
          // second, since a cast may sync the moved bodies and would hide a change the region had
          // missed.
          const bool cast = ai.SchemeEightStepSafety().IsSchemeEightStepSegmentClear(a, b, false, facing, nullptr, nullptr);
          EXPECT_EQ(listed, cast) << state << ": (" << x << ", " << y << ") way " << i;
          ++(cast ? clear : blocked);
        }
    // Both answers occur in every state, so the comparison means something.
    EXPECT_GT(blocked, 0) << state;
    EXPECT_GT(clear, 0) << state;
  };
  auto body = [](EnemyCharacter& e) { return e.controller->GetActiveCharacterCollider(); };

  compareAll("as placed");
  // Off its cell by an uneven amount and without a sync, so an answer based on the cell or on the
  // old place would be wrong.
  orc.transform().SetPosition(EnemyLevel::Pos(level.At(2, 4)) + engine::Vec3{0.7f, 0.0f, 0.9f});
  compareAll("the orc moved off its cell");
  body(troll)->SetIsTrigger(true);
  compareAll("the troll's body a trigger");
  body(troll)->SetIsTrigger(false);
  body(orc)->sceneObject().SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
  compareAll("the orc's body off the character layers");
  body(orc)->sceneObject().SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
  // The pointer is kept because the getter asks for the active body, which this one no longer is
  // once it is switched off.
  engine::Collider* trollBody = body(troll);
  trollBody->SetEnabled(false);
  compareAll("the troll's body switched off");
  trollBody->SetEnabled(true);
  // Removed at once, not at the end of the frame, so the region meets a body that no longer exists
  // while it may still have it listed.
  level.rt.DestroyImmediate(body(orc));
  compareAll("the orc's body gone");
  // The post belongs to no character. It is found by its layer alone, and as a capsule it also
  // brings in a shape other than a box.
  engine::SceneObject& post = level.rt.CreateObject("post");
  post.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
  post.transform().SetPosition(EnemyLevel::Pos(level.At(4, 3)) + engine::Vec3{0.4f, 0.0f, -0.3f});
  post.AddComponent<engine::CapsuleCollider>(0.3f, 2.0f, 1, engine::Vec3{0, 1, 0});
  compareAll("a post on the character layers");
  // Now the sweeping monster itself moves and turns. Its own body must go on being left out, at
  // the new place as at the old one.
  goblin.transform().SetPosition(EnemyLevel::Pos(level.At(5, 6)));
  goblin.transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
  compareAll("the goblin moved and turned");
}

TEST(EnemyStepsSchemeEight, TheListedRegionVouchesOnlyForBoxesInsideItAndClearOfEveryBody) {
  StepLevel level;
  EnemyCharacter& goblin = level.Stepper("goblin", level.At(3, 2));
  EnemyCharacter& orc = level.Stepper("orc", level.At(2, 4));
  level.Settle(goblin);
  const int mask = CustomUtils::GetCharacterMask();
  SweepRegion region;
  // A cube given by its centre and half its edge, in doubles as the region compares them.
  auto around = [](engine::Vec3 p, double half) {
    const engine::geom::D3 c(p), h{half, half, half};
    return engine::geom::Aabb{c - h, c + h};
  };
  // Raised by 1 unit to the middle of the bodies, which stand from 0 to 2.
  const engine::Vec3 own = EnemyLevel::Pos(level.At(3, 2)) + engine::Vec3{0, 1, 0};
  const engine::Vec3 orcAt = EnemyLevel::Pos(level.At(2, 4)) + engine::Vec3{0, 1, 0};
  // Its own body never counts against it; another's does. A box beyond the area listed about the
  // first one is not vouched for while nothing changes.
  EXPECT_TRUE(region.SurelyEmpty(around(own, 0.4), mask, goblin.transform()));
  EXPECT_FALSE(region.SurelyEmpty(around(orcAt, 0.4), mask, goblin.transform()));
  EXPECT_FALSE(region.SurelyEmpty(around(own + engine::Vec3{40, 0, 0}, 0.4), mask, goblin.transform()));
  // The same place asked about for the orc: now the goblin's body is another's and counts.
  EXPECT_FALSE(region.SurelyEmpty(around(own, 0.4), mask, orc.transform()));
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // Comparisons with NaN are false, so a test written as a search for overlaps would find none.
  // The box must be refused and not taken for empty.
  EXPECT_FALSE(region.SurelyEmpty({{kNaN, 0, 0}, {1, 1, 1}}, mask, goblin.transform()));
  // A box touching the orc's body but for less than the margin still counts.
  const engine::Bounds orcBody = orc.controller->GetActiveCharacterCollider()->bounds();
  // The box starts 0.005 units beyond the orc's body along x and overlaps its range in height and
  // along z. A false answer only sends the sweep to the casts, while a wrong true would let bodies
  // meet, so close calls count as occupied.
  const engine::geom::D3 lo(orcBody.max() + engine::Vec3{0.005f, -1.0f, -0.2f});
  EXPECT_FALSE(region.SurelyEmpty({lo, lo + engine::geom::D3{0.5, 0.5, 0.5}}, mask, goblin.transform()));
  // The orc steps away (unsynced): the place it left is vouched for.
  orc.transform().SetPosition(EnemyLevel::Pos(level.At(5, 7)));
  EXPECT_TRUE(region.SurelyEmpty(around(orcAt, 0.4), mask, goblin.transform()));
}

// ---- Charge steps ----

TEST(EnemyStepsSchemeEight, AChargeLineEndsBeforeTheFirstCellItCannotPass) {
  StepLevel level;
  EnemyCharacter& charger = level.Stepper("minotaur", level.At(3, 1));
  level.Stepper("orc", level.At(3, 5));
  level.Frame();
  EnemyAIController& ai = CharacterLevel::Ai(charger);
  const engine::Quat east = engine::Quat::Euler(0, 0, 0);
  // Counts how far an eastward charge gets, one cell at a time from column 1. The step from 4 to 5
  // is refused because of the orc, so the count stops at 4; column 7 is the last open one.
  int reach = 1;
  while (reach < 7 && ai.IsSchemeEightChargeStepClear(level.At(3, reach), level.At(3, reach + 1), east)) ++reach;
  EXPECT_EQ(reach, 4);  // cells 2 to 4; the orc stands on 5
}

TEST(EnemyStepsSchemeEight, AChargeStepIsCompletedOnTheCellWhenTheBodyArrivesWithinTwoHundredths) {
  StepLevel level;
  EnemyCharacter& charger = level.Stepper("minotaur", level.At(3, 1));
  EnemyAIController& ai = level.Settle(charger);
  const engine::Quat east = engine::Quat::Euler(0, 0, 0);
  Cell* from = level.At(3, 1);
  // Three steps in a row show that a completed one leaves nothing behind that would refuse the
  // next.
  for (int cell = 2; cell <= 4; ++cell) {
    Cell* to = level.At(3, cell);
    ASSERT_TRUE(ai.BeginSchemeEightChargeStep(from, to, east)) << cell;
    EXPECT_TRUE(ai.HasSchemeEightChargeReservation());
    EXPECT_EQ(ReservedCount(), 2u);
    const engine::Vec3 aim = ai.GetSchemeEightCellPosition(to);
    // The charge movement moves a fixed share per frame and stops 0.015 short of the centre.
    int frames = 0;
    while (engine::Vec3::Distance(charger.transform().position(), aim) > 0.02f && frames < 100) {
      // From 2 units away the charger moves 0.5 per frame to 0.5, 1.0, 1.5 and 1.985. There it is
      // 0.015 from the centre, within the 0.02 that counts as arrived.
      const engine::Vec3 next = engine::Vec3::MoveTowards(charger.transform().position(), aim - engine::Vec3{0, 0, 0.015f}, 0.5f);
      ASSERT_TRUE(ai.IsSchemeEightChargeMotionClear(next));
      charger.transform().SetPosition(next);
      level.Frame();
      ++frames;
    }
    // Completing puts the charger exactly on the centre. Without that the missing 0.015 would be
    // carried into the next step.
    ASSERT_TRUE(ai.CompleteSchemeEightChargeStep()) << cell;
    EXPECT_EQ(charger.transform().position(), aim);
    EXPECT_FALSE(ai.HasSchemeEightChargeReservation());
    EXPECT_EQ(ReservedCount(), 0u);
    EXPECT_EQ(to->GetOccupiedEntity(), &charger);
    EXPECT_NE(from->GetOccupiedEntity(), &charger);
    EXPECT_TRUE(Cell::Same(charger.lastCellPosition, to));
    from = to;
  }
}

TEST(EnemyStepsSchemeEight, ADiagonalChargeStepHoldsBothFlanksAndStopsWhenOneIsEntered) {
  StepLevel level;
  auto [charger, other, ai] = level.Stand("minotaur", level.At(3, 3), "orc", level.At(1, 7));
  const engine::Quat northEast = engine::Quat::Euler(0, 315, 0);
  ASSERT_TRUE(ai.BeginSchemeEightChargeStep(level.At(3, 3), level.At(2, 4), northEast));
  EXPECT_EQ(ReservedCount(), 4u);
  // A walking step cannot start while the charge step is held.
  EXPECT_FALSE(ai.MoveSchemeEightStep(level.At(4, 3), Orientation::SOUTH));
  // A second charge step is refused as well, even for the same cells: one monster holds one step
  // at a time.
  EXPECT_FALSE(ai.BeginSchemeEightChargeStep(level.At(3, 3), level.At(2, 4), northEast));
  // NORTHEAST is negative x and positive z, so this is a short move along the held diagonal.
  const engine::Vec3 next = charger.transform().position() + engine::Vec3{-0.2f, 0, 0.2f};
  EXPECT_TRUE(ai.IsSchemeEightChargeMotionClear(next));
  // The orc enters the flank (3, 4) in mid-step. Neither the origin nor the destination is
  // touched, so only a check of the flanks can stop the charge.
  level.Occupy(other, level.At(3, 4));
  EXPECT_FALSE(ai.IsSchemeEightChargeMotionClear(next));
  charger.transform().SetPosition(next);
  EXPECT_TRUE(ai.RollbackSchemeEightChargeStep());
  EXPECT_EQ(charger.transform().position(), EnemyLevel::Pos(level.At(3, 3)));
  EXPECT_EQ(ReservedCount(), 0u);
  EXPECT_NE(level.At(2, 4)->GetOccupiedEntity(), &charger);
  EXPECT_TRUE(ai.RollbackSchemeEightChargeStep());  // nothing held: nothing to do
}

TEST(EnemyStepsSchemeEight, RollingBackADeadChargersStepFreesBothCells) {
  StepLevel level;
  EnemyCharacter& charger = level.Stepper("minotaur", level.At(3, 1));
  EnemyAIController& ai = level.Settle(charger);
  ASSERT_TRUE(ai.BeginSchemeEightChargeStep(level.At(3, 1), level.At(3, 2), engine::Quat::identity()));
  charger.isAlive = false;
  // Rolling back puts a living charger on its origin again, but a dead one must not get its cell
  // back. The call still succeeds, since nothing is left held.
  EXPECT_TRUE(ai.RollbackSchemeEightChargeStep());
  EXPECT_EQ(ReservedCount(), 0u);
  EXPECT_NE(level.At(3, 1)->GetOccupiedEntity(), &charger);
  EXPECT_NE(level.At(3, 2)->GetOccupiedEntity(), &charger);
}

// ---- Patrol ----

TEST(EnemyStepsSchemeEight, APatrolGoesOnAheadMostlyAndTurnsBackOnlyWhenNothingElseIsOpen) {
  // Facing EAST in a corridor cell: EAST, NORTH and SOUTH open (and WEST behind).
  constexpr const char* kCross =
      "#####\n"
      "##.##\n"
      "#...#\n"
      "##.##\n"
      "#####\n"
      "#...#\n"
      "#####\n";
  {
    StepLevel level(kCross, 5, 1);
    EnemyCharacter& monster = level.Stepper("goblin", level.At(2, 2));
    EnemyAIController& ai = level.Settle(monster);
    int east = 0, north = 0, south = 0, west = 0;
    // Of the 300 choices about 210 should go ahead and 45 to each side. The tolerances are about
    // three standard deviations wide: sqrt(0.7 * 0.3 / 300) is 0.026 against the 0.08 allowed.
    for (int i = 0; i < 300; ++i) {
      // Without an old destination and route the patrol has to choose afresh in each round.
      ai.destination = nullptr;
      ai.path.clear();
      ASSERT_TRUE(ai.PatrolSchemeEight());
      Cell* to = ai.reservedDestination;
      ASSERT_NE(to, nullptr);
      east += Cell::Same(to, level.At(2, 3));
      west += Cell::Same(to, level.At(2, 1));
      north += Cell::Same(to, level.At(1, 2));
      south += Cell::Same(to, level.At(3, 2));
      // Undo the step at once, facing EAST again.
      ai.SetEnabled(false);
      ai.SetEnabled(true);
      monster.SetIdle();
      ASSERT_EQ(monster.orientation, Orientation::EAST);
    }
    EXPECT_EQ(west, 0);
    EXPECT_NEAR(east / 300.0, 0.7, 0.08);
    EXPECT_NEAR(north / 300.0, 0.15, 0.06);
    EXPECT_NEAR(south / 300.0, 0.15, 0.06);
  }
  // Only the cell behind, or only the one ahead, open.
  for (bool aheadOpen : {false, true}) {
    // Two blockers close the sides in both cases, and the third stands behind or ahead. The cell
    // behind is taken when it is the only one left, so a monster in a dead end still gets out.
    StepLevel level(kCross, 5, 1);
    EnemyCharacter& monster = level.Stepper("goblin", level.At(2, 2));
    level.Stepper("n", level.At(1, 2));
    level.Stepper("s", level.At(3, 2));
    level.Stepper("x", aheadOpen ? level.At(2, 1) : level.At(2, 3));
    level.Frame();
    EnemyAIController& ai = CharacterLevel::Ai(monster);
    ASSERT_TRUE(ai.PatrolSchemeEight());
    EXPECT_TRUE(Cell::Same(ai.reservedDestination, aheadOpen ? level.At(2, 3) : level.At(2, 1)));
    level.Finish(monster);
  }
}

TEST(EnemyStepsSchemeEight, APatrolStaysWithinItsDistanceOfTheSpawnCellAndReturnsToIt) {
  StepLevel level;
  EnemyCharacter& monster = level.Deciding("goblin", level.At(3, 4));
  const Cell* spawn = monster.spawnPosition;
  ASSERT_NE(spawn, nullptr);
  bool strayed = false;
  std::set<std::int64_t> visited;
  for (int frame = 0; frame < 30 * 32; ++frame) {
    level.Frame();
    if (Cell* at = monster.GetCellPosition()) {
      visited.insert(EnemyAIController::SchemeEightCellKey(*at));
      // The limit of 4 units, two cells, holds along each axis on its own. The allowed area is a
      // square around the spawn cell, and its corners are further away than 4 units.
      strayed |= std::fabs(at->GetPosX() - spawn->GetPosX()) > 4.0f || std::fabs(at->GetPosZ() - spawn->GetPosZ()) > 4.0f;
    }
  }
  EXPECT_FALSE(strayed);
  // More than five different cells show that the goblin did patrol; one standing still would also
  // stay within the limit.
  EXPECT_GT(visited.size(), 5u);
  EXPECT_TRUE(visited.contains(EnemyAIController::SchemeEightCellKey(*spawn)));
}

}  // namespace
}  // namespace game::test

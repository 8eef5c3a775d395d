// Teleports and interrupted steps: a free destination, walls and foreign occupants, a standing
// enemy moved aside or (with nowhere to go) killed, and never a key lost on the way.
#include <gtest/gtest.h>

#include <optional>

#include "characters/CustomStateMachine.h"
#include "characters/tests/CharacterTestLevel.h"
#include "items/PlayerEquipment.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "ui/screens/GuiManager.h"

namespace game::test {
namespace {

using engine::Quat;
using engine::Vec3;

// Teleports on a small grid level are driven through CustomController and judged by their effects:
// position, cell occupancy, state flags, log lines, sounds and the callback. The fixture loads a
// level from a text picture, Hero adds a wired player, and Outcome records what the callback
// heard. A teleport to a free cell ends inside the call, while one onto a standing enemy waits a
// frame, so those tests step the runtime before they check the arrival. Load destroys the level
// with its characters, so pointers into it must be taken again afterwards.
constexpr float kDt = 1.0f / 32.0f;

// 'o' at (3, 3) is held by a level object.
constexpr const char* kRoom =
    "#######\n"
    "#.....#\n"
    "#.....#\n"
    "#..o..#\n"
    "#.....#\n"
    "#######\n";

// The enemy's cell E at (0, 2) is a dead end: nothing around it or beyond it is free.
constexpr const char* kPocket =
    "H#E#\n"
    ".###\n";

// The first index is the picture's row and runs along x, the second is the column and runs along
// z. Cells lie two units apart, so Pos(4, 5) is (8, 0, 10).
Vec3 Pos(int x, int y) { return {2.0f * x, 0.0f, 2.0f * y}; }

// The callback captures this object's address, so an Outcome must stay alive and in place until
// its teleport has ended.
struct Outcome {
  // Empty until the callback runs, which tells a teleport that is still waiting from one that
  // failed.
  std::optional<bool> arrived;
  // Reveals a callback that runs twice, which the last value alone would hide.
  int calls = 0;
  CustomController::TeleportCallback Callback() {
    return [this](bool ok) {
      arrived = ok;
      ++calls;
    };
  }
};

class Teleports : public testing::Test {
 public:
  std::unique_ptr<CharacterLevel> level;
  void Load(const char* picture) {
    level.reset();  // one runtime at a time
    // Without the reset above, this assignment would build the new level while the old one still
    // existed, because the right side is evaluated first.
    level = std::make_unique<CharacterLevel>(picture);
    level->rt.Step(kDt);
  }
  void SetUp() override { Load(kRoom); }

  Cell* At(int x, int y) { return level->grid->CellAt(x, y); }

  // Wires the hero by hand: character and controller point at each other, the equipment is there
  // to receive a key, and the registry learns who the player is.
  PlayerCharacter& Hero(Vec3 at) {
    PlayerCharacter& hero = level->AddHero(at);
    auto& pc = hero.sceneObject().AddComponent<PlayerController>();
    pc.character = &hero;
    hero.controller = &pc;
    hero.equipment = &hero.sceneObject().AddComponent<PlayerEquipment>();
    level->registry->SetPlayer(&hero.sceneObject());
    return hero;
  }
  // Dereferences without a null check, so the character must already have its controller.
  static CustomController& Ctl(CustomCharacter& c) { return *c.controller.Get(); }
};

TEST_F(Teleports, AFreeCellIsReachedWithoutWaitingAFrame) {
  PlayerCharacter& hero = Hero(Pos(1, 1));
  Outcome out;
  engine::LogCapture log;
  // The target lies 0.3 and 0.2 units off the cell's centre and the hero still ends exactly on the
  // centre. A yaw of 90 degrees faces +x, down the picture's rows, which is SOUTH.
  ASSERT_TRUE(Ctl(hero).Teleport(Pos(4, 5) + Vec3(0.3f, 0, -0.2f), Quat::Euler(0, 90, 0), "TELEPORT", out.Callback()));
  EXPECT_EQ(out.arrived, true);
  EXPECT_EQ(hero.transform().position(), Pos(4, 5));
  EXPECT_EQ(hero.orientation, Orientation::SOUTH);
  EXPECT_EQ(At(4, 5)->GetOccupiedEntity(), &hero);
  EXPECT_EQ(At(1, 1)->GetOccupiedEntity(), nullptr);
  EXPECT_FALSE(hero.movementStarted);
  EXPECT_FALSE(hero.teleportInProgress);
  EXPECT_TRUE(hero.idle);
  EXPECT_EQ(Ctl(hero).playedSounds(), (std::vector<std::string>{"TELEPORT"}));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "START TELEPORT TO : "));
}

TEST_F(Teleports, OffTheGridOrOntoAWallFails) {
  PlayerCharacter& hero = Hero(Pos(1, 1));
  // The first target is outside the picture and the second is a wall. The third has the x and z of
  // the free cell (2, 3), so its height of 3 is what rules it out.
  for (Vec3 target : {Vec3{40, 0, 40}, Pos(0, 3), Vec3{4, 3, 6}}) {
    SCOPED_TRACE(engine::ToString(target));
    Outcome out;
    engine::LogCapture log;
    // The return value says that the teleport was started; whether it arrived is told by the
    // callback alone.
    ASSERT_TRUE(Ctl(hero).Teleport(target, Quat::identity(), "", out.Callback()));
    EXPECT_EQ(out.arrived, false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Target cell is not walkable"));
    EXPECT_EQ(hero.transform().position(), Pos(1, 1));
    EXPECT_FALSE(hero.movementStarted);
    EXPECT_TRUE(hero.idle);
  }
}

TEST_F(Teleports, ALevelObjectOnTheCellCancels) {
  PlayerCharacter& hero = Hero(Pos(1, 1));
  Outcome out;
  engine::LogCapture log;
  Ctl(hero).Teleport(Pos(3, 3), Quat::identity(), "", out.Callback());
  EXPECT_EQ(out.arrived, false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Target cell is occupied, cancelling teleport"));
  EXPECT_EQ(At(3, 3)->GetOccupiedEntity(), &level->blocker);
}

TEST_F(Teleports, AStandingEnemyIsMovedAsideAndTheCellHeldForTheArrival) {
  PlayerCharacter& hero = Hero(Pos(1, 1));
  EnemyCharacter& enemy = level->AddEnemy("guard", Pos(2, 4));
  // A path of two cells gives the later check for an empty path something to prove: the move must
  // drop a route planned from the old cell.
  CharacterLevel::Ai(enemy).path = {At(2, 5), At(3, 5)};
  EnemyCharacter& neighbour = level->AddEnemy("neighbour", Pos(2, 3));  // faces EAST onto (2, 4)
  Outcome out;
  engine::LogCapture log;
  ASSERT_TRUE(Ctl(hero).Teleport(Pos(2, 4), Quat::identity(), "", out.Callback()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Target cell is occupied by enemy, teleporting enemy to available cell"));
  // The nearest free cell lies north of the guard.
  EXPECT_EQ(enemy.transform().position(), Pos(1, 4));
  EXPECT_EQ(At(1, 4)->GetOccupiedEntity(), &enemy);
  EXPECT_TRUE(CharacterLevel::Ai(enemy).path.empty());
  // During the frame the destination belongs to the hero: nobody else steps in.
  EXPECT_FALSE(out.arrived.has_value());
  EXPECT_EQ(At(2, 4)->GetOccupiedEntity(), &hero);
  // The guard has already left the cell in front of the neighbour, so it is the hero's claim that
  // blocks this step.
  EXPECT_FALSE(Ctl(neighbour).CanMoveForward());
  level->rt.Step(kDt);
  EXPECT_EQ(out.arrived, true);
  EXPECT_EQ(hero.transform().position(), Pos(2, 4));
  EXPECT_EQ(At(2, 4)->GetOccupiedEntity(), &hero);
  // The hero's old cell must be released on arrival, or it would stay blocked with nobody on it.
  EXPECT_EQ(At(1, 1)->GetOccupiedEntity(), nullptr);
  EXPECT_TRUE(enemy.isAlive);
}

class PocketTeleports : public Teleports {
 public:
  void SetUp() override { Load(kPocket); }
  // A hero at H and a key carrier standing on E with nowhere to go.
  PlayerCharacter* hero = nullptr;
  EnemyCharacter* carrier = nullptr;
  // Both pointers belong to the level loaded last, so this has to run again after every Load.
  void Place() {
    hero = &Hero(Pos(0, 0));
    carrier = &level->AddEnemy("carrier", Pos(0, 2));
    carrier->dropKeyType = CustomItemType::KEY_GOLD;
  }
};

TEST_F(PocketTeleports, AStandingEnemyWithNowhereToGoIsKilledOnArrivalAndDropsItsKey) {
  Place();
  Outcome out;
  engine::LogCapture log;
  ASSERT_TRUE(Ctl(*hero).Teleport(Pos(0, 2), Quat::identity(), "", out.Callback()));
  // Nothing has happened to the carrier before the arrival.
  EXPECT_TRUE(carrier->isAlive);
  EXPECT_FALSE(out.arrived.has_value());
  level->rt.Step(kDt);
  EXPECT_EQ(out.arrived, true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Target cell is occupied by enemy, killing enemy, no available cell"));
  EXPECT_FALSE(carrier->isAlive);
  EXPECT_TRUE(carrier->deathStarted);
  // The key goes straight into the hero's equipment, so it cannot be left in a dead end that the
  // hero now fills.
  EXPECT_TRUE(hero->equipment->HasItemType(CustomItemType::KEY_GOLD));
  EXPECT_EQ(hero->transform().position(), Pos(0, 2));
  EXPECT_EQ(At(0, 2)->GetOccupiedEntity(), hero);
  EXPECT_EQ(Ctl(*hero).playedSounds(), (std::vector<std::string>{"FINISH_HIT"}));
}

// The conditions are checked again after the waiting frame, before the enemy is killed. Each case
// spoils one of them between the call and the step.
TEST_F(PocketTeleports, ATeleportThatFailsAfterTheWaitKillsNobody) {
  struct Case {
    const char* name;
    // A lambda without captures converts to this plain pointer. It receives the fixture because
    // the level and its characters are replaced for each case.
    void (*during)(PocketTeleports&);
  };
  const Case cases[] = {
      {"traveller died", [](PocketTeleports& t) { t.hero->isAlive = false; }},
      {"cell closed", [](PocketTeleports& t) { t.At(0, 2)->walkable = false; }},
      {"carrier took up an attack", [](PocketTeleports& t) { t.carrier->attackStarted = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(kPocket);
    Place();
    Outcome out;
    // The start succeeds in all cases, since the disturbance comes only afterwards.
    ASSERT_TRUE(Ctl(*hero).Teleport(Pos(0, 2), Quat::identity(), "", out.Callback()));
    c.during(*this);
    level->rt.Step(kDt);
    EXPECT_EQ(out.arrived, false);
    EXPECT_EQ(out.calls, 1);
    EXPECT_TRUE(carrier->isAlive);
    // The key must still be with the carrier and not with the hero; either half failing would mean
    // a lost or a doubled key.
    EXPECT_EQ(carrier->dropKeyType, CustomItemType::KEY_GOLD);
    EXPECT_FALSE(hero->equipment->HasItemType(CustomItemType::KEY_GOLD));
    EXPECT_EQ(At(0, 2)->GetOccupiedEntity(), carrier);
    EXPECT_EQ(hero->transform().position(), Pos(0, 0));
    // The target cell has to fall back to the hero's own cell, otherwise the hero would still be
    // heading for a cell it never reached.
    EXPECT_EQ(hero->targetCellPosition, At(0, 0));
    EXPECT_FALSE(hero->teleportInProgress);
  }
}

TEST_F(Teleports, AnEnemyInTheMiddleOfAGridStepIsNeitherMovedNorKilled) {
  PlayerCharacter& hero = Hero(Pos(1, 1));
  EnemyCharacter& walker = level->AddEnemy("walker", Pos(2, 3));
  // The enemies' own steps run outside the interruptible tag.
  platform::Scheduler::RunBound(Ctl(walker).WalkForwardCourutine(2.0f, 0.5f), walker.sceneObject());
  level->rt.Step(kDt);
  // Guards the setup: if the walker were not in mid-step, the test would be about a standing enemy
  // instead.
  ASSERT_TRUE(walker.movementStarted);
  Outcome out;
  engine::LogCapture log;
  Ctl(hero).Teleport(Pos(2, 4), Quat::identity(), "", out.Callback());
  EXPECT_EQ(out.arrived, false);
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);  // only the start line
  EXPECT_TRUE(walker.isAlive);
  // A walker claims the cell it is stepping into before it gets there, so the destination counts
  // as taken although the walker started on (2, 3).
  EXPECT_EQ(At(2, 4)->GetOccupiedEntity(), &walker);
}

// A hero that is turning or stepping cannot start a teleport. The call returns false and the
// callback hears false at once, without a frame in between.
TEST_F(Teleports, RefusedStartsTellTheCallbackFalse) {
  PlayerCharacter& hero = Hero(Pos(1, 1));
  Outcome out;
  hero.turning = true;
  EXPECT_FALSE(Ctl(hero).Teleport(Pos(4, 4), Quat::identity(), "", out.Callback()));
  EXPECT_EQ(out.arrived, false);
  hero.turning = false;
  ASSERT_TRUE(Ctl(hero).MoveForward());
  Outcome duringStep;
  EXPECT_FALSE(Ctl(hero).Teleport(Pos(4, 4), Quat::identity(), "", duringStep.Callback()));
  EXPECT_EQ(duringStep.arrived, false);
  // No transform: false, and the callback hears nothing.
  Outcome none;
  // The cast selects the overload that takes a transform, which a bare nullptr does not name
  // clearly.
  EXPECT_FALSE(Ctl(hero).Teleport(static_cast<engine::Transform*>(nullptr), "", none.Callback()));
  EXPECT_EQ(none.calls, 0);
}

TEST_F(Teleports, TheHeroLeavesCombatOnlyAfterASuccessfulTeleportThatAsksForIt) {
  PlayerCharacter& hero = Hero(Pos(1, 1));
  hero.SetInCombat(true);
  hero.resetCombatAfterTeleport = true;
  Ctl(hero).Teleport(Pos(0, 3), Quat::identity(), "");  // a wall: fails
  EXPECT_TRUE(hero.inCombat);
  // The request is used up by the failed attempt too, so it cannot end combat after some later
  // teleport. That is why it is set again below.
  EXPECT_FALSE(hero.resetCombatAfterTeleport);
  hero.resetCombatAfterTeleport = true;
  Ctl(hero).Teleport(Pos(4, 4), Quat::identity(), "");
  EXPECT_FALSE(hero.inCombat);
  EXPECT_FALSE(hero.resetCombatAfterTeleport);
}

// A wound marks the running animation so its end does not set idle; the teleport that cut it
// short clears the mark, or the character's next action would never end in idle.
TEST_F(Teleports, EndingATeleportClearsTheSkipOfTheCurrentAnimation) {
  PlayerCharacter& hero = Hero(Pos(1, 1));
  // Two states are needed because entering the second one is what ends the first.
  CustomStateIdleOnExitBehavior wounded, next;
  wounded.character = next.character = &hero;
  for (Vec3 target : {Pos(0, 3), Pos(4, 4)}) {  // a wall, then a free cell
    SCOPED_TRACE(engine::ToString(target));
    hero.state->AnimationStateEntered(&wounded);
    wounded.skipIdleSetOnExit = true;
    Outcome out;
    ASSERT_TRUE(Ctl(hero).Teleport(target, Quat::identity(), "", out.Callback()));
    // Covers a teleport that ends in the call as well as one that needs a frame.
    level->rt.Step(kDt);
    ASSERT_TRUE(out.arrived.has_value());
    EXPECT_FALSE(wounded.skipIdleSetOnExit);
    // Idle is cleared so that the final check can pass only if leaving the wounded state sets it
    // again. With the skip still set, it would stay false.
    hero.SetIdle(false);
    hero.state->AnimationStateEntered(&next);  // the action animation ends
    EXPECT_TRUE(hero.idle);
  }
}

TEST_F(Teleports, TheHerosTeleportHidesTheHudMessage) {
  auto& gui = level->rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  auto& panel = gui.sceneObject().AddComponent<InfoPanelScript>();
  gui.infoPanel = &panel;
  auto show = [&] {
    panel.ShowMessage("Keep going", InfoPanelScript::InfoPanelMessageDuration::LONG,
                      InfoPanelScript::InfoPanelMessagePriority::NORMAL, false);
  };
  show();
  EnemyCharacter& enemy = level->AddEnemy("runner", Pos(4, 1));
  level->rt.Step(kDt);
  Ctl(enemy).Teleport(Pos(4, 4), Quat::identity(), "");
  level->rt.Step(kDt);
  // Stops here if the enemy did not arrive, since the message check below would then prove
  // nothing.
  ASSERT_EQ(enemy.transform().position(), Pos(4, 4));
  EXPECT_TRUE(panel.IsDisplayingMessage("Keep going"));  // an enemy's teleport leaves the HUD alone

  PlayerCharacter& hero = Hero(Pos(1, 1));
  Ctl(hero).Teleport(Pos(0, 3), Quat::identity(), "");  // hidden even when it fails
  EXPECT_FALSE(panel.IsDisplayingMessage());
  show();
  Ctl(hero).Teleport(Pos(2, 5), Quat::identity(), "");
  level->rt.Step(kDt);
  EXPECT_FALSE(panel.IsDisplayingMessage());
  // The teleport must not leave a queued message that would appear once the hero has arrived.
  EXPECT_FALSE(panel.HasNextMessage());
  EXPECT_EQ(hero.transform().position(), Pos(2, 5));
}

TEST_F(Teleports, TheLadderTransitionLocksStepsAndTurns) {
  PlayerCharacter& hero = Hero(Pos(2, 2));
  auto& pc = *hero.Controller();
  pc.ladderTeleportTransitionActive = true;
  EXPECT_FALSE(pc.CanMoveForward());
  EXPECT_FALSE(pc.MoveBackward());
  EXPECT_FALSE(pc.StrafeLeft());
  EXPECT_FALSE(pc.TurnRight());
  EXPECT_FALSE(hero.movementStarted);
  pc.ladderTeleportTransitionActive = false;
  // The same step is allowed once the flag is cleared, so the refusals above came from the flag
  // and not from the surroundings.
  EXPECT_TRUE(pc.CanMoveForward());
  pc.controls = &hero.sceneObject().AddComponent<PlayerControls>();
  pc.controls->AddNewTurnRightQueued();  // the hero turns from its turn queue
  EXPECT_TRUE(pc.TurnRight());
}

// An interrupted step must end on a cell centre with exactly one cell held. The origin is
// preferred and the target is used only when somebody else holds the origin.
TEST_F(Teleports, AnInterruptedStepStopsOnTheOriginOrElseOnTheTarget) {
  PlayerCharacter& hero = Hero(Pos(2, 2));
  CustomController& ctl = Ctl(hero);
  ASSERT_TRUE(ctl.MoveForward());
  level->rt.StepFrames(5, kDt);
  EXPECT_TRUE(ctl.InterruptMovementForTeleport());
  EXPECT_EQ(hero.transform().position(), Pos(2, 2));
  EXPECT_EQ(At(2, 2)->GetOccupiedEntity(), &hero);
  // The claim on the step's target has to be given up, or the cell would stay blocked.
  EXPECT_EQ(At(2, 3)->GetOccupiedEntity(), nullptr);
  EXPECT_FALSE(hero.movementStarted);
  EXPECT_FALSE(ctl.interruptibleMovementActive);
  // Twenty more frames would show a surviving routine dragging the hero off the origin again.
  level->rt.StepFrames(20, kDt);  // the step routine is gone
  EXPECT_EQ(hero.transform().position(), Pos(2, 2));

  // The origin taken by another meanwhile: the hero stops on the target.
  hero.idle = true;
  ASSERT_TRUE(ctl.MoveForward());
  level->rt.StepFrames(3, kDt);
  // The new enemy takes over the origin while the hero is still between the two cells.
  EnemyCharacter& taker = level->AddEnemy("taker", Pos(2, 2));
  EXPECT_EQ(At(2, 2)->GetOccupiedEntity(), &taker);
  EXPECT_TRUE(ctl.InterruptMovementForTeleport());
  EXPECT_EQ(hero.transform().position(), Pos(2, 3));
  EXPECT_EQ(At(2, 3)->GetOccupiedEntity(), &hero);
  // Falling back to the target must not overwrite the new occupant of the origin.
  EXPECT_EQ(At(2, 2)->GetOccupiedEntity(), &taker);
  // Not stepping: nothing to interrupt.
  EXPECT_FALSE(ctl.InterruptMovementForTeleport());
}

}  // namespace
}  // namespace game::test

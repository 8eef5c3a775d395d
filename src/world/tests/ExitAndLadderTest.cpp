// The level's exit opens on the frame after it is asked to and lets the hero leave once; the
// ladder fades out, moves the hero and fades back in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/ScreenFade.h"
#include "ui/screens/GuiManager.h"
#include "world/CustomTrigger.h"
#include "world/LevelInteractables.h"
#include "world/tests/WorldTestLevel.h"

namespace {

using engine::Vec3;
using game::Cell;
using game::CellType;

constexpr float kDelta = 0.02f;
// The cast drops the fraction of a frame, so the three extra frames cover what it cuts off and
// leave some to spare for the end of the opening to be noticed.
constexpr int kSwingFrames = static_cast<int>(game::test::kOpenSeconds / kDelta) + 3;

// Lives outside the fixtures because the trigger component has no link to the test. It outlasts a
// single test, so both SetUp methods set it back to zero.
int g_finished = 0;

class CountFinished : public game::CustomTrigger {
 public:
  CountFinished() { completeTrigger = true; }
  bool TriggerAction() override {
    ++g_finished;
    return true;
  }
};

class Exits : public testing::Test {
 protected:
  // Runs before each exit test. The session objects are created before the game manager, and play
  // is unpaused last, once the manager exists.
  void SetUp() override {
    g_finished = 0;
    level.rt.CreateObject("GameData").AddComponent<game::GameData>();
    level.rt.CreateObject("CustomSceneManager").AddComponent<game::CustomSceneManager>();
    game = &level.rt.CreateObject("GameManager").AddComponent<game::GameManager>();
    game->UnpauseGame();  // the gameplay scene starts paused until the level builder starts play
  }
  Cell* CellAt(Vec3 p) { return level.grid->GetCellAtPosition(p); }
  game::test::WorldLevel level;
  game::GameManager* game = nullptr;
};

// Hero and exit share a cell, so nobody has to move for the level to complete. The checks follow
// three stages: Activate only records the request, the next step turns it into a running
// interaction, and completion comes after the swing.
TEST_F(Exits, TheExitOpensOnTheNextFrameAndAHeroWaitingOnItLeavesOnce) {
  game::PlayerCharacter& hero = level.AddHero({4, 0, 10});
  auto& exit = level.Place<game::ExitDoorInteractable>("exit", {4, 0, 10});
  exit.Init();
  Cell* cell = CellAt({4, 0, 10});
  ASSERT_EQ(cell->cellType, CellType::EXIT_DOOR);
  exit.Activate();
  EXPECT_TRUE(exit.shouldOpen);
  EXPECT_FALSE(exit.interactionInProgress);
  level.rt.Step(kDelta);
  EXPECT_FALSE(exit.shouldOpen);
  EXPECT_TRUE(exit.interactionInProgress);
  // Standing on the exit is not enough while it is still opening.
  EXPECT_FALSE(game->completeLevelCalled);
  hero.GetCellPosition();
  level.rt.StepFrames(kSwingFrames, kDelta);
  EXPECT_TRUE(exit.activated);
  EXPECT_TRUE(game->completeLevelCalled);
  // Once open, further requests change nothing.
  exit.Activate();
  level.rt.Step(kDelta);
  EXPECT_FALSE(exit.interactionInProgress);
}

// The hero stands at z 8 and the exit at z 10, which is the neighbouring cell. The exit is already
// open, so the distance alone has to stop the level from completing.
TEST_F(Exits, AnOpenExitIsUsedOnlyFromItsCell) {
  game::PlayerCharacter& hero = level.AddHero({4, 0, 8});
  auto& exit = level.Place<game::ExitDoorInteractable>("exit", {4, 0, 10});
  // Must be set before Init, which turns it into the activated state and leaves the cell free.
  exit.startsActivated = true;
  exit.Init();
  EXPECT_TRUE(exit.activated);
  EXPECT_FALSE(game::DataModel::IsCellOccupied(CellAt({4, 0, 10})));  // open from the start
  hero.GetCellPosition();
  exit.Interact();  // beside it
  EXPECT_FALSE(game->completeLevelCalled);
}

class Ladders : public testing::Test {
 protected:
  void SetUp() override { g_finished = 0; }
  game::PlayerCharacter& Hero() {
    game::PlayerCharacter& hero = level.AddHero({2, 0, 4}, 0.0f, game::ControlScheme::BUTTONS_STRAFING_BOTTOM);
    level.rt.Step(kDelta);  // the controller starts
    return hero;
  }
  // Builds a ladder without an animator, since its use is timed by the screen fade. Destination
  // and trigger list are filled in before Init. Without a destination the error is logged before
  // this returns, so a test that wants to see it must start its log capture first.
  game::LadderInteractable& Ladder(bool withDestination) {
    auto& ladder = level.Place<game::LadderInteractable>("ladder", {2, 0, 2}, false);
    if (withDestination) {
      engine::SceneObject& top = level.rt.CreateObject("top");
      top.transform().SetPosition({8, 0, 20});
      ladder.destinationTransform = &top.transform();
    }
    ladder.activationFinishedTriggers = {&level.rt.CreateObject("finished").AddComponent<CountFinished>()};
    ladder.Init();
    return ladder;
  }
  // Frames until the fade's alpha reaches `alpha` (within a hundredth), at most `limit`.
  int FramesUntilAlpha(float alpha, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      level.rt.Step(kDelta);
      // The count starts at 1, so the result times kDelta is the time that has passed. A fade that
      // does not arrive within the limit gives -1; the default of 200 frames is 4 seconds.
      if (std::fabs(game::ScreenFade::CurrentAlpha() - alpha) < 0.01f) return i;
    }
    return -1;
  }
  game::test::WorldLevel level;
};

TEST_F(Ladders, FadeOutMoveTheHeroAndFadeIn) {
  game::PlayerCharacter& hero = Hero();
  game::LadderInteractable& ladder = Ladder(true);
  game::PlayerController* controller = hero.Controller();
  ladder.Interact();
  EXPECT_TRUE(ladder.interactionInProgress);
  EXPECT_TRUE(controller->ladderTeleportTransitionActive);
  ladder.Interact();  // a second use meanwhile is ignored
  const int out = FramesUntilAlpha(1.0f);
  // The tolerance is two and a half frames, 0.05 s, because the fade can only be observed at whole
  // steps.
  EXPECT_NEAR(out * kDelta, game::LadderInteractable::FADE_OUT_SECONDS, 2.5f * kDelta);
  // Forty frames are 0.8 s, enough for the move and the whole fade back in.
  level.rt.StepFrames(40, kDelta);
  EXPECT_EQ(hero.transform().position(), (Vec3{8, 0, 20}));
  EXPECT_FALSE(ladder.interactionInProgress);
  EXPECT_FALSE(controller->ladderTeleportTransitionActive);
  // A single count also proves that the second Interact did not queue another run.
  EXPECT_EQ(g_finished, 1);
  EXPECT_NEAR(game::ScreenFade::CurrentAlpha(), 0.0f, 0.01f);
}

TEST_F(Ladders, WithoutADestinationTheScreenFadesBackAndNothingCountsAsFinished) {
  game::PlayerCharacter& hero = Hero();
  engine::LogCapture log;
  game::LadderInteractable& ladder = Ladder(false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LadderInteractable has null target destination"));
  ladder.Interact();
  // Rejects the -1 of a fade that never got dark. The next count starts from this dark frame, so
  // it measures the fade in alone.
  ASSERT_GT(FramesUntilAlpha(1.0f), 0);
  const int back = FramesUntilAlpha(0.0f);
  EXPECT_NEAR(back * kDelta, game::LadderInteractable::FADE_IN_SECONDS, 2.5f * kDelta);
  EXPECT_EQ(hero.transform().position(), (Vec3{2, 0, 4}));
  EXPECT_FALSE(ladder.interactionInProgress);
  EXPECT_FALSE(hero.Controller()->ladderTeleportTransitionActive);
  EXPECT_EQ(g_finished, 0);
}

// The ladder has a valid destination here, so a refusal can only come from the hero's state.
// Combat is cleared before turning is set, so each condition is tested on its own.
TEST_F(Ladders, InAFightTheLadderOnlySaysSo) {
  game::PlayerCharacter& hero = Hero();
  game::LadderInteractable& ladder = Ladder(true);
  hero.inCombat = true;
  ladder.Interact();
  EXPECT_FALSE(ladder.interactionInProgress);
  hero.inCombat = false;
  hero.turning = true;  // while turning: nothing
  ladder.Interact();
  EXPECT_FALSE(ladder.interactionInProgress);
  EXPECT_FALSE(hero.Controller()->ladderTeleportTransitionActive);
}

}  // namespace

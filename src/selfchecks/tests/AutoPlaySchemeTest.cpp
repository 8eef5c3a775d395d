// The floor played by itself drives the scheme the game runs, through the virtual input source
// only: under scheme eight the movement stick walks the hero freely and no grid step or turn is
// tapped; under a grid scheme the driver taps steps and turns and never touches the stick.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/CustomSceneManager.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "types/CustomScene.h"
#include "ui/framework/ControlSettingsService.h"

namespace {

using game::AutoTestVirtualActions;
using game::ControlScheme;
using game::PlayerControls;

constexpr float kFrame = 1.0f / 144.0f;

bool OffTheGrid(float v) { return std::fabs(v / 2.0f - std::round(v / 2.0f)) > 0.05f; }

TEST(AutoPlayScheme, TheDriverPlaysTheSchemeTheGameRuns) {
  const std::set<std::string> gridMoves{PlayerControls::ACTION_MOVE_FORWARD, PlayerControls::ACTION_MOVE_BACKWARD,
                                        PlayerControls::ACTION_STRAFE_LEFT,  PlayerControls::ACTION_STRAFE_RIGHT,
                                        PlayerControls::ACTION_TURN_LEFT,    PlayerControls::ACTION_TURN_RIGHT};
  const struct {
    ControlScheme chosen;
    bool schemeEight;
  } cases[] = {{ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, true}, {ControlScheme::BUTTONS_STRAFING_BOTTOM, false}};
  // Each case boots its own runtime, so the scheme and hero of one are not carried into the next
  // through it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.schemeEight ? "scheme eight" : "scheme 2");
    // Declared before the runtime, which is given its path, so it outlives the runtime.
    engine::testing::ScratchFolder scratch;
    engine::RuntimeOptions options;
    options.persistentDataPath = scratch.path();
    engine::Runtime rt(std::move(options));
    game::BootGame(rt);
    rt.StepFrames(3, kFrame);
    // Committed before the scene loads, so that the hero's controls come up under it.
    game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(c.chosen));
    ASSERT_EQ(game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::WARDEN, false),
              std::nullopt);
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    auto loaded = [] { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; };
    // Loading runs over several frames; the bound makes a level that never loads fail the
    // assertion below instead of hanging.
    for (int i = 0; i < 1000 && !loaded(); ++i) rt.Step(kFrame);
    ASSERT_TRUE(loaded());
    game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
    ASSERT_TRUE(hero && hero->Controller() && hero->Controller()->controls);
    // Without this the expectations at the end could be judged against the wrong scheme.
    ASSERT_EQ(hero->Controller()->controls->IsSchemeEight(), c.schemeEight);
    const engine::Vec3 start = hero->transform().position();

    game::AutoPlayDriver driver;
    driver.Begin();
    std::set<std::string> tapped;
    float stick = 0.0f;
    bool offTheGrid = false;
    // About 10.4 seconds of game time.
    for (int frame = 0; frame < 1500; ++frame) {
      driver.Tick();
      if (!driver.lastAction().empty()) tapped.insert(driver.lastAction());
      // The peak of both axes over the whole run, read after the driver's tick has set them and
      // before the step plays the frame.
      stick = std::max({stick, std::fabs(AutoTestVirtualActions::GetAxis(PlayerControls::ACTION_MOVE_HORIZONTAL)),
                        std::fabs(AutoTestVirtualActions::GetAxis(PlayerControls::ACTION_MOVE_VERTICAL))});
      rt.Step(kFrame);
      const engine::Vec3 at = hero->transform().position();
      // A grid step glides between centres too (while it runs); free movement is off them between.
      if (!hero->movementStarted && !hero->turning) offTheGrid = offTheGrid || OffTheGrid(at.x) || OffTheGrid(at.z);
    }
    const engine::Vec3 end = hero->transform().position();
    // Two cells in a straight line from the start, so a walk that came back would not count.
    EXPECT_GT((end - start).Magnitude(), 4.0f) << "the hero did not walk";
    EXPECT_GT(driver.tally().cellsWalked, 1);
    bool steppedOnTheGrid = false;
    for (const std::string& action : tapped) steppedOnTheGrid = steppedOnTheGrid || gridMoves.count(action) > 0;
    if (c.schemeEight) {
      EXPECT_GT(stick, 0.5f) << "the stick was not held";
      EXPECT_FALSE(steppedOnTheGrid) << "a grid step or turn was tapped";
      EXPECT_TRUE(offTheGrid) << "the hero only ever stood on cell centres";
    } else {
      // An exact comparison holds here: the peak starts at zero and only grows, so one frame of
      // deflection on either axis fails it.
      EXPECT_EQ(stick, 0.0f);
      EXPECT_TRUE(steppedOnTheGrid);
      EXPECT_FALSE(offTheGrid);
    }
    driver.End();
    // Ending the driver must switch the virtual source off, so the next case starts without it.
    EXPECT_FALSE(AutoTestVirtualActions::IsEnabled());
  }
}

}  // namespace

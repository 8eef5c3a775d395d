// Under a grid scheme, an armed hero played by itself turns on an enemy that goes for it before it
// walks on to a chest or a bag: a hero that walks away is caught from behind at the far chest.
#include <gtest/gtest.h>

#include <optional>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/AutoPlayGoals.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "selfchecks/tests/AutoPlayTestGame.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "types/CustomScene.h"
#include "ui/framework/ControlSettingsService.h"

namespace {

using game::testing::kAutoPlayFrame;

// A few steps: the reach within which the hero counts as chased.
constexpr std::size_t kChasedWithin = 6;

// The walk in steps from `from` beside the nearest enemy attacking the hero within a few steps.
std::optional<std::size_t> StepsToChaser(game::DataModel& grid, const game::PlayerCharacter& hero,
                                         const game::Cell* from) {
  std::optional<std::size_t> nearest;
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters) {
    const game::EnemyCharacter* enemy = ref.Get();
    const game::EnemyAIController* ai = enemy ? enemy->Controller() : nullptr;
    const game::Cell* at = enemy ? game::AutoPlayCellOf(*enemy) : nullptr;
    if (!ai || !at || !enemy->isAlive || enemy->friendly ||
        ai->getState() != game::EnemyAIController::State::ATTACKING || ai->targetCharacter.Get() != &hero)
      continue;
    const std::size_t steps =
        game::AutoPlayFindWalk(grid, const_cast<game::Cell*>(from), at, false, 4096).size();
    if (steps == 0 || steps > kChasedWithin + 1) continue;
    if (!nearest || steps < *nearest) nearest = steps;
  }
  return nearest;
}

TEST(AutoPlayGridChase, AnArmedGridHeroStepsOnlyTowardsTheEnemyChasingIt) {
  game::testing::AutoPlayTestGame game(1);
  game::ControlSettingsService::Instance().CommitScheme(
      static_cast<int>(game::ControlScheme::BUTTONS_STRAFING_BOTTOM));
  game::PlayerCharacter* hero = game.StartNewHero(game::CharacterClass::MAGE);
  ASSERT_TRUE(hero && hero->Controller() && hero->Controller()->controls);
  ASSERT_FALSE(hero->Controller()->controls->IsSchemeEight());

  game::AutoPlayDriver driver;
  driver.Begin();
  int chasedSteps = 0, stepsAway = 0;
  for (int frame = 0; frame < 20000 && hero->isAlive; ++frame) {
    const game::Cell* here = game::AutoPlayCellOf(*hero);
    const game::Orientation facing = hero->orientation;
    driver.Tick();
    game::DataModel* grid = game::DataModel::InstanceIfSet();
    const game::PlayerEquipment* gear = hero->equipment.Get();
    if (grid && here && gear && !gear->HasNoWeapon() &&
        game::AutoTestVirtualActions::GetButton(game::PlayerControls::ACTION_MOVE_FORWARD))
      if (const std::optional<std::size_t> before = StepsToChaser(*grid, *hero, here); before && *before > 1) {
        ++chasedSteps;
        const game::Cell* next = grid->GetNeighbourCell(here, facing);
        const std::optional<std::size_t> after = next ? StepsToChaser(*grid, *hero, next) : std::nullopt;
        if (!after || *after >= *before) {
          ++stepsAway;
          ADD_FAILURE() << "frame " << frame << ": a step from (" << here->dataX << ", " << here->dataY
                        << ") walks away from a chaser, steps to beside it: " << *before - 1;
        }
      }
    game.rt.Step(kAutoPlayFrame);
    if (!game::CharacterManager::IsInstanceSet() || game::CharacterManager::GetPlayerCharacter() != hero) break;
  }
  driver.End();
  EXPECT_GT(chasedSteps, 0) << "no enemy chased the armed hero";
  EXPECT_EQ(stepsAway, 0);
  EXPECT_GT(driver.tally().kills, 0);
}

}  // namespace

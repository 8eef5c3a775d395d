// A hero played by itself under scheme eight fights the enemy within a blow's reach wherever the
// grid's cells put it: on the hero's own cell, or across a corner, it is not beside the hero by
// the cells, and a hurt hero turned its back on it to rest while its blows landed.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/Cell.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "items/PlayerEquipment.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/AutoPlayGoals.h"
#include "selfchecks/tests/AutoPlayTestGame.h"
#include "stats/CharacterStats.h"

namespace {

using game::testing::kAutoPlayFrame;

struct Case {
  const char* name;
  const char* where;
  engine::Vec3 offset;  // from the centre of the hero's cell (cells stand 2 units apart)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.where; }

class AHurtArmedHero : public testing::TestWithParam<Case> {};

TEST_P(AHurtArmedHero, FightsTheEnemyAtItsSideInsteadOfResting) {
  game::testing::AutoPlayTestGame game(1);
  game::PlayerCharacter* hero = game.StartNewHero(game::CharacterClass::WARDEN);
  ASSERT_TRUE(hero);
  game::AutoPlayDriver driver;
  driver.Begin();
  // The tutorial's first chest holds the hero's weapon.
  auto armed = [&] {
    const game::PlayerEquipment* gear = hero->equipment.Get();
    return gear && !gear->HasNoWeapon();
  };
  for (int frame = 0; frame < 30000 && !armed(); ++frame) {
    driver.Tick();
    game.rt.Step(kAutoPlayFrame);
  }
  ASSERT_TRUE(armed()) << "the hero never took up its weapon";
  ASSERT_TRUE(game::CharacterManager::GetPlayerCharacter() == hero);

  game::EnemyCharacter* enemy = nullptr;
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
    if (game::EnemyCharacter* e = ref.Get(); e && e->isAlive) enemy = e;
  ASSERT_TRUE(enemy) << "no enemy left on the floor";
  const game::Cell* cell = game::AutoPlayCellOf(*hero);
  ASSERT_TRUE(cell);
  // On its cell's centre, hurt below the rest's mark, the enemy held where the cells do not put it beside the hero.
  hero->Stats()->HealthStat()->SetStatCurrentValue(hero->Stats()->MaxHealth() / 2);
  game::DataModel* grid = game::DataModel::InstanceIfSet();
  ASSERT_TRUE(grid);
  engine::Vec3 centre = cell->position;
  centre.y = hero->transform().position().y;
  hero->transform().SetPosition(centre);
  const engine::Vec3 spot = centre + GetParam().offset;
  const std::int64_t dealtBefore = driver.tally().damageDealt;
  for (int frame = 0; frame < 576 && enemy->isAlive && hero->isAlive; ++frame) {
    enemy->transform().SetPosition(spot);
    // (the game's own tracking of its cell would lag behind a body moved by hand)
    if (game::Cell* at = grid->GetCellAtPosition(spot)) enemy->lastCellPosition = enemy->lastOccupiedCell = at;
    driver.Tick();
    game.rt.Step(kAutoPlayFrame);
  }
  driver.End();
  EXPECT_GT(driver.tally().damageDealt, dealtBefore) << "the hero never struck the enemy " << GetParam().where;
}

INSTANTIATE_TEST_SUITE_P(AutoPlayAtTheSide, AHurtArmedHero,
                         testing::Values(Case{"OnItsOwnCell", "on its own cell", {0.7f, 0.0f, 0.7f}},
                                         Case{"AcrossACorner", "across a corner", {1.5f, 0.0f, 1.5f}}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

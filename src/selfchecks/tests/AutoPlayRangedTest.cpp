// A hero with a wand, played by itself under scheme eight, shoots the enemies it goes for from
// afar once it sees them, as such a player does, rather than walking up beside each of them.
#include <gtest/gtest.h>

#include <limits>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "items/PlayerEquipment.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/tests/AutoPlayTestGame.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "types/CustomScene.h"

namespace {

using game::testing::kAutoPlayFrame;

const game::EnemyCharacter* NearestEnemy(const game::PlayerCharacter& hero) {
  const game::EnemyCharacter* nearest = nullptr;
  float distance = std::numeric_limits<float>::max();
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
    if (const game::EnemyCharacter* enemy = ref.Get(); enemy && enemy->isAlive && !enemy->friendly)
      if (const float d = (enemy->transform().position() - hero.transform().position()).Magnitude(); d < distance) {
        distance = d;
        nearest = enemy;
      }
  return nearest;
}

float Distance(const game::PlayerCharacter& hero, const game::EnemyCharacter* enemy) {
  return enemy ? (enemy->transform().position() - hero.transform().position()).Magnitude()
               : std::numeric_limits<float>::max();
}

TEST(AutoPlayRanged, AHeroWithAWandShootsFromAfar) {
  game::testing::AutoPlayTestGame game(8);
  game::PlayerCharacter* hero = game.StartNewHero(game::CharacterClass::MAGE);
  ASSERT_TRUE(hero);
  // The balance model's enemies, which outlast a few shots.
  game::CharacterManager& characters = game::CharacterManager::Instance();
  characters.statCalculator = &characters.sceneObject().AddComponent<game::RPGEnemyStatCalculator>();
  characters.ReloadEnemyStats();

  game::AutoPlayDriver driver;
  driver.Begin();
  int shotsWithAWand = 0, shotsFromAfar = 0;
  bool shooting = false;
  for (int frame = 0; frame < 60000 && driver.tally().kills < 3; ++frame) {
    driver.Tick();
    game.rt.Step(kAutoPlayFrame);
    // The floor left: its hero is gone.
    if (!game::CharacterManager::IsInstanceSet() || game::CharacterManager::GetPlayerCharacter() != hero) break;
    const bool started = hero->rangedAttackStarted && !shooting;
    shooting = hero->rangedAttackStarted;
    const game::PlayerEquipment* equipment = hero->equipment.Get();
    if (!started || !equipment || !equipment->rangedWeapon) continue;
    ++shotsWithAWand;
    // Two cells and more: no enemy stands beside the hero.
    if (Distance(*hero, NearestEnemy(*hero)) > 4.0f) ++shotsFromAfar;
  }
  driver.End();
  EXPECT_GE(driver.tally().kills, 3);
  ASSERT_GT(shotsWithAWand, 0) << "the Mage never shot with a wand";
  EXPECT_GT(shotsFromAfar * 2, shotsWithAWand) << shotsFromAfar << " of " << shotsWithAWand << " shots from afar";
}

}  // namespace

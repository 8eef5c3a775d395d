// With the balance calculator beside the character registry, the enemies of the running game's
// floors take their health and damage from the balance model: the hits the model hero of their
// level needs to kill them and they need to kill it, at the difficulty of the visit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "characters/CharacterManager.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/LevelContent.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyStats.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/tests/BootedRuntime.h"
#include "stats/Health.h"
#include "stats/PlayerStats.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "types/CustomScene.h"
#include "types/Difficulty.h"
#include "types/EnemyId.h"
#include "types/DungeonFloor.h"

namespace {

constexpr float kDelta = 0.02f;

struct Visit : session_test::BootedRuntime {
  Visit() : BootedRuntime(kDelta) {}
  static bool Playing() { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; }
  bool PlayFloor(game::DungeonFloor floor, game::Difficulty difficulty) {
    game::GameData& data = game::GameData::Instance();
    if (game::SelectNewCharacter(data, "Hero", game::CharacterClass::WARDEN, false)) return false;
    data.loadLocation = game::CustomLocation::DUNGEON;
    data.loadFloorNumber = floor;
    data.loadDifficulty = difficulty;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    for (int i = 0; i < 2000 && !Playing(); ++i) rt.Step(kDelta);
    if (!Playing()) return false;
    // The balance calculator beside the character registry, as the registry's Part has it (the
    // game's scenes leave it out until the autoplay wins its fights), before the level's late
    // start spreads the floor's gold; the enemies are configured again with it.
    game::CharacterManager& characters = game::CharacterManager::Instance();
    characters.statCalculator = &characters.sceneObject().AddComponent<game::RPGEnemyStatCalculator>();
    characters.ReloadEnemyStats();
    return true;
  }
};

// What the model gives an enemy of that kind at that level: computed by a calculator of the
// test's own, so a floor whose enemies kept their template's values, or took another level's,
// shows here.
struct Expected {
  std::int32_t health;
  std::int32_t damage;
};
Expected ModelValues(const game::EnemyCharacter& enemy, const game::EnemyStats& stats, std::int32_t level,
                     game::Difficulty difficulty) {
  game::RPGEnemyStatCalculator model;
  model.PrecalculatePLayerAverageStats();
  const float h = game::EnemyStats::RemoteBossHits(enemy.id, "HITS_TO_BE_KILLED", difficulty, stats.hitsToBeKilled);
  const float k = game::EnemyStats::RemoteBossHits(enemy.id, "HITS_TO_KILL_PLAYER", difficulty, stats.hitsToKillPlayer);
  return {model.CalculateHealth(level, h), model.CalculateDamage(level, k)};
}

// Checks every living enemy of the floor against the model at the hero's level; the count checked.
int CheckEnemies(game::Difficulty difficulty, std::int32_t heroLevel, const std::string& where) {
  int checked = 0;
  game::CharacterManager& characters = game::CharacterManager::Instance();
  for (const auto& ref : characters.enemyCharacters) {
    game::EnemyCharacter* enemy = ref.Get();
    if (!enemy || !enemy->isAlive || enemy->friendly) continue;
    game::EnemyStats* stats = enemy->Stats();
    if (!stats || !stats->HealthStat()) continue;
    const std::int32_t level = characters.CalculateEnemyLevel(enemy->id);
    EXPECT_EQ(level, heroLevel) << where << ": an enemy's level is the hero's";
    const Expected model = ModelValues(*enemy, *stats, level, difficulty);
    EXPECT_EQ(stats->health, model.health) << where << " enemy " << static_cast<int>(enemy->id);
    EXPECT_EQ(stats->damage, model.damage) << where << " enemy " << static_cast<int>(enemy->id);
    // The health the enemy fights with follows from the model's, not from the template's.
    EXPECT_GE(stats->HealthStat()->MaxHealth(), model.health) << where;
    ++checked;
  }
  return checked;
}

TEST(FloorEnemyBalance, EnemiesOfEachFloorAndDifficultyTakeTheModelsHealthAndDamageForTheirLevel) {
  struct Case {
    game::DungeonFloor floor;
    game::Difficulty difficulty;
  };
  const Case cases[] = {{game::DungeonFloor::MINES_1, game::Difficulty::NORMAL},
                        {game::DungeonFloor::HALLS_2, game::Difficulty::HARD},
                        {game::DungeonFloor::CAVES_3, game::Difficulty::NIGHTMARE}};
  for (const Case& c : cases) {
    Visit visit;
    const std::string where = game::ToString(c.floor) + " at difficulty " + std::to_string(static_cast<int>(c.difficulty));
    ASSERT_TRUE(visit.PlayFloor(c.floor, c.difficulty)) << where;
    game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
    ASSERT_TRUE(hero && hero->Stats());
    ASSERT_NE(game::CharacterManager::Instance().GetEnemyStatCalculator(), nullptr)
        << "the character registry has no balance calculator";
    EXPECT_GT(CheckEnemies(c.difficulty, hero->Stats()->CurrentLevel(), where), 0) << where << ": no enemy checked";

    // A stronger hero: the floor's enemies, configured again, follow the new level.
    for (int n = 0; n < 11; ++n) hero->Stats()->LevelUp();
    const std::int32_t level = hero->Stats()->CurrentLevel();
    ASSERT_GT(level, 1);
    game::CharacterManager::Instance().ReloadEnemyStats();
    EXPECT_GT(CheckEnemies(c.difficulty, level, where + " at level " + std::to_string(level)), 0);
  }
}

// A kind the enemy content lacks stands as a bare enemy, one without stats; the gold of the floor,
// spread a second after play begins, goes to the enemies that have stats and to the chests, and
// the bare one is passed over.
TEST(FloorEnemyBalance, AKindWithoutStatsIsPassedOverWhenTheFloorsGoldIsSpread) {
  Visit visit;
  ASSERT_TRUE(visit.PlayFloor(game::DungeonFloor::ROCKY_HILLS_1, game::Difficulty::NORMAL));
  // Every kind the game's levels name has a template now; a kind without one stands as a level
  // file given with --assets could name it.
  const engine::SceneObject* lacking = game::LevelContent::ForRuntime().EnemyTemplate(static_cast<int>(game::EnemyId::MIMIC));
  ASSERT_NE(lacking, nullptr);
  visit.rt.Instantiate(*lacking);
  visit.rt.StepFrames(1, kDelta);
  auto bare = [] {
    int n = 0;
    for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
      if (game::EnemyCharacter* enemy = ref.Get(); enemy && !enemy->Stats()) ++n;
    return n;
  };
  ASSERT_GT(bare(), 0) << "the floor holds no enemy without stats";
  visit.rt.StepFrames(static_cast<int>(2.0f * game::DungeonCreator::LATE_START_DELAY_SECONDS / kDelta), kDelta);
  const auto& spread = game::RPGEnemyStatCalculator::State();
  ASSERT_GT(spread.moneyToDropFromDungeonLevel, 0) << "the floor's gold was never spread";
  std::int32_t carried = 0;
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
    if (game::EnemyCharacter* enemy = ref.Get(); enemy && enemy->Stats()) carried += enemy->Stats()->Money();
  EXPECT_GT(carried + spread.moneyToDropFromChests, 0);
}

}  // namespace

// The enemies of the running game's floors take their health and damage from the balance model:
// the hits the model hero of their level needs to kill them and they need to kill it, scaled by
// the difficulty's factors. The figures expected are the model's own published rows, not the
// calculator's, so a floor whose enemies kept their template's values, took another level's row
// or were scaled twice shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/LevelContent.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyStats.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "session/tests/BootedRuntime.h"
#include "stats/Health.h"
#include "stats/PlayerStats.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "types/CustomScene.h"
#include "types/Difficulty.h"
#include "types/DungeonFloor.h"
#include "types/EnemyId.h"
#include "types/SaveReason.h"

namespace {

constexpr float kDelta = 0.02f;

struct Visit : session_test::BootedRuntime {
  Visit() : BootedRuntime(kDelta) {}
  static bool Playing() { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; }
  void StepUntil(bool (*done)()) {
    for (int i = 0; i < 2000 && !done(); ++i) rt.Step(kDelta);
  }
  // The floor loaded as the game loads one: the gameplay scene, then the level beside it. The
  // difficulty's factors are set on the level manager before the level's enemies exist, as the
  // level designer sets them.
  bool Load(game::DungeonFloor floor, game::Difficulty difficulty, float healthFactor, float damageFactor) {
    game::GameData& data = game::GameData::Instance();
    data.loadLocation = game::CustomLocation::DUNGEON;
    data.loadFloorNumber = floor;
    data.loadDifficulty = difficulty;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    StepUntil([] { return game::LevelManager::IsInstanceSet() && game::CharacterManager::IsInstanceSet(); });
    if (!game::LevelManager::IsInstanceSet() || !game::CharacterManager::Instance().enemyCharacters.empty()) return false;
    for (game::DifficultySetting& setting : game::LevelManager::Instance().difficultySettings)
      if (setting.name == difficulty) {
        setting.healthModifier = healthFactor;
        setting.damageModifier = damageFactor;
      }
    StepUntil(Playing);
    return Playing();
  }
  // The hero levelled up to `level` and saved where the next floor is; the next load, from the
  // menu, reads that save.
  void LevelUpAndSaveFor(std::int32_t level, game::DungeonFloor floor, game::Difficulty difficulty) {
    game::PlayerStats& stats = *game::CharacterManager::GetPlayerCharacter()->Stats();
    while (stats.CurrentLevel() < level) stats.LevelUp();
    // Where the hero goes next, as a completed level leaves it on the level manager for the save.
    game::LevelManager& levels = game::LevelManager::Instance();
    levels.currentLocation = game::CustomLocation::DUNGEON;
    levels.currentFloor = floor;
    levels.currentDifficulty = difficulty;
    game::GameData& data = game::GameData::Instance();
    game::GameManager::Instance().SavePlayerToSaveGame(true, true, game::SaveReason::DIFFERENT_LOCATION_CHOSEN);
    ASSERT_TRUE(game::SaveIoWorker::Flush(30000));
    // Back to the menu, and the character loaded from there.
    game::CustomSceneManager::LoadScene(game::CustomScene::UI_MENU);
    StepUntil([] { return !game::GameManager::IsInstanceSet(); });
    ASSERT_FALSE(game::GameManager::IsInstanceSet());
    data.playerDataLoadingNeeded = true;
  }
};

// The model hero's row at a level: its effective health and its average damage per attack.
struct ModelRow {
  std::int32_t effectiveHealth;
  std::int32_t averageDamage;
};
const std::map<std::int32_t, ModelRow> kModel = {{1, {110, 22}}, {10, {237, 43}}, {30, {606, 97}}};

struct Stage {
  const char* what;
  game::DungeonFloor floor;
  game::Difficulty difficulty;
  std::int32_t heroLevel;
  float healthFactor, damageFactor;
};

// Every living enemy of the floor against the model at the level its kind was first met.
struct Checked {
  int enemies = 0;
  int ofKindsMetBefore = 0;  // at a level below the hero's
};
Checked CheckEnemies(const Stage& stage, std::map<game::EnemyId, std::int32_t>& firstMet) {
  Checked checked;
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters) {
    game::EnemyCharacter* enemy = ref.Get();
    if (!enemy || !enemy->isAlive || enemy->friendly) continue;
    game::EnemyStats* stats = enemy->Stats();
    EXPECT_TRUE(stats && stats->HealthStat()) << stage.what << ": an enemy without stats";
    if (!stats || !stats->HealthStat()) continue;
    const std::int32_t level = firstMet.emplace(enemy->id, stage.heroLevel).first->second;
    const std::string who = std::string(stage.what) + ", enemy " + std::to_string(static_cast<int>(enemy->id)) +
                            " of level " + std::to_string(level);
    const ModelRow row = kModel.at(level);
    // Its health in the model hero's hits, its damage in its own hits on the model hero.
    const auto health = static_cast<std::int32_t>(std::ceil(static_cast<float>(row.averageDamage) * stats->hitsToBeKilled));
    const auto damage = static_cast<std::int32_t>(std::ceil(static_cast<float>(row.effectiveHealth) / stats->hitsToKillPlayer));
    EXPECT_EQ(stats->health, health) << who;
    EXPECT_EQ(stats->damage, damage) << who;
    // The difficulty's health factor on the health; its damage factor on each end of the range,
    // a quarter of the damage either side of it.
    EXPECT_EQ(stats->HealthStat()->MaxHealth(),
              static_cast<std::int32_t>(stage.healthFactor * 100.0f * 0.01f * static_cast<float>(health)))
        << who;
    const std::int32_t spread = static_cast<std::int32_t>(static_cast<float>(damage) * 0.25f);
    const auto scaled = [&](std::int32_t value) {
      return static_cast<std::int32_t>(static_cast<double>(stage.damageFactor) * static_cast<double>(value));
    };
    EXPECT_EQ(stats->MinMeleeDamageStat()->StatValue(), scaled(damage - spread)) << who;
    EXPECT_EQ(stats->MaxMeleeDamageStat()->StatValue(), scaled(stats->limitDamageRange ? damage : damage + spread)) << who;
    ++checked.enemies;
    if (level < stage.heroLevel) ++checked.ofKindsMetBefore;
  }
  return checked;
}

// A new hero's first floor, then deeper floors as it grows, the last at a higher difficulty. An
// enemy kind keeps the level it was first met at: the first floor's goblins are the hero's
// first level still on the halls' floor, the kinds new there take the hero's level then.
TEST(FloorEnemyBalance, EachFloorsEnemiesHaveTheHealthAndDamageTheirLevelAndTheDifficultyGive) {
  const Stage stages[] = {
      {"the first floor", game::DungeonFloor::MINES_1, game::Difficulty::NORMAL, 1, 1.0f, 1.0f},
      {"a deeper floor", game::DungeonFloor::HALLS_2, game::Difficulty::NORMAL, 10, 1.0f, 1.0f},
      {"a deeper floor at a higher difficulty", game::DungeonFloor::CRYPTS_1, game::Difficulty::HARD, 30, 1.5f, 1.25f},
  };
  Visit visit;
  ASSERT_FALSE(game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::WARDEN, false));
  std::map<game::EnemyId, std::int32_t> firstMet;
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.what);
    if (&stage != &stages[0]) {
      visit.LevelUpAndSaveFor(stage.heroLevel, stage.floor, stage.difficulty);
      if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(visit.Load(stage.floor, stage.difficulty, stage.healthFactor, stage.damageFactor));
    const game::LevelManager& levels = game::LevelManager::Instance();
    ASSERT_EQ(levels.currentFloor, stage.floor);
    ASSERT_EQ(levels.currentDifficulty, stage.difficulty);
    ASSERT_EQ(game::CharacterManager::GetPlayerCharacterLevel(), stage.heroLevel);
    ASSERT_NE(game::CharacterManager::Instance().GetEnemyStatCalculator(), nullptr)
        << "the game's character registry has no balance calculator";
    const std::size_t knownBefore = firstMet.size();
    const Checked checked = CheckEnemies(stage, firstMet);
    EXPECT_GT(checked.enemies, 0) << "no enemy checked";
    EXPECT_GT(firstMet.size(), knownBefore) << "no kind new on this floor";
    // The halls hold the first floor's green goblins.
    if (stage.floor == game::DungeonFloor::HALLS_2) {
      EXPECT_GT(checked.ofKindsMetBefore, 0);
    }
  }
  game::SaveIoWorker::Flush(30000);
}

// A kind the enemy content lacks stands as a bare enemy, one without stats; the gold of the floor,
// spread a second after play begins, goes to the enemies that have stats and to the chests, and
// the bare one is passed over.
TEST(FloorEnemyBalance, AKindWithoutStatsIsPassedOverWhenTheFloorsGoldIsSpread) {
  Visit visit;
  ASSERT_FALSE(game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::WARDEN, false));
  ASSERT_TRUE(visit.Load(game::DungeonFloor::ROCKY_HILLS_1, game::Difficulty::NORMAL, 1.0f, 1.0f));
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
  game::SaveIoWorker::Flush(30000);
}

}  // namespace

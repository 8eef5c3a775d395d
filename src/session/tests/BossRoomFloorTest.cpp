// A boss room the gameplay scene builds keeps its stairs shut while its boss lives: a hero waiting
// on the exit cell leaves only once the boss has fallen and the stairs have opened. A room with a
// guard spot holds its guard once, standing there until something hurts it.
#include <gtest/gtest.h>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/Spawners.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "player/PlayerController.h"
#include "engine/Engine.h"
#include "session/GameData.h"
#include "session/tests/NewHeroVisit.h"
#include "types/DungeonFloor.h"

namespace {

constexpr float kDelta = session_test::NewHeroVisit::kDelta;
constexpr int kThreeSeconds = static_cast<int>(3.0f / kDelta);
constexpr const char* kCompleted = "Level completed: MINES_2 - DUNGEON_BOSS";

void Fell(game::EnemyCharacter& enemy) {
  enemy.ReceiveDamage(game::CharacterManager::GetPlayerCharacter(), 1.0e7f, 0, false, 0, game::AttackType::MELEE_ATTACK,
                      game::AttackDamageType::PHYSICAL, nullptr, game::HitEffectType::RED);
}

bool Completed(const session_test::NewHeroVisit& visit) {
  return visit.log.ContainsSubstring(engine::LogLevel::Info, kCompleted);
}

TEST(BossRoomFloor, TheRoomIsLeftOnlyAfterItsBossFalls) {
  session_test::NewHeroVisit visit;
  ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON_BOSS, game::DungeonFloor::MINES_2, game::Difficulty::NORMAL, 80));
  game::GameData::Instance().immortal = true;  // the room's enemies may strike the waiting hero
  const engine::Ref<game::PlayerCharacter> hero(game::CharacterManager::GetPlayerCharacter());
  ASSERT_TRUE(hero);
  game::EnemyCharacter* boss = nullptr;
  std::vector<game::EnemyCharacter*> others;
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters) {
    if (!ref || !ref->isAlive) continue;
    if (ref->IsBossEnemy()) boss = ref.Get();
    else others.push_back(ref.Get());
  }
  ASSERT_TRUE(boss) << "the room holds no boss";
  ASSERT_FALSE(others.empty()) << "the room's guards are missing";

  // The hero moves freely (scheme eight) onto the stairs beside its spot and waits there.
  ASSERT_TRUE(hero->Controller()->IsSchemeEightActive());
  const game::Cell* exitCell = game::DataModel::Instance().FindFirstCellOfType(game::CellType::EXIT_DOOR);
  ASSERT_TRUE(exitCell);
  const engine::Vec3 stairs = exitCell->GetPos();
  // Once the floor is left its hero goes with the scene.
  auto standOnTheStairs = [&] {
    if (hero) hero->transform().SetPosition(stairs);
    visit.rt.Step(kDelta);
  };
  for (int i = 0; i < kThreeSeconds; ++i) standOnTheStairs();
  ASSERT_FALSE(Completed(visit)) << "left with the boss alive";
  ASSERT_EQ(hero->GetCellPosition(), exitCell);

  // The guards fall; the boss still stands, and the stairs stay shut.
  for (game::EnemyCharacter* guard : others) Fell(*guard);
  for (int i = 0; i < kThreeSeconds; ++i) standOnTheStairs();
  ASSERT_FALSE(Completed(visit)) << "left before the boss fell";
  ASSERT_TRUE(boss->isAlive);

  Fell(*boss);
  for (int i = 0; i < kThreeSeconds && !Completed(visit); ++i) standOnTheStairs();
  EXPECT_TRUE(Completed(visit)) << "the stairs did not take the hero out after the boss fell";
}

TEST(BossRoomFloor, TheGuardSpotHoldsItsGuardOnceAndItStandsThereUntilHurt) {
  session_test::NewHeroVisit visit;
  ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON_BOSS, game::DungeonFloor::HALLS_3, game::Difficulty::NORMAL, 80));
  game::GameData::Instance().immortal = true;
  const auto spots = visit.rt.FindAll<game::SingleEnemySpawner>();
  ASSERT_EQ(spots.size(), 1u) << "the room has one guard spot";
  game::SingleEnemySpawner& spot = *spots.front();
  EXPECT_TRUE(spot.spawned);
  auto guards = [] {
    std::vector<game::EnemyCharacter*> found;
    for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
      if (ref && ref->isAlive && ref->id == game::EnemyId::GARGOYLE) found.push_back(ref.Get());
    return found;
  };
  ASSERT_EQ(guards().size(), 1u);
  game::EnemyCharacter& guard = *guards().front();
  const engine::Vec3 at = spot.transform().position();
  EXPECT_NEAR(guard.transform().position().x, at.x, 1.0f);
  EXPECT_NEAR(guard.transform().position().z, at.z, 1.0f);
  auto* ai = game::CustomController::EnemyAIOf(guard.controller.Get());
  ASSERT_TRUE(ai);
  EXPECT_EQ(ai->getDefaultState(), game::EnemyAIController::State::STANDING);
  EXPECT_TRUE(ai->IsWaiting());
  const game::Cell* cell = guard.GetCellPosition();

  // A used spot never spawns again, and the guard holds its cell while the room plays on.
  EXPECT_FALSE(spot.Spawn(spot.characterTemplate.Get()));
  for (int i = 0; i < kThreeSeconds; ++i) visit.rt.Step(kDelta);
  EXPECT_EQ(guards().size(), 1u);
  EXPECT_EQ(guard.GetCellPosition(), cell);
  EXPECT_TRUE(ai->IsWaiting());
  guard.ReceiveDamage(game::CharacterManager::GetPlayerCharacter(), 1.0f, 0, false, 0, game::AttackType::MELEE_ATTACK,
                      game::AttackDamageType::PHYSICAL, nullptr, game::HitEffectType::RED);
  EXPECT_FALSE(ai->IsWaiting()) << "a hit did not wake the guard";
}

}  // namespace

#include "characters/CharacterManager.h"

#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "stats/PlayerStats.h"
#include "stats/RPGEnemyStatCalculator.h"

namespace game {

PlayerCharacter* CharacterManager::GetPlayerCharacter() {
  if (PlayerCharacter* hero = s_Player.Get()) return hero;
  if (!engine::Runtime::HasCurrent()) return nullptr;
  engine::Runtime& rt = engine::Runtime::Current();
  PlayerCharacter* hero = nullptr;
  if (engine::SceneObject* tagged = rt.FindWithTag("Player")) hero = tagged->GetComponent<PlayerCharacter>();
  if (!hero) hero = rt.FindFirst<PlayerCharacter>();
  s_Player = hero;
  return hero;
}

std::int32_t CharacterManager::GetPlayerCharacterLevel() {
  PlayerCharacter* hero = GetPlayerCharacter();
  PlayerStats* stats = hero ? hero->Stats() : nullptr;
  return stats ? stats->CurrentLevel() : 0;
}

std::int32_t CharacterManager::GetNumberOfCommonEnemies() const {
  std::int32_t count = 0;
  for (const auto& ref : enemyCharacters)
    if (const EnemyCharacter* enemy = ref.Get(); enemy && !enemy->IsEliteEnemy() && !enemy->IsBossEnemy()) ++count;
  return count;
}

RPGEnemyStatCalculator* CharacterManager::GetEnemyStatCalculator() {
  RPGEnemyStatCalculator* calculator = statCalculator.Get();
  if (calculator && !calculator->configured) calculator->PrecalculatePLayerAverageStats();
  return calculator;
}

}  // namespace game

#pragma once
// The per-level registry of the hero and of the friendly and enemy characters. So far: the hero
// look-up, the enemy list and the enemy stat calculator.
#include <cstdint>
#include <vector>

#include "foundation/Singleton.h"

namespace game {

class CustomCharacter;
class EnemyCharacter;
class PlayerCharacter;
class RPGEnemyStatCalculator;

class CharacterManager : public Singleton<CharacterManager> {
 public:
  // Registration order.
  std::vector<engine::Ref<EnemyCharacter>> enemyCharacters;
  std::vector<engine::Ref<CustomCharacter>> friendlyCharacters;
  // Set on the scene object; GetEnemyStatCalculator prepares it on first use.
  engine::Ref<RPGEnemyStatCalculator> statCalculator;

  // The hero, or none. The hero's object is remembered on first use.
  static PlayerCharacter* GetPlayerCharacter();
  // The hero's current level.
  static std::int32_t GetPlayerCharacterLevel();
  // Enemy characters that exist and are neither elite nor boss.
  std::int32_t GetNumberOfCommonEnemies() const;
  RPGEnemyStatCalculator* GetEnemyStatCalculator();

 private:
  static inline engine::Ref<PlayerCharacter> s_Player;
};

}  // namespace game

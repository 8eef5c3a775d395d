#include "enemies/EnemyCharacter.h"

#include "characters/CharacterManager.h"
#include "enemies/EnemyStats.h"

namespace game {

void EnemyCharacter::Awake() {
  if (!CharacterManager::IsInstanceSet()) return;
  CharacterManager& registry = CharacterManager::Instance();
  if (friendly)
    registry.friendlyCharacters.emplace_back(this);
  else
    registry.enemyCharacters.emplace_back(this);
  registry.allNonPlayerCharacters.emplace_back(this);
}

EnemyStats* EnemyCharacter::Stats() { return dynamic_cast<EnemyStats*>(CustomCharacter::Stats()); }

}  // namespace game

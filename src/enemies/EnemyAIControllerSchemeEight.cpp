// The enemy controller's part in free-movement combat (control scheme 8).
#include "characters/CharacterManager.h"
#include "enemies/EnemyAIController.h"
#include "foundation/CustomUtils.h"

namespace game {

bool EnemyAIController::UsesSchemeEightCombat() const {
  return character && CustomUtils::IsFreeMovement(CharacterManager::GetPlayerCharacter());
}

}  // namespace game

#include "ui/screens/UIButtonAction.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"

namespace game {

bool UIButtonAction::CanPeformIfIdle() const {
  if (!HasSkill()) return false;
  if (!idleRequired) return true;
  const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  return hero && hero->idle;
}

}  // namespace game

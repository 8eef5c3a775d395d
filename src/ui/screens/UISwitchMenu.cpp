/*
 * Recomputes the level-up flag from the hero's unspent stat and skill points. Either count above
 * zero sets it; a missing manager, hero, stats or skills adds nothing.
 */
#include "ui/screens/UISwitchMenu.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/PlayerSkills.h"
#include "stats/PlayerStats.h"

namespace game {

void UISwitchMenu::UpdateLevelUpText() {
  PlayerCharacter* hero = CharacterManager::InstanceIfSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  const PlayerStats* stats = hero ? hero->Stats() : nullptr;
  const PlayerSkills* tree = hero ? hero->skills.Get() : nullptr;
  levelUpTextShown = (stats && stats->pointsToSpent > 0) || (tree && tree->pointsToSpent > 0);
}

}  // namespace game

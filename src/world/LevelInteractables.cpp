/*
 * Looks for the key of a lock among the hero's equipment, and prepares a chest's loot once, at
 * Start or later.
 */
#include "world/LevelInteractables.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DungeonCreator.h"
#include "items/PlayerEquipment.h"

namespace game {

bool LockableInteractable::HasKey() const {
  const PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  const PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  return equipment && equipment->GetItemByType(requiredKeyType) != nullptr;
}

void ChestInteractable::PrepareStartupLoot() {
  if (lootPrepared) return;
  lootPrepared = true;
  ++lootRolls;
}

void ChestInteractable::Start() {
  // Start does not come back to a deferred chest; PrepareStartupLoot has to be called for it once
  // the preparation is over.
  if (DungeonCreator::IsStartupPreparationPending(sceneObject().scene())) {
    startupDeferred = true;
    return;
  }
  PrepareStartupLoot();
}

}  // namespace game

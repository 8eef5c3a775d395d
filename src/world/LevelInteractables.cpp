#include "world/LevelInteractables.h"

#include "dungeon/DungeonCreator.h"

namespace game {

void ChestInteractable::PrepareStartupLoot() {
  if (lootPrepared) return;
  lootPrepared = true;
  ++lootRolls;
}

void ChestInteractable::Start() {
  if (DungeonCreator::IsStartupPreparationPending(sceneObject().scene())) {
    startupDeferred = true;
    return;
  }
  PrepareStartupLoot();
}

}  // namespace game

#include "enemies/EnemyCharacter.h"

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "stats/CharacterStats.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyStats.h"

namespace game {


void EnemyCharacter::Awake() {
  // A template copy finds its parts on its own object.
  if (!controller) controller = GetComponent<CustomController>();
  if (!model) model = GetComponentInChildren<CharacterModel>();
  if (!stats) stats = GetComponent<CharacterStats>();
  interruptable = true;
  if (!CharacterManager::IsInstanceSet()) return;
  CharacterManager& registry = CharacterManager::Instance();
  if (friendly)
    registry.friendlyCharacters.emplace_back(this);
  else
    registry.enemyCharacters.emplace_back(this);
  registry.allNonPlayerCharacters.emplace_back(this);
}

EnemyStats* EnemyCharacter::Stats() { return dynamic_cast<EnemyStats*>(CustomCharacter::Stats()); }

void EnemyCharacter::ApplyEnable() {
  for (engine::Transform* child : transform().children()) child->sceneObject().SetActive(true);
  characterEnabled = true;
  GetCellPosition();
}

void EnemyCharacter::EnableCharacter() {
  enableRequested = true;
  if (characterEnabled) return;
  if (DungeonTileFactory* factory = LevelManager::GetTileFactory(); factory && factory->ShouldQueueEnemyActivations()) {
    factory->QueueEnemyActivation(this);
    return;
  }
  ApplyEnable();
}

void EnemyCharacter::DisableCharacter() {
  enableRequested = false;
  if (!characterEnabled) return;
  for (engine::Transform* child : transform().children()) child->sceneObject().SetActive(false);
  characterEnabled = false;
}

bool EnemyCharacter::IsQueuedActivationWaitingForTileReadiness(DungeonTileFactory& factory) {
  if (!enableRequested || !sceneObject().activeInHierarchy() || !factory.HasBatchedTiles()) return false;
  return !factory.CanUseBatchedTileForGridMovement(factory.GetTileInfoByPos(transform().position()));
}

bool EnemyCharacter::TryApplyQueuedActivation() {
  if (!enableRequested || !sceneObject().activeInHierarchy() || (characterEnabled && isAlive)) return false;
  ApplyEnable();
  return true;
}

bool EnemyCharacter::ShouldProtectTile() const {
  if (friendly) return false;
  if (!isAlive || deathStarted) return !deathFinished;
  if (inCombat) return true;
  const auto* ai = dynamic_cast<const EnemyAIController*>(controller.Get());
  if (!ai) return false;
  using State = EnemyAIController::State;
  return ai->currentState == State::ATTACKING || ai->currentState == State::SEARCHING ||
         ai->currentState == State::RETURNING;
}

bool EnemyCharacter::PrepareProtectedStep(Cell* /*destination*/) { return true; }

}  // namespace game

/*
 * Puts the hero on its start spot in two steps, Init moving it there and Start having it take its
 * spawn position, and both leave a hero alone that has already spawned.
 */
#include "dungeon/PlayerSpawner.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "session/GameData.h"
#include "types/Difficulty.h"

namespace game {

void PlayerSpawner::FindPlayer() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
}

void PlayerSpawner::Init() {
  FindPlayer();
  PlayerCharacter* hero = player.Get();
  if (!hero || hero->spawned) return;
  engine::Transform* spot = &transform();
  if (firstSpawnPosition && GameData::IsInstanceSet()) {
    const GameData& data = GameData::Instance();
    // The first floor of either act counts, but the special spot is used only when coming from the
    // city at normal difficulty.
    const bool newAct = data.loadFloorNumber == LevelManager::ACT_1_FIRST_FLOOR ||
                        data.loadFloorNumber == LevelManager::ACT_2_FIRST_FLOOR;
    if (data.loadLocation == CustomLocation::CITY && data.loadDifficulty == Difficulty::NORMAL && newAct)
      spot = firstSpawnPosition.Get();
  }
  hero->transform().SetPositionAndRotation(spot->position(), spot->rotation());
}

void PlayerSpawner::Start() {
  FindPlayer();
  if (PlayerCharacter* hero = player.Get(); hero && !hero->spawned) hero->SetSpawnPosition();
}

}  // namespace game

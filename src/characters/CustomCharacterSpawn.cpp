// The character's spawn cell and spawn tile.
#include "characters/CustomCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "foundation/VectorUtils.h"

namespace game {

void CustomCharacter::SetSpawnPosition(std::int32_t tileNumber) {
  // Rounded only for the message; the cell is looked up with the exact position.
  const engine::Vec3 rounded = VectorUtils::Round(transform().position());
  Cell* cell = DataModel::IsInstanceSet() ? DataModel::Instance().GetCellAtPosition(transform().position()) : nullptr;
  if (!cell)
    engine::Log::Error("Character: " + name + " - spawn cell set: null  tileNumber: " + std::to_string(tileNumber) +
                       " for transform position: " + engine::ToString(rounded) + " Check if it is %2.");
  // A missing cell is logged but not refused: null is stored and the character still counts as
  // spawned, so readers of spawnPosition must expect null.
  spawnPosition = cell;
  spawnTileNumber = tileNumber;
  lastCellPosition = cell;
  spawned = true;
}

void CustomCharacter::SetSpawnPosition() {
  // A position without a tile is recorded as tile number -1.
  const TileInfo* tile = LevelManager::GetTileByPos(transform().position());
  SetSpawnPosition(tile ? tile->tileNumber : -1);
}

}  // namespace game

// Switching tile chunks on and off from a queue of requests within a per-frame budget, and the
// rules that keep a tile on while a character needs it.
#include <chrono>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/TileInfo.h"
#include "enemies/EnemyCharacter.h"

namespace game {

namespace {

bool IsOn(const engine::SceneObject* o) { return o && o->activeSelf(); }

}  // namespace

double DungeonTileFactory::ChunkWatchMs() const {
  if (tileChunkClockMs) return tileChunkClockMs() - tileChunkWatchStart;
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count() - tileChunkWatchStart;
}

void DungeonTileFactory::SetChunkDisabled(TileChunkState& state, std::size_t index, bool disabled) {
  if (index >= state.disabled.size() || state.disabled[index] == disabled) return;
  state.disabled[index] = disabled;
  const int change = disabled ? 1 : -1;
  state.disabledChunkCount += change;
  if (state.collision[index]) state.disabledCollisionCount += change;
  if (state.essential[index]) state.disabledEssentialCount += change;
}

void DungeonTileFactory::SetTileChunkActive(engine::SceneObject* target, bool active) {
  if (target && target->activeSelf() != active) target->SetActive(active);
}

void DungeonTileFactory::RequestTileChunks(TileChunkState& state, bool active) {
  if (active != state.requestedActive) {
    state.requestedActive = active;
    state.cursor = active ? 0 : static_cast<int>(state.chunks.size()) - 1;
    state.collisionRemovalCheckedFrame = -1;
  }
  state.pending = true;
  if (!state.queued) {
    state.queued = true;
    pendingTileChunks.push_back(&state);
  }
}

bool DungeonTileFactory::IsTileProtected(const TileInfo* tile) const {
  if (tile == heroTile.Get()) return true;
  if (const PlayerCharacter* hero = CharacterManager::GetPlayerCharacter(); hero && hero->currentTile.Get() == tile)
    return true;
  return enemyTileCounts.count(tile->tileNumber) > 0 || attackTileDeadlines.count(tile->tileNumber) > 0;
}

bool DungeonTileFactory::CanRemoveTileCollision(TileChunkState& state) {
  const int frame = engine::Time::frameCount();
  if (state.collisionRemovalCheckedFrame == frame) return state.canRemoveCollision;
  state.collisionRemovalCheckedFrame = frame;
  state.canRemoveCollision = true;
  const TileInfo* tile = state.tile.Get();
  if (tile && CharacterManager::IsInstanceSet()) {
    for (const auto& ref : CharacterManager::Instance().allNonPlayerCharacters) {
      auto* enemy = dynamic_cast<EnemyCharacter*>(ref.Get());
      if (!enemy || !enemy->characterEnabled || !enemy->sceneObject().activeInHierarchy()) continue;
      const bool inTile = tile->IsPositionInTile(enemy->transform().position()) ||
                          (enemy->movementStarted && enemy->targetCellPosition &&
                           tile->IsPositionInTile(enemy->targetCellPosition->GetPos()));
      if (inTile) {
        state.canRemoveCollision = false;
        break;
      }
    }
  }
  return state.canRemoveCollision;
}

bool DungeonTileFactory::StepTileChunks(TileChunkState& state) {
  TileInfo* tile = state.tile.Get();
  if (!tile) {
    state.pending = false;
    return false;
  }
  engine::SceneObject& tileObject = tile->sceneObject();
  if (state.requestedActive && !tileObject.activeSelf()) {
    SetTileChunkActive(&tileObject, true);
    return true;
  }
  if (!state.requestedActive && IsTileProtected(tile)) return false;
  const int count = static_cast<int>(state.chunks.size());
  while (true) {
    if (state.cursor < 0 || state.cursor >= count) {
      if (state.requestedActive) {
        state.pending = false;
        return false;
      }
      if (!tileObject.activeSelf()) {
        state.pending = false;
        return false;
      }
      if (!CanRemoveTileCollision(state)) return false;
      SetTileChunkActive(&tileObject, false);
      return true;
    }
    if (ChunkWatchMs() >= TILE_CHUNK_BUDGET_MS) return false;
    const auto index = static_cast<std::size_t>(state.cursor);
    engine::SceneObject* chunk = state.chunks[index].Get();
    if (!state.requestedActive && state.collision[index] && !state.disabled[index] && chunk &&
        chunk->activeInHierarchy() && !CanRemoveTileCollision(state))
      return false;
    state.cursor += state.requestedActive ? 1 : -1;
    if (!chunk) {
      SetChunkDisabled(state, index, false);
      continue;
    }
    if (state.requestedActive) {
      if (!state.disabled[index]) continue;
      SetChunkDisabled(state, index, false);
      if (!chunk->activeSelf()) {
        SetTileChunkActive(chunk, true);
        return true;
      }
    } else if (!state.disabled[index] && chunk->activeSelf()) {
      SetChunkDisabled(state, index, true);
      SetTileChunkActive(chunk, false);
      return true;
    }
  }
}

void DungeonTileFactory::ProcessTileChunks() {
  if (pendingTileChunks.empty()) return;
  tileChunkWatchStart = 0.0;
  tileChunkWatchStart = ChunkWatchMs();
  int switches = 0;
  bool restart = true;
  while (restart) {
    restart = false;
    const std::size_t pass = pendingTileChunks.size();
    for (std::size_t i = 0; i < pass; ++i) {
      if (switches >= TILE_CHUNK_TOGGLES_PER_FRAME || pendingTileChunks.empty() ||
          ChunkWatchMs() >= TILE_CHUNK_BUDGET_MS)
        return;
      TileChunkState* state = pendingTileChunks.front();
      pendingTileChunks.pop_front();
      if (!state->pending) {
        state->queued = false;
        continue;
      }
      const bool switched = StepTileChunks(*state);
      if (state->pending)
        pendingTileChunks.push_back(state);
      else
        state->queued = false;
      if (switched) {
        ++switches;
        restart = true;
        break;
      }
    }
  }
}

bool DungeonTileFactory::EnsureTileCollisionReady(TileInfo* tile, bool restoreAllCollision) {
  if (!tile) return true;
  TileChunkState* state = GetTileChunkState(tile);
  engine::SceneObject& tileObject = tile->sceneObject();
  if (!state) return tileObject.activeInHierarchy();
  auto counter = [&] { return restoreAllCollision ? state->disabledCollisionCount : state->disabledEssentialCount; };
  if (state->requestedActive && counter() == 0 && tileObject.activeSelf()) return tileObject.activeInHierarchy();
  if (!state->requestedActive || !tileObject.activeSelf()) {
    state->needsCharacterActivation = true;
    if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter()) hero->tileRefreshRequired = true;
  }
  if (!state->requestedActive || !state->pending) RequestTileChunks(*state, true);
  SetTileChunkActive(&tileObject, true);
  for (std::size_t i = 0; i < state->chunks.size(); ++i) {
    if (!state->disabled[i] || !(state->essential[i] || (restoreAllCollision && state->collision[i]))) continue;
    SetChunkDisabled(*state, i, false);
    SetTileChunkActive(state->chunks[i].Get(), true);
  }
  if (state->disabledChunkCount == 0) state->pending = false;
  return tileObject.activeInHierarchy() && counter() == 0;
}

void DungeonTileFactory::ChangeEnemyTileCount(const TileInfo* tile, int change) {
  if (!tile) return;
  const int count = enemyTileCounts[tile->tileNumber] + change;
  if (count >= 1)
    enemyTileCounts[tile->tileNumber] = count;
  else
    enemyTileCounts.erase(tile->tileNumber);
}

}  // namespace game

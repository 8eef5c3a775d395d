// Switching tile chunks on and off from a queue of requests within a per-frame budget, the rules
// that keep a tile on while a character needs it, the enemies switched on one per frame, and the
// factory's early and late frame work.
#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/TileInfo.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/BudgetClock.h"
#include "foundation/VectorUtils.h"

namespace game {

// Spreads the switching of tile chunks over several frames while keeping every needed tile usable.
// Requests put a TileChunkState on a queue, and ProcessTileChunks steps the queued states in turn
// until the time budget or the switch count runs out. The disabled flags and their running
// counters are shared by the queue, the immediate restore and the readiness queries, so
// SetChunkDisabled must make each change. Claims by the hero, enemies and attacks hold a tile on,
// and a changed claim asks for a refresh through the hero's flag. Update restores what is needed
// at once, then LateUpdate runs visibility, refresh, chunk queue and waiting enemies in that
// order.
PlayerCharacter* DungeonTileFactory::FindPlayer() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  return player.Get();
}

// Only raises a flag; the work happens when the refresh next looks at it. Without a hero the
// request is dropped.
void DungeonTileFactory::RequestRefresh() {
  if (PlayerCharacter* hero = FindPlayer()) hero->tileRefreshRequired = true;
}

// Milliseconds since tileChunkWatchStart. A clock supplied in tileChunkClockMs wins over the
// engine's budget clock, and both the start and the reading must come from the same one.
double DungeonTileFactory::ChunkWatchMs() const {
  if (tileChunkClockMs) return tileChunkClockMs() - tileChunkWatchStart;
  return engine::BudgetSeconds() * 1000.0 - tileChunkWatchStart;
}

// Bookkeeping only: the scene object is switched by the caller. The early return for an unchanged
// flag keeps the counters exact. Disabling a chunk that is both collision and essential raises all
// three counters by 1, and a second identical call adds nothing.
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

// A change of direction restarts the walk: with 5 chunks, switching on starts at 0 and counts up,
// switching off starts at 4 and counts down. Repeating the same direction leaves the cursor where
// it was, so progress is kept. With no chunks the off cursor is -1, which StepTileChunks treats as
// the end of the walk.
void DungeonTileFactory::RequestTileChunks(TileChunkState& state, bool active) {
  if (active != state.requestedActive) {
    state.requestedActive = active;
    state.cursor = active ? 0 : static_cast<int>(state.chunks.size()) - 1;
    // Drops the cached answer, so a request reversed within one frame scans the enemies again.
    state.collisionRemovalCheckedFrame = -1;
  }
  state.pending = true;
  // queued means "is in the deque" and pending means "has work left". They differ when
  // EnsureTileCollisionReady finishes the work early, and testing queued here keeps a state from
  // entering the deque twice.
  if (!state.queued) {
    state.queued = true;
    pendingTileChunks.push_back(&state);
  }
}

// Reads player as it stands, without looking it up, so StepTileChunks calls FindPlayer first. For
// enemies, having an entry is enough, because ChangeEnemyTileCount erases a count that falls below
// 1.
bool DungeonTileFactory::IsTileProtected(const TileInfo* tile) const {
  if (tile == heroTile.Get()) return true;
  if (const PlayerCharacter* hero = player.Get(); hero && hero->currentTile.Get() == tile) return true;
  return enemyTileCounts.count(tile->tileNumber) > 0 || attackTileDeadlines.count(tile->tileNumber) > 0;
}

// Scans the characters at most once per state and frame; later chunks in the same frame reuse the
// answer. A destroyed tile or an absent CharacterManager leaves it at true, since no enemy can
// then be found on the tile.
bool DungeonTileFactory::CanRemoveTileCollision(TileChunkState& state) {
  const int frame = engine::Time::frameCount();
  if (state.collisionRemovalCheckedFrame == frame) return state.canRemoveCollision;
  state.collisionRemovalCheckedFrame = frame;
  state.canRemoveCollision = true;
  const TileInfo* tile = state.tile.Get();
  if (tile && CharacterManager::IsInstanceSet()) {
    for (const auto& ref : CharacterManager::Instance().allNonPlayerCharacters) {
      auto* enemy = CustomCharacter::EnemyOf(ref.Get());
      if (!enemy || !enemy->characterEnabled || !enemy->sceneObject().activeInHierarchy()) continue;
      // An enemy still outside the tile but already moving to a cell inside it holds the collision
      // too, so the ground is not removed ahead of it.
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

// Makes at most one switch and returns true if it did. False with pending cleared means the work
// is done; false with pending still set means the state is blocked or out of time and must be
// queued again. Switching on does the tile object first and then the chunks; switching off does
// the chunks first and the tile object last.
bool DungeonTileFactory::StepTileChunks(TileChunkState& state) {
  TileInfo* tile = state.tile.Get();
  if (!tile) {
    state.pending = false;
    return false;
  }
  engine::SceneObject& tileObject = tile->sceneObject();
  if (!state.requestedActive) FindPlayer();
  if (state.requestedActive && !tileObject.activeSelf()) {
    SetTileChunkActive(&tileObject, true);
    InvalidateIncompleteSchemeEightVisibility(tile);
    return true;
  }
  // pending stays set, so the removal is tried again and goes ahead once the last claim on the
  // tile has gone.
  if (!state.requestedActive && IsTileProtected(tile)) return false;
  const int count = static_cast<int>(state.chunks.size());
  while (true) {
    // The walk is over. When switching off 3 chunks the cursor goes 2, 1, 0, -1; the step that
    // finds -1 switches the tile object off and returns true, and the following step finds it off
    // and clears pending.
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
      InvalidateIncompleteSchemeEightVisibility(tile);
      return true;
    }
    // Tested for each chunk, because chunks that need no switch are passed in this loop without
    // returning to the caller's own check.
    if (ChunkWatchMs() >= TILE_CHUNK_BUDGET_MS) return false;
    const auto index = static_cast<std::size_t>(state.cursor);
    engine::SceneObject* chunk = state.chunks[index].Get();
    // Must come before the cursor moves, so that a chunk held by an enemy is the first one tried
    // next time.
    if (!state.requestedActive && state.collision[index] && !state.disabled[index] && chunk &&
        chunk->activeInHierarchy() && !CanRemoveTileCollision(state))
      return false;
    state.cursor += state.requestedActive ? 1 : -1;
    if (!chunk) {
      // A destroyed chunk is taken out of the counters; otherwise readiness could wait forever for
      // a chunk that cannot come back.
      SetChunkDisabled(state, index, false);
      continue;
    }
    if (state.requestedActive) {
      // Only chunks marked as disabled by this factory are switched on again. One that is inactive
      // without the mark is left alone.
      if (!state.disabled[index]) continue;
      SetChunkDisabled(state, index, false);
      if (!chunk->activeSelf()) {
        SetTileChunkActive(chunk, true);
        if (state.collision[index]) InvalidateIncompleteSchemeEightVisibility(tile);
        return true;
      }
    } else if (!state.disabled[index] && chunk->activeSelf()) {
      // Reached only for a chunk that was active itself, so a chunk already off for another reason
      // gets no mark and is not switched on later by mistake.
      SetChunkDisabled(state, index, true);
      SetTileChunkActive(chunk, false);
      if (state.collision[index]) InvalidateIncompleteSchemeEightVisibility(tile);
      return true;
    }
  }
}

// Leaves chunk mode once batchTileActivation is off but states remain, and returns true if it did
// so. Each tile becomes either wholly on or wholly off, after which the plain refresh can handle
// it by its tile object alone.
bool DungeonTileFactory::MakeBatchedTilesWhole() {
  if (batchTileActivation || tileChunkStates.empty()) return false;
  for (TileChunkState* state : tileChunkStateOrder) {
    TileInfo* tile = state->tile.Get();
    if (!tile) continue;
    // A tile still waiting for its characters is switched off as well. The refresh then sees an
    // inactive tile and, if it should be visible, switches it on together with its characters.
    if (tile->sceneObject().activeSelf() && (!state->requestedActive || state->needsCharacterActivation))
      SetTileChunkActive(&tile->sceneObject(), false);
    for (std::size_t i = 0; i < state->chunks.size(); ++i)
      if (state->disabled[i]) SetTileChunkActive(state->chunks[i].Get(), true);
  }
  // The queue and the order list hold plain pointers to states, so they are emptied together with
  // the states.
  pendingTileChunks.clear();
  tileChunkStateOrder.clear();
  tileChunkStates.clear();
  invalidTileChunkConfigurations.clear();
  InvalidateIncompleteSchemeEightVisibility(nullptr);
  RequestRefresh();
  return true;
}

// Gives each state one switch and then sends it to the back, so two busy tiles A and B alternate
// A, B, A, B instead of A finishing first. It stops at the switch limit, at the time budget, or
// after a full pass in which nothing switched.
void DungeonTileFactory::ProcessTileChunks() {
  if (MakeBatchedTilesWhole() || pendingTileChunks.empty()) return;
  // With the start at zero, ChunkWatchMs returns the raw clock reading, which then becomes the
  // start.
  tileChunkWatchStart = 0.0;
  tileChunkWatchStart = ChunkWatchMs();
  int switches = 0;
  bool restart = true;
  while (restart) {
    restart = false;
    // Fixed before the pass, so blocked states put back at the end are not visited again in it and
    // cannot keep the loop running.
    const std::size_t pass = pendingTileChunks.size();
    for (std::size_t i = 0; i < pass; ++i) {
      if (switches >= TILE_CHUNK_TOGGLES_PER_FRAME || pendingTileChunks.empty() ||
          ChunkWatchMs() >= TILE_CHUNK_BUDGET_MS)
        return;
      TileChunkState* state = pendingTileChunks.front();
      pendingTileChunks.pop_front();
      // The work was finished elsewhere while the state sat in the queue, so only its entry is
      // dropped.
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

// Restores collision at once, outside the frame budget, and returns whether the tile can be used
// now. Essential chunks are always restored, the other collision chunks only with
// restoreAllCollision, and the rest are left to the queue. A tile without chunk state is only
// reported on, never switched; a null tile counts as ready.
bool DungeonTileFactory::EnsureTileCollisionReady(TileInfo* tile, bool restoreAllCollision) {
  if (!tile) return true;
  TileChunkState* state = GetTileChunkState(tile);
  engine::SceneObject& tileObject = tile->sceneObject();
  if (!state) return tileObject.activeInHierarchy();
  auto counter = [&] { return restoreAllCollision ? state->disabledCollisionCount : state->disabledEssentialCount; };
  if (state->requestedActive && counter() == 0 && tileObject.activeSelf()) return tileObject.activeInHierarchy();
  // The tile was off or on its way out, so its characters may be off too. The mark and the flag
  // make the next refresh switch them on.
  if (!state->requestedActive || !tileObject.activeSelf()) {
    state->needsCharacterActivation = true;
    if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter()) hero->tileRefreshRequired = true;
  }
  if (!state->requestedActive || !state->pending) RequestTileChunks(*state, true);
  if (!tileObject.activeSelf()) {
    SetTileChunkActive(&tileObject, true);
    InvalidateIncompleteSchemeEightVisibility(tile);
  }
  for (std::size_t i = 0; i < state->chunks.size(); ++i) {
    if (!state->disabled[i] || !(state->essential[i] || (restoreAllCollision && state->collision[i]))) continue;
    SetChunkDisabled(*state, i, false);
    engine::SceneObject* chunk = state->chunks[i].Get();
    // Read before the switch below, which would make the chunk active and hide that anything
    // changed.
    const bool switched = chunk && !chunk->activeSelf();
    SetTileChunkActive(chunk, true);
    if (switched && state->collision[i]) InvalidateIncompleteSchemeEightVisibility(tile);
  }
  // Nothing is left to restore. The state may still sit in the queue, where ProcessTileChunks
  // discards it.
  if (state->disabledChunkCount == 0) state->pending = false;
  return tileObject.activeInHierarchy() && counter() == 0;
}

// True for a tile that is off or, in chunk mode, already asked to go off. The refresh therefore
// requests the removal before it asks the characters to disable.
bool DungeonTileFactory::CanDisableEnemyOnTile(TileInfo* tile) {
  if (!tile) return false;
  if (!tile->sceneObject().activeSelf()) return true;
  const TileChunkState* state = batchTileActivation ? GetTileChunkState(tile) : nullptr;
  return state && !state->requestedActive;
}

// Needs every collision chunk present. Without a tile, chunk mode or a state there are no chunk
// switches to wait for, so the answer is true.
bool DungeonTileFactory::CanUseBatchedTileCollision(TileInfo* tile) {
  const TileChunkState* state = tile && batchTileActivation ? GetTileChunkState(tile) : nullptr;
  if (!state) return true;
  return state->requestedActive && state->disabledCollisionCount == 0 && tile->sceneObject().activeInHierarchy();
}

// Weaker than CanUseBatchedTileCollision: with one non-essential collision chunk off,
// disabledCollisionCount is 1 but disabledEssentialCount is 0, so grid movement is allowed while
// the full test fails.
bool DungeonTileFactory::CanUseBatchedTileForGridMovement(TileInfo* tile) {
  const TileChunkState* state = tile && batchTileActivation ? GetTileChunkState(tile) : nullptr;
  if (!state) return true;
  return state->requestedActive && state->disabledEssentialCount == 0 && tile->sceneObject().activeInHierarchy();
}

// Looks only in currentTile's own list, so the order of the arguments matters.
bool DungeonTileFactory::IsNeighbour(const TileInfo* currentTile, const TileInfo* tile) const {
  if (!currentTile || !tile) return false;
  const auto& n = currentTile->neighbourTiles;
  return std::find(n.begin(), n.end(), tile->tileNumber) != n.end();
}

// Measures to currentTile's entrance towards tile, on x and z separately, so the area is a square.
// With distance 5, a hero 4 away on both axes passes, although the straight distance is about 5.7.
bool DungeonTileFactory::IsPlayerWithinEntrance(const TileInfo* currentTile, const TileInfo* tile, float distance) {
  const PlayerCharacter* hero = FindPlayer();
  if (!hero || !IsNeighbour(currentTile, tile)) return false;
  const Orientation d = VectorUtils::GetTileDirection(currentTile, tile);
  const engine::Vec3 at = hero->transform().position();
  return std::fabs(at.x - VectorUtils::GetEntrancePositionX(currentTile, d)) <= distance &&
         std::fabs(at.z - VectorUtils::GetEntrancePositionZ(currentTile, d)) <= distance;
}

bool DungeonTileFactory::IsPlayerNearTileEntrance(const TileInfo* currentTile, const TileInfo* tile) {
  return IsPlayerWithinEntrance(currentTile, tile, disableDistanceFromEntrance);
}

bool DungeonTileFactory::IsNeighbourKeptVisibleByEntrance(const TileInfo* currentTile, const TileInfo* tile) const {
  if (!IsNeighbour(currentTile, tile)) return false;
  const TileEntrance* entrance = currentTile->GetEntrance(VectorUtils::GetTileDirection(currentTile, tile));
  return entrance && entrance->ignoreCameraDegreeOptimization;
}

// Replaces both claims of an enemy: the tile it occupies and the one it is entering. Moving from
// tile 3 to 4 claims both; on arrival (4, null) tile 3 loses one count and 4 keeps one. Counts are
// kept per tile number, so several enemies can hold the same tile.
void DungeonTileFactory::SetEnemyProtectedTiles(const EnemyCharacter* enemy, TileInfo* occupied, TileInfo* next) {
  if (!enemy) return;
  // An enemy moving within its tile must count once, not twice.
  if (next == occupied) next = nullptr;
  auto it = enemyTileOwners.find(enemy);
  if (it == enemyTileOwners.end()) {
    if (!occupied && !next) return;
    it = enemyTileOwners.emplace(enemy, std::array<engine::Ref<TileInfo>, 2>{}).first;
  } else if (it->second[0].Get() == occupied && it->second[1].Get() == next) {
    // An unchanged claim ends before RequestRefresh, so enemies can repeat it without causing
    // refreshes.
    return;
  }
  auto& claimed = it->second;
  ChangeEnemyTileCount(claimed[0].Get(), -1);
  ChangeEnemyTileCount(claimed[1].Get(), -1);
  claimed = {engine::Ref<TileInfo>(occupied), engine::Ref<TileInfo>(next)};
  ChangeEnemyTileCount(occupied, 1);
  ChangeEnemyTileCount(next, 1);
  if (!occupied && !next) enemyTileOwners.erase(it);
  RequestRefresh();
}

// Bit i of the mask stands for neighbourTiles[i] of the origin. Neighbours 7, 9 and 12 with 7 and
// 12 visible and active give binary 101, that is 5. The 32-bit mask limits this to the first 32
// neighbours.
DungeonTileFactory::AttackTiles DungeonTileFactory::CaptureAttackTiles() {
  const PlayerCharacter* hero = FindPlayer();
  TileInfo* origin = hero ? hero->currentTile.Get() : nullptr;
  if (!disableTileEnabled || !origin) return {};
  const std::set<int>& visible = CurrentVisibleTiles();
  AttackTiles captured{origin, 0};
  const std::size_t count = std::min<std::size_t>(origin->neighbourTiles.size(), 32);
  for (std::size_t i = 0; i < count; ++i) {
    const int number = origin->neighbourTiles[i];
    if (!visible.contains(number)) continue;
    const TileInfo* tile = GetTileInfoByNumber(number);
    if (tile && tile->sceneObject().activeInHierarchy()) captured.mask |= 1u << i;
  }
  return captured;
}

// Reads the mask through the origin's neighbour list, so that list must keep its order between
// capture and use. Each call restarts the full protection time.
void DungeonTileFactory::ProtectAttackTiles(const AttackTiles& tiles) {
  if (!tiles.origin) return;
  const std::size_t count = std::min<std::size_t>(tiles.origin->neighbourTiles.size(), 32);
  const float until = engine::Time::time() + ATTACK_TILE_PROTECTION_SECONDS;
  for (std::size_t i = 0; i < count; ++i) {
    if (!(tiles.mask & (1u << i))) continue;
    const int number = tiles.origin->neighbourTiles[i];
    // Only a newly protected tile needs a refresh; a longer deadline changes nothing on screen.
    if (HasBatchedTiles() && !attackTileDeadlines.contains(number)) RequestRefresh();
    attackTileDeadlines[number] = until;
  }
}

// Collects first and erases afterwards, since erasing inside the range loop would invalidate its
// iterator. A deadline equal to the current time has expired, which matches the strict comparison
// in RefreshTile.
void DungeonTileFactory::ExpireAttackTiles() {
  if (attackTileDeadlines.empty()) return;
  const float now = engine::Time::time();
  expiredAttackTiles.clear();
  for (const auto& [number, deadline] : attackTileDeadlines)
    if (deadline <= now) expiredAttackTiles.push_back(number);
  for (int number : expiredAttackTiles) attackTileDeadlines.erase(number);
  if (!expiredAttackTiles.empty()) RequestRefresh();
}

// The set rejects duplicates. The raw pointer is stored beside the reference as a key, because a
// destroyed enemy's reference no longer yields the pointer needed to clear the set.
void DungeonTileFactory::QueueEnemyActivation(EnemyCharacter* enemy) {
  if (!enemy || pendingEnemyActivations.contains(enemy)) return;
  pendingEnemyActivations.insert(enemy);
  pendingEnemyActivationQueue.push_back({engine::Ref<EnemyCharacter>(enemy), enemy});
  // Only the first enemy sets the start: queued in frame 100, work begins in 101. Later arrivals
  // do not push it back.
  if (pendingEnemyActivations.size() == 1) pendingEnemyActivationStartFrame = engine::Time::frameCount() + 1;
}

// Visits each entry at most once per call and stops after the first enemy that applies its
// activation. Enemies whose tile is not ready go to the back and stay in the set, so they cannot
// be queued twice.
void DungeonTileFactory::ProcessPendingEnemyActivations() {
  if (pendingEnemyActivationStartFrame == -1 || engine::Time::frameCount() < pendingEnemyActivationStartFrame) return;
  for (std::size_t i = 0, n = pendingEnemyActivationQueue.size(); i < n; ++i) {
    const QueuedEnemy entry = pendingEnemyActivationQueue.front();
    pendingEnemyActivationQueue.pop_front();
    EnemyCharacter* enemy = entry.enemy.Get();
    if (!enemy) {
      pendingEnemyActivations.erase(entry.key);
      continue;
    }
    if (enemy->IsQueuedActivationWaitingForTileReadiness(*this)) {
      pendingEnemyActivationQueue.push_back(entry);
      continue;
    }
    // Erased before the attempt, so the enemy can queue itself again from within it.
    pendingEnemyActivations.erase(entry.key);
    if (enemy->TryApplyQueuedActivation()) break;
  }
  if (pendingEnemyActivationQueue.empty()) pendingEnemyActivationStartFrame = -1;
}

void DungeonTileFactory::Update() {
  PlayerCharacter* hero = FindPlayer();
  ExpireAttackTiles();
  if (!started) return;
  if (TileInfo* heroTileNow = hero ? hero->currentTile.Get() : nullptr; disableTileEnabled && heroTileNow) {
    // The hero's own tile gets all its collision back immediately, whatever the queue has reached.
    EnsureTileCollisionReady(heroTileNow, true);
    // By index: a readiness request may reach code that makes new states.
    for (std::size_t i = 0; i < tileChunkStateOrder.size(); ++i) {
      TileChunkState* state = tileChunkStateOrder[i];
      TileInfo* tile = state->tile.Get();
      // Tiles already switching on with their essential chunks present are left to the queue; only
      // those still short are examined for a claim.
      if (!tile || tile == heroTileNow || (state->requestedActive && state->disabledEssentialCount == 0)) continue;
      const bool attacked = attackTileDeadlines.contains(tile->tileNumber);
      const bool near = IsPlayerNearTileEntrance(heroTileNow, tile);
      if (!attacked && !near && !enemyTileCounts.contains(tile->tileNumber)) continue;
      // Attacked tiles and tiles near the hero's entrance get all collision; a tile claimed only
      // by an enemy gets just the essential chunks now.
      EnsureTileCollisionReady(tile, attacked || near);
      hero->tileRefreshRequired = true;
    }
  }
  // With scheme-eight culling the start is left to LateUpdate, which first updates the visible
  // tiles the refresh relies on.
  if (!hero || !IsSchemeEightCameraCullingEnabled()) StartTileRefresh();
}

void DungeonTileFactory::LateUpdate() {
  if (!started) return;
  PlayerCharacter* hero = FindPlayer();
  if (hero && disableTileEnabled && IsSchemeEightCameraCullingEnabled()) {
    schemeEightVisibilityWatchStart = tileChunkClockMs ? tileChunkClockMs()
                                                       : engine::BudgetSeconds() * 1000.0;
    schemeEightVisibilityRayCount = 0;
    UpdateSchemeEightVisibleTiles();
    if (IsTileRefreshPending()) StartTileRefresh();
  }
  ProcessTileChunks();
  // Enemies wait until no refresh is running or due, so tiles and their characters are settled
  // before one is switched on.
  if (hero && !tileRefreshInProgress && !IsTileRefreshPending()) ProcessPendingEnemyActivations();
  UpdateSkylineProxies();
}

// The lookup creates a zero entry for a new tile, and the erase removes it again if the result is
// below 1. An entry thus always means at least one claim, which the callers test by presence
// alone.
void DungeonTileFactory::ChangeEnemyTileCount(const TileInfo* tile, int change) {
  if (!tile) return;
  const int count = enemyTileCounts[tile->tileNumber] + change;
  if (count >= 1)
    enemyTileCounts[tile->tileNumber] = count;
  else
    enemyTileCounts.erase(tile->tileNumber);
}

}  // namespace game

// The refresh of distant tiles and characters: which tiles the hero can see from its tile, and the
// characters and minimap objects of each tile kept in step with it. It runs as a routine of the
// factory and waits one frame after each tile it switched on.
#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "foundation/VectorUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "world/MinimapSpawner.h"

namespace game {

namespace {

// Walks over the created tiles, decides for each whether it should be visible, and brings its
// object or chunks, characters and minimap scripts in line. A TileRefresh carries the tile order
// and position across frames, so the walk can pause after a switched tile and resume with the
// next. Tiles with chunk state are handed to the chunk queue, while others are switched whole. A
// generation number lets a newer refresh retire an older one, and the hero's tileRefreshRequired
// flag both triggers a refresh and interrupts a running one for chunked tiles.
bool SameCentre(const TileInfo* a, const TileInfo* b) {
  const engine::Vec3 d = a->centerPosition - b->centerPosition;
  return d.x == 0.0f && d.y == 0.0f && d.z == 0.0f;
}

void EnableMinimapScripts(int tileNumber, bool enable) {
  if (MinimapSpawner* minimap = LevelManager::GetMinimapSpawner()) minimap->EnableScripts(tileNumber, enable);
}

}  // namespace

// May be called every frame: the routine ends at once when another is progressing or nothing has
// changed.
void DungeonTileFactory::StartTileRefresh() {
  platform::Scheduler::RunBound(RefreshDistantTilesAndCharactersRoutine(), sceneObject());
}

// A request during a running refresh is only remembered for a rerun. If the running one has shown
// no progress for TILE_REFRESH_STALL_FRAMES, it is taken as stuck and a new one replaces it.
engine::Routine DungeonTileFactory::RefreshDistantTilesAndCharactersRoutine() {
  if (started && tileRefreshInProgress &&
      engine::Time::frameCount() - tileRefreshProgressFrame < TILE_REFRESH_STALL_FRAMES) {
    tileRefreshRerunRequested = true;
    co_return;
  }
  TileRefresh refresh = BeginTileRefresh();
  while (RefreshDistantTilesAndCharactersInner(refresh) == TileRefreshStep::Wait) {
    // Stamped before each wait, since this is how later calls tell a waiting refresh from a
    // stalled one.
    tileRefreshProgressFrame = engine::Time::frameCount();
    co_await engine::NextFrame{};
  }
  FinishTileRefresh(refresh);
}

// Raising the generation retires any older refresh: it finds the mismatch when it next resumes and
// ends without touching further tiles.
DungeonTileFactory::TileRefresh DungeonTileFactory::BeginTileRefresh() {
  tileRefreshInProgress = true;
  tileRefreshProgressFrame = engine::Time::frameCount();
  TileRefresh refresh;
  refresh.generation = ++tileRefreshGeneration;
  return refresh;
}

void DungeonTileFactory::FinishTileRefresh(const TileRefresh& refresh) {
  // A refresh overtaken by a newer one leaves the flags to that one.
  if (refresh.generation != tileRefreshGeneration) return;
  // Must be cleared before the restart below, or the new routine would take this one for still
  // running and only ask for another rerun.
  tileRefreshInProgress = false;
  if (!tileRefreshRerunRequested) return;
  tileRefreshRerunRequested = false;
  // Reruns only if the hero is still on the tile last refreshed. After a move, the frame work sees
  // the different tile and starts a refresh by itself.
  if (const PlayerCharacter* hero = FindPlayer(); hero && hero->currentTile && hero->currentTile == lastVisitedTile)
    StartTileRefresh();
}

// Called again with the same refresh after each wait. The first call decides whether there is work
// and fixes the order; later calls continue at refresh.next.
DungeonTileFactory::TileRefreshStep DungeonTileFactory::RefreshDistantTilesAndCharactersInner(TileRefresh& refresh) {
  if (refresh.generation != tileRefreshGeneration) return TileRefreshStep::Done;
  PlayerCharacter* hero = FindPlayer();
  if (!hero) return TileRefreshStep::Done;
  if (!refresh.begun) {
    refresh.begun = true;
    refresh.schemeEightCulling = IsSchemeEightCameraCullingEnabled();
    TileInfo* current = hero->currentTile.Get();
    const TileInfo* last = lastVisitedTile.Get();
    const bool unchangedCulling = refresh.schemeEightCulling
                                      ? lastTileRefreshUsedSchemeEightCamera && !HasSchemeEightVisibilityChanged()
                                      : !lastTileRefreshUsedSchemeEightCamera;
    // Nothing to do when no refresh was asked for, the hero's tile has the same centre, and the
    // culling mode and its visible set are unchanged. Before started is set, this shortcut is
    // never taken.
    if (started && !hero->tileRefreshRequired && last && (!current || SameCentre(current, last)) && unchangedCulling)
      return TileRefreshStep::Done;
    if (!disableTileEnabled || !current) return TileRefreshStep::Done;
    lastVisitedTile = current;
    refresh.currentTile = current;
    // Cleared before the walk, so a request that arrives during it can be seen in the loop below.
    hero->tileRefreshRequired = false;
    enableTiles.clear();
    enableTiles.push_back(current->tileNumber);
    enableTiles.insert(enableTiles.end(), current->neighbourTiles.begin(), current->neighbourTiles.end());

    // Tiles that must come back soon go first, each group in creation order.
    refresh.order.clear();
    // Number of urgent tiles already at the head, and so the place for the next one. Created A, B,
    // C, D with B and D urgent gives B, D, A, C.
    std::size_t front = 0;
    for (TileInfo* tile : createdTiles) {
      if (!engine::IsAlive(tile)) continue;
      const TileChunkState* state = GetTileChunkState(tile);
      // A tile can have its object on and still count as off: its chunks may be leaving, or its
      // characters may not be switched on yet.
      const bool off = !tile->sceneObject().activeSelf() ||
                       (state && (!state->requestedActive || state->needsCharacterActivation));
      const bool soon = off && (tile == current || IsNeighbourKeptVisibleByEntrance(current, tile) ||
                                enemyTileCounts.contains(tile->tileNumber) || (state && IsNeighbour(current, tile)) ||
                                (refresh.schemeEightCulling && schemeEightVisibleTiles.contains(tile->tileNumber)));
      if (soon)
        refresh.order.insert(refresh.order.begin() + static_cast<std::ptrdiff_t>(front++), tile);
      else
        refresh.order.emplace_back(tile);
    }
    refresh.next = 0;
  }

  while (refresh.next < refresh.order.size()) {
    // The order and the visibility were worked out for another situation, so the walk is
    // abandoned. Raising the flag again keeps the next refresh from taking the early exit.
    if (hero->currentTile != refresh.currentTile || (HasBatchedTiles() && hero->tileRefreshRequired)) {
      hero->tileRefreshRequired = true;
      return TileRefreshStep::Done;
    }
    // The index moves on before the tile is handled, so a wait resumes at the following tile. A
    // tile destroyed during a wait reads as null and is skipped.
    TileInfo* tile = refresh.order[refresh.next++].Get();
    if (!tile) continue;
    if (RefreshTile(refresh, *tile) == TileRefreshStep::Wait) return TileRefreshStep::Wait;
  }
  // Recorded only after a full walk; an abandoned one keeps the old mode on record.
  lastTileRefreshUsedSchemeEightCamera = refresh.schemeEightCulling;
  return TileRefreshStep::Done;
}

// Works out two answers: visible, whether the tile is shown, and near, whether all its collision
// must be back at once. Sight is tested first; entrances, attacks and enemies can then only add to
// it, never hide a tile.
DungeonTileFactory::TileRefreshStep DungeonTileFactory::RefreshTile(TileRefresh& refresh, TileInfo& tile) {
  const TileInfo* current = refresh.currentTile.Get();
  engine::SceneObject& object = tile.sceneObject();
  const int number = tile.tileNumber;
  const bool inEnableTiles = std::find(enableTiles.begin(), enableTiles.end(), number) != enableTiles.end();

  const bool heldShown = &tile == current || !tile.disableAllowed || IsNeighbourKeptVisibleByEntrance(current, &tile);
  bool visible = heldShown || (refresh.schemeEightCulling ? schemeEightVisibleTiles.contains(number)
                                                          : inEnableTiles && PassesGridSightTest(refresh, &tile));
  TileChunkState* state = GetTileChunkState(&tile);
  const bool nearEntrance = IsPlayerNearTileEntrance(current, &tile);
  // Being near the entrance shows only tiles with chunk state; others still depend on the sight
  // test.
  if (state && !visible && nearEntrance) visible = true;
  bool near = &tile == current || nearEntrance;
  // The grid schemes' set; under culling the scheme-eight set stands for it.
  if (!refresh.schemeEightCulling) {
    if (visible)
      classicVisibleTiles.insert(number);
    else
      classicVisibleTiles.erase(number);
  }
  if (auto it = attackTileDeadlines.find(number); it != attackTileDeadlines.end() && it->second > engine::Time::time())
    visible = near = true;

  // A copy: switching a character may ask the registry again.
  tileCharacters.clear();
  if (CharacterManager::IsInstanceSet()) {
    const auto& onTile = CharacterManager::Instance().GetCharactersOnTile(&tile, false);
    tileCharacters.assign(onTile.begin(), onTile.end());
  }
  // An enemy makes the tile visible but not near, so only essential collision is restored at once
  // and the queue brings the rest.
  if (enemyTileCounts.contains(number)) visible = true;
  for (CustomCharacter* c : tileCharacters)
    if (auto* enemy = CustomCharacter::EnemyOf(c); enemy && enemy->ShouldProtectTile()) visible = true;

  // The hero is approaching but the tile need not be shown yet, so its chunks are queued early.
  // Its characters stay as they are, and the mark makes sure they are switched on when the tile
  // does become visible.
  if (state && !visible && started && ShouldPrepareNeighbour(current, &tile)) {
    if (!(state->requestedActive && object.activeSelf())) {
      state->needsCharacterActivation = true;
      RequestTileChunks(*state, true);
    }
    return TileRefreshStep::Done;
  }

  bool wait = false;
  if (visible) {
    // Must be read before EnsureTileCollisionReady, which can switch the tile on itself and would
    // hide that the characters still need switching.
    bool needsActivation = !object.activeSelf();
    if (state) {
      needsActivation = needsActivation || !state->requestedActive || state->needsCharacterActivation;
      EnsureTileCollisionReady(&tile, near);
      state->needsCharacterActivation = false;
    }
    if (needsActivation) {
      SetTileChunkActive(&object, true);
      for (CustomCharacter* c : tileCharacters) c->EnableCharacter();
      EnableMinimapScripts(number, true);
      wait = true;
    }
  } else {
    const bool wasShown = object.activeSelf();
    // Read before the mark is set below. A chunked tile keeps its object on for some frames while
    // leaving, and the mark tells that its minimap scripts were already switched off.
    const bool alreadyHidden = !wasShown || (state && state->needsCharacterActivation);
    if (state) state->needsCharacterActivation = true;
    // The tile is on its way out first, so that its characters that may go are switched off at
    // once and the others wait for their disable routines; chunks go over the following frames.
    if (state && started) {
      if (wasShown || state->requestedActive || state->pending) RequestTileChunks(*state, false);
    } else if (wasShown) {
      SetTileChunkActive(&object, false);
      if (!started) wait = true;
    }
    for (CustomCharacter* c : tileCharacters) {
      const auto* enemy = CustomCharacter::EnemyOf(c);
      // While the tile is still shown, every character on it is asked. On later visits to a hidden
      // tile, enemies are asked only if they report that they still need it.
      if (wasShown || !enemy || enemy->NeedsDisableRequest()) c->DisableCharacter();
    }
    if (!alreadyHidden) EnableMinimapScripts(number, false);
    if (state) return TileRefreshStep::Done;
  }
  WakeNearbyEnemies(tile);
  return wait ? TileRefreshStep::Wait : TileRefreshStep::Done;
}

// Uses tileCharacters as RefreshTile has just filled it, so it must run directly after that for
// the same tile. Only the hero's tile and those in enableTiles are considered.
void DungeonTileFactory::WakeNearbyEnemies(const TileInfo& tile) {
  const PlayerCharacter* hero = player.Get();
  const TileInfo* heroTileNow = hero ? hero->currentTile.Get() : nullptr;
  if (!heroTileNow) return;
  if (&tile != heroTileNow && std::find(enableTiles.begin(), enableTiles.end(), tile.tileNumber) == enableTiles.end())
    return;
  const engine::Vec3 heroAt = hero->transform().position();
  for (CustomCharacter* c : tileCharacters) {
    auto* enemy = CustomCharacter::EnemyOf(c);
    if (!enemy || !enemy->isAlive || enemy->characterEnabled) continue;
    // An enemy whose spawn tile is the hero's tile wakes at any distance; others must be within
    // WAKE_ENEMY_DISTANCE.
    if (heroTileNow->tileNumber == enemy->spawnTileNumber ||
        CustomUtils::InDistance(heroAt, enemy->transform().position(), WAKE_ENEMY_DISTANCE))
      enemy->EnableCharacter();
  }
}

// Judges by direction from lastVisitedTile, which the refresh has set to the hero's tile. A target
// cell near the entrance is enough; otherwise the camera's direction or the hero's facing must
// point that way.
bool DungeonTileFactory::PassesGridSightTest(TileRefresh& refresh, const TileInfo* tile) {
  const TileInfo* from = lastVisitedTile.Get();
  const Orientation d = VectorUtils::GetTileDirection(from, tile);
  if (d == Orientation::CENTER) return true;
  const PlayerCharacter* hero = player.Get();
  const Cell* target = hero ? hero->targetCellPosition : nullptr;
  if (target && std::fabs(target->GetPosX() - VectorUtils::GetEntrancePositionX(from, d)) <= disableDistanceFromEntrance &&
      std::fabs(target->GetPosZ() - VectorUtils::GetEntrancePositionZ(from, d)) <= disableDistanceFromEntrance)
    return true;
  // Read once and kept in the refresh, so all tiles are judged by the same yaw even when the walk
  // spans several frames.
  if (!refresh.cameraYawRead) {
    refresh.cameraYawRead = true;
    // Without a rear camera the yaw reads 0, so only the hero's facing can show the tile.
    const engine::SceneObject* camera = hero ? hero->cameraBack.Get() : nullptr;
    refresh.cameraYaw = camera ? camera->transform().eulerAngles().y : 0.0f;
  }
  const float y = refresh.cameraYaw;
  const float v = disableViewAngle;
  const bool facing = hero && (hero->orientation == d || hero->targetOrientation == d) && target &&
                      VectorUtils::PositionWithSight(target->GetPos(), from, d, disableMaxDistance);
  const auto within = [y, v](float centre) { return y >= centre - v && y <= centre + v; };
  // Near yaw 0 the camera test is skipped and facing alone decides. With an angle of 10, a yaw of
  // 355 falls here because it lies between 350 and 370.
  if (within(0.0f) || within(360.0f) || within(-360.0f)) return facing;
  const std::vector<Orientation> looked = CalculateOrientationsByCameraRotation(y);
  return std::find(looked.begin(), looked.end(), d) != looked.end() || facing;
}

// A diagonal heading opens both sides next to it, so a camera looking northeast shows the north
// and the east neighbour.
std::vector<Orientation> DungeonTileFactory::CalculateOrientationsByCameraRotation(float degree) {
  switch (OrientationMethods::GetOrientationByRotationDegree(degree)) {
    case Orientation::NORTH: return {Orientation::NORTH};
    case Orientation::EAST: return {Orientation::EAST};
    case Orientation::WEST: return {Orientation::WEST};
    case Orientation::SOUTH: return {Orientation::SOUTH};
    case Orientation::NORTHWEST: return {Orientation::NORTH, Orientation::WEST};
    case Orientation::NORTHEAST: return {Orientation::NORTH, Orientation::EAST};
    case Orientation::SOUTHEAST: return {Orientation::SOUTH, Orientation::EAST};
    case Orientation::SOUTHWEST: return {Orientation::SOUTH, Orientation::WEST};
    default: return {};
  }
}

// The same square test as IsPlayerNearTileEntrance but wider. With a limit of 10 and 4 extra, a
// hero 12 away on one axis has the neighbour prepared but does not count as near.
bool DungeonTileFactory::ShouldPrepareNeighbour(const TileInfo* currentTile, const TileInfo* tile) {
  return IsPlayerWithinEntrance(currentTile, tile, disableDistanceFromEntrance + PREPARE_NEIGHBOUR_EXTRA_DISTANCE);
}

// Tells LateUpdate whether to start a refresh and whether waiting enemies must hold. A missing
// hero or tile counts as pending, so enemies stay queued until there is a tile to judge from.
bool DungeonTileFactory::IsTileRefreshPending() {
  if (!disableTileEnabled) return false;
  const PlayerCharacter* hero = FindPlayer();
  const TileInfo* current = hero ? hero->currentTile.Get() : nullptr;
  const TileInfo* last = lastVisitedTile.Get();
  // A current tile implies a hero, so testing it first keeps the flag from being read through a
  // null pointer.
  if (!current || hero->tileRefreshRequired || !last || !SameCentre(current, last)) return true;
  if (!IsSchemeEightCameraCullingEnabled()) return HasSchemeEightCameraCullingChanged();
  return !lastTileRefreshUsedSchemeEightCamera || HasSchemeEightVisibilityChanged();
}

}  // namespace game

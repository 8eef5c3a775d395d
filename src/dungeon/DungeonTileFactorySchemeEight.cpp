// Under control scheme 8 the camera turns freely around the hero, so the visible tiles come from
// what a camera behind the hero could see through the doorways of the hero's tile: line casts
// from the hero's surroundings to points across each doorway, cached per tile, neighbour and
// 4-unit cell and spread over frames.
#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/TileInfo.h"
#include "engine/core/BudgetClock.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "foundation/VectorUtils.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "types/ControlScheme.h"

namespace game {

namespace {

// Lateral offsets in units, ordered from the doorway's middle outward and alternating sides, so an
// unobstructed opening tends to be confirmed by the first samples instead of the last ones.
constexpr float kLateral[7] = {0.0f, -1.0f, 1.0f, -2.0f, 2.0f, -3.0f, 3.0f};

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

// Returns null when either tile is missing. Callers treat a null entrance as a reason to show the
// neighbour, not to hide it.
const TileEntrance* FacingEntrance(const TileInfo* tile, const TileInfo* neighbour) {
  if (!tile || !neighbour) return nullptr;
  return tile->GetEntrance(VectorUtils::GetTileDirection(tile, neighbour));
}

// Only colliders in the dungeon mask count as blockers, and triggers are ignored, so a trigger
// volume lying across a doorway does not close the view.
bool LineHits(engine::Vec3 from, engine::Vec3 to) {
  return engine::Physics::Linecast(from, to, CustomUtils::GetDungeonMask(), engine::QueryTriggerInteraction::Ignore);
}

}  // namespace

// A missing hero, controller or controls object at any step of the chain reads as disabled, so
// this can be called before the player exists.
bool DungeonTileFactory::IsSchemeEightCameraCullingEnabled() const {
  const PlayerCharacter* hero = player ? player.Get() : CharacterManager::GetPlayerCharacter();
  const PlayerController* controller = hero ? hero->Controller() : nullptr;
  const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  return controls && controls->controlScheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
}

engine::Camera* DungeonTileFactory::GetSchemeEightCamera() const {
  const PlayerCharacter* hero = player ? player.Get() : CharacterManager::GetPlayerCharacter();
  const engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  return rig ? rig->GetComponentInChildren<engine::Camera>(true) : nullptr;
}

// In milliseconds: the fallback clock counts seconds and is scaled by 1000. The stored start has
// to come from the same clock as this reading, otherwise the difference compared with the sampling
// budget has no meaning.
double DungeonTileFactory::SchemeEightWatchMs() const {
  const double now = tileChunkClockMs ? tileChunkClockMs() : engine::BudgetSeconds() * 1000.0;
  return now - schemeEightVisibilityWatchStart;
}

// ---- The visible set ----

void DungeonTileFactory::UpdateSchemeEightVisibleTiles() {
  PlayerCharacter* hero = FindPlayer();
  TileInfo* current = hero ? hero->currentTile.Get() : nullptr;
  if (!current) return;
  engine::Camera* camera = GetSchemeEightCamera();
  const engine::Vec3 cameraPosition = camera ? camera->transform().position() : engine::Vec3{};
  const engine::Quat cameraRotation = camera ? camera->transform().rotation() : engine::Quat::identity();
  const engine::Vec3 heroPosition = hero->transform().position();
  // Nothing is recomputed while tile, camera, revision and pose all match the last finished pass.
  // The position tolerance is a squared distance, so 1e-10 means 0.00001 units; a dot above
  // 0.999999 allows roughly 0.16 degrees of turn. Pending samplings defeat the shortcut because
  // they need further calls to finish even when nothing moves.
  if (schemeEightVisibilityPoseCached && schemeEightVisibilityRevision == schemeEightCachedVisibilityRevision &&
      schemeEightCachedTile.Get() == current && schemeEightCachedCamera.Get() == camera &&
      (heroPosition - schemeEightCachedPlayerPosition).SqrMagnitude() < 1e-10f &&
      (cameraPosition - schemeEightCachedCameraPosition).SqrMagnitude() < 1e-10f &&
      engine::Quat::Dot(cameraRotation, schemeEightCachedCameraRotation) > 0.999999f &&
      !schemeEightVisibilityHasPendingChecks)
    return;
  // Read before the tile loop so that an invalidation arriving during the pass is noticed at the
  // end, when the pose would otherwise be cached as up to date.
  const int revisionAtStart = schemeEightVisibilityRevision;
  schemeEightVisibilityHasPendingChecks = false;
  // The new set is built apart from the committed one because the camera side test reads the
  // committed set while this loop is still running.
  schemeEightNextVisibleTiles.clear();
  // Without a camera there is no direction to test, so the current tile, all its neighbours and
  // the tiles that may not be disabled are shown.
  if (!camera) {
    schemeEightNextVisibleTiles.insert(current->tileNumber);
    schemeEightNextVisibleTiles.insert(current->neighbourTiles.begin(), current->neighbourTiles.end());
    for (TileInfo* tile : createdTiles)
      if (engine::IsAlive(tile) && !tile->disableAllowed) schemeEightNextVisibleTiles.insert(tile->tileNumber);
  } else {
    for (TileInfo* tile : createdTiles) {
      if (!engine::IsAlive(tile)) continue;
      bool seen = false;
      // Only direct neighbours can be seen. The tests run from cheap to costly: entrance and
      // proximity rules first, then the camera angle, and line casts just for what is left.
      if (IsNeighbour(current, tile)) {
        if (IsNeighbourKeptVisibleByEntrance(current, tile) || IsPlayerNearTileEntrance(current, tile)) {
          seen = true;
        } else if (IsSchemeEightDoorwayOnCameraSide(current, tile, camera)) {
          // A separate flag per neighbour is needed because the callee resets its argument to
          // false; passing the member directly would erase what an earlier neighbour left pending.
          bool unresolved = false;
          seen = IsNeighbourSeenFromPlayerCell(current, tile, unresolved);
          schemeEightVisibilityHasPendingChecks = schemeEightVisibilityHasPendingChecks || unresolved;
        }
      }
      // Tiles that may not be disabled and the hero's own tile stay in the set unseen, but they
      // skip the collision preparation below, which is for seen tiles.
      const bool held = !tile->disableAllowed || tile == current;
      if (!seen && !held) continue;
      // With batched activation a tile can enter the set while its object is inactive or some
      // essential chunks are still off, so its collision is requested before the tile is listed.
      if (seen && batchTileActivation && !tile->activationChunkGroups.empty()) {
        const TileChunkState* state = GetTileChunkState(tile);
        if (!tile->sceneObject().activeSelf() ||
            (state && (!state->requestedActive || state->disabledEssentialCount > 0)))
          EnsureTileCollisionReady(tile, false);
      }
      schemeEightNextVisibleTiles.insert(tile->tileNumber);
    }
  }
  CommitSchemeEightVisibleTilesIfChanged();
  CacheSchemeEightVisibilityPose(current, camera, revisionAtStart);
}

// The first pass counts as a change even when the new set equals the initial one, so the hero gets
// at least one refresh.
bool DungeonTileFactory::HasSchemeEightVisibilityChanged() const {
  return !schemeEightVisibilityInitialized || schemeEightNextVisibleTiles != schemeEightVisibleTiles;
}

// The hero's refresh flag is raised only when the set differs, so passes with an equal result
// cause no tile refresh.
void DungeonTileFactory::CommitSchemeEightVisibleTilesIfChanged() {
  if (!HasSchemeEightVisibilityChanged()) return;
  schemeEightVisibleTiles = schemeEightNextVisibleTiles;
  schemeEightVisibilityInitialized = true;
  if (PlayerCharacter* hero = FindPlayer()) hero->tileRefreshRequired = true;
}

// Refuses to store the pose if the revision moved during the pass or samplings are pending. Either
// way the next call runs in full instead of returning early on an unfinished answer.
void DungeonTileFactory::CacheSchemeEightVisibilityPose(TileInfo* currentTile, engine::Camera* camera,
                                                        int revisionAtStart) {
  if (schemeEightVisibilityRevision != revisionAtStart || schemeEightVisibilityHasPendingChecks) return;
  const PlayerCharacter* hero = FindPlayer();
  schemeEightCachedTile = currentTile;
  schemeEightCachedCamera = camera;
  schemeEightCachedPlayerPosition = hero ? hero->transform().position() : engine::Vec3{};
  schemeEightCachedCameraPosition = camera ? camera->transform().position() : engine::Vec3{};
  schemeEightCachedCameraRotation = camera ? camera->transform().rotation() : engine::Quat::identity();
  schemeEightCachedVisibilityRevision = schemeEightVisibilityRevision;
  schemeEightVisibilityPoseCached = true;
}

// Call with the tile whose geometry changed, or with null to affect every record. Raising the
// revision also stops a pass already under way from caching its pose.
void DungeonTileFactory::InvalidateIncompleteSchemeEightVisibility(const TileInfo* changedTile) {
  schemeEightVisibilityPoseCached = false;
  ++schemeEightVisibilityRevision;
  for (auto& [number, record] : schemeEightVisibility) {
    // A change in tile 7 touches the record of tile 7 and each record that lists 7 as a neighbour,
    // since lines cast from those tiles may end in or near it.
    const bool affected = !changedTile || number == changedTile->tileNumber ||
                          std::find(record.neighbours.begin(), record.neighbours.end(), changedTile->tileNumber) !=
                              record.neighbours.end();
    // Concluded samplings stay; one in progress starts again from its first sample.
    if (affected)
      for (auto& progress : record.progress) std::fill(progress.begin(), progress.end(), std::uint8_t{0});
  }
  // The reachable cells were found by casts inside the hero's tile, so they are dropped only when
  // that tile changed or the change is unspecified. The value -1 stands for no tile and forces a
  // rebuild.
  const PlayerCharacter* hero = FindPlayer();
  if (!changedTile || (hero && hero->currentTile.Get() == changedTile)) schemeEightReachableTile = -1;
}

// Compares the camera's heading with the direction to the doorway on the floor plane, so camera
// pitch has no influence. Whenever the comparison cannot be made the answer is true, leaving the
// decision to the line casts.
bool DungeonTileFactory::IsSchemeEightDoorwayOnCameraSide(const TileInfo* currentTile, const TileInfo* tile,
                                                          const engine::Camera* camera) {
  const TileEntrance* entrance = FacingEntrance(currentTile, tile);
  if (!entrance || !camera) return true;
  const engine::Vec3 offset = Flat(entrance->transform().position() - camera->transform().position());
  const engine::Vec3 forward = Flat(camera->transform().forward());
  // Within 0.1 units of the doorway, or with the camera looking almost straight up or down, the
  // flattened direction is too short to give a meaningful angle.
  if (offset.SqrMagnitude() < 0.01f || forward.SqrMagnitude() < 1e-4f) return true;
  const float lengths = offset.Magnitude() * forward.Magnitude();
  float angle = 0.0f;
  // Rounding can push the cosine slightly past 1, where acos gives NaN. NaN fails the comparison
  // with the limit and would hide a doorway straight ahead, hence the clamp.
  if (lengths >= 1e-15f)
    angle = std::acos(std::clamp(engine::Vec3::Dot(offset, forward) / lengths, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
  // The limit depends on whether the tile is in the last committed set, so the same angle can give
  // different answers for a shown tile and a hidden one.
  const float limit = schemeEightVisibleTiles.contains(tile->tileNumber) ? SCHEME_EIGHT_CAMERA_SIDE_OFF_DEGREES
                                                                          : SCHEME_EIGHT_CAMERA_SIDE_ON_DEGREES;
  return angle <= limit;
}

// True while the hero's tile is inactive or has essential chunks switched off, which means walls
// may be absent from the line casts. A tile without chunk state counts as complete.
bool DungeonTileFactory::HasIncompleteEssentialTileGeometry() {
  const PlayerCharacter* hero = FindPlayer();
  TileInfo* current = hero ? hero->currentTile.Get() : nullptr;
  if (!current) return false;
  if (!current->sceneObject().activeInHierarchy()) return true;
  const TileChunkState* state = GetTileChunkState(current);
  return state && state->disabledEssentialCount > 0;
}

// ---- Sampling ----

DungeonTileFactory::SchemeEightTileVisibility& DungeonTileFactory::GetOrCreateSchemeEightVisibility(
    const TileInfo* tile) {
  // The neighbour list is copied once, and its positions index both results and progress; the
  // three must keep the same order and length.
  auto [it, made] = schemeEightVisibility.try_emplace(tile->tileNumber);
  SchemeEightTileVisibility& record = it->second;
  if (!made) return record;
  // Rounds up so a partial cell at the far edge is covered, with a minimum of one. At 4 units per
  // cell, a 10 by 14 tile gets 3 by 4 cells, or 12 entries per neighbour.
  auto cells = [](float extent) {
    const int n = static_cast<int>(std::ceil(extent / SCHEME_EIGHT_VIS_CELL_SIZE));
    return n < 2 ? 1 : n;
  };
  record.cellsX = cells(tile->endPosition.x - tile->startPosition.x);
  record.cellsZ = cells(tile->endPosition.z - tile->startPosition.z);
  record.neighbours = tile->neighbourTiles;
  const std::size_t size = static_cast<std::size_t>(record.cellsX) * static_cast<std::size_t>(record.cellsZ);
  // Result codes are 0 for undecided, 1 for seen and 2 for not seen. Progress holds the next
  // sample to cast for an undecided cell.
  record.results.assign(record.neighbours.size(), std::vector<std::uint8_t>(size, 0));
  record.progress.assign(record.neighbours.size(), std::vector<std::uint8_t>(size, 0));
  return record;
}

// Needs a living hero, which the caller has already established. True with `unresolved` set means
// shown for now, to be asked again; false is returned only once every reachable cell has concluded
// against the neighbour.
bool DungeonTileFactory::IsNeighbourSeenFromPlayerCell(TileInfo* currentTile, const TileInfo* tile, bool& unresolved) {
  unresolved = false;
  SchemeEightTileVisibility& record = GetOrCreateSchemeEightVisibility(currentTile);
  const auto found = std::find(record.neighbours.begin(), record.neighbours.end(), tile->tileNumber);
  if (found == record.neighbours.end()) return true;
  const int neighbourIndex = static_cast<int>(found - record.neighbours.begin());
  const PlayerCharacter* hero = FindPlayer();
  const engine::Vec3 at = hero->transform().position();
  // Floor instead of truncation keeps a hero just before the tile's start in cell -1 and not in
  // cell 0. With the start at 0, x = 9.5 gives 2.375 and so cell 2. Values outside the grid are
  // clamped in the rebuild.
  const int cellX = static_cast<int>(std::floor((at.x - currentTile->startPosition.x) / SCHEME_EIGHT_VIS_CELL_SIZE));
  const int cellZ = static_cast<int>(std::floor((at.z - currentTile->startPosition.z) / SCHEME_EIGHT_VIS_CELL_SIZE));
  // Casts through absent walls would come back clear and be stored as a lasting 1, so no sampling
  // is done until the geometry is complete.
  if (HasIncompleteEssentialTileGeometry()) {
    unresolved = true;
    return true;
  }
  // The list of reachable cells is kept while the hero stays in the same cell and within 0.5 units
  // (0.25 squared) of where it was built.
  const bool reusable = schemeEightReachableTile == currentTile->tileNumber && schemeEightReachableCellX == cellX &&
                        schemeEightReachableCellZ == cellZ &&
                        (Flat(at - schemeEightReachablePosition)).SqrMagnitude() <= 0.25f;
  if (!reusable) {
    // At most one rebuild per frame, since each can cost up to eight casts that the ray counter
    // does not include. A second request in the same frame is answered as visible and unresolved.
    const int frame = engine::Runtime::Current().frameCount();
    if (schemeEightReachableFrame == frame) {
      unresolved = true;
      return true;
    }
    schemeEightReachableFrame = frame;
    RebuildSchemeEightReachableCells(currentTile, record, cellX, cellZ);
  }
  bool pending = false;
  // One cell that sees the neighbour settles the question, so an undecided cell matters only when
  // no other cell gives a 1.
  for (int cell : schemeEightReachableCells) {
    const std::uint8_t result = GetSchemeEightVisibility(currentTile, tile, record, neighbourIndex, cell);
    if (result == 1) return true;
    if (result == 0) pending = true;
  }
  unresolved = pending;
  return pending;
}

void DungeonTileFactory::RebuildSchemeEightReachableCells(const TileInfo* currentTile,
                                                          const SchemeEightTileVisibility& record, int cellX,
                                                          int cellZ) {
  const PlayerCharacter* hero = FindPlayer();
  const engine::Vec3 at = hero ? hero->transform().position() : engine::Vec3{};
  schemeEightReachableTile = currentTile->tileNumber;
  schemeEightReachableCellX = cellX;
  schemeEightReachableCellZ = cellZ;
  schemeEightReachablePosition = at;
  schemeEightReachableCells.clear();
  // The hero can stand slightly outside the tile's bounds, so the cell is clamped to index the
  // record. It is added without a cast, which means the list is never empty.
  const int cx = std::clamp(cellX, 0, record.cellsX - 1), cz = std::clamp(cellZ, 0, record.cellsZ - 1);
  schemeEightReachableCells.push_back(cx + cz * record.cellsX);
  const engine::Vec3 eye = at + engine::Vec3{0, 1, 0};
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dz == 0) continue;
      const int x = cx + dx, z = cz + dz;
      if (x < 0 || z < 0 || x >= record.cellsX || z >= record.cellsZ) continue;
      const float x0 = currentTile->startPosition.x + static_cast<float>(x) * SCHEME_EIGHT_VIS_CELL_SIZE;
      const float z0 = currentTile->startPosition.z + static_cast<float>(z) * SCHEME_EIGHT_VIS_CELL_SIZE;
      // Distance along one axis from the hero to the cell's near edge, 0 when the hero is within
      // its span. For x = 9.5 and a cell from 12 to 16 the candidates are 2.5, 0 and -6.5, giving
      // 2.5.
      const float ex = std::max({x0 - at.x, 0.0f, at.x - (x0 + SCHEME_EIGHT_VIS_CELL_SIZE)});
      const float ez = std::max({z0 - at.z, 0.0f, at.z - (z0 + SCHEME_EIGHT_VIS_CELL_SIZE)});
      if (std::sqrt(ex * ex + ez * ez) > SCHEME_EIGHT_VIS_CAMERA_REACH) continue;
      // The target takes the eye's height so the cast runs level. A blocked cast drops the cell,
      // keeping views from behind a wall out of the hero's answer.
      const engine::Vec3 centre{x0 + SCHEME_EIGHT_VIS_CELL_SIZE * 0.5f, eye.y, z0 + SCHEME_EIGHT_VIS_CELL_SIZE * 0.5f};
      if (!LineHits(eye, centre)) schemeEightReachableCells.push_back(x + z * record.cellsX);
    }
}

std::uint8_t DungeonTileFactory::GetSchemeEightVisibility(const TileInfo* tile, const TileInfo* neighbour,
                                                          SchemeEightTileVisibility& record, int neighbourIndex,
                                                          int cell) {
  // References into the record, so every assignment below is kept for later frames.
  std::uint8_t& result = record.results[static_cast<std::size_t>(neighbourIndex)][static_cast<std::size_t>(cell)];
  std::uint8_t& progress = record.progress[static_cast<std::size_t>(neighbourIndex)][static_cast<std::size_t>(cell)];
  if (result != 0) return result;
  const TileEntrance* entrance = FacingEntrance(tile, neighbour);
  if (!entrance) return result = 1;
  const engine::Vec3 toNeighbour = neighbour->centerPosition - tile->centerPosition;
  // A unit vector along the larger of the two floor distances: an offset of (20, 0, -3) becomes
  // (1, 0, 0). It gives the direction through the doorway.
  const engine::Vec3 axis = std::fabs(toNeighbour.x) > std::fabs(toNeighbour.z)
                                ? engine::Vec3{toNeighbour.x >= 0.0f ? 1.0f : -1.0f, 0, 0}
                                : engine::Vec3{0, 0, toNeighbour.z >= 0.0f ? 1.0f : -1.0f};
  const int x = cell % record.cellsX, z = cell / record.cellsX;
  const engine::Vec3 p{tile->startPosition.x + (static_cast<float>(x) + 0.5f) * SCHEME_EIGHT_VIS_CELL_SIZE,
                       tile->centerPosition.y,
                       tile->startPosition.z + (static_cast<float>(z) + 0.5f) * SCHEME_EIGHT_VIS_CELL_SIZE};
  const engine::Vec3 entranceAt = entrance->transform().position();
  // A point 1.5 units inside this tile, in front of the entrance. A cell centre within 1 unit of
  // it counts as seen, which also keeps the direction normalised below from having zero length.
  const engine::Vec3 d = entranceAt - axis * 1.5f;
  if (Flat(p - d).SqrMagnitude() <= 1.0f) return result = 1;
  const engine::Vec3 u = Flat(d - p).Normalized();
  for (int k = progress; k < SCHEME_EIGHT_VIS_SAMPLES; ++k) {
    // The ray count and the time limit are shared by all cells and neighbours sampled in the
    // frame. Stopping stores k itself, so this sample, not yet cast, is the first one next time.
    if (schemeEightVisibilityRayCount >= SCHEME_EIGHT_VIS_RAYS_PER_FRAME ||
        SchemeEightWatchMs() >= SCHEME_EIGHT_VIS_BUDGET_MS) {
      progress = static_cast<std::uint8_t>(k);
      return 0;
    }
    // One index covers yaw, lateral offset and height: each yaw has 14 samples, seven offsets at
    // two heights. k = 17 gives yaw 1, remainder 3, so lateral index 1 (-1) and height index 1.
    const float yaw = SchemeEightVisCameraYawOffsets[static_cast<std::size_t>(k / 14)];
    const float lateral = kLateral[(k % 14) / 2];
    const float height = SchemeEightVisTargetHeights[static_cast<std::size_t>(k % 2)];
    const engine::Vec3 back = engine::Quat::AngleAxis(yaw, engine::Vec3::up()) * u;
    // The start lies behind the cell centre, seen from the doorway and turned by the yaw, and is
    // raised, standing in for a camera that follows a hero in this cell.
    const engine::Vec3 from = p - back * SCHEME_EIGHT_VIS_CAMERA_BACK + engine::Vec3{0, SCHEME_EIGHT_VIS_CAMERA_HEIGHT, 0};
    // Swapping the axis components moves the target across the opening: a doorway facing x is
    // sampled along z, and the other way round.
    const engine::Vec3 to{d.x + axis.z * lateral, entranceAt.y + height, d.z + axis.x * lateral};
    ++schemeEightVisibilityRayCount;
    if (!LineHits(from, to)) {
      progress = static_cast<std::uint8_t>(k + 1);
      return result = 1;
    }
  }
  // Reached only when every sample was blocked. The 2 is kept, so this cell and neighbour cost no
  // more casts.
  progress = SCHEME_EIGHT_VIS_SAMPLES;
  return result = 2;
}

}  // namespace game

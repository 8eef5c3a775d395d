/*
 * Decides frame by frame which minimap markers get a sight test, and places the markers for the
 * level's entry and exit. Update binds the hero, looks for reveal-all and movement changes, fills
 * a queue from the hero's tile and its neighbours, then tests queued markers. A new tile or an
 * outside request rebuilds the queue, while a step or turn sends the existing one round again.
 * Building and testing stop at counts and a shared time budget, then resume from stored indexes.
 * The endpoint methods work apart from the queue and remember a cell and a position for each
 * marker.
 */
#include "world/MinimapSpawner.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "engine/core/BudgetClock.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "session/GameData.h"
#include "types/CustomConstants.h"
#include "world/LevelInteractables.h"
#include "world/MinimapObjectScript.h"

namespace game {

namespace {

// Height is left out because endpoint markers take their y from a template, so it says nothing
// about how near two things are on the map.
float Horizontal(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The shared minimap budget of the current frame (one per runtime).
struct SharedMinimapBudget {
  explicit SharedMinimapBudget(engine::Runtime&) {}
  int sharedWorkBudgetFrame = -1;
  double sharedWorkSecondsUsed = 0.0;
  // There is no reset at the end of a frame: the first caller in a new frame clears the sum. Every
  // read or write of the sum must therefore roll first, or it would see the time spent in an
  // earlier frame.
  void Roll() {
    const int frame = engine::Runtime::Current().frameCount();
    if (frame == sharedWorkBudgetFrame) return;
    sharedWorkBudgetFrame = frame;
    sharedWorkSecondsUsed = 0.0;
  }
};

SharedMinimapBudget& Budget() { return engine::Runtime::Current().Service<SharedMinimapBudget>(); }

// The shared start-up budget's clock.
double RealNow() { return engine::BudgetSeconds(); }

// The object is switched off before it is destroyed because the queue checks skip inactive
// objects, so the marker drops out at once. Its entry in minimapScripts stays, which is why loops
// over that map test each reference.
void DestroyMarkerObject(MinimapObjectScript* marker) {
  if (!marker) return;
  engine::SceneObject& o = marker->sceneObject();
  o.SetActive(false);
  engine::Runtime::Current().Destroy(&o);
}

}  // namespace

MinimapSpawner::MinimapSpawner() {
  visibilityQueue.reserve(128);
  visibilityTileNumbers.reserve(5);
  // Given its full size once and lent to each sight test, so testing does not need a new buffer
  // per marker.
  raycastBuffer.resize(RAYCAST_BUFFER_SIZE);
}

// ---- Shared budget ----

double MinimapSpawner::GetSharedStartupBudgetSecondsRemaining() {
  SharedMinimapBudget& b = Budget();
  b.Roll();
  // With 0.0004 s recorded this frame, 0.0006 s is left; the result does not go below zero.
  return std::max(0.0, MINIMAP_SHARED_BUDGET_SECONDS - b.sharedWorkSecondsUsed);
}

void MinimapSpawner::RecordSharedStartupWork(double seconds) {
  SharedMinimapBudget& b = Budget();
  b.Roll();
  // A negative duration counts as zero, and the sum stops at the limit: 0.0008 s plus 0.0005 s is
  // stored as 0.001 s.
  b.sharedWorkSecondsUsed = std::min(b.sharedWorkSecondsUsed + std::max(seconds, 0.0), MINIMAP_SHARED_BUDGET_SECONDS);
}

// ---- Hero binding ----

bool MinimapSpawner::TryBindPlayer() {
  // Both references must still resolve. If either is lost, the code below drops the old
  // subscription first, so that a new controller does not leave the handler registered twice.
  if (player && playerController) return true;
  if (playerEventHandlerAdded) UnbindPlayer();
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  PlayerController* controller = hero ? hero->Controller() : nullptr;
  player = hero;
  if (!hero || !controller) return false;
  playerController = controller;
  if (!playerEventHandlerAdded) {
    teleportToken = controller->OnTeleportDone.Add([this](PlayerController*) { OnPlayerTeleportDone(); }, this);
    playerEventHandlerAdded = true;
    // Requests made before the hero was known could not be served, so a fresh binding starts with
    // a new queue.
    RequestVisibilityRefresh();
  }
  return true;
}

void MinimapSpawner::UnbindPlayer() {
  // The flag can outlive the controller; when the reference no longer resolves there is nothing
  // left to unsubscribe from and just the local state is cleared.
  if (playerEventHandlerAdded)
    if (PlayerController* controller = playerController.Get()) controller->OnTeleportDone.Remove(teleportToken);
  playerEventHandlerAdded = false;
  playerController = nullptr;
}

// ---- Frame step ----

void MinimapSpawner::Update() {
  if (startupWorkPaused) return;
  // DetectChanges and WorkQueue use the hero without a null check, so they must stay behind this
  // test. DetectChanges also has to precede the queue build, so that a tile change is acted on in
  // the same frame.
  if (!TryBindPlayer()) return;
  CheckRevealAll();
  DetectChanges();
  if (visibilityRefreshRequested && !visibilityQueueBuildInProgress) StartQueueBuild();
  WorkQueue();
}

bool MinimapSpawner::IsRevealAll() {
  return (GameData::IsInstanceSet() && GameData::Instance().revealMinimap) || LevelManager::InCity();
}

void MinimapSpawner::ApplyStoredStateToAll() {
  for (auto& [tile, list] : minimapScripts)
    for (auto& ref : list)
      if (MinimapObjectScript* m = ref.Get()) m->ApplyStoredMinimapState();
}

void MinimapSpawner::CheckRevealAll() {
  const bool now = IsRevealAll();
  // Stored states are applied on the change from off to on, not on each frame that reveal-all
  // holds. The first call has no earlier state to compare with, so it counts as a change if
  // reveal-all is already on.
  const bool turnedOn = revealAllStateInitialized ? now && !lastRevealAllState : now;
  revealAllStateInitialized = true;
  lastRevealAllState = now;
  if (turnedOn) ApplyStoredStateToAll();
}

void MinimapSpawner::DetectChanges() {
  PlayerCharacter* hero = player.Get();
  // The cell the hero is heading for takes precedence over the one it stands on, so a step counts
  // as soon as its target is set.
  Cell* cell = hero->targetCellPosition ? hero->targetCellPosition : hero->GetCellPosition();
  // INT32_MIN stands for having no cell, so gaining or losing a cell also registers as movement.
  const int cellX = cell ? cell->dataX : INT32_MIN, cellY = cell ? cell->dataY : INT32_MIN;
  const TileInfo* tile = hero->currentTile.Get();
  const int tileNumber = tile ? tile->tileNumber : -1;
  const float yaw = hero->transform().eulerAngles().y;
  const bool tileChanged = !hasPlayerState || tileNumber != lastTileNumber;
  const bool moved = cellX != lastCellX || cellY != lastCellY;
  // The yaw is compared with the one kept by the previous call. DeltaAngle takes the short way
  // round, so going from 358 to 4 degrees is a turn of 6 and passes the threshold of 5.
  const bool turned =
      !moved && std::fabs(engine::Mathf::DeltaAngle(lastPlayerYaw, yaw)) >= ROTATION_REFRESH_THRESHOLD;
  if (tileChanged) {
    RequestVisibilityRefresh();
  } else if (moved || turned) {
    // A finished queue can restart at once. One still being built or tested is left to run to its
    // end, and the flag makes WorkQueue go round again; restarting midway could keep later markers
    // from being reached while the hero walks.
    const bool workedThrough = visibilityQueueIndex >= static_cast<int>(visibilityQueue.size());
    if (!visibilityQueueBuildInProgress && !visibilityQueue.empty() && workedThrough) {
      visibilityQueueIndex = 0;
      visibilityRecheckRequested = false;
    } else {
      visibilityRecheckRequested = true;
    }
  }
  lastCellX = cellX;
  lastCellY = cellY;
  lastTileNumber = tileNumber;
  lastPlayerYaw = yaw;
  hasPlayerState = true;
}

// ---- Queue build ----

bool MinimapSpawner::IsQueueable(const MinimapObjectScript* m) {
  return m && m->enabled() && m->sceneObject().activeInHierarchy() && !m->visible && !m->hidden;
}

void MinimapSpawner::StartQueueBuild() {
  // The request is consumed even if the hero has no tile. Nothing is lost, since DetectChanges
  // stores -1 for that case and asks again when a tile number appears.
  visibilityRefreshRequested = false;
  visibilityQueue.clear();
  visibilityTileNumbers.clear();
  visibilityRecheckRequested = false;
  visibilityQueueIndex = visibilityTileIndex = visibilityPassIndex = visibilityScriptIndex = 0;
  visibilityQueueBuildInProgress = true;
  const TileInfo* tile = player ? player->currentTile.Get() : nullptr;
  if (!tile) {
    visibilityQueueBuildInProgress = false;
    return;
  }
  // The hero's own tile goes first, so its markers are queued ahead of those of the neighbours.
  // Repeated numbers are dropped, as they would queue the same markers twice.
  visibilityTileNumbers.push_back(tile->tileNumber);
  for (int n : tile->neighbourTiles)
    if (std::find(visibilityTileNumbers.begin(), visibilityTileNumbers.end(), n) == visibilityTileNumbers.end())
      visibilityTileNumbers.push_back(n);
}

// Walks each tile twice, first for markers with isOther set and then for plain floor, so the
// former are tested earlier. Tile, pass and script indexes are members, so a scan that stops after
// 64 markers picks up there next frame. A tile with 100 markers needs 200 examinations, spread
// over four frames.
void MinimapSpawner::ContinueQueueBuild() {
  const double begin = RealNow();
  int examined = 0;
  while (examined < VISIBILITY_SCAN_BUDGET && visibilityTileIndex < static_cast<int>(visibilityTileNumbers.size())) {
    auto it = minimapScripts.find(visibilityTileNumbers[static_cast<std::size_t>(visibilityTileIndex)]);
    // An unregistered tile and an exhausted list are handled alike: move to the next pass, then
    // the next tile. These moves are not counted as examined, but each one advances, so the loop
    // ends.
    if (it == minimapScripts.end() || visibilityScriptIndex >= static_cast<int>(it->second.size())) {
      visibilityScriptIndex = 0;
      if (visibilityPassIndex == 0) {
        visibilityPassIndex = 1;
      } else {
        visibilityPassIndex = 0;
        ++visibilityTileIndex;
      }
      continue;
    }
    MinimapObjectScript* m = it->second[static_cast<std::size_t>(visibilityScriptIndex++)].Get();
    ++examined;
    // Walls are not tested through this queue, and visible or hidden markers would waste a test.
    // Skipped markers still count towards the scan limit.
    if (!IsQueueable(m) || m->isWall) continue;
    const bool inPass = visibilityPassIndex == 0 ? m->isOther : m->isFloor && !m->isOther;
    if (inPass) visibilityQueue.emplace_back(m);
  }
  if (visibilityTileIndex >= static_cast<int>(visibilityTileNumbers.size())) visibilityQueueBuildInProgress = false;
  // The scan is limited by count, not by time, but its cost is charged, which leaves less for the
  // sight tests that follow in this frame.
  RecordSharedStartupWork(RealNow() - begin);
}

// ---- Queue work ----

void MinimapSpawner::WorkQueue() {
  // Entries can be tested while the queue is still growing, so the size is read after this step.
  if (visibilityQueueBuildInProgress) ContinueQueueBuild();
  const int size = static_cast<int>(visibilityQueue.size());
  if (visibilityQueueIndex >= size) {
    // At the end of the queue another round needs a recheck request and a finished build. An empty
    // queue uses up the request and stops.
    if (!visibilityRecheckRequested || visibilityQueueBuildInProgress) return;
    visibilityQueueIndex = 0;
    visibilityRecheckRequested = false;
    if (size == 0) return;
  }
  PlayerCharacter* hero = player.Get();
  const engine::Vec3 position = hero->GetTargetOrCurrentCellPosition();
  const engine::Vec3 forward = hero->transform().forward();
  const int mask = CustomUtils::GetDungeonMask();
  TileInfo* tile = hero->currentTile.Get();
  const double remaining = GetSharedStartupBudgetSecondsRemaining();
  if (remaining <= 0.0) return;
  const double begin = RealNow();
  // The destructor charges the elapsed time when the function is left, so the work is recorded
  // whichever way the code below ends.
  struct Charge {
    double begin;
    ~Charge() { RecordSharedStartupWork(RealNow() - begin); }
  } charge{begin};
  if (DataModel::IsInstanceSet()) DataModel::Instance().AnchorMinimapProgressAt(position);
  const int frame = engine::Runtime::Current().frameCount();
  if (testsFrame != frame) {
    testsFrame = frame;
    sightTestsThisFrame = 0;
  }
  int tested = 0;
  // Time is checked between entries, so a single slow test can run past the remaining budget, but
  // no further one starts.
  while (tested < VISIBILITY_CHECK_BUDGET && visibilityQueueIndex < size && RealNow() - begin < remaining) {
    MinimapObjectScript* m = visibilityQueue[static_cast<std::size_t>(visibilityQueueIndex++)].Get();
    // The conditions are checked again because a marker may have been revealed, switched off or
    // destroyed since it was queued. Such entries do not use up one of the 16 tests.
    if (!m || !m->enabled() || !m->sceneObject().activeInHierarchy() || m->visible) continue;
    ++tested;
    ++sightTests;
    ++sightTestsThisFrame;
    m->TryRevealFromMinimapRefresh(position, forward, tile, mask, &raycastBuffer);
  }
  // The hero moved during this round, so earlier entries were judged from an old spot; the next
  // frame starts over from the first.
  if (visibilityQueueIndex >= size && !visibilityQueueBuildInProgress && visibilityRecheckRequested) {
    visibilityQueueIndex = 0;
    visibilityRecheckRequested = false;
  }
}

// ---- Registration and switching ----

void MinimapSpawner::Add(int tileNumber, MinimapObjectScript* marker) {
  if (!marker) return;
  minimapScripts[tileNumber].emplace_back(marker);
  // During background creation each new marker would otherwise force a rebuild;
  // SetBackgroundStartupMarkersActive(false) makes one request for them all.
  if (!backgroundStartupMarkersActive && IsVisibilityTileCurrentlyRelevant(tileNumber)) RequestVisibilityRefresh();
}

const std::vector<engine::Ref<MinimapObjectScript>>* MinimapSpawner::TileMarkers(int tileNumber) const {
  auto it = minimapScripts.find(tileNumber);
  return it == minimapScripts.end() ? nullptr : &it->second;
}

bool MinimapSpawner::IsVisibilityTileCurrentlyRelevant(int tileNumber) const {
  const PlayerCharacter* hero = player ? player.Get() : CharacterManager::GetPlayerCharacter();
  const TileInfo* tile = hero ? hero->currentTile.Get() : nullptr;
  // Without a known tile nothing can be ruled out, so each tile counts as relevant.
  if (!tile) return true;
  return tile->tileNumber == tileNumber ||
         std::find(tile->neighbourTiles.begin(), tile->neighbourTiles.end(), tileNumber) != tile->neighbourTiles.end();
}

void MinimapSpawner::EnableScripts(int tileNumber, bool enable) {
  if (auto it = minimapScripts.find(tileNumber); it != minimapScripts.end())
    for (const auto& ref : it->second)
      if (MinimapObjectScript* m = ref.Get()) {
        m->SetEnabled(enable);
        // CheckRevealAll reacts just to the moment reveal-all turns on, so markers enabled later
        // get their stored state here.
        if (enable && IsRevealAll()) m->ApplyStoredMinimapState();
      }
  RequestVisibilityRefresh();
}

void MinimapSpawner::NotifyTileMinimapStartupComplete(int tileNumber) {
  if (IsVisibilityTileCurrentlyRelevant(tileNumber)) RequestVisibilityRefresh();
}

void MinimapSpawner::SetBackgroundStartupMarkersActive(bool active) {
  backgroundStartupMarkersActive = active;
  if (!active) RequestVisibilityRefresh();
}

void MinimapSpawner::SetStartupWorkPaused(bool paused) {
  startupWorkPaused = paused;
  if (!paused) RequestVisibilityRefresh();
}

// Destroys the two endpoint markers but just forgets the registered ones. The cell pointers are
// raw and cannot tell when their cell is gone, so they must be cleared here. With hasPlayerState
// false, the next DetectChanges treats the hero's tile as new; the hero binding is kept.
void MinimapSpawner::ResetForNewDungeon() {
  DestroyMarkerObject(persistentEntryMarker.Get());
  DestroyMarkerObject(exitMarker.Get());
  persistentEntryMarker = nullptr;
  exitMarker = nullptr;
  persistentEntryCell = exitCell = nullptr;
  hasPersistentEntryMarkerPosition = hasExitMarkerPosition = false;
  minimapScripts.clear();
  visibilityQueue.clear();
  visibilityTileNumbers.clear();
  visibilityRecheckRequested = hasPlayerState = false;
  revealAllStateInitialized = lastRevealAllState = false;
  startupWorkPaused = backgroundStartupMarkersActive = false;
  visibilityQueueBuildInProgress = false;
  visibilityQueueIndex = visibilityTileIndex = visibilityPassIndex = visibilityScriptIndex = 0;
  RequestVisibilityRefresh();
}

// ---- Endpoint markers ----

engine::Quat MinimapSpawner::GetEntryMarkerRotation(engine::Quat source) {
  // Creation and later moves both go through this turn, so an endpoint marker keeps the same
  // orientation relative to its source.
  return CustomUtils::RotateQuaternion(source, 90.0f, 0.0f, 0.0f);
}

namespace {

template <class T>
engine::Transform* FindNearest(const Cell* cell) {
  if (!cell) return nullptr;
  engine::Transform* best = nullptr;
  // The limit doubles as the starting best, so an object exactly 3 units away still qualifies and
  // one at 3.1 does not; null means none was in range.
  float bestDistance = MinimapSpawner::MARKER_NEAR_DISTANCE;
  for (T* object : engine::Runtime::Current().FindAll<T>(false)) {
    const float d = Horizontal(object->transform().position(), cell->position);
    if (d <= bestDistance) {  // a later one at the same distance wins
      bestDistance = d;
      best = &object->transform();
    }
  }
  return best;
}

}  // namespace

engine::Transform* MinimapSpawner::FindWorldEntryMarker(const Cell* cell) const {
  // The untyped walk over every object finds the same objects as the typed search.
  return FindNearest<EntryInteractable>(cell);
}

engine::Transform* MinimapSpawner::FindWorldExitMarker(const Cell* cell) const {
  return FindNearest<ExitDoorInteractable>(cell);
}

// Takes x, z and rotation from the world object if one was found, otherwise from the cell with no
// rotation. The caller must have checked cell, template and parent. The position is written even
// when null is returned, so callers set their position flag from the result.
MinimapObjectScript* MinimapSpawner::PlaceEndpoint(Cell* cell, engine::SceneObject* templ, engine::Transform* found,
                                                   engine::Vec3& position) {
  const engine::Vec3 from = found ? found->position() : cell->position;
  position = {from.x, templ->transform().position().y, from.z};
  const engine::Quat rotation = GetEntryMarkerRotation(found ? found->rotation() : engine::Quat::identity());
  engine::SceneObject& created = engine::Runtime::Current().Instantiate(*templ, position, rotation, parentSpawner.Get());
  MinimapObjectScript* marker = created.GetComponent<MinimapObjectScript>();
  if (!marker) engine::Runtime::Current().Destroy(&created);
  return marker;
}

void MinimapSpawner::CreatePersistentEntryMarker(Cell* cell) {
  if (!cell || !stairsUp || !parentSpawner) return;
  // Repeated calls for the same cell keep the marker, including any later transform update;
  // another cell replaces it.
  if (persistentEntryMarker && IsPersistentEntryCell(cell)) return;
  DestroyMarkerObject(persistentEntryMarker.Get());
  persistentEntryMarker = nullptr;
  persistentEntryCell = cell;
  MinimapObjectScript* marker =
      PlaceEndpoint(cell, stairsUp.Get(), FindWorldEntryMarker(cell), persistentEntryMarkerPosition);
  hasPersistentEntryMarkerPosition = marker != nullptr;
  if (!marker) {
    persistentEntryCell = nullptr;
    return;
  }
  marker->BindToCell(cell);
  marker->MarkAsPersistentEndpointMarker();
  persistentEntryMarker = marker;
  // Runs after the new marker is in place and passes it as the one to keep, so the cell is left
  // with a single entry marker.
  RemoveDuplicateEntryMarkers(cell, marker);
}

void MinimapSpawner::CreateExitMarker(Cell* cell) {
  if (!cell || !stairsDown || !parentSpawner) return;
  if (exitMarker && IsExitCell(cell)) return;
  DestroyMarkerObject(exitMarker.Get());
  exitMarker = nullptr;
  exitCell = cell;
  MinimapObjectScript* marker = PlaceEndpoint(cell, stairsDown.Get(), FindWorldExitMarker(cell), exitMarkerPosition);
  hasExitMarkerPosition = marker != nullptr;
  if (!marker) {
    exitCell = nullptr;
    return;
  }
  marker->BindToCell(cell);
  exitMarker = marker;
  RemoveDuplicateExitMarkers(cell, marker);
}

void MinimapSpawner::RemoveDuplicateEntryMarkers(const Cell* cell, const MinimapObjectScript* keep) {
  for (auto& [tile, list] : minimapScripts)
    for (auto& ref : list)
      if (MinimapObjectScript* m = ref.Get())
        if (m != keep && m->IsEntryMarker() && m->cell && m->cell->IsSameCell(cell)) DestroyMarkerObject(m);
}

void MinimapSpawner::RemoveDuplicateExitMarkers(const Cell* cell, const MinimapObjectScript* keep) {
  for (auto& [tile, list] : minimapScripts)
    for (auto& ref : list)
      if (MinimapObjectScript* m = ref.Get())
        if (m != keep && m->IsExitMarker() && m->cell && m->cell->IsSameCell(cell)) DestroyMarkerObject(m);
}

bool MinimapSpawner::IsPersistentEntryCell(const Cell* cell) const {
  return cell && persistentEntryCell && persistentEntryCell->IsSameCell(cell);
}

bool MinimapSpawner::IsExitCell(const Cell* cell) const { return cell && exitCell && exitCell->IsSameCell(cell); }

bool MinimapSpawner::IsPersistentEntryPosition(engine::Vec3 position) const {
  // Once a marker stands, the test is tight around it; before that it is loose around the cell. A
  // point 2 units away fails the first and passes the second. The exit test uses 3 units in both
  // cases.
  if (hasPersistentEntryMarkerPosition)
    return Horizontal(position, persistentEntryMarkerPosition) <= ENTRY_MARKER_NEAR_DISTANCE;
  return persistentEntryCell && Horizontal(position, persistentEntryCell->position) <= MARKER_NEAR_DISTANCE;
}

bool MinimapSpawner::IsPersistentEntrySourcePosition(engine::Vec3 position) const {
  return persistentEntryCell && Horizontal(position, persistentEntryCell->position) <= MARKER_NEAR_DISTANCE;
}

bool MinimapSpawner::IsExitPosition(engine::Vec3 position) const {
  if (hasExitMarkerPosition) return Horizontal(position, exitMarkerPosition) <= MARKER_NEAR_DISTANCE;
  return exitCell && Horizontal(position, exitCell->position) <= MARKER_NEAR_DISTANCE;
}

bool MinimapSpawner::ShouldSuppressExitMarker(const MinimapObjectScript* marker) const {
  // The kept exit marker is exempt, otherwise it would suppress itself, since it stands at the
  // very position tested.
  return marker && exitMarker && marker != exitMarker.Get() && IsExitPosition(marker->transform().position());
}

void MinimapSpawner::UpdateExitMarkerTransform(engine::Vec3 position, engine::Quat rotation) {
  MinimapObjectScript* marker = exitMarker.Get();
  if (!marker || !stairsDown || !exitCell) return;
  // The stored position moves with the marker because IsExitPosition measures from it; the height
  // still comes from the template, whatever y is passed in.
  exitMarkerPosition = {position.x, stairsDown->transform().position().y, position.z};
  marker->transform().SetPosition(exitMarkerPosition);
  marker->transform().SetRotation(GetEntryMarkerRotation(rotation));
  hasExitMarkerPosition = true;
}

void MinimapSpawner::UpdatePersistentEntryMarkerTransform(engine::Vec3 position, engine::Quat rotation) {
  MinimapObjectScript* marker = persistentEntryMarker.Get();
  if (!marker || !stairsUp || !persistentEntryCell) return;
  persistentEntryMarkerPosition = {position.x, stairsUp->transform().position().y, position.z};
  marker->transform().SetPosition(persistentEntryMarkerPosition);
  marker->transform().SetRotation(GetEntryMarkerRotation(rotation));
  hasPersistentEntryMarkerPosition = true;
}

}  // namespace game

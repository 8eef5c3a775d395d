/*
 * Replaces tile materials with those of the current theme and places each tile's minimap markers,
 * in steps that can stop and resume. A tile is initialised once, which finds its part groups below
 * "Pivot"; theme batches then walk the groups' children, and minimap batches walk them again
 * before going on to the data model's cells. Cursor members remember where a batch stopped, so the
 * next call continues there. Limited batches draw on a time budget shared through the minimap
 * spawner. When a tile's markers are done, the spawner is notified once.
 */
#include "dungeon/DungeonTheme.h"

#include <algorithm>

#include "dungeon/DataModel.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/DungeonStartupDiagnostics.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "engine/core/BudgetClock.h"
#include "foundation/CustomUtils.h"
#include "world/MinimapSpawner.h"

namespace game {

namespace {

// The theme's batches are budgeted work: measured on the runtime's budget clock.
double RealNow() { return engine::BudgetSeconds(); }

const DungeonTheme* CurrentTheme() { return LevelManager::IsInstanceSet() ? LevelManager::Instance().GetCurrentTheme() : nullptr; }

engine::Transform* ChildOf(engine::Transform* parent, const char* name) { return parent ? parent->Find(name) : nullptr; }

}  // namespace

// Null entries are skipped. The list keeps ownership, so the returned pointer is good only while
// the theme stays alive.
DungeonTheme* DungeonThemes::GetTheme(const std::string& name) const {
  for (const auto& theme : dungeonThemes)
    if (theme && theme->name == name) return theme.get();
  return nullptr;
}

void SwitchThemeForRenderer::Start() {
  const DungeonTheme* theme = CurrentTheme();
  if (!theme || !theme->switchTheme) return;
  const std::pair<const std::vector<ThemeRenderer>*, engine::MaterialPtr> lists[] = {
      {&wallThemeRendeners, theme->wall}, {&floorThemeRendeners, theme->floor}, {&roofThemeRendeners, theme->roof}};
  for (const auto& [list, material] : lists)
    for (const ThemeRenderer& entry : *list) {
      // A template's copy themes its own renderer, not the template's.
      engine::Ref<engine::Renderer> own = entry.renderer;
      CustomUtils::TakeOwnPart(sceneObject(), own);
      engine::Renderer* renderer = own.Get();
      if (!renderer || SwitchThemeForTileScript::IsThemeSwitchIgnored(renderer)) continue;
      // The slots are copied, one is changed and the whole list is written back, so the renderer's
      // other materials stay. With two slots, indices 0 and 1 are accepted and anything else is
      // skipped.
      std::vector<engine::MaterialPtr> slots = renderer->sharedMaterials;
      if (entry.materialIndex < 0 || static_cast<int>(slots.size()) <= entry.materialIndex) continue;
      slots[static_cast<std::size_t>(entry.materialIndex)] = material;
      renderer->sharedMaterials = std::move(slots);
    }
}

// A copy starts uninitialised: its parts are found again below its own root.
SwitchThemeForTileScript::SwitchThemeForTileScript(const SwitchThemeForTileScript& other)
    : engine::Component(other),
      switchTheme(other.switchTheme),
      spawnMinimap(other.spawnMinimap),
      premadeMinimap(other.premadeMinimap) {
  themeRendererBuffer.reserve(32);
}

void SwitchThemeForTileScript::Start() {
  // A tile that is already initialised is being worked through in batches, and one whose
  // preparation is pending will be; in both cases Start leaves the work to those batches.
  // Otherwise it does everything here without limits.
  if (startupInitialized) return;
  if (DungeonCreator::IsStartupPreparationPending(sceneObject().scene())) return;
  InitializeForDungeonStartup();
  while (!ProcessThemeStartupBatch(std::numeric_limits<int>::max(), NO_TIME_LIMIT)) {
  }
  while (!ProcessMinimapStartupBatch(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), NO_TIME_LIMIT)) {
  }
}

void SwitchThemeForTileScript::InitializeForDungeonStartup() {
  if (startupInitialized) return;
  // Set before the work because Start and both batch methods call this; later calls must not reset
  // the parents or repeat the log line.
  startupInitialized = true;
  startupTheme = CurrentTheme();
  spawner = LevelManager::GetMinimapSpawner();
  tileInfo = GetComponent<TileInfo>();
  minimapParent = spawner ? spawner->parentSpawner : engine::Ref<engine::Transform>();
  DungeonStartupDiagnostics::Log("DungeonCreator-SwitchThemeForTileScript START tileNUmber: " +
                                 std::to_string(tileInfo ? tileInfo->tileNumber : -1));
  engine::Transform* pivot = transform().Find("Pivot");
  if (!pivot) {
    engine::Log::Warning("Can't find PIVOT");
    // Without a pivot there is nothing to theme or mark. Both parts count as complete so that
    // batch callers do not wait for ever, and the next minimap batch still notifies the spawner.
    themeStartupComplete = true;
    minimapComplete = true;
    return;
  }
  floorParent = ChildOf(pivot, "Floor");
  wallParent = ChildOf(pivot, "Walls");
  columnParent = ChildOf(pivot, "Pillars");
  roofParent = ChildOf(pivot, "Roof");
  // Parents and materials are matched by index, so both lists must keep the same order and length.
  // Pillars share the wall material.
  themeStartupParents = {floorParent, wallParent, columnParent, roofParent};
  if (startupTheme)
    themeStartupMaterials = {startupTheme->floor, startupTheme->wall, startupTheme->wall, startupTheme->roof};
  else
    themeStartupMaterials.assign(4, nullptr);
  if (premadeMinimap) {
    minimapObjectsParent = ChildOf(pivot, "MinimapObjects");
  } else {
    // Matched by index like the theme lists, but without the roof, which gets no markers. A
    // premade minimap leaves both lists empty.
    minimapSourceParents = {floorParent, wallParent, columnParent};
    MinimapSpawner* s = spawner.Get();
    minimapSourceTemplates = {s ? s->floor : nullptr, s ? s->wall : nullptr, s ? s->column : nullptr};
  }
}

// A limited batch gets the smaller of its own limit and what is left of the shared budget: a limit
// of 0.004 with 0.001 left allows 0.001 seconds. An unlimited batch ignores the budget, and
// RecordBatch does not charge it either.
float SwitchThemeForTileScript::AllowedSeconds(float maxSeconds) const {
  if (maxSeconds == NO_TIME_LIMIT) return maxSeconds;
  MinimapSpawner* s = spawner.Get();
  if (!s) return maxSeconds;
  return std::min(maxSeconds, static_cast<float>(s->GetSharedStartupBudgetSecondsRemaining()));
}

void SwitchThemeForTileScript::RecordBatch(float maxSeconds, double begin) const {
  if (maxSeconds == NO_TIME_LIMIT) return;
  if (MinimapSpawner* s = spawner.Get()) s->RecordSharedStartupWork(RealNow() - begin);
}

bool SwitchThemeForTileScript::ProcessThemeStartupBatch(int maxEntries, float maxSeconds) {
  InitializeForDungeonStartup();
  if (themeStartupComplete) return true;
  const float allowed = AllowedSeconds(maxSeconds);
  if (allowed <= 0.0f) return false;
  const double begin = RealNow();
  int handled = 0;
  const int groups = static_cast<int>(themeStartupParents.size());
  // Only children count against maxEntries; moving to the next group is free, and a missing group
  // is passed like an empty one. With groups of 3, 0, 2 and none and a limit of 4, the first call
  // stops after one child of the third group, and the second call does the last child and
  // completes.
  while (handled < maxEntries && themeStartupParentIndex < groups && RealNow() - begin < allowed) {
    engine::Transform* group = themeStartupParents[static_cast<std::size_t>(themeStartupParentIndex)].Get();
    if (group && themeStartupChildIndex < group->childCount()) {
      engine::Transform* child = group->GetChild(themeStartupChildIndex++);
      ApplyThemeToChild(child, themeStartupMaterials[static_cast<std::size_t>(themeStartupParentIndex)], startupTheme);
      ++handled;
    } else {
      ++themeStartupParentIndex;
      themeStartupChildIndex = 0;
    }
  }
  // A batch that reaches its limit on the very last child still returns false, because the group
  // index moves on only in the next call.
  themeStartupComplete = themeStartupParentIndex >= groups;
  RecordBatch(maxSeconds, begin);
  return themeStartupComplete;
}

void SwitchThemeForTileScript::ApplyThemeToChild(engine::Transform* child, const engine::MaterialPtr& material,
                                                 const DungeonTheme* theme) {
  // Both this script's switch and the theme's must be on. A child skipped here still counts as
  // handled in the batch.
  if (!child || !theme || !material || !switchTheme || !theme->switchTheme) return;
  if (engine::Renderer* renderer = GetThemeableRenderer(child)) renderer->SetSharedMaterial(material);
}

// Picks the first renderer in walk order that is not exempt, so a child with several renderers
// gets the material on one of them. The buffer is a member only to reuse its storage; its pointers
// are refilled on each call.
engine::Renderer* SwitchThemeForTileScript::GetThemeableRenderer(engine::Transform* child) {
  themeRendererBuffer.clear();
  child->sceneObject().Walk(true, [this](const engine::SceneObject& o) {
    for (engine::Renderer* r : o.GetComponents<engine::Renderer>()) themeRendererBuffer.push_back(r);
    return true;
  });
  for (engine::Renderer* r : themeRendererBuffer)
    if (!IsThemeSwitchIgnored(r)) return r;
  return nullptr;
}

bool SwitchThemeForTileScript::IsThemeSwitchIgnored(const engine::Renderer* renderer) {
  return renderer && renderer->GetComponentInParent<IgnoreThemeSwitch>(true) != nullptr;
}

bool SwitchThemeForTileScript::ProcessMinimapStartupBatch(int maxCellVisits, int maxMarkers, float maxSeconds) {
  InitializeForDungeonStartup();
  if (minimapComplete) {
    // Reached on repeated calls and by tiles without a pivot, which have not notified the spawner
    // yet; the guard inside keeps it to one notice.
    RequestMinimapRefreshOnce();
    return true;
  }
  const float allowed = AllowedSeconds(maxSeconds);
  if (allowed <= 0.0f) return false;
  const double begin = RealNow();
  // Premade markers are moved as one group in a single step, so the visit and marker limits do not
  // divide this work.
  if (premadeMinimap && !minimapInitialized) {
    minimapInitialized = true;
    if (minimapObjectsParent && minimapParent && LevelManager::IsInstanceSet())
      LevelManager::Instance().ReparentMinimapObjects(minimapObjectsParent.Get());
    minimapComplete = true;
    RequestMinimapRefreshOnce();
    RecordBatch(maxSeconds, begin);
    return true;
  }
  minimapInitialized = true;
  int visits = 0, markers = 0;
  const int groups = static_cast<int>(minimapSourceParents.size());
  // Visits and markers are limited separately because many children, such as plain walls, give no
  // marker but still cost a visit.
  while (markers < maxMarkers && visits < maxCellVisits && minimapSourceIndex < groups && RealNow() - begin < allowed) {
    const std::size_t g = static_cast<std::size_t>(minimapSourceIndex);
    engine::Transform* group = minimapSourceParents[g].Get();
    const engine::SceneObject* source = minimapSourceTemplates[g].Get();
    // With spawnMinimap off or a template missing, the group is passed over without visiting its
    // children.
    if (group && source && spawnMinimap && minimapChildIndex < group->childCount()) {
      engine::Transform* child = group->GetChild(minimapChildIndex++);
      ++visits;
      if (SpawnMinimapObject(child, source, minimapParent.Get())) ++markers;
    } else {
      ++minimapSourceIndex;
      minimapChildIndex = 0;
    }
  }
  // Cells come only after all groups are finished, possibly in the same batch, with whatever
  // limits remain.
  if (minimapSourceIndex >= groups) {
    bool cellsDone = true;
    if (DataModel::IsInstanceSet()) {
      // The time already spent on children is taken off: 0.005 allowed and 0.002 used leaves
      // 0.003. It is held at 0 so that a late batch does not pass on a negative limit.
      const float left = std::max(0.0f, allowed == NO_TIME_LIMIT ? allowed : allowed - static_cast<float>(RealNow() - begin));
      const DataModel::MinimapMarkerBatchResult done = DataModel::Instance().SpawnMinimapBasedOnModelBatch(
          {.script = this,
           .minimapParent = minimapParent.Get(),
           .tileInfo = tileInfo.Get(),
           .cursor = minimapCellCursor,
           .maxCellVisits = std::max(1, maxCellVisits - visits),
           .maxMarkers = std::max(0, maxMarkers - markers),
           .maxSeconds = left});
      // Saved even when cells remain, so the next batch continues from this cell instead of
      // starting over.
      minimapCellCursor = done.cursor;
      cellsDone = done.complete;
    }
    if (cellsDone) {
      minimapComplete = true;
      RequestMinimapRefreshOnce();
    }
  }
  RecordBatch(maxSeconds, begin);
  return minimapComplete;
}

// The first match wins, so the order matters. "Doorway" contains "Door" and must be tested first;
// a thin wall with a door in its name gives None, while one with "Bars" gives Bars. A name with
// both "Floor" and "Bars" falls through to the later tests.
SwitchThemeForTileScript::MinimapMarkerKind SwitchThemeForTileScript::ClassifyMinimapChild(const std::string& name) {
  auto has = [&name](const char* word) { return name.find(word) != std::string::npos; };
  if (has("StairsDown")) return MinimapMarkerKind::StairsDown;
  if (has("StairsUp")) return MinimapMarkerKind::StairsUp;
  if (has("Hole")) return MinimapMarkerKind::Hole;
  if (has("Bars") && !has("Floor")) return MinimapMarkerKind::Bars;
  if (has("WallThin")) return MinimapMarkerKind::None;
  if (has("Doorway")) return MinimapMarkerKind::Doorway;
  if (has("Door")) return MinimapMarkerKind::Door;
  return MinimapMarkerKind::None;
}

engine::SceneObject* SwitchThemeForTileScript::SpawnMinimapObject(engine::Transform* child,
                                                                  const engine::SceneObject* sourceTemplate,
                                                                  engine::Transform* parent) {
  if (!sourceTemplate || !child) return nullptr;
  MinimapSpawner* s = spawner.Get();
  if (!s) return nullptr;
  const engine::Vec3 at = child->position();
  // The group's template supplies only the height; the object that gets copied is the spawner's
  // marker for the child's kind.
  float height = sourceTemplate->transform().position().y;
  const engine::SceneObject* marker = nullptr;
  switch (ClassifyMinimapChild(child->sceneObject().GetName())) {
    case MinimapMarkerKind::StairsDown:
      // The level exit has its own marker, which is moved here instead of adding a second one. The
      // null result keeps it out of the batch's marker count.
      if (s->IsExitPosition(at)) {
        s->UpdateExitMarkerTransform(at, child->rotation());
        return nullptr;
      }
      marker = s->stairsDown.Get();
      height += 0.01f;
      break;
    case MinimapMarkerKind::StairsUp:
      // Stairs at the entry's source position move the persistent entry marker, stairs at the
      // entry position itself add nothing, and other stairs get an ordinary marker.
      if (s->IsPersistentEntrySourcePosition(at)) {
        s->UpdatePersistentEntryMarkerTransform(at, child->rotation());
        return nullptr;
      }
      if (s->IsPersistentEntryPosition(at)) return nullptr;
      marker = s->stairsUp.Get();
      height += 0.01f;
      break;
    case MinimapMarkerKind::Hole: marker = s->hole.Get(); break;
    case MinimapMarkerKind::Bars: marker = s->thinWall.Get(); break;
    case MinimapMarkerKind::Doorway: marker = s->doorway.Get(); break;
    case MinimapMarkerKind::Door: marker = s->door.Get(); break;
    case MinimapMarkerKind::None: return nullptr;
  }
  if (!marker) return nullptr;
  const engine::Quat rotation = child->rotation() * engine::Quat::Euler({90.0f, 0.0f, 0.0f});
  // A child at (4, 2, 8) with a template height of 20 puts its marker at (4, 20, 8), or at 20.01
  // for stairs, whatever the child's own height.
  return &engine::Runtime::Current().Instantiate(*marker, {at.x, height, at.z}, rotation, parent);
}

engine::SceneObject* SwitchThemeForTileScript::SpawnMinimapBasedOnCell(const Cell* cell, engine::Transform* parent) {
  MinimapSpawner* s = spawner.Get();
  if (!cell || !s) return nullptr;
  const engine::SceneObject* marker =
      (!cell->walkable || cell->blockVisibility) ? s->wallGenerated.Get() : s->floorGenerated.Get();
  if (!marker) return nullptr;
  return &engine::Runtime::Current().Instantiate(
      *marker, {cell->position.x, marker->transform().position().y, cell->position.z}, marker->transform().rotation(), parent);
}

void SwitchThemeForTileScript::RequestMinimapRefreshOnce() {
  if (minimapRefreshRequested) return;
  // Set before the call so that a notice leading back here cannot send a second one. A tile
  // without TileInfo reports number -1.
  minimapRefreshRequested = true;
  if (MinimapSpawner* s = spawner.Get()) s->NotifyTileMinimapStartupComplete(tileInfo ? tileInfo->tileNumber : -1);
}

}  // namespace game

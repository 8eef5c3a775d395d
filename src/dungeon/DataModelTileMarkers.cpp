// The minimap markers of a tile's grid cells, made in batches by the tile's theme script during
// the level start-up.
#include <limits>

#include "dungeon/DataModel.h"
#include "dungeon/DungeonTheme.h"
#include "dungeon/TileInfo.h"
#include "engine/core/BudgetClock.h"
#include "world/MinimapObjectScript.h"

namespace game {

DataModel::MinimapMarkerBatchResult DataModel::SpawnMinimapBasedOnModelBatch(const MinimapMarkerBatch& batch) {
  MinimapMarkerBatchResult result;
  SwitchThemeForTileScript* script = batch.script;
  const TileInfo* tileInfo = batch.tileInfo;
  int c0, c1, r0, r1;
  if (!script || !GetTileCellRect(tileInfo, c0, c1, r0, r1)) return result;
  if (c1 < c0 || r1 < r0) return result;
  int cursor = batch.cursor;
  int& markersSpawned = result.markersSpawned;
  bool& complete = result.complete;
  const int width = c1 - c0 + 1;
  const int total = width * (r1 - r0 + 1);
  const double begin = engine::BudgetSeconds();
  complete = cursor >= total;
  result.cursor = cursor;
  if (batch.maxCellVisits < 1 || complete) return result;
  int visits = 0;
  while (cursor < total && visits < batch.maxCellVisits) {
    if (markersSpawned >= batch.maxMarkers || engine::BudgetSeconds() - begin >= batch.maxSeconds) break;
    Cell* cell = CellAt(c0 + cursor % width, r0 + cursor / width);
    ++cursor;
    ++visits;
    if (!cell || cell->minimapObject || cell->tileNumber != tileInfo->tileNumber) continue;
    engine::SceneObject* marker = script->SpawnMinimapBasedOnCell(cell, batch.minimapParent);
    if (!marker) continue;
    ++markersSpawned;
    if (auto* object = marker->GetComponent<MinimapObjectScript>()) {
      object->BindToCell(cell);
      cell->minimapObject = object;
      object->ApplyStoredMinimapState();
    }
  }
  complete = cursor >= total;
  result.cursor = cursor;
  return result;
}

void DataModel::SpawnMinimapBasedOnModel(SwitchThemeForTileScript* script, engine::Transform* minimapParent,
                                         const TileInfo* tileInfo) {
  MinimapMarkerBatch batch{.script = script, .minimapParent = minimapParent, .tileInfo = tileInfo};
  for (;;) {
    const MinimapMarkerBatchResult done = SpawnMinimapBasedOnModelBatch(batch);
    if (done.complete || done.cursor == batch.cursor) break;
    batch.cursor = done.cursor;
  }
}

}  // namespace game

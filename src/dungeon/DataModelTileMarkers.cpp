// The minimap markers of a tile's grid cells, made in batches by the tile's theme script during
// the level start-up.
#include <limits>

#include "dungeon/DataModel.h"
#include "dungeon/DungeonTheme.h"
#include "dungeon/TileInfo.h"
#include "world/MinimapObjectScript.h"

namespace game {

int DataModel::SpawnMinimapBasedOnModelBatch(SwitchThemeForTileScript* script, engine::Transform* minimapParent,
                                             const TileInfo* tileInfo, int cursor, int maxCellVisits, int maxMarkers,
                                             int& markersSpawned, float maxSeconds, bool& complete) {
  markersSpawned = 0;
  complete = true;
  int c0, c1, r0, r1;
  if (!script || !GetTileCellRect(tileInfo, c0, c1, r0, r1)) return 0;
  if (c1 < c0 || r1 < r0) return 0;
  const int width = c1 - c0 + 1;
  const int total = width * (r1 - r0 + 1);
  engine::Runtime& rt = engine::Runtime::Current();
  const double begin = rt.realtimeSinceStartup();
  complete = cursor >= total;
  if (maxCellVisits < 1 || complete) return cursor;
  int visits = 0;
  while (cursor < total && visits < maxCellVisits) {
    if (markersSpawned >= maxMarkers || rt.realtimeSinceStartup() - begin >= maxSeconds) break;
    Cell* cell = CellAt(c0 + cursor % width, r0 + cursor / width);
    ++cursor;
    ++visits;
    if (!cell || cell->minimapObject || cell->tileNumber != tileInfo->tileNumber) continue;
    engine::SceneObject* marker = script->SpawnMinimapBasedOnCell(cell, minimapParent);
    if (!marker) continue;
    ++markersSpawned;
    if (auto* object = marker->GetComponent<MinimapObjectScript>()) {
      object->BindToCell(cell);
      cell->minimapObject = object;
      object->ApplyStoredMinimapState();
    }
  }
  complete = cursor >= total;
  return cursor;
}

void DataModel::SpawnMinimapBasedOnModel(SwitchThemeForTileScript* script, engine::Transform* minimapParent,
                                         const TileInfo* tileInfo) {
  int cursor = 0, spawned = 0;
  bool complete = false;
  while (!complete) {
    const int next = SpawnMinimapBasedOnModelBatch(script, minimapParent, tileInfo, cursor, std::numeric_limits<int>::max(),
                                                   std::numeric_limits<int>::max(), spawned,
                                                   std::numeric_limits<float>::max(), complete);
    if (next == cursor) break;
    cursor = next;
  }
}

}  // namespace game

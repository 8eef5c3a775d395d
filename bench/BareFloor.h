#pragma once
// The raw baseline of the floor benchmarks: one bare floor box per layout tile (rows along world
// x) and a flood start point in the entry tile, as the tile factory's geometry would lie.
#include "dungeon/GeneratedLevel.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "world/AbstractInteractable.h"

namespace bench {

inline void PlaceBareFloor(engine::Runtime& rt, const game::GeneratedLevel& level, float tileSize) {
  const int dungeon = engine::LayerMask::NameToLayer("Dungeon");
  for (const game::CustomTile& tile : level.GetTiles()) {
    if (tile.IsEmpty()) continue;
    const engine::Vec3 centre{(static_cast<float>(tile.row) + 0.5f) * tileSize, -0.5f,
                              (static_cast<float>(tile.column) + 0.5f) * tileSize};
    auto& floor = rt.CreateObject("floor");
    floor.SetLayer(dungeon);
    floor.transform().SetPosition(centre);
    floor.AddComponent<engine::BoxCollider>(engine::Vec3{tileSize, 1.0f, tileSize});
    if (tile.tileType == game::TileType::ENTRY)
      rt.CreateObject("start").AddComponent<game::Teleporter>().transform().SetPosition({centre.x + 1, 0, centre.z + 1});
  }
}

}  // namespace bench

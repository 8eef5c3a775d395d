#pragma once
// A placed dungeon tile and the markers on its open sides. The level builder fills these when it
// places a tile; the helpers that ask which way one tile lies from another read them.
#include "engine/Engine.h"

namespace game {

// Marks an entrance object of a tile; its scene object's position is the entrance's position.
class TileEntrance : public engine::Component {
 public:
  // Keeps the tile behind this entrance visible whatever the camera angle.
  bool ignoreCameraDegreeOptimization = false;
};

// On the root of every placed tile.
class TileInfo : public engine::Component {
 public:
  engine::Vec3 centerPosition;  // world position of the tile's centre
  engine::Ref<TileEntrance> northEntrance;
  engine::Ref<TileEntrance> eastEntrance;
  engine::Ref<TileEntrance> westEntrance;
  engine::Ref<TileEntrance> southEntrance;
};

}  // namespace game

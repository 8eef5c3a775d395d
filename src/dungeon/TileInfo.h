#pragma once
// A placed dungeon tile: its number and types, its neighbours, its corners, the markers on its
// open sides and its activation groups. The tile factory fills these when it places a tile.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "types/EntranceType.h"
#include "types/Orientation.h"
#include "types/TileType.h"

namespace game {

class CustomInteractable;

// Marks an entrance object of a tile; its scene object's position is the entrance's position.
class TileEntrance : public engine::Component {
 public:
  // Keeps the tile behind this entrance visible whatever the camera angle.
  bool ignoreCameraDegreeOptimization = false;
};

// On the root of every placed tile.
class TileInfo : public engine::Component {
 public:
  std::int32_t tileNumber = 0;  // layout order of a generated tile; 0 for a premade level
  TileType tileType = TileType::EMPTY;
  EntranceType entranceType = EntranceType::X;
  std::vector<std::int32_t> neighbourTiles;
  std::vector<CustomInteractable*> interactables;
  // Carries the tile's geometry; turned to match the entrance type.
  engine::Ref<engine::SceneObject> pivot;
  engine::Vec3 startPosition{};   // lowest corner
  engine::Vec3 centerPosition{};  // world position of the tile's centre
  engine::Vec3 endPosition{};     // highest corner
  engine::Ref<TileEntrance> northEntrance;
  engine::Ref<TileEntrance> eastEntrance;
  engine::Ref<TileEntrance> westEntrance;
  engine::Ref<TileEntrance> southEntrance;
  bool disableAllowed = true;
  std::vector<engine::Ref<engine::SceneObject>> activationChunkGroups;

  // The template's shapes face N, NE, NS, NWE or NSEW; each further 90 degrees turns a shape
  // one side onward (N, E, S, W).
  static float GetRotation(EntranceType type);

  // With `rotate` and a new type: only the target's entrances active, and the pivot turned by the
  // target's rotation (added, so it is applied once). The type is stored in every case.
  void SetEntranceType(EntranceType target, bool rotate);
  EntranceType GetEntranceType() const { return entranceType; }
  // The entrance of a compass side; none for any other orientation.
  TileEntrance* GetEntrance(Orientation orientation) const;
  // x and z rounded (halves to even) within the corners, both bounds included; height ignored.
  bool IsPositionInTile(engine::Vec3 position) const;
  // Stores the array and gives every interactable in it the tile's number.
  void SetInteractables(std::vector<CustomInteractable*> list);
  std::string ToString() const;
};

}  // namespace game

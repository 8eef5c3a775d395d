#pragma once
// Skyline proxies: cheap copies (meshes and materials only) of the tall props of open-sky tiles,
// shown while their source props are switched off with their tile, so that the silhouette
// against the sky does not change. These are the tests and the copying; the tile factory owns the
// records and shows them for the hero's tile and the tiles sharing a side with it.
#include <vector>

#include "engine/Engine.h"

namespace game {

class TileInfo;

class TileSkylineProxies {
 public:
  struct Pair {
    engine::Ref<engine::SceneObject> original;
    engine::Ref<engine::SceneObject> proxy;
    bool shown = false;
  };
  struct TileRecord {
    engine::Ref<TileInfo> tile;
    engine::Ref<engine::SceneObject> root;
    bool rootActive = false;
    std::vector<Pair> pairs;
  };

  static engine::Transform* FindGroup(const TileInfo* tile, const std::string& groupName);
  // The median of the wall tops above the tile; not-a-number without walls.
  static float GetWallHeight(const TileInfo* tile);
  static bool IsOpenSkyTile(const TileInfo* tile);
  static bool IsAllowedComponent(const engine::Component* component);
  static bool IsProxyCandidate(engine::Transform* prop, float wallTopWorldY);
  static engine::SceneObject* BuildProxy(engine::Transform* prop, engine::Transform* parent);
  static void CopyWorldTransform(const engine::Transform& from, engine::Transform& to);
  static void SetRelativeTransform(const engine::Transform& src, const engine::Transform& space, engine::Transform& dst);
  static engine::Vec3 DivideScale(engine::Vec3 a, engine::Vec3 b);
  // It and each parent up to `root` are active themselves.
  static bool ActiveWithin(const engine::Transform* t, const engine::Transform* root);
  static bool TilesShareSide(const TileInfo* a, const TileInfo* b);
};

}  // namespace game

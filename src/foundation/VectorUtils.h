#pragma once
// Yaw angles to orientations, rounded positions, and tile questions of the level builder: which
// way one tile lies from another, where a tile's entrance is, and what can be seen through it.
// Between tiles NORTH is decreasing x, SOUTH increasing x, WEST decreasing z, EAST increasing z.
#include "engine/Engine.h"
#include "types/Orientation.h"

namespace game {

class TileInfo;

class VectorUtils {
 public:
  VectorUtils() = delete;

  static constexpr engine::Vec3 VECTOR_UP{0, 1, 0};
  static constexpr engine::Vec3 VECTOR_NORTH{0, 0, -1};
  static constexpr engine::Vec3 VECTOR_SOUTH{0, 0, 1};
  static constexpr engine::Vec3 VECTOR_WEST{-1, 0, 0};
  static constexpr engine::Vec3 VECTOR_EAST{1, 0, 0};

  // The cardinal orientation of a yaw within half a degree of a multiple of 90 in -450..270
  // (270 or -90 NORTH, 0 EAST, 90 SOUTH, 180 WEST); CENTER for every other yaw.
  static Orientation getOrientation(float rotationDegree);

  // Axis tests use the engine's approximate float comparison.
  static bool IsNorthAxis(float r);
  static bool IsEastAxis(float r);
  static bool IsSouthAxis(float r);
  static bool IsWestAxis(float r);
  static bool IsSouthEastQuadrant(float r, bool includingAxis);
  static bool IsNorthEastQuadrant(float r, bool includingAxis);
  static bool IsNorthWestQuadrant(float r, bool includingAxis);
  static bool IsSouthWestQuadrant(float r, bool includingAxis);

  // Each component to the nearest whole number, exact halves to the even neighbour.
  static engine::Vec3 Round(engine::Vec3 position);
  static engine::Vec2 Round(engine::Vec2 position);
  static float RadianToDegree(float angle);
  // World forward expressed in the object's own local space (scale included).
  static engine::Vec3 GetLocalForward(const engine::Transform& transform);

  // Compass direction from the source tile's centre to the target's; CENTER for a missing tile
  // or the same centre.
  static Orientation GetTileDirection(const TileInfo* sourceTile, const TileInfo* targetTile);
  // x or z of the tile's entrance on a cardinal side: the entrance object's position, else the
  // centre with a fixed offset; 0 for a missing tile or any other direction.
  static float GetEntrancePositionX(const TileInfo* sourceTile, Orientation direction);
  static float GetEntrancePositionZ(const TileInfo* sourceTile, Orientation direction);
  // Whether a position lies in the sight wedge of the tile's entrance on a side (true for a
  // side that is not cardinal).
  static bool PositionWithSight(engine::Vec3 playerPos, const TileInfo* sourceTile, Orientation direction,
                                float maxDistance);
};

}  // namespace game

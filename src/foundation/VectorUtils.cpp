/*
 * Turns yaw angles into orientations, rounds positions, and works out where tiles and their
 * entrances lie and whether a position falls within sight of an entrance. Nothing is stored
 * between calls: a result comes from the arguments and the objects they point to. The angle code
 * compares against fixed values without wrapping, so the range of the angle passed in matters. The
 * entrance queries share one table of sides, and the sight test is built on those queries.
 */
#include "foundation/VectorUtils.h"

#include <cmath>

#include "dungeon/TileInfo.h"
#include "foundation/CustomUtils.h"

namespace game {

using engine::Mathf;
using engine::Vec2;
using engine::Vec3;

Orientation VectorUtils::getOrientation(float rotationDegree) {
  // Rounding after the shift lets a slightly inexact yaw hit a whole value: 89.6 becomes 179.6,
  // then 180, which is SOUTH, while 88 becomes 178 and ends as CENTER. Nothing is wrapped, so 360
  // becomes 450 and is CENTER too.
  const float r = CustomUtils::Round(rotationDegree + 90.0f);
  if (Mathf::Approximately(r, 0.0f) || Mathf::Approximately(r, 360.0f) || Mathf::Approximately(r, -360.0f))
    return Orientation::NORTH;
  if (Mathf::Approximately(r, 180.0f) || Mathf::Approximately(r, -180.0f)) return Orientation::SOUTH;
  if (Mathf::Approximately(r, 270.0f) || Mathf::Approximately(r, -90.0f)) return Orientation::WEST;
  if (Mathf::Approximately(r, 90.0f) || Mathf::Approximately(r, -270.0f)) return Orientation::EAST;
  return Orientation::CENTER;
}

bool VectorUtils::IsNorthAxis(float r) {
  return Mathf::Approximately(r, 0.0f) || Mathf::Approximately(r, 360.0f) || Mathf::Approximately(r, -360.0f);
}
bool VectorUtils::IsEastAxis(float r) { return Mathf::Approximately(r, 90.0f) || Mathf::Approximately(r, -270.0f); }
bool VectorUtils::IsSouthAxis(float r) { return Mathf::Approximately(r, 180.0f) || Mathf::Approximately(r, -180.0f); }
bool VectorUtils::IsWestAxis(float r) { return Mathf::Approximately(r, 270.0f) || Mathf::Approximately(r, -90.0f); }

// The second range is the first one a full turn lower, so 45 and -315 give the same answer. Both
// ranges leave out their end points.
bool VectorUtils::IsSouthEastQuadrant(float r, bool includingAxis) {
  return (r > 0.0f && r < 90.0f) || (r > -360.0f && r < -270.0f) ||
         (includingAxis && (IsSouthAxis(r) || IsEastAxis(r)));
}
bool VectorUtils::IsNorthEastQuadrant(float r, bool includingAxis) {
  return (r > 90.0f && r < 180.0f) || (r > -270.0f && r < -180.0f) ||
         (includingAxis && (IsNorthAxis(r) || IsEastAxis(r)));
}
bool VectorUtils::IsNorthWestQuadrant(float r, bool includingAxis) {
  return (r > 180.0f && r < 270.0f) || (r > -180.0f && r < -90.0f) ||
         (includingAxis && (IsNorthAxis(r) || IsWestAxis(r)));
}
bool VectorUtils::IsSouthWestQuadrant(float r, bool includingAxis) {
  return (r > 270.0f && r < 360.0f) || (r > -90.0f && r < 0.0f) ||
         (includingAxis && (IsSouthAxis(r) || IsWestAxis(r)));
}

Vec3 VectorUtils::Round(Vec3 position) {
  return {CustomUtils::Round(position.x), CustomUtils::Round(position.y), CustomUtils::Round(position.z)};
}
Vec2 VectorUtils::Round(Vec2 position) { return {CustomUtils::Round(position.x), CustomUtils::Round(position.y)}; }

// The factor is 180 / pi in float precision, so half of pi gives about 90.
float VectorUtils::RadianToDegree(float angle) { return angle * 57.295776f; }

Vec3 VectorUtils::GetLocalForward(const engine::Transform& transform) {
  return transform.InverseTransformVector(Vec3::forward());
}

Orientation VectorUtils::GetTileDirection(const TileInfo* sourceTile, const TileInfo* targetTile) {
  if (!sourceTile || !targetTile) return Orientation::CENTER;
  const Vec3 s = sourceTile->centerPosition;
  const Vec3 t = targetTile->centerPosition;
  // The squared distance includes y; centres closer than 0.00001 count as the same place.
  if ((t - s).SqrMagnitude() < 1e-10f) return Orientation::CENTER;
  // The straight directions need exactly equal coordinates. From (24, 0, 0) to (0, 0, 0) is NORTH,
  // but a target z of 0.001 already makes it NORTHEAST.
  if (s.x > t.x && s.z == t.z) return Orientation::NORTH;
  if (s.x < t.x && s.z == t.z) return Orientation::SOUTH;
  if (s.x == t.x) {
    if (s.z > t.z) return Orientation::WEST;
    if (s.z < t.z) return Orientation::EAST;
  }
  if (s.x > t.x) {
    if (s.z > t.z) return Orientation::NORTHWEST;
    if (s.z < t.z) return Orientation::NORTHEAST;
  }
  if (s.x < t.x) {
    if (s.z > t.z) return Orientation::SOUTHWEST;
    if (s.z < t.z) return Orientation::SOUTHEAST;
  }
  // Reached, for example, when x and z are equal and the centres differ only in height.
  return Orientation::CENTER;
}

namespace {

// The entrance object of a cardinal side and the offset of the side from the tile's centre.
struct Side {
  // Points at the reference inside the tile, so a Side must not outlive the tile it was filled
  // from.
  const engine::Ref<TileEntrance>* entrance;
  float dx, dz;
};

// On false the side is left as it was, with a null entrance pointer in a fresh one, so callers
// must test the result before using it.
bool SideOf(const TileInfo& tile, Orientation direction, Side& side) {
  switch (direction) {
    case Orientation::NORTH: side = {&tile.northEntrance, -12.0f, 6.0f}; return true;
    case Orientation::EAST: side = {&tile.eastEntrance, 6.0f, 12.0f}; return true;
    case Orientation::WEST: side = {&tile.westEntrance, 6.0f, -12.0f}; return true;
    case Orientation::SOUTH: side = {&tile.southEntrance, 12.0f, 6.0f}; return true;
    default: return false;
  }
}

}  // namespace

float VectorUtils::GetEntrancePositionX(const TileInfo* sourceTile, Orientation direction) {
  Side side{};
  if (!sourceTile || !SideOf(*sourceTile, direction, side)) return 0.0f;
  // A placed entrance object wins over the offset. Without one, a centre x of 24 and NORTH give 24
  // - 12 = 12.
  if (const TileEntrance* entrance = side.entrance->Get()) return entrance->transform().position().x;
  return sourceTile->centerPosition.x + side.dx;
}

float VectorUtils::GetEntrancePositionZ(const TileInfo* sourceTile, Orientation direction) {
  Side side{};
  if (!sourceTile || !SideOf(*sourceTile, direction, side)) return 0.0f;
  if (const TileEntrance* entrance = side.entrance->Get()) return entrance->transform().position().z;
  return sourceTile->centerPosition.z + side.dz;
}

bool VectorUtils::PositionWithSight(Vec3 playerPos, const TileInfo* sourceTile, Orientation direction,
                                    float maxDistance) {
  const float ex = GetEntrancePositionX(sourceTile, direction);
  const float ez = GetEntrancePositionZ(sourceTile, direction);
  switch (direction) {
    case Orientation::NORTH:
    case Orientation::SOUTH: {
      // The lower limit widens with the distance from the entrance: with ez = 6 and d = 4, z
      // passes from 2 upwards.
      const float d = std::fabs(playerPos.x - ex);
      return d <= maxDistance && playerPos.z >= ez - d;
    }
    case Orientation::EAST:
    case Orientation::WEST: {
      const float d = std::fabs(playerPos.z - ez);
      return d <= maxDistance && playerPos.x >= ex - d;
    }
    default: return true;
  }
}

}  // namespace game

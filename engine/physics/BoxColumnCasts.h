#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Many casts of one unturned box straight down or up from points of a horizontal area (the level
// grid's casts): the colliders near each cell of the area are listed once, when it is made.
// Each cast answers what Physics::BoxCastNonAlloc answers, the same hits in the same order, also
// after colliders change (it then casts as that does).
class BoxColumnCasts {
 public:
  using QTI = QueryTriggerInteraction;
  // Casts of a box of `halfExtents` whose centre starts at height `y`, from points with x in
  // lo.x..hi.x and z in lo.y..hi.y (listed per square of `cellSize`), along `direction` (up or
  // down) over `maxDistance`.
  BoxColumnCasts(Vec2 lo, Vec2 hi, float cellSize, float y, Vec3 halfExtents, Vec3 direction, float maxDistance,
                 int layerMask = Physics::AllLayers, QTI q = QTI::UseGlobal);
  // Physics::BoxCastNonAlloc from (x, y, z) with the settings above.
  int Cast(float x, float z, std::vector<RaycastHit>& results);
  // The colliders Cast would hit from (x, z), in its order, where the listed colliders decide
  // that without a contact point (boxes along the world axes, met clearly through a face or
  // clearly missed); -1 and none where they do not: Cast then tells.
  int Probe(float x, float z, std::vector<Collider*>& colliders);
  // Probe at every point of a grid at once, column i at x = xs[i] and row j at z = zs[j], each
  // point inside the listed square (i, j) of the area. False, with nothing answered, where the
  // lists no longer answer (colliders changed) or a point lies outside its square: Probe then
  // answers point by point.
  bool ProbeAll(std::span<const float> xs, std::span<const float> zs);
  // After ProbeAll: the point (i, j)'s answer (index i * zs.size() + j), as Probe gives it.
  int ProbedCount(std::size_t point) const { return grid_.counts[point]; }
  std::span<Collider* const> Probed(std::size_t point) const {
    const int count = grid_.counts[point];
    return {grid_.colliders.get() + sweeps_.offsets[point], count < 0 ? 0u : static_cast<std::size_t>(count)};
  }

 private:
  PhysicsWorld::ColumnSweeps sweeps_;
  PhysicsWorld::ColumnProbeGrid grid_;
  // The current runtime's world when made, and the direction and distance as a cast prepares them:
  // a grid of casts runs within one runtime, with the same settings throughout.
  PhysicsWorld* world_ = nullptr;
  geom::D3 unitDirection_;
  double distance_ = 0;
  bool moves_ = false;  // false for a zero direction or a NaN distance: nothing is met
  bool prepared_ = false;  // the lists were prepared for this very sweep
  geom::Shape box_;  // the box as a single cast makes it, moved to each point
  geom::AxisBox axisBox_;
  Vec3 half_, direction_;
  float y_, maxDistance_;
  int mask_;
  QTI q_;
};

}  // namespace engine

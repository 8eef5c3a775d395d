#pragma once
// The colliders a monster's body sweeps may meet around it, listed once while the physics world
// stays as it is. A route search sweeps the monster's body along every step it weighs (a hundred
// and more cells and directions), most of them far from any other character: a sweep whose
// bounds lie in the listed area and meet no listed collider's bounds meets nothing, and is
// answered clear without being cast. Held by one controller; the owner's own colliders, which
// its sweeps never count, are left out of the list.
#include <cstdint>
#include <vector>

#include "engine/physics/Geometry.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class SweepRegion {
 public:
  // Half the side of the listed square about the first box asked after a change: a search's
  // hundred cells around its start (cells of 2) with a diagonal step's sweep beyond them.
  static constexpr double kHalfWidth = 16.0;
  static constexpr double kHalfHeight = 8.0;
  // What a listed collider's bounds and a sweep's bounds are grown by: far beyond the exact
  // tests' tolerances.
  static constexpr double kMargin = 0.01;

  // Whether no collider of the mask's layers (triggers left out) other than the owner's (those
  // below `owner`) reaches into `box`, the bounds of a sweep's whole way. False says nothing.
  // The world is synced first, as the sweep would be; the list is made again after any change
  // of a collider's shape, in another world, or for another mask or owner.
  bool SurelyEmpty(const engine::geom::Aabb& box, int mask, const engine::Transform& owner);

  // The bounds of an upright capsule between `a` and `b` of `radius`, moved by `move`, grown by
  // the margin; and those of a box about `centre` with the given world axes and half extents.
  static engine::geom::Aabb SweptCapsule(engine::geom::D3 a, engine::geom::D3 b, double radius,
                                         engine::geom::D3 move);
  static engine::geom::Aabb SweptBox(engine::geom::D3 centre, const engine::geom::D3 (&axes)[3],
                                     engine::geom::D3 half, engine::geom::D3 move);

 private:
  void List(const engine::geom::Aabb& around, int mask, const engine::Transform& owner);

  std::vector<engine::geom::Aabb> bounds_;
  engine::geom::Aabb area_{};
  std::uint64_t world_ = 0;  // 0: nothing listed
  std::uint64_t revision_ = 0;
  int mask_ = 0;
  const engine::Transform* owner_ = nullptr;
  std::vector<engine::Collider*> met_;
};

}  // namespace game

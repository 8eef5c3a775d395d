/*
 * Answers cheaply whether a moving shape can meet no collider, using a cached list of collider
 * bounds around an earlier query. SweptCapsule and SweptBox turn a shape and its move into one
 * enclosing box, which SurelyEmpty tests against the list. The answer leans one way: true is a
 * firm no-contact, while false only means that contact could not be ruled out.
 */
#include "foundation/SweepRegion.h"

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

namespace {

using engine::geom::Aabb;
using engine::geom::D3;

bool Finite(const Aabb& box) {
  return std::isfinite(box.lo.x) && std::isfinite(box.lo.y) && std::isfinite(box.lo.z) && std::isfinite(box.hi.x) &&
         std::isfinite(box.hi.y) && std::isfinite(box.hi.z);
}

// The compares are strict, so boxes that share just a face are not apart and count as possible
// contact.
bool Apart(const Aabb& a, const Aabb& b) {
  return a.hi.x < b.lo.x || b.hi.x < a.lo.x || a.hi.y < b.lo.y || b.hi.y < a.lo.y || a.hi.z < b.lo.z ||
         b.hi.z < a.lo.z;
}

bool Finite(D3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The box's bounds along its way, grown by the margin (plain compares: every input is finite).
Aabb Swept(D3 lo, D3 hi, D3 move) {
  const D3 grow{SweepRegion::kMargin, SweepRegion::kMargin, SweepRegion::kMargin};
  const Aabb start{lo - grow, hi + grow};
  // The union of the start and end boxes covers the whole straight move: x from 0 to 1 moved by -3
  // spans -3 to 1, plus the margin.
  return {engine::geom::MinFinite(start.lo, start.lo + move), engine::geom::MaxFinite(start.hi, start.hi + move)};
}

// Bounds no area contains: what a shape with a coordinate that is not a number gets.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// SurelyEmpty rejects it through Finite, so broken input yields false, never a claim of empty
// space.
constexpr Aabb kNowhere{{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}};

}  // namespace

Aabb SweepRegion::SweptCapsule(D3 a, D3 b, double radius, D3 move) {
  const double r = std::fabs(radius);
  if (!Finite(a) || !Finite(b) || !Finite(move) || !std::isfinite(r)) return kNowhere;
  const D3 reach{r, r, r};
  return Swept(engine::geom::MinFinite(a, b) - reach, engine::geom::MaxFinite(a, b) + reach, move);
}

Aabb SweepRegion::SweptBox(D3 centre, const D3 (&axes)[3], D3 half, D3 move) {
  if (!Finite(centre) || !Finite(half) || !Finite(move) || !Finite(axes[0]) || !Finite(axes[1]) || !Finite(axes[2]))
    return kNowhere;
  D3 extent{};
  for (int i = 0; i < 3; ++i) {
    const double h = std::fabs(half[i]);
    // Sums what each half edge adds to the world axes. Half sizes of 1 turned 45 degrees about z
    // reach 0.707 + 0.707 = 1.414 on x.
    extent += D3{std::fabs(axes[i].x) * h, std::fabs(axes[i].y) * h, std::fabs(axes[i].z) * h};
  }
  return Swept(centre - extent, centre + extent, move);
}

bool SweepRegion::SurelyEmpty(const Aabb& box, int mask, const engine::Transform& owner) {
  if (!Finite(box)) return false;
  engine::PhysicsWorld& world = engine::Physics::World();
  // Moved transforms have to reach the physics world before its revision is compared, or the list
  // could be judged current against old positions.
  world.SyncTransforms();
  if (world_ != world.Serial() || revision_ != world.Revision() || mask_ != mask || owner_ != &owner)
    List(box, mask, owner);
  // Nothing is known outside the listed area. Leaving it does not cause a new listing; the answer
  // stays false until the world, revision, mask or owner changes.
  if (!area_.Contains(box)) return false;
  for (const Aabb& listed : bounds_)
    if (!Apart(listed, box)) return false;
  return true;
}

void SweepRegion::List(const Aabb& around, int mask, const engine::Transform& owner) {
  engine::PhysicsWorld& world = engine::Physics::World();
  const D3 centre = around.Center();
  const D3 half{kHalfWidth, kHalfHeight, kHalfWidth};
  area_ = {centre - half, centre + half};
  static const D3 kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  world.Overlap(engine::geom::Shape::Box(centre, kAxes, half), mask, false, met_);
  bounds_.clear();
  const D3 grow{kMargin, kMargin, kMargin};
  for (const engine::Collider* collider : met_) {
    // The owner's own bodies never count against its sweeps.
    if (!collider || collider->transform().IsChildOf(owner)) continue;
    const engine::Bounds b = collider->bounds();
    // Boxes from Swept carry the margin too, so a gap below two margins already counts as possible
    // contact.
    bounds_.push_back({D3(b.min()) - grow, D3(b.max()) + grow});
  }
  // These four values are the key under which the list stays valid; the owner is compared by
  // address only.
  world_ = world.Serial();
  revision_ = world.Revision();
  mask_ = mask;
  owner_ = &owner;
}

}  // namespace game

/*
 * Turns each query call into a shape, a unit direction in double precision and a settled trigger
 * rule, hands these to the current runtime's PhysicsWorld and converts the answer back to floats.
 * A ray is swept as a sphere of radius 0, so rays, spheres, capsules and boxes go through the same
 * few helpers for a first hit, a list, a filled buffer or an overlap. The plain queries keep
 * nothing between calls. The ray memo, the column casts and the capsule batches do, and the last
 * two must have their lists prepared before the queries that read them.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxColumnCasts.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using geom::D3;
using geom::Shape;

// Ignore and Collide decide by themselves; only UseGlobal falls through to the world's setting,
// read at the moment of the call.
bool HitTriggers(const PhysicsWorld& world, QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::Ignore) return false;
  if (q == QueryTriggerInteraction::Collide) return true;
  return world.queriesHitTriggers;
}
// For callers that do not hold the world yet; the others pass theirs and save a second lookup.
bool HitTriggers(QueryTriggerInteraction q) { return HitTriggers(Physics::World(), q); }

// Unit direction and usable distance; false for a zero direction.
bool Prepare(Vec3 direction, float maxDistance, D3& d, double& dist) {
  // `d` is written even when the answer is false, so callers must not use it before testing the
  // result.
  d = D3(direction);
  // A direction of exactly unit length (straight down, say) is its own unit: no root, no division.
  if (geom::Len2(d) != 1) d = geom::Unit(d);
  // The length is tested after the scaling, so a direction that Unit turns to zero is refused too.
  // NaN has to be refused here because NaN < 0 is false and it would pass the next line as a
  // distance.
  if (geom::Len2(d) == 0 || std::isnan(maxDistance)) return false;
  // A negative distance becomes 0 and the cast still runs: -2 asks only about what is met at the
  // start. Infinity stays infinity.
  dist = maxDistance < 0 ? 0.0 : static_cast<double>(maxDistance);
  return true;
}

// Writes the hit into `h`. A slot that already refers to the collider keeps its reference (a
// buffer cast again over the same colliders, as the level grid's casts are, takes no new one).
void FillHit(RaycastHit& h, const PhysicsWorld::SweepResult& r, D3 direction) {
  // A matching raw pointer is not enough: a reference that tests false is assigned again even when
  // its pointer is the same.
  if (h.collider.Raw() != r.collider || !h.collider) h.collider = r.collider;
  if (r.hit.startedInside) {
    // Penetrated at the start: distance 0, the normal against the sweep, no point.
    h.distance = 0;
    // The normal comes from the unit direction, not from the geometry: a cast along (0, -1, 0)
    // reports (0, 1, 0).
    h.normal = (-direction).ToVec3();
    h.point = {};
    return;
  }
  h.distance = static_cast<float>(r.hit.distance);
  h.normal = r.hit.normal.ToVec3();
  h.point = r.hit.point.ToVec3();
}

// Starts from an empty hit, so nothing of an earlier result can remain in it.
RaycastHit ToHit(const PhysicsWorld::SweepResult& r, D3 direction) {
  RaycastHit h;
  FillHit(h, r, direction);
  return h;
}

// Every hit of the cast, in the world's order, handed to sink(n, hit) to be written into a hit
// with FillAt; returns how many. `sweep` fills the list of hits (SweepAll, or the column casts).
struct SweptHit {
  // The result and the shape are held by reference, so a SweptHit is good only inside the sink
  // call it is handed to. Whatever must last is copied out with FillAt or Hit.
  const PhysicsWorld::SweepResult& result;
  D3 direction;
  const Shape& shape;
  bool ray;
  void FillAt(RaycastHit& h) const {
    FillHit(h, result, direction);
    // A ray's point is laid out from its origin with the double distance, not the float already
    // stored in the hit. From (0, 5, 0) straight down with distance 5 it is (0, 0, 0).
    if (ray) h.point = (shape.a + direction * result.hit.distance).ToVec3();
  }
  RaycastHit Hit() const {
    RaycastHit h;
    FillAt(h);
    return h;
  }
};

// `found` is a list lent by the world, and the loop reads it while the sink runs. A sink must
// therefore not start another query that could refill that list. A refused direction or distance
// returns 0 before the world is asked.
template <class Sink, class SweepWork>
int EachOf(const Shape& s, Vec3 direction, float maxDistance, QueryTriggerInteraction q, bool ray, Sink&& sink,
           SweepWork&& sweep) {
  D3 d;
  double dist;
  if (!Prepare(direction, maxDistance, d, dist)) return 0;
  PhysicsWorld& world = Physics::World();
  std::vector<PhysicsWorld::SweepResult>& found = world.QueryScratch();
  sweep(world, d, dist, HitTriggers(world, q), found);
  // Counts only the hits passed on, so the sink's indices have no gaps: of three results with the
  // second skipped, the sink sees 0 and 1 and the return is 2.
  int n = 0;
  for (auto& r : found) {
    if (ray && r.hit.startedInside) continue;  // a ray from inside does not see that collider
    sink(n++, SweptHit{r, d, s, ray});
  }
  return n;
}

// The mask travels in the lambda because EachOf has no parameter for it; the column casts put
// their own work in the same place.
template <class Sink>
int Each(const Shape& s, Vec3 direction, float maxDistance, int mask, QueryTriggerInteraction q, bool ray,
         Sink&& sink) {
  return EachOf(s, direction, maxDistance, q, ray, sink,
                [&](PhysicsWorld& world, D3 d, double dist, bool triggers, std::vector<PhysicsWorld::SweepResult>& found) {
                  world.SweepAll(s, d, dist, mask, triggers, found);
                });
}

// The list is built from copies, so it stays valid after the world's scratch list is used again.
std::vector<RaycastHit> All(const Shape& s, Vec3 direction, float maxDistance, int mask, QueryTriggerInteraction q,
                            bool ray) {
  std::vector<RaycastHit> out;
  Each(s, direction, maxDistance, mask, q, ray, [&](int, const SweptHit& h) { out.push_back(h.Hit()); });
  return out;
}

// The hits that fit into results, without a list of its own.
template <class SweepWork>
int IntoOf(std::vector<RaycastHit>& results, const Shape& s, Vec3 direction, float maxDistance,
           QueryTriggerInteraction q, bool ray, SweepWork&& sweep) {
  // The buffer's size, not its capacity, is the limit; the buffer is never resized here.
  const int room = static_cast<int>(results.size());
  const int all = EachOf(
      s, direction, maxDistance, q, ray,
      [&](int i, const SweptHit& h) {
        // Hits past the end of the buffer are still counted but not written, so those kept are the
        // first in the world's order, not the nearest.
        if (i < room) h.FillAt(results[static_cast<std::size_t>(i)]);
      },
      sweep);
  // With 7 hits and 4 slots the answer is 4. With 2 hits it is 2, and the last two slots keep
  // whatever they held, so callers must read only the returned count.
  return std::min(all, room);
}

int Into(std::vector<RaycastHit>& results, const Shape& s, Vec3 direction, float maxDistance, int mask,
         QueryTriggerInteraction q, bool ray) {
  return IntoOf(results, s, direction, maxDistance, q, ray,
                [&](PhysicsWorld& world, D3 d, double dist, bool triggers, std::vector<PhysicsWorld::SweepResult>& found) {
                  world.SweepAll(s, d, dist, mask, triggers, found);
                });
}

// `hit` is written only when the answer is true; after a miss it still holds the caller's earlier
// values.
bool First(const Shape& s, Vec3 direction, float maxDistance, int mask, QueryTriggerInteraction q, RaycastHit& hit,
           bool ray) {
  D3 d;
  double dist;
  if (!Prepare(direction, maxDistance, d, dist)) return false;
  PhysicsWorld& world = Physics::World();
  PhysicsWorld::SweepResult r;
  if (!world.SweepFirst(s, d, dist, mask, HitTriggers(world, q), r)) return false;
  hit = ToHit(r, d);
  // The same rule for a ray's point as in SweptHit::FillAt; the two must stay alike, or Raycast
  // and RaycastAll would report different points for one hit.
  if (ray) hit.point = (s.a + d * r.hit.distance).ToVec3();
  return true;
}

// Copies the front of a finished list. Slots beyond the returned count are left as they were.
int Fill(const std::vector<RaycastHit>& all, std::vector<RaycastHit>& results) {
  int n = static_cast<int>(std::min(all.size(), results.size()));
  for (int i = 0; i < n; ++i) results[i] = all[i];
  return n;
}

int Fill(const std::vector<Collider*>& all, std::vector<Collider*>& results) {
  int n = static_cast<int>(std::min(all.size(), results.size()));
  for (int i = 0; i < n; ++i) results[i] = all[i];
  return n;
}

// The sort must be stable: hits with equal float distances, such as several at 0, keep the order
// the world gave them.
void SortByDistance(std::vector<RaycastHit>& hits) {
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// The origin becomes the shape's `a`, which the code that works out a ray's point reads back.
Shape RayShape(Vec3 origin) { return Shape::Sphere(D3(origin), 0); }
// A negative radius counts as its size: -0.5 makes the same sphere as 0.5.
Shape SphereShape(Vec3 c, float r) { return Shape::Sphere(D3(c), std::fabs(static_cast<double>(r))); }
Shape CapsuleShape(Vec3 p0, Vec3 p1, float r) {
  return Shape::Capsule(D3(p0), D3(p1), std::fabs(static_cast<double>(r)));
}
// Negative half extents count as their size. The shortcut needs exactly (0, 0, 0, 1), and the sign
// tests are there because -0 == 0 is true: a component of -0 goes through the general turn.
Shape BoxShape(Vec3 c, Vec3 half, Quat q) {
  // Unturned (the usual cast) the turned axes are exactly the world's; the turn is skipped.
  const bool unturned = q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1 && !std::signbit(q.x) && !std::signbit(q.y) &&
                        !std::signbit(q.z);
  // A turned axis passes through single precision and may come out slightly off unit length, so it
  // is scaled to unit again in double.
  D3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  if (!unturned)
    for (D3& axis : axes) axis = geom::Unit(D3(q * axis.ToVec3()));
  return Shape::Box(D3(c), axes, {std::fabs(static_cast<double>(half.x)), std::fabs(static_cast<double>(half.y)),
                                  std::fabs(static_cast<double>(half.z))});
}

// The list holds plain pointers, not the Ref a RaycastHit carries, so it cannot notice when a
// collider is destroyed later.
std::vector<Collider*> OverlapOf(const Shape& s, int mask, QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  Physics::World().Overlap(s, mask, HitTriggers(q), out);
  return out;
}

}  // namespace

// The reference is resolved at each call, so a hit kept for a while gives null once its collider
// can no longer be reached.
Transform* RaycastHit::transform() const {
  Collider* c = collider.Get();
  return c ? &c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.Get();
  return c ? c->attachedRigidbody() : nullptr;
}

// Looked up anew on each call, so gravity, the trigger setting and the contact filters belong to
// the current runtime's world. A reference kept by a caller would stay with the old world when the
// runtime changes.
PhysicsWorld& Physics::World() { return Runtime::Current().Service<PhysicsWorld>(); }
Vec3 Physics::gravity() { return World().gravity; }
void Physics::SetGravity(Vec3 g) { World().gravity = g; }
bool Physics::queriesHitTriggers() { return World().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { World().queriesHitTriggers = hit; }
void Physics::SyncTransforms() { World().SyncTransforms(); }

// ---- Rays ----

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QTI q) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask, QTI q) {
  return First(RayShape(origin), direction, maxDistance, layerMask, q, hit, true);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QTI q) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

// Answers a repeated ray from a small table instead of casting again. Ray here is the memo's own
// entry with key and answer, not the origin and direction pair that Physics::Raycast takes.
bool RaycastMemo::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld& world = Physics::World();
  // Must come before the revision is read below; otherwise moves still waiting to be applied would
  // not be in the key, and an old answer could be given for a changed scene.
  world.SyncTransforms();
  Ray key;
  const float values[7] = {origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, maxDistance};
  // Comparing bits makes the match exact: 0 and -0 count as different rays, which costs one more
  // cast, and a NaN matches itself, which a float comparison would not allow.
  for (int i = 0; i < 7; ++i) key.bits[i] = std::bit_cast<std::uint32_t>(values[i]);
  key.mask = layerMask;
  // The settled rule is stored, not `q`, so UseGlobal and Collide share an entry while the world's
  // setting is on, and changing that setting leads to another entry.
  key.hitTriggers = HitTriggers(world, q);
  key.world = world.Serial();
  key.revision = world.MaskRevision(layerMask);
  // World, revision, mask, trigger rule and all seven bit patterns must agree. A new revision
  // leaves the older entries unmatched, so nothing has to be cleared.
  for (const Ray& ray : rays_)
    if (ray.world == key.world && ray.revision == key.revision && ray.mask == key.mask &&
        ray.hitTriggers == key.hitTriggers && std::equal(std::begin(ray.bits), std::end(ray.bits), key.bits))
      return ray.hit;
  key.hit = Physics::Raycast(origin, direction, maxDistance, layerMask, q);
  // The table is a ring: after slot kRays - 1 the next write goes to slot 0. A found entry is not
  // moved, so the oldest written goes first, however often it was used.
  rays_[next_] = key;
  next_ = (next_ + 1) % kRays;
  return key.hit;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QTI q) {
  return All(RayShape(origin), direction, maxDistance, layerMask, q, true);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QTI q) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAllSorted(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                  QTI q) {
  auto hits = RaycastAll(origin, direction, maxDistance, layerMask, q);
  SortByDistance(hits);
  return hits;
}

int Physics::RaycastNonAlloc(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& results, float maxDistance,
                             int layerMask, QTI q) {
  return Into(results, RayShape(origin), direction, maxDistance, layerMask, q, true);
}

// The sort comes before the cut, so the nearest hits are the ones kept: from distances 9, 2 and 5,
// two slots receive 2 and 5.
int Physics::RaycastNonAllocSorted(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& results,
                                   float maxDistance, int layerMask, QTI q) {
  return Fill(RaycastAllSorted(origin, direction, maxDistance, layerMask, q), results);
}

bool Physics::Linecast(Vec3 start, Vec3 end, int layerMask, QTI q) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, q);
}

bool Physics::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask, QTI q) {
  // The difference is passed on unscaled, as Prepare makes it unit. From (1, 0, 0) to (4, 4, 0) it
  // is (3, 4, 0), so the ray runs along (0.6, 0.8, 0) for 5.
  Vec3 delta = end - start;
  float length = delta.Magnitude();
  // Equal end points give no direction, so the answer is false and `hit` is not written.
  if (length <= 0.0f) return false;
  return Raycast(start, delta, hit, length, layerMask, q);
}

// ---- Sweeps ----

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QTI q) {
  return First(SphereShape(origin, radius), direction, maxDistance, layerMask, q, hit, false);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               int layerMask, QTI q) {
  return All(SphereShape(origin, radius), direction, maxDistance, layerMask, q, false);
}

int Physics::SphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction, std::vector<RaycastHit>& results,
                                float maxDistance, int layerMask, QTI q) {
  return Into(results, SphereShape(origin, radius), direction, maxDistance, layerMask, q, false);
}

bool Physics::BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit, Quat orientation,
                      float maxDistance, int layerMask, QTI q) {
  return First(BoxShape(center, halfExtents, orientation), direction, maxDistance, layerMask, q, hit, false);
}

std::vector<RaycastHit> Physics::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation,
                                            float maxDistance, int layerMask, QTI q) {
  return All(BoxShape(center, halfExtents, orientation), direction, maxDistance, layerMask, q, false);
}

int Physics::BoxCastNonAlloc(Vec3 center, Vec3 halfExtents, Vec3 direction, std::vector<RaycastHit>& results,
                             Quat orientation, float maxDistance, int layerMask, QTI q) {
  return Into(results, BoxShape(center, halfExtents, orientation), direction, maxDistance, layerMask, q, false);
}

// Does once the work that is the same for each point of a grid. The world is taken here and kept,
// while Cast goes through the current one, so the object should be used only under the runtime it
// was made in.
BoxColumnCasts::BoxColumnCasts(Vec2 lo, Vec2 hi, float cellSize, float y, Vec3 halfExtents, Vec3 direction,
                               float maxDistance, int layerMask, QTI q)
    : world_(&Physics::World()), half_(halfExtents), direction_(direction), y_(y), maxDistance_(maxDistance),
      mask_(layerMask), q_(q) {
  moves_ = Prepare(direction, maxDistance, unitDirection_, distance_);
  // After this return the box and the lists are unprepared. Probe and ProbeAll therefore test
  // moves_ first, and Cast is stopped by the same check in EachOf.
  if (!moves_) return;
  // The box as BoxShape makes it: its half extents are the absolute values.
  box_ = BoxShape({lo.x, y, lo.y}, halfExtents, Quat::identity());
  axisBox_ = geom::AxisBoxOf(box_);
  // The Vec2 corners lie on the ground plane, so their y is the world's z. The lists are made for
  // this box, height, direction and distance, and none of these may change afterwards.
  world_->PrepareColumnSweeps(sweeps_, lo.x, lo.y, hi.x, hi.y, cellSize, box_.half, box_.a.y, unitDirection_.y,
                              distance_);
  prepared_ = PhysicsWorld::IsPreparedColumnSweep(sweeps_, box_, axisBox_, unitDirection_);
}

int BoxColumnCasts::Cast(float x, float z, std::vector<RaycastHit>& results) {
  // BoxShape's box at (x, y, z): only the centre depends on the point.
  box_.a = box_.b = D3(Vec3{x, y_, z});
  // The original direction and distance go in again because EachOf prepares them itself. The
  // lambda leaves the distance unused: the lists were already made with it.
  return IntoOf(results, box_, direction_, maxDistance_, q_, false,
                [&](PhysicsWorld& world, D3 d, double, bool triggers, std::vector<PhysicsWorld::SweepResult>& found) {
                  world.ColumnSweep(sweeps_, box_, axisBox_, d, mask_, triggers, found);
                });
}

// Lists the colliders without making hits of them. Like Cast it moves the shared box_, so one
// object cannot serve two threads at once.
int BoxColumnCasts::Probe(float x, float z, std::vector<Collider*>& colliders) {
  if (!moves_) {
    colliders.clear();
    return 0;  // Cast meets nothing either
  }
  box_.a = box_.b = D3(Vec3{x, y_, z});
  // The sweep's own settings were checked once, when the lists were prepared: a grid's probes
  // (thousands in a row, in a world that does not change) skip the checks per point.
  if (const int cell = prepared_ ? world_->CurrentColumnCell(sweeps_, box_.a.x, box_.a.z) : -1; cell >= 0)
    return world_->ColumnProbeAt(sweeps_, cell, box_, axisBox_, unitDirection_, mask_, HitTriggers(*world_, q_),
                                 colliders);
  // Taken when the settings did not qualify at construction or the point has no current cell; the
  // world then works from the box alone.
  return world_->ColumnProbe(sweeps_, box_, axisBox_, unitDirection_, mask_, HitTriggers(*world_, q_), colliders);
}

// The order of the tests matters: without a usable direction the lists were never prepared and
// must not be read. On false the caller has no grid answer and has to ask point by point.
bool BoxColumnCasts::ProbeAll(std::span<const float> xs, std::span<const float> zs) {
  return moves_ && prepared_ &&
         world_->ColumnProbeAll(sweeps_, box_, axisBox_, unitDirection_, mask_, HitTriggers(*world_, q_), xs, zs, grid_);
}

bool Physics::CapsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit,
                          float maxDistance, int layerMask, QTI q) {
  return First(CapsuleShape(point1, point2, radius), direction, maxDistance, layerMask, q, hit, false);
}

std::vector<RaycastHit> Physics::CapsuleCastAll(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                                float maxDistance, int layerMask, QTI q) {
  return All(CapsuleShape(point1, point2, radius), direction, maxDistance, layerMask, q, false);
}

int Physics::CapsuleCastNonAlloc(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                 std::vector<RaycastHit>& results, float maxDistance, int layerMask, QTI q) {
  return Into(results, CapsuleShape(point1, point2, radius), direction, maxDistance, layerMask, q, false);
}

// ---- Overlaps ----

std::vector<Collider*> Physics::OverlapSphere(Vec3 position, float radius, int layerMask, QTI q) {
  return OverlapOf(SphereShape(position, radius), layerMask, q);
}

int Physics::OverlapSphereNonAlloc(Vec3 position, float radius, std::vector<Collider*>& results, int layerMask,
                                   QTI q) {
  return Fill(OverlapSphere(position, radius, layerMask, q), results);
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask, QTI q) {
  return OverlapOf(BoxShape(center, halfExtents, orientation), layerMask, q);
}

int Physics::OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, std::vector<Collider*>& results, Quat orientation,
                                int layerMask, QTI q) {
  return Fill(OverlapBox(center, halfExtents, orientation, layerMask, q), results);
}

std::vector<Collider*> Physics::OverlapCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask, QTI q) {
  return OverlapOf(CapsuleShape(point0, point1, radius), layerMask, q);
}

int Physics::OverlapCapsuleNonAlloc(Vec3 point0, Vec3 point1, float radius, std::vector<Collider*>& results,
                                    int layerMask, QTI q) {
  return Fill(OverlapCapsule(point0, point1, radius, layerMask, q), results);
}

// Asks the world for a yes or no only, so no list of colliders is built here.
bool Physics::CheckSphere(Vec3 position, float radius, int layerMask, QTI q) {
  return World().AnyOverlap(SphereShape(position, radius), layerMask, HitTriggers(q));
}

bool Physics::CheckBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask, QTI q) {
  return World().AnyOverlap(BoxShape(center, halfExtents, orientation), layerMask, HitTriggers(q));
}

bool Physics::CheckCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask, QTI q) {
  return World().AnyOverlap(CapsuleShape(point0, point1, radius), layerMask, HitTriggers(q));
}

// `counts` is a plain function pointer, so it can carry no state of the caller and must judge by
// the collider alone.
bool Physics::CheckCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask, QTI q,
                           bool (*counts)(const Collider*)) {
  return World().AnyOverlap(CapsuleShape(point0, point1, radius), layerMask, HitTriggers(q), counts);
}

bool Physics::CapsuleCastMeets(Vec3 point1, Vec3 point2, float radius, Vec3 direction, float maxDistance,
                               int layerMask, QTI q, bool (*counts)(const Collider*)) {
  D3 d;
  double dist;
  if (!Prepare(direction, maxDistance, d, dist)) return false;
  PhysicsWorld& world = World();
  return world.AnySweepHit(CapsuleShape(point1, point2, radius), d, dist, layerMask, HitTriggers(world, q), counts);
}

namespace {
// Whether the box meets any listed collider's grown bounds: the first test each batched query
// makes of every one it reads.
bool AnyListedNear(const PhysicsWorld::RegionColliders& list, const geom::Aabb& box) {
  // Only a strict gap on some axis parts two boxes: bounds ending at x = 2 and a box starting at x
  // = 2 are near. A NaN fails each comparison, so it also counts as near and the exact test
  // decides.
  for (const geom::Aabb& b : list.bounds)
    if (!(b.hi.x < box.lo.x || box.hi.x < b.lo.x || b.hi.y < box.lo.y || box.hi.y < b.lo.y || b.hi.z < box.lo.z ||
          box.hi.z < b.lo.z))
      return true;
  return false;
}

// A hair beyond what rounding moves the batched queries' own bounds.
constexpr double kNearSlack = 1e-9;
// Squared lengths of a direction near unit length, and a factor at least its inverse length
// (1 / sqrt(0.998) is 1.0010015).
constexpr double kNearUnitLow = 0.998, kNearUnitHigh = 1.002, kNearUnitStretch = 1.0011;

// A box a hair larger than the one a batched capsule query reads, made from its arguments alone:
// colliders clear of it are clear of the query's own, and no shape needs making to know it.
geom::Aabb CapsuleQueryBox(Vec3 point0, Vec3 point1, float radius) {
  // The points may come in either order. For (0, 1, 0), (0, 2, 0) and radius 0.5 the box runs from
  // (-0.5, 0.5, -0.5) to (0.5, 2.5, 0.5), plus the slack on each side.
  const D3 a(point0), b(point1);
  const double r = std::fabs(static_cast<double>(radius)) + kNearSlack;
  return {geom::MinFinite(a, b) - D3{r, r, r}, geom::MaxFinite(a, b) + D3{r, r, r}};
}
}  // namespace

// Defined here so that Physics.h gets by with a forward declaration of PhysicsWorld. The world is
// a reference, so the queries must not outlive it.
struct Physics::CapsuleQueries::Listed {
  PhysicsWorld& world;
  PhysicsWorld::RegionColliders region;
};

Physics::CapsuleQueries::CapsuleQueries(int layerMask, QTI q, bool (*counts)(const Collider*))
    : listed_(std::make_unique<Listed>(Listed{World(), {}})) {
  listed_->region.mask = layerMask;
  // Settled once: a later change of the world's trigger setting does not reach this object.
  listed_->region.hitTriggers = HitTriggers(listed_->world, q);
  listed_->region.counts = counts;
}

// Has to stand after Listed is defined, since unique_ptr needs the complete type to delete it.
Physics::CapsuleQueries::~CapsuleQueries() = default;

void Physics::CapsuleQueries::Gather(Vec3 lo, Vec3 hi) {
  listed_->world.GatherRegion(geom::Aabb{D3(lo), D3(hi)}, listed_->region);
}

bool Physics::CapsuleQueries::Empty() const { return listed_->region.slots.empty(); }

// Must be called before Check or CastMeets, which read the listed slots and bounds, and again once
// a collider changes.
void Physics::CapsuleQueries::Focus(Vec3 lo, Vec3 hi) {
  listed_->world.ListRegion(geom::Aabb{D3(lo), D3(hi)}, listed_->region);
}

// On open floor a region lists nothing: its queries answer no before any shape is made.
bool Physics::CapsuleQueries::Check(Vec3 point0, Vec3 point1, float radius) {
  if (listed_->region.slots.empty()) return false;
  // The query's box holds the capsule's own bounds: the listed colliders are read against it.
  const geom::Aabb box = CapsuleQueryBox(point0, point1, radius);
  if (!AnyListedNear(listed_->region, box)) return false;
  return listed_->world.AnyOverlapIn(listed_->region, CapsuleShape(point0, point1, radius), box);
}

// Goes from cheap to costly: an empty list, then the box around the whole way, and only then the
// unit direction, the shape and the exact sweep.
bool Physics::CapsuleQueries::CastMeets(Vec3 point1, Vec3 point2, float radius, Vec3 direction, float maxDistance) {
  if (listed_->region.slots.empty()) return false;
  // The way's box: the capsule's stretched by the move (for a zero or odd direction the query
  // itself decides). It holds the query's own, which need not be made again.
  geom::Aabb box = CapsuleQueryBox(point1, point2, radius);
  bool boxed = false;
  {
    const D3 dir(direction);
    // std::max gives back its first argument when the comparison with NaN fails, so a NaN distance
    // counts as 0 for the box; Prepare below still refuses it.
    const double length2 = geom::Len2(dir), distance = std::max(0.0, static_cast<double>(maxDistance));
    // A direction of about unit length (the callers' own, normalised in single precision) is
    // stretched by a bound of its inverse length rather than by the root and quotient on the
    // query's path: the box only grows, and a larger box sends more queries to the exact test,
    // which answers as before.
    const double scale = length2 >= kNearUnitLow && length2 <= kNearUnitHigh ? distance * kNearUnitStretch
                                                                              : distance / std::sqrt(length2);
    // For direction (0, 0, 1) and distance 10 the end is z = 11.011, a little too far on purpose.
    // For (0, 0, 2) the squared length 4 is outside the range, so the scale is 10 / 2 = 5 and the
    // end is exactly z = 10.
    const D3 end = dir * scale;
    // The slack grows with the move because rounding does: 1e-9 for no move along an axis, about
    // 1e-6 for a move of 1000.
    const D3 slack{kNearSlack * (1 + std::fabs(end.x)), kNearSlack * (1 + std::fabs(end.y)),
                   kNearSlack * (1 + std::fabs(end.z))};
    box.lo = geom::MinFinite(box.lo, box.lo + end) - slack;  // used only when the way is finite
    box.hi = geom::MaxFinite(box.hi, box.hi + end) + slack;
    // An infinite distance or a zero direction gives an infinite or NaN end. The box is then not
    // used, and the query goes on without this early no.
    if (std::isfinite(end.x) && std::isfinite(end.y) && std::isfinite(end.z)) {
      if (!AnyListedNear(listed_->region, box)) return false;
      boxed = true;
    }
  }
  D3 d;
  double dist;
  if (!Prepare(direction, maxDistance, d, dist)) return false;
  const Shape shape = CapsuleShape(point1, point2, radius);
  // Without a finite way there is no box to hand over, so the form without one is called.
  return boxed ? listed_->world.AnySweepHitIn(listed_->region, shape, d, dist, box)
               : listed_->world.AnySweepHitIn(listed_->region, shape, d, dist);
}

// ---- Collider geometry ----

Vec3 Physics::ClosestPoint(Vec3 point, const Collider& collider, Vec3 position, Quat rotation) {
  Shape s;
  // A collider that gives no shape returns the point itself, the same answer as for a point
  // inside, so a caller cannot tell the two apart.
  if (!collider.ShapeAtPose(position, rotation, s)) return point;
  return geom::ClosestPoint(s, D3(point)).ToVec3();
}

// Both shapes are made at the poses given, so a move can be tried before any transform is changed.
// `direction` and `distance` are written only when the answer is true.
bool Physics::ComputePenetration(const Collider& colliderA, Vec3 positionA, Quat rotationA,
                                 const Collider& colliderB, Vec3 positionB, Quat rotationB, Vec3& direction,
                                 float& distance) {
  Shape a, b;
  if (!colliderA.ShapeAtPose(positionA, rotationA, a) || !colliderB.ShapeAtPose(positionB, rotationB, b))
    return false;
  D3 dir;
  double depth;
  if (!geom::Penetration(a, b, dir, depth)) return false;
  direction = dir.ToVec3();
  distance = static_cast<float>(depth);
  return true;
}

// ---- Contact filters ----

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  // The ignored pairs are kept by the world, so they hold for the current runtime's world and not
  // for another.
  World().IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) { return World().GetIgnoreCollision(a, b); }
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  World().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return World().GetIgnoreLayerCollision(layer1, layer2); }

}  // namespace engine

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_set>

#include "engine/core/ComponentCast.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

std::uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

enum DeliveryKind { kExit = 0, kEnter = 1, kStay = 2 };

// Contacts a body meets in one step at most (the rest of its motion is dropped).
constexpr int kMaxContactsPerStep = 4;
// A pair touching in the last step stays in contact while their gap is within this.
constexpr double kRestingGap = 1e-3;

const PhysicMaterial* MaterialOf(const Collider& c) {
  if (c.sharedMaterial()) return c.sharedMaterial().get();
  Rigidbody* body = c.attachedRigidbody();
  return body ? body->sharedMaterial().get() : nullptr;
}

// Smallest float steps a body stopped at a contact may still move on to touch it.
constexpr int kMaxRoundingSteps = 4;

float StepToward(float value, double direction) {
  if (direction > 0) return std::nextafter(value, Mathf::Infinity);
  if (direction < 0) return std::nextafter(value, -Mathf::Infinity);
  return value;
}

// The contact pose rounded to single precision can stop a hair short of the surface met; then
// the queries, for which touching counts, never find what stopped the body. It moves on along its
// motion by the smallest float steps until it touches, never deeper than the touch tolerance.
void TouchAfterRounding(Transform& t, const Collider& self, const Collider& met, geom::D3 direction) {
  geom::Shape shape, other;
  if (!met.WorldShape(other)) return;
  for (int i = 0; i < kMaxRoundingSteps; ++i) {
    if (!self.WorldShape(shape) || geom::Gap(shape, other) <= 0) return;
    const Vec3 was = t.position();
    t.SetPosition({StepToward(was.x, direction.x), StepToward(was.y, direction.y), StepToward(was.z, direction.z)});
    if (self.WorldShape(shape) && geom::Gap(shape, other) < -geom::kTouchTolerance) {
      t.SetPosition(was);
      return;
    }
  }
}

Collider* ColliderOf(Component* component) {
  return ComponentCast<Collider>(component);
}

Vec3 VelocityOf(const Collider& c) {
  Rigidbody* body = c.attachedRigidbody();
  return body ? body->velocity() : Vec3{};
}

// Contact lists (trigger pairs, collision touches) are kept sorted by their pair of collider ids.
template <class C>
bool PairLess(const C& x, const C& y) {
  return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
}

// Sorts the pairs found; of a pair found more than once the first stays.
template <class C>
void SortPairs(std::vector<C>& pairs) {
  std::stable_sort(pairs.begin(), pairs.end(), PairLess<C>);
  pairs.erase(std::unique(pairs.begin(), pairs.end(),
                          [](const C& x, const C& y) { return x.idA == y.idA && x.idB == y.idB; }),
              pairs.end());
}

// The pairs that ended (in `old`), began and went on (in `now`), both sorted.
template <class C>
void DiffPairs(const std::vector<C>& old, const std::vector<C>& now, std::vector<const C*>& exits,
               std::vector<const C*>& enters, std::vector<const C*>& stays) {
  std::size_t i = 0, j = 0;
  while (i < old.size() || j < now.size()) {
    if (j == now.size() || (i < old.size() && PairLess(old[i], now[j]))) {
      exits.push_back(&old[i++]);
    } else if (i == old.size() || PairLess(now[j], old[i])) {
      enters.push_back(&now[j++]);
    } else {
      stays.push_back(&now[j]);
      ++i;
      ++j;
    }
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime) {
  static std::atomic<std::uint64_t> worlds{0};
  serial_ = ++worlds;
  for (auto& row : layerMatrix_) row = 0xffffffffu;
  hookId_ = runtime_.AddPhaseHook(FramePhase::Physics, [this] { OnPhysicsPhase(); });
  runtime_.TrackTransformChanges(true);
  runtime_.ClaimFixedSteps(true);
}

PhysicsWorld::~PhysicsWorld() {
  runtime_.RemovePhaseHook(hookId_);
  runtime_.TrackTransformChanges(false);
  runtime_.ClaimFixedSteps(false);
  for (auto& e : entries_)
    if (e.collider) e.collider->slot_.index = -1;
}

// ---- Registration ----

void PhysicsWorld::Register(Collider& c) {
  if (c.IsRegistered()) return;
  int slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<int>(entries_.size());
    entries_.emplace_back();
    generations_.push_back(0);
  }
  ++generations_[static_cast<std::size_t>(slot)];
  Entry& e = entries_[slot];
  e = {};
  e.collider = &c;
  e.id = c.GetInstanceID();
  c.slot_.index = slot;
  // Placed in the broad phase by the next query: a tile is moved right after its colliders
  // register, and each would otherwise be inserted twice.
  MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider& c) {
  int slot = c.slot_.index;
  if (slot < 0 || slot >= static_cast<int>(entries_.size()) || entries_[slot].collider != &c) return;
  if (entries_[slot].proxy >= 0) tree_.Remove(entries_[slot].proxy);
  cells_.Remove(slot);
  ++revision_;
  if (entries_[slot].layer >= 0) ++layerRevisions_[entries_[slot].layer];
  SetTriggerSlot(slot, false);
  entries_[slot] = {};
  freeSlots_.push_back(slot);
  c.slot_.index = -1;
}

void PhysicsWorld::MarkDirty(Collider& c) {
  int slot = c.slot_.index;
  if (slot < 0) return;
  Entry& e = entries_[slot];
  if (e.dirty) return;
  e.dirty = true;
  dirtySlots_.push_back(slot);
}

void PhysicsWorld::Forget(const Collider& c) {
  int id = c.GetInstanceID();
  std::erase_if(ignoredPairs_, [id](const std::pair<int, int>& p) { return p.first == id || p.second == id; });
}

void PhysicsWorld::Register(Rigidbody& b) {
  for (auto& r : bodies_)
    if (r.Get() == &b) return;
  bodies_.emplace_back(b);
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  std::erase_if(bodies_, [&b](const Ref<Rigidbody>& r) { return r.Raw() == &b || r == nullptr; });
}

void PhysicsWorld::Refresh(int slot, std::vector<std::pair<geom::Aabb, int>>* newLeaves) {
  Entry& e = entries_[slot];
  e.dirty = false;
  ++revision_;
  // Both the layer it was listed under and the one it has now.
  if (e.layer >= 0) ++layerRevisions_[e.layer];
  e.layer = e.collider->sceneObject().layer();
  ++layerRevisions_[e.layer];
  e.hasShape = e.collider->WorldShape(e.shape);
  e.shapeVersion = ++shapeVersions_;
  e.trigger = e.collider->isTrigger();
  SetTriggerSlot(slot, e.hasShape && e.trigger);
  if (e.hasShape) {
    e.axisBox = geom::AxisBoxOf(e.shape);
    geom::Aabb box = e.shape.Bounds();
    if (e.proxy >= 0) tree_.Update(e.proxy, box);
    else if (newLeaves) newLeaves->emplace_back(box, slot);
    else e.proxy = tree_.Insert(box, slot);
    const geom::D3 m{geom::AabbTree::kMargin, geom::AabbTree::kMargin, geom::AabbTree::kMargin};
    e.bounds = {box.lo - m, box.hi + m};
    // A new leaf left to the caller goes into the cells with the others, in the same order.
    if (e.proxy >= 0 || !newLeaves) cells_.Set(slot, e.bounds);
  } else if (e.proxy >= 0) {
    tree_.Remove(e.proxy);
    e.proxy = -1;
    cells_.Remove(slot);
  }
}

void PhysicsWorld::SyncTransforms() {
  // Every query syncs first; most find nothing to do (the grid build makes thousands in a row).
  if (dirtySlots_.empty() && !runtime_.HasChangedTransforms()) return;
  auto changed = runtime_.TakeChangedTransforms();
  // A transform below another listed one is covered by that one's walk (a copied tile lists
  // every transform of its tree).
  if (!changedScratch_.empty()) changedScratch_.clear();  // (clearing costs its bucket count)
  if (changed.size() > 1)
    for (auto& ref : changed)
      if (Transform* t = ref.Get()) changedScratch_.insert(t);
  auto covered = [this](const Transform* t) {
    for (const Transform* p = t->parent(); p; p = p->parent())
      if (changedScratch_.contains(p)) return true;
    return false;
  };
  for (auto& ref : changed) {
    Transform* t = ref.Get();
    if (!t || (!changedScratch_.empty() && covered(t))) continue;
    // Children move with their parent: every collider below a moved transform is refreshed.
    t->sceneObject().Walk(false, [this](const SceneObject& o) {
      for (auto& comp : o.components())
        if (Collider* c = ColliderOf(comp.get()); c && c->IsRegistered()) MarkDirty(*c);
      return true;
    });
  }
  // A level's first query finds every collider new: the tree is then built over them at once.
  const bool together = tree_.Count() == 0 && dirtySlots_.size() > 1;
  newLeaves_.clear();
  for (int slot : dirtySlots_)
    if (entries_[slot].collider && entries_[slot].dirty) Refresh(slot, together ? &newLeaves_ : nullptr);
  dirtySlots_.clear();
  if (newLeaves_.empty()) return;
  newCells_.clear();
  for (const auto& leaf : newLeaves_) newCells_.emplace_back(leaf.second, entries_[leaf.second].bounds);
  cells_.SetMany(newCells_);
  const std::vector<int> proxies = tree_.InsertMany(newLeaves_);
  for (std::size_t i = 0; i < proxies.size(); ++i) entries_[newLeaves_[i].second].proxy = proxies[i];
  newLeaves_.clear();
}

void PhysicsWorld::SetTriggerSlot(int slot, bool trigger) {
  auto at = std::lower_bound(triggerSlots_.begin(), triggerSlots_.end(), slot);
  const bool listed = at != triggerSlots_.end() && *at == slot;
  if (trigger && !listed) triggerSlots_.insert(at, slot);
  else if (!trigger && listed) triggerSlots_.erase(at);
}

std::uint64_t PhysicsWorld::MaskRevision(int mask) const {
  std::uint64_t sum = 0;
  for (auto bits = static_cast<std::uint32_t>(mask); bits != 0; bits &= bits - 1)
    sum += layerRevisions_[std::countr_zero(bits)];
  return sum;
}

// ---- Contact filters ----

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return;
  if (ignore) {
    layerMatrix_[layer1] &= ~Bit(layer2);
    layerMatrix_[layer2] &= ~Bit(layer1);
  } else {
    layerMatrix_[layer1] |= Bit(layer2);
    layerMatrix_[layer2] |= Bit(layer1);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
  return (layerMatrix_[layer1] & Bit(layer2)) == 0;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  auto key = Key(a.GetInstanceID(), b.GetInstanceID());
  if (ignore) ignoredPairs_.insert(key);
  else ignoredPairs_.erase(key);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return ignoredPairs_.count(Key(a.GetInstanceID(), b.GetInstanceID())) > 0;
}

bool PhysicsWorld::CanContact(const Collider& a, const Collider& b) const {
  if (&a == &b || &a.sceneObject() == &b.sceneObject()) return false;
  return CanContact(a, a.attachedRigidbody(), b, b.attachedRigidbody());
}

bool PhysicsWorld::CanContact(const Collider& a, const Rigidbody* ra, const Collider& b, const Rigidbody* rb) const {
  if (&a == &b || &a.sceneObject() == &b.sceneObject()) return false;
  if (ra && ra == rb) return false;  // parts of one body
  if ((ra && !ra->detectCollisions()) || (rb && !rb->detectCollisions())) return false;
  int la = a.sceneObject().layer(), lb = b.sceneObject().layer();
  std::uint32_t includeA = static_cast<std::uint32_t>(a.includeLayers() | (ra ? ra->includeLayers() : 0));
  std::uint32_t includeB = static_cast<std::uint32_t>(b.includeLayers() | (rb ? rb->includeLayers() : 0));
  std::uint32_t excludeA = static_cast<std::uint32_t>(a.excludeLayers() | (ra ? ra->excludeLayers() : 0));
  std::uint32_t excludeB = static_cast<std::uint32_t>(b.excludeLayers() | (rb ? rb->excludeLayers() : 0));
  if ((excludeA & Bit(lb)) || (excludeB & Bit(la))) return false;
  bool matrix = !GetIgnoreLayerCollision(la, lb);
  if (!matrix && !(includeA & Bit(lb)) && !(includeB & Bit(la))) return false;
  return !GetIgnoreCollision(a, b);
}

// ---- Queries ----

bool PhysicsWorld::Accepts(const Entry& e, int mask, bool hitTriggers) const {
  if (!e.collider || !e.hasShape) return false;
  if ((static_cast<std::uint32_t>(mask) & Bit(e.collider->sceneObject().layer())) == 0) return false;
  return hitTriggers || !e.collider->isTrigger();
}

template <class F>
void PhysicsWorld::SweepCandidates(geom::D3 centre, geom::D3 half, geom::D3 d, double maxT, F&& visit) {
  if (broadPhase == BroadPhase::Off) {
    for (int slot = 0; slot < static_cast<int>(entries_.size()); ++slot)
      if (entries_[slot].hasShape) visit(slot, maxT);
    return;
  }
  if (broadPhase == BroadPhase::Cells) {
    // The box swept from its start to maxT (an axis without motion keeps its extent even
    // when maxT is infinite).
    geom::Aabb swept{centre - half, centre + half};
    auto reach = [maxT](double& lo, double& hi, double dk) {
      if (dk < 0) lo += dk * maxT;
      if (dk > 0) hi += dk * maxT;
    };
    reach(swept.lo.x, swept.hi.x, d.x);
    reach(swept.lo.y, swept.hi.y, d.y);
    reach(swept.lo.z, swept.hi.z, d.z);
    const geom::D3 inv{1.0 / d.x, 1.0 / d.y, 1.0 / d.z};
    // The tree's own test on its stored boxes, here on the collider's box grown by the same margin.
    if (cells_.Query(swept, kMaxQueryCells, [&](int slot) {
          if (geom::AabbTree::SegmentTouches(entries_[slot].bounds, half, centre, d, inv, maxT)) visit(slot, maxT);
        }))
      return;
  }
  tree_.RayQuery(centre, d, maxT, half, visit);
}

template <class F>
void PhysicsWorld::OverlapCandidates(const geom::Aabb& box, F&& visit) {
  if (broadPhase == BroadPhase::Off) {
    for (int slot = 0; slot < static_cast<int>(entries_.size()); ++slot)
      if (entries_[slot].hasShape) visit(slot);
    return;
  }
  if (broadPhase == BroadPhase::Cells && cells_.Query(box, kMaxQueryCells, [&](int slot) {
        if (entries_[slot].bounds.Overlaps(box)) visit(slot);
      }))
    return;
  tree_.Query(box, visit);
}

void PhysicsWorld::Overlap(const geom::Shape& shape, int mask, bool hitTriggers, std::vector<Collider*>& out) {
  SyncTransforms();
  out.clear();
  scratch_.clear();
  OverlapCandidates(shape.Bounds(), [&](int slot) {
    const Entry& e = entries_[slot];
    if (Accepts(e, mask, hitTriggers) && geom::Overlaps(shape, e.shape)) scratch_.push_back(slot);
  });
  std::sort(scratch_.begin(), scratch_.end(), [this](int a, int b) { return entries_[a].id < entries_[b].id; });
  for (int slot : scratch_) out.push_back(entries_[slot].collider);
}

bool PhysicsWorld::AnyOverlap(const geom::Shape& shape, int mask, bool hitTriggers) {
  SyncTransforms();
  bool found = false;
  OverlapCandidates(shape.Bounds(), [&](int slot) {
    if (found) return;
    const Entry& e = entries_[slot];
    if (Accepts(e, mask, hitTriggers) && geom::Overlaps(shape, e.shape)) found = true;
  });
  return found;
}

bool PhysicsWorld::AnyOverlap(const geom::Shape& shape, int mask, bool hitTriggers, ColliderFilter counts) {
  SyncTransforms();
  bool found = false;
  OverlapCandidates(shape.Bounds(), [&](int slot) {
    if (found) return;
    const Entry& e = entries_[slot];
    if (Accepts(e, mask, hitTriggers) && geom::Overlaps(shape, e.shape) && counts(e.collider)) found = true;
  });
  return found;
}

bool PhysicsWorld::AnySweepHit(const geom::Shape& shape, geom::D3 direction, double maxDistance, int mask,
                               bool hitTriggers, ColliderFilter counts) {
  SyncTransforms();
  const geom::Aabb box = shape.Bounds();
  const geom::AxisBox axisBox = geom::AxisBoxOf(shape);
  bool found = false;
  SweepCandidates(box.Center(), box.Half(), direction, maxDistance, [&](int slot, double&) {
    if (found) return;
    const Entry& e = entries_[slot];
    if (Accepts(e, mask, hitTriggers) && geom::SweepMeets(shape, axisBox, direction, maxDistance, e.shape, e.axisBox) &&
        counts(e.collider))
      found = true;
  });
  return found;
}

namespace {
// Far beyond the exact tests' tolerances (a tenth of a millimetre at most): a shape this far out
// of a query's bounds is never met by it.
constexpr double kRegionMargin = 0.01;

geom::Aabb GrownBounds(const geom::Shape& shape, double by) {
  geom::Aabb box = shape.Bounds();
  // A box's bounds leave out its rounding; a capsule's and a sphere's hold their radius already.
  const double grow = by + (shape.kind == geom::CoreKind::Box ? shape.radius : 0.0);
  box.lo = box.lo - geom::D3{grow, grow, grow};
  box.hi = box.hi + geom::D3{grow, grow, grow};
  return box;
}

bool Apart(const geom::Aabb& a, const geom::Aabb& b) {
  return a.hi.x < b.lo.x || b.hi.x < a.lo.x || a.hi.y < b.lo.y || b.hi.y < a.lo.y || a.hi.z < b.lo.z ||
         b.hi.z < a.lo.z;
}

using Footprint = PhysicsWorld::RegionColliders::Footprint;

// A box with one axis upright is a rectangle seen from above, over the heights it spans.
Footprint FootprintOf(const geom::Shape& shape) {
  Footprint f;
  if (shape.kind != geom::CoreKind::Box) return f;
  int up = -1;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(shape.axis[i].y) > 0.999999) up = i;
  if (up < 0) return f;
  const int first = up == 0 ? 1 : 0, second = up == 2 ? 1 : 2;
  const geom::D3& axis = shape.axis[first];
  const double length = std::sqrt(axis.x * axis.x + axis.z * axis.z);
  // How far the box's tilt moves it off the rectangle and the heights below: a box turned about
  // the upright alone moves by rounding, a tilted one is left to the exact tests.
  const geom::D3& upAxis = shape.axis[up];
  const double tilt = shape.half[up] * std::sqrt(upAxis.x * upAxis.x + upAxis.z * upAxis.z) +
                      shape.half[first] * std::fabs(axis.y) + shape.half[second] * std::fabs(shape.axis[second].y);
  if (tilt > 1e-4) return f;
  f.upright = true;
  f.sharp = shape.radius == 0;
  f.cx = shape.a.x;
  f.cz = shape.a.z;
  f.ux = axis.x / length;
  f.uz = axis.z / length;
  f.hu = shape.half[first] + shape.radius;
  f.hv = shape.half[second] + shape.radius;
  f.y0 = shape.a.y - shape.half[up];
  f.y1 = shape.a.y + shape.half[up];
  return f;
}

// Whether the segment from (u, v) by (du, dv), in the rectangle's frame, meets the rectangle of
// half sizes hu and hv.
bool SegmentMeetsRectangle(double u, double v, double du, double dv, double hu, double hv) {
  double t0 = 0, t1 = 1;
  auto clip = [&](double p, double d, double h) {
    if (d == 0) return p >= -h && p <= h;
    double a = (-h - p) / d, b = (h - p) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
  };
  return clip(u, du, hu) && clip(v, dv, hv);
}

// The squared distance from (u, v) to the rectangle of half sizes hu and hv about the origin.
double ToRectangleSquared(double u, double v, double hu, double hv) {
  const double du = std::max(0.0, std::fabs(u) - hu), dv = std::max(0.0, std::fabs(v) - hv);
  return du * du + dv * dv;
}

// The squared distance from (pu, pv) to the segment from (u, v) by (du, dv).
double ToSegmentSquared(double pu, double pv, double u, double v, double du, double dv) {
  const double length2 = du * du + dv * dv;
  const double t = length2 > 0 ? std::clamp(((pu - u) * du + (pv - v) * dv) / length2, 0.0, 1.0) : 0.0;
  const double eu = u + t * du - pu, ev = v + t * dv - pv;
  return eu * eu + ev * ev;
}

double ToSegment(double pu, double pv, double u, double v, double du, double dv) {
  return std::sqrt(ToSegmentSquared(pu, pv, u, v, du, dv));
}

// Whether an upright capsule moved level by (mx, mz) surely meets the upright, unrounded box: at
// a height the box holds by the margin and the capsule's full radius reaches, its way passes
// within the radius less the margin of the box's rectangle (inside one of the rectangle's two
// widenings by it along its axes, or that near one of its corners: together every point that
// near). The shapes then overlap by the margin somewhere on the way, far past the exact tests'
// tolerances, and the exact test, which costs far more, can only say yes. False says nothing:
// the exact test decides.
bool SurelyMeets(const geom::Shape& capsule, double mx, double mz, const Footprint& box) {
  if (!box.upright || !box.sharp || capsule.kind != geom::CoreKind::Segment || capsule.a.x != capsule.b.x ||
      capsule.a.z != capsule.b.z)
    return false;
  const double low = std::max(std::min(capsule.a.y, capsule.b.y), box.y0 + kRegionMargin);
  const double high = std::min(std::max(capsule.a.y, capsule.b.y), box.y1 - kRegionMargin);
  const double reach = capsule.radius - kRegionMargin;
  if (low > high || reach <= 0) return false;
  const double px = capsule.a.x - box.cx, pz = capsule.a.z - box.cz;
  const double u = px * box.ux + pz * box.uz, v = -px * box.uz + pz * box.ux;
  const double du = mx * box.ux + mz * box.uz, dv = -mx * box.uz + mz * box.ux;
  if (SegmentMeetsRectangle(u, v, du, dv, box.hu + reach, box.hv) ||
      SegmentMeetsRectangle(u, v, du, dv, box.hu, box.hv + reach))
    return true;
  for (const double cu : {-box.hu, box.hu})
    for (const double cv : {-box.hv, box.hv})
      if (ToSegment(cu, cv, u, v, du, dv) <= reach) return true;
  return false;
}

// Whether an upright capsule moved level by (mx, mz) surely misses the upright box: seen from
// above, every point of the capsule on its way lies within its radius of the way its axis takes,
// and the box within its rectangle (rounding included); when those two lie further apart than
// the radius and the margin, the shapes never come near, far past the exact tests' tolerances,
// and the exact test can only say no. False says nothing: the exact test decides.
bool SurelyMisses(const geom::Shape& capsule, double mx, double mz, const Footprint& box) {
  if (!box.upright || capsule.kind != geom::CoreKind::Segment || capsule.a.x != capsule.b.x ||
      capsule.a.z != capsule.b.z)
    return false;
  const double px = capsule.a.x - box.cx, pz = capsule.a.z - box.cz;
  const double u = px * box.ux + pz * box.uz, v = -px * box.uz + pz * box.ux;
  const double du = mx * box.ux + mz * box.uz, dv = -mx * box.uz + mz * box.ux;
  if (SegmentMeetsRectangle(u, v, du, dv, box.hu, box.hv)) return false;
  // Squares compared, without the roots: rounding moves the verdict only for a gap within a hair
  // of the radius and the margin, where the exact test says no as well.
  double gap2 =
      std::min(ToRectangleSquared(u, v, box.hu, box.hv), ToRectangleSquared(u + du, v + dv, box.hu, box.hv));
  // ToSegmentSquared for each corner, with the way's inverse squared length taken once.
  const double length2 = du * du + dv * dv, inverse = length2 > 0 ? 1 / length2 : 0.0;
  for (const double cu : {-box.hu, box.hu})
    for (const double cv : {-box.hv, box.hv}) {
      const double t = length2 > 0 ? std::clamp(((cu - u) * du + (cv - v) * dv) * inverse, 0.0, 1.0) : 0.0;
      const double eu = u + t * du - cu, ev = v + t * dv - cv;
      gap2 = std::min(gap2, eu * eu + ev * ev);
    }
  const double clear = capsule.radius + kRegionMargin;
  if (!(clear > 0)) return std::sqrt(gap2) > clear;
  return gap2 > clear * clear;
}
}  // namespace

namespace {
constexpr double kGatherSquare = geom::CellGrid::kCellSize;

[[gnu::always_inline]] inline int GatherSquare(double v, double origin, int count) {
  const double q = (v - origin) / kGatherSquare;
  // The floor by truncation where the square's number fits an int (four a cell's listing reads),
  // the library's otherwise.
  if (q > -1e9 && q < 1e9) {
    const int t = static_cast<int>(q);
    return std::clamp(static_cast<double>(t) > q ? t - 1 : t, 0, count - 1);
  }
  return std::clamp(static_cast<int>(std::floor(q)), 0, count - 1);
}

// Whether the broad phase's cells answer `region` (geom::CellGrid::Answers), without its
// divisions for a small region near the origin, as a grid cell's listing is: at most two cells
// across each way spans at most four by four of them, rounding included, and near coordinates
// give cell numbers far inside the cells' range.
bool CellsAnswer(const geom::Aabb& region) {
  constexpr double kSmall = 2 * geom::CellGrid::kCellSize, kNear = 1e9;
  static_assert(PhysicsWorld::kMaxQueryCells >= 25);
  const double width = region.hi.x - region.lo.x, depth = region.hi.z - region.lo.z;
  if (width >= 0 && depth >= 0 && width <= kSmall && depth <= kSmall && std::fabs(region.lo.x) <= kNear &&
      std::fabs(region.hi.x) <= kNear && std::fabs(region.lo.z) <= kNear && std::fabs(region.hi.z) <= kNear)
    return true;
  return geom::CellGrid::Answers(region, PhysicsWorld::kMaxQueryCells);
}
}  // namespace

void PhysicsWorld::PrepareRegionList(RegionColliders& list) {
  SyncTransforms();
  if (list.counted.size() < entries_.size()) {
    list.counted.resize(entries_.size(), 0);
    list.countedGeneration.resize(entries_.size(), 0);
  }
  if (list.measuredRevision != revision_) {
    list.measured.assign(entries_.size(), {});
    list.measuredRevision = revision_;
  } else if (list.measured.size() < entries_.size()) {
    list.measured.resize(entries_.size());
  }
}

void PhysicsWorld::GatherRegion(const geom::Aabb& area, RegionColliders& list) {
  PrepareRegionList(list);
  RegionColliders::Gathered& g = list.gathered;
  g = {};
  const double width = area.hi.x - area.lo.x, depth = area.hi.z - area.lo.z;
  // Only a finite area of a sensible number of squares (a level's grid has a few thousand).
  if (!(width >= 0 && depth >= 0 && width < 1e5 && depth < 1e5)) return;
  g.area = area;
  g.x0 = area.lo.x;
  g.z0 = area.lo.z;
  g.columns = static_cast<int>(width / kGatherSquare) + 1;
  g.rows = static_cast<int>(depth / kGatherSquare) + 1;
  if (static_cast<std::int64_t>(g.columns) * g.rows > 4'000'000) return;
  // The colliders whose broad phase box and grown shape both meet the area: every one a listing
  // inside it may keep.
  for (int slot = 0; slot < static_cast<int>(entries_.size()); ++slot) {
    const Entry& e = entries_[static_cast<std::size_t>(slot)];
    if (!e.collider || !e.hasShape || !e.bounds.Overlaps(area)) continue;
    auto& m = list.measured[static_cast<std::size_t>(slot)];
    if (!m.known) m = {true, GrownBounds(e.shape, kRegionMargin), FootprintOf(e.shape)};
    if (Apart(m.bounds, area)) continue;
    g.slots.push_back(slot);
    g.boxes.push_back(e.bounds);
  }
  // Filed by square: counted, then placed.
  const std::size_t squares = static_cast<std::size_t>(g.columns) * static_cast<std::size_t>(g.rows);
  g.first.assign(squares + 1, 0);
  auto eachSquare = [&](const geom::Aabb& box, auto&& f) {
    const int c0 = GatherSquare(box.lo.x, g.x0, g.columns), c1 = GatherSquare(box.hi.x, g.x0, g.columns);
    const int r0 = GatherSquare(box.lo.z, g.z0, g.rows), r1 = GatherSquare(box.hi.z, g.z0, g.rows);
    for (int c = c0; c <= c1; ++c)
      for (int r = r0; r <= r1; ++r)
        f(static_cast<std::size_t>(c) * static_cast<std::size_t>(g.rows) + static_cast<std::size_t>(r));
  };
  for (const geom::Aabb& box : g.boxes) eachSquare(box, [&](std::size_t square) { ++g.first[square + 1]; });
  for (std::size_t i = 0; i < squares; ++i) g.first[i + 1] += g.first[i];
  g.entries.resize(g.first[squares]);
  std::vector<std::uint32_t> next(g.first.begin(), g.first.end() - 1);
  for (std::size_t i = 0; i < g.boxes.size(); ++i)
    eachSquare(g.boxes[i], [&](std::size_t square) { g.entries[next[square]++] = static_cast<std::uint32_t>(i); });
  g.seen.assign(g.slots.size(), 0);
  g.revision = revision_;
}

void PhysicsWorld::ListRegion(const geom::Aabb& region, RegionColliders& list) {
  PrepareRegionList(list);
  list.slots.clear();
  list.bounds.clear();
  list.footprints.clear();
  auto keep = [&](int slot) {
    const Entry& e = entries_[slot];
    if (!Accepts(e, list.mask, list.hitTriggers)) return;
    std::int8_t& counted = list.counted[static_cast<std::size_t>(slot)];
    std::uint32_t& generation = list.countedGeneration[static_cast<std::size_t>(slot)];
    if (generation != generations_[static_cast<std::size_t>(slot)]) {  // another collider since the verdict
      generation = generations_[static_cast<std::size_t>(slot)];
      counted = 0;
    }
    if (counted < 0) return;  // refused by the filter already
    auto& m = list.measured[static_cast<std::size_t>(slot)];
    if (!m.known) m = {true, GrownBounds(e.shape, kRegionMargin), FootprintOf(e.shape)};
    if (Apart(m.bounds, region)) return;
    list.slots.push_back(slot);
    list.bounds.push_back(m.bounds);
    list.footprints.push_back(m.footprint);
  };
  RegionColliders::Gathered& g = list.gathered;
  // The gathered squares stand in for the cells of the broad phase: the same colliders (those
  // whose broad phase box meets the region) where the cells would answer the region.
  if (g.revision != revision_ || broadPhase != BroadPhase::Cells || !CellsAnswer(region) ||
      !g.area.Contains(region)) {
    OverlapCandidates(region, keep);
    return;
  }
  if (++g.stamp == 0) {
    std::fill(g.seen.begin(), g.seen.end(), 0);
    g.stamp = 1;
  }
  const int c0 = GatherSquare(region.lo.x, g.x0, g.columns), c1 = GatherSquare(region.hi.x, g.x0, g.columns);
  const int r0 = GatherSquare(region.lo.z, g.z0, g.rows), r1 = GatherSquare(region.hi.z, g.z0, g.rows);
  for (int c = c0; c <= c1; ++c)
    for (int r = r0; r <= r1; ++r) {
      const std::size_t square =
          static_cast<std::size_t>(c) * static_cast<std::size_t>(g.rows) + static_cast<std::size_t>(r);
      for (std::uint32_t k = g.first[square]; k < g.first[square + 1]; ++k) {
        const std::uint32_t i = g.entries[k];
        if (g.seen[i] == g.stamp) continue;
        g.seen[i] = g.stamp;
        if (g.boxes[i].Overlaps(region)) keep(g.slots[i]);
      }
    }
}

bool PhysicsWorld::AnyOverlapIn(RegionColliders& list, const geom::Shape& shape) const {
  return AnyOverlapIn(list, shape, GrownBounds(shape, 0.0));
}

bool PhysicsWorld::AnyOverlapIn(RegionColliders& list, const geom::Shape& shape, const geom::Aabb& box) const {
  for (std::size_t i = 0; i < list.slots.size(); ++i) {
    if (Apart(list.bounds[i], box)) continue;
    const int slot = list.slots[i];
    if (list.counted[static_cast<std::size_t>(slot)] < 0) continue;  // met or not, it never counts
    const Entry& e = entries_[static_cast<std::size_t>(slot)];
    if (SurelyMisses(shape, 0, 0, list.footprints[i]) ||
        (!SurelyMeets(shape, 0, 0, list.footprints[i]) && !geom::Overlaps(shape, e.shape)))
      continue;
    std::int8_t& counted = list.counted[static_cast<std::size_t>(slot)];
    if (counted == 0) counted = list.counts(e.collider) ? 1 : -1;
    if (counted > 0) return true;
  }
  return false;
}

bool PhysicsWorld::AnySweepHitIn(RegionColliders& list, const geom::Shape& shape, geom::D3 direction,
                                 double maxDistance) const {
  // The bounds of the shape along its whole way.
  geom::Aabb box = GrownBounds(shape, 0.0);
  const geom::D3 end = direction * std::max(0.0, maxDistance);
  box.lo = geom::MinFinite(box.lo, box.lo + end);  // a prepared way: a unit direction, a finite length
  box.hi = geom::MaxFinite(box.hi, box.hi + end);
  return AnySweepHitIn(list, shape, direction, maxDistance, box);
}

bool PhysicsWorld::AnySweepHitIn(RegionColliders& list, const geom::Shape& shape, geom::D3 direction,
                                 double maxDistance, const geom::Aabb& box) const {
  const geom::D3 end = direction * std::max(0.0, maxDistance);
  const geom::AxisBox axisBox = geom::AxisBoxOf(shape);
  const bool level = direction.y == 0;
  for (std::size_t i = 0; i < list.slots.size(); ++i) {
    if (Apart(list.bounds[i], box)) continue;
    const int slot = list.slots[i];
    if (list.counted[static_cast<std::size_t>(slot)] < 0) continue;  // met or not, it never counts
    const Entry& e = entries_[static_cast<std::size_t>(slot)];
    if (level && SurelyMisses(shape, end.x, end.z, list.footprints[i])) continue;
    if (!(level && SurelyMeets(shape, end.x, end.z, list.footprints[i])) &&
        !geom::SweepMeets(shape, axisBox, direction, maxDistance, e.shape, e.axisBox))
      continue;
    std::int8_t& counted = list.counted[static_cast<std::size_t>(slot)];
    if (counted == 0) counted = list.counts(e.collider) ? 1 : -1;
    if (counted > 0) return true;
  }
  return false;
}

void PhysicsWorld::SweepAll(const geom::Shape& shape, geom::D3 direction, double maxDistance, int mask,
                            bool hitTriggers, std::vector<SweepResult>& out) {
  SyncTransforms();
  out.clear();
  geom::Aabb box = shape.Bounds();
  auto& found = sweepScratch_;
  found.clear();
  const geom::AxisBox axisBox = geom::AxisBoxOf(shape);
  SweepCandidates(box.Center(), box.Half(), direction, maxDistance, [&](int slot, double&) {
    const Entry& e = entries_[slot];
    geom::SweepHit h;
    if (Accepts(e, mask, hitTriggers) && geom::Sweep(shape, axisBox, direction, maxDistance, e.shape, e.axisBox, h))
      found.emplace_back(slot, h);
  });
  std::sort(found.begin(), found.end(),
            [this](const auto& a, const auto& b) { return entries_[a.first].id < entries_[b.first].id; });
  for (auto& [slot, h] : found) out.push_back({entries_[slot].collider, h});
}

void PhysicsWorld::PrepareColumnSweeps(ColumnSweeps& sweeps, double loX, double loZ, double hiX, double hiZ,
                                       double cell, geom::D3 half, double startY, double dirY, double maxDistance) {
  SyncTransforms();
  sweeps.half = half;
  sweeps.startY = startY;
  sweeps.dirY = dirY < 0 ? -1.0 : 1.0;
  sweeps.maxDistance = maxDistance;
  sweeps.loX = loX;
  sweeps.loZ = loZ;
  sweeps.cell = cell;
  sweeps.countX = cell > 0 && hiX > loX ? static_cast<int>(std::ceil((hiX - loX) / cell)) : 0;
  sweeps.countZ = cell > 0 && hiZ > loZ ? static_cast<int>(std::ceil((hiZ - loZ) / cell)) : 0;
  const std::size_t cells = static_cast<std::size_t>(sweeps.countX) * static_cast<std::size_t>(sweeps.countZ);
  sweeps.offsets.assign(cells + 1, 0);
  sweeps.candidates.reset();
  sweeps.listed = false;
  sweeps.spans.clear();
  sweeps.revision = revision_;
  if (cells == 0) return;
  // The height the box sweeps through; a collider outside it is never met.
  const double y0 = startY + std::min(0.0, sweeps.dirY * maxDistance) - half.y;
  const double y1 = startY + std::max(0.0, sweeps.dirY * maxDistance) + half.y;
  // Every box with a shape, in creation order, with the cells it may be met from: its bounds
  // grown by the box (and a little more, so that a point on a cell's edge finds it too).
  const double grow = 1e-3;
  using Span = ColumnSweeps::Span;
  std::vector<Span>& spans = sweeps.spans;
  spans.clear();
  for (int slot = 0; slot < static_cast<int>(entries_.size()); ++slot) {
    const Entry& e = entries_[slot];
    if (!e.collider || !e.hasShape || e.bounds.hi.y < y0 || e.bounds.lo.y > y1) continue;
    auto range = [&](double lo, double hi, double origin, int count, int& first, int& last) {
      first = static_cast<int>(std::floor((lo - origin) / cell));
      last = static_cast<int>(std::floor((hi - origin) / cell));
      first = std::max(first, 0);
      last = std::min(last, count - 1);
      return first <= last;
    };
    Span span{slot, 0, 0, 0, 0};
    if (!range(e.bounds.lo.x - half.x - grow, e.bounds.hi.x + half.x + grow, loX, sweeps.countX, span.x0, span.x1) ||
        !range(e.bounds.lo.z - half.z - grow, e.bounds.hi.z + half.z + grow, loZ, sweeps.countZ, span.z0, span.z1))
      continue;
    spans.push_back(span);
  }
  std::sort(spans.begin(), spans.end(), [this](const Span& a, const Span& b) { return entries_[a.slot].id < entries_[b.slot].id; });
  auto index = [&](int x, int z) { return static_cast<std::size_t>(x) * static_cast<std::size_t>(sweeps.countZ) + static_cast<std::size_t>(z); };
  for (const Span& s : spans)
    for (int x = s.x0; x <= s.x1; ++x)
      for (int z = s.z0; z <= s.z1; ++z) ++sweeps.offsets[index(x, z) + 1];
  for (std::size_t i = 1; i <= cells; ++i) sweeps.offsets[i] += sweeps.offsets[i - 1];
  // The candidates themselves are listed when a sweep or a single probe first reads them: a
  // grid probed at once never does.
}

void PhysicsWorld::ListColumnCandidates(const ColumnSweeps& sweeps) const {
  sweeps.listed = true;
  const std::size_t cells = sweeps.offsets.size() - 1;
  sweeps.candidates =
      std::make_unique_for_overwrite<ColumnSweeps::Candidate[]>(static_cast<std::size_t>(sweeps.offsets[cells]));
  std::vector<int> fill(sweeps.offsets.begin(), sweeps.offsets.end() - 1);
  for (const ColumnSweeps::Span& s : sweeps.spans) {
    const Entry& e = entries_[s.slot];
    const geom::Aabb& b = e.bounds;
    const geom::D3 c = e.shape.a, h = e.axisBox.half;
    const ColumnSweeps::Candidate candidate{.loX = b.lo.x,
                                            .hiX = b.hi.x,
                                            .loZ = b.lo.z,
                                            .hiZ = b.hi.z,
                                            .slot = s.slot,
                                            .aligned = e.axisBox.aligned,
                                            .boxLoX = c.x - h.x,
                                            .boxHiX = c.x + h.x,
                                            .boxLoZ = c.z - h.z,
                                            .boxHiZ = c.z + h.z,
                                            .facing = c.y - sweeps.dirY * h.y};
    for (int x = s.x0; x <= s.x1; ++x)
      for (int z = s.z0; z <= s.z1; ++z)
        sweeps.candidates[static_cast<std::size_t>(
            fill[static_cast<std::size_t>(x) * static_cast<std::size_t>(sweeps.countZ) + static_cast<std::size_t>(z)]++)] =
            candidate;
  }
}

bool PhysicsWorld::IsPreparedColumnSweep(const ColumnSweeps& sweeps, const geom::Shape& shape,
                                         const geom::AxisBox& axisBox, geom::D3 direction) {
  return direction.x == 0 && direction.z == 0 && direction.y == sweeps.dirY && shape.kind == geom::CoreKind::Box &&
         shape.a.y == sweeps.startY && axisBox.aligned && shape.half.x == sweeps.half.x &&
         shape.half.y == sweeps.half.y && shape.half.z == sweeps.half.z;
}

// Inline: every grid cast and probe starts here.
inline int PhysicsWorld::PreparedColumnCellAt(const ColumnSweeps& sweeps, double x, double z) const {
  // Only in a world as it was prepared.
  if (sweeps.revision != revision_) return -1;
  // From a point inside the area: the comparisons also turn away NaN before any conversion, and
  // the truncation of a value from zero up is its floor.
  const double vx = (x - sweeps.loX) / sweeps.cell, vz = (z - sweeps.loZ) / sweeps.cell;
  if (!(vx >= 0 && vx < sweeps.countX && vz >= 0 && vz < sweeps.countZ)) return -1;
  return static_cast<int>(vx) * sweeps.countZ + static_cast<int>(vz);
}

inline int PhysicsWorld::PreparedColumnCell(const ColumnSweeps& sweeps, const geom::Shape& shape,
                                            const geom::AxisBox& axisBox, geom::D3 direction) const {
  // Only the prepared sweep itself.
  if (!IsPreparedColumnSweep(sweeps, shape, axisBox, direction)) return -1;
  return PreparedColumnCellAt(sweeps, shape.a.x, shape.a.z);
}

int PhysicsWorld::CurrentColumnCell(const ColumnSweeps& sweeps, double x, double z) const {
  if (!dirtySlots_.empty() || runtime_.HasChangedTransforms() || !columnProbes) return -1;
  return PreparedColumnCellAt(sweeps, x, z);
}

template <class F>
void PhysicsWorld::ForEachColumnCandidate(const ColumnSweeps& sweeps, int cell, const geom::Shape& shape, int mask,
                                          bool hitTriggers, F&& visit) const {
  // Only a cell of the world as prepared comes here: the lists made now are the ones it had.
  if (!sweeps.listed) ListColumnCandidates(sweeps);
  const double x = shape.a.x, z = shape.a.z, hx = shape.half.x, hz = shape.half.z;
  for (int i = sweeps.offsets[static_cast<std::size_t>(cell)], end = sweeps.offsets[static_cast<std::size_t>(cell) + 1];
       i < end; ++i) {
    const ColumnSweeps::Candidate& c = sweeps.candidates[static_cast<std::size_t>(i)];
    // The box's own footprint against the collider's bounds, as the broad phase would test it.
    if (c.loX > x + hx || c.hiX < x - hx || c.loZ > z + hz || c.hiZ < z - hz) continue;
    const Entry& e = entries_[c.slot];
    if (Accepts(e, mask, hitTriggers) && !visit(c, e)) return;
  }
}

void PhysicsWorld::ColumnSweep(const ColumnSweeps& sweeps, const geom::Shape& shape, const geom::AxisBox& axisBox,
                               geom::D3 direction, int mask, bool hitTriggers, std::vector<SweepResult>& out) {
  SyncTransforms();
  const int cell = PreparedColumnCell(sweeps, shape, axisBox, direction);
  if (cell < 0) {
    SweepAll(shape, direction, sweeps.maxDistance, mask, hitTriggers, out);
    return;
  }
  out.clear();
  ForEachColumnCandidate(sweeps, cell, shape, mask, hitTriggers, [&](const ColumnSweeps::Candidate&, const Entry& e) {
    // The hit is written in its place in the list (no copies of it), and taken off on a miss.
    SweepResult& result = out.emplace_back();
    result.collider = e.collider;
    if (!geom::Sweep(shape, axisBox, direction, sweeps.maxDistance, e.shape, e.axisBox, result.hit)) out.pop_back();
    return true;
  });
}

int PhysicsWorld::ColumnProbe(const ColumnSweeps& sweeps, const geom::Shape& shape, const geom::AxisBox& axisBox,
                              geom::D3 direction, int mask, bool hitTriggers, std::vector<Collider*>& out) {
  SyncTransforms();
  out.clear();
  const int cell = columnProbes ? PreparedColumnCell(sweeps, shape, axisBox, direction) : -1;
  if (cell < 0) return -1;
  return ColumnProbeAt(sweeps, cell, shape, axisBox, direction, mask, hitTriggers, out);
}

int PhysicsWorld::ColumnProbeAt(const ColumnSweeps& sweeps, int cell, const geom::Shape& shape,
                                const geom::AxisBox& axisBox, geom::D3 direction, int mask, bool hitTriggers,
                                std::vector<Collider*>& out) const {
  out.clear();
  // The same candidates as ColumnSweep, each sweep decided without its contact point: the tests
  // of ClassifyAlignedSweep for this sweep (along y, from the prepared height), on the extents
  // kept with each candidate rather than its entry's shape.
  const geom::D3 half = axisBox.half;
  const double sign = direction.y, maxDistance = sweeps.maxDistance < 0 ? 0 : sweeps.maxDistance;
  const double loX = shape.a.x - half.x, hiX = shape.a.x + half.x, loZ = shape.a.z - half.z, hiZ = shape.a.z + half.z;
  const double front = shape.a.y + sign * half.y;
  auto classify = [&](const ColumnSweeps::Candidate& c) {
    if (!axisBox.aligned || !c.aligned) return geom::AlignedSweep::Unknown;
    if (const auto x = geom::aligned::Across(loX, hiX, c.boxLoX, c.boxHiX); x != geom::AlignedSweep::Hit) return x;
    if (const auto z = geom::aligned::Across(loZ, hiZ, c.boxLoZ, c.boxHiZ); z != geom::AlignedSweep::Hit) return z;
    if (const auto y = geom::aligned::Along((c.facing - front) * sign, maxDistance); y != geom::AlignedSweep::Hit)
      return y;
    return geom::aligned::EndClearlyInside(loX, hiX, c.boxLoX, c.boxHiX) &&
                   geom::aligned::EndClearlyInside(loZ, hiZ, c.boxLoZ, c.boxHiZ)
               ? geom::AlignedSweep::Hit
               : geom::AlignedSweep::Unknown;
  };
  bool decided = true;
  ForEachColumnCandidate(sweeps, cell, shape, mask, hitTriggers, [&](const ColumnSweeps::Candidate& c, const Entry& e) {
    switch (classify(c)) {
      case geom::AlignedSweep::Unknown: decided = false; return false;
      case geom::AlignedSweep::Hit: out.push_back(e.collider); break;
      case geom::AlignedSweep::Miss: break;
    }
    return true;
  });
  if (!decided) {
    out.clear();
    return -1;
  }
  return static_cast<int>(out.size());
}

bool PhysicsWorld::ColumnProbeAll(const ColumnSweeps& sweeps, const geom::Shape& shape, const geom::AxisBox& axisBox,
                                  geom::D3 direction, int mask, bool hitTriggers, std::span<const float> xs,
                                  std::span<const float> zs, ColumnProbeGrid& out) const {
  if (!dirtySlots_.empty() || runtime_.HasChangedTransforms() || !columnProbes || sweeps.revision != revision_ ||
      !IsPreparedColumnSweep(sweeps, shape, axisBox, direction) ||
      xs.size() != static_cast<std::size_t>(sweeps.countX) || zs.size() != static_cast<std::size_t>(sweeps.countZ))
    return false;
  // Each point must read the cell PreparedColumnCellAt would give it.
  auto inCells = [&](std::span<const float> points, double origin, int count) {
    for (int i = 0; i < count; ++i) {
      const double v = (static_cast<double>(points[static_cast<std::size_t>(i)]) - origin) / sweeps.cell;
      if (!(v >= 0 && v < count) || static_cast<int>(v) != i) return false;
    }
    return true;
  };
  if (!inCells(xs, sweeps.loX, sweeps.countX) || !inCells(zs, sweeps.loZ, sweeps.countZ)) return false;
  const std::size_t cells = static_cast<std::size_t>(sweeps.countX) * static_cast<std::size_t>(sweeps.countZ);
  out.counts.assign(cells, 0);
  out.colliders = std::make_unique_for_overwrite<Collider*[]>(static_cast<std::size_t>(sweeps.offsets[cells]));
  // ColumnProbeAt's tests split by axis: across x and across z each depend on one coordinate of
  // the point, the one along the sweep on neither. Per listed collider, each column and each row
  // is tested once; a point then combines the two verdicts in ColumnProbeAt's order.
  enum : std::uint8_t { kApart, kMiss, kUnknown, kHitNearEdge, kHitInside };
  const geom::D3 half = axisBox.half;
  const double sign = direction.y, maxDistance = sweeps.maxDistance < 0 ? 0 : sweeps.maxDistance;
  const double front = shape.a.y + sign * half.y;
  auto axisVerdict = [](double p, double broadHalf, double half, double lo, double hi, double boxLo, double boxHi,
                        bool aligned) {
    // The broad phase's test first: a collider it turns away is never visited.
    if (lo > p + broadHalf || hi < p - broadHalf) return kApart;
    if (!aligned) return kUnknown;
    switch (geom::aligned::Across(p - half, p + half, boxLo, boxHi)) {
      case geom::AlignedSweep::Miss: return kMiss;
      case geom::AlignedSweep::Unknown: return kUnknown;
      case geom::AlignedSweep::Hit: break;
    }
    return geom::aligned::EndClearlyInside(p - half, p + half, boxLo, boxHi) ? kHitInside : kHitNearEdge;
  };
  std::vector<std::uint8_t> verdictX(static_cast<std::size_t>(sweeps.countX)),
      verdictZ(static_cast<std::size_t>(sweeps.countZ));
  for (const ColumnSweeps::Span& s : sweeps.spans) {
    const Entry& e = entries_[s.slot];
    if (!Accepts(e, mask, hitTriggers)) continue;
    const geom::Aabb& b = e.bounds;
    const geom::D3 c = e.shape.a, h = e.axisBox.half;
    const bool aligned = axisBox.aligned && e.axisBox.aligned;
    for (int x = s.x0; x <= s.x1; ++x)
      verdictX[static_cast<std::size_t>(x)] = axisVerdict(xs[static_cast<std::size_t>(x)], shape.half.x, half.x, b.lo.x,
                                                          b.hi.x, c.x - h.x, c.x + h.x, aligned);
    for (int z = s.z0; z <= s.z1; ++z)
      verdictZ[static_cast<std::size_t>(z)] = axisVerdict(zs[static_cast<std::size_t>(z)], shape.half.z, half.z, b.lo.z,
                                                          b.hi.z, c.z - h.z, c.z + h.z, aligned);
    const geom::AlignedSweep along = geom::aligned::Along((c.y - sweeps.dirY * h.y - front) * sign, maxDistance);
    for (int x = s.x0; x <= s.x1; ++x) {
      const std::uint8_t vx = verdictX[static_cast<std::size_t>(x)];
      if (vx == kApart) continue;
      const std::size_t row0 = static_cast<std::size_t>(x) * static_cast<std::size_t>(sweeps.countZ);
      for (int z = s.z0; z <= s.z1; ++z) {
        const std::uint8_t vz = verdictZ[static_cast<std::size_t>(z)];
        int& count = out.counts[row0 + static_cast<std::size_t>(z)];
        if (vz == kApart || count < 0) continue;
        geom::AlignedSweep verdict;
        if (vx != kHitInside && vx != kHitNearEdge)
          verdict = vx == kMiss ? geom::AlignedSweep::Miss : geom::AlignedSweep::Unknown;
        else if (vz != kHitInside && vz != kHitNearEdge)
          verdict = vz == kMiss ? geom::AlignedSweep::Miss : geom::AlignedSweep::Unknown;
        else if (along != geom::AlignedSweep::Hit)
          verdict = along;
        else
          verdict = vx == kHitInside && vz == kHitInside ? geom::AlignedSweep::Hit : geom::AlignedSweep::Unknown;
        if (verdict == geom::AlignedSweep::Unknown)
          count = -1;
        else if (verdict == geom::AlignedSweep::Hit)
          out.colliders[static_cast<std::size_t>(sweeps.offsets[row0 + static_cast<std::size_t>(z)] + count++)] =
              e.collider;
      }
    }
  }
  return true;
}

bool PhysicsWorld::SweepFirst(const geom::Shape& shape, geom::D3 direction, double maxDistance, int mask,
                              bool hitTriggers, SweepResult& out) {
  SyncTransforms();
  geom::Aabb box = shape.Bounds();
  int bestSlot = -1;
  geom::SweepHit best;
  const geom::AxisBox axisBox = geom::AxisBoxOf(shape);
  auto visit = [&](int slot, double& maxT) {
    const Entry& e = entries_[slot];
    geom::SweepHit h;
    if (!Accepts(e, mask, hitTriggers) || !geom::Sweep(shape, axisBox, direction, maxDistance, e.shape, e.axisBox, h))
      return;
    if (h.startedInside) return;
    bool better = bestSlot < 0 || h.distance < best.distance ||
                  (h.distance == best.distance && e.id < entries_[bestSlot].id);
    if (!better) return;
    bestSlot = slot;
    best = h;
    maxT = std::min(maxT, h.distance);
  };
  // The tree stops at the nearest hit found so far; the cells would visit all of theirs.
  if (broadPhase == BroadPhase::Off) SweepCandidates(box.Center(), box.Half(), direction, maxDistance, visit);
  else tree_.RayQuery(box.Center(), direction, maxDistance, box.Half(), visit);
  if (bestSlot < 0) return false;
  out = {entries_[bestSlot].collider, best};
  return true;
}

// ---- Frame ----

void PhysicsWorld::OnPhysicsPhase() {
  const float dt = runtime_.fixedDeltaTime();
  for (int n = Runtime::TakeFixedSteps(accumulator_, dt, runtime_.deltaTime(), maxStepsPerFrame); n > 0; --n) Step(dt);
  UpdateContacts();
}

void PhysicsWorld::Step(float dt) {
  runtime_.RunFixedUpdate();
  fixedStep.Raise(dt);
  stepTouches_.clear();
  std::vector<Ref<Rigidbody>> bodies = bodies_;
  std::vector<Collider*> own, sensors;
  for (auto& r : bodies) {
    Rigidbody* b = r.Get();
    if (!b || !b->isActiveAndEnabled()) continue;
    own.clear();
    sensors.clear();
    const bool continuous = b->collisionDetectionMode() != CollisionDetectionMode::Discrete;
    if (!b->isKinematic() && b->detectCollisions())
      for (Collider* c : b->GetComponentsInChildren<Collider>())
        if (c->IsRegistered() && c->attachedRigidbody() == b) {
          if (!c->isTrigger()) own.push_back(c);
          else if (continuous) sensors.push_back(c);
        }
    if (own.empty()) {
      b->Integrate(dt, gravity);
      continue;
    }
    if (continuous) sensors.insert(sensors.begin(), own.begin(), own.end());
    const bool moves = b->IntegrateVelocity(dt, gravity);
    if (moves) b->IntegrateRotation(dt);
    MoveBody(*b, moves ? dt : 0.0f, own, sensors);
  }
  std::erase_if(bodies_, [](const Ref<Rigidbody>& r) { return r == nullptr; });
  DeliverCollisions();
}

void PhysicsWorld::MoveBody(Rigidbody& body, float dt, const std::vector<Collider*>& own,
                            const std::vector<Collider*>& sensors) {
  Transform& t = body.transform();
  geom::Shape shape, other;
  // At a contact the velocity's part into the surface goes; a fast enough approach bounces.
  auto respond = [&](Vec3 normal, const Collider& self, const Collider& with) {
    Vec3 v = body.velocity();
    float into = Vec3::Dot(v, normal);
    if (into >= 0) return;
    float e = -into >= bounceThreshold ? PhysicMaterial::CombinedBounciness(MaterialOf(self), MaterialOf(with)) : 0;
    body.SetVelocity(v - normal * ((1.0f + e) * into));
  };

  // Out of the solid colliders it starts inside (one moved or turned into it, or it was placed there).
  for (Collider* c : own) {
    if (!c->WorldShape(shape)) continue;
    Overlap(shape, -1, false, overlapScratch_);
    for (Collider* o : overlapScratch_) {
      geom::D3 out;
      double depth = 0;
      if (!CanContact(*c, *o) || !o->WorldShape(other) || !geom::Penetration(shape, other, out, depth) ||
          depth <= geom::kTouchTolerance)
        continue;
      t.SetPosition(t.position() + (out * depth).ToVec3());
      c->WorldShape(shape);
      const Vec3 normal = out.ToVec3();
      AddTouch(*c, *o, geom::ClosestPoint(other, shape.Center()).ToVec3(), normal);
      respond(normal, *c, *o);
    }
  }

  // Along the motion to the first contact, then on with the rest of the step.
  float left = dt;
  for (int n = 0; n < kMaxContactsPerStep && left > 0; ++n) {
    const Vec3 motion = body.velocity() * left;
    const double distance = geom::Len(geom::D3(motion));
    if (distance < 1e-9) break;
    const geom::D3 direction = geom::D3(motion) / distance;
    Collider* self = nullptr;
    Collider* hit = nullptr;
    geom::SweepHit first;
    for (Collider* c : own) {
      if (!c->WorldShape(shape)) continue;
      SweepAll(shape, direction, distance, -1, false, moveScratch_);
      for (const SweepResult& r : moveScratch_) {
        if (r.hit.startedInside || !CanContact(*c, *r.collider)) continue;
        if (self && r.hit.distance >= first.distance) continue;
        self = c;
        hit = r.collider;
        first = r.hit;
      }
    }
    if (!sensors.empty()) AddCrossings(sensors, direction, self ? first.distance : distance);
    if (!self) {
      t.SetPosition(t.position() + motion);
      break;
    }
    t.SetPosition(t.position() + (direction * first.distance).ToVec3());
    TouchAfterRounding(t, *self, *hit, direction);
    const Vec3 normal = first.normal.ToVec3();
    AddTouch(*self, *hit, first.point.ToVec3(), normal);
    respond(normal, *self, *hit);
    left *= static_cast<float>(1.0 - first.distance / distance);
  }

  // Pairs that touched in the last step and still touch stay in contact (a body at rest).
  for (const Touch& last : touches_) {
    Collider* a = last.a.Get();
    Collider* b = last.b.Get();
    if (!a || !b || !a->IsRegistered() || !b->IsRegistered()) continue;
    const bool mineA = std::find(own.begin(), own.end(), a) != own.end();
    if (!mineA && std::find(own.begin(), own.end(), b) == own.end()) continue;
    Collider& self = mineA ? *a : *b;
    Collider& with = mineA ? *b : *a;
    const bool found = std::any_of(stepTouches_.begin(), stepTouches_.end(),
                                   [&](const Touch& x) { return x.idA == last.idA && x.idB == last.idB; });
    if (found || !CanContact(self, with) || !self.WorldShape(shape) || !with.WorldShape(other) ||
        geom::Gap(shape, other) > kRestingGap)
      continue;
    AddTouch(self, with, geom::ClosestPoint(other, shape.Center()).ToVec3(), mineA ? last.normal : -last.normal);
  }
}

void PhysicsWorld::AddCrossings(const std::vector<Collider*>& colliders, geom::D3 direction, double distance) {
  geom::Shape shape;
  auto& met = crossingScratch_;
  met.clear();
  for (Collider* c : colliders) {
    if (!c->WorldShape(shape)) continue;
    SweepAll(shape, direction, distance, -1, true, moveScratch_);
    for (const SweepResult& r : moveScratch_) {
      Collider* o = r.collider;
      if (r.hit.distance > distance || (!c->isTrigger() && !o->isTrigger()) || !CanContact(*c, *o)) continue;
      const bool selfFirst = c->GetInstanceID() < o->GetInstanceID();
      Collider* a = selfFirst ? c : o;
      Collider* b = selfFirst ? o : c;
      met.push_back({r.hit.distance, {a->GetInstanceID(), b->GetInstanceID(), Ref<Collider>(a), Ref<Collider>(b)}});
    }
  }
  std::stable_sort(met.begin(), met.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : PairLess(x.second, y.second);
  });
  for (auto& m : met) crossings_.push_back(std::move(m.second));
  met.clear();
}

void PhysicsWorld::AddTouch(Collider& self, Collider& other, Vec3 point, Vec3 normal) {
  const bool selfFirst = self.GetInstanceID() < other.GetInstanceID();
  Collider& a = selfFirst ? self : other;
  Collider& b = selfFirst ? other : self;
  Touch t;
  t.idA = a.GetInstanceID();
  t.idB = b.GetInstanceID();
  t.a = Ref<Collider>(&a);
  t.b = Ref<Collider>(&b);
  t.point = point;
  t.normal = selfFirst ? normal : -normal;
  t.velocityA = VelocityOf(a);
  t.velocityB = VelocityOf(b);
  stepTouches_.push_back(std::move(t));
}

void PhysicsWorld::DeliverCollisions() {
  std::vector<Touch> now;
  now.swap(stepTouches_);
  SortPairs(now);  // a pair whose bodies both met the other keeps the first meeting
  std::vector<Touch> old;
  old.swap(touches_);
  touches_ = now;
  std::vector<const Touch*> exits, enters, stays;
  DiffPairs(old, now, exits, enters, stays);
  for (auto* t : exits) DeliverCollision(kExit, *t);
  for (auto* t : enters) DeliverCollision(kEnter, *t);
  for (auto* t : stays) DeliverCollision(kStay, *t);
}

Rigidbody* PhysicsWorld::ContactBodyOf(int slot) {
  const auto at = static_cast<std::size_t>(slot);
  if (contactBodyStamps_[at] != contactStamp_) {
    contactBodies_[at] = entries_[at].collider->attachedRigidbody();
    contactBodyStamps_[at] = contactStamp_;
  }
  return contactBodies_[at];
}

void PhysicsWorld::UpdateContacts() {
  if (inContacts_) return;
  SyncTransforms();
  if (contactBodies_.size() < entries_.size()) {
    contactBodies_.resize(entries_.size(), nullptr);
    contactBodyStamps_.resize(entries_.size(), 0);
    triggerMemos_.resize(entries_.size());
  }
  if (++contactStamp_ == 0) {  // wrapped: no stamp left over may match
    std::fill(contactBodyStamps_.begin(), contactBodyStamps_.end(), 0);
    contactStamp_ = 1;
  }
  std::vector<Contact> now;
  // The synced entries' trigger flags are their colliders' (a change of the flag marks the
  // collider for a refresh), so the listed slots are every trigger with a shape.
  for (int slot : triggerSlots_) {
    const Entry& t = entries_[slot];
    TriggerMemo& memo = triggerMemos_[static_cast<std::size_t>(slot)];
    if (memo.version != t.shapeVersion) memo.answers.clear();
    memoScratch_.clear();
    // The last answer for the pair: 1 overlaps, 0 not, -1 none kept for these two shapes.
    auto known = [&](int other, const Entry& o) {
      auto at = std::lower_bound(memo.answers.begin(), memo.answers.end(), other,
                                 [](const OverlapMemo& m, int s) { return m.slot < s; });
      if (at == memo.answers.end() || at->slot != other || at->version != o.shapeVersion) return -1;
      return at->overlaps ? 1 : 0;
    };
    // The query's candidates, as an overlap query lists them: each once, a superset of what the
    // exact test accepts, and their order undone by the sort below.
    OverlapCandidates(t.shape.Bounds(), [&](int other) {
      if (other == slot) return;
      const Entry& o = entries_[other];
      if (!o.collider || !o.hasShape) return;
      if (o.collider->isTrigger() && o.id < t.id) return;  // that trigger's own pass finds the pair
      // Apart before and not moved since: no pair, whatever the filters say (they cost more).
      const int was = known(other, o);
      if (was == 0) {
        memoScratch_.push_back({other, o.shapeVersion, false});
        return;
      }
      if (!CanContact(*t.collider, ContactBodyOf(slot), *o.collider, ContactBodyOf(other))) return;
      const bool overlaps = was == 1 || geom::Overlaps(t.shape, o.shape);
      memoScratch_.push_back({other, o.shapeVersion, overlaps});
      if (!overlaps) return;
      auto key = Key(t.id, o.id);
      Collider* a = t.id < o.id ? t.collider : o.collider;
      Collider* b = t.id < o.id ? o.collider : t.collider;
      now.push_back({key.first, key.second, Ref<Collider>(a), Ref<Collider>(b)});
    });
    std::sort(memoScratch_.begin(), memoScratch_.end(),
              [](const OverlapMemo& x, const OverlapMemo& y) { return x.slot < y.slot; });
    memo.answers.swap(memoScratch_);
    memo.version = t.shapeVersion;
  }
  SortPairs(now);
  std::vector<const Contact*> exits, enters, stays;
  DiffPairs(contacts_, now, exits, enters, stays);
  // Pairs swept through in between, in contact neither before nor now: an enter and an exit
  // each, in the order they were met (a pair met twice counts once).
  std::vector<Contact> crossed;
  crossed.swap(crossings_);
  auto known = [](const std::vector<Contact>& pairs, const Contact& c) {
    return std::binary_search(pairs.begin(), pairs.end(), c, PairLess<Contact>);
  };
  std::vector<const Contact*> passed;
  for (const Contact& c : crossed) {
    if (known(contacts_, c) || known(now, c)) continue;
    if (std::none_of(passed.begin(), passed.end(),
                     [&](const Contact* p) { return p->idA == c.idA && p->idB == c.idB; }))
      passed.push_back(&c);
  }
  // Keep the old pairs alive while their exits are delivered. The new pairs move over with their
  // storage, so the enters and stays found in them still point at them.
  std::vector<Contact> old;
  old.swap(contacts_);
  contacts_ = std::move(now);
  inContacts_ = true;
  for (auto* c : exits) Deliver(kExit, *c);
  for (auto* c : passed) {
    Deliver(kEnter, *c);
    Deliver(kExit, *c);
  }
  for (auto* c : enters) Deliver(kEnter, *c);
  for (auto* c : stays) Deliver(kStay, *c);
  inContacts_ = false;
}

namespace {
// The components a delivery sends to, listed before the first is told (a handler may add or
// remove components). Every trigger stay of every frame lists them: the lists' storage is kept
// for the thread rather than allocated per delivery, one list per depth (a handler's own
// contact delivery takes the next), in a deque so that a deeper list never moves a shallower one.
// Each list is emptied when its delivery ends, so no reference outlives it.
struct DeliveryTargets {
  std::deque<std::vector<Ref<Component>>> lists;
  std::size_t depth = 0;
};
thread_local DeliveryTargets deliveryTargets;

class TargetList {
 public:
  TargetList() {
    if (deliveryTargets.depth == deliveryTargets.lists.size()) deliveryTargets.lists.emplace_back();
    list_ = &deliveryTargets.lists[deliveryTargets.depth++];
  }
  ~TargetList() {
    list_->clear();
    --deliveryTargets.depth;
  }
  TargetList(const TargetList&) = delete;
  TargetList& operator=(const TargetList&) = delete;
  std::vector<Ref<Component>>& operator*() { return *list_; }

 private:
  std::vector<Ref<Component>>* list_;
};
}  // namespace

template <class F>
void PhysicsWorld::SendToObject(const Ref<Collider>& self, const Ref<Collider>& other, bool alsoBody, F&& send) {
  // A pair whose collider was destroyed or switched off in between reports nothing.
  auto live = [&] { return self.Get() && self->IsRegistered() && other.Get() && other->IsRegistered(); };
  if (!live()) return;
  TargetList list;
  std::vector<Ref<Component>>& targets = *list;
  for (auto& comp : self->sceneObject().components()) targets.emplace_back(comp.get());
  Rigidbody* body = alsoBody ? self->attachedRigidbody() : nullptr;
  if (body && &body->sceneObject() != &self->sceneObject())
    for (auto& comp : body->sceneObject().components()) targets.emplace_back(comp.get());
  for (auto& t : targets) {
    if (!live()) return;
    if (Component* target = t.Get()) send(*target);
  }
}

void PhysicsWorld::Deliver(int kind, const Contact& c) {
  auto live = [](const Ref<Collider>& r) { return r.Get() && r->IsRegistered(); };
  if (!live(c.a) || !live(c.b)) return;
  const Ref<Collider>& first = c.a->isTrigger() || !c.b->isTrigger() ? c.a : c.b;
  const Ref<Collider>& second = &first == &c.a ? c.b : c.a;
  auto sendTo = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
    SendToObject(self, other, false, [&](Component& target) {
      if (kind == kEnter) Runtime::SendTriggerEnter(target, *other.Get());
      else if (kind == kExit) Runtime::SendTriggerExit(target, *other.Get());
      else Runtime::SendTriggerStay(target, *other.Get());
    });
  };
  sendTo(first, second);
  sendTo(second, first);
}

// Each side sees the pair from its own object: the other collider and body, the normal towards
// itself and the other's velocity relative to its own. The body's object hears of the contacts
// of its colliders on child objects as well.
void PhysicsWorld::DeliverCollision(int kind, const Touch& t) {
  auto sendTo = [&](const Ref<Collider>& self, const Ref<Collider>& other, bool sideA) {
    SendToObject(self, other, true, [&](Component& target) {
      Collision collision;
      collision.collider = other.Get();
      collision.rigidbody = other->attachedRigidbody();
      collision.relativeVelocity = sideA ? t.velocityB - t.velocityA : t.velocityA - t.velocityB;
      if (kind != kExit)
        collision.contacts.push_back({t.point, sideA ? t.normal : -t.normal, 0.0f, self.Get(), other.Get()});
      if (kind == kEnter) Runtime::SendCollisionEnter(target, collision);
      else if (kind == kExit) Runtime::SendCollisionExit(target, collision);
      else Runtime::SendCollisionStay(target, collision);
    });
  };
  sendTo(t.a, t.b, true);
  sendTo(t.b, t.a, false);
}

}  // namespace engine

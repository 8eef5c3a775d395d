#pragma once
// The physics world of one runtime (`rt.Service<PhysicsWorld>()`): the registered colliders and
// bodies, the broad phase, the layer collision matrix, ignored collider pairs, the fixed-step
// integration of bodies with their collisions against solid colliders, and the trigger contacts
// delivered in the frame's physics phase.
//
// One fixed step: the FixedUpdate pass, the fixedStep event, then each body in turn (in the order
// they were enabled) takes its forces and gravity and moves; a body that collides is swept along
// its motion (so a fast one does not pass through a thin wall), stops or bounces at the first
// contact and goes on with what is left of the step, up to a few contacts. Then the step's
// collision contacts are delivered: exits, enters, stays, each pair by its colliders' creation.
// A continuous body's colliders are also swept against triggers along the same motion: a trigger
// it passes right through between two contact updates still reports its enter and exit.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/AabbTree.h"
#include "engine/physics/CellGrid.h"
#include "engine/physics/Geometry.h"

namespace engine {

class Runtime;
class Collider;
class Rigidbody;
class Transform;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- Settings ----
  Vec3 gravity{0, -9.81f, 0};
  // What queries with QueryTriggerInteraction::UseGlobal do with trigger colliders.
  bool queriesHitTriggers = true;
  // Fixed steps run per frame at most (the rest of a long frame is dropped).
  int maxStepsPerFrame = 8;
  // Raised in each fixed step after the FixedUpdate pass, with the step time (bodies move after it).
  Event<float> fixedStep;
  // Slower approaches than this (metres per second along the normal) stop instead of bouncing,
  // so a bouncy body comes to rest.
  float bounceThreshold = 2.0f;
  // Which colliders a query tests exactly. Every mode gives the same answers; only the cost
  // differs. Cells: small queries look in the ground-plane cells they cover, larger ones walk
  // the tree. Tree: every query walks the tree. Off: every query tests every collider.
  enum class BroadPhase { Cells, Tree, Off };
  BroadPhase broadPhase = BroadPhase::Cells;
  // Whether ColumnProbe answers where it can (off: it never does, and every column is cast; the
  // answers are the same).
  bool columnProbes = true;
  // Queries covering more cells than this walk the tree instead.
  static constexpr int kMaxQueryCells = 32;

  // ---- Contacts filtering ----
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
  // Both may touch: matrix, include and exclude layers of colliders and bodies, ignored pairs.
  bool CanContact(const Collider& a, const Collider& b) const;

  // ---- Queries (sorted by collider creation order) ----
  // Pushes pending transform and size changes into the broad phase.
  void SyncTransforms();
  struct SweepResult {
    Collider* collider;
    geom::SweepHit hit;
  };
  void Overlap(const geom::Shape& shape, int mask, bool hitTriggers, std::vector<Collider*>& out);
  bool AnyOverlap(const geom::Shape& shape, int mask, bool hitTriggers);
  // Whether a collider that `counts` accepts overlaps the shape / is met by its sweep (the same
  // colliders Overlap and SweepAll list, without listing them).
  using ColliderFilter = bool (*)(const Collider*);
  bool AnyOverlap(const geom::Shape& shape, int mask, bool hitTriggers, ColliderFilter counts);
  bool AnySweepHit(const geom::Shape& shape, geom::D3 direction, double maxDistance, int mask, bool hitTriggers,
                   ColliderFilter counts);
  // Many such checks and sweeps in one region (the level grid's free-movement links): the
  // colliders of the mask whose shape may reach into the region are listed once, each with its
  // shape's bounds, and every query then runs the exact test only on those whose bounds meet its
  // own; `counts` is asked once a collider and remembered. A query inside the region answers as
  // AnyOverlap and AnySweepHit do, as long as no collider changes between the listing and it.
  struct RegionColliders {
    int mask = 0;
    bool hitTriggers = false;
    ColliderFilter counts = nullptr;
    std::vector<int> slots;
    std::vector<geom::Aabb> bounds;  // each listed shape's, grown by its radius and a margin
    // Each listed upright box seen from above, for the queries of upright capsules moving level:
    // a rectangle about (cx, cz) along the unit axis (ux, uz) and its normal, with the heights it
    // spans (`upright` false for any other shape).
    struct Footprint {
      bool upright = false;
      bool sharp = false;  // unrounded: the rectangle's corners are the box's own
      double cx = 0, cz = 0, ux = 1, uz = 0, hu = 0, hv = 0, y0 = 0, y1 = 0;
    };
    std::vector<Footprint> footprints;
    std::vector<std::int8_t> counted;  // by slot: 0 not asked yet, 1 counts, -1 does not
    // The slot's registration each verdict was made for: a slot freed and taken by another
    // collider between two listings holds a collider the filter was never asked about.
    std::vector<std::uint32_t> countedGeneration;
    // The grown bounds and footprint of each slot's shape once measured, kept while no shape of
    // the world changes (its revision): the regions of neighbouring cells list mostly the same.
    struct Measured {
      bool known = false;
      geom::Aabb bounds;
      Footprint footprint;
    };
    std::vector<Measured> measured;
    std::uint64_t measuredRevision = 0;
    // Every collider whose shape may reach into a larger area (the whole grid), gathered once by
    // GatherRegion and filed under the squares of the ground plane its box covers: a listing
    // inside the area reads those squares rather than the broad phase, as long as no shape of the
    // world changes (its revision; after a change listings go to the broad phase again). The mask,
    // trigger rule and filter are still asked at each listing.
    struct Gathered {
      std::uint64_t revision = 0;  // 0: nothing gathered
      geom::Aabb area;
      double x0 = 0, z0 = 0;
      int columns = 0, rows = 0;
      std::vector<std::uint32_t> first;  // by square (column-major), where its entries begin in `entries`
      std::vector<std::uint32_t> entries;  // indices into `slots`
      std::vector<int> slots;
      std::vector<geom::Aabb> boxes;  // each slot's broad phase box
      std::vector<std::uint32_t> seen;
      std::uint32_t stamp = 0;
    };
    Gathered gathered;
  };
  void GatherRegion(const geom::Aabb& area, RegionColliders& list);
  void ListRegion(const geom::Aabb& region, RegionColliders& list);
  bool AnyOverlapIn(RegionColliders& list, const geom::Shape& shape) const;
  bool AnySweepHitIn(RegionColliders& list, const geom::Shape& shape, geom::D3 direction, double maxDistance) const;
  // The same with `box` holding the shape's bounds (along its whole way, for a sweep) when the
  // caller has them: a larger box only sends more colliders to the exact tests, which answer as
  // before.
  bool AnyOverlapIn(RegionColliders& list, const geom::Shape& shape, const geom::Aabb& box) const;
  bool AnySweepHitIn(RegionColliders& list, const geom::Shape& shape, geom::D3 direction, double maxDistance,
                     const geom::Aabb& box) const;
  // Every collider the shape meets along the way (one entry each; those penetrated at the start
  // report startedInside).
  void SweepAll(const geom::Shape& shape, geom::D3 direction, double maxDistance, int mask, bool hitTriggers,
                std::vector<SweepResult>& out);
  // The nearest hit, skipping colliders penetrated at the start.
  bool SweepFirst(const geom::Shape& shape, geom::D3 direction, double maxDistance, int mask, bool hitTriggers,
                  SweepResult& out);

  // Sweeps of one unturned box straight up or down from many points of a horizontal area (the
  // level grid's casts): the colliders such a sweep may meet are listed once per square cell of
  // the area, so each sweep only runs the exact test on its cell's list. Each answers what
  // SweepAll answers, in the same order; after any collider change (or for a point outside the
  // area) a sweep goes through SweepAll itself.
  struct ColumnSweeps {
    geom::D3 half;         // the box's half extents
    double startY = 0;     // the height of its centre at the start
    double dirY = -1;      // -1 down, 1 up
    double maxDistance = 0;
    double loX = 0, loZ = 0, cell = 1;
    int countX = 0, countZ = 0;
    // A listed collider with its bounds across the sweep, so the list is read without its entry,
    // and the extents of its box along the world axes for the probe's tests (valid where
    // `aligned`): across the sweep, and the height of the face the sweep meets first.
    struct Candidate {
      double loX, hiX, loZ, hiZ;
      int slot;
      bool aligned;
      double boxLoX, boxHiX, boxLoZ, boxHiZ, facing;
    };
    std::vector<int> offsets;  // per cell (x-major), its run in `candidates`; one more at the end
    // Listed on first use, every entry written then: made without the zeroing a vector would do.
    mutable std::unique_ptr<Candidate[]> candidates;
    mutable bool listed = false;
    // Each listed collider once, in the lists' order, with the cells it is listed in.
    struct Span {
      int slot, x0, x1, z0, z1;
    };
    std::vector<Span> spans;
    std::uint64_t revision = 0;
  };
  // ColumnProbe's answers at every point of a grid, one point in each prepared cell (x-major):
  // per point its count (-1 undecided) and its run of colliders, which starts where the cell's
  // list does in `ColumnSweeps::offsets`.
  struct ColumnProbeGrid {
    std::vector<int> counts;
    std::unique_ptr<Collider*[]> colliders;
  };
  void PrepareColumnSweeps(ColumnSweeps& sweeps, double loX, double loZ, double hiX, double hiZ, double cell,
                           geom::D3 half, double startY, double dirY, double maxDistance);
  // SweepAll of `shape` (the prepared box with its centre at x, startY, z) along `direction`.
  void ColumnSweep(const ColumnSweeps& sweeps, const geom::Shape& shape, const geom::AxisBox& axisBox,
                   geom::D3 direction, int mask, bool hitTriggers, std::vector<SweepResult>& out);
  // The colliders ColumnSweep would report, in its order, where every sweep of it is decided
  // without a contact point; -1 (and none) where one is not, or the sweep is not the prepared one.
  int ColumnProbe(const ColumnSweeps& sweeps, const geom::Shape& shape, const geom::AxisBox& axisBox,
                  geom::D3 direction, int mask, bool hitTriggers, std::vector<Collider*>& out);
  // Whether a sweep of `shape` along `direction` is the one the lists were prepared for (at any
  // point of the area).
  static bool IsPreparedColumnSweep(const ColumnSweeps& sweeps, const geom::Shape& shape, const geom::AxisBox& axisBox,
                                    geom::D3 direction);
  // The prepared square under (x, z), or -1 where a probe there would not read the lists as they
  // are (a sync pending, the world changed, a point outside the area, probes off).
  int CurrentColumnCell(const ColumnSweeps& sweeps, double x, double z) const;
  // ColumnProbe of the prepared sweep in a square that CurrentColumnCell gave, with nothing
  // changed since.
  int ColumnProbeAt(const ColumnSweeps& sweeps, int cell, const geom::Shape& shape, const geom::AxisBox& axisBox,
                    geom::D3 direction, int mask, bool hitTriggers, std::vector<Collider*>& out) const;
  // ColumnProbe of the prepared sweep at every point (xs[i], zs[j]), each inside the cell (i, j),
  // in one pass over the listed colliders rather than one over each point's list. False, with
  // nothing answered, where a probe would not read the lists (see CurrentColumnCell) or a point
  // lies outside its cell.
  bool ColumnProbeAll(const ColumnSweeps& sweeps, const geom::Shape& shape, const geom::AxisBox& axisBox,
                      geom::D3 direction, int mask, bool hitTriggers, std::span<const float> xs,
                      std::span<const float> zs, ColumnProbeGrid& out) const;
  // Changes whenever a collider's shape is placed, changed or removed.
  std::uint64_t Revision() const { return revision_; }
  // Changes whenever a collider on one of the mask's layers is placed, changed (its shape, its
  // trigger flag, its layer) or removed, once the change is synced: a query of that mask answers
  // the same while it stays. A sum of counts that only grow.
  std::uint64_t MaskRevision(int mask) const;
  // Tells this world from any other of the process, one made after it at the same address too.
  std::uint64_t Serial() const { return serial_; }

  // A list the static query functions reuse, so that queries into a caller's buffer allocate
  // nothing once it has grown (queries do not nest).
  std::vector<SweepResult>& QueryScratch() { return queryScratch_; }

  int ColliderCount() const { return static_cast<int>(entries_.size()) - static_cast<int>(freeSlots_.size()); }
  int BroadPhaseHeight() const { return tree_.Height(); }

  // ---- Frame ----
  // The frame's physics phase: fixed steps (each with its collision contacts), then trigger
  // contacts.
  void OnPhysicsPhase();
  // Trigger contacts now (also run by the physics phase).
  void UpdateContacts();

  // Internal, used by colliders and bodies.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void MarkDirty(Collider& c);
  void Forget(const Collider& c);
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);

 private:
  struct Entry {
    Collider* collider = nullptr;
    int proxy = -1;
    bool hasShape = false;
    bool dirty = false;
    bool trigger = false;  // its collider's flag when it was last refreshed
    // A new number each time its shape is computed (never one another entry had).
    std::uint64_t shapeVersion = 0;
    int id = 0;  // instance id: creation order
    int layer = -1;  // its object's layer when it was last refreshed
    geom::Shape shape;
    geom::AxisBox axisBox;  // the shape's, for the sweep's shortcut
    geom::Aabb bounds;  // the shape's, grown by the tree's margin
  };
  struct Contact {
    int idA, idB;  // idA < idB
    Ref<Collider> a, b;
  };
  // A collision contact of one fixed step: where a and b touch, the normal out of b towards a,
  // and the velocities of their bodies as they met.
  struct Touch : Contact {
    Vec3 point, normal, velocityA, velocityB;
  };

  // Recomputes the slot's shape and broad phase boxes; a collider new to the tree is left to
  // the caller through `newLeaves` when given (inserted together, into the tree and the cells).
  void Refresh(int slot, std::vector<std::pair<geom::Aabb, int>>* newLeaves = nullptr);
  // Calls visit(slot, maxT) for every collider whose box the segment centre + t * d
  // (0 <= t <= maxT) grown by `half` may touch; visit may shorten maxT (first-hit queries).
  template <class F>
  void SweepCandidates(geom::D3 centre, geom::D3 half, geom::D3 d, double maxT, F&& visit);
  // Calls visit(slot) for every collider whose box may overlap `box`.
  template <class F>
  void OverlapCandidates(const geom::Aabb& box, F&& visit);
  // Syncs the world and readies the list's memos for its slots and revision.
  void PrepareRegionList(RegionColliders& list);
  bool Accepts(const Entry& e, int mask, bool hitTriggers) const;
  // The index of the prepared cell a column cast at the shape's place reads, -1 when the cast is
  // not the prepared one.
  int PreparedColumnCell(const ColumnSweeps& sweeps, const geom::Shape& shape, const geom::AxisBox& axisBox,
                         geom::D3 direction) const;
  // The same for a point, the sweep's settings taken as the prepared ones.
  int PreparedColumnCellAt(const ColumnSweeps& sweeps, double x, double z) const;
  // Fills the prepared cells' lists, from the world as it was prepared.
  void ListColumnCandidates(const ColumnSweeps& sweeps) const;
  // Calls visit(candidate, entry) for each accepted collider of a prepared cell whose bounds meet
  // the shape's footprint, in the cell's order, until visit answers false.
  template <class F>
  void ForEachColumnCandidate(const ColumnSweeps& sweeps, int cell, const geom::Shape& shape, int mask,
                              bool hitTriggers, F&& visit) const;
  // CanContact with each collider's attached body already looked up.
  bool CanContact(const Collider& a, const Rigidbody* ra, const Collider& b, const Rigidbody* rb) const;
  // The slot's collider's attached body, looked up once per contact update (nothing changes
  // while the pairs are gathered).
  Rigidbody* ContactBodyOf(int slot);
  // Keeps `triggerSlots_` in step with the entry's trigger flag.
  void SetTriggerSlot(int slot, bool trigger);
  void Step(float dt);
  // One body's move of a step with its contacts (a body with solid colliders that collides).
  void MoveBody(Rigidbody& body, float dt, const std::vector<Collider*>& own, const std::vector<Collider*>& sensors);
  // The trigger pairs the colliders meet sweeping `distance` along `direction`, nearest first.
  void AddCrossings(const std::vector<Collider*>& colliders, geom::D3 direction, double distance);
  void AddTouch(Collider& self, Collider& other, Vec3 point, Vec3 normal);
  void DeliverCollisions();
  void Deliver(int kind, const Contact& c);
  void DeliverCollision(int kind, const Touch& t);
  // send(target) for each component on self's object, and on its body's when that is another
  // object, while both colliders stay registered.
  template <class F>
  void SendToObject(const Ref<Collider>& self, const Ref<Collider>& other, bool alsoBody, F&& send);
  static std::pair<int, int> Key(int a, int b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

  Runtime& runtime_;
  int hookId_ = 0;
  std::vector<Entry> entries_;
  std::uint64_t revision_ = 1;
  std::uint64_t layerRevisions_[32] = {};
  std::uint64_t serial_ = 0;
  std::vector<int> freeSlots_;
  // By slot: how many registrations it has held, so memos kept by slot tell its colliders apart.
  std::vector<std::uint32_t> generations_;
  std::vector<int> dirtySlots_;
  // The slots whose entry is a trigger with a shape as last refreshed, ascending: the contact
  // update pairs each of them with what it overlaps, rather than scanning every entry.
  std::vector<int> triggerSlots_;
  // By slot: the attached body found in the contact update whose stamp it holds.
  std::vector<Rigidbody*> contactBodies_;
  std::vector<std::uint32_t> contactBodyStamps_;
  std::uint32_t contactStamp_ = 0;
  // By trigger slot: the exact overlap answers of its last contact update, by the other slot and
  // both shapes' versions, ascending by slot. A pair whose two shapes are the ones it was tested
  // with keeps its answer.
  struct OverlapMemo {
    int slot;
    std::uint64_t version;
    bool overlaps;
  };
  struct TriggerMemo {
    std::uint64_t version = 0;
    std::vector<OverlapMemo> answers;
  };
  std::vector<TriggerMemo> triggerMemos_;
  std::vector<OverlapMemo> memoScratch_;
  std::uint64_t shapeVersions_ = 0;
  geom::AabbTree tree_;
  geom::CellGrid cells_;
  std::uint32_t layerMatrix_[32];
  std::set<std::pair<int, int>> ignoredPairs_;
  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<Contact> contacts_;  // sorted by (idA, idB)
  // Trigger pairs swept through since the last contact update, in the order they were met.
  std::vector<Contact> crossings_;
  std::vector<std::pair<double, Contact>> crossingScratch_;
  double accumulator_ = 0;
  std::vector<int> scratch_;
  std::vector<std::pair<int, geom::SweepHit>> sweepScratch_;
  std::vector<SweepResult> queryScratch_;
  std::vector<std::pair<geom::Aabb, int>> newLeaves_;
  std::vector<std::pair<int, geom::Aabb>> newCells_;
  std::unordered_set<const Transform*> changedScratch_;
  bool inContacts_ = false;
  std::vector<Touch> touches_;      // the last step's collision contacts, sorted by (idA, idB)
  std::vector<Touch> stepTouches_;  // found in the step under way
  std::vector<SweepResult> moveScratch_;
  std::vector<Collider*> overlapScratch_;
};

}  // namespace engine

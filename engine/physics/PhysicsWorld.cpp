#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

std::uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

enum DeliveryKind { kExit = 0, kEnter = 1, kStay = 2 };

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime) {
  for (auto& row : layerMatrix_) row = 0xffffffffu;
  hookId_ = runtime_.AddPhaseHook(FramePhase::Physics, [this] { OnPhysicsPhase(); });
  runtime_.TrackTransformChanges(true);
}

PhysicsWorld::~PhysicsWorld() {
  runtime_.RemovePhaseHook(hookId_);
  runtime_.TrackTransformChanges(false);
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
  }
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
  e.hasShape = e.collider->WorldShape(e.shape);
  if (e.hasShape) {
    e.axisBox = geom::AxisBoxOf(e.shape);
    geom::Aabb box = e.shape.Bounds();
    if (e.proxy >= 0) tree_.Update(e.proxy, box);
    else if (newLeaves) newLeaves->emplace_back(box, slot);
    else e.proxy = tree_.Insert(box, slot);
    const geom::D3 m{geom::AabbTree::kMargin, geom::AabbTree::kMargin, geom::AabbTree::kMargin};
    e.bounds = {box.lo - m, box.hi + m};
    cells_.Set(slot, e.bounds);
  } else if (e.proxy >= 0) {
    tree_.Remove(e.proxy);
    e.proxy = -1;
    cells_.Remove(slot);
  }
}

void PhysicsWorld::SyncTransforms() {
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
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->IsRegistered()) MarkDirty(*c);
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
  const std::vector<int> proxies = tree_.InsertMany(newLeaves_);
  for (std::size_t i = 0; i < proxies.size(); ++i) entries_[newLeaves_[i].second].proxy = proxies[i];
  newLeaves_.clear();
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
  Rigidbody* ra = a.attachedRigidbody();
  Rigidbody* rb = b.attachedRigidbody();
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
  float dt = runtime_.fixedDeltaTime();
  if (dt > 0.0f) {
    accumulator_ += runtime_.deltaTime();
    int steps = 0;
    while (accumulator_ + 1e-9 >= dt && steps < maxStepsPerFrame) {
      Step(dt);
      accumulator_ -= dt;
      ++steps;
    }
    if (steps == maxStepsPerFrame && accumulator_ > dt) accumulator_ = 0;
  }
  UpdateContacts();
}

void PhysicsWorld::Step(float dt) {
  fixedStep.Raise(dt);
  std::vector<Ref<Rigidbody>> bodies = bodies_;
  for (auto& r : bodies)
    if (Rigidbody* b = r.Get(); b && b->isActiveAndEnabled()) b->Integrate(dt, gravity);
  std::erase_if(bodies_, [](const Ref<Rigidbody>& r) { return r == nullptr; });
}

void PhysicsWorld::UpdateContacts() {
  if (inContacts_) return;
  SyncTransforms();
  std::vector<Contact> now;
  for (int slot = 0; slot < static_cast<int>(entries_.size()); ++slot) {
    const Entry& t = entries_[slot];
    if (!t.collider || !t.hasShape || !t.collider->isTrigger()) continue;
    tree_.Query(t.shape.Bounds(), [&](int other) {
      if (other == slot) return;
      const Entry& o = entries_[other];
      if (!o.collider || !o.hasShape) return;
      if (o.collider->isTrigger() && o.id < t.id) return;  // that trigger's own pass finds the pair
      if (!CanContact(*t.collider, *o.collider) || !geom::Overlaps(t.shape, o.shape)) return;
      auto key = Key(t.id, o.id);
      Collider* a = t.id < o.id ? t.collider : o.collider;
      Collider* b = t.id < o.id ? o.collider : t.collider;
      now.push_back({key.first, key.second, Ref<Collider>(a), Ref<Collider>(b)});
    });
  }
  auto less = [](const Contact& x, const Contact& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; };
  std::sort(now.begin(), now.end(), less);
  now.erase(std::unique(now.begin(), now.end(),
                        [](const Contact& x, const Contact& y) { return x.idA == y.idA && x.idB == y.idB; }),
            now.end());

  std::vector<const Contact*> exits, enters, stays;
  std::size_t i = 0, j = 0;
  while (i < contacts_.size() || j < now.size()) {
    if (j == now.size() || (i < contacts_.size() && less(contacts_[i], now[j]))) {
      exits.push_back(&contacts_[i++]);
    } else if (i == contacts_.size() || less(now[j], contacts_[i])) {
      enters.push_back(&now[j++]);
    } else {
      stays.push_back(&now[j]);
      ++i;
      ++j;
    }
  }
  // Keep the old pairs alive while their exits are delivered.
  std::vector<Contact> old;
  old.swap(contacts_);
  contacts_ = now;
  inContacts_ = true;
  for (auto* c : exits) Deliver(kExit, *c);
  for (auto* c : enters) Deliver(kEnter, *c);
  for (auto* c : stays) Deliver(kStay, *c);
  inContacts_ = false;
}

void PhysicsWorld::Deliver(int kind, const Contact& c) {
  // A pair whose collider was destroyed or switched off in between reports nothing.
  auto live = [](const Ref<Collider>& r) { return r.Get() && r->IsRegistered(); };
  if (!live(c.a) || !live(c.b)) return;
  const Ref<Collider>& first = c.a->isTrigger() || !c.b->isTrigger() ? c.a : c.b;
  const Ref<Collider>& second = &first == &c.a ? c.b : c.a;
  auto sendTo = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!live(self) || !live(other)) return;
    std::vector<Ref<Component>> targets;
    for (auto& comp : self->sceneObject().components()) targets.emplace_back(comp.get());
    for (auto& t : targets) {
      if (!live(self) || !live(other)) return;
      Component* target = t.Get();
      if (!target) continue;
      if (kind == kEnter) Runtime::SendTriggerEnter(*target, *other.Get());
      else if (kind == kExit) Runtime::SendTriggerExit(*target, *other.Get());
      else Runtime::SendTriggerStay(*target, *other.Get());
    }
  };
  sendTo(first, second);
  sendTo(second, first);
}

}  // namespace engine

#include "schemeeight/SchemeEightCollisionQueries.h"

#include <algorithm>
#include <bit>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightMovementResolver.h"

namespace game::s8q {

namespace {

template <class T, class Query>
int Growing(std::vector<T>& buffer, Query&& query) {
  if (buffer.empty()) buffer.resize(1);
  for (;;) {
    const int count = query(buffer);
    if (count < static_cast<int>(buffer.size())) return count;
    buffer.resize(buffer.size() * 2);
  }
}

// Room for more than `count` entries, grown by doubling as a query would have grown the buffer.
template <class T>
void MakeRoom(std::vector<T>& buffer, std::size_t count) {
  if (buffer.empty()) buffer.resize(1);
  while (count >= buffer.size()) buffer.resize(buffer.size() * 2);
}

// The remembered answer copied into the buffer.
template <class T>
int Recall(const std::vector<T>& answer, std::vector<T>& buffer) {
  MakeRoom(buffer, answer.size());
  std::copy(answer.begin(), answer.end(), buffer.begin());
  return static_cast<int>(answer.size());
}

const engine::Collider* ColliderOf(const engine::RaycastHit& hit) { return hit.collider.Raw(); }
const engine::Collider* ColliderOf(const engine::Collider* collider) { return collider; }

// The solid entries of an answer with triggers, in its order, into the buffer: what the same query
// ignoring triggers answers, as the world tests each collider alone and drops triggers by their
// flag. False, with nothing written, where a collider is gone and cannot be asked.
template <class T>
bool Solid(const std::vector<T>& answer, std::vector<T>& buffer, int& count) {
  int solid = 0;
  for (const T& entry : answer) {
    const engine::Collider* c = ColliderOf(entry);
    if (!c) return false;
    if (!c->isTrigger()) ++solid;
  }
  MakeRoom(buffer, static_cast<std::size_t>(solid));
  count = 0;
  for (const T& entry : answer)
    if (!ColliderOf(entry)->isTrigger()) buffer[static_cast<std::size_t>(count++)] = entry;
  return true;
}

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
std::uint32_t Bits(int i) { return static_cast<std::uint32_t>(i); }
std::uint32_t Bits(engine::QueryTriggerInteraction q) { return static_cast<std::uint32_t>(q); }

// The global trigger rule is no part of the world's revision: such queries are not kept.
bool Memorable(const QueryMemo* memo, engine::QueryTriggerInteraction triggers) {
  return memo && triggers != engine::QueryTriggerInteraction::UseGlobal;
}

// A query through the memo (the key's last word is its trigger rule): the same query remembered;
// for one ignoring triggers, also the solid part of the same query with triggers. Otherwise asked,
// one ignoring triggers being asked with them (a few more tests) so that both kinds find it later.
template <class T, class Ask>
int Memoised(QueryMemo& memo, QueryMemo::Answers<T>& answers, QueryMemo::Key key, std::vector<T>& buffer, Ask&& ask) {
  using QTI = engine::QueryTriggerInteraction;
  memo.Validate();
  if (const std::vector<T>* known = answers.Find(key)) return Recall(*known, buffer);
  const bool ignoring = key.back() == Bits(QTI::Ignore);
  QueryMemo::Key wide = key;
  wide.back() = Bits(QTI::Collide);
  int count = 0;
  if (ignoring)
    if (const std::vector<T>* known = answers.Find(wide); known && Solid(*known, buffer, count)) return count;
  if (ignoring) {
    const int all = Growing(buffer, [&](std::vector<T>& b) { return ask(b, QTI::Collide); });
    std::vector<T>& kept = answers.Add(wide);
    kept.assign(buffer.begin(), buffer.begin() + all);
    if (Solid(kept, buffer, count)) return count;
    // A collider gone from the answer: asked as asked.
  }
  const int all = Growing(buffer, [&](std::vector<T>& b) { return ask(b, static_cast<QTI>(key.back())); });
  answers.Add(key).assign(buffer.begin(), buffer.begin() + all);
  return all;
}

}  // namespace

void QueryMemo::Validate() {
  engine::PhysicsWorld& world = engine::Physics::World();
  world.SyncTransforms();
  if (world.Serial() != serial_ || world.Revision() != revision_) {
    serial_ = world.Serial();
    revision_ = world.Revision();
    casts.count = casts.next = 0;
    overlaps.count = overlaps.next = 0;
  }
}

int OverlapCapsule(engine::Vec3 centre, float halfSegment, float radius, int layerMask,
                   engine::QueryTriggerInteraction triggers, std::vector<engine::Collider*>& buffer, QueryMemo* memo) {
  const engine::Vec3 axis{0.0f, halfSegment, 0.0f};
  auto ask = [&](std::vector<engine::Collider*>& b, engine::QueryTriggerInteraction rule) {
    return engine::Physics::OverlapCapsuleNonAlloc(centre + axis, centre - axis, radius, b, layerMask, rule);
  };
  if (!Memorable(memo, triggers))
    return Growing(buffer, [&](std::vector<engine::Collider*>& b) { return ask(b, triggers); });
  QueryMemo::Key key{Bits(centre.x), Bits(centre.y), Bits(centre.z), Bits(halfSegment), Bits(radius), Bits(layerMask)};
  key.back() = Bits(triggers);
  return Memoised(*memo, memo->overlaps, key, buffer, ask);
}

int CapsuleCast(engine::Vec3 point1, engine::Vec3 point2, float radius, engine::Vec3 direction, float distance,
                int layerMask, engine::QueryTriggerInteraction triggers, std::vector<engine::RaycastHit>& buffer,
                QueryMemo* memo) {
  auto ask = [&](std::vector<engine::RaycastHit>& b, engine::QueryTriggerInteraction rule) {
    return engine::Physics::CapsuleCastNonAlloc(point1, point2, radius, direction, b, distance, layerMask, rule);
  };
  if (!Memorable(memo, triggers))
    return Growing(buffer, [&](std::vector<engine::RaycastHit>& b) { return ask(b, triggers); });
  const QueryMemo::Key key{Bits(point1.x), Bits(point1.y),  Bits(point1.z),    Bits(point2.x),    Bits(point2.y),
                           Bits(point2.z), Bits(radius),    Bits(direction.x), Bits(direction.y), Bits(direction.z),
                           Bits(distance), Bits(layerMask), Bits(triggers)};
  return Memoised(*memo, memo->casts, key, buffer, ask);
}

bool Excludes(const engine::Collider& collider, const engine::Collider& capsule) {
  const int layer = capsule.sceneObject().layer();
  return layer >= 0 && layer < 32 && (collider.excludeLayers() & (1 << layer)) != 0;
}

CapsuleSpan CapsuleAt(const engine::CapsuleCollider& capsule, engine::Vec3 offset) {
  CapsuleSpan span;
  SchemeEightMovementResolver::GetSchemeEightCapsuleGeometry(capsule, span.centre, span.radius, span.half);
  span.centre += offset;
  return span;
}

}  // namespace game::s8q

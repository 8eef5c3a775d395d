#pragma once
// The capsule queries of free movement into per-hero buffers that grow by doubling: whenever a
// query fills its whole buffer it is repeated with twice the room, so the count returned is always
// below the capacity and nothing is lost. Buffers never shrink.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/Physics.h"

namespace game::s8q {

// The answers of the last few queries, handed back when a query is asked again with the very same
// arguments (bit for bit) while the physics world has not changed since: the same world (its
// serial) at the same revision once pending transforms are synced, as every query syncs first.
// One frame of free movement asks many of its casts and overlaps two or three times over, some
// once ignoring triggers and once with them: a query ignoring triggers is asked with them, and
// answers both.
class QueryMemo {
 public:
  static constexpr int kEntries = 16;
  // A query's arguments bit for bit, its trigger rule last.
  using Key = std::array<std::uint32_t, 13>;
  template <class T>
  struct Answers {
    struct Entry {
      Key key{};
      std::vector<T> hits;
    };
    std::array<Entry, kEntries> entries{};
    int count = 0, next = 0;
    const std::vector<T>* Find(const Key& key) const {
      for (int i = 0; i < count; ++i)
        if (entries[static_cast<std::size_t>(i)].key == key) return &entries[static_cast<std::size_t>(i)].hits;
      return nullptr;
    }
    std::vector<T>& Add(const Key& key) {
      Entry& e = entries[static_cast<std::size_t>(next)];
      next = (next + 1) % kEntries;
      count = count < kEntries ? count + 1 : kEntries;
      e.key = key;
      return e.hits;
    }
  };

  // Syncs the world and forgets every answer when it changed.
  void Validate();
  Answers<engine::RaycastHit> casts;
  Answers<engine::Collider*> overlaps;

 private:
  std::uint64_t serial_ = 0;
  std::uint64_t revision_ = 0;
};

// Colliders overlapping the upright capsule around `centre` (end centres at +-halfSegment along
// world up); answered from `memo` where it holds the same query.
int OverlapCapsule(engine::Vec3 centre, float halfSegment, float radius, int layerMask,
                   engine::QueryTriggerInteraction triggers, std::vector<engine::Collider*>& buffer,
                   QueryMemo* memo = nullptr);
// Every hit of the capsule between the two end centres cast along the unit direction; answered
// from `memo` where it holds the same query.
int CapsuleCast(engine::Vec3 point1, engine::Vec3 point2, float radius, engine::Vec3 direction, float distance,
                int layerMask, engine::QueryTriggerInteraction triggers, std::vector<engine::RaycastHit>& buffer,
                QueryMemo* memo = nullptr);
// The capsule's layer is among the collider's excluded layers.
bool Excludes(const engine::Collider& collider, const engine::Collider& capsule);

// The hero's upright capsule moved by `offset`: its centre, radius and half segment.
struct CapsuleSpan {
  engine::Vec3 centre;
  float radius = 0.0f;
  float half = 0.0f;
};
CapsuleSpan CapsuleAt(const engine::CapsuleCollider& capsule, engine::Vec3 offset);

}  // namespace game::s8q

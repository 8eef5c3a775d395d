#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class QueryTriggerInteraction;

// Whether Physics::Raycast hits, remembered for the last few rays asked: the same ray (every
// argument bit for bit) asked again while no collider of its mask has changed in the same world
// is answered without casting it. Before each answer the world is synced, as the cast would be.
// Held by whoever asks the same rays again and again (a character's sight of its target).
class RaycastMemo {
 public:
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q);

 private:
  struct Ray {
    std::uint32_t bits[7] = {};  // origin, direction, distance
    int mask = 0;
    bool hitTriggers = false;
    std::uint64_t world = 0, revision = 0;  // world 0: empty
    bool hit = false;
  };
  static constexpr int kRays = 4;
  Ray rays_[kRays];
  int next_ = 0;
};

}  // namespace engine

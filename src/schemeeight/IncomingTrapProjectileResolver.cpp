/*
 * Predicts when a projectile will strike a target and picks the most urgent one from a list of
 * such predictions. The impact time comes from an overlap test at the start point and then a
 * sphere sweep, in which the target must be the nearest thing hit, so anything standing in between
 * shields it. The selection works on times already computed and drops projectiles outside the
 * window or behind both camera and character. Colliders are compared by root transform, so a hit
 * on any part of a body counts as that body.
 */
#include "schemeeight/IncomingTrapProjectileResolver.h"

#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"

namespace game {

namespace {

// Every layer but the one that casts ignore. This project numbers its layers itself (2 is
// "Dungeon" here), so the layer is found by its name; without it every layer counts.
int ImpactMask() {
  const int ignored = engine::LayerMask::NameToLayer("Ignore Raycast");
  // A negative index means the name is not defined, and shifting by it would be invalid. For index
  // 5 the mask is every bit except 32.
  return ignored >= 0 ? ~(1 << ignored) : engine::Physics::AllLayers;
}

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

const engine::Transform* RootOf(const engine::Collider* collider) {
  return collider ? &const_cast<engine::Transform&>(collider->transform()).root() : nullptr;
}

// Returns the pooled buffer however the query ends.
template <class Buffer, void (*Return)(Buffer)>
struct Pooled {
  Buffer buffer;
  explicit Pooled(Buffer b) : buffer(std::move(b)) {}
  ~Pooled() { Return(std::move(buffer)); }
  // A copy would return the same buffer to the pool twice.
  Pooled(const Pooled&) = delete;
  Pooled& operator=(const Pooled&) = delete;
};

}  // namespace

bool IncomingTrapProjectileResolver::TryGetImpactTime(engine::Vec3 castOrigin, engine::Vec3 travelDirection,
                                                      float projectileSpeed, float castRadius, float predictionWindow,
                                                      const engine::Transform* target,
                                                      const engine::Transform* ignoredProjectileRoot,
                                                      float& timeToImpact) {
  // Zeroed first, so the early success for a target already touching reports an impact time of 0.
  // The value has a meaning only when the result is true.
  timeToImpact = 0.0f;
  // Written as a negated comparison so that a speed that is not a number is refused along with
  // zero and negative ones.
  if (predictionWindow < 0.0f || !(projectileSpeed > 0.0f) || !target || castRadius < 0.0f ||
      travelDirection.SqrMagnitude() <= 0.0f)
    return false;
  const engine::Vec3 direction = travelDirection.Normalized();
  const engine::Transform* targetRoot = &const_cast<engine::Transform*>(target)->root();
  const engine::Transform* ownRoot =
      ignoredProjectileRoot ? &const_cast<engine::Transform*>(ignoredProjectileRoot)->root() : nullptr;
  {
    // The inner scope gives this buffer back before the sweep rents its own. Other objects
    // touching the sphere do not hide the target here; only the projectile's own colliders are
    // skipped.
    Pooled<CustomUtils::ColliderBuffer, &CustomUtils::ReturnColliders> overlaps(CustomUtils::RentColliders());
    const int n = CustomUtils::OverlapSphereBuffered(castOrigin, castRadius, ImpactMask(), overlaps.buffer,
                                                     engine::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
      const engine::Transform* root = RootOf(overlaps.buffer[i]);
      if (!root || root == ownRoot) continue;
      if (root == targetRoot) return true;  // already touching
    }
  }
  Pooled<CustomUtils::RaycastHitBuffer, &CustomUtils::ReturnRaycastHits> hits(CustomUtils::RentRaycastHits());
  // The sweep reaches as far as the projectile flies within the window: speed 10 and a window of
  // 0.5 give a length of 5.
  const int n = CustomUtils::SphereCastBuffered(castOrigin, castRadius, direction, projectileSpeed * predictionWindow,
                                                ImpactMask(), hits.buffer, engine::QueryTriggerInteraction::Ignore);
  const engine::RaycastHit* nearest = nullptr;
  for (int i = 0; i < n; ++i) {
    const engine::RaycastHit& hit = hits.buffer[i];
    const engine::Transform* root = RootOf(hit.collider.Get());
    if (!root || root == ownRoot) continue;
    // The hits are not assumed to be sorted, so the smallest distance is searched for.
    if (!nearest || hit.distance < nearest->distance) nearest = &hit;
  }
  // With a wall at distance 2 and the target at 3, the wall is nearest and there is no impact.
  // With the wall gone, speed 10 gives 3 / 10 = 0.3 seconds.
  if (!nearest || RootOf(nearest->collider.Get()) != targetRoot) return false;
  timeToImpact = nearest->distance / projectileSpeed;
  return timeToImpact <= predictionWindow;
}

engine::Object* IncomingTrapProjectileResolver::SelectEarliest(
    const std::vector<IncomingTrapProjectileCandidate>& candidates, engine::Vec3 cameraForward,
    engine::Vec3 characterForward, float predictionWindow) {
  if (candidates.empty() || predictionWindow < 0.0f) return nullptr;
  const IncomingTrapProjectileCandidate* best = nullptr;
  for (const IncomingTrapProjectileCandidate& c : candidates) {
    // Both ends of the window count as inside, and a projectile that no longer exists is passed
    // over.
    if (!c.projectile.Get() || c.timeToImpact < 0.0f || c.timeToImpact > predictionWindow) continue;
    if (!IsAheadOfEither(c.directionToProjectile, cameraForward, characterForward)) continue;
    // The strict comparison keeps the earlier entry of the list when two times are equal.
    if (!best || c.timeToImpact < best->timeToImpact) best = &c;
  }
  return best ? best->projectile.Get() : nullptr;
}

bool IncomingTrapProjectileResolver::IsAheadOfEither(engine::Vec3 directionToProjectile, engine::Vec3 cameraForward,
                                                     engine::Vec3 characterForward) {
  // Height is ignored. A projectile straight above or below has no horizontal direction left and
  // counts as not ahead.
  const engine::Vec3 flat = Flat(directionToProjectile);
  if (flat.SqrMagnitude() <= 0.0f) return false;
  const engine::Vec3 direction = flat.Normalized();
  return IsInFrontHemisphere(direction, Flat(cameraForward)) || IsInFrontHemisphere(direction, Flat(characterForward));
}

bool IncomingTrapProjectileResolver::IsInFrontHemisphere(engine::Vec3 direction, engine::Vec3 forward) {
  // A view pointing straight up or down has no horizontal part; it answers false and leaves the
  // decision to the other direction.
  if (forward.SqrMagnitude() <= 0.0f) return false;
  // Zero is included, so a projectile exactly to the side, at 90 degrees, still counts as in
  // front.
  return engine::Vec3::Dot(direction, forward.Normalized()) >= 0.0f;
}

}  // namespace game

#pragma once
// Which trap projectile is about to hit a blocking hero: impact time by an overlap and a sphere
// sweep along the projectile's flight, and the earliest of several that come from ahead.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

struct IncomingTrapProjectileCandidate {
  engine::Ref<engine::Object> projectile;
  engine::Vec3 directionToProjectile{};
  float timeToImpact = 0.0f;
};

class IncomingTrapProjectileResolver {
 public:
  IncomingTrapProjectileResolver() = delete;
  // True when the swept sphere reaches the target's hierarchy first within the window (time 0
  // when it touches it already); walls and other bodies nearer than the target hide it.
  static bool TryGetImpactTime(engine::Vec3 castOrigin, engine::Vec3 travelDirection, float projectileSpeed,
                               float castRadius, float predictionWindow, const engine::Transform* target,
                               const engine::Transform* ignoredProjectileRoot, float& timeToImpact);
  static bool IsEligibleBlocker(bool isSchemeEight, bool isWarden, bool isRanger, bool isMage) {
    return isSchemeEight && (isWarden || isRanger || isMage);
  }
  static bool IsEligibleBlocker(bool isSchemeEight, bool isWarden, bool isRanger) {
    return isSchemeEight && (isWarden || isRanger);
  }
  static engine::Object* SelectEarliest(const std::vector<IncomingTrapProjectileCandidate>& candidates,
                                        engine::Vec3 cameraForward, engine::Vec3 characterForward,
                                        float predictionWindow);
  static bool IsAheadOfEither(engine::Vec3 directionToProjectile, engine::Vec3 cameraForward,
                              engine::Vec3 characterForward);
  static bool IsInFrontHemisphere(engine::Vec3 direction, engine::Vec3 forward);
};

}  // namespace game

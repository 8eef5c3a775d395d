#pragma once
// The hero's free-movement charge: its aim at an enemy or a breakable object within the wedge,
// the route and hazard tests along the dash, the preparation and its permission, the dash itself
// and its end. One lives in each hero's scheme-eight state with the aim's memories; the
// controller it works for is bound on every access.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "schemeeight/SchemeEightHeroBound.h"

namespace engine {
class CapsuleCollider;
class Collider;
class Component;
}  // namespace engine

namespace game {

class CustomCharacter;
class EnemyCharacter;
class PlayerController;

class SchemeEightCharge : public SchemeEightHeroBound<SchemeEightCharge> {
 public:
  // Ends a prepared or running scheme-eight charge.
  void ClearSchemeEightCharge(bool restoreIdle);
  // The dash along the prepared direction, tested against the movement capsule, then the impact.
  engine::Routine SchemeEightChargeCoroutine();
  // The dash's capsule tests.
  bool IsSchemeEightChargePositionClear(engine::CapsuleCollider* capsule);
  // The nearest water, hole or invisible obstacle a capsule and a foot-high sphere swept along the
  // movement meet.
  bool TryGetSchemeEightChargeHazard(engine::CapsuleCollider* capsule, engine::Vec3 movement, float& hazardDistance);
  static constexpr float SchemeEightChargeHalfAngle = 25.0f;
  static constexpr float SchemeEightChargeWindUpAwarenessSeconds = 1.0f;
  static constexpr float SchemeEightChargeMeleeCheckRange = 8.0f;
  static constexpr float SchemeEightChargeFootSweepHeight = 0.15f;
  engine::Ref<engine::Component> schemeEightChargeAimedDestructible;
  engine::Ref<engine::Component> schemeEightChargeDestructible;
  engine::Ref<engine::Component> schemeEightChargeDestructibleBodyOwner;
  engine::Ref<engine::Collider> schemeEightChargeDestructibleBody;
  float schemeEightChargePreparedTime = 0.0f;
  engine::Vec3 schemeEightChargeSafePosition{};
  engine::RoutineHandle schemeEightChargeRoutine;
  // ---- Free-movement charge aim and route ----
  static constexpr float SchemeEightChargeEnemyStopMargin = 0.2f;
  static constexpr float SchemeEightChargeDestructibleStopMargin = 0.04f;
  static constexpr float SchemeEightChargeMinimumStop = 0.02f;
  // Whether an enemy may be charged: alive, hostile, 0.02 to 18 m away, within 25 degrees of the
  // camera (or the facing) when the wedge is required, and in sight 0.5 m above the feet.
  bool IsSchemeEightChargeTarget(const EnemyCharacter* enemy, engine::Vec3 cameraForward, engine::Vec3 facing,
                                 bool requireWedge, float& angle, float& distance) const;
  bool IsSchemeEightChargeTargetInMeleeReach(const EnemyCharacter* enemy) const;
  bool TryGetSchemeEightChargeDestructible(engine::Component* candidate, engine::Collider*& body);
  bool IsSchemeEightChargeDestructibleInMeleeReach(const engine::Component* destructible) const;
  EnemyCharacter* FindSchemeEightChargeWedgeTarget(engine::Vec3 cameraForward, engine::Vec3 facing,
                                                   bool skipMeleeReach) const;
  // A valid, safe aim: direction and distance to the aim point, and the charged enemy (none for a
  // breakable object, which lands in schemeEightChargeAimedDestructible).
  bool TryGetSchemeEightChargeAim(engine::Vec3& direction, float& distance, EnemyCharacter*& target, bool syncPhysics);
  bool TryGetSchemeEightChargeDestructibleAim(engine::Component* destructible, engine::Collider* body, bool syncPhysics,
                                              engine::Vec3& direction, float& distance);
  static engine::Vec3 GetSchemeEightChargeRestPosition(const CustomCharacter* target);
  float GetSchemeEightChargeStopDistance(const CustomCharacter* target, engine::CapsuleCollider* capsule,
                                         float centerDistance) const;
  bool IsSchemeEightChargeRouteClear(engine::CapsuleCollider* capsule, engine::Vec3 direction, float distance,
                                     float spacingStop);
  static bool IsSchemeEightChargeHazardCollider(const engine::Collider* collider);
  // Aim and permission of a free-movement charge.
  bool TryPrepareSchemeEightCharge();
  bool CanStartSchemeEightCharge();
  // A charge runs or was prepared less than a second ago.
  bool IsSchemeEightChargeInProgress() const;
};

}  // namespace game

#pragma once
// The base of every scripted straight-flying projectile (thrown hammer, net, shuriken, enemy rock
// and spear, trap spears). The creating action gives it its shooter and a copy of the attack;
// it then moves itself each frame along a remembered direction, may turn towards a homing target
// and may drop out of the air past a reliable range, and hands what it hits to its kind's
// DoEffectOnHit.
#include <memory>
#include <optional>
#include <unordered_set>

#include "combat/CustomAttack.h"
#include "combat/ProjectileFlight.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

class CustomCharacter;
class CustomDestructable;

class CustomProjectile : public engine::Component, public ProjectileStraightFlight {
 public:
  // The exact contact of the hit being handled, set only while a sweep contact is dispatched.
  std::optional<engine::Vec3> alertContactPoint;
  engine::Ref<CustomCharacter> sourceCharacter;
  float expireTimeAfterCollision = 0.0f;
  // Fixed damage of a trap's projectile.
  std::int32_t damage = 0;
  bool triggerEnabled = true;
  bool destroyCalled = false;
  bool thinFlightTraceReady = false;
  std::unordered_set<const engine::Collider*> thinFlightContacts;
  std::unordered_set<const CustomDestructable*> thinFlightDestructibles;

  // Whether the hero's shield block may face and stop this projectile.
  virtual bool IsBlockableTrapProjectile() const { return false; }
  virtual bool AcceptThinFlightContact(const engine::Collider* collider);
  virtual void UpdateTravelDirection();
  virtual bool IsHomingTargetValid(engine::Transform* target);
  // `targetCharacter` none: a hit on level geometry or the end of a fall.
  virtual void DoEffectOnHit(CustomCharacter* targetCharacter) = 0;
  virtual void OnTriggerContact(engine::Collider* collider);
  virtual void OnDestructableHit(engine::Collider* collider);
  virtual void DestroyProjectile();

  // ---- What the creating action calls ----
  void SetLaunchDirection(engine::Vec3 direction);
  engine::Vec3 GetTravelDirection() const;
  // A contact found at launch: level geometry may end the flight even under thin-wall flight.
  void ApplyInitialContact(engine::Collider* collider);
  bool CanHitThinFlightContact(const engine::Collider* collider) { return AcceptThinFlightContact(collider); }

  static bool IsHomingTargetStateValid(bool active, bool enabled, bool alive, bool hostile) {
    return active && enabled && alive && hostile;
  }
  static bool IsHomingTargetInRange(float distance, float reliableRange) {
    return distance >= 0.0f && distance <= reliableRange;
  }
  static engine::Vec3 TurnTowardsHomingTarget(engine::Vec3 currentDirection, engine::Vec3 targetDirection,
                                              float maxTurnDegrees) {
    return ProjectileHomingState::TurnTowardsHomingTarget(currentDirection, targetDirection, maxTurnDegrees);
  }

 protected:
  void OnEnable() override;
  // The frame step: kinds run it first and add their own.
  void Update() override;
  void OnTriggerEnter(engine::Component& other) override;

  template <class Projectile>
  friend void StepStraightFlight(Projectile& p, engine::Transform& t, float dt);
  // The base flight of one frame; false when the projectile stopped flying in it.
  void StepFlight();
  void CheckThinWallHit(engine::Vec3 previous);
  // Under thin-wall flight a trigger contact only tests the place where the projectile stands.
  bool ResolveThinFlightCallback();
  bool BoxWallHitIgnored() const;
  void EndFallWithoutContact();
  // Impact alert for a collider touched by this projectile.
  void AlertColliderImpact(engine::Collider* collider, CustomCharacter* directTarget);
  // The collider goes at once, the object after expireTimeAfterCollision.
  void DestroyObject();
  // Thin-wall flight applies to the current shooter.
  bool UsesThinWalls() const;
  // The flight reset of every enable; kinds add theirs.
  void ResetFlight();
};

}  // namespace game

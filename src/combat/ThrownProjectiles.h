#pragma once
// The thrown kinds of the projectile base: the Warden's hammer, the net, the shuriken, the
// enemies' ballistic rock and the spear of enemies and projectile traps. Each spins its model
// and has its own hit effect; the net roots its victim, the rock flies a ballistic arc.
#include "combat/CustomProjectile.h"
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
}

namespace game {

// Flies through destructibles, damaging each, and ends on a character, on level geometry, at
// the end of a fall or after its lifetime.
class HammerProjectile : public CustomProjectile {
 public:
  float rotatationSpeed = 1.0f;  // degrees per frame
  engine::Ref<engine::SceneObject> model;
  engine::Ref<engine::SceneObject> explosion;
  float repeatTime = 0.1f;
  float playTime = 0.0f;
  float maximumLifetime = 5.0f;
  float elapsedLifetime = 0.0f;

  void DoEffectOnHit(CustomCharacter* targetCharacter) override;

 protected:
  void Start() override { playTime = repeatTime; }
  void Update() override;
  void Explosion(engine::Transform* at);
};

// Roots the first valid victim it reaches and holds on to it for the root's duration.
class NetProjectile : public CustomProjectile {
 public:
  float rootDuration = 0.0f;
  // Thrown by an enemy: catches friendly characters instead of hostile ones.
  bool enemyProjectile = false;
  float maxFlightTime = 3.0f;
  float flightTimeElapsed = 0.0f;

  bool AcceptThinFlightContact(const engine::Collider* collider) override;
  bool IsHomingTargetValid(engine::Transform* target) override;
  void DoEffectOnHit(CustomCharacter* targetCharacter) override;
  void OnTriggerContact(engine::Collider* collider) override;
  // The living character owning the hit box when it is on the side the net catches.
  CustomCharacter* GetValidVictim(const engine::Collider* collider) const;

 protected:
  void OnEnable() override;
  void Update() override;
  engine::Routine TrapInNet(engine::Ref<CustomCharacter> target, float duration);
};

// A ballistic rock thrown by an enemy: planned and flown with the same air drag, so that it
// comes down where it was aimed.
class RockProjectile : public CustomProjectile {
 public:
  engine::Ref<engine::SceneObject> model;
  engine::Ref<engine::SceneObject> explosion;
  float repeatTime = 0.1f;
  float playTime = 0.0f;
  engine::Vec3 initialVelocity{};
  float gravity = -9.81f;
  float airResistanceCoefficient = 0.05f;
  float rotatationSpeed = 1.0f;
  float velocityIncreaseCoefficient = 1.0f;
  engine::Vec3 currentVelocity{};
  engine::Vec3 currentPosition{};

  void DoEffectOnHit(CustomCharacter* targetCharacter) override;
  // The horizontal throw speed, between 0.5 and 60, whose simulated drop over `horizontal`
  // matches `drop`.
  float SolveSchemeEightLaunchSpeed(float horizontal, float drop) const;
  // How far the rock has dropped when it has covered `horizontal`; +infinity when it falls too
  // far or takes too long first.
  float SimulateDropAt(float speed, float horizontal) const;
  // One step of the drag: along the velocity, proportional to the square of the speed.
  void ApplyDrag(engine::Vec3& velocity, float deltaTime) const;

 protected:
  void Start() override;
  void Update() override;
};

class ShurikenProjectile : public CustomProjectile {
 public:
  float rotatationSpeed = 1.0f;
  engine::Ref<engine::SceneObject> model;

  void DoEffectOnHit(CustomCharacter* targetCharacter) override;

 protected:
  void Update() override;
};

class SpearProjectile : public CustomProjectile {
 public:
  float rotatationSpeed = 1.0f;
  engine::Ref<engine::SceneObject> model;
  // A trap's spear hurts this share of the hero's maximum health.
  float damageMaxHealthPercentage = 0.75f;

  // Only a trap's spear (no shooter) may be faced and blocked by the hero.
  bool IsBlockableTrapProjectile() const override { return !sourceCharacter.Get(); }
  void DoEffectOnHit(CustomCharacter* targetCharacter) override;

 protected:
  void Update() override;
};

}  // namespace game

#pragma once
// Fireball-like spell projectiles: inert until Init, then flying like the projectile base (speed,
// homing, range falloff, thin-wall flight), exploding on whatever they hit, reflected by a
// blocking Warden, and removed only once the explosion has played out.
#include <memory>
#include <optional>
#include <string>

#include "combat/CustomAttack.h"
#include "combat/ProjectileFlight.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace game {

class CustomCharacter;
class CustomDestructable;
class EnemyCharacter;
class FireballBurningGround;

class CustomProjectileSpell : public engine::Component, public ProjectileStraightFlight {
 public:
  std::optional<engine::Vec3> alertContactPoint;
  std::string spellParticleSound;
  std::string explosionSound;
  engine::Ref<engine::ParticleSystem> spellParticle;
  engine::Ref<engine::ParticleSystem> explosion;
  // The caster; the reflector once the spell is reflected.
  engine::Ref<CustomCharacter> sourceCharacter;
  // Least real time between DestroyProjectile and the removal of the object.
  float destroyDelay = 0.0f;
  bool triggerEnabled = false;
  bool reflected = false;
  bool destroyCalled = false;
  bool thinFlightTraceReady = false;
  engine::Ref<engine::Transform> homingTargetLookupTransform;
  engine::Ref<EnemyCharacter> homingTargetLookupEnemy;

  // Called by every creator right after setting the caster and the attack.
  void Init();
  void SetLaunchDirection(engine::Vec3 direction);
  void ApplyInitialContact(engine::Collider* collider);

  virtual bool IsHomingTargetValid(engine::Transform* target);
  virtual void DoEffectOnHit(CustomCharacter* targetCharacter, CustomDestructable* destructable) = 0;
  virtual void OnTriggerContact(engine::Collider* collider);
  virtual void OnDestructableHit(engine::Collider* collider);
  virtual void DestroyProjectile();
  void Explosion();

 protected:
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(engine::Component& other) override;
  template <class Projectile>
  friend void StepStraightFlight(Projectile& p, engine::Transform& t, float dt);

  bool UsesThinWalls() const;
  bool BoxWallHitIgnored() const;
  void CheckThinWallHit(engine::Vec3 previous);
  void EndFallWithoutContact();
  engine::Routine DestroyObject();
};

// A direct hit; a reflected fireball hurts its first caster with that caster's own damage.
class FireballProjectileSpell : public CustomProjectileSpell {
 public:
  void DoEffectOnHit(CustomCharacter* targetCharacter, CustomDestructable* destructable) override;
};

// The Mage's fireball: a direct hit and a burning ground on the cell of the impact.
class FireballMageProjectileSpell : public CustomProjectileSpell {
 public:
  engine::Ref<FireballBurningGround> aoeScript;
  engine::Ref<engine::SceneObject> fireGround;
  // Its height is the height the burning ground is placed at.
  engine::Vec3 fireGroundPosition{};
  float fireGroundSeconds = 4.0f;  // how long a ground it carries lasts once left burning

  void DoEffectOnHit(CustomCharacter* targetCharacter, CustomDestructable* destructable) override;
};

}  // namespace game

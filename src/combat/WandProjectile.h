#pragma once
// The bolt of the hero's wand: a physics body without gravity, a solid box collider and a trigger
// volume. It ends at its first character, destructible or wall, shows the hit effect of its
// damage type, and with the Mage's Bounce skill may strike once more at a neighbour of what it
// hit. Unlike the arrow it has no kinds, no pierce and no sticking; solid collisions never hit a
// character.
#include <memory>
#include <optional>
#include <vector>

#include "combat/CustomAttack.h"
#include "combat/ProjectileFlight.h"
#include "engine/core/Component.h"

namespace engine {
class BoxCollider;
class Collider;
class Collision;
class ParticleSystem;
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace game {

class AudioManager;
class BounceSkill;
class Cell;
class CustomCharacter;

class WandProjectile : public engine::Component {
 public:
  static constexpr float FALLOFF_GRAVITY_SCALE = 0.6f;

  std::optional<engine::Vec3> alertContactPoint;
  engine::Ref<CustomCharacter> sourceCharacter;
  std::shared_ptr<CustomAttack> attack;
  engine::Ref<engine::SceneObject> projectileEffect;
  engine::Ref<engine::SceneObject> hitPhysicalEffect, hitWaterEffect, hitLightningEffect, hitFireEffect,
      hitArcaneEffect, hitPoisonEffect;
  std::int32_t damageBonus = 0;
  engine::Ref<CustomCharacter> lastHitCharacter;
  engine::Ref<engine::BoxCollider> projectileCollider;
  engine::Ref<engine::Rigidbody> rigidbodyScript;
  engine::Vec3 lastPosition{}, lastVelocity{}, lastAngularVelocity{};
  engine::Ref<AudioManager> audioManager;
  bool wallHitAllowed = false;
  bool flightFinished = false;
  bool checkingThinFlight = false;
  ProjectileRangeFalloff rangeFalloff;
  engine::Ref<BounceSkill> bounceSkill;

  // ---- What the wand calls while it launches the bolt ----
  void PrepareInitialImpact(engine::Rigidbody* body);
  void ApplyInitialContact(engine::Collider* collider);
  void ConfigureRangeFalloff(engine::Vec3 launchPoint, float groundY, float reliableRange) {
    rangeFalloff.Configure(launchPoint, groundY, reliableRange, FALLOFF_GRAVITY_SCALE);
  }
  bool IsFlightFinished() const { return flightFinished; }
  bool UsesThinWalls() const;
  void DestroyProjectile();

  virtual bool RollBounce(std::int32_t percentage);
  virtual void PlayWandHitEffects(const char* hitSound, CustomCharacter* targetCharacter,
                                  engine::Vec3 hitPositionIfNotCharacter);
  virtual bool OnCharacterHit(CustomCharacter* targetCharacter, engine::Collider* collider, CustomAttack* usedAttack);
  virtual void OnEnvironmentHit(engine::Collider* collider);
  virtual void OnProjectileHit(engine::Collider* other, bool canHitCharacter);
  virtual void OnDestructableHit(engine::Collider* collider);

  // ---- Bounce ----
  bool BounceSecondaryHit(CustomCharacter* originTarget);
  void BounceSecondaryHitFromDestructable(engine::Collider* originCollider);
  bool BounceHit(CustomCharacter* target);
  bool DamageEnemyIfAtCell(Cell* cell, CustomCharacter* excluded);
  bool DamageDestructableIfAtCell(Cell* cell);

 protected:
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Component& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void PlayWandEffects();
  void TakeSnapshot();
  void CheckThinWallHit();
  void EndIfStopped();
  // The bounce skill is learned and its roll won.
  bool BounceRollWon();
  bool BounceAroundFootprints(CustomCharacter* originTarget);
  engine::SceneObject* HitEffectFor(AttackDamageType type) const;
};

}  // namespace game

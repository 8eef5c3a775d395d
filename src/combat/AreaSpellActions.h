#pragma once
// Skill actions whose hits are placed in space rather than carried by a projectile: the Mage's
// Grasp of Thorns (roots one enemy in bleeding thorns) and Shield Explosion (the emptied energy
// shield bursts around the Mage), and the Warden's Shockwave (a wave running three cells ahead).
#include <cstdint>
#include <vector>

#include "combat/CustomAction.h"
#include "combat/CustomShootProjectileActions.h"
#include "engine/core/Routine.h"
#include "types/AttackResult.h"

namespace engine {
class Collider;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class Absorb;
class CharacterStats;
class Cell;
class PlayerCharacter;
struct AbsorbDepletedEventArgs;

// On the thorns instance: roots its target and bleeds it for the attack's duration.
class GraspOfThornsEffect : public engine::Component {
 public:
  engine::Ref<CustomCharacter> sourceCharacter;
  std::shared_ptr<CustomAttack> attack;

  void DoEffectOnHit(CustomCharacter* target);

 protected:
  void OnEnable() override;

 private:
  engine::Routine Grasp(CustomCharacter* target, float duration);
};

class GraspOfThornsAction : public TriggerAttackAction {
 public:
  static constexpr float RaycastDistance = 150.0f;
  static constexpr float SchemeEightTargetRange = 40.0f;

  engine::Ref<engine::SceneObject> projectileTemplate;
  engine::Ref<engine::Transform> spawnTransform;
  engine::Ref<CustomCharacter> targetCharacter;

  // Without a target nothing starts and nothing is spent.
  bool StartAction() override;
  void ShootProjectile() override;
  GraspOfThornsEffect* CreateGraspOfThornsEffect(CustomCharacter* enemy);
  CustomCharacter* GetTargetAttackableCharacter();
  CustomCharacter* GetSchemeEightCameraTarget(PlayerCharacter* player);
};

class ShieldExplosionAction : public TriggerAttackAction {
 public:
  engine::Ref<engine::SceneObject> projectileTemplate;
  engine::Ref<engine::Transform> spawnTransform;

  void ShootProjectile() override;
  void OnAbsorbDepleted(Absorb* sender, const AbsorbDepletedEventArgs& args);
  void DamageEnemyIfAtCell(Cell* cell, float amount);
  AttackResult DamageHit(CustomCharacter* target, float amount);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The stats whose shield the action listens to.
  engine::Ref<CharacterStats> subscribedStats_;
  engine::EventToken subscription_ = 0;
};

class ShockwaveAction : public CustomShootProjectileTriggerAction {
 public:
  static constexpr float WAVE_END_TIME = 0.6f;

  bool firstHitDone = false;
  engine::Ref<engine::Collider> forwardCollider1;
  engine::Ref<engine::Collider> forwardCollider2;
  engine::Ref<engine::Collider> forwardCollider3;
  // Characters already hit by the current wave.
  std::vector<CustomCharacter*> enemiesHit;
  std::vector<CustomCharacter*> zoneHitBuffer;
  std::int32_t armedZones = 0;
  bool sweeping = false;
  engine::RoutineHandle sweepHandle;
  bool finalZoneArmed = false;

  bool StartAction() override;
  void ShootProjectile() override;
  bool AutoRotateSchemeEightTowardTarget() const override { return false; }
  void AfterCreateProjectile(CustomProjectile* /*projectileObject*/) override { firstHitDone = false; }
  // The third zone's arming is still to come or the sweep runs.
  bool HasPendingHits() const;
  engine::Collider* ZoneCollider(std::int32_t n) const;

  void DamageTargetAtForwardCell();
  void DamageTargetAtDoubleForwardCell();
  void DamageTargetAtTripleForwardCell();
  void ArmZone(std::int32_t n);
  bool DamageCharactersInZone(engine::Collider* zone);
  AttackResult DamageTarget(CustomCharacter* target);

 private:
  void SweepArmedZones();
  engine::Routine Sweep();
};

}  // namespace game

#pragma once
// The skill actions whose work is small: they adjust the skill's attack or start a buff, fire an
// animation and leave the blow to an animation event, or they throw one projectile.
#include <cstdint>
#include <string>

#include "combat/CustomAction.h"
#include "combat/CustomShootProjectileActions.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class EnemyCharacter;

// ---- Attack actions: the blow comes from the class controller's hit handler ----

class AssaultAction : public TriggerAttackAction {
 public:
  bool StartAction() override;
};

class ChargeAction : public TriggerAttackAction {
 public:
  bool ActionPossible() override;
  // Under free movement nothing starts without a charge aim.
  bool StartAction() override;
  bool AutoRotateSchemeEightTowardTarget() const override { return false; }
};

class CorpseExplosionAction : public TriggerAttackAction {
 public:
  // A visible corpse, or Sacrifice learned with a summon of the Mage's alive.
  bool ActionPossible() override;
  bool StartAction() override;
};

class WhirlwindAction : public TriggerAttackAction {
 public:
  bool StartAction() override;
};

class ThrowHammerAction : public TriggerAttackAction {
 public:
  engine::Ref<engine::SceneObject> projectileTemplate;
  float projectileSpeed = 20.0f;
  engine::Ref<engine::Transform> spawnTransform;
  // The hammer held in the hand until it flies.
  engine::Ref<engine::SceneObject> projectileInHand;
  bool projectileCreated = false;

  bool StartAction() override;
  // The throw's animation event.
  void ShootProjectile() override;
  bool ResolveDefensiveStanceBonusOnProjectileImpact() const override { return true; }
  virtual void AfterCreateProjectile(CustomProjectile* projectile);
  // The throw animation's end event.
  void EndShootAction();
};

// ---- Projectile actions ----

class FireballAction : public CustomShootProjectileSpellTriggerAction {
 public:
  void AfterCreateProjectile(CustomProjectileSpell* spell) override;
};

class ThrowNetAction : public CustomShootProjectileAction {
 public:
  float projectileSpeed = 20.0f;
  engine::Ref<CustomProjectile> lastProjectile;
  engine::Ref<EnemyCharacter> schemeEightTargetForProjectile;

  // A net of this action still flies.
  bool HasActiveProjectile();
  bool ActionPossible() override;
  bool StartAction() override;
  void ShootProjectile() override;
  void AfterCreateProjectile(CustomProjectile* projectile) override;
};

class ThrowShurikenAction : public CustomShootProjectileAction {
 public:
  float projectileSpeed = 20.0f;

  bool StartAction() override;
  void AfterCreateProjectile(CustomProjectile* projectile) override;
};

// Freezes the enemies its ring touches at the cast; no damage to characters.
class FrostNovaAction : public TriggerAction {
 public:
  static constexpr float kRingSeconds = 0.5f;

  engine::Ref<engine::SceneObject> effectTemplate;
  engine::Ref<engine::Collider> effectCollider;

  void Init(CustomSkill* skillToPerform, CustomCharacter* performer) override;
  void ShootProjectile() override;
  void OnEffectContact(engine::Collider* other);

 private:
  void FreezeTarget(CustomCharacter* target);
  // Waits for the target's thaw, then freezes it anew.
  engine::Routine RefreezeAfterThaw(CustomCharacter* target);
};

// ---- Plain actions ----

class HealingPotionAction : public CustomAction {
 public:
  bool ShowIcon() override;
  bool StartAction() override;
};

class NoAction : public CustomAction {
 public:
  bool ShowIcon() override { return false; }
};

class ShieldBashAction : public CustomAction {
 public:
  std::string animationTrigger;
  std::string startSound;
  std::string effectSound;  // not read by the action

  bool StartAction() override;
};

class WerewolfTransformationAction : public CustomAction {
 public:
  float percentageCapEnable = 0.3f;
  engine::Ref<engine::ParticleSystem> smoke;

  // Only from idle, standing still, with no attack or block under way.
  bool ActionPossible() override;
  // At low health and in human form.
  bool ShowIcon() override;
  bool StartAction() override;
};

}  // namespace game

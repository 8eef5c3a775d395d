#pragma once
// The three action bases that launch a projectile at an animation event: a plain action whose
// projectile keeps the attack of its template (throwing a net or shurikens), and two attack
// actions whose projectile or spell carries a copy of the skill's attack. The projectile leaves
// the spawn point along the character's facing.
#include "combat/CustomAction.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class CustomProjectile;
class CustomProjectileSpell;

class CustomShootProjectileAction : public CustomAction {
 public:
  engine::Ref<engine::SceneObject> projectileTemplate;
  engine::Ref<engine::Transform> spawnTransform;

  // The base start, then the hero's free-movement facing for a ranged action; the subclasses fire
  // their own throw animation.
  bool StartAction() override;
  void ShootProjectile() override;
  virtual void AfterCreateProjectile(CustomProjectile* projectileObject) = 0;

 protected:
  void OnDisable() override;
};

class CustomShootProjectileTriggerAction : public TriggerAttackAction {
 public:
  engine::Ref<engine::SceneObject> projectileTemplate;
  engine::Ref<engine::Transform> spawnTransform;

  void ShootProjectile() override;
  bool ResolveDefensiveStanceBonusOnProjectileImpact() const override { return true; }
  virtual void AfterCreateProjectile(CustomProjectile* projectileObject) = 0;
};

class CustomShootProjectileSpellTriggerAction : public TriggerAttackAction {
 public:
  engine::Ref<engine::SceneObject> projectileTemplate;
  engine::Ref<engine::Transform> spawnTransform;

  void ShootProjectile() override;
  bool ResolveDefensiveStanceBonusOnProjectileImpact() const override { return true; }
  virtual void AfterCreateProjectile(CustomProjectileSpell* projectileObject) = 0;
};

}  // namespace game

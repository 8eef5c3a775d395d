#pragma once
// The three action bases that launch a projectile from a spawn point along the character's
// facing: CustomShootProjectileAction (the projectile keeps its template's attack),
// CustomShootProjectileTriggerAction (it carries a copy of the action's attack) and
// CustomShootProjectileSpellTriggerAction (the same for spell projectiles, which also initialise).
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

  // Energy and triggers (no animator trigger: the subclasses fire their own throw), then the
  // hero's ranged facing.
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

// A copy of the template at the spawn point, with no parent, facing along the character's
// forward direction; none without a template, a spawn point or a character.
engine::SceneObject* CreateActionProjectileObject(engine::SceneObject* projectileTemplate,
                                                  engine::Transform* spawnTransform, CustomCharacter* character);

}  // namespace game

#pragma once
// The traps of the levels: the step trap a pressure plate snaps, the repeating mechanical trap,
// the boss-room trap that fires only while the boss fights, the fire traps and burning ground
// that burn whoever stands in their flames, the projectile trap and the shoot-through cell.
// Trap damage is measured against the hero's maximum health, whoever the victim is.
#include <cstdint>
#include <string>
#include <vector>

#include "dungeon/Cell.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "world/StepTriggers.h"

namespace game {

class AudioManager;
class CustomCharacter;
class CustomTrigger;
class EnemyCharacter;

// Snaps when a pressure plate fires it; given a victim it wounds and roots it.
class ActivateTrap : public engine::Component, public IStepTriggerable {
 public:
  std::string activateAnimation = "Activate";
  std::string deactivateAnimation = "Deactivate";
  float damageDelay = 0.5f;
  float rootDuration = 3.0f;
  float animatorStopTime = 0.5f;  // the jaws stay shut after this
  float damageScaleFactor = 0.45f;
  engine::Ref<engine::Animator> animator;

  void Activate() override;
  void Activate(CustomCharacter* character) override;
  void Deactivate();

 protected:
  void Start() override;

 private:
  engine::Routine DamageRoutine(engine::Ref<CustomCharacter> victim);
  engine::Routine RootRoutine(engine::Ref<CustomCharacter> victim);
};

// Cycles by itself every `repeatTime` after `initDelay`; optionally blocks its cell while fully out.
class ActivateTrapRepeat : public engine::Component, public ICellOccupied {
 public:
  std::string activateAnimation = "Activate";
  std::string deactivateAnimation = "Deactivate";
  float initDelay = 0.0f;
  float repeatTime = 3.0f;
  float deactivationTime = 0.0f;
  bool blockMovementWhenFullyActivated = false;
  std::string soundOnActivate, soundOnDeactivate;

  // ---- Run-time state ----
  Cell* cellPosition = nullptr;
  engine::Ref<engine::Animator> animator;
  float enabledTime = 0.0f;
  bool activated = false;
  bool activationStarted = false;
  bool deactivationStarted = false;
  bool cellOccupiedByMe = false;
  int restStateHash = 0;
  bool firstCycleStarted = false;
  bool leftRest = false;
  bool returnsToRest = false;

  void Activate();
  void Deactivate();
  void Activated();
  void Deactivated();
  // For animation events: a sound at the trap.
  void Play(const std::string& sound);
  bool IsCellOccupied(const Cell*) override { return cellOccupiedByMe; }

 protected:
  void Start() override;
  void OnEnable() override { enabledTime = initDelay; }
  void Update() override;

 private:
  void Resynchronise();
  std::string restStateName_;
  bool restRemembered_ = false;
};

// Fires only while the boss lives, fights and stands away from it.
class ActivateTrapRepeatBoss : public engine::Component {
 public:
  float initDelayMin = 0.0f;
  float initDelayMax = 15.0f;
  float repeatTime = 3.0f;
  float deactivationTime = 0.0f;
  float deactivationTimeDamageTrigger = 0.0f;
  float activationTimeDamageTrigger = 0.0f;
  engine::Ref<engine::SceneObject> trapSpell;
  engine::Ref<DamageTrigger> damageTrigger;
  float enableDistance = 2.0f;
  std::vector<engine::Ref<engine::SceneObject>> mobileHiddenVisuals;

  engine::Ref<EnemyCharacter> boss;
  float enabledTime = 0.0f;

  // Shows the spell; false (nothing done) while the boss is dead, out of combat or too close.
  bool Activate();
  void Deactivate();
  void ActivateDamageTrigger();
  void DeactivateDamageTrigger();
  void Play(const std::string& sound);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool BossFights() const;
};

// Burns in cycles: cold, igniting (0.3 s), burning with a damage window, dying (0.3 s).
class FireTrapRepeat : public engine::Component {
 public:
  static constexpr float IGNITION_SECONDS = 0.3f;

  float initDelay = 0.0f;
  float repeatTime = 3.0f;
  float duration = 5.0f;
  engine::Ref<engine::ParticleSystem> fireParticles;
  engine::Ref<engine::Collider> fireCollider;
  engine::Ref<engine::Light> light;
  std::int32_t damage = 10;  // per tick when not scaled
  float damageRepeatPerSec = 1.0f;
  bool playerDamageDisabled = false;
  bool scaleDamage = true;  // a share of the hero's maximum health instead of `damage`

  // ---- Run-time state ----
  bool canDamage = true;
  float elapsedTime = 0.0f;
  float enabledTime = 0.0f;

  void Activate();
  void ActivateCollider();
  void Deactivate();
  void DeactivateCollider();

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerStay(engine::Component& other) override;
  // One victim of the tick; the fire trap hurts it at once.
  virtual void Burn(CustomCharacter& victim);
};

// A shot that resting flight releases along the trap's facing.
class ShootProjectileTrapTriggerable : public engine::Component, public IStepTriggerable {
 public:
  engine::Ref<engine::SceneObject> visibleProjectile;
  engine::Ref<engine::SceneObject> projectileTemplate;
  engine::Ref<engine::Transform> spawnTransform;
  float projectileSpeed = 25.0f;
  std::int32_t damage = 50;
  std::string activationSound;
  std::vector<engine::Ref<CustomTrigger>> activationStartedTriggers;

  void Activate() override;
  void Activate(CustomCharacter*) override { Activate(); }
  void ActivationFinished();

 protected:
  void Start() override;
};

// A cell nobody can enter that the grid keeps walkable (shots fly through it).
class ShootTroughScript : public engine::Component, public ICellOccupied {
 public:
  engine::Ref<engine::Transform> interactableTransform;
  Cell* cell = nullptr;
  bool IsCellOccupied(const Cell*) override { return true; }

 protected:
  void Start() override;
};

}  // namespace game

#pragma once
// The few monsters that need code of their own: subclasses of the enemy controller and character,
// and small components on the monster whose operations its animations call (weapon effects,
// camera shakes, breath, beams, the bomber's fuse). None changes the decision logic; they run
// inside the attacks it starts.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "platform/camerashake/CameraShaker.h"

namespace engine {
class BeamEffect;
class Light;
class ParticleSystem;
}  // namespace engine

namespace game {

class AudioManager;
class FlameThrowerScript;
class QuestManager;
struct QuestEventArgs;
struct Quest;

// Calls the operation an animation event names; false for a name that is not in the table.
template <class T>
bool CallNamedEvent(T& self, const std::string& name, std::initializer_list<std::pair<std::string_view, void (T::*)()>> table) {
  for (const auto& [eventName, operation] : table)
    if (name == eventName) {
      (self.*operation)();
      return true;
    }
  return false;
}

// A copy of an enemy template still points at the template's own children: the monster parts
// that live on children take the copy's own by name when it starts (those set by hand stay where it has none).
engine::Transform* OwnChild(engine::Component& self, const char* name);

// ---- Controllers ----

class CaveTrollController : public EnemyAIController, public engine::AnimationEventReceiver {
 public:
  static constexpr float CRACK_LIFETIME_SECONDS = 5.0f;
  engine::Ref<engine::Transform> crackSpawnTransform;
  engine::Ref<engine::SceneObject> crackParticle;

  static constexpr const char* CRACK_SPAWN_NAME = "CrackSpawn";

  // The ground crack, lying flat under the troll, and a stomp shake.
  void ShowCrack();
  bool OnAnimationEvent(const engine::AnimationEvent& e) override {
    return CallNamedEvent(*this, e.functionName, {{"ShowCrack", &CaveTrollController::ShowCrack}});
  }

 protected:
  void Start() override;
};

class DragonController : public EnemyAIController, public engine::AnimationEventReceiver {
 public:
  static constexpr float BREATH_WATCH_SECONDS = 10.0f;
  static constexpr const char* MOUTH_NAME = "FlameMouth";
  static constexpr const char* FLAME_ZONE_NAME = "FlameZone";
  engine::Ref<engine::Collider> flameCollider;
  engine::Ref<engine::Transform> flameBreatheTransform;
  engine::Ref<engine::SceneObject> flameThrowerTemplate, flameThrowerTemplate2;
  engine::Ref<engine::SceneObject> lastFlameThrowerInstance, lastFlameThrowerInstance2;
  platform::ShakeHandle flameShakeInstance, flameShakeInstance2;

  void FlameThrower1() { StartBreath(1); }
  void FlameThrower2() { StartBreath(2); }
  // One hit of the breath on whoever stands in the flame, with the first special attack.
  void FlameHit();
  // Collider off, the sound stopped, both breaths put out.
  void StopFlameBreathEffects();
  AttackResult AttackHit() override;
  bool OnAnimationEvent(const engine::AnimationEvent& e) override {
    return CallNamedEvent(*this, e.functionName,
                          {{"FlameThrower1", &DragonController::FlameThrower1},
                           {"FlameThrower2", &DragonController::FlameThrower2},
                           {"FlameHit", &DragonController::FlameHit}});
  }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  bool CanBreathe() const;
  engine::Ref<engine::SceneObject>& Instance(int slot) { return slot == 1 ? lastFlameThrowerInstance : lastFlameThrowerInstance2; }
  platform::ShakeHandle& Shake(int slot) { return slot == 1 ? flameShakeInstance : flameShakeInstance2; }
  void StartBreath(int slot);
  void StopSlot(int slot);
  engine::Routine WatchBreath(engine::Ref<engine::SceneObject> instance, engine::Ref<FlameThrowerScript> script, int slot);
};

class GoblinController : public EnemyAIController {};
class GoblinBomberController : public EnemyAIController {};
class WraithController : public EnemyAIController {};

class FlyingEyeController : public WraithController, public engine::AnimationEventReceiver {
 public:
  static constexpr const char* EMITTER_NAME = "FlameEmitter";
  static constexpr const char* FLAME_FORWARD_NAME = "FlameForward";
  static constexpr const char* FLAME_ZONE_NAME = "FlameZone";
  engine::Ref<engine::Collider> flameCollider;
  engine::Ref<engine::ParticleSystem> flameRootParticle, flameForwardParticle;
  engine::Ref<engine::Light> flameLight;
  engine::Ref<engine::Transform> flameEmitterTransform;
  bool flameActive = false;
  engine::Quat flameAttackRotation{};

  void StartFlameBreath();
  void FlameHit();
  void StopFlameBreath();
  bool OnAnimationEvent(const engine::AnimationEvent& e) override {
    return CallNamedEvent(*this, e.functionName,
                          {{"StartFlameBreath", &FlyingEyeController::StartFlameBreath},
                           {"FlameHit", &FlyingEyeController::FlameHit},
                           {"StopFlameBreath", &FlyingEyeController::StopFlameBreath}});
  }

 protected:
  // A copy of a template breathes from its own emitter, light and flame zone.
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool CanBreathe() const;
};

// ---- Characters ----

class DragonCharacter : public EnemyCharacter {
 public:
  engine::Ref<engine::ParticleSystem> smoke;
  engine::Ref<engine::SceneObject> dragonModel, dwarfModel;

  // A dead dragon turns into the dwarf once the blood portal quest is done.
  void ReloadModel();
  bool Wound(const CustomAttack* attackersAttack) override;
  void Kill() override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<QuestManager> subscribedQuests_;
};

class SelfDestruct;

class GoblinBomberCharacter : public EnemyCharacter {
 public:
  engine::Ref<SelfDestruct> selfDestruct;

 protected:
  void Start() override;
};

class WraithCharacter : public EnemyCharacter {
 public:
  static constexpr float SMOKE_REMOVAL_SECONDS = 0.5f;
  static constexpr const char* SMOKE_NAME = "Smoke";
  engine::Ref<engine::ParticleSystem> smokeParticle;

  void Death(const std::string& attackerName) override;

 protected:
  // A copy trails its own smoke.
  void Start() override;
};

// ---- Per-monster components ----

// A beam attack's steps as the clip calls them; the beam goes out whenever the caster cannot act.
class BeamCasterScript : public engine::Component {
 public:
  engine::Ref<EnemyCharacter> character;
  engine::Ref<EnemyAIController> controller;

 protected:
  virtual engine::BeamEffect* Beam() const = 0;
  void OnEnable() override;
  void OnDisable() override;
  void ActivateOnCharacter();
  void ActivateOnCharacter2();
  void ActivateBeam();
  void RaycastBeam();

 private:
  void OnCharacterStateChange();
  engine::Ref<EnemyCharacter> subscribed_;
};

class CyclopsScript : public BeamCasterScript, public engine::AnimationEventReceiver {
 public:
  static constexpr const char* BEAM_NAME = "RedLaser";
  static constexpr const char* WEAPON_PARTICLE1_NAME = "WeaponParticle1";
  static constexpr const char* WEAPON_PARTICLE2_NAME = "WeaponParticle2";
  engine::Ref<engine::BeamEffect> redLaserSpell;
  engine::Ref<engine::SceneObject> weaponParticle1, weaponParticle2;

  void ShowWeaponParticles();
  void HideWeapoParticles();
  void ActivateRedLaserOnCharacter() { ActivateOnCharacter(); }
  void ActivateRedLaserOnCharacter2() { ActivateOnCharacter2(); }
  void ActivateRedLaserSpell() { ActivateBeam(); }
  void RaycastRedLaserSpell() { RaycastBeam(); }
  void ShakeGround();
  bool OnAnimationEvent(const engine::AnimationEvent& e) override;

 protected:
  // A copy of a template takes its own caster, beam and weapon effects.
  void Awake() override;
  engine::BeamEffect* Beam() const override { return redLaserSpell.Get(); }
};

class NecromancerSkills : public BeamCasterScript, public engine::AnimationEventReceiver {
 public:
  static constexpr const char* BEAM_NAME = "LifeLeach";
  engine::Ref<engine::BeamEffect> lifeLeachSpell;

  void ActivateLifeLeachOnCharacter() { ActivateOnCharacter(); }
  void ActivateLifeLeachOnCharacter2() { ActivateOnCharacter2(); }
  void ActivateLifeLeachSpell() { ActivateBeam(); }
  void RaycastLifeLeachSpell() { RaycastBeam(); }
  bool OnAnimationEvent(const engine::AnimationEvent& e) override;

 protected:
  // A copy of a template takes its own caster and beam.
  void Awake() override;
  engine::BeamEffect* Beam() const override { return lifeLeachSpell.Get(); }
};

// Switches an effect object off once the animation leaves the states it belongs to.
bool IsAnimatorInAnyState(const engine::Animator* animator, std::initializer_list<const char*> states);

class HobgoblinScript : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr const char* HEAL_PARTICLE_NAME = "HealParticle";
  static constexpr const char* WEAPON_PARTICLE_NAME = "WeaponParticle";
  engine::Ref<engine::SceneObject> healParticle, weaponParticle;
  engine::Ref<engine::Animator> animator;

  void ShowHealParticle();
  void HideHealParticle();
  void ShowWeaponParticle();
  void HideWeapoParticle();
  void ShakeGround();
  bool OnAnimationEvent(const engine::AnimationEvent& e) override;

 protected:
  void Awake() override;
  void LateUpdate() override;
};

class ManticoraScript : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr const char* TAIL_PARTICLE_NAME = "TailParticle";
  engine::Ref<engine::SceneObject> tailParticle;
  engine::Ref<engine::Animator> animator;

  void ShowTailParticle();
  void HideTailParticle();
  void ShakeGround();
  bool OnAnimationEvent(const engine::AnimationEvent& e) override;

 protected:
  void Awake() override;
  void LateUpdate() override;
};

class EntScript : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr const char* ROCK_NAME = "ThrowingRock";
  engine::Ref<EnemyCharacter> character;
  engine::Ref<engine::SceneObject> throwingRockInHands;
  engine::Ref<engine::Transform> throwingSpawnTransform;

  void ShowThrowingRock();
  void HideThrowingRock();
  bool OnAnimationEvent(const engine::AnimationEvent& e) override {
    return CallNamedEvent(*this, e.functionName,
                          {{"ShowThrowingRock", &EntScript::ShowThrowingRock},
                           {"HideThrowingRock", &EntScript::HideThrowingRock}});
  }

 protected:
  // A copy of a template holds its own rock.
  void Awake() override;
};

class RatkinScript : public engine::Component {};

// The goblin bomber's fuse: 0.75 s in steps of 0.05 s, then the bomber dies by its own hand and
// explodes.
class SelfDestruct : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr float FUSE_SECONDS = 0.75f;
  static constexpr float FUSE_STEP_SECONDS = 0.05f;
  static constexpr float KNOT_STEP = 0.008f;
  static constexpr float TRIGGER_LIFETIME_SECONDS = 0.05f;
  static constexpr float EXPLOSION_LIFETIME_SECONDS = 1.0f;
  static constexpr const char* EXPLOSION_NAME = "SelfDestructExplosion";
  static constexpr const char* KNOT_NAME = "Knot";

  engine::Ref<CustomCharacter> character;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<engine::SceneObject> selfDestructExplosion, knot, shadow, gui;

  void StartExplosion();
  void Explode();
  bool OnAnimationEvent(const engine::AnimationEvent& e) override {
    return CallNamedEvent(*this, e.functionName, {{"StartExplosion", &SelfDestruct::StartExplosion}});
  }

 protected:
  void Start() override;

 private:
  engine::Routine Fuse();
};

}  // namespace game

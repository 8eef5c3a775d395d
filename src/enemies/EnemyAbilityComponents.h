#pragma once
// The special and ranged abilities of monsters: components on the monster's object, each with its
// attack, an optional template of what it launches and a refresh time. The decision logic asks
// CanUse and calls StartAction, which plays the ability's animation; the clip then calls back at
// its key moments (the shot, the end of the shot, the heal, the raise, the start of a charge, the
// shockwave) by animation events.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Colliders.h"

namespace game {

class CustomAction;
class CustomAttack;
class CustomCharacter;
class CustomProjectile;
class CustomProjectileSpell;
class EnemyCharacter;
class PlayerCharacter;

// What every ability shares: the caster, the attack, the refresh countdown and the animation
// events it takes.
class EnemyAbilityBase : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr float DEFAULT_REFRESH_TIME = 5.0f;

  engine::Ref<CustomCharacter> character;
  std::shared_ptr<CustomAttack> attack;
  float minimumRefreshTime = DEFAULT_REFRESH_TIME;
  // Remaining refresh time; ready at 0 or below.
  float lastUsedTime = 0.0f;
  std::string className;

  bool IsReady() const { return lastUsedTime <= 0.0f; }
  // The caster's animator has a trigger of the attack's name; a blank name, no model or no
  // animator count as none.
  bool HasAnimationTrigger() const;
  static bool HasAnimationTrigger(const CustomCharacter* caster, const std::string& triggerName);
  // The clip events of the kind, by name: true for a name the kind takes.
  bool OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;

 protected:
  // Takes the caster among the parents (a template copy must not keep the template's).
  void Awake() override;
  // By default the shot events: "ShootProjectile" (with the own class name),
  // "ShootProjectileWithName" and "EndShootAction".
  virtual bool HandleAnimationEvent(const std::string& functionName, const std::string& argument);
  virtual void FireShot(const std::string& /*name*/) {}
  virtual void EndShot() {}
  // Active, enabled, with caster and attack, and able to play the attack's animation.
  bool IsApplicable();
  // Counts the refresh down on game time while it is at least 0.
  void Update() override;
  // The caster among the parents when none is set; the class name default.
  virtual void CompleteLookups();
  virtual const char* DefaultClassName() const = 0;
  bool IsCasterAlive() const;
  // Leaves idle, holds the scheme-eight facing, takes the attack as the used one with its skill,
  // marks the shot started, plays the start sound and fires the animation trigger.
  void BeginCasterAction(bool showRangedWeapon);
  // A copy of the template at the spawn point, looking along the caster's forward direction.
  engine::SceneObject* Launch(const engine::SceneObject* objectTemplate, const engine::Transform* spawnPoint);
  // Under scheme-eight combat: a collider between the caster and the spawn point is hit at once.
  void ApplySchemeEightFirstContact(engine::SceneObject& launched, const engine::Transform* spawnPoint);
  void HoldCasterFacing() const;
  // A template copy still points at the template's child: take the child of that name of its own.
  void LinkOwnPoint(engine::Ref<engine::Transform>& point);
  // A template copy's attack still lists the template's hit triggers: the copy's own take their place.
  void LinkOwnTriggers();
  // The attack's start sound through the caster's audio manager; the playing source is kept.
  void PlayStartSound(CustomCharacter& caster);
  void StartRefresh() { lastUsedTime = minimumRefreshTime; }
};

class EnemyShootProjectileAction : public EnemyAbilityBase {
 public:
  engine::Ref<engine::SceneObject> projectileTemplate;
  float projectileSpeed = 20.0f;
  engine::Ref<engine::Transform> spawnTransform;

  const engine::SceneObject* ClearanceProjectileTemplate() const { return projectileTemplate.Get(); }
  const engine::Transform* ClearanceSpawnTransform() const { return spawnTransform.Get(); }
  // Refreshing but otherwise usable.
  bool IsCoolingDown();
  virtual bool CanUse();
  void ShootProjectile() { ShootProjectileWithName(className); }
  virtual void ShootProjectileWithName(const std::string& name);
  virtual void AfterCreateProjectile(CustomProjectile& projectileObject);
  virtual void StartAction();
  virtual void EndShootAction();

 protected:
  const char* DefaultClassName() const override { return "EnemyShootProjectileAction"; }
  void CompleteLookups() override {
    EnemyAbilityBase::CompleteLookups();
    LinkOwnPoint(spawnTransform);
  }
  void FireShot(const std::string& name) override { ShootProjectileWithName(name); }
  void EndShot() override { EndShootAction(); }
  // The template copy with the projectile's source and attack set; none when nothing launched.
  CustomProjectile* LaunchProjectile();
};

// A skill action of the heroes' kind (a shuriken throw) used by a monster as one of its shots: the
// decision logic picks it as it picks any shot; its start runs the action's own start (which plays
// the throw), and the clip's shot event the action's throw. The action sits on a child of the
// monster named `ACTION_NAME`, so that each template copy uses its own.
class EnemySkillAction : public EnemyShootProjectileAction {
 public:
  static constexpr const char* ACTION_NAME = "SkillAction";
  engine::Ref<CustomAction> action;

  // Usable as a shot, and the action is possible.
  bool CanUse() override;
  // The attack becomes the used one, the shot is marked started and the action starts.
  void StartAction() override;
  // The action's throw; the refresh starts.
  void ShootProjectileWithName(const std::string& name) override;

 protected:
  const char* DefaultClassName() const override { return "EnemySkillAction"; }
  void CompleteLookups() override;
};

// A ground wave that hurts three zones in front of the caster one after the other. Only an
// animation event of another attack fires it.
class EnemyShockwaveAction : public EnemyShootProjectileAction {
 public:
  static constexpr float WAVE_END_TIME = 0.6f;
  engine::Ref<engine::Collider> forwardCollider1, forwardCollider2, forwardCollider3;
  std::vector<CustomCharacter*> enemiesHit;
  std::vector<CustomCharacter*> zoneHitBuffer;
  int armedZones = 0;
  bool finalZoneArmed = false;

  // The zone volumes' names on the caster's object; a template copy links its own by them.
  static std::string ZoneName(int zone) { return "ShockwaveZone" + std::to_string(zone); }

  bool CanUse() override { return false; }
  void ShootShockwave() { ShootProjectileWithName(className); }
  void ShootProjectileWithName(const std::string& name) override;
  void AfterCreateProjectile(CustomProjectile&) override {}
  void ArmZone(int zone);
  // Hits the zone's characters not hit by this wave yet; whether one was hit.
  bool DamageZone(const engine::Collider* zone);

 protected:
  void Start() override;
  const char* DefaultClassName() const override { return "EnemyShockwaveAction"; }
  bool HandleAnimationEvent(const std::string& functionName, const std::string& argument) override;

 private:
  engine::Routine Sweep();
  engine::Collider* Zone(int zone) const;
  engine::RoutineHandle sweep_;
};

class EnemyShootSpellAction : public EnemyAbilityBase {
 public:
  engine::Ref<engine::SceneObject> spellTemplate;
  float projectileSpeed = 20.0f;
  engine::Ref<engine::Transform> spawnTransform;

  const engine::SceneObject* ClearanceProjectileTemplate() const { return spellTemplate.Get(); }
  const engine::Transform* ClearanceSpawnTransform() const { return spawnTransform.Get(); }
  bool IsCoolingDown();
  virtual bool CanUse();
  virtual void ShootProjectile() { ShootProjectileWithName(className); }
  virtual void ShootProjectileWithName(const std::string& name);
  virtual void AfterCreateSpell(CustomProjectileSpell& spell);
  virtual void StartAction();
  virtual void EndShootAction();

 protected:
  const char* DefaultClassName() const override { return "EnemyShootSpellAction"; }
  void CompleteLookups() override {
    EnemyAbilityBase::CompleteLookups();
    LinkOwnPoint(spawnTransform);
  }
  void FireShot(const std::string& name) override { ShootProjectileWithName(name); }
  void EndShot() override { EndShootAction(); }
  // The checks before a spell event fires: names, caster, the started attack, a template.
  bool MayFire(const std::string& name, bool needsSpawnPoint);
  // Source, copied attack, speed and start of a launched spell.
  void InitSpell(CustomProjectileSpell& spell);
};

// One spell along each direction marker.
class EnemyShootSpellNovaAction : public EnemyShootSpellAction {
 public:
  std::vector<engine::Ref<engine::Transform>> directionMarkers;

  bool CanUse() override;
  void ShootProjectile() override { ShootProjectileWithName(className); }
  void ShootProjectileWithName(const std::string& name) override;
  void EndShootAction() override { EnemyShootSpellAction::EndShootAction(); }

 protected:
  const char* DefaultClassName() const override { return "EnemyShootSpellNovaAction"; }
  void CompleteLookups() override {
    EnemyShootSpellAction::CompleteLookups();
    // A copy of a template casts along its own markers, not along the template's.
    for (auto& marker : directionMarkers) LinkOwnPoint(marker);
  }
};

class EnemyCastSpellAction : public EnemyAbilityBase {
 public:
  engine::Ref<engine::SceneObject> spellTemplate;
  float projectileSpeed = 20.0f;
  engine::Ref<engine::Transform> spawnTransform;
  bool usableInDistantRange = true;
  bool usableInMeleeRange = false;
  engine::Ref<PlayerCharacter> player;

  virtual bool CanUse(bool enemyInMeleeRange);
  void ShootProjectile() { ShootProjectileWithName(className); }
  void ShootProjectileWithName(const std::string& name);
  virtual void AfterCreateSpell(CustomProjectileSpell& spell);
  void StartAction();
  void EndShootAction();

 protected:
  void Start() override;
  const char* DefaultClassName() const override { return "EnemyCastSpellAction"; }
  void CompleteLookups() override {
    EnemyAbilityBase::CompleteLookups();
    LinkOwnPoint(spawnTransform);
  }
  void FireShot(const std::string& name) override { ShootProjectileWithName(name); }
  void EndShot() override { EndShootAction(); }
  // Active, enabled, ready and able to play its animation.
  bool IsUsableNow();
  // The cast's launch is hit-tested at once under scheme eight; the heal and the raise are not.
  virtual bool TestsFirstContact() const { return true; }
};

// Heals the caster below a share of its health.
class EnemyHealSpellAction : public EnemyCastSpellAction {
 public:
  float maxHealthPercentForActivation = 0.7f;

  bool CanUse(bool enemyInMeleeRange) override;
  void HealSelf();

 protected:
  bool HandleAnimationEvent(const std::string& functionName, const std::string& argument) override;
  bool TestsFirstContact() const override { return false; }
};

// Raises a corpse in sight as a new monster.
class ResurrectMinionAction : public EnemyCastSpellAction {
 public:
  static constexpr float SMOKE_LIFETIME_SECONDS = 2.0f;
  engine::Ref<engine::SceneObject> smokeTemplate;
  std::string spawnSound;
  std::vector<engine::Ref<EnemyCharacter>> ressurectableCorpses;

  bool CanUse(bool enemyInMeleeRange) override;
  void ResurrectMinion();

 protected:
  bool HandleAnimationEvent(const std::string& functionName, const std::string& argument) override;
  bool TestsFirstContact() const override { return false; }

 private:
  bool IsCorpseRaisable(EnemyCharacter& corpse) const;
};

// Rushes at the hero in a straight line.
class EnemyChargeAction : public EnemyAbilityBase {
 public:
  static constexpr int MinimumPlayerChargeDistanceInCells = 2;

  // The hero stands more than the minimum distance away (in the larger of the two cell indices).
  bool IsPlayerBeyondMinimumDistance() const;
  virtual bool CanUse();
  void StartAction();
  void StartCharge();

 protected:
  void Start() override { CompleteLookups(); }
  const char* DefaultClassName() const override { return "EnemyChargeAction"; }
  bool HandleAnimationEvent(const std::string& functionName, const std::string& argument) override;
  EnemyCharacter* Caster() const;

 private:
  void Cancel();
};

}  // namespace game

#pragma once
// Base of every character of a level: the hero, enemies, pets and other non-player characters.
// It ties the character's model, controller and stats together and holds the state flags the
// rest of the game reads: flags and their setters, the active effects, the animator speed with
// its pauses, cells and facing on the grid, and the sight, shooting and charge tests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <type_traits>
#include <vector>

#include "types/CharacterType.h"
#include "types/CellType.h"
#include "types/Skill.h"
#include "types/CustomItemType.h"
#include "types/AttackDamageType.h"
#include "types/AttackResult.h"
#include "types/AttackType.h"
#include "types/HitEffectType.h"
#include "dungeon/Cell.h"
#include "engine/Engine.h"
#include "engine/physics/RaycastMemo.h"
#include "types/Orientation.h"
#include "types/Skill.h"
#include "characters/CustomStateMachine.h"

namespace game {

struct AttackPerformedEventArgs;
class AudioManager;
class CharacterModel;
class CharacterStats;
class CustomAttack;
class CustomController;
class CustomSkill;
class CustomEffect;
class CustomInteractable;
class CustomTrigger;
class EnemyCharacter;
class FrostStateScript;
class Health;
class PierceSkill;
class PlayerCharacter;
class TileInfo;
struct DamageRequest;
struct Hit;

// An interactable of the level (a component that is also a CustomInteractable), held weakly: it
// reads as none once its object is gone.
class InteractableRef {
 public:
  InteractableRef() = default;
  InteractableRef(std::nullptr_t) {}
  InteractableRef(CustomInteractable* interactable);
  CustomInteractable* Get() const { return object_.Get() ? interactable_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  engine::Ref<engine::Component> object_;
  CustomInteractable* interactable_ = nullptr;
};

class CustomCharacter : public engine::Component, public ICellOccupied {
 public:
  engine::Ref<CharacterModel> model;
  engine::Ref<CustomController> controller;
  // Opponents in combat; nothing of the characters fills it yet.
  std::vector<engine::Ref<CustomCharacter>> enemiesInCombat;
  // Raised when a state flag or the effect list changes.
  engine::Event<CustomCharacter*> OnStateChange;
  // Raised when inCombat changes.
  engine::Event<CustomCharacter*> OnCombatStateChange;
  // Raised on the attacker by the target's health vital after it resolved this character's hit.
  engine::Event<Health*, const AttackPerformedEventArgs&> OnAttackPerformed;
  // Raised at the start of every damage entry on a living character.
  engine::Event<CustomCharacter*> OnAttacked;
  // Found when the component starts.
  engine::Ref<AudioManager> audioManager;
  CharacterType characterType = CharacterType::NORMAL;
  // The key this character drops on death; NONE for none.
  CustomItemType dropKeyType = CustomItemType::NONE;
  bool friendly = false;
  bool spawned = false;
  engine::Ref<CharacterStats> stats;
  // Executed when the character dies.
  std::vector<engine::Ref<CustomTrigger>> deathTriggers;
  std::int32_t spawnTileNumber = -1;
  // Requests the controller picks up: a return to idle, a charge, a teleport.
  bool idleNeeded = false;
  bool chargeRequested = false;
  bool teleportRequested = false;
  // Hero: once the running teleport ends, the enemies' combat states are reset and the hero
  // leaves combat.
  bool resetCombatAfterTeleport = false;
  bool teleportInProgress = false;
  engine::Ref<engine::Transform> teleportDestination;
  bool deathStarted = false;
  bool deathFinished = false;
  // The attack the character is performing or performed last.
  std::shared_ptr<CustomAttack> usedAttack;
  std::string name;
  bool inCombat = false;
  float lastInCombatTime = 0.0f;
  float combatLeaveTime = 8.0f;
  bool characterAttacked = false;
  bool isAlive = true;
  bool idle = true;
  // A grid step, strafe, turn, charge or teleport is running.
  bool movementStarted = false;
  bool turning = false;
  bool attackStarted = false;
  bool rangedAttackStarted = false;
  // Held forward may continue with running steps.
  bool runAllowed = false;
  bool rooted = false;
  bool frozen = false;
  bool stunned = false;
  bool confused = false;
  bool blockStarted = false;
  bool blocking = false;
  // A hit may interrupt the character's action: not before the first return to idle; a stun
  // with interrupt clears it.
  bool interruptable = false;
  bool interrupted = false;
  // Game time in seconds of the last return to idle; -1 while not idle.
  float lastSetIdleTime = -1.0f;
  // The frost-state visual; a character without one cannot be frozen.
  engine::Ref<FrostStateScript> frostScript;
  bool transformed = false;
  Skill lastUsedSkill = Skill::NONE;
  // Compass facing on the grid.
  Orientation orientation = Orientation::NORTH;
  Orientation targetOrientation = Orientation::NORTH;
  CellPtr spawnPosition = nullptr;
  // The cell the character stands on, cached by GetCellPosition.
  CellPtr lastCellPosition = nullptr;
  // The position the cache was filled at.
  engine::Vec3 lastVectorPosition{};
  // The cell the character has marked as occupied on the grid.
  CellPtr lastOccupiedCell = nullptr;
  // The cell the character steps to, or stands on.
  CellPtr targetCellPosition = nullptr;
  // The neighbour cell faced now, and the one faced once the running step or turn ends, with the
  // interactables on them.
  CellPtr facingCell = nullptr;
  CellPtr nextFacingCell = nullptr;
  InteractableRef facingInteractable;
  InteractableRef nextFacingInteractable;
  // Full circle: the character sees behind itself.
  float viewAngle = 360.0f;
  float viewDistance = 20.1f;
  std::int32_t chargeRaycastDistance = 18;
  // Origin of the last charge ray.
  engine::Vec3 raycastVector{};
  // The animator state the character is in, followed through the state behaviours.
  CustomStateMachinePtr state{this};
  CustomStateBehavior* previousState = nullptr;

  // ---- Cells ----
  // The grid cell the character stands on, or none. Recomputed only once the character has
  // moved onto a cell centre; half-way through a step it keeps the cell it left.
  virtual CellPtr GetCellPosition();
  CellPtr GetTargetCellPosition() const { return targetCellPosition; }
  CellPtr GetSpawnCellPosition() const { return spawnPosition; }
  // The target cell's position, else the current cell's, else the character's own.
  engine::Vec3 GetTargetOrCurrentCellPosition();
  // Frees every cell the character holds on the grid and forgets it.
  void RemoveLastOccupiedCell();
  // Whether this character holds the cell now.
  bool IsCellOccupied(const Cell* c) final;
  // Takes the grid's cell at the character's position as its spawn cell (marked occupied while
  // alive), the given tile as its spawn tile and its facing from its rotation; the character
  // counts as spawned afterwards (also without a cell, which is logged).
  void SetSpawnPosition(std::int32_t tileNumber);
  // The same with the number of the tile under the character (-1 for none).
  virtual void SetSpawnPosition();
  // Places the character on the cell at the position; false, changing nothing, for a missing,
  // closed or held cell or a dead character.
  virtual bool SetNewPosition(engine::Vec3 targetPosition, engine::Quat targetRotation);
  // Hook for the tile the character spawned on; the base keeps nothing.
  virtual void SetCurrentTile(TileInfo* /*tileInfo*/) {}

  // ---- Free movement (the hero under control scheme 8) ----
  // x and z moved to the closest even number (a tie goes to the larger), y kept.
  static engine::Vec3 GetFreeMovementCellLookupPosition(engine::Vec3 worldPosition);
  // The walkable, open cell among the nine around the lookup point whose centre lies closest to
  // the position; a probe off the grid is repeated at the previous cell's height, so stairs and
  // ramps keep the hero on its floor. Without one: the previous cell while it stays usable.
  CellPtr GetClosestWalkableFreeMovementCell(engine::Vec3 worldPosition, engine::Vec3 lookupPosition,
                                             CellPtr previousCell);
  // A free-moving hero holds no cell; its current cell is only its target cell for the AI.
  void UpdateFreeMovementCellOccupancy(CellPtr currentCell);

  // ---- Facing ----
  // The neighbour of the current cell in the facing direction and its interactable; an idle
  // character that neither steps nor turns forgets what it was about to face.
  void SetFacingObjects();
  // When a step or turn starts: what will be faced once it ends. Leaving the cell or turning
  // forgets the interactable faced now.
  void SetNextFacingObjects();
  void ClearFacingInteractable() { facingInteractable = nullptr; }
  void ClearNextFacingInteractable() {
    nextFacingInteractable = nullptr;
    nextFacingCell = nullptr;
  }
  // Faces the neighbour of the current cell in the orientation; its interactable or none.
  CustomInteractable* GetFacingInteractable(Orientation facing);
  CellType GetFacingCellType() const { return facingCell ? facingCell->cellType : CellType::NORMAL; }
  bool IsFacingCellInteractable() const;
  // The interactable faced now, else a different one about to be faced, keeps the character
  // from attacking.
  bool IsFacingCellInteractablePreventAttack() const;
  // A destructible lies in the controller's forward hit zone.
  bool IsFacingDestructible() const;

  // ---- Sight ----
  bool CanSee(const CustomCharacter* target) { return CanSee(target, false); }
  // Eye to eye within the view cone (160 degrees with `front`) and the view distance, no wall
  // between.
  bool CanSee(const CustomCharacter* target, bool front);
  // From the point to the target's eye within the view distance, whatever the facing.
  bool CanSeeWithoutFacing(const CustomCharacter* target, engine::Vec3 sourcePosition);
  // Only a target straight ahead.
  virtual bool CanShoot(const CustomCharacter* target) { return CanShootWithinAngle(target, 0.0f); }
  // Within the angle and range, with neither wall nor character in the line of fire.
  bool CanShootWithinAngle(const CustomCharacter* target, float maxAngle);
  // The last rays of its sight and aim: a monster asks for the same line several times a frame
  // (its hunt, its target choice, its state and its turn), and again while nothing moves.
  engine::RaycastMemo sightRays;
  // The target is alive and the one character in the controller's forward hit zone.
  bool InMeleeRange(const CustomCharacter* target) const;
  // A charge forward along the grid would reach an opponent (past the facing cell, with free cells
  // up to it) or, for the hero, a destructible; a wall or an ally first ends it.
  bool CanCharge();
  // The cells ahead are walkable, the first one free, up to a cell the target holds or stands on.
  bool ChargePathExists(const CustomCharacter* target);
  // The cells ahead are walkable up to an occupied one.
  bool ChargePathExistsToNextOccupiedCell();

  bool IsInCombat() const { return inCombat; }
  // Entering refreshes the combat time even when already in combat; a change is announced.
  virtual void SetInCombat(bool inCombat);
  bool IsNormalEnemy() const { return characterType == CharacterType::NORMAL; }
  bool IsEliteEnemy() const { return characterType == CharacterType::ELITE; }
  bool IsBossEnemy() const { return characterType == CharacterType::BOSS; }

  // ---- Sides ----
  // The hero's character and an enemy answer for themselves, so shared code asks instead of
  // testing for a subclass; every other character (pets, non-player characters) is neither.
  virtual PlayerCharacter* AsHero() { return nullptr; }
  virtual const PlayerCharacter* AsHero() const { return nullptr; }
  virtual EnemyCharacter* AsEnemy() { return nullptr; }
  virtual const EnemyCharacter* AsEnemy() const { return nullptr; }
  bool IsHero() const { return AsHero() != nullptr; }
  bool IsEnemy() const { return AsEnemy() != nullptr; }
  // The same asked of a character that may be none.
  static PlayerCharacter* HeroOf(CustomCharacter* c) { return c ? c->AsHero() : nullptr; }
  static const PlayerCharacter* HeroOf(const CustomCharacter* c) { return c ? c->AsHero() : nullptr; }
  static EnemyCharacter* EnemyOf(CustomCharacter* c) { return c ? c->AsEnemy() : nullptr; }
  static const EnemyCharacter* EnemyOf(const CustomCharacter* c) { return c ? c->AsEnemy() : nullptr; }
  // The same asked of any component (a target, an occupant), which may be no character at all.
  static PlayerCharacter* HeroOf(engine::Component* c) { return HeroOf(dynamic_cast<CustomCharacter*>(c)); }
  static EnemyCharacter* EnemyOf(engine::Component* c) { return EnemyOf(dynamic_cast<CustomCharacter*>(c)); }
  static const PlayerCharacter* HeroOf(const engine::Component* c) {
    return HeroOf(dynamic_cast<const CustomCharacter*>(c));
  }
  static const EnemyCharacter* EnemyOf(const engine::Component* c) {
    return EnemyOf(dynamic_cast<const CustomCharacter*>(c));
  }
  // And of a cell's occupant.
  static PlayerCharacter* HeroOf(ICellOccupied* c) { return HeroOf(dynamic_cast<CustomCharacter*>(c)); }
  static const PlayerCharacter* HeroOf(const ICellOccupied* c) {
    return HeroOf(dynamic_cast<const CustomCharacter*>(c));
  }
  static EnemyCharacter* EnemyOf(ICellOccupied* c) { return EnemyOf(dynamic_cast<CustomCharacter*>(c)); }
  static const EnemyCharacter* EnemyOf(const ICellOccupied* c) {
    return EnemyOf(dynamic_cast<const CustomCharacter*>(c));
  }

  // The statistics, configured first if they were not yet.
  virtual CharacterStats* Stats();

  // ---- Class hooks of attacks, the minimap, distant-tile switching and weapons ----
  // Percent points a combo adds to damage and to the critical chance; none by default.
  virtual std::int32_t ComboPercentageDamageBonus() { return 0; }
  virtual std::int32_t ComboCriticalChanceBonus() { return 0; }
  // This character's attack touched the target: the attack's triggers run, with this character
  // as source; nothing without an attack.
  virtual void OnAttackHit(AttackType attackType, AttackResult result, CustomCharacter* targetCharacter,
                           const CustomAttack* attack);
  virtual bool ShowOnMinimap() { return inCombat; }
  virtual void DropLootOnDeath() {}
  // How distant-tile switching turns the character on and off; the base does nothing and allows
  // it.
  virtual void EnableCharacter() {}
  virtual bool CanBeDisabled() { return true; }
  virtual void DisableCharacter() {}
  virtual bool ShouldReflectSpell() { return false; }
  // A step of this character ended in idle; the hero's melee combo breaks.
  virtual void OnStepEndedInIdle() {}
  // The damage of this character's melee hit with the given attack; the hero's combo finisher adds to it.
  virtual std::int32_t MeleeHitAmount(const CustomAttack& /*attack*/, std::int32_t amount) { return amount; }
  // The attack in use swings no weapon (no weapon trail, no swing sound); the Warden's unarmed skills.
  virtual bool SwingsNoWeapon() const { return false; }
  virtual AttackDamageType GetMainWeaponDamageType() const { return AttackDamageType::PHYSICAL; }
  virtual AttackDamageType GetRangedWeaponDamageType() const { return AttackDamageType::PHYSICAL; }
  // The attack just picked for a ranged attack, before it is used; unchanged by default.
  virtual void PrepareRangedAttack(const std::shared_ptr<CustomAttack>& /*attack*/) {}
  // The same for a melee blow as it starts (not for the kick); unchanged by default.
  virtual void PrepareMeleeAttack(const std::shared_ptr<CustomAttack>& /*attack*/) {}
  // A bonus reserved on a prepared attack is settled: the projectile met nothing or was never made.
  virtual void ResolvePreparedAttack(CustomAttack* /*attack*/) {}
  // The attack of a class skill's action takes the skill's own damage percentage; none by default.
  virtual void PrepareSkillAttack(CustomAttack& /*attack*/, CustomSkill* /*skill*/) {}
  // With the ranged weapon out, the off-hand item stays shown (the Mage's book or shield).
  virtual bool KeepsOffHandWithRangedWeapon() const { return false; }

  // ---- Class hooks of this character's projectiles and spells; none by default ----
  // A thrown hammer's hit: the skill's bonus in percent, and whether the hit interrupts.
  virtual void PrepareThrownHammerHit(CustomAttack& /*attack*/, std::int32_t& /*bonusPercentage*/) {}
  // The bonus in percent a spell reflected by this character adds to its caster's own damage.
  virtual std::int32_t ReflectedSpellBonusPercentage() { return 0; }
  // This character's fireball: whether its burning ground may hit critically, the ground's share of
  // the ranged damage in percent, and the damage percentage of its direct hit when a skill sets one.
  virtual bool FireballGroundCanCrit() { return false; }
  virtual float FireballGroundDamagePercentage() { return 100.0f; }
  virtual std::optional<std::int32_t> FireballDamagePercentage() { return std::nullopt; }
  // The learned skill that lets this character's arrows pierce, or none.
  virtual PierceSkill* LearnedPierceSkill() const { return nullptr; }
  // How many targets of this character's explosive shot start to burn; none by default.
  virtual std::int32_t ExplosiveShotDotTargets() const { return 0; }
  // The attack of this character's grasp of thorns, cast through the given skill.
  virtual void PrepareGraspOfThornsAttack(CustomAttack& /*attack*/, CustomSkill* /*skill*/) {}

  // ---- Routines for the scheduler ----
  // After 1 s, takes the spawn cell unless the character spawned meanwhile.
  engine::Routine SpawnAfterDelay();
  // After 5 s, switches the controller off, which ends all its per-frame work.
  engine::Routine turnOffAI();
  // Runs turnOffAI bound to the character's object, so destroying it cancels the wait.
  void StartTurnOffAI();

  // ---- Effects (duplicates allowed; an effect adds and removes itself) ----
  virtual void AddEffect(const std::shared_ptr<CustomEffect>& effect);
  virtual const std::vector<std::shared_ptr<CustomEffect>>& Effects() const { return effects; }
  virtual void RemoveEffect(const CustomEffect* effect);
  // The first active effect whose type is exactly T (subclasses do not count).
  template <class T>
  T* GetBuff() const {
    for (const auto& e : effects) {
      // Named through T: the effect type is complete only where the template is used.
      const std::conditional_t<true, CustomEffect, T>* effect = e.get();
      if (effect && typeid(*effect) == typeid(T)) return static_cast<T*>(e.get());
    }
    return nullptr;
  }
  template <class T>
  bool HasBuff() const {
    return GetBuff<T>() != nullptr;
  }
  // An effect of type T (or derived from it) other than `excluded` is listed.
  // Effects of type T (or derived from it) listed other than `excluded`; all of them without one.
  template <class T>
  std::int32_t GetOtherSameEffectCount(const CustomEffect* excluded = nullptr) const {
    std::int32_t count = 0;
    for (const auto& e : effects) {
      const std::conditional_t<true, CustomEffect, T>* effect = e.get();
      if (effect && effect != excluded && dynamic_cast<const T*>(effect)) ++count;
    }
    return count;
  }
  template <class T>
  bool HasOtherSameEffect(const CustomEffect* excluded) const {
    return GetOtherSameEffectCount<T>(excluded) > 0;
  }
  // A listed effect of type T (or derived from it) has the damage type.
  template <class T>
  bool HasDamageTypeEffect(AttackDamageType type) const {
    for (const auto& e : effects) {
      const std::conditional_t<true, CustomEffect, T>* effect = e.get();
      if (const T* typed = dynamic_cast<const T*>(effect); typed && typed->damageType == type) return true;
    }
    return false;
  }
  // Every damage-over-time, stun, root and confusion effect removes itself (the healing potion
  // cures them); whether any was found.
  bool RemoveNegativeOverTimeEffects();

  // ---- State flags ----
  // Sets `confused` and announces the change.
  void SetConfused(bool state);
  bool IsIdle() const { return idle; }
  // Back to idle, unless dead: the idle time is stamped, the animator runs at normal speed again,
  // the attack and block flags are cleared (without block events) and the next action may be
  // interrupted. A hero that was stepping loses its combo points.
  virtual void SetIdle();
  // true: SetIdle(); false: leaves idle, with no idle time.
  virtual void SetIdle(bool value);
  // Store the flag and announce it, also when it did not change.
  void SetBlockStarted(bool value);
  void SetBlocking(bool value);
  bool IsBlockStarted() const { return blockStarted; }
  bool IsBlocking() const { return blocking; }
  // Raised by the two block setters.
  engine::Event<CustomCharacter*> OnBlockStateChange;
  // The animator speed while nothing holds it (the hero's attack speed during an attack).
  void SetBaseAnimatorSpeed(float speed);
  float BaseAnimatorSpeed() const { return baseAnimatorSpeed; }
  // While any pause is held the character's animation stands still.
  void AcquireAnimatorPause();
  // Never below zero.
  void ReleaseAnimatorPause();
  std::int32_t animatorPauseCount() const { return animatorPauseCount_; }
  // 1 while dying, 0 while frozen, paused by a held pause or the game, else the base speed.
  void RefreshAnimatorSpeed();
  // Stops the sound of the attack in use.
  void StopAttackSound();
  // The character shall shatter when it dies.
  void MarkFrostDeathPending() { frostDeathPending = true; }
  bool frostDeathPending = false;
  // Once per character: the corpse-remains object at it.
  void SpawnCorpseRemains();
  bool corpseRemainsSpawned() const { return corpseRemainsSpawned_; }

  // ---- Damage entry and reactions ----
  // The damage entry with the attack's flags: adds the percentage bonus, decides from the attack
  // type whether the hit may be dodged, blocked or counts as ranged, and resolves it on the
  // character's health vital.
  virtual AttackResult ReceiveDamage(CustomCharacter* attacker, float amount, std::int32_t damagePercentageBonus,
                                     bool canCrit, std::int32_t critBonus, AttackType attackType,
                                     AttackDamageType damageType, const CustomAttack* attack,
                                     HitEffectType hitEffectType);
  // The attacker's running attack on its rolled melee (or ranged) damage; without a running
  // attack the hit is refused with a logged error.
  AttackResult ReceiveDamage(CustomCharacter* attacker, std::int32_t damagePercentageBonus, std::int32_t critBonus,
                             bool isRanged, HitEffectType hitEffectType);
  // The given attack on the attacker's rolled damage, ranged for the ranged attack types.
  AttackResult ReceiveDamage(CustomCharacter* attacker, const CustomAttack* usedAttack,
                             std::int32_t damagePercentageBonus, std::int32_t critBonus, HitEffectType hitEffectType);
  // The given attack with a computed amount.
  AttackResult ReceiveDamage(CustomCharacter* attacker, const CustomAttack* usedAttack, float amount,
                             std::int32_t damagePercentageBonus, std::int32_t critBonus, HitEffectType hitEffectType);
  // Traps, fire and explosions: never critical, never dodged or blocked; with scaleDamage a share
  // of the hero's maximum health instead of the amount.
  AttackResult ReceiveTrapDamage(engine::Transform* trapTransform, float amount, AttackType attackType,
                                 AttackDamageType damageType, HitEffectType hitEffectType, bool scaleDamage);
  // A bleeding trap hit of the share of the hero's maximum health.
  AttackResult ReceiveTrapDamage(engine::Transform* trapTransform, HitEffectType hitEffectType,
                                 float damageScaleFactor);
  // A trap projectile: blockable and ranged.
  AttackResult ReceiveRangedTrapDamage(engine::Transform* projectileTransform, bool useDamageAmount,
                                       std::int32_t amount, float damageMaxHealthPercentage, AttackType attackType,
                                       AttackDamageType damageType, HitEffectType hitEffectType);
  // The hit effect of an attack (its own type, or the element's on a plain melee swing).
  virtual void ShowHitEffect(engine::Transform* attackerTransform, CustomCharacter* attacker,
                             const CustomAttack* attack, HitEffectType hitEffectType, AttackDamageType damageType);
  // From the attacker's place; nothing without an attacker.
  virtual void ShowHitEffect(CustomCharacter* attacker, HitEffectType hitEffectType);
  // From a trap's or projectile's place.
  virtual void ShowHitEffect(engine::Transform* attackerTransform, HitEffectType hitEffectType);
  // The effect object the interface hands out for the kind, placed below.
  virtual void ShowHitEffect(engine::Transform* attackerTransform, CustomCharacter* attacker,
                             HitEffectType hitEffectType);
  // A copy of the effect where a ray from the attacker meets this character's body, a little
  // toward the viewer, carried by the hero when it is the hero's; nothing without an effect
  // object, an attacker transform or a ray hit.
  virtual void ShowHitEffect(engine::Transform* attackerTransform, CustomCharacter* attacker,
                             engine::SceneObject* hitEffect, HitEffectType hitEffectType);
  // Wounds a character that is not the hero when the hit may interrupt it.
  void CheckInterrupt(AttackType attackType, CustomCharacter* attacker, const CustomAttack* attackersAttack);
  // Interrupts the action with the wound animation; whether it did.
  virtual bool Wound(const CustomAttack* attackersAttack);
  // Marks the character dead, opens the exit after an elite or boss, and runs the death handling
  // once the current hit is done.
  virtual void Death(const std::string& attackerName);
  // The death handling: animation, kill counters, experience, loot, corpse list, colliders off.
  virtual void DoOnDeath();
  // After an elite or boss: the level's exits open unless a started quest keeps them shut.
  void OpenExitDoorsIfDead();
  void PlayElementalHitSound(AttackDamageType damageType);
  // Ignored for a dead character; otherwise a stun debuff for the duration.
  void Stun(float duration, bool visible, bool interrupt);
  // Heals exactly the given amount through the health vital.
  void Lifesteal(std::int32_t lifestealAmount);
  // Heals the whole-number part of the amount through the health vital.
  void Heal(float amount);
  // Forwards to the frost-state visual; nothing without one.
  virtual void Freeze(float duration);
  // As the target of a damage-over-time effect: the factor on its total and duration (the
  // Warden's Stone Skin shortens them); 1 by default.
  virtual float DamageOverTimeDurationModifier() const { return 1.0f; }
  virtual bool IsMainWeaponTwoHanded() const { return false; }

  static bool IsPhysicalHit(AttackType attackType, AttackDamageType damageType);
  static bool IsElementalMeleeHit(AttackType attackType, AttackDamageType damageType);
  static bool IsElementalRangedProjectileHit(AttackType attackType, AttackDamageType damageType);
  static bool IsElementalDamageOverTimeHit(AttackType attackType, AttackDamageType damageType);
  void Heal(std::int32_t amount);
  // Heals the percentage of the maximum health.
  void HealPercent(float amount);
  // Heals the percentage of the damage, at least 1.
  void Lifesteal(float percentHeal, float damageAmount);

  // ---- Class hooks ----
  // Where a hero class's skills take part in hit resolution (Health::ReceiveDamage) and in the
  // health vital, at fixed points of its phases, so that neither needs to know the classes. The
  // defaults add nothing.
  // As the attacker, before the hit reaches the target's vital: percent points added to the
  // damage bonus for the target's state (the Ranger's prey on the weak).
  virtual std::int32_t DamageBonusAgainst(const CustomCharacter& /*target*/) { return 0; }
  // As the attacker: percent points the attack was prepared with, applied after the damage bonus
  // (the Warden's next-attack bonus).
  virtual std::int32_t PreparedDamageBonus(const CustomAttack* /*attack*/) { return 0; }
  // As the target: the sound of a block (broken or not) when the class guards by other means than
  // a shield or weapon (the Mage's energy shield); none for the plain block sounds.
  virtual const char* GuardSound(bool /*broken*/) const { return nullptr; }
  // As the attacker: added to a weakness or resistance multiplier that differs from 1.
  virtual float ElementalBonusOfHitDealt(Hit& /*hit*/) { return 0.0f; }
  // As the attacker, once the target's defences have had their say.
  virtual void AdjustHitDealt(Hit& /*hit*/) {}
  // As the attacker: percent points added to the critical chance of the hit.
  virtual std::int32_t CriticalChanceBonusOfHitDealt(const Hit& /*hit*/) { return 0; }
  // As the attacker, once the hit has turned critical.
  virtual void OnCriticalHitDealt(Hit& /*hit*/) {}
  // As the attacking hero: lifesteal percent points added to the weapon's.
  virtual std::int32_t LifestealBonusOfHitDealt(const Hit& /*hit*/) { return 0; }
  // As the attacking hero, after its damage is applied and before its lifesteal heals it.
  virtual void RewardHitDealt(Hit& /*hit*/) {}
  // As the target: a block that needs no attacker in front.
  virtual bool BlocksFromEverySide() const { return false; }
  // As the target, after the caps of hit resolution.
  virtual void CapHitTaken(Hit& /*hit*/) {}
  // As a target hero under a retaliation buff: the damage returned to the attacker; by default
  // the whole incoming amount.
  virtual float RetaliationDamage(const Hit& hit);
  // As the target hero of a melee hit between two living characters, landed or avoided, after
  // the retaliation buff struck back.
  virtual void OnHitTaken(Hit& /*hit*/) {}
  // As the hero whose wolf took such a hit.
  virtual void OnWolfHitTaken(Hit& /*hit*/) {}
  // Full health gained per level above the first; the Warden's unless a class says otherwise.
  virtual std::int32_t HealthPerLevel() const;
  // Extra hit points per regeneration step of a character that regenerates in combat too; none
  // for one that regenerates outside combat only.
  virtual std::optional<std::int32_t> CombatHealthRegeneration() { return std::nullopt; }

  // Recorded hit effects, newest last: what the engine would show (visible for testing).
  struct ShownHitEffect {
    engine::Ref<CustomCharacter> attacker;
    HitEffectType type;
  };
  // The trap-damage amount after the early-floor relief and the power-level bonus for the hero.
  // A trap's damage as this character takes it; the hero's is eased and follows the power level.
  virtual std::int32_t TrapAmountForThisCharacter(std::int32_t amount) { return amount; }
  const std::vector<ShownHitEffect>& shownHitEffects() const { return shownHitEffects_; }
  // The effect copies placed on this character, oldest first (visible for testing).
  const std::vector<engine::Ref<engine::SceneObject>>& placedHitEffects() const { return placedHitEffects_; }
  // Scratch of the hit-effect placement: the ray's direction and the spot found.
  engine::Vec3 direction{};
  engine::Vec3 hitSpot{};
  float raycastDistance = 50.0f;

 protected:
  // The entry proper: the combo finisher, the health vital's resolution and the reaction to it.
  // The request is the one the health vital takes (its target is this character); the hit effect
  // is only shown.
  AttackResult ReceiveDamage(engine::Transform* attackerTransform, const DamageRequest& request,
                             HitEffectType hitEffectType);
  std::vector<std::shared_ptr<CustomEffect>> effects;
  // Finds the sound service.
  void Start() override;
  // The combat timer: combat ends once no refresh came for more than combatLeaveTime seconds.
  void Update() override;

 private:
  float baseAnimatorSpeed = 1.0f;
  std::vector<ShownHitEffect> shownHitEffects_;
  std::vector<engine::Ref<engine::SceneObject>> placedHitEffects_;
  std::int32_t animatorPauseCount_ = 0;
  bool corpseRemainsSpawned_ = false;

 public:
  // ---- Movement state the controller's steps read and write ----
  bool movingForward = false;
  // The silent death: out of the registry's lists, health 0, dead and dying at once, cells freed;
  // no reward, loot or corpse.
  virtual void Kill();
};

}  // namespace game

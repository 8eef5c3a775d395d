#pragma once
// Base controller of one character on the cell grid: the step tests, one-cell steps forward,
// backward and sideways, quarter turns, the hero's alignment onto the grid, interruptible steps
// and teleports, the turn easing curves, the character's sounds and its two body shapes (the box
// on the grid and the upright capsule of free movement made from it). The hero's and the enemies'
// controllers derive from it. Steps, turns and teleports run as scheduler routines bound to the
// controller's scene object; the controller keeps no queue of its own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/Cell.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/Colliders.h"
#include "types/AttackDamageType.h"
#include "types/AttackResult.h"
#include "types/HitEffectType.h"
#include "types/Orientation.h"
#include "types/TweenEasing.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class AudioManager;
class CustomAttack;
class CustomCharacter;
class CustomAction;
class EnemyAIController;
class PlayerController;

class CustomController : public engine::Component {
 public:
  // The hero's and an enemy's controller answer for themselves, so shared code asks instead of
  // testing for a subclass.
  virtual PlayerController* AsHeroController() { return nullptr; }
  virtual const PlayerController* AsHeroController() const { return nullptr; }
  virtual EnemyAIController* AsEnemyAI() { return nullptr; }
  virtual const EnemyAIController* AsEnemyAI() const { return nullptr; }
  static PlayerController* HeroControllerOf(CustomController* c) { return c ? c->AsHeroController() : nullptr; }
  static EnemyAIController* EnemyAIOf(CustomController* c) { return c ? c->AsEnemyAI() : nullptr; }
  // The same asked of any component, which may be no controller at all.
  static PlayerController* HeroControllerOf(engine::Component* c) {
    return HeroControllerOf(dynamic_cast<CustomController*>(c));
  }
  // The name under which the walk-forward animation is started and ended.
  static constexpr const char* WALK_FORWARD_LOGGING_NAME = "WalkForward";
  static constexpr const char* TURN_LEFT_LOGGING_NAME = "TurnLeft";
  static constexpr const char* TURN_RIGHT_LOGGING_NAME = "TurnRight";
  // A step may use at most this much frame time, so a hitch does not make a character jump.
  static constexpr float MAX_STEP_FRAME_TIME = 1.0f / 30.0f;
  // Hero alignment: how far off an aligned point still counts as on it, and how far a hero may be
  // pulled back onto its last cell.
  static constexpr float GRID_ALIGNMENT_TOLERANCE = 0.05f;
  static constexpr float GRID_ALIGNMENT_MAX_PULL = 1.1f;

  // At the end of a forward step that is not repeated: true ends the walk animation, false puts
  // the character to idle instead.
  bool turnOffWalkAtEnd = true;
  engine::Ref<CustomCharacter> character;
  engine::Ref<CustomCharacter> lastAttackHitTarget;
  engine::Ref<AudioManager> audioManager;
  // The grid body, expected to be a box; and the free-movement capsule, made from it on demand.
  engine::Ref<engine::Collider> characterCollider;
  engine::Ref<engine::CapsuleCollider> schemeEightCharacterCollider;
  // Whether the box was enabled when the capsule was set up; only then is it enabled again.
  bool originalCharacterColliderEnabled = false;
  bool schemeEightCharacterColliderInitialized = false;
  // Enemy controllers: without canPatrol the enemy stays on its spot, without canAggro it never
  // turns hostile on its own (spawners set these).
  bool canPatrol = true;
  bool canAggro = true;
  std::shared_ptr<CustomAttack> basicAttack;
  std::shared_ptr<CustomAttack> basicRangedAttack;
  std::vector<std::shared_ptr<CustomAttack>> specialAttacks;
  // Trigger colliders in front of, behind and beside the character, each with a collision memory.
  engine::Ref<engine::Collider> forwardCollider;
  // The hit zone that follows the weapon in the swing.
  engine::Ref<engine::Collider> weaponCollider;
  engine::Ref<engine::Collider> backwardCollider;
  engine::Ref<engine::Collider> leftCollider;
  engine::Ref<engine::Collider> rightCollider;
  float attackSpeed = 1.0f;
  // One step in world units (one cell) and steps per second; a step lasts 1 / speed seconds.
  float movementDistance = 2.0f;
  float forwardMovementSpeed = 2.0f;
  float backwardMovementSpeed = 2.0f;
  float strafeSpeed = 2.0f;
  bool interruptibleMovementActive = false;
  // The turn step and the yaw grid in degrees; turns per second.
  float rotationDegree = 90.0f;
  float rotationSpeed = 5.0f;
  bool useTurnEasing = false;
  TweenEasing turnEasing = TweenEasing::InOutQuint;
  engine::Ref<engine::Animator> animator;
  // Set each frame by the hero's controller while an attack or skill press is queued.
  bool anyAttackOrSkillQueued = false;
  std::int32_t weaponColliderHitCount = 0;

  // Plays the named sound at the character.
  virtual void Play(const std::string& soundName);

  // ---- Attacks and their hits (the attack animations call the hit handlers by name) ----
  static constexpr float FRAME_FREEZE_DURATION = 0.025f;
  bool Attack() { return Attack(true); }
  // Refused (false) while a teleport is locked or requested, when not idle, moving or without a
  // model. Otherwise a cry now and then, the main weapon shown, and a random attack animation, or
  // with about a third of the chance a special attack.
  virtual bool Attack(bool allowSpecialAttack);
  virtual bool CanDoSpecialAttack() { return true; }
  virtual void SpecialAttack();
  // A whirlwind of this character's has just started; the Warden's controller clears its hit sets.
  virtual void OnWhirlwindStarted() {}
  virtual AttackResult AttackHit() { return AttackHitBonusPercent(0); }
  virtual AttackResult AttackHitPhysical() {
    return AttackHitWithDamageType(AttackDamageType::PHYSICAL, HitEffectType::RED);
  }
  virtual AttackResult AttackHitPoison() { return AttackHitWithDamageType(AttackDamageType::POISON, HitEffectType::GREEN); }
  virtual AttackResult AttackHitBonusPercent(std::int32_t bonusDamagePercent) {
    return AttackHitCalculation(forwardCollider.Get(), bonusDamagePercent);
  }
  virtual AttackResult AttackHitWeaponCollider() { return AttackHitWeaponColliderBonusPercent(0); }
  // Lands at most once per attack: nothing once a hit through any zone made contact.
  virtual AttackResult AttackHitWeaponColliderBonusPercent(std::int32_t bonusDamagePercent);
  // Refused while not idle; otherwise a copy of the basic ranged attack with the ranged weapon's
  // element becomes the used attack and its animation starts.
  virtual bool RangedAttack();
  // The hit with the running attack's element and effect replaced for the call only.
  AttackResult AttackHitWithDamageType(AttackDamageType damageType, HitEffectType hitType);
  void ResetWeaponColliderHitCount() { weaponColliderHitCount = 0; }
  // Whom the blow reaches (the zone's character on the grid, the chosen target under free
  // movement) through the damage entry; a destructible in front takes the blow otherwise.
  AttackResult AttackHitCalculation(engine::Collider* collider, std::int32_t bonusDamagePercent);
  // The hero under control scheme 8, or an enemy fighting it that way.
  bool UsesFreeMovementCombat() const;
  bool IsWithinCurrentMeleeReach(CustomCharacter* target);
  bool IsEnemySchemeEightBasicMeleeAttack(EnemyAIController* enemyController);
  bool IsSchemeEightPlayerBasicMeleeAllowance(CustomCharacter* target);
  bool IsEnemySchemeEightAdjacentSpecialAttack(EnemyAIController* enemyController);
  bool IsSchemeEightEnemyAdjacentHit(CustomCharacter* target);
  CustomCharacter* GetSchemeEightMeleeTarget(engine::Collider* attackCollider);
  void DamageIfDestructable();
  bool DamageIfDestructable(engine::Collider* hitzoneCollider, HitEffectType hitEffect);
  CustomCharacter* ResolvePlayerMeleeHitTarget(engine::Collider* collider);
  bool TryHitSchemeEightTargetDestructible();
  // Stops this animator (and the target's) for a moment of game time.
  void FrameFreeze() { FrameFreeze(FRAME_FREEZE_DURATION); }
  void FrameFreeze(float duration);
  void FrameFreeze(CustomCharacter* sourceCharacter, CustomCharacter* targetCharacter);
  engine::Routine FrameFreezeRoutine(CustomCharacter* sourceCharacter, CustomCharacter* targetCharacter) {
    return FrameFreezeRoutine(sourceCharacter, targetCharacter, FRAME_FREEZE_DURATION);
  }
  engine::Routine FrameFreezeRoutine(CustomCharacter* sourceCharacter, CustomCharacter* targetCharacter,
                                     float duration);
  // Shows the main weapon and marks the block as started.
  virtual void BlockStarted();
  // Clears the block flags.
  virtual void BlockEnded();

  // ---- Body shapes ----
  // Sets the capsule up once; without a body collider it tries again on the next call.
  void EnsureSchemeEightCharacterCollider();
  engine::CapsuleCollider* GetSchemeEightCharacterCollider();
  // The enabled capsule, else the enabled box, else none.
  engine::Collider* GetActiveCharacterCollider() const;
  engine::BoxCollider* GetCharacterBoxCollider() const;
  bool IsUsingSchemeEightCharacterCollider() const;
  // False when the requested shape would overlap another living body or the dungeon (nothing
  // changes then: the caller tries again later). A dead character loses both shapes.
  bool TrySetSchemeEightCharacterColliderMode(bool useCapsule);
  void SetSchemeEightCharacterColliderMode(bool useCapsule) { TrySetSchemeEightCharacterColliderMode(useCapsule); }
  void DisableCharacterColliders();
  // The candidate, enabled at its present pose, would overlap nothing that blocks it.
  bool IsCharacterColliderPoseClear(engine::Collider* candidate);
  // Whether the candidate overlaps either body shape of the other character.
  bool CharacterBodyShapesOverlap(engine::Collider* candidate, CustomController* otherController);
  virtual float GetSchemeEightCapsuleRadius(const engine::BoxCollider& boxCollider) const;

  // World-space bounds of a box or capsule from its transform and its own shape (the same
  // whether it is enabled or not); any other collider's engine bounds.
  static engine::Bounds GetColliderWorldBounds(const engine::Collider& collider);
  static bool IsColliderTransitionCandidate(const engine::Collider* candidate, const engine::Collider* obstacle);
  static bool OverlapsCharacterShape(const engine::Collider* candidate, const engine::Collider* other);
  // Overlap by more than a hair on every axis: touching bodies do not block.
  static bool BoundsOverlap(const engine::Bounds& first, const engine::Bounds& second);
  static bool CharacterHasActiveBody(const CustomCharacter* other);
  static void ExcludeDebrisLayerFromCollider(engine::Collider* collider);

  // ---- Step tests and starts (true: started; a refusal changes nothing) ----
  virtual bool CanMoveForward();
  virtual bool CanMoveBackward();
  virtual bool CanStrafeLeft();
  virtual bool CanStrafeRight();
  virtual bool MoveForward();
  virtual bool MoveBackward();
  virtual bool StrafeLeft();
  virtual bool StrafeRight();
  virtual bool TurnLeft();
  virtual bool TurnRight();
  // A finished step chains another only where a subclass says so.
  virtual bool RepeatMoveForward() { return false; }
  virtual bool RepeatMoveBackward() { return false; }
  virtual bool RepeatStrafeLeft() { return false; }
  virtual bool RepeatStrafeRight() { return false; }
  virtual bool RepeatAction(CustomAction* /*action*/) { return false; }
  virtual void EndTurnLeft() {}
  virtual void EndTurnRight() {}
  virtual void EndAttack() {}


  // ---- Step and turn routines (made, not started) ----
  engine::Routine WalkForwardCourutine(float distance, float duration);
  engine::Routine WalkBackwardCourutine(float distance, float duration);
  engine::Routine StrafeLeftCourutine(float distance, float duration);
  engine::Routine StrafeRightCourutine(float distance, float duration);
  // A positive angle turns right (clockwise seen from above), a negative one left.
  engine::Routine TurnCourutine(float angle, float duration);

  // Puts an idle hero of a grid scheme exactly onto a cell before it steps; false when it cannot
  // be aligned and must not step. Every other character passes.
  bool EnsureLegacyPlayerGridAlignment();
  // The curve's value at t (clamped to 0..1); curves not tabled are linear.
  static float Ease(TweenEasing easing, float t);

  // ---- Interruptible steps ----
  // "InterruptibleMovement_" and the component's instance id: exactly this controller's steps.
  std::string InterruptibleMovementRoutineTag() const;
  engine::RoutineHandle StartInterruptibleMovement(engine::Routine routine);
  void CompleteInterruptibleMovement() { interruptibleMovementActive = false; }
  // The cell an interrupted step may stop in: the origin when free, else the step's target.
  bool TryGetMovementInterruptionCell(CellPtr& cell);
  bool IsAvailableMovementInterruptionCell(const Cell* cell) const;
  // Stops the running interruptible step on a free cell; false when there is none.
  virtual bool InterruptMovementForTeleport();

  // ---- Teleports (true: started; a refused start tells the callback false) ----
  using TeleportCallback = std::function<void(bool arrived)>;
  void Teleport(engine::Transform* targetDestination, const std::string& soundName);
  virtual bool Teleport(engine::Transform* targetDestination, const std::string& soundName,
                        const TeleportCallback& onComplete);
  void Teleport(engine::Vec3 targetPosition, engine::Quat targetRotation, const std::string& soundName);
  virtual bool Teleport(engine::Vec3 targetPosition, engine::Quat targetRotation, const std::string& soundName,
                        const TeleportCallback& onComplete);
  // Run just before a teleport starts.
  virtual void OnPreTeleportReset() {}
  virtual bool IsPlayerTeleportTransitionLocked() const { return false; }
  virtual void TriggerMinimapRefresh() {}
  engine::Routine TeleportRoutine(engine::Vec3 targetPosition, engine::Quat targetRotation, std::string soundName,
                                  TeleportCallback onComplete);
  void FinishTeleport(bool succeeded, const TeleportCallback& onComplete);
  bool CanSafelyRelocateTeleportOccupant(CustomCharacter* occupant);
  // Alive and neither moving, turning, teleporting, attacking nor about to charge.
  static bool IsStationaryTeleportFallbackEnemy(const CustomCharacter* occupant);

  // ---- Charges: a fast straight run across several cells, ending with a blow in front ----
  // The cells of the planned run in travel order (the grid plan ends with the last free cell).
  std::vector<CellPtr> chargePath;
  // The free-movement enemy charge's plan, committed before the run starts.
  CellPtr schemeEightEnemyChargeDestination = nullptr;
  engine::Ref<CustomCharacter> schemeEightEnemyChargeTarget;
  bool schemeEightEnemyChargeCommitted = false;
  Orientation schemeEightEnemyChargeDirection = Orientation::NORTH;
  // Plans and starts a charge; refused while a step runs or when there is no cell ahead.
  virtual bool ChargeForward(bool turnOffChargeAnimationAtTheEnd);
  // Drops a requested or planned charge; a character other than the hero goes back to idle.
  virtual void CancelCharge();
  // The run toward `to`, cell by cell; the hero's controller runs its own.
  virtual engine::Routine ChargeForwardRoutine(engine::Vec3 to, bool turnOffChargeAnimationAtTheEnd);
  // A run of at most 16 units lasts 0.2 s, a longer one 1/3 s.
  static float ChargeDuration(float distance);
  // The end cell of the run, or none when a wall comes before anybody to hit.
  CellPtr CalculateChargePath();
  void ClearSchemeEightEnemyChargePlan();
  void ClearStaleSchemeEightEnemyCharge();
  // An enemy fighting a freely moving hero the free-movement way.
  bool IsFreeMovementEnemyCharge() const;
  // Within nine cells (18 units) of the hero while the range switch is on; always otherwise.
  bool IsSchemeEightEnemyChargeTargetInRange(const CustomCharacter* target) const;
  bool IsCommittedSchemeEightEnemyChargeTargetInRange() const {
    return IsSchemeEightEnemyChargeTargetInRange(schemeEightEnemyChargeTarget.Get());
  }
  // The committed run still aims at `target`, or a fresh free-movement plan toward it succeeds.
  bool CanPlanSchemeEightEnemyCharge(CustomCharacter* target);
  // The free-movement plan: a straight run in one of eight headings toward the hero, ending on
  // the first cell from which the hero stands ahead and in melee reach.
  bool TryCalculateSchemeEightEnemyChargePath(CustomCharacter* target, CellPtr& destination);
  // Plans, turns the enemy to the charge heading and commits the run to `target`.
  bool CommitSchemeEightEnemyCharge(CustomCharacter* target);
  // The target stands on one of the three cells ahead of `origin` in `direction`.
  bool IsSchemeEightChargeTargetInForwardCells(const Cell* origin, Orientation direction,
                                               const CustomCharacter* target) const;
  // The target lies ahead of the charge and within its lane.
  bool IsSchemeEightChargeTargetAheadOfTravel(engine::Vec3 enemyPosition, Orientation chargeDirection,
                                              const CustomCharacter* target) const;
  // Half the width of a body collider measured along a direction.
  static float GetHalfWidthAlong(const engine::Collider* body, engine::Vec3 direction);
  // After a free-movement run: may the charger strike the hero it aimed at? Turns it to face the
  // hero on the way.
  bool IsSchemeEightEnemyChargeStrikeAllowed(CustomCharacter* hero, const Cell* reachedDestination);

  // ---- Sounds and animation-event hooks ----
  virtual void PlayFootstepRun(const std::string& soundName);
  virtual void PlayFootstepWalk(const std::string& soundName);
  void StartInterruptable() {}
  void EndInterruptable() {}
  // Sounds asked for, oldest first (visible for testing).
  const std::vector<std::string>& playedSounds() const { return playedSounds_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  enum class StepKind { Backward, StrafeLeft, StrafeRight };
  // The backward and sideways steps share one routine.
  engine::Routine SideStepCourutine(StepKind kind, float distance, float duration);
  bool CanStep(engine::Collider* zone, bool forward, int turn);
  // The common refusals of a step start.
  bool MayStartStep();
  bool StartStep(engine::Routine (CustomController::*make)(float, float), float speed, bool leaveIdle);
  bool StartTurn(float angle);
  bool IsHeroController() const;
  // The hero's steps and turns take a third of the time while the fast-run switch is on.
  float StepDuration(float duration) const;
  void SnapYaw(float step);
  void RequestHeroTileRefresh() const;
  void RecalculateEnemyPaths() const;
  // The destination is taken for this character before anything happens to an occupant.
  bool ReserveTeleportDestination(Cell* destination);
  void ReleaseTeleportReservation(Cell* destination);

  std::vector<std::string> playedSounds_;
};

}  // namespace game

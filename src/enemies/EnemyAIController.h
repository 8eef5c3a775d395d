#pragma once
// The decision logic of every monster and pet on the level's cell grid: a state machine of five
// states run once per frame after all per-frame updates. Target choice, aggro and provocation
// (EnemyAITargets.cpp), pursuit along searched paths with doors (EnemyAIPursuit.cpp), the melee
// approach and approach queues (EnemyAIApproach.cpp), patrol and confusion (EnemyAIPatrol.cpp).
// Under control scheme 8 the reach, facing and ranged questions live in EnemyAISchemeEight.cpp;
// the action holds, the hunt after lost sight, the melee routes and the steps are collaborators in
// src/schemeeight/ (EnemySchemeEight*.h), whose memory the controller carries
// (enemies/EnemySchemeEightMemory.h, beside the grid logic's in enemies/EnemyAIMemory.h); the
// members other folders call stay here as forwards.
#include <cstdint>
#include <deque>
#include <list>
#include <optional>
#include <set>

#include "characters/CustomController.h"
#include "dungeon/CardinalSearch.h"
#include "dungeon/Cell.h"
#include "enemies/EnemyAbilityComponents.h"
#include "enemies/EnemyAIMemory.h"
#include "enemies/EnemySchemeEightMemory.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "types/AttackResult.h"
#include "types/Orientation.h"

namespace game {

class CharacterStats;
class CustomAction;
class CustomCharacter;
class DataModel;
class EnemyCharacter;
class Health;
class PlayerCharacter;
struct DamageReceivedEventArgs;

class EnemySchemeEightActionHold;
class EnemySchemeEightMeleeRoutes;
class EnemySchemeEightPursuit;
class EnemySchemeEightStepSafety;
class EnemySchemeEightSteps;

class EnemyAIController : public CustomController,
                          public EnemyAIGridMemory,
                          public EnemySchemeEightHoldMemory,
                          public EnemySchemeEightPursuitMemory,
                          public EnemySchemeEightRouteMemory,
                          public EnemySchemeEightStepMemory {
 public:
  // Chance of going on ahead on patrol when a side is open too.
  static constexpr int FORWARD_CHANCE_PERCENT = 70;
  // A route of this many cells or more counts as a detour.
  static constexpr int MAX_DETOUR_DISTANCE = 20;
  // Out of combat, enemies farther than this from the hero take no decisions.
  static constexpr float STOP_AI_DISTANCE = 57.0f;
  static constexpr float OPPONENT_ROUTE_CACHE_SECONDS = 0.5f;
  // A pet taunt lapses when the pet is farther than this (5 cells).
  static constexpr float PET_TAUNT_MAX_DISTANCE = 10.0f;
  static constexpr int FIRST_AGGRO_CHANCE = 35;
  // Searches of ChooseState and the detour fallback: at most one of each kind per this time.
  static constexpr float SEARCH_RATE_LIMIT_SECONDS = 1.0f;
  // A forced re-search only happens while the target is this close.
  static constexpr float RECALCULATE_PATH_DISTANCE = 19.0f;
  // The longest route to a corner cell accepted while detours are checked.
  static constexpr int MAX_CORNER_ROUTE = 39;
  static constexpr float APPROACH_QUEUE_SECONDS = 0.5f;

  // ---- Settings of the enemy template ----
  bool canBlock = false;
  bool canCharge = false;
  bool canOpenDoors = false;
  bool onlyRanged = false;
  bool hasRangedAttack = false;
  bool rangedPreffered = false;
  bool rangedSometimes = false;
  // Its landed melee hits shake the camera hard.
  bool bigEnemy = false;
  bool forbidSpecialAttackBeforeDeath = false;
  float schemeEightTurnDegreesPerSecond = 360.0f;
  float specialAttackRefreshTime = 5.0f;
  // After the end of its last attack or shot it starts no new action for this long.
  float attackDelay = 0.4f;

  // The ability components found on the monster when it starts, in component order.
  std::vector<engine::Ref<EnemyShootProjectileAction>> projectileActions;
  std::vector<engine::Ref<EnemyShootSpellAction>> spellActions;
  std::vector<engine::Ref<EnemyCastSpellAction>> castActions;
  engine::Ref<EnemyChargeAction> chargeAction;
  // A monster that waits (a `NoAction` among its children) stands where it is and takes no target
  // until something hurts it: each decision it uses its wait instead. The first hit ends the wait.
  engine::Ref<CustomAction> waitAction;
  bool waitEnded = false;
  bool IsWaiting();
  // Uses the wait while the monster waits; whether it did.
  bool Wait();
  // Free movement (control scheme 8): the pending snap to the grid, and the step test of routes.
  bool schemeEightAlignmentPending = false;
  bool schemeEightWalkAnimationHandoffPending = false;
  CardinalSearch::TraversePredicate schemeEightTraversalCheck;

  EnemyAIController();

  // The free-movement collaborators (src/schemeeight/), bound to this controller.
  EnemySchemeEightActionHold SchemeEightActionHold();
  EnemySchemeEightPursuit SchemeEightPursuit();
  EnemySchemeEightMeleeRoutes SchemeEightMeleeRoutes();
  EnemySchemeEightSteps SchemeEightSteps();
  EnemySchemeEightStepSafety SchemeEightStepSafety();

  // ---- The decision ----
  // The gated decision of one frame.
  void UpdateAI();
  // Chooses the state and runs its action; true only when a step or a turn was started.
  bool Decide();
  void ChooseState();
  // Sets the state and announces it on the character.
  void setCurrentState(State state);
  State getState() const { return currentState; }
  // Sets both the default and the current state, silently.
  void setDefaultState(State state);
  State getDefaultState() const { return defaultState; }
  // Alive and attacking or searching, whoever the target is.
  virtual bool IsAttackingOrSearchForPlayer() const;
  // Free movement: the facing is frozen while an attack, shot or cast plays (only under scheme 8).
  void LockSchemeEightFacing();
  void UnlockSchemeEightFacing() { facingLocked = false; }
  // A hit across a blocked diagonal corner, granted by the melee route for one target and cell.
  bool IsSchemeEightCornerAttackAllowed(const CustomCharacter* target) const;
  void SetSchemeEightCornerAttackAllowance(const Cell* targetCell);
  EnemyCharacter* Character() const;
  CellPtr getPathFirst() const { return path.empty() ? nullptr : path.front(); }
  // Keeps a pet's owner in combat while the pet fights or is fought.
  void RefreshSummonOwnerCombat();
  int PatrolDistance() const { return patrolDistance; }
  bool IsAggressive() const { return aggressive; }
  void SetAggressive(bool value) { aggressive = value; }

  // ---- Steps, turns and attacks ----
  EnemyAIController* AsEnemyAI() override { return this; }
  const EnemyAIController* AsEnemyAI() const override { return this; }
  bool MoveForward() override;
  bool TurnLeft() override;
  bool TurnRight() override;
  bool CanDoSpecialAttack() override;
  void SpecialAttack() override;
  // What the monster does when it is in combat and idle: true when it acted or must wait.
  virtual bool AttackAction();
  virtual void Aggro();

  // ---- Attack choice, blocking, casts, shots and the ranged keeper's retreat ----
  // A block under the Part's rules: hits taken, a roll, in front of the target.
  bool ShouldBlock();
  bool Block();
  // The block animation ended: the hit count starts again.
  void BlockEnded() override;
  using CustomController::RangedAttack;
  virtual bool RangedAttack(CustomCharacter* target);
  virtual bool CastSpell(bool inMeleeRange, bool longerCooldownOnly);
  // The end of every choice of the attack decision: after an action other than a block the
  // monster counts as having attacked since its last retreat; under free movement the facing
  // locks and the hero learns of the attack; unless it charged, the attack is marked started and
  // the walk ends. Answers `attackPerformed`.
  bool CompleteSchemeEightAttackAction(bool attackPerformed, bool chargePerformed);
  // Collects the ability components of the monster's object and children, in component order.
  void CollectAbilityComponents();
  bool IsRangedKeeper() const;
  void UpdateRangedPlayerApproach();
  bool TryStartRangedRetreat();
  bool ContinueRangedRetreat();
  void EndRangedRetreat(bool clearPath);
  static bool IsWithinCells(const Cell* a, const Cell* b, int cells);
  bool IsShotOnlyCoolingDown();

  // ---- Targets, aggro and provocation ----
  void OnDamageReceived(Health* sender, const DamageReceivedEventArgs& args);
  void Provoke(CustomCharacter* attacker);
  bool IsProvokedBy(const CustomCharacter* other) const;
  void TauntByPet(EnemyCharacter* pet);
  bool IsPetTauntActive();
  void AggroPetMeleeTarget();
  void AlertProjectileImpact(PlayerCharacter* hero, const std::vector<engine::Ref<CustomCharacter>>& friendlies);
  // The hero plays the free-movement scheme and this enemy is hostile.
  bool UsesSchemeEightCombat() const;
  bool SetInitialTarget(CustomCharacter* newTarget);
  static void MarkTargetInCombat(CustomCharacter* target, EnemyCharacter* enemy);
  void ClearTargetedAlliesWhenNotConfused();
  bool IsPet() const;

  // ---- Pursuit, paths and doors ----
  void AttackCharacter(CustomCharacter* enemyCharacter, bool checkDetourDistance);
  void FindPath(CellPtr targetCell, bool blocking, bool checkBlockingTime);
  void FindPath(CellPtr targetCell, bool blocking, bool checkBlockingTime, int searchLimit);
  bool FollowPath();
  bool CanOpenDoorsNow() const;
  // The door predicate of blocking searches, or none (an empty predicate) while it may not open doors.
  const CardinalSearch::CellPredicate& DoorPass();
  static bool IsEnemyPassableDoorCell(const Cell* cell);
  bool TryHandleDoorInPath(CellPtr next, Orientation direction);
  virtual bool CanReachOpponent(const CustomCharacter* target);

  // ---- Melee approach, provoker approach and approach queues ----
  bool IsDetourQueueCandidate() const;
  bool IsFollowingLegacyMeleeApproach(const Cell* targetCell) const;
  bool TryFindLegacyMeleeApproach(CellPtr& bestDestination, Route& bestPath);
  bool TryQueueInsteadOfClassicDetour(CellPtr targetCell);
  void EnterClassicApproachQueue(CellPtr targetCell);
  bool TryApproachProvoker();
  static Route TruncateBeforeOccupied(const DataModel& model, const Cell* origin, const Route& route,
                                      const std::function<bool(const Cell*)>& occupied, CellPtr& blockedCell);
  static Route TruncateBeforeOccupied(const DataModel& model, const Cell* origin, const Route& route,
                                      const std::function<bool(const Cell*)>& occupied);
  bool IsHeldByAnotherMonster(const Cell* cell, const Cell* targetCell) const;
  bool PathEndsWithPosition(const Cell* targetPosition) const;
  bool IsDiagonalSideFree(const Cell* cell) const;

  // ---- Patrol and confusion ----
  bool Patrol();
  bool Confusion();
  // A target of the enemy's own side is dropped when neither is confused any more; the path is
  // cleared and the enemy patrols again.
  void EndConfusion();
  bool CanPatrolForward();
  bool CanPatrolLeft();
  bool CanPatrolRight();
  bool CanPatrolBack();
  void SetDestinationForward();
  void SetDestinationLeft();
  void SetDestinationRight();
  void SetDestinationBack();

  // ---- Free movement (control scheme 8): activity, facing, melee and ranged reach ----
  // The farthest straight-line distance at which a free-movement shot is considered.
  static constexpr float SCHEME_EIGHT_RANGED_MAX_DISTANCE = 20.1f;
  // The hero plays scheme 8 (looked up once per frame) and this monster is hostile or an enabled pet.
  bool IsSchemeEightActive() const;
  void EnableSchemeEightMovementForFriendly();
  void HandleSchemeEightTransition(bool schemeEightActive);
  // Snaps to the nearest of the four grid directions and searches a new grid route to the target.
  void RestoreCardinalAlignment();
  // ⌊deg/45 + 0.5⌋ on the wrapped yaw: 22.5 goes to SOUTHEAST, 337.5 wraps to EAST.
  static Orientation GetClosestEightWayOrientation(float degrees);
  // A free-movement route step: straight, or diagonal with both flank cells open (never
  // through a wall corner).
  static bool IsSchemeEightCornerSafeStep(const Cell* from, const Cell* to);
  // The turn toward the target (or its last known place) at the template's rate.
  void UpdateSchemeEightCombatFacing();
  engine::Quat GetSchemeEightAimRotation(const CustomCharacter* target) const;
  bool IsSchemeEightEnemyBasicMeleeRange(const CustomCharacter* target) const;
  bool IsSchemeEightMeleeRange(const CustomCharacter* target) const;
  static bool IsSchemeEightMeleeCellInRange(const CustomCharacter* attacker, const CustomCharacter* target,
                                            engine::Vec3 cellCenter, std::optional<bool> allowCorner);
  engine::Vec3 GetSchemeEightCellPosition(const Cell* cell) const;
  bool CanAttackFromCurrentSchemeEightCell() const;
  bool CanAttackTargetInSchemeEight(const CustomCharacter* target) const;
  bool IsSchemeEightRangedInRange(const CustomCharacter* target) const;
  bool HasSchemeEightShotClearance(const engine::SceneObject* projectileTemplate, const engine::Transform* spawn,
                                   const CustomCharacter* target, engine::Quat aim) const;
  bool IsSchemeEightProjectileActionUsable(EnemyShootProjectileAction* action, const CustomCharacter* target,
                                           engine::Quat aim) const;
  bool IsSchemeEightSpellActionUsable(EnemyShootSpellAction* action, const CustomCharacter* target,
                                      engine::Quat aim) const;
  bool TryFindSchemeEightRangedCandidate(const CustomCharacter* target, engine::Quat aim) const;
  bool HasReadyDistantCast() const;
  bool CanShootSchemeEightAware(CustomCharacter* target) const;
  bool IsSchemeEightRangedAllowed() const;

  // ---- Free movement: action holds and route keep (forwards to EnemySchemeEightActionHold) ----
  void StartSchemeEightActionHold(SchemeEightActionHoldKind kind, CustomCharacter* target);
  void EndSchemeEightActionHold(bool coolDown);
  bool IsSchemeEightActionHoldValid() const;
  void ValidateSchemeEightActionHold();
  // True while the monster holds.
  bool UpdateSchemeEightActionHold();
  bool ShouldHoldWhileShotCools();
  bool ShouldHoldForApproachingPet();
  void ResolveSchemeEightRouteKeep();
  bool IsSchemeEightRouteStillValid();

  // ---- Free movement: the hunt after lost sight (forwards to EnemySchemeEightPursuit) ----
  void RememberSchemeEightPlayer(CustomCharacter* target);
  bool TryFindSchemeEightPursuitRoute(CellPtr memoryCell, CellPtr& destinationCell, Route& bestPath);
  bool TryChooseSchemeEightSearchRoute();

  // ---- Free movement: melee routes and the approach queue (forwards to EnemySchemeEightMeleeRoutes) ----
  using AttackCellTest = std::function<bool(const Cell* cell, bool allowCorner)>;
  CellPtr GetSchemeEightMeleePathTarget();
  bool TryReplanSchemeEightMeleePosition();
  bool TryImproveSchemeEightMeleeRoute();
  // 10 per straight step, 14 per diagonal one between cells of one height.
  static int SchemeEightRouteCost(const Cell* origin, const Route& route);
  static CustomCharacter* GetSchemeEightCellBlocker(const Cell* cell);
  bool IsSchemeEightApproachBlocked() const;

  bool wasSchemeEightActive = false;
  bool schemeEightMovementEnabledForFriendly = false;
  // Remembers a valid scene's handle; subscribes to the runtime's unload notice once.
  static void PrepareSchemeEightSceneUnload(engine::Scene scene);
  static bool IsSchemeEightSceneUnloading(engine::Scene scene);
  // Free-movement step reservations (the cell an enemy steps into).
  static bool IsSchemeEightCellReserved(const Cell* cell);
  // Held by a reserving character that no longer exists or is not `entity`.
  static bool IsSchemeEightCellReservedByAnother(const Cell* cell, const ICellOccupied* entity);
  static void ReserveSchemeEightCell(const Cell& cell, ICellOccupied* character);
  static void ReleaseSchemeEightCell(const Cell& cell);

  // ---- Free-movement steps: reservations, safety, charge steps, patrol (forwards to
  // EnemySchemeEightSteps and EnemySchemeEightStepSafety) ----
  static std::int64_t SchemeEightCellKey(const Cell& cell) { return SchemeEightStepReservations::Key(cell); }
  static EnemyAIController* GetSchemeEightCellReservationOwner(const Cell* cell);
  // Held by another controller; an entry whose holder is gone does not count here.
  bool IsSchemeEightReserved(const Cell* cell) const;
  bool CanReserveSchemeEightCell(const Cell* cell) const;
  void ReserveSchemeEightCell(const Cell* cell);
  // Removes the entry only when this controller holds it.
  void RemoveSchemeEightReservation(const Cell* cell);
  void ReleaseSchemeEightReservations();
  bool IsSchemeEightSceneUnloading() const;
  static bool IsDiagonal(Orientation direction);
  bool MoveSchemeEightStep(CellPtr destination, Orientation direction);
  engine::Vec3 GetSchemeEightRestPosition();

  bool IsSchemeEightStepSegmentClear(engine::Vec3 from, engine::Vec3 to, bool synchronizeTransforms,
                                     std::optional<engine::Quat> plannedRotation, const engine::Collider* onlyObstacle,
                                     const engine::Collider* ignoreObstacle);
  bool FitsPastStandingEnemy(const EnemyCharacter* occupant) const;
  bool CanPassStandingEnemySide(const Cell* from, const Cell* to, const Cell* side) const;
  bool AreDiagonalSidesPassable(CellPtr cellA, CellPtr cellB, CellPtr& acceptedSide) const;
  bool CanTraverseSchemeEightPathStep(const Cell* from, const Cell* to);
  bool ShouldHoldForApproachingPlayer();
  static bool IsPlayerClosingIn(engine::Vec3 enemyPos, engine::Vec3 playerPos, engine::Vec3 playerVelocity,
                                float radius);
  bool CanYieldSchemeEightStep(engine::Vec3 originPosition, float stepSpeed);

  bool IsSchemeEightChargeStepClear(CellPtr from, CellPtr to, engine::Quat facing);
  bool BeginSchemeEightChargeStep(CellPtr from, CellPtr to, engine::Quat facing);
  bool IsSchemeEightChargeMotionClear(engine::Vec3 nextPosition);
  bool CompleteSchemeEightChargeStep();
  bool HasSchemeEightChargeReservation() const { return hasSchemeEightStepReservation; }
  bool RollbackSchemeEightChargeStep();

  bool PatrolSchemeEight();
  engine::Routine SchemeEightSmoothReturnToOrigin(float forwardSpeed, engine::Vec3 endPosition);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  friend class EnemySchemeEightActionHold;
  friend class EnemySchemeEightMeleeRoutes;
  friend class EnemySchemeEightPursuit;
  friend class EnemySchemeEightStepSafety;
  friend class EnemySchemeEightSteps;
  static void OnSchemeEightSceneUnloaded(engine::Scene scene);

  // The state choice's helpers: a path of the blocking kind, with the non-blocking one as
  // fallback for a missing or long route (both rate-limited); going home; being home.
  void FindRateLimitedPathWithFallback(CellPtr targetCell);
  void GoHome();
  void Home();
  void RaiseStateChange();
  PlayerCharacter* Player();
  // Enters combat, marks the target, takes ATTACKING.
  void Engage(CustomCharacter* target);
  bool IsFirstAggro(CustomCharacter* target);
  void EndWalkAnimation();
  // The patrol's next cell: the destination, appended to the path.
  void AppendDestination(CellPtr cell);
  bool IsWalkAnimationOn() const;
  // The base melee attack (a random attack trigger; a special one on a 30 percent roll).
  bool StartMeleeAttack(bool allowSpecialAttack);
  // The attack choice of Decide's ATTACKING state: the retreat first, then AttackAction.
  bool DecideAttacking();
  bool IsTargetInMelee(CustomCharacter* target);
  bool TryCharge();
  CellPtr HeroLookupCell(PlayerCharacter* hero) const;
  CellPtr OwnCell() const;
  static float Now();

  int patrolDistance = 4;
  bool aggressive = true;
  State defaultState = State::PATROLLING;
  engine::EventToken damageSubscription = 0;
  engine::Ref<CharacterStats> subscribedStats;

  // Scene handles and the subscription belong to one runtime.
  struct RuntimeState {
    std::set<int> unloadingScenes;
    engine::EventToken subscription = 0;
    // The hero's control scheme, looked up once per frame for all controllers.
    int schemeEightPlayerStateFrame = -1;
    bool schemeEightPlayerStateForFrame = false;
    // Lost-sight replans: first come first served, one per frame for all controllers.
    std::deque<engine::Ref<EnemyAIController>> schemeEightLostSightReplanQueue;
    int schemeEightLostSightReplanFrame = -1;
    // Melee route improvements: one per frame for all controllers.
    int schemeEightLastRouteImproveFrame = -1;
  };
  static RuntimeState& Shared();
};

}  // namespace game

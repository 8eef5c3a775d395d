#pragma once
// The hero's controller: each frame it reads every request of the input wrapper once, lets held
// attacks and blocks end when their input is gone, filters the grid moves against turns and
// corridor openings and runs at most one action, first success wins: skills 1 to 5, then the
// attack, ranged attack or defence pressed last, then the four grid moves, then attack, ranged
// attack and defence. Its grid steps, turns and teleport, its attacks, defence, skill slots and
// kick, and the forwarding of on-screen buttons live here too; scheme eight's upkeep is reached
// through its names and does nothing under the grid schemes.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CustomController.h"
#include "platform/camerashake/CameraShaker.h"
#include "platform/tween/TweenRunner.h"
#include "player/PlayerControls.h"
#include "types/AttackResult.h"
#include "types/CellType.h"
#include "types/CustomConstants.h"
#include "types/Orientation.h"
#include "types/TweenEasing.h"

namespace engine {
class Camera;
struct RaycastHit;
}

namespace engine::ui {
struct PointerEventData;
}

namespace platform {
class InputPlayer;
}

namespace game {

class AbstractInteractable;
class ButtonController;
class CustomProjectile;
class CustomStateBehavior;
class CustomStateMachine;
class ContainerDestructable;
class CustomDestructable;
class CustomInteractable;
class GuiManager;
class LadderInteractable;
class EnemyCharacter;
class PlayerCharacter;
struct SchemeEightState;
class SchemeEightMovementResolver;
class SchemeEightCameraTurns;
class SchemeEightBlink;
class SchemeEightQuickTurn;

class PlayerController : public CustomController {
 public:
  // The velocity of the last free-movement step, with the time and frame it was taken.
  struct SchemeEightMotionSnapshot {
    engine::Vec3 Velocity{};
    float SampleTime = 0.0f;
    int Frame = 0;
    static SchemeEightMotionSnapshot Take(engine::Vec3 velocity);
    bool operator==(const SchemeEightMotionSnapshot&) const = default;
  };

  // The free-movement state of this hero (memories, buffers, corner assist); created with the
  // controller, never replaced.
  SchemeEightState& schemeEightState() { return schemeEightState_.Get(); }
  const SchemeEightState& schemeEightState() const { return schemeEightState_.Get(); }

  // ---- General state ----
  engine::Ref<PlayerCharacter> player;
  engine::Ref<PlayerControls> controls;
  // Player 0 of the input-mapping package (mouse queries); fetched by the frame while missing.
  platform::InputPlayer* input = nullptr;
  bool attackAffectedByAttackSpeed = true;
  bool tutorialFloor = false;
  engine::Ref<ButtonController> buttonController;
  engine::Ref<GuiManager> guiManager;
  bool inputManagerConfigurationApplied = false;
  // A turn held back while the hero walks on to a side opening; the walk clears it there.
  bool skipTurningLeft = false;
  bool skipTurningRight = false;
  // Seconds since the last forward walk ended.
  float lastForwardEndTapTimer = 0.0f;
  bool whirlwindGridStepInProgress = false;
  // Why free movement did or did not run last (idle diagnostics).
  std::string movementDiagnosticGate = "pending";
  engine::Ref<engine::Collider> movementDiagnosticBlocker;
  engine::Ref<engine::CapsuleCollider> movementDiagnosticBody;
  bool bowCharged = false;
  // The container chosen for a kick, from the attack start to its hit.
  engine::Ref<ContainerDestructable> kickTarget;
  // Energy put into the power attack in progress: 0 for a plain attack, at most
  // Energy::POWER_ATTACK_ENERGY_LIMIT.
  std::int32_t energyUsed = 0;
  // The attack input was released since the last attack; the current press charged a power attack.
  bool holdCancelled = false;
  bool powerAttackPerformed = false;
  // The camera shake of a power hold.
  float magnitude = 0.3f;
  float roughness = 10.0f;
  float fadeInTime = 0.0f;
  bool freeMovementAnimationActive = false;
  bool freeMovementOwnsNonIdleState = false;
  // Set when the player raises the block by hand; cleared when a block breaks.
  bool perfectBlockManualTouch = true;
  // Game time in seconds at which the block started; 9999 means no block.
  float perfectBlockTime = 9999.0f;
  // Held forward runs: 2 units in 0.4 s.
  float forwardRunSpeed = 2.5f;
  // The animator blend "movementPercent" of walking and running, and its current value.
  float forwardWalkPercent = 0.5f;
  float forwardRunPercent = 0.8f;
  float velocity = 0.0f;
  TweenEasing Easing = TweenEasing::InOutQuint;
  // While a whirlwind runs it owns the attack and defence state, which then do not age.
  bool WhirlwindOwnsActionState() const;
  // The melee-range trigger used outside scheme 8.
  engine::Ref<engine::Collider> meleeButtonRangeCollider;

  // Under scheme 8 the free-movement reach test; otherwise whether the melee-range trigger's
  // collision memory holds a character hostile to the hero (false without collider or memory).
  bool EnemyCharacterInMeleeRange() const;
  // Under scheme 8 the free-movement reach test; otherwise a hostile character or destructible in
  // the melee-range trigger.
  bool EnemyInMeleeRange() const;

  // ---- Which press came last (0 is never; equal times count as last for both) ----
  bool WasMeleeAttackLastPressed() const;
  bool WasRangedAttackLastPressed() const;
  bool WasDefenseLastPressed() const;
  bool WasSlot1SkillLastPressed() const { return WasSlotSkillLastPressed(1); }
  bool WasSlot2SkillLastPressed() const { return WasSlotSkillLastPressed(2); }
  bool WasSlot3SkillLastPressed() const { return WasSlotSkillLastPressed(3); }
  bool WasSlot4SkillLastPressed() const { return WasSlotSkillLastPressed(4); }
  bool WasSlot5SkillLastPressed() const { return WasSlotSkillLastPressed(5); }
  bool WasMoveForwardLastPressed() const;
  bool WasMoveBackwardLastPressed() const;
  bool WasStrafeLeftLastPressed() const;
  bool WasStrafeRightLastPressed() const;
  bool WasTurnLeftLastPressed() const;
  bool WasTurnRightLastPressed() const;

  // ---- Grid steps, turns and teleport ----
  PlayerController* AsHeroController() override { return this; }
  const PlayerController* AsHeroController() const override { return this; }
  bool MoveForward() override;
  // One forward step of `distance` in `duration` seconds with the animator blend tweened to
  // `movementPercent`; held forward chains running steps without an idle frame between them.
  engine::Routine WalkForwardCourutine(float distance, float movementPercent, float duration);
  // The base steps; a started one forgets that move's press memory.
  bool MoveBackward() override;
  bool StrafeLeft() override;
  bool StrafeRight() override;
  // A quarter turn taken from the head of the turn queue.
  bool TurnLeft() override;
  bool TurnRight() override;
  bool RepeatMoveForward() override;
  bool RepeatMoveBackward() override;
  bool RepeatStrafeLeft() override;
  bool RepeatStrafeRight() override;
  using CustomController::Teleport;
  // The base teleport; under scheme 8 the camera rig then looks the way the destination faces.
  bool Teleport(engine::Transform* targetDestination, const std::string& soundName,
                const TeleportCallback& onComplete) override;
  void SpawnTeleportEffect();
  // Before a teleport: forgets scheme-eight aims and facings, every attack, skill, defence and
  // interaction press, and ends a block.
  void OnPreTeleportReset() override;
  bool InterruptMovementForTeleport() override;
  // Animation events: the run plays from a blend of 0.7 up, the walk up to 0.7.
  void PlayFootstepRun(const std::string& soundName) override;
  void PlayFootstepWalk(const std::string& soundName) override;
  // The animator blend "movementPercent", tweened on unscaled time; a new start replaces it.
  void StartTween(float targetFloat, float duration);
  void SetVelocity(float amount);
  void OnTweenFinished() {}
  // ---- Charge and whirlwind ----
  // With a prepared scheme-eight charge the dash; otherwise the base grid charge.
  bool ChargeForward(bool turnOffChargeAnimationAtTheEnd) override;
  // Also ends a prepared or running scheme-eight charge.
  void CancelCharge() override;
  engine::Routine ChargeForwardRoutine(engine::Vec3 to, bool turnOffChargeAnimationAtTheEnd) override {
    return ChargeForwardCoroutine(to, turnOffChargeAnimationAtTheEnd);
  }
  // The grid charge: a glide to the cell, then a blow on the cell ahead; a Warden's charge that
  // meets nothing gives its energy and cooldown back.
  virtual engine::Routine ChargeForwardCoroutine(engine::Vec3 toPosition, bool turnOffChargeAnimationAtTheEnd);
  // Ends a prepared or running scheme-eight charge.
  void ClearSchemeEightCharge(bool restoreIdle);
  // The dash along the prepared direction, tested against the movement capsule, then the impact.
  engine::Routine SchemeEightChargeCoroutine();
  // The dash's capsule tests.
  bool IsSchemeEightChargePositionClear(engine::CapsuleCollider* capsule);
  // The nearest water, hole or invisible obstacle a capsule and a foot-high sphere swept along the
  // movement meet.
  bool TryGetSchemeEightChargeHazard(engine::CapsuleCollider* capsule, engine::Vec3 movement, float& hazardDistance);
  // A target the free-movement direct melee skills may strike: alive, attackable and in reach.
  bool IsSchemeEightDirectMeleeTargetEligible(const CustomCharacter* target) const;
  // Grid whirlwind movement: on, and a grid scheme is active.
  bool UsesGridWhirlwindMovement() const;
  // Alive, spinning in a whirlwind and held back by nothing else.
  static bool CanMoveDuringWhirlwind(const CustomCharacter* c);
  static bool ShouldStartWhirlwindGridStep(bool movementStarted, bool turning, bool turnRequested,
                                           bool actionRequested) {
    return !movementStarted && !turning && !turnRequested && !actionRequested;
  }
  // The first destructible that can still break among the bodies around a cell.
  static CustomDestructable* GetDestructableAtCell(const Cell* cell);
  // One cell step while spinning; the facing stays.
  engine::Routine WhirlwindGridStepCoroutine(Cell* targetCell, float duration);
  static constexpr float SchemeEightChargeHalfAngle = 25.0f;
  static constexpr float SchemeEightChargeWindUpAwarenessSeconds = 1.0f;
  static constexpr float SchemeEightChargeMeleeCheckRange = 8.0f;
  static constexpr float SchemeEightChargeFootSweepHeight = 0.15f;
  engine::Vec3 schemeEightChargeDirection{};
  float schemeEightChargeDistance = 0.0f;
  float schemeEightChargeStopDistance = 0.0f;
  engine::Ref<CustomCharacter> schemeEightChargeTarget;
  engine::Ref<engine::Component> schemeEightChargeAimedDestructible;
  engine::Ref<engine::Component> schemeEightChargeDestructible;
  engine::Ref<engine::Component> schemeEightChargeDestructibleBodyOwner;
  engine::Ref<engine::Collider> schemeEightChargeDestructibleBody;
  float schemeEightChargePreparedTime = 0.0f;
  engine::Vec3 schemeEightChargeSafePosition{};
  engine::RoutineHandle schemeEightChargeRoutine;
  bool schemeEightChargeHadTarget = false;

  // ---- Free-movement charge aim and route ----
  static constexpr float SchemeEightChargeEnemyStopMargin = 0.2f;
  static constexpr float SchemeEightChargeDestructibleStopMargin = 0.04f;
  static constexpr float SchemeEightChargeMinimumStop = 0.02f;
  // Whether an enemy may be charged: alive, hostile, 0.02 to 18 m away, within 25 degrees of the
  // camera (or the facing) when the wedge is required, and in sight 0.5 m above the feet.
  bool IsSchemeEightChargeTarget(const EnemyCharacter* enemy, engine::Vec3 cameraForward, engine::Vec3 facing,
                                 bool requireWedge, float& angle, float& distance) const;
  bool IsSchemeEightChargeTargetInMeleeReach(const EnemyCharacter* enemy) const;
  bool TryGetSchemeEightChargeDestructible(engine::Component* candidate, engine::Collider*& body);
  bool IsSchemeEightChargeDestructibleInMeleeReach(const engine::Component* destructible) const;
  EnemyCharacter* FindSchemeEightChargeWedgeTarget(engine::Vec3 cameraForward, engine::Vec3 facing,
                                                   bool skipMeleeReach) const;
  // A valid, safe aim: direction and distance to the aim point, and the charged enemy (none for a
  // breakable object, which lands in schemeEightChargeAimedDestructible).
  bool TryGetSchemeEightChargeAim(engine::Vec3& direction, float& distance, EnemyCharacter*& target, bool syncPhysics);
  bool TryGetSchemeEightChargeDestructibleAim(engine::Component* destructible, engine::Collider* body,
                                              bool syncPhysics, engine::Vec3& direction, float& distance);
  static engine::Vec3 GetSchemeEightChargeRestPosition(const CustomCharacter* target);
  float GetSchemeEightChargeStopDistance(const CustomCharacter* target, engine::CapsuleCollider* capsule,
                                         float centerDistance) const;
  bool IsSchemeEightChargeRouteClear(engine::CapsuleCollider* capsule, engine::Vec3 direction, float distance,
                                     float spacingStop);
  static bool IsSchemeEightChargeHazardCollider(const engine::Collider* collider);

  // ---- Free-movement blink: the hero's collaborator, and forwards for the names called elsewhere ----
  SchemeEightBlink& blink() const;
  bool IsSchemeEightLocomotionActive() const;
  bool TryGetSchemeEightBlinkDestination(engine::Vec3& destination, bool& usesCameraDirection);
  bool TryPerformSchemeEightBlink(engine::Vec3 destination, bool faceBlinkDirection);

  // ---- Attacks, defence, skill slots and kick ----
  // Starts the queued basic melee attack, or a kick in front of a kickable container. The
  // controller's Attack(allowSpecialAttack) stays callable beside it.
  using CustomController::Attack;
  virtual bool Attack();
  // The power-attack hold: drains energy into energyUsed while the fresh press is held.
  engine::Routine HoldingAttack();
  // The hit moment of the basic attack or the kick.
  AttackResult AttackHit() override;
  void KickHit();
  bool IsKickTargetInRange(CustomDestructable* target);
  bool IsKickInProgress() const;
  // Starts the queued ranged attack.
  bool RangedAttack() override;
  bool Defend();
  // The block animation began: the weapon shows and, while defend is still held, the shield is up.
  void BlockStarted() override;
  void SetDelayedBlocking(bool blocking);
  // Ends the block and its scheme-eight steering.
  void BlockEnded() override;
  void EndAttack() override;
  void EndRangedAttack();
  void EndDefend();
  bool UseSlot1Skill() { return UseSlotSkill(1); }
  bool UseSlot2Skill() { return UseSlotSkill(2); }
  bool UseSlot3Skill() { return UseSlotSkill(3); }
  bool UseSlot4Skill() { return UseSlotSkill(4); }
  bool UseSlot5Skill() { return UseSlotSkill(5); }
  // The healing slot: no queue.
  bool UseSlot6Skill();
  // The shared attack/interact button: melee, ranged or kick at what is in reach.
  bool AttackOnMeleeIfEnemyOrDestructible();
  void CaptureSchemeEightMeleeFallback(engine::Vec3 movementDirection);
  void BowCharged() { bowCharged = true; }
  void ClearBowCharged() { bowCharged = false; }
  // The Warden's controller bashes with its shield.
  virtual void ShieldBash() {}

  // A hand-raised block began less than 0.3 s (and more than 0) ago.
  bool IsInPerfectBlockTimeFrame() const;

  // ---- Events (sender: this controller); raised only with subscribers ----
  engine::Event<PlayerController*> OnAttackPressChanged;
  engine::Event<PlayerController*> OnAttackEndPressed;
  engine::Event<PlayerController*> OnRangedAttackPressChanged;
  engine::Event<PlayerController*> OnTeleportDone;
  engine::Event<PlayerController*> OnTurnLeftStarted;
  engine::Event<PlayerController*> OnTurnRightStarted;

  // ---- On-screen buttons forwarded to the input wrapper ----
  void SetMoveForwardUIButtonDown() { Forward(&PlayerControls::SetMoveForwardUIButtonPressed, true); }
  void SetMoveForwardUIButtonUp() { Forward(&PlayerControls::SetMoveForwardUIButtonPressed, false); }
  void SetMoveBackwardUIButtonDown() { Forward(&PlayerControls::SetMoveBackwardUIButtonPressed, true); }
  void SetMoveBackwardUIButtonUp() { Forward(&PlayerControls::SetMoveBackwardUIButtonPressed, false); }
  void SetStrafeLeftUIButtonDown() { Forward(&PlayerControls::SetStrafeLeftUIButtonPressed, true); }
  void SetStrafeLeftUIButtonUp() { Forward(&PlayerControls::SetStrafeLeftUIButtonPressed, false); }
  void SetStrafeRightUIButtonDown() { Forward(&PlayerControls::SetStrafeRightUIButtonPressed, true); }
  void SetStrafeRightUIButtonUp() { Forward(&PlayerControls::SetStrafeRightUIButtonPressed, false); }
  void SetTurnLeftUIButtonDown() { Forward(&PlayerControls::SetTurnLeftUIButtonPressed, true); }
  void SetTurnLeftUIButtonUp() { Forward(&PlayerControls::SetTurnLeftUIButtonPressed, false); }
  void SetTurnRightUIButtonDown() { Forward(&PlayerControls::SetTurnRightUIButtonPressed, true); }
  void SetTurnRightUIButtonUp() { Forward(&PlayerControls::SetTurnRightUIButtonPressed, false); }
  void Slot1SkillAttackUIButtonDown() { Forward(&PlayerControls::SetSlot1SkillUIButtonPressed, true); }
  void Slot1SkillAttackUIButtonUp() { Forward(&PlayerControls::SetSlot1SkillUIButtonPressed, false); }
  void Slot2SkillAttackUIButtonDown() { Forward(&PlayerControls::SetSlot2SkillUIButtonPressed, true); }
  void Slot2SkillUIButtonUp() { Forward(&PlayerControls::SetSlot2SkillUIButtonPressed, false); }
  void Slot3SkillAttackUIButtonDown() { Forward(&PlayerControls::SetSlot3SkillUIButtonPressed, true); }
  void Slot3SkillAttackUIButtonUp() { Forward(&PlayerControls::SetSlot3SkillUIButtonPressed, false); }
  void Slot4SkillAttackUIButtonDown() { Forward(&PlayerControls::SetSlot4SkillUIButtonPressed, true); }
  void Slot4SkillAttackUIButtonUp() { Forward(&PlayerControls::SetSlot4SkillUIButtonPressed, false); }
  void Slot5SkillAttackUIButtonDown() { Forward(&PlayerControls::SetSlot5SkillUIButtonPressed, true); }
  void Slot5SkillAttackUIButtonUp() { Forward(&PlayerControls::SetSlot5SkillUIButtonPressed, false); }
  void HealingUIButtonDown() { Forward(&PlayerControls::SetHealingUIButtonPressed, true); }
  void HealingUIButtonUp() { Forward(&PlayerControls::SetHealingUIButtonPressed, false); }

  // Releases the on-screen joysticks (a full-screen menu opened); the gamepad sticks only while
  // the gamepad is the last controller used.
  void ResetJoysticks();
  // An enabled mouse button entry of the player's maps binds the action to that button. Ids come
  // from a per-runtime cache; a name the package does not know is kept as -1.
  static bool IsActionBoundToMouseButton(const platform::InputPlayer* player, const std::string& actionName,
                                         int mouseButtonIndex);
  static bool IsActionBoundToLeftMouseButton(const platform::InputPlayer* player, const std::string& actionName) {
    return IsActionBoundToMouseButton(player, actionName, 0);
  }
  // The hero arrived by teleport or blink.
  void TriggerMinimapRefresh() override;
  // Set while the ladder's teleport transition runs: no step or turn may start meanwhile.
  bool ladderTeleportTransitionActive = false;
  bool IsPlayerTeleportTransitionLocked() const override { return ladderTeleportTransitionActive; }
  // Refused while a transition runs, without a living hero, or while it steps, turns, teleports
  // (asked or running), attacks, shoots, is asked to charge or blocks.
  bool BeginLadderTeleportTransition();
  void EndLadderTeleportTransition() { ladderTeleportTransitionActive = false; }
  // The ladder told the hero it cannot be used in a fight: under scheme 8 the combat visit of the
  // ladder is spent.
  void OnSchemeEightCombatLadderMessageShown();
  // The tutorial sarcophagus: its tip, or the inventory hint once the tip is done.
  void ShowTutorialSarcophagusTip();
  // ---- Scheme eight's touch targeting and player-started camera turns ----
  // Presses on the drag zone, the on-screen joysticks and (on desktop) the left mouse button
  // outside the interface. A press released within the slop before 0.3 s is a tap; one kept down
  // 0.3 s is a hold that attacks what lies under it. At most one touch is active (the hold, or
  // the tap until the next frame's upkeep); under the grid schemes nothing is recorded.
  struct TargetTouch {
    engine::Vec2 start{};  // screen pixels at the press
    float time = 0.0f;     // game time at the press
    bool held = false;
    bool fromTurnZone = false;
    bool isTouch = false;  // a finger, not the mouse
  };
  static constexpr int NoTargetTouch = std::numeric_limits<int>::min();
  static constexpr float SchemeEightTouchHoldSeconds = 0.3f;
  // Without a drag threshold of the event system a press may wander this far and stay a tap.
  static constexpr float SchemeEightDefaultDragThresholdPixels = 10.0f;
  std::map<int, TargetTouch> targetTouches;
  int activeTargetTouch = NoTargetTouch;
  int releaseTargetTouchFrame = -1;
  bool schemeEightMouseWorldGesture = false;
  // A target a turn is heading for, selected once the camera shows it.
  engine::Ref<EnemyCharacter> schemeEightPendingTapTarget;
  bool schemeEightPendingTapAttacks = true;
  void BeginTargetTouch(engine::ui::PointerEventData* event, bool fromTurnZone);
  void MoveTargetTouch(engine::ui::PointerEventData* event);
  void EndTargetTouch(engine::ui::PointerEventData* event);
  void CancelTargetTouch(int pointerId);
  // Also resets the turn driver, the stop tracking and the pending tap target.
  void CancelAllTargetTouches();
  // Seconds the active touch has been down while it attacks; hold-to-charge attacks read it.
  float SchemeEightTargetTouchDuration() const;
  bool CanStartSchemeEightTouchTurn(const TargetTouch& touch) const;
  bool CanStartSchemeEightQuickTurn(const TargetTouch& touch) const;
  bool CanStartSchemeEightTargetTurn(const TargetTouch& touch) const;
  void TurnSchemeEightTowardTappedTarget(const TargetTouch& touch, engine::Component* target);
  void BeginSchemeEightOffscreenTapTarget(const TargetTouch& touch);
  void UpdateSchemeEightPendingTapTarget();
  bool StartSchemeEightQuickTurn(bool fromTap);
  bool TryStartSchemeEightQuickTurn(const TargetTouch& touch);
  bool TryStartSchemeEightGroundTapTurn();
  // Behind the hero, only while the stick rests.
  bool TryStartSchemeEightRecenterTurn();
  // The camera into the tap band around the target (when `turnCamera`), and the hero facing it
  // at once unless the stick is held.
  bool StartSchemeEightTurnToward(engine::Component* target, bool turnCamera);
  void StartSchemeEightR3EnemyTurn();
  // After a tap turn under a movement lock, the stick's base follows so the thumb keeps its meaning.
  void UpdateSchemeEightJoystickReanchor();
  // The frame's touch steps: the release frame, the "Quick Turn" key and the hold promotion.
  void ReleaseSchemeEightTapTouchIfDue();
  void UpdateSchemeEightQuickTurnKey();
  void PromoteSchemeEightHeldTouch();

  // ---- What the HUD's action buttons read ----
  // A ranged attack is available to the hero now.
  bool hasRangedAttack = false;
  // The destructible in front of the hero.
  engine::Ref<engine::Component> facingDestructible;
  // The interactable the interact button uses: the one the hero faces; under scheme eight only
  // while it may be offered, is active and its interaction point lies within reach.
  AbstractInteractable* GetInteractionTarget() const;
  CellType GetInteractionCellType(const AbstractInteractable* target) const;
  // Under scheme 8 the offer rules (combat ladder, chest near a hostile, prompt state, manual use);
  // otherwise the object's own IsInteractable.
  bool CanOfferInteraction(AbstractInteractable* target) const;

  // ---- Scheme eight's interaction choice: the one interactable offered each frame ----
  static constexpr float SchemeEightInteractionRange = 2.5f;
  static constexpr float SchemeEightInteractionHalfAngle = 100.0f;
  static constexpr float SchemeEightInteractionCameraHalfWidth = 0.75f;
  static constexpr float SchemeEightInteractionGatherRadius = 3.5f;
  engine::Ref<AbstractInteractable> schemeEightCameraFacingInteractable;
  engine::Ref<AbstractInteractable> schemeEightPointerInteractable;
  float schemeEightInteractionScanTime = -100.0f;
  engine::Vec3 schemeEightInteractionScanPosition{};
  float schemeEightInteractionScanYaw = 0.0f;
  float schemeEightInteractionScanFacingYaw = 0.0f;
  bool schemeEightCombatLadderLastInCombat = false;
  void RefreshSchemeEightCameraFacingInteractable() { RefreshSchemeEightCameraFacingInteractable(true); }
  void RefreshSchemeEightCameraFacingInteractableThrottled() { RefreshSchemeEightCameraFacingInteractable(false); }
  bool ShouldRescanSchemeEightInteractable(AbstractInteractable* cached);
  bool IsSchemeEightInteractRoutingKeyHeld() const;
  engine::Vec3 GetSchemeEightInteractionPosition(const AbstractInteractable* interactable);
  // From `origin`, over the object's own colliders: the nearest point horizontally, and its collider.
  engine::Vec3 GetSchemeEightInteractionPosition(const AbstractInteractable* interactable,
                                                 std::vector<engine::Collider*>& colliderBuffer,
                                                 engine::Collider*& nearestCollider, engine::Vec3 origin) const;
  static bool HasSchemeEightInteractionLineOfSight(engine::Vec3 origin, engine::Vec3 targetPoint,
                                                   const AbstractInteractable* interactable);
  bool HasHostileEnemyInSchemeEightMeleeRange() const;
  void SyncSchemeEightCombatLadderCombatEdge();
  bool IsSchemeEightCombatLadderWithinRange(const LadderInteractable* ladder, float range) const;
  bool IsSchemeEightCombatLadderVisitValid() const;
  bool IsSchemeEightCombatLadderOfferable(LadderInteractable* ladder);
  static bool IsSchemeEightQuickTriggerInteraction(const CustomInteractable* interactable);
  // A tap that met nothing before `blockerDistance` but lands on the offered object's screen box
  // (padded by 0.02 screen heights) queues its use.
  bool TryTapSchemeEightInteractableBox(engine::Camera* camera, engine::Vec2 screenPosition, float blockerDistance);

  // ---- Scheme-eight state (only the scheme-eight services set it; inert under other schemes) ----
  // So far the state that the disable step and the HUD clear; the services that fill it come with
  // scheme eight.
  bool whirlwindInteractionQueued = false;
  SchemeEightMotionSnapshot schemeEightMotion{};
  // Facing modes.
  bool schemeEightOffensiveSkillFacing = false;
  bool IsSchemeEightSkillTargeting = false;
  bool IsSchemeEightRangedSkillResolving = false;
  bool schemeEightActionFacing = false;
  engine::Vec3 schemeEightActionFacingDirection{};
  bool schemeEightDirectMeleeSkillFacing = false;
  std::string schemeEightDirectMeleeSkillAnimationName;
  bool schemeEightBasicMeleeFacing = false;
  bool schemeEightMeleeFallbackCaptured = false;
  engine::Vec3 schemeEightMeleeFallbackDirection{};
  bool schemeEightShockwaveFacing = false;
  engine::Ref<engine::Component> schemeEightShockwaveFacingTarget;
  engine::Ref<engine::Component> schemeEightShockwaveFacingAction;
  // Block and lightning-hands steering.
  engine::Ref<engine::Component> schemeEightBlockProjectileTarget;
  bool schemeEightBlockSteeringActive = false;
  bool schemeEightBlockCameraSteeringActive = false;
  float schemeEightBlockNextTargetScan = 0.0f;
  engine::Ref<engine::Component> schemeEightBlockFacingTarget;
  engine::Vec3 schemeEightBlockFallbackDirection{};
  bool schemeEightLightningHandsFacing = false;
  engine::Ref<engine::Component> schemeEightLightningHandsAction;
  bool schemeEightLightningHandsCameraSteeringActive = false;
  float schemeEightLightningHandsNextTargetScan = 0.0f;
  engine::Ref<engine::Component> schemeEightLightningHandsFacingTarget;
  engine::Ref<engine::Component> schemeEightLightningHandsReachTarget;
  engine::Vec3 schemeEightLightningHandsFallbackDirection{};
  // Lightning-arrow burst.
  engine::Ref<engine::Component> schemeEightLightningArrowOwner;
  engine::Vec3 schemeEightLightningArrowDirection{};
  bool schemeEightLightningArrowLocksFacing = false;
  bool schemeEightLightningArrowSuppressesAutoTurn = false;
  // Interaction.
  engine::Ref<engine::Component> schemeEightInteractionHighlightTarget;
  engine::Ref<AbstractInteractable> schemeEightMovementBlockingInteraction;
  int schemeEightInteractionStartFrame = -1;
  engine::Ref<LadderInteractable> schemeEightCombatLadderVisit;
  bool schemeEightCombatLadderAllowed = false;
  bool schemeEightCombatLadderSpent = false;
  // Movement after a ranged attack.
  bool schemeEightAttackWasActive = false;
  float schemeEightPostAttackWalkUntil = 0.0f;

  // ---- Action facing: a snap when an action starts, a follow of at most 720 degrees per second
  // while it runs; only the hero's yaw turns, never the camera rig ----
  static constexpr float SchemeEightTargetRotationSpeed = 720.0f;
  static constexpr float SchemeEightActionSteeringActivationAngle = 3.0f;
  static constexpr float SchemeEightActionTargetScanInterval = 0.1f;
  static constexpr float SchemeEightActionTargetCone = 30.0f;
  static constexpr float SchemeEightActionTargetSwitchMargin = 5.0f;
  // The turning primitive every facing ends in; no target and no fallback keep the facing under
  // unified targeting unless the camera-aim window is open.
  void RotateSchemeEightTowardsTargetOrCamera(const engine::Transform* target, float maxDegreesDelta,
                                              engine::Vec3 fallbackDirection = {});
  float GetSchemeEightCameraHeading() const;
  static engine::Vec3 GetSchemeEightHeadingDirection(float heading);
  float GetSchemeEightFacingAngle(const engine::Component* target, engine::Vec3 desiredDirection) const;
  bool IsSchemeEightShockwaveTargetReachable(const CustomCharacter* target, const engine::Collider* c1,
                                             const engine::Collider* c2, const engine::Collider* c3) const;
  bool IsSchemeEightShockwaveFallbackTargetValid(const engine::Component* pick) const;
  void OnSchemeEightDirectMeleeAnimationEntered(const CustomStateBehavior* entered);
  void OnSchemeEightDirectMeleeStateChanged(const CustomCharacter* sender);
  void RefreshSchemeEightSkillTarget(bool rangedSkill);
  void UpdateSchemeEightLightningHandsFacing();
  bool IsSchemeEightLightningHandsTargetReachable(engine::Component* target);
  bool IsSchemeEightLightningHandsFacing() const { return schemeEightLightningHandsFacing; }
  // Whether an automatic quick turn is turning the camera rig now.
  bool IsSchemeEightQuickTurnTurning() const;
  CustomStateMachine* schemeEightDirectMeleeSkillStateMachine = nullptr;
  float schemeEightLightningHandsInitialCameraHeading = 0.0f;
  bool schemeEightLightningHandsReachResult = false;
  float schemeEightLightningHandsReachTime = 0.0f;

  // ---- Block facing and incoming trap projectiles ----
  static constexpr float SchemeEightBlockProjectilePredictionWindow = 1.0f;
  static constexpr float SchemeEightBlockTargetRange = 40.0f;
  static constexpr float SchemeEightBlockRangeTierSplit = 18.1f;
  float schemeEightBlockInitialCameraHeading = 0.0f;
  bool TryFaceIncomingTrapProjectile();
  void BeginSchemeEightBlockFacing();
  void UpdateSchemeEightBlockFacing();
  void ClearSchemeEightBlockProjectileFacing() { schemeEightBlockProjectileTarget = nullptr; }
  EnemyCharacter* SelectSchemeEightBlockThreat() const;
  bool IsSchemeEightValidFacingEnemy(const EnemyCharacter* enemy) const;
  EnemyCharacter* SelectSchemeEightEnemyForHeading(engine::Vec3 desiredDirection, EnemyCharacter* current) const;
  int GetSchemeEightBlockRangeTier(const EnemyCharacter* enemy) const;
  CustomProjectile* SelectSchemeEightIncomingProjectile(engine::Vec3 desiredDirection, engine::Vec3 alternateDirection);
  bool TryGetSchemeEightBlockProjectileImpact(const CustomProjectile* projectile, engine::Vec3 desiredDirection,
                                              engine::Vec3 alternateDirection, float& timeToImpact);
  void SetPerfectBlockManualTouch(bool value) { perfectBlockManualTouch = value; }

  void EndSchemeEightActionFacing();
  void EndSchemeEightDirectMeleeSkillFacing();
  void ClearSchemeEightMeleeFacing();
  void EndSchemeEightShockwaveFacing();
  // Skill facings under free movement; outside it they change nothing.
  void BeginSchemeEightShockwaveFacing(engine::Component* action, engine::Collider* zone1, engine::Collider* zone2,
                                       engine::Collider* zone3);
  void BeginSchemeEightLightningHandsFacing(engine::Component* action);
  // Holds the hero's facing along the direction while an action lasts.
  void BeginSchemeEightActionFacing(engine::Vec3 direction);
  // Aim and permission of a free-movement charge.
  bool TryPrepareSchemeEightCharge();
  bool CanStartSchemeEightCharge();
  // Only the facing the same action began.
  void EndSchemeEightLightningHandsFacing(engine::Component* action);
  void ClearSchemeEightSteering();
  void ClearSchemeEightLightningHandsFacing();
  // Ends the burst of `owner` when it is the one that holds the facing.
  void EndSchemeEightLightningArrowBurst(engine::Component* owner);
  // `centimetres` on the glass in pixels, from the screen's density scaled by rendering width over
  // the display's native width (2 % of the screen height per 0.3 cm when the density is unusable);
  // 0 with the tap slop switched off.
  static float SchemeEightTapSlopPixels(float centimetres);
  // A change re-applies the glow (the old one is put back first).
  void SetSchemeEightInteractionHighlightTarget(engine::Component* target);

  // ---- Scheme-eight camera turns (automatic turns, stop recentre and run follow, attack turns and
  // the action sequence, combat-entry, new-target and ambush turns): the hero's collaborator, and
  // forwards for the names called elsewhere ----
  SchemeEightCameraTurns& cameraTurns();
  const SchemeEightCameraTurns& cameraTurns() const;
  SchemeEightQuickTurn& quickTurn();
  const SchemeEightQuickTurn& quickTurn() const;
  bool CanStartSchemeEightAutoTurn(bool forAimedAttack, bool forOutOfViewShot, bool idleTurn);
  bool StartSchemeEightAutoTurnToTarget(engine::Camera* playerCamera, engine::Component* target, const char* source);
  engine::Vec3 GetSchemeEightTurnPoint(engine::Component* target) const;
  engine::Vec3 GetSchemeEightTurnPoint(engine::Component* target, bool destructibleCenter) const;
  void OnSchemeEightEnemyDefeated();
  bool StartSchemeEightAttackTurnTo(engine::Camera* playerCamera, engine::Component* target, bool cameraAim,
                                    bool unified, bool allowLock);
  void OnSchemeEightPowerShotStarted();
  bool IsSchemeEightPowerShotCharging() const;
  engine::Component* SchemeEightCommittedRangedTarget() const;
  void OnSchemeEightCombatEntered(EnemyCharacter* enemy);
  bool IsSchemeEightCombatEntryTurning() const;
  static bool ShouldSchemeEightQueueNewTargetTurn(bool previousWasEnemy, bool previousGone, bool lostPending,
                                                  bool nextIsLivingEnemy, bool nextIsLostEnemy) {
    return nextIsLivingEnemy && !nextIsLostEnemy && (lostPending || (previousWasEnemy && previousGone));
  }
  void OnSchemeEightEnemyAttackStarted(EnemyCharacter* enemy);

  // ---- Scheme-eight services the frame and the actions call (inert under the grid schemes) ----
  void UpdateSchemeEightMeleeFacingLifecycle();
  void UpdateSchemeEightHeldActionFacingLifecycle();
  void UpdateSchemeEightPostAttackWalkLimit();
  void UpdateSchemeEightCharacterColliderModes();
  void RefreshSchemeEightCameraFacingInteractable(bool force);
  // Scheme eight's interaction: whether a prompt may show now, whether the target may be used now
  // (the free-moving hero may first have to stop), and the hero turned to the target. Under the
  // grid schemes the prompt and the use are never refused and the hero already faces the target.
  bool CanShowSchemeEightInteractionPrompt() const;
  bool PrepareSchemeEightInteraction(CustomInteractable* target);
  void FaceCharacterTowardsInteractable(CustomInteractable* target);
  void UpdateSchemeEightCombatLadderVisit();
  // The mouse pointer rests over an element of the interface.
  bool IsPointerOverUI() const;
  // On desktop the left mouse button outside the interface is a touch from the drag zone: pressed
  // there, it is followed until released wherever the pointer goes.
  void HandleSchemeEightPointerClick(bool pointerOverUI);
  int schemeEightMouseHandledFrame = -1;
  // The scheme-eight touch and camera upkeep of the frame: touches are dropped while paused, under
  // another scheme, without focus or a living hero; otherwise the camera turns by mouse and stick.
  void UpdateTargetTouches();
  bool TryGetSchemeEightHeldMovementDirection(engine::Vec3& direction) const;
  // The held movement direction, else the hero's forward, flat and unit; world forward when it
  // has no horizontal part.
  engine::Vec3 GetSchemeEightAimDirection() const;
  engine::Vec3 GetSchemeEightHeldMovementDirection() const;
  // The frame's facing step: which facing turns the hero this frame (lightning-arrow burst, charge,
  // Lightning Hands, block, fixed direction, Shockwave, melee target, any other attack).
  void UpdateSchemeEightTargetFacing();
  void UpdateFreeMovementOrientation();
  void PrepareFreeMovementStateForAction(bool actionRequested);
  bool HealingRequiresFreeMovementStop(bool requested) const;
  // An interaction pressed while whirlwind owns the hero waits until it ends.
  bool DeferWhirlwindInteractionIfNeeded();
  bool IsSchemeEightMeleeTargetSelectionFrozen() const;
  bool IsSchemeEightWhirlwindGlide() const;
  bool IsGridWhirlwindStepAllowed() const;
  bool WhirlwindGridStepActive() const { return whirlwindGridStepInProgress; }
  bool TryStartWhirlwindGridStep(bool forward, bool backward, bool strafeLeft, bool strafeRight);
  void StopFreeMovementAnimationIfActionOwnsPlayer(bool actionDone);
  // One frame of free movement under schemes 7 and 8; true when the hero moved.
  virtual bool ApplyFreeMovement();
  void OnSchemeEightAttackStarted(bool isSkill, engine::Component* skillFacingTarget, bool hasSkillFacingTarget);
  void BeginSchemeEightOffensiveSkillFacing();
  void BeginSchemeEightDirectMeleeSkillFacing(Skill skill);
  void BeginSchemeEightRangedActionFacing();
  engine::Vec3 GetSchemeEightMeleeCameraDirection() const;
  engine::Component* GetValidSchemeEightMeleeFacingTarget();
  // ---- Aim memory and ranged aim ----
  static constexpr float SchemeEightRememberedAimCheckHeight = 1.6f;
  static bool CanUseSchemeEightAimMemory();
  void RecordSchemeEightAim(const engine::Transform* target);
  bool TryGetSchemeEightRememberedAim(engine::Vec3& direction);
  std::optional<float> GetSchemeEightAimStickYaw() const;
  static float GetSchemeEightYawDegrees(engine::Vec3 direction);
  engine::Vec3 GetSchemeEightUntargetedRangedAim();
  bool IsSchemeEightRememberedAimBlocked(engine::Vec3 remembered, engine::Vec3 cameraDirection);
  float GetSchemeEightClearShotDistance(engine::Vec3 origin, engine::Vec3 direction, float limit);
  void FaceSchemeEightRangedAim(const engine::Transform* target, float maxDegreesDelta);
  // Under scheme 8 with retargeting: the direction to shoot along when no target is left (the
  // hero is snapped to it); empty when the bow or wand aims at a target.
  std::optional<engine::Vec3> PrepareSchemeEightRangedRelease(const engine::Transform* firingTransform);
  // ---- Tap targeting: what lies under a screen point ----
  // True when the tap was used (a target, an interaction or a handled miss); `targeted` is the
  // enemy or breakable object that became the target.
  bool ProcessSchemeEightScreenTarget(engine::Vec2 screenPosition, engine::Component*& targeted);
  // Queues a melee or ranged attack on a tapped target.
  void QueueSchemeEightPointerAttack(engine::Component* target);
  // An enemy a tap meant that lies off screen, recorded for the turn toward it.
  engine::Ref<EnemyCharacter> schemeEightOffscreenTapCandidate;
  // A tap beside an enemy: the nearest enemy whose body and health-bar rectangle, padded by 0.05
  // screen heights, holds the tap and that may become target (or an off-screen one to turn to).
  bool TryTargetSchemeEightEnemyNearTap(engine::Camera* camera, engine::Vec2 screenPosition,
                                        EnemyCharacter*& targeted);
  // The union of the enemy's body-box and health-bar screen rectangles, in pixels; a group with a
  // point behind the camera is left out.
  static bool TryGetSchemeEightEnemyScreenRect(const engine::Camera* camera, const EnemyCharacter* enemy,
                                               engine::Rect& rect);
  // Folds the screen bounds of the shared point list into min and max.
  static void AddSchemeEightTapGroup(bool& hasPoint, engine::Vec2& min, engine::Vec2& max);
  // Not returning home, seen within 40 m, and its marker point off the view.
  bool IsSchemeEightOffscreenTapCandidate(const engine::Camera* camera, const EnemyCharacter* enemy) const;
  // What the mouse points at: what the cursor shows.
  enum class SchemeEightHoverKind { None = 0, Attack = 1, Interact = 2 };
  SchemeEightHoverKind ComputeSchemeEightPointerHoverKind(engine::Camera* camera, engine::Vec2 screenPosition);
  // Desktop, focused, visible cursor, scheme 8, living hero, no pause, not over the UI; recomputed
  // after 0.1 s of real time or a 2-pixel move.
  SchemeEightHoverKind GetSchemeEightPointerHoverKind(bool pointerOverUI);
  SchemeEightHoverKind schemeEightHoverKindCache = SchemeEightHoverKind::None;
  float schemeEightHoverCheckTime = -1.0f;
  engine::Vec2 schemeEightHoverCheckPosition{};
  bool schemeEightChargePrepared = false;
  bool schemeEightChargeActive = false;
  float schemeEightFoughtEnemyPathTime = -100.0f;
  engine::Ref<engine::Component> schemeEightFarAimTarget;

  // ---- Scheme-eight controller state: gates and memories (inert outside scheme 8) ----
  // The controls exist and use control scheme 8.
  bool IsSchemeEightActive() const;
  // The last free-movement velocity, whole in the frame it was written and the next, zero after
  // that or while the hero cannot move by itself (enemies predict the hero's approach from it).
  SchemeEightMotionSnapshot SchemeEightMotion() const;
  static bool IsSchemeEightThrownSkill(Skill skill) { return skill == Skill::WARDEN__HAMMER_THROW; }
  bool IsSchemeEightThrowSkillActive() const;
  bool IsSchemeEightSkillActive() const;
  bool IsSchemeEightIgnoringFoughtEnemy() const;
  // A charge runs or was prepared less than a second ago.
  bool IsSchemeEightChargeInProgress() const;
  // Dead, stepping, attacking, shooting, starting a block or teleporting.
  bool HasFreeMovementExternalActionState() const;
  bool LadderTeleportTransitionActive() const { return ladderTeleportTransitionActive; }
  void ResetSchemeEightStopTracking();
  engine::Component* SchemeEightInteractionHighlightTarget() const { return schemeEightInteractionHighlightTarget.Get(); }
  // Manual camera turns: every one cancels the automatic turns and, with unified targeting, opens
  // the camera-aim window unless the stick is held (then it ends the window).
  void CancelSchemeEightQuickTurn() { CancelSchemeEightQuickTurn(true); }
  void CancelSchemeEightQuickTurn(bool aims);
  void CancelSchemeEightStopTurn();
  void CancelSchemeEightCombatEntryTurn();
  bool IsSchemeEightMovementHeld() const;
  void EndSchemeEightCameraAim();
  // Held movement ends an open window for good.
  bool IsSchemeEightCameraAimActive();
  bool IsSchemeEightCameraTurnedByHand() const;
  void SetSchemeEightCameraZoneHeld(bool held);
  // Whether an attack keeps its target while the player aims with the camera: with all three
  // set, only a target in front within 0.15 of the screen centre.
  static bool ShouldSchemeEightAttackLockWhileAiming(bool flag, bool unified, bool cameraAim, engine::Vec3 viewport);
  bool TryGetSchemeEightRunDirection(engine::Vec3& direction) const;
  static float FreeMovementFastRunScale();
  bool IsSchemeEightLightningArrowActive() const;
  void BeginSchemeEightLightningArrowBurst(engine::Component* owner, engine::Vec3 direction, bool lockFacing,
                                           bool suppressAutoTurn);
  // Enemy memory of target choice.
  void MarkSchemeEightMarkedClearPath(engine::Component* enemy);
  bool WasSchemeEightClearPathRecently(const engine::Component* enemy) const;
  engine::Component* SchemeEightRecentChaser() const;
  EnemyCharacter* SchemeEightFoughtEnemy() const;
  void TakeSchemeEightFoughtSlot(EnemyCharacter* enemy, bool ownHit);
  void RecordSchemeEightPlayerHit(CustomCharacter* enemy);
  void RecordSchemeEightFoughtAttacker(EnemyCharacter* enemy);
  void ClearSchemeEightFoughtEnemy();
  void MarkSchemeEightFoughtEnemyPath();
  bool WasSchemeEightFoughtEnemyPathRecent() const;
  engine::Component* SchemeEightFarAimTarget();
  void SetSchemeEightFarAimTarget(engine::Component* enemy) { schemeEightFarAimTarget = enemy; }
  void MarkSchemeEightTargetSeen(engine::Component* target);
  bool IsSchemeEightTargetInHiddenGrace(const engine::Component* target) const;
  void RecordSchemeEightEnemyAttack(EnemyCharacter* enemy);
  bool IsSchemeEightRecentAttacker(const EnemyCharacter* enemy) const;
  static bool IsSchemeEightEnemyLiving(const CustomCharacter* enemy);
  bool HasSchemeEightMarkedEnemy() const;
  // An own action of the hero: attack start, skill facing, tap on a target, ground tap.
  void OnSchemeEightPlayerAction();
  // Turns the hero toward `rotation` by at most `maxDegreesDelta`, the camera rig staying put.
  void ApplySchemeEightPlayerRotation(engine::Quat rotation, float maxDegreesDelta);
  // The camera under the hero's camera rig, looked up at most once per frame.
  engine::Camera* GetPlayerViewCamera();
  // An interaction started this frame or one that blocks movement is in progress.
  bool IsSchemeEightInteractionMovementBlocked();
  static float SchemeEightTapSlopPixels() { return SchemeEightTapSlopPixels(CustomConstants::SCHEME_EIGHT_TAP_SLOP_CM); }
  static constexpr float SchemeEightRunDirectionFreshSeconds = 0.15f;
  engine::Ref<engine::Camera> cachedPlayerViewCamera;
  int cachedPlayerViewCameraFrame = -1;

  // ---- Free movement's collision side (capsule casts, spacing, recovery, dungeon clip, corner
  // assist): the hero's movement resolver, and forwards for the names called elsewhere ----
  SchemeEightMovementResolver& movementResolver();
  static constexpr float SchemeEightRunAccelerationDuration = 0.7f;
  static constexpr float SchemeEightPostAttackWalkDuration = 1.0f;
  static constexpr float freeMovementRaycastLength = 0.3f;
  static constexpr float freeMovementRaycastHeight = 0.35f;
  static constexpr float freeMovementPlayerWidth = 0.3f;
  engine::CapsuleCollider* GetSchemeEightMovementCollider();
  int GetSchemeEightOverlaps(const engine::CapsuleCollider* capsule, engine::Vec3 offset, int layerMask);
  const std::vector<engine::Collider*>& SchemeEightOverlapHits() const;
  engine::Vec3 ResolveSchemeEightMovementCollisions(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                    int layerMask, bool& collided, bool relaxInitialSpacing,
                                                    bool useGapSpacing);
  engine::Vec3 ResolveSchemeEightMovementWithSpacingFallback(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                             int layerMask, bool& collided);
  engine::Vec3 ResolveSchemeEightEnemySpacingOverlaps(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                      engine::Vec3 offset, bool& collided, bool captureInitialOverlaps,
                                                      bool relaxInitialSpacing, bool useGapSpacing);
  bool TryGetSchemeEightOverlapRecovery(engine::CapsuleCollider* capsule, int layerMask, bool allowHazardRecovery,
                                        engine::Vec3 requestedMovement, engine::Vec3& recovery);
  static bool IsSchemeEightBoxOnlyEnemy(const EnemyCharacter* enemy);
  static bool ShouldUseSchemeEightEnemyCapsule(const EnemyCharacter* enemy);
  engine::Vec3 ClipSchemeEightMovementToDungeon(engine::Vec3 movement);
  bool TryGetSchemeEightCornerAssistMovement(engine::Vec3 requested, engine::Vec3 resolved,
                                             engine::CapsuleCollider* capsule, int layerMask, bool blocked,
                                             engine::Vec3& assisted);
  static Orientation GetClosestFreeMovementOrientation(float rotationDegrees);
  void StartFreeMovementAnimation(float movementPercent);
  float GetSchemeEightMouseLookDegrees();
  bool HasPendingTurnZoneTap() const;

  // ---- Free movement ownership ----
  bool OwnsFreeMovementNonIdleState() const { return freeMovementOwnsNonIdleState; }
  void SetFreeMovementNonIdleOwnership(bool owns, const std::string& reason);
  void ReleaseFreeMovementNonIdleState();
  void EndFreeMovementAnimation(bool animationOwnedByWhirlwind);
  static bool ShouldReleaseFreeMovementIdleForExpiry(ControlScheme controlScheme, bool ownsNonIdleState,
                                                     const CustomCharacter* character);
  void ReleaseFreeMovementIdleForExpiryIfSafe();
  static bool ShouldReleaseFreeMovementForRoot(bool enabled, ControlScheme controlScheme, bool ownsNonIdleState,
                                               const CustomCharacter* character);
  void ReleaseFreeMovementForRootIfNeeded();
  void TurnSchemeEightRootedTowardsStick();
  std::string DescribeFreeMovementActionRequest(bool interact, bool attack, bool ranged, bool defend, bool healing,
                                                bool slot1, bool slot2, bool slot3, bool slot4, bool slot5) const;
  // Direct melee skills under scheme 8 are asked for by their button or a queued attack.
  bool IsDirectMeleeSkillRequested(const engine::Component* button, Skill skill, bool requested,
                                   InputEntryType entry) const;
  // The camera forward stick movement is relative to: under a movement lock the forward the stick
  // meant when a player or automatic turn began, else the rig's forward; flat.
  engine::Vec3 GetSchemeEightMovementForward(engine::Vec3 rigForward, engine::Vec2 axes) const;
  // Rotates the camera rig by the mouse and the turn stick.
  void UpdateSchemeEightCameraRotation();

  // Visible for testing: the chain link that ran last frame (0 for none) and the cursor shape.
  int lastChainLink = 0;
  enum class CursorForm { Click, Attack, Defend, Interact };
  CursorForm cursorForm = CursorForm::Click;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;

 private:
  friend class SchemeEightMovementResolver;
  friend class SchemeEightCameraTurns;
  friend class SchemeEightBlink;
  // Owns the state; a copied controller starts with fresh state.
  class StateHolder {
   public:
    StateHolder();
    ~StateHolder();
    StateHolder(const StateHolder&);
    StateHolder& operator=(const StateHolder&);
    SchemeEightState& Get() const { return *state_; }

   private:
    std::unique_ptr<SchemeEightState> state_;
  };
  StateHolder schemeEightState_;
  bool WasSlotSkillLastPressed(int n) const;
  bool StartQueuedTurn(bool right);
  bool UseSlotSkill(int n);
  // The frame's two branches; the requests of the frame are read before either runs.
  struct FrameRequests;
  void PausedFrame(const FrameRequests& r);
  void UnpausedFrame(FrameRequests& r);
  bool RunActionChain(FrameRequests& r);
  void UpdateCursor(const FrameRequests& r, bool actionDone);
  void FilterGridMoves(FrameRequests& r);
  // The character sheet's keys: the first that went down this frame opens its tab.
  void HandleHotKeys();
  platform::TweenHandle blendTween_;
  platform::ShakeHandle holdShake_;
  void Forward(void (PlayerControls::*set)(bool), bool pressed) {
    if (PlayerControls* c = controls.Get()) (c->*set)(pressed);
  }
  // Touches and presses of a scheme-eight interaction go with focus or pause.
  void DropTouches();
};

}  // namespace game

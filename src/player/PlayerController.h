#pragma once
// The hero's controller: each frame it reads every request of the input wrapper once, lets held
// attacks and blocks end when their input is gone, filters the grid moves against turns and
// corridor openings and runs at most one action, first success wins: skills 1 to 5, then the
// attack, ranged attack or defence pressed last, then the four grid moves, then attack, ranged
// attack and defence. Its grid steps, turns and teleport, its attacks, defence, skill slots and
// kick, and the forwarding of on-screen buttons live here too; scheme eight's upkeep is reached
// through its names and does nothing under the grid schemes.
#include <cstdint>
#include <string>
#include <vector>

#include "characters/CustomController.h"
#include "platform/camerashake/CameraShaker.h"
#include "platform/tween/TweenRunner.h"
#include "player/PlayerControls.h"
#include "types/AttackResult.h"
#include "types/CellType.h"
#include "types/TweenEasing.h"

namespace engine {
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
class ContainerDestructable;
class CustomDestructable;
class CustomInteractable;
class GuiManager;
class LadderInteractable;
class PlayerCharacter;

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
  engine::CapsuleCollider* GetSchemeEightMovementCollider();
  bool IsSchemeEightChargePositionClear(engine::CapsuleCollider* capsule);
  bool TryGetSchemeEightChargeRingOverlap(engine::CapsuleCollider* capsule, engine::Vec3 direction,
                                          engine::Collider*& collider);
  // The nearest level or character body (not the hero's own) a capsule cast along the movement meets.
  bool TryGetSchemeEightMovementCollision(engine::Vec3 movement, engine::CapsuleCollider* movementCollider,
                                          int layerMask, engine::RaycastHit& closestHit, engine::Vec3 offset);
  bool TryGetSchemeEightEnemySpacingCollision(engine::CapsuleCollider* capsule, engine::Vec3 movement, float& distance,
                                              engine::Collider*& collider);
  bool TryGetSchemeEightChargeHazard(engine::CapsuleCollider* capsule, engine::Vec3 movement, float& hazardDistance);
  engine::Vec3 ClipSchemeEightMovementToDungeon(engine::Vec3 movement);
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

  // ---- Attacks, defence, skill slots and kick ----
  // Starts the queued basic melee attack, or a kick in front of a kickable container.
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
  // Drops the tap-and-hold targeting touches. So far that ends a touch attack; the touch records
  // join with the scheme-eight targeting.
  void CancelAllTargetTouches();
  // Scheme eight's tap-and-hold targeting is fed by the on-screen joysticks' press, drag and
  // release; under the grid schemes a touch is not recorded. A touch is known by its pointer.
  struct SchemeEightTargetTouch {
    int pointerId = 0;
    bool fromTurnZone = false;
    engine::Vec2 pressPosition{};
    engine::Vec2 position{};
  };
  std::vector<SchemeEightTargetTouch> schemeEightTargetTouches;
  void BeginTargetTouch(engine::ui::PointerEventData* event, bool fromTurnZone);
  void MoveTargetTouch(engine::ui::PointerEventData* event);
  void EndTargetTouch(engine::ui::PointerEventData* event);
  void CancelTargetTouch(int pointerId);

  // ---- What the HUD's action buttons read ----
  // A ranged attack is available to the hero now.
  bool hasRangedAttack = false;
  // The destructible in front of the hero.
  engine::Ref<engine::Component> facingDestructible;
  // The interactable the interact button uses: the one the hero faces; under scheme eight only
  // while it may be offered, is active and its interaction point lies within reach.
  AbstractInteractable* GetInteractionTarget() const;
  CellType GetInteractionCellType(const AbstractInteractable* target) const;
  bool CanOfferInteraction(AbstractInteractable* target) const;

  // ---- Scheme-eight combat of the intent targeting ----
  // Set by the target candidate build while an enemy fights the hero or its pet; the last
  // fighters and the last fight time let combat linger and end when those fighters are dead.
  bool schemeEightIntentInCombat = false;
  std::vector<engine::Ref<CustomCharacter>> schemeEightIntentFighters;
  std::vector<engine::Ref<CustomCharacter>> schemeEightIntentLastFighters;
  float schemeEightIntentLastCombatTime = -1000.0f;

  // ---- Scheme-eight state (only the scheme-eight services set it; inert under other schemes) ----
  // So far the state that the disable step and the HUD clear; the services that fill it come with
  // scheme eight.
  bool whirlwindInteractionQueued = false;
  SchemeEightMotionSnapshot schemeEightMotion{};
  // Facing modes.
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
  // `centimetres` on the glass in pixels, from the screen's density (2 % of the screen height per
  // 0.3 cm when the density is unusable); 0 with the tap slop switched off.
  static float SchemeEightTapSlopPixels(float centimetres);
  // Free-movement targeting's memory of the hero's hits and of fallen enemies; it comes with
  // scheme eight's targeting, until then both keep nothing.
  void RecordSchemeEightPlayerHit(CustomCharacter* /*enemy*/) {}
  void OnSchemeEightEnemyDefeated() {}
  void SetSchemeEightInteractionHighlightTarget(engine::Component* target) {
    schemeEightInteractionHighlightTarget = target;
  }

  // ---- Scheme-eight services the frame and the actions call (inert under the grid schemes) ----
  void UpdateSchemeEightMeleeFacingLifecycle() {}
  void UpdateSchemeEightHeldActionFacingLifecycle() {}
  void UpdateSchemeEightPostAttackWalkLimit();
  void UpdateSchemeEightCharacterColliderModes();
  void RefreshSchemeEightCameraFacingInteractable(bool force);
  // Scheme eight's interaction: whether a prompt may show now, whether the target may be used now
  // (the free-moving hero may first have to stop), and the hero turned to the target. Under the
  // grid schemes the prompt and the use are never refused and the hero already faces the target.
  bool CanShowSchemeEightInteractionPrompt() const;
  bool PrepareSchemeEightInteraction(CustomInteractable* target);
  void FaceCharacterTowardsInteractable(CustomInteractable* target);
  void UpdateSchemeEightCombatLadderVisit() {}
  bool IsPointerOverUI() const { return false; }
  void HandleSchemeEightPointerClick(bool /*pointerOverUI*/) {}
  int schemeEightMouseHandledFrame = -1;
  void UpdateTargetTouches() {}
  bool TryGetSchemeEightHeldMovementDirection(engine::Vec3& direction) const;
  engine::Vec3 GetSchemeEightHeldMovementDirection() const;
  void UpdateSchemeEightTargetFacing() {}
  void UpdateFreeMovementOrientation();
  void PrepareFreeMovementStateForAction(bool /*actionRequested*/) {}
  bool HealingRequiresFreeMovementStop(bool /*healing*/) const { return false; }
  // An interaction pressed while whirlwind owns the hero waits until it ends.
  bool DeferWhirlwindInteractionIfNeeded();
  bool IsSchemeEightMeleeTargetSelectionFrozen() const { return false; }
  bool IsSchemeEightInteractionMovementBlocked() const { return false; }
  bool IsSchemeEightWhirlwindGlide() const;
  bool IsGridWhirlwindStepAllowed() const;
  bool WhirlwindGridStepActive() const { return whirlwindGridStepInProgress; }
  bool TryStartWhirlwindGridStep(bool forward, bool backward, bool strafeLeft, bool strafeRight);
  void StopFreeMovementAnimationIfActionOwnsPlayer(bool actionDone);
  // Free movement under schemes 7 and 8; it comes with the free-movement scheme.
  virtual bool ApplyFreeMovement() { return false; }
  void OnSchemeEightAttackStarted(bool isSkill, engine::Component* skillFacingTarget, bool hasSkillFacingTarget);
  void BeginSchemeEightBlockFacing() {}
  bool TryFaceIncomingTrapProjectile() { return false; }
  void BeginSchemeEightOffensiveSkillFacing();
  void BeginSchemeEightDirectMeleeSkillFacing(Skill skill);
  void BeginSchemeEightRangedActionFacing();
  engine::Vec3 GetSchemeEightMeleeCameraDirection() const;
  engine::Component* GetValidSchemeEightMeleeFacingTarget() const { return nullptr; }
  bool TryGetSchemeEightRememberedAim(engine::Vec3& /*direction*/) const { return false; }
  void ResetSchemeEightStopTracking() {}
  float SchemeEightTargetTouchDuration() const { return 0.0f; }
  bool schemeEightChargePrepared = false;
  bool schemeEightChargeActive = false;
  float schemeEightFoughtEnemyPathTime = -100.0f;
  engine::Ref<engine::Component> schemeEightFarAimTarget;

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

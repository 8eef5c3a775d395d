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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CustomController.h"
#include "platform/camerashake/CameraShaker.h"
#include "platform/tween/TweenRunner.h"
#include "player/PlayerControls.h"
#include "player/PlayerSchemeEightMemory.h"
#include "types/AttackResult.h"
#include "types/CellType.h"
#include "types/CustomConstants.h"
#include "types/Orientation.h"
#include "types/TweenEasing.h"

namespace engine {
class Camera;
struct RaycastHit;
}  // namespace engine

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
class SchemeEightFreeMovement;
class SchemeEightFacing;
class SchemeEightInteraction;
class SchemeEightTouches;
class SchemeEightCharge;
class SchemeEightQuickTurn;
class SchemeEightTargetMemory;

class PlayerController : public CustomController,
                         public PlayerSchemeEightTouchMemory,
                         public PlayerSchemeEightInteractionMemory,
                         public PlayerSchemeEightFacingMemory,
                         public PlayerSchemeEightMotionMemory {
 public:
  // The free-movement state of this hero (memories, buffers, corner assist, the collaborators);
  // created with the controller, never replaced.
  SchemeEightState& schemeEightState() { return schemeEightState_.Get(); }
  const SchemeEightState& schemeEightState() const { return schemeEightState_.Get(); }

  // ---- General state ----
  engine::Ref<PlayerCharacter> player;
  engine::Ref<PlayerControls> controls;
  // Player 0 of the input-mapping package (mouse queries); fetched by the frame while missing.
  platform::InputPlayer* input = nullptr;
  bool attackAffectedByAttackSpeed = true, tutorialFloor = false, inputManagerConfigurationApplied = false;
  engine::Ref<ButtonController> buttonController;
  engine::Ref<GuiManager> guiManager;
  // A turn held back while the hero walks on to a side opening; the walk clears it there.
  bool skipTurningLeft = false, skipTurningRight = false;
  // Seconds since the last forward walk ended.
  float lastForwardEndTapTimer = 0.0f;
  bool whirlwindGridStepInProgress = false;
  // Why free movement did or did not run last (idle diagnostics).
  std::string movementDiagnosticGate = "pending";
  bool bowCharged = false;
  // The container chosen for a kick, from the attack start to its hit.
  engine::Ref<ContainerDestructable> kickTarget;
  // Energy put into the power attack in progress: 0 for a plain attack, at most
  // Energy::POWER_ATTACK_ENERGY_LIMIT.
  std::int32_t energyUsed = 0;
  // The attack input was released since the last attack; the current press charged a power attack.
  bool holdCancelled = false, powerAttackPerformed = false;
  // The camera shake of a power hold.
  float magnitude = 0.3f, roughness = 10.0f, fadeInTime = 0.0f;
  bool freeMovementAnimationActive = false, freeMovementOwnsNonIdleState = false;
  // Set when the player raises the block by hand; cleared when a block breaks.
  bool perfectBlockManualTouch = true;
  // Game time in seconds at which the block started; 9999 means no block.
  float perfectBlockTime = 9999.0f;
  // Held forward runs: 2 units in 0.4 s; the animator blend "movementPercent" of walking and
  // running, and its current value.
  float forwardRunSpeed = 2.5f, forwardWalkPercent = 0.5f, forwardRunPercent = 0.8f, velocity = 0.0f;
  TweenEasing Easing = TweenEasing::InOutQuint;
  // The melee-range trigger used outside scheme 8.
  engine::Ref<engine::Collider> meleeButtonRangeCollider;
  // While a whirlwind runs it owns the attack and defence state, which then do not age.
  bool WhirlwindOwnsActionState() const;
  // Under scheme 8 the free-movement reach test; otherwise whether the melee-range trigger's
  // collision memory holds a character hostile to the hero (false without collider or memory),
  // or (EnemyInMeleeRange) a hostile character or destructible in the trigger.
  bool EnemyCharacterInMeleeRange() const, EnemyInMeleeRange() const;

  // ---- Which press came last (0 is never; equal times count as last for both) ----
  bool WasMeleeAttackLastPressed() const, WasRangedAttackLastPressed() const, WasDefenseLastPressed() const;
  bool WasSlot1SkillLastPressed() const { return WasSlotSkillLastPressed(1); }
  bool WasSlot2SkillLastPressed() const { return WasSlotSkillLastPressed(2); }
  bool WasSlot3SkillLastPressed() const { return WasSlotSkillLastPressed(3); }
  bool WasSlot4SkillLastPressed() const { return WasSlotSkillLastPressed(4); }
  bool WasSlot5SkillLastPressed() const { return WasSlotSkillLastPressed(5); }
  bool WasMoveForwardLastPressed() const, WasMoveBackwardLastPressed() const, WasStrafeLeftLastPressed() const,
      WasStrafeRightLastPressed() const, WasTurnLeftLastPressed() const, WasTurnRightLastPressed() const;

  // ---- Grid steps, turns and teleport ----
  PlayerController* AsHeroController() override { return this; }
  const PlayerController* AsHeroController() const override { return this; }
  bool MoveForward() override;
  // One forward step of `distance` in `duration` seconds with the animator blend tweened to
  // `movementPercent`; held forward chains running steps without an idle frame between them.
  engine::Routine WalkForwardCourutine(float distance, float movementPercent, float duration);
  // The base steps (a started one forgets that move's press memory); a quarter turn taken from
  // the head of the turn queue.
  bool MoveBackward() override, StrafeLeft() override, StrafeRight() override, TurnLeft() override,
      TurnRight() override;
  bool RepeatMoveForward() override, RepeatMoveBackward() override, RepeatStrafeLeft() override,
      RepeatStrafeRight() override;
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
  // An interaction pressed while whirlwind owns the hero waits until it ends.
  bool DeferWhirlwindInteractionIfNeeded();
  bool IsSchemeEightWhirlwindGlide() const, IsGridWhirlwindStepAllowed() const;
  bool WhirlwindGridStepActive() const { return whirlwindGridStepInProgress; }
  bool TryStartWhirlwindGridStep(bool forward, bool backward, bool strafeLeft, bool strafeRight);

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
  void EndRangedAttack(), EndDefend();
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
  void SetPerfectBlockManualTouch(bool value) { perfectBlockManualTouch = value; }

  // ---- Events (sender: this controller); raised only with subscribers ----
  engine::Event<PlayerController*> OnAttackPressChanged, OnAttackEndPressed, OnRangedAttackPressChanged, OnTeleportDone,
      OnTurnLeftStarted, OnTurnRightStarted;

  // ---- On-screen buttons forwarded to the input wrapper ----
  void SetMoveForwardUIButtonDown(), SetMoveForwardUIButtonUp(), SetMoveBackwardUIButtonDown(),
      SetMoveBackwardUIButtonUp(), SetStrafeLeftUIButtonDown(), SetStrafeLeftUIButtonUp(), SetStrafeRightUIButtonDown(),
      SetStrafeRightUIButtonUp(), SetTurnLeftUIButtonDown(), SetTurnLeftUIButtonUp(), SetTurnRightUIButtonDown(),
      SetTurnRightUIButtonUp();
  void Slot1SkillAttackUIButtonDown(), Slot1SkillAttackUIButtonUp(), Slot2SkillAttackUIButtonDown(),
      Slot2SkillUIButtonUp(), Slot3SkillAttackUIButtonDown(), Slot3SkillAttackUIButtonUp(),
      Slot4SkillAttackUIButtonDown(), Slot4SkillAttackUIButtonUp(), Slot5SkillAttackUIButtonDown(),
      Slot5SkillAttackUIButtonUp(), HealingUIButtonDown(), HealingUIButtonUp();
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
  // The mouse pointer rests over an element of the interface.
  bool IsPointerOverUI() const;

  // ---- Ladder, minimap and tutorial ----
  // The hero arrived by teleport or blink.
  void TriggerMinimapRefresh() override;
  // Set while the ladder's teleport transition runs: no step or turn may start meanwhile.
  bool ladderTeleportTransitionActive = false;
  bool IsPlayerTeleportTransitionLocked() const override { return ladderTeleportTransitionActive; }
  bool LadderTeleportTransitionActive() const { return ladderTeleportTransitionActive; }
  // Refused while a transition runs, without a living hero, or while it steps, turns, teleports
  // (asked or running), attacks, shoots, is asked to charge or blocks.
  bool BeginLadderTeleportTransition();
  void EndLadderTeleportTransition() { ladderTeleportTransitionActive = false; }
  // The ladder told the hero it cannot be used in a fight: under scheme 8 the combat visit of the
  // ladder is spent.
  void OnSchemeEightCombatLadderMessageShown();
  // The tutorial sarcophagus: its tip, or the inventory hint once the tip is done.
  void ShowTutorialSarcophagusTip();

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

  // ---- Scheme eight's collaborators (in the hero's scheme-eight state) ----
  SchemeEightMovementResolver& movementResolver();
  SchemeEightCameraTurns& cameraTurns();
  const SchemeEightCameraTurns& cameraTurns() const;
  SchemeEightQuickTurn& quickTurn();
  const SchemeEightQuickTurn& quickTurn() const;
  SchemeEightBlink& blink() const;
  SchemeEightFreeMovement& freeMovement() const;
  SchemeEightFacing& facing() const;
  SchemeEightInteraction& interaction() const;
  SchemeEightTouches& touches() const;
  SchemeEightCharge& charge() const;
  SchemeEightTargetMemory& targetMemory() const;

  // ---- Scheme-eight gates and memories (inert outside scheme 8) ----
  // The controls exist and use control scheme 8.
  bool IsSchemeEightActive() const;
  // The last free-movement velocity, whole in the frame it was written and the next, zero after
  // that or while the hero cannot move by itself (enemies predict the hero's approach from it).
  SchemeEightMotionSnapshot SchemeEightMotion() const;
  static bool IsSchemeEightThrownSkill(Skill skill) { return skill == Skill::WARDEN__HAMMER_THROW; }
  // IsSchemeEightChargeInProgress: a charge runs or was prepared less than a second ago;
  // HasFreeMovementExternalActionState: dead, stepping, attacking, shooting, starting a block or
  // teleporting.
  bool IsSchemeEightThrowSkillActive() const, IsSchemeEightSkillActive() const,
      IsSchemeEightIgnoringFoughtEnemy() const, IsSchemeEightChargeInProgress() const,
      HasFreeMovementExternalActionState() const;
  void ResetSchemeEightStopTracking();
  engine::Component* SchemeEightInteractionHighlightTarget() const {
    return schemeEightInteractionHighlightTarget.Get();
  }
  // Manual camera turns: every one cancels the automatic turns and, with unified targeting, opens
  // the camera-aim window unless the stick is held (then it ends the window). Held movement ends
  // an open window for good.
  void CancelSchemeEightQuickTurn() { CancelSchemeEightQuickTurn(true); }
  void CancelSchemeEightQuickTurn(bool aims), CancelSchemeEightStopTurn(), CancelSchemeEightCombatEntryTurn(),
      EndSchemeEightCameraAim(), SetSchemeEightCameraZoneHeld(bool held);
  bool IsSchemeEightMovementHeld() const, IsSchemeEightCameraTurnedByHand() const;
  bool IsSchemeEightCameraAimActive();
  // Whether an attack keeps its target while the player aims with the camera: with all three
  // set, only a target in front within 0.15 of the screen centre.
  static bool ShouldSchemeEightAttackLockWhileAiming(bool flag, bool unified, bool cameraAim, engine::Vec3 viewport);
  bool TryGetSchemeEightRunDirection(engine::Vec3& direction) const;
  static float FreeMovementFastRunScale();
  bool IsSchemeEightLightningArrowActive() const;
  void BeginSchemeEightLightningArrowBurst(engine::Component* owner, engine::Vec3 direction, bool lockFacing,
                                           bool suppressAutoTurn);
  // Enemy memory of target choice (SchemeEightTargetMemory).
  void RecordSchemeEightPlayerHit(CustomCharacter* enemy), RecordSchemeEightFoughtAttacker(EnemyCharacter* enemy),
      RecordSchemeEightEnemyAttack(EnemyCharacter* enemy), MarkSchemeEightTargetSeen(engine::Component* target);
  bool IsSchemeEightRecentAttacker(const EnemyCharacter* enemy) const;
  EnemyCharacter* SchemeEightFoughtEnemy() const;
  // An own action of the hero: attack start, skill facing, tap on a target, ground tap.
  void OnSchemeEightPlayerAction();
  // Turns the hero toward `rotation` by at most `maxDegreesDelta`, the camera rig staying put.
  void ApplySchemeEightPlayerRotation(engine::Quat rotation, float maxDegreesDelta);
  // The camera under the hero's camera rig, looked up at most once per frame.
  engine::Camera* GetPlayerViewCamera();
  // An interaction started this frame or one that blocks movement is in progress.
  bool IsSchemeEightInteractionMovementBlocked();
  // `centimetres` on the glass in pixels, from the screen's density scaled by rendering width over
  // the display's native width (2 % of the screen height per 0.3 cm when the density is unusable);
  // 0 with the tap slop switched off.
  static float SchemeEightTapSlopPixels(float centimetres);
  static float SchemeEightTapSlopPixels() {
    return SchemeEightTapSlopPixels(CustomConstants::SCHEME_EIGHT_TAP_SLOP_CM);
  }
  bool OwnsFreeMovementNonIdleState() const { return freeMovementOwnsNonIdleState; }
  void UpdateFreeMovementOrientation();
  void OnSchemeEightAttackStarted(bool isSkill, engine::Component* skillFacingTarget, bool hasSkillFacingTarget);
  // The held movement direction, else the hero's forward, flat and unit; world forward when it
  // has no horizontal part.
  engine::Vec3 GetSchemeEightAimDirection() const;
  bool IsSchemeEightLightningHandsFacing() const { return schemeEightLightningHandsFacing; }
  void ClearSchemeEightBlockProjectileFacing() { schemeEightBlockProjectileTarget = nullptr; }
  static bool ShouldSchemeEightQueueNewTargetTurn(bool previousWasEnemy, bool previousGone, bool lostPending,
                                                  bool nextIsLivingEnemy, bool nextIsLostEnemy) {
    return nextIsLivingEnemy && !nextIsLostEnemy && (lostPending || (previousWasEnemy && previousGone));
  }
  void RefreshSchemeEightCameraFacingInteractable() { RefreshSchemeEightCameraFacingInteractable(true); }
  void RefreshSchemeEightCameraFacingInteractableThrottled() { RefreshSchemeEightCameraFacingInteractable(false); }

  // ---- Forwards to the collaborators for the names called elsewhere ----
  // Free movement (SchemeEightFreeMovement).
  bool TryGetSchemeEightHeldMovementDirection(engine::Vec3& direction) const;
  float GetSchemeEightMouseLookDegrees();
  static Orientation GetClosestFreeMovementOrientation(float rotationDegrees);
  // Movement resolver (SchemeEightMovementResolver).
  bool TryGetSchemeEightOverlapRecovery(engine::CapsuleCollider* capsule, int layerMask, bool allowHazardRecovery,
                                        engine::Vec3 requestedMovement, engine::Vec3& recovery);
  bool TryGetSchemeEightCornerAssistMovement(engine::Vec3 requested, engine::Vec3 resolved,
                                             engine::CapsuleCollider* capsule, int layerMask, bool blocked,
                                             engine::Vec3& assisted);
  static bool IsSchemeEightBoxOnlyEnemy(const EnemyCharacter* enemy);
  static bool ShouldUseSchemeEightEnemyCapsule(const EnemyCharacter* enemy);
  engine::Vec3 ClipSchemeEightMovementToDungeon(engine::Vec3 movement);
  engine::Vec3 ResolveSchemeEightMovementCollisions(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                    int layerMask, bool& collided, bool relaxInitialSpacing,
                                                    bool useGapSpacing);
  engine::Vec3 ResolveSchemeEightMovementWithSpacingFallback(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                             int layerMask, bool& collided);
  engine::Vec3 ResolveSchemeEightEnemySpacingOverlaps(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                      engine::Vec3 offset, bool& collided, bool captureInitialOverlaps,
                                                      bool relaxInitialSpacing, bool useGapSpacing);
  engine::CapsuleCollider* GetSchemeEightMovementCollider();
  int GetSchemeEightOverlaps(const engine::CapsuleCollider* capsule, engine::Vec3 offset, int layerMask);
  const std::vector<engine::Collider*>& SchemeEightOverlapHits() const;
  // Camera turns (SchemeEightCameraTurns).
  bool CanStartSchemeEightAutoTurn(bool forAimedAttack, bool forOutOfViewShot, bool idleTurn),
      IsSchemeEightPowerShotCharging() const, IsSchemeEightCombatEntryTurning() const;
  bool StartSchemeEightAutoTurnToTarget(engine::Camera* playerCamera, engine::Component* target, const char* source);
  bool StartSchemeEightAttackTurnTo(engine::Camera* playerCamera, engine::Component* target, bool cameraAim,
                                    bool unified, bool allowLock);
  void OnSchemeEightEnemyDefeated(), OnSchemeEightPowerShotStarted();
  void OnSchemeEightCombatEntered(EnemyCharacter* enemy);
  void OnSchemeEightEnemyAttackStarted(EnemyCharacter* enemy);
  engine::Vec3 GetSchemeEightTurnPoint(engine::Component* target) const;
  engine::Vec3 GetSchemeEightTurnPoint(engine::Component* target, bool destructibleCenter) const;
  // Touches and tap targeting (SchemeEightTouches).
  bool StartSchemeEightQuickTurn(bool fromTap);
  bool StartSchemeEightTurnToward(engine::Component* target, bool turnCamera);
  bool ProcessSchemeEightScreenTarget(engine::Vec2 screenPosition, engine::Component*& targeted);
  float SchemeEightTargetTouchDuration() const;
  static bool TryGetSchemeEightEnemyScreenRect(const engine::Camera* camera, const EnemyCharacter* enemy,
                                               engine::Rect& rect);
  void CancelAllTargetTouches(), HandleSchemeEightPointerClick(bool pointerOverUI);
  void BeginTargetTouch(engine::ui::PointerEventData* event, bool fromTurnZone);
  void MoveTargetTouch(engine::ui::PointerEventData* event);
  void EndTargetTouch(engine::ui::PointerEventData* event);
  void TurnSchemeEightTowardTappedTarget(const TargetTouch& touch, engine::Component* target);
  void BeginSchemeEightOffscreenTapTarget(const TargetTouch& touch);
  SchemeEightHoverKind GetSchemeEightPointerHoverKind(bool pointerOverUI);
  SchemeEightHoverKind ComputeSchemeEightPointerHoverKind(engine::Camera* camera, engine::Vec2 screenPosition);
  // Interaction (SchemeEightInteraction).
  bool CanShowSchemeEightInteractionPrompt() const;
  bool TryTapSchemeEightInteractableBox(engine::Camera* camera, engine::Vec2 screenPosition, float blockerDistance);
  bool PrepareSchemeEightInteraction(CustomInteractable* target);
  void RefreshSchemeEightCameraFacingInteractable(bool force), UpdateSchemeEightCombatLadderVisit();
  void SetSchemeEightInteractionHighlightTarget(engine::Component* target);
  void FaceCharacterTowardsInteractable(CustomInteractable* target);
  engine::Vec3 GetSchemeEightInteractionPosition(const AbstractInteractable* interactable);
  engine::Vec3 GetSchemeEightInteractionPosition(const AbstractInteractable* interactable,
                                                 std::vector<engine::Collider*>& colliderBuffer,
                                                 engine::Collider*& nearestCollider, engine::Vec3 origin) const;
  // Facing and ranged aim (SchemeEightFacing).
  bool TryFaceIncomingTrapProjectile(),
      IsSchemeEightRememberedAimBlocked(engine::Vec3 remembered, engine::Vec3 cameraDirection);
  bool IsSchemeEightShockwaveTargetReachable(const CustomCharacter* target, const engine::Collider* c1,
                                             const engine::Collider* c2, const engine::Collider* c3) const;
  float GetSchemeEightClearShotDistance(engine::Vec3 origin, engine::Vec3 direction, float limit);
  void BeginSchemeEightBlockFacing(), EndSchemeEightActionFacing(), EndSchemeEightDirectMeleeSkillFacing(),
      BeginSchemeEightActionFacing(engine::Vec3 direction), BeginSchemeEightOffensiveSkillFacing(),
      BeginSchemeEightDirectMeleeSkillFacing(Skill skill), BeginSchemeEightRangedActionFacing();
  void RotateSchemeEightTowardsTargetOrCamera(const engine::Transform* target, float maxDegreesDelta,
                                              engine::Vec3 fallbackDirection = {});
  void BeginSchemeEightShockwaveFacing(engine::Component* action, engine::Collider* zone1, engine::Collider* zone2,
                                       engine::Collider* zone3);
  void BeginSchemeEightLightningHandsFacing(engine::Component* action);
  void EndSchemeEightLightningHandsFacing(engine::Component* action);
  void EndSchemeEightLightningArrowBurst(engine::Component* owner);
  void FaceSchemeEightRangedAim(const engine::Transform* target, float maxDegreesDelta);
  static engine::Vec3 GetSchemeEightHeadingDirection(float heading);
  EnemyCharacter* SelectSchemeEightBlockThreat() const;
  CustomProjectile* SelectSchemeEightIncomingProjectile(engine::Vec3 desiredDirection, engine::Vec3 alternateDirection);
  std::optional<engine::Vec3> PrepareSchemeEightRangedRelease(const engine::Transform* firingTransform);
  // Charge (SchemeEightCharge).
  bool TryPrepareSchemeEightCharge(), CanStartSchemeEightCharge();
  bool TryGetSchemeEightChargeHazard(engine::CapsuleCollider* capsule, engine::Vec3 movement, float& hazardDistance);
  bool TryGetSchemeEightChargeAim(engine::Vec3& direction, float& distance, EnemyCharacter*& target, bool syncPhysics);
  float GetSchemeEightChargeStopDistance(const CustomCharacter* target, engine::CapsuleCollider* capsule,
                                         float centerDistance) const;
  static bool IsSchemeEightChargeHazardCollider(const engine::Collider* collider);
  // Blink (SchemeEightBlink).
  bool IsSchemeEightLocomotionActive() const,
      TryPerformSchemeEightBlink(engine::Vec3 destination, bool faceBlinkDirection);
  bool TryGetSchemeEightBlinkDestination(engine::Vec3& destination, bool& usesCameraDirection);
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
  friend class SchemeEightFreeMovement;
  friend class SchemeEightFacing;
  friend class SchemeEightInteraction;
  friend class SchemeEightTouches;
  friend class SchemeEightCharge;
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

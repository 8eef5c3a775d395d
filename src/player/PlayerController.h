#pragma once
// The hero's controller: each frame it reads every request of the input wrapper once, lets held
// attacks and blocks end when their input is gone, filters the grid moves against turns and
// corridor openings and runs at most one action, first success wins: skills 1 to 5, then the
// attack, ranged attack or defence pressed last, then the four grid moves, then attack, ranged
// attack and defence. Its grid steps, turns, teleport, attacks, defence, skill slots, kick and
// on-screen buttons live here too; scheme eight lives in the collaborators of the hero's scheme-eight
// state, and the forwards at the end keep the names other folders call (inert on the grid).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "characters/CustomController.h"
#include "platform/camerashake/CameraShaker.h"
#include "platform/tween/TweenRunner.h"
#include "player/PlayerControls.h"
#include "player/PlayerSchemeEightMemory.h"
#include "player/SchemeEightStateHolder.h"
#include "types/AttackResult.h"
#include "types/CellType.h"
#include "types/CustomConstants.h"
#include "types/Orientation.h"
#include "types/TweenEasing.h"

namespace engine::ui {
struct PointerEventData;
}

namespace platform {
class InputPlayer;
}

namespace game {

class ButtonController;
class ContainerDestructable;
class CustomDestructable;
class CustomInteractable;
class CustomProjectile;
class GuiManager;
class SchemeEightBlink;
class SchemeEightCameraTurns;
class SchemeEightCharge;
class SchemeEightFacing;
class SchemeEightFreeMovement;
class SchemeEightInteraction;
class SchemeEightMovementResolver;
class SchemeEightQuickTurn;
class SchemeEightTargetMemory;
class SchemeEightTouches;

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
  bool tutorialFloor = false, inputManagerConfigurationApplied = false;
  engine::Ref<ButtonController> buttonController;
  engine::Ref<GuiManager> guiManager;
  // A turn held back while the hero walks on to a side opening; the walk clears it there.
  bool skipTurningLeft = false, skipTurningRight = false;
  float lastForwardEndTapTimer = 0.0f;  // seconds since the last forward walk ended
  bool whirlwindGridStepInProgress = false;
  // Why free movement did or did not run last (idle diagnostics).
  std::string movementDiagnosticGate = "pending";
  bool bowCharged = false;
  engine::Ref<ContainerDestructable> kickTarget;  // chosen for a kick, from the attack start to its hit
  // Energy put into the power attack in progress: 0 for a plain attack, at most POWER_ATTACK_ENERGY_LIMIT.
  std::int32_t energyUsed = 0;
  // The attack input was released since the last attack; the current press charged a power attack.
  bool holdCancelled = false, powerAttackPerformed = false;
  bool freeMovementAnimationActive = false, freeMovementOwnsNonIdleState = false;
  // Set when the player raises the block by hand; cleared when a block breaks.
  bool perfectBlockManualTouch = true;
  float perfectBlockTime = 9999.0f;  // game time at which the block started; 9999 is none
  float velocity = 0.0f;             // the animator blend "movementPercent" now
  TweenEasing Easing = TweenEasing::InOutQuint;
  engine::Ref<engine::Collider> meleeButtonRangeCollider;  // the melee-range trigger outside scheme 8
  // While a whirlwind runs it owns the attack and defence state, which then do not age.
  bool WhirlwindOwnsActionState() const;
  // Under scheme 8 the free-movement reach test; otherwise a character hostile to the hero in the
  // melee-range trigger's memory (or, EnemyInMeleeRange, a hostile character or destructible in it).
  bool EnemyCharacterInMeleeRange() const, EnemyInMeleeRange() const;

  // ---- Which press came last (0 is never; equal times count as last for both) ----
  bool WasMeleeAttackLastPressed() const, WasRangedAttackLastPressed() const, WasDefenseLastPressed() const;
  bool WasMoveForwardLastPressed() const, WasMoveBackwardLastPressed() const, WasStrafeLeftLastPressed() const,
      WasStrafeRightLastPressed() const, WasTurnLeftLastPressed() const, WasTurnRightLastPressed() const;

  // ---- Grid steps, turns and teleport ----
  PlayerController* AsHeroController() override { return this; }
  const PlayerController* AsHeroController() const override { return this; }
  bool MoveForward() override;
  // One forward step with the animator blend tweened to `movementPercent`; held forward chains
  // running steps without an idle frame between them.
  engine::Routine WalkForwardCourutine(float distance, float movementPercent, float duration);
  // The base steps (a started one forgets that move's press memory); a quarter turn from the queue.
  bool MoveBackward() override, StrafeLeft() override, StrafeRight() override, TurnLeft() override,
      TurnRight() override;
  bool RepeatMoveForward() override, RepeatMoveBackward() override, RepeatStrafeLeft() override,
      RepeatStrafeRight() override;
  using CustomController::Teleport;
  // The base teleport; under scheme 8 the camera rig then looks the way the destination faces.
  bool Teleport(engine::Transform* targetDestination, const std::string& soundName,
                const TeleportCallback& onComplete) override;
  // Before a teleport: forgets scheme-eight aims and facings, every press, and ends a block.
  void OnPreTeleportReset() override;
  bool InterruptMovementForTeleport() override;
  void SpawnTeleportEffect();
  // Animation events: the run plays from a blend of 0.7 up, the walk up to 0.7.
  void PlayFootstepRun(const std::string& soundName) override, PlayFootstepWalk(const std::string& soundName) override;
  // The animator blend "movementPercent", tweened on unscaled time; a new start replaces it.
  void StartTween(float targetFloat, float duration), SetVelocity(float amount);
  void OnTweenFinished() {}

  // ---- Charge and whirlwind ----
  // With a prepared scheme-eight charge the dash; otherwise the base grid charge.
  bool ChargeForward(bool turnOffChargeAnimationAtTheEnd) override;
  void CancelCharge() override;  // also ends a prepared or running scheme-eight charge
  engine::Routine ChargeForwardRoutine(engine::Vec3 to, bool turnOffChargeAnimationAtTheEnd) override {
    return ChargeForwardCoroutine(to, turnOffChargeAnimationAtTheEnd);
  }
  // The grid charge: a glide, then a blow ahead; a Warden's charge meeting nothing is refunded.
  virtual engine::Routine ChargeForwardCoroutine(engine::Vec3 toPosition, bool turnOffChargeAnimationAtTheEnd);
  // IsSchemeEightDirectMeleeTargetEligible: alive, attackable and in reach of the direct melee
  // skills; UsesGridWhirlwindMovement: on, and a grid scheme is active.
  bool IsSchemeEightDirectMeleeTargetEligible(const CustomCharacter* target) const, UsesGridWhirlwindMovement() const;
  // Alive, spinning in a whirlwind and held back by nothing else.
  static bool CanMoveDuringWhirlwind(const CustomCharacter* c);
  // The first destructible that can still break among the bodies around a cell.
  static CustomDestructable* GetDestructableAtCell(const Cell* cell);
  // One cell step while spinning; the facing stays.
  engine::Routine WhirlwindGridStepCoroutine(Cell* targetCell, float duration);
  // DeferWhirlwindInteractionIfNeeded: an interaction pressed while whirlwind owns the hero waits.
  bool DeferWhirlwindInteractionIfNeeded(), IsSchemeEightWhirlwindGlide() const, IsGridWhirlwindStepAllowed() const,
      TryStartWhirlwindGridStep(bool forward, bool backward, bool strafeLeft, bool strafeRight);
  bool WhirlwindGridStepActive() const { return whirlwindGridStepInProgress; }

  // ---- Attacks, defence, skill slots and kick ----
  // The queued basic melee attack, or a kick at a kickable container ahead (beside Attack(bool)).
  using CustomController::Attack;
  virtual bool Attack();
  // The power-attack hold: drains energy into energyUsed while the fresh press is held.
  engine::Routine HoldingAttack();
  AttackResult AttackHit() override;  // the hit moment of the basic attack or the kick
  void KickHit();
  bool IsKickTargetInRange(CustomDestructable* target), IsKickInProgress() const;
  bool RangedAttack() override, Defend();  // the queued ranged attack; the block
  // The block animation began: the weapon shows and, while defend is still held, the shield is up.
  void BlockStarted() override;
  void BlockEnded() override;  // ends the block and its scheme-eight steering
  void SetDelayedBlocking(bool blocking), EndRangedAttack(), EndDefend();
  void EndAttack() override;
  bool UseSlot1Skill() { return UseSlotSkill(1); }
  bool UseSlot2Skill() { return UseSlotSkill(2); }
  bool UseSlot3Skill() { return UseSlotSkill(3); }
  bool UseSlot4Skill() { return UseSlotSkill(4); }
  bool UseSlot5Skill() { return UseSlotSkill(5); }
  // The healing slot (no queue); the shared attack/interact button (melee, ranged or kick).
  bool UseSlot6Skill(), AttackOnMeleeIfEnemyOrDestructible();
  void BowCharged() { bowCharged = true; }
  void ClearBowCharged() { bowCharged = false; }
  virtual void ShieldBash() {}  // the Warden's controller bashes with its shield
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
  // Releases the on-screen joysticks, and the gamepad sticks while the gamepad was used last.
  void ResetJoysticks();
  // An enabled mouse button entry of the player's maps binds the action to that button (ids from a
  // per-runtime cache; a name the package does not know is kept as -1).
  static bool IsActionBoundToMouseButton(const platform::InputPlayer* player, const std::string& actionName,
                                         int mouseButtonIndex);
  static bool IsActionBoundToLeftMouseButton(const platform::InputPlayer* player, const std::string& actionName) {
    return IsActionBoundToMouseButton(player, actionName, 0);
  }
  bool IsPointerOverUI() const;  // the mouse pointer rests over an element of the interface

  // ---- Ladder, minimap and tutorial ----
  void TriggerMinimapRefresh() override;  // the hero arrived by teleport or blink
  // Set while the ladder's teleport transition runs: no step or turn may start meanwhile.
  bool ladderTeleportTransitionActive = false;
  bool IsPlayerTeleportTransitionLocked() const override { return ladderTeleportTransitionActive; }
  // Refused while a transition runs, without a living hero, or while it steps, turns, teleports
  // (asked or running), attacks, shoots, is asked to charge or blocks.
  bool BeginLadderTeleportTransition();
  void EndLadderTeleportTransition() { ladderTeleportTransitionActive = false; }
  // The ladder told the hero it cannot be used in a fight (under scheme 8 its combat visit is
  // spent); the tutorial sarcophagus' tip, or the inventory hint once the tip is done.
  void OnSchemeEightCombatLadderMessageShown(), ShowTutorialSarcophagusTip();

  // ---- What the HUD's action buttons read ----
  bool hasRangedAttack = false;                       // a ranged attack is available to the hero now
  engine::Ref<engine::Component> facingDestructible;  // the destructible in front of the hero
  // The interactable faced; under scheme 8 only while offered, active and its point within reach.
  AbstractInteractable* GetInteractionTarget() const;
  CellType GetInteractionCellType(const AbstractInteractable* target) const;
  // Under scheme 8 the offer rules (combat ladder, chest near a hostile, prompt, manual use).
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
  bool IsSchemeEightActive() const;  // the controls exist and use control scheme 8
  bool IsSchemeEightLightningHandsFacing() const { return schemeEightLightningHandsFacing; }
  // The last free-movement velocity, whole in the frame it was written and the next, zero after
  // that or while the hero cannot move by itself (enemies predict the hero's approach from it).
  SchemeEightMotionSnapshot SchemeEightMotion() const;
  // The camera under the hero's camera rig, looked up at most once per frame.
  engine::Camera* GetPlayerViewCamera();
  // `centimetres` on the glass in rendered pixels (2 % of the screen height per 0.3 cm when the
  // density is unusable); 0 with the tap slop switched off.
  static float SchemeEightTapSlopPixels(float centimetres);
  static float SchemeEightTapSlopPixels() {
    return SchemeEightTapSlopPixels(CustomConstants::SCHEME_EIGHT_TAP_SLOP_CM);
  }

  // ---- One-line forwards to the collaborators, for the names called elsewhere ----
  // Free movement, target memory and the movement resolver.
  static Orientation GetClosestFreeMovementOrientation(float rotationDegrees);
  void RecordSchemeEightPlayerHit(CustomCharacter* enemy), RecordSchemeEightFoughtAttacker(EnemyCharacter* enemy),
      RecordSchemeEightEnemyAttack(EnemyCharacter* enemy), MarkSchemeEightTargetSeen(engine::Component* target);
  EnemyCharacter* SchemeEightFoughtEnemy() const;
  bool IsSchemeEightRecentAttacker(const EnemyCharacter* enemy) const,
      TryGetSchemeEightOverlapRecovery(engine::CapsuleCollider* capsule, int layerMask, bool allowHazardRecovery,
                                       engine::Vec3 requestedMovement, engine::Vec3& recovery),
      TryGetSchemeEightCornerAssistMovement(engine::Vec3 requested, engine::Vec3 resolved,
                                            engine::CapsuleCollider* capsule, int layerMask, bool blocked,
                                            engine::Vec3& assisted);
  engine::Vec3 ClipSchemeEightMovementToDungeon(engine::Vec3 movement),
      ResolveSchemeEightMovementCollisions(engine::Vec3 movement, engine::CapsuleCollider* capsule, int layerMask,
                                           bool& collided, bool relaxInitialSpacing, bool useGapSpacing),
      ResolveSchemeEightMovementWithSpacingFallback(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                    int layerMask, bool& collided),
      ResolveSchemeEightEnemySpacingOverlaps(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                             engine::Vec3 offset, bool& collided, bool captureInitialOverlaps,
                                             bool relaxInitialSpacing, bool useGapSpacing);
  engine::CapsuleCollider* GetSchemeEightMovementCollider();
  int GetSchemeEightOverlaps(const engine::CapsuleCollider* capsule, engine::Vec3 offset, int layerMask);
  const std::vector<engine::Collider*>& SchemeEightOverlapHits() const;
  // Camera turns, manual camera use and the camera-aim window.
  void CancelSchemeEightQuickTurn() { CancelSchemeEightQuickTurn(true); }
  void CancelSchemeEightQuickTurn(bool aims), CancelSchemeEightStopTurn(), CancelSchemeEightCombatEntryTurn(),
      EndSchemeEightCameraAim(), OnSchemeEightPlayerAction(), OnSchemeEightEnemyDefeated(),
      OnSchemeEightPowerShotStarted(), OnSchemeEightCombatEntered(EnemyCharacter* enemy),
      OnSchemeEightEnemyAttackStarted(EnemyCharacter* enemy),
      OnSchemeEightAttackStarted(bool isSkill, engine::Component* skillFacingTarget, bool hasSkillFacingTarget);
  bool IsSchemeEightCameraTurnedByHand() const, IsSchemeEightCameraAimActive(),
      CanStartSchemeEightAutoTurn(bool forAimedAttack, bool forOutOfViewShot, bool idleTurn),
      IsSchemeEightPowerShotCharging() const, IsSchemeEightCombatEntryTurning() const,
      StartSchemeEightAutoTurnToTarget(engine::Camera* playerCamera, engine::Component* target, const char* source),
      StartSchemeEightAttackTurnTo(engine::Camera* camera, engine::Component* target, bool cameraAim, bool unified,
                                   bool allowLock);
  engine::Vec3 GetSchemeEightTurnPoint(engine::Component* target) const,
      GetSchemeEightTurnPoint(engine::Component* target, bool destructibleCenter) const;
  // Touches and tap targeting.
  bool StartSchemeEightQuickTurn(bool fromTap), StartSchemeEightTurnToward(engine::Component* target, bool turnCamera),
      ProcessSchemeEightScreenTarget(engine::Vec2 screenPosition, engine::Component*& targeted);
  static bool TryGetSchemeEightEnemyScreenRect(const engine::Camera* camera, const EnemyCharacter* enemy,
                                               engine::Rect& rect),
      ShouldUseSchemeEightEnemyCapsule(const EnemyCharacter* enemy),
      IsSchemeEightChargeHazardCollider(const engine::Collider* collider);
  void CancelAllTargetTouches(), HandleSchemeEightPointerClick(bool pointerOverUI),
      BeginTargetTouch(engine::ui::PointerEventData* event, bool fromTurnZone),
      MoveTargetTouch(engine::ui::PointerEventData* event), EndTargetTouch(engine::ui::PointerEventData* event),
      TurnSchemeEightTowardTappedTarget(const TargetTouch& touch, engine::Component* target),
      BeginSchemeEightOffscreenTapTarget(const TargetTouch& touch);
  SchemeEightHoverKind GetSchemeEightPointerHoverKind(bool pointerOverUI),
      ComputeSchemeEightPointerHoverKind(engine::Camera* camera, engine::Vec2 screenPosition);
  // Interaction.
  bool CanShowSchemeEightInteractionPrompt() const,
      TryTapSchemeEightInteractableBox(engine::Camera* camera, engine::Vec2 screenPosition, float blockerDistance),
      PrepareSchemeEightInteraction(CustomInteractable* target);
  void RefreshSchemeEightCameraFacingInteractable() { RefreshSchemeEightCameraFacingInteractable(true); }
  void RefreshSchemeEightCameraFacingInteractable(bool force), UpdateSchemeEightCombatLadderVisit(),
      SetSchemeEightInteractionHighlightTarget(engine::Component* target),
      FaceCharacterTowardsInteractable(CustomInteractable* target);
  engine::Vec3 GetSchemeEightInteractionPosition(const AbstractInteractable* interactable),
      GetSchemeEightInteractionPosition(const AbstractInteractable* interactable,
                                        std::vector<engine::Collider*>& colliderBuffer,
                                        engine::Collider*& nearestCollider, engine::Vec3 origin) const;
  // Facing, ranged aim, charge and blink.
  bool TryFaceIncomingTrapProjectile(), IsSchemeEightLightningArrowActive() const,
      IsSchemeEightRememberedAimBlocked(engine::Vec3 remembered, engine::Vec3 cameraDirection),
      IsSchemeEightShockwaveTargetReachable(const CustomCharacter* target, const engine::Collider* c1,
                                            const engine::Collider* c2, const engine::Collider* c3) const;
  float GetSchemeEightMouseLookDegrees(), SchemeEightTargetTouchDuration() const,
      GetSchemeEightClearShotDistance(engine::Vec3 origin, engine::Vec3 direction, float limit),
      GetSchemeEightChargeStopDistance(const CustomCharacter* target, engine::CapsuleCollider* capsule,
                                       float centerDistance) const;
  void BeginSchemeEightBlockFacing(), EndSchemeEightActionFacing(), EndSchemeEightDirectMeleeSkillFacing(),
      BeginSchemeEightActionFacing(engine::Vec3 direction), BeginSchemeEightOffensiveSkillFacing(),
      BeginSchemeEightDirectMeleeSkillFacing(Skill skill), BeginSchemeEightRangedActionFacing(),
      BeginSchemeEightShockwaveFacing(engine::Component* action, engine::Collider* zone1, engine::Collider* zone2,
                                      engine::Collider* zone3),
      BeginSchemeEightLightningHandsFacing(engine::Component* action),
      EndSchemeEightLightningHandsFacing(engine::Component* action),
      BeginSchemeEightLightningArrowBurst(engine::Component* owner, engine::Vec3 direction, bool lockFacing,
                                          bool suppressAutoTurn),
      EndSchemeEightLightningArrowBurst(engine::Component* owner),
      FaceSchemeEightRangedAim(const engine::Transform* target, float maxDegreesDelta),
      ApplySchemeEightPlayerRotation(engine::Quat rotation, float maxDegreesDelta);
  void RotateSchemeEightTowardsTargetOrCamera(const engine::Transform* target, float maxDegreesDelta,
                                              engine::Vec3 fallbackDirection = {});
  static engine::Vec3 GetSchemeEightHeadingDirection(float heading);
  EnemyCharacter* SelectSchemeEightBlockThreat() const;
  CustomProjectile* SelectSchemeEightIncomingProjectile(engine::Vec3 desiredDirection, engine::Vec3 alternateDirection);
  std::optional<engine::Vec3> PrepareSchemeEightRangedRelease(const engine::Transform* firingTransform);
  bool TryPrepareSchemeEightCharge(), CanStartSchemeEightCharge(),
      TryGetSchemeEightChargeHazard(engine::CapsuleCollider* capsule, engine::Vec3 movement, float& hazardDistance),
      TryGetSchemeEightChargeAim(engine::Vec3& direction, float& distance, EnemyCharacter*& target, bool syncPhysics),
      IsSchemeEightLocomotionActive() const,
      TryPerformSchemeEightBlink(engine::Vec3 destination, bool faceBlinkDirection),
      TryGetSchemeEightBlinkDestination(engine::Vec3& destination, bool& usesCameraDirection);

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
  SchemeEightStateHolder schemeEightState_;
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

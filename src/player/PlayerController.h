#pragma once
// The hero's controller: each frame it reads every request of the input wrapper once, lets held
// attacks and blocks end when their input is gone, filters the grid moves against turns and
// corridor openings and runs at most one action, first success wins: skills 1 to 5, then the
// attack, ranged attack or defence pressed last, then the four grid moves, then attack, ranged
// attack and defence. Its grid steps, turns, teleport, attacks, defence, skill slots, kick and
// on-screen buttons live here too; scheme eight lives in the collaborators of the hero's scheme-eight
// state, reached through the base PlayerSchemeEightCalls with the forwards that keep the names other
// folders call (inert on the grid).
#include <cstdint>
#include <string>

#include "characters/CustomController.h"
#include "platform/camerashake/CameraShaker.h"
#include "platform/tween/TweenRunner.h"
#include "player/PlayerControls.h"
#include "player/PlayerSchemeEightCalls.h"
#include "player/PlayerSchemeEightMemory.h"
#include "types/AttackResult.h"
#include "types/CellType.h"
#include "types/CustomConstants.h"
#include "types/TweenEasing.h"

namespace platform {
class InputPlayer;
}

namespace game {

class ButtonController;
class ContainerDestructable;
class CustomDestructable;
class GuiManager;

class PlayerController : public CustomController,
                         public PlayerSchemeEightTouchMemory,
                         public PlayerSchemeEightInteractionMemory,
                         public PlayerSchemeEightFacingMemory,
                         public PlayerSchemeEightMotionMemory,
                         public PlayerSchemeEightCalls {
 public:
  // ---- General state ----
  engine::Ref<PlayerCharacter> player;
  engine::Ref<PlayerControls> controls;
  // Player 0 of the input-mapping package (mouse queries); fetched by the frame while missing.
  platform::InputPlayer* input = nullptr;
  bool tutorialFloor = false;
  bool inputManagerConfigurationApplied = false;
  engine::Ref<ButtonController> buttonController;
  engine::Ref<GuiManager> guiManager;
  // A turn held back while the hero walks on to a side opening; the walk clears it there.
  bool skipTurningLeft = false;
  bool skipTurningRight = false;
  float lastForwardEndTapTimer = 0.0f;  // seconds since the last forward walk ended
  bool whirlwindGridStepInProgress = false;
  // Why free movement did or did not run last (idle diagnostics).
  std::string movementDiagnosticGate = "pending";
  bool bowCharged = false;
  engine::Ref<ContainerDestructable> kickTarget;  // chosen for a kick, from the attack start to its hit
  // Energy put into the power attack in progress: 0 for a plain attack, at most POWER_ATTACK_ENERGY_LIMIT.
  std::int32_t energyUsed = 0;
  bool holdCancelled = false;         // the attack input was released since the last attack
  bool powerAttackPerformed = false;  // the current press charged a power attack
  bool freeMovementAnimationActive = false;
  bool freeMovementOwnsNonIdleState = false;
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
  bool EnemyCharacterInMeleeRange() const;
  bool EnemyInMeleeRange() const;

  // ---- Which press came last (0 is never; equal times count as last for both) ----
  bool WasMeleeAttackLastPressed() const;
  bool WasRangedAttackLastPressed() const;
  bool WasDefenseLastPressed() const;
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
  // One forward step with the animator blend tweened to `movementPercent`; held forward chains
  // running steps without an idle frame between them.
  engine::Routine WalkForwardCourutine(float distance, float movementPercent, float duration);
  // The base steps (a started one forgets that move's press memory); a quarter turn from the queue.
  bool MoveBackward() override;
  bool StrafeLeft() override;
  bool StrafeRight() override;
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
  // Before a teleport: forgets scheme-eight aims and facings, every press, and ends a block.
  void OnPreTeleportReset() override;
  bool InterruptMovementForTeleport() override;
  void SpawnTeleportEffect();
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
  void CancelCharge() override;  // also ends a prepared or running scheme-eight charge
  engine::Routine ChargeForwardRoutine(engine::Vec3 to, bool turnOffChargeAnimationAtTheEnd) override {
    return ChargeForwardCoroutine(to, turnOffChargeAnimationAtTheEnd);
  }
  // The grid charge: a glide, then a blow ahead; a Warden's charge meeting nothing is refunded.
  virtual engine::Routine ChargeForwardCoroutine(engine::Vec3 toPosition, bool turnOffChargeAnimationAtTheEnd);
  // Alive, attackable and in reach of the direct melee skills.
  bool IsSchemeEightDirectMeleeTargetEligible(const CustomCharacter* target) const;
  bool UsesGridWhirlwindMovement() const;  // on, and a grid scheme is active
  // Alive, spinning in a whirlwind and held back by nothing else.
  static bool CanMoveDuringWhirlwind(const CustomCharacter* c);
  // The first destructible that can still break among the bodies around a cell.
  static CustomDestructable* GetDestructableAtCell(const Cell* cell);
  // One cell step while spinning; the facing stays.
  engine::Routine WhirlwindGridStepCoroutine(Cell* targetCell, float duration);
  // An interaction pressed while whirlwind owns the hero waits.
  bool DeferWhirlwindInteractionIfNeeded();
  bool IsSchemeEightWhirlwindGlide() const;
  bool IsGridWhirlwindStepAllowed() const;
  bool TryStartWhirlwindGridStep(bool forward, bool backward, bool strafeLeft, bool strafeRight);
  bool WhirlwindGridStepActive() const { return whirlwindGridStepInProgress; }

  // ---- Attacks, defence, skill slots and kick ----
  // The queued basic melee attack, or a kick at a kickable container ahead (beside Attack(bool)).
  using CustomController::Attack;
  virtual bool Attack();
  // The power-attack hold: drains energy into energyUsed while the fresh press is held.
  engine::Routine HoldingAttack();
  AttackResult AttackHit() override;  // the hit moment of the basic attack or the kick
  void KickHit();
  bool IsKickTargetInRange(CustomDestructable* target);
  bool IsKickInProgress() const;
  bool RangedAttack() override;  // the queued ranged attack
  bool Defend();                 // the block
  // The block animation began: the weapon shows and, while defend is still held, the shield is up.
  void BlockStarted() override;
  void BlockEnded() override;  // ends the block and its scheme-eight steering
  void SetDelayedBlocking(bool blocking);
  void EndRangedAttack();
  void EndDefend();
  void EndAttack() override;
  bool UseSlot1Skill() { return UseSlotSkill(1); }
  bool UseSlot2Skill() { return UseSlotSkill(2); }
  bool UseSlot3Skill() { return UseSlotSkill(3); }
  bool UseSlot4Skill() { return UseSlotSkill(4); }
  bool UseSlot5Skill() { return UseSlotSkill(5); }
  bool UseSlot6Skill();                       // the healing slot (no queue)
  bool AttackOnMeleeIfEnemyOrDestructible();  // the shared attack/interact button: melee, ranged or kick
  void BowCharged() { bowCharged = true; }
  void ClearBowCharged() { bowCharged = false; }
  virtual void ShieldBash() {}  // the Warden's controller bashes with its shield
  // A hand-raised block began less than 0.3 s (and more than 0) ago.
  bool IsInPerfectBlockTimeFrame() const;
  void SetPerfectBlockManualTouch(bool value) { perfectBlockManualTouch = value; }

  // ---- Events (sender: this controller); raised only with subscribers ----
  engine::Event<PlayerController*> OnAttackPressChanged;
  engine::Event<PlayerController*> OnAttackEndPressed;
  engine::Event<PlayerController*> OnRangedAttackPressChanged;
  engine::Event<PlayerController*> OnTeleportDone;
  engine::Event<PlayerController*> OnTurnLeftStarted;
  engine::Event<PlayerController*> OnTurnRightStarted;

  // ---- On-screen buttons forwarded to the input wrapper ----
  void SetMoveForwardUIButtonDown();
  void SetMoveForwardUIButtonUp();
  void SetMoveBackwardUIButtonDown();
  void SetMoveBackwardUIButtonUp();
  void SetStrafeLeftUIButtonDown();
  void SetStrafeLeftUIButtonUp();
  void SetStrafeRightUIButtonDown();
  void SetStrafeRightUIButtonUp();
  void SetTurnLeftUIButtonDown();
  void SetTurnLeftUIButtonUp();
  void SetTurnRightUIButtonDown();
  void SetTurnRightUIButtonUp();
  void Slot1SkillAttackUIButtonDown();
  void Slot1SkillAttackUIButtonUp();
  void Slot2SkillAttackUIButtonDown();
  void Slot2SkillUIButtonUp();
  void Slot3SkillAttackUIButtonDown();
  void Slot3SkillAttackUIButtonUp();
  void Slot4SkillAttackUIButtonDown();
  void Slot4SkillAttackUIButtonUp();
  void Slot5SkillAttackUIButtonDown();
  void Slot5SkillAttackUIButtonUp();
  void HealingUIButtonDown();
  void HealingUIButtonUp();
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
  // The ladder told the hero it cannot be used in a fight (under scheme 8 its combat visit is spent).
  void OnSchemeEightCombatLadderMessageShown();
  void ShowTutorialSarcophagusTip();  // or the inventory hint once the tip is done

  // ---- What the HUD's action buttons read ----
  bool hasRangedAttack = false;                       // a ranged attack is available to the hero now
  engine::Ref<engine::Component> facingDestructible;  // the destructible in front of the hero
  // The interactable faced; under scheme 8 only while offered, active and its point within reach.
  AbstractInteractable* GetInteractionTarget() const;
  CellType GetInteractionCellType(const AbstractInteractable* target) const;
  // Under scheme 8 the offer rules (combat ladder, chest near a hostile, prompt, manual use).
  bool CanOfferInteraction(AbstractInteractable* target) const;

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

// The controller is the only class that constructs a PlayerSchemeEightCalls, so the object is always
// the base of one and the plain cast holds.
inline PlayerController& PlayerSchemeEightCalls::Hero() const {
  return static_cast<PlayerController&>(const_cast<PlayerSchemeEightCalls&>(*this));
}

}  // namespace game

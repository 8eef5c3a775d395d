#pragma once
// The hero's controller. So far: the energy of the power attack in progress and the perfect-block
// window that hit resolution asks about.
#include <cstdint>
#include <string>

#include "characters/CustomController.h"
#include "player/PlayerControls.h"
#include "types/CellType.h"

namespace platform {
class InputPlayer;
}

namespace game {

class AbstractInteractable;
class LadderInteractable;

class PlayerController : public CustomController {
 public:
  // Energy put into the power attack in progress: 0 for a plain attack, at most
  // Energy::POWER_ATTACK_ENERGY_LIMIT.
  std::int32_t energyUsed = 0;
  // Set when the player raises the block by hand; cleared when a block breaks.
  bool perfectBlockManualTouch = false;
  // Game time in seconds at which the block started; 9999 means no block.
  float perfectBlockTime = 9999.0f;
  engine::Ref<PlayerControls> controls;
  // Set while a whirlwind runs: it owns the attack and defence state, which then do not age.
  bool whirlwindOwnsActionState = false;
  bool WhirlwindOwnsActionState() const { return whirlwindOwnsActionState; }
  // The melee-range trigger used outside scheme 8.
  engine::Ref<engine::Collider> meleeButtonRangeCollider;

  // Under scheme 8 the free-movement reach test; otherwise whether the melee-range trigger's
  // collision memory holds a character hostile to the hero (false without collider or memory).
  bool EnemyCharacterInMeleeRange() const;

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

  // ---- What the HUD's action buttons read ----
  // A ranged attack is available to the hero now.
  bool hasRangedAttack = false;
  // What the hero faces: the interactable the frame offers and the destructible in front.
  engine::Ref<AbstractInteractable> facingInteractable;
  engine::Ref<engine::Component> facingDestructible;
  AbstractInteractable* GetInteractionTarget() const { return facingInteractable.Get(); }
  CellType GetInteractionCellType(const AbstractInteractable* target) const;
  bool CanOfferInteraction(AbstractInteractable* target) const;

  // ---- Scheme-eight state (only the scheme-eight services set it; inert under other schemes) ----
  // So far the state that the disable step and the HUD clear; the services that fill it come with
  // scheme eight.
  bool whirlwindInteractionQueued = false;
  engine::Vec3 schemeEightMotion{};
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

 protected:
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;

 private:
  void Forward(void (PlayerControls::*set)(bool), bool pressed) {
    if (PlayerControls* c = controls.Get()) (c->*set)(pressed);
  }
  // Touches and presses of a scheme-eight interaction go with focus or pause.
  void DropTouches();
};

}  // namespace game

// The hero controller's frame: creation, first enable, the per-frame step with its paused and
// unpaused branches, the was-pressed-last family and the first-success action chain.
#include <cmath>

#include "characters/PlayerCharacter.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "platform/input/InputMapping.h"
#include "player/ButtonController.h"
#include "player/ControlSchemeInputResolver.h"
#include "player/InputManager.h"
#include "player/Joystick.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCharge.h"
#include "schemeeight/SchemeEightFacing.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightInteraction.h"
#include "schemeeight/SchemeEightTouches.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/GuiManager.h"
#include "world/AbstractInteractable.h"

namespace game {

// Every request of the frame, each gate asked once.
struct PlayerController::FrameRequests {
  bool interact = false;
  // Filled in by Update for scheme eight alone. Under other schemes it stays null, and
  // HandleFrameInteraction hands that null to InteractInternal.
  AbstractInteractable* target = nullptr;
  bool uiCancelHeld = false, uiSubmitHeld = false;
  // FilterGridMoves narrows these four, while the Read copies below keep the gates' first answer
  // for the whirlwind grid step, which ignores that filter.
  bool forward = false, backward = false, strafeLeft = false, strafeRight = false;
  // The move requests as the gates answered them, before the filters.
  bool forwardRead = false, backwardRead = false, strafeLeftRead = false, strafeRightRead = false;
  bool attack = false, ranged = false, defend = false;
  // Index 0 stays false, so slot[n] belongs to skill n, the same numbering WasSlotSkillLastPressed
  // takes.
  bool slot[6] = {};  // slots 1 to 5
  bool healing = false, turnLeft = false, turnRight = false;
  bool meleeLast = false, rangedLast = false, defenseLast = false;
  // Worked out twice: in Update from the raw requests, and again in UnpausedFrame once held-back
  // attacks are dropped.
  bool actionRequested = false;
  bool pointerOverUI = false, pointerBlocked = false;
  bool inCityNow = false;
  ControlScheme scheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  // interactionDone means the interaction was carried out and stops grid moves and most of the
  // action chain. interactionBlocksAttack alone only holds attacks back, as when a teleport is
  // under way.
  bool interactionDone = false, interactionBlocksAttack = false;
  bool attackAllowed = true;
  bool combatRequested = false, turnRequested = false;
  bool AnySkill() const { return slot[1] || slot[2] || slot[3] || slot[4] || slot[5]; }
};

namespace {

bool IsSchemeEight(ControlScheme s) { return s == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE; }

bool Usable(const engine::Ref<Joystick>& j) { return j && j->isActiveAndEnabled(); }

bool GamepadLastActive() {
  return GameData::State().lastActiveControllerType == platform::ControllerType::Joystick;
}

// A whirlwind grid step starts only while nothing else moves, turns or acts.
bool ShouldStartWhirlwindGridStep(bool movementStarted, bool turning, bool turnRequested, bool actionRequested) {
  return !movementStarted && !turning && !turnRequested && !actionRequested;
}

}  // namespace

PlayerSchemeEightMotionMemory::SchemeEightMotionSnapshot
PlayerSchemeEightMotionMemory::SchemeEightMotionSnapshot::Take(engine::Vec3 v) {
  // The time and frame are stored with the vector so that a reader can judge its age, which is why
  // a stale snapshot need not be cleared.
  return {v, engine::Time::time(), engine::Time::frameCount()};
}

// ---- Was pressed last ----

namespace {

// The index order is shared with the was-pressed-last family below, which passes these numbers as
// literals: 0 to 2 are combat, 3 to 7 skills, 8 healing, 9 to 12 moves, 13 and 14 turns.
// Reordering the cases silently changes what those methods answer.
float TimeOf(const PlayerControls& c, int which) {
  switch (which) {
    case 0: return c.attackLastTimePressed;
    case 1: return c.rangedAttackLastTimePressed;
    case 2: return c.defenseLastTimePressed;
    case 3: return c.slot1SkillLastTimePressed;
    case 4: return c.slot2SkillLastTimePressed;
    case 5: return c.slot3SkillLastTimePressed;
    case 6: return c.slot4SkillLastTimePressed;
    case 7: return c.slot5SkillLastTimePressed;
    case 8: return c.healingLastTimePressed;
    case 9: return c.moveForwardLastTimePressed;
    case 10: return c.moveBackwardLastTimePressed;
    case 11: return c.strafeLeftLastTimePressed;
    case 12: return c.strafeRightLastTimePressed;
    case 13: return c.turnLeftLastTimePressed;
    default: return c.turnRightLastTimePressed;
  }
}

// Cases 0 to 13 plus the default, which stands for 14. A further time needs its own case as well
// as a higher count, or it would read as turn right.
constexpr int kTimeCount = 15;

// `own` (an index of TimeOf) is set and at least as late as every time but itself and `skip`.
bool LastOf(const PlayerControls* c, int own, int skip = -1) {
  if (!c) return false;
  const float t = TimeOf(*c, own);
  // Zero means no press on record; SuppressFrameAttacks writes it to forget one. Without this test
  // an input with no press would count as last whenever all the times are zero.
  if (t == 0.0f) return false;
  // The comparison is strict, so equal times are both last. With melee at 4.0, ranged at 5.0 and
  // defence at 3.0, melee skips ranged and is last, and so is ranged; a forward press at 4.0 is
  // not, because 5.0 is later.
  for (int i = 0; i < kTimeCount; ++i)
    if (i != own && i != skip && TimeOf(*c, i) > t) return false;
  return true;
}

}  // namespace

bool PlayerController::IsPointerOverUI() const {
  const auto* pointers = engine::Runtime::Current().FindService<engine::ui::PointerInput>();
  return pointers && pointers->IsPointerOverGameObject(-1);
}

// Melee and ranged skip each other, so both can be last in one frame. RunActionChain then settles
// it by trying melee first.
bool PlayerController::WasMeleeAttackLastPressed() const { return LastOf(controls.Get(), 0, 1); }
bool PlayerController::WasRangedAttackLastPressed() const { return LastOf(controls.Get(), 1, 0); }
bool PlayerController::WasDefenseLastPressed() const { return LastOf(controls.Get(), 2); }
// Expects n from 1 to 5, which gives the TimeOf indices 3 to 7. Other values would read the time
// of a different input.
bool PlayerController::WasSlotSkillLastPressed(int n) const { return LastOf(controls.Get(), 2 + n); }
bool PlayerController::WasMoveForwardLastPressed() const { return LastOf(controls.Get(), 9); }
bool PlayerController::WasMoveBackwardLastPressed() const { return LastOf(controls.Get(), 10); }
bool PlayerController::WasStrafeLeftLastPressed() const { return LastOf(controls.Get(), 11); }
bool PlayerController::WasStrafeRightLastPressed() const { return LastOf(controls.Get(), 12); }
// The two turns skip each other too, so neither loses to its opposite here. UnpausedFrame decides
// between them by comparing their times directly.
bool PlayerController::WasTurnLeftLastPressed() const { return LastOf(controls.Get(), 13, 14); }
bool PlayerController::WasTurnRightLastPressed() const { return LastOf(controls.Get(), 14, 13); }

// ---- Creation and first enable ----

void PlayerController::Awake() {
  CustomController::Awake();
  platform::TweenRunner::Get();
  if (InputManager::IsInstanceSet()) {
    InputManager& manager = InputManager::Instance();
    // Controls that are already set are kept, and the manager's are only a fallback. The joysticks
    // are then written into whichever controls were chosen.
    if (!controls) controls = manager.controls;
    if (PlayerControls* c = controls.Get()) {
      c->joystick = manager.joystick;
      c->turnZoneJoystick = manager.strafingRightTurningJoystick;
      c->strafeZoneJoystick = manager.turningRightStrafingJoystick;
    }
  }
}

void PlayerController::Start() {
  CustomController::Start();
  player = CustomCharacter::HeroOf(character.Get());
  tutorialFloor = LevelManager::IsStartLevel();
  if (GuiManager::IsInstanceSet()) {
    guiManager = &GuiManager::Instance();
    buttonController = guiManager->buttonController;
  }
  if (InputManager::IsInstanceSet()) InputManager::Instance().ReloadSimplifiedControls(true);
  platform::InputSystem* system = platform::InputSystem::Find();
  // This may stay null when the input system is not ready yet. Update asks again on later frames
  // until it has a player.
  input = system && system->isReady() ? system->GetPlayer(0) : nullptr;
  if (!CustomPlatformUtils::IsMobile()) rotationSpeed = 6.0f;
}

// ---- The per-frame step ----

void PlayerController::Update() {
  // The motion snapshot stays: readers age it by its frame (whole in its frame and the next).
  lastChainLink = 0;
  PlayerControls* c = controls.Get();
  PlayerCharacter* hero = player.Get();
  const bool diagnostics = PlayerIdleDiagnosticHistory::IsEnabled();
  if (diagnostics && hero && c && c->IsSchemeEight()) {
    platform::InputSystem* system = platform::InputSystem::Find();
    const bool ready = system && system->isReady();
    engine::Vec2 axes{};
    if (ready) axes = c->GetFreeMovementAxes();
    else if (Usable(c->joystick)) axes = {c->joystick->Horizontal(), c->joystick->Vertical()};
    // The sample carries the gate and blockers left by the previous frame, so it has to come
    // before the resets below. It also stands ahead of the ladder return, so frames spent in a
    // transition are sampled as well.
    PlayerIdleDiagnosticHistory::SampleFreeMovement(hero, axes, movementDiagnosticGate,
                                                    freeMovement().movementDiagnosticBlocker.Get(),
                                                    freeMovement().movementDiagnosticBody.Get());
    movementDiagnosticGate = ready ? "movement not evaluated" : "input not ready";
    freeMovement().movementDiagnosticBlocker = nullptr;
    freeMovement().movementDiagnosticBody = nullptr;
    if (ladderTeleportTransitionActive) movementDiagnosticGate = "ladder transition";
  }
  // While a ladder teleport runs, the frame ends before input is read or any facing, movement or
  // interaction state is updated.
  if (ladderTeleportTransitionActive) return;

  facing().UpdateSchemeEightMeleeFacingLifecycle();
  facing().UpdateSchemeEightHeldActionFacingLifecycle();
  CustomCharacter* ch = character.Get();
  // A dead character drops both a prepared and a running charge here, before the input checks, so
  // the flags are cleared even on a frame without ready input.
  if (ch && !ch->isAlive && (schemeEightChargePrepared || schemeEightChargeActive)) {
    schemeEightChargePrepared = false;
    schemeEightChargeActive = false;
  }
  freeMovement().UpdateSchemeEightPostAttackWalkLimit();
  freeMovement().UpdateSchemeEightCharacterColliderModes();
  CustomUtils::RefreshSchemeEightDestructibleTargetHighlight(hero);
  // Interaction state belongs to a living hero under scheme eight. When one of these conditions
  // fails, the blocking interaction, its start frame (-1 for none) and the highlight are dropped
  // together. Otherwise only a highlight whose component has been disabled is removed.
  if (!c || !c->IsSchemeEight() || !hero || !hero->isAlive) {
    schemeEightMovementBlockingInteraction = nullptr;
    schemeEightInteractionStartFrame = -1;
    SetSchemeEightInteractionHighlightTarget(nullptr);
  } else if (engine::Component* highlight = schemeEightInteractionHighlightTarget.Get();
             highlight && !highlight->isActiveAndEnabled()) {
    SetSchemeEightInteractionHighlightTarget(nullptr);
  }

  // Input readiness.
  platform::InputSystem* system = platform::InputSystem::Find();
  // The order of the tests matters: null controls stop the chain before they are used. Past this
  // point the controls are known to be set, and PausedFrame, UnpausedFrame and UpdateCursor rely
  // on that without checking again.
  if (!c || !c->EnsureInputInitialized() || !system || !system->isReady()) {
    if (diagnostics) movementDiagnosticGate = "input not ready";
    if (c) CancelAllTargetTouches();
    return;
  }
  if (!input) input = system->GetPlayer(0);
  if (!input) return;
  RefreshSchemeEightCameraFacingInteractable(false);
  UpdateSchemeEightCombatLadderVisit();
  if (!inputManagerConfigurationApplied && InputManager::IsInstanceSet())
    inputManagerConfigurationApplied = InputManager::Instance().TryReloadSimplifiedControls(false);

  FrameRequests r;
  r.pointerOverUI = CustomPlatformUtils::IsPCVersion() && CustomPlatformUtils::IsCursorVisible() && IsPointerOverUI();
  HandleSchemeEightPointerClick(r.pointerOverUI);
  // Read after the click handler has run, so a click it took in this same frame counts. The stamp
  // matches only the current frame number, so the block lifts by itself on the next frame.
  const bool mouseHandled = touches().schemeEightMouseHandledFrame == engine::Time::frameCount();
  r.pointerBlocked = r.pointerOverUI || mouseHandled;
  touches().UpdateTargetTouches();
  r.inCityNow = LevelManager::InCity();
  r.scheme = c->controlScheme;
  const bool s8 = IsSchemeEight(r.scheme);

  // Interaction request.
  if (!c->interactQueued) whirlwindInteractionQueued = false;
  // Besides the normal gate, an interaction put off by a whirlwind is let through once the
  // whirlwind no longer owns the action state, provided it is still queued and the game is not
  // paused.
  r.interact = c->CanPerformInteract() || (whirlwindInteractionQueued && c->interactQueued &&
                                          !WhirlwindOwnsActionState() && !GameManager::IsGamePaused());
  if (s8 && r.interact) {
    if (c->interactQueued && DeferWhirlwindInteractionIfNeeded()) {
      r.interact = false;
    } else {
      r.target = GetInteractionTarget();
      // A queued interaction accepts whatever target was found. One that is merely pressed must
      // also match the highlighted component, otherwise the press is discarded and its button
      // state reset, so that it does not come back next frame.
      if (!r.target || (!c->interactQueued && static_cast<engine::Component*>(r.target) != schemeEightInteractionHighlightTarget.Get())) {
        c->interactQueued = false;
        c->SetInteractUIButtonPressed(false);
        r.interact = false;
      }
    }
  }
  r.uiCancelHeld = c->GetKey(PlayerControls::ACTION_UI_CANCEL);
  r.uiSubmitHeld = c->GetKey(PlayerControls::ACTION_UI_SUBMIT);

  for (const engine::Ref<Joystick>* j : {&c->joystick, &c->turnZoneJoystick, &c->strafeZoneJoystick})
    if (Usable(*j)) (*j)->DetectPressedStates();
  if (GamepadLastActive())
    for (const engine::Ref<Joystick>* j : {&c->turnRealJoystick, &c->moveRealJoystick})
      if (*j) (*j)->DetectPressedStates();

  // Each gate is asked once and its answer stored twice, so the later filters can change one copy
  // without asking the gate again.
  r.forward = r.forwardRead = c->CanPerformMoveForward();
  r.backward = r.backwardRead = c->CanPerformMoveBackward();
  r.strafeLeft = r.strafeLeftRead = c->CanPerformStrafeLeft();
  r.strafeRight = r.strafeRightRead = c->CanPerformStrafeRight();
  if (tutorialFloor && GuiManager::IsInstanceSet() && GuiManager::Instance().TutorialMovementHintPending() &&
      (r.forward || r.backward || r.strafeLeft || r.strafeRight ||
       (s8 && c->GetFreeMovementAxes().Magnitude() > 0.0f)))
    GuiManager::Instance().TutorialMovementUsed();

  r.attack = c->CanPerformAttack(r.pointerBlocked);
  r.ranged = c->CanPerformRangedAttack(r.pointerBlocked);
  r.defend = c->CanPerformDefend(r.pointerBlocked);
  r.slot[1] = c->CanPerformSlot1Skill();
  r.slot[2] = c->CanPerformSlot2Skill();
  r.slot[3] = c->CanPerformSlot3Skill();
  r.slot[4] = c->CanPerformSlot4Skill();
  r.slot[5] = c->CanPerformSlot5Skill();
  r.healing = c->CanPerformHealing();
  r.turnLeft = c->CanPerformTurnLeft();
  r.turnRight = c->CanPerformTurnRight();
  // Taken before SuppressFrameAttacks can zero the defence time. These flags keep the frame's
  // first answer, whereas a later call to WasDefenseLastPressed sees the current times.
  r.meleeLast = WasMeleeAttackLastPressed();
  r.rangedLast = WasRangedAttackLastPressed();
  r.defenseLast = WasDefenseLastPressed();

  // The character may still be null here, hence the checks around its flags. UnpausedFrame repeats
  // a similar sum without them because it has already returned for a null character.
  auto requested = [&](bool interaction) {
    return r.attack || r.ranged || r.defend || r.AnySkill() || interaction || c->interactQueued ||
           freeMovement().HealingRequiresFreeMovementStop(r.healing) || c->AnyAttackSkillQueued() ||
           (ch && ch->teleportRequested) || (ch && ch->chargeRequested);
  };
  r.actionRequested = requested(r.interact);

  if (diagnostics) {
    // The first match wins, so the gate names the earliest obstacle in this order: a paused frame
    // with an attack held reports the pause, not the action.
    if (GameManager::IsGamePaused()) movementDiagnosticGate = "paused";
    else if (r.actionRequested) movementDiagnosticGate = "action requested";
    else if (ch && (ch->blockStarted || ch->blocking)) movementDiagnosticGate = "blocking";
    else if (ch && ch->idleNeeded) movementDiagnosticGate = "idle required";
    else if (ch && (ch->rooted || ch->stunned || ch->frozen)) movementDiagnosticGate = "crowd control";
    else if (ch && !ch->idle && !freeMovementOwnsNonIdleState)
      movementDiagnosticGate = "non-idle without movement ownership";
  }

  if (GameManager::IsGamePaused()) PausedFrame(r);
  else UnpausedFrame(r);
}

void PlayerController::PausedFrame(const FrameRequests& r) {
  whirlwindInteractionQueued = false;
  // The requests in r were read before this clear, so the release calls below still go out for the
  // inputs that were held when the frame began.
  controls->ClearAllPressedButtons();
  if (r.turnLeft) EndTurnLeft();
  if (r.turnRight) EndTurnRight();
  if (r.attack) EndAttack();
  if (r.ranged) EndRangedAttack();
  if (r.slot[1]) Slot1SkillAttackUIButtonUp();
  if (r.slot[2]) Slot2SkillUIButtonUp();
  if (r.slot[3]) Slot3SkillAttackUIButtonUp();
  if (r.slot[4]) Slot4SkillAttackUIButtonUp();
  if (r.slot[5]) Slot5SkillAttackUIButtonUp();
  if (r.defend) EndDefend();
  // Combat is set again only for a character already in it, so a pause does not start combat.
  if (CustomCharacter* ch = character.Get(); ch && ch->inCombat) ch->SetInCombat(true);
  freeMovement().StopFreeMovementAnimationIfActionOwnsPlayer(false);
}

namespace {

// The frame's steps; they take the frame's requests, whose type is the controller's own.
// Scheme eight: the held direction, the target preview and the facing.
void UpdateSchemeEightFrameTargets(PlayerController& pc, bool s8) {
  PlayerCharacter* hero = pc.player.Get();
  CustomCharacter* ch = pc.character.Get();
  engine::Vec3 direction{};
  // Asked under every scheme, but the direction is used only when scheme eight has both a hero and
  // a character.
  const bool held = pc.freeMovement().TryGetSchemeEightHeldMovementDirection(direction);
  if (s8 && hero && ch) {
    // The target upkeep: along a held direction the melee preview while the hero is free to act,
    // else the camera-centred target.
    const bool freeToAct = !pc.charge().IsSchemeEightChargeInProgress() && !ch->attackStarted && !ch->rangedAttackStarted &&
                           !ch->blockStarted && !ch->movementStarted && !ch->turning &&
                           !pc.interaction().IsSchemeEightInteractionMovementBlocked();
    if (held && freeToAct)
      CustomUtils::UpdateSchemeEightMovementMeleePreview(hero, direction, false, false);
    else
      CustomUtils::UpdateCameraCenteredBowTarget(hero);
    pc.facing().UpdateSchemeEightTargetFacing();
    pc.freeMovement().UpdateFreeMovementOrientation();
  }
}

// An interaction press: a teleport under way holds it back, else the buttons act on the target.
// False when the interaction started a ladder's teleport, which ends the frame.
template <typename Requests>
bool HandleFrameInteraction(PlayerController& pc, Requests& r) {
  PlayerControls* c = pc.controls.Get();
  CustomCharacter* ch = pc.character.Get();
  const bool s8 = IsSchemeEight(r.scheme);
  if (r.interact) {
    // While a teleport is pending or running the press is not carried out, yet it still holds
    // attacks back, so it does not fall through to an attack.
    if (ch->teleportInProgress || ch->teleportRequested) {
      r.interactionDone = false;
      r.interactionBlocksAttack = true;
    } else if (ButtonController* buttons = pc.buttonController.Get(); buttons && buttons->InteractInternal(r.target)) {
      // The press that interacted may still be held. This latch, together with clearing the queue
      // and the on-screen buttons, keeps it from becoming an attack; UnpausedFrame opens the latch
      // after release.
      c->attackPressDisableUntilNoAttack = true;
      c->ClearAttackQueued();
      if (c->attackUIButtonPressed) c->SetAttackUIButtonPressed(false);
      if (c->rangedAttackUIButtonPressed) c->SetRangedAttackUIButtonPressed(false);
      if (pc.ladderTeleportTransitionActive) return false;
      r.interactionDone = true;
      r.interactionBlocksAttack = true;
    } else {
      r.interactionDone = false;
      // A failed interaction blocks attacks in the other schemes but not in scheme eight, where
      // the frame goes on to the attack requests.
      r.interactionBlocksAttack = !s8;
    }
  }
  return true;
}

// Attacks held back by the city, an interaction or the latch after one.
template <typename Requests>
void SuppressFrameAttacks(PlayerController& pc, Requests& r) {
  PlayerControls* c = pc.controls.Get();
  if (!r.attackAllowed || r.inCityNow || r.interactionBlocksAttack || c->attackPressDisableUntilNoAttack) {
    c->attackActionPressed = false;
    c->rangedAttackActionPressed = false;
    // Defence and healing survive when only the faced interactable or the city stops the attack
    // and attackAllowed is false. With attacks allowed, as in the city facing nothing special, or
    // with the latch closed, they are dropped too.
    if (r.attackAllowed || c->attackPressDisableUntilNoAttack) {
      c->defenseActionPressed = false;
      // Zeroing the times as well as the requests makes LastOf treat the presses as absent, so
      // they no longer outrank another input.
      c->healingPressRemember = c->healingLastTimePressed = 0.0f;
      c->defensePressRemember = c->defenseLastTimePressed = 0.0f;
      r.defend = r.healing = false;
    }
    // Skills are dropped here as well, except in front of an interactable that prevents attacks
    // without menu navigation. There a queued skill keeps its queue and the slot requests stay, so
    // the action chain can still try them.
    if (r.attackAllowed || UINavigationManager::IsMenuNavigationPossible()) {
      c->ClearAttackQueued();
      for (int n = 1; n <= 5; ++n) r.slot[n] = false;
      pc.anyAttackOrSkillQueued = false;
    } else if (!c->AnySkillQueued()) {
      c->ClearAttackQueued();
      pc.anyAttackOrSkillQueued = false;
    }
    r.attack = r.ranged = false;
  }
}

// Held attacks and blocks end when their pc.input is gone.
template <typename Requests>
void EndReleasedHolds(PlayerController& pc, Requests& r) {
  PlayerControls* c = pc.controls.Get();
  CustomCharacter* ch = pc.character.Get();
  // A started melee attack ends on a skill, on release, or when a later block overrides it. With
  // attack pressed at 4.0 and defence at 5.0, both held, defence is last and melee is not, so the
  // attack ends unless attackActionPressed still protects it. Clearing r.attack then keeps the
  // chain from starting it again this frame.
  if (ch->attackStarted && (r.AnySkill() || !r.attack || (r.attack && r.defend && pc.WasDefenseLastPressed())) &&
      !(r.attack && r.meleeLast) && !c->attackActionPressed) {
    pc.EndAttack();
    c->attackActionPressed = false;
    r.attack = false;
  }
  if (ch->rangedAttackStarted && (r.AnySkill() || !r.ranged || (r.defend && r.defenseLast)) &&
      !(r.ranged && r.rangedLast) && !c->rangedAttackActionPressed) {
    pc.EndRangedAttack();
    c->rangedAttackActionPressed = false;
    r.ranged = false;
  }
  // Runs after the two attack checks, so an attack they have just ended can no longer end the
  // block. A block that is held and was pressed last stays up even against a skill request.
  if ((ch->blockStarted || ch->blocking) &&
      (r.AnySkill() || !r.defend || (r.attack && r.meleeLast) || (r.ranged && r.rangedLast)) &&
      !(r.defend && r.defenseLast)) {
    pc.EndDefend();
    r.defend = false;
    c->defenseActionPressed = false;
  }
}

}  // namespace

void PlayerController::UnpausedFrame(FrameRequests& r) {
  PlayerControls* c = controls.Get();
  PlayerCharacter* hero = player.Get();
  CustomCharacter* ch = character.Get();
  const bool s8 = IsSchemeEight(r.scheme);

  UpdateSchemeEightFrameTargets(*this, s8);
  // Called first with Update's raw answer and again below with the recomputed one, since the
  // interaction and the suppression in between can change whether an action is requested.
  freeMovement().PrepareFreeMovementStateForAction(r.actionRequested);
  lastForwardEndTapTimer += engine::Time::deltaTime();

  bool actionDone = false;
  // The helpers below use the character without a null check and depend on this return. The cursor
  // is still refreshed, so a dead or stunned hero does not leave an old form on screen.
  if (!ch || !ch->spawned || !ch->isAlive || ch->stunned || ch->frozen) {
    UpdateCursor(r, actionDone);
    return;
  }
  HandleHotKeys();

  if (!HandleFrameInteraction(*this, r)) return;

  // An attack press in front of an interactable that prevents attacks acts on the interactable.
  r.attackAllowed = s8 || !hero || !hero->IsFacingCellInteractablePreventAttack();
  if (!r.attackAllowed) {
    bool skillHeld = false;
    if (UINavigationManager::IsMenuNavigationPossible())
      for (const char* action : {PlayerControls::ACTION_USE_SKILL_1, PlayerControls::ACTION_USE_SKILL_2,
                                 PlayerControls::ACTION_USE_SKILL_3, PlayerControls::ACTION_USE_SKILL_4,
                                 PlayerControls::ACTION_USE_SKILL_5})
        skillHeld = skillHeld || c->GetKey(action);
    // The interaction step of this frame has already run, so the queued press acts on a later
    // frame at the earliest. Skill keys count only under menu navigation.
    if (r.attack || r.ranged || skillHeld) c->interactQueued = true;
  }
  // The attackAllowed test keeps the request queued just above from being dropped in the same
  // frame, and the whirlwind flag protects one that was put off.
  if (!ch->movementStarted && ch->idle && r.attackAllowed && !whirlwindInteractionQueued) c->interactQueued = false;
  if (!s8 && !r.interactionBlocksAttack && c->interactQueued && !ch->teleportInProgress && !ch->teleportRequested)
    r.interactionBlocksAttack = true;
  anyAttackOrSkillQueued = c->AnyAttackSkillQueued();

  // The latch after an interaction opens once the attack input is let go.
  const bool preventCursor = UINavigationManager::IsInstanceSet() && UINavigationManager::Instance().preventCursorVisible;
  // Has to come before SuppressFrameAttacks, which sets the attack requests to false and would
  // hide an input that is still held. On the frame where the latch opens, it no longer suppresses
  // anything.
  if (input && !r.interactionBlocksAttack && !r.attack && !c->interactQueued && !r.ranged && !anyAttackOrSkillQueued &&
      !r.uiCancelHeld && !r.uiSubmitHeld && c->attackPressDisableUntilNoAttack &&
      !c->GetKey(PlayerControls::ACTION_ATTACK_INTERACT) && !preventCursor)
    c->attackPressDisableUntilNoAttack = false;

  SuppressFrameAttacks(*this, r);
  r.actionRequested = r.attack || r.ranged || r.defend || r.AnySkill() || r.interactionBlocksAttack ||
                      c->interactQueued || freeMovement().HealingRequiresFreeMovementStop(r.healing) ||
                      c->AnyAttackSkillQueued() || ch->teleportRequested || ch->chargeRequested;
  freeMovement().PrepareFreeMovementStateForAction(r.actionRequested);

  EndReleasedHolds(*this, r);

  r.combatRequested = r.attack || r.ranged || r.defend;
  // The flag changes meaning here, from what the controls had queued to what survived suppression
  // and release. FilterGridMoves reads it to hold moves back, so a held attack or block also stops
  // a grid step.
  anyAttackOrSkillQueued = r.combatRequested || r.AnySkill();
  if (skipTurningLeft) r.turnLeft = false;
  if (skipTurningRight) r.turnRight = false;
  // Taken before FilterGridMoves, which may cancel a turn in favour of a step ahead. The cancelled
  // turn therefore still counts and keeps a whirlwind grid step from starting.
  r.turnRequested = r.turnLeft || r.turnRight;
  FilterGridMoves(r);

  // Teleport.
  if (ch->teleportRequested && !ch->idleNeeded && ch->idle) {
    // The request stays set, so the teleport is tried again on the next frame once the step or
    // turn is over. Nothing else starts meanwhile.
    if (ch->movementStarted || ch->turning) return;
    if (engine::Transform* destination = ch->teleportDestination.Get()) {
      Teleport(destination, "TELEPORT_WARP", [this](bool arrived) {
        if (arrived) SpawnTeleportEffect();
      });
    } else {
      // With no destination the request is dropped; otherwise this branch would be entered, and
      // end the frame, again and again.
      ch->teleportRequested = false;
      ch->resetCombatAfterTeleport = false;
    }
    freeMovement().StopFreeMovementAnimationIfActionOwnsPlayer(true);
    return;
  }

  // Healing stands outside the action chain, so it can happen in the same frame as a turn, move or
  // attack.
  if (r.healing) UseSlot6Skill();
  if (r.turnLeft && r.turnRight) {
    // The later press wins and a tie goes left: right at 7.2 against left at 7.0 turns right,
    // equal times turn left.
    if (c->turnRightLastTimePressed > c->turnLeftLastTimePressed) TurnRight();
    else TurnLeft();
  } else if (r.turnLeft) {
    TurnLeft();
  } else if (r.turnRight) {
    TurnRight();
  }

  // The chain must stand first in this expression, because a requested charge runs in it even
  // after an interaction. Swapping the operands would skip that charge.
  actionDone = RunActionChain(r) || r.interactionDone;
  // A free-movement step is no completed action: the walk goes on into the next frame.
  bool moved = false;
  if (!r.actionRequested && !actionDone && ControlSchemeInputResolver::IsFreeMovementScheme(r.scheme) &&
      (ch->idle || freeMovementOwnsNonIdleState || IsSchemeEightWhirlwindGlide()))
    moved = freeMovement().ApplyFreeMovement();
  const bool otherActionRequested = c->IsAnyTurnQueued() || r.combatRequested || anyAttackOrSkillQueued ||
                                    c->AnyAttackSkillQueued() || r.interactionBlocksAttack || c->interactQueued;
  // The last resort of the frame: it needs no action done, no free movement and nothing else
  // requested. It takes the unfiltered move requests, since the filters may have cleared the ones
  // in r.
  if (!actionDone && !moved && IsGridWhirlwindStepAllowed() &&
      ShouldStartWhirlwindGridStep(ch->movementStarted, ch->turning, r.turnRequested, otherActionRequested))
    actionDone = TryStartWhirlwindGridStep(r.forwardRead, r.backwardRead, r.strafeLeftRead, r.strafeRightRead);
  UpdateCursor(r, actionDone);
}

void PlayerController::HandleHotKeys() {
  const PlayerControls* c = controls.Get();
  GuiManager* gui = guiManager ? guiManager.Get() : (GuiManager::IsInstanceSet() ? &GuiManager::Instance() : nullptr);
  UISwitchMenu* tabs = gui ? gui->characterTabs.Get() : nullptr;
  if (!c || !tabs) return;
  // One key is served per frame, in this order, so the map wins when several go down together.
  if (c->GetKeyDown(PlayerControls::ACTION_OPEN_MAP)) {
    tabs->ShowMapTab();
  } else if (c->GetKeyDown(PlayerControls::ACTION_OPEN_INVENTORY)) {
    if (UILootIconScript* icon = tabs->lootIconScript.Get()) icon->InventoryButtonClicked();
  } else if (c->GetKeyDown(PlayerControls::ACTION_OPEN_CHARACTER_SHEET)) {
    const PlayerCharacter* hero = player.Get();
    // The loot tab opens only when the keyboard was the last device and there is loot to show; in
    // other cases the same key leads to the skill or character tab.
    const bool looted = hero && hero->equipment && !hero->equipment->lootedItems.empty();
    if (GameData::State().lastActiveControllerType == platform::ControllerType::Keyboard && looted)
      tabs->ShowLootTab();
    else
      tabs->ShowSkillOrCharacterTab();
  } else if (c->GetKeyDown(PlayerControls::ACTION_QUEST_JOURNAL)) {
    tabs->ShowQuestTab();
  } else if (c->GetKeyDown(PlayerControls::ACTION_OPEN_MENU)) {
    tabs->ShowIngameMenu();
  }
}

void PlayerController::FilterGridMoves(FrameRequests& r) {
  PlayerControls* c = controls.Get();
  CustomCharacter* ch = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (r.forward) {
    // Asked once, up front, because several branches below need the answer.
    const bool canForward = CanMoveForward();
    bool openLeftAhead = false, openRightAhead = false;
    const Orientation facing = ch->orientation;
    CellPtr here = ch->GetCellPosition();
    if (r.turnRequested && grid && here) {
      if (Cell* ahead = grid->GetNeighbourCell(here, facing)) {
        // Looks one cell ahead for an opening on the side of the requested turn. The right side is
        // tested only when the left gave nothing, so at most one of the two flags is true.
        openLeftAhead = r.turnLeft && grid->CanMoveWithoutOccupyChecks(ahead, OrientationMethods::GetPrevious(facing));
        if (!openLeftAhead && r.turnRight)
          openRightAhead = grid->CanMoveWithoutOccupyChecks(ahead, OrientationMethods::GetNext(facing));
      }
    }
    auto openHere = [&](Orientation side) { return grid && here && grid->CanMoveWithoutOccupyChecks(here, side); };
    if (UINavigationManager::IsMenuNavigationPossible()) {
      // A gamepad's forward stands as it is.
    } else {
      // Holding forward and left beside a wall, with an opening on the left of the next cell,
      // steps forward first and holds the turn back, as turning here would face the wall. An
      // opening on the left of this cell lets the turn win instead. The skip flag carries over and
      // suppresses the turn in later frames while it is set.
      if (r.turnLeft && canForward && openLeftAhead && !r.inCityNow && !openHere(OrientationMethods::GetPrevious(facing))) {
        skipTurningLeft = true;
        r.forward = true;
        r.turnLeft = false;
      } else if (r.turnRight && canForward && openRightAhead && !r.inCityNow &&
                 !openHere(OrientationMethods::GetNext(facing))) {
        skipTurningRight = true;
        r.forward = true;
        r.turnRight = false;
      } else if (r.turnRequested || r.interactionDone || ch->chargeRequested || anyAttackOrSkillQueued) {
        r.forward = false;
      } else if (WasMoveForwardLastPressed()) {
        r.forward = canForward;
      } else {
        // Forward was not the last press, so it goes ahead only when no other move is requested.
        r.forward = !r.backward && !r.strafeLeft && !r.strafeRight && canForward;
      }
      c->moveForwardActionPressed = r.forward;
    }
  }
  // Read after the forward branch, so a turn cancelled there no longer blocks the other moves.
  const bool turns = r.turnLeft || r.turnRight;
  auto blocked = [&](bool lastPressed, bool competing) {
    return turns || r.interactionDone || ch->chargeRequested || anyAttackOrSkillQueued || (!lastPressed && competing);
  };
  if (r.backward) {
    // Each move competes with the already filtered state of those before it. With backward pressed
    // last and strafe left also held, a blocked cell behind clears backward, and the strafe then
    // has no rival and can run. The cell test comes last, so it is skipped for a move that is
    // already blocked.
    r.backward = !blocked(WasMoveBackwardLastPressed(), r.forward || r.strafeLeft || r.strafeRight) && CanMoveBackward();
    c->moveBackwardActionPressed = r.backward;
  }
  if (r.strafeLeft) {
    r.strafeLeft = !blocked(WasStrafeLeftLastPressed(), r.forward || r.backward || r.strafeRight) && CanStrafeLeft();
    c->strafeLeftActionPressed = r.strafeLeft;
  }
  if (r.strafeRight) {
    r.strafeRight = !blocked(WasStrafeRightLastPressed(), r.forward || r.backward || r.strafeLeft) && CanStrafeRight();
    c->strafeRightActionPressed = r.strafeRight;
  }
}

bool PlayerController::RunActionChain(FrameRequests& r) {
  CustomCharacter* ch = character.Get();
  // Skills may be tried without the idle state, everything else needs it, and idleNeeded stops
  // both.
  if (ch->idleNeeded || !(ch->idle || r.AnySkill())) return false;
  // A requested charge takes the whole chain: its result is returned and no other link is tried.
  // It stands ahead of the interactionDone test on purpose of order, so a finished interaction
  // does not cancel it.
  if (ch->idle && ch->chargeRequested) return ChargeForward(turnOffWalkAtEnd);
  if (r.interactionDone) return false;
  int link = 0;
  auto run = [&](bool request, auto&& op) {
    // Counted even when the link is not requested, so the number always names the same action:
    // skills are 1 to 5, forward is 9, the plain attack 13.
    ++link;
    // Relies on Update setting lastChainLink to 0 each frame; a value left over would keep all
    // links from running. An action that returns false leaves it at 0 and the next link gets its
    // turn.
    if (!request || lastChainLink != 0) return;
    if (op()) lastChainLink = link;
  };
  run(r.slot[1], [&] { return UseSlot1Skill(); });
  run(r.slot[2], [&] { return UseSlot2Skill(); });
  run(r.slot[3], [&] { return UseSlot3Skill(); });
  run(r.slot[4], [&] { return UseSlot4Skill(); });
  run(r.slot[5], [&] { return UseSlot5Skill(); });
  if (lastChainLink != 0) return true;
  if (!ch->idle) return false;
  // Combat is tried in two passes: first what was pressed last, ahead of the moves, then whatever
  // is requested, behind them. With attack held and forward pressed later, the step is tried first
  // and the attack follows only if the step fails.
  run(r.attack && r.meleeLast, [&] { return Attack(); });
  run(r.ranged && r.rangedLast, [&] { return RangedAttack(); });
  run(r.defend && r.defenseLast, [&] { return Defend(); });
  run(r.forward, [&] { return MoveForward(); });
  run(r.backward, [&] { return MoveBackward(); });
  run(r.strafeLeft, [&] { return StrafeLeft(); });
  run(r.strafeRight, [&] { return StrafeRight(); });
  run(r.attack, [&] { return Attack(); });
  run(r.ranged, [&] { return RangedAttack(); });
  run(r.defend, [&] { return Defend(); });
  return lastChainLink != 0;
}

void PlayerController::UpdateCursor(const FrameRequests& r, bool actionDone) {
  freeMovement().StopFreeMovementAnimationIfActionOwnsPlayer(actionDone);
  if (!guiManager && GuiManager::IsInstanceSet()) guiManager = &GuiManager::Instance();
  GuiManager* gui = guiManager.Get();
  const CustomCharacter* ch = character.Get();
  const bool alive = ch && ch->isAlive;
  const bool completing = GameManager::IsInstanceSet() && GameManager::Instance().completeLevelCalled;
  CursorForm form = CursorForm::Click;
  // In the city and while paused the form stays Click, whatever the mouse bindings say.
  if (!r.inCityNow && !GameManager::IsGamePaused()) {
    // Defence is tested first and wins over attack; the hover kind is asked only in scheme eight
    // when neither applies.
    if (ch && !ch->transformed && alive && controls->IsMouseDefensePressed(r.pointerBlocked)) form = CursorForm::Defend;
    else if (!r.pointerBlocked && GameManager::IsInstanceSet() && !completing && alive &&
             controls->IsMouseAttackBoundToLeftMouse(false))
      form = CursorForm::Attack;
    else if (IsSchemeEight(r.scheme) && GameManager::IsInstanceSet() && !completing)
      switch (GetSchemeEightPointerHoverKind(r.pointerOverUI)) {
        case SchemeEightHoverKind::Attack: form = CursorForm::Attack; break;
        case SchemeEightHoverKind::Interact: form = CursorForm::Interact; break;
        case SchemeEightHoverKind::None: break;
      }
  }
  // Stored before the GUI check, so the form is up to date even when there is no GUI to show it.
  cursorForm = form;
  if (!gui) return;
  switch (form) {
    case CursorForm::Defend: gui->SwitchCursorToDefend(); break;
    case CursorForm::Attack: gui->SwitchCursorToAttack(); break;
    case CursorForm::Interact: gui->SwitchCursorToInteract(); break;
    case CursorForm::Click: gui->SwitchCursorToClick(); break;
  }
}

}  // namespace game

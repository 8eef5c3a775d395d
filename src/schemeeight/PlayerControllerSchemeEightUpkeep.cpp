// The hero controller's scheme-eight upkeep that the frame, the actions, the HUD and the touch
// joysticks call: the facing lifecycles, the post-attack walk limit, the collider modes of the
// hero and the enemies, the camera turning by mouse and stick and the frame's touch upkeep. Under
// every other scheme they do nothing. Also the free-movement orientation, walk animation and mouse
// look the frame reads.
#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "combat/LightningHandsAction.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "foundation/CustomUtils.h"
#include "platform/input/InputMapping.h"
#include "player/ControlSchemeInputResolver.h"
#include "player/Joystick.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightState.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameManager.h"
#include "world/AbstractInteractable.h"

namespace game {

namespace {

bool SchemeEight(const PlayerController& controller) {
  const PlayerControls* c = controller.controls.Get();
  return c && c->IsSchemeEight();
}

}  // namespace

// Ends each melee facing when its cause is over. The direct skill facing goes first, then the
// basic attack facing, then a captured fallback direction, which may not outlive free movement.
void PlayerController::UpdateSchemeEightMeleeFacingLifecycle() {
  const bool s8 = SchemeEight(*this);
  const CustomCharacter* ch = character.Get();
  // A missing character counts as gone, so the facings are cleared rather than kept for nobody.
  auto gone = [](const CustomCharacter* c) {
    return !c || !c->isAlive || c->deathStarted || c->interrupted || c->teleportRequested || c->teleportInProgress;
  };
  if (schemeEightDirectMeleeSkillFacing) {
    if (!s8 || gone(ch)) EndSchemeEightDirectMeleeSkillFacing();
    if (!s8 && (schemeEightBasicMeleeFacing || schemeEightMeleeFallbackCaptured)) ClearSchemeEightMeleeFacing();
  }
  const bool free = CustomUtils::IsFreeMovement(player.Get());
  if (schemeEightBasicMeleeFacing) {
    const PlayerControls* c = controls.Get();
    // The latched input bridges the gap between two swings of a held attack, where attackStarted
    // may be false for a moment.
    const bool held = ch && (ch->attackStarted || (c && c->IsSchemeEightMeleeAttackInputLatched()));
    if (!free || gone(ch) || !held) ClearSchemeEightMeleeFacing();
  }
  if (!free && schemeEightMeleeFallbackCaptured) ClearSchemeEightMeleeFacing();
}

void PlayerController::UpdateSchemeEightHeldActionFacingLifecycle() {
  const CustomCharacter* ch = character.Get();
  if (!SchemeEight(*this) || !ch || !ch->isAlive || ch->deathStarted || ch->interrupted || ch->teleportRequested ||
      ch->teleportInProgress) {
    ClearSchemeEightSteering();
    ClearSchemeEightLightningHandsFacing();
    return;
  }
  // Steering belongs to a block, so it ends as soon as no block is running.
  if (!ch->blockStarted) ClearSchemeEightSteering();
  if (schemeEightLightningHandsFacing) {
    // The cast gives null for a missing action and for one of another type, and both end the
    // facing.
    const auto* action = dynamic_cast<const LightningHandsAction*>(schemeEightLightningHandsAction.Get());
    if (!action || !action->IsSchemeEightFacingActive()) ClearSchemeEightLightningHandsFacing();
  }
}

// A latched input alone does not freeze the basic attack's target: the swing must have started. A
// direct skill freezes it for as long as its facing lasts.
bool PlayerController::IsSchemeEightMeleeTargetSelectionFrozen() const {
  const CustomCharacter* ch = character.Get();
  return SchemeEight(*this) && schemeEightMeleeFallbackCaptured &&
         ((schemeEightBasicMeleeFacing && ch && ch->attackStarted) || schemeEightDirectMeleeSkillFacing);
}

bool PlayerController::IsDirectMeleeSkillRequested(const engine::Component* button, Skill skill, bool requested,
                                                   InputEntryType entry) const {
  if (!button) return false;
  if (skill != Skill::WARDEN__CRUSHING_BLOW && skill != Skill::WARDEN__SHIELD_BASH && skill != Skill::WARDEN__ASSAULT)
    return false;
  const PlayerControls* c = controls.Get();
  // True for a request made now and for one still waiting in the queue under the same entry.
  return requested || (c && c->IsAttackQueued(entry));
}

// Watches for the frame in which a ranged attack ends. If it was active in frame 50 and is not in
// 51, the limit is set in 51; in 52 both states are false and the time is left alone.
void PlayerController::UpdateSchemeEightPostAttackWalkLimit() {
  const CustomCharacter* ch = character.Get();
  const AbstractInteractable* blocking = schemeEightMovementBlockingInteraction.Get();
  // An interaction that starts in this frame, or a blocking one in progress, lifts the limit at
  // once.
  if (SchemeEight(*this) && ch && ch->isAlive && schemeEightInteractionStartFrame != engine::Time::frameCount() &&
      !(blocking && blocking->isActiveAndEnabled() && blocking->interactionInProgress)) {
    // A ranged attack just ended: walk, without running, for a second.
    if (!ch->rangedAttackStarted && schemeEightAttackWasActive)
      schemeEightPostAttackWalkUntil = engine::Time::time() + SchemeEightPostAttackWalkDuration;
    schemeEightAttackWasActive = ch->rangedAttackStarted;
    return;
  }
  // The flag is cleared with the time, so an attack cut off by an interaction is not taken for one
  // that has just ended when tracking resumes.
  schemeEightAttackWasActive = false;
  schemeEightPostAttackWalkUntil = 0.0f;
}

// Applies the mode to the hero and then to each listed enemy that has a controller, and remembers
// whether another pass is needed.
void PlayerController::UpdateSchemeEightCharacterColliderModes() {
  const PlayerCharacter* hero = player.Get();
  const CustomCharacter* ch = character.Get();
  if (!hero || !ch || !controls) return;
  SchemeEightState& s = schemeEightState();
  const bool on = SchemeEight(*this) && ch->isAlive;
  bool failed = !TrySetSchemeEightCharacterColliderMode(on);
  if (CharacterManager::IsInstanceSet()) {
    // With the mode off and nothing left to restore, the walk over the enemies is skipped.
    if (!on && !s.schemeEightCharacterColliderModeWasActive) return;
    for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
      EnemyCharacter* enemy = ref.Get();
      CustomController* ctl = enemy ? enemy->controller.Get() : nullptr;
      if (!ctl) continue;
      if (enemy->isAlive) {
        // A failure is noted but the loop goes on, so one enemy does not keep the others from
        // changing mode.
        if (!ctl->TrySetSchemeEightCharacterColliderMode(on && ShouldUseSchemeEightEnemyCapsule(enemy))) failed = true;
      } else {
        ctl->DisableCharacterColliders();
      }
    }
  }
  // Stays true after a failure even when the mode is off, so the next call gets past the early
  // return above and tries to restore the colliders again.
  s.schemeEightCharacterColliderModeWasActive = failed || on;
}

void PlayerController::UpdateSchemeEightCameraRotation() {
  PlayerCharacter* hero = player.Get();
  engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  PlayerControls* c = controls.Get();
  if (!SchemeEight(*this) || !rig || !c) return;
  auto turnRig = [&](float degrees) {
    // The player's own turning takes over from a running quick turn, so that is cancelled before
    // the rig moves.
    CancelSchemeEightQuickTurn(true);
    // Multiplying from the left turns about the world's up axis, so the rig's tilt is kept.
    rig->transform().SetRotation(engine::Quat::AngleAxis(degrees, engine::Vec3::up()) * rig->transform().rotation());
    if (!CustomConstants::SCHEME_EIGHT_ROTATION_SKIPS_TILE_REFRESH) hero->tileRefreshRequired = true;
  };
  // Mouse motion is already an amount for this frame, so it is not scaled by frame time as the
  // stick is below.
  if (const float degrees = GetSchemeEightMouseLookDegrees(); degrees != 0.0f) turnRig(degrees);
  float zone = 0.0f;
  // The turn zone is ignored while one of its touches could still prove to be a tap, or small
  // finger movements would turn the camera and cancel turns.
  if (const Joystick* turnZone = c->turnZoneJoystick.Get();
      turnZone && turnZone->isActiveAndEnabled() && !HasPendingTurnZoneTap())
    zone = turnZone->Horizontal();
  float axis = c->GetAxis("Turn Horizontal");
  // A quick turn started by key keeps the stick from fighting it; the turn driver clears the
  // latch when it ends, until then it clears once the stick is back.
  SchemeEightState& s = schemeEightState();
  if (s.schemeEightQuickTurnStickLatch) {
    if (std::fabs(axis) > 0.1f) axis = 0.0f;
    else s.schemeEightQuickTurnStickLatch = false;
  }
  // Zone and stick add up but cannot exceed full speed: 0.8 and 0.5 give 1. A sum of 0.5 over a
  // frame of 0.02 seconds turns the rig by 2.4 degrees.
  const float turn = std::clamp(zone + axis, -1.0f, 1.0f);
  if (std::fabs(turn) <= 0.1f) return;
  // The camera sensitivity setting comes with the camera settings window; until then it is 1.
  turnRig(turn * 240.0f * engine::Time::deltaTime());
}

// The release of a tap's touch, the "Quick Turn" key, the camera turns and the hold promotion.
void PlayerController::UpdateTargetTouches() {
  PlayerControls* c = controls.Get();
  if (!c) return;
  const CustomCharacter* hero = character.Get();
  // Automated input counts as focus, so a test run in a background window keeps its touches.
  const bool focused = engine::Application::isFocused() || AutoTestVirtualActions::IsEnabled();
  if (GameManager::IsGamePaused() || !c->IsSchemeEight() || !focused || !hero || !hero->isAlive) {
    CancelAllTargetTouches();
    return;
  }
  // The order matters. The release comes first, so a finished tap frees the attack for a hold
  // promoted below; the key precedes the camera turns, so they see a turn it starts in the same
  // frame.
  ReleaseSchemeEightTapTouchIfDue();
  UpdateSchemeEightQuickTurnKey();
  cameraTurns().UpdateSchemeEightCameraTurns();
  PromoteSchemeEightHeldTouch();
}

// ---- Orientation, animation, mouse look ----

Orientation PlayerController::GetClosestFreeMovementOrientation(float rotationDegrees) {
  // The remainder keeps the sign of its input, hence the shift: -90 becomes 270.
  float yaw = std::fmod(rotationDegrees, 360.0f);
  if (yaw < 0.0f) yaw += 360.0f;
  // Rounds to the nearest eighth of a circle, and the remainder by 8 joins the ends: 270 gives 6,
  // NORTH, while 350 rounds to 8 and wraps to 0, EAST.
  const int k = static_cast<int>(std::floor(std::min(yaw, 360.0f) / 45.0f + 0.5f)) % 8;
  static constexpr Orientation kByOctant[8] = {Orientation::EAST,      Orientation::SOUTHEAST, Orientation::SOUTH,
                                               Orientation::SOUTHWEST, Orientation::WEST,      Orientation::NORTHWEST,
                                               Orientation::NORTH,     Orientation::NORTHEAST};
  return kByOctant[k];
}

void PlayerController::StartFreeMovementAnimation(float movementPercent) {
  PlayerCharacter* hero = player.Get();
  // The flag is set at the end, so repeated calls record one start but still update the movement
  // percentage.
  if (!freeMovementAnimationActive && hero)
    PlayerIdleDiagnosticHistory::Record(hero, "Free movement animation started");
  CustomCharacter* ch = character.Get();
  CharacterModel* model = ch ? ch->model.Get() : nullptr;
  if (model && hero) model->AnimationStart(CharacterModel::WALK_FORWARD_NAME, model->A__WALK_FORWARD);
  freeMovementAnimationActive = true;
  if (model && model->animator) model->animator->SetFloat("movementPercent", movementPercent);
}

// Reading changes the tracking state, so call it once a frame: a second call in the same frame
// would return the same motion again.
float PlayerController::GetSchemeEightMouseLookDegrees() {
  SchemeEightState& s = schemeEightState();
  const PlayerControls* c = controls.Get();
  const bool active = c && ControlSchemeInputResolver::IsSchemeEightMouseLookActive();
  const int frame = engine::Time::frameCount();
  // The first frame of mouse look, or one after a gap such as frame 100 to 102, is discarded,
  // because motion gathered in between would make the camera jump.
  const bool first = active && (!s.schemeEightMouseLookWasActive || frame - s.schemeEightMouseLookFrame > 1);
  s.schemeEightMouseLookWasActive = active;
  s.schemeEightMouseLookFrame = frame;
  if (first || !active || !input) return 0.0f;
  const auto& mouse = input->mouse();
  float value = mouse.GetAxisRaw(0);
  // Some pointers report no axis motion; their movement on the screen stands in.
  if (value == 0.0f) value = mouse.screenPositionDelta().x;
  // Compared before the clamp, so the dead zone applies to the raw motion; the clamp then limits a
  // single large spike.
  if (std::fabs(value) < CustomConstants::SCHEME_EIGHT_MOUSE_LOOK_DEADZONE_PIXELS) return 0.0f;
  value = std::clamp(value, -CustomConstants::SCHEME_EIGHT_MOUSE_LOOK_MAX_PIXELS_PER_FRAME,
                     CustomConstants::SCHEME_EIGHT_MOUSE_LOOK_MAX_PIXELS_PER_FRAME);
  // The camera sensitivity setting comes with the camera settings window; until then it is 1.
  return value * CustomConstants::SCHEME_EIGHT_MOUSE_LOOK_DEGREES_PER_PIXEL;
}

bool PlayerController::HasPendingTurnZoneTap() const {
  // With the slop off, the turn zone never waits for a tap to resolve and turns the camera at
  // once.
  if (!CustomConstants::SCHEME_EIGHT_TAP_SLOP) return false;
  return std::any_of(targetTouches.begin(), targetTouches.end(),
                     [](const auto& entry) { return entry.second.fromTurnZone; });
}

}  // namespace game

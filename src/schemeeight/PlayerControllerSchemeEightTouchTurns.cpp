// Scheme eight's touch targeting and the camera turns the player starts: the touch records and
// their taps and holds, the quick turn, the ground-tap turn, the recentre, the turn toward a
// tapped target, the "Quick Turn" key, the pending tap target, the stick re-anchor and the
// forward that stick movement is relative to.
#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "platform/input/InputMapping.h"
#include "player/ControlSchemeInputResolver.h"
#include "player/Joystick.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "schemeeight/SchemeEightState.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

using C = CustomConstants;
using QT = SchemeEightQuickTurn;
using engine::Vec2;
using engine::Vec3;

float Now() { return engine::Time::time(); }

// Null without a hero or without a rig on the hero, so one test of the result covers both.
engine::SceneObject* RigOf(const PlayerCharacter* hero) { return hero ? hero->cameraBack.Get() : nullptr; }

// Drops the height, so directions and distances are taken on the ground plane.
Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

// Fingers have ids from zero up and pass whatever button they report; a negative id passes only
// with the left button.
bool IsLeftOrTouch(const engine::ui::PointerEventData& event) {
  return event.pointerId >= 0 || event.button == engine::ui::PointerButton::Left;
}

}  // namespace

// ---- Touch records ----

void PlayerController::BeginTargetTouch(engine::ui::PointerEventData* event, bool fromTurnZone) {
  PlayerControls* c = controls.Get();
  // A refused press leaves no record, so the later move and release of that pointer find nothing
  // and do nothing.
  if (!event || !IsLeftOrTouch(*event) || !c || !c->IsSchemeEight() || GameManager::IsGamePaused()) return;
  // Assigning by id replaces a record left under the same pointer, which restarts its start point
  // and hold clock.
  targetTouches[event->pointerId] = {.start = event->position,
                                     .time = Now(),
                                     .held = false,
                                     .fromTurnZone = fromTurnZone,
                                     .isTouch = event->pointerId >= 0};
}

// Erases the record at the first crossing of the slop, so a finger that wanders out and comes back
// is still a drag and resolves no tap.
void PlayerController::MoveTargetTouch(engine::ui::PointerEventData* event) {
  if (!event) return;
  const auto found = targetTouches.find(event->pointerId);
  if (found == targetTouches.end()) return;
  // The stand-in event system has no drag threshold of its own.
  const float slop = std::max(SchemeEightDefaultDragThresholdPixels, SchemeEightTapSlopPixels());
  // Measured from the press point, not from the last event, and compared as squares to save a
  // root. With a slop of 10, a move of (6, 8) gives 100 and stays a press; (7, 8) gives 113 and is
  // dropped.
  const Vec2 moved = event->position - found->second.start;
  // Past the slop the press has become a drag.
  if (moved.x * moved.x + moved.y * moved.y > slop * slop) CancelTargetTouch(event->pointerId);
}

void PlayerController::CancelTargetTouch(int pointerId) {
  targetTouches.erase(pointerId);
  // Only the touch that owns the attack may let go of the buttons; dropping another finger must
  // not interrupt it.
  if (pointerId != activeTargetTouch || activeTargetTouch == NoTargetTouch) return;
  if (PlayerControls* c = controls.Get()) {
    c->SetAttackUIButtonPressed(false);
    c->SetRangedAttackUIButtonPressed(false);
    c->schemeEightTouchAttackActive = false;
  }
  activeTargetTouch = NoTargetTouch;
  // A negative frame means that no release is scheduled, which is what
  // ReleaseSchemeEightTapTouchIfDue tests.
  releaseTargetTouchFrame = -1;
}

// Resolves a release in one of three ways: a short press becomes a tap, the touch that owns the
// attack gets its release scheduled, and any other record is just erased.
void PlayerController::EndTargetTouch(engine::ui::PointerEventData* event) {
  if (!event || !targetTouches.contains(event->pointerId)) return;
  const int id = event->pointerId;
  // The release position counts as a last move, so a press that jumped past the slop since its
  // last move event is not taken for a tap.
  MoveTargetTouch(event);
  // Looked up again because the move above may have erased the record.
  const auto found = targetTouches.find(id);
  if (found == targetTouches.end()) return;  // it had become a drag
  const TargetTouch touch = found->second;
  // A held touch was already resolved by PromoteSchemeEightHeldTouch, and while another touch owns
  // the attack a second finger's tap is ignored.
  if (!touch.held && activeTargetTouch == NoTargetTouch) {
    // A tap: its attack button stays pressed until the next frame's upkeep.
    activeTargetTouch = id;
    if (PlayerControls* c = controls.Get()) c->schemeEightTouchAttackActive = true;
    EndSchemeEightCameraAim();
    engine::Component* targeted = nullptr;
    // A hit may come without a component. Then the tap falls to the off-screen candidate, while no
    // hit at all makes it a ground tap.
    if (ProcessSchemeEightScreenTarget(touch.start, targeted)) {
      OnSchemeEightPlayerAction();
      if (targeted) TurnSchemeEightTowardTappedTarget(touch, targeted);
      else BeginSchemeEightOffscreenTapTarget(touch);
    } else {
      TryStartSchemeEightQuickTurn(touch);
    }
    // A tap lifted in frame 200 is due in frame 201, so code that reads the attack later in this
    // frame still sees it pressed.
    releaseTargetTouchFrame = engine::Time::frameCount() + 1;
  } else if (id == activeTargetTouch) {
    releaseTargetTouchFrame = engine::Time::frameCount() + 1;
  }
  // The record goes now but activeTargetTouch stays set until the scheduled release, so
  // SchemeEightTargetTouchDuration reads 0 in between.
  targetTouches.erase(id);
}

// Feeds the left mouse button through the same records as a finger, under id -1. Such a record has
// isTouch false, so a click can pick a target but CanStartSchemeEightTouchTurn refuses it a turn.
void PlayerController::HandleSchemeEightPointerClick(bool pointerOverUI) {
  const PlayerCharacter* hero = player.Get();
  const bool focused = engine::Application::isFocused();
  if (!controls || !IsSchemeEightActive() || !hero || !hero->isAlive || GameManager::IsGamePaused() ||
      !CustomPlatformUtils::IsPCVersion() || !focused || !CustomPlatformUtils::IsCursorVisible() || !input) {
    // Without focus the button's release may never be seen, so a gesture in progress is dropped
    // here instead of waiting for it.
    if (!focused && schemeEightMouseWorldGesture) CancelAllTargetTouches();
    return;
  }
  constexpr int kLeftButton = 0;
  const platform::Controller& mouse = input->mouse();
  engine::ui::PointerEventData event;
  event.pointerId = -1;
  event.button = engine::ui::PointerButton::Left;
  event.position = mouse.position();
  // The interface matters only at the press: a gesture begun over the world goes on when the
  // pointer later passes over a button.
  if (mouse.GetButtonDownById(kLeftButton) && !pointerOverUI) {
    BeginTargetTouch(&event, true);
    schemeEightMouseWorldGesture = true;
  } else if (!schemeEightMouseWorldGesture) {
    return;
  }
  schemeEightMouseHandledFrame = engine::Time::frameCount();
  MoveTargetTouch(&event);
  if (mouse.GetButtonUpById(kLeftButton)) {
    EndTargetTouch(&event);
    schemeEightMouseWorldGesture = false;
  }
}

// Returns touch targeting to rest: besides the records it resets the turn driver, the stop
// tracking and both remembered tap targets, so no turn or delayed attack outlives a pause, a death
// or a change of scheme.
void PlayerController::CancelAllTargetTouches() {
  quickTurn().Reset();
  ResetSchemeEightStopTracking();
  schemeEightPendingTapTarget = nullptr;
  schemeEightOffscreenTapCandidate = nullptr;
  // Must come before the clear: this call lets go of the pressed attack buttons and resets
  // activeTargetTouch, which clearing the map would not do.
  CancelTargetTouch(activeTargetTouch);
  targetTouches.clear();
  schemeEightMouseWorldGesture = false;
  // Only touch targeting sets the touch attack: with every touch gone none is left.
  if (PlayerControls* c = controls.Get()) c->schemeEightTouchAttackActive = false;
}

float PlayerController::SchemeEightTargetTouchDuration() const {
  const PlayerControls* c = controls.Get();
  if (!c || !c->schemeEightTouchAttackActive) return 0.0f;
  const auto found = targetTouches.find(activeTargetTouch);
  return found == targetTouches.end() ? 0.0f : Now() - found->second.time;
}

// The test is "at or after", so a frame in which this was not called only delays the release.
void PlayerController::ReleaseSchemeEightTapTouchIfDue() {
  if (activeTargetTouch != NoTargetTouch && releaseTargetTouchFrame >= 0 &&
      engine::Time::frameCount() >= releaseTargetTouchFrame)
    CancelTargetTouch(activeTargetTouch);
}

// Gives the attack to a touch that has been down long enough. Unlike a tap, a hold that meets no
// target starts no quick turn.
void PlayerController::PromoteSchemeEightHeldTouch() {
  if (activeTargetTouch != NoTargetTouch) return;
  for (auto& [id, record] : targetTouches) {
    if (Now() - record.time < SchemeEightTouchHoldSeconds) continue;
    // Set even for a touch that is skipped below, so lifting a thumb that rested on the stick is
    // not read as a tap.
    record.held = true;
    // A thumb resting on the movement stick is steering, not attacking.
    if (!record.fromTurnZone && C::SCHEME_EIGHT_MOVE_JOYSTICK_NO_HOLD_ATTACK) continue;
    activeTargetTouch = id;
    // A copy, so the targeting calls below don't depend on the map entry staying in place.
    const TargetTouch touch = record;
    if (PlayerControls* c = controls.Get()) c->schemeEightTouchAttackActive = true;
    engine::Component* targeted = nullptr;
    if (ProcessSchemeEightScreenTarget(touch.start, targeted)) {
      OnSchemeEightPlayerAction();
      if (targeted) TurnSchemeEightTowardTappedTarget(touch, targeted);
    }
    // One touch owns the attack at a time, so the search ends here whether or not a target was
    // met. It also avoids stepping on through the map after the calls above.
    return;
  }
}

// ---- Tap gates ----

bool PlayerController::CanStartSchemeEightTouchTurn(const TargetTouch& touch) const {
  // The headless build has no editor, where a mouse click would count as a finger too.
  const PlayerCharacter* hero = player.Get();
  // The gate shared by the quick turn and the target turn. Mouse records fail at isTouch.
  return touch.isTouch && hero && hero->isAlive && RigOf(hero) && !GameManager::IsGamePaused();
}

bool PlayerController::CanStartSchemeEightQuickTurn(const TargetTouch& touch) const {
  return touch.fromTurnZone && CanStartSchemeEightTouchTurn(touch);
}

bool PlayerController::CanStartSchemeEightTargetTurn(const TargetTouch& touch) const {
  // Wider than the quick-turn gate: a tap on the movement side may also turn toward a target if
  // the constant allows it.
  return (touch.fromTurnZone || C::SCHEME_EIGHT_MOVE_JOYSTICK_TAP_TURN) && CanStartSchemeEightTouchTurn(touch);
}

void PlayerController::TurnSchemeEightTowardTappedTarget(const TargetTouch& touch, engine::Component* target) {
  // With combat auto-rotation off this still runs, but only the hero may turn and the camera
  // stays.
  if (C::SCHEME_EIGHT_TAP_TURN_TO_TARGET && target && CanStartSchemeEightTargetTurn(touch))
    StartSchemeEightTurnToward(target, cameraTurns().IsSchemeEightCombatAutoRotateEnabled());
}

void PlayerController::BeginSchemeEightOffscreenTapTarget(const TargetTouch& touch) {
  // Taken and cleared at once, so a candidate serves one tap even when the gates below refuse it.
  EnemyCharacter* candidate = schemeEightOffscreenTapCandidate.Get();
  schemeEightOffscreenTapCandidate = nullptr;
  // The camera turn is forced here, whatever the auto-rotate setting, because the candidate has to
  // come into view. The target becomes pending only if that turn started.
  if (!candidate || !CanStartSchemeEightTargetTurn(touch) || !StartSchemeEightTurnToward(candidate, true)) return;
  schemeEightPendingTapTarget = candidate;
  schemeEightPendingTapAttacks = true;
}

// Retries the pending target while the camera turns toward it. It is forgotten once it has been
// taken, is no longer living, or the turn is over without it coming into view.
void PlayerController::UpdateSchemeEightPendingTapTarget() {
  EnemyCharacter* target = schemeEightPendingTapTarget.Get();
  if (!target) return;
  if (IsSchemeEightEnemyLiving(target)) {
    if (CustomUtils::SetCameraCenteredTargetFromPointer(player.Get(), target)) {
      // The flag is true for a tapped enemy and false for one picked by the key, which is targeted
      // but not attacked.
      if (schemeEightPendingTapAttacks && C::SCHEME_EIGHT_TAP_ENEMY_ATTACKS) QueueSchemeEightPointerAttack(target);
    } else if (quickTurn().IsTurning()) {
      return;  // not in view yet: again next frame
    }
  }
  schemeEightPendingTapTarget = nullptr;
}

// ---- Player-started turns ----

namespace {

// Every player turn replaces the stop recentre, the combat stop and the combat-entry turn.
void CancelAutomaticTurnsForPlayerTurn(PlayerController& controller) {
  controller.CancelSchemeEightStopTurn();
  // A negative time marks that no combat stop is waiting.
  controller.schemeEightState().schemeEightPendingCombatStopTime = -1.0f;
  controller.CancelSchemeEightCombatEntryTurn();
}

Vec2 StickOf(const PlayerController& controller) {
  const PlayerControls* c = controller.controls.Get();
  return c ? c->GetFreeMovementAxes() : Vec2{};
}

}  // namespace

// Starts the driver's turn from the stick and the running direction. The automatic turns are
// cancelled first, so they stay cancelled even if the turn is then refused.
bool PlayerController::StartSchemeEightQuickTurn(bool fromTap) {
  CancelAutomaticTurnsForPlayerTurn(*this);
  PlayerCharacter* hero = player.Get();
  const engine::SceneObject* rig = RigOf(hero);
  if (!hero || !rig) return false;
  const Vec2 stick = StickOf(*this);
  // Stays zero when movement is not held; otherwise it is the direction the hero runs in, resolved
  // with the same reference forward as movement.
  Vec3 run{};
  if (IsSchemeEightMovementHeld())
    run = ControlSchemeInputResolver::ResolveFreeMovementDirection(
        ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, stick, hero->transform().forward(),
        GetSchemeEightMovementForward(rig->transform().forward(), stick));
  QT& driver = quickTurn();
  // The focus lock and the camera aim are given up only after the driver has accepted the turn, so
  // a refusal leaves both as they were.
  if (!driver.TryStart(hero, stick, run)) return false;
  if (PlayerControls* c = controls.Get()) c->ClearSchemeEightFocusLock();
  EndSchemeEightCameraAim();
  if (fromTap) driver.MarkTapTurn();
  return true;
}

bool PlayerController::TryStartSchemeEightQuickTurn(const TargetTouch& touch) {
  if (!C::SCHEME_EIGHT_TAP_QUICK_TURN || !CanStartSchemeEightQuickTurn(touch)) return false;
  return C::SCHEME_EIGHT_GROUND_TAP_TURNS_TO_MARKED ? TryStartSchemeEightGroundTapTurn()
                                                    : StartSchemeEightQuickTurn(true);
}

bool PlayerController::TryStartSchemeEightGroundTapTurn() {
  // Without a marked enemy a ground tap brings the camera back behind the hero instead.
  if (!HasSchemeEightMarkedEnemy()) return TryStartSchemeEightRecenterTurn();
  EnemyCharacter* target = cameraTurns().SchemeEightCurrentEnemyTarget();
  OnSchemeEightPlayerAction();
  // Locks the focus on the marked enemy, whereas the quick turn and the recentre clear the lock.
  if (PlayerControls* c = controls.Get()) c->SetSchemeEightFocusLock(target);
  return StartSchemeEightTurnToward(target, cameraTurns().IsSchemeEightCombatAutoRotateEnabled());
}

bool PlayerController::TryStartSchemeEightRecenterTurn() {
  // Tested before the automatic turns are cancelled, so a recentre refused while the hero moves
  // leaves them running.
  if (IsSchemeEightMovementHeld()) return false;
  CancelAutomaticTurnsForPlayerTurn(*this);
  PlayerCharacter* hero = player.Get();
  if (!hero) return false;
  QT& driver = quickTurn();
  // The goal is the hero's own forward, and the stick is passed as zero because movement is known
  // not to be held.
  if (!driver.TryStartToward(hero, {}, hero->transform().forward(), QT::MinimumRecenterDegrees)) return false;
  if (PlayerControls* c = controls.Get()) c->ClearSchemeEightFocusLock();
  EndSchemeEightCameraAim();
  driver.MarkTapTurn();
  return true;
}

// Turns the camera, the hero or both toward the target. The result speaks only for the camera: the
// hero may have been rotated although it returns false.
bool PlayerController::StartSchemeEightTurnToward(engine::Component* target, bool turnCamera) {
  CancelAutomaticTurnsForPlayerTurn(*this);
  PlayerCharacter* hero = player.Get();
  const engine::SceneObject* rig = RigOf(hero);
  if (!hero || !target) return false;
  const Vec3 d = Flat(target->transform().position() - hero->transform().position());
  // A target straight above the hero gives no heading: with the hero at (3, 0, 5) and the target
  // at (3, 2, 5), the flat difference is zero and there is nothing to turn to.
  if (d.SqrMagnitude() <= 0.0f) return false;
  // A null camera selects the plain turn straight to the target, so switching the band off and
  // having no view camera take the same path.
  engine::Camera* camera = C::SCHEME_EIGHT_TAP_TURN_TO_BAND ? GetPlayerViewCamera() : nullptr;
  const Vec2 stick = StickOf(*this);
  QT& driver = quickTurn();
  bool started = false;
  if (turnCamera && rig) {
    if (camera) {
      // The yaw that would face the target fully; the band function takes it with the target's
      // distance and returns the yaw to turn by.
      const float fullDelta = QT::ChooseYawDelta(rig->transform().forward(), d);
      const float yaw = cameraTurns().GetSchemeEightYawToBand(
          camera, target, fullDelta, cameraTurns().GetSchemeEightTapTurnBandWidth(d.Magnitude()));
      const float duration = C::SCHEME_EIGHT_BAND_TURN_EASE_OUT ? C::SCHEME_EIGHT_TAP_TURN_TO_BAND_DURATION : QT::Duration;
      started = driver.TryStartYaw(hero, stick, yaw, 1.0f, duration, cameraTurns().SchemeEightBandTurnAccelFraction());
    } else {
      started = driver.TryStartToward(hero, stick, d, 1.0f);
    }
    if (started) driver.MarkTapTurn();
  }
  // With the stick at rest the hero faces the target at once; a running hero keeps its course.
  if (!IsSchemeEightMovementHeld()) {
    ApplySchemeEightPlayerRotation(engine::Quat::LookRotation(d), std::numeric_limits<float>::max());
    UpdateFreeMovementOrientation();
  }
  return started;
}

void PlayerController::StartSchemeEightR3EnemyTurn() {
  PlayerCharacter* hero = player.Get();
  if (!hero) return;
  // A marked enemy wins, and the search for a threat runs only without one. If neither exists the
  // key recentres.
  EnemyCharacter* marked = HasSchemeEightMarkedEnemy() ? cameraTurns().SchemeEightCurrentEnemyTarget() : nullptr;
  EnemyCharacter* threat = nullptr;
  if (!marked)
    if (const engine::Camera* camera = GetPlayerViewCamera())
      threat = QT::FindThreat(hero, camera, false, false, true);
  if (!marked && !threat) {
    TryStartSchemeEightRecenterTurn();
    return;
  }
  OnSchemeEightPlayerAction();
  EndSchemeEightCameraAim();
  if (marked) {
    if (PlayerControls* c = controls.Get()) c->SetSchemeEightFocusLock(marked);
  } else {
    // The threat is not in the lock yet, so it waits as the pending target for
    // UpdateSchemeEightPendingTapTarget to take it during the turn.
    schemeEightPendingTapTarget = threat;
    schemeEightPendingTapAttacks = false;
  }
  StartSchemeEightTurnToward(marked ? marked : threat, true);
}

void PlayerController::UpdateSchemeEightQuickTurnKey() {
  PlayerControls* c = controls.Get();
  if (!C::SCHEME_EIGHT_R3_QUICK_TURN || !c || !RigOf(player.Get()) || !c->GetKeyDown(PlayerControls::ACTION_QUICK_TURN))
    return;
  if (C::SCHEME_EIGHT_R3_TURN_TO_ENEMY) StartSchemeEightR3EnemyTurn();
  else StartSchemeEightQuickTurn(false);
  // The turn stick that pressed the key must not fight the turn.
  schemeEightState().schemeEightQuickTurnStickLatch = quickTurn().IsTurning();
}

// ---- Movement forward and re-anchor ----

Vec3 PlayerController::GetSchemeEightMovementForward(Vec3 rigForward, Vec2 axes) const {
  // Gives a unit vector on the ground, or zero when almost nothing is left: (0, 0.7, 0.7) becomes
  // (0, 0, 1), while a view straight down becomes zero.
  auto flat = [](Vec3 v) {
    v.y = 0.0f;
    return v.Magnitude() <= 0.00001f ? Vec3{} : v.Normalized();
  };
  // With none of the three turn features on, the driver's lock is bypassed and movement follows
  // the rig directly.
  if (!IsSchemeEightActive() ||
      !(C::SCHEME_EIGHT_TAP_QUICK_TURN || C::SCHEME_EIGHT_TAP_TURN_TO_TARGET || C::SCHEME_EIGHT_RUN_FOLLOW))
    return flat(rigForward);
  // Reading the forward moves the driver's lock along with the stick; the lock is the driver's
  // memory of the stick, not a part of the controller's visible state.
  QT& driver = const_cast<PlayerController*>(this)->quickTurn();
  // The options are set before each query, so the answer below already follows the current
  // constants.
  driver.ConfigureLockAbsorb(C::SCHEME_EIGHT_MOVE_LOCK_ABSORB, C::SCHEME_EIGHT_MOVE_LOCK_FLICK_DEGREES,
                             C::SCHEME_EIGHT_MOVE_LOCK_BLEND_SECONDS);
  driver.ConfigureLockRelease(C::SCHEME_EIGHT_MOVE_LOCK_CLEAN_RELEASE, C::SCHEME_EIGHT_MOVE_LOCK_RELEASE_DEGREES);
  return flat(driver.GetMovementReferenceForward(rigForward, axes, Now()));
}

void PlayerController::UpdateSchemeEightJoystickReanchor() {
  QT& driver = quickTurn();
  if (!C::SCHEME_EIGHT_TAP_TURN_REANCHOR_JOYSTICK) {
    driver.ClearReanchor();
    return;
  }
  PlayerControls* c = controls.Get();
  // Only a grid joystick can be re-anchored; another kind gives a null here and a zero input
  // below.
  auto* stick = c ? dynamic_cast<GridJoystick*>(c->joystick.Get()) : nullptr;
  const Vec2 input = stick ? Vec2{stick->Horizontal(), stick->Vertical()} : Vec2{};
  float angle = 0.0f;
  if (!driver.TryGetReanchorAngle(C::SCHEME_EIGHT_TAP_TURN_REANCHOR_MIN_DEGREES, input, angle)) {
    // No angle yet during a turn may only mean it is too early, so the request is kept until the
    // turn is over.
    if (!driver.IsTurning()) driver.ClearReanchor();
    return;
  }
  using P = PlayerControls;
  // A key or pad also steers the hero, and moving the on-screen stick's anchor would not change
  // what those report.
  const bool keysOrPad = c->GetKey(P::ACTION_MOVE_FORWARD) || c->GetKey(P::ACTION_MOVE_BACKWARD) ||
                         c->GetKey(P::ACTION_STRAFE_LEFT) || c->GetKey(P::ACTION_STRAFE_RIGHT) ||
                         std::fabs(c->GetAxis(P::ACTION_MOVE_HORIZONTAL)) > 0.1f ||
                         std::fabs(c->GetAxis(P::ACTION_MOVE_VERTICAL)) > 0.1f;
  // The lock is released only after the stick accepted the new angle; in any other case the
  // request is dropped and not tried again.
  if (!keysOrPad && stick->isBeingUsed() && stick->ReanchorToAngle(angle)) driver.ReleaseLockAfterReanchor();
  else driver.ClearReanchor();
}

}  // namespace game

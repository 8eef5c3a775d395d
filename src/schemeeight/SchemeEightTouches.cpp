// Scheme eight's touch targeting and the camera turns the player starts: the touch records and
// their taps and holds, the quick turn, the ground-tap turn, the recentre, the turn toward a
// tapped target, the "Quick Turn" key, the pending tap target, the stick re-anchor and the
// forward that stick movement is relative to.
#include "schemeeight/SchemeEightTargetMemory.h"
#include "schemeeight/SchemeEightTouches.h"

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
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

using C = CustomConstants;
using QT = SchemeEightQuickTurn;
using engine::Vec2;
using engine::Vec3;

float Now() { return engine::Time::time(); }

// Null for no hero or no camera rig, so callers can test both with one check.
engine::SceneObject* RigOf(const PlayerCharacter* hero) { return hero ? hero->cameraBack.Get() : nullptr; }

Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

// Fingers have ids from 0 up, while the mouse press built in HandleSchemeEightPointerClick uses
// -1, so a negative id must also carry the left button.
bool IsLeftOrTouch(const engine::ui::PointerEventData& event) {
  return event.pointerId >= 0 || event.button == engine::ui::PointerButton::Left;
}

}  // namespace

// ---- Touch records ----

void SchemeEightTouches::BeginTargetTouch(engine::ui::PointerEventData* event, bool fromTurnZone) {
  PlayerControls* c = hero_->controls.Get();
  if (!event || !IsLeftOrTouch(*event) || !c || !c->IsSchemeEight() || GameManager::IsGamePaused()) return;
  // A new press with an id already on record overwrites it, restarting both the slop origin and
  // the hold clock. `isTouch` is what later lets a finger turn the camera and keeps a mouse click
  // from doing so.
  hero_->targetTouches[event->pointerId] = {.start = event->position,
                                            .time = Now(),
                                            .held = false,
                                            .fromTurnZone = fromTurnZone,
                                            .isTouch = event->pointerId >= 0};
}

void SchemeEightTouches::MoveTargetTouch(engine::ui::PointerEventData* event) {
  if (!event) return;
  const auto found = hero_->targetTouches.find(event->pointerId);
  if (found == hero_->targetTouches.end()) return;
  // The stand-in event system has no drag threshold of its own.
  const float slop = std::max(SchemeEightDefaultDragThresholdPixels, PlayerController::SchemeEightTapSlopPixels());
  // Movement is measured from where the press began, so a slow drift adds up. Squares are compared
  // to spare a root: with a slop of 10 pixels, a move of (6, 7) gives 85 against 100 and stays a
  // tap, while (8, 7) gives 113 and cancels it.
  const Vec2 moved = event->position - found->second.start;
  // Past the slop the press has become a drag.
  if (moved.x * moved.x + moved.y * moved.y > slop * slop) CancelTargetTouch(event->pointerId);
}

void SchemeEightTouches::CancelTargetTouch(int pointerId) {
  // The id may have no record left: a finished tap is erased in EndTargetTouch and reaches this
  // point a frame later to have its buttons released. Erasing is then a no-op, and the
  // active-touch check decides whether anything is let go. Cancelling a finger that is not the
  // active one leaves the attack alone.
  hero_->targetTouches.erase(pointerId);
  if (pointerId != hero_->activeTargetTouch || hero_->activeTargetTouch == PlayerController::NoTargetTouch) return;
  if (PlayerControls* c = hero_->controls.Get()) {
    c->SetAttackUIButtonPressed(false);
    c->SetRangedAttackUIButtonPressed(false);
    c->schemeEightTouchAttackActive = false;
  }
  hero_->activeTargetTouch = PlayerController::NoTargetTouch;
  // A negative frame means no release is scheduled; ReleaseSchemeEightTapTouchIfDue tests for it.
  releaseTargetTouchFrame = -1;
}

void SchemeEightTouches::EndTargetTouch(engine::ui::PointerEventData* event) {
  if (!event || !hero_->targetTouches.contains(event->pointerId)) return;
  const int id = event->pointerId;
  // The lift position goes through the slop test too, so a finger that jumped since its last move
  // event does not count as a tap. The record may be gone afterwards, hence the second lookup.
  MoveTargetTouch(event);
  const auto found = hero_->targetTouches.find(id);
  if (found == hero_->targetTouches.end()) return;  // it had become a drag
  // Copied so that the calls below keep valid data even if one of them erases the record.
  const PlayerController::TargetTouch touch = found->second;
  // A tap needs a touch that was not promoted to a hold, and no other touch attacking. A second
  // finger lifted while the first still attacks just loses its record.
  if (!touch.held && hero_->activeTargetTouch == PlayerController::NoTargetTouch) {
    // A tap: its attack button stays pressed until the next frame's upkeep.
    hero_->activeTargetTouch = id;
    if (PlayerControls* c = hero_->controls.Get()) c->schemeEightTouchAttackActive = true;
    hero_->EndSchemeEightCameraAim();
    // Success with `targeted` still null means the tap chose no component directly; the off-screen
    // candidate is then tried. A tap that hit nothing becomes a ground tap, which may turn the
    // camera.
    engine::Component* targeted = nullptr;
    if (ProcessSchemeEightScreenTarget(touch.start, targeted)) {
      hero_->OnSchemeEightPlayerAction();
      if (targeted)
        TurnSchemeEightTowardTappedTarget(touch, targeted);
      else
        BeginSchemeEightOffscreenTapTarget(touch);
    } else {
      TryStartSchemeEightQuickTurn(touch);
    }
    // A lift on frame 100 schedules the release for 101, so an upkeep that runs later in frame 100
    // still leaves the attack pressed.
    releaseTargetTouchFrame = engine::Time::frameCount() + 1;
  } else if (id == hero_->activeTargetTouch) {
    releaseTargetTouchFrame = engine::Time::frameCount() + 1;
  }
  // The record goes now, but the active id stays until the scheduled release. In between, no other
  // touch can start a tap attack or be promoted to a hold.
  hero_->targetTouches.erase(id);
}

void SchemeEightTouches::HandleSchemeEightPointerClick(bool pointerOverUI) {
  const PlayerCharacter* hero = hero_->player.Get();
  const bool focused = engine::Application::isFocused();
  if (!hero_->controls || !hero_->IsSchemeEightActive() || !hero || !hero->isAlive || GameManager::IsGamePaused() ||
      !CustomPlatformUtils::IsPCVersion() || !focused || !CustomPlatformUtils::IsCursorVisible() || !hero_->input) {
    // Losing focus can swallow the button release, so a mouse gesture in progress is cancelled
    // here instead of waiting for it.
    if (!focused && hero_->schemeEightMouseWorldGesture) CancelAllTargetTouches();
    return;
  }
  constexpr int kLeftButton = 0;
  const platform::Controller& mouse = hero_->input->mouse();
  engine::ui::PointerEventData event;
  // The mouse borrows the finger path under id -1: it can target and attack, but
  // CanStartSchemeEightTouchTurn refuses it because the record is not a touch.
  event.pointerId = -1;
  event.button = engine::ui::PointerButton::Left;
  event.position = mouse.position();
  // The UI matters at the press alone. A gesture begun in the world is followed to its release
  // even if the cursor passes over a button, and a press begun on the UI is ignored until the next
  // press.
  if (mouse.GetButtonDownById(kLeftButton) && !pointerOverUI) {
    BeginTargetTouch(&event, true);
    hero_->schemeEightMouseWorldGesture = true;
  } else if (!hero_->schemeEightMouseWorldGesture) {
    return;
  }
  // Stamped on each frame of a live gesture, the press and release frames included.
  schemeEightMouseHandledFrame = engine::Time::frameCount();
  MoveTargetTouch(&event);
  if (mouse.GetButtonUpById(kLeftButton)) {
    EndTargetTouch(&event);
    hero_->schemeEightMouseWorldGesture = false;
  }
}

void SchemeEightTouches::CancelAllTargetTouches() {
  hero_->quickTurn().Reset();
  hero_->cameraTurns().ResetSchemeEightStopTracking();
  hero_->schemeEightPendingTapTarget = nullptr;
  hero_->schemeEightOffscreenTapCandidate = nullptr;
  // The active touch is cancelled before the map is cleared because clearing only drops records;
  // it would not release the attack buttons or reset the active id.
  CancelTargetTouch(hero_->activeTargetTouch);
  hero_->targetTouches.clear();
  hero_->schemeEightMouseWorldGesture = false;
  // Only touch targeting sets the touch attack: with every touch gone none is left.
  if (PlayerControls* c = hero_->controls.Get()) c->schemeEightTouchAttackActive = false;
}

// Seconds since the attacking touch was put down, including the time before it was promoted. It is
// 0 without a touch attack, and also between a tap's lift and its release, when the record is
// already gone.
float SchemeEightTouches::SchemeEightTargetTouchDuration() const {
  const PlayerControls* c = hero_->controls.Get();
  if (!c || !c->schemeEightTouchAttackActive) return 0.0f;
  const auto found = hero_->targetTouches.find(hero_->activeTargetTouch);
  return found == hero_->targetTouches.end() ? 0.0f : Now() - found->second.time;
}

void SchemeEightTouches::ReleaseSchemeEightTapTouchIfDue() {
  if (hero_->activeTargetTouch != PlayerController::NoTargetTouch && releaseTargetTouchFrame >= 0 &&
      engine::Time::frameCount() >= releaseTargetTouchFrame)
    CancelTargetTouch(hero_->activeTargetTouch);
}

void SchemeEightTouches::PromoteSchemeEightHeldTouch() {
  // One touch attacks at a time, so nothing is promoted while another is active, a tap awaiting
  // its release included.
  if (hero_->activeTargetTouch != PlayerController::NoTargetTouch) return;
  for (auto& [id, record] : hero_->targetTouches) {
    if (Now() - record.time < SchemeEightTouchHoldSeconds) continue;
    // Set before the stick check below, so a thumb that rested on the stick past the hold time
    // does not fire a tap when it lifts.
    record.held = true;
    // A thumb resting on the movement stick is steering, not attacking.
    if (!record.fromTurnZone && C::SCHEME_EIGHT_MOVE_JOYSTICK_NO_HOLD_ATTACK) continue;
    hero_->activeTargetTouch = id;
    // A copy, since the calls that follow could change the map and leave `record` dangling.
    const PlayerController::TargetTouch touch = record;
    if (PlayerControls* c = hero_->controls.Get()) c->schemeEightTouchAttackActive = true;
    engine::Component* targeted = nullptr;
    // Unlike a tap, a hold that finds no target starts neither an off-screen turn nor a ground-tap
    // turn; the touch attack simply stays active until the finger lifts.
    if (ProcessSchemeEightScreenTarget(touch.start, targeted)) {
      hero_->OnSchemeEightPlayerAction();
      if (targeted) TurnSchemeEightTowardTappedTarget(touch, targeted);
    }
    // Leaving here limits promotion to one touch per call and avoids stepping an iterator that the
    // calls above may have invalidated.
    return;
  }
}

// ---- Tap gates ----

bool SchemeEightTouches::CanStartSchemeEightTouchTurn(const PlayerController::TargetTouch& touch) const {
  // The headless build has no editor, where a mouse click would count as a finger too.
  const PlayerCharacter* hero = hero_->player.Get();
  // The gate shared by the turns that taps start: a finger, a living hero, a camera rig and an
  // unpaused game.
  return touch.isTouch && hero && hero->isAlive && RigOf(hero) && !GameManager::IsGamePaused();
}

bool SchemeEightTouches::CanStartSchemeEightQuickTurn(const PlayerController::TargetTouch& touch) const {
  return touch.fromTurnZone && CanStartSchemeEightTouchTurn(touch);
}

bool SchemeEightTouches::CanStartSchemeEightTargetTurn(const PlayerController::TargetTouch& touch) const {
  // Looser than the quick-turn gate: a tap on a target from the movement stick's side may turn as
  // well when the switch allows it, whereas a ground tap has to come from the turn zone.
  return (touch.fromTurnZone || C::SCHEME_EIGHT_MOVE_JOYSTICK_TAP_TURN) && CanStartSchemeEightTouchTurn(touch);
}

void SchemeEightTouches::TurnSchemeEightTowardTappedTarget(const PlayerController::TargetTouch& touch,
                                                           engine::Component* target) {
  // The automatic-rotation setting decides only whether the camera swings. With it off, a resting
  // hero still turns to face the target.
  if (C::SCHEME_EIGHT_TAP_TURN_TO_TARGET && target && CanStartSchemeEightTargetTurn(touch))
    StartSchemeEightTurnToward(target, hero_->cameraTurns().IsSchemeEightCombatAutoRotateEnabled());
}

void SchemeEightTouches::BeginSchemeEightOffscreenTapTarget(const PlayerController::TargetTouch& touch) {
  // The candidate is taken out before any check, so one refused now cannot be picked up by a
  // later, unrelated tap.
  EnemyCharacter* candidate = hero_->schemeEightOffscreenTapCandidate.Get();
  hero_->schemeEightOffscreenTapCandidate = nullptr;
  if (!candidate || !CanStartSchemeEightTargetTurn(touch) || !StartSchemeEightTurnToward(candidate, true)) return;
  // Stored only once the camera turn has started, because the enemy can become a target when that
  // turn brings it into view; UpdateSchemeEightPendingTapTarget finishes the job.
  hero_->schemeEightPendingTapTarget = candidate;
  hero_->schemeEightPendingTapAttacks = true;
}

void SchemeEightTouches::UpdateSchemeEightPendingTapTarget() {
  EnemyCharacter* target = hero_->schemeEightPendingTapTarget.Get();
  if (!target) return;
  // Runs until one of three things happens: the enemy is accepted as the centred target, it dies,
  // or the turn ends without it being accepted. All three fall through to the clearing line; only
  // a turn still in progress keeps the target pending.
  if (SchemeEightTargetMemory::IsSchemeEightEnemyLiving(target)) {
    if (CustomUtils::SetCameraCenteredTargetFromPointer(hero_->player.Get(), target)) {
      // The quick-turn key sets the attack flag to false, so its enemy is targeted without being
      // struck; an off-screen tap sets it to true.
      if (hero_->schemeEightPendingTapAttacks && C::SCHEME_EIGHT_TAP_ENEMY_ATTACKS)
        QueueSchemeEightPointerAttack(target);
    } else if (hero_->quickTurn().IsTurning()) {
      return;  // not in view yet: again next frame
    }
  }
  hero_->schemeEightPendingTapTarget = nullptr;
}

// ---- Player-started turns ----

namespace {

// Every player turn replaces the stop recentre, the combat stop and the combat-entry turn.
void CancelAutomaticTurnsForPlayerTurn(PlayerController& controller) {
  controller.CancelSchemeEightStopTurn();
  controller.schemeEightState().schemeEightPendingCombatStopTime = -1.0f;
  controller.CancelSchemeEightCombatEntryTurn();
}

Vec2 StickOf(const PlayerController& controller) {
  const PlayerControls* c = controller.controls.Get();
  return c ? c->GetFreeMovementAxes() : Vec2{};
}

}  // namespace

bool SchemeEightTouches::StartSchemeEightQuickTurn(bool fromTap) {
  // Automatic turns are dropped even if the player's own turn then fails to start.
  CancelAutomaticTurnsForPlayerTurn(*hero_);
  PlayerCharacter* hero = hero_->player.Get();
  const engine::SceneObject* rig = RigOf(hero);
  if (!hero || !rig) return false;
  const Vec2 stick = StickOf(*hero_);
  // Stays zero when the stick is at rest. Otherwise the run direction is resolved against the
  // movement forward, not the raw rig forward, so it agrees with the direction the hero is running
  // in under a movement lock.
  Vec3 run{};
  if (hero_->freeMovement().IsSchemeEightMovementHeld())
    run = ControlSchemeInputResolver::ResolveFreeMovementDirection(
        ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, stick, hero->transform().forward(),
        GetSchemeEightMovementForward(rig->transform().forward(), stick));
  QT& driver = hero_->quickTurn();
  if (!driver.TryStart(hero, stick, run)) return false;
  // The lock and the camera aim are given up after the driver has accepted the turn, so a refused
  // turn leaves both as they were.
  if (PlayerControls* c = hero_->controls.Get()) c->ClearSchemeEightFocusLock();
  hero_->EndSchemeEightCameraAim();
  if (fromTap) driver.MarkTapTurn();
  return true;
}

bool SchemeEightTouches::TryStartSchemeEightQuickTurn(const PlayerController::TargetTouch& touch) {
  if (!C::SCHEME_EIGHT_TAP_QUICK_TURN || !CanStartSchemeEightQuickTurn(touch)) return false;
  return C::SCHEME_EIGHT_GROUND_TAP_TURNS_TO_MARKED ? TryStartSchemeEightGroundTapTurn()
                                                    : StartSchemeEightQuickTurn(true);
}

bool SchemeEightTouches::TryStartSchemeEightGroundTapTurn() {
  // A ground tap means two things: with a marked enemy it locks focus and turns to that enemy, and
  // without one it brings the camera back behind the hero.
  if (!hero_->targetMemory().HasSchemeEightMarkedEnemy()) return TryStartSchemeEightRecenterTurn();
  EnemyCharacter* target = hero_->cameraTurns().SchemeEightCurrentEnemyTarget();
  hero_->OnSchemeEightPlayerAction();
  if (PlayerControls* c = hero_->controls.Get()) c->SetSchemeEightFocusLock(target);
  // The result reports the camera turn alone. With automatic rotation off it is false, although
  // the focus lock was set and the hero may have turned.
  return StartSchemeEightTurnToward(target, hero_->cameraTurns().IsSchemeEightCombatAutoRotateEnabled());
}

bool SchemeEightTouches::TryStartSchemeEightRecenterTurn() {
  // Checked before anything is cancelled, so with the stick held this call changes nothing.
  // Recentring on a running hero would fight the steering.
  if (hero_->freeMovement().IsSchemeEightMovementHeld()) return false;
  CancelAutomaticTurnsForPlayerTurn(*hero_);
  PlayerCharacter* hero = hero_->player.Get();
  if (!hero) return false;
  QT& driver = hero_->quickTurn();
  // The goal is the hero's own facing, and the driver gets the recentre minimum here instead of
  // the 1 degree used for turns toward a target.
  if (!driver.TryStartToward(hero, {}, hero->transform().forward(), QT::MinimumRecenterDegrees)) return false;
  if (PlayerControls* c = hero_->controls.Get()) c->ClearSchemeEightFocusLock();
  hero_->EndSchemeEightCameraAim();
  driver.MarkTapTurn();
  return true;
}

bool SchemeEightTouches::StartSchemeEightTurnToward(engine::Component* target, bool turnCamera) {
  CancelAutomaticTurnsForPlayerTurn(*hero_);
  PlayerCharacter* hero = hero_->player.Get();
  const engine::SceneObject* rig = RigOf(hero);
  if (!hero || !target) return false;
  // Height is dropped so that only yaw matters. A target straight above or below leaves a zero
  // vector, which has no direction to face, and the call ends.
  const Vec3 d = Flat(target->transform().position() - hero->transform().position());
  if (d.SqrMagnitude() <= 0.0f) return false;
  // Null when the band switch is off or there is no view camera; both cases fall back to turning
  // straight at the target.
  engine::Camera* camera = C::SCHEME_EIGHT_TAP_TURN_TO_BAND ? hero_->GetPlayerViewCamera() : nullptr;
  const Vec2 stick = StickOf(*hero_);
  QT& driver = hero_->quickTurn();
  bool started = false;
  if (turnCamera && rig) {
    if (camera) {
      // The full yaw to the target goes to the band helper together with a width derived from the
      // flat distance, and the yaw it returns is what the driver turns by. The target need not end
      // up in the centre of the screen.
      const float fullDelta = QT::ChooseYawDelta(rig->transform().forward(), d);
      const float yaw = hero_->cameraTurns().GetSchemeEightYawToBand(
          camera, target, fullDelta, hero_->cameraTurns().GetSchemeEightTapTurnBandWidth(d.Magnitude()));
      const float duration =
          C::SCHEME_EIGHT_BAND_TURN_EASE_OUT ? C::SCHEME_EIGHT_TAP_TURN_TO_BAND_DURATION : QT::Duration;
      started =
          driver.TryStartYaw(hero, stick, yaw, 1.0f, duration, hero_->cameraTurns().SchemeEightBandTurnAccelFraction());
    } else {
      started = driver.TryStartToward(hero, stick, d, 1.0f);
    }
    if (started) driver.MarkTapTurn();
  }
  // With the stick at rest the hero faces the target at once; a running hero keeps its course.
  if (!hero_->freeMovement().IsSchemeEightMovementHeld()) {
    hero_->facing().ApplySchemeEightPlayerRotation(engine::Quat::LookRotation(d), std::numeric_limits<float>::max());
    hero_->freeMovement().UpdateFreeMovementOrientation();
  }
  // False can still mean the hero was rotated, since facing the target does not depend on the
  // camera turn.
  return started;
}

void SchemeEightTouches::StartSchemeEightR3EnemyTurn() {
  PlayerCharacter* hero = hero_->player.Get();
  if (!hero) return;
  // A marked enemy has priority, and the search for a threat runs only without one. With neither,
  // the key recentres the camera.
  EnemyCharacter* marked =
      hero_->targetMemory().HasSchemeEightMarkedEnemy() ? hero_->cameraTurns().SchemeEightCurrentEnemyTarget() : nullptr;
  EnemyCharacter* threat = nullptr;
  if (!marked)
    if (const engine::Camera* camera = hero_->GetPlayerViewCamera())
      threat = QT::FindThreat(hero, camera, false, false, true);
  if (!marked && !threat) {
    TryStartSchemeEightRecenterTurn();
    return;
  }
  hero_->OnSchemeEightPlayerAction();
  hero_->EndSchemeEightCameraAim();
  if (marked) {
    // A marked enemy is already the target, so it is locked at once. A threat may still be out of
    // view, so it waits as the pending target until the turn reveals it.
    if (PlayerControls* c = hero_->controls.Get()) c->SetSchemeEightFocusLock(marked);
  } else {
    hero_->schemeEightPendingTapTarget = threat;
    hero_->schemeEightPendingTapAttacks = false;
  }
  // The camera turns regardless of the automatic-rotation setting, because the player asked for
  // this turn with a key of its own.
  StartSchemeEightTurnToward(marked ? marked : threat, true);
}

void SchemeEightTouches::UpdateSchemeEightQuickTurnKey() {
  PlayerControls* c = hero_->controls.Get();
  if (!C::SCHEME_EIGHT_R3_QUICK_TURN || !c || !RigOf(hero_->player.Get()) ||
      !c->GetKeyDown(PlayerControls::ACTION_QUICK_TURN))
    return;
  if (C::SCHEME_EIGHT_R3_TURN_TO_ENEMY)
    StartSchemeEightR3EnemyTurn();
  else
    StartSchemeEightQuickTurn(false);
  // The turn stick that pressed the key must not fight the turn.
  hero_->schemeEightState().schemeEightQuickTurnStickLatch = hero_->quickTurn().IsTurning();
}

// ---- Movement forward and re-anchor ----

Vec3 SchemeEightTouches::GetSchemeEightMovementForward(Vec3 rigForward, Vec2 axes) const {
  // A forward pointing almost straight up or down has no usable heading once flattened and gives a
  // zero vector instead of a normalized speck.
  auto flat = [](Vec3 v) {
    v.y = 0.0f;
    return v.Magnitude() <= 0.00001f ? Vec3{} : v.Normalized();
  };
  if (!hero_->IsSchemeEightActive() ||
      !(C::SCHEME_EIGHT_TAP_QUICK_TURN || C::SCHEME_EIGHT_TAP_TURN_TO_TARGET || C::SCHEME_EIGHT_RUN_FOLLOW))
    return flat(rigForward);
  // Reading the forward moves the driver's lock along with the stick; the lock is the driver's
  // memory of the stick, not a part of the controller's visible state.
  QT& driver = const_cast<PlayerController*>(hero_)->quickTurn();
  // The lock settings are passed on before each read, so the forward computed below uses the
  // current values.
  driver.ConfigureLockAbsorb(C::SCHEME_EIGHT_MOVE_LOCK_ABSORB, C::SCHEME_EIGHT_MOVE_LOCK_FLICK_DEGREES,
                             C::SCHEME_EIGHT_MOVE_LOCK_BLEND_SECONDS);
  driver.ConfigureLockRelease(C::SCHEME_EIGHT_MOVE_LOCK_CLEAN_RELEASE, C::SCHEME_EIGHT_MOVE_LOCK_RELEASE_DEGREES);
  return flat(driver.GetMovementReferenceForward(rigForward, axes, Now()));
}

void SchemeEightTouches::UpdateSchemeEightJoystickReanchor() {
  QT& driver = hero_->quickTurn();
  if (!C::SCHEME_EIGHT_TAP_TURN_REANCHOR_JOYSTICK) {
    driver.ClearReanchor();
    return;
  }
  PlayerControls* c = hero_->controls.Get();
  // Null without controls, or when the joystick is of another type; the input then reads as zero.
  auto* stick = c ? dynamic_cast<GridJoystick*>(c->joystick.Get()) : nullptr;
  const Vec2 input = stick ? Vec2{stick->Horizontal(), stick->Vertical()} : Vec2{};
  float angle = 0.0f;
  if (!driver.TryGetReanchorAngle(C::SCHEME_EIGHT_TAP_TURN_REANCHOR_MIN_DEGREES, input, angle)) {
    // While a turn is still running the request is kept and tried again on a later call; once the
    // turn is over with no angle to apply, it is dropped.
    if (!driver.IsTurning()) driver.ClearReanchor();
    return;
  }
  using P = PlayerControls;
  // Keys or a pad moving the hero mean the on-screen stick is not what steers, so it must not be
  // re-anchored. The 0.1 threshold ignores slight axis drift.
  const bool keysOrPad = c->GetKey(P::ACTION_MOVE_FORWARD) || c->GetKey(P::ACTION_MOVE_BACKWARD) ||
                         c->GetKey(P::ACTION_STRAFE_LEFT) || c->GetKey(P::ACTION_STRAFE_RIGHT) ||
                         std::fabs(c->GetAxis(P::ACTION_MOVE_HORIZONTAL)) > 0.1f ||
                         std::fabs(c->GetAxis(P::ACTION_MOVE_VERTICAL)) > 0.1f;
  // The request is used up whichever way this goes. The movement lock is released only after the
  // stick was really re-anchored, since the stick's new angle then carries the course that the
  // lock was holding.
  if (!keysOrPad && stick->isBeingUsed() && stick->ReanchorToAngle(angle))
    driver.ReleaseLockAfterReanchor();
  else
    driver.ClearReanchor();
}

// The release of a tap's touch, the "Quick Turn" key, the camera turns and the hold promotion.
void SchemeEightTouches::UpdateTargetTouches() {
  PlayerControls* c = hero_->controls.Get();
  if (!c) return;
  const CustomCharacter* hero = hero_->character.Get();
  // Automated tests count as focused, so their virtual input is not cancelled when the window is
  // in the background.
  const bool focused = engine::Application::isFocused() || AutoTestVirtualActions::IsEnabled();
  if (GameManager::IsGamePaused() || !c->IsSchemeEight() || !focused || !hero || !hero->isAlive) {
    // Runs on every call while one of these conditions holds, so no touch attack, turn or pending
    // target survives a pause, a scheme change or the hero's death.
    CancelAllTargetTouches();
    return;
  }
  // The order matters. Releasing a due tap first frees the active slot, so a waiting finger can be
  // promoted in the same call. The key comes before the camera update, so a turn it starts is
  // advanced at once.
  ReleaseSchemeEightTapTouchIfDue();
  UpdateSchemeEightQuickTurnKey();
  hero_->cameraTurns().UpdateSchemeEightCameraTurns();
  PromoteSchemeEightHeldTouch();
}

// Any turn-zone record counts, held ones included. A record disappears when its finger lifts or
// drags past the slop, and the answer turns false with the last one.
bool SchemeEightTouches::HasPendingTurnZoneTap() const {
  if (!CustomConstants::SCHEME_EIGHT_TAP_SLOP) return false;
  return std::any_of(hero_->targetTouches.begin(), hero_->targetTouches.end(),
                     [](const auto& entry) { return entry.second.fromTurnZone; });
}

// ---- The controller's forwards ----

// The state is reachable from a const controller already; the collaborator's const members change
// nothing.
SchemeEightTouches& PlayerSchemeEightCalls::touches() const { return schemeEightState_.Get().touches.For(Hero()); }
void PlayerSchemeEightCalls::BeginTargetTouch(engine::ui::PointerEventData* event, bool fromTurnZone) {
  touches().BeginTargetTouch(event, fromTurnZone);
}
void PlayerSchemeEightCalls::MoveTargetTouch(engine::ui::PointerEventData* event) { touches().MoveTargetTouch(event); }
void PlayerSchemeEightCalls::EndTargetTouch(engine::ui::PointerEventData* event) { touches().EndTargetTouch(event); }
void PlayerSchemeEightCalls::CancelAllTargetTouches() { touches().CancelAllTargetTouches(); }
float PlayerSchemeEightCalls::SchemeEightTargetTouchDuration() const {
  return touches().SchemeEightTargetTouchDuration();
}
void PlayerSchemeEightCalls::TurnSchemeEightTowardTappedTarget(const PlayerController::TargetTouch& touch,
                                                               engine::Component* target) {
  touches().TurnSchemeEightTowardTappedTarget(touch, target);
}
void PlayerSchemeEightCalls::BeginSchemeEightOffscreenTapTarget(const PlayerController::TargetTouch& touch) {
  touches().BeginSchemeEightOffscreenTapTarget(touch);
}
bool PlayerSchemeEightCalls::StartSchemeEightQuickTurn(bool fromTap) {
  return touches().StartSchemeEightQuickTurn(fromTap);
}
bool PlayerSchemeEightCalls::StartSchemeEightTurnToward(engine::Component* target, bool turnCamera) {
  return touches().StartSchemeEightTurnToward(target, turnCamera);
}
void PlayerSchemeEightCalls::HandleSchemeEightPointerClick(bool pointerOverUI) {
  touches().HandleSchemeEightPointerClick(pointerOverUI);
}
bool PlayerSchemeEightCalls::ProcessSchemeEightScreenTarget(engine::Vec2 screenPosition, engine::Component*& targeted) {
  return touches().ProcessSchemeEightScreenTarget(screenPosition, targeted);
}
bool PlayerSchemeEightCalls::TryGetSchemeEightEnemyScreenRect(const engine::Camera* camera, const EnemyCharacter* enemy,
                                                              engine::Rect& rect) {
  return SchemeEightTouches::TryGetSchemeEightEnemyScreenRect(camera, enemy, rect);
}
PlayerController::SchemeEightHoverKind PlayerSchemeEightCalls::ComputeSchemeEightPointerHoverKind(
    engine::Camera* camera, engine::Vec2 screenPosition) {
  return touches().ComputeSchemeEightPointerHoverKind(camera, screenPosition);
}
PlayerController::SchemeEightHoverKind PlayerSchemeEightCalls::GetSchemeEightPointerHoverKind(bool pointerOverUI) {
  return touches().GetSchemeEightPointerHoverKind(pointerOverUI);
}

}  // namespace game

/*
 * Turns pointer events and gamepad axes into one stick vector and derives pressed states and turn
 * swipes from it. For touch, a press runs through the drag code, which measures the pointer
 * against the background circle, then applies the axis lock, the dead zone and the clamp, and
 * places the handle. DetectPressedStates works from the resulting axes and its own state of the
 * previous call, so its call rate matters. The swipe code keeps a separate cycle of performed,
 * consumed and re-armed, tied to the hero controller's turn events. Disabling a stick clears its
 * input and pressed states and, for turning sticks, drops those subscriptions.
 */
#include "player/Joystick.h"

#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/input/InputMapping.h"
#include "player/InputManager.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"

namespace game {

using engine::Vec2;
using engine::ui::PointerEventData;
using engine::ui::RectTransform;
using engine::ui::RectTransformUtility;

namespace {

using C = CustomConstants;

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A mouse press counts only with the left button; touches always do.
bool IsLeftOrTouch(const PointerEventData& e) {
  return e.pointerId >= 0 || e.button == engine::ui::PointerButton::Left;
}

// Accepts null, so callers can pass parts that are absent, and skips the call when the state
// already matches.
void SetActiveIfDiffers(engine::SceneObject* o, bool active) {
  if (o && o->activeSelf() != active) o->SetActive(active);
}

}  // namespace

// ---- Joystick ----

float Joystick::Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
float Joystick::Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }

void Joystick::Start() {
  // The two settings are public fields and can be set without their setters, so the sign is
  // dropped here too.
  handleRange = std::fabs(handleRange);
  deadZone = std::fabs(deadZone);
  baseRect = GetComponent<RectTransform>();
  canvas = GetComponentInParent<engine::ui::Canvas>(true);
  if (!canvas) engine::Log::Error("The Joystick is not placed inside a canvas", this);
  if (RectTransform* h = handle.Get()) {
    // With the anchors at the parent's centre, anchored position (0, 0) is the rest position and
    // OnDrag can write plain offsets from the centre.
    h->anchorMin = h->anchorMax = {0.5f, 0.5f};
    h->SetAnchoredPosition({0, 0});
  }
  // Pause and focus loss do nothing until this is set. RealJoystick overrides Start without
  // calling this one, so its sticks keep the flag false.
  initializationDone = true;
}

// Converts canvas units to screen pixels for this control. A missing canvas or a user scale of
// zero or less counts as 1; a canvas factor of 2 with a user scale of 1.5 gives 3.
float Joystick::CanvasScaleFactor() const {
  const engine::ui::Canvas* c = canvas.Get();
  const float scale = c ? c->scaleFactor : 1.0f;
  return scale * (userScale > 0.0f ? userScale : 1.0f);
}

// Runs before the magnitude is taken, so movement along the locked axis counts neither towards the
// dead zone nor towards the clamp.
void Joystick::FormatInput() {
  if (axisOptions == AxisOptions::Horizontal) input.y = 0.0f;
  else if (axisOptions == AxisOptions::Vertical) input.x = 0.0f;
}

// Expresses the pointer's distance from the background's centre in radii. With a 200 by 200
// background and a scale of 2, the radius is 100 units or 200 pixels: a pointer 100 pixels to the
// right gives x = 0.5, and one 600 pixels to the right gives 3, which HandleInput cuts to 1.
void Joystick::OnDrag(PointerEventData* event) {
  RectTransform* bg = background.Get();
  if (!event || !bg) return;
  engine::ui::Canvas* c = canvas.Get();
  cam = c && c->renderMode == engine::ui::RenderMode::ScreenSpaceCamera ? c->worldCamera : nullptr;
  const Vec2 centre = RectTransformUtility::ScreenPointOf(*bg, RectTransformUtility::CanvasPoint(*bg));
  const Vec2 radius = bg->size() * 0.5f;
  const float scale = CanvasScaleFactor();
  // A background without area would mean dividing by zero; input and handle then stay as they
  // were.
  if (radius.x <= 0.0f || radius.y <= 0.0f) return;
  input = {(event->position.x - centre.x) / (radius.x * scale), (event->position.y - centre.y) / (radius.y * scale)};
  FormatInput();
  const float magnitude = Length(input);
  const Vec2 normalised = magnitude > 1e-5f ? input * (1.0f / magnitude) : Vec2{};
  // May rewrite input, so it has to run before the handle is placed from input below.
  HandleInput(magnitude, normalised, radius, cam.Get());
  if (RectTransform* h = handle.Get())
    h->SetAnchoredPosition({input.x * radius.x * handleRange, input.y * radius.y * handleRange});
}

void Joystick::HandleInput(float magnitude, Vec2 normalised, Vec2, engine::Camera*) {
  if (magnitude > deadZone) {
    if (magnitude > 1.0f) input = normalised;
  } else {
    input = {};
  }
}

// Does not read the event, so the pause and focus handlers can pass null.
void Joystick::OnPointerUp(PointerEventData*) {
  input = {};
  if (RectTransform* h = handle.Get()) h->SetAnchoredPosition({0, 0});
}

// Gives (0, 0) when the base rectangle is not known yet or the point cannot be converted.
Vec2 Joystick::ScreenPointToAnchoredPosition(Vec2 screenPoint) const {
  const RectTransform* base = baseRect.Get();
  if (!base) return {};
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*base, screenPoint, cam.Get(), local)) return {};
  // Pivots and the background's anchors sit at the centre, so the local point is the position.
  return local;
}

// Snaps one axis to -1, 0 or 1. On a single-axis stick the sign alone decides. Otherwise the angle
// from straight up, 0 to 180 degrees on either side, picks the sector, and the sectors overlap so
// that diagonals set both axes: (0.6, 0.6) lies at 45 degrees and gives 1 on both, while (0.3,
// 0.9) lies at about 18 degrees and gives 0 horizontally and 1 vertically.
float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
  if (value == 0.0f) return value;
  const float sign = value > 0.0f ? 1.0f : -1.0f;
  if (axisOptions != AxisOptions::Both) return sign;
  const float length = Length(input);
  if (length <= 0.0f) return value;
  // Rounding can push the quotient slightly past 1, where acos would return NaN.
  const float cosine = std::fmax(-1.0f, std::fmin(1.0f, input.y / length));
  const float angle = std::acos(cosine) * 57.29578f;
  if (snapAxis == AxisOptions::Horizontal) return angle >= 22.5f && angle <= 157.5f ? sign : 0.0f;
  if (snapAxis == AxisOptions::Vertical) return angle <= 67.5f || angle >= 112.5f ? sign : 0.0f;
  return value;
}

// Judges the current axes alone, without the memory DetectPressedStates has. An exact diagonal
// counts as vertical because the comparison accepts equality.
bool Joystick::IsVerticalTopPressed() const {
  const float h = Horizontal(), v = Vertical();
  return v >= C::JOYSTICK_TOP_ENTER && std::fabs(v) >= std::fabs(h);
}
// The bottom threshold is a signed value compared as it stands, unlike the horizontal one, which
// is negated for the left side.
bool Joystick::IsVerticalBottomPressed() const {
  const float h = Horizontal(), v = Vertical();
  return v <= C::JOYSTICK_BOTTOM_ENTER && std::fabs(v) >= std::fabs(h);
}
bool Joystick::IsVerticalTopHighPressed() const { return IsVerticalTopPressed() && Vertical() >= C::JOYSTICK_TOP_HIGH; }
// A strong push counts whatever the vertical axis does; a weaker one must exceed the vertical part
// by the margin, so near-diagonals do not register as sideways.
bool Joystick::IsHorizontalRightPressed() const {
  const float h = Horizontal(), v = Vertical();
  return h >= C::JOYSTICK_INSTANT_HORIZONTAL &&
         (h > C::JOYSTICK_DOMINANT_BEYOND || std::fabs(h) >= std::fabs(v) + C::JOYSTICK_DOMINANCE_MARGIN);
}
bool Joystick::IsHorizontalLeftPressed() const {
  const float h = Horizontal(), v = Vertical();
  return h <= -C::JOYSTICK_INSTANT_HORIZONTAL &&
         (h < -C::JOYSTICK_DOMINANT_BEYOND || std::fabs(h) >= std::fabs(v) + C::JOYSTICK_DOMINANCE_MARGIN);
}

// Call it once per frame: the hold and release counters count calls, and each Down flag is true
// just for the call in which its direction became pressed. An extra call in the same frame would
// wipe the Down flags before their readers saw them.
void Joystick::DetectPressedStates() {
  const bool active = isActiveAndEnabled();
  const float h = Horizontal(), v = Vertical();
  // Frames are counted even while the other side is still pressed, so the frame that releases one
  // side can already be the first hold frame of the other.
  if (h >= H_ENTER) {
    ++_rightHoldFrames;
    _leftHoldFrames = 0;
  } else if (h <= -H_ENTER) {
    ++_leftHoldFrames;
    _rightHoldFrames = 0;
  } else {
    _leftHoldFrames = _rightHoldFrames = 0;
  }
  // Counted before the release checks, so a release in this call leaves 0 and the next call sees
  // 1.
  ++_framesSinceLastRelease;

  const bool wasRight = horizontalRightPressed, wasLeft = horizontalLeftPressed;
  bool right = wasRight, left = wasLeft;
  const auto release = [this](HSide side) {
    _lastReleasedSide = side;
    _framesSinceLastRelease = 0;
  };
  // An inactive stick lets go at once, and a held side is recorded as a normal release so that the
  // crossing guard still applies.
  if (!active) {
    if (wasRight) release(HSide::Right);
    else if (wasLeft) release(HSide::Left);
    right = left = false;
  } else if (wasRight) {
    // Entering needs 0.5 but leaving needs 0.2 or less, so a stick wavering around 0.5 does not
    // flicker. A push to 0.55 that eases to 0.3 stays pressed and lets go at 0.2. Dominance is not
    // tested again while held, so tilting upwards does not release the side.
    if (!(h > H_EXIT)) {
      right = false;
      release(HSide::Right);
    }
  } else if (wasLeft) {
    if (!(h < -H_EXIT)) {
      left = false;
      release(HSide::Left);
    }
  } else {
    // Reached only when neither side was pressed before this call, so a release and the opposite
    // press fall in different calls.
    const bool dominant = std::fabs(h) >= std::fabs(v) + C::JOYSTICK_DOMINANCE_MARGIN;
    // Right after a release, crossing to the other side needs the stick held there a moment, so
    // a flick back through the centre does not press the opposite side at once.
    const bool guard = _framesSinceLastRelease < POST_RELEASE_GUARD_FRAMES;
    // Example: right is released at h = 0. On the next frame h = -0.6 has been held for 1 frame
    // with the guard still on, so left waits; one frame later it is pressed. If h was already -0.6
    // on the releasing frame, the next frame is the second held one and left is pressed then.
    // Pressing the same side again is not delayed.
    const auto allowed = [&](HSide side, int holdFrames) {
      return !guard || _lastReleasedSide == side || _lastReleasedSide == HSide::None || holdFrames >= CROSS_HOLD_FRAMES;
    };
    if (h >= H_ENTER && (h > C::JOYSTICK_DOMINANT_BEYOND || dominant) && allowed(HSide::Right, _rightHoldFrames))
      right = true;
    else if (h <= -H_ENTER && (h < -C::JOYSTICK_DOMINANT_BEYOND || dominant) && allowed(HSide::Left, _leftHoldFrames))
      left = true;
  }
  horizontalRightPressed = right;
  horizontalRightPressedDown = right && !wasRight;
  horizontalLeftPressed = left;
  horizontalLeftPressedDown = left && !wasLeft;

  const bool wasTop = verticalTopPressed, wasBottom = verticalBottomPressed, wasHigh = verticalTopHighPressed;
  // The vertical directions use the same threshold for entering and leaving, and lose the press as
  // soon as the horizontal part becomes larger.
  const bool top = active && v >= C::JOYSTICK_TOP_ENTER && std::fabs(v) >= std::fabs(h);
  const bool bottom = active && v <= C::JOYSTICK_BOTTOM_ENTER && std::fabs(v) >= std::fabs(h);
  // Built on top, so the high state cannot be true without the plain one.
  const bool high = top && v >= C::JOYSTICK_TOP_HIGH;
  verticalTopPressed = top;
  verticalTopPressedDown = top && !wasTop;
  verticalBottomPressed = bottom;
  verticalBottomPressedDown = bottom && !wasBottom;
  verticalTopHighPressed = high;
  verticalTopHighPressedDown = high && !wasHigh;
}

// No last side and a large frame count put the stick outside the crossing guard, so the next push
// to either side registers without a wait.
void Joystick::ClearPressedStates() {
  verticalTopPressed = verticalTopPressedDown = verticalTopHighPressed = verticalTopHighPressedDown = false;
  verticalBottomPressed = verticalBottomPressedDown = false;
  horizontalLeftPressed = horizontalLeftPressedDown = horizontalRightPressed = horizontalRightPressedDown = false;
  _leftHoldFrames = _rightHoldFrames = 0;
  _lastReleasedSide = HSide::None;
  _framesSinceLastRelease = 9999;
}

// Shared by OnDisable and ReleaseJoystick, so it can also run on a stick that stays enabled.
// Overrides call it and add their own cleanup.
void Joystick::DisableStep() {
  input = {};
  ClearPressedStates();
}

// The lifting of a finger may go unreported while the app is in the background, which would leave
// the stick pushed. The call is virtual, so a derived stick runs its own release.
void Joystick::OnApplicationPause(bool paused) {
  if (paused && initializationDone) OnPointerUp(nullptr);
}

void Joystick::OnApplicationFocus(bool focused) {
  if (!focused && initializationDone) OnPointerUp(nullptr);
}

// ---- Turn swipes ----

void SwipeTurnJoystick::ClearSwipePerformed(bool consumeSwipe) {
  // Clearing without consuming lets StepSwipe report the same held push again on its next run;
  // consuming blocks that until a new press or the re-arm timer.
  if (!turningOnHorizontal) return;
  turningSwipeLeftPerformed = turningSwipeRightPerformed = false;
  if (consumeSwipe) turningSwipeAlreadyConsumed = true;
}

// Reports the push itself, whether or not its swipe was already consumed.
bool SwipeTurnJoystick::IsSwipeRightHoldInProgress(float horizontal) const {
  return initialized && isPressed && turningOnHorizontal && horizontal >= horizontalDeadzone;
}

bool SwipeTurnJoystick::IsSwipeLeftHoldInProgress(float horizontal) const {
  return initialized && isPressed && turningOnHorizontal && horizontal <= -horizontalDeadzone;
}

// The swipe must be consumed before the turn's event arrives; otherwise the timer does not start
// for that turn.
void SwipeTurnJoystick::OnTurnStarted() {
  if (turningSwipeAlreadyConsumed && turningContinuously) remainingSwipeAgainEnableTime = SWIPE_AGAIN_ENABLE_TIME;
}

void SwipeTurnJoystick::ResetSwipeForPress() {
  turningSwipeAlreadyConsumed = false;
  remainingSwipeAgainEnableTime = 0.0f;
  if (turningOnHorizontal) turningSwipeLeftPerformed = turningSwipeRightPerformed = false;
}

// Needs a call per frame while pressed. Until the swipe is consumed it watches for a push that is
// at least as horizontal as vertical; afterwards it runs the timer if turning is continuous.
void SwipeTurnJoystick::StepSwipe(float h, float v, float deltaTime) {
  if (!turningSwipeAlreadyConsumed) {
    if (!turningSwipeRightPerformed && h >= horizontalDeadzone && std::fabs(h) >= std::fabs(v))
      turningSwipeRightPerformed = true;
    else if (!turningSwipeLeftPerformed && h <= -horizontalDeadzone && std::fabs(h) >= std::fabs(v))
      turningSwipeLeftPerformed = true;
  } else if (turningContinuously) {
    // The timer keeps falling below zero while a consumed push waits for its turn, so the earlier
    // value is what tells a running timer from an idle one.
    const float before = remainingSwipeAgainEnableTime;
    remainingSwipeAgainEnableTime -= deltaTime;
    // The timer runs only once a turn began; when it runs out a push still held turns again.
    if (before > 0.0f && remainingSwipeAgainEnableTime < 0.0f) {
      // The swipe is only re-armed here; the next step reports it if the push still passes the
      // threshold.
      turningSwipeAlreadyConsumed = false;
      remainingSwipeAgainEnableTime = 0.0f;
    }
  }
}

// Drops an earlier subscription first, so enabling twice does not leave two handlers. The handlers
// capture this object, so they must be removed before it goes away.
void SwipeTurnJoystick::Subscribe(PlayerController* controller) {
  Unsubscribe();
  if (!controller) return;
  subscribedTo_ = controller;
  leftToken_ = controller->OnTurnLeftStarted.Add([this](PlayerController*) { OnTurnStarted(); });
  rightToken_ = controller->OnTurnRightStarted.Add([this](PlayerController*) { OnTurnStarted(); });
}

void SwipeTurnJoystick::Unsubscribe() {
  if (auto* controller = CustomController::HeroControllerOf(subscribedTo_.Get())) {
    controller->OnTurnLeftStarted.Remove(leftToken_);
    controller->OnTurnRightStarted.Remove(rightToken_);
  }
  // Forgotten whether or not the controller could still be found, so a later call starts from the
  // unsubscribed state.
  subscribedTo_ = nullptr;
  leftToken_ = rightToken_ = -1;
}

// ---- GridJoystick ----

PlayerController* GridJoystick::GetPlayerController() {
  // Looked up again on each call until a hero is there. The result can be null, and callers check
  // it.
  if (!player) player = CharacterManager::GetPlayerCharacter();
  PlayerCharacter* hero = player.Get();
  return hero ? CustomController::HeroControllerOf(hero->controller.Get()) : nullptr;
}

// Update steps no swipes and ReanchorToAngle refuses to work until this has run.
void GridJoystick::InitIfNotLoaded() {
  if (initialized) return;
  joystickDisabledTouchImage = GetComponent<engine::ui::Image>();
  if (engine::Transform* icon = transform().Find(DisabledJoystickName)) disabledJoystick = &icon->sceneObject();
  if (!player) player = CharacterManager::GetPlayerCharacter();
  initialized = true;
  isTutorial = LevelManager::IsStartLevelFirstTime();
}

void GridJoystick::Start() {
  Joystick::Start();
  InitIfNotLoaded();
}

// The background is shown exactly when the idle icon and the touch image are not. isBeingUsed
// reads the image's state back, so changing the image elsewhere would change its answer.
void GridJoystick::ShowIdle(bool idle) {
  if (RectTransform* bg = background.Get()) SetActiveIfDiffers(&bg->sceneObject(), !idle);
  SetActiveIfDiffers(disabledJoystick.Get(), idle);
  if (engine::ui::Image* image = joystickDisabledTouchImage.Get())
    if (image->enabled() != idle) image->SetEnabled(idle);
}

void GridJoystick::OnEnable() {
  ShowIdle(true);
  if (turningOnHorizontal && turningContinuously) Subscribe(GetPlayerController());
}

void GridJoystick::DisableStep() {
  // Forwarded touches are cancelled while the controller can still be reached through this stick,
  // since their normal end may not arrive here.
  if (PlayerController* controller = GetPlayerController()) controller->CancelAllTargetTouches();
  Joystick::DisableStep();
  ShowIdle(true);
  Unsubscribe();
}

void GridJoystick::Update() {
  if (initialized && turningOnHorizontal && isPressed) StepSwipe(Horizontal(), Vertical(), engine::Time::deltaTime());
}

void GridJoystick::OnPointerDown(PointerEventData* event) {
  PlayerController* controller = GetPlayerController();
  PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  // Passed on before the pause and button checks, so the controller hears of presses that do not
  // move the stick. The flag tells it whether this stick is the turn zone.
  if (controller) controller->BeginTargetTouch(event, controls && controls->turnZoneJoystick.Get() == this);
  if (GameManager::IsGamePaused() || !event || !IsLeftOrTouch(*event)) return;
  if (controls && controls->joystick.Get() == this && LevelManager::IsStartLevel() && GuiManager::IsInstanceSet())
    GuiManager::Instance().TutorialMovementUsed();
  isPressed = true;
  lastPointerPosition = event->position;
  ResetSwipeForPress();
  // The stick opens where the finger lands.
  if (RectTransform* bg = background.Get()) bg->SetAnchoredPosition(ScreenPointToAnchoredPosition(event->position));
  // Shown after the move, so the circle does not appear at its old place first.
  ShowIdle(false);
  if (isTutorial && axisOptions == AxisOptions::Horizontal) {
    if (GuiManager::IsInstanceSet()) SetActiveIfDiffers(GuiManager::Instance().touchIconSwipe.Get(), false);
    isTutorial = false;
  }
  // Comes last because the base class measures from the background's new centre. It calls the
  // virtual OnDrag, so the press also reaches MoveTargetTouch, after BeginTargetTouch.
  Joystick::OnPointerDown(event);
}

void GridJoystick::OnDrag(PointerEventData* event) {
  if (PlayerController* controller = GetPlayerController()) controller->MoveTargetTouch(event);
  if (event) lastPointerPosition = event->position;
  Joystick::OnDrag(event);
}

void GridJoystick::OnPointerUp(PointerEventData* event) {
  if (PlayerController* controller = GetPlayerController()) controller->EndTargetTouch(event);
  // A null event passes this test: it comes from pause or focus loss and must still release the
  // stick.
  if (GameManager::IsGamePaused() || (event && !IsLeftOrTouch(*event))) return;
  isPressed = false;
  // The swipe flags stay set after the release, so a quick flick can still be read; the next press
  // clears them.
  remainingSwipeAgainEnableTime = 0.0f;
  ShowIdle(true);
  Joystick::OnPointerUp(event);
}

// Filters touches for the free left movement stick alone, and just while the limit is switched on;
// other sticks accept every point.
bool GridJoystick::IsRaycastLocationValid(Vec2 screenPoint, const engine::Camera*) {
  InputManager* manager = InputManager::InstanceIfSet();
  if (!manager || manager->movementLeftJoystickFree.Get() != this || !CustomConstants::SCHEME_EIGHT_MOVE_JOYSTICK_TOUCH_LIMIT)
    return true;
  const engine::ui::Canvas* root = rootCanvas.Get();
  if (!root)
    if (auto* c = GetComponentInParent<engine::ui::Canvas>(true)) root = c->rootCanvas();
  const float s = root ? root->scaleFactor : 1.0f;
  const RectTransform* icon = disabledJoystick ? disabledJoystick->GetComponent<RectTransform>() : nullptr;
  if (CustomConstants::SCHEME_EIGHT_MOVE_JOYSTICK_TOUCH_FOLLOWS_ICON && icon) {
    // Two opposite corners are converted to screen pixels so that they can be compared with the
    // touch point directly.
    const engine::Rect r = RectTransformUtility::CanvasRect(*icon);
    const Vec2 low = RectTransformUtility::ScreenPointOf(*icon, {r.x, r.y});
    const Vec2 high = RectTransformUtility::ScreenPointOf(*icon, {r.x + r.width, r.y + r.height});
    // A little room around the icon so a thumb beside it still starts the stick.
    const float grow = CustomConstants::SCHEME_EIGHT_MOVE_JOYSTICK_TOUCH_MARGIN * s * (userScale > 0.0f ? userScale : 1.0f);
    return screenPoint.x >= low.x - grow && screenPoint.x <= high.x + grow && screenPoint.y >= low.y - grow &&
           screenPoint.y <= high.y + grow;
  }
  // Without the icon rule, a single vertical line bounds the area: the limit is in canvas units,
  // so a limit of 400 at a scale of 2 accepts x up to 800 pixels.
  return screenPoint.x <= CustomConstants::SCHEME_EIGHT_MOVE_JOYSTICK_TOUCH_MAX_X * s;
}

// A stick without the touch image counts as being used.
bool GridJoystick::isBeingUsed() const {
  const engine::ui::Image* image = joystickDisabledTouchImage.Get();
  return !(image && image->enabled());
}

// Keeps the push strength and changes just its direction. Returns false, with nothing changed,
// when the stick is not held open or is barely pushed.
bool GridJoystick::ReanchorToAngle(float stickAngleDegrees) {
  RectTransform* bg = background.Get();
  RectTransform* h = handle.Get();
  if (!initialized || !isPressed || !bg || !h || !bg->sceneObject().activeSelf()) return false;
  // Compares squares, so 0.01 stands for a length of 0.1.
  if (input.x * input.x + input.y * input.y <= 0.01f) return false;
  const float m = std::fmin(1.0f, Length(input));
  const float radians = stickAngleDegrees * 0.017453292f;
  // Sine goes to x and cosine to y because 0 degrees is up and angles run clockwise: 90 degrees
  // gives (1, 0).
  const float sx = std::sin(radians), cy = std::cos(radians);
  const Vec2 offset{sx * m * bg->size().x * 0.5f, cy * m * bg->size().y * 0.5f};
  // The finger stays where it is; the background moves so that the stick points at the angle.
  bg->SetAnchoredPosition(ScreenPointToAnchoredPosition(lastPointerPosition - offset * CanvasScaleFactor()));
  // Set directly so that the new direction holds without a drag event. It agrees with what OnDrag
  // would compute: with radius 100, scale 2, strength 0.5 and 90 degrees, the centre lies 100
  // pixels left of the finger, and 100 / (100 * 2) is 0.5.
  input = {sx * m, cy * m};
  h->SetAnchoredPosition(offset * handleRange);
  return true;
}

// ---- Gamepad sticks ----

platform::InputPlayer* RealJoystick::Player() const {
  // The player is cached once found; until then each call tries again.
  if (!realInput)
    if (platform::InputSystem* system = platform::InputSystem::Find()) realInput = system->GetPlayer(0);
  return realInput;
}

float RealJoystick::Horizontal() const {
  const float h = GetHorizontalInput();
  return snapX ? SnapFloat(h, AxisOptions::Horizontal) : h;
}

float RealJoystick::Vertical() const {
  const float v = GetVerticalInput();
  return snapY ? SnapFloat(v, AxisOptions::Vertical) : v;
}

float MoveRealJoystick::GetHorizontalInput() const {
  // Without an input player the axis reads 0, like a centred stick.
  platform::InputPlayer* p = Player();
  return p ? p->GetAxis(PlayerControls::ACTION_MOVE_HORIZONTAL) : 0.0f;
}

float MoveRealJoystick::GetVerticalInput() const {
  platform::InputPlayer* p = Player();
  return p ? p->GetAxis(PlayerControls::ACTION_MOVE_VERTICAL) : 0.0f;
}

float TurnRealJoystick::GetHorizontalInput() const {
  platform::InputPlayer* p = Player();
  return p ? p->GetAxis(PlayerControls::ACTION_TURN_HORIZONTAL) : 0.0f;
}

void TurnRealJoystick::InitIfNotLoaded() {
  if (initialized) return;
  if (!player) player = CharacterManager::GetPlayerCharacter();
  initialized = true;
}

void TurnRealJoystick::Start() { InitIfNotLoaded(); }

void TurnRealJoystick::OnEnable() {
  if (!turningOnHorizontal || !turningContinuously) return;
  // Looks the hero up itself, so it does not depend on InitIfNotLoaded having run.
  if (!player) player = CharacterManager::GetPlayerCharacter();
  PlayerCharacter* hero = player.Get();
  Subscribe(hero ? CustomController::HeroControllerOf(hero->controller.Get()) : nullptr);
}

void TurnRealJoystick::DisableStep() {
  Joystick::DisableStep();
  Unsubscribe();
}

void TurnRealJoystick::OnSwipeDown() {
  isPressed = true;
  ResetSwipeForPress();
}

// Stops the re-arm timer but keeps an unread swipe for its reader.
void TurnRealJoystick::OnSwipeUp() {
  isPressed = false;
  remainingSwipeAgainEnableTime = 0.0f;
}

void TurnRealJoystick::Update() {
  // While another controller type was the last active one, the stick is not read and its press
  // state stays as it is.
  if (GameData::State().lastActiveControllerType != platform::ControllerType::Joystick) return;
  const float h = Horizontal();
  // Crossing the dead zone plays the part of a finger going down or up: with a zone of 0.5, moving
  // from 0.4 to 0.6 starts a press.
  const bool pushed = std::fabs(h) >= horizontalDeadzone;
  if (pushed && !isPressed) OnSwipeDown();
  else if (!pushed && isPressed) OnSwipeUp();
  // Passing 0 as the vertical part means a push past the dead zone passes the dominance test in
  // StepSwipe.
  if (isPressed && initialized && turningOnHorizontal) StepSwipe(h, 0.0f, engine::Time::deltaTime());
}

}  // namespace game

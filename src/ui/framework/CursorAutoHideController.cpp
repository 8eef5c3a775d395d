/*
 * Shows the mouse pointer while it is in use and hides it after a spell without mouse activity.
 * Tick goes through the overriding cases first, each returning early, and only then weighs
 * activity against the timeout. The force calls act at once and leave state that the next Tick
 * reads. Times are unscaled, so slowing or pausing the game doesn't stretch them. While virtual
 * test actions are enabled, input comes from them and the real cursor is left alone.
 */
#include "ui/framework/CursorAutoHideController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/input/InputMapping.h"
#include "platform/services/DeviceFacts.h"
#include "player/ControlSchemeInputResolver.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "ui/framework/UINavigationManager.h"

namespace game {

namespace {

constexpr int MouseButtons = 3;

}  // namespace

engine::Vec3 CursorAutoHideController::GetMousePosition() {
  const engine::Vec2 p = AutoTestVirtualActions::IsEnabled() ? AutoTestVirtualActions::GetPointerPosition()
                                                             : platform::InputSystem::Get().mouse().position();
  return {p.x, p.y, 0};
}

bool CursorAutoHideController::GetMouseButton(int button) {
  if (AutoTestVirtualActions::IsEnabled()) return AutoTestVirtualActions::GetPointerButton(button);
  return platform::InputSystem::Get().mouse().GetButtonById(button);
}

bool CursorAutoHideController::GetMouseButtonDown(int button) {
  if (AutoTestVirtualActions::IsEnabled()) return AutoTestVirtualActions::GetPointerButtonDown(button);
  return platform::InputSystem::Get().mouse().GetButtonDownById(button);
}

engine::Vec2 CursorAutoHideController::GetMouseScrollDelta() {
  if (AutoTestVirtualActions::IsEnabled()) return AutoTestVirtualActions::GetScrollDelta();
  const platform::Controller& mouse = platform::InputSystem::Get().mouse();
  return {mouse.GetAxisRaw(platform::kMouseWheelAcross), mouse.GetAxisRaw(platform::kMouseWheel)};
}

void CursorAutoHideController::TakeNavigationManager() {
  // Retried from Tick until the manager exists; the check keeps this controller from calling
  // Instance() too early.
  if (!navigationManager && UINavigationManager::IsInstanceSet()) navigationManager = &UINavigationManager::Instance();
}

void CursorAutoHideController::Awake() {
  // Squared once, so Tick can compare squared distances without a root. With a threshold of 3 the
  // limit is 9: a move of (2, 2) gives 8 and doesn't count, (3, 1) gives 10 and does.
  moveThresholdPxSq = moveThresholdPx * moveThresholdPx;
  TakeNavigationManager();
  lastMousePos = GetMousePosition();
  Apply(true);
}

void CursorAutoHideController::OnEnable() {
  lastMouseActivityUnscaledTime = engine::Time::unscaledTime();
  forceVisibleUntilUnscaledTime = 0;
  forceHiddenUntilMouseMove = false;
}

void CursorAutoHideController::NoteActivity(float now) {
  lastMouseActivityUnscaledTime = now;
  forceVisibleUntilUnscaledTime = now + minVisibleAfterActivitySec;
}

// Also moves the position and time baselines to the present, so when an overriding case ends,
// travel and time spent in it count neither as movement nor as idleness.
void CursorAutoHideController::ClearForcedStates(float now) {
  forceHiddenUntilMouseMove = false;
  forceVisibleUntilUnscaledTime = 0;
  lastMouseActivityUnscaledTime = now;
  lastMousePos = GetMousePosition();
}

void CursorAutoHideController::Apply(bool visible) {
  if (AutoTestVirtualActions::IsEnabled()) return;
  // The platform's real state is compared too, because the cursor may have been changed elsewhere,
  // which the remembered value alone would miss.
  if (visible != lastAppliedVisible || visible != platform::DeviceFacts::Get().CursorVisible())
    CustomPlatformUtils::SetCursorVisible(visible, onlyTransparent);
  lastAppliedVisible = visible;
}

void CursorAutoHideController::Tick() {
  if (AutoTestVirtualActions::IsEnabled()) {
    lastMousePos = GetMousePosition();
    return;
  }
  TakeNavigationManager();
  const float now = engine::Time::unscaledTime();
  if (!CustomPlatformUtils::IsPCVersion()) {
    Apply(false);
    return;
  }
  // Bypasses Apply to pass false instead of onlyTransparent. The remembered state is therefore set
  // by hand, so that a later Apply(true) sees a difference.
  if (ControlSchemeInputResolver::IsSchemeEightMouseLookActive()) {
    ClearForcedStates(now);
    CustomPlatformUtils::SetCursorVisible(false, false);
    lastAppliedVisible = false;
    return;
  }
  // The loading screen and the intro hold the pointer hidden while they hand over to the next scene.
  if (const UINavigationManager* navigation = navigationManager.Get(); navigation && navigation->preventCursorVisible) {
    ClearForcedStates(now);
    Apply(false);
    return;
  }
  if (!UINavigationManager::IsMenuNavigationPossible()) {
    ClearForcedStates(now);
    Apply(true);
    return;
  }
  bool held = false, pressed = false;
  for (int button = 0; button < MouseButtons; ++button) {
    held = held || GetMouseButton(button);
    pressed = pressed || GetMouseButtonDown(button);
  }
  const engine::Vec2 scroll = GetMouseScrollDelta();
  const engine::Vec3 position = GetMousePosition();
  const float dx = position.x - lastMousePos.x, dy = position.y - lastMousePos.y;
  // The baseline advances every tick, so the threshold applies to one tick's travel; a slow drift
  // below it never adds up to a move.
  const bool moved = now >= ignoreMovementUntilUnscaledTime && dx * dx + dy * dy > moveThresholdPxSq;
  lastMousePos = position;
  // While force-hidden, clicks and scrolling don't bring the pointer back; only a counted move
  // does.
  if (forceHiddenUntilMouseMove) {
    if (!moved) {
      Apply(false);
      return;
    }
    forceHiddenUntilMouseMove = false;
    NoteActivity(now);
  } else if (held || moved || scroll.SqrMagnitude() != 0 || pressed) {
    NoteActivity(now);
  }
  const float timeout = std::max(timeoutWithControllerSec, 0.0f);
  // A timeout of zero or less means the pointer never hides here. With a timeout of 3, activity at
  // 10 and a minimum visible time of 5, it stays until just before 15, as the later limit wins.
  const bool visible =
      timeout == 0 || now < forceVisibleUntilUnscaledTime || now - lastMouseActivityUnscaledTime <= timeout || held;
  Apply(visible);
}

void CursorAutoHideController::ForceHiddenImmediate() {
  if (AutoTestVirtualActions::IsEnabled()) return;
  forceHiddenUntilMouseMove = true;
  // Clears any running ignore period, so the very next real move can reveal the pointer.
  ignoreMovementUntilUnscaledTime = 0;
  // Minus infinity makes the idle time exceed any finite timeout, even right after startup when
  // the clock is still near zero.
  lastMouseActivityUnscaledTime = -std::numeric_limits<float>::infinity();
  forceVisibleUntilUnscaledTime = 0;
  lastMousePos = GetMousePosition();
  Apply(false);
}

void CursorAutoHideController::ForceVisibleFor(float seconds) {
  if (AutoTestVirtualActions::IsEnabled()) return;
  const float now = engine::Time::unscaledTime();
  forceHiddenUntilMouseMove = false;
  // Restarts the idle timeout as well, so the pointer stays for the longer of the two: 2 seconds
  // asked with a timeout of 5 gives 5.
  lastMouseActivityUnscaledTime = now;
  forceVisibleUntilUnscaledTime = now + std::max(seconds, 0.0f);
  Apply(true);
}

}  // namespace game

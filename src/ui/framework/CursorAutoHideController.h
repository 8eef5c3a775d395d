#pragma once
// Whether the mouse cursor shows, as a small per-frame state machine on real time. Outside the
// desktop version it never shows; during scheme-eight mouse look it is hidden and locked; while
// the mouse drives the menus it shows; while a gamepad drives them it hides some time after the
// last mouse activity, hides at once when a gamepad connects (until the mouse really moves) and
// shows for a moment when one disconnects. While the navigation manager prevents the pointer (a
// scene handing over to the next), it stays hidden.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class UINavigationManager;

class CursorAutoHideController : public engine::Component {
 public:
  engine::Ref<UINavigationManager> navigationManager;
  float timeoutWithControllerSec = 2.5f;
  float minVisibleAfterActivitySec = 0.35f;
  float moveThresholdPx = 1.25f;
  bool onlyTransparent = true;
  bool lastAppliedVisible = false;
  engine::Vec3 lastMousePos{};
  float lastMouseActivityUnscaledTime = -std::numeric_limits<float>::infinity();
  float forceVisibleUntilUnscaledTime = 0;
  float ignoreMovementUntilUnscaledTime = 0;
  bool forceHiddenUntilMouseMove = false;
  float moveThresholdPxSq = 0;

  void Tick();
  // A gamepad came: the pointer goes until the mouse moves.
  void ForceHiddenImmediate();
  // A gamepad went: the pointer shows for at least `seconds`.
  void ForceVisibleFor(float seconds);
  void Apply(bool visible);

  // The mouse, from the self-checks' virtual source while it is on.
  static engine::Vec3 GetMousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static engine::Vec2 GetMouseScrollDelta();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override { Tick(); }

 private:
  void NoteActivity(float now);
  void ClearForcedStates(float now);
  void TakeNavigationManager();
};

}  // namespace game

#pragma once
// Scheme eight's touches: the touch records with their taps and holds, the camera turns the player
// starts (the quick turn, the ground-tap turn, the recentre, the turn toward a tapped target, the
// "Quick Turn" key), the pending tap target, the stick re-anchor, the forward that stick movement
// is relative to, and tap targeting (the screen tap, the widened enemy tap, the pointer attack and
// the hover kind). One lives in each hero's scheme-eight state; the touch records the tests read
// stay on the controller, which is bound on every access.
#include "engine/core/Math.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightHeroBound.h"

namespace engine {
class Camera;
class Component;
}  // namespace engine

namespace engine::ui {
struct PointerEventData;
}  // namespace engine::ui

namespace game {

class EnemyCharacter;
class PlayerController;

class SchemeEightTouches : public SchemeEightHeroBound<SchemeEightTouches> {
 public:
  static constexpr float SchemeEightTouchHoldSeconds = 0.3f;
  // Without a drag threshold of the event system a press may wander this far and stay a tap.
  static constexpr float SchemeEightDefaultDragThresholdPixels = 10.0f;
  int releaseTargetTouchFrame = -1;
  void BeginTargetTouch(engine::ui::PointerEventData* event, bool fromTurnZone);
  void MoveTargetTouch(engine::ui::PointerEventData* event);
  void EndTargetTouch(engine::ui::PointerEventData* event);
  void CancelTargetTouch(int pointerId);
  // Also resets the turn driver, the stop tracking and the pending tap target.
  void CancelAllTargetTouches();
  // Seconds the active touch has been down while it attacks; hold-to-charge attacks read it.
  float SchemeEightTargetTouchDuration() const;
  bool CanStartSchemeEightTouchTurn(const PlayerController::TargetTouch& touch) const;
  bool CanStartSchemeEightQuickTurn(const PlayerController::TargetTouch& touch) const;
  bool CanStartSchemeEightTargetTurn(const PlayerController::TargetTouch& touch) const;
  void TurnSchemeEightTowardTappedTarget(const PlayerController::TargetTouch& touch, engine::Component* target);
  void BeginSchemeEightOffscreenTapTarget(const PlayerController::TargetTouch& touch);
  void UpdateSchemeEightPendingTapTarget();
  bool StartSchemeEightQuickTurn(bool fromTap);
  bool TryStartSchemeEightQuickTurn(const PlayerController::TargetTouch& touch);
  bool TryStartSchemeEightGroundTapTurn();
  // Behind the hero, only while the stick rests.
  bool TryStartSchemeEightRecenterTurn();
  // The camera into the tap band around the target (when `turnCamera`), and the hero facing it
  // at once unless the stick is held.
  bool StartSchemeEightTurnToward(engine::Component* target, bool turnCamera);
  void StartSchemeEightR3EnemyTurn();
  // After a tap turn under a movement lock, the stick's base follows so the thumb keeps its meaning.
  void UpdateSchemeEightJoystickReanchor();
  // The frame's touch steps: the release frame, the "Quick Turn" key and the hold promotion.
  void ReleaseSchemeEightTapTouchIfDue();
  void UpdateSchemeEightQuickTurnKey();
  void PromoteSchemeEightHeldTouch();
  // On desktop the left mouse button outside the interface is a touch from the drag zone: pressed
  // there, it is followed until released wherever the pointer goes.
  void HandleSchemeEightPointerClick(bool pointerOverUI);
  int schemeEightMouseHandledFrame = -1;
  // The scheme-eight touch and camera upkeep of the frame: touches are dropped while paused, under
  // another scheme, without focus or a living hero; otherwise the camera turns by mouse and stick.
  void UpdateTargetTouches();
  // ---- Tap targeting: what lies under a screen point ----
  // True when the tap was used (a target, an interaction or a handled miss); `targeted` is the
  // enemy or breakable object that became the target.
  bool ProcessSchemeEightScreenTarget(engine::Vec2 screenPosition, engine::Component*& targeted);
  // Queues a melee or ranged attack on a tapped target.
  void QueueSchemeEightPointerAttack(engine::Component* target);
  // A tap beside an enemy: the nearest enemy whose body and health-bar rectangle, padded by 0.05
  // screen heights, holds the tap and that may become target (or an off-screen one to turn to).
  bool TryTargetSchemeEightEnemyNearTap(engine::Camera* camera, engine::Vec2 screenPosition, EnemyCharacter*& targeted);
  // The union of the enemy's body-box and health-bar screen rectangles, in pixels; a group with a
  // point behind the camera is left out.
  static bool TryGetSchemeEightEnemyScreenRect(const engine::Camera* camera, const EnemyCharacter* enemy,
                                               engine::Rect& rect);
  // Folds the screen bounds of the shared point list into min and max.
  static void AddSchemeEightTapGroup(bool& hasPoint, engine::Vec2& min, engine::Vec2& max);
  // Not returning home, seen within 40 m, and its marker point off the view.
  bool IsSchemeEightOffscreenTapCandidate(const engine::Camera* camera, const EnemyCharacter* enemy) const;
  PlayerController::SchemeEightHoverKind ComputeSchemeEightPointerHoverKind(engine::Camera* camera,
                                                                            engine::Vec2 screenPosition);
  // Desktop, focused, visible cursor, scheme 8, living hero, no pause, not over the UI; recomputed
  // after 0.1 s of real time or a 2-pixel move.
  PlayerController::SchemeEightHoverKind GetSchemeEightPointerHoverKind(bool pointerOverUI);
  bool HasPendingTurnZoneTap() const;
  // The camera forward stick movement is relative to: under a movement lock the forward the stick
  // meant when a player or automatic turn began, else the rig's forward; flat.
  engine::Vec3 GetSchemeEightMovementForward(engine::Vec3 rigForward, engine::Vec2 axes) const;
};

}  // namespace game

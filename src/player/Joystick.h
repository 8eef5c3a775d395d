#pragma once
// The HUD's on-screen joysticks and the gamepad sticks presented as joysticks. A drag on the
// background circle becomes a stick vector of length up to 1; once per frame the hero controller
// has every joystick it reads detect per-direction pressed states with enter and exit thresholds,
// which the grid gates read like buttons. Sideways pushes of a turning joystick become turn
// swipes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Camera;
namespace ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace platform {
class InputPlayer;
}

namespace game {

class PlayerCharacter;
class PlayerController;

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public engine::Component,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IPointerUpHandler {
 public:
  enum class HSide { None = 0, Left = 1, Right = 2 };

  static constexpr float H_ENTER = 0.5f;
  static constexpr float H_EXIT = 0.2f;
  static constexpr int CROSS_HOLD_FRAMES = 2;
  static constexpr int POST_RELEASE_GUARD_FRAMES = 2;

  // ---- Settings of the scene object ----
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  // ---- Parts ----
  engine::Ref<engine::ui::RectTransform> background, handle, baseRect;
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::Camera> cam;

  engine::Vec2 input{};
  // The size factor the player chose for this control in the layout editor.
  float userScale = 1.0f;
  bool initializationDone = false;

  bool verticalTopPressed = false, verticalTopPressedDown = false;
  bool verticalTopHighPressed = false, verticalTopHighPressedDown = false;
  bool verticalBottomPressed = false, verticalBottomPressedDown = false;
  bool horizontalLeftPressed = false, horizontalLeftPressedDown = false;
  bool horizontalRightPressed = false, horizontalRightPressedDown = false;

  int _leftHoldFrames = 0;
  int _rightHoldFrames = 0;
  HSide _lastReleasedSide = HSide::None;
  int _framesSinceLastRelease = 9999;

  void OnDrag(engine::ui::PointerEventData* event) override;
  virtual float Horizontal() const;
  virtual float Vertical() const;
  engine::Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  void OnPointerDown(engine::ui::PointerEventData* event) override { OnDrag(event); }
  void OnPointerUp(engine::ui::PointerEventData* event) override;

  float HandleRange() const { return handleRange; }
  void SetHandleRange(float v) { handleRange = v < 0 ? -v : v; }
  float DeadZone() const { return deadZone; }
  void SetDeadZone(float v) { deadZone = v < 0 ? -v : v; }

  // Once per frame, by the hero controller.
  void DetectPressedStates();
  bool IsVerticalTopPressed() const;
  bool IsVerticalBottomPressed() const;
  bool IsVerticalTopHighPressed() const;
  bool IsHorizontalRightPressed() const;
  bool IsHorizontalLeftPressed() const;
  void ClearPressedStates();

  // The canvas's scale factor times the player's size factor.
  float CanvasScaleFactor() const;
  engine::Vec2 ScreenPointToAnchoredPosition(engine::Vec2 screenPoint) const;
  float SnapFloat(float value, AxisOptions snapAxis) const;

  // Lets go through the disable step (a full-screen menu opened).
  void ReleaseJoystick() { DisableStep(); }

 protected:
  void Start() override;
  void OnDisable() override { DisableStep(); }
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  virtual void DisableStep();
  virtual void HandleInput(float magnitude, engine::Vec2 normalised, engine::Vec2 radius, engine::Camera* camera);
  void FormatInput();
};

class FixedJoystick : public Joystick {};

// The turn swipes of a sideways push: once per push, again 0.8 s after each turn began while the
// push is held and turning is continuous. Shared by the touch joystick and the gamepad's turn stick.
class SwipeTurnJoystick {
 public:
  virtual ~SwipeTurnJoystick() = default;
  static constexpr float SWIPE_AGAIN_ENABLE_TIME = 0.8f;

  bool turningOnHorizontal = false;
  bool turningContinuously = false;
  float horizontalDeadzone = 0.5f;
  bool initialized = false;
  bool isPressed = false;
  bool turningSwipeLeftPerformed = false;
  bool turningSwipeRightPerformed = false;
  bool turningSwipeAlreadyConsumed = false;
  float remainingSwipeAgainEnableTime = 0.0f;

  bool WasSwipeLeftPerformed() const { return turningSwipeLeftPerformed && !turningSwipeAlreadyConsumed; }
  bool WasSwipeRightPerformed() const { return turningSwipeRightPerformed && !turningSwipeAlreadyConsumed; }
  void ClearSwipePerformed(bool consumeSwipe);
  bool IsSwipeRightHoldInProgress(float horizontal) const;
  bool IsSwipeLeftHoldInProgress(float horizontal) const;
  // The hero controller's turn-started events: a consumed swipe of a continuous push re-arms.
  void OnTurnStarted();

 protected:
  // A new press: the swipe is fresh.
  void ResetSwipeForPress();
  // One frame of the swipe detection while pressed.
  void StepSwipe(float h, float v, float deltaTime);
  void Subscribe(PlayerController* controller);
  void Unsubscribe();

 private:
  engine::Ref<engine::Component> subscribedTo_;
  engine::EventToken leftToken_ = -1, rightToken_ = -1;
};

// A joystick whose own sideways push is read for the turn swipes.
template <class Stick>
class SwipeTurnStick : public Stick, public SwipeTurnJoystick {
 public:
  bool IsSwipeRightHoldInProgress() const { return SwipeTurnJoystick::IsSwipeRightHoldInProgress(this->Horizontal()); }
  bool IsSwipeLeftHoldInProgress() const { return SwipeTurnJoystick::IsSwipeLeftHoldInProgress(this->Horizontal()); }
};

// The game's touch joystick: it opens under the finger, reports sideways swipes as turns and in
// scheme 8 limits where a touch may start it.
class GridJoystick : public SwipeTurnStick<FixedJoystick>, public engine::ui::ICanvasRaycastFilter {
 public:
  static constexpr const char* DisabledJoystickName = "DisabledJoystick";

  engine::Ref<PlayerCharacter> player;
  engine::Ref<engine::ui::Image> joystickDisabledTouchImage;
  engine::Ref<engine::SceneObject> disabledJoystick;
  bool isTutorial = false;
  engine::Ref<engine::ui::Canvas> rootCanvas;
  engine::Vec2 lastPointerPosition{};

  void OnPointerDown(engine::ui::PointerEventData* event) override;
  void OnDrag(engine::ui::PointerEventData* event) override;
  void OnPointerUp(engine::ui::PointerEventData* event) override;
  bool IsRaycastLocationValid(engine::Vec2 screenPoint, const engine::Camera* camera) override;

  bool isBeingUsed() const;
  engine::Vec2 RawInput() const { return input; }
  PlayerController* GetPlayerController();
  // Turns the stick to `stickAngleDegrees` (0 up, clockwise) under the resting finger.
  bool ReanchorToAngle(float stickAngleDegrees);

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void DisableStep() override;

 private:
  void InitIfNotLoaded();
  void ShowIdle(bool idle);
};

// A gamepad stick as a joystick: its axes come from named actions of player 0.
class RealJoystick : public Joystick {
 public:
  mutable platform::InputPlayer* realInput = nullptr;  // player 0, taken on first use
  float Horizontal() const override;
  float Vertical() const override;
  virtual float GetHorizontalInput() const = 0;
  virtual float GetVerticalInput() const = 0;

 protected:
  void Start() override {}
  platform::InputPlayer* Player() const;
};

class MoveRealJoystick : public RealJoystick {
 public:
  float GetHorizontalInput() const override;
  float GetVerticalInput() const override;
};

// The gamepad's turn stick: sideways pushes are turn swipes.
class TurnRealJoystick : public SwipeTurnStick<RealJoystick> {
 public:
  TurnRealJoystick() {
    turningOnHorizontal = true;
    turningContinuously = true;
  }
  engine::Ref<PlayerCharacter> player;
  float GetHorizontalInput() const override;
  float GetVerticalInput() const override { return 0.0f; }
  void OnSwipeDown();
  void OnSwipeUp();

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void DisableStep() override;

 private:
  void InitIfNotLoaded();
};

}  // namespace game

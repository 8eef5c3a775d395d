#pragma once
// Components that help test input on a device; the game's own code uses none of them.
//   InputAxisLogger     logs the movement axes and the first gamepad's raw axes when they change
//   InputCheckerScript  colours four HUD images by key and button states
//   RotatePlayerScript  turns the hero about the vertical axis by horizontal drags
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace platform {
class InputPlayer;
}

namespace game {

class PlayerCharacter;

class InputAxisLogger : public engine::Component {
 public:
  int playerId = 0;
  std::string horizontalAction = "Move Horizontal";
  std::string verticalAction = "Move Vertical";
  int joystickIndex = 0;
  float changeThreshold = 0.02f;
  bool alsoLogRawJoystickAxes = true;

  // The bound gamepad's id, -1 for none (visible for testing).
  int BoundJoystickId() const { return _js; }

 protected:
  // Subscribes to gamepad connection changes while enabled, and only then: a disabled or
  // destroyed logger is never called back.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { Unsubscribe(); }
  void Update() override;

 private:
  void TryBindJoystick();
  void DumpAxisHints() const;
  void Unsubscribe();

  platform::InputPlayer* _p = nullptr;
  int _js = -1;  // by id: a disconnected gamepad leaves nothing dangling
  float _lastAx = 0.0f, _lastAy = 0.0f, _lastJx = 0.0f, _lastJy = 0.0f;
  long long connectedToken_ = 0, disconnectedToken_ = 0;
};

class InputCheckerScript : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> onKeyDown, onKeyPressed, onKeyUp, didDoubleTap;
  bool keyDown = false;
  bool keyUp = false;
  engine::Ref<PlayerCharacter> player;

  static constexpr engine::Color kOn{0, 1, 0, 1};
  static constexpr engine::Color kOff{0.5f, 0.5f, 0.5f, 1};

 protected:
  void Start() override;
  void Update() override;
};

class RotatePlayerScript : public engine::Component {
 public:
  engine::Vec2 initialTouchPosition{};
  bool isTouching = false;
  engine::Ref<PlayerCharacter> player;
  float rotationSpeedFree = 10.0f;

  // Pointer events of the HUD area.
  void OnPointerDown(engine::Vec2 position);
  void OnDrag(engine::Vec2 position);
  void OnPointerUp() { isTouching = false; }

 protected:
  void Start() override;
};

}  // namespace game

#pragma once
// The virtual input source of automated play. Off at start; only an outside test driver turns it
// on and sets, frame by frame, held actions, keys and pointer buttons, axes, the pointer position
// and a scroll delta. While it is on, the game's input readers ask it instead of the devices.
//
// The state belongs to the current runtime (the game has one per process), so a test's driver
// leaves nothing behind for the next runtime. Without a runtime the source is off.
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"

namespace game {

class AutoTestVirtualActions {
 public:
  AutoTestVirtualActions() = delete;

  struct ButtonState {
    bool held = false;
    int pressedFrame = -1;
    int releasedFrame = -1;
  };
  using PointerButtonState = ButtonState;

  static bool IsEnabled();
  // Empties buttons and axes, then turns the source on.
  static void Enable();
  // Clear, then off.
  static void Disable();
  static void Clear();

  static void SetButton(const std::string& actionName, bool pressed);
  // A key also fires the actions player 0's keyboard maps in force bind to it.
  static void SetKey(platform::KeyCode key, bool pressed);
  static void SetPointerButton(int button, bool pressed);
  static void SetAxis(const std::string& actionName, float value);
  static void SetPointerPosition(engine::Vec2 position);
  static void SetScrollDelta(engine::Vec2 value);

  static bool GetButton(const std::string& actionName);
  static bool GetButtonDown(const std::string& actionName);
  static bool GetButtonUp(const std::string& actionName);
  static bool GetKey(platform::KeyCode key);
  static bool GetKeyDown(platform::KeyCode key);
  static bool GetKeyUp(platform::KeyCode key);
  static bool GetPointerButton(int button);
  static bool GetPointerButtonDown(int button);
  static bool GetPointerButtonUp(int button);
  static float GetAxis(const std::string& actionName);
  static engine::Vec2 GetPointerPosition();
  static bool GetPointerMoved();
  static engine::Vec2 GetScrollDelta();

  // On: the plain getters (the player is not asked). Off: the player's own answer, or false / 0
  // without a player.
  static bool GetButton(const platform::InputPlayer* player, const std::string& actionName);
  static bool GetButtonDown(const platform::InputPlayer* player, const std::string& actionName);
  static bool GetButtonUp(const platform::InputPlayer* player, const std::string& actionName);
  static float GetAxis(const platform::InputPlayer* player, const std::string& actionName);
};

}  // namespace game

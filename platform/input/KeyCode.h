#pragma once
// Keyboard key codes of the keyboard device (element identifier ids of its buttons).
namespace platform {

enum class KeyCode {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1 = 49,
  Alpha2 = 50,
  Alpha3 = 51,
  Alpha4 = 52,
  Alpha5 = 53,
  A = 97,
  D = 100,
  E = 101,
  Q = 113,
  S = 115,
  W = 119,
  Delete = 127,
  KeypadEnter = 271,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  LeftShift = 304,
  RightAlt = 307,
  LeftAlt = 308,
};

constexpr int KeyId(KeyCode key) { return static_cast<int>(key); }

}  // namespace platform

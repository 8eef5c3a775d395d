#pragma once
// The kinds of controller the input-mapping package tells apart.
namespace platform {

enum class ControllerType { Keyboard = 0, Mouse = 1, Joystick = 2, Custom = 20 };

}  // namespace platform

#pragma once
// Scene tags the game compares objects with.
#include <string>

namespace game {

struct CustomTag {
  CustomTag() = delete;
  static inline const std::string OBSTACLE = "Obst";
};

}  // namespace game

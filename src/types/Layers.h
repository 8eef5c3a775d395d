#pragma once
// Scene layer names, the same names the layer masks are made from.
#include <string>

namespace game {

struct Layers {
  Layers() = delete;
  static inline const std::string HITBOX = "Hitbox";
  static inline const std::string DUNGEON = "Dungeon";
  static inline const std::string DUNGEON_WALL = "Dungeon Wall";
  static inline const std::string DYNAMIC_LIGHT = "Dynamic Light";
  static inline const std::string DUNGEON_LIGHT = "Dungeon Light";
  static inline const std::string DUNGEON_WALL_LIGHT = "Dungeon Wall Light";
  static inline const std::string DEBRIS = "Debris";
};

}  // namespace game

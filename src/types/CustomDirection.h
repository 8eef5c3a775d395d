#pragma once
// The four sides of a layout tile. Values are written into layout seeds; they are not the grid's
// Orientation numbering (N 0, S 1, E 2, W 3 here).

namespace game {

enum class CustomDirection {
  N = 0,
  S = 1,
  E = 2,
  W = 3,
  NONE = 4,
};

}  // namespace game

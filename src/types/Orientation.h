#pragma once
// Grid facing shared by every subsystem, and the operations on it. Headings are yaw angles in
// degrees about the vertical axis: EAST 0, growing clockwise seen from above (SOUTH 90, WEST 180,
// NORTH 270).

namespace game {

enum class Orientation {
  NORTH = 0,
  EAST = 1,
  WEST = 2,
  SOUTH = 3,
  NORTHWEST = 4,
  NORTHEAST = 5,
  SOUTHEAST = 6,
  SOUTHWEST = 7,
  HORIZONTAL = 8,
  VERTICAL = 9,
  CENTER = 10,  // also the answer when there is no orientation
};

class OrientationMethods {
 public:
  OrientationMethods() = delete;

  // Heading of an orientation; 0 for CENTER or a value outside the enumeration.
  static float GetRotationDegree(Orientation orientation);
  // The compass orientation nearest a heading; a heading halfway between a cardinal and a
  // diagonal one goes to the cardinal one. CENTER for a value that is not a finite number.
  static Orientation GetOrientationByRotationDegree(float degree);
  static Orientation GetOpposite(Orientation o1);
  static bool IsOpposite(Orientation o1, Orientation o2);
  // Quarter turns of the four cardinal orientations; CENTER for anything else.
  static Orientation GetNext(Orientation o1);
  static Orientation GetPrevious(Orientation o1);
  static bool IsNext(Orientation o1, Orientation orientation);
  static bool IsPrevious(Orientation o1, Orientation orientation);
  // Whether a cell in `cellDirection` lies in the forward cone of a character facing
  // `charOrientation` (its facing and the two neighbouring diagonals).
  static bool IsCharacterTowards(Orientation charOrientation, Orientation cellDirection);
};

}  // namespace game

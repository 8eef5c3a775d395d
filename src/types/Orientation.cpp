/*
 * Answers heading and neighbour questions about orientations from fixed switch tables, keeping no
 * state between calls. GetRotationDegree turns an orientation into a yaw angle, and
 * GetOrientationByRotationDegree works backwards by measuring a heading against the angles that
 * same method gives, so a changed angle moves both directions together. The checks for opposite,
 * next and previous compare their second argument with the result of the matching getter. Input
 * that a table has no answer for falls to its default branch.
 */
#include "types/Orientation.h"

#include <cmath>

namespace game {

namespace {

// Guards IsNext and IsPrevious: the getters answer CENTER for anything else, so without this check
// IsNext(NORTHEAST, CENTER) would come out true.
bool IsCardinal(Orientation o) {
  return o == Orientation::NORTH || o == Orientation::EAST || o == Orientation::WEST || o == Orientation::SOUTH;
}

}  // namespace

float OrientationMethods::GetRotationDegree(Orientation orientation) {
  switch (orientation) {
    case Orientation::NORTH: return 270.0f;
    case Orientation::EAST: return 0.0f;
    case Orientation::WEST: return 180.0f;
    case Orientation::SOUTH: return 90.0f;
    case Orientation::NORTHWEST: return 225.0f;
    case Orientation::NORTHEAST: return 315.0f;
    case Orientation::SOUTHEAST: return 45.0f;
    case Orientation::SOUTHWEST: return 135.0f;
    // The two axes share headings with EAST and SOUTH, so a round trip through the angle loses
    // them: VERTICAL gives 90, and 90 reads back as SOUTH.
    case Orientation::HORIZONTAL: return 0.0f;
    case Orientation::VERTICAL: return 90.0f;
    default: return 0.0f;
  }
}

Orientation OrientationMethods::GetOrientationByRotationDegree(float degree) {
  // A remainder instead of repeated steps of 360: the same result for every heading that occurs,
  // and infinite or huge values cannot keep the loop from ending.
  if (!std::isfinite(degree)) return Orientation::CENTER;
  // fmod keeps the sign of its input, so the next step lifts negative headings into range: -450
  // leaves -90, which becomes 270, NORTH.
  degree = std::fmod(degree, 360.0f);
  if (degree < 0.0f) degree += 360.0f;
  if (degree >= 360.0f) degree -= 360.0f;  // a tiny negative remainder rounds up to 360

  // Fixed order: on equal distances the earlier one (the cardinal one) wins.
  static constexpr Orientation kOrder[] = {Orientation::NORTH,     Orientation::SOUTH,     Orientation::WEST,
                                           Orientation::EAST,      Orientation::NORTHWEST, Orientation::NORTHEAST,
                                           Orientation::SOUTHWEST, Orientation::SOUTHEAST};
  // CENTER marks that nothing has been measured yet, so the first orientation in the list is taken
  // whatever its distance; bestDistance has no meaning before that.
  Orientation best = Orientation::CENTER;
  float bestDistance = 0.0f;
  for (Orientation o : kOrder) {
    float distance = std::fabs(GetRotationDegree(o) - degree);
    // Takes the short way round the circle: for 350 the plain difference to EAST is 350, which
    // folds to 10 and beats NORTHEAST at 35.
    if (distance > 180.0f) distance = 360.0f - distance;
    // Strictly less keeps the earlier entry on a tie: 22.5 is equally far from EAST and SOUTHEAST,
    // and EAST stays.
    if (best == Orientation::CENTER || distance < bestDistance) {
      best = o;
      bestDistance = distance;
    }
  }
  return best;
}

Orientation OrientationMethods::GetOpposite(Orientation o1) {
  switch (o1) {
    case Orientation::NORTH: return Orientation::SOUTH;
    case Orientation::SOUTH: return Orientation::NORTH;
    case Orientation::EAST: return Orientation::WEST;
    case Orientation::WEST: return Orientation::EAST;
    case Orientation::NORTHWEST: return Orientation::SOUTHEAST;
    case Orientation::SOUTHEAST: return Orientation::NORTHWEST;
    case Orientation::NORTHEAST: return Orientation::SOUTHWEST;
    case Orientation::SOUTHWEST: return Orientation::NORTHEAST;
    case Orientation::HORIZONTAL: return Orientation::VERTICAL;
    case Orientation::VERTICAL: return Orientation::HORIZONTAL;
    default: return Orientation::CENTER;
  }
}

bool OrientationMethods::IsOpposite(Orientation o1, Orientation o2) { return GetOpposite(o1) == o2; }

Orientation OrientationMethods::GetNext(Orientation o1) {
  switch (o1) {
    case Orientation::NORTH: return Orientation::EAST;
    case Orientation::EAST: return Orientation::SOUTH;
    case Orientation::SOUTH: return Orientation::WEST;
    case Orientation::WEST: return Orientation::NORTH;
    default: return Orientation::CENTER;
  }
}

Orientation OrientationMethods::GetPrevious(Orientation o1) {
  switch (o1) {
    case Orientation::NORTH: return Orientation::WEST;
    case Orientation::WEST: return Orientation::SOUTH;
    case Orientation::SOUTH: return Orientation::EAST;
    case Orientation::EAST: return Orientation::NORTH;
    default: return Orientation::CENTER;
  }
}

bool OrientationMethods::IsNext(Orientation o1, Orientation orientation) {
  return IsCardinal(o1) && GetNext(o1) == orientation;
}

bool OrientationMethods::IsPrevious(Orientation o1, Orientation orientation) {
  return IsCardinal(o1) && GetPrevious(o1) == orientation;
}

bool OrientationMethods::IsCharacterTowards(Orientation charOrientation, Orientation cellDirection) {
  using O = Orientation;
  auto any = [cellDirection](O a, O b, O c) { return cellDirection == a || cellDirection == b || cellDirection == c; };
  switch (charOrientation) {
    case O::NORTH: return any(O::NORTH, O::NORTHWEST, O::NORTHEAST);
    case O::EAST: return any(O::EAST, O::NORTHEAST, O::SOUTHEAST);
    case O::WEST: return any(O::WEST, O::NORTHWEST, O::SOUTHWEST);
    case O::SOUTH: return any(O::SOUTH, O::SOUTHWEST, O::SOUTHEAST);
    case O::NORTHWEST: return any(O::NORTHWEST, O::NORTH, O::WEST);
    case O::NORTHEAST: return any(O::NORTHEAST, O::NORTH, O::EAST);
    case O::SOUTHEAST: return any(O::SOUTHEAST, O::SOUTH, O::EAST);
    case O::SOUTHWEST: return any(O::SOUTHWEST, O::SOUTH, O::WEST);
    case O::HORIZONTAL: return cellDirection == O::VERTICAL;
    case O::VERTICAL: return cellDirection == O::HORIZONTAL;
    default: return false;
  }
}

}  // namespace game

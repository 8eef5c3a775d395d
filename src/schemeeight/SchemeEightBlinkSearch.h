#pragma once
// The cell search of the free-movement blink: which nearby cells may be a landing and in which
// order they are tried (more cell steps first, then closer to the aimed direction, then farther).
#include <vector>

#include "engine/core/Math.h"

namespace game {

class SchemeEightBlinkSearch {
 public:
  struct Candidate {
    engine::Vec3 position{};  // the cell centre at the hero's height
    int steps = 0;            // cell distance, rounded
    float angle = 0.0f;       // degrees between the blink direction and the way to the cell
    float distance = 0.0f;    // horizontal metres from the hero
  };

  // Whether the cell lies within the distance, step and angle limits; the candidate when it does.
  static bool TryMakeCandidate(engine::Vec3 origin, engine::Vec3 originCellCenter, engine::Vec3 aim,
                               engine::Vec3 cellCenter, float minimumDistance, float maximumDistance, int maximumCells,
                               float halfAngle, float cellSize, Candidate& candidate);
  // Negative when a comes first, positive when b does, 0 when neither.
  static int Compare(const Candidate& a, const Candidate& b);
  static bool FarthestThenStraightest(const Candidate& a, const Candidate& b) { return Compare(a, b) < 0; }
  static void Sort(std::vector<Candidate>& candidates);
};

}  // namespace game

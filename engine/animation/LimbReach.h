#pragma once
// The hand and foot reach of the animator's inverse-kinematics pass: a limb of two bones (upper,
// lower) and its end is turned so that the end lies on a goal point, bending in the plane the
// limb already bends in. A goal beyond the limb's length straightens it towards the goal; one
// nearer than the two bones can fold leaves the end as close as they reach.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

// The bones of one limb, with the pose the solver starts from each frame (the pose the limb had
// when it was bound: the headless engine plays no bone curves, so that is the animated pose).
struct IKLimb {
  Ref<Transform> upper, lower, end;
  Quat upperRest{}, lowerRest{};
  bool bound() const { return upper && lower && end; }
};

// Turns the limb's two bones (world rotations) so that its end moves to `target`.
void ReachTwoBone(Transform& upper, Transform& lower, const Transform& end, Vec3 target);

}  // namespace engine

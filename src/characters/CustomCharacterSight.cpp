// Sight and line of fire between characters.
#include <algorithm>
#include <cmath>

#include "characters/CustomCharacter.h"
#include "dungeon/DataModel.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

// The same head height is used for every character, whatever the size of its model.
engine::Vec3 Eye(const CustomCharacter& c) {
  return c.transform().position() + engine::Vec3::up() * schemeeight::kHeadHeight;
}

float AngleBetween(engine::Vec3 a, engine::Vec3 b) {
  const double root = std::sqrt(static_cast<double>(a.SqrMagnitude()) * static_cast<double>(b.SqrMagnitude()));
  // With a zero vector there is no angle. Returning 0 makes a target on the very same spot count
  // as straight ahead.
  if (root < 1e-15) return 0.0f;
  // Rounding can push the quotient slightly past 1, for which acos would give NaN.
  const double cosine = std::clamp(static_cast<double>(engine::Vec3::Dot(a, b)) / root, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

bool Clear(engine::RaycastMemo& rays, engine::Vec3 origin, engine::Vec3 direction, float distance, int mask) {
  return !rays.Raycast(origin, direction, distance, mask, engine::QueryTriggerInteraction::Ignore);
}

}  // namespace

bool CustomCharacter::CanSee(const CustomCharacter* target, bool front) {
  if (!target) return false;
  const engine::Vec3 eye = Eye(*this);
  const engine::Vec3 toTarget = Eye(*target) - eye;
  const engine::Vec3 direction = toTarget.Normalized();
  const float angle = AngleBetween(direction, transform().forward());
  const float cone = front ? CustomConstants::CHARACTER_FRONT_CONE_DEGREES : viewAngle;
  // The cone is the full opening, so 90 degrees means less than 45 to either side. 360 needs its
  // own case, because a target exactly behind is at 180, which is not less than 180.
  const bool inCone = cone == 360.0f || angle < cone / 2.0f;
  const float distance = toTarget.Magnitude();
  // The cheap limits come before the ray, so targets out of view cost no physics query.
  if (!inCone || distance > viewDistance) return false;
  // Characters never block sight, only the dungeon does.
  return Clear(sightRays, eye, direction, distance, CustomUtils::GetDungeonMask());
}

// Leaves out the cone and measures from the given point instead of the character's own eye;
// viewDistance still applies.
bool CustomCharacter::CanSeeWithoutFacing(const CustomCharacter* target, engine::Vec3 sourcePosition) {
  if (!target) return false;
  const engine::Vec3 d = Eye(*target) - sourcePosition;
  const float distance = d.Magnitude();
  if (distance > viewDistance) return false;
  return Clear(sightRays, sourcePosition, d.Normalized(), distance, CustomUtils::GetDungeonMask());
}

bool CustomCharacter::CanShootWithinAngle(const CustomCharacter* target, float maxAngle) {
  if (!target) return false;
  const engine::Vec3 eye = Eye(*this);
  const engine::Vec3 toTarget = Eye(*target) - eye;
  const engine::Vec3 direction = toTarget.Normalized();
  // Here maxAngle is the limit to each side and is itself allowed, unlike the halved cone in
  // CanSee.
  if (AngleBetween(direction, transform().forward()) > maxAngle) return false;
  // Being one cell shorter than the way to the target, the ray ends before the target's own body,
  // which the character mask below would otherwise report as an obstacle.
  const float range = toTarget.Magnitude() - DataModel::CellSize;  // the shot starts one cell ahead
  if (range > CustomConstants::CHARACTER_SHOT_RANGE) return false;
  return Clear(sightRays, eye, direction, range, CustomUtils::GetDungeonOrCharacterMask());
}

}  // namespace game

// The capsule tests of the hero's scheme-eight charge dash. The dash moves the free-movement
// capsule and stops at the first level or character body ahead; the enemies' spacing rings, water
// and holes and the level's edge come with scheme eight's movement and answer "nothing" so far.
#include <algorithm>
#include <cmath>

#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"

namespace game {

namespace {

// The two centres of the capsule's caps and its radius, in world space.
void CapsuleEnds(const engine::CapsuleCollider& capsule, engine::Vec3& top, engine::Vec3& bottom, float& radius) {
  const engine::Transform& t = capsule.transform();
  const engine::Vec3 scale = t.lossyScale();
  const float axes[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  const int axis = capsule.direction();
  radius = capsule.radius() * std::max(axes[(axis + 1) % 3], axes[(axis + 2) % 3]);
  const float half = std::max(capsule.height() * 0.5f * axes[axis] - radius, 0.0f);
  const engine::Vec3 local = axis == 0 ? engine::Vec3::right() : axis == 1 ? engine::Vec3::up() : engine::Vec3::forward();
  const engine::Vec3 centre = t.TransformPoint(capsule.center());
  const engine::Vec3 along = t.TransformDirection(local) * half;
  top = centre + along;
  bottom = centre - along;
}

}  // namespace

engine::CapsuleCollider* PlayerController::GetSchemeEightMovementCollider() { return GetSchemeEightCharacterCollider(); }

bool PlayerController::IsSchemeEightChargePositionClear(engine::CapsuleCollider* capsule) {
  return IsCharacterColliderPoseClear(capsule);
}

bool PlayerController::TryGetSchemeEightChargeRingOverlap(engine::CapsuleCollider* /*capsule*/,
                                                         engine::Vec3 /*direction*/, engine::Collider*& collider) {
  collider = nullptr;
  return false;
}

bool PlayerController::TryGetSchemeEightMovementCollision(engine::Vec3 movement, engine::CapsuleCollider* movementCollider,
                                                         int layerMask, engine::RaycastHit& closestHit,
                                                         engine::Vec3 offset) {
  const float length = movement.Magnitude();
  if (!movementCollider || length <= 0.0f) return false;
  engine::Vec3 top, bottom;
  float radius = 0.0f;
  CapsuleEnds(*movementCollider, top, bottom, radius);
  const engine::Vec3 direction = movement * (1.0f / length);
  const CustomCharacter* self = character.Get();
  bool found = false;
  for (const engine::RaycastHit& hit :
       engine::Physics::CapsuleCastAll(top + offset, bottom + offset, radius, direction, length, layerMask,
                                       engine::QueryTriggerInteraction::Ignore)) {
    if (!hit.collider || hit.collider.Get() == movementCollider) continue;
    if (self && hit.collider->GetComponentInParent<CustomCharacter>(true) == self) continue;
    if (!found || hit.distance < closestHit.distance) {
      closestHit = hit;
      found = true;
    }
  }
  return found;
}

bool PlayerController::TryGetSchemeEightEnemySpacingCollision(engine::CapsuleCollider* /*capsule*/,
                                                             engine::Vec3 /*movement*/, float& distance,
                                                             engine::Collider*& collider) {
  distance = 0.0f;
  collider = nullptr;
  return false;
}

bool PlayerController::TryGetSchemeEightChargeHazard(engine::CapsuleCollider* /*capsule*/, engine::Vec3 /*movement*/,
                                                    float& hazardDistance) {
  hazardDistance = 0.0f;
  return false;
}

engine::Vec3 PlayerController::ClipSchemeEightMovementToDungeon(engine::Vec3 movement) { return movement; }

bool PlayerController::IsSchemeEightDirectMeleeTargetEligible(const CustomCharacter* target) const {
  const auto* hero = dynamic_cast<const PlayerCharacter*>(character.Get());
  return hero && target && target->isAlive && !target->deathStarted && CustomUtils::IsCharacterAttackable(hero, target) &&
         CustomUtils::IsSchemeEightMeleeTargetInRange(hero, target);
}

}  // namespace game

// The combat sight line of free movement's spells and shots.
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "world/CustomDestructable.h"

namespace game {

bool CustomUtils::HasSchemeEightCombatLineOfSight(engine::Vec3 source, engine::Vec3 destination,
                                                  const engine::Transform* target) {
  const engine::Vec3 d = destination - source;
  const float length = d.Magnitude();
  // Coinciding points count as clear, which also keeps the division by length below away from
  // zero.
  if (length <= 0.00001f) return true;
  for (const engine::RaycastHit& hit :
       engine::Physics::RaycastAll(source, d / length, length, GetDungeonOrCharacterMask(),
                                   engine::QueryTriggerInteraction::Ignore)) {
    const engine::Collider* collider = hit.collider.Get();
    // Colliders under the target's transform never block; with a null target nothing is exempt.
    if (!collider || (target && collider->transform().IsChildOf(*target))) continue;
    // Destructibles are settled before the environment test, so one that no longer reports itself
    // destructible lets the line through even if its collider would count as environment.
    if (const CustomDestructable* destructible = GetDestructable(collider)) {
      if (destructible->IsDestructable()) return false;
      continue;
    }
    if (HitEnvironment(collider)) return false;
  }
  return true;
}

}  // namespace game

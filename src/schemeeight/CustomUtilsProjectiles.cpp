// CustomUtils: what projectiles ask of a collider they touch, and the swept contact test of
// thin-wall flight.
#include <algorithm>
#include <vector>

#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "foundation/CustomUtils.h"
#include "types/CustomConstants.h"
#include "world/CustomDestructable.h"

namespace game {

// Decides whether a collider matters to a projectile and sweeps the projectile's trigger volumes
// along a path to find the nearest contact that does. The sweep accepts environment, destructibles
// and living characters other than the shooter, then lets the caller's filter refuse candidates.
// It does not apply the hostility test made here, so friends can be contacts unless that filter
// drops them.
CustomCharacter* CustomUtils::GetHostileTargetCharacter(const CustomCharacter* source,
                                                        const engine::Collider* collider) {
  CustomCharacter* c = GetTargetCharacter(source, collider);
  return c && !IsFriendlyPair(source, c) ? c : nullptr;
}

bool CustomUtils::HitDestructable(const engine::Collider* collider) { return GetDestructable(collider) != nullptr; }

bool CustomUtils::HitEnvironment(const engine::Collider* collider) { return IsColliderWithDungeon(collider); }

bool CustomUtils::UsesSchemeEightThinProjectileWalls(const CustomCharacter* shooter) {
  if (!CustomConstants::SCHEME_EIGHT_PROJECTILE_THIN_WALL_HIT) return false;
  // A null shooter or one that is not a player character fails the cast and gets false.
  const auto* hero = dynamic_cast<const PlayerCharacter*>(shooter);
  return hero && IsFreeMovement(hero);
}

bool CustomUtils::TryGetSchemeEightProjectileContact(engine::SceneObject& projectile,
                                                     const CustomCharacter* shooter, engine::Vec3 from,
                                                     engine::Vec3 to,
                                                     const std::function<bool(const engine::Collider*)>& accept,
                                                     SchemeEightProjectileContact& contact) {
  const engine::Vec3 path = to - from;
  const float length = path.Magnitude();
  // A path too short to normalise gets an arbitrary forward direction; with a length near zero the
  // cast then tests little more than the starting place.
  const engine::Vec3 direction = length > 0.00001f ? path / length : engine::Vec3{0, 0, 1};
  // The projectile may no longer be at the start. At x = 5 with from at x = 3 the offset is 2, so
  // a volume centred at 5.5 is swept from 3.5.
  const engine::Vec3 offset = projectile.transform().position() - from;
  bool found = false;
  float best = 0.0f;
  for (engine::Collider* own : projectile.GetComponentsInChildren<engine::Collider>()) {
    if (!own->isTrigger() || !own->IsRegistered()) continue;
    const engine::Bounds b = own->bounds();
    // The volume's world box (the rotation is in it), put back to where the sweep starts.
    const engine::Vec3 start = b.center - offset;
    for (const engine::RaycastHit& hit :
         engine::Physics::BoxCastAll(start, b.extents, direction, engine::Quat::identity(), length, engine::Physics::AllLayers,
                                     engine::QueryTriggerInteraction::Collide)) {
      engine::Collider* c = hit.collider.Get();
      if (!c || &c->transform().root() == &projectile.transform().root()) continue;
      if (shooter && GetCharacter(c) == shooter) continue;
      const bool wanted = HitEnvironment(c) || HitDestructable(c) || GetTargetCharacter(shooter, c);
      if (!wanted || (accept && !accept(c))) continue;
      // The best distance is shared by all volumes of the projectile, and contact is written only
      // when something is found.
      if (!found || hit.distance < best) {
        found = true;
        best = hit.distance;
        contact.collider = c;
        contact.point = hit.point;
        // This is where the projectile itself stands at contact, unlike point, which lies on the
        // surface hit.
        contact.position = from + direction * hit.distance;
      }
    }
  }
  return found;
}

}  // namespace game

// CustomUtils: the collider-to-character and collider-to-destructible helpers that hit zones,
// hits and triggers share, the kick switch, and the free-movement reach questions.
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "foundation/CollisionMemoryScript.h"
#include "types/CustomConstants.h"
#include "foundation/CustomUtils.h"
#include "world/CustomDestructable.h"

namespace game {

CustomCharacter* CustomUtils::GetCharacter(const engine::Collider* collider) {
  return engine::IsAlive(collider) ? collider->GetComponentInParent<CustomCharacter>() : nullptr;
}

CustomDestructable* CustomUtils::GetDestructable(const engine::Collider* collider) {
  return engine::IsAlive(collider) ? collider->GetComponent<CustomDestructable>() : nullptr;
}

CustomDestructable* CustomUtils::GetDestructableInHitzone(const engine::Collider* collider) {
  CollisionMemoryScript* m = CollisionScript(collider);
  return m ? m->GetCollisionDestructable() : nullptr;
}

bool CustomUtils::IsKickEnabled(const PlayerCharacter* hero) {
  return CustomConstants::PLAYER_KICK_BREAKABLE_ENABLED && engine::IsAlive(hero) && !hero->transformed;
}

// Free-movement melee reach is the reach model of scheme eight; until it exists no enemy and no
// destructible count as in reach.
bool CustomUtils::HasSchemeEightMeleeEnemyInRange(const PlayerCharacter* /*hero*/) { return false; }

CustomDestructable* CustomUtils::GetSchemeEightMeleeDestructibleTarget(const PlayerCharacter* /*hero*/) {
  return nullptr;
}

}  // namespace game

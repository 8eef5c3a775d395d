// Free-movement queries of the area skills: the character standing in a square footprint and the
// hero's sight of an enemy.
#include <limits>

#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"

namespace game {

// Finds the nearest attackable character in a turned rectangular footprint, and tests for a
// wall-free line between hero and enemy. The footprint search rents a pooled buffer, has it filled
// by a box overlap, filters the colliders down to one character and gives the buffer back. The
// sight test stands apart and casts a single ray against the dungeon mask.
CustomCharacter* CustomUtils::GetSchemeEightCharacterInFootprint(const CustomCharacter* source, engine::Vec3 center,
                                                                 engine::Quat rotation, engine::Vec2 halfExtents,
                                                                 const CustomCharacter* excluded) {
  auto* hero = dynamic_cast<const PlayerCharacter*>(source);
  if (!hero || !IsFreeMovement(hero) || !source->isAlive) return nullptr;
  const CustomController* controller = source->controller.Get();
  const engine::Collider* body = controller ? controller->GetActiveCharacterCollider() : nullptr;
  if (!body) return nullptr;
  const engine::Bounds bodyBounds = CustomController::GetColliderWorldBounds(*body);
  const float halfHeight = bodyBounds.extents.y;
  // The box takes its height from the hero's body: one reaching from 0 to 2 gives centre 1 and
  // half height 1, whatever center.y is.
  const engine::Vec3 boxCenter{center.x, bodyBounds.center.y, center.z};
  ColliderBuffer buffer = RentColliders();
  const int count = OverlapBoxBuffered(boxCenter, {halfExtents.x, halfHeight, halfExtents.y}, rotation,
                                       GetCharacterMask(), buffer, engine::QueryTriggerInteraction::Collide);
  CustomCharacter* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < count; ++i) {
    engine::Collider* collider = buffer[static_cast<std::size_t>(i)];
    CustomCharacter* c = GetCharacter(collider);
    if (!c || c == source || c == excluded || !IsCharacterAttackable(source, c)) continue;
    const CustomController* theirs = c->controller.Get();
    // Only the active body collider counts, so extra colliders of a character cannot place it in
    // the footprint.
    if (!theirs || theirs->GetActiveCharacterCollider() != collider) continue;
    const float distance = (c->transform().position() - center).SqrMagnitude();
    if (distance < best) {
      best = distance;
      nearest = c;
    }
  }
  // The loop has no early return, so the buffer reaches the pool on every path after renting.
  ReturnColliders(std::move(buffer));
  return nearest;
}

bool CustomUtils::CanSeeEnemy(const PlayerCharacter* player, const CustomCharacter* enemy, float range) {
  if (!engine::IsAlive(player) || !engine::IsAlive(enemy)) return false;
  const engine::Vec3 lift{0.0f, 1.5f, 0.0f};
  const engine::Vec3 from = player->transform().position() + lift;
  const engine::Vec3 offset = enemy->transform().position() + lift - from;
  const float distance = offset.Magnitude();
  if (distance > range) return false;
  // Equal positions count as seen; the division below would otherwise be by zero.
  if (distance <= 0.0f) return true;
  return !engine::Physics::Raycast(from, offset / distance, distance, GetDungeonMask(),
                                   engine::QueryTriggerInteraction::Ignore);
}

}  // namespace game

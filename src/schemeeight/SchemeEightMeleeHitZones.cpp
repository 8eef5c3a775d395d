// The direct shape questions of free-movement melee: the destructible touching a hit
// zone, the character standing in a footprint in front of an attacker (the secondary hits of
// cleaves, bounces and sweeps), and an attack collider placed at a pose against a body.
#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "foundation/CollisionMemoryScript.h"
#include "foundation/CustomUtils.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightMeleeReach.h"

namespace game::s8reach {

using engine::Vec3;
using namespace schemeeight;

namespace {

// Answers overlap questions against the physics scene as it stands at the moment of the call. The
// footprint query gathers box hits and narrows them to the one living, attackable body nearest the
// footprint's centre. The pose questions end in a single penetration test, and their variants only
// work out where the attack collider is to stand. Both paths sync transforms before querying, so
// bodies moved earlier in the frame are tested at their new places.
constexpr float kMinHalfHeight = 0.01f;
constexpr float kTieTolerance = 1e-6f;
constexpr float kTieFloor = 8.0f * kFloatEpsilon;

// The scores compared here are squared distances, so the tolerance grows with them: 4.0 and
// 4.000003 tie, because about 3e-6 separates them and 4e-6 is allowed. Near zero the relative part
// vanishes and kTieFloor takes over.
bool SameScore(float a, float b) {
  return std::fabs(a - b) <= std::max(kTieFloor, kTieTolerance * std::max(std::fabs(a), std::fabs(b)));
}

}  // namespace

// The answer comes from what the collider's CollisionMemoryScript has recorded, not from a new
// physics query; a collider without that script yields null.
CustomDestructable* GetDestructableInHitzone(const engine::Collider* collider) {
  if (!collider) return nullptr;
  CollisionMemoryScript* memory = CustomUtils::CollisionScript(collider);
  return memory ? memory->GetCollisionDestructable() : nullptr;
}

// Works only while the player character is in free movement, and returns null otherwise.
// halfExtents.x is half the width and halfExtents.y half the depth, along the box's own z axis.
CustomCharacter* GetSchemeEightCharacterInFootprint(const CustomCharacter* source, Vec3 center, engine::Quat rotation,
                                                    engine::Vec2 halfExtents, const CustomCharacter* excluded) {
  if (!CharacterManager::IsInstanceSet() || !CustomUtils::IsFreeMovement(CharacterManager::GetPlayerCharacter()))
    return nullptr;
  if (!engine::IsAlive(source) || !source->isAlive || !source->controller) return nullptr;
  const engine::Collider* body = source->controller->GetActiveCharacterCollider();
  if (!IsUsable(body)) return nullptr;
  engine::Physics::SyncTransforms();
  const engine::Bounds bodyBounds = body->bounds();
  // The caller's height is ignored: the box takes the middle and half height of the source's own
  // body, so a body from 0 to 2 gives a centre at 1 and a half height of 1.
  const Vec3 boxCenter{center.x, bodyBounds.center.y, center.z};
  const Vec3 half{halfExtents.x, std::max(kMinHalfHeight, bodyBounds.extents.y), halfExtents.y};
  CustomUtils::ColliderBuffer buffer = CustomUtils::RentColliders();
  const int count = CustomUtils::OverlapBoxBuffered(boxCenter, half, rotation, CustomUtils::GetDungeonOrCharacterMask(),
                                                    buffer, engine::QueryTriggerInteraction::Collide);
  // This list is shared through State, so it is emptied before use and again at the end, leaving
  // no character pointers behind for the next search.
  auto& considered = CustomUtils::State().footprintConsidered;
  considered.clear();
  CustomCharacter* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  for (int i = 0; i < count; ++i) {
    engine::Collider* collider = buffer[static_cast<std::size_t>(i)];
    CustomCharacter* c = CustomUtils::GetTargetCharacter(source, collider);
    if (!c || c == source || c == excluded || !c->controller) continue;
    // Only the body counts: another collider of the character in the footprint does not.
    const engine::Collider* theirBody = c->controller->GetActiveCharacterCollider();
    if (collider != theirBody || !IsUsable(theirBody)) continue;
    if (std::find(considered.begin(), considered.end(), c) != considered.end()) continue;
    considered.push_back(c);
    if (!c->isAlive || !c->sceneObject().activeInHierarchy() || !IsCharacterAttackable(source, c)) continue;
    const Vec3 at = theirBody->bounds().center;
    const float dx = at.x - center.x, dz = at.z - center.z;
    const float score = dx * dx + dz * dz;
    const bool tie = best && SameScore(score, bestScore);
    // Equal distances are settled by the lower instance ID, so the choice does not hang on the
    // order in which physics reports the hits.
    if ((!tie && score < bestScore) || (tie && c->GetInstanceID() < best->GetInstanceID())) {
      best = c;
      bestScore = score;
    }
  }
  // The rented buffer goes back here, so an early return added inside the loop would have to
  // return it as well.
  CustomUtils::ReturnColliders(std::move(buffer));
  considered.clear();
  return best;
}

// Only the attack collider is moved to the given pose; the target's body is tested where it really
// stands. The separation direction and depth are computed but not used.
bool IsCharacterBodyOverlappingAttackColliderAtPose(const engine::Collider* attackCollider, Vec3 attackPosition,
                                                    engine::Quat attackRotation, const CustomCharacter* target) {
  if (!IsUsable(attackCollider) || !engine::IsAlive(target) || !target->isAlive ||
      !target->sceneObject().activeInHierarchy() || !target->controller)
    return false;
  const engine::Collider* body = target->controller->GetActiveCharacterCollider();
  if (!IsUsable(body)) return false;
  engine::Physics::SyncTransforms();
  Vec3 direction;
  float distance = 0.0f;
  return engine::Physics::ComputePenetration(*attackCollider, attackPosition, attackRotation, *body,
                                             body->transform().position(), body->transform().rotation(), direction,
                                             distance);
}

bool IsCharacterBodyOverlappingAttackCollider(const engine::Collider* attackCollider, const CustomCharacter* target) {
  if (!engine::IsAlive(target) || !target->controller) return false;
  const bool present = engine::IsAlive(attackCollider);
  // Without a live collider a placeholder pose is passed, so that its transform is never read.
  return IsCharacterBodyOverlappingAttackColliderAtPose(
      attackCollider, present ? attackCollider->transform().position() : Vec3{},
      present ? attackCollider->transform().rotation() : engine::Quat::identity(), target);
}

bool IsCharacterBodyOverlappingAttackColliderAtPose(const CustomCharacter* attacker, Vec3 attackerPosition,
                                                    engine::Quat attackerRotation, const CustomCharacter* target) {
  const engine::Collider* zone =
      engine::IsAlive(attacker) && attacker->controller ? attacker->controller->forwardCollider.Get() : nullptr;
  if (!engine::IsAlive(zone)) return false;
  // The hit zone as it would stand with the attacker at the pose.
  const engine::Quat delta = attackerRotation * attacker->transform().rotation().Inverse();
  // The zone's offset is turned with the attacker. An attacker at the origin with its zone at
  // (0,0,1), posed at (5,0,0) and turned half round, puts the zone at (5,0,-1).
  const Vec3 position = attackerPosition + delta * (zone->transform().position() - attacker->transform().position());
  return IsCharacterBodyOverlappingAttackColliderAtPose(zone, position, delta * zone->transform().rotation(), target);
}

}  // namespace game::s8reach

// CustomUtils: whether an attacker's melee reaches a target. The reach comes from the attacker's
// forward hit zone, the distance from the attacker to the nearest point of the target's body;
// where the rule is reciprocal the target must reach back; the lane must be clear; and enemies
// striking the hero also reach from a neighbouring cell, but not across a blocked diagonal corner.
#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "types/CustomConstants.h"
#include "world/CustomDestructable.h"

namespace game {

namespace {

using engine::Vec3;

// An enemy on a neighbouring cell this near (squared, horizontally) reaches the hero even when
// its hit zone falls short.
constexpr float kAdjacentMeleeReachSquared = 10.0f;
// Cells whose heights differ by more than this count as different levels: neither the neighbour
// reach nor the diagonal corner rule applies between them.
constexpr float kCellHeightTolerance = 0.01f;
// The lane and the sight lines run at chest height.
constexpr float kLaneHeight = 1.0f;
// A character lane with this many hits or more counts as blocked, whatever was hit.
constexpr int kLaneHitLimit = 32;
// How far the aimed surface point is moved into a destructible's body, towards its centre.
constexpr float kNearestPointPull = 0.05f;

float HorizontalDistance(Vec3 a, Vec3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The liveness test has to come first, since the other two dereference the collider. A disabled
// collider, or one on an inactive object, counts as no body at all, so the reach tests that ask
// for it fail.
bool IsUsable(const engine::Collider* collider) {
  return engine::IsAlive(collider) && collider->enabled() && collider->sceneObject().activeInHierarchy();
}

// Walks up the parents, so a collider on a nested child, such as a limb, belongs to its owner too.
// A collider above the owner in the hierarchy does not.
bool BelongsTo(const engine::Collider* collider, const engine::Component* owner) {
  if (!collider || !owner) return false;
  for (const engine::Transform* t = &collider->transform(); t; t = t->parent())
    if (t == &owner->transform()) return true;
  return false;
}

// A capsule standing along world up: its world centre and horizontal radius.
bool TryGetUprightCapsule(const engine::Collider* collider, Vec3& center, float& radius) {
  center = {};
  radius = 0.0f;
  const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider);
  // Direction 1 is the capsule's local up axis, which the next test compares with world up. The
  // 0.999 limit allows a tilt of roughly 2.5 degrees; anything more is measured by closest point
  // instead.
  if (!capsule || capsule->direction() != 1) return false;
  if (Vec3::Dot(capsule->transform().up(), Vec3::up()) <= 0.999f) return false;
  center = capsule->transform().TransformPoint(capsule->center());
  const Vec3 scale = Abs(capsule->transform().lossyScale());
  // The larger horizontal scale wins: a radius of 0.5 under a scale of (2, 1, 1) becomes 1.0.
  radius = capsule->radius() * std::max(scale.x, scale.z);
  return true;
}

// How far ahead of the pose the attacker's forward hit zone extends.
bool TryGetForwardReachAtPose(const CustomCharacter* attacker, Vec3 position, engine::Quat rotation, float& reach) {
  reach = 0.0f;
  const CustomController* controller = attacker ? attacker->controller.Get() : nullptr;
  const engine::Collider* zone = controller ? controller->forwardCollider.Get() : nullptr;
  if (!zone) return false;
  Vec3 forward = rotation * Vec3::forward();
  forward.y = 0.0f;
  // A pose facing straight up or down leaves no horizontal forward. The zero vector then makes the
  // reach 0, and the method reports failure.
  forward = forward.Magnitude() <= 1e-5f ? Vec3{} : forward.Normalized();
  const engine::Quat current = attacker->transform().rotation();
  // The zone's transform still has the attacker's current rotation; this turns its axes and offset
  // into the asked pose without moving anything in the scene.
  const engine::Quat relative = rotation * current.Inverse();
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(zone)) {
    const engine::Transform& t = box->transform();
    const Vec3 offset = relative * (t.TransformPoint(box->center()) - attacker->transform().position());
    const Vec3 half = Abs(t.lossyScale());
    const Vec3 size = box->size();
    // Projects the scaled half extents onto forward and adds how far ahead the box centre lies. An
    // aligned box 2 deep, at unit scale and centred 1.5 ahead, reaches 1 + 1.5 = 2.5. The absolute
    // values make the result independent of which way each box axis points.
    reach = size.x * 0.5f * half.x * std::fabs(Vec3::Dot(forward, relative * t.right())) +
            size.y * 0.5f * half.y * std::fabs(Vec3::Dot(forward, relative * t.up())) +
            size.z * 0.5f * half.z * std::fabs(Vec3::Dot(forward, relative * t.forward())) + Vec3::Dot(forward, offset);
  } else {
    // Other shapes are measured by ClosestPoint on the collider as it stands in the scene, so a
    // pose turned away from the current rotation has no answer here.
    if (engine::Quat::Angle(rotation, current) > 0.01f) return false;
    // The closest point to a spot very far ahead is in effect the zone's foremost point.
    const Vec3 far = zone->bounds().center + forward * 1000.0f;
    reach = Vec3::Dot(forward, zone->ClosestPoint(far) - position);
  }
  // A zone that ends behind the attacker gives a negative value; it is clamped to 0 and reported
  // as no reach.
  reach = std::max(0.0f, reach);
  return reach > 0.0f;
}

// Distance starts at infinity and reach at 0, so an early failure leaves values that can't pass a
// distance <= reach test. Success requires a usable body on the target and a positive reach, but
// says nothing about whether the reach covers the distance; callers compare the two.
bool TryGetDistancesAtPose(const CustomCharacter* attacker, const engine::Component* target, Vec3 position,
                           engine::Quat rotation, float& distance, float& reach) {
  distance = std::numeric_limits<float>::infinity();
  reach = 0.0f;
  if (!attacker || !target) return false;
  const CustomController* controller = attacker->controller.Get();
  if (!controller || !controller->forwardCollider) return false;
  engine::Collider* body = CustomUtils::GetSchemeEightMeleeBody(target);
  if (!IsUsable(body)) return false;
  if (!TryGetForwardReachAtPose(attacker, position, rotation, reach)) return false;
  Vec3 center;
  float radius = 0.0f;
  if (TryGetUprightCapsule(body, center, radius)) {
    // Measured to the capsule's side, not its axis: a centre 2.0 away with radius 0.5 gives 1.5. A
    // position inside the capsule gives 0.
    distance = std::max(0.0f, HorizontalDistance(position, center) - radius);
  } else {
    // Probing at the body's own centre height keeps a height difference between the two from
    // choosing a point on its top or underside.
    const Vec3 probe{position.x, body->bounds().center.y, position.z};
    distance = HorizontalDistance(position, body->ClosestPoint(probe));
  }
  return reach > 0.0f;
}

// The attacker from `position` and the target toward the attacker, displaced alike.
bool TryGetReciprocalDistances(const CustomCharacter* attacker, const engine::Component* target, Vec3 position,
                               float& distance, float& reach) {
  if (!TryGetDistancesAtPose(attacker, target, position, attacker->transform().rotation(), distance, reach))
    return false;
  const auto* character = dynamic_cast<const CustomCharacter*>(target);
  // Only characters have to reach back; for a destructible the attacker's own reach is the whole
  // answer.
  if (!character) return true;
  // The attacker's body stays where it is in the scene, so the target is shifted the opposite way
  // to keep the same relative offset. With the attacker at x = 0 tested from x = 1 and the target
  // at x = 5, the target is measured from x = 4: 4 apart either way.
  const Vec3 displaced = character->transform().position() - (position - attacker->transform().position());
  float targetDistance = 0.0f, targetReach = 0.0f;
  if (!TryGetDistancesAtPose(character, attacker, displaced, character->transform().rotation(), targetDistance,
                             targetReach))
    return false;
  // Folds the target's slack into the attacker's reach, so that one distance <= reach test covers
  // both directions. With distance 1.5, reach 2.5, target distance 1.4 and target reach 1.7, the
  // slack is 0.3 and the reach drops to 1.8. If the target falls short, the result lies below
  // distance and the test fails.
  reach = std::min(reach, distance + targetReach - targetDistance);
  return reach > 0.0f;
}

// Level geometry and intact destructibles block; the target's own colliders never do.
bool HasCombatLineOfSight(Vec3 from, Vec3 to, const engine::Component* target) {
  const Vec3 lane = to - from;
  const float length = lane.Magnitude();
  if (length <= std::numeric_limits<float>::min()) return true;
  // The rented buffer has to be handed back, so the loop below ends through its clear flag instead
  // of returning early.
  CustomUtils::RaycastHitBuffer hits = CustomUtils::RentRaycastHits();
  const int count = CustomUtils::RaycastSorted(from, lane / length, length, engine::Physics::AllLayers, hits,
                                               engine::QueryTriggerInteraction::Ignore);
  bool clear = true;
  for (int i = 0; i < count && clear; ++i) {
    const engine::Collider* collider = hits[static_cast<std::size_t>(i)].collider.Get();
    if (!collider || BelongsTo(collider, target)) continue;
    const CustomDestructable* destructable = CustomUtils::GetDestructable(collider);
    // Either condition blocks. A destructible that is no longer destructible is passed only if its
    // collider does not count as dungeon as well.
    if (CustomUtils::IsColliderWithDungeon(collider) || (destructable && destructable->IsDestructable())) clear = false;
  }
  CustomUtils::ReturnRaycastHits(std::move(hits));
  return clear;
}

// Gives null when no grid exists or no cell lies there; the cell tests below treat null as neither
// neighbouring nor diagonal.
Cell* CellUnder(Vec3 position) {
  const DataModel* grid = DataModel::IsInstanceSet() ? &DataModel::Instance() : nullptr;
  return grid ? grid->GetCellAtPosition(CustomCharacter::GetFreeMovementCellLookupPosition(position)) : nullptr;
}

// Diagonals and the same cell count too: (3, 3) neighbours (4, 4) and itself, but not (5, 3).
bool AreNeighbourCells(const Cell* a, const Cell* b) {
  return a && b && std::fabs(a->GetPos().y - b->GetPos().y) <= kCellHeightTolerance &&
         std::abs(a->dataX - b->dataX) <= 1 && std::abs(a->dataY - b->dataY) <= 1;
}

}  // namespace

// Only a friendly source against a friendly target is refused for allegiance, so two characters
// that are both not friendly pass. The isAlive flag is read for the target alone.
bool CustomUtils::IsCharacterAttackable(const CustomCharacter* source, const CustomCharacter* target) {
  if (!engine::IsAlive(source) || !engine::IsAlive(target) || !target->isAlive) return false;
  return !(source->friendly && target->friendly);
}

// A character with a controller gets exactly what the controller names as active, even if that is
// null; there is no fallback to other colliders. Anything else uses its own collider first, then
// the first one found among its children.
engine::Collider* CustomUtils::GetSchemeEightMeleeBody(const engine::Component* target) {
  if (!engine::IsAlive(target)) return nullptr;
  if (const auto* character = dynamic_cast<const CustomCharacter*>(target))
    if (const CustomController* controller = character->controller.Get()) return controller->GetActiveCharacterCollider();
  if (auto* own = target->GetComponent<engine::Collider>()) return own;
  for (engine::Collider* child : target->GetComponentsInChildren<engine::Collider>(false))
    if (child) return child;
  return nullptr;
}

// The mutual rule: a character target must be able to reach back, and no other character may stand
// in the lane. The margin shortens the reach, so a reach of 2.5 with margin 0.3 needs a distance
// of at most 2.2. A margin above the reach leaves only distance 0 passing.
bool CustomUtils::IsWithinBasicMeleeReach(const CustomCharacter* attacker, const engine::Component* target,
                                          float margin) {
  if (!attacker || !target) return false;
  const Vec3 position = attacker->transform().position();
  float distance = 0.0f, reach = 0.0f;
  if (!TryGetReciprocalDistances(attacker, target, position, distance, reach)) return false;
  return distance <= std::max(0.0f, reach - margin) && HasBasicMeleeLineOfSight(attacker, target, position);
}

// The one-way counterpart of IsWithinBasicMeleeReach: the target need not reach back, and
// characters standing between do not block, only dungeon and destructibles.
bool CustomUtils::IsWithinSchemeEightMeleeReach(const CustomCharacter* attacker, const engine::Component* target,
                                                float margin) {
  if (!attacker || !target) return false;
  const Vec3 position = attacker->transform().position();
  float distance = 0.0f, reach = 0.0f;
  if (!TryGetDistancesAtPose(attacker, target, position, attacker->transform().rotation(), distance, reach))
    return false;
  return distance <= std::max(0.0f, reach - margin) && HasSchemeEightMeleeLineOfSight(position, target);
}

// A character is in range by mutual reach or because it can itself strike the hero, so an enemy
// attacking from a neighbouring cell can be struck back. Other targets use the one-way reach.
bool CustomUtils::IsSchemeEightMeleeTargetInRange(const PlayerCharacter* hero, const engine::Component* target) {
  if (!IsFreeMovement(hero) || !target) return false;
  const CustomController* controller = hero->controller.Get();
  if (!controller || !controller->forwardCollider) return false;
  if (const auto* character = dynamic_cast<const CustomCharacter*>(target))
    return IsWithinBasicMeleeReach(hero, character, 0.0f) || IsWithinSchemeEightReciprocalEnemyMeleeReach(hero, character);
  return IsWithinSchemeEightMeleeReach(hero, target, 0.0f);
}

// Runs the enemy's own strike test on the hero, then checks the lane again from the hero's side.
// The second check is not redundant: the lane rules depend on who attacks, since friendly enemies
// are ignored only for the hero.
bool CustomUtils::IsWithinSchemeEightReciprocalEnemyMeleeReach(const PlayerCharacter* hero,
                                                               const CustomCharacter* target) {
  if (!IsFreeMovement(hero)) return false;
  const auto* enemy = dynamic_cast<const EnemyCharacter*>(target);
  const auto* enemyController = enemy ? dynamic_cast<const EnemyAIController*>(enemy->controller.Get()) : nullptr;
  if (!enemyController || !enemyController->UsesSchemeEightCombat() || !IsCharacterAttackable(hero, enemy)) return false;
  return IsWithinSchemeEightEnemyBasicMeleeReach(enemy, hero) &&
         HasBasicMeleeLineOfSight(hero, enemy, hero->transform().position());
}

// A pet is an enemy character that is friendly and has a summon owner. With the constant off no
// pair qualifies, and the geometry test below then refuses friendly attackers.
bool CustomUtils::IsSchemeEightPetMeleePair(const CustomCharacter* attacker, const CustomCharacter* target) {
  const auto* pet = dynamic_cast<const EnemyCharacter*>(attacker);
  const auto* enemy = dynamic_cast<const EnemyCharacter*>(target);
  return CustomConstants::SCHEME_EIGHT_PET_ADJACENT_MELEE && pet && pet->friendly && pet->summonOwner && enemy &&
         !enemy->friendly;
}

// Decides by hit zone, cells and corners only; sight is left to the AtPose reach method. The
// attacker's position and rotation are the given pose, while the target is taken where it stands.
// Accepted pairs are a non-friendly enemy against the hero, or a pet pair.
bool CustomUtils::IsWithinSchemeEightEnemyBasicMeleeGeometryAtPose(const CustomCharacter* attacker,
                                                                   const CustomCharacter* target, Vec3 position,
                                                                   engine::Quat rotation,
                                                                   std::optional<bool> allowCorner) {
  const bool petPair = IsSchemeEightPetMeleePair(attacker, target);
  const auto* enemy = dynamic_cast<const EnemyCharacter*>(attacker);
  if (!enemy || (enemy->friendly && !petPair)) return false;
  const auto* enemyController = dynamic_cast<const EnemyAIController*>(enemy->controller.Get());
  if (enemyController && enemyController->onlyRanged) return false;
  if (!petPair && !dynamic_cast<const PlayerCharacter*>(target)) return false;
  if (!IsCharacterAttackable(attacker, target) || !enemy->controller || !target->controller) return false;
  if (!IsUsable(enemy->controller->GetActiveCharacterCollider()) ||
      !IsUsable(target->controller->GetActiveCharacterCollider()))
    return false;
  float distance = 0.0f, reach = 0.0f;
  const bool geometric = TryGetDistancesAtPose(attacker, target, position, rotation, distance, reach) && reach >= distance;
  // Without a grid there are no cells to compare, so the hit zone alone decides and the corner
  // rule is skipped.
  if (!DataModel::IsInstanceSet()) return geometric;
  const Cell* from = CellUnder(position);
  const Cell* to = CellUnder(target->transform().position());
  const Vec3 targetPosition = target->transform().position();
  const float dx = position.x - targetPosition.x, dz = position.z - targetPosition.z;
  // Neighbouring cells make up for a short hit zone up to about 3.16 apart. Offsets of 2 and 2
  // give 8 and pass; 3 and 2 give 13, so there the hit zone itself must reach.
  if (!geometric && !(AreNeighbourCells(from, to) && dx * dx + dz * dz <= kAdjacentMeleeReachSquared)) return false;
  // Applies even when the hit zone reaches, so a long reach does not get round a blocked corner.
  if (CustomConstants::SCHEME_EIGHT_ENEMY_NO_CORNER_DIAGONAL_ATTACK &&
      IsSchemeEightCornerBlockedDiagonal(&DataModel::Instance(), from, to)) {
    // A value from the caller, true or false, replaces the controller's decision. With none given,
    // an attacker lacking an EnemyAIController is refused.
    if (allowCorner) return *allowCorner;
    return enemyController && enemyController->IsSchemeEightCornerAttackAllowed(target);
  }
  return true;
}

bool CustomUtils::IsWithinSchemeEightEnemyBasicMeleeReachAtPose(const CustomCharacter* attacker,
                                                                const CustomCharacter* target, Vec3 position,
                                                                engine::Quat rotation, std::optional<bool> allowCorner) {
  return IsWithinSchemeEightEnemyBasicMeleeGeometryAtPose(attacker, target, position, rotation, allowCorner) &&
         HasBasicMeleeLineOfSight(attacker, target, position);
}

// Tests the attacker's present pose and passes no corner choice, leaving blocked corners to its
// controller.
bool CustomUtils::IsWithinSchemeEightEnemyBasicMeleeReach(const CustomCharacter* attacker,
                                                          const CustomCharacter* target) {
  if (!attacker) return false;
  return IsWithinSchemeEightEnemyBasicMeleeReachAtPose(attacker, target, attacker->transform().position(),
                                                       attacker->transform().rotation(), std::nullopt);
}

// Exactly one step on both axes: (2, 2) to (3, 3) is diagonal, (2, 2) to (3, 2) is not.
bool CustomUtils::AreSchemeEightCellsDiagonal(const Cell* from, const Cell* to) {
  return from && to && std::abs(from->dataX - to->dataX) == 1 && std::abs(from->dataY - to->dataY) == 1 &&
         std::fabs(from->GetPos().y - to->GetPos().y) <= kCellHeightTolerance;
}

// False means only that this rule does not apply: it is also the answer for a missing grid, cells
// that are not diagonal, or an end that is not walkable.
bool CustomUtils::IsSchemeEightCornerBlockedDiagonal(const DataModel* grid, const Cell* from, const Cell* to) {
  if (!grid || !AreSchemeEightCellsDiagonal(from, to) || !from->walkable || !to->walkable) return false;
  Orientation sideA = Orientation::CENTER, sideB = Orientation::CENTER;
  switch (DataModel::GetCellDirection(from, to)) {
    // Each diagonal passes between the two cells that flank it, both taken as neighbours of the
    // starting cell.
    case Orientation::NORTHWEST: sideA = Orientation::NORTH, sideB = Orientation::WEST; break;
    case Orientation::NORTHEAST: sideA = Orientation::NORTH, sideB = Orientation::EAST; break;
    case Orientation::SOUTHEAST: sideA = Orientation::SOUTH, sideB = Orientation::EAST; break;
    case Orientation::SOUTHWEST: sideA = Orientation::SOUTH, sideB = Orientation::WEST; break;
    default: return false;
  }
  return IsSchemeEightCornerBlockedDiagonal(grid->GetNeighbourCell(from, sideA), grid->GetNeighbourCell(from, sideB));
}

// One closed side is enough to block the diagonal. A missing neighbour, as a null cell, counts as
// closed.
bool CustomUtils::IsSchemeEightCornerBlockedDiagonal(const Cell* sideA, const Cell* sideB) {
  const auto open = [](const Cell* c) { return c && c->walkable && !c->blocked; };
  return !(open(sideA) && open(sideB));
}

bool CustomUtils::HasBasicMeleeLineOfSight(const CustomCharacter* attacker, const engine::Component* target,
                                           Vec3 position) {
  // This call also rejects a null target, which the lines below dereference, so it has to stay
  // ahead of them.
  if (!attacker || !HasSchemeEightMeleeLineOfSight(position, target)) return false;
  const Vec3 from = position + Vec3{0.0f, kLaneHeight, 0.0f};
  const Vec3 lane = target->transform().position() + Vec3{0.0f, kLaneHeight, 0.0f} - from;
  const float length = lane.Magnitude();
  if (length < std::numeric_limits<float>::min()) return true;
  RaycastHitBuffer hits = RentRaycastHits();
  const int count = RaycastSorted(from, lane / length, length, GetCharacterMask(), hits,
                                  engine::QueryTriggerInteraction::Ignore);
  bool clear = count < kLaneHitLimit;
  const bool heroAttacks = dynamic_cast<const PlayerCharacter*>(attacker) != nullptr;
  for (int i = 0; i < count && clear; ++i) {
    const engine::Collider* collider = hits[static_cast<std::size_t>(i)].collider.Get();
    if (!collider || BelongsTo(collider, attacker) || BelongsTo(collider, target)) continue;
    const CustomCharacter* other = GetCharacter(collider);
    // Colliders without a character, and dead characters, do not obstruct the lane.
    if (!other || !other->isAlive) continue;
    const auto* otherEnemy = dynamic_cast<const EnemyCharacter*>(other);
    if (heroAttacks && otherEnemy && otherEnemy->friendly) continue;  // the hero's pets stand aside
    // Enemies that are not enabled do not block, whoever attacks. Any other living character left
    // at this point does.
    if (otherEnemy && !otherEnemy->characterEnabled) continue;
    clear = false;
  }
  ReturnRaycastHits(std::move(hits));
  return clear;
}

bool CustomUtils::HasSchemeEightMeleeLineOfSight(Vec3 position, const engine::Component* target) {
  if (!target) return false;
  const Vec3 from = position + Vec3{0.0f, kLaneHeight, 0.0f};
  // The plain line to the target's origin at chest height is tried first; for characters it is the
  // only one.
  if (HasCombatLineOfSight(from, target->transform().position() + Vec3{0.0f, kLaneHeight, 0.0f}, target)) return true;
  if (!CustomConstants::SCHEME_EIGHT_DESTRUCTIBLE_REACH_SIGHT_TO_NEAREST_POINT ||
      dynamic_cast<const CustomCharacter*>(target))
    return false;
  const engine::Collider* body = GetSchemeEightMeleeBody(target);
  if (!IsUsable(body)) return false;
  const engine::Bounds bounds = body->bounds();
  // Keeps the aim within the body's height: from a height of 1.0, a body spanning 0 to 0.6 is
  // aimed at 0.6.
  const float height = std::clamp(from.y, bounds.center.y - bounds.extents.y, bounds.center.y + bounds.extents.y);
  Vec3 nearest = body->ClosestPoint({from.x, height, from.z});
  const Vec3 toCentre = bounds.center - nearest;
  // Ends the sight line slightly inside the body instead of right on its surface. The length check
  // keeps the pull from overshooting the centre of a very small body.
  if (toCentre.Magnitude() > kNearestPointPull) nearest = nearest + toCentre.Normalized() * kNearestPointPull;
  return HasCombatLineOfSight(from, nearest, target) || HasCombatLineOfSight(from, bounds.center, target);
}

// Tests the two colliders at their present poses. Contact without depth is not an overlap. The
// target's collider must be enabled and active, while the attack collider is only required to be
// alive.
bool CustomUtils::SchemeEightAttackVolumesOverlap(const engine::Collider* attackCollider,
                                                  const engine::Collider* targetCollider) {
  if (!engine::IsAlive(attackCollider) || !IsUsable(targetCollider)) return false;
  Vec3 direction;
  float distance = 0.0f;
  return engine::Physics::ComputePenetration(*attackCollider, attackCollider->transform().position(),
                                             attackCollider->transform().rotation(), *targetCollider,
                                             targetCollider->transform().position(),
                                             targetCollider->transform().rotation(), direction, distance) &&
         distance > 0.0f;
}

}  // namespace game
